// The main window's wiring, offscreen: start-up, the focus rules, the keys, the lists,
// Reset Defaults, the preview colours and the clipboard.

#include "frm_main.h"

#include "channel_field.h"
#include "control_events.h"

#include "dialog_text.h"
#include "frm_about.h"
#include "start_up_style.h"

#include "default_tag.h"
#include "main_window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDropEvent>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

using huewright::testing::kDefaultTag;
// The default tag with TEXT changed from black to red. It is expected where 255 typed into
// txtTEXTRed has been committed, with that attribute's green and blue still at 0.
const QString kRedTextTag = R"(<BODY BGCOLOR="#FFFFFF" TEXT="#FF0000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)";

// The 23 controls Tab passes through, in order, starting with the one that has the focus at
// start-up. tabOrderWraps compares the walk with this list name by name, so a control added to the
// window's Tab chain needs its place here too.
const QStringList kTabOrder{
    "txtBGRed",          "txtBGGreen",         "txtBGBlue",         "txtTEXTRed",    "txtTEXTGreen",
    "txtTEXTBlue",       "txtLINKRed",         "txtLINKGreen",      "txtLINKBlue",   "txtALINKRed",
    "txtALINKGreen",     "txtALINKBlue",       "txtVLINKRed",       "txtVLINKGreen", "txtVLINKBlue",
    "cmdCopy",           "cmdDefault",         "cmdQuit",           "NSCOLORSCombo", "NSTEXTCOLORSCombo",
    "NSLINKCOLORSCombo", "NSALINKCOLORSCombo", "NSVLINKCOLORSCombo"};

// Five attributes in threes, red, green, blue. The order matters: startUp pairs this list by index
// with its default values, and the threes follow the order of kSwatches.
const QStringList kFields{"txtBGRed",      "txtBGGreen",   "txtBGBlue",    "txtTEXTRed",    "txtTEXTGreen",
                          "txtTEXTBlue",   "txtLINKRed",   "txtLINKGreen", "txtLINKBlue",   "txtALINKRed",
                          "txtALINKGreen", "txtALINKBlue", "txtVLINKRed",  "txtVLINKGreen", "txtVLINKBlue"};
const QStringList kLists{"NSCOLORSCombo", "NSTEXTCOLORSCombo", "NSLINKCOLORSCombo", "NSALINKCOLORSCombo",
                         "NSVLINKCOLORSCombo"};
// Entry i shows the code made from fields 3i to 3i + 2 of kFields: lblLINK1 is entry 2 and belongs
// to fields 6 to 8, the LINK channels. startUp also pairs these names by index with the expected
// codes.
const QStringList kSwatches{"lblBGCOLOR1", "lblTEXT1", "lblLINK1", "lblALINK1", "lblVLINK1"};
// Preview labels drawn in the TEXT colour. The three of kLinkPreview take the colour of their own
// attribute instead, and both groups share the background colour, which is why the tests join the
// lists to check it.
const QStringList kPlainPreview{"lblExampleText",  "lblExampleText2", "lblExampleText3", "lblExampleText4",
                                "lblExampleText5", "lblExampleText6", "lblExampleText7"};
const QStringList kLinkPreview{"lblExampleLink", "lblExampleAlink", "lblExampleVlink"};

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first init opens a window, so that the windows are built under the
    // program's own style.
    void initTestCase() { huewright::UseProgramStyle(); }
    void init();
    void cleanup();

    void startUp();
    void fixedAppearance_data();
    void fixedAppearance();
    void layoutFromTwips_data();
    void layoutFromTwips();
    void captionsFit();
    void tabOrderWraps();
    void buttonAfterAnEdit_data();
    void buttonAfterAnEdit();
    void enterOnResetAndQuitPressesThem();
    void loneAltGivesTheMenuBarTheKeyboard();
    void escapeDoesNothing();
    void accessKeyLetter_data();
    void accessKeyLetter();
    void deactivationAndPopupsDoNotCommit_data();
    void deactivationAndPopupsDoNotCommit();
    void leavingAListAppliesItsRow();
    void typedListText_data();
    void typedListText();
    void pastedTextOfAnyLength_data();
    void pastedTextOfAnyLength();
    void editsOfAFoldedText_data();
    void editsOfAFoldedText();
    void copyOfAFoldedText();
    void undoOfALostFold_data();
    void undoOfALostFold();
    void everyWayOfCopying_data();
    void everyWayOfCopying();
    void deletingToTheEndCopiesWholly();
    void wholeTextOfAnyPart_data();
    void wholeTextOfAnyPart();
    void pasteIntoAList_data();
    void pasteIntoAList();
    void everyWayOfPasting_data();
    void everyWayOfPasting();
    void resetDefaults();
    void previewColours();
    void clipboardHoldsOnlyTheTag();
    void aboutWindow();
    void aboutItemReturnsBeforeTheWindowOpens();
    void aboutWindowPaintsAsItsFirstOpening();

private:
    // Finds a control of the open window by its object name. The helpers below dereference the
    // result at once, so the name has to belong to a control of type T.
    template <typename T = QWidget>
    T *control(const QString &name) const
    {
        return window_.control<T>(name);
    }
    // What the line edit shows, which for a very long text is the folded form. Tests that need the
    // full text ask ChannelField::WholeText instead.
    QString text(const QString &field) const { return control<QLineEdit>(field)->text(); }
    // The six hexadecimal digits of the committed colour, such as 0CFFFF. The tests read it to
    // tell whether an edit has been taken, since the field shows typed text before that.
    QString swatch(const QString &label) const { return control<QLabel>(label)->text(); }
    QString clipboardText() const { return QGuiApplication::clipboard()->text(); }
    // Moves the focus as Tab would. The control losing it gets the same focus reason, one of those
    // that commit, so calling this while another field holds an unfinished edit takes that edit.
    void focus(const QString &name)
    {
        control(name)->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), control(name));
    }
    // Replaces the field's text but stays in the field, so the edit is left uncommitted. Without
    // selectAll the typed characters would be added to the old value instead of replacing it.
    void type(const QString &field, const QString &typed)
    {
        focus(field);
        control<QLineEdit>(field)->selectAll();
        QTest::keyClicks(control(field), typed);
    }
    // Types into a field and leaves it with Tab.
    void commit(const QString &field, const QString &typed)
    {
        type(field, typed);
        QTest::keyClick(control(field), Qt::Key_Tab);
    }

    // Pastes the text in place of everything in the field (a channel field, or a list's
    // own edit field) with Ctrl+V.
    void pasteWhole(QLineEdit *field, const QString &pasted)
    {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    // Opens the field's context menu and triggers its item whose caption starts so.
    void chooseFromMenu(QLineEdit *field, const QString &caption)
    {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, field->rect().center(),
                                field->mapToGlobal(field->rect().center()));
        QApplication::sendEvent(field, &event);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        const QList<QAction *> items = menu->actions();
        const auto item = std::find_if(items.begin(), items.end(),
                                       [&](const QAction *each) { return each->text().startsWith(caption); });
        QVERIFY2(item != items.end(), qPrintable(caption));
        QVERIFY2((*item)->isEnabled(), qPrintable(caption + " is disabled"));
        (*item)->trigger();
        menu->close();
    }
    // Presses keys, Qt::Key values with the modifiers or'ed in, or chooses a context-menu
    // item where a step is a string.
    void act(QLineEdit *field, const QVariantList &steps)
    {
        for (const QVariant &step : steps) {
            if (step.typeId() == QMetaType::QString) {
                chooseFromMenu(field, step.toString());
                continue;
            }
            const int key = step.toInt();
            QTest::keyClick(field, Qt::Key(key & ~int(Qt::KeyboardModifierMask)),
                            Qt::KeyboardModifiers(key & int(Qt::KeyboardModifierMask)));
        }
    }

    // Opened by init and closed by cleanup, so it refers to a live window only between the two.
    huewright::testing::MainWindowFixture window_;
};

