# shellcheck shell=bash
# Driving Huewright from outside, as a user does, for the end-to-end tests on Linux and
# under Wine: keys through XTEST, the clipboard read by xclip from another process, and
# the window checks both share, on top of harness.sh (cases with a reason on failure,
# logs, the program's end). Source it after x_session.sh; the caller sets $work (a
# folder for logs), $app_pid while the program runs, and screen_width and screen_height.

# shellcheck source=SCRIPTDIR/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

readonly main_window='^Tagora Huewright v1\.0$'
readonly about_window='^About the Huewright v1\.0$'


# Keys go through XTEST, so the X server delivers them to whichever window really holds
# the input focus, as a user's keys would.
keys() { xdotool key --delay 20 "$@"; }
typed() { xdotool type --delay 20 "$1"; }

clipboard() { timeout 5 xclip -selection clipboard -o 2>/dev/null; }
clipboard_is_sentinel() { [[ $(clipboard) == "$sentinel" ]]; }
clipboard_written() { ! clipboard_is_sentinel; }

# Gives the clipboard to another client, so that the program's next copy shows as a change.
take_clipboard() {
    printf '%s' "$sentinel" | xclip -selection clipboard -i >/dev/null 2>&1
    wait_until 5 clipboard_is_sentinel
}

# Presses the keys and checks that the program then puts exactly the expected text on
# the clipboard: byte for byte, no newline added.
copies() {
    local expected=$1
    shift
    take_clipboard || { why="could not take the clipboard with xclip"; return 1; }
    keys "$@"
    wait_until 5 clipboard_written || { why="after '$*' the clipboard was not written within 5 s"; return 1; }
    clipboard >"$work/clipboard"
    printf '%s' "$expected" >"$work/expected"
    cmp -s "$work/clipboard" "$work/expected" && return 0
    local got
    got=$(cat "$work/clipboard"; printf .)
    got=${got%.}
    why="after '$*' the clipboard holds [$got] (${#got} bytes), expected [$expected] (${#expected} bytes)"
    return 1
}

has_focus() {
    [[ $(xdotool getactivewindow 2>/dev/null) == "$1" && $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]
}

focus_report() {
    echo "active window $(xdotool getactivewindow 2>/dev/null || echo none), input focus $(xdotool getwindowfocus 2>/dev/null || echo none), expected $1"
}

centred() {
    local left top width height
    read -r left top width height < <(outer_frame "$1") || return 1
    # Within a pixel of the exact centre on either axis.
    local dx=$((2 * left + width - screen_width)) dy=$((2 * top + height - screen_height))
    ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}

skips_taskbar() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q '_NET_WM_STATE_SKIP_TASKBAR'; }

app_running() { ! app_ended; }
window_gone() { ! window_exists "$1"; }

# Alt+A opens the About window, placed and with the focus (placed_and_focused is the
# caller's own); Escape leaves it open, Enter on OK closes it without pressing Copy Code,
# and the focus returns to the main window ($main_id). Waits up to $1 seconds a step.
about_opens_and_closes() {
    local wait=$1 about_id
    keys alt+a
    about_id=$(find_window "$about_window" "$wait") || { why="no About window within $wait s of Alt+A"; return 1; }
    placed_and_focused "$about_id" || { why="About window: $why"; return 1; }
    take_clipboard || { why="could not take the clipboard with xclip"; return 1; }
    keys Escape
    holds_for 1 window_exists "$about_window" || { why="Escape closed the About window"; return 1; }
    keys Return
    wait_until "$wait" window_gone "$about_window" || { why="Enter on OK did not close the About window"; return 1; }
    wait_until "$wait" has_focus "$main_id" || { why="after the About window closed: $(focus_report "$main_id")"; return 1; }
    clipboard_is_sentinel || { why="Enter on the About window's OK also pressed Copy Code"; return 1; }
}
