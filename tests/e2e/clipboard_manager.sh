#!/usr/bin/env bash
# Huewright with a clipboard manager, as on most X11 desktops: the built program on a
# private X session (Xvfb with openbox) where xfsettingsd (Xfce's settings daemon, on a
# session bus of its own) runs a clipboard manager. For every way the program can end,
# the tag copied just before must still be on the clipboard for another client (xclip)
# once the program has gone.
#
# Usage: clipboard_manager.sh path/to/huewright
# Exits 0 when every case passes, 1 when one fails or a tool is missing.
set -euo pipefail

app=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/x_session.sh
source "$here/x_session.sh"
# shellcheck source=SCRIPTDIR/harness.sh
source "$here/harness.sh"

require_tools Xvfb openbox xdotool xclip xfsettingsd dbus-daemon /usr/bin/python3
start_work clipboard

clipboard() { timeout 5 xclip -selection clipboard -o 2>/dev/null; }
clipboard_is() { [[ $(clipboard) == "$1" ]]; }

# Whether some client owns the CLIPBOARD_MANAGER selection, which is how a program
# finds the clipboard manager to hand its clipboard to.
manager_runs() {
    /usr/bin/python3 -c '
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
display = x.XOpenDisplay(None)
sys.exit(0 if display and x.XGetSelectionOwner(display, x.XInternAtom(display, b"CLIPBOARD_MANAGER", 0)) else 1)'
}

# Starts the program, copies the default tag with Enter, ends it the given way and
# checks its exit status, then that the tag outlived it.
tag_outlives() {
    # As from a terminal: a command started in the background of a script ignores SIGINT.
    QT_QPA_PLATFORM=xcb env --default-signal=INT "$app" >"$work/huewright.log" 2>&1 </dev/null &
    app_pid=$!
    find_window "$main_window" 20 >/dev/null || { why="no main window within 20 s"; return 1; }
    printf '%s' "$sentinel" | xclip -selection clipboard -i >/dev/null 2>&1
    wait_until 5 clipboard_is "$sentinel" || { why="could not take the clipboard with xclip"; return 1; }
    xdotool key Return
    wait_until 5 clipboard_is "$default_tag" || { why="Enter did not copy the tag: [$(clipboard)]"; return 1; }

    ends_cleanly "$@" || return 1
    local got
    got=$(clipboard) || true
    [[ $got == "$default_tag" ]] ||
        { why="after '$*' the clipboard holds [$got] (${#got} characters), expected the 86-character tag"; return 1; }
}

signal_app() { kill "-$1" "$app_pid"; }

# A case that failed leaves no program behind for the next one.
case_from_scratch() { run_case "$@" || stop_app; }

# ---- the session

start_x_session "$work" 1024x768 || fail_setup "X session: $x_session_error"
start_session_bus || fail_setup "the session bus did not start"
# In the test's own home (start_work's), as the settings store it starts on the bus, so
# that no user's Xfce settings take part and none are written.
xfsettingsd --disable-wm-check --sm-client-disable \
    >"$work/xfsettingsd.log" 2>&1 </dev/null &
helper_started $!
wait_until 15 manager_runs || fail_setup "xfsettingsd's clipboard manager did not start"

# ---- the cases: each starts the program afresh

case_from_scratch "Alt+Q: the tag outlives the program" tag_outlives xdotool key alt+q
case_from_scratch "the window manager's close: the tag outlives the program" tag_outlives xdotool key alt+F4
case_from_scratch "SIGTERM: the tag outlives the program" tag_outlives signal_app TERM
case_from_scratch "SIGHUP: the tag outlives the program" tag_outlives signal_app HUP
case_from_scratch "SIGINT (Ctrl+C in a terminal): the tag outlives the program" tag_outlives signal_app INT

finish
