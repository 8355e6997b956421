#!/usr/bin/env bash
# Start-up benchmark: Huewright against a bare Qt 6 QDialog built in the same tree, and
# the About window against a dialog with one line of text.
#
#   bench/startup.sh [-n RUNS] [-b BUILD_DIR] [-p PROGRAM] [-q BASELINE]
#
# Starts its own Xvfb with openbox, then runs the program and the baseline
# alternately RUNS times each (default 20) after one discarded warm-up run of each,
# and prints the median and spread of the time from exec until the main window is
# mapped and painted and of the peak resident memory, and Huewright's medians as
# ratios to the baseline's. It passes or fails nothing. Needs a built tree
# (scripts/build.sh) and the packages xvfb and openbox.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=20
build=$root/build
program=
baseline=
while getopts "n:b:p:q:" option; do
    case $option in
    n) runs=$OPTARG ;;
    b) build=$OPTARG ;;
    p) program=$OPTARG ;;
    q) baseline=$OPTARG ;;
    *) sed -n '4p' "$0" >&2; exit 2 ;;
    esac
done
program=${program:-$build/src/app/huewright}
baseline=${baseline:-$build/bench/huewright_bare_dialog}
labelled=$build/bench/huewright_label_dialog
probe=$build/bench/huewright_startup_probe
about=$build/bench/huewright_bench_about
for file in "$program" "$baseline" "$labelled" "$probe" "$about"; do
    [[ -x $file ]] || { echo "error: $file is missing; build first (scripts/build.sh)" >&2; exit 1; }
done
for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || { echo "error: $tool is missing (scripts/install-deps.sh test)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to the pipe.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -br 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "error: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
# Openbox announces itself before it has finished starting; a window mapped in that
# gap is never framed, so give it a moment more.
sleep 1
# The programs run as a user starts them: the X11 platform plugin, a quiet stderr.
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_LOGGING_RULES="*.debug=false"

measure() {  # NAME PATH: one run, appended to $work/NAME
    "$probe" "$2" >>"$work/$1" 2>>"$work/$1.log" || { echo "error: run of $2 failed:" >&2; cat "$work/$1.log" >&2; exit 1; }
}
# One session bus for every program, as a desktop session has: each program's start
# then pays the same for it (Qt's accessibility asks it whether a screen reader's bus is
# up), and none autolaunches a bus of its own. Huewright runs once more as a user without
# a home it can write (as nobody). The runs note the marks of their phases (the dialogs
# mark theirs as Huewright does).
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 </dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/bus ]] && break; sleep 0.05; done
[[ -s $work/bus ]] || { echo "error: the session bus did not start" >&2; cat "$work/dbus.log" >&2; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
measure_marked() { HUEWRIGHT_START_UP_MARKS=1 measure "$@"; }
measure_dialog() { measure_marked "$@"; }
measure_homeless() { HOME=/nonexistent measure homeless "$program"; }
measure_marked warmup "$program"
measure_dialog warmup "$baseline"
measure_dialog warmup "$labelled"
for ((run = 1; run <= runs; run++)); do
    # Rotate which goes first, so none always follows another.
    case $((run % 4)) in
    1) measure_marked huewright "$program"; measure_dialog baseline "$baseline"; measure_dialog labelled "$labelled"; measure_homeless ;;
    2) measure_dialog baseline "$baseline"; measure_dialog labelled "$labelled"; measure_homeless; measure_marked huewright "$program" ;;
    3) measure_dialog labelled "$labelled"; measure_homeless; measure_marked huewright "$program"; measure_dialog baseline "$baseline" ;;
    0) measure_homeless; measure_marked huewright "$program"; measure_dialog baseline "$baseline"; measure_dialog labelled "$labelled" ;;
    esac
done

# The About window and its floor, a dialog with one line of text, opened from the main
# window: the first opening of each of RUNS processes of each, in turns, and the ten
# repeat openings that follow it in the same process.
readonly repeats=10
about_runs() {  # WHICH: one process's openings, the first to WHICH-first, the rest to WHICH-repeat
    "$about" "$1" $((repeats + 1)) >"$work/openings" 2>>"$work/about.log" ||
        { echo "error: huewright_bench_about $1 failed:" >&2; cat "$work/about.log" >&2; exit 1; }
    head -n 1 "$work/openings" >>"$work/$1-first"
    tail -n +2 "$work/openings" >>"$work/$1-repeat"
}
for ((run = 1; run <= runs; run++)); do
    if ((run % 2)); then about_runs about; about_runs floor; else about_runs floor; about_runs about; fi
done

column() {  # FILE FIELD: the field's values, sorted
    awk -v f="$2" '{ print $f }' "$1" | sort -g
}
stats() {  # FILE FIELD: median min q1 q3 max
    column "$1" "$2" | awk '{ v[NR] = $1 }
        function at(p,   i, k) { k = 1 + (NR - 1) * p; i = int(k); return v[i] + (k - i) * (v[i + 1 < NR ? i + 1 : NR] - v[i]) }
        END { printf "%.2f %.2f %.2f %.2f %.2f\n", at(0.5), v[1], at(0.25), at(0.75), v[NR] }'
}
row() {  # LABEL FILE FIELD UNIT
    read -r median min q1 q3 max < <(stats "$2" "$3")
    printf "  %-34s %10s %10s %10s %10s %10s  %s\n" "$1" "$median" "$min" "$q1" "$q3" "$max" "$4"
}
ratio() {  # FIELD [OF [OVER]]: one program's median over another's, Huewright's over the bare dialog's
    awk -v a="$(stats "$work/${2:-huewright}" "$1" | cut -d' ' -f1)" -v b="$(stats "$work/${3:-baseline}" "$1" | cut -d' ' -f1)" \
        'BEGIN { printf "%.2f", a / b }'
}

