// The windows as a screen reader reads them, offscreen: the fields' and the lists' edit
// fields' text by character, word, sentence and line at every offset, their one
// attribute run, the lists' drop-down rows and the About window's description. The
// bus end-to-end test (e2e/accessibility.py) reads the same through AT-SPI.

#include "frm_about.h"
#include "frm_main.h"
#include "start_up_style.h"

#include "main_window_fixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

using Boundary = QAccessible::TextBoundaryType;
// Picks which of the three text calls Ask makes, so that one data column can hold it.
enum class Side { Before, At, After };

// What a text interface answers: the text and its start and end offsets.
struct Answer {
    QString text;
    int start;
    int end;
    // QCOMPARE and the checks against kNothing use this. QString treats a null and an empty string
    // as equal, so it makes no difference which of them comes with the offsets -1 and -1.
    friend bool operator==(const Answer &, const Answer &) = default;
};

// Puts the three calls of the interface behind one signature, so that the tests can take the side
// from a data row or ask all three in turn. The interface must not be null; callers check what
// textOf returns first.
Answer Ask(QAccessibleTextInterface *text, Side side, int offset, Boundary boundary)
{
    // The offsets start at -2, which no valid answer contains. A call that leaves them unset then
    // matches neither kNothing nor a range in the text.
    Answer answer{{}, -2, -2};
    switch (side) {
    case Side::Before:
        answer.text = text->textBeforeOffset(offset, boundary, &answer.start, &answer.end);
        break;
    case Side::At:
        answer.text = text->textAtOffset(offset, boundary, &answer.start, &answer.end);
        break;
    case Side::After:
        answer.text = text->textAfterOffset(offset, boundary, &answer.start, &answer.end);
        break;
    }
    return answer;
}

// The answer when there is no such piece: no text and both offsets -1. A piece of the text has a
// start of 0 or more, so the two can't be confused.
const Answer kNothing{{}, -1, -1};

const QList<Boundary> kBoundaries{QAccessible::CharBoundary,     QAccessible::WordBoundary,
                                  QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                                  QAccessible::LineBoundary,     QAccessible::NoBoundary};

}  // namespace

// These let the test data tables carry the types as column values. The macro has to stand at
// global scope, outside the unnamed namespace that holds the types.
Q_DECLARE_METATYPE(Boundary)
Q_DECLARE_METATYPE(Side)
Q_DECLARE_METATYPE(Answer)

namespace QTest {
// QCOMPARE calls this to print both answers when they differ, for example as [255] 0..3. Qt Test
// frees the string with delete[], which is why it is copied with qstrdup.
template <>
char *toString(const Answer &answer)
{
    return qstrdup(qPrintable(QStringLiteral("[%1] %2..%3").arg(answer.text).arg(answer.start).arg(answer.end)));
}
}  // namespace QTest

// Each test function, and each row of its data, gets a window opened by init and closed by
// cleanup, so text set in one case doesn't reach the next. The tests reach a control by its object
// name through edit, and its accessible text through textOf.
class TestScreenReader : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before init opens the first window, so the style is in place when the controls
    // are made.
    void initTestCase() { huewright::UseProgramStyle(); }
    void init();
    void cleanup() { window_.close(); }

    void textPieces_data();
    void textPieces();
    void everyBoundaryAndOffsetAnswers_data();
    void everyBoundaryAndOffsetAnswers();
    void oneAttributeRun_data();
    void oneAttributeRun();
    void charactersOnTheScreen();
    void listsShowTheirDropDownRows();
    void aboutWindowDescriptionHoldsItsText();

private:
    // Looks for a line edit of that name first, then for a list, whose own edit field it returns.
    // Test rows can so name a channel field or a colour list in the same way.
    QLineEdit *edit(const QString &name) const
    {
        if (auto *field = window_->findChild<QLineEdit *>(name))
            return field;
        if (auto *list = window_->findChild<QComboBox *>(name))
            return list->lineEdit();
        // A wrong name is a mistake in the test itself, so the run stops here. qFatal doesn't
        // return, which is why no return statement follows.
        qFatal("no field %s", qPrintable(name));
    }
    // The text interface of a field or of a list's edit field, showing the text.
    QAccessibleTextInterface *textOf(const QString &name, const QString &text) const
    {
        edit(name)->setText(text);
        // Qt keeps and owns the interface, so callers must not delete it. It is null when Qt has
        // none for the widget, and then so is the result.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit(name));
        return accessible ? accessible->textInterface() : nullptr;
    }

    huewright::testing::MainWindowFixture window_;
};

