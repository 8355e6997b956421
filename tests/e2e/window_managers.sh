#!/usr/bin/env bash
# Huewright under the X11 window managers people run, each on a private Xvfb of its own:
# the start, centring by the outer frame, the task bar, the frame's minimise and maximise
# (which many window managers offer whatever the program asks), the keys and every way
# of ending. Each window manager has one table of cases; what a window manager cannot do
# (twm speaks no EWMH, evilwm keeps no task-bar state, i3 does not minimise) is written
# in its table as the outcome expected there.
#
# Usage: window_managers.sh path/to/huewright WM...
# WM is one of x_session.sh's window managers ("tint2", "lxpanel": openbox with that
# task bar). Exits 0 when every case passes, 1 when one
# fails or a tool is missing, 77 (skipped) when no X server can run on this machine.
set -euo pipefail

app=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/x_session.sh
source "$here/x_session.sh"
# shellcheck source=SCRIPTDIR/driving.sh
source "$here/driving.sh"

readonly screen_width=1024 screen_height=768

require_tools Xvfb xdotool xclip xprop xwininfo wmctrl dbus-daemon "$@"
start_work window-managers
# A session bus of the test's own: without one, D-Bus would start a bus for the window
# manager or the program on the X display (dbus-launch), which outlives the test.
start_session_bus || fail_setup "the session bus did not start"

main_id=
# start_app [NAME=VALUE...]: the program, with those variables set.
start_app() {
    env QT_QPA_PLATFORM=xcb "$@" "$app" >>"$work/huewright.log" 2>&1 </dev/null &
    app_pid=$!
    main_id=$(find_window "$main_window" 20) || { why="no visible window '$main_window' within 20 s"; return 1; }
}

# ---- what the cases check

maximised() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q '_NET_WM_STATE_MAXIMIZED'; }
client_size_fixed() { [[ $(window_box "$1" | cut -d' ' -f3-) == "$2" ]]; }
frame_at_corner() { [[ $(outer_frame "$1" | cut -d' ' -f1-2) == "0 0" ]]; }

# The keyboard focus: the window holds the X input focus, and where the window manager
# speaks EWMH ("active") it is also its active window; twm has no active window.
focus_on() {
    local id=$1 kind=$2
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$id" ]] || return 1
    [[ $kind == input ]] || [[ $(xdotool getactivewindow 2>/dev/null) == "$id" ]]
}

# Centred by its outer frame, with the fixed frame's hints, off the task bar where the
# window manager keeps that state ("off"; "not_kept": evilwm drops it), with the focus.
placed() {
    local id=$1 taskbar=$2 focus=$3
    wait_until 5 centred "$id" ||
        { why="outer frame (left top width height) is $(outer_frame "$id" || echo unknown), not centred on ${screen_width}x${screen_height}"; return 1; }
    case $taskbar in
    off) wait_until 5 skips_taskbar "$id" || { why="not off the task bar: $(xprop -id "$id" _NET_WM_STATE)"; return 1; } ;;
    not_kept) ! skips_taskbar "$id" || { why="the window manager was expected to keep no task-bar state"; return 1; } ;;
    esac
    fixed_dialog_frame "$id" ||
        { why="not a fixed frame without minimise and maximise: $(xprop -id "$id" _MOTIF_WM_HINTS WM_NORMAL_HINTS | tr '\n\t' '  ')"; return 1; }
    wait_until 5 focus_on "$id" "$focus" ||
        { why="$(focus_report "$id") ($(xprop -id "$(xdotool getwindowfocus)" WM_CLASS WM_NAME 2>/dev/null | tr '\n' ' '))"; return 1; }
}

# ---- the cases: each starts the program afresh

starts() {
    start_app || return 1
    placed "$main_id" "$@"
}

# The About window: centred and focused as the main window, Enter on OK closes it and
# the focus comes back.
about() {
    local taskbar=$1 focus=$2 about_id
    starts "$taskbar" "$focus" || return 1
    keys alt+a
    about_id=$(find_window "$about_window" 10) || { why="no About window within 10 s of Alt+A"; return 1; }
    placed "$about_id" "$taskbar" "$focus" || { why="About window: $why"; return 1; }
    keys Return
    wait_until 5 window_gone "$about_window" || { why="Enter on OK did not close the About window"; return 1; }
    wait_until 5 focus_on "$main_id" "$focus" || { why="after the About window closed: $(focus_report "$main_id")"; return 1; }
}

