#pragma once

class QWidget;

namespace huewright {

// Places a window about to be shown in the middle of the whole screen (the work area
// is not consulted): top = screen height / 2 - outer height / 2, then left likewise,
// with the outer size taken from the frame the window system has reported so far.
// Where the frame is reported later (a slow or late window manager, or one that reports
// none, whose frame is known only once it shows the window), the window is centred
// again by its new outer size, for as long as nobody else has moved it. Where the
// window manager puts the frame elsewhere than asked, the window is moved again. One
// that a window manager maximised all the same goes back to that centre.
void CentreOnScreen(QWidget *window);

}  // namespace huewright
