#pragma once

// What reaches the program from the accessibility bus (AT-SPI). Any process on that bus
// may call the text interface of a field, and Qt's bridge takes two of those calls'
// numbers unchecked before the field's own interface sees them: for the place of a
// range on the screen it asks for the place of every offset from the range's start to
// its end (2^32 questions for the whole range of an int, and no end at all when the end
// is the largest int), and for an insert it first makes the text as long as the length
// the caller gives, filling it out from memory it has not written. A guard in front of
// the bridge's objects on the bus clamps those numbers to the text first.

#ifndef _WIN32
#include <QList>
#include <QString>
#include <QVariant>
#endif

namespace huewright {

#ifdef _WIN32
// Qt's Windows platform has no accessibility bus.
inline void GuardAccessibilityBus() {}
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
#endif

}  // namespace huewright
