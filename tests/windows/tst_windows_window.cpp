// Both windows as Windows makes them: the native styles behind the fixed dialog frame,
// the title-bar buttons and the missing task-bar button, centring by the outer
// rectangle, the title bar's context-help button, the dialog fonts, the formats Copy
// Code leaves on the clipboard and a copy while another program holds the clipboard.
// Runs on the windows platform (under Wine here).

#include "frm_about.h"
#include "frm_main.h"
#include "help_popup.h"
#include "main_window_layout.h"
#include "window_system.h"

#include "default_tag.h"
#include "main_window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWhatsThis>

#include <future>
#include <memory>
#include <thread>

#include <windows.h>

using huewright::test::CloseHelpPopup;
using huewright::test::HelpPopup;

namespace {

HWND Handle(QWidget *window) { return reinterpret_cast<HWND>(window->winId()); }

// The first of the families that this system has: what a font asking for them in
// this order must come out as.
QString FirstInstalled(const QStringList &families)
{
    for (const QString &family : families)
        if (QFontDatabase::hasFamily(family))
            return family;
    return {};
}

// The formats on the clipboard, by number, with registered ones by name.
QStringList ClipboardFormats()
{
    QStringList formats;
    if (!OpenClipboard(nullptr))
        return {"(clipboard not opened)"};
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
        wchar_t name[128];
        const int length = GetClipboardFormatNameW(format, name, int(std::size(name)));
        formats << (length > 0 ? QString::fromWCharArray(name, length) : QString::number(format));
    }
    CloseClipboard();
    return formats;
}

