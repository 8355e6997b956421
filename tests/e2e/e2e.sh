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
readonly bus_launcher=$accessibility_bus_launcher

# Xvfb is not required: without it the test is skipped (start_x_session says so).
require_tools openbox xdotool xclip xprop xwininfo wmctrl xauth mcookie setxkbmap dbus-daemon dbus-launch \
    dbus-send "$bus_launcher"
start_work e2e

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
# The program starts as from a terminal over ssh or a bare X session: no session bus is
# named and its runtime folder holds none. That folder, the program's alone, also marks
# every process the program starts: they inherit its environment.
readonly program_runtime=$work/program
mkdir -m 700 "$program_runtime"
launch_app() {
    env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$program_runtime" \
        "$app" >>"$work/huewright.log" 2>&1 </dev/null &
    app_pid=$!
}
start_app() {
    launch_app
    main_id=$(find_window "$main_window" 20) || { why="no visible window '$main_window' within 20 s"; return 1; }
}

starts() { start_app && placed_and_focused "$main_id"; }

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

# Without the dialog font and the preview font (an install without the package's font
# dependency): the window, wider for DejaVu's captions, is placed and framed as ever.
starts_without_the_dialog_font() {
    FONTCONFIG_FILE=${HUEWRIGHT_TEST_FONTS:-$here/../fonts}/dejavu.conf starts || return 1
    local width
    width=$(xwininfo -id "$main_id" 2>/dev/null | awk '/^  Width:/ { print $NF }')
    ((width > 537)) || { why="the window is $width pixels wide, as for the dialog font"; return 1; }
    keys ctrl+a
    typed 0
    keys Tab
    copies "$(tag 00FFFF 400040)" Return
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

# ---- the access keys on keyboards whose letters are not Latin

# One row per layout: the layout (as setxkbmap takes it), then what it gives on the keys
# where a US keyboard has C, D, A, O and Q. The keys are pressed by those symbols, so the
# X server sends the keys that hold them in that layout.
readonly access_key_layouts=(
    "ru Cyrillic_es Cyrillic_ve Cyrillic_ef Cyrillic_shcha Cyrillic_shorti"
    "gr Greek_psi Greek_delta Greek_alpha Greek_omicron semicolon"
    "ara Arabic_hamzaonwaw Arabic_yeh Arabic_sheen Arabic_khah Arabic_dad"
    "il hebrew_bet hebrew_gimel hebrew_shin hebrew_finalmem slash"
    "ru,us Cyrillic_es Cyrillic_ve Cyrillic_ef Cyrillic_shcha Cyrillic_shorti"
)

# Alt+C takes a pending edit and copies, Alt+D resets, Alt+A opens the About window,
# Alt+O closes it and Alt+Q ends the program, all with the layout's own keys.
access_keys_on_layout() {
    local layout=$1 c=$2 d=$3 a=$4 o=$5 q=$6
    setxkbmap -layout "$layout" || { why="setxkbmap -layout $layout failed"; return 1; }
    starts || return 1
    keys End BackSpace BackSpace BackSpace
    typed 0
    copies "$(tag 00FFFF 400040)" "alt+$c" || { why="Alt+C: $why"; return 1; }
    keys "alt+$d"
    copies "$default_tag" "alt+$c" || { why="Alt+D, then Alt+C: $why"; return 1; }
    keys "alt+$a"
    find_window "$about_window" 10 >/dev/null || { why="no About window within 10 s of Alt+A"; return 1; }
    keys "alt+$o"
    wait_until 10 window_gone "$about_window" || { why="Alt+O did not close the About window"; return 1; }
    wait_until 5 has_focus "$main_id" || { why="after Alt+O: $(focus_report "$main_id")"; return 1; }
    ends_cleanly keys "alt+$q" || { why="Alt+Q: $why"; return 1; }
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
used_reset_click() { click_in_main "${reset_button[@]}"; }
# A pop-up left open: a help topic by F1 on a field with an edit pending, or by
# Shift+F1 and a click on a field (the X server delivers the click after the keys, so
# the click finds the program asking which control), or a field's context menu.
popup_appears() { wait_until 10 popup_shown || { why="no pop-up within 10 s of $1"; return 1; }; }
used_help_popup() { keys ctrl+a; typed 7; keys F1; popup_appears F1; }
used_whats_this_popup() { keys shift+F1; click_in_main "${bg_red_field[@]}"; popup_appears "Shift+F1 and a click"; }
used_context_menu() { keys ctrl+a; typed 7; click_in_main "${bg_red_field[@]}" 3; popup_appears "a right click"; }

# Ways of ending. With a pop-up open, Alt+Q closes it and ends the program, the one
# press; a click closes the pop-up and does nothing more, so ends_after clicks Quit
# twice then; the window manager's close and the signals end it at once.
end_by_quit_click() { click_in_main "${quit_button[@]}"; }
end_by_alt_q() { keys alt+q; }
end_by_alt_q_while_held() { alt_q_while_the_server_is_held; }
end_by_window_close() { wmctrl -i -c "$main_id"; }
end_by_sigterm() { kill -TERM "$app_pid"; }
end_by_sighup() { kill -HUP "$app_pid"; }
end_by_sigint() { kill -INT "$app_pid"; }

# Alt pressed alone with a pop-up open closes it when let go, and the window then reads
# keys as ever; it is still running.
alt_alone_closes() {
    starts || return 1
    "used_$1" || { why="$1: $why"; return 1; }
    keys alt
    wait_until 10 no_popup_shown || { why="Alt did not close the pop-up"; return 1; }
    app_running || { why="the program ended"; return 1; }
    wait_until 5 has_focus "$main_id" || { why="$(focus_report "$main_id")"; return 1; }
    ends_cleanly end_by_alt_q
}

ends_after() {
    local use=$1 ending=$2
    starts || return 1
    "used_$use" || { why="$use: $why"; return 1; }
    if [[ $ending == quit_click ]] && popup_shown; then
        click_in_main "${quit_button[@]}"
        wait_until 10 no_popup_shown || { why="a click on Quit did not close the pop-up"; return 1; }
    fi
    ends_cleanly "end_by_$ending" || return 1
    leaves_nothing_running || return 1
    ! grep -qE 'AddressSanitizer|runtime error|Segmentation' "$work/huewright.log" ||
        { why="the program reported: $(grep -m1 -E 'AddressSanitizer|runtime error|Segmentation' "$work/huewright.log")"; return 1; }
}

# ---- D-Bus: the program starts no bus, and uses one that serves the display

# The processes, other than the program, whose environment holds XDG_RUNTIME_DIR=$1:
# pid and command line, one a line. Only this run's own processes can hold its folder.
processes_of() {
    local file pid
    grep -lzxF "XDG_RUNTIME_DIR=$1" /proc/[0-9]*/environ 2>/dev/null | while read -r file; do
        pid=${file#/proc/}
        pid=${pid%/environ}
        [[ $pid != "$app_pid" ]] || continue
        echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    done
}
nothing_runs_of() { [[ -z $(processes_of "$1") ]]; }

# Once the program has ended, nothing it started may run on (a D-Bus autolaunch leaves
# dbus-launch and a dbus-daemon behind, reparented to init). What a process that ends by
# itself needs to go is allowed; what is left is ended, so that it does not carry into
# the next case.
leaves_nothing_running() {
    wait_until 2 nothing_runs_of "$program_runtime" && return 0
    local left pid
    left=$(processes_of "$program_runtime")
    why="left running after the program ended: $(tr '\n' ';' <<<"$left")"
    while read -r pid _; do end_process "$pid"; done <<<"$left"
    return 1
}

# Whether a process with the pid has a connection to the bus at the address.
on_bus() {
    local name
    for name in $(dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.ListNames 2>/dev/null | grep -o '":[0-9.]*"' | tr -d '"'); do
        [[ $(dbus-send --bus="$1" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null | awk '{ print $2 }') == "$2" ]] &&
            return 0
    done
    return 1
}

# A screen reader's buses, started in a runtime folder of their own ($work/reader), so
# that they are not counted as the program's; ended by end_reader_buses.
reader_env=()
start_reader_runtime() {
    [[ -d $work/reader ]] || mkdir -m 700 "$work/reader"
    # Its home too: dbus-launch saves the address of a bus it starts under ~/.dbus.
    reader_env=(env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/reader" HOME="$work/reader")
}
end_reader_buses() {
    local pid
    processes_of "$work/reader" | while read -r pid _; do end_process "$pid"; done
    wait_until 5 nothing_runs_of "$work/reader" || { why="the screen reader's buses did not end"; return 1; }
    # at-spi-bus-launcher leaves its address on the root window when it is ended.
    xprop -root -remove AT_SPI_BUS 2>/dev/null || true
}

machine_id() { cat /var/lib/dbus/machine-id 2>/dev/null || cat /etc/machine-id; }

# A screen reader started where no session bus is named made D-Bus autolaunch one for
# the display (dbus-launch registers it there): the program finds that bus and uses it.
autolaunched_session_bus() {
    reader_bus=$("${reader_env[@]}" dbus-launch --autolaunch="$(machine_id)" --sh-syntax 2>>"$work/reader.log" </dev/null |
        sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)';\$/\1/p")
    [[ -n $reader_bus ]] || { why="dbus-launch started no bus (see reader.log)"; return 1; }
}

root_names_a_bus() {
    reader_bus=$(xprop -root AT_SPI_BUS 2>/dev/null | sed -n 's/^AT_SPI_BUS(STRING) = "\(.*\)"$/\1/p')
    [[ -n $reader_bus ]]
}

# The root window names an accessibility bus (a screen reader's, of a session whose bus
# this one cannot see, as when the program runs as root): the program reaches the screen
# reader through it, without a session bus.
accessibility_bus_on_the_root_window() {
    : >"$work/reader-bus"
    "${reader_env[@]}" dbus-daemon --session --nofork --print-address=3 3>"$work/reader-bus" \
        >>"$work/reader.log" 2>&1 </dev/null &
    wait_until 10 test -s "$work/reader-bus" || { why="the reader's session bus did not start"; return 1; }
    "${reader_env[@]}" DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$work/reader-bus")" "$bus_launcher" \
        --launch-immediately >>"$work/reader.log" 2>&1 </dev/null &
    wait_until 10 root_names_a_bus || { why="the accessibility bus was not named on the root window"; return 1; }
}

# uses_the_readers_bus SETUP: SETUP starts a screen reader's bus and sets $reader_bus to
# its address; the program, started without a session bus, must connect to it, and
# leave nothing running once it has ended.
reader_bus=
uses_the_readers_bus() {
    start_reader_runtime
    local status=0
    if "$1" && starts; then
        if ! wait_until 10 on_bus "$reader_bus" "$app_pid"; then
            why="the program is not on the bus $reader_bus"
            status=1
        fi
        ends_cleanly end_by_alt_q && leaves_nothing_running || status=1
    else
        status=1
    fi
    end_reader_buses || status=1
    return "$status"
}

# A user without a home it can write (as nobody): a D-Bus autolaunch there cannot save
# the bus's address, so dbus-launch ends its bus again and waits 3 s before it answers,
# while the program waits for it. Nothing the program starts may run while the window
# is coming up (looked for every 50 ms), nor after the program has ended.
starts_without_a_writable_home() {
    local -x HOME=/nonexistent
    # shellcheck disable=SC2034  # made local only to be unset for the program
    local XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME
    unset XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME
    local seen='' deadline=$((SECONDS + 20))
    launch_app
    until main_id=$(xdotool search --onlyvisible --name "$main_window" 2>/dev/null | head -n 1) && [[ -n $main_id ]]; do
        seen+=$(processes_of "$program_runtime" | sed 's/$/;/')
        ((SECONDS < deadline)) || { why="no visible window '$main_window' within 20 s"; return 1; }
        sleep 0.05
    done
    [[ -z $seen ]] || { why="while its window came up, the program ran: $(tr ';' '\n' <<<"$seen" | sort -u | grep . | tr '\n' ';')"; return 1; }
    placed_and_focused "$main_id" || return 1
    ends_cleanly end_by_alt_q || return 1
    leaves_nothing_running
}

# Where XDG_RUNTIME_DIR is not set, Qt makes a runtime folder of its own in TMPDIR (as
# the man page and the README say), empty and the user's alone; the program writes
# nothing else there.
writes_only_qts_runtime_folder() {
    local temporary=$work/temporary
    mkdir -p "$temporary"
    env -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS QT_QPA_PLATFORM=xcb \
        TMPDIR="$temporary" "$app" >>"$work/huewright.log" 2>&1 </dev/null &
    app_pid=$!
    main_id=$(find_window "$main_window" 20) || { why="no visible window '$main_window' within 20 s"; return 1; }
    keys alt+q
    wait_until 10 app_ended || { why="Alt+Q did not end the program"; return 1; }
    local made
    made=$(cd "$temporary" && find . -mindepth 1 -printf '%p %m %u;')
    [[ $made == "./runtime-$(id -un) 700 $(id -un);" ]] || { why="the program left in TMPDIR: $made"; return 1; }
}

# ---- placement by a window manager that answers late, or starts late

# Whether the program has shown a window with the title ($1) that the window manager
# has not mapped yet: the program sets its state (off the task bar) just before it asks
# for the window to be mapped.
asked_to_show() {
    local id
    for id in $(xdotool search --name "$1" 2>/dev/null); do
        skips_taskbar "$id" && return 0
    done
    return 1
}

# Starts the program while the window manager is held up, lets the window manager
# answer once the program has asked for its window to be mapped, and checks the window
# it then frames.
starts_while_the_window_manager_is_held_up() {
    launch_app
    wait_until 20 asked_to_show "$main_window" || { why="no window '$main_window' shown within 20 s"; return 1; }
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
    # Without a window manager the program's own placing is the whole frame.
    wait_until 5 centred "$main_id" || { why="without a window manager the window is at $(outer_frame "$main_id")"; return 1; }
    start_window_manager || { why="openbox did not start again: $x_session_error"; return 1; }
    wait_until 5 centred "$main_id" ||
        { why="outer frame $(outer_frame "$main_id" || echo unknown), not centred on ${screen_width}x${screen_height}"; return 1; }
}

# A window manager that takes no notice of the first request to map each window, as
# openbox does with those that come while it is still starting
# (map_dropping_window_manager.py): the window comes up all the same.
shown_by_a_window_manager_that_drops_map_requests() {
    stop_window_manager
    /usr/bin/python3 "$here/map_dropping_window_manager.py" >"$work/dropping.out" 2>&1 </dev/null &
    local dropping=$! status=0
    helper_started "$dropping"
    if wait_until 10 grep -qx ready "$work/dropping.out"; then
        start_app || status=1
    else
        why="the window manager that drops map requests did not start: $(cat "$work/dropping.out")"
        status=1
    fi
    stop_app
    end_process "$dropping"
    return "$status"
}

# The About window opens while the window manager does not answer.
about_with_a_late_window_manager() {
    starts || return 1
    pause_window_manager
    keys alt+a
    wait_until 10 asked_to_show "$about_window" || { why="no About window shown within 10 s of Alt+A"; return 1; }
    resume_window_manager
    local about_id
    about_id=$(find_window "$about_window" 10) || { why="no About window within 10 s of Alt+A"; return 1; }
    placed_and_focused "$about_id" || { why="About window: $why"; return 1; }
}

not_centred() { ! centred "$1"; }
# Whether the window manager lists the window among those it manages.
managed() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -qiw "$(printf '0x%x' "$1")"; }

# A user who moved the window keeps it where it was put, even when the frame changes.
moved_window_stays() {
    starts || return 1
    xdotool windowmove "$main_id" 40 30
    wait_until 5 not_centred "$main_id" || { why="the window did not move"; return 1; }
    stop_window_manager
    start_window_manager || { why="openbox did not start again: $x_session_error"; return 1; }
    wait_until 10 managed "$main_id" || { why="openbox did not frame the window again"; return 1; }
    holds_for 2 not_centred "$main_id" || { why="the program put the moved window back in the middle"; return 1; }
}

# ---- another program's faults: Qt's warnings about them are said once, with a count

# A clipboard owner that offers 60 000 targets without names (bogus_clipboard_owner.py):
# Qt warns once for each as Ctrl+V asks for them. The first warning is said whole, the
# rest are counted, at most one line a second, and the counts add up.
readonly bogus_targets=60000
log_start=0
log_since_start() { tail -n +"$((log_start + 1))" "$work/huewright.log"; }
log_since_start_has() { log_since_start | grep -q "$1"; }
repeated_warnings_said_once() {
    log_start=0
    [[ ! -e $work/huewright.log ]] || log_start=$(wc -l <"$work/huewright.log")
    /usr/bin/python3 "$here/bogus_clipboard_owner.py" "$bogus_targets" >"$work/owner.out" 2>&1 </dev/null &
    local owner=$!
    helper_started "$owner"
    wait_until 10 grep -qx ready "$work/owner.out" ||
        { why="the clipboard owner did not start: $(cat "$work/owner.out")"; return 1; }
    starts || return 1
    local began=$SECONDS
    keys ctrl+v
    wait_until 20 log_since_start_has 'atomName: bad atom' || { why="Ctrl+V gave no warning within 20 s"; return 1; }
    # Enter is read once the paste has ended: its copy says so.
    take_clipboard || { why="could not take the clipboard with xclip"; return 1; }
    keys Return
    wait_until 120 clipboard_written || { why="the paste did not end within 120 s"; return 1; }
    local took=$((SECONDS - began))
    keys alt+q
    wait_until 10 app_ended || { why="Alt+Q did not end the program"; return 1; }
    end_process "$owner"
    local warnings first counted
    warnings=$(log_since_start | grep -c 'atomName: bad atom')
    first=$(log_since_start | grep -m1 'atomName: bad atom')
    counted=$(log_since_start | grep 'atomName: bad atom' | grep -o 'and [0-9]* more like it' | awk '{ n += $2 } END { print n + 0 }')
    [[ $first == "qt.qpa.xcb: atomName: bad atom 520093696" ]] ||
        { why="the first warning is not said whole: $first"; return 1; }
    ((warnings <= took + 2)) || { why="$warnings lines of warnings in $took s"; return 1; }
    (((counted + 1) % bogus_targets == 0)) ||
        { why="the counts ($counted more, $warnings lines) do not add up to a multiple of $bogus_targets"; return 1; }
}

# ---- start-up failures: exactly one line on stderr, exit status 1

# fails_to_start NAME [ENV=VALUE...] -- [ARG...]; the line must hold $expected_text, or
# end in it where it ends in '$'.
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
    if [[ $expected_text == *\$ ]]; then
        local ending=${expected_text%\$}
        [[ $err == *"$ending" ]] || { why="the line does not end in '$ending': $err"; return 1; }
    else
        [[ $err == *"$expected_text"* ]] || { why="the line does not say '$expected_text': $err"; return 1; }
    fi
}

start_up_failures() {
    local failed=0 rows
    # name, environment, arguments, a text the line holds or, with a "$" after it, ends
    # in ("|" between them). A wrong cookie is refused with the X server's own reason,
    # which the X library writes; fontconfig, which complains about a missing
    # configuration meanwhile, must not take its place.
    rows=(
        "no-display|DISPLAY=||"
        "stale-wayland-socket|DISPLAY= WAYLAND_DISPLAY=wayland-9 XDG_RUNTIME_DIR=$program_runtime||cannot connect to the Wayland display wayland-9 (Failed to create wl_display"
        "stale-wayland-session|DISPLAY= WAYLAND_DISPLAY=wayland-9 XDG_RUNTIME_DIR=$program_runtime XDG_SESSION_TYPE=wayland||cannot connect to the Wayland display wayland-9 (Failed to create wl_display"
        "stale-wayland-socket-and-x-display|DISPLAY=:999 WAYLAND_DISPLAY=wayland-9 XDG_RUNTIME_DIR=$program_runtime||cannot connect to the Wayland display wayland-9 (Failed to create wl_display (No such file or directory)); cannot connect to the X display :999$"
        "wayland-without-compositor|DISPLAY= QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR=$program_runtime||"
        "wayland-without-runtime-folder|-u XDG_RUNTIME_DIR DISPLAY= QT_QPA_PLATFORM=wayland||cannot connect to the Wayland display wayland-0 (XDG_RUNTIME_DIR is invalid or not set in the environment)$"
        "unknown-platform|QT_QPA_PLATFORM=bogus||"
        "bad-display-argument||-display :999|"
        "unknown-platform-argument||-platform bogus|"
        "refused-connection|DISPLAY=$refusing_display XAUTHORITY=/dev/null||cannot connect to the X display $refusing_display: Authorization required"
        "wrong-cookie|DISPLAY=$refusing_display XAUTHORITY=$work/wrong-cookie||cannot connect to the X display $refusing_display: Invalid MIT-MAGIC-COOKIE-1 key$"
        "wrong-cookie-without-fonts|DISPLAY=$refusing_display XAUTHORITY=$work/wrong-cookie FONTCONFIG_FILE=/nonexistent||cannot connect to the X display $refusing_display: Invalid MIT-MAGIC-COOKIE-1 key$"
        "palette-screen|DISPLAY=$palette_display||"
    )
    local row name environment arguments expected_text
    for row in "${rows[@]}"; do
        IFS='|' read -r name environment arguments expected_text <<<"$row"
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
# cookie (and a cookie for it that is not its own), one with an 8-bit screen.
start_failure_servers() {
    mcookie | sed 's/^/add :0 . /' | xauth -q -f "$work/cookie" source - 2>/dev/null
    start_xvfb "$work" refusing 640x480x24 -auth "$work/cookie" || return 1
    refusing_display=$started_xvfb_display
    helper_started "$started_xvfb_pid"
    mcookie | sed "s/^/add $refusing_display . /" | xauth -q -f "$work/wrong-cookie" source - 2>/dev/null
    start_xvfb "$work" palette 640x480x8 || return 1
    palette_display=$started_xvfb_display
    helper_started "$started_xvfb_pid"
}

status=0
start_x_session "$work" "${screen_width}x${screen_height}" || status=$?
if ((status == 2)); then
    echo "SKIP: no X server can run here: $x_session_error"
    show_logs
    exit 77
fi
((status == 0)) || fail_setup "X session: $x_session_error"
start_failure_servers || fail_setup "the extra X servers: $x_session_error"

cases=(
    starts "the window appears centred by its frame, fixed, off the task bar, with the focus"
    enter_copies_the_default_tag "Enter copies exactly the default tag as plain text"
    escape_does_nothing "Escape does nothing"
    tab_commits_an_edit "an edit committed by Tab is in the copied tag"
    enter_copies_before_the_edit_alt_c_after "Enter copies without the pending edit, Alt+C commits it first"
    about_window "About: centred, off the task bar, Escape ignored, Enter on OK closes, focus returns"
    starts_without_the_dialog_font "without the dialog font: the wider window is centred, fixed, off the task bar, with the focus"
    minimised_windows_are_on_the_task_bar "minimised: each window is on the task bar until restored, then off it, centred, with the focus"
    late_window_manager "a window manager that answers late: the window is centred by its frame, off the task bar, with the focus"
    restarted_while_the_window_manager_is_held_up "started again while the window manager is held up: centred, off the task bar, with the focus"
    window_manager_started_after "a window manager started after the program: the window is centred by its frame"
    shown_by_a_window_manager_that_drops_map_requests "a window manager that drops the first map request: the window comes up all the same"
    about_with_a_late_window_manager "the About window opened while the window manager is slow: centred by its frame"
    moved_window_stays "a window the user moved stays where it was put"
    "uses_the_readers_bus autolaunched_session_bus" "a session bus autolaunched for the display is used; nothing is left running"
    "uses_the_readers_bus accessibility_bus_on_the_root_window" "the accessibility bus the root window names is used, without starting a session bus"
    starts_without_a_writable_home "without a writable home: the window comes up without starting any process, nothing is left running"
    writes_only_qts_runtime_folder "without XDG_RUNTIME_DIR: Qt's runtime folder in TMPDIR is all that is made"
    start_up_failures "failed starts: one line on stderr that says why, exit status 1"
    repeated_warnings_said_once "a clipboard owner offering $bogus_targets targets without names: Qt's warning said once, with its count"
)
for row in "${access_key_layouts[@]}"; do
    cases+=("access_keys_on_layout $row" "access keys on the layout '${row%% *}': Alt+C, Alt+D, Alt+A, Alt+O, Alt+Q")
done
for use in nothing about reset_click help_popup whats_this_popup context_menu; do
    for ending in quit_click alt_q window_close sigterm sighup sigint; do
        cases+=("ends_after $use $ending" "after '$use', ending by '$ending': exit status 0, nothing reported")
    done
done
for use in help_popup whats_this_popup context_menu; do
    cases+=("ends_after $use alt_q_while_held" "after '$use', ending by 'alt_q' with the X server held between Alt and Q: exit status 0, nothing reported")
    cases+=("alt_alone_closes $use" "after '$use', Alt alone closes the pop-up and does nothing more")
done

# E2E_ONLY=REGEX runs only the cases whose title matches.
for ((i = 0; i < ${#cases[@]}; i += 2)); do
    [[ -z ${E2E_ONLY:-} || ${cases[i + 1]} =~ $E2E_ONLY ]] || continue
    # shellcheck disable=SC2086  # a case is a function and its words
    run_case "${cases[i + 1]}" ${cases[i]} || true
    stop_app
    setxkbmap -layout us
    restore_window_manager || fail_setup "the window manager could not be restored: $x_session_error"
    # Each case starts with a window manager that has let go of the last case's windows.
    wait_until 5 manages_no_window || fail_setup "the window manager still manages $(xprop -root _NET_CLIENT_LIST)"
done
finish
