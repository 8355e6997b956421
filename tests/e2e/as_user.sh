#!/usr/bin/env bash
# Runs a command as an unprivileged user with a fresh home of its own, as a new user
# meets the program: its own empty caches and settings, no root rights.
#
# Usage: as_user.sh COMMAND [ARG...]
# As root it runs the command as the unprivileged user nobody, which every system has,
# so that no account is made for it (several tests run this at once), with HOME set to
# a new empty folder and the rest of the environment kept. Arguments that name
# existing files or folders are copied into that home first (the checkout may lie below
# a folder that other users cannot enter), and the command gets the copies. As any
# other user it runs the command as it is, in a fresh home likewise.
set -euo pipefail

(($# > 0)) || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }
readonly user=nobody

home=$(mktemp -d "${TMPDIR:-/tmp}/huewright-home.XXXXXX")
trap 'rm -rf "$home"' EXIT

if (($(id -u) != 0)); then
    HOME=$home XDG_CONFIG_HOME='' XDG_CACHE_HOME='' XDG_DATA_HOME='' "$@"
    exit
fi

args=()
for arg in "$@"; do
    if [[ -e $arg && $arg == */* ]]; then
        copy="$home/args/${#args[@]}/$(basename "$arg")"
        mkdir -p "$(dirname "$copy")"
        cp -a "$arg" "$copy"
        args+=("$copy")
    else
        args+=("$arg")
    fi
done
chown -R "$user:" "$home"  # and its login group
chmod 700 "$home"
cd "$home"
# Only the user's own identity changes: the display and test settings stay as given.
status=0
runuser -u "$user" -- env -u XDG_RUNTIME_DIR -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME \
    HOME="$home" USER="$user" LOGNAME="$user" TMPDIR="$home" "${args[@]}" ||
    status=$?
exit "$status"
