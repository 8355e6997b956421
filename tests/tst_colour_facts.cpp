// The live facts of the context help: an attribute's and the preview's.
//
// Every nearest colour named below is also a row of tst_nearest_colour's table, where a
// brute force over all colours confirms it; the ratios as readers with a colour-vision
// deficiency see them come from the luminances that tst_colour_vision checks against
// colorspacious.

#include "names/colour_facts.h"

#include "colour/body_colours.h"
#include "names/colour_catalogue.h"
#include "names/facts_searches.h"

#include <QTest>

#include <string>

using namespace huewright;

Q_DECLARE_METATYPE(BodyAttribute)
Q_DECLARE_METATYPE(huewright::Rgb)

namespace {

// Catalogue rows used below.
constexpr int kRowBlack = 8;
// Rows are positions in the catalogue, handed straight to ApplyNamedColour. If the catalogue is
// reordered these numbers must move with it, or the tests apply some other colour.
constexpr int kRowCyan = 21;
constexpr int kRowMagenta = 80;

// Returned by value, so a test can change its colours without touching what another test sees.
BodyColours Defaults()
{
    BodyColours colours;
    colours.SetDefaults();
    return colours;
}

// Converting to QString lets the tests split the text into lines and compare it with lists joined
// by a newline.
QString Facts(const BodyColours &colours, BodyAttribute attribute)
{
    return QString::fromStdString(AttributeFacts(colours, attribute));
}
QString Facts(const BodyColours &colours) { return QString::fromStdString(PreviewFacts(colours)); }

void Commit(BodyColours &colours, BodyAttribute attribute, Rgb colour)
{
    for (const ColourChannel channel : kColourChannels)
        colours.CommitChannel(attribute, channel, std::to_string(colour[channel]));
}

// Blue link and black text as readers with a deficiency see them: luminances 0.14316,
// 0.10386 and 0.12751 against 0.
const QStringList kDefaultLinkAsSeen{
    "Link against text, protan (red-blind): 3.86:1, passes 3:1",
    "Link against text, deutan (green-blind): 3.07:1, passes 3:1",
    "Link against text, tritan (blue-blind): 3.55:1, passes 3:1",
};
// Red (active link) asks for a background no lighter than 0.0084, black text for one
// no darker than 0.175.
const QString kNoBackground = "No background lets text and all links pass AA";

// What the preview's facts say with the default colours.
const QStringList kDefaultPreviewFacts =
    QStringList{
        "Text on background: 21.00:1, passes AA and AAA",
        "Link on background: 8.59:1, passes AA and AAA",
        "Visited link on background: 16.25:1, passes AA and AAA",
        QString("Active link on background: 3.99:1, passes AA for large text only; ") +
            "nearest of its hue that passes AA: #EE0701 (238, 7, 1)",
        QString("Link against text: 2.44:1, fails 3:1, keep links underlined; ") +
            "nearest link colour of its hue that passes AA and 3:1 against the text: #0837FF (8, 55, 255)",
    } +
    kDefaultLinkAsSeen + QStringList{kNoBackground};

}  // namespace

class TestColourFacts : public QObject {
    Q_OBJECT
private slots:
    void attributeFactsWithDefaults_data();
    void attributeFactsWithDefaults();
    void previewFactsWithDefaults();
    void factsFollowTheColours();
    void colourWithTwoNames_data();
    void colourWithTwoNames();
    void colourWithNoName();
    void nearestPassingColour_data();
    void nearestPassingColour();
    void backgroundForAllFour();
    void linkAgainstText_data();
    void linkAgainstText();
    void searchesWorkedOutAhead_data();
    void searchesWorkedOutAhead();
};

