# shellcheck shell=bash disable=SC2034  # the x_session_* variables are read by the caller
# A private X session for driving Huewright: an Xvfb on a free display and openbox on
# it, plus the window queries the end-to-end test and the screenshot script share.
# Source it from bash; it sets no shell options of its own.
#
#   start_x_session DIR WIDTHxHEIGHT   starts both, logs in DIR, exports DISPLAY;
#                                      returns 2 when no X server can run here (the reason is
#                                      in $x_session_error), 1 when the window manager fails
#   stop_x_session                     ends what start_x_session started
#   manages_no_window                  the window manager has let go of every window
#   start_window_manager, stop_window_manager, pause_window_manager, resume_window_manager,
#   restore_window_manager             the window manager alone, for one that starts late or
#                                      answers late

x_session_xvfb_pid=
x_session_wm_pid=
x_session_error=
x_session_dir=
started_xvfb_display=
started_xvfb_pid=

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

manages_no_window() { ! xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '0x'; }
window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts an Xvfb of its own on a free display: start_xvfb DIR NAME WIDTHxHEIGHTxDEPTH
# [XVFB-ARGS...], logging to DIR/NAME.log. Sets $started_xvfb_display (":N") and
# $started_xvfb_pid; returns 2, with the reason in $x_session_error, when no X server
# can run here. The caller ends it.
start_xvfb() {
    local dir=$1 name=$2 screen=$3 display
    shift 3
    if ! command -v Xvfb >/dev/null; then
        x_session_error="Xvfb is not installed (Debian package xvfb)"
        return 2
    fi
    # -displayfd picks a free display number and writes it once the server accepts
    # clients, so parallel runs never race for the same one.
    : >"$dir/$name.display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset "$@" \
        3>"$dir/$name.display" >"$dir/$name.log" 2>&1 </dev/null &
    started_xvfb_pid=$!
    # Stop waiting as soon as it has either written its display number or died.
    wait_until 15 eval "test -s '$dir/$name.display' || ! kill -0 $started_xvfb_pid 2>/dev/null" || true
    if [[ ! -s $dir/$name.display ]] || ! kill -0 "$started_xvfb_pid" 2>/dev/null; then
        x_session_error="Xvfb did not start (see $name.log)"
        return 2
    fi
    read -r display <"$dir/$name.display"
    started_xvfb_display=":$display"
}

start_x_session() {
    local dir=$1 size=$2
    x_session_dir=$dir
    start_xvfb "$dir" xvfb "${size}x24" || return 2
    x_session_xvfb_pid=$started_xvfb_pid
    export DISPLAY=$started_xvfb_display
    start_window_manager
}

# Openbox on the session's display, with a home of its own so that no user's openbox
# settings change focus or placement. A window manager can also be started late, after
# the program, as when a desktop session starts slowly.
start_window_manager() {
    command -v openbox >/dev/null || { x_session_error="openbox is not installed"; return 1; }
    mkdir -p "$x_session_dir/home"
    HOME="$x_session_dir/home" XDG_CONFIG_HOME="$x_session_dir/home/.config" openbox --sm-disable \
        >>"$x_session_dir/openbox.log" 2>&1 </dev/null &
    x_session_wm_pid=$!
    wait_until 15 window_manager_runs || { x_session_error="openbox did not start (see openbox.log)"; return 1; }
}

stop_window_manager() {
    [[ -n $x_session_wm_pid ]] || return 0
    kill -CONT "$x_session_wm_pid" 2>/dev/null || true
    kill "$x_session_wm_pid" 2>/dev/null || true
    wait "$x_session_wm_pid" 2>/dev/null || true
    x_session_wm_pid=
}

# A running, answering window manager, whatever a case did with it.
restore_window_manager() {
    if [[ -n $x_session_wm_pid ]] && kill -0 "$x_session_wm_pid" 2>/dev/null; then
        resume_window_manager
    else
        start_window_manager
    fi
}

# A window manager that answers late: it stops answering until resume_window_manager.
pause_window_manager() { kill -STOP "$x_session_wm_pid"; }
resume_window_manager() { kill -CONT "$x_session_wm_pid"; }

stop_x_session() {
    local pid
    [[ -n $x_session_wm_pid ]] && kill -CONT "$x_session_wm_pid" 2>/dev/null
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
# Asks again and again rather than once with --sync, which gives up at once when a
# window it is looking at goes away meanwhile (as Wine's do while it starts).
find_window() {
    local ids deadline=$((SECONDS + $2))
    until ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) && [[ -n $ids ]]; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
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
