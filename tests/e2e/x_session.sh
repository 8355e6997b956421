# shellcheck shell=bash disable=SC2034  # the x_session_* variables are read by the caller
# A private X session for driving Huewright: an Xvfb on a free display and openbox on
# it, plus the window queries the end-to-end test and the screenshot script share.
# Source it from bash; it sets no shell options of its own.
#
#   start_x_session DIR WIDTHxHEIGHT   starts both, logs in DIR, exports DISPLAY;
#                                      returns 2 when no X server can run here (the reason is
#                                      in $x_session_error), 1 when the window manager fails
#   stop_x_session                     ends what start_x_session started

x_session_xvfb_pid=
x_session_wm_pid=
x_session_error=

# Runs the command until it succeeds, for at most $1 seconds; fails if it never does.
wait_until() {
    local tries=$(($1 * 20))
    shift
    until "$@"; do
        ((tries-- > 0)) || return 1
        sleep 0.05
    done
}

# Succeeds if the command keeps succeeding for $1 seconds (for "nothing happens" checks).
holds_for() {
    local tries=$(($1 * 20))
    shift
    while ((tries-- > 0)); do
        "$@" || return 1
        sleep 0.05
    done
}

window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

start_x_session() {
    local dir=$1 size=$2 display
    if ! command -v Xvfb >/dev/null; then
        x_session_error="Xvfb is not installed (Debian package xvfb)"
        return 2
    fi
    # -displayfd picks a free display number and writes it once the server accepts
    # clients, so parallel runs never race for the same one.
    : >"$dir/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
        3>"$dir/display" >"$dir/xvfb.log" 2>&1 </dev/null &
    x_session_xvfb_pid=$!
    # Stop waiting as soon as it has either written its display number or died.
    wait_until 15 eval "test -s '$dir/display' || ! kill -0 $x_session_xvfb_pid 2>/dev/null" || true
    if [[ ! -s $dir/display ]] || ! kill -0 "$x_session_xvfb_pid" 2>/dev/null; then
        x_session_error="Xvfb did not start (see xvfb.log)"
        return 2
    fi
    read -r display <"$dir/display"
    export DISPLAY=":$display"

    command -v openbox >/dev/null || { x_session_error="openbox is not installed"; return 1; }
    # A home of its own, so that no user's openbox settings change focus or placement.
    mkdir -p "$dir/home"
    HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" openbox --sm-disable \
        >"$dir/openbox.log" 2>&1 </dev/null &
    x_session_wm_pid=$!
    wait_until 15 window_manager_runs || { x_session_error="openbox did not start (see openbox.log)"; return 1; }
}

stop_x_session() {
    local pid
    for pid in "$x_session_wm_pid" "$x_session_xvfb_pid"; do
        [[ -n $pid ]] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    x_session_wm_pid=
    x_session_xvfb_pid=
}

# Prints the id of the first visible window whose title matches the regular expression,
# waiting for it at most $2 seconds.
find_window() {
    local ids
    ids=$(timeout "$2" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null) || return 1
    printf '%s\n' "${ids%%$'\n'*}"
}

window_exists() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Prints a client window's outer frame, as the window manager draws it, in root
# coordinates: left top width height. Fails while the window is not yet framed.
outer_frame() {
    local x y w h left right top bottom extents
    read -r x y w h < <(xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^  Width:/ { w = $NF } /^  Height:/ { h = $NF } END { print x, y, w, h }')
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p')
    [[ -n $h && -n $extents ]] || return 1
    IFS=', ' read -r left right top bottom <<<"$extents"
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}