void TestMainWindow::init()
{
    // The clipboard belongs to the application and outlives the window. Clearing it means a tag
    // found later was copied by the test at hand, and an empty clipboard shows that Copy Code was
    // not pressed.
    QGuiApplication::clipboard()->clear();
    // Waits until the window is active: before that QApplication::focusWidget() does not name its
    // focused control, and the tests that follow the focus could not work.
    QVERIFY(window_.open(huewright::testing::MainWindowFixture::Wait::Active));
}

// Qt Test calls this after a failed test as well, so a failure does not leave its window open for
// the next one.
void TestMainWindow::cleanup() { window_.close(); }

// Checks the state the other tests take as their starting point: the focus in txtBGRed, the
// default values in the fields and swatches, and each list on its first row.
void TestMainWindow::startUp()
{
    QCOMPARE(window_->windowTitle(), QString("Tagora Huewright v1.0"));
    QCOMPARE(QApplication::focusWidget(), control("txtBGRed"));
    // Decimal values in the order of kFields. Each three gives one code below: 64, 0, 64 becomes
    // 400040, as 64 is 40 in hexadecimal.
    const QStringList defaults{"255", "255", "255", "0", "0", "0", "0", "0", "255", "255", "0", "0", "64", "0", "64"};
    for (qsizetype i = 0; i < kFields.size(); ++i)
        QCOMPARE(text(kFields[i]), defaults[i]);
    const QStringList codes{"FFFFFF", "000000", "0000FF", "FF0000", "400040"};
    for (qsizetype i = 0; i < kSwatches.size(); ++i)
        QCOMPARE(swatch(kSwatches[i]), codes[i]);
    for (const QString &name : kLists) {
        auto *list = control<QComboBox>(name);
        // Row 0 stands for the default and 140 rows follow it, so the last index is 140, the row
        // read below.
        QCOMPARE(list->count(), 141);
        QCOMPARE(list->currentIndex(), 0);
        // The background list names its default in the singular, the other four in the plural.
        QCOMPARE(list->currentText(), QString(name == "NSCOLORSCombo" ? "Default Colour" : "Default Colours"));
        QCOMPARE(list->itemText(140), QString("Yellowgreen"));
    }
    QCOMPARE(window_->ComposeBodyTag(), kDefaultTag);
    QVERIFY(window_->findChild<QAction *>("mnuAbout"));
    QCOMPARE(control("client")->size(), QSize(537, 320));
    // Equal minimum, maximum and current sizes mean that the user cannot resize the window.
    QCOMPARE(window_->size(), window_->minimumSize());
    QCOMPARE(window_->size(), window_->maximumSize());
}

// The windows' fixed colours and fonts, written out by hand: what the style gives every
// other control is not listed. "role" is a palette role, or "font" for the requested
// family, point size, bold and underline; "dialog face" is the platform's dialog font.
void TestMainWindow::fixedAppearance_data()
{
    QTest::addColumn<bool>("about");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("expected");
    // Plain C strings, so one table can hold both windows and both kinds of check. The first
    // column is turned into the bool that picks the window, and the others go in as QString.
    const char *const rows[][4] = {
        {"main", "frameRed", "WindowText", "#ff0000"},
        {"main", "frameGreen", "WindowText", "#008000"},
        {"main", "frameBlue", "WindowText", "#0000ff"},
        {"main", "txtALINKRed", "Text", "#080000"},
        {"main", "txtBGGreen", "Base", "#ffffff"},
        {"main", "txtVLINKBlue", "Base", "#ffffff"},
        {"main", "txtALINKRed", "Base", "#ffffff"},
        {"main", "NSCOLORSCombo", "Text", "#000000"},
        {"main", "lblBGCOLOR1", "Window", "#ffffff"},
        {"main", "lblExampleText", "font", "Times New Roman,12,regular,plain"},
        {"main", "lblExampleText7", "font", "Times New Roman,12,regular,plain"},
        {"main", "lblExampleLink", "font", "Times New Roman,12,regular,underlined"},
        {"main", "lblExampleAlink", "font", "Times New Roman,12,regular,underlined"},
        {"main", "lblExampleVlink", "font", "Times New Roman,12,regular,underlined"},
        {"about", "frmAbout", "Window", "#c0c0c0"},
        {"about", "Picture1", "Window", "#c0c0c0"},
        {"about", "Label1", "font", "dialog face,13.5,bold,plain"},
        {"about", "Label5", "font", "dialog face,13.5,bold,plain"},
    };
    // The row's name is made from the control and the role, so that pair has to be unique:
    // txtALINKRed appears twice, once for Text and once for Base. The dialog font's family differs
    // between platforms and is therefore filled in while the table is built.
    for (const auto &row : rows)
        QTest::addRow("%s %s", row[1], row[2])
            << (QByteArray(row[0]) == "about") << row[1] << row[2]
            << QString(row[3]).replace("dialog face", huewright::DialogFont().family());
}

void TestMainWindow::fixedAppearance()
{
    QFETCH(bool, about);
    QFETCH(QString, name);
    QFETCH(QString, role);
    QFETCH(QString, expected);
    frmAbout aboutWindow;
    QWidget *window = about ? static_cast<QWidget *>(&aboutWindow) : window_.get();
    // findChild searches below a window and does not consider the window itself, so the frmAbout
    // row needs the comparison with the window's own name first.
    QWidget *widget = window->objectName() == name ? window : window->findChild<QWidget *>(name);
    QVERIFY(widget);
    QString actual;
    if (role == "font") {
        // QFont holds what was asked for, not the face the system found, so the Times New Roman
        // rows hold on a machine without that font. A label at 12 points, neither bold nor
        // underlined, gives "Times New Roman,12,regular,plain".
        const QFont font = widget->font();
        actual = QStringLiteral("%1,%2,%3,%4")
                     .arg(font.family())
                     .arg(font.pointSizeF())
                     .arg(font.bold() ? "bold" : "regular", font.underline() ? "underlined" : "plain");
    } else {
        // A role used in the table needs an entry here: value() gives the zero role, WindowText,
        // for a missing key, and the row would then check another colour than the one it names.
        const QMap<QString, QPalette::ColorRole> roles{{"WindowText", QPalette::WindowText},
                                                       {"Text", QPalette::Text},
                                                       {"Base", QPalette::Base},
                                                       {"Window", QPalette::Window}};
        // name() writes the colour as # and six lower-case digits, so the table has to use lower
        // case too.
        actual = widget->palette().color(roles.value(role)).name();
    }
    QCOMPARE(actual, expected);
}

