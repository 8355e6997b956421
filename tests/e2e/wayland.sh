#!/usr/bin/env bash
# Huewright on a Wayland desktop, as a user meets it: the built program on a private
# sway compositor (headless, software rendering, no XWayland), driven only from the
# keyboard through wtype, with the clipboard read by wl-paste from another process.
#
# Usage: wayland.sh path/to/huewright path/to/layout_keyboard
# sway refuses to run as root: run as root, the script runs itself again as an
# unprivileged test user with a home of its own. Exits 0 when every case passes, 1 when
# one fails or a tool is missing. layout_keyboard (layout_keyboard.cpp) is a keyboard of
# a given layout, for the access keys on layouts whose letters are not Latin.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)

if [[ $(id -u) == 0 ]]; then
    # as_user.sh gives the test user its own copies of the program and the test scripts.
    exec bash "$here/as_user.sh" bash -c 'bash "$0/wayland.sh" "$1" "$2"' "$here" "$(realpath "$1")" \
        "$(realpath "$2")" </dev/null
fi

app=$(realpath "$1")
layout_keyboard=$(realpath "$2")
# shellcheck source=SCRIPTDIR/x_session.sh
source "$here/x_session.sh"
# shellcheck source=SCRIPTDIR/harness.sh
source "$here/harness.sh"

require_tools sway swaymsg wtype wl-copy wl-paste cage grim convert dbus-daemon /usr/libexec/at-spi-bus-launcher /usr/bin/python3 "$layout_keyboard"
start_work wayland
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_SESSION_TYPE=wayland

# ---- the compositor

