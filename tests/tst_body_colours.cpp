// The five attributes' state: defaults, committing a channel, refresh and the tag.

#include "colour/body_colours.h"

#include "consistency.h"
#include "default_tag.h"

#include <QTest>

using namespace huewright;
// Lets the enum be a column type: addColumn and QFETCH find a column's type through Qt's meta-type
// system.
Q_DECLARE_METATYPE(BodyAttribute)
Q_DECLARE_METATYPE(ColourChannel)

namespace {

// Brings the core's std::string to QString, so that a failed QCOMPARE prints both texts.
QString Q(const std::string &text) { return QString::fromStdString(text); }

// Flattens the state to fifteen texts, three per attribute in red, green, blue order, so that one
// comparison covers them and shows an unexpected change in an attribute the test did not aim at.
QStringList FieldTexts(const BodyColours &colours)
{
    QStringList texts;
    for (BodyAttribute attribute : kBodyAttributes)
        for (ColourChannel channel : kColourChannels)
            texts << Q(colours.state(attribute).channelText(channel));
    return texts;
}

// Builds the tag from the swatch codes held in the state. Index() places each code, so the result
// does not hang on the order of the loop. The views point into the strings of "colours", which
// must stay unchanged until ComposeBodyTag has returned.
std::string ComposeFromState(const BodyColours &colours)
{
    std::array<std::string_view, 5> captions;
    for (BodyAttribute attribute : kBodyAttributes)
        captions[Index(attribute)] = colours.state(attribute).swatchCode;
    return ComposeBodyTag(captions);
}

using huewright::testing::kDefaultTag;

}  // namespace

// Qt Test runs the private slots as tests and calls a slot named with _data first to fill the
// table of its namesake. Every test makes its own BodyColours, so none depends on what another
// left behind. As Q_OBJECT stands in a .cpp file, the generated .moc has to be included at the
// end.
class TestBodyColours : public QObject {
    Q_OBJECT
private slots:
    void defaults_data();
    void defaults();
    void setDefaultsRefreshesInItsOrder();
    void setDefaultsRestoresEverything();
    void commitChannel_data();
    void commitChannel();
    void commitRefreshesOnlyItsAttribute();
    void bodyTag_data();
    void bodyTag();
};

// The expected preview has red in the lowest byte, so it reads the other way round from the
// swatch: LINK, pure blue, is 255 * 65536 = 16711680, while ALINK, pure red, is just 255. VLINK is
// 64 + 64 * 65536 = 4194368.
void TestBodyColours::defaults_data()
{
    QTest::addColumn<BodyAttribute>("attribute");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<int>("preview");
    QTest::newRow("BGCOLOR") << BodyAttribute::BGCOLOR << QStringList{"255", "255", "255"}
                             << QStringList{"FF", "FF", "FF"} << "FFFFFF" << 16777215;
    QTest::newRow("TEXT") << BodyAttribute::TEXT << QStringList{"0", "0", "0"} << QStringList{"00", "00", "00"}
                          << "000000" << 0;
    QTest::newRow("LINK") << BodyAttribute::LINK << QStringList{"0", "0", "255"} << QStringList{"00", "00", "FF"}
                          << "0000FF" << 16711680;
    QTest::newRow("ALINK") << BodyAttribute::ALINK << QStringList{"255", "0", "0"} << QStringList{"FF", "00", "00"}
                           << "FF0000" << 255;
    QTest::newRow("VLINK") << BodyAttribute::VLINK << QStringList{"64", "0", "64"} << QStringList{"40", "00", "40"}
                           << "400040" << 4194368;
}

