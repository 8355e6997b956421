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
# shellcheck source=SCRIPTDIR/driving.sh
source "$here/driving.sh"

readonly screen_width=1024 screen_height=768


work=$(mktemp -d "${TMPDIR:-/tmp}/huewright-e2e.XXXXXX")
app_pid=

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

# Centred by its outer frame, off the task bar and holding the keyboard focus. Openbox
# gives no focus to a skip-taskbar window by itself: the program must take it.
placed_and_focused() {
    local id=$1
    wait_until 5 centred "$id" ||
        { why="outer frame (left top width height) is $(outer_frame "$id" || echo unknown), not centred on ${screen_width}x${screen_height}"; return 1; }
    wait_until 5 skips_taskbar "$id" || { why="_NET_WM_STATE is '$(xprop -id "$id" _NET_WM_STATE)'"; return 1; }
    fixed_dialog_frame "$id" ||
        { why="not a fixed frame without minimise and maximise: $(xprop -id "$id" _MOTIF_WM_HINTS WM_NORMAL_HINTS | tr '\n\t' '  ')"; return 1; }
    wait_until 5 has_focus "$id" || { why="$(focus_report "$id")"; return 1; }
}

# ---- the cases
#
# Each case starts the program afresh (start_app) where it needs it, so that one fault
# does not carry into the next case; run_case ends whatever a case left running.

main_id=
launch_app() {
    mkdir -p -m 700 "$work/runtime"
    QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" "$app" "$@" >>"$work/huewright.log" 2>&1 </dev/null &
    app_pid=$!
}
start_app() {
    launch_app "$@"
    main_id=$(find_window "$main_window" 20) || { why="no visible window '$main_window' within 20 s"; return 1; }
}

starts() { start_app && placed_and_focused "$main_id"; }

