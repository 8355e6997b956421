#!/usr/bin/env bash
# The README's pictures of the Windows build: made afresh from this build by
# scripts/screenshots.sh, on a Wine session of their own, and compared with the
# committed ones. Where the same packages drew them (the comment each picture carries
# names Wine's fonts, Liberation Serif, FreeType and Wine), or where a committed one
# names none, they must be the same pixel for pixel; where other packages drew the
# fresh ones, their text may be drawn differently, and only their sizes are compared.
# Failing, it keeps the fresh pictures in the kept-folder.
# Usage: pictures.sh path/to/huewright.exe path/to/windows-qt docs-folder kept-folder
set -euo pipefail
app=$1 qt=$2 docs=$3 kept=$4
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }
for tool in compare identify; do
    command -v "$tool" >/dev/null || fail "$tool is missing (imagemagick)"
done
work=$(mktemp -d "${TMPDIR:-/tmp}/huewright-pictures.XXXXXX")
trap 'rm -rf "$work"' EXIT

SHOTS_DIR=$work "$root/scripts/screenshots.sh" "$app" "$qt" >"$work/screenshots.log" 2>&1 ||
    { cat "$work/screenshots.log"; fail "scripts/screenshots.sh failed"; }

failed=0
for name in windows-main-window windows-about-window; do
    committed=$docs/$name.png fresh=$work/$name.png
    [[ -f $committed ]] || fail "no $committed"
    size_committed=$(identify -format '%wx%h' "$committed") size_fresh=$(identify -format '%wx%h' "$fresh")
    drawn_committed=$(identify -format '%c' "$committed") drawn_fresh=$(identify -format '%c' "$fresh")
    if [[ $size_committed != "$size_fresh" ]]; then
        echo "FAIL: $name.png is $size_committed, the build's window $size_fresh"
        failed=1
    elif [[ -z $drawn_committed || $drawn_committed == "$drawn_fresh" ]]; then
        differing=$(compare -metric AE "$committed" "$fresh" null: 2>&1) || true
        if [[ $differing == 0 ]]; then
            echo "PASS: $name.png is the build's window, pixel for pixel"
        else
            echo "FAIL: $name.png differs from the build's window in $differing pixels (${drawn_committed:-the committed picture names no packages})"
            failed=1
        fi
    else
        echo "PASS: $name.png has the build's size; its text was drawn by other packages, so its pixels are not compared"
        echo "      committed: $drawn_committed"
        echo "      here:      $drawn_fresh"
    fi
done
if ((failed)); then
    mkdir -p "$kept"
    cp "$work"/windows-*.png "$kept/"
    echo "The build's pictures are in $kept; scripts/screenshots.sh remakes the committed ones."
    exit 1
fi
