#!/usr/bin/env python3
"""What the suite's processes write outside the suite's own folders.

Usage: write_watch.py start STATE SCRATCH SOURCE
       write_watch.py check STATE SCRATCH

start (the first test of a run) makes SCRATCH, the run's own temporary folder that
every test gets as TMPDIR, afresh, and starts a watcher that outlives it: through
fanotify it sees each file or folder made, written or moved into place on the
file systems of /tmp and of the home, and keeps those written by a process whose
environment holds this run's HUEWRIGHT_TEST_SUITE (or, where it holds none, whose
nearest ancestor with one holds this run's), with the test that process belongs to
(HUEWRIGHT_TEST_NAME). check (the last test of the run) stops the watcher
and fails, naming each path and the test that wrote it, where a kept path lies in
/tmp or in the home, outside SCRATCH and the source and build folders, and is still
there. Writes of other programs carry no marker, those of another run's tests
another one: neither is counted. The watcher ends by itself when the CTest run that started it
ends. Watching a whole file system needs root (CAP_SYS_ADMIN): elsewhere check
says it was skipped (77).
"""

import ctypes
import ctypes.util
import os
import pwd
import select
import shutil
import stat
import struct
import subprocess
import sys
import time

FAN_CLOEXEC = 0x1
FAN_NONBLOCK = 0x2
FAN_UNLIMITED_QUEUE = 0x10
FAN_REPORT_DFID_NAME = 0x400 | 0x800
FAN_MARK_ADD = 0x1
FAN_MARK_FILESYSTEM = 0x100
FAN_ATTRIB = 0x4
FAN_CLOSE_WRITE = 0x8
FAN_MOVED_TO = 0x80
FAN_CREATE = 0x100
FAN_ONDIR = 0x40000000
FAN_Q_OVERFLOW = 0x4000
FAN_EVENT_INFO_TYPE_DFID_NAME = 2
O_PATH = 0o10000000
METADATA = struct.Struct("=IBBHQii")

# The package installation of the README's install test writes where the package
# manager writes; it is the one test whose package manager is not watched.
PACKAGE_MANAGERS = {"apt-get", "apt", "dpkg"}
INSTALL_TEST = "packaging_readme_install"

libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
libc.fanotify_init.argtypes = [ctypes.c_uint, ctypes.c_uint]
libc.fanotify_mark.argtypes = [ctypes.c_int, ctypes.c_uint, ctypes.c_uint64, ctypes.c_int, ctypes.c_char_p]
libc.open_by_handle_at.argtypes = [ctypes.c_int, ctypes.c_char_p, ctypes.c_int]


def watched_roots():
    """The folders where a write is flagged: /tmp and the home of the user running."""
    return [os.path.realpath("/tmp"), os.path.realpath(pwd.getpwuid(os.getuid()).pw_dir)]


