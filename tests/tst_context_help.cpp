// Context help, accessible names and the program's identity, offscreen.

#include "frm_main.h"

#include "context_help.h"
#include "frm_about.h"
#include "help_popup.h"
#include "main_window_layout.h"
#include "program_identity.h"
#include "start_up_style.h"

#include "main_window_fixture.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWhatsThis>
#include <QWindow>

#include <array>
#include <memory>
#include <utility>

using huewright::test::CloseHelpPopup;
using huewright::test::HelpPopup;

class TestContextHelp : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first init(), so the style is in place when the first window is
    // created.
    void initTestCase() { huewright::UseProgramStyle(); }
    void init();
    void cleanup();

    void topicNumbers_data();
    void topicNumbers();
    void topicTexts();
    void missingTopicSaysSo();
    void liveFactsFollowTheColours();
    void f1ShowsTheFocusedControlsTopic();
    void shiftF1ThenClickShowsTheClickedControlsTopic();
    void f1IsAKeyPressAScreenReaderHearsFirst();
    void accessibleNames_data();
    void accessibleNames();
    void accessibleRoles_data();
    void accessibleRoles();
    void previewDescribesItsColours();
    void helpPopupReadsAsATip();
    void helpPopupAsQtLaysTheTopicOut_data();
    void helpPopupAsQtLaysTheTopicOut();
    void helpPopupPlacement_data();
    void helpPopupPlacement();
    void firstKeyOrClickClosesThePopup_data();
    void firstKeyOrClickClosesThePopup();
    void accessKeyActsFromThePopup();
    void identity();

private:
    // Widgets are found by object name, so the names in the data tables must match those the
    // window gives its controls.
    QWidget *control(const QString &name) const { return window_.control(name); }
    // One fixture serves all the tests; init() opens its window and cleanup() closes it.
    huewright::testing::MainWindowFixture window_;
};

// Runs before each data row too. If the window does not become active the row fails here and its
// test body is not run, as the tests of focus and keys would mean nothing.
void TestContextHelp::init() { QVERIFY(window_.open(huewright::testing::MainWindowFixture::Wait::Active)); }

// Runs even when a check has ended the test early, so a pop-up left open cannot swallow the first
// key or click of the next test. It is closed while its window is still there.
void TestContextHelp::cleanup()
{
    CloseHelpPopup();
    window_.close();
}

void TestContextHelp::topicNumbers_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("topic");
    // Controls that share a subject share a number: the red column's frame and its field both give
    // 6, and the name lists give 17 like the frame Frame1. The control's name is also the row's
    // name, so a failure says which control is wrong.
    const std::pair<const char *, int> rows[] = {
        {"lblBGCOLOR", 1},      {"lblBGCOLOR1", 1},        {"lblTEXT1", 2},           {"lblLINK", 3},
        {"lblALINK1", 4},       {"lblVLINK", 5},           {"frameRed", 6},           {"txtBGRed", 6},
        {"txtALINKGreen", 7},   {"frameBlue", 8},          {"txtVLINKBlue", 8},       {"cmdCopy", 9},
        {"cmdDefault", 10},     {"cmdQuit", 11},           {"lblExampleText", 12},    {"lblExampleText7", 12},
        {"lblExampleLink", 13}, {"lblExampleAlink", 14},   {"lblExampleVlink", 15},   {"frameATT", 16},
        {"Frame1", 17},         {"NSCOLORSCombo", 17},     {"NSVLINKCOLORSCombo", 17},
    };
    for (const auto &[name, topic] : rows)
        QTest::newRow(name) << QString(name) << topic;
    // clang-format on
}

void TestContextHelp::topicNumbers()
{
    QFETCH(QString, name);
    QFETCH(int, topic);
    // Ends the row with the control's name if the lookup finds nothing, before the null pointer
    // reaches HelpTopic.
    QVERIFY2(control(name), qPrintable(name));
    QCOMPARE(huewright::HelpTopic(control(name)), topic);
}

