#pragma once

// Putting a text on the system clipboard, and knowing whether it got there.

class QString;

namespace huewright {

// Clears the clipboard and puts the text on it as plain text, then reads it back.
// Another program may hold the clipboard open for a moment (on Windows the platform
// then gives up after three tries within 300 ms and reports nothing), so while the
// clipboard does not hold the text this puts it there again, until its patience runs out.
// True once the clipboard holds the text.
bool PutTextOnClipboard(const QString &text);

}  // namespace huewright
