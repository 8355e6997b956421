# shellcheck shell=bash disable=SC2034  # the x_session_* variables are read by the caller
# A private X session for driving Huewright: an Xvfb on a free display and a window
# manager on it (openbox unless the caller names another), plus the window queries the
# end-to-end tests and the screenshot script share. Source it from bash; it sets no shell
# options of its own.
#
#   start_x_session DIR WIDTHxHEIGHT [WM]   starts both, logs in DIR, exports DISPLAY;
#                                      returns 2 when no X server can run here (the reason is
#                                      in $x_session_error), 1 when the window manager fails.
#                                      WM is one of $x_session_window_managers
#   stop_x_session                     ends what start_x_session started
#   manages_no_window                  the window manager has let go of every window
#   start_window_manager, stop_window_manager, pause_window_manager, resume_window_manager,
#   restore_window_manager             the window manager alone, for one that starts late or
#                                      answers late
#   outer_frame ID, top_frame ID       a client's outer frame; the window that frames it
#   task_bar_shows_buttons             the task bar (tint2, lxpanel) shows a window's button
#
# "tint2" and "lxpanel" are openbox with that task bar along the bottom edge, which
# draws its buttons on magenta boxes on black, so that a screenshot tells whether it
# shows one.
#
# It also holds what the program shows that every script looks for, exported for the
# Python helpers: its window titles as text ($main_title, $about_title) and as anchored
# patterns for find_window ($main_window, $about_window), and the tag Copy Code gives at
# start ($default_tag).

# shellcheck disable=SC2089,SC2090  # texts and patterns, not lists of words
if [[ ! -v main_title ]]; then
    readonly main_title='Tagora Huewright v1.0' about_title='About the Huewright v1.0'
    readonly main_window='^Tagora Huewright v1\.0$' about_window='^About the Huewright v1\.0$'
    readonly default_tag='<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">'
    export main_title about_title main_window about_window default_tag
fi

x_session_xvfb_pid=
x_session_wm_pid=
x_session_error=
x_session_dir=
x_session_wm=openbox
x_session_window_managers="openbox xfwm4 metacity i3 fvwm twm evilwm fluxbox tint2 lxpanel kwin"
x_session_bar_pid=
x_session_size=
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

# Some client has taken the root window's substructure redirection: a window manager
# runs, whether or not it speaks EWMH (twm does not).
root_redirected() {
    xwininfo -root -events 2>/dev/null | sed -n '/Someone wants these events:/,/Do not propagate/p' |
        grep -q SubstructureRedirect
}

# A window manager that speaks EWMH announces itself on the root window; twm does not.
window_manager_runs() {
    root_redirected || return 1
    [[ $x_session_wm == twm ]] || xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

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
    x_session_size=$size
    x_session_wm=${3:-openbox}
    start_xvfb "$dir" xvfb "${size}x24" || return 2
    x_session_xvfb_pid=$started_xvfb_pid
    export DISPLAY=$started_xvfb_display
    start_window_manager
}

