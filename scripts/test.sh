#!/usr/bin/env bash
# Installs what is missing, builds Huewright and runs the whole test suite, each part
# with its preset of CMakePresets.json: every tier once as built (release, build/), the
# fast ones first (unit, then lint, then widget, e2e and packaging), then a bounded run
# of the fuzz target over the core (fuzz, build-fuzz/, which also shows the core builds
# without Qt), then every tier once more built with AddressSanitizer and
# UndefinedBehaviorSanitizer (sanitized, build-asan/), then the Windows build under Wine
# where its Qt is cached. A failing test, a sanitizer finding or a broken invariant
# fails the script; the stages after a failed one still run, but for those that need
# what a failed build would have made. At its end, also when it is interrupted, it
# prints how long each stage took and which failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# stage NAME COMMAND [ARGUMENT...]: runs the command as one timed stage, in a subshell
# that stops at its first failing command; passed says whether it passed.
stages=() current='' began=$SECONDS started=$SECONDS failed=0 passed=1
stage() {
    local status=0
    current=$1 started=$SECONDS
    echo "== $1"
    set +e
    (set -e; "${@:2}")
    status=$?
    set -e
    passed=$((status == 0))
    ((passed)) || failed=1
    stages+=("$(printf '%-34s %6d s%s' "$1" $((SECONDS - started)) "$( ((passed)) || echo ', FAILED')")")
    current=''
}
skipped() { stages+=("$(printf '%-34s %8s  not run: %s' "$1" '' "$2")"); }
report_times() {
    local line
    echo "== how long each stage took"
    for line in "${stages[@]}"; do echo "$line"; done
    [[ -z $current ]] || printf '%-34s %6d s, interrupted\n' "$current" $((SECONDS - started))
    printf '%-34s %6d s\n' "the whole run" $((SECONDS - began))
}
scratch=$(mktemp -d)
trap 'report_times; rm -rf "$scratch"' EXIT

stage "installing what is missing" "$root/scripts/install-deps.sh" test
((passed)) || exit 1
# ctest --preset reads CMakePresets.json from the folder it runs in.
cd "$root"

# Every build here treats a compiler warning as an error (the presets of the test-only
# builds say so themselves).
stage "build (release)" "$root/scripts/build.sh" release -DHUEWRIGHT_WERROR=ON
built=$passed
for tier in unit lint widget e2e packaging; do
    if ((built)); then stage "tests: $tier" ctest --preset "$tier"; else skipped "tests: $tier" "the build failed"; fi
done

# The fuzz target (clang's libFuzzer, core only): the seed corpus, then 20000 inputs
# more; its log's last line counts the operations checked. fuzz/README.md says how to
# run it for longer.
fuzz() {
    mkdir "$scratch/corpus" "$scratch/jobs"
    "$root/build-fuzz/fuzz/fuzz_body_colours" -runs=20000 -artifact_prefix="$root/build-fuzz/" \
        "$scratch/corpus" "$root/fuzz/corpus" 2>"$root/build-fuzz/fuzz.log" \
        || { tail -n 40 "$root/build-fuzz/fuzz.log" >&2; exit 1; }
    tail -n 1 "$root/build-fuzz/fuzz.log"
    # In parallel, as fuzz/README.md runs it: each job counts what it checked in its own
    # fuzz-N.log, in the folder it runs in, and the first process adds no count of its own.
    (cd "$scratch/jobs" && "$root/build-fuzz/fuzz/fuzz_body_colours" -jobs=2 -workers=2 -runs=200 \
        -artifact_prefix="$root/build-fuzz/" "$scratch/corpus" "$root/fuzz/corpus") >"$root/build-fuzz/fuzz.jobs.log" 2>&1 \
        || { tail -n 40 "$root/build-fuzz/fuzz.jobs.log" >&2; exit 1; }
    counts=$(grep -c '^fuzz_body_colours: [1-9][0-9]* operations checked$' "$root/build-fuzz/fuzz.jobs.log" || true)
    if [[ $counts != 2 ]] || grep -q '^fuzz_body_colours: 0 operations' "$root/build-fuzz/fuzz.jobs.log" ||
        [[ ! -s $scratch/jobs/fuzz-0.log || ! -s $scratch/jobs/fuzz-1.log ]]; then
        tail -n 40 "$root/build-fuzz/fuzz.jobs.log" >&2
        echo "FAIL: a run with -jobs=2 gave $counts job counts (or a count of 0, or no fuzz-N.log where it ran)" >&2
        exit 1
    fi
}
stage "build (fuzz)" "$root/scripts/build.sh" fuzz
if ((passed)); then stage "fuzzing" fuzz; else skipped "fuzzing" "the build failed"; fi

# The same suite, sanitized; tests/ gives each test the options and the suppression
# files of sanitizers/.
stage "build (sanitized)" "$root/scripts/build.sh" sanitized
if ((passed)); then stage "tests: sanitized" ctest --preset sanitized; else skipped "tests: sanitized" "the build failed"; fi

# The Windows build under Wine (scripts/test-windows.sh) needs Qt cross-built for
# Windows, which takes long the first time (the README's "Windows" says how long): it
# runs here when that Qt is already in its cache, and says so when it does not.
if "$root/scripts/build-qt-mingw.sh" --check >/dev/null 2>&1; then
    stage "Windows build and tests" "$root/scripts/test-windows.sh"
else
    echo "Windows tests skipped: no cross-built Qt in its cache; scripts/test-windows.sh builds it and runs them."
fi
exit "$failed"
