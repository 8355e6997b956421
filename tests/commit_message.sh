#!/usr/bin/env bash
# scripts/git-hooks/commit-msg, as git runs it: commits made in a repository of the
# test's own with core.hooksPath at that folder, one a row, each taken or refused as the
# rule says (a subject of at most 72 characters, a blank line, a body that says why;
# merges and commits that a rebase folds into another need no body).
# Usage: commit_message.sh <scripts/git-hooks>
set -euo pipefail
hooks=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@example.org GIT_COMMITTER_NAME=test \
    GIT_COMMITTER_EMAIL=test@example.org GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_SYSTEM=/dev/null
git init -q -b main "$work/repo"
cd "$work/repo"
git config core.hooksPath "$hooks"
git commit -q --allow-empty --no-verify -m "The first commit" -m "So that there is a HEAD."

# takes <taken|refused> <title> <message>: commits with the message.
takes() {
    local outcome=refused
    printf '%s' "$3" >"$work/message"
    if git commit -q --allow-empty -F "$work/message" --cleanup=verbatim 2>"$work/err"; then
        outcome=taken
    fi
    if [[ $outcome == "$1" ]]; then
        echo "PASS: $2: $outcome"
    else
        echo "FAIL: $2: $outcome, not $1 $(cat "$work/err")"
        failures=$((failures + 1))
    fi
}

s72=$(printf 'A%.0s' {1..72})
takes taken "72 characters, a blank line, a body" "$s72"$'\n\nWhy it was done.\n'
takes refused "73 characters" "${s72}B"$'\n\nWhy it was done.\n'
takes taken "72 characters, some of them more than a byte" "Colour é ${s72:0:63}"$'\n\nWhy.\n'
takes refused "no body" "A subject alone"$'\n'
takes refused "no blank line after the subject" "A subject"$'\nWhy, at once below it.\n'
takes refused "a body of comment lines only" "A subject"$'\n\n# Please enter the commit message\n'
takes taken "a comment line below the subject is no second line" "A subject"$'\n# Please enter the commit message\n\nWhy.\n'
takes refused "the diff below the scissors line is no body" "A subject"$'\n\n# ------------------------ >8 ------------------------\ndiff --git a/x b/x\n'
takes taken "a fixup of a subject of 72 characters, without a body" "fixup! $s72"$'\n'

# A merge, with git's own message.
git switch -q -c side
git commit -q --allow-empty --no-verify -m "A side commit" -m "To merge."
git switch -q main
git commit -q --allow-empty --no-verify -m "A main commit" -m "To merge into."
if git merge -q --no-ff --no-edit side 2>"$work/err"; then
    echo "PASS: a merge with git's message: taken"
else
    echo "FAIL: a merge with git's message: refused $(cat "$work/err")"
    failures=$((failures + 1))
fi
((failures == 0))
