// The colour-name catalogue and applying a chosen row.

#include "names/colour_catalogue.h"

#include "colour/body_colours.h"
#include "consistency.h"

#include <QColor>
#include <QSet>
#include <QTest>

using namespace huewright;
// Lets the attribute be a column type in the tables below.
Q_DECLARE_METATYPE(BodyAttribute)

namespace {

// Passes the length along, as a string_view need not end in a NUL.
QString Q(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// The CSS keyword a row stands for: its text in lower case without the HTML mark,
// with the two shortened spellings written out.
QString KeywordOf(std::string_view text)
{
    // Lower case comes first because the comparisons below and the sort check in catalogueShape
    // work on lower-case keywords.
    QString keyword = Q(text).toLower();
    keyword.remove(QLatin1String(" *"));
    // rowTexts pins the two short spellings as list texts, so the full keyword is restored here
    // and not in the catalogue. Without it the colour lookup in valuesAreTheKeywords would find
    // nothing for these rows.
    if (keyword == "springreen")
        return "springgreen";
    if (keyword == "steelbue")
        return "steelblue";
    return keyword;
}

}  // namespace

// Rows are counted as the lists show them: row 0 is the default entry and row n stands for
// kNamedColours[n - 1]. Tests that index the table directly have to take off that one.
class TestColourCatalogue : public QObject {
    Q_OBJECT
private slots:
    void rowTexts_data();
    void rowTexts();
    void catalogueShape();
    void valuesAreTheKeywords();
    void valuesWrittenOut_data();
    void valuesWrittenOut();
    void applyRow_data();
    void applyRow();
    void rowsOutsideTheListChangeNothing_data();
    void rowsOutsideTheListChangeNothing();
    void reapplyingOverwritesTypedValues();
};

// Row 0 is worded in the singular for BGCOLOR and in the plural for the other four; the remaining
// rows are samples of the names, with the first and the last among them.
void TestColourCatalogue::rowTexts_data()
{
    QTest::addColumn<BodyAttribute>("attribute");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("BGCOLOR row 0") << BodyAttribute::BGCOLOR << 0 << "Default Colour";
    // addRow formats its name as printf does, so TagName's text has to end in a NUL here.
    for (BodyAttribute attribute :
         {BodyAttribute::TEXT, BodyAttribute::LINK, BodyAttribute::ALINK, BodyAttribute::VLINK})
        QTest::addRow("%s row 0", TagName(attribute).data()) << attribute << 0 << "Default Colours";
    QTest::newRow("first") << BodyAttribute::TEXT << 1 << "Aliceblue";
    QTest::newRow("aqua") << BodyAttribute::BGCOLOR << 3 << "Aqua *";
    QTest::newRow("cadet blue") << BodyAttribute::LINK << 14 << "CadetBlue";
    QTest::newRow("light grey") << BodyAttribute::ALINK << 69 << "Lightgrey";
    QTest::newRow("lightgoldenrodyellow") << BodyAttribute::VLINK << 67 << "Lightgoldenrodyellow";
    QTest::newRow("spring green") << BodyAttribute::BGCOLOR << 128 << "Springreen";
    QTest::newRow("steel blue") << BodyAttribute::TEXT << 129 << "Steelbue";
    QTest::newRow("last") << BodyAttribute::VLINK << 140 << "Yellowgreen";
}

// 141 rows are the default entry and 140 names.
void TestColourCatalogue::rowTexts()
{
    QFETCH(BodyAttribute, attribute);
    QFETCH(int, row);
    QFETCH(QString, text);
    const auto rows = ColourCatalogue::ListRows(attribute);
    QCOMPARE(rows.size(), std::size_t(141));
    QCOMPARE(Q(rows[std::size_t(row)]), text);
}

// Checks the table as a whole, where rowTexts only takes samples: text lengths, marks, order,
// uniqueness, spelling, and that the five lists show the same names.
void TestColourCatalogue::catalogueShape()
{
    QList<int> marked;
    QStringList keywords;
    for (std::size_t i = 0; i < kNamedColours.size(); ++i) {
        const QString text = Q(kNamedColours[i].text);
        // The longest name, Lightgoldenrodyellow, has exactly 20 characters.
        QVERIFY2(text.size() <= 20, qPrintable(text));
        // Stored as list rows, hence i + 1.
        if (text.endsWith(" *"))
            marked << int(i + 1);
        keywords << KeywordOf(kNamedColours[i].text);
        for (BodyAttribute attribute : kBodyAttributes)
            QCOMPARE(Q(ColourCatalogue::ListRows(attribute)[i + 1]), text);
    }
    // Sixteen rows bear the mark, as many as HTML 4 has colour names.
    QCOMPARE(marked, (QList<int>{3, 8, 10, 46, 51, 52, 77, 81, 96, 98, 113, 114, 123, 131, 137, 139}));
    // The order is checked on the keywords, not on the texts, whose capitals, marks and short
    // spellings could sort differently.
    QStringList sorted = keywords;
    sorted.sort();
    QCOMPARE(keywords, sorted);
    // Equal neighbours would pass the sort check, so duplicates are looked for separately by
    // counting the distinct keywords.
    QCOMPARE(QSet<QString>(keywords.begin(), keywords.end()).size(), 140);
    // The gray spelling everywhere, but for the one light grey row.
    for (const QString &keyword : keywords)
        QVERIFY2(!keyword.contains("grey") || keyword == "lightgrey", qPrintable(keyword));
    // The loop above would accept either spelling of this colour; this makes sure that the
    // catalogue has the one with an e.
    QVERIFY(!keywords.contains("lightgray"));
}

// Qt's own table of SVG colour keywords is an independent record of the CSS values.
void TestColourCatalogue::valuesAreTheKeywords()
{
    // Covers all 140 rows by name, so a wrong component or two swapped rows would show.
    for (const NamedColour &row : kNamedColours) {
        const QString keyword = KeywordOf(row.text);
        const QColor expected = QColor::fromString(keyword);
        // An unknown keyword gives an invalid QColor; checking that first reports the keyword
        // itself instead of a puzzling colour mismatch.
        QVERIFY2(expected.isValid(), qPrintable(keyword));
        QCOMPARE(QColor(row.red, row.green, row.blue), expected);
    }
}

// Samples that do not lean on Qt's table. Two pairs of names share a value: aqua with cyan and
// fuchsia with magenta.
void TestColourCatalogue::valuesWrittenOut_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("hex");
    QTest::newRow("aliceblue") << 1 << "#F0F8FF";
    QTest::newRow("aqua") << 3 << "#00FFFF";
    QTest::newRow("cadetblue") << 14 << "#5F9EA0";
    QTest::newRow("cyan") << 21 << "#00FFFF";
    QTest::newRow("fuchsia") << 46 << "#FF00FF";
    QTest::newRow("gray") << 51 << "#808080";
    QTest::newRow("green") << 52 << "#008000";
    QTest::newRow("lightgrey") << 69 << "#D3D3D3";
    QTest::newRow("magenta") << 80 << "#FF00FF";
    QTest::newRow("maroon") << 81 << "#800000";
    QTest::newRow("purple") << 113 << "#800080";
    QTest::newRow("springgreen") << 128 << "#00FF7F";
    QTest::newRow("steelblue") << 129 << "#4682B4";
    QTest::newRow("yellowgreen") << 140 << "#9ACD32";
}

