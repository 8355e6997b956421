// The nearest passing colour: Oklab against published values, the hue families, and
// the walk against a brute force over all 16 777 216 colours.
//
// The brute force tries every colour with the definitions the walk must agree with
// (OklabOf, HueFamily::Contains, MeetsAll, DistanceSquared), none of the walk's bounds;
// it runs once for the whole table, on several threads, and each row then compares.
// Of equally near colours either answer is right, so rows compare distances, and the
// colour itself only where the row writes it out.

#include "colour/nearest_colour.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

using namespace huewright;
// Rgb is used as a column type of the test tables, and QTest::addColumn and QFETCH look types up
// through Qt's metatype system. The macro has to stand at global scope, outside any namespace,
// hence the qualified name.
Q_DECLARE_METATYPE(huewright::Rgb)

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// Holds the other colour itself, so that a row of the table can be read and edited as RGB; NeedsOf
// turns it into the luminance that the search works with.
struct Need {
    Rgb against;
    ContrastCriterion criterion;
};

// A row makes one of three claims. With expected set, the walk must return exactly that colour;
// with expected empty, only its distance must match the brute force; with expectNone set, both
// searches must come back empty. A row with expectNone leaves expected empty.
struct SearchCase {
    const char *name;
    Rgb chosen;
    std::vector<Need> needs;
    HueRule rule;
    std::optional<Rgb> expected;  // written out where known; otherwise the brute force alone decides
    bool expectNone = false;
};

// clang-format off
const std::vector<SearchCase> kCases{
    {"grey on white: the darker grey", {150, 150, 150}, {{kWhite, kAANormalText}}, HueRule::SameHue, Rgb{118, 118, 118}},
    {"orange on white: a darker orange", {255, 165, 0}, {{kWhite, kAANormalText}}, HueRule::SameHue, Rgb{167, 105, 0}},
    {"orange on white, any hue", {255, 165, 0}, {{kWhite, kAANormalText}}, HueRule::AnyHue, {}},
    {"red on white", {255, 0, 0}, {{kWhite, kAANormalText}}, HueRule::SameHue, Rgb{238, 7, 1}},
    {"blue on black: lighter", {0, 0, 255}, {{kBlack, kAANormalText}}, HueRule::SameHue, Rgb{23, 105, 255}},
    {"dark purple on black", {64, 0, 64}, {{kBlack, kAANormalText}}, HueRule::SameHue, Rgb{145, 102, 143}},
    {"dark purple on black, any hue", {64, 0, 64}, {{kBlack, kAANormalText}}, HueRule::AnyHue, {}},
    // Answers whose hues lie 2.99, 2.93 and 2.97 degrees from the chosen ones'.
    {"green on white, at the edge of its hue", {44, 245, 142}, {{kWhite, kAANormalText}}, HueRule::SameHue,
     Rgb{7, 137, 66}},
    {"violet on black, at the edge of its hue", {40, 8, 196}, {{kBlack, kAANormalText}}, HueRule::SameHue,
     Rgb{68, 101, 251}},
    {"gold on white, at the edge of its hue", {242, 179, 15}, {{kWhite, kAANormalText}}, HueRule::SameHue,
     Rgb{156, 110, 0}},
    {"near-grey takes the greys", {130, 128, 125}, {{kWhite, kAANormalText}}, HueRule::SameHue, {}},
    {"hue across the half turn", {0, 165, 145}, {{kWhite, kAANormalText}}, HueRule::SameHue, {}},
    {"a passing colour is its own answer", {0, 0, 255}, {{kWhite, kAANormalText}}, HueRule::SameHue, Rgb{0, 0, 255}},
    {"no colour of the hue passes", {82, 41, 250}, {{{207, 38, 170}, kAANormalText}}, HueRule::SameHue, {}, true},
    {"then the nearest of any hue", {82, 41, 250}, {{{207, 38, 170}, kAANormalText}}, HueRule::AnyHue, Rgb{0, 0, 5}},
    {"light cyan, none of its hue", {181, 240, 246}, {{{227, 40, 35}, kAANormalText}}, HueRule::SameHue, {}, true},
    {"link between white and black text", {0, 0, 255}, {{kWhite, kAANormalText}, {kBlack, kLinkAgainstText}},
     HueRule::SameHue, Rgb{8, 55, 255}},
    {"link on black, black text", {0, 0, 255}, {{kBlack, kAANormalText}, {kBlack, kLinkAgainstText}},
     HueRule::SameHue, Rgb{23, 105, 255}},
    {"orange link between white and grey text", {255, 165, 0},
     {{kWhite, kAANormalText}, {{150, 150, 150}, kLinkAgainstText}}, HueRule::SameHue, Rgb{107, 64, 0}},
    {"the link nearest on its background stands out too", {5, 113, 167},
     {{{246, 120, 209}, kAANormalText}, {{214, 144, 112}, kLinkAgainstText}}, HueRule::SameHue, Rgb{2, 63, 99}},
    {"the empty band: AA on grey, 3:1 on black", {0, 0, 255},
     {{{128, 128, 128}, kAANormalText}, {kBlack, kLinkAgainstText}}, HueRule::AnyHue, {}, true},
    {"a background for all four", {150, 150, 255},
     {{kBlack, kAANormalText}, {{0, 0, 160}, kAANormalText}, {{64, 0, 64}, kAANormalText}, {{128, 0, 0}, kAANormalText}},
     HueRule::SameHue, Rgb{157, 156, 255}},
    {"no background for the defaults", {255, 255, 255},
     {{kBlack, kAANormalText}, {{0, 0, 255}, kAANormalText}, {{64, 0, 64}, kAANormalText}, {{255, 0, 0}, kAANormalText}},
     HueRule::AnyHue, {}, true},
};
// clang-format on

