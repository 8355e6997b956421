#!/usr/bin/env bash
# Hunts flaky tests: runs a test preset of CMakePresets.json (a tier, or a whole build's
# suite) ROUNDS times over while stress-ng keeps every core busy, and prints for each
# test how many of the rounds it failed. A test that fails now and then under load
# points at a race; the logs of the rounds it failed in say where.
#
# Usage: scripts/stress-tests.sh [-n ROUNDS] [-l LOAD] PRESET [CTEST-OPTION...]
#   -n ROUNDS  how many times the tests run (10)
#   -l LOAD    CPU workers of stress-ng (every core: nproc); 0 runs without load
#   PRESET     unit, widget, e2e, packaging, lint, release or sanitized
#   CTEST-OPTION  further options of ctest, e.g. -R '^window_manager_fluxbox$' to pick
#              tests, -E packaging_readme_install to leave one out, -j 4
# Installs what is missing and builds the preset's build folder first, as
# scripts/test.sh does. Each round's output is kept in <build folder>/stress/. Exits 1
# when any test failed in any round.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() { sed -n '/^# Usage:/,/^# when any/s/^# \{0,1\}//p' "$0" >&2; exit 2; }
rounds=10 load=$(nproc)
while getopts n:l:h option; do
    case $option in
    n) rounds=$OPTARG ;;
    l) load=$OPTARG ;;
    *) usage ;;
    esac
done
shift $((OPTIND - 1))
(($# > 0)) || usage
preset=$1
shift
[[ $rounds =~ ^[1-9][0-9]*$ && $load =~ ^[0-9]+$ ]] || usage
case $preset in
unit | widget | e2e | packaging | lint | release) build_preset=release folder=build ;;
sanitized) build_preset=sanitized folder=build-asan ;;
*) usage ;;
esac

"$root/scripts/install-deps.sh" stress
cd "$root"
if [[ $build_preset == release ]]; then
    "$root/scripts/build.sh" release -DHUEWRIGHT_WERROR=ON
else
    "$root/scripts/build.sh" sanitized
fi

logs=$root/$folder/stress
rm -rf "$logs"
mkdir -p "$logs"
load_pid=
stop_load() {
    [[ -z $load_pid ]] || { kill "$load_pid" 2>/dev/null || true; wait "$load_pid" 2>/dev/null || true; }
}
trap stop_load EXIT
if ((load > 0)); then
    # Longer than any run: it is ended when the rounds are done.
    stress-ng --cpu "$load" --timeout 24h --quiet &
    load_pid=$!
fi

echo "Running ctest --preset $preset${*:+ $*} $rounds times, with $load CPU workers of stress-ng"
for ((round = 1; round <= rounds; round++)); do
    start=$SECONDS
    status=0
    ctest --preset "$preset" --output-junit "$logs/round-$round.xml" "$@" >"$logs/round-$round.log" 2>&1 ||
        status=$?
    [[ -s $logs/round-$round.xml ]] || { cat "$logs/round-$round.log" >&2; echo "FAIL: ctest ran no tests" >&2; exit 1; }
    echo "round $round of $rounds: ctest exit status $status, $((SECONDS - start)) s"
done
stop_load
load_pid=

# Each test's failures out of the rounds, from the rounds' JUnit reports. A test that was
# skipped in a round (exit status 77) counts as not failed there; one that did not run
# because a test it needs failed is counted apart.
python3 - "$logs" "$rounds" <<'EOF'
import os, sys
import xml.etree.ElementTree as ElementTree

logs, rounds = sys.argv[1], int(sys.argv[2])
failed, skipped, not_run, seen = {}, {}, {}, []
for round in range(1, rounds + 1):
    for case in ElementTree.parse(os.path.join(logs, f"round-{round}.xml")).getroot().iter("testcase"):
        name = case.get("name")
        if name not in seen:
            seen.append(name)
            failed[name], skipped[name], not_run[name] = [], 0, 0
        skip = case.find("skipped")
        if case.get("status") == "fail" or case.find("failure") is not None:
            failed[name].append(round)
        elif skip is not None and "dependency failed" in skip.get("message", ""):
            not_run[name] += 1
        elif case.get("status") in ("notrun", "disabled"):
            skipped[name] += 1
width = max(len(name) for name in seen)
print(f"{'test':<{width}}  failed of {rounds}")
for name in seen:
    note = f"  (rounds {', '.join(map(str, failed[name]))})" if failed[name] else ""
    note += f"  skipped {skipped[name]}" if skipped[name] else ""
    note += f"  not run {not_run[name]} (a test it needs failed)" if not_run[name] else ""
    print(f"{name:<{width}}  {len(failed[name]):>3} / {rounds}{note}")
if any(failed.values()):
    print(f"The output of each round is in {logs}/round-N.log.")
    sys.exit(1)
EOF
