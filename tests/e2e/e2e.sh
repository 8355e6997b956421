#!/usr/bin/env bash
# Huewright end to end, as a user meets it: the built program on a real X server (a
# private Xvfb with openbox, so there is a window manager that frames, places and
# focuses windows), driven only from the keyboard through xdotool, with the clipboard
# read by xclip from another process.
#
# Usage: e2e.sh path/to/huewright
# Exits 0 when every case passes, 1 when one fails, 77 (skipped) when no X server can
# run on this machine.
set -euo pipefail

app=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/x_session.sh
source "$here/x_session.sh"

readonly main_window='^Tagora Huewright v1\.0$'
readonly about_window='^About the Huewright v1\.0$'
readonly screen_width=1024 screen_height=768
readonly sentinel='huewright-e2e: clipboard not yet written'

# The tag for the given BGCOLOR and VLINK codes, the other three at their defaults.
tag() { printf '<BODY BGCOLOR="#%s" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#%s">' "$1" "$2"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/huewright-e2e.XXXXXX")
app_pid=
failures=0
why=

cleanup() {
    if [[ -n $app_pid ]]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    stop_x_session
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

show_logs() {
    local log
    for log in "$work"/*.log; do
        [[ -s $log ]] || continue
        echo "---- $(basename "$log")"
        cat "$log"
    done
}

# Runs one case: a function that returns non-zero, with the reason in $why, on failure.
run_case() {
    local title=$1
    shift
    why=
    if "$@"; then
        echo "PASS: $title"
    else
        echo "FAIL: $title: $why"
        failures=$((failures + 1))
        return 1
    fi
}

# ---- keyboard, focus, clipboard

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

# What the program asks of the window manager: Motif decorations without the minimise
# (0x20) and maximise (0x40) buttons, and a minimum size equal to the maximum. (Openbox
# may draw the buttons all the same; these hints are what the program controls.)
fixed_dialog_frame() {
    local decorations sizes
    decorations=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | awk -F'[=,]' '{ print $4 }')
    [[ -n $decorations ]] && (((decorations & 0x60) == 0)) || return 1
    sizes=$(xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null | grep -E 'program specified (minimum|maximum) size' |
        sed 's/.*size: //')
    [[ $(wc -l <<<"$sizes") == 2 && $(sort -u <<<"$sizes" | wc -l) == 1 ]]
}

# Centred by its outer frame, off the task bar and holding the keyboard focus. Openbox
# gives no focus to a skip-taskbar window by itself: the program must take it.
placed_and_focused() {
    local id=$1
    wait_until 5 centred "$id" ||
        { why="outer frame (left top width height) is $(outer_frame "$id" || echo unknown), not centred on ${screen_width}x${screen_height}"; return 1; }
    skips_taskbar "$id" || { why="_NET_WM_STATE is '$(xprop -id "$id" _NET_WM_STATE)'"; return 1; }
    fixed_dialog_frame "$id" ||
        { why="not a fixed frame without minimise and maximise: $(xprop -id "$id" _MOTIF_WM_HINTS WM_NORMAL_HINTS | tr '\n\t' '  ')"; return 1; }
    wait_until 5 has_focus "$id" || { why="$(focus_report "$id")"; return 1; }
}

app_running() { local state; state=$(ps -o stat= -p "$app_pid" 2>/dev/null) && [[ $state != Z* ]]; }
app_ended() { ! app_running; }
window_gone() { ! window_exists "$1"; }

# ---- the cases

no_display() {
    local status=0
    timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" \
        >"$work/no-display.out" 2>"$work/no-display.err" </dev/null || status=$?
    local err
    err=$(cat "$work/no-display.err")
    [[ $status == 1 ]] || { why="exit status $status, expected 1; stderr: $err"; return 1; }
    [[ $(wc -l <"$work/no-display.err") == 1 && -n $err && $err != *$'\n'* ]] ||
        { why="stderr is not exactly one line: $(printf '%q' "$err")"; return 1; }
    [[ ! -s "$work/no-display.out" ]] || { why="stdout is not empty: $(cat "$work/no-display.out")"; return 1; }
    ! grep -qiE 'core dumped|abort' "$work/no-display.err" || { why="stderr: $err"; return 1; }
}

main_id=
starts() {
    mkdir -p -m 700 "$work/runtime"
    QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" "$app" >"$work/huewright.log" 2>&1 </dev/null &
    app_pid=$!
    main_id=$(find_window "$main_window" 20) || { why="no visible window '$main_window' within 20 s"; return 1; }
    placed_and_focused "$main_id"
}

enter_copies_the_default_tag() {
    copies "$(tag FFFFFF 400040)" Return || return 1
    timeout 5 xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx 'text/plain' ||
        { why="the clipboard offers no text/plain"; return 1; }
}

# Enter right after Escape is handled after it, so the copy also shows Escape was read.
escape_does_nothing() {
    keys Escape
    copies "$(tag FFFFFF 400040)" Return || return 1
    if ! app_running || ! window_exists "$main_window"; then
        why="the program or its window went away"
        return 1
    fi
}

# txtBGRed has the focus: 0 replaces its 255, and Tab commits it.
tab_commits_an_edit() {
    keys ctrl+a
    typed 0
    keys Tab
    copies "$(tag 00FFFF 400040)" Return
}

# Now in txtBGGreen: Enter leaves the edit uncommitted; Alt+C moves the focus first.
enter_copies_before_the_edit_alt_c_after() {
    keys ctrl+a
    typed 0
    copies "$(tag 00FFFF 400040)" Return || return 1
    copies "$(tag 0000FF 400040)" alt+c
}

# From Copy Code back to txtVLINKBlue (64), with an edit pending while the modal About
# window opens and closes: that must neither commit it nor lose the field's focus.
about_window() {
    keys shift+Tab ctrl+a
    typed 1
    keys alt+a
    local about_id
    about_id=$(find_window "$about_window" 10) || { why="no About window within 10 s of Alt+A"; return 1; }
    placed_and_focused "$about_id" || { why="About window: $why"; return 1; }

    take_clipboard || { why="could not take the clipboard with xclip"; return 1; }
    keys Escape
    holds_for 1 window_exists "$about_window" || { why="Escape closed the About window"; return 1; }
    keys Return
    wait_until 5 window_gone "$about_window" || { why="Enter on OK did not close the About window"; return 1; }
    wait_until 5 has_focus "$main_id" || { why="after the About window closed: $(focus_report "$main_id")"; return 1; }
    clipboard_is_sentinel || { why="Enter on the About window's OK also pressed Copy Code"; return 1; }

    copies "$(tag 0000FF 400040)" Return || { why="pending edit: $why"; return 1; }
    keys ctrl+a
    typed 255
    keys Tab
    copies "$(tag 0000FF 4000FF)" Return || { why="typing after the About window: $why"; return 1; }
}

# Waits for the program to end after "$@" and checks its exit status is 0.
ends_cleanly() {
    "$@"
    wait_until 10 app_ended || { why="still running 10 s after '$*'"; return 1; }
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    [[ $status == 0 ]] || { why="exit status $status after '$*'"; return 1; }
}

alt_q_quits() { ends_cleanly keys alt+q; }

# The window manager's close (openbox binds Alt+F4), as the title bar's close button.
closing_the_window_quits() { starts || return 1; ends_cleanly keys alt+F4; }

# The end of a desktop session reaches the program as SIGTERM.
session_end_quits() { starts || return 1; ends_cleanly kill -TERM "$app_pid"; }

# ---- run

run_case "without a display: one line on stderr, exit status 1" no_display || true

status=0
start_x_session "$work" "${screen_width}x${screen_height}" || status=$?
if ((status == 2)); then
    echo "SKIP: no X server can run here: $x_session_error"
    show_logs
    # A broken no-display case is still a failure.
    ((failures == 0)) && exit 77
    exit 1
fi
if ((status != 0)); then
    echo "FAIL: X session: $x_session_error"
    show_logs
    exit 1
fi
missing=()
for tool in xdotool xclip xprop xwininfo; do command -v "$tool" >/dev/null || missing+=("$tool"); done
if ((${#missing[@]})); then
    echo "FAIL: missing tools: ${missing[*]} (scripts/install-deps.sh test installs them)"
    exit 1
fi

# In order: each case starts from the state the one before it left.
cases=(
    enter_copies_the_default_tag "Enter copies exactly the default tag as plain text"
    escape_does_nothing "Escape does nothing"
    tab_commits_an_edit "an edit committed by Tab is in the copied tag"
    enter_copies_before_the_edit_alt_c_after "Enter copies without the pending edit, Alt+C commits it first"
    about_window "About: centred, off the task bar, Escape ignored, Enter on OK closes, focus returns"
    alt_q_quits "Alt+Q ends the program with status 0"
    closing_the_window_quits "closing the window from the window manager ends the program with status 0"
    session_end_quits "SIGTERM, as at the end of a session, ends the program with status 0"
)
if run_case "the window appears centred by its frame, fixed, off the task bar, with the focus" starts; then
    for ((i = 0; i < ${#cases[@]}; i += 2)); do
        run_case "${cases[i + 1]}" "${cases[i]}" || true
    done
fi

if ((failures)); then
    echo "$failures case(s) failed; logs:"
    show_logs
    exit 1
fi
