#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and checks that every file lands in its
# freedesktop place and that nothing else is installed.
# Usage: install.sh <build folder> <application id>
set -euo pipefail
# shellcheck source=./common.sh source-path=SCRIPTDIR
source "$(dirname "$0")/common.sh"
build=$1 app_id=$2
need cmake file desktop-file-validate gzip readelf

work=$(mktemp -d)
set_manifest_aside "$build"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }

diff <(installed_files "$app_id" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) ||
    fail "installed files differ from the expected list (< expected, > installed)"
check_installed_files "$prefix" "$app_id"
echo "install into a prefix holds the program, desktop entry, metainfo, icons and man page"