# The About window opened and closed several times in one start: how the window
# manager's answers for a modal window come (its frame reported before or after it
# takes the program's placement) differs from one opening to the next. Qt's platform
# logging slows the program down, so that a window manager's answer to an earlier
# request more often arrives after the program's latest one.
about_each_open() {
    local times=$1 k about_id
    shift
    start_app QT_LOGGING_RULES='qt.qpa.*=true' || return 1
    placed "$main_id" "$@" || return 1
    for ((k = 1; k <= times; k++)); do
        keys alt+a
        about_id=$(find_window "$about_window" 10) || { why="opening $k of $times: no About window within 10 s of Alt+A"; return 1; }
        placed "$about_id" "$@" || { why="opening $k of $times: About window: $why"; return 1; }
        keys Return
        wait_until 5 window_gone "$about_window" || { why="opening $k of $times: Enter on OK did not close the About window"; return 1; }
        wait_until 5 focus_on "$main_id" "$2" || { why="opening $k of $times: after the About window closed: $(focus_report "$main_id")"; return 1; }
    done
}

# The keys of the main window: Enter copies the tag without a pending edit, Alt+C
# commits it first, Escape does nothing.
keys_work() {
    starts "$@" || return 1
    copies "$default_tag" Return || return 1
    keys ctrl+a
    typed 0
    copies "$default_tag" Escape Return || return 1
    copies "$(tag 00FFFF 400040)" alt+c
}

# Minimised as a frame's minimise button asks (ICCCM's WM_CHANGE_STATE), then restored
# as a click on the task bar (EWMH activation) or, under twm, on the window's icon (a
# map request). While minimised the window is expected to be:
#   on_taskbar     iconic and on the task bar, so that it can be found again;
#   button         the same, and the task bar (tint2, lxpanel) shows its button, which it shows
#                  neither before nor once restored;
#   stays_off      iconic, still off the task bar: the window manager takes no change
#                  of that state from the program (fvwm);
#   icon           iconic, with an icon of the window manager's own (twm, no EWMH);
#   not_minimised  the window manager does not minimise (i3, evilwm).
minimise() {
    local minimised=$1 restore=$2 taskbar=$3 focus=$4
    starts "$taskbar" "$focus" || return 1
    if [[ $minimised == button ]]; then
        holds_for 1 eval "! task_bar_shows_buttons" || { why="the task bar shows a button before the minimise"; return 1; }
    fi
    xdotool windowminimize "$main_id"
    case $minimised in
    on_taskbar | button)
        wait_until 5 is_iconic "$main_id" || { why="not minimised: WM_STATE $(window_state "$main_id")"; return 1; }
        wait_until 5 on_taskbar "$main_id" || { why="minimised, but off the task bar"; return 1; }
        if [[ $minimised == button ]]; then
            wait_until 5 task_bar_shows_buttons || { why="minimised and on the task bar by its state, but the task bar shows no button"; return 1; }
        fi
        ;;
    stays_off | icon)
        wait_until 5 is_iconic "$main_id" || { why="not minimised: WM_STATE $(window_state "$main_id")"; return 1; }
        holds_for 1 skips_taskbar "$main_id" || { why="expected to stay off the task bar"; return 1; }
        ;;
    not_minimised)
        holds_for 1 is_normal "$main_id" || { why="expected not to be minimised: WM_STATE $(window_state "$main_id")"; return 1; }
        ;;
    esac
    case $restore in
    activate) wmctrl -i -a "$main_id" ;;
    map) xdotool windowmap "$main_id" ;;
    esac
    wait_until 5 is_normal "$main_id" || { why="not restored: WM_STATE $(window_state "$main_id")"; return 1; }
    placed "$main_id" "$taskbar" "$focus" || { why="restored: $why"; return 1; }
    if [[ $minimised == button ]]; then
        wait_until 5 eval "! task_bar_shows_buttons" || { why="restored, but the task bar still shows its button"; return 1; }
    fi
    copies "$default_tag" Return || { why="restored: $why"; return 1; }
}