// Controls' boxes in pixels, from their twips divided by 15, relative to their frame
// or the client area.
void TestMainWindow::layoutFromTwips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("box");
    QTest::newRow("frameATT") << "frameATT" << QRect(8, 0, 209, 177);
    QTest::newRow("frameRed") << "frameRed" << QRect(224, 0, 49, 177);
    QTest::newRow("Frame1") << "Frame1" << QRect(392, 0, 137, 177);
    QTest::newRow("swatch") << "lblLINK1" << QRect(144, 80, 49, 25);
    QTest::newRow("field") << "txtVLINKBlue" << QRect(8, 144, 33, 25);
    QTest::newRow("list") << "NSALINKCOLORSCombo" << QRect(8, 112, 121, 21);
    QTest::newRow("button") << "cmdQuit" << QRect(32, 272, 89, 33);
    QTest::newRow("preview") << "lblExampleText" << QRect(152, 184, 233, 33);
}

void TestMainWindow::layoutFromTwips()
{
    QFETCH(QString, name);
    QFETCH(QRect, box);
    // geometry() is relative to the parent widget, so a control inside a frame is checked against
    // that frame's corner. Moving a frame changes the frame's own row and not those of the
    // controls in it.
    QCOMPARE(control(name)->geometry(), box);
}

// The window has a fixed size, so a caption wider than its control would be cut off. On failure
// the message names the control, since the loops go through many of them.
void TestMainWindow::captionsFit()
{
    for (const QLabel *label : window_->findChildren<QLabel *>())
        QVERIFY2(huewright::CaptionWidth(label) <= label->width(), qPrintable(QString("%1: %2 > %3")
                                                                                  .arg(label->objectName())
                                                                                  .arg(huewright::CaptionWidth(label))
                                                                                  .arg(label->width())));
    // The & marks the access key and is not drawn, so it is taken out before measuring. The 8
    // pixels leave room for the border: a caption 81 pixels wide just fits a button of 89.
    for (const QPushButton *button : window_->findChildren<QPushButton *>())
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text().remove('&')) + 8 <= button->width(),
                 qPrintable(button->objectName()));
    // Frame titles are measured as they stand, with the same 8 pixels to spare.
    for (const QGroupBox *frame : window_->findChildren<QGroupBox *>())
        QVERIFY2(frame->fontMetrics().horizontalAdvance(frame->title()) + 8 <= frame->width(),
                 qPrintable(frame->objectName()));
}

// Each Tab leaves a control by a reason that commits, so the walk also takes every field as it
// stands and applies row 0 of every list. The tag at the end shows that both give the defaults
// again.
void TestMainWindow::tabOrderWraps()
{
    QStringList visited;
    // One pass more than there are names: the name is noted before Tab is pressed, so the 24th
    // visit shows where the Tab from the last list led, back to txtBGRed.
    for (int i = 0; i <= kTabOrder.size(); ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, kTabOrder + QStringList{"txtBGRed"});
    QCOMPARE(window_->ComposeBodyTag(), kDefaultTag);  // nothing changed on the way round
}

// From the defaults, 255 typed into the text's red field, then a way to press Copy Code.
void TestMainWindow::buttonAfterAnEdit_data()
{
    // What decides the tag is whether the focus left the field before the copy. Enter presses Copy
    // Code from within the field, so the edit is not in the tag; the access key, the click and Tab
    // move the focus first, and the edit is taken.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("focusAfter");
    QTest::newRow("Enter copies the tag as it was") << "enter" << kDefaultTag << "txtTEXTRed";
    QTest::newRow("Alt+C takes the edit first") << "alt+c" << kRedTextTag << "cmdCopy";
    QTest::newRow("Alt+C, its Alt press sent again") << "alt+c, alt again" << kRedTextTag << "cmdCopy";
    QTest::newRow("a click takes the edit first") << "click" << kRedTextTag << "cmdCopy";
    QTest::newRow("Tab, then Enter") << "tab" << kRedTextTag << "txtTEXTGreen";
}

