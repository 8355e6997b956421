#pragma once

// The windows' text: the dialog font their fixed layout is drawn for, and labels
// widened where a caption does not fit.

#include <QFont>
#include <QLabel>

namespace huewright {

// A narrow sans-serif face at 8 point: the platform's classic dialog font, one file
// per platform (dialog_font_unix.cpp, dialog_font_windows.cpp).
QFont DialogFont();

// The width a label needs to show its whole caption.
int CaptionWidth(const QLabel *label);

// Widens a label just enough for its caption: to the left for right-aligned text, to
// the right for left-aligned text, on both sides for centred text.
void WidenToFit(QLabel *label);

}  // namespace huewright
