// Colours as readers with a colour-vision deficiency see them.
//
// The table below was written by colorspacious (Debian's python3-colorspacious), an
// independent implementation of the same simulation, through
// tests/colour_vision_oracle.py --rows; the test colour_vision_oracle checks it against
// colorspacious again on every run, so the table cannot drift from it.

#include "colour/colour_vision.h"

#include "colour/contrast.h"

#include <QTest>

#include <cmath>

using namespace huewright;

namespace {

struct SeenLuminances {
    Rgb colour;
    double protan;
    double deutan;
    double tritan;
};

// The colour, then its relative luminance as a protan, a deutan and a tritan reader
// sees it. Rows in which a channel leaves 0..1 before clipping: blue, magenta, red.
// clang-format off
constexpr SeenLuminances kSeen[]{
    {{0, 0, 0}, 0, 0, 0},
    {{255, 255, 255}, 1, 0.9999992848, 1},
    {{255, 0, 0}, 0.1142685492, 0.2784094492, 0.2129417226},
    {{0, 255, 0}, 0.7749481712, 0.6670463228, 0.7156312942},
    {{0, 0, 255}, 0.1431592832, 0.1038629858, 0.1275065304},
    {{255, 255, 0}, 0.8568407168, 0.8961363712, 0.8724934696},
    {{0, 255, 255}, 0.8857316634, 0.7215898356, 0.7870582774},
    {{255, 0, 255}, 0.2250518288, 0.3329530342, 0.2843687058},
    {{128, 128, 128}, 0.215860546006, 0.215860361316, 0.215860500114},
    {{64, 0, 64}, 0.0117163941956, 0.0170703217274, 0.0154159849408},
    {{255, 165, 0}, 0.410058482436, 0.52854031075, 0.426127125434},
    {{8, 55, 255}, 0.164842294477, 0.122841030093, 0.154711430819},
    {{120, 200, 80}, 0.48174603502, 0.44184763618, 0.450755260526},
    {{10, 10, 10}, 0.00303527048079, 0.00303526788381, 0.00303526983549},
    {{11, 11, 11}, 0.00334653647537, 0.00334653361208, 0.0033465357639},
    {{200, 30, 90}, 0.0865661707447, 0.174635110976, 0.153161704336},
};
// clang-format on

}  // namespace

class TestColourVision : public QObject {
    Q_OBJECT
private slots:
    void luminancesAsColorspacious_data();
    void luminancesAsColorspacious();
    void clippedToTheScreen();
    void readerNames();
};

void TestColourVision::luminancesAsColorspacious_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < std::size(kSeen); ++i)
        QTest::addRow("%d, %d, %d", kSeen[i].colour.red, kSeen[i].colour.green, kSeen[i].colour.blue)
            << static_cast<int>(i);
}

void TestColourVision::luminancesAsColorspacious()
{
    QFETCH(int, row);
    const SeenLuminances &seen = kSeen[row];
    const double expected[]{seen.protan, seen.deutan, seen.tritan};
    for (const ColourVision deficiency : kColourVisionDeficiencies) {
        const double actual = SimulatedLuminance(seen.colour, deficiency);
        const double wanted = expected[static_cast<std::size_t>(deficiency)];
        QVERIFY2(std::abs(actual - wanted) < 1e-9, qPrintable(QString::fromUtf8(ReaderName(deficiency).data()) + ": " +
                                                              QString::number(actual, 'g', 12)));
    }
}

// Full blue as a protan reader sees it: the matrix's first row gives -0.204868 red,
// which no screen shows, so red is 0.
void TestColourVision::clippedToTheScreen()
{
    const std::array<double, 3> seen = SimulatedLinear({0, 0, 255}, ColourVision::Protan);
    QCOMPARE(seen[0], 0.0);
    QCOMPARE(seen[1], 0.099216);
    QCOMPARE(seen[2], 1.0);
}

void TestColourVision::readerNames()
{
    QVERIFY(ReaderName(ColourVision::Protan).starts_with("protan"));
    QVERIFY(ReaderName(ColourVision::Deutan).starts_with("deutan"));
    QVERIFY(ReaderName(ColourVision::Tritan).starts_with("tritan"));
}

QTEST_APPLESS_MAIN(TestColourVision)
#include "tst_colour_vision.moc"
