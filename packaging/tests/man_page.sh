#!/usr/bin/env bash
# man_page.cmake, which writes the README's "Using it" into the man page, refuses a page
# that would leave part of it out: a sentence placed nowhere, a placeholder whose words
# begin no sentence, and a key named in bold without a paragraph of its own in KEYS.
# Each case is the real README and template with one change.
# Usage: man_page.sh <README.md> <huewright.1.in> <man_page.cmake>
set -euo pipefail
# shellcheck source=./common.sh source-path=SCRIPTDIR
source "$(dirname "$0")/common.sh"
readme=$1 template=$2 script=$3
need cmake

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# writes <README> <template>: runs the script; its messages in $work/log.
writes() {
    cmake -D README="$1" -D TEMPLATE="$2" -D OUTPUT="$work/huewright.1" -P "$script" >"$work/log" 2>&1
}
# refused <what> <README> <template> <words the message holds>
refused() {
    if writes "$2" "$3"; then
        fail "$1: the man page was written"
    fi
    # CMake wraps a message's lines where they grow long, as a long path makes them.
    tr -s '\n ' '  ' <"$work/log" | grep -qF -- "$4" || { cat "$work/log" >&2; fail "$1: the message does not say '$4'"; }
    echo "$1: refused"
}

writes "$readme" "$template" || { cat "$work/log" >&2; fail "the README and the template as they are: not written"; }
! grep -n '^@Using it:' "$work/huewright.1" || fail "a placeholder is left in the page"

sed 's/^  \*\*Escape\*\* does nothing\.$/& A new rule stands here./' "$readme" >"$work/extra.md"
refused "a sentence the template places nowhere" "$work/extra.md" "$template" "A new rule stands here."

sed 's/^@Using it: Such a paste@$/@Using it: No such sentence@/' "$template" >"$work/misnamed.1.in"
refused "a placeholder whose words begin no sentence" "$readme" "$work/misnamed.1.in" "@Using it: No such sentence@"

sed 's/(\*\*Tab\*\*, \*\*Shift+Tab\*\* or a click)/(**Tab**, **Shift+Tab**, **Ctrl+Tab** or a click)/' "$readme" >"$work/key.md"
refused "a key without a paragraph in KEYS" "$work/key.md" "$template" "Ctrl+Tab"
