#!/usr/bin/env bash
# The counts the README and fuzz/README.md give for what the scripts do are the scripts'
# own: the runs bench/startup.sh makes unless told, the rounds of scripts/stress-tests.sh
# likewise, and the inputs of scripts/test.sh's fuzzing run. (Measured figures are stated there as one run's.)
# Usage: readme_figures.sh <source folder>
set -euo pipefail
# shellcheck source=./common.sh source-path=SCRIPTDIR
source "$(dirname "$0")/common.sh"
source=$1
readme=$source/README.md fuzz_readme=$source/fuzz/README.md

# said <what> <expected> <actual>
said() {
    [[ -n $2 && $2 == "$3" ]] || fail "$1: the script says '$2', the text '$3'"
}
# One paragraph per line, so that a phrase split over lines is found.
paragraphs() { awk 'BEGIN { RS = ""; ORS = "\n" } { gsub(/\n/, " "); print }' "$1"; }

runs=$(sed -n 's/^runs=\([0-9]*\)$/\1/p' "$source/bench/startup.sh")
# shellcheck disable=SC2016  # the README's backquotes, not expansions
said "runs of bench/startup.sh in the README" "$runs" \
    "$(paragraphs "$readme" | sed -n 's/.*`bench\/startup\.sh` makes \([0-9]*\) unless given `-n`.*/\1/p')"

rounds=$(sed -n 's/^rounds=\([0-9]*\) .*/\1/p' "$source/scripts/stress-tests.sh")
said "rounds of scripts/stress-tests.sh in the README" "$rounds" \
    "$(paragraphs "$readme" | sed -n 's/.*It runs \([0-9]*\) rounds unless given `-n`.*/\1/p')"

inputs=$(grep -v -- '-jobs=' "$source/scripts/test.sh" | sed -n 's/.*fuzz_body_colours" -runs=\([0-9]*\) .*/\1/p')
said "inputs of scripts/test.sh's fuzzing run in the README" "$inputs" \
    "$(paragraphs "$readme" | sed -n 's/.*than the test run does (it runs \([0-9]*\) inputs.*/\1/p')"
# shellcheck disable=SC2016  # the README's backquotes, not expansions
said "inputs of scripts/test.sh's fuzzing run in fuzz/README.md" "$inputs" \
    "$(paragraphs "$fuzz_readme" | sed -n 's/.*`scripts\/test\.sh` runs it for \([0-9]*\) inputs.*/\1/p')"
echo "the README's counts are the scripts': $runs start-up runs, $rounds stress rounds, $inputs fuzzing inputs"