std::vector<ContrastNeed> NeedsOf(const SearchCase &search)
{
    // The brute force and the walk both get their needs from here, so a difference between them
    // can't come from the conversion.
    std::vector<ContrastNeed> needs;
    for (const Need &need : search.needs)
        needs.push_back({RelativeLuminance(need.against), need.criterion});
    return needs;
}

// The infinite start lets the first passing colour win without a special case. The distance is
// squared, and it is still infinite exactly when colour is empty.
struct Found {
    double distance = std::numeric_limits<double>::infinity();
    std::optional<Rgb> colour;
};

// Every colour, for every case at once, on as many threads as the machine offers (at
// most eight), each over a share of the reds.
std::vector<Found> BruteForce()
{
    // What depends on the row alone, worked out once before the loops instead of once per colour.
    // The workers share it without a lock because they only read it.
    struct Prepared {
        Oklab target;
        HueFamily family;
        std::vector<ContrastNeed> needs;
        bool sameHue;
    };
    std::vector<Prepared> prepared;
    prepared.reserve(kCases.size());
    for (const SearchCase &search : kCases)
        prepared.push_back(
            {OklabOf(search.chosen), HueFamily(search.chosen), NeedsOf(search), search.rule == HueRule::SameHue});

    // hardware_concurrency may return 0 when the number is unknown. The lower bound of 1 matters:
    // with 0 no worker would start and every row would seem to have no answer.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
    // One list of results per thread, at full size before any worker starts. Each worker writes
    // only to shares[t], so no lock is needed, and no vector grows while references into it are in
    // use.
    std::vector<std::vector<Found>> shares(threads, std::vector<Found>(kCases.size()));
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            // Thread t takes every threads-th red, beginning at t: with 8 threads, thread 3 takes
            // 3, 11, 19 and so on up to 251. Each red thus falls to exactly one thread, whatever
            // their number.
            for (int red = static_cast<int>(t); red < 256; red += static_cast<int>(threads))
                for (int green = 0; green < 256; ++green)
                    for (int blue = 0; blue < 256; ++blue) {
                        const Rgb colour{red, green, blue};
                        // Converted once per colour and then used for all rows, which is why the
                        // rows are the innermost loop.
                        const Oklab lab = OklabOf(colour);
                        for (std::size_t i = 0; i < prepared.size(); ++i) {
                            const Prepared &search = prepared[i];
                            Found &found = shares[t][i];
                            const double distance = DistanceSquared(search.target, lab);
                            // The distance comes first because it is a plain comparison, and a
                            // colour no nearer than the best so far needs no contrast or hue test.
                            // Of equally near colours the first one met stays, so which colour is
                            // kept can depend on the number of threads, while the distance can't.
                            if (distance >= found.distance || !MeetsAll(colour, search.needs) ||
                                (search.sameHue && !search.family.Contains(colour, lab)))
                                continue;
                            found = {distance, colour};
                        }
                    }
        });
    // The workers hold references to local variables, and their results may be read only once they
    // have finished, so all are joined before the merge.
    for (std::thread &worker : workers)
        worker.join();
    // A row for which no share holds a colour keeps its infinite distance and empty colour, as
    // infinity is never less than infinity.
    std::vector<Found> nearest(kCases.size());
    for (const std::vector<Found> &share : shares)
        for (std::size_t i = 0; i < share.size(); ++i)
            if (share[i].distance < nearest[i].distance)
                nearest[i] = share[i];
    return nearest;
}