// Every topic a control of the window names is in the help file: UTF-8 text, a title
// line, a blank line, then the words of the topic; and every topic the file holds is
// named by some control.
void TestContextHelp::topicTexts()
{
    namespace L = huewright::layout;
    // Sets, because several entries may name the same topic and their order does not matter.
    QSet<int> named;
    for (const auto &frame : L::kFrames)
        named << frame.help.topic;
    for (const auto &row : L::kAttributeRows)
        named << row.helpTopic;
    for (const auto &button : L::kButtons)
        named << button.help.topic;
    for (const auto &label : L::kPreviewLabels)
        named << label.help.topic;
    const QString folder = QStringLiteral(":/help/%1").arg(huewright::kHelpFile);
    QSet<int> held;
    // The part of the file name before the first dot is the topic, so 16.txt gives 16. A name that
    // is not a number gives 0, and a missing folder gives no entries, so the comparison below
    // would show either.
    for (const QString &file : QDir(folder).entryList(QDir::Files))
        held << file.section('.', 0, 0).toInt();
    QCOMPARE(held, named);

    for (int topic : named) {
        QFile file(QStringLiteral("%1/%2.txt").arg(folder).arg(topic));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        // A new decoder for each file, so that an error in one is not carried into the next.
        // Decoding happens on the conversion to QString, so hasError() means something only after
        // that line.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QStringList lines = QString(decoder.decode(file.readAll())).split('\n');
        QVERIFY2(!decoder.hasError(), qPrintable(file.fileName() + " is not UTF-8"));
        // The line count is tested first, which keeps lines[0] and lines[1] within the list.
        QVERIFY2(lines.size() >= 3 && !lines[0].trimmed().isEmpty() && lines[1].trimmed().isEmpty() &&
                     !lines.mid(2).join(' ').trimmed().isEmpty(),
                 qPrintable(file.fileName() + ": no title, blank line and body"));
        QVERIFY(huewright::HelpTopicText(huewright::kHelpFile, topic).startsWith("<p><b>"));
    }
    // Text that looks like markup is shown as written.
    QVERIFY(huewright::HelpTopicText(huewright::kHelpFile, 16).contains("&lt;BODY ...&gt; Attributes"));
}

void TestContextHelp::missingTopicSaysSo()
{
    QCOMPARE(huewright::HelpTopicText(huewright::kHelpFile, 99),
             QString("<p>The help file tagora95.hlp has no topic 99.</p>"));
    // Topic 1 does exist in the program's own help file, so this shows that the file's name counts
    // and not the number alone.
    QCOMPARE(huewright::HelpTopicText("other.hlp", 1), QString("<p>The help file other.hlp has no topic 1.</p>"));
}

void TestContextHelp::liveFactsFollowTheColours()
{
    QVERIFY(window_->ContextHelpText(control("lblTEXT1")).contains("21.00:1"));
    // Copy has no colour of its own, so its help has no part with current values.
    QVERIFY(!window_->ContextHelpText(control("cmdCopy")).contains("Now:"));
    auto *field = qobject_cast<QLineEdit *>(control("txtBGRed"));
    field->setFocus(Qt::TabFocusReason);
    // With the old value selected, the typed 0 replaces it instead of being added to it. Tab then
    // leaves the field, and the default FFFFFF has become 00FFFF, a colour with two names.
    field->selectAll();
    QTest::keyClicks(field, "0");
    QTest::keyClick(field, Qt::Key_Tab);
    const QString facts = window_->ContextHelpText(control("lblBGCOLOR"));
    QVERIFY2(facts.contains("#00FFFF") && facts.contains("Aqua") && facts.contains("Cyan"), qPrintable(facts));
}

void TestContextHelp::f1ShowsTheFocusedControlsTopic()
{
    // Makes sure that the pop-up seen below comes from this key press.
    QVERIFY(!HelpPopup());
    QTest::keyClick(control("txtBGRed"), Qt::Key_F1);
    QTRY_VERIFY(HelpPopup());
    // The pop-up must not take the focus, or the user would lose their place in the window.
    QCOMPARE(QApplication::focusWidget(), control("txtBGRed"));
}

