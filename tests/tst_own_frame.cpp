// The program's own window frame, where a Wayland compositor leaves the frame to it:
// offscreen, the frame given to both windows directly.

#include "frm_about.h"
#include "frm_main.h"
#include "own_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

class TestOwnFrame : public QObject {
    Q_OBJECT
private slots:
    void titleBarOfEachWindow_data();
    void titleBarOfEachWindow();
    void messageBoxTitleBar();
    void onlyWaylandWithoutFramesGetsIt();
};

void TestOwnFrame::titleBarOfEachWindow_data()
{
    QTest::addColumn<bool>("about");
    QTest::addColumn<QString>("firstControl");
    QTest::newRow("main window") << false << "client";
    QTest::newRow("About window") << true << "cmdOK";
}

// Frameless for the platform, with one title bar over the whole width that shows the
// whole title and has a close button and no other; the contents keep their size and
// move down by the bar's height.
void TestOwnFrame::titleBarOfEachWindow()
{
    QFETCH(bool, about);
    QFETCH(QString, firstControl);
    std::unique_ptr<QWidget> window(about ? static_cast<QWidget *>(new frmAbout) : new frmMain);
    window->ensurePolished();
    window->adjustSize();
    auto *control = window->findChild<QWidget *>(firstControl);
    const QPoint before = control->mapTo(window.get(), QPoint());
    const QSize sizeBefore = window->size();

    huewright::DrawOwnFrame(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    auto *bar = window->findChild<QWidget *>("ownTitleBar");
    QVERIFY(bar);
    QCOMPARE(bar->geometry(), QRect(0, 0, window->width(), bar->height()));
    QCOMPARE(control->mapTo(window.get(), QPoint()), before + QPoint(0, bar->height()));
    QCOMPARE(window->size(), sizeBefore + QSize(0, bar->height()));
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child != bar && !child->isWindow() && child->isVisible())
            QVERIFY2(child->y() >= bar->height(), qPrintable(child->objectName() + " is under the title bar"));

    auto *title = bar->findChild<QLabel *>("ownTitle");
    QCOMPARE(title->text(), window->windowTitle());
    QVERIFY2(title->width() >= title->sizeHint().width(),
             qPrintable(QString("%1 px for a title of %2 px").arg(title->width()).arg(title->sizeHint().width())));

    const QList<QAbstractButton *> buttons = bar->findChildren<QAbstractButton *>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons[0]->accessibleName(), QString("Close"));
    QCOMPARE(buttons[0]->focusPolicy(), Qt::NoFocus);
    buttons[0]->click();
    QVERIFY(!window->isVisible());
}

// The message box that says the tag did not reach the clipboard gets the same frame: a
// box that sizes itself as it is shown, with a layout of its own.
void TestOwnFrame::messageBoxTitleBar()
{
    frmMain main;
    QMessageBox box(QMessageBox::Warning, main.windowTitle(),
                    QStringLiteral("The body tag could not be put on the clipboard."), QMessageBox::Ok, &main);
    huewright::DrawOwnFrame(&box);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    auto *bar = box.findChild<QWidget *>("ownTitleBar");
    QVERIFY(bar);
    QCOMPARE(bar->geometry(), QRect(0, 0, box.width(), bar->height()));
    auto *title = bar->findChild<QLabel *>("ownTitle");
    QCOMPARE(title->text(), main.windowTitle());
    QVERIFY(title->width() >= title->sizeHint().width());
    QCOMPARE(bar->findChildren<QAbstractButton *>().size(), 1);
    for (QWidget *child : box.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child != bar && !child->isWindow() && child->isVisible())
            QVERIFY2(child->y() >= bar->height(), qPrintable(child->objectName() + " is under the title bar"));
}

void TestOwnFrame::onlyWaylandWithoutFramesGetsIt()
{
    // Offscreen here, or the windows platform where the test runs cross-built under Wine.
    QVERIFY(!QGuiApplication::platformName().startsWith("wayland"));
    QVERIFY(!huewright::ProgramDrawsFrames());
    frmMain window;
    QVERIFY(!(window.windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(!window.findChild<QWidget *>("ownTitleBar"));
}

QTEST_MAIN(TestOwnFrame)
#include "tst_own_frame.moc"
