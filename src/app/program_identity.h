#pragma once

// Who the program is: its name, version, desktop entry and icon, set on the
// application object and both windows (window_set_up.h).

#include "program_version.h"

#include <QIcon>

namespace huewright {

inline constexpr char kApplicationName[] = "Huewright";
inline constexpr char kDesktopFileName[] = "io.github.huewright.huewright";

// Names the running application and gives it the icon.
void IdentifyApplication();

// The painter's palette, 32 x 32 pixels in 16 colours. The larger renderings go to the
// desktop's icon theme, which menus, docks and task switchers take them from.
QIcon ProgramIcon();

}  // namespace huewright
