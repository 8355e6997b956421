#!/usr/bin/env bash
# The man page and the desktop entry against the program:
#   - every failed start (no display, an X display that is not there, an unknown platform,
#     a stale Wayland socket, however named) exits with the status the man page's EXIT
#     STATUS gives, after one line on stderr that begins as the page quotes it;
#   - the desktop entry's StartupWMClass is the class of the program's window.
# (The page's keys and rules are the README's own sentences: the build writes them in.)
# Usage: manual.sh <man page as written by the build> <desktop entry> <program>
set -euo pipefail
# shellcheck source=./common.sh source-path=SCRIPTDIR
source "$(dirname "$0")/common.sh"
man=$1 desktop=$2 program=$3
need python3 timeout Xvfb xdotool xprop

work=$(mktemp -d)
xvfb=
app=
trap '[[ -z $app ]] || kill "$app"; [[ -z $xvfb ]] || kill "$xvfb"; rm -rf "$work"' EXIT

# The failed starts.
prefix=$(sed -n '/^\.SH EXIT STATUS$/,/^\.SH /s/.*\\(lq "\([^"]*\)" \\(rq.*/\1/p' "$man")
status=$(sed -n '/^\.SH EXIT STATUS$/,/^\.SH /{/^\.TP$/{n;s/^\.B //;h};/could not start/{x;p;q}}' "$man")
[[ -n $prefix && -n $status ]] || fail "EXIT STATUS gives no status and quoted line for a failed start"
mkdir -m 700 "$work/runtime"
python3 -c 'import socket, sys; s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1])' "$work/runtime/wayland-0"

start_fails() {  # start_fails <what> <env assignments...> -- <arguments...>
    local what=$1 assignments=() code lines
    shift
    while [[ $1 != -- ]]; do assignments+=("$1"); shift; done
    shift
    code=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" "${assignments[@]}" \
        timeout 30 "$program" "$@" </dev/null >"$work/out" 2>"$work/err" || code=$?
    lines=$(wc -l <"$work/err")
    if [[ $code != "$status" || $lines != 1 ]] || ! grep -q "^$prefix " "$work/err"; then
        cat "$work/err" >&2
        fail "$what: exit status $code and $lines lines on stderr; the man page says status $status after one line '$prefix ...'"
    fi
    echo "$what: $(cat "$work/err")"
}
# A working X server in DISPLAY, so that only the other way of naming the display fails.
Xvfb -displayfd 3 -nolisten tcp -screen 0 640x480x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
x=DISPLAY=:$(cat "$work/display")

start_fails "no display" --
start_fails "DISPLAY names no X server" DISPLAY=:999 --
start_fails "-display names no X server" "$x" -- -display :999
start_fails "-platform names no platform" "$x" -- -platform bogus
start_fails "QT_QPA_PLATFORM names no platform" "$x" QT_QPA_PLATFORM=bogus --
start_fails "a stale Wayland socket" WAYLAND_DISPLAY=wayland-0 --
start_fails "a stale Wayland socket, asked for by name" WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=wayland --

# The window's class, which the desktop matches to the entry's StartupWMClass.
env "$x" "$program" </dev/null >"$work/run.log" 2>&1 &
app=$!
window=$(env "$x" timeout 20 xdotool search --sync --pid "$app" | head -n 1) ||
    { cat "$work/run.log" >&2; fail "the program showed no window within 20 s"; }
class=$(env "$x" xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
kill "$app"
wait "$app" || true
app=
[[ $class == "$(sed -n 's/^StartupWMClass=//p' "$desktop")" ]] ||
    fail "the window's class is '$class', the desktop entry's StartupWMClass '$(sed -n 's/^StartupWMClass=//p' "$desktop")'"
echo "the man page, the desktop entry and the program agree on failed starts and the window's class"
