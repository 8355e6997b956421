// The fields' and the lists' edit fields' text interface as any process on the
// accessibility bus may call it: offsets and lengths from the whole range of an int,
// taken as a native text field takes them, and edits that go the way a paste goes (the
// fold of a long text, the commit when the focus leaves). A table of exact outcomes,
// then every method over a sweep of hostile offsets, which the sanitized build runs
// under AddressSanitizer and UndefinedBehaviorSanitizer.

#include "accessibility_bus.h"
#include "channel_field.h"
#include "frm_main.h"
#include "start_up_style.h"

#include "main_window_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <climits>

namespace {

constexpr int kMin = INT_MIN;
constexpr int kMax = INT_MAX;

enum class Call {
    Text,
    InsertText,
    DeleteText,
    ReplaceText,
    SetCursorPosition,
    SetSelection,
    AddSelection,
    ScrollToSubstring,
};

using huewright::ChannelField;
using huewright::TextCopy;

}  // namespace

Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(TextCopy)

class TestHostileText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { huewright::UseProgramStyle(); }
    void init() { QVERIFY(window_.open(huewright::testing::MainWindowFixture::Wait::Active)); }
    void cleanup() { window_.close(); }

    void callsAreClamped_data();
    void callsAreClamped();
    void aLongInsertIsFolded();
    void anInsertIntoAFoldGoesIntoTheWholeText();
    void anEditIsCommittedWhenTheFocusLeaves();
    void anEditCommitsTheFieldItTakesTheFocusFrom();
#ifndef _WIN32
    void copiesAndCutsKeepTheWholeText_data();
    void copiesAndCutsKeepTheWholeText();
    void aCutFoldComesBackWholeByUndo();
#endif
    void everyMethodTakesAnyOffset_data();
    void everyMethodTakesAnyOffset();
#ifndef _WIN32
    void busCallsAreClampedBeforeQtsBridge_data();
    void busCallsAreClampedBeforeQtsBridge();
#endif

private:
    QLineEdit *edit(const QString &name) const
    {
        if (auto *field = window_->findChild<QLineEdit *>(name))
            return field;
        return window_.control<QComboBox>(name)->lineEdit();
    }
    static QAccessibleInterface *accessibleOf(QLineEdit *edit) { return QAccessible::queryAccessibleInterface(edit); }
#ifndef _WIN32
    static bool copyOverTheBus(QLineEdit *edit, TextCopy how, int start, int end);
#endif

    huewright::testing::MainWindowFixture window_;
};

// What a line edit holds once a call is done: its whole text (the middle of a fold
// included), the caret and the selection.
static QString Held(QLineEdit *edit)
{
    const auto *field = dynamic_cast<ChannelField *>(edit);
    const QString whole = field ? field->WholeText() : edit->text();
    const QString selected = edit->hasSelectedText()
                                 ? QStringLiteral(" %1..%2").arg(edit->selectionStart()).arg(edit->selectionEnd())
                                 : QString();
    return QStringLiteral("[%1] at %2%3").arg(whole).arg(edit->cursorPosition()).arg(selected);
}

