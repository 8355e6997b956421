// One start-up measurement for bench/startup.sh:
//
//   huewright_startup_probe PROGRAM [ARGUMENTS...]
//
// starts PROGRAM on $DISPLAY and prints "MAPPED_MS PAINTED_MS PEAK_KB EXEC_AT_MS": the
// time from just before its exec until the X server maps its top-level window, and until
// the program first draws into that window once mapped, its peak resident memory, and
// the monotonic clock just before the exec, against which marks the program takes of
// the same clock line up.
//
// The program is watched from outside, so it needs no hook of its own: its top-level
// window is the one mapped that carries its process id in _NET_WM_PID, and "painted"
// is the first DAMAGE report on that window after the map. Qt creates its windows
// without a background, so the server paints nothing into them itself; the first
// damage is the program's own first frame. The program is killed right after it, and
// the peak resident memory is the kernel's high-water mark for the process then.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill(), which <csignal> need not declare
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>

namespace {

constexpr int kTimeoutMs = 30000;

double NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

[[noreturn]] void Die(const char *why)
{
    std::fprintf(stderr, "huewright_startup_probe: %s\n", why);
    std::exit(1);
}

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> Owned(Reply *reply)
{
    return {reply, &std::free};
}

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool BelongsTo(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pidAtom, pid_t pid)
{
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    return reply && xcb_get_property_value_length(reply.get()) == 4 &&
           *static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get())) == static_cast<std::uint32_t>(pid);
}

// Forks and execs the program; *execMs receives the child's clock just before execvp.
pid_t Start(char **argv, volatile double *execMs)
{
    const pid_t pid = fork();
    if (pid < 0)
        Die("fork failed");
    if (pid == 0) {
        *execMs = NowMs();
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return pid;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        Die("cannot connect to the X server named by DISPLAY");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto damage = Owned(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
    if (!damage)
        Die("the X server has no DAMAGE extension");
    const std::uint8_t damageNotify =
        xcb_get_extension_data(connection, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;
    const xcb_atom_t pidAtom = Atom(connection, "_NET_WM_PID");

    // Hear of every top-level window created from now on, and be sure the server has
    // taken that in before the program starts.
    const std::uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootMask);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    auto *execMs = static_cast<volatile double *>(
        mmap(nullptr, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (execMs == MAP_FAILED)
        Die("mmap failed");
    const pid_t pid = Start(argv + 1, execMs);

    std::set<xcb_window_t> watched;  // top-levels with a damage object; the program's among them
    xcb_window_t window = XCB_NONE;  // the program's, once mapped
    double mappedMs = 0;
    double paintedMs = 0;
    const double deadline = NowMs() + kTimeoutMs;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (paintedMs == 0) {
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            if (xcb_connection_has_error(connection))
                Die("lost the X server");
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                Die("the program ended before its window was painted");
            if (NowMs() > deadline) {
                kill(pid, SIGKILL);
                Die("no painted window within 30 s");
            }
            poll(&fd, 1, 100);
            continue;
        }
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (created->parent == root && !created->override_redirect) {
                const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(connection, created->window, XCB_CW_EVENT_MASK, &mask);
                xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(connection);
                watched.insert(created->window);
            }
        } else if (type == XCB_MAP_NOTIFY && window == XCB_NONE) {
            const auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (watched.count(mapped->window) && BelongsTo(connection, mapped->window, pidAtom, pid)) {
                mappedMs = NowMs();
                window = mapped->window;
            }
        } else if (type == damageNotify && window != XCB_NONE) {
            if (reinterpret_cast<xcb_damage_notify_event_t *>(event)->drawable == window)
                paintedMs = NowMs();
        }
        std::free(event);
    }

    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::printf("%.2f %.2f %ld %.3f\n", mappedMs - *execMs, paintedMs - *execMs, usage.ru_maxrss, *execMs);
    xcb_disconnect(connection);
    return 0;
}