void TestMainWindow::buttonAfterAnEdit()
{
    QFETCH(QString, how);
    QFETCH(QString, tag);
    QFETCH(QString, focusAfter);
    type("txtTEXTRed", "255");
    QWidget *field = control("txtTEXTRed");
    if (how == "enter") {
        QTest::keyClick(field, Qt::Key_Return);
        // The typed 255 stays in the field while the swatch still shows the old code: Enter
        // neither commits the edit nor throws it away.
        QCOMPARE(swatch("lblTEXT1"), QString("000000"));
        QCOMPARE(text("txtTEXTRed"), QString("255"));
    } else if (how == "alt+c") {
        QTest::keyClick(window_.get(), Qt::Key_C, Qt::AltModifier);
    } else if (how == "alt+c, alt again") {
        // A screen reader's keyboard listener holds each key back and has it posted again:
        // the Alt press then comes once more after the access key took it, before Alt is
        // released. The keyboard's own keys come through the window, as the platform's do.
        QWindow *keyboard = window_->windowHandle();
        // The order is the point of this case. After the repeated Alt press, the release looks
        // like Alt pressed alone, which would hand the keyboard to the menu bar; the focus is
        // expected to stay on cmdCopy.
        QTest::keyPress(keyboard, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyPress(keyboard, Qt::Key_C, Qt::AltModifier);
        // The event is made with new because postEvent takes ownership of it and deletes it after
        // delivery. sendPostedEvents then delivers it at once, so that it arrives before Alt is
        // released.
        QCoreApplication::postEvent(keyboard, new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier));
        QCoreApplication::sendPostedEvents();
        QTest::keyRelease(keyboard, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(keyboard, Qt::Key_C);
    } else if (how == "click") {
        QTest::mouseClick(control("cmdCopy"), Qt::LeftButton);
    } else {
        QTest::keyClick(field, Qt::Key_Tab);
        // Tab has moved the focus to txtTEXTGreen, so this Enter goes there and copies a tag that
        // already holds the edit. Key_Enter is the keypad's key and Key_Return, used in the first
        // case, the main one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    }
    QCOMPARE(clipboardText(), tag);
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
}

// Alt pressed and released alone, from the keyboard (through the window, as the
// platform delivers keys): the menu bar has the keyboard.
void TestMainWindow::loneAltGivesTheMenuBarTheKeyboard()
{
    QTest::keyClick(window_->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    // The cast gives null when another kind of widget has the focus and also when none has, so
    // both fail here.
    QVERIFY(qobject_cast<QMenuBar *>(QApplication::focusWidget()));
}

// Enter presses Copy Code from a field, but on a button that has the focus it presses that button.
// The two keys are shared out: Return for Reset Defaults, the keypad's Enter for Quit.
void TestMainWindow::enterOnResetAndQuitPressesThem()
{
    commit("txtBGRed", "12");
    // 12 is 0C in hexadecimal. The value has to differ from the default, or the reset below would
    // have nothing visible to undo.
    QCOMPARE(swatch("lblBGCOLOR1"), QString("0CFFFF"));
    focus("cmdDefault");
    QTest::keyClick(control("cmdDefault"), Qt::Key_Return);
    QCOMPARE(swatch("lblBGCOLOR1"), QString("FFFFFF"));
    QVERIFY(clipboardText().isEmpty());  // Enter pressed Reset Defaults, not Copy Code
    QCOMPARE(QApplication::focusWidget(), control("cmdDefault"));

    // The spy counts the button's clicked signal, which shows the press itself whatever the window
    // does in answer to it.
    QSignalSpy quit(control<QPushButton>("cmdQuit"), &QAbstractButton::clicked);
    focus("cmdQuit");
    QTest::keyClick(control("cmdQuit"), Qt::Key_Enter);
    QCOMPARE(quit.count(), 1);
    QVERIFY(clipboardText().isEmpty());
}

// Escape must not close the window, restore the old text or commit the new one. Had 77 been taken,
// the swatch would read 4D00FF, as 77 is 4D.
void TestMainWindow::escapeDoesNothing()
{
    type("txtLINKRed", "77");
    QTest::keyClick(control("txtLINKRed"), Qt::Key_Escape);
    QVERIFY(window_->isVisible());
    QCOMPARE(text("txtLINKRed"), QString("77"));
    QCOMPARE(swatch("lblLINK1"), QString("0000FF"));
    QCOMPARE(QApplication::focusWidget(), control("txtLINKRed"));
}

// The letter an access key stands for, from what the keyboard map says of the key: X
// keysyms (Latin letters are their ASCII codes), the key's place, and the key's symbol in
// each layout of the map.
void TestMainWindow::accessKeyLetter_data()
{
    // The rows fix an order of preference. A Latin letter among the key's symbols wins over its
    // place: with ru and Dvorak the answer is j, though AB03 is C on a US keyboard. Without such a
    // letter the US letter of the place is used, and a place that has none gives no letter.
    QTest::addColumn<uint>("keysym");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QList<uint>>("layouts");
    QTest::addColumn<QString>("letter");
    // Keysyms of letters outside the Latin alphabet. They lie above the ASCII range, so they
    // cannot be taken for a Latin letter.
    constexpr uint cyrillicEs = 0x6d3, cyrillicShortI = 0x6ca, cyrillicHa = 0x6c8, greekPsi = 0x7f8;
    constexpr uint arabicHamzaOnWaw = 0x5c4, hebrewBet = 0xce1;
    QTest::newRow("us: its own letter") << uint('c') << "AB03" << QList<uint>{'c'} << "c";
    QTest::newRow("capitals: the same letter") << uint('C') << "AB03" << QList<uint>{'c'} << "c";
    QTest::newRow("de: its own Z where US has Y") << uint('z') << "AD06" << QList<uint>{'z'} << "z";
    QTest::newRow("ru alone: the US place") << cyrillicEs << "AB03" << QList<uint>{cyrillicEs} << "c";
    QTest::newRow("gr alone: the US place") << greekPsi << "AB03" << QList<uint>{greekPsi} << "c";
    QTest::newRow("ara alone: the US place") << arabicHamzaOnWaw << "AB03" << QList<uint>{arabicHamzaOnWaw} << "c";
    QTest::newRow("il alone: the US place") << hebrewBet << "AB03" << QList<uint>{hebrewBet} << "c";
    // An ASCII symbol is not enough, it has to be a letter. The slash is passed over, and the
    // place AD01 gives q.
    QTest::newRow("il alone: / on the Q key") << uint('/') << "AD01" << QList<uint>{'/'} << "q";
    QTest::newRow("gr alone: ; on the Q key") << uint(';') << "AD01" << QList<uint>{';'} << "q";
    QTest::newRow("ru,us: the US layout's letter") << cyrillicEs << "AB03" << QList<uint>{cyrillicEs, 'c'} << "c";
    QTest::newRow("us,ru with ru active") << cyrillicEs << "AB03" << QList<uint>{'c', cyrillicEs} << "c";
    QTest::newRow("ru,Dvorak: Dvorak's J, not the place's C")
        << cyrillicEs << "AB03" << QList<uint>{cyrillicEs, 'j'} << "j";
    QTest::newRow("fr,ru: the French A where US has Q")
        << cyrillicShortI << "AD01" << QList<uint>{'a', cyrillicShortI} << "a";
    // The US top row has ten letters, AD01 to AD10, so AD11 has none to give, although the Russian
    // layout does have a letter there.
    QTest::newRow("ru: past the end of the top row") << cyrillicHa << "AD11" << QList<uint>{cyrillicHa} << "";
    QTest::newRow("the digit row") << uint('1') << "AE01" << QList<uint>{'1'} << "";
    QTest::newRow("a key without a place") << cyrillicEs << "" << QList<uint>{cyrillicEs} << "";
    // Places in a row count from 01. A number of 00 must be turned down and not read as the
    // position before the row's first letter.
    QTest::newRow("a place that is no key's") << cyrillicEs << "AB00" << QList<uint>{cyrillicEs} << "";
}

void TestMainWindow::accessKeyLetter()
{
    QFETCH(uint, keysym);
    QFETCH(QString, place);
    QFETCH(QList<uint>, layouts);
    QFETCH(QString, letter);
    const std::vector<std::uint32_t> keysyms(layouts.begin(), layouts.end());
    const std::string name = place.toStdString();
    const char found = huewright::AccessKeyLetter(keysym, name, keysyms);
    // A zero character means that no letter was found. It becomes a null QString, which compares
    // equal to the empty text in the table.
    QCOMPARE(found ? QString(QChar(found)) : QString(), letter);
}

void TestMainWindow::deactivationAndPopupsDoNotCommit_data()
{
    // The reason tells whether the user has moved on to another control or will come back to this
    // one. A deactivated window, an opened drop-down and the menu bar are interruptions, so the
    // edit stays open; the other four rows leave the field and commit it.
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("commits");
    QTest::newRow("window deactivated") << int(Qt::ActiveWindowFocusReason) << false;
    QTest::newRow("drop-down opened") << int(Qt::PopupFocusReason) << false;
    QTest::newRow("menu bar") << int(Qt::MenuBarFocusReason) << false;
    QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
    QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
    QTest::newRow("mouse") << int(Qt::MouseFocusReason) << true;
    QTest::newRow("access key") << int(Qt::ShortcutFocusReason) << true;
}

void TestMainWindow::deactivationAndPopupsDoNotCommit()
{
    QFETCH(int, reason);
    QFETCH(bool, commits);
    type("txtBGBlue", "0");
    // The event is sent straight to the field, without moving the real focus, so that the reason
    // is the one thing that differs between the rows. sendEvent does not take ownership, so an
    // event on the stack will do.
    QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
    QApplication::sendEvent(control("txtBGBlue"), &out);
    // With blue at 0 the default FFFFFF turns into FFFF00 if the edit is committed.
    QCOMPARE(swatch("lblBGCOLOR1"), QString(commits ? "FFFF00" : "FFFFFF"));
}

void TestMainWindow::leavingAListAppliesItsRow()
{
    // Row 0 left as it is puts the attribute back to its default.
    commit("txtVLINKRed", "200");
    // 200 is C8 in hexadecimal, so the default 400040 becomes C80040. The list still stands on row
    // 0, and leaving it has to undo this edit.
    QCOMPARE(swatch("lblVLINK1"), QString("C80040"));
    focus("NSVLINKCOLORSCombo");
    QTest::keyClick(control("NSVLINKCOLORSCombo"), Qt::Key_Tab);
    QCOMPARE(text("txtVLINKRed"), QString("64"));
    QCOMPARE(swatch("lblVLINK1"), QString("400040"));

    // Choosing a row does nothing until the list is left.
    auto *list = control<QComboBox>("NSCOLORSCombo");
    focus("NSCOLORSCombo");
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    // Three steps down from row 0 lead to row 3. The swatch compared next still has the old code,
    // because the list has the focus.
    QCOMPARE(list->currentText(), QString("Aqua *"));
    QCOMPARE(swatch("lblBGCOLOR1"), QString("FFFFFF"));
    // Shift+Tab leaves the list the other way and must apply the row too. cmdQuit is next, as it
    // comes just before this list in the Tab order.
    QTest::keyClick(list, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), control("cmdQuit"));
    // Applying a row also fills the attribute's fields: the red of 00FFFF is shown as 00, with two
    // digits, where a default of zero is shown as 0.
    QCOMPARE(text("txtBGRed"), QString("00"));
    QCOMPARE(swatch("lblBGCOLOR1"), QString("00FFFF"));
    // The background list has left the text colour alone.
    QCOMPARE(swatch("lblTEXT1"), QString("000000"));
}

// Text typed into a list: Enter presses Copy Code and adds no row; leaving the list
// selects the row the text names, completed from its start, or changes nothing.
void TestMainWindow::typedListText_data()
{
    // clang-format off
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("swatch");
    // Mauve matches no row, so the list goes back to showing row 0 and the colour keeps its
    // default, 000000.
    QTest::newRow("names no row") << "Mauve" << "Default Colours" << 0 << "000000";
    // The star is part of the row's text. The match ignores case, and the list then shows the
    // row's own spelling.
    QTest::newRow("names a row, in any case") << "navy *" << "Navy *" << 96 << "000080";
    QTest::newRow("the start of a name") << "lightgoldenrod" << "Lightgoldenrodyellow" << 67 << "FAFAD2";
    // clang-format on
}

void TestMainWindow::typedListText()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, row);
    QFETCH(QString, swatch);
    auto *list = control<QComboBox>("NSTEXTCOLORSCombo");
    focus("NSTEXTCOLORSCombo");
    // Row 0's caption is in the edit line at first. Selecting it lets the typed text replace it.
    list->lineEdit()->selectAll();
    QTest::keyClicks(list, typed);
    QTest::keyClick(list, Qt::Key_Return);
    // The copied tag is still the default one: Enter acts while the list has the focus, before the
    // typed text is looked up.
    QCOMPARE(clipboardText(), kDefaultTag);
    QTest::keyClick(list, Qt::Key_Tab);
    // An editable QComboBox by default adds typed text as a new row on Enter. The unchanged count
    // shows that this does not happen here.
    QCOMPARE(list->count(), 141);
    QCOMPARE(list->currentIndex(), row);
    QCOMPARE(list->currentText(), shown);
    // The column variable swatch hides the helper of the same name, so the helper is called
    // through this.
    QCOMPARE(this->swatch("lblTEXT1"), swatch);
}