void TestHostileText::callsAreClamped_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("answer");  // what Text answers; empty for the other calls
    QTest::addColumn<QString>("held");

    const auto row = [](const char *name, const char *control, Call call, int start, int end, const char *inserted,
                        const char *answer, const char *held) {
        QTest::addRow("%s", name) << QString(control) << call << start << end << QString(inserted) << QString(answer)
                                  << QString(held);
    };
    // clang-format off
    // Reading: a range is clamped to the text; an end of -1 (or any below 0) is its end.
    row("text, the whole int range", "txtBGRed", Call::Text, kMin, kMax, "", "255", "[255] at 3");
    row("text, reversed", "txtBGRed", Call::Text, kMax, kMin, "", "", "[255] at 3");
    row("text, from before the start", "txtBGRed", Call::Text, -100, 2, "", "25", "[255] at 3");
    row("text, to -1", "txtBGRed", Call::Text, 1, -1, "", "55", "[255] at 3");
    row("text, past the end", "txtBGRed", Call::Text, 4, 10, "", "", "[255] at 3");
    // Inserting: a place outside the text is its end, as in a native field.
    row("insert at the largest int", "txtBGRed", Call::InsertText, kMax, 0, "9", "", "[2559] at 4");
    row("insert at ten million", "txtBGRed", Call::InsertText, 10000000, 0, "9", "", "[2559] at 4");
    row("insert at the smallest int", "txtBGRed", Call::InsertText, kMin, 0, "9", "", "[2559] at 4");
    row("insert at -1", "txtBGRed", Call::InsertText, -1, 0, "9", "", "[2559] at 4");
    row("insert inside", "txtBGRed", Call::InsertText, 1, 0, "9", "", "[2955] at 2");
    row("insert nothing", "txtBGRed", Call::InsertText, 1, 0, "", "", "[255] at 3");
    row("insert into a list", "NSCOLORSCombo", Call::InsertText, kMax, 0, "x", "", "[Default Colourx] at 15");
    // Deleting and replacing: the range clamped as for reading.
    row("delete the whole int range", "txtBGRed", Call::DeleteText, kMin, kMax, "", "", "[] at 0");
    row("delete from -100", "txtBGRed", Call::DeleteText, -100, 2, "", "", "[5] at 0");
    row("delete reversed", "txtBGRed", Call::DeleteText, kMax, kMin, "", "", "[255] at 3");
    row("delete backwards", "txtBGRed", Call::DeleteText, 2, 1, "", "", "[255] at 3");
    row("delete to -1", "txtBGRed", Call::DeleteText, 1, -1, "", "", "[2] at 1");
    row("delete in a list", "NSCOLORSCombo", Call::DeleteText, kMin, 7, "", "", "[ Colour] at 0");
    row("replace the whole int range", "txtBGRed", Call::ReplaceText, kMin, kMax, "7", "", "[7] at 1");
    row("replace past the end", "txtBGRed", Call::ReplaceText, kMax, kMax, "7", "", "[2557] at 4");
    row("replace with nothing", "txtBGRed", Call::ReplaceText, 1, 2, "", "", "[25] at 1");
    // The caret and the selection.
    row("caret at the largest int", "txtBGRed", Call::SetCursorPosition, kMax, 0, "", "", "[255] at 3");
    row("caret at the smallest int", "txtBGRed", Call::SetCursorPosition, kMin, 0, "", "", "[255] at 3");
    row("caret inside", "txtBGRed", Call::SetCursorPosition, 1, 0, "", "", "[255] at 1");
    row("select the whole int range", "txtBGRed", Call::SetSelection, kMin, kMax, "", "", "[255] at 3 0..3");
    row("select reversed", "txtBGRed", Call::SetSelection, kMax, kMin, "", "", "[255] at 3");
    row("add a selection from -5", "txtBGRed", Call::AddSelection, -5, 2, "", "", "[255] at 2 0..2");
    row("scroll to the whole int range", "txtBGRed", Call::ScrollToSubstring, kMin, kMax, "", "", "[255] at 0");
    // clang-format on
}

void TestHostileText::callsAreClamped()
{
    QFETCH(QString, control);
    QFETCH(Call, call);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, inserted);
    QFETCH(QString, answer);
    QFETCH(QString, held);

    QLineEdit *field = edit(control);
    field->setText(control == "txtBGRed" ? "255" : "Default Colour");
    QAccessibleInterface *accessible = accessibleOf(field);
    QVERIFY(accessible && accessible->textInterface() && accessible->editableTextInterface());
    QAccessibleTextInterface *text = accessible->textInterface();
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    QString answered;
    switch (call) {
    case Call::Text:
        answered = text->text(start, end);
        break;
    case Call::InsertText:
        editable->insertText(start, inserted);
        break;
    case Call::DeleteText:
        editable->deleteText(start, end);
        break;
    case Call::ReplaceText:
        editable->replaceText(start, end, inserted);
        break;
    case Call::SetCursorPosition:
        text->setCursorPosition(start);
        break;
    case Call::SetSelection:
        text->setSelection(0, start, end);
        break;
    case Call::AddSelection:
        text->addSelection(start, end);
        break;
    case Call::ScrollToSubstring:
        text->scrollToSubstring(start, end);
        break;
    }
    QCOMPARE(answered, answer);
    QCOMPARE(Held(field), held);
}