// A screen reader hears the keys from the program's own key presses: Qt's AT-SPI bridge
// watches them application-wide and holds each back until the reader has heard it.
// Orca reads a tool tip that opens only when the last key it heard was F1, so F1 must
// be such a key press, heard before the pop-up opens, and not a shortcut, which Qt
// takes before any key event exists. Held down, F1 repeats into the open pop-up, which
// stays open.
void TestContextHelp::f1IsAKeyPressAScreenReaderHearsFirst()
{
    struct Listener : QObject {
        bool heardBeforeTheTopic = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1 &&
                !HelpPopup())
                heardBeforeTheTopic = true;
            return false;
        }
    } listener;
    qApp->installEventFilter(&listener);
    QTest::keyClick(control("txtBGRed"), Qt::Key_F1);
    qApp->removeEventFilter(&listener);
    QTRY_VERIFY(HelpPopup());
    QVERIFY(listener.heardBeforeTheTopic);

    QTest::simulateEvent(HelpPopup()->windowHandle(), true, Qt::Key_F1, Qt::NoModifier, {}, true);
    QCoreApplication::processEvents();
    QVERIFY2(HelpPopup(), "a repeat of the held F1 closed the pop-up");
}

void TestContextHelp::shiftF1ThenClickShowsTheClickedControlsTopic()
{
    QTest::keyClick(control("txtBGRed"), Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(QWhatsThis::inWhatsThisMode());
    // The facts' searches start with the mode, and the click finds them done.
    window_->factsSearches().WaitUntilDone();
    const std::size_t prepared = window_->factsSearches().kept();
    QVERIFY(prepared > 0);
    // As the window system delivers it: the button comes up over the pop-up by then.
    QWidget *label = control("lblALINK1");
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, label->mapTo(window_.get(), label->rect().center()));
    QTRY_VERIFY(HelpPopup());
    QCOMPARE(window_->factsSearches().kept(), prepared);
    QVERIFY(!QWhatsThis::inWhatsThisMode());
    QCOMPARE(QApplication::focusWidget(), control("txtBGRed"));  // the click did nothing else
}

void TestContextHelp::accessibleNames_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("field") << "txtBGRed" << "Background red";
    QTest::newRow("another field") << "txtALINKGreen" << "Active link green";
    QTest::newRow("list") << "NSCOLORSCombo" << "Background colour name";
    QTest::newRow("another list") << "NSVLINKCOLORSCombo" << "Visited link colour name";
    // The "/edit" ending is not part of an object name. The test cuts it off and takes the line
    // edit inside the list, which is a separate widget and needs a name of its own.
    QTest::newRow("list's edit field") << "NSTEXTCOLORSCombo/edit" << "Text colour name";
    QTest::newRow("button") << "cmdCopy" << "Copy Code";
    QTest::newRow("swatch") << "lblVLINK1" << "Visited link code 400040";
    // clang-format on
}

void TestContextHelp::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, spoken);
    QWidget *widget =
        name.endsWith("/edit") ? control(name.section('/', 0, 0))->findChild<QLineEdit *>() : control(name);
    // Qt keeps ownership of the interface, so it is not deleted. For a null widget the result is
    // null, which the next check reports.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), spoken);
}

// The role a screen reader announces, and the value it reads (a list's shown row).
void TestContextHelp::accessibleRoles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("value");
    QTest::newRow("main window") << "frmMain" << int(QAccessible::Window) << "";
    // The two lists do differ: the background's shown row is in the singular, the text's in the
    // plural.
    QTest::newRow("background list") << "NSCOLORSCombo" << int(QAccessible::ComboBox) << "Default Colour";
    QTest::newRow("text list") << "NSTEXTCOLORSCombo" << int(QAccessible::ComboBox) << "Default Colours";
    QTest::newRow("About window") << "frmAbout" << int(QAccessible::Dialog) << "";
    QTest::newRow("About picture") << "frmAbout/Picture1" << int(QAccessible::Graphic) << "";
}

void TestContextHelp::accessibleRoles()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, value);
    // Built for every row, including those about the main window, and destroyed when the row ends.
    frmAbout about;
    // The part after the slash names a child of the About window, so "frmAbout/Picture1" looks for
    // Picture1 there.
    QWidget *widget = name == "frmMain"              ? window_.get()
                      : name == "frmAbout"           ? &about
                      : name.startsWith("frmAbout/") ? about.findChild<QWidget *>(name.section('/', 1))
                                                     : control(name);
    QVERIFY(widget);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Value), value);
    if (role == QAccessible::ComboBox)  // not labelled "Colour Names", like the other four
        QVERIFY(accessible->relations(QAccessible::Label).isEmpty());
}