// A paste keeps every character, however long: a line edit's default limit would cut
// the leading zeros' number at 32767 characters and commit another value. The line edit
// itself shows no more than a few thousand of them: laid out whole, a text this long
// holds up the window and keeps its memory after the commit.
void TestMainWindow::pastedTextOfAnyLength_data()
{
    // clang-format off
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("code");
    // 7 gives 07 and 128 gives 80, with green and blue left at FF. Cut at the default limit only
    // zeros would remain, and the code would be 00FFFF. In the last row 300 lies above 255 and is
    // held at FF.
    QTest::newRow("40000 zeros, then 7") << QString(40000, '0') + "7" << "07FFFF";
    QTest::newRow("100000 zeros, then 128") << QString(100000, '0') + "128" << "80FFFF";
    QTest::newRow("a million zeros, then 300") << QString(1000000, '0') + "300" << "FFFFFF";
    // clang-format on
}

void TestMainWindow::pastedTextOfAnyLength()
{
    QFETCH(QString, pasted);
    QFETCH(QString, code);
    focus("txtBGRed");
    control<QLineEdit>("txtBGRed")->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(control("txtBGRed"), Qt::Key_V, Qt::ControlModifier);
    // The whole text and the shown text are both checked before Tab commits the field: the first
    // must have kept every character, the second must stay within kShownAtMost.
    QCOMPARE(control<huewright::ChannelField>("txtBGRed")->WholeText(), pasted);
    QVERIFY2(text("txtBGRed").size() <= huewright::ChannelField::kShownAtMost,
             qPrintable(QString("the line edit holds %1 characters").arg(text("txtBGRed").size())));
    QTest::keyClick(control("txtBGRed"), Qt::Key_Tab);
    QCOMPARE(swatch("lblBGCOLOR1"), code);
}

// A text too long to show, its middle folded into one "…", edited with the keys: the
// edit acts on the whole text. The pasted text is 0.5, 2500 zeros, 1 and 2500 zeros:
// 1 as a channel value, but an exact half, 0, without the 1 in its middle.
void TestMainWindow::editsOfAFoldedText_data()
{
    // clang-format off
    QTest::addColumn<QList<int>>("keys");  // Qt::Key values, Ctrl added to those or'ed with it
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    // Read after Tab, so it is the length the commit leaves in the field, which need not be that
    // of the edited text.
    QTest::addColumn<qsizetype>("length");  // of the text committed
    const int ctrl = int(Qt::ControlModifier);
    QList<int> afterTheFold{Qt::Key_Home};
    // From Home it takes kShownEach steps to pass the shown head and one more to pass the fold,
    // hence the <=. The cursor then stands just behind the fold, where Backspace deletes it.
    for (qsizetype i = 0; i <= huewright::ChannelField::kShownEach; ++i)
        afterTheFold << Qt::Key_Right;
    // The length is 3 + 2500 + 1 + 2500 = 5004. The 1 lifts the value just above one half, so it
    // rounds to 1 and gives 01.
    QTest::newRow("as pasted") << QList<int>{} << "" << "01" << qsizetype(5004);
    QTest::newRow("typed at the end") << QList<int>{Qt::Key_End} << "7" << "01" << qsizetype(5005);
    // Deleting the 0 and the point leaves 5 followed by thousands of digits, a number far above
    // 255, so the code is FF. Afterwards the field holds three characters, the length of 255.
    QTest::newRow("the head deleted: above 255")
        << QList<int>{Qt::Key_Home, Qt::Key_Delete, Qt::Key_Delete} << "" << "FF" << qsizetype(3);
    // The 1 goes with the fold, so only the shown head and tail remain, kShownEach characters
    // each. They read 0.5 and zeros, an exact half, which rounds to 0.
    QTest::newRow("the fold deleted, and its middle") << (afterTheFold << Qt::Key_Backspace) << "" << "00"
                                                      << qsizetype(2 * huewright::ChannelField::kShownEach);
    QTest::newRow("all replaced") << QList<int>{ctrl | Qt::Key_A} << "9" << "09" << qsizetype(1);
    // clang-format on
}

