// The live facts of the context help, and the topic texts beside them.

#include "names/colour_facts.h"

#include "colour/body_colours.h"
#include "names/colour_catalogue.h"

#include <QFile>
#include <QStringDecoder>
#include <QTest>

using namespace huewright;

namespace {

// Catalogue rows used below.
constexpr int kRowBlack = 8;
constexpr int kRowCyan = 21;
constexpr int kRowMagenta = 80;

BodyColours Defaults()
{
    BodyColours colours;
    colours.SetDefaults();
    return colours;
}

QString Facts(const BodyColours &colours, int topic)
{
    return QString::fromStdString(ColourFacts(colours, topic));
}

// What the preview topics show with the default colours.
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
    void attributeTopicsWithDefaults_data();
    void attributeTopicsWithDefaults();
    void previewTopicsWithDefaults();
    void factsFollowTheColours();
    void colourWithTwoNames_data();
    void colourWithTwoNames();
    void colourWithNoName();
    void topicsWithoutFacts_data();
    void topicsWithoutFacts();
    void topicTexts_data();
    void topicTexts();
};

void TestColourFacts::attributeTopicsWithDefaults_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("1 BGCOLOR") << 1
                               << QStringList{R"(In the tag: BGCOLOR="#FFFFFF")",
                                              "Colour name: White (an HTML colour name)"};
    QTest::newRow("2 TEXT") << 2
                            << QStringList{R"(In the tag: TEXT="#000000")", "Colour name: Black (an HTML colour name)",
                                           kDefaultPreviewFacts[0]};
    QTest::newRow("3 LINK") << 3
                            << QStringList{R"(In the tag: LINK="#0000FF")", "Colour name: Blue (an HTML colour name)",
                                           kDefaultPreviewFacts[1], kDefaultPreviewFacts[4]};
    QTest::newRow("4 ALINK") << 4
                             << QStringList{R"(In the tag: ALINK="#FF0000")", "Colour name: Red (an HTML colour name)",
                                            kDefaultPreviewFacts[3]};
    QTest::newRow("5 VLINK") << 5
                             << QStringList{R"(In the tag: VLINK="#400040")", "No colour name matches this colour.",
                                            kDefaultPreviewFacts[2]};
}

void TestColourFacts::attributeTopicsWithDefaults()
{
    QFETCH(int, topic);
    QFETCH(QStringList, lines);
    QCOMPARE(Facts(Defaults(), topic), lines.join('\n'));
}

void TestColourFacts::previewTopicsWithDefaults()
{
    const BodyColours colours = Defaults();
    for (int topic = 12; topic <= 15; ++topic)
        QCOMPARE(Facts(colours, topic), kDefaultPreviewFacts.join('\n'));
}

// A black page: every verdict wording of the background table, from committed changes.
void TestColourFacts::factsFollowTheColours()
{
    BodyColours colours = Defaults();
    ApplyNamedColour(colours, BodyAttribute::BGCOLOR, kRowBlack);
    QCOMPARE(Facts(colours, 12), QStringList({
                                                 "Text on background: 1.00:1, fails AA, even for large text",
                                                 "Link on background: 2.44:1, fails AA, even for large text",
                                                 "Visited link on background: 1.29:1, fails AA, even for large text",
                                                 "Active link on background: 5.25:1, passes AA; AAA for large text only",
                                                 "Link against text: 2.44:1, fails 3:1, keep links underlined",
                                             })
                                     .join('\n'));

    // Yellow text (0.9278 + 0.05 over 0.0722 + 0.05 = 8.0016) sets the link 8.00:1 apart.
    colours.CommitChannel(BodyAttribute::TEXT, ColourChannel::Red, "255");
    colours.CommitChannel(BodyAttribute::TEXT, ColourChannel::Green, "300");  // taken as 255
    QCOMPARE(Facts(colours, 3).split('\n').last(), "Link against text: 8.00:1, passes 3:1");
    QCOMPARE(Facts(colours, 2).split('\n').first(), R"(In the tag: TEXT="#FFFF00")");
}

void TestColourFacts::colourWithTwoNames_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("htmlName");
    QTest::addColumn<QString>("otherName");
    QTest::newRow("Cyan") << kRowCyan << "00FFFF" << "Aqua" << "Cyan";
    QTest::newRow("Magenta") << kRowMagenta << "FF00FF" << "Fuchsia" << "Magenta";
}

void TestColourFacts::colourWithTwoNames()
{
    QFETCH(int, row);
    QFETCH(QString, code);
    QFETCH(QString, htmlName);
    QFETCH(QString, otherName);
    BodyColours colours = Defaults();
    ApplyNamedColour(colours, BodyAttribute::BGCOLOR, row);
    QCOMPARE(Facts(colours, 1), QStringList({"In the tag: BGCOLOR=\"#" + code + '"',
                                              "Colour name: " + htmlName + " (an HTML colour name)",
                                              "Colour name: " + otherName})
                                    .join('\n'));
}

void TestColourFacts::colourWithNoName()
{
    BodyColours colours = Defaults();
    colours.CommitChannel(BodyAttribute::TEXT, ColourChannel::Blue, "1");
    QCOMPARE(Facts(colours, 2).split('\n').mid(0, 2),
             QStringList({R"(In the tag: TEXT="#000001")", "No colour name matches this colour."}));
    QVERIFY(CatalogueNames({0, 0, 1}).empty());
}

void TestColourFacts::topicsWithoutFacts_data()
{
    QTest::addColumn<int>("topic");
    for (int topic : {6, 7, 8, 9, 10, 11, 16, 17})
        QTest::addRow("%d", topic) << topic;
    QTest::newRow("0, no topic") << 0;
    QTest::newRow("18, no topic") << 18;
    QTest::newRow("-1, no topic") << -1;
}

void TestColourFacts::topicsWithoutFacts()
{
    QFETCH(int, topic);
    QVERIFY(ColourFacts(Defaults(), topic).empty());
}

// Each topic file: UTF-8 text, a title line, a blank line, then the words of the topic.
void TestColourFacts::topicTexts_data()
{
    QTest::addColumn<int>("topic");
    for (int topic = kFirstHelpTopic; topic <= kLastHelpTopic; ++topic)
        QTest::addRow("%d", topic) << topic;
}

void TestColourFacts::topicTexts()
{
    QFETCH(int, topic);
    QFile file(QStringLiteral(HUEWRIGHT_HELP_TOPICS_DIR "/%1.txt").arg(topic));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(file.readAll());
    QVERIFY2(!decoder.hasError(), "not UTF-8");

    const QStringList lines = text.split('\n');
    QVERIFY(lines.size() >= 3);
    QVERIFY2(!lines[0].trimmed().isEmpty(), "no title");
    QVERIFY2(lines[1].trimmed().isEmpty(), "no blank line after the title");
    QVERIFY2(!lines.mid(2).join(' ').trimmed().isEmpty(), "no body");
}

QTEST_APPLESS_MAIN(TestColourFacts)
#include "tst_colour_facts.moc"
