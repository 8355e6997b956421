#!/usr/bin/env bash
# A Wine session of wine_session.sh, started beside the one this runs in, leaves nothing
# in the temporary folder once stopped: the folder of its server's socket, there while
# it runs, is gone.
# Usage: session.sh <Windows Qt prefix>
set -euo pipefail
qt=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/wine_session.sh
source "$here/wine_session.sh"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/huewright-wine-session.XXXXXX")
trap 'stop_wine_session; rm -rf "$work"' EXIT
start_wine_session "$work" 640x480 "$qt" || { cat "$work"/*.log; fail "$wine_session_error"; }
timeout 60 wine cmd /c exit >/dev/null 2>&1 </dev/null || fail "wine cmd /c exit failed"
folders=$(wine_server_folders) || fail "the prefix names no folder for its server's socket"
sockets=$(find "$(head -n 1 <<<"$folders")" -name socket | wc -l)
((sockets == 1)) || fail "the folder the prefix names holds $sockets server sockets while Wine runs"
stop_wine_session
while IFS= read -r folder; do
    [[ ! -e $folder ]] || fail "the stopped session left behind: $(find "$folder" | tr '\n' ' ')"
done <<<"$folders"
echo "PASS: a stopped Wine session leaves no folder of its server behind"
