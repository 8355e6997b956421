#include "channel_field.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace huewright {

ChannelField::ChannelField(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { FollowEdit(); });
}

QString ChannelField::WholeText() const { return fold_ < 0 ? text() : whole_; }

// The whole text goes, and with it the fold. Once the event that took it away has been
// handled (its copies are gone by then, the core's among them), the allocator is asked
// to give the freed pages back to the system, which glibc would otherwise keep for the
// next large allocation.
void ChannelField::DropFold()
{
    if (fold_ < 0)
        return;
    whole_ = shown_ = QString();
    fold_ = -1;
#ifdef __GLIBC__
    QMetaObject::invokeMethod(
        this, [] { malloc_trim(0); }, Qt::QueuedConnection);
#endif
}

// Where a place in the shown text is in the whole text; the fold stands for the middle.
qsizetype ChannelField::WholeIndex(qsizetype shownIndex) const
{
    return fold_ >= 0 && shownIndex > fold_ ? shownIndex + whole_.size() - shown_.size() : shownIndex;
}

void ChannelField::keyPressEvent(QKeyEvent *event)
{
    const bool foldSelected = fold_ >= 0 && hasSelectedText() && selectionStart() <= fold_ && selectionEnd() > fold_;
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        Paste(QClipboard::Clipboard);
    } else if (foldSelected && (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut))) {
        const qsizetype start = WholeIndex(selectionStart());
        QGuiApplication::clipboard()->setText(whole_.mid(start, WholeIndex(selectionEnd()) - start));
        if (event->matches(QKeySequence::Cut) && !isReadOnly())
            ReplaceSelection({});
    } else {
        QLineEdit::keyPressEvent(event);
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

void ChannelField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    // The menu's Paste is the action that the line edit's own paste answers (connected by
    // the slot's name in Qt 6.4, and so only disconnected by it; the SIGNAL/SLOT form can
    // go once the oldest Qt the program supports connects it by member pointer).
    for (QAction *action : menu->actions())
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
            disconnect(action, &QAction::triggered, this, &QLineEdit::paste))
            connect(action, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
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
    if (showing_ || fold_ < 0)
        return;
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
        DropFold();
        return;
    }
    const qsizetype wholeStart = WholeIndex(same);
    whole_.replace(wholeStart, WholeIndex(changedEnd) - wholeStart,
                   QStringView(now).mid(same, now.size() - sameAtEnd - same).toString());
    if (fold_ >= same)
        fold_ += now.size() - shown_.size();
    shown_ = now;
}

}  // namespace huewright
