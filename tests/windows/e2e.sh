#!/usr/bin/env bash
# huewright.exe end to end under Wine, as a user meets it on Windows: started on the
# Wine session of scripts/test-windows.sh (its Xvfb, openbox and WINEPREFIX; Wine
# draws the Windows frame itself, so the X window is the whole outer window and openbox
# reports an empty frame around it), driven from outside with xdotool, the tag read from
# the X clipboard with xclip while the program runs (Wine hands its clipboard to X).
#
# Usage: e2e.sh path/to/huewright.exe path/to/window_control.exe
#        (with DISPLAY and WINEPREFIX set)
set -euo pipefail

app=$(realpath "$1")
window_control=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../e2e/x_session.sh
source "$here/../e2e/x_session.sh"
# shellcheck source=SCRIPTDIR/../e2e/driving.sh
source "$here/../e2e/driving.sh"

if [[ -z ${DISPLAY:-} || -z ${WINEPREFIX:-} ]]; then
    echo "FAIL: no Wine session (DISPLAY and WINEPREFIX); run scripts/test-windows.sh"
    exit 1
fi
read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')

# A work folder of its own, and at exit the program and the test's helpers ended; the
# Wine session is scripts/test-windows.sh's.
work=$(mktemp -d "${TMPDIR:-/tmp}/huewright-wine-e2e.XXXXXX")
trap harness_cleanup EXIT
trap 'exit 1' INT TERM HUP

# The program's windows on the screen, title bar pop-ups included.
program_windows() { xdotool search --onlyvisible --classname '^huewright\.exe$' 2>/dev/null | sort; }

placed_and_focused() {
    local id=$1
    wait_until 10 centred "$id" ||
        { why="outer window (left top width height) is $(outer_frame "$id" || echo unknown), not centred on ${screen_width}x${screen_height}"; return 1; }
    skips_taskbar "$id" || { why="_NET_WM_STATE is '$(xprop -id "$id" _NET_WM_STATE)'"; return 1; }
    wait_until 10 has_focus "$id" || { why="$(focus_report "$id")"; return 1; }
}

main_id=
starts() {
    wine "$app" >"$work/huewright.log" 2>&1 </dev/null &
    app_pid=$!
    # The first start in a prefix may take a while: generous, but bounded.
    main_id=$(find_window "$main_window" 90) || { why="no visible window '$main_window' within 90 s"; return 1; }
    placed_and_focused "$main_id" || return 1
    xprop -id "$main_id" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (32 x 32)' ||
        { why="the window shows no 32 x 32 icon: $(xprop -id "$main_id" _NET_WM_ICON | grep '^	Icon' | tr '\n' ' ')"; return 1; }
}

enter_copies_the_default_tag() {
    copies "$(tag FFFFFF 400040)" Return || return 1
    # The X side of Wine's clipboard: text only (and Wine's own TARGETS bookkeeping).
    local targets
    targets=$(timeout 5 xclip -selection clipboard -t TARGETS -o 2>/dev/null)
    grep -qx 'UTF8_STRING' <<<"$targets" || { why="the clipboard offers no UTF8_STRING: $targets"; return 1; }
    ! grep -qiE 'html|image|uri|x-qt' <<<"$targets" || { why="the clipboard offers more than text: $targets"; return 1; }
}

# The focus starts in txtBGRed: 0 replaces its 255, and Tab commits it.
focus_in_the_first_field_tab_commits() {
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

# From Copy Code, where Alt+C left the focus: Alt+D, then Alt+C copies the defaults.
alt_d_resets_the_defaults() { copies "$(tag FFFFFF 400040)" alt+d alt+c; }

# F1 on the focused control shows its help in a pop-up, a window more than $before
# (the program's windows before).
help_popup_on_f1() {
    before=$(program_windows)
    keys F1
    # shellcheck disable=SC2016  # expanded by eval, at each try
    wait_until 10 eval '[[ $(program_windows | wc -l) -gt $(wc -l <<<"$before") ]]' ||
        { why="no help pop-up appeared within 10 s of F1"; return 1; }
}

# F1 shows the focused control's help; a key closes it again.
f1_shows_help() {
    local before
    help_popup_on_f1 || return 1
    keys Escape
    # shellcheck disable=SC2016  # expanded by eval, at each try
    wait_until 10 eval '[[ $(program_windows) == "$before" ]]' || { why="the help pop-up stayed after Escape"; return 1; }
    holds_for 1 window_exists "$main_window" || { why="Escape on the help pop-up closed the window"; return 1; }
}

about_window() { about_opens_and_closes 20; }

alt_q_quits() { ends_cleanly keys alt+q; }

# ---- closing the main window, each time in a program started anew

# What the close button and the system menu's Close send to the window (Windows then
# sends it WM_CLOSE), from another Windows program.
closes_by_the_system() { wine "$window_control" close "$main_title"; }

restarted() {
    stop_app
    starts
}

alt_f4_ends() { restarted && ends_cleanly keys alt+F4; }
system_close_ends() { restarted && ends_cleanly closes_by_the_system; }

system_close_after_the_about_window_ends() {
    restarted && about_opens_and_closes 20 && ends_cleanly closes_by_the_system
}

# While the modal About window is open the main window takes no input, its closing
# included (as on Linux); once the About window is closed, closing ends the program.
system_close_refused_while_the_about_window_is_open() {
    restarted || return 1
    keys alt+a
    find_window "$about_window" 20 >/dev/null || { why="no About window within 20 s of Alt+A"; return 1; }
    closes_by_the_system || { why="no main window to close"; return 1; }
    # shellcheck disable=SC2016  # expanded by eval, at each try
    holds_for 2 eval 'app_running && window_exists "$about_window" && window_exists "$main_window"' ||
        { why="closing the main window under the open About window ended the program or closed a window"; return 1; }
    keys Return
    wait_until 20 window_gone "$about_window" || { why="Enter on OK did not close the About window"; return 1; }
    ends_cleanly closes_by_the_system
}

system_close_with_a_help_popup_open_ends() {
    # shellcheck disable=SC2034  # help_popup_on_f1 sets it, for this case alone
    local before
    restarted && help_popup_on_f1 && ends_cleanly closes_by_the_system
}

cases=(
    enter_copies_the_default_tag "Enter copies exactly the default tag, as text only"
    focus_in_the_first_field_tab_commits "the focus starts in the first field; an edit committed by Tab is in the tag"
    enter_copies_before_the_edit_alt_c_after "Enter copies without the pending edit, Alt+C commits it first"
    alt_d_resets_the_defaults "Alt+D resets the defaults"
    f1_shows_help "F1 shows the focused control's help"
    about_window "About: centred, off the task bar, Escape ignored, Enter on OK closes, focus returns"
    alt_q_quits "Alt+Q ends the program with status 0"
    alt_f4_ends "Alt+F4 on the main window ends the program with status 0"
    system_close_ends "the system's close of the main window ends the program with status 0"
    system_close_after_the_about_window_ends "after the About window, the system's close ends the program"
    system_close_refused_while_the_about_window_is_open "under the open About window the main window stays; closed afterwards, it ends the program"
    system_close_with_a_help_popup_open_ends "with a help pop-up open, the system's close ends the program"
)
run_case "the window appears centred by its outer frame, off the task bar, with the focus and the icon" starts &&
    run_cases "${cases[@]}"

finish
