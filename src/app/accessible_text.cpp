#include "accessible_text.h"

#include "accessibility_bus.h"
#include "channel_field.h"

#include <QAccessibleWidget>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace huewright {
namespace {

// Where each item of the boundary type begins, in order; none in an empty text.
std::vector<int> ItemStarts(const QString &text, QAccessible::TextBoundaryType boundary)
{
    std::vector<int> starts;
    if (text.isEmpty())
        return starts;
    // The first item starts at 0 whatever stands there, so spaces before the first word form an
    // item. TextItem relies on this: an offset in the text has a start at or before it.
    starts.push_back(0);
    QTextBoundaryFinder::BoundaryType type = QTextBoundaryFinder::Grapheme;
    switch (boundary) {
    case QAccessible::CharBoundary:
        type = QTextBoundaryFinder::Grapheme;
        break;
    case QAccessible::WordBoundary:
        type = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        type = QTextBoundaryFinder::Sentence;
        break;
    // One start at 0 and no more makes the whole text a single item.
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::NoBoundary:
        return starts;
    }
    // For words, "ab, cd" has a boundary at 2, where "ab" ends, but only 4 is also a start, giving
    // 0 and 4: the comma and space belong to the first word.
    QTextBoundaryFinder finder(type, text);
    // Each step moves forward; past the last boundary the finder answers -1.
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary()) {
        // A word boundary is also where a word ends; only where one begins does an item.
        if (type != QTextBoundaryFinder::Word || finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem))
            starts.push_back(int(at));
    }
    return starts;
}

// The places and ranges that a caller on the accessibility bus names are clamped to the
// text as a native text field clamps them: a place before the start or past the end is
// the end (-1 stands for it), a range's end before the start or past the end is the end
// of the text, its start below 0 is the start, and a start past the end makes the range
// empty there.
int Place(int offset, int length) { return offset < 0 || offset > length ? length : offset; }

struct Range {
    int start;
    int end;
};

Range Clamped(int start, int end, int length)
{
    const int last = end < 0 || end > length ? length : end;
    return {std::clamp(start, 0, last), last};
}

class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // With several base classes each interface has its own address within the object, so the
        // pointer must be cast to the type asked for before it becomes void.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? shown() : QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = edit()->isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = true;
        return state;
    }

    // Reading.
    QString text(int startOffset, int endOffset) const override
    {
        const QString text = shown();
        const Range range = Clamped(startOffset, endOffset, int(text.size()));
        return text.mid(range.start, range.end - range.start);
    }
    int characterCount() const override { return int(shown().size()); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                             int *endOffset) const override
    {
        return Piece(offset, boundary, Nearby::Before, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                         int *endOffset) const override
    {
        return Piece(offset, boundary, Nearby::At, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                            int *endOffset) const override
    {
        return Piece(offset, boundary, Nearby::After, startOffset, endOffset);
    }
    // The text has no attributes of its own, and is one run from start to end.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        const bool inText = offset >= 0 && offset <= characterCount();
        *startOffset = inText ? 0 : -1;
        *endOffset = inText ? characterCount() : -1;
        return {};
    }

    // The caret and the selection.
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(Place(position, characterCount())); }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        const bool selected = selectionIndex == 0 && edit()->hasSelectedText();
        *startOffset = selected ? edit()->selectionStart() : -1;
        *endOffset = selected ? edit()->selectionEnd() : -1;
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        const Range range = Clamped(startOffset, endOffset, characterCount());
        edit()->setSelection(range.start, range.end - range.start);
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }

    // Places on the screen. A character's left edge is where the caret stands before it;
    // the caret's rectangle, which Qt gives, is centred on the caret.
    QRect characterRect(int offset) const override
    {
        const QString text = shown();
        if (offset < 0 || offset > text.size())
            return {};
        const QFontMetrics metrics(edit()->font());
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int textLeft = caret.center().x() - qRound(CaretX(text, edit()->cursorPosition()));
        const int left = textLeft + qRound(CaretX(text, offset));
        const int width = offset < text.size() ? metrics.horizontalAdvance(text.mid(offset, 1)) : 1;
        return {edit()->mapToGlobal(QPoint(left, caret.top())), QSize(width, caret.height())};
    }
    // A point far off the screen is taken as one just off it, where the arithmetic of
    // mapping it into the field cannot overflow.
    int offsetAtPoint(const QPoint &point) const override
    {
        constexpr int kFarthest = 1 << 20;
        const QPoint near(std::clamp(point.x(), -kFarthest, kFarthest), std::clamp(point.y(), -kFarthest, kFarthest));
        return edit()->cursorPositionAt(edit()->mapFromGlobal(near));
    }
    // A line edit shows a part of a long text by where its caret is.
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        const Range range = Clamped(startIndex, endIndex, characterCount());
        edit()->setCursorPosition(range.end);
        edit()->setCursorPosition(range.start);
    }

    // Editing: as a paste over the range would, through the field's own paste where it
    // has one (which folds a long text), else through the line edit's insert (with its
    // undo step and its length limit). The field takes the focus, as a drop gives it, so
    // that the edit is committed when the focus leaves it, as a typed one is.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString &text) override
    {
        const int at = Place(offset, characterCount());
        replaceText(at, at, text);
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (edit()->isReadOnly())
            return;
        if (const Range asked = Clamped(startOffset, endOffset, characterCount());
            asked.start == asked.end && text.isEmpty())
            return;
        TakeFocus();
        const Range range = Clamped(startOffset, endOffset, characterCount());
        if (auto *field = dynamic_cast<ChannelField *>(edit())) {
            field->ReplaceShown(range.start, range.end, text);
            return;
        }
        edit()->setSelection(range.start, range.end - range.start);
        edit()->insert(text);
    }

    // A copy or a cut of a range, as a screen reader asks for one over the bus: the
    // range clamped as for reading, its whole text (the middle of a fold included) onto
    // the clipboard, as Ctrl+C copies it, and for a cut the range then deleted as Ctrl+X
    // deletes a selection, so that an undo brings back all that went. A field that
    // hides its text copies none, and one that cannot be edited cuts none.
    bool CopyRange(int startOffset, int endOffset, TextCopy how)
    {
        if (edit()->echoMode() != QLineEdit::Normal || (how == TextCopy::Cut && edit()->isReadOnly()))
            return false;
        if (how == TextCopy::Cut)
            TakeFocus();
        const Range range = Clamped(startOffset, endOffset, characterCount());
        const auto *field = dynamic_cast<const ChannelField *>(edit());
        QGuiApplication::clipboard()->setText(field ? field->WholeTextOf(range.start, range.end)
                                                    : edit()->text().mid(range.start, range.end - range.start));
        if (how == TextCopy::Cut && range.start < range.end) {
            edit()->setSelection(range.start, range.end - range.start);
            edit()->del();
        }
        return true;
    }

