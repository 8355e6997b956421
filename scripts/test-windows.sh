#!/usr/bin/env bash
# Builds Huewright for 64-bit Windows and tests it under Wine: installs what is
# missing, builds the Windows Qt into its cache folder or reuses it there
# (scripts/build-qt-mingw.sh), cross-builds the program, its unit and widget tests and
# the Windows-only tests with the windows preset of CMakePresets.json (build-windows/),
# and runs them all with its test preset under Wine on a private Xvfb, with a private
# WINEPREFIX: the unit and widget tests, the native side of the windows, the version
# block and icon, the program driven from outside, the zip and the installer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" windows

# Its progress goes on to stderr as it comes (through a pipe: opening /dev/stderr anew
# would truncate a log file that stderr writes to), its last line is the Qt folder.
qt=$("$root/scripts/build-qt-mingw.sh" | tee >(cat >&2) | tail -n 1)
# The preset finds that Qt through HUEWRIGHT_QT_MINGW; the presets are read from the
# folder cmake and ctest run in.
export HUEWRIGHT_QT_MINGW=$qt
cd "$root"
cmake --preset windows >/dev/null
nice -n 10 cmake --build --preset windows --parallel

work=$(mktemp -d "${TMPDIR:-/tmp}/huewright-windows.XXXXXX")
# shellcheck source=../tests/windows/wine_session.sh
source "$root/tests/windows/wine_session.sh"
trap 'stop_wine_session; rm -rf "$work"' EXIT
start_wine_session "$work" 1024x768 "$qt" || { echo "error: $wine_session_error" >&2; cat "$work"/*.log >&2; exit 1; }
# One test at a time (the preset says so): they share the one X screen, its focus and
# its clipboard.
ctest --preset windows
