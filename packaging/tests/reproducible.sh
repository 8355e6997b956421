#!/usr/bin/env bash
# Builds the Debian package three times from the last commit, without SOURCE_DATE_EPOCH:
# from two fresh clones, in folders of different names and depths, one built inside its
# source tree and one beside it, at different times, under umask 022 and 002; and from
# the commit's files without git's history, with a git that refuses every command (as
# where git is missing, or refuses a clone of another user's as of "dubious ownership").
# It checks that the three packages are the same bytes. Only the program and what it
# ships are built, not the tests.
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

# build <umask> <tree folder> <build folder> <package folder>: builds and packages the
# tree with the umask given; the tree is a clone unless it is there already.
build() {
    umask "$1"
    local tree=$2 binary=$3 out=$4
    [[ -d $tree ]] || git clone -q "$source" "$tree" || fail "git clone of $source failed"
    {
        cmake -S "$tree" -B "$binary" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
            nice cmake --build "$binary" &&
            cpack -G DEB --config "$binary/CPackConfig.cmake" -B "$out"
    } >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "building the package in $binary failed"; }
}

( build 022 "$work/one/huewright" "$work/one/huewright/build" "$work/one/package" )
sleep 1  # so that every file of the second clone is younger than the first's
( build 002 "$work/second/checkout/of/huewright" "$work/second/out" "$work/second/package" )
# The commit's files alone, and a git on the path that answers every command as git does
# a clone it does not trust.
mkdir -p "$work/third/tree" "$work/third/bin"
git -C "$source" archive HEAD | tar -x -C "$work/third/tree"
cat >"$work/third/bin/git" <<'END'
#!/bin/sh
echo "fatal: detected dubious ownership in repository" >&2
exit 128
END
chmod +x "$work/third/bin/git"
( PATH=$work/third/bin:$PATH build 022 "$work/third/tree" "$work/third/build" "$work/third/package" )

first=("$work"/one/package/huewright_*.deb)
for other in second third; do
    theirs=("$work/$other"/package/huewright_*.deb)
    [[ -f ${first[0]} && -f ${theirs[0]} ]] || fail "a build made no huewright_*.deb"
    cmp "${first[0]}" "${theirs[0]}" && continue
    # Say where they differ: the control fields and the packaged files.
    for deb in "${first[0]}" "${theirs[0]}"; do
        dpkg-deb -I "$deb" >"$deb.info"
        dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time >"$deb.list"
        mkdir "$deb.root" && dpkg-deb -x "$deb" "$deb.root"
    done
    diff <(ar tv "${first[0]}") <(ar tv "${theirs[0]}") >&2 || true
    diff "${first[0]}.info" "${theirs[0]}.info" >&2 || true
    diff "${first[0]}.list" "${theirs[0]}.list" >&2 || true
    diff -r "${first[0]}.root" "${theirs[0]}.root" >&2 || true
    fail "the build in one/ and the one in $other/ gave different packages"
done
echo "builds in different folders, under different umasks and without git gave the same $(basename "${first[0]}"), $(stat -c %s "${first[0]}") bytes"