// If the window can't be opened, the failed check makes Qt Test leave out the test function that
// would have used it. Waiting for exposure matters to the tests that ask for places on the screen
// or open a drop-down.
void TestScreenReader::init() { QVERIFY(window_.open(huewright::testing::MainWindowFixture::Wait::Exposed)); }

void TestScreenReader::textPieces_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("offset");
    QTest::addColumn<Boundary>("boundary");
    QTest::addColumn<Answer>("expected");

    // The values have to be of exactly the column's type, so the plain strings are turned into
    // QString here, once for all the rows.
    const auto row = [](const char *name, const char *control, const char *text, Side side, int offset,
                        Boundary boundary, const Answer &expected) {
        QTest::addRow("%s", name) << QString(control) << QString(text) << side << offset << boundary << expected;
    };
    // A channel value: its word, sentence and line are the whole value, at the caret after
    // its last digit too (where a screen reader asks, and where Qt's own answer never came).
    row("word at the end", "txtBGRed", "255", Side::At, 3, QAccessible::WordBoundary, {"255", 0, 3});
    row("word at the start", "txtBGRed", "255", Side::At, 0, QAccessible::WordBoundary, {"255", 0, 3});
    row("sentence at the end", "txtBGRed", "255", Side::At, 3, QAccessible::SentenceBoundary, {"255", 0, 3});
    row("line at the end", "txtBGRed", "255", Side::At, 3, QAccessible::LineBoundary, {"255", 0, 3});
    row("paragraph in the middle", "txtBGRed", "255", Side::At, 1, QAccessible::ParagraphBoundary, {"255", 0, 3});
    row("the whole text", "txtBGRed", "255", Side::At, 2, QAccessible::NoBoundary, {"255", 0, 3});
    // The end, offset 3, counts as part of the word 0..3, so the piece before is looked for ahead
    // of offset 0 and there is none.
    row("no word before the only one", "txtBGRed", "255", Side::Before, 3, QAccessible::WordBoundary, kNothing);
    row("no word after the only one", "txtBGRed", "255", Side::After, 0, QAccessible::WordBoundary, kNothing);
    row("a fraction is one word", "txtBGRed", "12.5", Side::At, 4, QAccessible::WordBoundary, {"12.5", 0, 4});
    // Characters: none at the end, the last one before it.
    row("first character", "txtBGRed", "255", Side::At, 0, QAccessible::CharBoundary, {"2", 0, 1});
    row("last character", "txtBGRed", "255", Side::At, 2, QAccessible::CharBoundary, {"5", 2, 3});
    row("no character at the end", "txtBGRed", "255", Side::At, 3, QAccessible::CharBoundary, kNothing);
    // Differs from the word rows: offset 3 holds no character, so the one before it is the last
    // digit, 2..3.
    row("the last character is before the end", "txtBGRed", "255", Side::Before, 3, QAccessible::CharBoundary,
        {"5", 2, 3});
    row("character after the first", "txtBGRed", "255", Side::After, 0, QAccessible::CharBoundary, {"5", 1, 2});
    row("no character after the last", "txtBGRed", "255", Side::After, 2, QAccessible::CharBoundary, kNothing);
    row("no character before the first", "txtBGRed", "255", Side::Before, 0, QAccessible::CharBoundary, kNothing);
    row("one digit", "txtVLINKGreen", "0", Side::At, 1, QAccessible::WordBoundary, {"0", 0, 1});
    // Nothing in an empty field, and nothing outside the text.
    row("empty field, word", "txtTEXTBlue", "", Side::At, 0, QAccessible::WordBoundary, kNothing);
    row("empty field, character", "txtTEXTBlue", "", Side::At, 0, QAccessible::CharBoundary, kNothing);
    row("empty field, line", "txtTEXTBlue", "", Side::At, 0, QAccessible::LineBoundary, kNothing);
    row("empty field, before", "txtTEXTBlue", "", Side::Before, 0, QAccessible::SentenceBoundary, kNothing);
    // For a text of three characters, 3 is the last offset with an answer, and 4 is already
    // outside.
    row("past the end", "txtBGRed", "255", Side::At, 4, QAccessible::WordBoundary, kNothing);
    row("before the start", "txtBGRed", "255", Side::At, -1, QAccessible::LineBoundary, kNothing);
    // A colour name: each word with the space after it.
    row("first word with its space", "NSTEXTCOLORSCombo", "Default Colours", Side::At, 0, QAccessible::WordBoundary,
        {"Default ", 0, 8});
    // Offset 7 is the space itself. It belongs to the word in front of it, so the piece is still
    // 0..8, and the next word starts at 8.
    row("on the space", "NSTEXTCOLORSCombo", "Default Colours", Side::At, 7, QAccessible::WordBoundary,
        {"Default ", 0, 8});
    row("second word", "NSTEXTCOLORSCombo", "Default Colours", Side::At, 8, QAccessible::WordBoundary,
        {"Colours", 8, 15});
    row("last word at the end", "NSTEXTCOLORSCombo", "Default Colours", Side::At, 15, QAccessible::WordBoundary,
        {"Colours", 8, 15});
    // Offset 15 is the end and counts as in the last word, 8..15. The word before is therefore the
    // first one, not the last.
    row("word before the last, from the end", "NSTEXTCOLORSCombo", "Default Colours", Side::Before, 15,
        QAccessible::WordBoundary, {"Default ", 0, 8});
    row("word after the first", "NSTEXTCOLORSCombo", "Default Colours", Side::After, 3, QAccessible::WordBoundary,
        {"Colours", 8, 15});
    // The asterisk starts no word of its own, so the space and the mark both stay with the name,
    // and the end at 6 still answers with all of it.
    row("the HTML mark goes with its word", "NSCOLORSCombo", "Aqua *", Side::At, 6, QAccessible::WordBoundary,
        {"Aqua *", 0, 6});
    // Spaces ahead of the first word have no word to belong to and form a piece of their own,
    // 0..2.
    row("text before the first word", "NSCOLORSCombo", "  Aqua", Side::At, 1, QAccessible::WordBoundary, {"  ", 0, 2});
    // The space after the full stop goes with the sentence it ends: 0..5 here, and the next
    // sentence starts at 5.
    row("sentence with its space", "NSCOLORSCombo", "Red. Blue", Side::At, 2, QAccessible::SentenceBoundary,
        {"Red. ", 0, 5});
    row("sentence after", "NSCOLORSCombo", "Red. Blue", Side::After, 2, QAccessible::SentenceBoundary, {"Blue", 5, 9});
    // Sentences don't divide a line: the same text that gives two sentences above is one line,
    // 0..9, here asked for at its end.
    row("a name is one line", "NSCOLORSCombo", "Red. Blue", Side::At, 9, QAccessible::LineBoundary,
        {"Red. Blue", 0, 9});
}

