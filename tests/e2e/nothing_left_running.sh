#!/usr/bin/env bash
# Runs after every other test of the suite: no process that a test started may still
# run. CTest gives every test the variable HUEWRIGHT_TEST_SUITE (the build folder), and
# every process a test starts inherits it, however far it wanders from its parent (a
# bus daemon, a settings daemon it activates, a process reparented to init). Processes
# without it are not the suite's and are neither counted nor touched.
#
# Usage: nothing_left_running.sh [WATCH-STATE]
# Exits 0 when none runs; else 1, listing each, and ends them so that they do not carry
# into the next run. WATCH-STATE is the folder of the run's write watcher
# (write_watch.py): where it names another CTest run of this build folder that is still
# under way (which refused this run at its start), this one fails and ends nothing, for
# the processes are that run's.
set -euo pipefail

marker=HUEWRIGHT_TEST_SUITE=${HUEWRIGHT_TEST_SUITE:?set by CTest for every test}

if [[ -n ${1:-} && -s $1/owner ]]; then
    owner=$(<"$1/owner")
    if [[ $owner != "$PPID" && $(ps -o comm= -p "$owner" 2>/dev/null) == ctest ]]; then
        echo "FAIL: another CTest run of ${HUEWRIGHT_TEST_SUITE} (pid $owner) is under way; its processes are left alone"
        exit 1
    fi
fi

# Whether the process is this script or one of its own children (the commands below).
ours() {
    local pid=$1
    while ((pid > 1)); do
        ((pid != $$)) || return 0
        pid=$(ps -o ppid= -p "$pid" 2>/dev/null) || return 1
    done
    return 1
}

# Pid and command line of each marked process that is not this script's, one a line.
# Other users' processes (a test run as the test user) are seen only when this runs as
# root, as the suite does in CI.
marked_processes() {
    local file pid command
    while read -r file; do
        pid=${file#/proc/}
        pid=${pid%/environ}
        ! ours "$pid" || continue
        command=$({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null) || continue
        echo "$pid $command"
    done < <(grep -lzxF "$marker" /proc/[0-9]*/environ 2>/dev/null)
}
none_left() { [[ -z $(marked_processes) ]]; }

# A helper that a test has just asked to end may take a moment to go.
deadline=$((SECONDS + 5))
until none_left; do
    ((SECONDS < deadline)) || break
    sleep 0.1
done
left=$(marked_processes)
[[ -n $left ]] || { echo "PASS: no process started by the tests is left running"; exit 0; }
echo "FAIL: left running by the tests:"
while read -r line; do echo "    $line"; done <<<"$left"
while read -r pid _; do kill -KILL "$pid" 2>/dev/null || true; done <<<"$left"
exit 1
