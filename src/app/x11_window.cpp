#include "window_system.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>

#ifdef HUEWRIGHT_HAVE_XCB
#include "xcb_reply.h"

#include <xcb/xcb.h>
#endif

namespace huewright {
namespace {

// The frame as Qt knows it for a native window: what every platform but X11 reports
// before or while the window is shown.
QMargins FrameFromQt(QWidget *window)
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

// Null where the program does not run on X11.
xcb_connection_t *Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The atoms this file uses, asked for in one round trip the first time.
struct Atoms {
    xcb_atom_t wmState, skipTaskbar, frameExtents, requestFrameExtents;
};

const Atoms &AtomsOf(xcb_connection_t *c)
{
    static const Atoms atoms = [c] {
        constexpr const char *names[] = {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_FRAME_EXTENTS",
                                         "_NET_REQUEST_FRAME_EXTENTS"};
        constexpr std::size_t count = std::size(names);
        xcb_intern_atom_cookie_t cookies[count];
        for (std::size_t i = 0; i < count; ++i)
            cookies[i] = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(names[i])), names[i]);
        xcb_atom_t found[count];
        for (std::size_t i = 0; i < count; ++i) {
            Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
            found[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        return Atoms{found[0], found[1], found[2], found[3]};
    }();
    return atoms;
}

xcb_window_t RootOf(xcb_connection_t *c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The window manager counts in device pixels, the widgets in device-independent ones.
QMargins Unscaled(QMargins frame, const QWidget *window)
{
    const qreal ratio = window->devicePixelRatioF();
    return {qRound(frame.left() / ratio), qRound(frame.top() / ratio), qRound(frame.right() / ratio),
            qRound(frame.bottom() / ratio)};
}

// A client message to the window manager about one of the program's windows: sent to
// the root window, where the window manager reads it (EWMH). Where none runs, nobody
// reads it.
void SendToWindowManager(xcb_connection_t *c, xcb_window_t window, xcb_atom_t type,
                         std::initializer_list<std::uint32_t> data = {})
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(c, 0, RootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

bool HasSkipTaskbar(xcb_connection_t *c, xcb_window_t window)
{
    const Atoms &atoms = AtomsOf(c);
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atoms.wmState, XCB_ATOM_ATOM, 0, 64), nullptr));
    if (!reply)
        return false;
    const auto *states = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(states, states + count, atoms.skipTaskbar) != states + count;
}

// Watches the X events Qt reads for what the window manager does to the program's
// top-level windows (Qt selects property and structure changes on every window it
// creates):
// - a change of _NET_FRAME_EXTENTS calls the window's frame listener;
// - once a window is mapped, it is asked off the task bar again if the window manager
//   has dropped that state. A window manager that was held up while the program ended
//   and started again tidies up after the old window first; the new one has its id,
//   and openbox erases the state the new window set while it was still unmapped.
class WindowWatcher : public QAbstractNativeEventFilter {
public:
    static WindowWatcher &Instance()
    {
        static auto *watcher = [] {
            auto *created = new WindowWatcher;
            qGuiApp->installNativeEventFilter(created);
            return created;
        }();
        return *watcher;
    }

    void KeepOffTaskbar(QWidget *window) { EntryOf(window).offTaskbar = true; }
    void OnFrameChanged(QWidget *window, std::function<void()> changed)
    {
        EntryOf(window).frameChanged = std::move(changed);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        xcb_connection_t *c = Connection();
        if (!c)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7F) {
        case XCB_PROPERTY_NOTIFY: {
            const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
            const Entry *entry = Watched(property->window);
            if (entry && entry->frameChanged && property->atom == AtomsOf(c).frameExtents)
                entry->frameChanged();
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto *map = static_cast<const xcb_map_notify_event_t *>(message);
            const Entry *entry = Watched(map->window);
            if (entry && entry->offTaskbar && !HasSkipTaskbar(c, map->window))
                SendToWindowManager(c, map->window, AtomsOf(c).wmState,
                                    {kAddState, AtomsOf(c).skipTaskbar, 0, kFromApplication});
            break;
        }
        default:
            break;
        }
        return false;  // Qt reads its own windows' events too
    }

private:
    // _NET_WM_STATE's "add" action, and the source that says a program asks, not a pager.
    static constexpr std::uint32_t kAddState = 1;
    static constexpr std::uint32_t kFromApplication = 1;