# Maximised as a frame's maximise button or a pager asks (EWMH). Expected:
#   refused   the window manager keeps the fixed size, and the window stays centred;
#   restored  the window manager maximises it all the same, and the program puts it
#             back to its size and centre (fluxbox, evilwm);
#   corner    the window manager moves it to the top left corner and reports no
#             maximised state, so it stays there (fvwm);
#   ignored   the window manager speaks no EWMH (twm).
maximise() {
    local outcome=$1 taskbar=$2 focus=$3 size
    starts "$taskbar" "$focus" || return 1
    size=$(window_box "$main_id" | cut -d' ' -f3-)
    wmctrl -i -r "$main_id" -b add,maximized_vert,maximized_horz
    case $outcome in
    refused | ignored) holds_for 1 eval "centred $main_id && client_size_fixed $main_id '$size'" ;;
    restored)
        wait_until 5 eval "! maximised $main_id && centred $main_id && client_size_fixed $main_id '$size'" &&
            holds_for 1 eval "! maximised $main_id && centred $main_id"
        ;;
    corner) wait_until 5 frame_at_corner "$main_id" && holds_for 1 frame_at_corner "$main_id" ;;
    esac || { why="outer frame $(outer_frame "$main_id"), client $(window_box "$main_id"), $(xprop -id "$main_id" _NET_WM_STATE)"; return 1; }
    placed "$main_id" "$taskbar" "$focus" || [[ $outcome == corner ]] || { why="maximised: $why"; return 1; }
}

# The same after each of several fresh starts: how a start goes (whether the window
# manager reports the frame before or after it maps the window) decides whether the
# program still awaits its answer to the last placement when the maximise comes, and
# then takes the window manager's moves for a misplacement of its own.
maximise_each_start() {
    local times=$1 k
    shift
    for ((k = 1; k <= times; k++)); do
        maximise "$@" || { why="start $k of $times: $why"; return 1; }
        stop_app
        wait_until 5 eval "! window_exists '$main_window'" || { why="start $k of $times: the window is still there"; return 1; }
    done
}

# Centred by its outer frame to half a device pixel on either axis, as near as whole
# pixels come.
centred_to_the_pixel() { centred "$1" 1; }

# At a scale factor that makes a device-independent pixel no whole number of device
# pixels: both windows centred to the device pixel.
scaled() {
    local factor=$1 about_id
    start_app QT_SCALE_FACTOR="$factor" || return 1
    wait_until 5 centred_to_the_pixel "$main_id" ||
        { why="main window: outer frame $(outer_frame "$main_id") on ${screen_width}x${screen_height}"; return 1; }
    keys alt+a
    about_id=$(find_window "$about_window" 10) || { why="no About window within 10 s of Alt+A"; return 1; }
    wait_until 5 centred_to_the_pixel "$about_id" ||
        { why="About window: outer frame $(outer_frame "$about_id") on ${screen_width}x${screen_height}"; return 1; }
}

# The frame's context-help button (KWin's "?", which asks the program through
# _NET_WM_CONTEXT_HELP), then a click on a field: its topic opens, as after Shift+F1.
# The button's place is Breeze's, from the right end of the title bar: close, then
# minimise (the fixed window has no maximise), then help, each 34 pixels apart.
help_button() {
    local left top width
    start_app || return 1
    wait_until 10 eval "xprop -id $main_id _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= [0-9]*, [0-9]*, [1-9]'" ||
        { why="no frame reported: $(xprop -id "$main_id" _NET_FRAME_EXTENTS)"; return 1; }
    read -r left top width _ < <(outer_frame "$main_id") || { why="no outer frame"; return 1; }
    xdotool mousemove $((left + width - 88)) $((top + 20)) click 1
    click_in_main "${bg_red_field[@]}"
    wait_until 10 popup_shown || { why="no topic within 10 s of the help button and a click on a field"; return 1; }
}

# With a help pop-up open, Alt+Q closes it and ends the program, the one press, also
# when the Q reaches the X server before the program has answered the Alt press.
popup_alt_q() {
    starts "$@" || return 1
    keys F1
    wait_until 10 popup_shown || { why="no pop-up within 10 s of F1"; return 1; }
    ends_cleanly alt_q_while_the_server_is_held
}

# Moved by the user (or a pager): the program leaves it where it was put.
moved_stays() {
    starts "$@" || return 1
    xdotool windowmove "$main_id" 40 30
    wait_until 5 eval "! centred $main_id" || { why="the window did not move"; return 1; }
    holds_for 2 eval "! centred $main_id" || { why="the program put the moved window back in the middle"; return 1; }
}

