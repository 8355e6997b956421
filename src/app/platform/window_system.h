#pragma once

// What the program asks of the desktop's window system for its two top-level windows:
// no task-bar button, and the frame (title bar and borders) that the window system
// puts around the window, so that the whole outer window can be centred. The windows
// have a fixed frame that can be neither minimised nor maximised; where a window
// manager offers both all the same, a minimised window is on the task bar until it is
// restored (so that it can be found again), and a maximised one goes back to its size
// and place.
//
// One implementation per platform: window_system_x11.cpp (which falls back to what Qt
// knows where the program runs on another platform, such as Wayland) and
// window_system_win32.cpp. Nothing here waits for the window system: what it reports
// later arrives as an event.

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

// The places and sizes below are in the window system's own device pixels, in which a
// window can be centred to the pixel at any scale: at a fractional scale factor a
// device pixel is no whole number of device-independent ones (a frame of 1 device
// pixel is 2/3 of one at 1.5), and rounding each value would put the window up to 1.5
// device pixels off the centre.

// The whole screen the window is on.
QRect ScreenGeometry(QWidget *window);

// The frame the window system puts around the window, as far as it is known now;
// empty while nothing has been reported. On
// X11, what the window manager reports in _NET_FRAME_EXTENTS, or where it reports
// nothing (twm), the frame it has put the window in, read from the X server.
QMargins KnownFrame(QWidget *window);

// Where the window's client area is on the screen now, as the window system has it.
// Qt's own record of a window's place and size can lag behind while a window manager
// takes the window on: it is taken from reports sent before the latest requests.
QPoint ClientTopLeft(QWidget *window);

// Whether the window system has reported the window's client area at the place since
// it dealt with the latest PlaceClientArea, or had it there then: the window got there,
// wherever it is now (ClientTopLeft), since another program or the user may have moved
// it again in a report that the program has not yet read. On X11, the X server's
// reports of the moves of the window's frame.
bool ReportedAt(QWidget *window, QPoint clientTopLeft);

// Whether the window system has moved the window (its frame) since the latest of its
// reports that the program has read: what is read of the window now (ClientTopLeft) is
// then news that its reports have not yet brought, and a move decided on it might undo
// a later one by another hand. Those reports follow (WindowReport::Moved).
bool MovesUnread(QWidget *window);

// Whether the window is on the screen now: mapped, and so is whatever frames it.
bool IsOnScreen(QWidget *window);

// Puts the window's client area at the place, at the size in the window's own
// (device-independent) pixels, telling the window system so even
// where Qt's record already has the window there (Qt would then ask for nothing), and
// asks it for an answer (WindowReport::Answer) that comes once it has dealt with the
// request. On X11 that is the window manager's reply to _NET_REQUEST_FRAME_EXTENTS where
// it offers that, otherwise the next ConfigureNotify made after the request.
// home is where the client area belongs, where it is put back after a window manager
// maximised it all the same: the place itself, unless the move only corrects a window
// manager's misplacement on the way there.
void PlaceClientArea(QWidget *window, QPoint clientTopLeft, QSize size, QPoint home);

// What the window system has reported about a window.
enum class WindowReport {
    Frame,      // its frame may have changed (on X11, _NET_FRAME_EXTENTS)
    Shown,      // it has framed, mapped or exposed the window
    Answer,     // it has dealt with the latest PlaceClientArea (it may not have moved the window)
    Maximised,  // a window manager maximised it all the same: it is put back at its home
    Moved,      // it has moved the window (on X11, its frame)
};

// Calls reported, on the user-interface thread, each time the window system reports
// something about the window after this call (on X11, a late answer to the early
// frame request, a window manager started after the program, the window manager
// taking the window on or moving it). For as long as the window exists.
void OnWindowReport(QWidget *window, std::function<void(WindowReport)> reported);

}  // namespace huewright
