#!/usr/bin/env bash
# Validates the desktop entry, the AppStream metainfo and the man page, and checks that
# they and the Windows version block state the same name, version and developer.
# Usage: validate.sh <packaging source folder> <application id>
set -euo pipefail
# shellcheck source=./common.sh source-path=SCRIPTDIR
source "$(dirname "$0")/common.sh"
dir=$1 app_id=$2
desktop=$dir/$app_id.desktop metainfo=$dir/$app_id.metainfo.xml rc=$dir/huewright.rc man=$dir/huewright.1
need desktop-file-validate appstreamcli

desktop-file-validate "$desktop" || fail "$desktop does not validate"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "$metainfo does not validate"
# groff comes with man-db; it reports roff mistakes that would garble the page.
if command -v groff >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$man" 2>&1)
    [[ -z $warnings ]] || fail "groff warns about $man: $warnings"
else
    echo "note: groff is missing, the man page was not typeset"
fi

rc_value() { sed -n "s/^ *VALUE \"$1\", \"\(.*\)\"\$/\1/p" "$rc"; }
xml_value() { sed -n "s|^ *<$1>\(.*\)</$1>\$|\1|p" "$metainfo"; }
same() {
    local what=$1 expected=$2 actual=$3
    [[ $actual == "$expected" ]] || fail "$what is '$actual', expected '$expected'"
}

version=$(rc_value FileVersion)
same "version in huewright.rc" 1.00 "$version"
same "ProductVersion in huewright.rc" "$version" "$(rc_value ProductVersion)"
same "release in the metainfo" "$version" \
    "$(sed -n 's/^ *<release version="\([^"]*\)".*/\1/p' "$metainfo")"
same "version in the man page" "\"Huewright $version\"" \
    "$(sed -n 's/^\.TH HUEWRIGHT 1 "[^"]*" \("[^"]*"\).*/\1/p' "$man")"
same "developer in the metainfo" "$(rc_value CompanyName)" "$(xml_value developer_name)"
same "name in the metainfo" "$(rc_value InternalName)" "$(xml_value name)"
same "name in the desktop entry" "$(rc_value InternalName)" "$(sed -n 's/^Name=//p' "$desktop")"
same "launchable in the metainfo" "$app_id.desktop" \
    "$(sed -n 's|^ *<launchable type="desktop-id">\(.*\)</launchable>$|\1|p' "$metainfo")"
same "id in the metainfo" "$app_id" "$(xml_value id)"
echo "desktop entry, metainfo, man page and version block agree on Huewright $version"