void TestContextHelp::previewDescribesItsColours()
{
    auto *field = qobject_cast<QLineEdit *>(control("txtLINKGreen"));
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    // 128 is 80 in hexadecimal, so the link goes from 0000FF to 0080FF while the other four
    // colours keep their defaults.
    QTest::keyClicks(field, "128");
    QTest::keyClick(field, Qt::Key_Tab);
    const QString expected(
        "Text #000000, link #0080FF, active link #FF0000 and visited link #400040 on background #FFFFFF");
    // Text and link samples alike carry the description of the whole preview, so a reader hears
    // all the colours whichever sample it stops at.
    for (const char *label : {"lblExampleText", "lblExampleLink", "lblExampleText7"})
        QCOMPARE(QAccessible::queryAccessibleInterface(control(label))->text(QAccessible::Description), expected);
}

// Qt's help pop-up is a nameless filler to a screen reader unless the program names it.
void TestContextHelp::helpPopupReadsAsATip()
{
    QTest::keyClick(control("txtBGRed"), Qt::Key_F1);
    QTRY_VERIFY(HelpPopup());
    QAccessibleInterface *popup = QAccessible::queryAccessibleInterface(HelpPopup());
    QCOMPARE(popup->role(), QAccessible::ToolTip);
    const QString spoken = popup->text(QAccessible::Name);
    // The spoken name is the topic as plain text, with the title on its own line. A '<' would mean
    // that the pop-up's markup was being read out.
    QVERIFY2(spoken.startsWith("Red values\n") && spoken.contains("Each field in this column") && !spoken.contains('<'),
             qPrintable(spoken));
}

// The pop-up lays its topic out more cheaply than QTextDocument::adjustSize(), and
// names it from the text it shows: its size, its pixels and its name for a screen
// reader are still those that adjustSize() and the topic's HTML give. Short topics, long
// ones, and the longest facts, of a set of colours in which every pair fails.
void TestContextHelp::helpPopupAsQtLaysTheTopicOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("allFail");
    for (const char *name : {"txtBGRed", "cmdCopy", "frameATT", "lblBGCOLOR1", "lblTEXT1", "lblLINK1", "lblALINK1",
                             "lblExampleText", "lblExampleLink"}) {
        QTest::newRow(name) << QString(name) << false;
        QTest::newRow(qPrintable(QString(name) + " (every pair fails)")) << QString(name) << true;
    }
}

void TestContextHelp::helpPopupAsQtLaysTheTopicOut()
{
    QFETCH(QString, name);
    QFETCH(bool, allFail);
    if (allFail) {
        const std::pair<const char *, std::array<int, 3>> colours[] = {{"BG", {246, 120, 209}},
                                                                       {"TEXT", {214, 144, 112}},
                                                                       {"LINK", {5, 113, 167}},
                                                                       {"ALINK", {130, 22, 132}},
                                                                       {"VLINK", {124, 84, 124}}};
        for (const auto &[attribute, rgb] : colours)
            for (int i = 0; i < 3; ++i) {
                auto *field = window_.control<QLineEdit>(
                    QString("txt%1%2").arg(attribute, std::array{"Red", "Green", "Blue"}[i]));
                field->setFocus(Qt::TabFocusReason);
                field->selectAll();
                QTest::keyClicks(field, QString::number(rgb[i]));
                QTest::keyClick(field, Qt::Key_Tab);
            }
        QVERIFY(window_->ContextHelpText(control("lblBGCOLOR1")).contains("#F678D1"));
    }
    QWidget *shown = control(name);
    const QString topic = window_->ContextHelpText(shown);
    huewright::ShowHelpTopic(topic, shown);
    QTRY_VERIFY(HelpPopup());
    QWidget *popup = HelpPopup();

    QTextDocument expected;
    expected.setUndoRedoEnabled(false);
    expected.setDefaultFont(QApplication::font(popup));
    expected.setHtml(topic);
    expected.adjustSize();
    // The box's room around the text: 12 and 8 pixels each side, and 6 for its shadow.
    QCOMPARE(popup->size(), expected.size().toSize() + QSize(2 * 12 + 6, 2 * 8 + 6));

    const QRect textArea = popup->rect().adjusted(12, 8, -12, -8);
    QImage drawn(textArea.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(popup->palette().toolTipBase().color());
    {
        QPainter painter(&drawn);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = popup->palette();
        context.palette.setBrush(QPalette::Text, popup->palette().toolTipText());
        expected.documentLayout()->draw(&painter, context);
    }
    const QImage shownPixels = popup->grab(textArea).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY2(shownPixels == drawn, qPrintable(name));

    QCOMPARE(QAccessible::queryAccessibleInterface(popup)->text(QAccessible::Name),
             QTextDocumentFragment::fromHtml(topic).toPlainText());
}

// Centred below the control where the screen has room, above it where it has not, and
// never past the screen's edge.
void TestContextHelp::helpPopupPlacement_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::Edge>("windowAt");  // the screen edge the window is moved to; none for Qt::TopEdge
    QTest::addColumn<QString>("where");
    QTest::newRow("below a field") << "txtBGRed" << Qt::TopEdge << "below";
    QTest::newRow("above Quit at the bottom of the screen") << "cmdQuit" << Qt::BottomEdge << "above";
    QTest::newRow("a list at the right edge of the screen") << "NSCOLORSCombo" << Qt::RightEdge << "right";
}

