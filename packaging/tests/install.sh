#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and checks that every file lands in its
# freedesktop place and that nothing else is installed; then that the lists the install
# leaves in the build folder remove it again, to the last folder it made.
# Usage: install.sh <build folder> <application id>
set -euo pipefail
# shellcheck source=./common.sh source-path=SCRIPTDIR
source "$(dirname "$0")/common.sh"
build=$1 app_id=$2
need cmake cpack file desktop-file-validate gzip readelf

work=$(mktemp -d)
set_manifest_aside "$build"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }

diff <(installed_files "$app_id" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) ||
    fail "installed files differ from the expected list (< expected, > installed)"
check_installed_files "$prefix" "$app_id"

# From a build folder that has installed nothing yet, installed twice into a prefix of
# which one folder was there already, then removed by the lists: what was there before
# is all that is left.
rm -rf "$prefix" "$manifest" "$folders"
mkdir -p "$prefix/share/man"
for _ in 1 2; do
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log" >&2; fail "cmake --install failed"; }
done
# The lists now as a sudo install leaves them: another user's, root's. The packing user's
# cpack may not write them (as root, it runs without the capabilities that override file
# permissions and ownership), only rename them in its own build folder.
cp "$manifest" "$work/manifest.installed"
cp "$folders" "$work/folders.installed"
as_user=() owner=()
if [[ $(id -u) -eq 0 ]]; then
    owner=(chown nobody) as_user=(setpriv --bounding-set '-dac_override,-dac_read_search,-fowner')
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    owner=(sudo chown root:root)
fi
if [[ ${#owner[@]} -gt 0 ]]; then
    "${owner[@]}" "$manifest" "$folders"
    "${as_user[@]}" cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; fail "cpack failed where the install lists belong to another user"; }
    { cmp -s "$manifest" "$work/manifest.installed" && cmp -s "$folders" "$work/folders.installed"; } ||
        fail "cpack changed the install lists of another user's install"
    rm -f "$manifest" "$folders"
    cp "$work/manifest.installed" "$manifest"
    cp "$work/folders.installed" "$folders"
else
    echo "note: neither root nor sudo without a password: a package beside another user's install lists is not tried"
fi
xargs rm -f <"$manifest"
xargs -r rmdir --ignore-fail-on-non-empty <"$folders"
left=$(cd "$work" && find prefix | sort | tr '\n' ' ')
[[ $left == "prefix prefix/share prefix/share/man " ]] ||
    fail "removing the files of install_manifest.txt and the folders of install_folders.txt left: $left"
echo "install into a prefix holds the program, desktop entry, metainfo, icons and man page, and its lists remove it"
