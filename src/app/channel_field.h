#pragma once

// ChannelField: the entry field of one colour channel, and the own edit field of each
// colour-name list.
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
// goes straight to that form, and cannot be undone; a long text that reaches the line
// edit another way is folded as soon as it is there. Every copy of a selection that
// holds the "…" (keys, the context menu, the X11 selection) copies the middle too, and
// an undo of the edit that took the "…" away brings the whole text back: the line edit's
// own undo would bring back only what was shown, so the field forgets the line edit's
// steps up to that edit and keeps the whole text for its own undo until the field is
// left (EndEdit).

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
    // The part of the whole text that the shown text from shownStart to shownEnd stands
    // for, the middle included where the part holds the "…"; both are clamped to the
    // shown text.
    QString WholeTextOf(qsizetype shownStart, qsizetype shownEnd) const;
    // Sets the field's text, as setText does, with the cursor at its end.
    void SetWholeText(const QString &whole) { Show(whole, whole.size()); }
    // The user has left the field and its text has been taken: a folded text that an edit
    // took away can no longer come back by undo, and the memory it held goes.
    void EndEdit();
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
    // The whole text of the selection onto the clipboard or the X11 selection.
    void CopySelection(QClipboard::Mode mode) const;
    // The X11 selection, which the line edit fills with what it shows of a selection
    // after each key and click, gets the whole text where the selection holds the fold.
    void OfferSelection() const;
    bool FoldSelected() const;
    // Puts the text in place of the selection, or at the cursor where nothing is selected.
    void ReplaceSelection(const QString &inserted);
    qsizetype WholeIndex(qsizetype shownIndex) const;
    void Show(const QString &whole, qsizetype cursor);
    void FollowEdit();
    void DropFold();
    void LoseFold(const QString &now, qsizetype cursor);
    // Whether an undo now brings back the folded text that an edit took away, and doing so.
    bool CanBringBackFold() const;
    void BringBackFold();
    void ForgetLostFold();
    void Undo();

    // While a fold is shown: the whole text, what is shown of it (as it was before the
    // latest change) and where the fold is in that; fold_ is -1 while none is shown.
    QString whole_;
    QString shown_;
    qsizetype fold_ = -1;
    bool showing_ = false;  // while the field sets its own text
    // The whole text that the latest edit took away with the fold, the cursor to give it
    // back with and the shown text that edit left; lost_ is empty where there is none.
    QString lost_;
    qsizetype lostCursor_ = 0;
    QString leftByLoss_;
};

}  // namespace huewright