def inside(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


def marker_of(pid):
    """HUEWRIGHT_TEST_SUITE, HUEWRIGHT_TEST_NAME and the command name of a process."""
    try:
        with open(f"/proc/{pid}/environ", "rb") as file:
            variables = file.read().split(b"\0")
        with open(f"/proc/{pid}/comm", "rb") as file:
            comm = file.read().strip().decode(errors="replace")
    except OSError:
        return None, None, None
    suite = name = None
    for variable in variables:
        if variable.startswith(b"HUEWRIGHT_TEST_SUITE="):
            suite = variable.split(b"=", 1)[1].decode(errors="replace")
        elif variable.startswith(b"HUEWRIGHT_TEST_NAME="):
            name = variable.split(b"=", 1)[1].decode(errors="replace")
    return suite, name, comm


def file_identity(status):
    """What tells the file a test wrote from one that another program made later under the
    same name (another run's X socket, say): its inode and, but for a folder, which
    others' files change, the time of its last change."""
    change = 0 if stat.S_ISDIR(status.st_mode) else status.st_ctime_ns
    return f"{status.st_dev}:{status.st_ino}:{change}"


def parent_of(pid):
    try:
        with open(f"/proc/{pid}/stat", "rb") as file:
            return int(file.read().rsplit(b")", 1)[1].split()[1])
    except (OSError, ValueError, IndexError):
        return 0


def under_package_manager(pid):
    while pid > 1:
        try:
            with open(f"/proc/{pid}/comm", "rb") as file:
                if file.read().strip().decode(errors="replace") in PACKAGE_MANAGERS:
                    return True
        except OSError:
            return False
        pid = parent_of(pid)
    return False


class Watcher:
    def __init__(self, suite, excluded, log):
        self.suite, self.log = suite, log
        self.excluded = [os.path.realpath(folder) for folder in excluded]
        self.roots = watched_roots()
        self.fd = libc.fanotify_init(FAN_CLOEXEC | FAN_NONBLOCK | FAN_UNLIMITED_QUEUE | FAN_REPORT_DFID_NAME,
                                     os.O_RDONLY)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), os.strerror(ctypes.get_errno()), "fanotify_init")
        self.mounts = {}
        for root in self.roots:
            mask = FAN_CREATE | FAN_MOVED_TO | FAN_CLOSE_WRITE | FAN_ATTRIB | FAN_ONDIR
            if libc.fanotify_mark(self.fd, FAN_MARK_ADD | FAN_MARK_FILESYSTEM, mask, -1, root.encode()) < 0:
                raise OSError(ctypes.get_errno(), os.strerror(ctypes.get_errno()), root)
            self.mounts[os.statvfs(root).f_fsid] = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
        self.folders = {}

    def folder(self, fsid, handle):
        """The path of the folder behind a file handle, or None where it is gone."""
        key = (fsid, handle)
        if key in self.folders:
            return self.folders[key]
        mount = self.mounts.get(fsid) or next(iter(self.mounts.values()))
        fd = libc.open_by_handle_at(mount, handle, O_PATH)
        if fd < 0:
            return None
        try:
            path = os.readlink(f"/proc/self/fd/{fd}")
        finally:
            os.close(fd)
        if path.endswith(" (deleted)"):
            return None
        if len(self.folders) > 100000:
            self.folders.clear()
        self.folders[key] = path
        return path

    def flagged(self, path):
        return any(inside(path, root) for root in self.roots) and not any(
            inside(path, folder) for folder in self.excluded)

    def read_events(self):
        try:
            data = os.read(self.fd, 1 << 16)
        except BlockingIOError:
            return False
        offset = 0
        while offset + METADATA.size <= len(data):
            length, _, _, metadata_length, mask, fd, pid = METADATA.unpack_from(data, offset)
            if fd >= 0:
                os.close(fd)
            if mask & FAN_Q_OVERFLOW:
                self.log.write("overflow\t\t\t\n")
            else:
                self.event(data[offset + metadata_length:offset + length], pid)
            offset += length
        return True

    def writer(self, pid):
        """The test a process belongs to, and its command name; None where it is not this run's.

        A process may have written over its environment (Perl does, to show a new $0, as
        lintian does): then the nearest ancestor that carries the marker names it."""
        _, _, comm = marker_of(pid)
        while pid > 1:
            suite, name, _ = marker_of(pid)
            if suite is not None:
                return (name or "?", comm) if suite == self.suite else None
            pid = parent_of(pid)
        return None

    def event(self, info, pid):
        if pid == os.getpid():
            return
        writer = self.writer(pid)
        if writer is None:
            return
        name, comm = writer
        if name == INSTALL_TEST and under_package_manager(pid):
            return
        position = 0
        while position + 4 <= len(info):
            kind, _, length = struct.unpack_from("=BBH", info, position)
            if length == 0:
                break
            if kind == FAN_EVENT_INFO_TYPE_DFID_NAME:
                fsid = struct.unpack_from("=ii", info, position + 4)
                handle_bytes, _ = struct.unpack_from("=Ii", info, position + 12)
                handle = info[position + 12:position + 20 + handle_bytes]
                entry = info[position + 20 + handle_bytes:position + length].split(b"\0", 1)[0]
                fsid_number = (fsid[0] & 0xFFFFFFFF) | ((fsid[1] & 0xFFFFFFFF) << 32)
                folder = self.folder(fsid_number, handle)
                if folder is not None:
                    path = os.path.join(folder, entry.decode(errors="surrogateescape")) if entry else folder
                    if self.flagged(path):
                        try:
                            identity = file_identity(os.lstat(path))
                        except OSError:
                            identity = None  # gone already
                        if identity:
                            self.log.write(f"{path}\t{name}\t{comm}\t{identity}\n")
                            self.log.flush()
            position += length

    def run(self, state, owner):
        deadline = time.monotonic() + 6 * 3600
        while time.monotonic() < deadline:
            select.select([self.fd], [], [], 0.5)
            while self.read_events():
                pass
            if os.path.exists(os.path.join(state, "stop")) or not os.path.exists(f"/proc/{owner}"):
                while self.read_events():
                    pass
                break


def other_run(state):
    """The pid of the CTest run that started the watcher of STATE where that run is not
    this one and still under way, else 0."""
    try:
        with open(os.path.join(state, "owner"), encoding="utf-8") as file:
            owner = int(file.read())
        with open(f"/proc/{owner}/comm", "rb") as file:
            comm = file.read().strip()
    except (OSError, ValueError):
        return 0
    return owner if comm == b"ctest" and owner != os.getppid() else 0