// A long text inserted through the interface is folded, as a long paste is.
void TestHostileText::aLongInsertIsFolded()
{
    auto *field = window_.control<ChannelField>("txtBGRed");
    QAccessibleEditableTextInterface *editable = accessibleOf(field)->editableTextInterface();
    const QString zeros(10'000'000, u'0');
    editable->insertText(0, zeros);
    QCOMPARE(field->WholeText().size(), zeros.size() + 3);
    QVERIFY(field->WholeText().endsWith("0255"));
    const QString whole = zeros + "255";
    QCOMPARE(field->text(),
             whole.left(ChannelField::kShownEach) + ChannelField::kFold + whole.right(ChannelField::kShownEach));
    QCOMPARE(accessibleOf(field)->textInterface()->characterCount(), 2 * ChannelField::kShownEach + 1);
}

// Places in a folded field are places in what it shows; the fold stands for the middle.
void TestHostileText::anInsertIntoAFoldGoesIntoTheWholeText()
{
    auto *field = window_.control<ChannelField>("txtBGGreen");
    field->setFocus();  // so that the text set is not put back by leaving another field
    const QString whole = QString(5000, u'0') + "17";
    field->SetWholeText(whole);
    QAccessibleEditableTextInterface *editable = accessibleOf(field)->editableTextInterface();
    editable->insertText(kMax, "9");
    QCOMPARE(field->WholeText(), whole + "9");
    editable->insertText(kMin, "1");
    QCOMPARE(field->WholeText(), whole + "91");
    editable->deleteText(ChannelField::kShownEach, ChannelField::kShownEach + 1);  // the fold, so the middle
    QCOMPARE(field->WholeText(),
             whole.left(ChannelField::kShownEach) + whole.right(ChannelField::kShownEach - 2) + "91");
}

// As typed text: nothing follows the edit until the focus leaves the field.
void TestHostileText::anEditIsCommittedWhenTheFocusLeaves()
{
    auto *field = window_.control<ChannelField>("txtBGBlue");
    const auto *swatch = window_.control<QLabel>("lblBGCOLOR1");
    QCOMPARE(swatch->text(), QString("FFFFFF"));
    accessibleOf(field)->editableTextInterface()->replaceText(kMin, kMax, "0");
    QCOMPARE(field->text(), QString("0"));
    QVERIFY(field->hasFocus());
    QCOMPARE(swatch->text(), QString("FFFFFF"));
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(swatch->text(), QString("FFFF00"));
}

// The focus comes to the field edited, so the field it leaves is committed, as a click
// into the field edited would commit it.
void TestHostileText::anEditCommitsTheFieldItTakesTheFocusFrom()
{
    auto *red = window_.control<ChannelField>("txtBGRed");
    auto *green = window_.control<ChannelField>("txtBGGreen");
    QVERIFY(red->hasFocus());
    red->selectAll();
    QTest::keyClicks(red, "100");
    accessibleOf(green)->editableTextInterface()->insertText(kMax, "0");
    QVERIFY(green->hasFocus());
    QCOMPARE(window_.control<QLabel>("lblBGCOLOR1")->text(), QString("64FFFF"));
    QCOMPARE(green->text(), QString("2550"));
    QTest::keyClick(green, Qt::Key_Tab);
    QCOMPARE(green->text(), QString("255"));
}

#ifndef _WIN32
// A call to CopyText or CutText as it comes from the bus: the program's answer, or where
// it gives none, the answer of Qt's bridge, which copies the text interface's text of the
// range and then, for a cut, deletes the range.
bool TestHostileText::copyOverTheBus(QLineEdit *edit, TextCopy how, int start, int end)
{
    QAccessibleInterface *accessible = accessibleOf(edit);
    const QString member = how == TextCopy::Copy ? "CopyText" : "CutText";
    if (const std::optional<bool> answer =
            huewright::CopiedText("org.a11y.atspi.EditableText", member, {start, end}, accessible))
        return *answer;
    QGuiApplication::clipboard()->setText(accessible->textInterface()->text(start, end));
    if (how == TextCopy::Cut)
        accessible->editableTextInterface()->deleteText(start, end);
    return true;
}

// A text of 5 004 characters, which a field folds: 32 shown, the fold, 32 shown.
static QString Long() { return "12" + QString(5000, u'0') + "89"; }
// Where a place in what the field shows of Long() is in Long() itself.
static int InLong(int shown) { return shown <= ChannelField::kShownEach ? shown : shown + 5004 - 65; }

