#pragma once

// Who the program is: its name, version, desktop entry and icon, set on the
// application object and both windows.

#include <QIcon>

namespace huewright {

inline constexpr char kApplicationName[] = "Huewright";
inline constexpr char kApplicationVersion[] = "1.00";
inline constexpr char kDesktopFileName[] = "io.github.huewright.Huewright";

// Names the running application and gives it the icon.
void IdentifyApplication();

// The painter's palette: the 32 x 32 original, with larger renderings for dense screens.
QIcon ProgramIcon();

}  // namespace huewright
