// Reading channel texts and writing hexadecimal pairs.

#include "colour/channel_text.h"

#include <QTest>

using huewright::ChannelReading;
using Kind = ChannelReading::Kind;
// Needed for the "kind" column, which carries the enum through Qt's meta-type system.
Q_DECLARE_METATYPE(Kind)

class TestChannelText : public QObject {
    Q_OBJECT
private slots:
    void readsText_data();
    void readsText();
    void hexDigitsAndPadding_data();
    void hexDigitsAndPadding();
};

// The texts are byte arrays, so that a row can hold bytes that are not ASCII, or a NUL, exactly as
// the reader is to get them.
void TestChannelText::readsText_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Kind>("kind");
    // Compared for InRange rows only; the 0 in the other rows is a filler.
    QTest::addColumn<int>("rounded");

    QTest::newRow("zero") << QByteArray("0") << Kind::InRange << 0;
    QTest::newRow("top") << QByteArray("255") << Kind::InRange << 255;
    QTest::newRow("leading zeros") << QByteArray("007") << Kind::InRange << 7;
    // The length of the text says nothing about its size: leading zeros must be dropped before
    // digits are counted.
    QTest::newRow("many leading zeros") << QByteArray("000000000000000000000000012") << Kind::InRange << 12;
    QTest::newRow("half to even, down") << QByteArray("12.5") << Kind::InRange << 12;
    QTest::newRow("half to even, up") << QByteArray("13.5") << Kind::InRange << 14;
    // Zero counts as even, so 0.5 goes down to 0.
    QTest::newRow("half of zero") << QByteArray("0.5") << Kind::InRange << 0;
    // The excess over a half is too small for a double, which would hold exactly 12.5 and round to
    // 12. The digits themselves have to be compared to get 13.
    QTest::newRow("just over half") << QByteArray("12.500000000000000000001") << Kind::InRange << 13;
    QTest::newRow("just under half") << QByteArray("12.4999999999999999999") << Kind::InRange << 12;
    // Rounding up to 255 is allowed because the number itself is still below the limit.
    QTest::newRow("rounds up to the top") << QByteArray("254.7") << Kind::InRange << 255;
    QTest::newRow("half below the top") << QByteArray("254.5") << Kind::InRange << 254;
    // Digits may be missing on one side of the point, but not on both, as "point only" below
    // shows.
    QTest::newRow("fraction only") << QByteArray(".5") << Kind::InRange << 0;
    QTest::newRow("point at the end") << QByteArray("12.") << Kind::InRange << 12;
    // Zeros after the point add no value, so this is still exactly 255.
    QTest::newRow("top with zero fraction") << QByteArray("255.000") << Kind::InRange << 255;
    QTest::newRow("blanks around") << QByteArray(" \t12 ") << Kind::InRange << 12;
    QTest::newRow("plus sign") << QByteArray("+12") << Kind::InRange << 12;
    // A minus sign alone does not make a number negative; minus zero is in range.
    QTest::newRow("minus zero") << QByteArray("-0") << Kind::InRange << 0;
    QTest::newRow("minus zero fraction") << QByteArray("-0.000") << Kind::InRange << 0;

    QTest::newRow("just above the top") << QByteArray("256") << Kind::AboveMax << 0;
    QTest::newRow("above the top") << QByteArray("300") << Kind::AboveMax << 0;
    // The range is judged before rounding, or this would come out as 255 and in range.
    QTest::newRow("fraction above the top") << QByteArray("255.4") << Kind::AboveMax << 0;
    // As a double this would be exactly 255, so the reader must notice a digit other than zero
    // however far to the right it stands.
    QTest::newRow("tiny fraction above the top") << QByteArray("255.0000000000000000000001") << Kind::AboveMax << 0;
    QTest::newRow("four digits") << QByteArray("1000") << Kind::AboveMax << 0;
    // Must be classed as too large without overflowing on the way.
    QTest::newRow("a thousand nines") << QByteArray(1000, '9') << Kind::AboveMax << 0;

    QTest::newRow("negative") << QByteArray("-5") << Kind::BelowZero << 0;
    // Below zero although it would round to 0, the counterpart of 255.4 at the top.
    QTest::newRow("negative fraction") << QByteArray("-0.4") << Kind::BelowZero << 0;
    QTest::newRow("a thousand negative nines") << QByteArray("-") + QByteArray(1000, '9') << Kind::BelowZero << 0;

    QTest::newRow("empty") << QByteArray("") << Kind::NotANumber << 0;
    QTest::newRow("blanks only") << QByteArray("   ") << Kind::NotANumber << 0;
    QTest::newRow("word") << QByteArray("abc") << Kind::NotANumber << 0;
    // The whole text has to be a number; a reader that stops at the first odd character would
    // return 12.
    QTest::newRow("trailing letters") << QByteArray("12abc") << Kind::NotANumber << 0;
    QTest::newRow("sign only") << QByteArray("-") << Kind::NotANumber << 0;
    QTest::newRow("point only") << QByteArray(".") << Kind::NotANumber << 0;
    QTest::newRow("two signs") << QByteArray("+-1") << Kind::NotANumber << 0;
    QTest::newRow("two points") << QByteArray("1.2.3") << Kind::NotANumber << 0;
    // Exponents, hexadecimal, nan and inf are forms that strtod accepts, so these rows would fail
    // if the reader were replaced by it.
    QTest::newRow("exponent") << QByteArray("1e2") << Kind::NotANumber << 0;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << Kind::NotANumber << 0;
    QTest::newRow("digit grouping") << QByteArray("1,000") << Kind::NotANumber << 0;
    QTest::newRow("blank inside") << QByteArray("1 2") << Kind::NotANumber << 0;
    QTest::newRow("comma decimal") << QByteArray("12,5") << Kind::NotANumber << 0;
    // Digits of other scripts do not count, even where a Unicode digit test would accept them.
    QTest::newRow("arabic-indic digits") << QByteArray("\xD9\xA1\xD9\xA2") << Kind::NotANumber << 0;
    QTest::newRow("fullwidth digits") << QByteArray("\xEF\xBC\x91\xEF\xBC\x92") << Kind::NotANumber << 0;
    QTest::newRow("nan") << QByteArray("nan") << Kind::NotANumber << 0;
    QTest::newRow("inf") << QByteArray("inf") << Kind::NotANumber << 0;
    // The length is given because the constructor would otherwise stop at the NUL. The literal is
    // split in two so that the 2 is not taken into the octal escape.
    QTest::newRow("NUL inside") << QByteArray("1\0" "2", 3) << Kind::NotANumber << 0;
    // clang-format on
}