void TestHostileText::copiesAndCutsKeepTheWholeText_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<TextCopy>("how");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("copied");  // what the clipboard holds after the call
    QTest::addColumn<QString>("held");    // and the field's whole text

    const auto row = [](const char *name, const char *control, const QString &text, TextCopy how, int start, int end,
                        const QString &copied, const QString &held) {
        QTest::addRow("%s", name) << QString(control) << text << false << how << start << end << true << copied << held;
    };
    const QString whole = Long();
    const auto part = [&whole](int from, int to) { return whole.mid(InLong(from), InLong(to) - InLong(from)); };
    const auto without = [&whole](int from, int to) {
        return QString(whole).remove(InLong(from), InLong(to) - InLong(from));
    };
    constexpr TextCopy copy = TextCopy::Copy;
    constexpr TextCopy cut = TextCopy::Cut;
    // clang-format off
    // A folded field: the shown text has 65 characters, the fold at 32.
    row("copy a folded field, the whole int range", "txtBGGreen", whole, copy, kMin, kMax, whole, whole);
    row("copy across the fold", "txtBGGreen", whole, copy, 30, 35, part(30, 35), whole);
    row("copy the fold alone", "txtBGGreen", whole, copy, 32, 33, part(32, 33), whole);
    row("copy before the fold, from -100", "txtBGGreen", whole, copy, -100, 2, "12", whole);
    row("copy after the fold, to -1", "txtBGGreen", whole, copy, 63, -1, "89", whole);
    row("copy reversed", "txtBGGreen", whole, copy, kMax, kMin, "", whole);
    row("cut a folded field, the whole int range", "txtBGGreen", whole, cut, kMin, kMax, whole, "");
    row("cut across the fold", "txtBGGreen", whole, cut, 30, 35, part(30, 35), without(30, 35));
    row("cut the fold to the end", "txtBGGreen", whole, cut, 32, 10'000'000, part(32, 65), without(32, 65));
    row("cut beside the fold", "txtBGGreen", whole, cut, 0, 2, "12", without(0, 2));
    row("cut nothing", "txtBGGreen", whole, cut, 5, 5, "", whole);
    // A field that is not folded, and the lists' edit fields.
    row("copy a value, the whole int range", "txtBGRed", "255", copy, kMin, kMax, "255", "255");
    row("cut a value to -1", "txtBGRed", "255", cut, 1, -1, "55", "2");
    row("cut a value, reversed", "txtBGRed", "255", cut, 2, 1, "", "255");
    row("copy a list's row", "NSCOLORSCombo", "Default Colour", copy, -5, 7, "Default", "Default Colour");
    row("cut a list's row", "NSCOLORSCombo", "Default Colour", cut, 7, kMax, " Colour", "Default");
    row("copy across a list's fold", "NSALINKCOLORSCombo", whole, copy, 0, 40, part(0, 40), whole);
    row("cut across a list's fold", "NSALINKCOLORSCombo", whole, cut, 20, 50, part(20, 50), without(20, 50));
    // clang-format on
    // A field that cannot be edited copies, but cuts nothing.
    QTest::addRow("copy a field that cannot be edited")
        << "txtBGGreen" << whole << true << copy << kMin << kMax << true << whole << whole;
    QTest::addRow("cut a field that cannot be edited")
        << "txtBGGreen" << whole << true << cut << kMin << kMax << false << "before" << whole;
}

void TestHostileText::copiesAndCutsKeepTheWholeText()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(bool, readOnly);
    QFETCH(TextCopy, how);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(bool, answer);
    QFETCH(QString, copied);
    QFETCH(QString, held);

    auto *field = dynamic_cast<ChannelField *>(edit(control));
    QVERIFY(field);
    field->setFocus();  // so that the text set is not put back by leaving another field
    field->SetWholeText(text);
    field->setReadOnly(readOnly);
    QGuiApplication::clipboard()->setText("before");
    QCOMPARE(copyOverTheBus(field, how, start, end), answer);
    const QString onClipboard = QGuiApplication::clipboard()->text();
    QVERIFY2(onClipboard == copied, qPrintable(QStringLiteral("%1 characters on the clipboard, %2 expected: [%3]")
                                                   .arg(onClipboard.size())
                                                   .arg(copied.size())
                                                   .arg(onClipboard.left(80))));
    QVERIFY2(
        field->WholeText() == held,
        qPrintable(QStringLiteral("%1 characters held, %2 expected").arg(field->WholeText().size()).arg(held.size())));
}

