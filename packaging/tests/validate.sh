#!/usr/bin/env bash
# Validates the desktop entry, the AppStream metainfo and the man page as CMake wrote them,
# and checks that they, the changelog and the Windows version block name the program and
# its developer alike.
# Usage: validate.sh <packaging source folder> <packaging build folder> <application id>
set -euo pipefail
# shellcheck source=./common.sh source-path=SCRIPTDIR
source "$(dirname "$0")/common.sh"
dir=$1 generated=$2 app_id=$3
desktop=$dir/$app_id.desktop metainfo=$generated/$app_id.metainfo.xml rc=$generated/huewright.rc
man=$generated/huewright.1 changelog=$generated/changelog
need desktop-file-validate appstreamcli groff dpkg-parsechangelog
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

desktop-file-validate "$desktop" || fail "$desktop does not validate"
# AppStream's validator passes a file with infos and pedantic notes; here it must have
# nothing to say at all.
appstreamcli validate --no-net --pedantic --explain "$metainfo" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "$metainfo does not validate"; }
if grep -q '^[EWIP]: ' "$work/appstream.log"; then
    cat "$work/appstream.log" >&2
    fail "appstreamcli validate --pedantic reports on $metainfo"
fi
# groff reports roff mistakes that would garble the page; -t runs its table through tbl.
warnings=$(LC_ALL=C.UTF-8 groff -t -man -Tutf8 -ww -z "$man" 2>&1)
[[ -z $warnings ]] || fail "groff warns about $man: $warnings"
dpkg-parsechangelog -l "$changelog" >/dev/null || fail "$changelog is not a Debian changelog"

# Nothing was left for configure_file to fill in.
if grep -n '@[A-Z_]*@' "$metainfo" "$rc" "$man" "$changelog" "$generated/copyright"; then
    fail "a template variable was not replaced"
fi

rc_value() { sed -n "s/^ *VALUE \"$1\", \"\(.*\)\"\$/\1/p" "$rc"; }
xml_value() { sed -n "s|^ *<$1>\(.*\)</$1>\$|\1|p" "$metainfo"; }
same() {
    local what=$1 expected=$2 actual=$3
    [[ $actual == "$expected" ]] || fail "$what is '$actual', expected '$expected'"
}

same "developer in the metainfo" "$(rc_value CompanyName)" "$(xml_value developer_name)"
same "name in the metainfo" "$(rc_value InternalName)" "$(xml_value name)"
same "name in the desktop entry" "$(rc_value InternalName)" "$(sed -n 's/^Name=//p' "$desktop")"
same "launchable in the metainfo" "$app_id.desktop" \
    "$(sed -n 's|^ *<launchable type="desktop-id">\(.*\)</launchable>$|\1|p' "$metainfo")"
same "id in the metainfo" "$app_id" "$(xml_value id)"
same "version in the changelog" "$(rc_value FileVersion)" "$(dpkg-parsechangelog -l "$changelog" -S Version)"
echo "desktop entry, metainfo, man page, changelog and version block agree on Huewright $(rc_value FileVersion)"
