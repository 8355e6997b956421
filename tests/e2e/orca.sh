#!/usr/bin/env bash
# Huewright with a real screen reader: Orca, started before the program as a blind user
# starts it, speaking through speech-dispatcher, whose output goes to a file instead of
# a sound device. The cases press keys as a user does and check what Orca says: every
# field's name and whole value, every list's name and row, the open list's rows, the
# help topic, the About window's text, and that the keyboard stays where the keys put it.
#
# Usage: orca.sh path/to/huewright HOMEPAGE
# HOMEPAGE is the address the About window shows. Exits 0 when every case passes, 1
# when one fails or a tool is missing, 77 when Orca cannot be started here (no process
# namespace can be made, and an Orca of this user already runs: Orca refuses a second).
#
# Everything runs in a folder of the test's own: the X session, a session bus with the
# accessibility bus, speech-dispatcher with a configuration of its own, Orca with its
# settings, and one home (HOME and the XDG folders) for all of them. Orca runs in a
# process namespace of its own where one can be made (as root), so that it neither sees
# nor refuses an Orca already running on the machine, and whatever it starts ends with it.
set -euo pipefail

app=$(realpath "$1")
homepage=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/x_session.sh
source "$here/x_session.sh"
# shellcheck source=SCRIPTDIR/driving.sh
source "$here/driving.sh"

readonly generic_module=/usr/lib/speech-dispatcher-modules/sd_generic
require_tools Xvfb openbox xdotool xclip dbus-daemon dbus-send "$accessibility_bus_launcher" orca speech-dispatcher \
    "$generic_module" unshare
start_work orca

# Orca's first process is the namespace's first: when it ends, all it started ends.
in_namespace=(unshare --pid --fork --mount-proc --kill-child=TERM)
if ! "${in_namespace[@]}" true 2>/dev/null; then
    in_namespace=()
    if pgrep -u "$(id -u)" -x orca >/dev/null; then
        echo "SKIP: an Orca of this user runs already, and Orca refuses to start a second one"
        exit 77
    fi
fi

start_x_session "$work" 1024x768 || fail_setup "X session: $x_session_error"
start_session_bus || fail_setup "the session bus did not start"
start_accessibility_bus || fail_setup "the accessibility bus did not start"

# speech-dispatcher's generic module runs a command for each piece of speech: here it
# appends the text as a line to $spoken. The module still opens a sound device, which
# libao's null driver provides.
spoken=$work/spoken.log
: >"$spoken"
mkdir -p "$work/speechd/modules" "$XDG_RUNTIME_DIR/speech-dispatcher"
echo default_driver=null >"$HOME/.libao"
cat >"$work/speechd/speechd.conf" <<EOF
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
AudioOutputMethod "libao"
DisableAutoSpawn
EOF
cat >"$work/speechd/modules/file.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >>'$spoken'"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "file"
DefaultVoice "file"
EOF
socket=$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
export SPEECHD_ADDRESS=unix_socket:$socket
speech-dispatcher --run-single --timeout 0 --config-dir "$work/speechd" --log-dir "$work" \
    --communication-method unix_socket --socket-path "$socket" >"$work/speechd.log" 2>&1 </dev/null &
helper_started $!
wait_until 10 test -S "$socket" || fail_setup "speech-dispatcher did not start"

# What Orca said since the last mark, as one line.
mark=0
set_mark() { mark=$(wc -l <"$spoken"); }
heard() { tail -n "+$((mark + 1))" "$spoken" | tr '\n' ' '; }
says() { heard | grep -qE -- "$1"; }
# Waits up to $2 seconds for Orca to say something that matches the extended regular
# expression $1; sets $why to what it said instead.
hears() {
    wait_until "$2" says "$1" && return 0
    why="expected speech matching [$1]; Orca said [$(heard)]"
    # Orca ends every Orca of its user when started with --replace, also this one.
    if pid_ended "$orca_pid"; then why+=" (Orca is no longer running)"; fi
    return 1
}

"${in_namespace[@]}" orca --user-prefs "$work/orca" >"$work/orca.log" 2>&1 </dev/null &
orca_pid=$!
helper_started "$orca_pid"
hears 'Screen reader on' 30 || fail_setup "Orca did not start speaking: $why"