void TestMainWindow::editsOfAFoldedText()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(qsizetype, length);
    // 2503 characters stand before the 1 and 2500 after it. Neither may be fewer than kShownEach,
    // or the 1 would be shown instead of folded and the row that deletes the fold would not remove
    // it.
    const QString pasted = "0.5" + QString(2500, '0') + "1" + QString(2500, '0');
    auto *field = control<huewright::ChannelField>("txtTEXTRed");
    focus("txtTEXTRed");
    field->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // The head, the tail and one character for the fold between them.
    QCOMPARE(field->text().size(), 2 * huewright::ChannelField::kShownEach + 1);
    // Each entry packs a key and its modifiers into one int, and the mask takes them apart: Ctrl+A
    // is sent as Key_A with ControlModifier, while Key_Home comes out with no modifier.
    for (int key : keys)
        QTest::keyClick(field, Qt::Key(key & ~int(Qt::KeyboardModifierMask)),
                        Qt::KeyboardModifiers(key & int(Qt::KeyboardModifierMask)));
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Tab);
    // The field is the red channel of TEXT, whose green and blue stay at 0, so 01 becomes 010000.
    QCOMPARE(swatch("lblTEXT1"), code + "0000");
    QCOMPARE(field->WholeText().size(), length);
}

// Each way a text reaches a field folds a long one, in place of the selection: also the
// line edit's own, which a screen reader's edit may take.
void TestMainWindow::everyWayOfPasting_data()
{
    QTest::addColumn<QString>("way");
    for (const char *way :
         {"Ctrl+V", "Shift+Insert", "the context menu", "the middle button", "a drop", "the line edit's insert",
          "the line edit's setText", "the line edit's insert over a fold", "the line edit's insert beside a fold"})
        QTest::newRow(way) << QString(way);
}

void TestMainWindow::everyWayOfPasting()
{
    QFETCH(QString, way);
    const QString pasted = QString(100000, '0') + "77";
    auto *field = control<huewright::ChannelField>("txtBGRed");
    focus("txtBGRed");
    field->selectAll();
    if (way == "Ctrl+V") {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else if (way == "Shift+Insert") {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == "the context menu") {
        QGuiApplication::clipboard()->setText(pasted);
        chooseFromMenu(field, "&Paste");
    } else if (way == "the middle button") {
        if (!QGuiApplication::clipboard()->supportsSelection())
            QSKIP("this platform has no selection to paste");
        field->setText({});  // a middle click pastes where it is, not over the selection
        QGuiApplication::clipboard()->setText(pasted, QClipboard::Selection);
        QTest::mouseClick(field, Qt::MiddleButton);
    } else if (way == "the line edit's insert") {
        field->QLineEdit::insert(pasted);
    } else if (way == "the line edit's setText") {
        field->QLineEdit::setText(pasted);
    } else if (way == "the line edit's insert over a fold") {
        QGuiApplication::clipboard()->setText(QString(5000, '9'));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        field->selectAll();
        field->QLineEdit::insert(pasted);
    } else if (way == "the line edit's insert beside a fold") {
        QGuiApplication::clipboard()->setText(pasted.right(5000));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        field->home(false);
        field->QLineEdit::insert(pasted.left(pasted.size() - 5000));
    } else {
        field->deselect();
        field->setText({});
        QMimeData data;
        data.setText(pasted);
        QDragEnterEvent enter(field->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDropEvent drop(field->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
    }
    QCOMPARE(field->WholeText(), pasted);
    QCOMPARE(field->text().size(), 2 * huewright::ChannelField::kShownEach + 1);
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(swatch("lblBGCOLOR1"), QString("4DFFFF"));
}

// Copying or cutting a selection that holds the fold copies what it stands for.
void TestMainWindow::copyOfAFoldedText()
{
    const QString pasted = QString(10000, '0') + "42";
    auto *field = control<huewright::ChannelField>("txtBGRed");
    focus("txtBGRed");
    field->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // The pasted text is still on the clipboard. It is cleared before the copy, and again before
    // the cut, so that the text found afterwards can only come from that key.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboardText(), pasted);
    QGuiApplication::clipboard()->clear();
    // Copying leaves the selection as it was, so the cut takes the same text. The field must then
    // be empty, with nothing left of the folded middle.
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(clipboardText(), pasted);
    QCOMPARE(field->WholeText(), QString());
}

// An edit that takes the fold away takes the middle with it; an undo of it brings the
// whole text back, never the 65 characters that were shown. The field held 17 before
// the paste of 5064 characters worth 255.
void TestMainWindow::undoOfALostFold_data()
{
    // clang-format off
    QTest::addColumn<QVariantList>("deletion");
    QTest::addColumn<QVariantList>("undo");
    const int ctrl = int(Qt::ControlModifier);
    QVariantList onTheFold{Qt::Key_Home};
    for (qsizetype i = 0; i < huewright::ChannelField::kShownEach; ++i)
        onTheFold << Qt::Key_Right;
    const QVariantList afterTheFold = QVariantList(onTheFold) << Qt::Key_Right;
    const QVariantList all{ctrl | Qt::Key_A};
    const QVariantList ctrlZ{ctrl | Qt::Key_Z};
    QTest::newRow("Delete on the fold, Ctrl+Z") << (QVariantList(onTheFold) << Qt::Key_Delete) << ctrlZ;
    QTest::newRow("BackSpace after the fold, Ctrl+Z") << (QVariantList(afterTheFold) << Qt::Key_Backspace) << ctrlZ;
    QTest::newRow("Ctrl+A Delete, Ctrl+Z") << (QVariantList(all) << Qt::Key_Delete) << ctrlZ;
    QTest::newRow("Ctrl+A Delete, the menu's Undo") << (QVariantList(all) << Qt::Key_Delete) << QVariantList{"&Undo"};
    QTest::newRow("the menu's Delete, Ctrl+Z") << (QVariantList(all) << "Delete") << ctrlZ;
    QTest::newRow("the menu's Cut, Ctrl+Z") << (QVariantList(all) << "Cu&t") << ctrlZ;
    QTest::newRow("Ctrl+X, Ctrl+Z") << (QVariantList(all) << (ctrl | Qt::Key_X)) << ctrlZ;
    QTest::newRow("typed over, Ctrl+Z") << (QVariantList(all) << Qt::Key_9) << ctrlZ;
    QTest::newRow("deleted and typed, Ctrl+Z twice")
        << (QVariantList(all) << Qt::Key_Delete << Qt::Key_4 << Qt::Key_2) << (QVariantList(ctrlZ) << ctrlZ);
    // clang-format on
}

void TestMainWindow::undoOfALostFold()
{
    QFETCH(QVariantList, deletion);
    QFETCH(QVariantList, undo);
    const QString pasted = QString(5061, '0') + "255";
    auto *field = control<huewright::ChannelField>("txtTEXTRed");
    commit("txtTEXTRed", "17");
    pasteWhole(field, pasted);
    act(field, deletion);
    QVERIFY(field->WholeText().size() < 2 * huewright::ChannelField::kShownEach + 1);
    act(field, undo);
    QCOMPARE(field->WholeText(), pasted);
    QCOMPARE(field->text().size(), 2 * huewright::ChannelField::kShownEach + 1);
    // Nothing before the paste comes back: a paste cannot be undone.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field->WholeText(), pasted);
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(swatch("lblTEXT1"), QString("FF0000"));
}

// Each way of copying or cutting a selection that holds the fold puts the whole of the
// selection where it copies to. The selection runs from the third character to the
// fifth after the fold.
void TestMainWindow::everyWayOfCopying_data()
{
    // clang-format off
    QTest::addColumn<QVariantList>("steps");
    QTest::addColumn<bool>("cuts");
    QTest::addColumn<bool>("primary");  // copies to the X11 selection
    QTest::addColumn<bool>("mouse");    // selects with the mouse in place of the keys
    const int ctrl = int(Qt::ControlModifier);
    const int shift = int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+C") << QVariantList{ctrl | Qt::Key_C} << false << false << false;
    QTest::newRow("Ctrl+Insert") << QVariantList{ctrl | Qt::Key_Insert} << false << false << false;
    QTest::newRow("the menu's Copy") << QVariantList{"&Copy"} << false << false << false;
    QTest::newRow("Ctrl+C after the mouse") << QVariantList{ctrl | Qt::Key_C} << false << false << true;
    QTest::newRow("Ctrl+X") << QVariantList{ctrl | Qt::Key_X} << true << false << false;
    QTest::newRow("Shift+Delete") << QVariantList{shift | Qt::Key_Delete} << true << false << false;
    QTest::newRow("the menu's Cut") << QVariantList{"Cu&t"} << true << false << false;
    QTest::newRow("selected with the keys") << QVariantList{} << false << true << false;
    QTest::newRow("selected with the mouse") << QVariantList{} << false << true << true;
    // clang-format on
}

void TestMainWindow::everyWayOfCopying()
{
    QFETCH(QVariantList, steps);
    QFETCH(bool, cuts);
    QFETCH(bool, primary);
    QFETCH(bool, mouse);
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (primary && !clipboard->supportsSelection())
        QSKIP("this platform has no selection to copy to");
    const QString pasted = "1" + QString(10000, '0') + "42";
    auto *field = control<huewright::ChannelField>("txtBGRed");
    pasteWhole(field, pasted);
    const qsizetype hidden = pasted.size() - field->text().size();
    clipboard->clear();
    if (clipboard->supportsSelection())
        clipboard->clear(QClipboard::Selection);
    const int first = 2;
    const int last = int(huewright::ChannelField::kShownEach) + 6;
    if (mouse) {
        // Where the caret stands before each end of the selection.
        field->setCursorPosition(first);
        const QPoint from = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        field->setCursorPosition(last);
        const QPoint to = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QTest::mousePress(field, Qt::LeftButton, {}, from);
        QTest::mouseMove(field, to);
        QTest::mouseRelease(field, Qt::LeftButton, {}, to);
        QCOMPARE(field->selectionStart(), first);
        QCOMPARE(field->selectionLength(), last - first);
    } else {
        field->setCursorPosition(first);
        for (int i = first; i < last; ++i)
            QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    }
    act(field, steps);
    const QString selected = pasted.mid(first, last - first + hidden);
    QCOMPARE(clipboard->text(primary ? QClipboard::Selection : QClipboard::Clipboard), selected);
    QCOMPARE(field->WholeText(), cuts ? QString(pasted).remove(2, selected.size()) : pasted);
}

// The key that deletes the rest of the line copies it first, as a cut does.
void TestMainWindow::deletingToTheEndCopiesWholly()
{
    if (QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty())
        QSKIP("this platform has no key to delete the rest of the line");
    const QKeyCombination key = QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).constFirst()[0];
    const QString pasted = "1" + QString(10000, '0') + "42";
    auto *field = control<huewright::ChannelField>("txtBGRed");
    pasteWhole(field, pasted);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Right);
    QTest::keyClick(field, Qt::Key_Right);
    QTest::keyClick(field, key.key(), key.keyboardModifiers());
    QCOMPARE(clipboardText(), pasted.mid(2));
    QCOMPARE(field->WholeText(), pasted.left(2));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field->WholeText(), pasted);
}