void TestColourFacts::attributeFactsWithDefaults_data()
{
    QTest::addColumn<BodyAttribute>("attribute");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("BGCOLOR") << BodyAttribute::BGCOLOR
                             << QStringList{R"(In the tag: BGCOLOR="#FFFFFF")",
                                            "Colour name: White (an HTML colour name)", kNoBackground};
    QTest::newRow("TEXT") << BodyAttribute::TEXT
                          << QStringList{R"(In the tag: TEXT="#000000")", "Colour name: Black (an HTML colour name)",
                                         kDefaultPreviewFacts[0]};
    QTest::newRow("LINK") << BodyAttribute::LINK
                          << QStringList{R"(In the tag: LINK="#0000FF")", "Colour name: Blue (an HTML colour name)",
                                         kDefaultPreviewFacts[1], kDefaultPreviewFacts[4]} +
                                 kDefaultLinkAsSeen;
    QTest::newRow("ALINK") << BodyAttribute::ALINK
                           << QStringList{R"(In the tag: ALINK="#FF0000")", "Colour name: Red (an HTML colour name)",
                                          kDefaultPreviewFacts[3]};
    QTest::newRow("VLINK") << BodyAttribute::VLINK
                           << QStringList{R"(In the tag: VLINK="#400040")", "No colour name matches this colour.",
                                          kDefaultPreviewFacts[2]};
}

void TestColourFacts::attributeFactsWithDefaults()
{
    QFETCH(BodyAttribute, attribute);
    QFETCH(QStringList, lines);
    // The whole text is compared, so an extra line or a newline at the end would fail as well as a
    // wrong word.
    QCOMPARE(Facts(Defaults(), attribute), lines.join('\n'));
}

void TestColourFacts::previewFactsWithDefaults() { QCOMPARE(Facts(Defaults()), kDefaultPreviewFacts.join('\n')); }

