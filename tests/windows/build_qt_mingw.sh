#!/usr/bin/env bash
# scripts/build-qt-mingw.sh around a stand-in for the Qt build: a cmake and a MinGW
# compiler of its own on the PATH and a cache folder of its own, so that nothing is
# downloaded or compiled. A build shows its progress and removes its work folder once
# Qt is installed; a failed one keeps the source; a complete build is reused, and a work
# folder found beside it is removed. Runs on Linux, no Wine needed.
set -euo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/build-qt-mingw.sh
fail() { echo "FAIL: $*"; exit 1; }
[[ -d /usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo ]] || fail "the Linux Qt's tools are missing (qt6-base-dev)"
work=$(mktemp -d "${TMPDIR:-/tmp}/huewright-qt-script.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
cat >"$work/bin/x86_64-w64-mingw32-g++-posix" <<'TOOL'
#!/bin/sh
echo 12.0-stand-in
TOOL
# Configures, "compiles" in 40 steps as Ninja reports them, installs into the prefix.
cat >"$work/bin/cmake" <<'TOOL'
#!/bin/bash
echo "$*" >>"$STAND_IN_CALLS"
case $1 in
-S) exit 0 ;;
--build)
    for ((i = 1; i <= 40; i++)); do echo "[$i/40] Building CXX object step$i.obj"; done
    exit "${STAND_IN_BUILD_STATUS:-0}" ;;
--install) mkdir -p "$STAND_IN_PREFIX/bin" && : >"$STAND_IN_PREFIX/bin/Qt6Core.dll" ;;
esac
TOOL
chmod +x "$work/bin/"*

# Runs the script on the cache folder $1, its output in $work/out; the source counts as
# fetched.
run() {
    local cache=$1
    shift
    mkdir -p "$cache/huewright/qt-6.4.2-mingw64-work/src/qtbase"
    : >"$cache/huewright/qt-6.4.2-mingw64-work/src/qtbase/.fetched"
    PATH=$work/bin:$PATH XDG_CACHE_HOME=$cache STAND_IN_CALLS=$work/calls \
        STAND_IN_PREFIX=$cache/huewright/qt-6.4.2-mingw64 env -u HUEWRIGHT_QT_MINGW "$@" \
        bash "$script" >"$work/out" 2>"$work/err"
}
prefix=$work/cache/huewright/qt-6.4.2-mingw64
work_folder=$work/cache/huewright/qt-6.4.2-mingw64-work

run "$work/cache" || { cat "$work/out" "$work/err"; fail "the build failed"; }
progress=$(grep -c 'compiled [0-9]* of 40 ' "$work/out") || true
((progress == 10)) || { cat "$work/out"; fail "expected 10 lines of progress, one a tenth of the way, got $progress"; }
grep -q 'compiled 40 of 40 (100 %)' "$work/out" || { cat "$work/out"; fail "no progress line at the end"; }
[[ $(tail -n 1 "$work/out") == "$prefix" ]] || fail "the last line is not the prefix: $(tail -n 1 "$work/out")"
[[ -f $prefix/.huewright-complete && -f $prefix/bin/Qt6Core.dll ]] || fail "no complete Qt in $prefix"
[[ ! -e $work_folder ]] || fail "the sources and the build tree are still there: $(find "$work_folder" | head -n 5)"
echo "PASS: a build shows its progress, ends with the prefix and removes its sources and build tree"

: >"$work/calls"
mkdir -p "$work_folder/src/qtbase/src"
PATH=$work/bin:$PATH XDG_CACHE_HOME=$work/cache STAND_IN_CALLS=$work/calls env -u HUEWRIGHT_QT_MINGW \
    bash "$script" >"$work/out" 2>"$work/err" || { cat "$work/out" "$work/err"; fail "reusing failed"; }
[[ ! -s $work/calls ]] || fail "a complete build was built again: $(cat "$work/calls")"
{ grep -q 'reusing' "$work/out" && [[ $(tail -n 1 "$work/out") == "$prefix" ]]; } || { cat "$work/out"; fail "not reused"; }
[[ ! -e $work_folder ]] || fail "what an older build left beside the complete one is still there"
echo "PASS: a complete build is reused, and the sources an older build left beside it are removed"

status=0
run "$work/failing" STAND_IN_BUILD_STATUS=1 || status=$?
((status != 0)) || fail "a failed build ended with status 0"
[[ -f $work/failing/huewright/qt-6.4.2-mingw64-work/src/qtbase/.fetched ]] || fail "a failed build removed the source"
[[ ! -e $work/failing/huewright/qt-6.4.2-mingw64/.huewright-complete ]] || fail "a failed build was marked complete"
echo "PASS: a failed build fails, keeps the source for the next try and is not marked complete"
