#pragma once

// What the program asks of the desktop's window system for its two top-level windows:
// no task-bar button, and the frame (title bar and borders) that the window system
// puts around the window, so that the whole outer window can be centred.
//
// One implementation per platform: x11_window.cpp (which falls back to what Qt knows
// where the program runs on another platform, such as Wayland), and one file per
// further platform. Nothing here waits for the window system: what it reports later
// arrives as an event.

#include <QMargins>
#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;

namespace huewright {

// Prepares a top-level window whose flags and size are final, before it is first
// shown: keeps it off the task bar and asks the window system early which frame it
// will draw, so that the answer is usually there by the time the window is placed.
void PrepareTopLevel(QWidget *window);

// The frame the window system puts around the window, as far as it is known now, in
// the window's device-independent pixels; empty while nothing has been reported.
QMargins KnownFrame(QWidget *window);

// Where the window's client area is on the screen now, as the window system has it.
// Qt's own record of a window's place and size can lag behind while a window manager
// takes the window on: it is taken from reports sent before the latest requests.
QPoint ClientTopLeft(QWidget *window);

// Puts the window's client area at the rectangle, telling the window system so even
// where Qt's record already has the window there (Qt would then ask for nothing).
void PlaceClientArea(QWidget *window, const QRect &clientArea);

// Calls changed, on the user-interface thread, each time the window system reports a
// new frame for the window after this call (on X11, a change of _NET_FRAME_EXTENTS:
// a late answer to the early request, or a window manager started after the program).
// For as long as the window exists.
void OnFrameChanged(QWidget *window, std::function<void()> changed);

}  // namespace huewright
