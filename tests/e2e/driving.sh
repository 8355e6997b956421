# shellcheck shell=bash disable=SC2034,SC2154  # the caller sets and reads the shared variables
# Driving Huewright from outside, as a user does, for the end-to-end tests on Linux and
# under Wine: keys through XTEST, the clipboard read by xclip from another process, and
# the window checks both share, on top of harness.sh (cases with a reason on failure,
# logs, the program's end). Source it after x_session.sh; the caller sets $work (a
# folder for logs), $app_pid while the program runs, and screen_width and screen_height.

# shellcheck source=SCRIPTDIR/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

# Keys go through XTEST, so the X server delivers them to whichever window really holds
# the input focus, as a user's keys would.
keys() { xdotool key --delay 20 "$@"; }
typed() { xdotool type --delay 20 "$1"; }

# Alt+Q as a busy machine may deliver it: the Q reaches the X server after the program
# has read the Alt press but before the server has carried out what the program asked
# for on it (the X server is held meanwhile), so it goes to the window that held the
# keyboard when Alt went down. A fifth of a second is time enough for the program to
# answer Alt, and short of the moment when Qt takes the window manager's focus change,
# held up meanwhile, for the program's deactivation, which closes any pop-up (seen
# under twm).
alt_q_while_the_server_is_held() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/access_key_in_grab.py" q 0.2; }

clipboard() { timeout 5 xclip -selection clipboard -o 2>/dev/null; }
clipboard_is_sentinel() { [[ $(clipboard) == "$sentinel" ]]; }
clipboard_written() { ! clipboard_is_sentinel; }

# Gives the clipboard to another client, so that the program's next copy shows as a change.
# xclip serves it in the foreground, as a helper of the test, until another client takes
# the clipboard; the last one may still serve when the test ends, on an X server that
# outlives the test (the Wine session's), and is ended then.
clipboard_server=
take_clipboard() {
    end_clipboard_server
    printf '%s' "$sentinel" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    clipboard_server=$!
    wait_until 5 clipboard_is_sentinel
}
end_clipboard_server() {
    [[ -z $clipboard_server ]] || end_process "$clipboard_server"
    clipboard_server=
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

# Within a pixel of the exact centre on either axis, or within half a pixel with a
# second argument of 1 (twice the distance from the centre, at most).
centred() {
    local left top width height slack=${2:-2}
    read -r left top width height < <(outer_frame "$1") || return 1
    local dx=$((2 * left + width - screen_width)) dy=$((2 * top + height - screen_height))
    ((dx >= -slack && dx <= slack && dy >= -slack && dy <= slack))
}

# What the program asks of the window manager: Motif decorations without the minimise
# (0x20) and maximise (0x40) buttons, and a minimum size equal to the maximum. (Many window
# managers draw the buttons all the same; these hints are what the program controls.)
fixed_dialog_frame() {
    local decorations sizes
    decorations=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | awk -F'[=,]' '{ print $4 }')
    [[ -n $decorations ]] && (((decorations & 0x60) == 0)) || return 1
    sizes=$(xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null | grep -E 'program specified (minimum|maximum) size' |
        sed 's/.*size: //')
    [[ $(wc -l <<<"$sizes") == 2 && $(sort -u <<<"$sizes" | wc -l) == 1 ]]
}

# Clicks a control of the main window with the mouse, at the middle of its box given in
# pixels of the client area (the window less its menu bar, which the client area is
# 320 pixels high below).
click_in_main() {
    local x y h
    read -r x y _ h < <(xwininfo -id "$main_id" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^  Width:/ { w = $NF } /^  Height:/ { h = $NF } END { print x, y, w, h }')
    [[ -n $h ]] || return 1
    xdotool mousemove "$((x + $1))" "$((y + h - 320 + $2))" click "${3:-1}"
}
# Middles of the controls the cases click, in client pixels.
readonly quit_button=(76 288) reset_button=(76 240) bg_red_field=(248 28)

# The program's pop-ups on the screen (a help topic, a context menu), as the X server
# shows them: the mapped override-redirect windows of the program ($app_pid).
program_popups() {
    local id
    for id in $(xdotool search --all --onlyvisible --pid "$app_pid" '' 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$id"
    done
}
popup_shown() { [[ -n $(program_popups) ]]; }
no_popup_shown() { ! popup_shown; }

skips_taskbar() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q '_NET_WM_STATE_SKIP_TASKBAR'; }
on_taskbar() { ! skips_taskbar "$1"; }

# The window manager's state of a window (ICCCM's WM_STATE): Normal, Iconic (minimised).
window_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p'; }
is_iconic() { [[ $(window_state "$1") == Iconic ]]; }
is_normal() { [[ $(window_state "$1") == Normal ]]; }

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