void TestScreenReader::textPieces()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(Side, side);
    QFETCH(int, offset);
    QFETCH(Boundary, boundary);
    QFETCH(Answer, expected);

    QAccessibleTextInterface *accessible = textOf(control, text);
    QVERIFY(accessible);
    QCOMPARE(Ask(accessible, side, offset, boundary), expected);
}

// Whatever is asked, an answer: a piece of the text with its true offsets or nothing;
// the piece at an offset holds it (the end is in the last piece, for all but
// characters), and the pieces before and after it are its neighbours.
void TestScreenReader::everyBoundaryAndOffsetAnswers_data()
{
    // clang-format off
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addRow("a channel value") << "txtBGRed" << "255";
    QTest::addRow("one digit") << "txtLINKRed" << "0";
    QTest::addRow("an empty field") << "txtALINKBlue" << "";
    QTest::addRow("not a number") << "txtTEXTGreen" << "12.5 abc, -5!";
    QTest::addRow("a list's row") << "NSVLINKCOLORSCombo" << "Default Colours";
    QTest::addRow("an HTML colour") << "NSLINKCOLORSCombo" << "Aqua *";
    QTest::addRow("typed sentences") << "NSLINKCOLORSCombo" << "Red. Blue?  Green";
    // clang-format on
}

// Checks rules that hold for whatever text is shown, where textPieces checks exact answers. Pieces
// must be non-empty, lie in the text and join without a gap or an overlap.
void TestScreenReader::everyBoundaryAndOffsetAnswers()
{
    QFETCH(QString, control);
    QFETCH(QString, text);

    QAccessibleTextInterface *accessible = textOf(control, text);
    QVERIFY(accessible);
    // Makes sure the control took the text unchanged, since the offsets below are worked out from
    // the text of the row.
    QCOMPARE(accessible->characterCount(), text.size());
    const int length = int(text.size());
    for (Boundary boundary : kBoundaries) {
        // Starts one before the text and stops one past its end, so both kinds of outside offset
        // are asked for as well.
        for (int offset = -1; offset <= length + 1; ++offset) {
            const QString where = QStringLiteral("boundary %1, offset %2").arg(int(boundary)).arg(offset);
            const Answer at = Ask(accessible, Side::At, offset, boundary);
            const Answer before = Ask(accessible, Side::Before, offset, boundary);
            const Answer after = Ask(accessible, Side::After, offset, boundary);
            for (const Answer &answer : {at, before, after}) {
                if (answer == kNothing)
                    continue;
                // The end is exclusive, so a piece of no characters is refused: no piece has to be
                // reported as kNothing.
                QVERIFY2(0 <= answer.start && answer.start < answer.end && answer.end <= length, qPrintable(where));
                QCOMPARE(answer.text, text.mid(answer.start, answer.end - answer.start));
            }
            const bool inText = 0 <= offset && offset < length;
            // The end counts as in the text for words, sentences, paragraphs, lines and the whole.
            // For 255, offset 3 so has a word but no character. In an empty text offset 0 is
            // neither in the text nor at such an end, and the answer must be nothing.
            const bool atEnd = offset == length && length > 0 && boundary != QAccessible::CharBoundary;
            if (!inText && !atEnd) {
                // Only the piece at the offset must be missing here. The one before may exist, as
                // the last character does when asked for from the end.
                QVERIFY2(at == kNothing, qPrintable(where));
                continue;
            }
            // At the end the offset equals the exclusive end of the last piece, so the upper limit
            // is waived. A missing answer there gets through this line but not the next, as its
            // start of -1 is neither 0 nor the end of a piece.
            QVERIFY2(at.start <= offset && (offset < at.end || atEnd), qPrintable(where));
            // In Default Colours at offset 8, the word is 8..15 and the one before is 0..8, so
            // they meet at 8. With no piece before, this one has to start the text.
            QVERIFY2(before == kNothing ? at.start == 0 : before.end == at.start, qPrintable(where));
            // The same at the other side: 8..15 has no word after it, which is right only because
            // 15 is the length.
            QVERIFY2(after == kNothing ? at.end == length : after.start == at.end, qPrintable(where));
        }
    }
}

