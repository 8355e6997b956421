#!/usr/bin/env bash
# --help and --version of huewright.exe under Wine, as a Windows user meets them: from a
# console that hands a program with windows no standard output (cmd.exe, PowerShell),
# the text appears in that console; started without any console, it is shown in a
# message box, and the program ends once the box is closed; with standard output
# redirected, it goes there. --help names no X11 option.
# Usage: options.sh <huewright.exe> <console_parent.exe> <window_control.exe> <version>
#        (with DISPLAY and WINEPREFIX set)
set -euo pipefail
app=$(realpath "$1")
console_parent=$(realpath "$2")
window_control=$(realpath "$3")
version=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/wine_session.sh
source "$here/wine_session.sh"
fail() { echo "FAIL: $*"; exit 1; }
[[ -n ${DISPLAY:-} && -n ${WINEPREFIX:-} ]] || fail "no Wine session (DISPLAY and WINEPREFIX); run scripts/test-windows.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/huewright-wine-options.XXXXXX")
parent_pid=
trap '[[ -n $parent_pid ]] && kill "$parent_pid" 2>/dev/null; rm -rf "$work"' EXIT

first_line() { tr -d '\r' <"$1" | sed -n '/./{p;q}'; }

# The answer to each option: its first line, and whether it names -display.
check_text() {
    local what=$1 option=$2 file=$3 first
    first=$(first_line "$file")
    case $option in
        --help) [[ $first == "Usage: huewright [Qt options]" ]] || fail "$what: --help began '$first'" ;;
        --version) [[ $first == "Huewright $version" ]] || fail "$what: --version began '$first'" ;;
    esac
    ! grep -q -- '-display' "$file" || fail "$what: $option names X11's -display: $(grep -- '-display' "$file")"
}

for option in --help --version; do
    # In the console of the program that started it.
    status=0
    timeout 120 wine "$console_parent" console "$(windows_path "$work/console.txt")" "$(windows_path "$app")" "$option" \
        >"$work/parent.log" 2>&1 </dev/null || status=$?
    ((status == 0)) || fail "from a console, $option ended with status $status (124: it did not end within 60 s)"
    [[ -s $work/console.txt ]] && [[ -n $(first_line "$work/console.txt") ]] ||
        fail "from a console, $option showed nothing in it"
    check_text "from a console" "$option" "$work/console.txt"

    # Redirected into a pipe.
    timeout 120 wine "$app" "$option" </dev/null 2>/dev/null >"$work/piped.txt" ||
        fail "$option into a pipe ended with status $?"
    check_text "into a pipe" "$option" "$work/piped.txt"

    # Without a console: a message box titled Huewright, which OK closes, and then the
    # program ends.
    wine "$console_parent" none "$(windows_path "$app")" "$option" >"$work/parent.log" 2>&1 </dev/null &
    parent_pid=$!
    wait_until 60 eval 'wine "$window_control" list Huewright >"$work/box.txt" 2>/dev/null && grep -q Static "$work/box.txt"' ||
        fail "without a console, $option showed no message box within 60 s"
    # Its text is its Static control's caption; the icon is a Static without one.
    tr -d '\r' <"$work/box.txt" | grep -v -e '^Button ' -e '^Static ""$' | sed 's/^Static "//' >"$work/box-text.txt"
    check_text "in a message box" "$option" "$work/box-text.txt"
    wine "$window_control" press Huewright OK >/dev/null 2>&1 || fail "could not press OK on the message box"
    status=0
    wait "$parent_pid" || status=$?
    parent_pid=
    ((status == 0)) || fail "without a console, $option ended with status $status once OK was pressed (124: it did not end)"
done
echo "PASS: --help and --version answer in the console they are started from, in a message box without one, and into a pipe"
