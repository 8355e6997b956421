#pragma once

// The frame of a window where the program has to draw it itself.
//
// A Wayland compositor without server-side decorations (GNOME's, weston), or one that
// offers them and then tells each window to draw its own (cage), leaves each window's
// frame to its program. Qt 6.4 then draws a frame of its own that honours none
// of the window's flags: it always offers minimise and maximise, and it cuts a title that
// does not fit to the left of them. There the program draws the frame instead: a title
// bar with the program's icon, the whole title and only a close button, which moves the
// window when dragged. Everywhere else the desktop frames the window as it asks.
//
// Removable once the oldest Qt the program supports draws a Wayland frame with only the
// buttons the window's flags ask for and the whole title; the compositor's answer is
// asked in own_frame_wayland.cpp, and Windows frames every window itself
// (own_frame_win32.cpp).

class QWidget;

namespace huewright {

// Whether windows of this session get the program's own frame: on Wayland, where the
// compositor draws no frames and the user has not turned frames off.
bool ProgramDrawsFrames();

// Gives a window not yet shown the program's own frame where ProgramDrawsFrames().
void DrawOwnFrameWhereNeeded(QWidget *window);

// Gives a window not yet shown the program's own frame: frameless for the platform,
// with the title bar above its contents, which keep their size and their place relative
// to each other.
void DrawOwnFrame(QWidget *window);

}  // namespace huewright
