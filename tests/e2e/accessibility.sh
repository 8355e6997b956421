#!/usr/bin/env bash
# Huewright through the accessibility bus, as a screen reader meets it: the built
# program on a private X session (Xvfb with openbox), a private session bus with the
# AT-SPI bus and registry of at-spi2-core, and accessibility.py reading and driving the
# program's tree through pyatspi. Then stuck_loop.py: the end signals still end the
# program while its event loop is stuck, as a query that is never answered leaves it.
#
# Usage: accessibility.sh path/to/huewright
# Exits 0 when every case passes, 1 when one fails or a tool is missing.
set -euo pipefail

app=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/x_session.sh
source "$here/x_session.sh"
# shellcheck source=SCRIPTDIR/harness.sh
source "$here/harness.sh"

require_tools Xvfb openbox xdotool xclip dbus-daemon dbus-send "$accessibility_bus_launcher" /usr/bin/python3
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "FAIL: missing: python3-pyatspi (scripts/install-deps.sh test installs it)"; exit 1; }
start_work a11y

start_x_session "$work" 1024x768 || fail_setup "X session: $x_session_error"

start_session_bus || fail_setup "the session bus did not start"
start_accessibility_bus || fail_setup "the accessibility bus did not start"

# The program reports to the bus whether or not the desktop says a screen reader runs.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$app" >"$work/huewright.log" 2>&1 </dev/null &
app_pid=$!
find_window "$main_window" 20 >/dev/null || fail_setup "no main window within 20 s"

run_case "the accessibility bus reads and drives the program" \
    timeout 120 /usr/bin/python3 "$here/accessibility.py" "$app_pid" || true
run_case "after Quit's action the program ends with status 0" ends_cleanly true || true
run_case "the end signals end the program while its event loop is stuck" \
    timeout 120 /usr/bin/python3 "$here/stuck_loop.py" "$app" || true
finish