def start(state, scratch, source):
    suite = os.environ["HUEWRIGHT_TEST_SUITE"]
    if os.path.islink(scratch) or (os.path.exists(scratch) and os.stat(scratch).st_uid != os.getuid()):
        sys.exit(f"FAIL: {scratch} is not a folder of this user's")
    running = other_run(state)
    if running:
        sys.exit(f"FAIL: another CTest run of {suite} is under way (pid {running}): "
                 f"its tests share one TMPDIR, {scratch}; run them one after the other")
    shutil.rmtree(scratch, ignore_errors=True)
    shutil.rmtree(state, ignore_errors=True)
    os.mkdir(scratch, 0o755)
    # The tests that run as another user make their folders in it too.
    os.chmod(scratch, 0o1777)
    os.mkdir(state)
    for folder in ("home", "home/.config", "home/.cache", "home/.local", "home/.local/share",
                   "home/.local/state", "runtime"):
        os.mkdir(os.path.join(scratch, folder), 0o700)
    # The watcher carries no marker of the suite: it is no process of a test's.
    environment = {name: value for name, value in os.environ.items() if not name.startswith("HUEWRIGHT_TEST_")}
    with open(os.devnull, "r+b") as null:
        command = [sys.executable, os.path.abspath(__file__), "watch", state, scratch, source, suite,
                   str(os.getppid())]
        subprocess.Popen(command, env=environment, stdin=null, stdout=null, stderr=null,
                         start_new_session=True)
    with open(os.path.join(state, "owner"), "w", encoding="utf-8") as file:
        file.write(f"{os.getppid()}\n")
    ready, unavailable = os.path.join(state, "ready"), os.path.join(state, "unavailable")
    deadline = time.monotonic() + 20
    while not os.path.exists(ready) and not os.path.exists(unavailable):
        if time.monotonic() > deadline:
            sys.exit("FAIL: the write watcher did not start within 20 s")
        time.sleep(0.05)
    if os.path.exists(unavailable):
        with open(unavailable, encoding="utf-8") as note:
            print(f"the write watcher cannot run here: {note.read().strip()}; nothing_left_behind is skipped")
    else:
        print(f"watching what the tests write into {' and '.join(watched_roots())}; TMPDIR is {scratch}")


def watch(state, scratch, source, suite, owner):
    """The watcher itself, until check asks it to stop or the CTest run (owner) ends."""
    # A writer must still be there when its marker is read: the sooner the better.
    try:
        os.nice(-10)
    except OSError:
        pass
    with open(os.path.join(state, "writes"), "w", encoding="utf-8", errors="surrogateescape") as log:
        try:
            watcher = Watcher(suite, [scratch, source, suite], log)
        except OSError as error:
            with open(os.path.join(state, "unavailable"), "w", encoding="utf-8") as note:
                note.write(f"{error.strerror} ({error.filename or ''})\n")
            return
        with open(os.path.join(state, "ready"), "w", encoding="utf-8"):
            pass
        watcher.run(state, int(owner))
    with open(os.path.join(state, "done"), "w", encoding="utf-8"):
        pass


def check(state, scratch):
    unavailable = os.path.join(state, "unavailable")
    if os.path.exists(unavailable) or not os.path.exists(os.path.join(state, "ready")):
        reason = "it was not started"
        if os.path.exists(unavailable):
            with open(unavailable, encoding="utf-8") as note:
                reason = note.read().strip()
        if not other_run(state):
            shutil.rmtree(scratch, ignore_errors=True)
        print(f"SKIP: the write watcher could not run ({reason}); it needs root")
        sys.exit(77)
    # The check of a second CTest run that was refused must leave the first run's alone.
    running = other_run(state)
    if running:
        sys.exit(f"FAIL: the write watcher belongs to another CTest run (pid {running}), which is under way")
    with open(os.path.join(state, "stop"), "w", encoding="utf-8"):
        pass
    deadline = time.monotonic() + 30
    while not os.path.exists(os.path.join(state, "done")):
        if time.monotonic() > deadline:
            sys.exit("FAIL: the write watcher did not end within 30 s")
        time.sleep(0.1)
    writers = {}
    overflow = False
    with open(os.path.join(state, "writes"), encoding="utf-8", errors="surrogateescape") as log:
        for line in log:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "overflow":
                overflow = True
            elif len(fields) == 4:
                # The last write of the tests is what a path held when they left it.
                writers[fields[0]] = (f"{fields[1]} ({fields[2]})", fields[3])
    left = []
    for path, (_, identity) in writers.items():
        try:
            if file_identity(os.lstat(path)) == identity:
                left.append(path)
        except OSError:
            pass
    left.sort()
    # A folder made by the tests stands for what they wrote inside it.
    shown = [path for path in left if not any(inside(path, other) and path != other for other in left)]
    if overflow:
        print("note: the watcher's queue overflowed; some writes may not have been seen")
    shutil.rmtree(scratch, ignore_errors=True)
    if shown:
        print("FAIL: written outside the suite's folders and left there:")
        for path in shown:
            print(f"    {path}  by {writers[path][0]}")
        sys.exit(1)
    print(f"PASS: the tests left nothing in {' or '.join(watched_roots())} outside {scratch}")


if __name__ == "__main__":
    commands = {"start": (start, 3), "check": (check, 2), "watch": (watch, 5)}
    if len(sys.argv) < 2 or sys.argv[1] not in commands or len(sys.argv) != 2 + commands[sys.argv[1]][1]:
        sys.exit(__doc__)
    commands[sys.argv[1]][0](*sys.argv[2:])
