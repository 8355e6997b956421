#!/usr/bin/python3
"""Presses Alt and a letter through XTEST with the X server grabbed in between.

Usage: access_key_in_grab.py LETTER SECONDS

Alt goes down, then the server is held for SECONDS: the other clients still receive
the events, but none of their requests is carried out meanwhile. The letter goes down
while the server is held, so it reaches whichever window held the keyboard before the
Alt press, however quickly a program answered the Alt press; then the server is let
go and both keys come up.
"""

import sys
import time

from Xlib import X, XK, display
from Xlib.ext import xtest


def main():
    letter, seconds = sys.argv[1], float(sys.argv[2])
    conn = display.Display()
    alt = conn.keysym_to_keycode(XK.string_to_keysym("Alt_L"))
    key = conn.keysym_to_keycode(XK.string_to_keysym(letter))
    conn.grab_server()
    xtest.fake_input(conn, X.KeyPress, alt)
    conn.sync()
    time.sleep(seconds)
    xtest.fake_input(conn, X.KeyPress, key)
    conn.sync()
    conn.ungrab_server()
    conn.sync()
    time.sleep(0.05)
    xtest.fake_input(conn, X.KeyRelease, key)
    xtest.fake_input(conn, X.KeyRelease, alt)
    conn.sync()


if __name__ == "__main__":
    main()
