#!/usr/bin/env bash
# The program's two options against the man page: --help and --version are answered on
# standard output with nothing on standard error and exit status 0, with no display and
# wherever they stand among the arguments; --help lists exactly the options the man page's
# OPTIONS gives; an answer that cannot be written ends with status 1; and every other
# argument still goes to Qt, so that without a display it is a failed start.
# Usage: options.sh <man page as written by CMake> <program> <version>
set -euo pipefail
# shellcheck source=./common.sh source-path=SCRIPTDIR
source "$(dirname "$0")/common.sh"
man=$1 program=$2 version=$3
need timeout

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run <arguments...>: the program as started from a terminal of no desktop; sets $code.
run() {
    code=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" \
        timeout 30 "$program" "$@" </dev/null >"$work/out" 2>"$work/err" || code=$?
}
answered() {  # answered <what> <first line> <arguments...>
    local what=$1 first=$2
    shift 2
    run "$@"
    [[ $code == 0 && ! -s $work/err ]] ||
        { cat "$work/err" >&2; fail "$what: exit status $code, $(wc -l <"$work/err") lines on stderr"; }
    [[ $(head -n 1 "$work/out") == "$first" ]] ||
        fail "$what: the answer begins '$(head -n 1 "$work/out")', not '$first'"
}

answered "--version" "Huewright $version" --version
answered "--help" "Usage: huewright [Qt options]" --help
answered "--help after a Qt option" "Usage: huewright [Qt options]" -platform offscreen --help
answered "--version after a Qt option and its value" "Huewright $version" -display :999 --version
answered "--help before --version" "Usage: huewright [Qt options]" --help --version
answered "--version before --help" "Huewright $version" --version --help

# The options --help lists (lines of two spaces and an option) are the man page's.
run --help
sed -n 's/^  \(--[a-z]*\) .*/\1/p' "$work/out" | sort >"$work/help.options"
sed -n '/^\.SH OPTIONS$/,/^\.SH /{/^\.TP$/{n;s/^\.B //;s/\\-/-/g;p}}' "$man" | sort >"$work/man.options"
[[ -s $work/man.options ]] || fail "the man page's OPTIONS lists no option"
diff "$work/help.options" "$work/man.options" >&2 ||
    fail "--help and the man page's OPTIONS list different options (< --help, > man page)"

# An answer that cannot be written is no success.
code=0
env -u DISPLAY "$program" --version >/dev/full 2>"$work/err" || code=$?
[[ $code == 1 && -s $work/err ]] || fail "--version into a full device: exit status $code, expected 1 with a reason"

# Anything else is Qt's, as before: without a display each is a failed start.
for arguments in "--helpme" "-help" "-version" "--Help" "help" "-- --versions"; do
    # shellcheck disable=SC2086
    run $arguments
    { [[ $code == 1 ]] && grep -q '^huewright: cannot start: ' "$work/err"; } ||
        { cat "$work/out" "$work/err" >&2; fail "'$arguments' without a display: exit status $code, not a failed start"; }
done
echo "--help and --version answer on standard output without a display; other arguments go to Qt"