set_mark
# No QT_LINUX_ACCESSIBILITY_ALWAYS_ON: the program finds the screen reader as it starts.
QT_QPA_PLATFORM=xcb "$app" >"$work/huewright.log" 2>&1 </dev/null &
app_pid=$!
main_id=$(find_window "$main_window" 20) || fail_setup "no main window within 20 s"
hears "${main_window:1:-1} frame" 20 || fail_setup "Orca did not announce the main window: $why"
# The focus starts in the first field; what Orca says of it is the last case's to check.
hears 'Background red' 10 || fail_setup "Orca did not read the first field: $why"

# The controls in their Tab order from the first field, each with what it shows at the
# defaults (a field's number, a list's row) or its role; the last wraps round.
tab_cycle=(
    "Background green=255" "Background blue=255" "Text red=0" "Text green=0" "Text blue=0"
    "Link red=0" "Link green=0" "Link blue=255" "Active link red=255" "Active link green=0"
    "Active link blue=0" "Visited link red=64" "Visited link green=0" "Visited link blue=64"
    "Copy Code=push button" "Reset Defaults=push button" "Quit=push button"
    "Background colour name=Default Colour" "Text colour name=Default Colours"
    "Link colour name=Default Colours" "Active link colour name=Default Colours"
    "Visited link colour name=Default Colours" "Background red=255"
)

# A whole word or number, not a part of a longer one: "25" is not "255".
whole() { printf '(^|[^[:alnum:]])%s([^[:alnum:]]|$)' "$1"; }

# Tab, and Orca says the control's name and then its value, whole; a field's number
# once, as a dialog's field is read, and so not already before the field's name.
tab_reads() {
    set_mark
    keys Tab
    hears "$1.*$(whole "$2")" 5 || return 1
    [[ $2 =~ ^[0-9]+$ ]] || return 0
    local said before
    said=$(heard)
    before=${said%%"$1"*}
    ! grep -qE -- "$(whole "$2")" <<<"$before" || { why="Orca said the value before the field: [$said]"; return 1; }
}

# Alt+Down opens the last list (Shift+Tab from the first field): Orca tells the list, its
# rows (the catalogue's 141) and the row it is on, then reads each row Down moves to. Escape closes it and
# Tab leads back to the first field, whatever the case found.
open_list_reads_its_rows() {
    set_mark
    keys shift+Tab
    hears 'Visited link colour name' 5 || return 1
    local status=0 row
    set_mark
    keys alt+Down
    if ! hears 'List with 141 items.*Default Colours' 5; then
        why="the open list and its row: $why"
        status=1
    elif says "$(whole About)"; then
        why="Alt+Down gave the menu bar the keyboard: Orca said [$(heard)]"
        status=1
    else
        for row in Aliceblue Antiquewhite; do
            set_mark
            keys Down
            hears "$(whole "$row")" 5 || { why="Down in the open list: $why"; status=1; break; }
        done
    fi
    set_mark
    keys Escape Tab
    wait_until 5 says 'Background red' || { why="${why:+$why; }Escape and Tab did not lead back to the first field"; status=1; }
    return "$status"
}

# F1 in the first field: Orca reads the whole help topic. Orca tells a tool tip that
# opens only when the last key it heard was F1, so the key is held down until Orca
# begins to read the topic: the pop-up then opens before the key is let go, as it does
# whenever the program is quicker than the screen reader, and only the press can have
# told Orca. (Held longer, the key repeats into the pop-up.) Escape closes the pop-up
# once Orca has heard it.
help_topic_is_read() {
    set_mark
    xdotool keydown F1
    local part status=0
    hears '^Red values|[^[:alnum:]]Red values' 5 || status=1
    xdotool keyup F1
    if ((status == 0)); then
        for part in 'Each field in this column holds the red part' 'which take the value before copying'; do
            hears "$part" 5 || { status=1; break; }
        done
    fi
    keys Escape
    wait_until 5 says '[Ee]scape' || true
    return "$status"
}

