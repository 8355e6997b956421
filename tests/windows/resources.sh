#!/usr/bin/env bash
# Reads the program's identity back from huewright.exe with wrestool: the icon, the
# very .ico of the sources, and the version block, its fixed part and its strings.
# Usage: resources.sh path/to/huewright.exe path/to/huewright.ico
set -euo pipefail
exe=$1 ico=$2
fail() { echo "FAIL: $*"; exit 1; }
for tool in wrestool icotool iconv od; do command -v "$tool" >/dev/null || fail "$tool is missing"; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The icon: one icon group, which rebuilds into the images of the .ico, the 16-colour
# 32 x 32 one first.
[[ $(wrestool -l --type=14 "$exe" | wc -l) == 1 ]] || fail "expected one icon group: $(wrestool -l "$exe")"
wrestool -x --type=14 "$exe" >"$work/got.ico"
icotool -l "$work/got.ico" >"$work/got.list"
icotool -l "$ico" >"$work/want.list"
cmp -s "$work/got.list" "$work/want.list" || fail "icon images differ: $(cat "$work/got.list")"
head -n 1 "$work/got.list" | grep -q -- '--width=32 --height=32 --bit-depth=4 --palette-size=16' ||
    fail "the first icon image is not 32 x 32 in 16 colours"
cp "$ico" "$work/want.ico"
mkdir "$work/images"
icotool -x -o "$work/images" "$work/got.ico" "$work/want.ico"
for image in "$work"/images/want_*; do
    cmp -s "$image" "${image/want_/got_}" || fail "icon image $(basename "$image") differs"
done

# The version block: the fixed part (file and product version 1.0.0.0, an application
# for 32-bit Windows)...
wrestool -x --raw --type=16 "$exe" >"$work/version" || fail "no version block"
[[ -s $work/version ]] || fail "no version block"
mapfile -t fixed < <(od -An -v -tx4 -w4 "$work/version" | tr -d ' ' | grep -A 12 -m 1 '^feef04bd$')
((${#fixed[@]} == 13)) || fail "no fixed version part"
# signature, struct version, file version (2 words), product version (2), flags mask,
# flags, OS, type, subtype, date (2)
[[ ${fixed[2]} == 00010000 && ${fixed[3]} == 00000000 ]] || fail "file version words ${fixed[2]} ${fixed[3]}"
[[ ${fixed[4]} == 00010000 && ${fixed[5]} == 00000000 ]] || fail "product version words ${fixed[4]} ${fixed[5]}"
[[ ${fixed[8]} == 00000004 ]] || fail "file OS ${fixed[8]}, expected VOS__WINDOWS32"
[[ ${fixed[9]} == 00000001 ]] || fail "file type ${fixed[9]}, expected VFT_APP"

# ...and the strings of table 040904B0 (US English, Unicode), each name followed by
# its value. Each name comes after the binary length and type of its entry, which
# decode as a stray character or two in front of it.
iconv -f UTF-16LE -t UTF-8 <"$work/version" 2>/dev/null | tr '\0' '\n' | grep -v '^$' >"$work/strings" || true
grep -q '040904B0$' "$work/strings" || fail "no string table 040904B0: $(tr '\n' '|' <"$work/strings")"
value() { grep -m 1 -A 1 -- "$1\$" "$work/strings" | sed -n 2p; }
while IFS='|' read -r name expected; do
    got=$(value "$name")
    if [[ $expected == '*' ]]; then
        [[ -n $got ]] || fail "$name is missing or empty"
    else
        [[ $got == "$expected" ]] || fail "$name is '$got', expected '$expected'"
    fi
    echo "$name: $got"
done <<'TABLE'
FileVersion|1.00
ProductVersion|1.00
ProductName|HUEWRIGHT
InternalName|Huewright
OriginalFilename|Huewright.Exe
FileDescription|*
CompanyName|*
LegalCopyright|*
TABLE
echo "PASS: the icon and the version block of $(basename "$exe")"