QString ClipboardUnicodeText()
{
    QString text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = QString::fromWCharArray(static_cast<const wchar_t *>(GlobalLock(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

using huewright::testing::kDefaultTag;

// Holds the clipboard open for a while, as another program may: from a thread and a
// window of its own, so that the clipboard refuses this program's window meanwhile.
class ClipboardHolder {
public:
    explicit ClipboardHolder(int milliseconds)
    {
        std::promise<bool> opened;
        std::future<bool> isOpen = opened.get_future();
        thread_ = std::thread([milliseconds, &opened] {
            const HWND window =
                CreateWindowExW(0, L"STATIC", L"holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            const bool open = window && OpenClipboard(window);
            opened.set_value(open);
            if (open) {
                Sleep(DWORD(milliseconds));
                CloseClipboard();
            }
            if (window)
                DestroyWindow(window);
        });
        holding_ = isOpen.get();
    }
    ~ClipboardHolder() { thread_.join(); }
    bool holding() const { return holding_; }

private:
    std::thread thread_;
    bool holding_ = false;
};

}  // namespace

class TestWindowsWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void nativeFrame_data();
    void nativeFrame();
    void frameKnownBeforeShowing();
    void centredByTheOuterRectangle_data();
    void centredByTheOuterRectangle();
    void contextHelpButtonThenClickShowsHelp();
    void dialogFonts_data();
    void dialogFonts();
    void copyLeavesPlainTextOnly();
    void copyWhileAnotherProgramHoldsTheClipboard_data();
    void copyWhileAnotherProgramHoldsTheClipboard();

private:
    QWidget *control(const char *name) const { return main_.control(name); }
    // The main window, or an About window shown over it until cleanup(); null where the
    // About window was not shown in time.
    QWidget *shown(bool about)
    {
        if (!about)
            return main_.get();
        about_ = std::make_unique<frmAbout>(main_.get());
        about_->show();
        return QTest::qWaitForWindowExposed(about_.get()) ? about_.get() : nullptr;
    }

    huewright::testing::MainWindowFixture main_;
    std::unique_ptr<frmAbout> about_;
};

void TestWindowsWindow::init() { QVERIFY(main_.open(huewright::testing::MainWindowFixture::Wait::Exposed)); }

void TestWindowsWindow::cleanup()
{
    CloseHelpPopup();
    about_.reset();
    main_.close();
}

void TestWindowsWindow::nativeFrame_data()
{
    QTest::addColumn<bool>("about");
    QTest::addColumn<bool>("contextHelp");
    QTest::newRow("frmMain") << false << true;
    QTest::newRow("frmAbout") << true << false;
}

void TestWindowsWindow::nativeFrame()
{
    QFETCH(bool, about);
    QFETCH(bool, contextHelp);
    QWidget *window = shown(about);
    QVERIFY(window);
    const HWND hwnd = Handle(window);
    const auto style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    const auto exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    QCOMPARE(style & WS_CAPTION, LONG_PTR(WS_CAPTION));
    QVERIFY(style & WS_SYSMENU);
    QVERIFY2(!(style & WS_THICKFRAME), "a sizing border instead of the fixed dialog frame");
    QVERIFY(!(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)));
    QCOMPARE(bool(exStyle & WS_EX_CONTEXTHELP), contextHelp);
    // Off the task bar by an owner, with the normal title bar of a dialog.
    QVERIFY(GetWindow(hwnd, GW_OWNER) != nullptr);
    QVERIFY(!(exStyle & (WS_EX_APPWINDOW | WS_EX_TOOLWINDOW)));
}

void TestWindowsWindow::frameKnownBeforeShowing()
{
    frmMain hidden;
    const QMargins frame = huewright::KnownFrame(&hidden);
    QVERIFY(!hidden.isVisible());
    QVERIFY2(
        frame.top() > frame.left() && frame.left() > 0,
        qPrintable(
            QString("frame %1 %2 %3 %4").arg(frame.left()).arg(frame.top()).arg(frame.right()).arg(frame.bottom())));
    QCOMPARE(frame.left(), frame.right());
}

void TestWindowsWindow::centredByTheOuterRectangle_data()
{
    QTest::addColumn<bool>("about");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("topLeft");
    // Worked out by hand for the 1024 x 768 screen that scripts/test-windows.sh gives
    // Wine. The outer sizes are Wine's frame around the layout's client areas: 3 pixels
    // of border on each side, a title bar of 19 and, on frmMain, a menu bar of 19. The
    // rule: left = screen width / 2 - outer width / 2 and top likewise, in twips (15 to
    // a pixel), then to the nearest pixel, a half away from zero.
    // frmMain: client 8055 x 4800 twips = 537 x 320 pixels, outer 543 x 364.
    //   left: 1024 * 15 / 2 - 543 * 15 / 2 = 7680 - 4072.5 = 3607.5 twips = 240.5 pixels: 241
    //   top:   768 * 15 / 2 - 364 * 15 / 2 = 5760 - 2730   = 3030 twips   = 202 pixels
    // frmAbout: client 4230 x 2730 twips = 282 x 182 pixels, outer 288 x 207.
    //   left: 1024 * 15 / 2 - 288 * 15 / 2 = 7680 - 2160   = 5520 twips   = 368 pixels
    //   top:   768 * 15 / 2 - 207 * 15 / 2 = 5760 - 1552.5 = 4207.5 twips = 280.5 pixels: 281
    QTest::newRow("frmMain") << false << QSize(543, 364) << QPoint(241, 202);
    QTest::newRow("frmAbout") << true << QSize(288, 207) << QPoint(368, 281);
}

void TestWindowsWindow::centredByTheOuterRectangle()
{
    QFETCH(bool, about);
    QFETCH(QSize, outer);
    QFETCH(QPoint, topLeft);
    QWidget *window = shown(about);
    QVERIFY(window);
    QCOMPARE(window->screen()->geometry(), QRect(0, 0, 1024, 768));
    QCOMPARE(window->devicePixelRatioF(), 1.0);
    RECT rectangle;
    QVERIFY(GetWindowRect(Handle(window), &rectangle));
    // Another size means another frame or layout, whose places are to be worked out
    // again.
    QCOMPARE(QSize(rectangle.right - rectangle.left, rectangle.bottom - rectangle.top), outer);
    QCOMPARE(QPoint(rectangle.left, rectangle.top), topLeft);
}

void TestWindowsWindow::contextHelpButtonThenClickShowsHelp()
{
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    // What the title bar's button sends when pressed.
    PostMessageW(Handle(main_.get()), WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    QTRY_VERIFY(QWhatsThis::inWhatsThisMode());
    QTest::mouseClick(control("lblALINK1"), Qt::LeftButton);
    QTRY_VERIFY(HelpPopup());
    QVERIFY(!QWhatsThis::inWhatsThisMode());
}

void TestWindowsWindow::dialogFonts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<int>("points");
    QStringList dialog{"Microsoft Sans Serif", "Tahoma"};
    if (QFontDatabase::isSmoothlyScalable("MS Sans Serif"))
        dialog.prepend("MS Sans Serif");
    QTest::newRow("dialog font") << "cmdCopy" << dialog << 8;
    QTest::newRow("preview") << "lblExampleText" << QStringList{huewright::layout::kPreviewFont}
                             << huewright::layout::kPreviewPointSize;
}

void TestWindowsWindow::dialogFonts()
{
    QFETCH(QString, control);
    QFETCH(QStringList, wanted);
    QFETCH(int, points);
    const QFontInfo used(main_->findChild<QWidget *>(control)->font());
    const QString installed = FirstInstalled(wanted);
    qInfo("%s: wanted %s, installed here: %s, used: %s %d pt", qPrintable(control), qPrintable(wanted.join(", ")),
          qPrintable(installed.isEmpty() ? "none" : installed), qPrintable(used.family()), used.pointSize());
    if (installed.isEmpty())
        qInfo("families here: %s", qPrintable(QFontDatabase::families().join(", ")));
    // Where the system has a face asked for, it is used; where not, some real face is.
    if (!installed.isEmpty())
        QCOMPARE(used.family(), installed);
    QVERIFY(!used.family().isEmpty());
    QCOMPARE(main_->findChild<QWidget *>(control)->font().pointSize(), points);
}

void TestWindowsWindow::copyLeavesPlainTextOnly()
{
    static_cast<QPushButton *>(control("cmdCopy"))->click();
    QTRY_COMPARE(ClipboardUnicodeText(), kDefaultTag);
    // Unicode text, and what Windows makes from it (ANSI and OEM text, the locale);
    // the rest is the OLE clipboard's own bookkeeping, Windows' and Wine's.
    const QStringList allowed = {QString::number(CF_UNICODETEXT),
                                 QString::number(CF_TEXT),
                                 QString::number(CF_OEMTEXT),
                                 QString::number(CF_LOCALE),
                                 "DataObject",
                                 "Ole Private Data",
                                 "Wine Marshalled DataObject"};
    const QStringList formats = ClipboardFormats();
    QVERIFY2(formats.contains(QString::number(CF_UNICODETEXT)), qPrintable(formats.join(", ")));
    for (const QString &format : formats)
        QVERIFY2(allowed.contains(format), qPrintable("unexpected format " + format + " in " + formats.join(", ")));
}

void TestWindowsWindow::copyWhileAnotherProgramHoldsTheClipboard_data()
{
    QTest::addColumn<int>("heldFor");
    QTest::addColumn<bool>("copied");
    // Longer than the platform's own tries (300 ms to clear, then 300 ms to set the
    // text), well within the copy's second.
    QTest::newRow("held 750 ms") << 750 << true;
    QTest::newRow("held three seconds") << 3000 << false;
}

void TestWindowsWindow::copyWhileAnotherProgramHoldsTheClipboard()
{
    QFETCH(int, heldFor);
    QFETCH(bool, copied);
    const QString before = "what the clipboard held before";
    QGuiApplication::clipboard()->setText(before);
    QTRY_COMPARE(ClipboardUnicodeText(), before);

    // The message box is modal: read and closed from the event loop it runs.
    QString message;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&message] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            message = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    watcher.start(50);
    {
        ClipboardHolder holder(heldFor);
        QVERIFY(holder.holding());
        static_cast<QPushButton *>(control("cmdCopy"))->click();
    }
    watcher.stop();
    QCOMPARE(ClipboardUnicodeText(), copied ? kDefaultTag : before);
    QCOMPARE(message, copied ? QString() : QString("The body tag could not be put on the clipboard."));
}

QTEST_MAIN(TestWindowsWindow)
#include "tst_windows_window.moc"