# Alt+A: Orca reads the About window whole as it opens, every line of its text among it,
# and the text once.
about_text_is_read() {
    set_mark
    keys alt+a
    local part missing=()
    hears "${about_window:1:-1} dialog" 10 || return 1
    hears 'OK push button' 5 || return 1
    for part in 'The[[:space:][:punct:]]+Huewright v1\.0' 'Developed for use with the Tagora only' \
        "${homepage//./\\.}" 'Free software under the MIT licence'; do
        says "$part" || missing+=("[$part]")
    done
    ((${#missing[@]} == 0)) || { why="Orca did not say ${missing[*]}; it said [$(heard)]"; return 1; }
    # Once, as a dialog's text is read: the whole text straight after the window's name,
    # with none of its lines read before it as loose labels. (Counting the lines would
    # also count what speech-dispatcher says again of an utterance cut short under load.)
    says "${about_window:1:-1} dialog[[:space:]]+The[[:space:]]+Huewright v1\.0[[:space:]]+Developed for use" ||
        { why="Orca did not read the text whole after the window's name: [$(heard)]"; return 1; }
}

# Enter presses OK; the main window and its field have the keyboard again.
about_closes_to_the_field() {
    window_exists "$about_window" || { why="no About window open"; return 1; }
    set_mark
    keys Return
    wait_until 5 window_gone "$about_window" || { why="Enter did not close the About window"; return 1; }
    hears 'Background red' 5
}

# Alt+C from a field moves the focus to Copy Code and copies; the keyboard then stays on
# Copy Code, where Shift+Tab leads back to the field. A screen reader's keyboard
# listener makes the program see the Alt key again after the access key took it, so
# this repeats the key until a fault in that would have shown near-certainly.
access_key_keeps_the_focus() {
    local round
    for ((round = 1; round <= 12; round++)); do
        take_clipboard || { why="could not take the clipboard with xclip"; return 1; }
        set_mark
        keys alt+c
        hears 'Copy Code push button' 5 || { why="Alt+C number $round: $why"; return 1; }
        wait_until 5 clipboard_written || { why="Alt+C number $round did not copy"; return 1; }
        keys shift+Tab
        hears 'Visited link blue' 5 || { why="Shift+Tab after Alt+C number $round: $why"; return 1; }
        ! says "$(whole About)" || { why="after Alt+C number $round Orca said [$(heard)]"; return 1; }
    done
    [[ $(clipboard) == "$default_tag" ]] || { why="the clipboard holds [$(clipboard)]"; return 1; }
}

# Started where the accessibility bus is named late: on a session bus of its own, where
# a stand-in for AT-SPI's bus launcher says at once that a screen reader runs but gives
# the accessibility bus's address only once the window has the keyboard, the program is
# active before it can reach Orca. Orca still hears of the window and its focused field.
late_bus_names_the_window() {
    local address late_bus go=$work/late-bus-go
    read -r address < <(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress)
    : >"$work/late-bus-address"
    dbus-daemon --session --nofork --print-address=3 3>"$work/late-bus-address" >"$work/late-dbus.log" 2>&1 \
        </dev/null &
    helper_started $!
    wait_until 10 test -s "$work/late-bus-address" || { why="the second session bus did not start"; return 1; }
    late_bus=$(head -n 1 "$work/late-bus-address")
    DBUS_SESSION_BUS_ADDRESS=$late_bus /usr/bin/python3 "$here/late_accessibility_bus.py" "$address" "$go" \
        >"$work/late-bus.log" 2>&1 </dev/null &
    helper_started $!
    wait_until 10 late_launcher_runs "$late_bus" || { why="the stand-in launcher did not start"; return 1; }
    set_mark
    DBUS_SESSION_BUS_ADDRESS=$late_bus QT_QPA_PLATFORM=xcb "$app" >"$work/huewright-late.log" 2>&1 </dev/null &
    app_pid=$!
    local id
    id=$(find_window "$main_window" 20) || { why="no main window within 20 s"; return 1; }
    wait_until 10 has_focus "$id" || { why="the window did not get the keyboard: $(focus_report "$id")"; return 1; }
    # Not a wait for a result: time for the program to take the focus the window manager
    # gave, so that the bus is named only after that.
    sleep 1
    : >"$go"
    hears "${main_window:1:-1} frame" 20 || return 1
    hears 'Background red' 10 || return 1
    ends_cleanly keys alt+q
}

late_launcher_runs() {
    dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

for entry in "${tab_cycle[@]}"; do
    run_case "Tab: Orca reads ${entry%%=*}, ${entry#*=}" tab_reads "${entry%%=*}" "${entry#*=}" || true
done
run_case "Alt+Down: Orca reads the open list's rows" open_list_reads_its_rows || true
run_case "F1, held: Orca reads the whole help topic" help_topic_is_read || true
run_case "Alt+A: Orca reads the whole About window as it opens" about_text_is_read || true
run_case "Enter on OK: the keyboard is back in the first field" about_closes_to_the_field || true
run_case "Alt+C leaves the keyboard on Copy Code, with Orca listening to every key" \
    access_key_keeps_the_focus || true
run_case "Alt+Q ends the program with status 0" ends_cleanly keys alt+q || true
run_case "Orca announces the window when the program reaches the accessibility bus late" \
    late_bus_names_the_window || true
finish