    struct Entry {
        QPointer<QWidget> window;
        bool offTaskbar = false;
        std::function<void()> frameChanged;
    };

    Entry &EntryOf(QWidget *window)
    {
        const auto id = xcb_window_t(window->winId());
        auto found = watched_.find(id);
        if (found == watched_.end()) {
            found = watched_.insert(id, Entry{window, false, {}});
            QObject::connect(window, &QObject::destroyed, qGuiApp, [this, id] { watched_.remove(id); });
        }
        return *found;
    }

    const Entry *Watched(xcb_window_t id) const
    {
        const auto found = watched_.constFind(id);
        return found != watched_.constEnd() && found->window ? &*found : nullptr;
    }

    QHash<xcb_window_t, Entry> watched_;
};

}  // namespace

void PrepareTopLevel(QWidget *window)
{
    xcb_connection_t *c = Connection();
    if (!c)
        return;
    const Atoms &atoms = AtomsOf(c);
    const auto id = xcb_window_t(window->winId());
    // Qt keeps what is already in _NET_WM_STATE when it maps the window.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, atoms.wmState, XCB_ATOM_ATOM, 32, 1, &atoms.skipTaskbar);
    WindowWatcher::Instance().KeepOffTaskbar(window);
    // A window manager that offers _NET_REQUEST_FRAME_EXTENTS answers by setting
    // _NET_FRAME_EXTENTS on the window.
    SendToWindowManager(c, id, atoms.requestFrameExtents);
}

QMargins KnownFrame(QWidget *window)
{
    xcb_connection_t *c = Connection();
    if (!c)
        return FrameFromQt(window);
    const auto id = xcb_window_t(window->winId());
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, AtomsOf(c).frameExtents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 16)
        return {};
    const auto *v = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return Unscaled(QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3])), window);  // left, right, top, bottom
}

QPoint ClientTopLeft(QWidget *window)
{
    xcb_connection_t *c = Connection();
    if (!c)
        return window->geometry().topLeft();
    Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window->winId()), RootOf(c), 0, 0), nullptr));
    if (!reply)
        return window->geometry().topLeft();
    const qreal ratio = window->devicePixelRatioF();
    return {qRound(reply->dst_x / ratio), qRound(reply->dst_y / ratio)};
}

void PlaceClientArea(QWidget *window, const QRect &clientArea)
{
    window->setGeometry(clientArea);
    xcb_connection_t *c = Connection();
    if (!c)
        return;
    // The request Qt makes for a window whose gravity is static (a client position),
    // sent whatever Qt's record says; given it twice, a window manager moves it once.
    const qreal ratio = window->devicePixelRatioF();
    const auto device = [ratio](int pixels) { return std::uint32_t(qRound(pixels * ratio)); };
    const std::uint32_t area[] = {device(clientArea.x()), device(clientArea.y()), device(clientArea.width()),
                                  device(clientArea.height())};
    xcb_configure_window(c, xcb_window_t(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         area);
    xcb_flush(c);
}

void OnFrameChanged(QWidget *window, std::function<void()> changed)
{
    if (Connection())
        WindowWatcher::Instance().OnFrameChanged(window, std::move(changed));
}

#else

void PrepareTopLevel(QWidget *) {}
QMargins KnownFrame(QWidget *window) { return FrameFromQt(window); }
QPoint ClientTopLeft(QWidget *window) { return window->geometry().topLeft(); }
void PlaceClientArea(QWidget *window, const QRect &clientArea) { window->setGeometry(clientArea); }
void OnFrameChanged(QWidget *, std::function<void()>) {}

#endif

}  // namespace huewright
