// The live facts of the context help: an attribute's and the preview's.

#include "names/colour_facts.h"

#include "colour/body_colours.h"
#include "names/colour_catalogue.h"

#include <QTest>

using namespace huewright;

// Checks the wording of colour facts line by line, for one attribute at a time and for the preview
// as a whole. A test starts from a fresh set of default colours, changes it with ApplyNamedColour
// or CommitChannel where it needs other colours, and reads the result back through the two Facts
// overloads. The default contrast lines are written once, in kDefaultPreviewFacts; the attribute
// tests pick from that list by index, so its order must stay in step with them.
Q_DECLARE_METATYPE(BodyAttribute)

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

// What the preview's facts say with the default colours.
const QStringList kDefaultPreviewFacts{
    "Text on background: 21.00:1, passes AA and AAA",
    "Link on background: 8.59:1, passes AA and AAA",
    "Visited link on background: 16.25:1, passes AA and AAA",
    "Active link on background: 3.99:1, passes AA for large text only",
    "Link against text: 2.44:1, fails 3:1, keep links underlined",
};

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
};

void TestColourFacts::attributeFactsWithDefaults_data()
{
    QTest::addColumn<BodyAttribute>("attribute");
    QTest::addColumn<QStringList>("lines");
    // The background gets no contrast line of its own; the ratios are listed with the colours that
    // lie on it.
    QTest::newRow("BGCOLOR") << BodyAttribute::BGCOLOR
                             << QStringList{R"(In the tag: BGCOLOR="#FFFFFF")",
                                            "Colour name: White (an HTML colour name)"};
    QTest::newRow("TEXT") << BodyAttribute::TEXT
                          << QStringList{R"(In the tag: TEXT="#000000")", "Colour name: Black (an HTML colour name)",
                                         kDefaultPreviewFacts[0]};
    // A link is measured twice, against the background (index 1) and against the surrounding text
    // (index 4), and the lines come in that order.
    QTest::newRow("LINK") << BodyAttribute::LINK
                          << QStringList{R"(In the tag: LINK="#0000FF")", "Colour name: Blue (an HTML colour name)",
                                         kDefaultPreviewFacts[1], kDefaultPreviewFacts[4]};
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
    // The text stays black, so page and text are now the same colour. That is why the link shows
    // 2.44:1 in both of its lines: (0.0722 + 0.05) / 0.05 = 2.444.
    ApplyNamedColour(colours, BodyAttribute::BGCOLOR, kRowBlack);
    QCOMPARE(Facts(colours), QStringList({
                                             "Text on background: 1.00:1, fails AA, even for large text",
                                             "Link on background: 2.44:1, fails AA, even for large text",
                                             "Visited link on background: 1.29:1, fails AA, even for large text",
                                             "Active link on background: 5.25:1, passes AA; AAA for large text only",
                                             "Link against text: 2.44:1, fails 3:1, keep links underlined",
                                         })
                                 .join('\n'));

    // Yellow text (0.9278 + 0.05 over 0.0722 + 0.05 = 8.0016) sets the link 8.00:1 apart.
    colours.CommitChannel(BodyAttribute::TEXT, ColourChannel::Red, "255");
    // Blue is already 0 in the default text colour, so these two commits are enough to reach
    // FFFF00.
    colours.CommitChannel(BodyAttribute::TEXT, ColourChannel::Green, "300");  // taken as 255
    QCOMPARE(Facts(colours, BodyAttribute::LINK).split('\n').last(), "Link against text: 8.00:1, passes 3:1");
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
    QCOMPARE(Facts(colours, BodyAttribute::BGCOLOR),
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

// No application object is created, so nothing tested here may need widgets or an event loop. The
// include below brings in the meta-object code that a Q_OBJECT class defined in a source file
// needs.
QTEST_APPLESS_MAIN(TestColourFacts)
#include "tst_colour_facts.moc"
