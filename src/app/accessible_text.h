#pragma once

// The text of every line edit of the program as a screen reader reads it: the fields,
// the lists' own edit fields. Qt 6.4's account of a line edit never returns when asked
// for the word or sentence at the end of its text (a screen reader asks for that at a
// caret after the last digit), and it reports a separate text-attribute run for each
// character, by which a screen reader cuts a line short ("255" read as "25"). The
// program's own account answers every boundary type at every offset and reports one
// run, without attributes, over the whole text. Removable once the oldest Qt the
// program supports answers both as this does (tests/tst_screen_reader.cpp asks both).
//
// Any process on the accessibility bus may call it, with any offsets: Qt's own account
// pads the text out to an offset it is given, however far. This one clamps every offset
// and range to the text, as a native text field does, and makes each edit as a paste
// over the range would be made, so that a long text is folded in a channel field and
// the edit is committed when the focus leaves the field (tests/tst_hostile_text.cpp).
// A copy or a cut of a range from the bus puts the whole text of the range on the
// clipboard, the middle of a fold included, and a cut deletes it as Ctrl+X does.

#include <QAccessible>
#include <QString>

namespace huewright {

// A piece of text given by its first offset and the offset after its end; -1 and -1
// where there is no such piece.
struct TextPiece {
    int start = -1;
    int end = -1;
    friend bool operator==(const TextPiece &, const TextPiece &) = default;
};

enum class Nearby { Before, At, After };

// The item of the boundary type at the offset of the text, or the one before or after
// it. The items cover the text without gaps: characters (grapheme clusters); words, each
// with the spaces and punctuation after it (text before the first word is an item of its
// own); sentences, each with the spaces after it; and for lines, paragraphs and no
// boundary the whole text, which a line edit shows as one line. The offset after the
// last character is in the last item, except for characters: there is none there, and
// the last one is before it. An offset outside the text, and any offset of an empty
// text, has no item.
TextPiece TextItem(const QString &text, int offset, QAccessible::TextBoundaryType boundary, Nearby which);

// Makes every line edit answer a screen reader as above. Call it before a line edit is
// first asked about (before its window shows); calling it again does nothing.
void UseOwnLineEditAccessibility();

}  // namespace huewright
