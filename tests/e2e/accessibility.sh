#!/usr/bin/env bash
# Huewright through the accessibility bus, as a screen reader meets it: the built
# program on a private X session (Xvfb with openbox), a private session bus with the
# AT-SPI bus and registry of at-spi2-core, and accessibility.py reading and driving the
# program's tree through pyatspi.
#
# Usage: accessibility.sh path/to/huewright
# Exits 0 when every case passes, 1 when one fails or a tool is missing.
set -euo pipefail

app=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/x_session.sh
source "$here/x_session.sh"

readonly bus_launcher=/usr/libexec/at-spi-bus-launcher
missing=()
for tool in Xvfb openbox xdotool xclip dbus-daemon dbus-send "$bus_launcher"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
if ((${#missing[@]})); then
    echo "FAIL: missing: ${missing[*]} (scripts/install-deps.sh test installs them)"
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/huewright-a11y.XXXXXX")
bus_pid=
launcher_pid=
app_pid=

cleanup() {
    local pid
    for pid in "$app_pid" "$launcher_pid" "$bus_pid"; do
        [[ -n $pid ]] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    stop_x_session
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "FAIL: $*"
    local log
    for log in "$work"/*.log; do
        [[ -s $log ]] && { echo "---- $(basename "$log")"; tail -n 40 "$log"; }
    done
    exit 1
}

start_x_session "$work" 1024x768 || fail "X session: $x_session_error"

# A session bus of its own, so that no desktop's accessibility settings or screen
# reader take part; the AT-SPI bus launcher on it starts the accessibility bus, whose
# registry starts when first asked for.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
: >"$work/bus-address"
dbus-daemon --session --nofork --print-address=3 3>"$work/bus-address" >"$work/dbus.log" 2>&1 </dev/null &
bus_pid=$!
wait_until 10 test -s "$work/bus-address" || fail "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
export DBUS_SESSION_BUS_ADDRESS
"$bus_launcher" --launch-immediately >"$work/at-spi-bus.log" 2>&1 </dev/null &
launcher_pid=$!
# Asked without starting the launcher a second time by bus activation.
a11y_bus_runs() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
wait_until 10 a11y_bus_runs || fail "the accessibility bus did not start"

# The program reports to the bus whether or not the desktop says a screen reader runs.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$app" >"$work/huewright.log" 2>&1 </dev/null &
app_pid=$!
find_window '^Tagora Huewright v1\.0$' 20 >/dev/null || fail "no main window within 20 s"

status=0
timeout 120 /usr/bin/python3 "$here/accessibility.py" "$app_pid" || status=$?

app_ended() { ! kill -0 "$app_pid" 2>/dev/null || [[ $(ps -o stat= -p "$app_pid") == Z* ]]; }
if wait_until 10 app_ended; then
    app_status=0
    wait "$app_pid" || app_status=$?
    app_pid=
    if [[ $app_status == 0 ]]; then
        echo "PASS: after Quit's action the program ended with status 0"
    else
        echo "FAIL: after Quit's action the program ended with status $app_status"
        status=1
    fi
else
    echo "FAIL: the program still runs 10 s after Quit's action"
    status=1
fi
((status == 0)) || fail "see above"
