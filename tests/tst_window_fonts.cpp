// Both windows with whatever face the system gives for the dialog and preview fonts,
// offscreen. CTest runs this once with the machine's fonts and once with each private
// font configuration (tests/fonts/): no caption may be cut and no text may run into a
// frame, whatever the face. HUEWRIGHT_EXPECTED_FACE names the face the configuration
// must give, so that a configuration that did not take cannot pass unseen.

#include "frm_about.h"
#include "frm_main.h"

#include "dialog_text.h"
#include "start_up_style.h"

#include "main_window_fixture.h"

#include <QFocusEvent>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

QString Where(const QWidget *widget) { return widget->objectName(); }
QString Box(const QRect &box)
{
    return QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

// The width the caption needs, by Qt's own rules for a plain-text label: the frame on
// both sides and, on a framed label aligned left or right, half an "x" of indent.
int NeededWidth(const QLabel *label)
{
    const QFontMetrics metrics = label->fontMetrics();
    int needed = metrics.horizontalAdvance(label->text()) + 2 * label->frameWidth();
    if (label->frameWidth() > 0 && label->alignment() & (Qt::AlignLeft | Qt::AlignRight))
        needed += metrics.horizontalAdvance(QLatin1Char('x')) / 2;
    return needed;
}

// Where a control shows whole: inside a frame's border and caption, or the whole widget.
QRect Inside(const QWidget *container)
{
    return qobject_cast<const QGroupBox *>(container) ? container->contentsRect() : container->rect();
}

// The pixels of the label that differ from its background, in its parent's coordinates.
QRect Ink(QLabel *label)
{
    const QImage image = label->grab().toImage();
    const QRgb ground = label->palette().color(QPalette::Window).rgb();
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != ground)
                ink |= QRect(x, y, 1, 1);
    return ink.translated(label->pos());
}

}  // namespace

class TestWindowFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { window_.close(); }

    void captionsWholeInsideTheirFrames();
    void everyCodeFitsItsSwatch_data();
    void everyCodeFitsItsSwatch();
    void previewInsideItsFrame();
    void sentencesKeepTheirWordSpaces();
    void aboutCaptionsWhole();

private:
    huewright::testing::MainWindowFixture window_;
};

void TestWindowFonts::initTestCase()
{
    huewright::UseProgramStyle();
    const QString expected = qEnvironmentVariable("HUEWRIGHT_EXPECTED_FACE");
    if (!expected.isEmpty())
        QCOMPARE(QFontInfo(huewright::DialogFont()).family(), expected);
}

void TestWindowFonts::init() { QVERIFY(window_.open(huewright::testing::MainWindowFixture::Wait::Exposed)); }

// Every label shows its whole caption inside its frame or the client area, every
// button and frame its whole caption, and the frames stay apart inside the client area.
void TestWindowFonts::captionsWholeInsideTheirFrames()
{
    for (QLabel *label : window_->findChildren<QLabel *>()) {
        QVERIFY2(
            NeededWidth(label) <= label->width(),
            qPrintable(QString("%1 needs %2, has %3").arg(Where(label)).arg(NeededWidth(label)).arg(label->width())));
        const QRect inside = Inside(label->parentWidget());
        QVERIFY2(label->x() >= inside.left() && label->geometry().right() <= inside.right(),
                 qPrintable(QString("%1 at %2 runs out of %3 (inside %4)")
                                .arg(Where(label), Box(label->geometry()), Where(label->parentWidget()), Box(inside))));
    }
    for (const QPushButton *button : window_->findChildren<QPushButton *>())
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text().remove('&')) + 8 <= button->width(),
                 qPrintable(Where(button)));

    const QWidget *client = window_->findChild<QWidget *>("client");
    QRect previous;
    for (const QGroupBox *frame : client->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly)) {
        QVERIFY2(frame->fontMetrics().horizontalAdvance(frame->title()) + 8 <= frame->width(),
                 qPrintable(Where(frame)));
        QVERIFY2(client->rect().contains(frame->geometry()), qPrintable(Where(frame) + " " + Box(frame->geometry())));
        QVERIFY2(!frame->geometry().intersects(previous), qPrintable(Where(frame) + " " + Box(frame->geometry())));
        previous = frame->geometry();
    }
    for (const char *row : {"BGCOLOR", "TEXT", "LINK", "ALINK", "VLINK"}) {
        const auto *label = window_->findChild<QLabel *>(QString("lbl%1").arg(row));
        const auto *swatch = window_->findChild<QLabel *>(QString("lbl%1%2").arg(row).arg(1));
        QVERIFY2(label->geometry().right() < swatch->x(), qPrintable(Where(label)));
    }
}