// A cut through the fold is undone as one by Ctrl+X is: the whole text comes back.
void TestHostileText::aCutFoldComesBackWholeByUndo()
{
    auto *field = window_.control<ChannelField>("txtBGBlue");
    field->setFocus();
    field->SetWholeText(Long());
    QVERIFY(copyOverTheBus(field, TextCopy::Cut, 30, 35));
    QCOMPARE(field->WholeText().size(), Long().size() - (InLong(35) - 30));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field->WholeText(), Long());
    QVERIFY(copyOverTheBus(field, TextCopy::Copy, kMin, kMax));
    QCOMPARE(QGuiApplication::clipboard()->text(), Long());
}
#endif

void TestHostileText::everyMethodTakesAnyOffset_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addRow("a channel value") << "txtBGRed"
                                     << "255";
    QTest::addRow("an empty field") << "txtTEXTGreen"
                                    << "";
    QTest::addRow("a folded field") << "txtLINKBlue" << QString(5000, u'0') + "17";
    QTest::addRow("a list's row") << "NSVLINKCOLORSCombo"
                                  << "Default Colours";
}

// Every method of the interfaces, with every pair of offsets from a set that holds both
// ends of an int, the edges of the text and beyond: each answer lies in the text, and
// each edit keeps the text whole but for the range it names.
void TestHostileText::everyMethodTakesAnyOffset()
{
    QFETCH(QString, control);
    QFETCH(QString, text);

    QLineEdit *field = edit(control);
    auto *channel = dynamic_cast<ChannelField *>(field);
    const auto reset = [&] {
        if (channel)
            channel->SetWholeText(text);
        else
            field->setText(text);
    };
    const auto whole = [&] { return channel ? channel->WholeText() : field->text(); };
    field->setFocus();  // so that the text set is not put back by leaving another field
    reset();
    QAccessibleInterface *accessible = accessibleOf(field);
    QAccessibleTextInterface *iface = accessible->textInterface();
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    const int length = iface->characterCount();
    const QString shown = field->text();
    QCOMPARE(length, shown.size());
    const QList<int> offsets{kMin,       kMin + 1, -100,       -2,         -1,       0,   1,
                             length - 1, length,   length + 1, 10'000'000, kMax - 1, kMax};
    const auto inText = [length](int at) { return 0 <= at && at <= length; };

    for (int a : offsets) {
        const QString where = QStringLiteral("at %1").arg(a);
        for (auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                              QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary}) {
            for (auto ask : {&QAccessibleTextInterface::textAtOffset, &QAccessibleTextInterface::textBeforeOffset,
                             &QAccessibleTextInterface::textAfterOffset}) {
                int start = -2;
                int end = -2;
                const QString piece = (iface->*ask)(a, boundary, &start, &end);
                QVERIFY2(start == -1 ? piece.isEmpty() && end == -1 : piece == shown.mid(start, end - start),
                         qPrintable(where));
            }
        }
        int start = -2;
        int end = -2;
        QCOMPARE(iface->attributes(a, &start, &end), QString());
        QVERIFY2(inText(a) ? start == 0 && end == length : start == -1 && end == -1, qPrintable(where));
        QVERIFY2(inText(a) || iface->characterRect(a).isNull(), qPrintable(where));
        iface->selection(a, &start, &end);
        QVERIFY2(start == -1 && end == -1, qPrintable(where));
        iface->removeSelection(a);
        QVERIFY2(!accessible->child(a), qPrintable(where));  // a line edit has no children

        iface->setCursorPosition(a);
        QVERIFY2(inText(iface->cursorPosition()), qPrintable(where));
        const QPoint far(a, a);
        QVERIFY2(inText(iface->offsetAtPoint(far)), qPrintable(where));

        editable->insertText(a, "9");
        QCOMPARE(whole().size(), text.size() + 1);
        QCOMPARE(QString(whole()).remove(u'9'), QString(text).remove(u'9'));
        QVERIFY(field->text().size() <= ChannelField::kShownAtMost);
        reset();

        for (int b : offsets) {
            const QString range = QStringLiteral("from %1 to %2").arg(a).arg(b);
            QVERIFY2(shown.contains(iface->text(a, b)), qPrintable(range));

            iface->setSelection(0, a, b);
            iface->selection(0, &start, &end);
            QVERIFY2(start == -1 ? end == -1 : 0 <= start && start < end && end <= length, qPrintable(range));
            QCOMPARE(iface->selectionCount(), start == -1 ? 0 : 1);
            iface->addSelection(b, a);
            iface->scrollToSubstring(a, b);
            QVERIFY2(inText(iface->cursorPosition()), qPrintable(range));

            editable->deleteText(a, b);
            QVERIFY2(whole().size() <= text.size(), qPrintable(range));
            reset();
            editable->replaceText(a, b, "x");
            QVERIFY2(whole().size() <= text.size() + 1 && whole().count(u'x') == text.count(u'x') + 1,
                     qPrintable(range));
            reset();
#ifndef _WIN32
            // A copy takes a piece of the whole text; a cut takes out what it copies.
            QVERIFY2(copyOverTheBus(field, TextCopy::Copy, a, b) && text.contains(QGuiApplication::clipboard()->text()),
                     qPrintable(range));
            QVERIFY2(copyOverTheBus(field, TextCopy::Cut, a, b) &&
                         whole().size() + QGuiApplication::clipboard()->text().size() == text.size(),
                     qPrintable(range));
            reset();
#endif
        }
    }
    // What a widget's account adds to the text: a child at any point, its actions.
    QVERIFY(!accessible->childAt(kMax, kMin));
    QVERIFY(!accessible->childAt(kMin, kMax));
    if (QAccessibleActionInterface *actions = accessible->actionInterface())
        actions->doAction(QStringLiteral("no such action"));
    QCOMPARE(whole(), text);
}

