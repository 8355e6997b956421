# shellcheck shell=bash disable=SC2034
# A private Wine for running the Windows build: an X session of its own (Xvfb and
# openbox, from tests/e2e/x_session.sh) and a WINEPREFIX of its own in a temporary
# folder, so that no user's Wine settings or earlier runs take part.
# Source it from bash; it sets no shell options of its own.
#
#   start_wine_session DIR WIDTHxHEIGHT QT_PREFIX
#       starts the X session, makes the prefix in DIR/wine and exports DISPLAY,
#       WINEPREFIX, WINEDEBUG and WINEPATH (Qt's and MinGW's libraries, for programs run
#       from the build folder); fails with the reason in $wine_session_error
#   stop_wine_session   ends Wine and the X session, and removes the folders of Wine's
#                       server socket (wine_server_folders)

# shellcheck source=SCRIPTDIR/../e2e/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/x_session.sh"

wine_session_error=

# A Unix path as Wine names it: the Z: drive is the Unix root.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

start_wine_session() {
    local dir=$1 size=$2 qt=$3 status=0 runtime winpthread
    start_x_session "$dir" "$size" || status=$?
    if ((status)); then
        wine_session_error="X session: $x_session_error"
        return 1
    fi
    # Qt logs to the debugger unless told otherwise where no console is attached.
    export WINEPREFIX=$dir/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" QT_FORCE_STDERR_LOGGING=1
    runtime=$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")")
    winpthread=$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")
    WINEPATH="$(windows_path "$qt/bin");$(windows_path "$runtime");$(windows_path "$winpthread")"
    export WINEPATH
    # The first start of a prefix takes a while; a broken Wine must not hang the run.
    if ! timeout 300 wineboot --init >"$dir/wineboot.log" 2>&1; then
        wine_session_error="wineboot did not make the prefix within 300 s (see wineboot.log)"
        return 1
    fi
    # Wine's own faces of Windows (fonts-wine: "MS Sans Serif", Tahoma, ...) go into the
    # prefix's Fonts folder, where Windows keeps them and where this Wine reads them.
    if [[ -d /usr/share/wine/fonts ]]; then
        ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" ||
            { wine_session_error="could not put Wine's fonts into the prefix"; return 1; }
    fi
    # Wine draws the Windows title bar and frame itself, as Windows does, so that the
    # X window is the whole outer window and the context-help button is there. A
    # program that crashes ends at once, without Wine's debugger dialog waiting for
    # someone to close it. Wine has Windows' "MS Sans Serif" (fonts-wine) but no "Times
    # New Roman": Liberation Serif, drawn to the same measures, stands in for it as on
    # Linux.
    { timeout 120 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f \
        >>"$dir/wineboot.log" 2>&1 &&
        timeout 120 wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
            /t REG_SZ /d '' /f >>"$dir/wineboot.log" 2>&1 &&
        timeout 120 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /t REG_SZ \
            /d 'Liberation Serif' /f >>"$dir/wineboot.log" 2>&1; } ||
        { wine_session_error="could not set up the prefix's registry"; return 1; }
    timeout 120 wineserver --wait >/dev/null 2>&1 || true
}

# The folders of the server socket: Debian's Wine makes one (wine-XXXXXX) in the
# temporary folder for each new prefix and names it in the prefix's file "wineserver"
# (where TMPDIR is set, its programs make it there and in /tmp). The server removes its
# socket when it ends, but not the folders.
wine_server_folders() {
    local name
    name=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || return 1
    [[ $name =~ ^wine-[A-Za-z0-9]{6}$ ]] || return 1
    printf '%s\n' "${TMPDIR:-/tmp}/$name"
    [[ ${TMPDIR:-/tmp} == /tmp ]] || printf '%s\n' "/tmp/$name"
}

stop_wine_session() {
    local folders folder
    if [[ -n ${WINEPREFIX:-} ]]; then
        timeout 30 wineserver --kill >/dev/null 2>&1 || true
        if folders=$(wine_server_folders); then
            while IFS= read -r folder; do rm -rf -- "$folder"; done <<<"$folders"
        fi
    fi
    stop_x_session
}
