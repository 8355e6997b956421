#pragma once

// The dialog font the windows' fixed layout is drawn for.

#include <QFont>

namespace huewright {

// A narrow sans-serif face at 8 point: the platform's classic dialog font, one file
// per platform (dialog_font_unix.cpp, dialog_font_win32.cpp).
QFont DialogFont();

}  // namespace huewright
