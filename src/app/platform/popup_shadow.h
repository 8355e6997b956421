#pragma once

// Whether the window system casts a shadow under pop-ups, which the help pop-up leaves
// room for where it does not.

namespace huewright {

// Windows casts one where the user has it on (SPI_GETDROPSHADOW); X11 and Wayland never
// do for the program's pop-ups.
bool SystemCastsPopupShadows();

}  // namespace huewright
