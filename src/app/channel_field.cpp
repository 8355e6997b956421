#include "channel_field.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace huewright {

ChannelField::ChannelField(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { FollowEdit(); });
}

QString ChannelField::WholeText() const { return fold_ < 0 ? text() : whole_; }

QString ChannelField::WholeTextOf(qsizetype shownStart, qsizetype shownEnd) const
{
    const qsizetype length = text().size();
    const qsizetype start = std::clamp<qsizetype>(shownStart, 0, length);
    const qsizetype end = std::clamp<qsizetype>(shownEnd, start, length);
    if (fold_ < 0)
        return text().mid(start, end - start);
    return whole_.mid(WholeIndex(start), WholeIndex(end) - WholeIndex(start));
}

void ChannelField::EndEdit() { ForgetLostFold(); }

namespace {

// Once the event that let a long text go has been handled (its copies are gone by then,
// the core's among them), the allocator is asked to give the freed pages back to the
// system, which glibc would otherwise keep for the next large allocation.
void GiveBackMemoryLater(QObject *context)
{
#ifdef __GLIBC__
    QMetaObject::invokeMethod(
        context, [] { malloc_trim(0); }, Qt::QueuedConnection);
#else
    Q_UNUSED(context);
#endif
}

// Makes a context-menu action that triggers one of the line edit's own slots trigger the
// handler in its place. The actions are connected by the slot's name in Qt 6.4, and so
// only disconnected by it; the SIGNAL/SLOT form can go once the oldest Qt the program
// supports connects them by member pointer.
template <typename Slot, typename Handler>
bool Reroute(QAction *action, QLineEdit *edit, const char *slotName, Slot slot, Handler handler)
{
    if (!QObject::disconnect(action, SIGNAL(triggered()), edit, slotName) &&
        !QObject::disconnect(action, &QAction::triggered, edit, slot))
        return false;
    QObject::connect(action, &QAction::triggered, edit, handler);
    return true;
}

}  // namespace

// The whole text goes, and with it the fold.
void ChannelField::DropFold()
{
    if (fold_ < 0)
        return;
    whole_ = shown_ = QString();
    fold_ = -1;
    GiveBackMemoryLater(this);
}

// An edit took the fold away, and the middle with it. Where the line edit can undo that
// edit, its undo would bring back only what was shown, a look-alike of the text: so the
// field keeps the whole text for an undo of its own, and the line edit forgets its steps
// up to here (setting the same text again changes nothing else).
void ChannelField::LoseFold(const QString &now, qsizetype cursor)
{
    const bool undoable = isUndoAvailable();
    QString whole = std::exchange(whole_, QString());
    DropFold();
    if (!undoable)
        return;
    lost_ = std::move(whole);
    lostCursor_ = cursor;
    leftByLoss_ = now;
    const int at = cursorPosition();
    showing_ = true;
    setText(now);
    setCursorPosition(at);
    showing_ = false;
}

void ChannelField::ForgetLostFold()
{
    if (lost_.isEmpty())
        return;
    lost_ = leftByLoss_ = QString();
    lostCursor_ = 0;
    GiveBackMemoryLater(this);
}

// Where a place in the shown text is in the whole text; the fold stands for the middle.
qsizetype ChannelField::WholeIndex(qsizetype shownIndex) const
{
    return fold_ >= 0 && shownIndex > fold_ ? shownIndex + whole_.size() - shown_.size() : shownIndex;
}

bool ChannelField::FoldSelected() const
{
    return fold_ >= 0 && hasSelectedText() && selectionStart() <= fold_ && selectionEnd() > fold_;
}

void ChannelField::CopySelection(QClipboard::Mode mode) const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(WholeTextOf(selectionStart(), selectionEnd()), mode);
}

void ChannelField::OfferSelection() const
{
    if (FoldSelected() && QGuiApplication::clipboard()->supportsSelection())
        CopySelection(QClipboard::Selection);
}

void ChannelField::keyPressEvent(QKeyEvent *event)
{
    // The line edit's keys that copy what they delete: the rest of the line, the whole line.
    const bool toEnd = event->matches(QKeySequence::DeleteEndOfLine);
    const bool wholeLine = event->matches(QKeySequence::DeleteCompleteLine);
    const qsizetype deletedFrom = toEnd ? cursorPosition() : 0;
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        Paste(QClipboard::Clipboard);
    } else if (event->matches(QKeySequence::Undo) && !isReadOnly() && CanBringBackFold()) {
        BringBackFold();
    } else if (FoldSelected() && (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut))) {
        CopySelection(QClipboard::Clipboard);
        if (event->matches(QKeySequence::Cut) && !isReadOnly())
            del();
    } else if ((toEnd || wholeLine) && !isReadOnly() && fold_ >= deletedFrom) {
        setSelection(int(deletedFrom), int(text().size() - deletedFrom));
        CopySelection(QClipboard::Clipboard);
        del();
    } else {
        QLineEdit::keyPressEvent(event);
        if (event->isAccepted())
            OfferSelection();
        return;
    }
    event->accept();
}

void ChannelField::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
        deselect();
        Paste(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        OfferSelection();
}