// Comparing text lets a failed QCOMPARE show readable colours, and gives an empty result a value
// of its own: {167, 105, 0} becomes "#A76900", no colour "none".
QString Code(const std::optional<Rgb> &colour)
{
    if (!colour)
        return "none";
    return QString::asprintf("#%02X%02X%02X", colour->red, colour->green, colour->blue);
}

}  // namespace

class TestNearestColour : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void oklab_data();
    void oklab();
    void hueFamily_data();
    void hueFamily();
    void walkAgreesWithBruteForce_data();
    void walkAgreesWithBruteForce();
    void sameHueFirstThenAnyHue();

private:
    // Indexed like kCases: entry i is the answer to row i.
    std::vector<Found> bruteForce_;
};

// Qt Test calls this once before the first test function, so the costly search is not repeated for
// each row.
void TestNearestColour::initTestCase() { bruteForce_ = BruteForce(); }

// Published Oklab values of the sRGB primaries (to six decimals) and of black and white.
void TestNearestColour::oklab_data()
{
    // The column names and types here must match the QFETCH lines of oklab(), which look them up
    // by name at run time.
    QTest::addColumn<Rgb>("colour");
    QTest::addColumn<double>("lightness");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::newRow("white") << kWhite << 1.0 << 0.0 << 0.0;
    QTest::newRow("black") << kBlack << 0.0 << 0.0 << 0.0;
    QTest::newRow("red") << Rgb{255, 0, 0} << 0.627955 << 0.224863 << 0.125846;
    QTest::newRow("green") << Rgb{0, 255, 0} << 0.866440 << -0.233888 << 0.179498;
    QTest::newRow("blue") << Rgb{0, 0, 255} << 0.452014 << -0.032457 << -0.311528;
}

void TestNearestColour::oklab()
{
    QFETCH(Rgb, colour);
    QFETCH(double, lightness);
    QFETCH(double, a);
    QFETCH(double, b);
    const Oklab lab = OklabOf(colour);
    // The published values are rounded to six decimals, an error of at most 0.0000005, so a
    // tolerance of 0.00001 leaves room for it.
    QVERIFY2(std::abs(lab.lightness - lightness) < 1e-5 && std::abs(lab.a - a) < 1e-5 && std::abs(lab.b - b) < 1e-5,
             qPrintable(QString("%1 %2 %3").arg(lab.lightness, 0, 'f', 6).arg(lab.a, 0, 'f', 6).arg(lab.b, 0, 'f', 6)));
}

void TestNearestColour::hueFamily_data()
{
    // neutral describes the chosen colour's family, member whether the candidate belongs to it.
    QTest::addColumn<Rgb>("chosen");
    QTest::addColumn<Rgb>("candidate");
    QTest::addColumn<bool>("neutral");
    QTest::addColumn<bool>("member");
    QTest::newRow("grey: another grey") << Rgb{150, 150, 150} << Rgb{118, 118, 118} << true << true;
    // A single step of blue is enough to be left out: the small chroma that makes a chosen colour
    // neutral does not make a candidate a grey.
    QTest::newRow("grey: not a near-grey") << Rgb{150, 150, 150} << Rgb{118, 118, 119} << true << false;
    // Chroma 0.005, under 0.02: a grey's family.
    QTest::newRow("near-grey takes the greys") << Rgb{130, 128, 125} << Rgb{90, 90, 90} << true << true;
    QTest::newRow("orange: a darker orange") << Rgb{255, 165, 0} << Rgb{167, 105, 0} << false << true;
    // Hues 2.998 and 3.008 degrees from the orange's; the brown-red 16 degrees.
    QTest::newRow("orange: just within 3 degrees") << Rgb{255, 165, 0} << Rgb{152, 93, 1} << false << true;
    QTest::newRow("orange: just beyond 3 degrees") << Rgb{255, 165, 0} << Rgb{156, 103, 2} << false << false;
    QTest::newRow("orange: not a brown-red") << Rgb{255, 165, 0} << Rgb{185, 94, 0} << false << false;
    // Black has no hue to compare, its a and b being zero, so it must not slip in by whatever
    // angle they would give.
    QTest::newRow("orange: never a grey") << Rgb{255, 165, 0} << Rgb{0, 0, 0} << false << false;
    // Hues 179.7 and -179.9 degrees: 0.4 degrees apart across the half turn.
    QTest::newRow("hue just under pi and just over -pi") << Rgb{0, 160, 140} << Rgb{0, 165, 145} << false << true;
}