// Compares the four forms with literals from the table instead of deriving one from another, so an
// error that all forms share is still seen.
void TestBodyColours::defaults()
{
    QFETCH(BodyAttribute, attribute);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, pairs);
    QFETCH(QString, swatch);
    QFETCH(int, preview);
    BodyColours colours;
    colours.SetDefaults();
    const ColourAttributeState &state = colours.state(attribute);
    for (ColourChannel channel : kColourChannels) {
        QCOMPARE(Q(state.channelText(channel)), texts[int(Index(channel))]);
        QCOMPARE(Q(state.hexPair(channel)), pairs[int(Index(channel))]);
    }
    QCOMPARE(Q(state.swatchCode), swatch);
    QCOMPARE(state.previewColour, preview);
}

// Pins the order in which SetDefaults reports the attributes. It is alphabetical by tag name and
// differs from the order of kBodyAttributes, which starts with BGCOLOR. The list comparison also
// shows that each attribute is reported exactly once.
void TestBodyColours::setDefaultsRefreshesInItsOrder()
{
    BodyColours colours;
    QList<BodyAttribute> refreshed;
    // Set before SetDefaults, as the calls to be recorded come from inside it.
    colours.setRefreshListener([&](BodyAttribute attribute) { refreshed << attribute; });
    colours.SetDefaults();
    const QList<BodyAttribute> expected{BodyAttribute::ALINK, BodyAttribute::BGCOLOR, BodyAttribute::LINK,
                                        BodyAttribute::TEXT, BodyAttribute::VLINK};
    QCOMPARE(refreshed, expected);
}

// Moves all fifteen fields off their defaults and checks that SetDefaults brings back the texts,
// the tag and the agreement between the forms.
void TestBodyColours::setDefaultsRestoresEverything()
{
    BodyColours colours;
    colours.SetDefaults();
    for (BodyAttribute attribute : kBodyAttributes)
        for (ColourChannel channel : kColourChannels)
            colours.CommitChannel(attribute, channel, "12.5");
    // Proves that the commits took effect; without this the later checks would pass even if
    // CommitChannel did nothing. 12.5 rounds to the even 12, which is 0C.
    QCOMPARE(Q(colours.state(BodyAttribute::VLINK).swatchCode), QString("0C0C0C"));
    // Called twice to show that a repeat on a state already at its defaults changes nothing.
    colours.SetDefaults();
    colours.SetDefaults();
    const QStringList expected{"255", "255", "255", "0", "0", "0", "0", "0", "255", "255", "0", "0", "64", "0", "64"};
    QCOMPARE(FieldTexts(colours), expected);
    QCOMPARE(Q(ComposeFromState(colours)), kDefaultTag);
    VERIFY_CONSISTENT(colours);
}