#ifndef _WIN32
// The two calls whose numbers Qt's bridge takes unchecked before the interface sees them.
void TestHostileText::busCallsAreClampedBeforeQtsBridge_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QVariantList>("clamped");

    const QString text = "org.a11y.atspi.Text";
    const QString editable = "org.a11y.atspi.EditableText";
    const auto row = [](const char *name, const QString &interface, const char *member, const QVariantList &arguments,
                        const QVariantList &clamped) {
        QTest::addRow("%s", name) << interface << QString(member) << arguments << clamped;
    };
    // In a text of three characters.
    // clang-format off
    row("extents of the whole int range", text, "GetRangeExtents", {kMin, kMax, 0u}, {0, 3, 0u});
    row("extents, reversed", text, "GetRangeExtents", {kMax, kMin, 1u}, {3, 3, 1u});
    row("extents to -1", text, "GetRangeExtents", {1, -1, 0u}, {1, 3, 0u});
    row("extents inside", text, "GetRangeExtents", {0, 2, 0u}, {0, 2, 0u});
    row("insert with the largest length", editable, "InsertText", {0, "7", kMax}, {0, "7", 1});
    row("insert with a length of -1", editable, "InsertText", {0, "7", -1}, {0, "7", 1});
    row("insert with the smallest length", editable, "InsertText", {0, "78", kMin}, {0, "78", 2});
    row("insert a part", editable, "InsertText", {kMax, "78", 1}, {kMax, "78", 1});
    row("reading is the interface's", text, "GetText", {kMin, kMax}, {kMin, kMax});
    row("another interface", "org.a11y.atspi.Component", "GetRangeExtents", {kMin, kMax, 0u}, {kMin, kMax, 0u});
    row("too few numbers", text, "GetRangeExtents", {kMin}, {kMin});
    // clang-format on
}

void TestHostileText::busCallsAreClampedBeforeQtsBridge()
{
    QFETCH(QString, interface);
    QFETCH(QString, member);
    QFETCH(QVariantList, arguments);
    QFETCH(QVariantList, clamped);
    QCOMPARE(huewright::ClampedArguments(interface, member, arguments, 3), clamped);
}
#endif

QTEST_MAIN(TestHostileText)
#include "tst_hostile_text.moc"