# A program's phases: the medians, over its runs, of the time from exec to each of its
# marks, then to its window's mapping and first frame, and of each step.
phases() {  # NAME
    grep '^huewright: start-up marks' "$work/$1.log" >"$work/marks" || true
    if [[ $(wc -l <"$work/marks") -ne $(wc -l <"$work/$1") ]]; then
        echo "  (the marks do not pair with the runs: $(wc -l <"$work/marks") against $(wc -l <"$work/$1"))"
        return
    fi
    paste -d'|' "$work/$1" "$work/marks" | awk -F'|' '
        function median(i,   k, j, n, t, a) {
            n = 0
            for (k = 1; k <= runs; k++) a[++n] = v[i, k]
            for (k = 2; k <= n; k++) for (j = k; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
            return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
        }
        {
            split($1, probe, " ")
            line = $2
            sub(/^[^:]*: [^:]*: /, "", line)
            n = split(line, mark, ", ")
            for (i = 1; i <= n; i++) {
                at = match(mark[i], / [0-9.]+$/)
                names[i] = substr(mark[i], 1, at - 1)
                v[i, NR] = substr(mark[i], at + 1) - probe[4]
            }
            names[n + 1] = "window mapped"; v[n + 1, NR] = probe[1]
            names[n + 2] = "first frame"; v[n + 2, NR] = probe[2]
            count = n + 2; runs = NR
        }
        END {
            previous = 0
            for (i = 1; i <= count; i++) {
                m = median(i)
                printf "  %-22s %8.2f ms from exec  %+8.2f ms\n", names[i], m, m - previous
                previous = m
            }
        }'
}

cat <<EOF
Start-up of $program
against the bare Qt 6 QDialog $baseline
and the same dialog with one line of text, $labelled,
$runs runs each, interleaved (order rotating), after one discarded warm-up run of each;
Huewright also with HOME=/nonexistent (a user without a writable home).
X server: Xvfb $DISPLAY, 1280x1024x24, window manager openbox; platform plugin xcb; one
session bus of the benchmark's own for every program ($DBUS_SESSION_BUS_ADDRESS).
How: $(basename "$probe") takes the clock just before exec, then watches the X server:
  mapped  = the MapNotify of the top-level window whose _NET_WM_PID is the program's;
  painted = the first DAMAGE report on that window after it was mapped, i.e. the
            program's first frame arriving in the X server;
  peak RSS = the kernel's high-water mark of resident memory (ru_maxrss) for the process,
            killed right after that first paint.

                                         median        min         q1         q3        max
EOF
row "Huewright, exec to mapped" "$work/huewright" 1 ms
row "Huewright, exec to painted" "$work/huewright" 2 ms
row "Huewright, peak RSS" "$work/huewright" 3 KiB
row "bare QDialog, exec to mapped" "$work/baseline" 1 ms
row "bare QDialog, exec to painted" "$work/baseline" 2 ms
row "bare QDialog, peak RSS" "$work/baseline" 3 KiB
row "dialog with text, exec to mapped" "$work/labelled" 1 ms
row "dialog with text, exec to painted" "$work/labelled" 2 ms
row "dialog with text, peak RSS" "$work/labelled" 3 KiB
row "Huewright, no writable home, painted" "$work/homeless" 2 ms
row "About window, first opening" "$work/about-first" 1 ms
row "About window, repeat opening" "$work/about-repeat" 1 ms
row "its floor, first opening" "$work/floor-first" 1 ms
row "its floor, repeat opening" "$work/floor-repeat" 1 ms
cat <<EOF

The phases, from the programs' marks (HUEWRIGHT_START_UP_MARKS), medians of the runs;
the second column is each step's share (the difference of the medians). Huewright:
$(phases huewright)
The dialog with one line of text:
$(phases labelled)
The bare dialog:
$(phases baseline)

Huewright as a ratio to the bare QDialog (medians):
  exec to mapped              $(ratio 1)
  exec to mapped and painted  $(ratio 2)   (target at most 1.5)
  peak resident memory        $(ratio 3)   (target at most 1.2)
The same dialog with one line of text, as a ratio to the bare QDialog: what starting
the fonts costs any window that shows text:
  exec to mapped and painted  $(ratio 2 labelled)
  peak resident memory        $(ratio 3 labelled)
Huewright as a ratio to the dialog with text (medians):
  exec to mapped              $(ratio 1 huewright labelled)
  exec to mapped and painted  $(ratio 2 huewright labelled)
  peak resident memory        $(ratio 3 huewright labelled)
Huewright without a writable home (HOME=/nonexistent), as a ratio to Huewright:
  exec to mapped and painted  $(ratio 2 homeless huewright)
The About window, from the request to the end of its first frame, as a ratio to its
floor ($runs processes of each, in turns: their first openings and $repeats repeat openings each):
  first opening               $(ratio 1 about-first floor-first)
  repeat opening              $(ratio 1 about-repeat floor-repeat)
EOF
