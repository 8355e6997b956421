#include "x11_window.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <thread>

#ifdef HUEWRIGHT_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace huewright {
namespace {

// The frame as the platform reports it for a native window.
QMargins FrameOf(QWidget *window)
{
    window->winId();
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

}  // namespace

#ifdef HUEWRIGHT_HAVE_XCB
namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t *Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The atoms this file uses, asked for in one round trip the first time.
struct Atoms {
    xcb_atom_t wmState, skipTaskbar, frameExtents, requestFrameExtents, supportingWmCheck, supported;
};

const Atoms &AtomsOf(xcb_connection_t *c)
{
    static const Atoms atoms = [c] {
        constexpr const char *names[] = {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_FRAME_EXTENTS",
                                         "_NET_REQUEST_FRAME_EXTENTS", "_NET_SUPPORTING_WM_CHECK",
                                         "_NET_SUPPORTED"};
        constexpr std::size_t count = std::size(names);
        xcb_intern_atom_cookie_t cookies[count];
        for (std::size_t i = 0; i < count; ++i)
            cookies[i] = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(names[i])), names[i]);
        xcb_atom_t found[count];
        for (std::size_t i = 0; i < count; ++i) {
            Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
            found[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        return Atoms{found[0], found[1], found[2], found[3], found[4], found[5]};
    }();
    return atoms;
}

xcb_window_t RootOf(xcb_connection_t *c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// Whether a window manager runs that says it answers _NET_REQUEST_FRAME_EXTENTS.
bool WindowManagerTellsFrames(xcb_connection_t *c)
{
    const Atoms &atoms = AtomsOf(c);
    const auto checkCookie = xcb_get_property(c, 0, RootOf(c), atoms.supportingWmCheck, XCB_ATOM_WINDOW, 0, 1);
    const auto supportedCookie = xcb_get_property(c, 0, RootOf(c), atoms.supported, XCB_ATOM_ATOM, 0, 4096);
    Reply<xcb_get_property_reply_t> check(xcb_get_property_reply(c, checkCookie, nullptr));
    Reply<xcb_get_property_reply_t> supported(xcb_get_property_reply(c, supportedCookie, nullptr));
    if (!check || xcb_get_property_value_length(check.get()) != 4)
        return false;
    if (!supported)
        return false;
    const auto *listed = static_cast<const xcb_atom_t *>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / int(sizeof(xcb_atom_t));
    return std::find(listed, listed + count, atoms.requestFrameExtents) != listed + count;
}

bool ReadFrameExtents(xcb_connection_t *c, xcb_window_t window, xcb_atom_t extents, QMargins *frame)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 16)
        return false;
    const auto *v = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    *frame = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));  // left, right, top, bottom
    return true;
}

// The window manager counts in device pixels, the widgets in device-independent ones.
QMargins Unscaled(QMargins frame, const QWidget *window)
{
    const qreal ratio = window->devicePixelRatioF();
    return {qRound(frame.left() / ratio), qRound(frame.top() / ratio), qRound(frame.right() / ratio),
            qRound(frame.bottom() / ratio)};
}

}  // namespace

void RequestWindowManagerFrame(QWidget *window)
{
    xcb_connection_t *c = Connection();
    if (!c || !WindowManagerTellsFrames(c))
        return;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = xcb_window_t(window->winId());
    request.type = AtomsOf(c).requestFrameExtents;
    xcb_send_event(c, 0, RootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(c);
}

QMargins WindowManagerFrame(QWidget *window)
{
    xcb_connection_t *c = Connection();
    if (!c)
        return FrameOf(window);
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t extents = AtomsOf(c).frameExtents;
    QMargins frame;
    if (ReadFrameExtents(c, id, extents, &frame) || !WindowManagerTellsFrames(c))
        return Unscaled(frame, window);
    RequestWindowManagerFrame(window);
    // A window manager answers within a round trip or two; give up after a short while
    // rather than hold up the window.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!ReadFrameExtents(c, id, extents, &frame) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    return Unscaled(frame, window);
}

void SkipTaskbar(QWidget *window)
{
    xcb_connection_t *c = Connection();
    if (!c)
        return;
    // Qt keeps what is already in _NET_WM_STATE when it maps the window.
    const Atoms &atoms = AtomsOf(c);
    xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), atoms.wmState, XCB_ATOM_ATOM, 32, 1,
                        &atoms.skipTaskbar);
    xcb_flush(c);
}

bool CannotOpenX11Display(const char **why)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(c) != 0;
    xcb_disconnect(c);
    if (failed)
        *why = std::getenv("DISPLAY") && *std::getenv("DISPLAY") ? "cannot connect to the X display named in DISPLAY"
                                                                 : "no display (DISPLAY is not set)";
    return failed;
}

#else

void RequestWindowManagerFrame(QWidget *) {}
QMargins WindowManagerFrame(QWidget *window) { return FrameOf(window); }
void SkipTaskbar(QWidget *) {}
bool CannotOpenX11Display(const char **) { return false; }

#endif

}  // namespace huewright