// One table for every text a user can leave in a channel field, starting from the
// defaults. "before" is committed first where the case needs an earlier value.
void TestBodyColours::commitChannel_data()
{
    // clang-format off
    QTest::addColumn<BodyAttribute>("attribute");
    QTest::addColumn<ColourChannel>("channel");
    // A null QByteArray() means that no earlier value is committed. QByteArray("") is empty but
    // not null, and so counts as a text.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("typed");
    // The field as it should stand after the commit: the typed text where it reads as a number in
    // range, otherwise the text that replaced it.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pair");
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<int>("preview");

    const auto bg = BodyAttribute::BGCOLOR;
    const auto red = ColourChannel::Red;
    const auto blue = ColourChannel::Blue;
    // Capping rewrites the field too, so 300 must not remain there. Red is at 255 by default, so
    // in the capped rows the field text is what shows that the commit did something.
    QTest::newRow("over the top is capped") << bg << red << QByteArray() << QByteArray("300") << "255" << "FF"
                                            << "FFFFFF" << 0xFFFFFF;
    QTest::newRow("256 is capped") << bg << red << QByteArray() << QByteArray("256") << "255" << "FF" << "FFFFFF"
                                   << 0xFFFFFF;
    // 255.4 would round to 255 and give the same pair, so only the field tells the cases apart: it
    // must read 255, not the typed 255.4.
    QTest::newRow("fraction over the top is capped before rounding")
        << bg << red << QByteArray() << QByteArray("255.4") << "255" << "FF" << "FFFFFF" << 0xFFFFFF;
    // Far too many digits for an integer type, so a reader that adds them up without a limit would
    // overflow.
    QTest::newRow("a thousand nines are capped") << bg << red << QByteArray() << QByteArray(1000, '9') << "255"
                                                 << "FF" << "FFFFFF" << 0xFFFFFF;
    // In range, so the typed text stays although the pair uses the rounded value, 255.
    QTest::newRow("fraction rounds up, text kept") << bg << red << QByteArray() << QByteArray("254.7") << "254.7"
                                                   << "FF" << "FFFFFF" << 0xFFFFFF;
    // Green and blue stay at 255 for the background, which is the 0xFFFF00 part of the preview;
    // red adds its 12 in the lowest byte.
    QTest::newRow("half to even down") << bg << red << QByteArray() << QByteArray("12.5") << "12.5" << "0C"
                                       << "0CFFFF" << (12 + 0xFFFF00);
    QTest::newRow("half to even up") << bg << red << QByteArray() << QByteArray("13.5") << "13.5" << "0E"
                                     << "0EFFFF" << (14 + 0xFFFF00);
    QTest::newRow("single digit padded") << bg << red << QByteArray() << QByteArray("7") << "7" << "07"
                                         << "07FFFF" << (7 + 0xFFFF00);
    QTest::newRow("leading zeros kept") << bg << red << QByteArray() << QByteArray("007") << "007" << "07"
                                        << "07FFFF" << (7 + 0xFFFF00);
    // Blue is the highest byte, so taking it away leaves 255 + 255 * 256 = 65535.
    QTest::newRow("blue off gives yellow") << bg << blue << QByteArray() << QByteArray("0") << "0" << "00"
                                           << "FFFF00" << 65535;
    // LINK keeps its default blue: 128 + 255 * 65536 = 16711808.
    QTest::newRow("link red") << BodyAttribute::LINK << red << QByteArray() << QByteArray("128") << "128" << "80"
                              << "8000FF" << 16711808;
    QTest::newRow("unchanged") << BodyAttribute::VLINK << red << QByteArray() << QByteArray("64") << "64" << "40"
                               << "400040" << 4194368;

    QTest::newRow("negative becomes 0") << bg << red << QByteArray() << QByteArray("-5") << "0" << "00"
                                        << "00FFFF" << 0xFFFF00;
    // Rounding first would also give 0 but keep "-0.4" in the field; the sign has to be judged
    // before rounding.
    QTest::newRow("negative fraction becomes 0") << bg << red << QByteArray() << QByteArray("-0.4") << "0"
                                                 << "00" << "00FFFF" << 0xFFFF00;
    QTest::newRow("empty keeps the last value") << bg << red << QByteArray() << QByteArray("") << "255" << "FF"
                                                << "FFFFFF" << 0xFFFFFF;
    // What comes back is the last value as a whole number, not the last text: 12.5 was committed
    // before, and the field then shows 12.
    QTest::newRow("word keeps the last value") << bg << red << QByteArray("12.5") << QByteArray("abc") << "12"
                                               << "0C" << "0CFFFF" << (12 + 0xFFFF00);
    // The same rule drops the leading zeros: 007 comes back as 7.
    QTest::newRow("nan keeps the last value") << bg << red << QByteArray("007") << QByteArray("nan") << "7"
                                              << "07" << "07FFFF" << (7 + 0xFFFF00);
    // A general number reader would take 1e2 as 100, the very value already held. The field shows
    // the difference, as an accepted text would have stayed "1e2".
    QTest::newRow("exponent keeps the last value") << bg << red << QByteArray("100") << QByteArray("1e2") << "100"
                                                   << "64" << "64FFFF" << (100 + 0xFFFF00);
    QTest::newRow("comma keeps the last value") << bg << red << QByteArray("100") << QByteArray("12,5") << "100"
                                                << "64" << "64FFFF" << (100 + 0xFFFF00);
    QTest::newRow("blanks and sign kept as typed") << bg << red << QByteArray() << QByteArray(" +12 ") << " +12 "
                                                   << "0C" << "0CFFFF" << (12 + 0xFFFF00);
    // clang-format on
}

