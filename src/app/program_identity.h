#pragma once

// Who the program is: its name, version, desktop entry and icon, set on the
// application object and both windows.

#include <QIcon>

class QWidget;

namespace huewright {

inline constexpr char kApplicationName[] = "Huewright";
inline constexpr char kApplicationVersion[] = "1.00";
inline constexpr char kDesktopFileName[] = "io.github.huewright.Huewright";

// Names the running application and gives it the icon.
void IdentifyApplication();

// What both windows share: their name, caption, icon and dialog font, and a fixed
// dialog frame with a system menu and a close button, no minimise or maximise button.
// extraFlags adds the window's kind and any further title-bar button.
void SetUpWindow(QWidget *window, const char *name, const char *caption, Qt::WindowFlags extraFlags);

// The painter's palette, 32 x 32 pixels in 16 colours. The larger renderings go to the
// desktop's icon theme, which menus, docks and task switchers take them from.
QIcon ProgramIcon();

}  // namespace huewright
