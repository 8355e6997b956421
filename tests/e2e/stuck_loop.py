#!/usr/bin/python3
"""The end signals end Huewright even while its event loop is stuck: a call that never
returns (a screen reader's query that Qt never answers) holds the user-interface
thread, and the end of the session (SIGTERM, SIGHUP) or Ctrl+C (SIGINT) must still end
the program within a second, as the signal itself would have.

The program runs as a child of this script on the X display of $DISPLAY; its
user-interface thread, and that thread alone, is held still through ptrace (a stopped
thread is as stuck as a looping one, and other threads still take signals). One
program a signal.

Usage: stuck_loop.py PROGRAM
Prints PASS/FAIL lines; exits 1 when a case fails.
"""

import ctypes
import os
import signal
import subprocess
import sys
import time

PTRACE_DETACH = 17
PTRACE_SEIZE = 0x4206
PTRACE_INTERRUPT = 0x4207
WALL = 0x40000000  # __WALL: wait for the stops of a traced thread too

libc = ctypes.CDLL(None, use_errno=True)
libc.ptrace.argtypes = [ctypes.c_long, ctypes.c_long, ctypes.c_void_p, ctypes.c_void_p]
libc.ptrace.restype = ctypes.c_long

MAIN_WINDOW = os.environ["main_window"]  # as x_session.sh holds it for every script
LIMIT = 1.0  # seconds from the signal to the end


def ptrace(request, pid):
    if libc.ptrace(request, pid, None, None) != 0:
        raise OSError(ctypes.get_errno(), f"ptrace {request:#x} on {pid}")


def has_window(pid):
    found = subprocess.run(["xdotool", "search", "--all", "--pid", str(pid), "--name", MAIN_WINDOW],
                           capture_output=True, timeout=10)
    return found.returncode == 0


def ended(pid):
    """The status once the process has ended, None while it runs."""
    got, status = os.waitpid(pid, os.WNOHANG | WALL)
    if got == pid and (os.WIFEXITED(status) or os.WIFSIGNALED(status)):
        return status
    return None


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while True:
        found = condition()
        if found is not None and found is not False:
            return found
        if time.monotonic() > deadline:
            return None
        time.sleep(0.01)


def stuck_then_signalled(program, sig):
    app = subprocess.Popen([program], env=dict(os.environ, QT_QPA_PLATFORM="xcb"),
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    reaped = False
    try:
        if not wait_for(lambda: has_window(app.pid), 20):
            return "no main window within 20 s"
        ptrace(PTRACE_SEIZE, app.pid)
        ptrace(PTRACE_INTERRUPT, app.pid)
        _, status = os.waitpid(app.pid, WALL)
        if not os.WIFSTOPPED(status):
            return f"the user-interface thread did not stop (status {status:#x})"
        sent = time.monotonic()
        os.kill(app.pid, sig)
        status = wait_for(lambda: ended(app.pid), LIMIT)
        took = time.monotonic() - sent
        if status is None:
            return f"still running {LIMIT:.0f} s after {sig.name}"
        reaped = True
        if not os.WIFSIGNALED(status) or os.WTERMSIG(status) != sig:
            return f"ended with status {status:#x} after {took:.2f} s, not by {sig.name}"
        print(f"  ({sig.name}: ended after {took:.2f} s)", flush=True)
        return None
    finally:
        if not reaped:
            app.kill()
            os.waitpid(app.pid, WALL)
        app.returncode = 0  # reaped here; Popen must not wait for it again


failures = 0
for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
    title = f"{sig.name} ends the program within {LIMIT:.0f} s while its event loop is stuck"
    try:
        why = stuck_then_signalled(sys.argv[1], sig)
    except Exception as error:
        why = f"{type(error).__name__}: {error}"
    if why:
        print(f"FAIL: {title}: {why}", flush=True)
        failures += 1
    else:
        print(f"PASS: {title}", flush=True)
sys.exit(1 if failures else 0)