start_sway() {
    cat >"$work/sway.conf" <<'EOF'
output HEADLESS-1 resolution 1024x768
xwayland disable
default_border normal
EOF
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway --config "$work/sway.conf" >"$work/sway.log" 2>&1 </dev/null &
    helper_started $!
    local socket
    # shellcheck disable=SC2016  # expanded by eval, at each try
    wait_until 15 eval 'compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" >/dev/null && compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" >/dev/null' ||
        { why="sway did not start (see sway.log)"; return 1; }
    socket=$(compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" | head -n 1)
    export WAYLAND_DISPLAY=${socket##*/}
    SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" | head -n 1)
    export SWAYSOCK
    wait_until 10 eval 'swaymsg -t get_version >/dev/null 2>&1' || { why="sway does not answer on its socket"; return 1; }
}

# Prints "shell focused|unfocused border" of the first window with exactly this title;
# fails if none.
window_state() {
    swaymsg -t get_tree 2>/dev/null | /usr/bin/python3 -c '
import json, sys
def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
for node in walk(json.load(sys.stdin)):
    if node.get("name") == sys.argv[1] and node.get("pid"):
        print(node.get("shell"), "focused" if node.get("focused") else "unfocused", node.get("border"))
        sys.exit(0)
sys.exit(1)' "$1"
}
window_exists() { window_state "$1" >/dev/null; }
window_gone() { ! window_exists "$1"; }
window_focused() { [[ $(window_state "$1") == *" focused "* ]]; }

# ---- keyboard and clipboard

# Each wtype run brings a new virtual keyboard to the seat; the pause lets the program
# take it up before the first key arrives.
keys() { wtype -s 300 "$@"; }
alt() { keys -M alt -k "$1" -m alt; }

clipboard() { timeout 5 wl-paste --no-newline 2>/dev/null; }
clipboard_is_sentinel() { [[ $(clipboard) == "$sentinel" ]]; }
clipboard_written() { ! clipboard_is_sentinel; }
take_clipboard() {
    # wl-copy serves the text from the background: not with the test's output.
    printf '%s' "$sentinel" | wl-copy >/dev/null 2>&1
    wait_until 5 clipboard_is_sentinel
}

copies() {
    local expected=$1
    shift
    take_clipboard || { why="could not take the clipboard with wl-copy"; return 1; }
    "$@"
    wait_until 5 clipboard_written || { why="after '$*' the clipboard was not written within 5 s"; return 1; }
    local got
    got=$(clipboard)
    [[ $got == "$expected" ]] && return 0
    why="after '$*' the clipboard holds [$got], expected [$expected]"
    return 1
}

# ---- the program

app_running() { [[ -n $app_pid ]] && ! app_ended; }

# Starts the program with the environment given, e.g. DISPLAY=:99, and waits for its
# window: a native Wayland window (xdg-shell), with the keyboard focus.
starts() {
    env "$@" "$app" >"$work/huewright.log" 2>&1 </dev/null &
    app_pid=$!
    # shellcheck disable=SC2016  # expanded by eval, at each try
    wait_until 20 eval 'window_exists "$main_title" || app_ended' || true
    if ! window_exists "$main_title"; then
        app_running && why="no window '$main_title' within 20 s" || why="the program ended"
        why+="; stderr: $(cat "$work/huewright.log")"
        return 1
    fi
    local state
    state=$(window_state "$main_title")
    [[ $state == xdg_shell* ]] || { why="the window is '$state', not a native Wayland (xdg_shell) window"; return 1; }
    wait_until 5 window_focused "$main_title" || { why="the window did not get the focus: $(window_state "$main_title")"; return 1; }
    # sway frames windows itself: the program draws no frame of its own here.
    [[ $(window_state "$main_title") != *" csd" ]] || { why="the program drew its own frame under sway"; return 1; }
}

# ---- the cases, in order: each starts from the state the one before it left

enter_copies_the_default_tag() { copies "$(tag FFFFFF 400040)" keys -k Return; }

# txtBGRed has the focus: 0 replaces its 255 and Tab commits it.
tab_commits_an_edit() { keys -M ctrl -k a -m ctrl -k 0 -k Tab && copies "$(tag 00FFFF 400040)" keys -k Return; }

# In txtBGGreen: Alt+C moves the focus to Copy Code, which commits the edit first.
alt_c_commits_first() { keys -M ctrl -k a -m ctrl -k 0 && copies "$(tag 0000FF 400040)" alt c; }

# From Copy Code: Alt+D resets; Tab twice more reaches the first list, where a typed
# name completes to its row and Tab applies it; Enter then copies.
alt_d_and_a_typed_colour_name() {
    alt d
    copies "$(tag FFFFFF 400040)" alt c || { why="after Alt+D: $why"; return 1; }
    keys -k Tab -k Tab -k Tab -M ctrl -k a -m ctrl aqu -k Tab
    copies "$(tag 00FFFF 400040)" keys -k Return
}

about_window() {
    alt a
    wait_until 10 window_exists "$about_title" || { why="no About window within 10 s of Alt+A"; return 1; }
    wait_until 5 window_focused "$about_title" || { why="the About window has no focus"; return 1; }
    keys -k Return
    wait_until 5 window_gone "$about_title" || { why="Enter on OK did not close the About window"; return 1; }
    wait_until 5 window_focused "$main_title" || { why="the main window did not get the focus back"; return 1; }
    copies "$(tag 00FFFF 400040)" keys -k Return || { why="after the About window: $why"; return 1; }
}

alt_q_quits() { ends_cleanly alt q; }

# Qt's Wayland clipboard is served by the program: without a clipboard manager the tag
# goes with it.
clipboard_ends_with_the_program() {
    local got
    got=$(clipboard) || true
    [[ $got != "$(tag 00FFFF 400040)" ]] || { why="the tag is still on the clipboard"; return 1; }
}

# An X display that cannot be reached does not keep the program from Wayland; the
# compositor's close ends it.
unreachable_x_display() {
    starts DISPLAY=:"$(free_display)" || return 1
    ends_cleanly swaymsg -q "[title=\"$main_window\"] kill"
}

# Where no X display is used none is opened: an X server started on demand (XWayland
# in many sessions) would start for nothing. The display here only notes a connection.
no_x_connection() {
    local display
    display=$(free_display)
    : >"$work/x-connections"
    /usr/bin/python3 -c '
import socket, sys
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind("\0/tmp/.X11-unix/X" + sys.argv[1])
listener.listen(8)
open(sys.argv[2] + ".ready", "w").close()
while True:
    connection, _ = listener.accept()
    with open(sys.argv[2], "a") as log:
        log.write("connected\n")
    connection.close()' "$display" "$work/x-connections" >"$work/x-listener.log" 2>&1 &
    helper_started $!
    wait_until 5 test -e "$work/x-connections.ready" || { why="the X socket stand-in did not start"; return 1; }
    starts DISPLAY=:"$display" || return 1
    ends_cleanly alt q || return 1
    [[ ! -s $work/x-connections ]] || { why="the program connected to the X display :$display"; return 1; }
}

# With only a layout whose letters are not Latin, from a keyboard with that layout's
# keymap: Alt and the key where a US keyboard has C copies, A opens the About window, O
# closes it and Q ends the program.
access_keys_on_layout() {
    local layout=$1
    starts || return 1
    copies "$(tag FFFFFF 400040)" "$layout_keyboard" "$layout" c || { why="Alt+C: $why"; return 1; }
    "$layout_keyboard" "$layout" a || { why="layout_keyboard $layout a failed"; return 1; }
    wait_until 10 window_exists "$about_title" || { why="no About window within 10 s of Alt+A"; return 1; }
    wait_until 5 window_focused "$about_title" || { why="the About window has no focus"; return 1; }
    "$layout_keyboard" "$layout" o || { why="layout_keyboard $layout o failed"; return 1; }
    wait_until 5 window_gone "$about_title" || { why="Alt+O did not close the About window"; return 1; }
    wait_until 5 window_focused "$main_title" || { why="the main window did not get the focus back"; return 1; }
    ends_cleanly "$layout_keyboard" "$layout" q || { why="Alt+Q: $why"; return 1; }
}

# A display number with no X server, abstract or file socket.
free_display() {
    local n
    for ((n = 150 + RANDOM % 500; ; n++)); do
        [[ -e /tmp/.X11-unix/X$n ]] && continue
        grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
        echo "$n"
        return
    done
}

# ---- cage: a kiosk compositor that offers server-side frames and then tells each
# window to draw its own

# The screen of the compositor at the socket $1, in $2 (PNG).
screenshot() { WAYLAND_DISPLAY=$1 grim "$2" 2>/dev/null; }

# The pixels of a line one pixel wide of the PNG $1, cut out as $2 (WIDTHx1+X+Y or
# 1xHEIGHT+X+Y): "offset #RRGGBB" each, along the line.
line_colours() {
    convert "$1" -crop "$2" +repage -depth 8 txt:- 2>/dev/null |
        awk 'NR > 1 { split($1, p, /[,:]/); print p[1] + p[2], $3 }'
}

# The window whose top edge the column x $2 of the PNG $1 (cage's black screen) meets
# first has the program's own title bar: one colour across the bar's top rows, and
# nothing in it from the end of the title to the close button, where Qt's frame draws
# its minimise and maximise buttons. Sets $why otherwise.
own_title_bar() {
    local png=$1 x=$2 top colour left right
    read -r top colour < <(line_colours "$png" "1x720+$x+0" | awk '$2 != "#000000" { print; exit }') ||
        { why="no window at x $x"; return 1; }
    read -r left right < <(line_colours "$png" "1280x1+0+$((top + 1))" | awk -v x="$x" -v c="$colour" '
        $2 == c { if (start == "") start = $1; end = $1; next }
        { if (start != "" && end >= x) exit; start = "" }
        END { print start, end }')
    ((right - left > 200)) || { why="no title bar across the window at x $x (row $((top + 1)) from $left to $right)"; return 1; }
    local width=$((right - left + 1))
    local strip="$((width * 2 / 5 - 28))x16+$((left + width * 3 / 5))+$((top + 4))"
    [[ $(convert "$png" -crop "$strip" -depth 8 -format '%k' info: 2>/dev/null) == 1 ]] ||
        { why="the title bar at x $left..$right holds more than the title and a close button (box $strip)"; return 1; }
}

# Presses the accessible object named $2 with the role $3 of the program with pid $1,
# through the accessibility bus, as a screen reader does.
press_through_the_bus() {
    timeout 20 /usr/bin/python3 - "$@" <<'PY'
import sys, time
import pyatspi
pid, name, role = int(sys.argv[1]), sys.argv[2], sys.argv[3]
def find(node):
    for child in node:
        if child is None:
            continue
        if child.name == name and child.getRoleName() == role:
            return child
        found = find(child)
        if found:
            return found
for _ in range(100):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            target = find(app)
            if target:
                target.queryAction().doAction(0)
                sys.exit(0)
    time.sleep(0.1)
sys.exit(1)
PY
}

# cage shows the main window at the top left of a black screen and the About window
# in its middle. cage has no virtual keyboard: About is pressed through the
# accessibility bus (a private session bus with the AT-SPI bus).
cage_leaves_the_frame_to_the_program() {
    local sockets cage_pid socket program
    start_session_bus || { why="no session bus"; return 1; }
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi-bus.log" 2>&1 </dev/null &
    helper_started $!
    sockets=$(compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" || true)
    env -u WAYLAND_DISPLAY -u SWAYSOCK WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 cage -- "$app" >"$work/cage.log" 2>&1 </dev/null &
    cage_pid=$!
    helper_started "$cage_pid"
    new_socket() { socket=$(compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" | grep -vxF "$sockets" | head -n 1) && [[ -n $socket ]]; }
    wait_until 15 new_socket || { why="cage did not start (see cage.log)"; return 1; }
    socket=${socket##*/}
    # shellcheck disable=SC2016  # expanded by eval, at each try
    wait_until 10 eval 'program=$(pgrep -P "$cage_pid" | head -n 1)' || { why="cage started no program"; return 1; }
    main_painted() { screenshot "$socket" "$work/cage-main.png" && own_title_bar "$work/cage-main.png" 2; }
    wait_until 20 main_painted || { why="main window: $why (cage-main.png)"; return 1; }
    press_through_the_bus "$program" About "menu item" || { why="About could not be pressed through the bus"; return 1; }
    about_painted() { screenshot "$socket" "$work/cage-about.png" && own_title_bar "$work/cage-about.png" 640; }
    wait_until 20 about_painted || { why="About window: $why (cage-about.png)"; return 1; }
    # cage ends when its program ends; either way Debian's cage aborts on an assertion in
    # wl_display_terminate, and an aborted cage leaves the lock and socket of its Xwayland
    # display in /tmp. The test takes away those that name this cage.
    end_process "$program"
    end_process "$cage_pid"
    local lock holder
    for lock in /tmp/.X*-lock; do
        holder=$(tr -dc 0-9 <"$lock" 2>/dev/null) || continue
        [[ $holder == "$cage_pid" ]] || continue
        lock=${lock#/tmp/.X}
        rm -f "/tmp/.X$lock" "/tmp/.X11-unix/X${lock%-lock}"
    done
}

# ---- run

run_case "sway starts headless" start_sway || fail_setup "no compositor"

cases=(
    enter_copies_the_default_tag "Enter copies exactly the default tag"
    tab_commits_an_edit "an edit committed by Tab is in the copied tag"
    alt_c_commits_first "Alt+C commits a pending edit before copying"
    alt_d_and_a_typed_colour_name "Alt+D resets; a colour name typed into a list applies its row"
    about_window "Alt+A opens About with the focus, Enter closes it, the focus returns"
    alt_q_quits "Alt+Q ends the program with status 0"
    clipboard_ends_with_the_program "without a clipboard manager the tag ends with the program"
)
run_case "the window appears natively on Wayland with the focus" starts && run_cases "${cases[@]}"
stop_app
run_case "DISPLAY set but unreachable: starts on Wayland, the compositor's close ends it" unreachable_x_display || true
stop_app
run_case "DISPLAY set and reachable: no X connection is made" no_x_connection || true
stop_app
for layout in ru gr; do
    run_case "access keys on the layout '$layout': Alt+C, Alt+A, Alt+O, Alt+Q" access_keys_on_layout "$layout" || true
    stop_app
done
run_case "under cage, which leaves the frame to the program: its own frame, a close button only" \
    cage_leaves_the_frame_to_the_program || true

finish
