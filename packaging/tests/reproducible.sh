#!/usr/bin/env bash
# Builds the Debian package twice from two fresh clones of the last commit, in folders of
# different names and depths, one built inside its source tree and one beside it, at
# different times, under umask 022 and 002 and without SOURCE_DATE_EPOCH, and checks that
# the two packages are the same bytes. Only the program and what it ships are built, not the tests.
# Usage: reproducible.sh <source folder>
set -euo pipefail
# shellcheck source=./common.sh source-path=SCRIPTDIR
source "$(dirname "$0")/common.sh"
source=$1
need git cmake cpack ninja cmp dpkg-deb
git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || fail "$source is not a git checkout, so there is no commit to build twice"
if [[ -n $(git -C "$source" status --porcelain --untracked-files=no) ]]; then
    echo "note: the working tree has uncommitted changes; this builds the last commit without them"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset SOURCE_DATE_EPOCH

# build <umask> <clone folder> <build folder> <package folder>: clones, builds and packages
# with the umask given.
build() {
    umask "$1"
    local tree=$2 binary=$3 out=$4
    git clone -q "$source" "$tree" || fail "git clone of $source failed"
    {
        cmake -S "$tree" -B "$binary" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
            nice cmake --build "$binary" &&
            cpack -G DEB --config "$binary/CPackConfig.cmake" -B "$out"
    } >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "building the package in $binary failed"; }
}

( build 022 "$work/one/huewright" "$work/one/huewright/build" "$work/one/package" )
sleep 1  # so that every file of the second clone is younger than the first's
( build 002 "$work/second/checkout/of/huewright" "$work/second/out" "$work/second/package" )

first=("$work"/one/package/huewright_*.deb) second=("$work"/second/package/huewright_*.deb)
[[ -f ${first[0]} && -f ${second[0]} ]] || fail "a build made no huewright_*.deb"
if ! cmp "${first[0]}" "${second[0]}"; then
    # Say where they differ: the control fields and the packaged files.
    for deb in "${first[0]}" "${second[0]}"; do
        dpkg-deb -I "$deb" >"$deb.info"
        dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time >"$deb.list"
        mkdir "$deb.root" && dpkg-deb -x "$deb" "$deb.root"
    done
    diff <(ar tv "${first[0]}") <(ar tv "${second[0]}") >&2 || true
    diff "${first[0]}.info" "${second[0]}.info" >&2 || true
    diff "${first[0]}.list" "${second[0]}.list" >&2 || true
    diff -r "${first[0]}.root" "${second[0]}.root" >&2 || true
    fail "the two builds gave different packages"
fi
echo "two builds in different folders and under different umasks gave the same $(basename "${first[0]}"), $(stat -c %s "${first[0]}") bytes"