stop_app() {
    [[ -n $app_pid ]] || return 0
    kill -KILL "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}

enter_copies_the_default_tag() {
    starts || return 1
    copies "$default_tag" Return || return 1
    timeout 5 xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx 'text/plain' ||
        { why="the clipboard offers no text/plain"; return 1; }
}

# Enter right after Escape is handled after it, so the copy also shows Escape was read.
escape_does_nothing() {
    starts || return 1
    keys Escape
    copies "$default_tag" Return || return 1
    if ! app_running || ! window_exists "$main_window"; then
        why="the program or its window went away"
        return 1
    fi
}

# txtBGRed has the focus at start: 0 replaces its 255, and Tab commits it.
tab_commits_an_edit() {
    starts || return 1
    keys ctrl+a
    typed 0
    keys Tab
    copies "$(tag 00FFFF 400040)" Return
}

# An edit in txtBGGreen: Enter leaves it uncommitted; Alt+C moves the focus first.
enter_copies_before_the_edit_alt_c_after() {
    starts || return 1
    keys Tab ctrl+a
    typed 0
    copies "$default_tag" Return || return 1
    copies "$(tag FF00FF 400040)" alt+c
}

# An edit is pending in txtBGRed while the modal About window opens and closes: that
# must neither commit it nor lose the field's focus.
about_window() {
    starts || return 1
    keys ctrl+a
    typed 1
    about_opens_and_closes 10 || return 1

    copies "$default_tag" Return || { why="pending edit: $why"; return 1; }
    keys Tab
    copies "$(tag 01FFFF 400040)" Return || { why="committing after the About window: $why"; return 1; }
}

# Openbox offers minimising whatever the program asks. Minimised as its button asks
# (ICCCM's WM_CHANGE_STATE), a window is on the task bar, so that it can be found again;
# restored as a click on the task bar asks (EWMH activation), it is off it again, in its
# place and with the focus. Minimising the About window hides the main window too, and
# both are on the task bar then.
minimised_until_restored() {
    local id=$1 hidden
    xdotool windowminimize "$id"
    for hidden in "$id" "$main_id"; do
        wait_until 5 is_iconic "$hidden" || { why="$hidden not minimised: WM_STATE $(window_state "$hidden")"; return 1; }
        wait_until 5 on_taskbar "$hidden" ||
            { why="$hidden minimised, but not on the task bar: $(xprop -id "$hidden" _NET_WM_STATE)"; return 1; }
    done
    wmctrl -i -a "$id"
    wait_until 5 is_normal "$id" || { why="not restored: WM_STATE $(window_state "$id")"; return 1; }
    placed_and_focused "$id" || { why="restored: $why"; return 1; }
}

minimised_windows_are_on_the_task_bar() {
    starts || return 1
    minimised_until_restored "$main_id" || { why="main window: $why"; return 1; }
    keys alt+a
    local about_id
    about_id=$(find_window "$about_window" 10) || { why="no About window within 10 s of Alt+A"; return 1; }
    placed_and_focused "$about_id" || { why="About window: $why"; return 1; }
    minimised_until_restored "$about_id" || { why="About window: $why"; return 1; }
    keys Return
    wait_until 5 window_gone "$about_window" || { why="Enter on OK did not close the About window"; return 1; }
    placed_and_focused "$main_id" || { why="after the About window: $why"; return 1; }
}

# ---- every way of ending the program, after every kind of use

# What the user did last before the program ends.
used_nothing() { :; }
used_about() {
    keys alt+a
    find_window "$about_window" 10 >/dev/null || { why="no About window"; return 1; }
    keys Return
    wait_until 5 window_gone "$about_window" || { why="the About window did not close"; return 1; }
    wait_until 5 has_focus "$main_id" || { why="$(focus_report "$main_id")"; return 1; }
}
used_reset_click() { click_in_main $reset_button; }
# A help pop-up left open: F1 on a field with an edit pending, Shift+F1 and a click on
# a field, or a field's context menu.
used_help_popup() { keys ctrl+a; typed 7; keys F1; sleep 0.5; }
used_whats_this_popup() { keys shift+F1; sleep 0.3; click_in_main $bg_red_field; sleep 0.5; }
used_context_menu() { keys ctrl+a; typed 7; click_in_main $bg_red_field 3; sleep 0.5; }

# Ways of ending. A click on Quit first closes an open pop-up, so it clicks until the
# program ends.
end_by_quit_click() {
    local tries=3
    while ((tries-- > 0)) && app_running; do
        click_in_main $quit_button
        wait_until 2 app_ended && return 0
    done
}
end_by_alt_q() { keys alt+q; }
end_by_window_close() { wmctrl -i -c "$main_id"; }
end_by_sigterm() { kill -TERM "$app_pid"; }
end_by_sighup() { kill -HUP "$app_pid"; }
end_by_sigint() { kill -INT "$app_pid"; }

ends_after() {
    local use=$1 ending=$2
    starts || return 1
    "used_$use" || { why="$use: $why"; return 1; }
    ends_cleanly "end_by_$ending" || return 1
    ! grep -qE 'AddressSanitizer|runtime error|Segmentation' "$work/huewright.log" ||
        { why="the program reported: $(grep -m1 -E 'AddressSanitizer|runtime error|Segmentation' "$work/huewright.log")"; return 1; }
}

# ---- placement by a window manager that answers late, or starts late

# Starts the program while the window manager is held up, lets the window manager
# answer a second later, and checks the window it then frames.
starts_while_the_window_manager_is_held_up() {
    launch_app
    sleep 1
    resume_window_manager
    main_id=$(find_window "$main_window" 20) || { why="no visible window '$main_window' within 20 s"; return 1; }
    placed_and_focused "$main_id"
}

# The window manager is stopped while the program starts and maps its window (as a
# slow desktop start or a cold font cache holds it up).
late_window_manager() {
    pause_window_manager
    starts_while_the_window_manager_is_held_up
}

# The program is ended and started again while the window manager is held up. The X
# server gives the new program the ids the old one had, so the window manager, once it
# answers, first tidies up after the window it remembers by the same id: openbox moves
# the new window to where the old one was and erases its window-manager state.
restarted_while_the_window_manager_is_held_up() {
    starts || return 1
    pause_window_manager
    stop_app
    starts_while_the_window_manager_is_held_up
}

# The program starts on a bare X server; the window manager comes up afterwards and
# frames the window that is already there.
window_manager_started_after() {
    stop_window_manager
    start_app || return 1
    sleep 0.5
    start_window_manager || { why="openbox did not start again: $x_session_error"; return 1; }
    wait_until 5 centred "$main_id" ||
        { why="outer frame $(outer_frame "$main_id" || echo unknown), not centred on ${screen_width}x${screen_height}"; return 1; }
}

# The About window opens while the window manager does not answer.
about_with_a_late_window_manager() {
    starts || return 1
    pause_window_manager
    keys alt+a
    sleep 1
    resume_window_manager
    local about_id
    about_id=$(find_window "$about_window" 10) || { why="no About window within 10 s of Alt+A"; return 1; }
    placed_and_focused "$about_id" || { why="About window: $why"; return 1; }
}

# A user who moved the window keeps it where it was put, even when the frame changes.
moved_window_stays() {
    starts || return 1
    xdotool windowmove "$main_id" 40 30
    wait_until 5 eval "! centred $main_id" || { why="the window did not move"; return 1; }
    stop_window_manager
    start_window_manager || { why="openbox did not start again: $x_session_error"; return 1; }
    sleep 1
    ! centred "$main_id" || { why="the program put the moved window back in the middle"; return 1; }
}

# ---- start-up failures: exactly one line on stderr, exit status 1

# fails_to_start NAME [ENV=VALUE...] -- [ARG...]
fails_to_start() {
    local name=$1 status=0
    shift
    local environment=()
    while (($#)) && [[ $1 != -- ]]; do environment+=("$1"); shift; done
    shift
    timeout 20 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "${environment[@]}" "$app" "$@" \
        >"$work/$name.out" 2>"$work/$name.err" </dev/null || status=$?
    local err
    err=$(cat "$work/$name.err")
    [[ $status == 1 ]] || { why="exit status $status, expected 1; stderr: $err"; return 1; }
    [[ $(wc -l <"$work/$name.err") == 1 && $err == "huewright: cannot start: "* ]] ||
        { why="stderr is not one line that says why: $(printf '%q' "$err")"; return 1; }
    [[ ! -s "$work/$name.out" ]] || { why="stdout is not empty: $(cat "$work/$name.out")"; return 1; }
}

start_up_failures() {
    local failed=0 rows
    # name, environment, arguments ("|" between them)
    rows=(
        "no-display|DISPLAY=|"
        "stale-wayland-socket|DISPLAY= WAYLAND_DISPLAY=wayland-9 XDG_RUNTIME_DIR=$work/runtime|"
        "stale-wayland-session|DISPLAY= WAYLAND_DISPLAY=wayland-9 XDG_RUNTIME_DIR=$work/runtime XDG_SESSION_TYPE=wayland|"
        "wayland-without-compositor|DISPLAY= QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR=$work/runtime|"
        "unknown-platform|QT_QPA_PLATFORM=bogus|"
        "bad-display-argument||-display :999"
        "unknown-platform-argument||-platform bogus"
        "refused-connection|DISPLAY=$refusing_display XAUTHORITY=/dev/null|"
        "palette-screen|DISPLAY=$palette_display|"
    )
    mkdir -p -m 700 "$work/runtime"
    local row name environment arguments
    for row in "${rows[@]}"; do
        IFS='|' read -r name environment arguments <<<"$row"
        # shellcheck disable=SC2086  # the environment and arguments split at blanks
        if ! fails_to_start "$name" $environment -- $arguments; then
            echo "    $name: $why"
            failed=1
        fi
    done
    why="see the rows above"
    return "$failed"
}

# ---- run

# Two more X servers for the start-up failures: one that refuses clients without its
# cookie, one with an 8-bit screen.
start_failure_servers() {
    mcookie | sed 's/^/add :0 . /' | xauth -q -f "$work/cookie" source - 2>/dev/null
    start_xvfb "$work" refusing 640x480x24 -auth "$work/cookie" || return 1
    refusing_display=$started_xvfb_display refusing_pid=$started_xvfb_pid
    start_xvfb "$work" palette 640x480x8 || return 1
    palette_display=$started_xvfb_display palette_pid=$started_xvfb_pid
}
refusing_pid= palette_pid=

status=0
start_x_session "$work" "${screen_width}x${screen_height}" || status=$?
if ((status == 2)); then
    echo "SKIP: no X server can run here: $x_session_error"
    show_logs
    exit 77
fi
if ((status != 0)); then
    echo "FAIL: X session: $x_session_error"
    show_logs
    exit 1
fi
missing=()
for tool in xdotool xclip xprop xwininfo wmctrl xauth mcookie; do command -v "$tool" >/dev/null || missing+=("$tool"); done
if ((${#missing[@]})); then
    echo "FAIL: missing tools: ${missing[*]} (scripts/install-deps.sh test installs them)"
    exit 1
fi
start_failure_servers || { echo "FAIL: the extra X servers: $x_session_error"; show_logs; exit 1; }
trap 'kill $refusing_pid $palette_pid 2>/dev/null; cleanup' EXIT

cases=(
    starts "the window appears centred by its frame, fixed, off the task bar, with the focus"
    enter_copies_the_default_tag "Enter copies exactly the default tag as plain text"
    escape_does_nothing "Escape does nothing"
    tab_commits_an_edit "an edit committed by Tab is in the copied tag"
    enter_copies_before_the_edit_alt_c_after "Enter copies without the pending edit, Alt+C commits it first"
    about_window "About: centred, off the task bar, Escape ignored, Enter on OK closes, focus returns"
    minimised_windows_are_on_the_task_bar "minimised: each window is on the task bar until restored, then off it, centred, with the focus"
    late_window_manager "a window manager that answers late: the window is centred by its frame, off the task bar, with the focus"
    restarted_while_the_window_manager_is_held_up "started again while the window manager is held up: centred, off the task bar, with the focus"
    window_manager_started_after "a window manager started after the program: the window is centred by its frame"
    about_with_a_late_window_manager "the About window opened while the window manager is slow: centred by its frame"
    moved_window_stays "a window the user moved stays where it was put"
    start_up_failures "failed starts: one line on stderr that says why, exit status 1"
)
for use in nothing about reset_click help_popup whats_this_popup context_menu; do
    for ending in quit_click alt_q window_close sigterm sighup sigint; do
        cases+=("ends_after $use $ending" "after '$use', ending by '$ending': exit status 0, nothing reported")
    done
done

# E2E_ONLY=REGEX runs only the cases whose title matches.
for ((i = 0; i < ${#cases[@]}; i += 2)); do
    [[ -z ${E2E_ONLY:-} || ${cases[i + 1]} =~ $E2E_ONLY ]] || continue
    # shellcheck disable=SC2086  # a case is a function and its words
    run_case "${cases[i + 1]}" ${cases[i]} || true
    stop_app
    restore_window_manager || { echo "FAIL: the window manager could not be restored: $x_session_error"; exit 1; }
    # Each case starts with a window manager that has let go of the last case's windows.
    wait_until 5 manages_no_window || { echo "FAIL: the window manager still manages $(xprop -root _NET_CLIENT_LIST)"; exit 1; }
done

if ((failures)); then
    echo "$failures case(s) failed; logs:"
    show_logs
    exit 1
fi
echo "all end-to-end cases passed"