# Started, About opened and closed, ended: the program writes nothing to stderr (the
# window system's requests that go to the root window are no news for it).
says_nothing() {
    local before
    before=$(wc -l <"$work/huewright.log")
    about "$@" || return 1
    ends_cleanly end_by_alt_q || return 1
    local said
    said=$(tail -n "+$((before + 1))" "$work/huewright.log")
    [[ -z $said ]] || { why="it wrote: $(head -c 300 <<<"$said" | tr '\n' ' ')"; return 1; }
}

# Moved the moment it is in the centre, by a program that lags behind its events (a busy
# machine): from its start it runs only by turns with the window manager, which deals
# with its requests while it is stopped, and it reads the window manager's answers to its
# placement only after the user's move. Repeated, since the window manager's answers come
# in a different order from one start to the next.
moved_when_placed() {
    local times=$1 k
    for ((k = 1; k <= times; k++)); do
        env QT_QPA_PLATFORM=xcb "$app" >>"$work/huewright.log" 2>&1 </dev/null &
        app_pid=$!
        main_id=$(/usr/bin/python3 "$here/move_when_placed.py" "$app_pid" "$x_session_wm_pid" "$main_title" 40 30) ||
            { why="start $k of $times: the window was not centred, or did not move"; return 1; }
        holds_for 2 eval "! centred $main_id" ||
            { why="start $k of $times: the program put the moved window back in the middle"; return 1; }
        stop_app
        wait_until 5 eval "! window_exists '$main_window'" || { why="the window of start $k is still there"; return 1; }
    done
}

# Ways of ending. The window manager's close ("close" words: EWMH's close request, as
# a frame's close button asks; "key" evilwm's own close key, since it draws no buttons
# and takes no close request; "ignored" under twm, which speaks no EWMH: the program
# then ends by Alt+Q).
end_by_alt_q() { keys alt+q; }
end_by_quit_click() { click_in_main "${quit_button[@]}"; }
end_by_sigterm() { kill -TERM "$app_pid"; }
end_by_close_request() { wmctrl -i -c "$main_id"; }
end_by_close_key() { keys ctrl+alt+Escape; }

ends() {
    local ending=$1 close=$2
    shift 2
    starts "$@" || return 1
    if [[ $ending == window_close ]]; then
        case $close in
        ewmh) ending=close_request ;;
        key) ending=close_key ;;
        ignored)
            end_by_close_request
            holds_for 1 app_running || { why="the close request was expected to be ignored"; return 1; }
            ending=alt_q
            ;;
        esac
    fi
    ends_cleanly "end_by_$ending" || return 1
    ! grep -qE 'AddressSanitizer|runtime error|Segmentation' "$work/huewright.log" ||
        { why="the program reported: $(grep -m1 -E 'AddressSanitizer|runtime error|Segmentation' "$work/huewright.log")"; return 1; }
}

# ---- one table per window manager: a case with the outcome expected there, and its
# title. The last two words of each case are the task bar ("off", or "not_kept") and
# the focus ("active", or "input" where there is no EWMH active window).

each_ending() {
    local close=$1 ending
    shift
    for ending in alt_q quit_click window_close sigterm; do
        printf '%s\n' "ends $ending $close $*" "ending by '$ending': exit status 0, nothing reported"
    done
}

common_cases() {
    printf '%s\n' "starts $*" "the window appears centred by its frame, fixed, with the focus" \
        "about $*" "About: centred, with the focus; Enter on OK closes it, the focus returns" \
        "keys_work $*" "Enter copies before the pending edit, Alt+C after it, Escape does nothing" \
        "moved_stays $*" "a window the user moved stays where it was put" \
        "says_nothing $*" "started, About opened and closed, Alt+Q: nothing written to stderr"
    # Only with E2E_LAGGING=1, for as long as a race is left here, most likely a move that
    # the program has already sent when the user moves the window (the sanitized build,
    # being slow, shows it about once a run). Not twm: it sets no _NET_FRAME_EXTENTS, by which
    # the move waits for the centre.
    [[ ${E2E_LAGGING:-} != 1 || $wm == twm ]] ||
        printf '%s\n' "moved_when_placed 5" "moved at once, before the program read where it was put: it stays, 5 starts"
    # Not twm: it moves the focus late, and a slow program that loses the activation meanwhile
    # closes the pop-up before the Alt arrives; a key sent while the server is held then
    # still goes to the closed pop-up's window and is lost.
    [[ $wm == twm ]] ||
        printf '%s\n' "popup_alt_q $*" "a help pop-up open: Alt+Q, its Q sent before the program answers Alt, ends the program"
}