// One run over the whole text, wherever asked: a screen reader reads a line in runs.
void TestScreenReader::oneAttributeRun_data()
{
    // clang-format off
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addRow("a channel value") << "txtBGRed" << "255";
    QTest::addRow("two digits") << "txtVLINKRed" << "64";
    QTest::addRow("one digit") << "txtVLINKGreen" << "0";
    QTest::addRow("an empty field") << "txtBGBlue" << "";
    QTest::addRow("a list's row") << "NSCOLORSCombo" << "Default Colour";
    // clang-format on
}

void TestScreenReader::oneAttributeRun()
{
    QFETCH(QString, control);
    QFETCH(QString, text);

    QAccessibleTextInterface *accessible = textOf(control, text);
    QVERIFY(accessible);
    // The end is asked for too. An empty field so gets one round, at offset 0, and its run must be
    // 0..0.
    for (int offset = 0; offset <= text.size(); ++offset) {
        int start = -2;
        int end = -2;
        QCOMPARE(accessible->attributes(offset, &start, &end), QString());
        // The extra brackets keep the comma in the template arguments from splitting the macro's
        // arguments. The size is cast to int because both pairs must have the same type.
        QCOMPARE((QPair<int, int>(start, end)), (QPair<int, int>(0, int(text.size()))));
    }
}

