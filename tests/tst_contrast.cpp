// Relative luminance, contrast ratios, how a ratio is shown and the pass marks.
//
// Expected values are worked out by hand where the colours allow it (a channel of 0
// or 255 is 0 or 1 in linear light, so those luminances are sums of the weights
// 0.2126, 0.7152 and 0.0722) and otherwise were computed once, separately, from the
// published formula; they are written out here, not recomputed.

#include "colour/contrast.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace huewright;
Q_DECLARE_METATYPE(huewright::Rgb)

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

}  // namespace

class TestContrast : public QObject {
    Q_OBJECT
private slots:
    void luminance_data();
    void luminance();
    void colourPairs_data();
    void colourPairs();
    void cutToHundredths_data();
    void cutToHundredths();
    void shownNeverAboveTheRatio();
};

void TestContrast::luminance_data()
{
    QTest::addColumn<Rgb>("colour");
    QTest::addColumn<double>("expected");
    QTest::newRow("black") << kBlack << 0.0;
    QTest::newRow("white") << kWhite << 1.0;
    QTest::newRow("red") << kRed << 0.2126;
    QTest::newRow("green") << kGreen << 0.7152;
    QTest::newRow("blue") << kBlue << 0.0722;
    // 10/255 lies below the 0.03928 knee: the straight part, 10 / 255 / 12.92.
    QTest::newRow("grey 10, straight part") << Rgb{10, 10, 10} << 10.0 / 255.0 / 12.92;
    QTest::newRow("grey 11, curved part") << Rgb{11, 11, 11} << 0.0033465357638991604;
    QTest::newRow("grey 128") << Rgb{128, 128, 128} << 0.21586050011389923;
    QTest::newRow("default visited link") << Rgb{64, 0, 64} << 0.014601541744927515;
    QTest::newRow("out of range taken as 0 and 255") << Rgb{300, -5, 0} << 0.2126;
}

void TestContrast::luminance()
{
    QFETCH(Rgb, colour);
    QFETCH(double, expected);
    const double actual = RelativeLuminance(colour);
    QVERIFY2(std::abs(actual - expected) < 1e-12, qPrintable(QString::number(actual, 'g', 17)));
}

void TestContrast::colourPairs_data()
{
    QTest::addColumn<Rgb>("foreground");
    QTest::addColumn<Rgb>("background");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("aaNormal");
    QTest::addColumn<bool>("aaLarge");
    QTest::addColumn<bool>("aaaNormal");

    QTest::newRow("black on white, 1.05 / 0.05") << kBlack << kWhite << "21.00:1" << true << true << true;
    QTest::newRow("white on white") << kWhite << kWhite << "1.00:1" << false << false << false;
    QTest::newRow("same grey") << Rgb{119, 119, 119} << Rgb{119, 119, 119} << "1.00:1" << false << false << false;
    // 1.05 / 0.2626 = 3.99847...: cut, not rounded up to 4.00.
    QTest::newRow("red on white") << kRed << kWhite << "3.99:1" << false << true << false;
    QTest::newRow("red on black, 0.2626 / 0.05") << kRed << kBlack << "5.25:1" << true << true << false;
    QTest::newRow("blue on white, 1.05 / 0.1222") << kBlue << kWhite << "8.59:1" << true << true << true;
    QTest::newRow("blue on black, 0.1222 / 0.05") << kBlue << kBlack << "2.44:1" << false << false << false;
    // 0.2626 / 0.1222 = 2.14893...: rounding would show 2.15.
    QTest::newRow("blue on red") << kBlue << kRed << "2.14:1" << false << false << false;
    QTest::newRow("green on black, 0.7652 / 0.05") << kGreen << kBlack << "15.30:1" << true << true << true;
    QTest::newRow("grey 118 on white, 4.5422") << Rgb{118, 118, 118} << kWhite << "4.54:1" << true << true << false;
    QTest::newRow("grey 119 on white, 4.4781") << Rgb{119, 119, 119} << kWhite << "4.47:1" << false << true << false;
    // Just under and just over the marks: a ratio shown as 4.49 fails 4.5:1.
    QTest::newRow("4.49901, under 4.5") << Rgb{132, 120, 0} << kWhite << "4.49:1" << false << true << false;
    QTest::newRow("4.50003, over 4.5") << Rgb{236, 20, 0} << kWhite << "4.50:1" << true << true << false;
    QTest::newRow("6.99931, under 7") << Rgb{158, 55, 0} << kWhite << "6.99:1" << true << true << false;
    QTest::newRow("2.99874, under 3") << Rgb{69, 170, 0} << kWhite << "2.99:1" << false << false << false;
    QTest::newRow("default visited link on white, 16.2535")
        << Rgb{64, 0, 64} << kWhite << "16.25:1" << true << true << true;
}

