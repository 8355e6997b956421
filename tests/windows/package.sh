#!/usr/bin/env bash
# The Windows package: CPack makes the zip and the NSIS installer; the zip holds the
# program with exactly the libraries it loads and runs from where it was unpacked; the
# installer installs under Wine (files, Start-menu entry, the entry in the system's list
# of programs), the installed program runs, and the uninstaller takes it all away, its
# registry keys too.
# Usage: package.sh <build folder> <window_control.exe>   (with DISPLAY and WINEPREFIX set)
set -euo pipefail
build=$1
window_control=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../e2e/x_session.sh
source "$here/../e2e/x_session.sh"
fail() { echo "FAIL: $*"; exit 1; }
[[ -n ${DISPLAY:-} && -n ${WINEPREFIX:-} ]] || fail "no Wine session (DISPLAY and WINEPREFIX); run scripts/test-windows.sh"
for tool in cpack makensis x86_64-w64-mingw32-objdump wine xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
done
work=$(mktemp -d "${TMPDIR:-/tmp}/huewright-package.XXXXXX")
app_pid=
trap '[[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null; rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
! grep -iE 'warning|error' "$work/cpack.log" || fail "cpack complained (above)"
zip=$work/out/Huewright-1.00-win64.zip installer=$work/out/Huewright-1.00-win64.exe
[[ -f $zip && -f $installer ]] || fail "expected the zip and the installer, found: $(ls "$work/out")"
echo "made $(basename "$zip") ($(du -k "$zip" | cut -f1) KiB) and $(basename "$installer") ($(du -k "$installer" | cut -f1) KiB)"