void TestNearestColour::hueFamily()
{
    QFETCH(Rgb, chosen);
    QFETCH(Rgb, candidate);
    QFETCH(bool, neutral);
    QFETCH(bool, member);
    const HueFamily family(chosen);
    QCOMPARE(family.neutral(), neutral);
    QCOMPARE(family.Contains(candidate, OklabOf(candidate)), member);
}

void TestNearestColour::walkAgreesWithBruteForce_data()
{
    QTest::addColumn<int>("index");
    // The table carries only the index, which finds both the row in kCases and its result in
    // bruteForce_. The name goes through "%s" because addRow takes a printf format.
    for (std::size_t i = 0; i < kCases.size(); ++i)
        QTest::addRow("%s", kCases[i].name) << static_cast<int>(i);
}

void TestNearestColour::walkAgreesWithBruteForce()
{
    QFETCH(int, index);
    const SearchCase &search = kCases[static_cast<std::size_t>(index)];
    const Found &expected = bruteForce_[static_cast<std::size_t>(index)];
    const std::vector<ContrastNeed> needs = NeedsOf(search);
    const std::optional<Rgb> walked = NearestPassing(search.chosen, needs, search.rule);

    // Checks the table against the brute force before the walk is looked at, so a failure here
    // points to the row or the shared definitions, not to the walk.
    QCOMPARE(expected.colour.has_value(), !search.expectNone);
    // From here on both searches have a colour or neither has, so one check of walked covers both.
    QCOMPARE(walked.has_value(), expected.colour.has_value());
    if (search.expected)
        QCOMPARE(Code(walked), Code(search.expected));
    if (!walked)
        return;
    QVERIFY(MeetsAll(*walked, needs));
    if (search.rule == HueRule::SameHue)
        QVERIFY(HueFamily(search.chosen).Contains(*walked, OklabOf(*walked)));
    // Exact equality of doubles is meant: both sides call DistanceSquared with the chosen colour
    // first, so the same colour gives the same value. Another colour passes too if it is equally
    // near.
    QVERIFY2(DistanceSquared(OklabOf(search.chosen), OklabOf(*walked)) == expected.distance,
             qPrintable("walked to " + Code(walked) + ", the brute force found " + Code(expected.colour)));
}

// NearestPassingColour: the same hue where one passes, and says where it went further.
void TestNearestColour::sameHueFirstThenAnyHue()
{
    // 1.0 is the relative luminance of white, as 0.0 further down is that of black.
    const std::array<ContrastNeed, 1> onWhite{{{1.0, kAANormalText}}};
    const std::optional<NearestColour> orange = NearestPassingColour({255, 165, 0}, onWhite);
    QVERIFY(orange && orange->sameHue);
    QCOMPARE(Code(orange->colour), "#A76900");

    const std::array<ContrastNeed, 1> onMagenta{{{RelativeLuminance({207, 38, 170}), kAANormalText}}};
    const std::optional<NearestColour> violet = NearestPassingColour({82, 41, 250}, onMagenta);
    // The table has this violet as well: its SameHue row has no answer, so the result must come
    // from the wider search and say so.
    QVERIFY(violet && !violet->sameHue);
    QCOMPARE(Code(violet->colour), Code(NearestPassing({82, 41, 250}, onMagenta, HueRule::AnyHue)));

    // AA asks for 4.5:1. Against this grey, of luminance about 0.216, a lighter colour would need
    // more than 1, so only luminances up to about 0.009 pass; 3:1 on black needs at least 0.1. No
    // colour does both, so even the wider search ends empty.
    const std::array<ContrastNeed, 2> band{
        {{RelativeLuminance({128, 128, 128}), kAANormalText}, {0.0, kLinkAgainstText}}};
    QVERIFY(!NearestPassingColour({0, 0, 255}, band));
}

// The tests need no application object or event loop. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestNearestColour)
#include "tst_nearest_colour.moc"
