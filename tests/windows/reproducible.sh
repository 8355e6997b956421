#!/usr/bin/env bash
# Builds the zip and the installer twice from two fresh clones of the last commit, in
# folders of different names and depths, at different times and under umask 022 and 002,
# without SOURCE_DATE_EPOCH, and checks that each is the same bytes both times. Only the
# program and what it ships are built, not the tests; no Wine is needed.
# Usage: reproducible.sh <source folder> <Windows Qt prefix>
set -euo pipefail
source=$1 qt=$2
fail() { echo "FAIL: $*"; exit 1; }
for tool in git cmake cpack ninja cmp makensis; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
done
git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || fail "$source is not a git checkout, so there is no commit to build twice"
if [[ -n $(git -C "$source" status --porcelain --untracked-files=no) ]]; then
    echo "note: the working tree has uncommitted changes; this builds the last commit without them"
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/huewright-windows-twice.XXXXXX")
trap 'rm -rf "$work"' EXIT
unset SOURCE_DATE_EPOCH

# build <umask> <clone folder> <build folder> <package folder>
build() {
    umask "$1"
    local tree=$2 binary=$3 out=$4
    git clone -q "$source" "$tree" || fail "git clone of $source failed"
    {
        cmake -S "$tree" -B "$binary" -G Ninja --toolchain "$tree/cmake/mingw-w64-x86_64.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$qt" -DBUILD_TESTING=OFF &&
            nice cmake --build "$binary" &&
            cpack --config "$binary/CPackConfig.cmake" -B "$out"
    } >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "building the packages in $binary failed"; }
}
( build 022 "$work/one/huewright" "$work/one/huewright/build" "$work/one/packages" )
sleep 1  # so that the second build's files are all younger than the first's
( build 002 "$work/second/checkout/of/huewright" "$work/second/out" "$work/second/packages" )

for name in Huewright-1.00-win64.zip Huewright-1.00-win64.exe; do
    [[ -f $work/one/packages/$name && -f $work/second/packages/$name ]] || fail "a build made no $name"
    cmp "$work/one/packages/$name" "$work/second/packages/$name" || fail "the two builds gave different ${name##*.} files"
done
echo "PASS: two builds in different folders, at different times and under different umasks gave the same zip ($(stat -c %s "$work/one/packages/Huewright-1.00-win64.zip") bytes) and installer ($(stat -c %s "$work/one/packages/Huewright-1.00-win64.exe") bytes)"
