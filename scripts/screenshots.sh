#!/usr/bin/env bash
# Remakes the README's screenshots from the built program on a private Xvfb with
# openbox, each cropped to a window's outer frame as the window manager draws it:
#   docs/main-window.png        the main window as it starts
#   docs/about-window.png       the About window (opened over the main window)
#   docs/main-window-hidpi.png  the main window with QT_SCALE_FACTOR=2
# or, given the Windows build's huewright.exe, the two windows under Wine (which draws
# the Windows frame itself): docs/windows-main-window.png, docs/windows-about-window.png,
# each with a comment naming the packages that drew its text and frame (the Windows
# test compares the committed pictures with fresh ones, tests/windows/pictures.sh).
# Where the main window's caret blinks, its picture shows the caret.
# Usage: scripts/screenshots.sh [path/to/huewright]   (default: build/src/app/huewright)
#        scripts/screenshots.sh path/to/huewright.exe path/to/windows-qt
#                               (build-windows/huewright.exe, and the prefix that
#                               scripts/build-qt-mingw.sh prints)
# Environment: SHOTS_DIR   where the pictures go (default: docs/ of the checkout)
# Needs xvfb, openbox, xdotool, x11-utils and imagemagick (scripts/install-deps.sh test),
# and for the Windows build what scripts/install-deps.sh windows installs.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
app=$(realpath "${1:-$root/build/src/app/huewright}")
[[ -x $app ]] || { echo "error: no program at $app; build it with scripts/build.sh" >&2; exit 1; }
# shellcheck source=SCRIPTDIR/../tests/e2e/x_session.sh
source "$root/tests/e2e/x_session.sh"
windows_qt=
if [[ $app == *.exe ]]; then
    windows_qt=${2:?give the Windows Qt prefix too}
    # shellcheck source=SCRIPTDIR/../tests/windows/wine_session.sh
    source "$root/tests/windows/wine_session.sh"
fi


work=$(mktemp -d "${TMPDIR:-/tmp}/huewright-shots.XXXXXX")
mkdir -m 700 "$work/runtime"
app_pid=

stop_app() {
    [[ -n $app_pid ]] || return 0
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}
cleanup() {
    stop_app
    if [[ -n $windows_qt ]]; then stop_wine_session; else stop_x_session; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

die() {
    echo "error: $*" >&2
    for log in "$work"/*.log; do [[ -s $log ]] && { echo "---- $(basename "$log")"; cat "$log"; } >&2; done
    exit 1
}

# The screen inside the window's outer frame, as a PPM (no time stamps, so two
# captures of the same pixels are the same bytes).
capture() {
    local left top width height
    read -r left top width height < <(outer_frame "$1") || return 1
    import -silent -window root -crop "${width}x${height}+${left}+${top}" +repage "$2"
}

captures_match() { capture "$1" "$work/a.ppm" && capture "$1" "$work/b.ppm" && cmp -s "$work/a.ppm" "$work/b.ppm"; }

# The window as it looks for a good second: at most two pictures, a blinking caret shown
# and hidden, of which the darker shows it. Fails while the window still changes.
steady_picture() {
    local id=$1 i n=0 known seen=()
    for ((i = 0; i < 12; i++)); do
        capture "$id" "$work/steady.ppm" || return 1
        known=
        for ((n = 0; n < ${#seen[@]}; n++)); do
            cmp -s "$work/steady.ppm" "${seen[n]}" && known=1 && break
        done
        if [[ -z $known ]]; then
            ((${#seen[@]} < 2)) || return 1
            cp "$work/steady.ppm" "$work/seen${#seen[@]}.ppm"
            seen+=("$work/seen${#seen[@]}.ppm")
        fi
        sleep 0.1
    done
    if ((${#seen[@]} == 2)) && awk -v second="$(convert "${seen[1]}" -format '%[fx:mean]' info:)" \
        -v first="$(convert "${seen[0]}" -format '%[fx:mean]' info:)" 'BEGIN { exit !(second < first) }'; then
        cp "${seen[1]}" "$work/a.ppm"
    else
        cp "${seen[0]}" "$work/a.ppm"
    fi
}

# Saves the window once it has been painted: two captures a moment apart agree, and
# then nothing but a caret changes.
shoot() {
    local id=$1 out=$2
    wait_until 10 eval "sleep 0.2; captures_match $id" || die "the window never settled for $out"
    local tries=5
    until steady_picture "$id"; do
        ((--tries > 0)) || die "the window kept changing for $out"
    done
    local note=()
    [[ -z $made_with ]] || note=(-set comment "$made_with" -define png:include-chunk=tEXt)
    convert "$work/a.ppm" -strip "${note[@]}" "$out"
    echo "wrote $out ($(identify -format '%wx%h' "$out"))"
}

# Starts the program on a fresh X session of the given size and prints its window id.
start() {
    local size=$1
    shift
    if [[ -n $windows_qt ]]; then
        start_wine_session "$work" "$size" "$windows_qt" || die "$wine_session_error"
        wine "$app" >"$work/huewright.log" 2>&1 </dev/null &
    else
        start_x_session "$work" "$size" || die "X session: $x_session_error"
        env "$@" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" "$app" >"$work/huewright.log" 2>&1 </dev/null &
    fi
    app_pid=$!
    main_id=$(find_window "$main_window" 90) || die "no main window within 90 s"
    # Focused, so the shot shows the start-up state: the caret in the background's red field.
    wait_until 5 eval "[[ \$(xdotool getactivewindow 2>/dev/null) == $main_id ]]" || die "the main window never got the focus"
}

shots_dir=${SHOTS_DIR:-$root/docs}
mkdir -p "$shots_dir"
shots=$shots_dir/
made_with=
if [[ -n $windows_qt ]]; then
    shots=$shots_dir/windows-
    # What draws the text and the frame under Wine: its fonts, Liberation Serif for
    # "Times New Roman", FreeType and Wine.
    made_with="drawn with $(dpkg-query -W -f='${Package} ${Version}, ' fonts-wine fonts-liberation2 libfreetype6 libwine 2>/dev/null)"
    made_with=${made_with%, }
fi

start 1024x768
shoot "$main_id" "${shots}main-window.png"
xdotool key alt+a
about_id=$(find_window "$about_window" 10) || die "no About window within 10 s of Alt+A"
wait_until 5 eval "[[ \$(xdotool getactivewindow 2>/dev/null) == $about_id ]]" || die "the About window never got the focus"
shoot "$about_id" "${shots}about-window.png"
stop_app
if [[ -n $windows_qt ]]; then
    stop_wine_session
    exit 0
fi
stop_x_session

start 2048x1536 QT_SCALE_FACTOR=2
shoot "$main_id" "$shots_dir/main-window-hidpi.png"