private:
    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }

    // The field takes the focus before an edit. The field left commits first, which may
    // write this field's text anew.
    void TakeFocus() const
    {
        QWidget *control = edit();  // a list's own field is the list's
        if (auto *list = qobject_cast<QComboBox *>(control->parentWidget()); list && list->lineEdit() == control)
            control = list;
        control->setFocus(Qt::OtherFocusReason);
    }

    // Where the caret stands at a place of the text, from the text's left edge. The
    // text is laid out in one line, as the line edit lays it out, once for each text and
    // font: a screen reader that asks for the place of every character of a range (Qt's
    // bridge does, for the range's place) has the text laid out once, not once a place.
    qreal CaretX(const QString &text, int offset) const
    {
        const QFont font = edit()->font();
        if (!layout_ || layout_->text() != text || layout_->font() != font) {
            layout_ = std::make_unique<QTextLayout>(text, font);
            QTextOption option;
            option.setFlags(QTextOption::IncludeTrailingSpaces);
            layout_->setTextOption(option);
            layout_->beginLayout();
            layout_->createLine();
            layout_->endLayout();
        }
        return layout_->lineCount() > 0 ? layout_->lineAt(0).cursorToX(offset) : 0;
    }
    mutable std::unique_ptr<QTextLayout> layout_;
    // What the field shows: its text, or what stands for it in a field that hides it.
    QString shown() const { return edit()->displayText(); }

    // Writes both offsets in every case; a missing piece leaves them at -1 with an empty string.
    QString Piece(int offset, QAccessible::TextBoundaryType boundary, Nearby which, int *startOffset,
                  int *endOffset) const
    {
        const QString text = shown();
        const TextPiece found = TextItem(text, offset, boundary, which);
        *startOffset = found.start;
        *endOffset = found.end;
        return found.start < 0 ? QString() : text.mid(found.start, found.end - found.start);
    }
};

QAccessibleInterface *LineEditFactory(const QString &className, QObject *object)
{
    // Qt asks first with the object's own class name and then with those of its base classes, so a
    // class derived from QLineEdit gets here too, at its base's turn.
    if (className != QLatin1String("QLineEdit") || !object || !object->isWidgetType())
        return nullptr;
    return new LineEditAccessible(static_cast<QLineEdit *>(object));
}

std::optional<bool> CopyText(QAccessibleInterface *accessible, int start, int end, TextCopy how)
{
    auto *lineEdit = dynamic_cast<LineEditAccessible *>(accessible);
    if (!lineEdit)
        return std::nullopt;
    return lineEdit->CopyRange(start, end, how);
}

}  // namespace

TextPiece TextItem(const QString &text, int offset, QAccessible::TextBoundaryType boundary, Nearby which)
{
    const std::vector<int> starts = ItemStarts(text, boundary);
    const int count = int(starts.size());
    const int length = int(text.size());
    // Turns away an empty text and outside offsets before an index is worked out, as the steps
    // below need at least one start.
    if (count == 0 || offset < 0 || offset > length)
        return {};
    int index = 0;
    // At the end of the text, characters get an index one past the last item: in "255" at offset 3
    // the index is 3, so At finds nothing and Before gives 2 to 3. Elsewhere the last start not
    // after the offset counts: with word starts 0 and 4, offset 5 gives upper_bound 2 and index 1.
    if (offset == length)
        index = boundary == QAccessible::CharBoundary ? count : count - 1;
    else
        index = int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
    // The neighbour is one index away; before the first item or after the last there is none.
    index += which == Nearby::Before ? -1 : which == Nearby::After ? 1 : 0;
    if (index < 0 || index >= count)
        return {};
    // An item ends where the next begins, and the last one at the end of the text, which leaves no
    // gaps.
    return {starts[std::size_t(index)], index + 1 < count ? starts[std::size_t(index) + 1] : length};
}

void UseOwnLineEditAccessibility()
{
    static const bool installed = (QAccessible::installFactory(LineEditFactory), UseTextCopier(CopyText), true);
    Q_UNUSED(installed);
}

}  // namespace huewright