void TestContextHelp::helpPopupPlacement()
{
    QFETCH(QString, name);
    QFETCH(Qt::Edge, windowAt);
    QFETCH(QString, where);
    const QRect screen = window_->screen()->geometry();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. On a screen 600 high,
    // bottom() is 599, and a frame 400 high goes to y = 200 and ends exactly on row 599. The right
    // edge works the same way.
    if (windowAt == Qt::BottomEdge)
        window_->move(window_->x(), screen.bottom() + 1 - window_->frameGeometry().height());
    else if (windowAt == Qt::RightEdge)
        window_->move(screen.right() + 1 - window_->frameGeometry().width(), window_->y());
    QWidget *shown = control(name);
    shown->setFocus(Qt::TabFocusReason);
    QTest::keyClick(shown, Qt::Key_F1);
    QTRY_VERIFY(HelpPopup());
    // Where the pop-up was put: its frame's corner (the offscreen platform gives even a
    // pop-up a frame).
    const QMargins frame = HelpPopup()->windowHandle()->frameMargins();
    // geometry() leaves the frame out, so its margins are taken off to get the corner that was
    // asked for: contents at 102,120 with margins of 2 and 20 mean a corner at 100,100.
    const QRect popup(HelpPopup()->geometry().topLeft() - QPoint(frame.left(), frame.top()), HelpPopup()->size());
    const QRect beside(shown->mapToGlobal(QPoint(0, 0)), shown->size());
    const auto report = [&] {
        return QString("pop-up %1,%2 %3x%4 for control %5,%6 %7x%8 on screen %9x%10")
            .arg(popup.x())
            .arg(popup.y())
            .arg(popup.width())
            .arg(popup.height())
            .arg(beside.x())
            .arg(beside.y())
            .arg(beside.width())
            .arg(beside.height())
            .arg(screen.width())
            .arg(screen.height());
    };
    // Holds for every placement, and comes first because a pop-up partly off the screen is wrong
    // whatever its distance from the control.
    QVERIFY2(screen.contains(popup), qPrintable(report()));
    if (where == "below") {
        // bottom() is the control's last row, so + 5 leaves four rows free: a control on rows 100
        // to 119 has its pop-up start at 124. Centres may differ by 1 because whole pixels cannot
        // halve both an odd and an even width.
        QVERIFY2(popup.top() == beside.bottom() + 5 && qAbs(popup.center().x() - beside.center().x()) <= 1,
                 qPrintable(report()));
    } else if (where == "above") {
        // Above, the gap is two rows: for a control starting at row 100 the pop-up ends at 97.
        QVERIFY2(popup.bottom() == beside.top() - 3 && qAbs(popup.center().x() - beside.center().x()) <= 1,
                 qPrintable(report()));
    } else {
        // Centring would run past the screen here, so the right edges are lined up instead; the
        // distance below is unchanged.
        QVERIFY2(popup.right() == beside.right() && popup.top() == beside.bottom() + 5, qPrintable(report()));
    }
}