# ---- the zip: exactly these files
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
unpacked=$work/zip/Huewright-1.00-win64
[[ -d $unpacked ]] || fail "the zip has no folder Huewright-1.00-win64"
expected="LICENSE.txt Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll huewright.exe libgcc_s_seh-1.dll libstdc++-6.dll
libwinpthread-1.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll"
got=$(cd "$unpacked" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
[[ $got == "$(tr '\n' ' ' <<<"$expected" | tr -s ' ' '\n' | LC_ALL=C sort | tr '\n' ' ')" ]] ||
    fail "the zip holds: $got"

# Every library a file of the zip imports is in the zip or part of Windows (in the
# prefix's system32, or an API set); every
# library in the zip is imported by one of them (the plugins are loaded by Qt).
declare -A windows_dll=() imported=()
for dll in "$WINEPREFIX"/drive_c/windows/system32/*.dll; do
    name=$(basename "$dll")
    windows_dll[${name,,}]=1
done
while read -r file; do
    while read -r dll; do
        imported[${dll,,}]=1
        [[ -f $unpacked/$dll ]] && continue
        # api-ms-win-* names are API sets, which Windows resolves to its own libraries.
        [[ -n ${windows_dll[${dll,,}]:-} || ${dll,,} == api-ms-win-* ]] || fail "$file imports $dll, which is neither in the zip nor part of Windows"
    done < <(x86_64-w64-mingw32-objdump -p "$unpacked/$file" | sed -n 's/^\tDLL Name: //p')
done < <(cd "$unpacked" && find . -name '*.exe' -o -name '*.dll' | sed 's|^\./||')
for dll in "$unpacked"/*.dll; do
    [[ -n ${imported[$(basename "${dll,,}")]:-} ]] || fail "$(basename "$dll") is in the zip but nothing imports it"
done
# Every program and library is stripped: no symbol table, no debugging sections.
while read -r file; do
    symbols=$(x86_64-w64-mingw32-objdump -t "$unpacked/$file" | grep -c '^\[') || true
    debugging=$(x86_64-w64-mingw32-objdump -h "$unpacked/$file" | awk '$2 ~ /^\.debug/ { print $2 }' | tr '\n' ' ')
    { ((symbols == 0)) && [[ -z $debugging ]]; } || fail "$file is not stripped: $symbols symbols, sections $debugging"
done < <(cd "$unpacked" && find . -name '*.exe' -o -name '*.dll' | sed 's|^\./||')

# Whether the process runs: not yet ended, nor ended and not yet waited for.
running() { local state; state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]; }

# Runs an installed or unpacked huewright.exe with nothing but its own folder to load
# libraries from, and ends it with Alt+Q.
runs_alone() {
    local status=0 id
    env -u WINEPATH wine "$1" >"$work/run.log" 2>&1 </dev/null &
    app_pid=$!
    id=$(find_window "$main_window" 90) || { cat "$work/run.log"; fail "$1 showed no window within 90 s"; }
    # shellcheck disable=SC2016  # expanded by eval, at each try
    wait_until 10 eval '[[ $(xdotool getactivewindow 2>/dev/null) == '"$id"' ]]' || fail "$1 did not get the focus"
    # Wine may give the window the focus a moment before it reads keys: Alt+Q again
    # until the program ends, for at most 20 s.
    local tries=10
    while running "$app_pid" && ((tries-- > 0)); do
        xdotool key alt+q
        wait_until 2 eval "! running $app_pid" || true
    done
    ! running "$app_pid" || fail "$1 did not end on Alt+Q within 20 s"
    wait "$app_pid" || status=$?
    app_pid=
    ((status == 0)) || fail "$1 ended with status $status"
}
runs_alone "$unpacked/huewright.exe"
echo "PASS: the zip holds exactly the program and what it loads, stripped, and runs from its folder"

# ---- the installer
wine "$installer" /S >"$work/install.log" 2>&1 || fail "the installer failed: $(cat "$work/install.log")"
installed="$WINEPREFIX/drive_c/Program Files/Huewright"
wait_until 30 test -f "$installed/huewright.exe" || fail "no $installed/huewright.exe after installing"
for file in $expected Uninstall.exe; do
    [[ -f $installed/$file ]] || fail "$file is not installed"
done
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Huewright/Huewright.lnk' | head -n 1)
[[ -n $shortcut ]] || fail "no Start-menu entry Huewright"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Huewright'
wine reg query "$key" >"$work/uninstall-key.txt" 2>&1 || fail "no uninstall entry $key"
tr -d '\r' <"$work/uninstall-key.txt" >"$work/uninstall-key"
reg_value() { awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' "$work/uninstall-key"; }
[[ $(reg_value DisplayName) == Huewright ]] || fail "DisplayName is '$(reg_value DisplayName)'"
[[ $(reg_value DisplayVersion) == 1.00 ]] || fail "DisplayVersion is '$(reg_value DisplayVersion)'"
[[ -n $(reg_value UninstallString) ]] || fail "no UninstallString"
# The size the list of programs shows, in KiB: the installed files' (the uninstaller
# aside), each rounded up to a whole KiB at most.
size=$(reg_value EstimatedSize)
[[ $size == 0x* ]] || fail "EstimatedSize is '$size'"
read -r least most < <(cd "$installed" && find . -type f ! -name Uninstall.exe -printf '%s\n' |
    awk '{ bytes += $1; files++ } END { print int(bytes / 1024), int(bytes / 1024) + files }')
((size >= least && size <= most)) || fail "EstimatedSize is $((size)) KiB, the files take $least KiB"
# Where the installer records its folder, under its vendor's key.
vendor='HKLM\Software\The Huewright developers'
wine reg query "$vendor\Huewright" >/dev/null 2>&1 || fail "no key $vendor\Huewright after installing"
runs_alone "$installed/huewright.exe"
echo "PASS: the installer installs the program, its Start-menu entry and its entry among the programs, with its size"

wine "$installed/Uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
# NSIS runs the uninstaller from a copy in the temporary folder and returns at once.
# shellcheck disable=SC2016  # expanded by eval, at each try
wait_until 60 eval '[[ ! -e "$installed/huewright.exe" ]]' || fail "huewright.exe is still installed"
# shellcheck disable=SC2016  # expanded by eval, at each try
wait_until 30 eval '[[ ! -e "$shortcut" ]]' || fail "the Start-menu entry is still there"
! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstall entry is still there"
[[ ! -d $installed ]] || fail "left behind: $(find "$installed")"
! wine reg query "$vendor" >/dev/null 2>&1 || fail "the key $vendor is still there, or empty"
echo "PASS: the uninstaller removes the program, its Start-menu entry, its entry and its keys"

# ---- the installer page by page, as a user clicks through it: its last page offers to
# start the program, ticked, and Finish starts the installed program.
setup='Huewright Setup'
wine "$installer" >"$work/install-pages.log" 2>&1 </dev/null &
app_pid=$!
# Each page's button that goes on, until the last page; each step takes its time (the
# files are copied meanwhile), so the bound is on the whole walk.
deadline=$((SECONDS + 120))
until wine "$window_control" checked "$setup" 'Run Huewright'; do
    ((SECONDS < deadline)) ||
        fail "no ticked box 'Run Huewright' on the installer's last page; it shows: $(wine "$window_control" list "$setup" | tr -d '\r' | tr '\n' ';')"
    wine "$window_control" press "$setup" 'Next >' 'I Agree' 'Install' || sleep 0.2
done
wine "$window_control" press "$setup" Finish || fail "could not press Finish"
status=0
wait "$app_pid" || status=$?
app_pid=
((status == 0)) || fail "the installer ended with status $status"
find_window "$main_window" 90 >/dev/null || fail "Finish with 'Run Huewright' ticked started no program"
wine "$window_control" close "$main_title" || fail "could not close the program the installer started"
wait_until 20 eval '! xdotool search --onlyvisible --classname "^huewright\.exe$" >/dev/null 2>&1' ||
    fail "the program the installer started did not end when closed"
wine "$installed/Uninstall.exe" /S >>"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
# shellcheck disable=SC2016  # expanded by eval, at each try
wait_until 60 eval '[[ ! -e "$installed" ]]' || fail "left behind: $(find "$installed")"
echo "PASS: the installer's last page offers to run Huewright, ticked, and Finish starts it"