// Starts from the defaults, commits "before" where there is one, then the typed text, and checks
// the changed channel, the two joined forms and the agreement of the whole state.
void TestBodyColours::commitChannel()
{
    QFETCH(BodyAttribute, attribute);
    QFETCH(ColourChannel, channel);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, typed);
    QFETCH(QString, field);
    QFETCH(QString, pair);
    QFETCH(QString, swatch);
    QFETCH(int, preview);

    BodyColours colours;
    colours.SetDefaults();
    // isNull and not isEmpty, so that an empty earlier text could still be committed by a row.
    if (!before.isNull())
        colours.CommitChannel(attribute, channel, before.toStdString());
    colours.CommitChannel(attribute, channel, std::string_view(typed.constData(), typed.size()));

    const ColourAttributeState &state = colours.state(attribute);
    QCOMPARE(Q(state.channelText(channel)), field);
    QCOMPARE(Q(state.hexPair(channel)), pair);
    QCOMPARE(Q(state.swatchCode), swatch);
    QCOMPARE(state.previewColour, preview);
    VERIFY_CONSISTENT(colours);
    const std::string tag = ComposeFromState(colours);
    // The tag's fixed text takes 56 characters and the five codes six each, 86 in all; a pair that
    // lost its padding would make it shorter.
    QCOMPARE(tag.size(), std::size_t(86));
}

// A single commit must report its own attribute once and leave the other four codes in the tag as
// they were.
void TestBodyColours::commitRefreshesOnlyItsAttribute()
{
    BodyColours colours;
    colours.SetDefaults();
    QList<BodyAttribute> refreshed;
    // Set after SetDefaults, or the five refreshes of the defaults would be in the list as well.
    colours.setRefreshListener([&](BodyAttribute attribute) { refreshed << attribute; });
    colours.CommitChannel(BodyAttribute::TEXT, ColourChannel::Red, "255");
    QCOMPARE(refreshed, QList<BodyAttribute>{BodyAttribute::TEXT});
    QCOMPARE(Q(ComposeFromState(colours)),
             QString(R"(<BODY BGCOLOR="#FFFFFF" TEXT="#FF0000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)"));
}

// Captions are given in tag order: BGCOLOR, TEXT, LINK, ALINK, VLINK.
void TestBodyColours::bodyTag_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("tag");
    QTest::newRow("defaults") << QStringList{"FFFFFF", "000000", "0000FF", "FF0000", "400040"} << kDefaultTag;
    // ComposeBodyTag does not trim, pad, change case or check lengths; an empty caption leaves a
    // bare "#".
    QTest::newRow("captions used unchanged")
        << QStringList{"abc", "", " 1 ", "0000ff", "1234567"}
        << R"(<BODY BGCOLOR="#abc" TEXT="#" LINK="# 1 " ALINK="#0000ff" VLINK="#1234567">)";
}

void TestBodyColours::bodyTag()
{
    QFETCH(QStringList, captions);
    QFETCH(QString, tag);
    // Owns the converted texts. toStdString returns a temporary, and a view made straight from it
    // would dangle before ComposeBodyTag is called.
    std::array<std::string, 5> held;
    std::array<std::string_view, 5> views;
    for (std::size_t i = 0; i < 5; ++i) {
        held[i] = captions[int(i)].toStdString();
        views[i] = held[i];
    }
    QCOMPARE(Q(ComposeBodyTag(views)), tag);
}

// The state needs neither an event loop nor a window, so no application object is made.
QTEST_APPLESS_MAIN(TestBodyColours)
#include "tst_body_colours.moc"
