#!/usr/bin/env bash
# The man page and the desktop entry against the README and the program:
#   - the man page's KEYS section lists exactly the keys the README's "Using it" names;
#   - every sentence of "Using it" that names no key is in the man page word for word;
#   - every failed start (no display, an X display that is not there, an unknown platform,
#     a stale Wayland socket, however named) exits with the status the man page's EXIT
#     STATUS gives, after one line on stderr that begins as the page quotes it;
#   - the desktop entry's StartupWMClass is the class of the program's window.
# Usage: manual.sh <README.md> <man page as written by CMake> <desktop entry> <program>
set -euo pipefail
# shellcheck source=./common.sh source-path=SCRIPTDIR
source "$(dirname "$0")/common.sh"
readme=$1 man=$2 desktop=$3 program=$4
need groff python3 timeout Xvfb xdotool xprop

work=$(mktemp -d)
xvfb=
app=
trap '[[ -z $app ]] || kill "$app"; [[ -z $xvfb ]] || kill "$xvfb"; rm -rf "$work"' EXIT

# The README's "Using it" section as written.
sed -n '/^## Using it$/,/^## /{/^## /d;p}' "$readme" >"$work/using.md"
[[ -s $work/using.md ]] || fail "$readme has no 'Using it' section"

# The keys: bold in the README, the tags of KEYS in the page.
grep -o '\*\*[^*]*\*\*' "$work/using.md" | tr -d '*' | sort -u >"$work/readme.keys"
sed -n '/^\.SH KEYS$/,/^\.SH /{/^\.TP$/{n;s/^\.B //p}}' "$man" | sort -u >"$work/man.keys"
[[ -s $work/readme.keys ]] || fail "the README names no keys in bold"
diff "$work/readme.keys" "$work/man.keys" >&2 ||
    fail "the man page's KEYS differ from the keys of the README's 'Using it' (< README, > man page)"

# The sentences: the page set as plain text on endless lines, without hyphenation.
groff -t -man -Tascii -P-c -P-b -P-u -rLL=100000n -rHY=0 "$man" 2>/dev/null >"$work/man.txt"
python3 - "$work/using.md" "$work/man.txt" <<'PY' || fail "the man page does not say what the README's 'Using it' says"
import re, sys
def words(text):
    return ' '.join(text.replace('\u201c', '"').replace('\u201d', '"').split())
readme = words(re.sub(r'^- ', '', open(sys.argv[1]).read(), flags=re.M))
page = words(open(sys.argv[2]).read())
missing = [s for s in re.split(r'(?<=\.) (?=[A-Z*])', readme) if '**' not in s and s not in page]
for sentence in missing:
    print('not in the man page: ' + sentence, file=sys.stderr)
sys.exit(1 if missing else 0)
PY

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
echo "the man page, the desktop entry, the README and the program agree on keys, rules, failed starts and the window's class"