void TestContrast::colourPairs()
{
    QFETCH(Rgb, foreground);
    QFETCH(Rgb, background);
    QFETCH(QString, shown);
    QFETCH(bool, aaNormal);
    QFETCH(bool, aaLarge);
    QFETCH(bool, aaaNormal);

    const double ratio = ContrastRatio(foreground, background);
    QCOMPARE(ContrastRatio(background, foreground), ratio);
    QCOMPARE(QString::fromStdString(FormatRatio(ratio)), shown);
    QCOMPARE(Meets(ratio, kAANormalText), aaNormal);
    QCOMPARE(Meets(ratio, kAALargeText), aaLarge);
    QCOMPARE(Meets(ratio, kAAANormalText), aaaNormal);
    QCOMPARE(Meets(ratio, kAAALargeText), aaNormal);    // the same 4.5:1
    QCOMPARE(Meets(ratio, kLinkAgainstText), aaLarge);  // the same 3:1
}

// Ratios given directly, to pin down the cut at and around the marks. No two 8-bit
// colours give exactly 3, 4.5 or 7 (the luminances of mixed channels are irrational),
// so these values come only as rounding noise around a mark, or from other callers.
void TestContrast::cutToHundredths_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("hundredths");
    QTest::addColumn<QString>("shown");

    QTest::newRow("exactly 4.5") << 4.5 << 450 << "4.50:1";
    QTest::newRow("one step below 4.5") << std::nextafter(4.5, 0.0) << 450 << "4.50:1";
    QTest::newRow("4.5 computed as 4.4999999999") << 4.4999999999 << 450 << "4.50:1";
    QTest::newRow("7 computed as 7.0000000001") << 7.0000000001 << 700 << "7.00:1";
    QTest::newRow("7 computed as 6.9999999999") << 6.9999999999 << 700 << "7.00:1";
    QTest::newRow("3 computed as 2.9999999999") << 2.9999999999 << 300 << "3.00:1";
    QTest::newRow("4.4999 is not noise") << 4.4999 << 449 << "4.49:1";
    QTest::newRow("4.499999 is not noise") << 4.499999 << 449 << "4.49:1";
    QTest::newRow("4.4951 not rounded up") << 4.4951 << 449 << "4.49:1";
    // 4.35 * 100 is 434.99999999999994 in double arithmetic.
    QTest::newRow("4.35, whose hundredfold falls short") << 4.35 << 435 << "4.35:1";
    QTest::newRow("single-digit hundredths") << 4.05 << 405 << "4.05:1";
    QTest::newRow("1") << 1.0 << 100 << "1.00:1";
    QTest::newRow("21") << 21.0 << 2100 << "21.00:1";
    QTest::newRow("1.05 / 0.05") << 1.05 / 0.05 << 2100 << "21.00:1";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0 << "0.00:1";
}

void TestContrast::cutToHundredths()
{
    QFETCH(double, ratio);
    QFETCH(int, hundredths);
    QFETCH(QString, shown);
    QCOMPARE(RatioHundredths(ratio), hundredths);
    QCOMPARE(QString::fromStdString(FormatRatio(ratio)), shown);
    QCOMPARE(Meets(ratio, kAANormalText), hundredths >= 450);
}

// Over many real pairs: the ratio shown is never above the computed one (beyond
// noise) and never a whole hundredth or more below it.
void TestContrast::shownNeverAboveTheRatio()
{
    for (int level = 0; level <= 255; ++level) {
        for (const Rgb &colour : {Rgb{level, level, level}, Rgb{level, 0, 0}, Rgb{0, level, 0}, Rgb{0, 0, level},
                                  Rgb{level, 255 - level, 128}}) {
            for (const Rgb &other : {kWhite, kBlack, Rgb{128, 128, 128}}) {
                const double ratio = ContrastRatio(colour, other);
                QVERIFY(ratio >= 1.0 && ratio <= 21.0 + 1e-9);
                const double shown = QString::fromStdString(FormatRatio(ratio)).chopped(2).toDouble();
                QVERIFY2(shown <= ratio + 1e-9 && shown > ratio - 0.01,
                         qPrintable(QString::number(ratio, 'g', 17) + " shown as " + QString::number(shown)));
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestContrast)
#include "tst_contrast.moc"