void TestColourCatalogue::valuesWrittenOut()
{
    QFETCH(int, row);
    QFETCH(QString, hex);
    // Row 0 has no entry in this table, so a data row must be at least 1.
    const NamedColour &named = kNamedColours[std::size_t(row - 1)];
    // QColor::name() writes lower-case letters, hence toUpper().
    QCOMPARE(QColor(named.red, named.green, named.blue).name().toUpper(), hex);
}

// Previews have red in the lowest byte: for aliceblue 240 + 248 * 256 + 255 * 65536 = 16775408.
void TestColourCatalogue::applyRow_data()
{
    QTest::addColumn<BodyAttribute>("attribute");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<int>("preview");
    QTest::newRow("aliceblue text") << BodyAttribute::TEXT << 1 << QStringList{"240", "248", "255"} << "F0F8FF"
                                    << 16775408;
    // Aqua and cyan are the same colour but leave different field texts: aqua puts "00" in the red
    // field, cyan a plain "0". Pairs, swatch and preview are equal, so only the field shows which
    // row was chosen.
    QTest::newRow("aqua writes 00") << BodyAttribute::BGCOLOR << 3 << QStringList{"00", "255", "255"} << "00FFFF"
                                    << 0xFFFF00;
    QTest::newRow("aqua writes 00 in every list")
        << BodyAttribute::VLINK << 3 << QStringList{"00", "255", "255"} << "00FFFF" << 0xFFFF00;
    QTest::newRow("cyan writes 0") << BodyAttribute::BGCOLOR << 21 << QStringList{"0", "255", "255"} << "00FFFF"
                                   << 0xFFFF00;
    QTest::newRow("black pads every pair")
        << BodyAttribute::BGCOLOR << 8 << QStringList{"0", "0", "0"} << "000000" << 0;
    QTest::newRow("yellowgreen link") << BodyAttribute::LINK << 140 << QStringList{"154", "205", "50"} << "9ACD32"
                                      << (154 + 256 * 205 + 65536 * 50);
    // Row 0 gives the default of the chosen attribute, so the same row means 400040 here and
    // FFFFFF for the background.
    QTest::newRow("row 0 is the default")
        << BodyAttribute::VLINK << 0 << QStringList{"64", "0", "64"} << "400040" << 4194368;
    QTest::newRow("row 0 of the background")
        << BodyAttribute::BGCOLOR << 0 << QStringList{"255", "255", "255"} << "FFFFFF" << 0xFFFFFF;
}