// Text dropped from elsewhere; a drag within the field moves its own text, as the line
// edit does it.
void ChannelField::dropEvent(QDropEvent *event)
{
    if (event->source() == this || !event->mimeData()->hasText() || isReadOnly()) {
        QLineEdit::dropEvent(event);
        return;
    }
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    ReplaceSelection(event->mimeData()->text());
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

// The menu's Paste, Copy, Cut and Undo do what the keys do; its Delete deletes through
// the line edit, as the Delete key does.
void ChannelField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    for (QAction *action : menu->actions()) {
        if (Reroute(action, this, SLOT(paste()), &QLineEdit::paste, [this] { Paste(QClipboard::Clipboard); }) ||
            Reroute(action, this, SLOT(copy()), &QLineEdit::copy, [this] { CopySelection(QClipboard::Clipboard); }))
            continue;
        if (Reroute(action, this, SLOT(cut()), &QLineEdit::cut, [this] {
                if (hasSelectedText() && !isReadOnly()) {
                    CopySelection(QClipboard::Clipboard);
                    del();
                }
            }))
            continue;
        if (Reroute(action, this, SLOT(undo()), &QLineEdit::undo, [this] { Undo(); }))
            action->setEnabled(isUndoAvailable() || CanBringBackFold());
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ChannelField::Undo()
{
    if (CanBringBackFold())
        BringBackFold();
    else
        undo();
}

// The line edit has no step left to undo since the edit that took the fold away, and
// shows what that edit left.
bool ChannelField::CanBringBackFold() const { return !lost_.isEmpty() && !isUndoAvailable() && text() == leftByLoss_; }

void ChannelField::BringBackFold()
{
    const QString whole = std::exchange(lost_, QString());
    leftByLoss_.clear();
    Show(whole, lostCursor_);
}

// As the line edit pastes: nothing happens for an empty clipboard and no selection.
void ChannelField::Paste(QClipboard::Mode mode)
{
    const QString inserted = QGuiApplication::clipboard()->text(mode);
    if (!inserted.isEmpty() || hasSelectedText())
        ReplaceSelection(inserted);
}

void ChannelField::ReplaceSelection(const QString &inserted)
{
    const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype end = hasSelectedText() ? selectionEnd() : start;
    if (fold_ < 0 && text().size() - (end - start) + inserted.size() <= kShownAtMost) {
        insert(inserted);  // the line edit's own, with its undo step
        return;
    }
    const QString whole = WholeText();
    const qsizetype wholeStart = WholeIndex(start);
    const qsizetype wholeEnd = WholeIndex(end);
    QString edited;
    edited.reserve(whole.size() - (wholeEnd - wholeStart) + inserted.size());
    edited.append(QStringView(whole).left(wholeStart)).append(inserted).append(QStringView(whole).mid(wholeEnd));
    Show(edited, wholeStart + inserted.size());
}

void ChannelField::ReplaceShown(qsizetype start, qsizetype end, const QString &inserted)
{
    setSelection(int(start), int(end - start));
    ReplaceSelection(inserted);
}

// Shows a text with the cursor at the given place of it, folded where it is long.
void ChannelField::Show(const QString &whole, qsizetype cursor)
{
    ForgetLostFold();  // setText clears the line edit's steps, and the way back to a lost fold with them
    showing_ = true;
    if (whole.size() <= kShownAtMost) {
        DropFold();
        setText(whole);
        setCursorPosition(int(cursor));
    } else {
        whole_ = whole;
        fold_ = kShownEach;
        shown_ = whole.left(kShownEach) + kFold + whole.right(kShownEach);
        setText(shown_);
        const qsizetype tail = whole.size() - kShownEach;
        setCursorPosition(int(cursor <= fold_ ? cursor : cursor >= tail ? cursor - tail + fold_ + 1 : fold_ + 1));
    }
    showing_ = false;
}

// After any change of the shown text while a fold is shown: the same change in the
// whole text, where the fold moves with the text before it; a change that took the fold
// away took the middle with it.
void ChannelField::FollowEdit()
{
    if (showing_)
        return;
    // A long text that came another way than the field's own (the line edit's insert or
    // setText, as another part of the program or an accessibility client may call them)
    // is folded all the same, which also clears the line edit's undo steps for it.
    if (fold_ < 0) {
        if (text().size() > kShownAtMost)
            Show(text(), cursorPosition());
        return;
    }
    const QString now = text();
    const qsizetype shorter = std::min(shown_.size(), now.size());
    qsizetype same = 0;  // characters the same at the start
    while (same < shorter && shown_[same] == now[same])
        ++same;
    qsizetype sameAtEnd = 0;
    while (sameAtEnd < shorter - same && shown_[shown_.size() - 1 - sameAtEnd] == now[now.size() - 1 - sameAtEnd])
        ++sameAtEnd;
    const qsizetype changedEnd = shown_.size() - sameAtEnd;  // in the text shown before
    if (fold_ >= same && fold_ < changedEnd) {
        if (now.size() > kShownAtMost)
            Show(now, cursorPosition());  // long again: folded anew, as a paste
        else
            LoseFold(now, WholeIndex(changedEnd));
        return;
    }
    const qsizetype wholeStart = WholeIndex(same);
    whole_.replace(wholeStart, WholeIndex(changedEnd) - wholeStart,
                   QStringView(now).mid(same, now.size() - sameAtEnd - same).toString());
    if (fold_ >= same)
        fold_ += now.size() - shown_.size();
    shown_ = now;
    // What is shown grew long beside the fold: folded anew around the whole text.
    if (shown_.size() > kShownAtMost)
        Show(QString(whole_), WholeIndex(cursorPosition()));
}

}  // namespace huewright