// The first key or click closes the pop-up and goes no further (a key to the field, a
// click to the button), except that a click on the pop-up closes it as the button comes
// up. What the user then does reaches the window again.
void TestContextHelp::firstKeyOrClickClosesThePopup_data()
{
    QTest::addColumn<int>("key");          // 0 for a click
    QTest::addColumn<bool>("onThePopup");  // where the click goes: the pop-up, else Quit
    QTest::newRow("a digit") << int(Qt::Key_5) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    // A modifier pressed by itself counts as a first key too.
    QTest::newRow("Alt alone") << int(Qt::Key_Alt) << false;
    QTest::newRow("a click on Quit") << 0 << false;
    QTest::newRow("a click on the pop-up") << 0 << true;
}

void TestContextHelp::firstKeyOrClickClosesThePopup()
{
    QFETCH(int, key);
    QFETCH(bool, onThePopup);
    auto *field = qobject_cast<QLineEdit *>(control("txtBGRed"));
    auto *quit = qobject_cast<QPushButton *>(control("cmdQuit"));
    // Counts presses of Quit, to show that a click on it was used up by closing the pop-up.
    QSignalSpy quitClicked(quit, &QPushButton::clicked);
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_F1);
    QTRY_VERIFY(HelpPopup());
    // Keys and clicks as the window system delivers them, to whichever window holds the
    // keyboard or lies under the pointer.
    QWindow *popup = HelpPopup()->windowHandle();
    if (key != 0) {
        QTest::keyClick(popup, Qt::Key(key));
    } else if (onThePopup) {
        // Press and release are sent apart so that the pop-up can be checked between them. It has
        // to outlive the press, or the release would go to whatever lies beneath.
        QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY2(HelpPopup(), "closed as the button went down");
        QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(10, 10));
    } else {
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {},
                          quit->mapTo(window_.get(), quit->rect().center()));
    }
    QTRY_VERIFY(!HelpPopup());
    // A 5 that leaked through would have changed the field, so the untouched 255 shows that the
    // key stopped at the pop-up.
    QCOMPARE(field->text(), QString("255"));
    QCOMPARE(quitClicked.count(), 0);
    // The next key does arrive: the 4 goes in after 255, making 2554.
    QTest::keyClick(field, Qt::Key_4);
    QCOMPARE(field->text(), QString("2554"));
}

// An access key acts with the pop-up open, from the one press: Alt alone leaves the
// pop-up open (it holds the keyboard until the letter comes), and Alt and the letter
// close it and act. Were Alt's press to close it, a letter already sent to it would be
// lost.
void TestContextHelp::accessKeyActsFromThePopup()
{
    auto *field = qobject_cast<QLineEdit *>(control("txtBGRed"));
    auto *reset = qobject_cast<QPushButton *>(control("cmdDefault"));
    QVERIFY(field && reset);
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClicks(field, "7");
    QTest::keyClick(field, Qt::Key_F1);
    QTRY_VERIFY(HelpPopup());
    QWindow *popup = HelpPopup()->windowHandle();
    QTest::keyPress(popup, Qt::Key_Alt, Qt::AltModifier);
    QVERIFY2(HelpPopup(), "closed by Alt alone");
    QTest::keyPress(popup, Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(!HelpPopup());
    QCOMPARE(QApplication::focusWidget(), reset);
    QCOMPARE(field->text(), QString("255"));
    QTest::keyRelease(window_->windowHandle(), Qt::Key_D, Qt::AltModifier);
    QTest::keyRelease(window_->windowHandle(), Qt::Key_Alt);
}

void TestContextHelp::identity()
{
    // Name and version are properties of the application object, which the test's own main
    // function creates here, so they have to be set before they are read.
    huewright::IdentifyApplication();
    QCOMPARE(QApplication::applicationName(), QString("Huewright"));
    QCOMPARE(QApplication::applicationVersion(), QString(huewright::kApplicationVersion));
    QVERIFY(!window_->windowIcon().isNull());
    // The icon is expected in exactly one size, so adding another picture to it means changing
    // this list.
    QCOMPARE(huewright::ProgramIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
}

// Creates the QApplication before the test object, as the window and its widgets need one.
QTEST_MAIN(TestContextHelp)
#include "tst_context_help.moc"