// Passes pointer and length, so that an embedded NUL reaches the reader, and checks the kind
// before the value.
void TestChannelText::readsText()
{
    QFETCH(QByteArray, text);
    QFETCH(Kind, kind);
    QFETCH(int, rounded);
    const ChannelReading reading = huewright::ReadChannelText(std::string_view(text.constData(), text.size()));
    QCOMPARE(reading.kind, kind);
    if (kind == Kind::InRange)
        QCOMPARE(reading.rounded, rounded);
}

// Covers both sides of the step from one digit to two, 15 and 16, and the letters: 171 is 10 * 16
// + 11, so AB.
void TestChannelText::hexDigitsAndPadding_data()
{
    // clang-format off
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("pair");
    QTest::newRow("0") << 0 << "0" << "00";
    QTest::newRow("7") << 7 << "7" << "07";
    QTest::newRow("10") << 10 << "A" << "0A";
    QTest::newRow("15") << 15 << "F" << "0F";
    QTest::newRow("16") << 16 << "10" << "10";
    QTest::newRow("64") << 64 << "40" << "40";
    QTest::newRow("171") << 171 << "AB" << "AB";
    QTest::newRow("255") << 255 << "FF" << "FF";
    // clang-format on
}

// Follows one value through the helpers: HexDigits writes it without padding, PadHexPair fills it
// up in place, HexPair must give the same in one call, and HexPairValue must lead back to the
// start.
void TestChannelText::hexDigitsAndPadding()
{
    QFETCH(int, value);
    QFETCH(QString, digits);
    QFETCH(QString, pair);
    std::string written = huewright::HexDigits(value);
    QCOMPARE(QString::fromStdString(written), digits);
    huewright::PadHexPair(written);
    QCOMPARE(QString::fromStdString(written), pair);
    huewright::PadHexPair(written);  // a second pad leaves a full pair alone
    QCOMPARE(QString::fromStdString(written), pair);
    QCOMPARE(QString::fromStdString(huewright::HexPair(value)), pair);
    QCOMPARE(huewright::HexPairValue(written), value);
}

// Only plain functions are tested, so no application object is needed.
QTEST_APPLESS_MAIN(TestChannelText)
#include "tst_channel_text.moc"
