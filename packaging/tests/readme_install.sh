#!/usr/bin/env bash
# Runs the command blocks of the README's "Installing" section as they are written, in
# their order, from the source folder: each block that installs must leave a working
# huewright (its --version answered), and each block that removes must leave the
# Debian packages and /usr/local exactly as they were before the first block. Whatever
# happens, the test then takes away anything it installed and puts the build folder's
# install lists back.
#
# As root the blocks run as written; otherwise, with sudo that asks no password, the
# commands that install or remove get sudo in front, as the README says. apt's prompts
# are answered yes, as a user would. The README's commands name build/, so this runs only
# from that build folder, configured as scripts/build.sh configures it.
# Usage: readme_install.sh <source folder> <version>
set -euo pipefail
# shellcheck source=./common.sh source-path=SCRIPTDIR
source "$(dirname "$0")/common.sh"
source=$1 version=$2
build=$source/build
skip() {
    echo "SKIP: $*"
    exit 77
}
need apt-get dpkg-query find awk flock

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    { command -v sudo >/dev/null && sudo -n true 2>/dev/null; } ||
        skip "needs root or sudo without a password, to install and remove"
    sudo=(sudo)
fi
# One run of this test at a time on a machine: the suites of two clones or two users
# would each find the other's package installed, or the other's removal undoing theirs.
# Read access is all a lock needs, so whoever made the file, everyone can take it.
lock=/run/lock/huewright-readme-install
if { [[ -e $lock ]] || { : >"$lock" && chmod 644 "$lock"; }; } 2>/dev/null && exec {lock_fd}<"$lock"; then
    flock -w 600 "$lock_fd" || fail "another run of this test held $lock for 10 minutes"
fi
[[ $(dpkg-query -W -f='${db:Status-Abbrev}' huewright 2>/dev/null || true) != ?[!n]* ]] ||
    skip "the huewright package is installed on this machine; the test would remove it"
[[ ! -e /usr/local/bin/huewright ]] || skip "/usr/local/bin/huewright exists; the test would remove it"
cache=$build/CMakeCache.txt
{ grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$cache" && grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; } ||
    skip "$build is not configured as scripts/build.sh configures it, so its commands would rebuild it"

# The blocks: the lines of each ```sh block of the section, one file per block.
work=$(mktemp -d)
awk -v out="$work/block" '
    /^## Installing$/ { section = 1; next }
    /^## / { section = 0 }
    section && /^```sh$/ { block++; inside = 1; next }
    section && inside && /^```$/ { inside = 0; next }
    section && inside { print > (out "." block) }
' "$source/README.md"
blocks=("$work"/block.*)
[[ -f ${blocks[0]} ]] || fail "the README's 'Installing' section has no sh blocks"

# What a removal must give back: the installed packages and everything under /usr/local.
state() {
    dpkg-query -W -f='${binary:Package} ${Version} ${db:Status-Abbrev}\n' | awk 'substr($3, 2, 1) != "n"' | sort
    find /usr/local -printf '%p %M %u\n' | sort
}
state >"$work/before"
made_package_folder=
[[ -e $build/package ]] || made_package_folder=1

set_manifest_aside "$build"
clean_up() {
    # The packages the blocks' apt-get installed (huewright and anything it brought with
    # it; not what others install meanwhile), then the files and folders of the README's
    # install, then the build folder's lists.
    local new
    new=$(awk '/^The following NEW packages will be installed:$/ { list = 1; next }
               list && /^  / { for (i = 1; i <= NF; i++) print $i; next }
               { list = 0 }' "$work/blocks.log" 2>/dev/null | sort -u | tr '\n' ' ')
    if [[ -n $new ]]; then
        # shellcheck disable=SC2086
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=300 purge $new \
            >"$work/purge.log" 2>&1 || cat "$work/purge.log" >&2
    fi
    if [[ -e $manifest ]] && ! cmp -s "$manifest" "$work/manifest"; then
        grep '^/usr/local/' "$manifest" | "${sudo[@]}" xargs rm -f || true
        [[ ! -e $folders ]] || grep '^/usr/local/' "$folders" | "${sudo[@]}" xargs -r rmdir 2>/dev/null || true
    fi
    [[ -z $made_package_folder ]] || rm -rf "$build/package"
    put_lists_back
    rm -rf "$work"
}
trap clean_up EXIT

# apt waits for another package manager run rather than fail at once.
printf 'DPkg::Lock::Timeout "300";\n' >"$work/apt.conf"
# run_block <block file>: runs a block as the README has it, then checks what it left.
run_block() {
    local block=$1 script=$work/script status=0 program
    {
        echo 'set -ex'
        if [[ ${#sudo[@]} -eq 0 ]]; then
            cat "$block"
        else
            sed -E 's/^(apt-get|cmake --install|xargs) /sudo \1 /' "$block"
        fi
    } >"$script"
    echo "--- the README's block ${block##*.}:"
    cat "$block"
    (cd "$source" && APT_CONFIG=$work/apt.conf DEBIAN_FRONTEND=noninteractive bash "$script" < <(yes)) \
        >"$work/block.log" 2>&1 || status=$?
    cat "$work/block.log" >>"$work/blocks.log"
    [[ ${status:-0} == 0 ]] ||
        { tail -n 40 "$work/block.log" >&2; fail "the README's block failed as written:$(printf '\n  %s' "$(cat "$block")")"; }

    if grep -qE '^(apt-get remove|xargs )' "$block"; then
        diff "$work/before" <(state) >&2 ||
            fail "after the README's removal the machine differs from before (< before, > after)"
        echo "removed: the packages and /usr/local are as before"
    else
        program=
        grep -q '^apt-get install ' "$block" && program=/usr/bin/huewright
        grep -q '^cmake --install .*/usr/local' "$block" && program=/usr/local/bin/huewright
        [[ -n $program ]] || fail "a README block that neither installs nor removes: $(cat "$block")"
        [[ $(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version </dev/null | head -n 1) == "Huewright $version" ]] ||
            fail "$program --version does not answer 'Huewright $version' after the README's install"
        echo "installed: $program answers --version"
    fi
}

# The README's order, and then the other way round (the install into /usr/local and its
# removal before the package and its removal): as a sudo user, each way leaves the build
# folder's install lists root's while the next block packs as the user.
for block in "${blocks[@]}"; do
    run_block "$block"
done
[[ ${#blocks[@]} -eq 4 ]] || fail "the README's 'Installing' section has ${#blocks[@]} sh blocks, not the package's two and /usr/local's two"
for block in "${blocks[2]}" "${blocks[3]}" "${blocks[0]}" "${blocks[1]}"; do
    run_block "$block"
done
echo "the README's install commands work as written and its removals leave the machine as it was"
