#!/usr/bin/python3
"""Moves a window the moment the window manager has put it in the centre of the screen,
as a user who drags it at once would, while the program that owns it lags behind its
events: it reads what the window manager did about its placement only after the move.

Usage: move_when_placed.py PID WM_PID TITLE X Y [SECONDS]
From the program's start, the program PID and the window manager WM_PID run by turns:
the program for 2 ms while
the window manager is stopped (SIGSTOP), then the window manager for 20 ms while the
program is stopped, so that the window manager deals with the program's requests, and
answers them, while the program cannot read the answers. Once the outer frame of the
window named TITLE is on the screen and centred, with the program still stopped, asks
for its client area at X,Y as a move by another program does, waits until the window is
there and lets both go on (SIGCONT). Prints the window's id. Exits 0 when done, 1 when
the window was not centred or not moved within SECONDS (10 by default).
"""

import os
import signal
import sys
import time

from Xlib import X, display
from Xlib.error import XError


def frame_extents(d, window):
    """left, right, top, bottom, or None while the window manager has set none."""
    prop = window.get_full_property(d.intern_atom("_NET_FRAME_EXTENTS"), X.AnyPropertyType)
    if prop is None or len(prop.value) != 4:
        return None
    return tuple(int(v) for v in prop.value)


def client_place(d, window):
    """The client area's top left corner on the screen, and its size."""
    origin = window.translate_coords(d.screen().root, 0, 0)
    geometry = window.get_geometry()
    return -origin.x, -origin.y, geometry.width, geometry.height


def centred(d, window):
    """The client area's place where the outer frame is centred (within 2 pixels), or None."""
    screen = d.screen()
    extents = frame_extents(d, window)
    if extents is None:
        return None
    left, right, top, bottom = extents
    x, y, width, height = client_place(d, window)
    dx = 2 * (x - left) + width + left + right - screen.width_in_pixels
    dy = 2 * (y - top) + height + top + bottom - screen.height_in_pixels
    return (x, y) if abs(dx) <= 2 and abs(dy) <= 2 else None


def named_window(d, title):
    """The viewable window named title, or None."""
    name = d.intern_atom("WM_NAME")
    stack = [d.screen().root]
    while stack:
        window = stack.pop()
        try:
            prop = window.get_full_property(name, X.AnyPropertyType)
            if prop is not None and prop.value in (title, title.encode()):
                if window.get_attributes().map_state == X.IsViewable:
                    return window
            stack.extend(window.query_tree().children)
        except XError:  # gone meanwhile
            continue
    return None


def poll_for(seconds, found):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        value = found()
        if value is not None:
            return value
    return None


def main():
    if len(sys.argv) not in (6, 7):
        print(__doc__, file=sys.stderr)
        return 2
    pid, wm_pid = int(sys.argv[1]), int(sys.argv[2])
    title = sys.argv[3]
    x, y = int(sys.argv[4]), int(sys.argv[5])
    deadline = time.monotonic() + (float(sys.argv[6]) if len(sys.argv) == 7 else 10.0)
    d = display.Display()
    window = None
    try:
        place = None
        while place is None:
            if time.monotonic() > deadline:
                print("not centred", file=sys.stderr)
                return 1
            os.kill(wm_pid, signal.SIGSTOP)
            os.kill(pid, signal.SIGCONT)
            time.sleep(0.002)
            os.kill(pid, signal.SIGSTOP)
            os.kill(wm_pid, signal.SIGCONT)
            window = window or named_window(d, title)
            place = window and poll_for(0.02, lambda: centred(d, window))
        print(hex(window.id))
        window.configure(x=x, y=y)
        d.sync()
        if poll_for(max(deadline - time.monotonic(), 0), lambda: client_place(d, window)[:2] != place or None) is None:
            print("not moved", file=sys.stderr)
            return 1
    except XError as error:
        print(f"X error: {error}", file=sys.stderr)
        return 1
    finally:
        os.kill(wm_pid, signal.SIGCONT)
        os.kill(pid, signal.SIGCONT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
