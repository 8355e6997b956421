#!/usr/bin/env bash
# The release build's hardening flags are the same wherever CMake is started from: the
# folder of `cmake --preset` (the top of the checkout) and the build folder, where ninja
# runs CMake again after a CMakeLists.txt changed. dpkg-buildflags maps the folder it
# runs in out of the file names it compiles in; were that the caller's folder, the two
# would differ and each switch between them would rebuild everything.
# Usage: build_flags.sh <source folder>
set -euo pipefail
# shellcheck source=./common.sh source-path=SCRIPTDIR
source "$(dirname "$0")/common.sh"
source=$1
need cmake ninja dpkg-buildflags

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/build" "$work/elsewhere"

# flags_from <folder>: the flags line of a core-only configure started in <folder>.
flags_from() {
    (cd "$1" && cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DHUEWRIGHT_CORE_ONLY=ON -DBUILD_TESTING=OFF) >"$work/cmake.log" 2>&1 ||
        { cat "$work/cmake.log" >&2; fail "configuring from $1 failed"; }
    sed -n 's/^-- Hardening flags of dpkg-buildflags: //p' "$work/cmake.log"
}

from_elsewhere=$(flags_from "$work/elsewhere")
from_build=$(flags_from "$work/build")
[[ -n $from_elsewhere ]] || fail "configuring printed no hardening flags"
[[ $from_elsewhere == "$from_build" ]] ||
    fail "the flags depend on where CMake starts: [$from_elsewhere] from one folder, [$from_build] from the build folder"
[[ $from_build == *"-ffile-prefix-map=$source=."* ]] ||
    fail "the file names are not mapped from the source folder $source: [$from_build]"
echo "PASS: the hardening flags are the same from any folder, and map the source folder"