// The whole text of a part of what is shown, for any offsets: clamped to the shown text.
// The text is 1, 10000 zeros and 42, shown as its first and last 32 characters.
void TestMainWindow::wholeTextOfAnyPart_data()
{
    // clang-format off
    QTest::addColumn<bool>("folded");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("end");
    QTest::addColumn<qsizetype>("from");    // of the whole text
    QTest::addColumn<qsizetype>("length");
    const qsizetype whole = 10003;
    const qsizetype fold = huewright::ChannelField::kShownEach;
    const qsizetype most = std::numeric_limits<qsizetype>::max();
    QTest::newRow("all") << true << qsizetype(0) << fold * 2 + 1 << qsizetype(0) << whole;
    QTest::newRow("the fold alone") << true << fold << fold + 1 << fold << whole - 2 * fold;
    QTest::newRow("after the fold") << true << fold + 1 << fold + 3 << whole - fold << qsizetype(2);
    QTest::newRow("reversed") << true << fold + 5 << qsizetype(3) << qsizetype(0) << qsizetype(0);
    QTest::newRow("from far before") << true << std::numeric_limits<qsizetype>::min() << qsizetype(5)
                                     << qsizetype(0) << qsizetype(5);
    QTest::newRow("to far after") << true << fold * 2 - 1 << most << whole - 2 << qsizetype(2);
    QTest::newRow("both after the end") << true << most - 1 << most << qsizetype(0) << qsizetype(0);
    QTest::newRow("unfolded, from far before to far after") << false << qsizetype(-1) << most
                                                            << qsizetype(0) << qsizetype(3);
    // clang-format on
}

void TestMainWindow::wholeTextOfAnyPart()
{
    QFETCH(bool, folded);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, end);
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, length);
    const QString pasted = folded ? "1" + QString(10000, '0') + "42" : QString("255");
    auto *field = control<huewright::ChannelField>("txtBGRed");
    field->SetWholeText(pasted);
    QCOMPARE(field->WholeTextOf(start, end), pasted.mid(from, length));
}

// A long paste into a list's own edit field is held as a channel field holds it: whole,
// shown folded. Leaving the list takes the row that the whole text names, if any, and
// lets the text go.
void TestMainWindow::pasteIntoAList_data()
{
    // clang-format off
    QTest::addColumn<QString>("list");
    QTest::addColumn<QVariantList>("steps");  // after the paste
    QTest::addColumn<int>("row");             // taken on leaving
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<QString>("code");
    QVariantList afterTheName{Qt::Key_Home};
    for (int i = 0; i < 6; ++i)
        afterTheName << Qt::Key_Right;
    afterTheName << (int(Qt::ShiftModifier) | Qt::Key_End) << Qt::Key_Delete;
    QTest::newRow("background, left") << "NSCOLORSCombo" << QVariantList{} << 0 << "lblBGCOLOR1" << "FFFFFF";
    QTest::newRow("visited link, left") << "NSVLINKCOLORSCombo" << QVariantList{} << 0 << "lblVLINK1" << "400040";
    QTest::newRow("cut down to its name, left") << "NSTEXTCOLORSCombo" << afterTheName << 96 << "lblTEXT1" << "000080";
    // clang-format on
}

void TestMainWindow::pasteIntoAList()
{
    QFETCH(QString, list);
    QFETCH(QVariantList, steps);
    QFETCH(int, row);
    QFETCH(QString, swatch);
    QFETCH(QString, code);
    auto *names = control<QComboBox>(list);
    const QString pasted = names->itemText(96) + QString(1000000, ' ');
    focus(list);
    pasteWhole(names->lineEdit(), pasted);
    QCOMPARE(names->lineEdit()->text().size(), 2 * huewright::ChannelField::kShownEach + 1);
    auto *field = dynamic_cast<huewright::ChannelField *>(names->lineEdit());
    QVERIFY(field);
    QCOMPARE(field->WholeText(), pasted);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboardText(), pasted);
    act(field, steps);
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(names->count(), 141);
    QCOMPARE(names->currentIndex(), row);
    QCOMPARE(field->WholeText(), names->itemText(row));
    QCOMPARE(this->swatch(swatch), code);
}