table() {
    case $1 in
    openbox | xfwm4 | metacity)
        common_cases off active
        printf '%s\n' "minimise on_taskbar activate off active" "minimised: on the task bar until restored" \
            "maximise refused off active" "maximise: refused, fixed size and centred"
        # Not metacity: at a fractional scale Qt asks for a resize increment of 2 device
        # pixels, which metacity honours above the fixed size (423 pixels become 424).
        if [[ $1 != metacity ]]; then
            for factor in 1.25 1.5 1.75; do
                printf '%s\n' "scaled $factor" "at QT_SCALE_FACTOR=$factor both windows centred to the device pixel"
            done
        fi
        each_ending ewmh off active
        ;;
    kwin)
        common_cases off active
        printf '%s\n' "about_each_open 20 off active" "About opened 20 times in one start: centred, with the focus, each time" \
            "help_button" "the context-help button in the title bar, then a click on a field, opens its topic" \
            "minimise on_taskbar activate off active" "minimised: on the task bar until restored" \
            "maximise refused off active" "maximise: refused, fixed size and centred"
        each_ending ewmh off active
        ;;
    tint2 | lxpanel)
        common_cases off active
        printf '%s\n' "minimise button activate off active" "minimised: a button on the $1 task bar until restored"
        each_ending ewmh off active
        ;;
    fluxbox)
        printf '%s\n' "minimise on_taskbar activate off active" "minimised: on the task bar until restored" \
            "maximise restored off active" "maximised all the same: back to its size and centre" \
            "maximise_each_start 12 restored off active" "maximised after each of 12 starts: back to its size and centre each time"
        each_ending ewmh off active
        ;;
    i3)
        common_cases off active
        printf '%s\n' "minimise not_minimised activate off active" "i3 does not minimise" \
            "maximise refused off active" "maximise: refused, fixed size and centred"
        each_ending ewmh off active
        ;;
    fvwm)
        common_cases off active
        printf '%s\n' "minimise stays_off activate off active" "minimised: fvwm keeps it off the task bar whatever the program asks" \
            "maximise corner off active" "maximise: fvwm moves it to the top left corner, reporting no maximised state"
        each_ending ewmh off active
        ;;
    twm)
        common_cases off input
        printf '%s\n' "minimise icon map off input" "minimised: twm shows an icon of its own (no EWMH, no task bar)" \
            "maximise ignored off input" "maximise request: twm speaks no EWMH"
        each_ending ignored off input
        ;;
    evilwm)
        common_cases not_kept active
        printf '%s\n' "minimise not_minimised activate not_kept active" "evilwm does not minimise" \
            "maximise restored not_kept active" "maximised all the same: back to its size and centre" \
            "maximise_each_start 12 restored not_kept active" "maximised after each of 12 starts: back to its size and centre each time"
        each_ending key not_kept active
        ;;
    *) return 1 ;;
    esac
}

# ---- run

(($# > 0)) || { echo "usage: $0 path/to/huewright WM..."; exit 2; }
for wm in "$@"; do
    rows=()
    { mapfile -t rows < <(table "$wm") && ((${#rows[@]})); } || fail_setup "no table of cases for '$wm'"
    status=0
    start_x_session "$work" "${screen_width}x${screen_height}" "$wm" || status=$?
    if ((status == 2)); then
        echo "SKIP: no X server can run here: $x_session_error"
        exit 77
    fi
    ((status == 0)) || fail_setup "X session with $wm: $x_session_error"
    : >"$work/huewright.log"
    for ((i = 0; i < ${#rows[@]}; i += 2)); do
        # E2E_ONLY=REGEX runs only the cases whose title matches.
        [[ -z ${E2E_ONLY:-} || "$wm: ${rows[i + 1]}" =~ $E2E_ONLY ]] || continue
        # shellcheck disable=SC2086  # a case is a function and its words
        run_case "$wm: ${rows[i + 1]}" ${rows[i]} || true
        stop_app
        # Each case starts with a window manager that has let go of the last case's windows.
        wait_until 5 eval "! window_exists '$main_window'" || fail_setup "$wm: the last case's window is still there"
    done
    stop_x_session
done
finish
