#pragma once

// What the program asks of an X11 window manager before a window is mapped: the
// frame it will draw (so that the whole outer window can be centred), and that the
// window stays off the task bar. Both do nothing on other platforms.

#include <QMargins>

class QWidget;

namespace huewright {

// Asks the window manager, with _NET_REQUEST_FRAME_EXTENTS, which frame it will put
// around a window not yet mapped, without waiting for the answer: a window asks early
// and reads the answer when it centres itself.
void RequestWindowManagerFrame(QWidget *window);

// The frame the window manager will put around the window, from _NET_FRAME_EXTENTS.
// Asks for it when no answer is there yet and waits a moment for it; empty when no
// window manager answers.
QMargins WindowManagerFrame(QWidget *window);

// Marks a top-level window that is not yet mapped with _NET_WM_STATE_SKIP_TASKBAR.
void SkipTaskbar(QWidget *window);

// True where the X server cannot be reached: the one line for the user goes to *why.
bool CannotOpenX11Display(const char **why);

}  // namespace huewright