void TestMainWindow::resetDefaults()
{
    // 7 differs from every default value, so each field has something to reset. Leaving a field by
    // Tab commits it, which gives 070707 in all five swatches.
    for (const QString &name : kFields)
        commit(name, "7");
    auto *list = control<QComboBox>("NSLINKCOLORSCombo");
    // A row set from code is not applied, as the list never had the focus to lose. The swatches
    // below still show 070707, and the row is there for the reset to put back.
    list->setCurrentIndex(50);
    for (const QString &name : kSwatches)
        QCOMPARE(swatch(name), QString("070707"));
    QTest::mouseClick(control("cmdDefault"), Qt::LeftButton);
    // A second reset must change nothing: it runs on a window that already has its defaults.
    QTest::mouseClick(control("cmdDefault"), Qt::LeftButton);
    QCOMPARE(window_->ComposeBodyTag(), kDefaultTag);
    QCOMPARE(text("txtVLINKRed"), QString("64"));
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(list->currentText(), QString("Default Colours"));
    for (const QString &name : kPlainPreview + kLinkPreview)
        QCOMPARE(control(name)->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(control("lblExampleVlink")->palette().color(QPalette::WindowText), QColor(64, 0, 64));
}

// Changes the background and one link colour, then checks that each preview label follows its own
// attribute and that the others keep their defaults.
void TestMainWindow::previewColours()
{
    commit("txtBGBlue", "0");
    commit("txtLINKRed", "128");
    for (const QString &name : kPlainPreview + kLinkPreview)
        QCOMPARE(control(name)->palette().color(QPalette::Window), QColor(255, 255, 0));
    for (const QString &name : kPlainPreview)
        QCOMPARE(control(name)->palette().color(QPalette::WindowText), QColor(Qt::black));
    // LINK is 0000FF by default. With red at 128 it becomes 128, 0, 255, while ALINK and VLINK
    // below stay as they were.
    QCOMPARE(control("lblExampleLink")->palette().color(QPalette::WindowText), QColor(128, 0, 255));
    QCOMPARE(control("lblExampleAlink")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(control("lblExampleVlink")->palette().color(QPalette::WindowText), QColor(64, 0, 64));
    // The swatch label shows the code, never the colour.
    QCOMPARE(control("lblBGCOLOR1")->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(swatch("lblBGCOLOR1"), QString("FFFF00"));
}

void TestMainWindow::clipboardHoldsOnlyTheTag()
{
    // An image is put on the clipboard first, so that the copy has to replace what is there and
    // not just add a text to it.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
    QTest::mouseClick(control("cmdCopy"), Qt::LeftButton);
    QTest::mouseClick(control("cmdCopy"), Qt::LeftButton);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(!data->hasImage());
    // Plain text is the one format offered, so a program that pastes it cannot pick a formatted
    // version.
    QCOMPARE(data->formats(), QStringList{"text/plain"});
    QCOMPARE(data->text(), kDefaultTag);
    // 86 characters are the tag alone, without a line end or a closing null character.
    QCOMPARE(data->text().size(), 86);
}

void TestMainWindow::aboutWindow()
{
    type("txtTEXTBlue", "99");  // an unfinished edit is not taken by opening the About window
    QStringList seen;
    QTimer poll;
    // The timer runs before the window is asked for. While the modal window is open its events are
    // still handled, so the timer's function can press the keys there and note in seen what
    // happened.
    poll.start(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        // Once the About window holds the keyboard, not merely shows: on a busy machine
        // the focus comes a moment later, and keys sent before then go elsewhere.
        auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!about || !about->isVisible() || !about->isActiveWindow() ||
            !about->isAncestorOf(QApplication::focusWidget()))
            return;
        // Stopped before any key is sent: handling the keys may run events, and another timeout
        // would start the same steps again.
        poll.stop();
        seen << about->objectName() << about->windowTitle() << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // on the picture: nothing
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // nothing either
        seen << QString(about->isVisible() ? "open" : "closed");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
        // The focus is back on cmdOK, so this Return presses it and closes the window. The same
        // key on the picture did nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // Should the keys miss the window, it is closed after a while, and the test fails
    // instead of waiting for ever.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    giveUp.start(10000);
    connect(&giveUp, &QTimer::timeout, this, [&] {
        if (auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            // The additional entry makes the list differ from the expected one, so a window closed
            // this way cannot pass for one closed by its button.
            seen << "still open after 10 s";
            about->reject();
        }
    });
    QTest::keyClick(window_.get(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(seen, (QStringList{"frmAbout", "About the Huewright v1.0", "cmdOK", "Picture1", "open", "cmdOK"}));
    QVERIFY(!QApplication::activeModalWidget());
    // Had the edit been taken, the swatch would read 000063, as 99 is 63 in hexadecimal.
    QCOMPARE(swatch("lblTEXT1"), QString("000000"));
    QVERIFY(window_->findChildren<QDialog *>().isEmpty());  // discarded on closing
}

// Whatever chose the item (a screen reader's action among them) gets its answer at once;
// the window opens just after, modal, and only once however often the item was chosen.
void TestMainWindow::aboutItemReturnsBeforeTheWindowOpens()
{
    // Counts the windows the timer finds. Each one is accepted as soon as it shows, so a second
    // window waiting behind the first would be seen and counted as well.
    int openings = 0;
    QTimer poll;
    poll.start(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget()); about && about->isVisible()) {
            ++openings;
            about->accept();
        }
    });
    auto *item = window_->findChild<QAction *>("mnuAbout");
    item->trigger();
    item->trigger();
    // No events have run since the two triggers, so a modal window here would mean that trigger()
    // had opened it before returning.
    QVERIFY(!QApplication::activeModalWidget());
    QTRY_COMPARE(openings, 1);
    // Gives a late second window time to show: 100 ms is about ten rounds of the timer.
    QTest::qWait(100);
    QCOMPARE(openings, 1);
}

// Every opening paints with the palettes and the icon of the first: the style keeps
// what it draws in Qt's pixmap cache under their keys, so new keys at every opening would
// fill the cache with pictures that no later opening finds.
void TestMainWindow::aboutWindowPaintsAsItsFirstOpening()
{
    // Builds, shows and destroys one About window and returns the keys it used. Events are
    // processed in between so that the window is really painted. The list starts with the icon,
    // then the window itself, which findChildren would leave out, then its children.
    const auto keysOfAnOpening = [this] {
        frmAbout about(window_.get());
        about.show();
        QCoreApplication::processEvents();
        QStringList keys{QString("icon %1").arg(about.windowIcon().cacheKey())};
        for (const QWidget *widget : QList<QWidget *>{&about} + about.findChildren<QWidget *>())
            keys << QString("%1 palette %2").arg(widget->objectName()).arg(widget->palette().cacheKey());
        return keys;
    };
    // The lists hold names along with the keys, so a difference points to the widget whose palette
    // was made anew.
    const QStringList first = keysOfAnOpening();
    QCOMPARE(keysOfAnOpening(), first);
}

// Makes the QApplication, which has to exist before any widget, and runs the slots. The class
// stands in a .cpp file and has Q_OBJECT, so the code moc generates for it is included after this.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