# The window manager on the session's display, with a home of its own so that no user's
# settings change focus or placement, and a configuration of its own where it would
# otherwise start a first-run dialogue or panels: i3 its configuration wizard, fvwm its
# panel and banner, fluxbox a message about its background. A window manager can also be started late, after the program, as
# when a desktop session starts slowly.
start_window_manager() {
    local home=$x_session_dir/home command
    local executable=$x_session_wm
    [[ $x_session_wm != kwin ]] || executable=kwin_x11
    [[ $x_session_wm != tint2 && $x_session_wm != lxpanel ]] || executable=openbox
    command -v "$executable" >/dev/null || { x_session_error="$executable is not installed"; return 1; }
    mkdir -p "$home/.config"
    case $x_session_wm in
    openbox) command=(openbox --sm-disable) ;;
    xfwm4) command=(xfwm4 --compositor=off --sm-client-disable) ;;
    metacity) command=(metacity --sm-disable --no-composite) ;;
    i3)
        # A floating window keeps the place it asked for; the rest is i3's own default.
        printf '%s\n' '# i3 config file (v4)' 'font pango:monospace 8' 'focus_follows_mouse no' >"$home/i3.config"
        command=(i3 -c "$home/i3.config")
        ;;
    fvwm)
        # Debian's default configuration without what it starts: its banner, the panel
        # with its pager and icon manager, and the background.
        printf '%s\n' 'Read /usr/share/fvwm2/default-config/config' 'DestroyFunc StartFunction' >"$home/fvwm.config"
        command=(fvwm -f "$home/fvwm.config")
        ;;
    twm) command=(twm) ;;
    evilwm) command=(evilwm -fn fixed) ;;
    fluxbox)
        # No background: fluxbox's background setter shows a message window where it
        # finds no image tool.
        mkdir -p "$home/.fluxbox"
        printf '%s\n' 'background: none' >"$home/.fluxbox/overlay"
        command=(fluxbox)
        ;;
    tint2 | lxpanel)
        command -v "$x_session_wm" >/dev/null || { x_session_error="$x_session_wm is not installed"; return 1; }
        command=(openbox --sm-disable)
        ;;
    kwin)
        # KWin of KDE Plasma on X11 without compositing, with the Breeze frame and its
        # context-help button, right of the title: help, minimise, maximise, close.
        printf '%s\n' '[org.kde.kdecoration2]' 'library=org.kde.breeze' 'theme=Breeze' 'ButtonsOnLeft=M' \
            'ButtonsOnRight=HIAX' >"$home/.config/kwinrc"
        command=(env KWIN_COMPOSE=N QT_QPA_PLATFORM=xcb kwin_x11 --replace)
        ;;
    *) x_session_error="no window manager '$x_session_wm' in this session"; return 1 ;;
    esac
    HOME=$home XDG_CONFIG_HOME=$home/.config GSETTINGS_BACKEND=memory FVWM_USERDIR=$home/.fvwm \
        "${command[@]}" >>"$x_session_dir/$x_session_wm.log" 2>&1 </dev/null &
    x_session_wm_pid=$!
    wait_until 15 window_manager_runs ||
        { x_session_error="$x_session_wm did not start (see $x_session_wm.log)"; return 1; }
    case $x_session_wm in
    tint2) start_tint2 ;;
    lxpanel) start_lxpanel ;;
    esac
}

# tint2 along the bottom edge, 30 pixels high, reserving no room (the windows are
# centred on the whole screen), its buttons magenta.
start_tint2() {
    local config=$x_session_dir/home/tint2rc
    printf '%s\n' \
        'rounded = 0' 'border_width = 0' 'background_color = #000000 100' 'border_color = #000000 0' \
        'rounded = 0' 'border_width = 0' 'background_color = #FF00FF 100' 'border_color = #FF00FF 100' \
        'panel_items = T' 'panel_size = 100% 30' 'panel_margin = 0 0' 'panel_padding = 0 0 0' \
        'panel_position = bottom center horizontal' 'panel_layer = top' 'panel_background_id = 1' \
        'panel_dock = 0' 'wm_menu = 0' 'autohide = 0' 'strut_policy = none' 'disable_transparency = 1' \
        'taskbar_mode = single_desktop' 'taskbar_padding = 0 0 0' 'taskbar_background_id = 0' \
        'taskbar_active_background_id = 0' 'task_text = 0' 'task_icon = 0' 'task_tooltip = 0' \
        'task_maximum_size = 100 24' 'task_padding = 2 2 0' 'task_background_id = 2' \
        'task_active_background_id = 2' 'task_iconified_background_id = 2' 'task_urgent_background_id = 2' \
        >"$config"
    HOME=$x_session_dir/home XDG_CONFIG_HOME=$x_session_dir/home/.config \
        tint2 -c "$config" >>"$x_session_dir/tint2.log" 2>&1 </dev/null &
    x_session_bar_pid=$!
    wait_until 15 eval "xdotool search --class tint2 >/dev/null 2>&1" ||
        { x_session_error="tint2 did not start (see tint2.log)"; return 1; }
}