// Applies one row to one attribute and checks that its three channels are replaced while the other
// attributes keep theirs.
void TestColourCatalogue::applyRow()
{
    QFETCH(BodyAttribute, attribute);
    QFETCH(int, row);
    QFETCH(QStringList, fields);
    QFETCH(QString, swatch);
    QFETCH(int, preview);

    BodyColours colours;
    colours.SetDefaults();
    // Move every attribute off its default, so that untouched ones are seen to stay.
    for (BodyAttribute other : kBodyAttributes)
        colours.CommitChannel(other, ColourChannel::Green, "17");
    QList<BodyAttribute> refreshed;
    // Set only after the commits above, which would otherwise be recorded too.
    colours.setRefreshListener([&](BodyAttribute a) { refreshed << a; });

    ApplyNamedColour(colours, attribute, row);

    // One report for the whole colour, not one for each of the three channels it writes.
    QCOMPARE(refreshed, QList<BodyAttribute>{attribute});
    const ColourAttributeState &state = colours.state(attribute);
    for (ColourChannel channel : kColourChannels)
        QCOMPARE(QString::fromStdString(state.channelText(channel)), fields[int(Index(channel))]);
    QCOMPARE(QString::fromStdString(state.swatchCode), swatch);
    QCOMPARE(state.previewColour, preview);
    // 17 is not the green value of a default, so an attribute that was reset by mistake would be
    // seen as well.
    for (BodyAttribute other : kBodyAttributes)
        if (other != attribute)
            QCOMPARE(colours.state(other).channelText(ColourChannel::Green), std::string("17"));
    VERIFY_CONSISTENT(colours);
}

// The first two rows lie just outside the valid range 0 to 140; the other two are the limits of a
// 16-bit index.
void TestColourCatalogue::rowsOutsideTheListChangeNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("no selection") << -1;
    QTest::newRow("one past the end") << 141;
    QTest::newRow("lowest 16-bit") << -32768;
    QTest::newRow("highest 16-bit") << 32767;
}

// The field starts at 12.5, which is no default, so treating a bad row as row 0 would show as 255
// and FFFFFF.
void TestColourCatalogue::rowsOutsideTheListChangeNothing()
{
    QFETCH(int, row);
    BodyColours colours;
    colours.SetDefaults();
    colours.CommitChannel(BodyAttribute::BGCOLOR, ColourChannel::Red, "12.5");
    bool refreshed = false;
    // Catches a refresh that leaves the values alone, which the comparisons below could not see.
    colours.setRefreshListener([&](BodyAttribute) { refreshed = true; });
    ApplyNamedColour(colours, BodyAttribute::BGCOLOR, row);
    QVERIFY(!refreshed);
    QCOMPARE(colours.state(BodyAttribute::BGCOLOR).channelText(ColourChannel::Red), std::string("12.5"));
    QCOMPARE(colours.state(BodyAttribute::BGCOLOR).swatchCode, std::string("0CFFFF"));
}

// Choosing the same row again must write its values again. An early return for an unchanged
// selection would leave the typed 100 in place.
void TestColourCatalogue::reapplyingOverwritesTypedValues()
{
    constexpr int kRed = 114;
    // Makes sure that the row number still means red before the test builds on it.
    QCOMPARE(Q(kNamedColours[kRed - 1].text), QString("Red *"));
    BodyColours colours;
    colours.SetDefaults();
    ApplyNamedColour(colours, BodyAttribute::BGCOLOR, kRed);
    colours.CommitChannel(BodyAttribute::BGCOLOR, ColourChannel::Red, "100");
    // The typed 100 is 64 in hexadecimal; the other two pairs stay as the row set them.
    QCOMPARE(colours.state(BodyAttribute::BGCOLOR).swatchCode, std::string("640000"));
    ApplyNamedColour(colours, BodyAttribute::BGCOLOR, kRed);
    QCOMPARE(colours.state(BodyAttribute::BGCOLOR).channelText(ColourChannel::Red), std::string("255"));
    QCOMPARE(colours.state(BodyAttribute::BGCOLOR).swatchCode, std::string("FF0000"));
}

// QColor works without an application object, so none is made here either.
QTEST_APPLESS_MAIN(TestColourCatalogue)
#include "tst_colour_catalogue.moc"
