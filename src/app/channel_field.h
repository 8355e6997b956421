#pragma once

// ChannelField: the entry field of one colour channel.
//
// Its text may be of any length: the core reads all of it, and the end of a long text
// decides its value. A line edit, though, lays out every character it holds and keeps
// an undo step for each one pasted, so that its time and memory grow with the text and
// a paste of millions of characters holds up the window. So a text longer than
// kShownAtMost characters is held whole by the field, and the line edit shows only its
// first and last kShownEach characters with one "…" between them, which stands for the
// middle.
// Editing what is shown edits the whole text; an edit that takes the "…" away takes the
// middle with it. A paste, a middle-button paste or a drop that makes the text long
// goes straight to that form, and cannot be undone.

#include <QClipboard>
#include <QLineEdit>
#include <QString>

class QContextMenuEvent;
class QDropEvent;
class QKeyEvent;
class QMouseEvent;

namespace huewright {

class ChannelField : public QLineEdit {
public:
    static constexpr qsizetype kShownAtMost = 4096;
    static constexpr qsizetype kShownEach = 32;
    static constexpr QChar kFold{0x2026};  // "…"

    explicit ChannelField(QWidget *parent);

    // The field's text, the middle that is not shown included.
    QString WholeText() const;
    // Sets the field's text, as setText does, with the cursor at its end.
    void SetWholeText(const QString &whole) { Show(whole, whole.size()); }
    // Puts the text in place of the shown text from start to end (places in what the
    // line edit shows, 0 <= start <= end <= its length), as a paste over that selection
    // does: a long result is folded, and an edit that takes the fold takes the middle.
    void ReplaceShown(qsizetype start, qsizetype end, const QString &inserted);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void Paste(QClipboard::Mode mode);
    // Puts the text in place of the selection, or at the cursor where nothing is selected.
    void ReplaceSelection(const QString &inserted);
    qsizetype WholeIndex(qsizetype shownIndex) const;
    void Show(const QString &whole, qsizetype cursor);
    void FollowEdit();
    void DropFold();

    // While a fold is shown: the whole text, what is shown of it (as it was before the
    // latest change) and where the fold is in that; fold_ is -1 while none is shown.
    QString whole_;
    QString shown_;
    qsizetype fold_ = -1;
    bool showing_ = false;  // while the field sets its own text
};

}  // namespace huewright