// Each character's place lies in the field, left to right, and the offset at that place
// is the character's or the caret's place after it.
void TestScreenReader::charactersOnTheScreen()
{
    QLineEdit *field = edit("txtALINKRed");
    QAccessibleTextInterface *accessible = textOf("txtALINKRed", "1234");
    // characterRect and offsetAtPoint work in screen coordinates, so the field's rectangle is
    // moved there before they are compared.
    const QRect shown(field->mapToGlobal(QPoint(0, 0)), field->size());
    // Starts at the field's edge and then follows the characters, so the first must begin inside
    // the edge and each later one to the right of the one before.
    int left = shown.left();
    for (int offset = 0; offset < 4; ++offset) {
        const QRect place = accessible->characterRect(offset);
        QVERIFY2(shown.contains(place), qPrintable(QString::number(offset)));
        QVERIFY(place.left() > left);
        QVERIFY(place.width() > 0);
        left = place.left();
        const int found = accessible->offsetAtPoint(place.center());
        QVERIFY2(found == offset || found == offset + 1, qPrintable(QStringLiteral("%1 at %2").arg(found).arg(offset)));
    }
    // Offset 4 is the end of the four characters, so 5 is outside the text and has no place.
    QCOMPARE(accessible->characterRect(5), QRect());
}

// A list keeps its name and its row as its value; its drop-down list and the rows in
// it are its children, the drop-down first, the edit field after.
void TestScreenReader::listsShowTheirDropDownRows()
{
    // The drop-down's interface is fetched while the list is closed and used again once it is
    // open, so the rows must be readable in both states.
    auto *list = window_->findChild<QComboBox *>("NSLINKCOLORSCombo");
    list->setCurrentIndex(3);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(list);
    QCOMPARE(accessible->role(), QAccessible::ComboBox);
    QCOMPARE(accessible->text(QAccessible::Name), QString("Link colour name"));
    QCOMPARE(accessible->text(QAccessible::Value), list->itemText(3));
    QCOMPARE(accessible->childCount(), 2);

    QAccessibleInterface *dropDown = accessible->child(0);
    QVERIFY(dropDown);
    QCOMPARE(dropDown->role(), QAccessible::List);
    // A screen reader moves up as well as down, so the parent and the index must lead back to the
    // same place that child() came from.
    QCOMPARE(dropDown->parent(), accessible);
    QCOMPARE(accessible->indexOfChild(dropDown), 0);
    // Row 0 is the default entry and 140 colours follow it, so the last row has the index 140.
    QCOMPARE(dropDown->childCount(), 141);
    QCOMPARE(dropDown->child(0)->text(QAccessible::Name), QString("Default Colours"));
    QCOMPARE(dropDown->child(140)->text(QAccessible::Name), list->itemText(140));

    QAccessibleInterface *field = accessible->child(1);
    QVERIFY(field);
    // This is the same line edit that the text tests reach by the list's name.
    QCOMPARE(field->object(), list->lineEdit());
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(accessible->indexOfChild(field), 1);

    // Open, the drop-down shows and selects the list's row.
    list->showPopup();
    // The popup may take a moment to appear, so this runs the event loop and tries again until it
    // is visible or the time is up.
    QTRY_VERIFY(list->view()->isVisible());
    QVERIFY(dropDown->tableInterface());
    // Checked before the first selected cell is read below, which needs at least one.
    QCOMPARE(dropDown->tableInterface()->selectedCellCount(), 1);
    QCOMPARE(dropDown->tableInterface()->selectedCells().first()->text(QAccessible::Name), list->itemText(3));
    list->hidePopup();
}

void TestScreenReader::aboutWindowDescriptionHoldsItsText()
{
    // The window has a parent but lives on the stack. It is destroyed at the end of this function,
    // before cleanup closes the main window, and so is not deleted a second time by its parent.
    frmAbout about(window_.get());
    const auto *address = about.findChild<QLabel *>("Label3");
    QVERIFY(address);
    // The address line is read from the label, so a change of it needs no change here, while the
    // other three lines are fixed. The order and the single line breaks between them are part of
    // what is compared.
    const QString expected = QStringList{"The Huewright v1.0", "Developed for use with the Tagora only",
                                         address->text(), "Free software under the MIT licence"}
                                 .join(u'\n');
    QCOMPARE(QAccessible::queryAccessibleInterface(&about)->text(QAccessible::Description), expected);
}

QTEST_MAIN(TestScreenReader)
#include "tst_screen_reader.moc"
