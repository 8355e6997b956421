#pragma once

class QWidget;

namespace huewright {

// Places a window about to be shown in the middle of the whole screen (the work area
// is not consulted): top = screen height / 2 - outer height / 2, then left likewise,
// with the outer size taken as the window manager frames it.
void CentreOnScreen(QWidget *window);

}  // namespace huewright
