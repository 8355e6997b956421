# shellcheck shell=bash disable=SC2034  # failures and why are read by the caller
# What the desktop end-to-end tests share: checking their tools, a work folder of their
# own whose helpers end when the test ends, cases that pass or fail with a reason, and a
# private session bus. Source it from bash after x_session.sh (for wait_until).
#
#   require_tools TOOL...     fails the test when one is missing
#   start_work NAME           makes $work, with a runtime folder and a home in it, and
#                             ends its helpers and removes it at exit
#   helper_started PID        has PID ended at exit (in the reverse order of starting)
#   run_case TITLE FUNCTION   runs a case: PASS, or FAIL with the reason in $why
#   run_cases CASE TITLE ...  runs a table of cases in order
#   sentinel                  a text to put on the clipboard first
#   tag BG VLINK              the tag with those two codes, the rest at their defaults
#   show_logs                 the tail of every log in $work
#   start_session_bus         a private D-Bus session bus, exported
#   start_accessibility_bus   AT-SPI's bus on that session bus, as a desktop starts it
#   fail_setup MESSAGE        fails the whole test, with the logs
#   finish                    exits 0 when every case passed, else 1 with the logs
#   app_pid, app_ended,       the program under test, once started in the background;
#   stop_app                  stop_app also runs first at exit
#   ends_cleanly COMMAND...   runs it; the program must end within 10 s with status 0

failures=0
why=

# What the tests put on the clipboard first, so that a copy shows as a change (the
# default tag is x_session.sh's).
readonly sentinel='huewright-e2e: clipboard not yet written'
# The tag for the given BGCOLOR and VLINK codes, the other three at their defaults.
tag() { printf '<BODY BGCOLOR="#%s" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#%s">' "$1" "$2"; }
work=
harness_helpers=()

require_tools() {
    local tool missing=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    ((${#missing[@]} == 0)) && return
    echo "FAIL: missing tools: ${missing[*]} (scripts/install-deps.sh test installs them)"
    exit 1
}

app_pid=

pid_ended() { ! kill -0 "$1" 2>/dev/null || [[ $(ps -o stat= -p "$1") == Z* ]]; }
app_ended() { pid_ended "$app_pid"; }

# Asks a process to end, and makes it after 5 s; a hung helper must not hold up the test.
end_process() {
    kill "$1" 2>/dev/null || true
    wait_until 5 pid_ended "$1" || kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

stop_app() {
    [[ -n $app_pid ]] || return 0
    end_process "$app_pid"
    app_pid=
}

ends_cleanly() {
    "$@"
    wait_until 10 app_ended || { why="still running 10 s after '$*'"; return 1; }
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    [[ $status == 0 ]] || { why="exit status $status after '$*'"; return 1; }
}

harness_cleanup() {
    local i
    stop_app
    for ((i = ${#harness_helpers[@]} - 1; i >= 0; i--)); do
        end_process "${harness_helpers[i]}"
    done
    if declare -F end_clipboard_server >/dev/null; then end_clipboard_server; fi
    if declare -F stop_x_session >/dev/null; then stop_x_session; fi
    [[ -z $work ]] || rm -rf "$work"
}

# The work folder also holds the test's runtime folder and one home (HOME and the XDG
# folders) for every process of the test, so that nothing it starts reads a user's
# settings or writes into a user's home; settings kept by GSettings stay in memory.
start_work() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/huewright-$1.XXXXXX")
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR=$work/runtime
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
        XDG_CACHE_HOME=$work/home/.cache XDG_STATE_HOME=$work/home/.local/state GSETTINGS_BACKEND=memory
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
    trap harness_cleanup EXIT
    trap 'exit 1' INT TERM HUP
}

helper_started() { harness_helpers+=("$1"); }

show_logs() {
    local log
    for log in "$work"/*.log; do
        [[ -s $log ]] || continue
        echo "---- $(basename "$log")"
        tail -n 40 "$log"
    done
}

# Runs a table of cases, given as words in pairs: a case (a function and its words) and
# its title; each runs whatever the ones before it did.
run_cases() {
    while (($# >= 2)); do
        # shellcheck disable=SC2086  # a case is a function and its words
        run_case "$2" $1 || true
        shift 2
    done
}

run_case() {
    local title=$1
    shift
    why=
    if "$@"; then
        echo "PASS: $title"
    else
        echo "FAIL: $title: $why"
        failures=$((failures + 1))
        return 1
    fi
}

# So that no desktop's settings, screen reader or clipboard tools take part.
start_session_bus() {
    : >"$work/bus-address"
    dbus-daemon --session --nofork --print-address=3 3>"$work/bus-address" >"$work/dbus.log" 2>&1 </dev/null &
    helper_started $!
    wait_until 10 test -s "$work/bus-address" || return 1
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
    export DBUS_SESSION_BUS_ADDRESS
}

# The AT-SPI bus launcher starts the accessibility bus, whose registry starts when first
# asked for. Needs $accessibility_bus_launcher and dbus-send.
readonly accessibility_bus_launcher=/usr/libexec/at-spi-bus-launcher
start_accessibility_bus() {
    "$accessibility_bus_launcher" --launch-immediately >"$work/at-spi-bus.log" 2>&1 </dev/null &
    helper_started $!
    wait_until 10 accessibility_bus_runs
}

# Asked without starting the launcher a second time by bus activation.
accessibility_bus_runs() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

fail_setup() {
    echo "FAIL: $*"
    show_logs
    exit 1
}

finish() {
    ((failures == 0)) && exit 0
    echo "$failures case(s) failed; logs:"
    show_logs
    exit 1
}
