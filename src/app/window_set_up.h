#pragma once

// What both windows are alike in: a name, a caption, the program's icon and dialog
// font, a fixed client area and a fixed dialog frame with a system menu and a close
// button, no minimise or maximise button, and no task-bar button. Each window gives
// its own as one table row.

#include "colour/body_attribute.h"

#include <Qt>

#include <optional>

class QWidget;

namespace huewright {

struct TopLevelLayout {
    const char *name;
    const char *caption;
    int clientWidth;   // twips
    int clientHeight;  // twips
    Qt::WindowType kind;
    bool contextHelpButton;         // shown where the platform has one (Windows)
    std::optional<Rgb> background;  // the style's own where empty
};

// Sets the window up from its row, then asks the window system early for the frame it
// will draw. The window system judges the frame by the window's properties, so they
// are final by then: the title-bar buttons, off the task bar and the fixed size (a
// menu bar above the client area may add to the height later; the frame stays).
void SetUpTopLevel(QWidget *window, const TopLevelLayout &layout);

}  // namespace huewright
