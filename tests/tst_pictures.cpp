// The program's two pictures as committed: the About window's bitmap, which its
// generator must still reproduce exactly, and the icon with its HiDPI renderings.

#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

const QString kResources = QStringLiteral(HUEWRIGHT_RESOURCES_DIR);
// Built from kResources, so it has to stay below it: objects at namespace scope in one file are
// initialised in the order they are defined.
const QString kAboutPicture = kResources + "/about-picture.bmp";

// Returns an empty array both for a file that can't be opened and for an empty one, so callers
// check the size before they rely on the bytes.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A little-endian field of the bitmap's headers.
quint32 Field(const QByteArray &bytes, int offset, int size)
{
    quint32 value = 0;
    // Goes from the last byte to the first, so the bytes 64 00 00 00 in hex give 100. The cast to
    // quint8 stops a byte of 0x80 or more from being sign-extended over the higher bits.
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes.at(offset + i));
    return value;
}

}  // namespace

// The tests share no state: each reads its files anew, so they can run singly or in a different
// order.
class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void aboutPictureFileHeader();
    void aboutPicturePalette();
    void aboutPictureGroundIsMostCommon();
    void generatorReproducesCommittedPicture();
    void iconXpm();
    void iconPngs_data();
    void iconPngs();
};

void TestPictures::aboutPictureFileHeader()
{
    const QByteArray bytes = ReadAll(kAboutPicture);
    // 54 is the 14-byte file header plus the 40-byte info header. The offsets read below all lie
    // inside it, which keeps Field within the array.
    QVERIFY2(bytes.size() > 54, qPrintable(kAboutPicture));
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(Field(bytes, 14, 4), 40u);   // BITMAPINFOHEADER
    QCOMPARE(Field(bytes, 18, 4), 100u);  // width
    QCOMPARE(Field(bytes, 22, 4), 42u);   // height, rows stored bottom-up
    QCOMPARE(Field(bytes, 28, 2), 4u);    // bits per pixel
    QCOMPARE(Field(bytes, 30, 4), 0u);    // uncompressed

    const QImage image(kAboutPicture);
    QCOMPARE(image.size(), QSize(100, 42));
}

// Sixteen opaque greys: 192, white, and fourteen even steps from 107 to 214.
void TestPictures::aboutPicturePalette()
{
    const QImage image(kAboutPicture);
    QCOMPARE(image.colorCount(), 16);
    QList<int> greys;
    for (QRgb entry : image.colorTable()) {
        QCOMPARE(qAlpha(entry), 255);
        QCOMPARE(qGreen(entry), qRed(entry));
        QCOMPARE(qBlue(entry), qRed(entry));
        greys.append(qRed(entry));
    }
    // removeOne takes out a single match and returns false if there is none. Left in, 192 would
    // split one of the even steps and fail the check below; a second 255 would show up as the last
    // grey.
    QVERIFY(greys.removeOne(192));
    QVERIFY(greys.removeOne(255));
    std::sort(greys.begin(), greys.end());
    QCOMPARE(greys.front(), 107);
    QCOMPARE(greys.back(), 214);
    // The fourteen greys have thirteen gaps that add up to 107. With gaps of 8 or 9 only, that
    // means ten of 8 and three of 9.
    for (qsizetype i = 1; i < greys.size(); ++i) {
        const int step = greys[i] - greys[i - 1];  // 107 / 13 is about 8.2
        QVERIFY2(step == 8 || step == 9, qPrintable(QString("step %1 after %2").arg(step).arg(greys[i - 1])));
    }
}

void TestPictures::aboutPictureGroundIsMostCommon()
{
    const QImage image(kAboutPicture);
    // An unreadable picture would leave the hash empty, and key() below must not be called on its
    // end iterator.
    QVERIFY(!image.isNull());
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    // Iterators of a QHash dereference to the value, so this compares the counts, and key() then
    // gives the colour.
    const auto commonest = std::max_element(counts.cbegin(), counts.cend());
    QCOMPARE(commonest.key(), qRgb(192, 192, 192));
}

void TestPictures::generatorReproducesCommittedPicture()
{
    // The generator writes into a directory that is deleted with this object, so the committed
    // picture is not overwritten.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString output = dir.filePath("about-picture.bmp");
    QProcess generator;
    generator.start(QStringLiteral(HUEWRIGHT_MAKE_ABOUT_PICTURE), {output});
    QVERIFY(generator.waitForFinished());
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(generator.exitCode(), 0);

    const QByteArray committed = ReadAll(kAboutPicture);
    // Without this, two unreadable files would compare as equal, both being empty.
    QVERIFY(!committed.isEmpty());
    QVERIFY2(ReadAll(output) == committed, "the generator's picture differs from src/app/resources/about-picture.bmp");
}

void TestPictures::iconXpm()
{
    const QImage icon(kResources + "/huewright.xpm");
    QCOMPARE(icon.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            colours.insert(icon.pixel(x, y));
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
}

void TestPictures::iconPngs_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

void TestPictures::iconPngs()
{
    QFETCH(int, size);
    const QString path = kResources + QString("/icons/huewright-%1.png").arg(size);
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));

    // The small sizes are drawn for their size, not scaled: every pixel is transparent
    // or one of the colours of the 32-pixel drawing.
    if (size > 24)
        return;
    const QImage drawing(kResources + "/huewright.xpm");
    QSet<QRgb> palette;
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x)
            palette.insert(drawing.pixel(x, y));
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            // pixel() includes the alpha, so a half-transparent shade of a palette colour doesn't
            // match it.
            const QRgb pixel = icon.pixel(x, y);
            QVERIFY2(qAlpha(pixel) == 0 || palette.contains(pixel),
                     qPrintable(QString("pixel %1,%2 is #%3").arg(x).arg(y).arg(pixel, 8, 16, QChar('0'))));
        }
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