// The swatches show any code whole, however wide its digits are in the face: each digit
// six times over, and the catalogue's widest code in the Liberation face (Gainsboro).
void TestWindowFonts::everyCodeFitsItsSwatch_data()
{
    QTest::addColumn<int>("value");
    for (int digit = 0; digit < 16; ++digit)
        QTest::addRow("%X%X%X%X%X%X", digit, digit, digit, digit, digit, digit) << digit * 17;
    QTest::addRow("DCDCDC") << 220;
}

void TestWindowFonts::everyCodeFitsItsSwatch()
{
    QFETCH(int, value);
    for (const char *field : {"txtALINKRed", "txtALINKGreen", "txtALINKBlue"}) {
        auto *edit = window_->findChild<QLineEdit *>(field);
        edit->setText(QString::number(value));
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &leave);
    }
    auto *swatch = window_->findChild<QLabel *>("lblALINK1");
    QCOMPARE(swatch->text(), QString(QTest::currentDataTag()));
    QVERIFY2(NeededWidth(swatch) <= swatch->width(),
             qPrintable(QString("needs %1, has %2").arg(NeededWidth(swatch)).arg(swatch->width())));
    const QRect inside = Inside(swatch->parentWidget());
    QVERIFY2(swatch->geometry().right() <= inside.right(), qPrintable(Box(swatch->geometry()) + " in " + Box(inside)));
    for (const char *other : {"lblBGCOLOR1", "lblTEXT1", "lblLINK1", "lblVLINK1"})
        QCOMPARE(window_->findChild<QLabel *>(other)->geometry().width(), swatch->width());  // one column
}

// The preview's words, as painted, lie inside its grey frame, and its labels fill the
// frame to its right-hand line.
void TestWindowFonts::previewInsideItsFrame()
{
    const QWidget *frame = window_->findChild<QWidget *>("previewFrame");
    QVERIFY(frame);
    const QRect inside = frame->geometry().adjusted(4, 4, -4, -4);  // the lines are 4 pixels wide
    for (QLabel *label : window_->findChildren<QLabel *>(QRegularExpression("^lblExample"))) {
        const QRect ink = Ink(label);
        QVERIFY2(
            inside.contains(ink),
            qPrintable(QString("%1: its words at %2, inside the frame %3").arg(Where(label), Box(ink), Box(inside))));
        QVERIFY2(label->geometry().right() <= frame->geometry().right(), qPrintable(Where(label)));
    }
    // The last piece of each sentence reaches the right-hand line.
    for (const char *last : {"lblExampleText", "lblExampleText3", "lblExampleText5", "lblExampleText7"})
        QVERIFY2(window_->findChild<QLabel *>(last)->geometry().right() >= inside.right(), last);
}

// Each preview row reads as one sentence: where two pieces meet without a blank in
// either caption, their words stay apart by at least half a space as painted.
void TestWindowFonts::sentencesKeepTheirWordSpaces()
{
    const QList<QStringList> rows{{"lblExampleText2", "lblExampleLink", "lblExampleText3"},
                                  {"lblExampleText4", "lblExampleAlink", "lblExampleText5"},
                                  {"lblExampleText6", "lblExampleVlink", "lblExampleText7"}};
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i + 1 < row.size(); ++i) {
            auto *piece = window_->findChild<QLabel *>(row[i]);
            auto *next = window_->findChild<QLabel *>(row[i + 1]);
            if (piece->text().endsWith(' ') || next->text().startsWith(' '))
                continue;
            const int gap = Ink(next).left() - Ink(piece).right() - 1;
            const int halfSpace = piece->fontMetrics().horizontalAdvance(QLatin1Char(' ')) / 2;
            QVERIFY2(
                gap >= halfSpace,
                qPrintable(QString("\"%1\" and \"%2\" are %3 pixels apart").arg(piece->text(), next->text()).arg(gap)));
        }
    }
}

void TestWindowFonts::aboutCaptionsWhole()
{
    frmAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    for (const QLabel *label : about.findChildren<QLabel *>()) {
        QVERIFY2(NeededWidth(label) <= label->width(), qPrintable(Where(label)));
        QVERIFY2(about.rect().contains(label->geometry()), qPrintable(Where(label) + " " + Box(label->geometry())));
    }
    for (const QPushButton *button : about.findChildren<QPushButton *>())
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text().remove('&')) + 8 <= button->width(),
                 qPrintable(Where(button)));
}

QTEST_MAIN(TestWindowFonts)
#include "tst_window_fonts.moc"
