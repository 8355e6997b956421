#pragma once

// What reaches the program from the accessibility bus (AT-SPI). Any process on that bus
// may call the text interface of a field, and Qt's bridge takes two of those calls'
// numbers unchecked before the field's own interface sees them: for the place of a
// range on the screen it asks for the place of every offset from the range's start to
// its end (2^32 questions for the whole range of an int, and no end at all when the end
// is the largest int), and for an insert it first makes the text as long as the length
// the caller gives, filling it out from memory it has not written. A guard in front of
// the bridge's objects on the bus clamps those numbers to the text first.
//
// For a copy or a cut of a range the bridge puts the text interface's own text of the
// range on the clipboard, which is only what a field shows (a folded text's "…" in place
// of its middle), and a cut then deletes the range, middle and all. The guard answers
// those two calls itself, through what the windows register for them.

#include <optional>

#ifndef _WIN32
#include <QList>
#include <QString>
#include <QVariant>
#endif

class QAccessibleInterface;

namespace huewright {

enum class TextCopy { Copy, Cut };

// What the windows do for a call from the bus to copy, or to cut, the range of the text
// of an accessible object from start to end (the caller's numbers, unclamped): true
// where it was done, false where it was refused, no answer where the object is not one
// of theirs (the bridge then answers the call).
using TextCopier = std::optional<bool> (*)(QAccessibleInterface *accessible, int start, int end, TextCopy how);

#ifdef _WIN32
// Qt's Windows platform has no accessibility bus.
inline void GuardAccessibilityBus() {}
inline void UseTextCopier(TextCopier) {}
#else
// Call once the application object exists, before the first window is shown; it puts
// the guard in front of Qt's bridge as soon as the bridge is on the bus, and again
// whenever the bridge registers anew.
void GuardAccessibilityBus();

// The arguments of a call to the member of the AT-SPI interface on an object whose text
// has the given number of characters, clamped: a range's offsets to the text (an end
// of -1, or any outside the text, is its end), an insert's length to the text inserted
// (a negative one is all of it). Other calls' arguments come back unchanged.
QList<QVariant> ClampedArguments(const QString &interface, const QString &member, QList<QVariant> arguments,
                                 int characterCount);

// The windows' copier answers the bus's copies and cuts from now on.
void UseTextCopier(TextCopier copier);

// The answer to a call to the member of the AT-SPI interface on the accessible object
// where the call is a copy (CopyText) or a cut (CutText) of a range that the windows'
// copier answers; no answer for any other call, which goes to the bridge.
std::optional<bool> CopiedText(const QString &interface, const QString &member, const QList<QVariant> &arguments,
                               QAccessibleInterface *accessible);
#endif

}  // namespace huewright