# lxpanel as tint2 above: a profile of its own in the session's home with one panel that
# holds only the task bar, its buttons an icon without text on a box drawn magenta by a
# GTK style of their own, on black.
start_lxpanel() {
    local home=$x_session_dir/home
    local profile=$home/.config/lxpanel/huewright
    mkdir -p "$profile/panels"
    printf '%s\n' \
        'Global {' 'edge=bottom' 'margin=0' 'widthtype=percent' 'width=100' 'height=30' \
        'transparent=1' 'tintcolor=#000000' 'alpha=255' 'background=0' 'setdocktype=1' 'setpartialstrut=0' \
        'autohide=0' 'iconsize=24' '}' \
        'Plugin {' 'type=taskbar' 'expand=1' 'Config {' 'tooltips=0' 'IconsOnly=1' 'ShowAllDesks=0' \
        'UseMouseWheel=0' 'UseUrgencyHint=0' 'FlatButton=0' 'MaxTaskWidth=100' 'spacing=2' \
        'GroupedTasks=0' '}' '}' >"$profile/panels/panel"
    printf '%s\n' 'style "huewright-task" {' \
        'bg[NORMAL] = "#FF00FF"' 'bg[PRELIGHT] = "#FF00FF"' 'bg[ACTIVE] = "#FF00FF"' 'bg[SELECTED] = "#FF00FF"' \
        'xthickness = 0' 'ythickness = 0' '}' 'class "GtkButton" style "huewright-task"' >"$home/lxpanel.gtkrc"
    HOME=$home XDG_CONFIG_HOME=$home/.config GTK2_RC_FILES=$home/lxpanel.gtkrc \
        lxpanel --profile huewright >>"$x_session_dir/lxpanel.log" 2>&1 </dev/null &
    x_session_bar_pid=$!
    wait_until 15 eval "xdotool search --class lxpanel >/dev/null 2>&1" ||
        { x_session_error="lxpanel did not start (see lxpanel.log)"; return 1; }
}

# Whether the task bar shows any button: magenta along its middle row.
# (Read whole first: grep -q would end the pipe early, which pipefail counts as failed.)
task_bar_shows_buttons() {
    local width=${x_session_size%x*} height=${x_session_size#*x} row
    row=$(import -window root -crop "${width}x1+0+$((height - 15))" +repage -depth 8 txt:- 2>/dev/null) || return 1
    [[ $row == *'#FF00FF'* ]]
}

# Ends the window manager; one that does not end within 5 s (fvwm in the middle of a
# pointer grab) is killed.
stop_window_manager() {
    if [[ -n $x_session_bar_pid ]]; then
        kill "$x_session_bar_pid" 2>/dev/null || true
        wait "$x_session_bar_pid" 2>/dev/null || true
        x_session_bar_pid=
    fi
    [[ -n $x_session_wm_pid ]] || return 0
    kill -CONT "$x_session_wm_pid" 2>/dev/null || true
    kill "$x_session_wm_pid" 2>/dev/null || true
    wait_until 5 eval "! kill -0 $x_session_wm_pid 2>/dev/null || [[ \$(ps -o stat= -p $x_session_wm_pid) == Z* ]]" ||
        kill -KILL "$x_session_wm_pid" 2>/dev/null || true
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
    stop_window_manager
    if [[ -n $x_session_xvfb_pid ]]; then
        kill "$x_session_xvfb_pid" 2>/dev/null || true
        wait "$x_session_xvfb_pid" 2>/dev/null || true
    fi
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

# Prints the window that frames a client: its ancestor just below the root window (the
# client itself where the window manager does not reparent it).
top_frame() {
    local id=$1 tree parent root
    while tree=$(xwininfo -id "$id" -tree 2>/dev/null); do
        root=$(awk '/Root window id:/ { print $4 }' <<<"$tree")
        parent=$(awk '/Parent window id:/ { print $4 }' <<<"$tree")
        [[ -n $parent && $parent != "$root" ]] || { printf '%d\n' "$id"; return 0; }
        id=$parent
    done
    return 1
}

# Prints a window's geometry in root coordinates, its border included: left top width
# height (xwininfo's upper-left corner is its border's).
window_box() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^  Width:/ { w = $NF } /^  Height:/ { h = $NF } /^  Border width:/ { b = $NF }
        END { if (h != "") print x, y, w + 2 * b, h + 2 * b; else exit 1 }'
}

# Prints a client window's outer frame, as the window manager draws it, in root
# coordinates: left top width height. The frame the window manager reports in
# _NET_FRAME_EXTENTS (which leaves out invisible borders some draw for resizing), or,
# where it reports none, the box of the window that frames the client. Fails while the
# window is not yet framed (or, reported by neither, not mapped).
outer_frame() {
    local x y w h left right top bottom extents frame
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p')
    if [[ -n $extents ]]; then
        read -r x y w h < <(xwininfo -id "$1" 2>/dev/null | awk '
            /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
            /^  Width:/ { w = $NF } /^  Height:/ { h = $NF } END { print x, y, w, h }')
        [[ -n $h ]] || return 1
        IFS=', ' read -r left right top bottom <<<"$extents"
        echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
        return
    fi
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 1
    frame=$(top_frame "$1") && window_box "$frame"
}