// A black page: every verdict wording of the background table, from committed changes.
void TestColourFacts::factsFollowTheColours()
{
    BodyColours colours = Defaults();
    ApplyNamedColour(colours, BodyAttribute::BGCOLOR, kRowBlack);
    QCOMPARE(
        Facts(colours),
        (QStringList{
             QString("Text on background: 1.00:1, fails AA, even for large text; ") +
                 "nearest grey that passes AA: #757575 (117, 117, 117)",
             QString("Link on background: 2.44:1, fails AA, even for large text; ") +
                 "nearest of its hue that passes AA: #1769FF (23, 105, 255)",
             QString("Visited link on background: 1.29:1, fails AA, even for large text; ") +
                 "nearest of its hue that passes AA: #91668F (145, 102, 143)",
             "Active link on background: 5.25:1, passes AA; AAA for large text only",
             QString("Link against text: 2.44:1, fails 3:1, keep links underlined; nearest link colour of its hue ") +
                 "that passes AA and 3:1 against the text: #1769FF (23, 105, 255)",
         } +
         kDefaultLinkAsSeen + QStringList{kNoBackground})
            .join('\n'));

    // Yellow text (0.9278 + 0.05 over 0.0722 + 0.05 = 8.0016) sets the link 8.00:1 apart.
    colours.CommitChannel(BodyAttribute::TEXT, ColourChannel::Red, "255");
    colours.CommitChannel(BodyAttribute::TEXT, ColourChannel::Green, "300");  // taken as 255
    QCOMPARE(Facts(colours, BodyAttribute::LINK).split('\n')[3], "Link against text: 8.00:1, passes 3:1");
    QCOMPARE(Facts(colours, BodyAttribute::TEXT).split('\n').first(), R"(In the tag: TEXT="#FFFF00")");
}

// The row applied is that of the second name, Cyan or Magenta, yet the HTML name is expected
// first: the names are found from the colour, not from the row chosen.
void TestColourFacts::colourWithTwoNames_data()
{
    // clang-format off
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("htmlName");
    QTest::addColumn<QString>("otherName");
    QTest::newRow("Cyan") << kRowCyan << "00FFFF" << "Aqua" << "Cyan";
    QTest::newRow("Magenta") << kRowMagenta << "FF00FF" << "Fuchsia" << "Magenta";
    // clang-format on
}

void TestColourFacts::colourWithTwoNames()
{
    QFETCH(int, row);
    QFETCH(QString, code);
    QFETCH(QString, htmlName);
    QFETCH(QString, otherName);
    BodyColours colours = Defaults();
    ApplyNamedColour(colours, BodyAttribute::BGCOLOR, row);
    QCOMPARE(Facts(colours, BodyAttribute::BGCOLOR).split('\n').mid(0, 3).join('\n'),
             QStringList({"In the tag: BGCOLOR=\"#" + code + '"', "Colour name: " + htmlName + " (an HTML colour name)",
                          "Colour name: " + otherName})
                 .join('\n'));
}

void TestColourFacts::colourWithNoName()
{
    BodyColours colours = Defaults();
    // One step of blue away from black, which has a name, so a match that allowed near colours
    // would be caught here.
    colours.CommitChannel(BodyAttribute::TEXT, ColourChannel::Blue, "1");
    // The contrast line that follows is left out of the comparison.
    QCOMPARE(Facts(colours, BodyAttribute::TEXT).split('\n').mid(0, 2),
             QStringList({R"(In the tag: TEXT="#000001")", "No colour name matches this colour."}));
    // The catalogue answers an unnamed colour with an empty result, the case behind the sentence
    // above.
    QVERIFY(CatalogueNames({0, 0, 1}).empty());
}

// The line of a failing pair names the nearest colour that passes: a grey for a grey,
// the same hue for a colour, with its name where it has one; for a link too near the
// text, one that also stands out from it, or words that none does.
void TestColourFacts::nearestPassingColour_data()
{
    QTest::addColumn<BodyAttribute>("attribute");
    QTest::addColumn<Rgb>("colour");
    QTest::addColumn<Rgb>("background");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grey text on white: a darker grey")
        << BodyAttribute::TEXT << Rgb{150, 150, 150} << Rgb{255, 255, 255} << 2
        << "Text on background: 2.95:1, fails AA, even for large text; nearest grey that passes AA: "
           "#767676 (118, 118, 118)";
    QTest::newRow("orange link on white: a darker orange")
        << BodyAttribute::LINK << Rgb{255, 165, 0} << Rgb{255, 255, 255} << 2
        << "Link on background: 1.97:1, fails AA, even for large text; nearest of its hue that passes AA: "
           "#A76900 (167, 105, 0)";
    QTest::newRow("black text on dark grey: Silver, by its name")
        << BodyAttribute::TEXT << Rgb{0, 0, 0} << Rgb{79, 79, 79} << 2
        << "Text on background: 2.56:1, fails AA, even for large text; nearest grey that passes AA: "
           "#C0C0C0 (192, 192, 192), Silver";
    QTest::newRow("no link between grey and black text")
        << BodyAttribute::LINK << Rgb{0, 0, 255} << Rgb{128, 128, 128} << 3
        << "Link against text: 2.44:1, fails 3:1, keep links underlined; no link colour passes AA and "
           "3:1 against the text";
    QTest::newRow("violet on magenta: none of its hue")
        << BodyAttribute::VLINK << Rgb{82, 41, 250} << Rgb{207, 38, 170} << 2
        << "Visited link on background: 1.47:1, fails AA, even for large text; no colour of its hue passes AA; "
           "nearest of any hue: #000005 (0, 0, 5)";
}

void TestColourFacts::nearestPassingColour()
{
    QFETCH(BodyAttribute, attribute);
    QFETCH(Rgb, colour);
    QFETCH(Rgb, background);
    QFETCH(int, line);
    QFETCH(QString, expected);
    BodyColours colours = Defaults();
    Commit(colours, BodyAttribute::BGCOLOR, background);
    Commit(colours, attribute, colour);
    QCOMPARE(Facts(colours, attribute).split('\n').value(line), expected);
    QVERIFY(Facts(colours).split('\n').contains(expected));
}

// The background's topic names a background on which text and all three links pass,
// and only where one of them fails.
void TestColourFacts::backgroundForAllFour()
{
    BodyColours colours = Defaults();
    Commit(colours, BodyAttribute::LINK, {0, 0, 160});
    Commit(colours, BodyAttribute::ALINK, {128, 0, 0});
    QCOMPARE(Facts(colours, BodyAttribute::BGCOLOR).split('\n').size(), 2);  // all four pass on white

    Commit(colours, BodyAttribute::BGCOLOR, {150, 150, 255});
    const QString line = "Nearest background of its hue that lets text and all links pass AA: "
                         "#9D9CFF (157, 156, 255)";
    QCOMPARE(Facts(colours, BodyAttribute::BGCOLOR).split('\n').last(), line);
    QCOMPARE(Facts(colours).split('\n').last(), line);
}

// A link that passes AA and 3:1 against the text: where the nearest link that passes on
// the background also stands out from the text it is the one named, and otherwise a
// darker one.
void TestColourFacts::linkAgainstText_data()
{
    QTest::addColumn<Rgb>("background");
    QTest::addColumn<Rgb>("text");
    QTest::addColumn<Rgb>("link");
    QTest::addColumn<QString>("onBackground");
    QTest::addColumn<QString>("againstText");
    QTest::newRow("the same link for both")
        << Rgb{246, 120, 209} << Rgb{214, 144, 112} << Rgb{5, 113, 167} << "#023F63 (2, 63, 99)"
        << "#023F63 (2, 63, 99)";
    QTest::newRow("a darker one against grey text")
        << Rgb{255, 255, 255} << Rgb{150, 150, 150} << Rgb{255, 165, 0} << "#A76900 (167, 105, 0)"
        << "#6B4000 (107, 64, 0)";
}

void TestColourFacts::linkAgainstText()
{
    QFETCH(Rgb, background);
    QFETCH(Rgb, text);
    QFETCH(Rgb, link);
    QFETCH(QString, onBackground);
    QFETCH(QString, againstText);
    BodyColours colours = Defaults();
    Commit(colours, BodyAttribute::BGCOLOR, background);
    Commit(colours, BodyAttribute::TEXT, text);
    Commit(colours, BodyAttribute::LINK, link);
    const QStringList lines = Facts(colours, BodyAttribute::LINK).split('\n');
    QVERIFY2(lines.value(2).endsWith("nearest of its hue that passes AA: " + onBackground), qPrintable(lines.value(2)));
    QVERIFY2(lines.value(3).endsWith("nearest link colour of its hue that passes AA and 3:1 against the text: " +
                                     againstText),
             qPrintable(lines.value(3)));
}

void TestColourFacts::searchesWorkedOutAhead_data()
{
    QTest::addColumn<QList<Rgb>>("colours");  // background, text, link, active link, visited link
    QTest::newRow("the defaults") << QList<Rgb>{};
    QTest::newRow("every pair failing") << QList<Rgb>{
        {246, 120, 209}, {214, 144, 112}, {5, 113, 167}, {130, 22, 132}, {124, 84, 124}};
    QTest::newRow("a black page") << QList<Rgb>{{0, 0, 0}};
    QTest::newRow("grey on grey, the link as the text")
        << QList<Rgb>{{128, 128, 128}, {120, 120, 120}, {120, 120, 120}, {130, 130, 130}, {0, 0, 0}};
}

// The searches worked out ahead, for the preview, are every search that any topic's
// facts ask for, and each topic says with their answers what it says when it works
// them out itself.
void TestColourFacts::searchesWorkedOutAhead()
{
    QFETCH(QList<Rgb>, colours);
    BodyColours body = Defaults();
    for (qsizetype i = 0; i < colours.size(); ++i)
        Commit(body, kBodyAttributes[static_cast<std::size_t>(i)], colours[i]);

    FactsSearches searches;
    PrepareFacts(body, searches);
    searches.WaitUntilDone();
    const std::size_t prepared = searches.kept();
    for (const BodyAttribute attribute : kBodyAttributes)
        QCOMPARE(QString::fromStdString(AttributeFacts(body, attribute, &searches)), Facts(body, attribute));
    QCOMPARE(QString::fromStdString(PreviewFacts(body, &searches)), Facts(body));
    QCOMPARE(searches.kept(), prepared);

    // Newer colours take the place of work still waiting; answers already kept stay.
    Commit(body, BodyAttribute::BGCOLOR, {250, 250, 250});
    PrepareFacts(body, searches);
    Commit(body, BodyAttribute::BGCOLOR, {5, 5, 5});
    PrepareFacts(body, searches);
    searches.WaitUntilDone();
    QCOMPARE(QString::fromStdString(PreviewFacts(body, &searches)), Facts(body));
    QVERIFY(searches.kept() >= prepared);
}

// No application object is created, so nothing tested here may need widgets or an event loop. The
// include below brings in the meta-object code that a Q_OBJECT class defined in a source file
// needs.
QTEST_APPLESS_MAIN(TestColourFacts)
#include "tst_colour_facts.moc"
