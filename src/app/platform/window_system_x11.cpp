#include "window_system.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>

#include "xcb_reply.h"

#include <xcb/xcb.h>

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

// Null where the program does not run on X11.
xcb_connection_t *Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The atoms this file uses, asked for in one round trip the first time.
struct Atoms {
    xcb_atom_t netWmState, skipTaskbar, hidden, maximisedVert, maximisedHorz, frameExtents, requestFrameExtents,
        wmState, netSupported, clientList;
};

const Atoms &AtomsOf(xcb_connection_t *c)
{
    static const Atoms atoms = [c] {
        constexpr const char *names[] = {"_NET_WM_STATE",
                                         "_NET_WM_STATE_SKIP_TASKBAR",
                                         "_NET_WM_STATE_HIDDEN",
                                         "_NET_WM_STATE_MAXIMIZED_VERT",
                                         "_NET_WM_STATE_MAXIMIZED_HORZ",
                                         "_NET_FRAME_EXTENTS",
                                         "_NET_REQUEST_FRAME_EXTENTS",
                                         "WM_STATE",
                                         "_NET_SUPPORTED",
                                         "_NET_CLIENT_LIST"};
        constexpr std::size_t count = std::size(names);
        xcb_intern_atom_cookie_t cookies[count];
        for (std::size_t i = 0; i < count; ++i)
            cookies[i] = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(names[i])), names[i]);
        xcb_atom_t found[count];
        for (std::size_t i = 0; i < count; ++i) {
            Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
            found[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        return Atoms{found[0], found[1], found[2], found[3], found[4],
                     found[5], found[6], found[7], found[8], found[9]};
    }();
    return atoms;
}

xcb_window_t RootOf(xcb_connection_t *c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// A place in the window's device-independent pixels in device pixels, and back: as Qt
// scales them, from the top left corner of the screen, which it leaves unscaled.
QPoint ToDevice(QPoint place, const QWidget *window)
{
    const QPoint origin = window->screen()->geometry().topLeft();
    return origin + (place - origin) * window->devicePixelRatioF();
}
QPoint FromDevice(QPoint place, const QWidget *window)
{
    const QPoint origin = window->screen()->geometry().topLeft();
    return origin + (place - origin) / window->devicePixelRatioF();
}

// A client message to the window manager about one of the program's windows: sent to
// the root window, where the window manager reads it (EWMH). Where none runs, nobody
// reads it.
unsigned int SendToWindowManager(xcb_connection_t *c, xcb_window_t window, xcb_atom_t type,
                                 std::initializer_list<std::uint32_t> data = {})
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    const xcb_void_cookie_t sent =
        xcb_send_event(c, 0, RootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    return sent.sequence;
}

// Whether the window manager running now offers the EWMH feature (_NET_SUPPORTED).
bool Offers(xcb_connection_t *c, xcb_atom_t feature)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, RootOf(c), AtomsOf(c).netSupported, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

// What the window manager has set of a window's state: ICCCM's WM_STATE and the EWMH
// states this file follows.
struct WindowState {
    bool iconic = false;  // WM_STATE IconicState: minimised
    bool normal = false;  // WM_STATE NormalState: managed and shown
    bool skipTaskbar = false, hidden = false, maximised = false;
};

WindowState StateOf(xcb_connection_t *c, xcb_window_t window)
{
    const Atoms &atoms = AtomsOf(c);
    const auto wmCookie = xcb_get_property(c, 0, window, atoms.wmState, atoms.wmState, 0, 1);
    const auto netCookie = xcb_get_property(c, 0, window, atoms.netWmState, XCB_ATOM_ATOM, 0, 64);
    WindowState state;
    Reply<xcb_get_property_reply_t> wm(xcb_get_property_reply(c, wmCookie, nullptr));
    if (wm && xcb_get_property_value_length(wm.get()) >= 4) {
        const std::uint32_t value = *static_cast<const std::uint32_t *>(xcb_get_property_value(wm.get()));
        constexpr std::uint32_t kNormalState = 1, kIconicState = 3;  // ICCCM 4.1.3.1
        state.normal = value == kNormalState;
        state.iconic = value == kIconicState;
    }
    Reply<xcb_get_property_reply_t> net(xcb_get_property_reply(c, netCookie, nullptr));
    if (net) {
        const auto *states = static_cast<const xcb_atom_t *>(xcb_get_property_value(net.get()));
        const int count = xcb_get_property_value_length(net.get()) / int(sizeof(xcb_atom_t));
        for (const xcb_atom_t *s = states; s != states + count; ++s) {
            state.skipTaskbar |= *s == atoms.skipTaskbar;
            state.hidden |= *s == atoms.hidden;
            state.maximised |= *s == atoms.maximisedVert || *s == atoms.maximisedHorz;
        }
    }
    return state;
}

xcb_window_t FrameWindowOf(xcb_connection_t *c, xcb_window_t window);

// Whether an event that carries the given sequence number was made before the X server
// dealt with the request of that number (events carry the low 16 bits of the number of
// the last request dealt with).
bool MadeBefore(unsigned int eventSequence, unsigned int request)
{
    return std::int16_t(std::uint16_t(eventSequence - std::uint16_t(request))) < 0;
}

// Watches the X events Qt reads for what the window manager does to the program's
// top-level windows (Qt selects property and structure changes on every window it
// creates). Each piece stays for as long as its condition holds:
// - a change of _NET_FRAME_EXTENTS, and the window framed, moved, mapped or exposed,
//   go to the window's report listener: for as long as Qt takes a change of
//   _NET_FRAME_EXTENTS in without telling any widget of it (Qt 6.4 does);
// - a window kept off the task bar is asked onto it while minimised (WM_STATE iconic
//   or _NET_WM_STATE_HIDDEN): a window manager that offers minimising whatever the
//   window asks (openbox among them) would otherwise leave the user nothing to click
//   to get it back. Once it is shown again, or mapped, it is asked off the task bar
//   again if the window manager has dropped that state: a window manager that was
//   held up while the program ended and started again tidies up after the old window
//   first; the new one has its id, and openbox erases the state the new window set
//   while it was still unmapped. Both for as long as a window manager the program
//   supports offers minimising to a window whose hints ask for none, or drops the
//   state of a window not yet mapped. Once the window manager has taken a minimised
//   window onto the task bar, the task bars are made to read the window list again:
//   tint2 and lxpanel take a window on when its state changes only while it is on the
//   screen, which a minimised window is not, and otherwise only when the window list
//   changes (another window opens). For as long as those task bars do so;
// - a window that a window manager maximised all the same (fluxbox, evilwm) is asked
//   back to normal, at its size and at its home (the place the program chose for it,
//   not a correction on the way there, which may have been reckoned from a place the
//   window manager was moving the window to), and its report listener is told: for as
//   long as a supported window manager maximises a window of fixed size;
// - the moves of the window's frame (its ancestor below the root) are followed as the
//   X server reports them, in order and from before the window is framed (the root
//   window's children are watched): whether the window reached the place the program
//   asked for before someone else moved it is known from them (PlaceClientArea). For
//   as long as a supported window manager (KWin) tells the client of such a move late
//   or not at all, where ICCCM asks for a synthetic ConfigureNotify.
class WindowWatcher : public QAbstractNativeEventFilter {
public:
    static WindowWatcher &Instance()
    {
        static auto *watcher = [] {
            auto *created = new WindowWatcher;
            // Every move reported is needed, in order: Qt would drop a ConfigureNotify
            // when a later one reported to the same window (for the root window's
            // children: the root) is already waiting, as it is in a busy program.
            QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
            created->WatchTopLevels(Connection());
            qGuiApp->installNativeEventFilter(created);
            return created;
        }();
        return *watcher;
    }

    void KeepOffTaskbar(QWidget *window) { EntryOf(window).offTaskbar = true; }
    void OnReport(QWidget *window, std::function<void(WindowReport)> reported)
    {
        EntryOf(window).reported = std::move(reported);
    }
    // The client area was placed by the X request numbered placedAt.
    void Placed(QWidget *window, QPoint home, QSize size, unsigned int placedAt)
    {
        Entry &entry = EntryOf(window);
        entry.home = home;
        entry.size = size;
        entry.placedAt = placedAt;
        entry.reportedSince.clear();
        if (entry.reportedPlace)
            entry.reportedSince.append(*entry.reportedPlace);
    }
    // The frame's places are kept, and the client's place inside the frame is taken
    // as it is now, when the window is judged: a window manager building a frame may
    // not yet have put the client at its place inside it when the frame was reported.
    bool ReportedAt(xcb_connection_t *c, QWidget *window, QPoint clientTopLeft) const
    {
        const auto id = xcb_window_t(window->winId());
        const Entry *entry = Watched(id);
        if (!entry || entry->frame == XCB_WINDOW_NONE || entry->frame == id || entry->reportedSince.isEmpty())
            return false;
        const auto whereCookie = xcb_translate_coordinates(c, id, entry->frame, 0, 0);
        const auto frameCookie = xcb_get_geometry(c, entry->frame);
        Reply<xcb_translate_coordinates_reply_t> where(xcb_translate_coordinates_reply(c, whereCookie, nullptr));
        Reply<xcb_get_geometry_reply_t> frame(xcb_get_geometry_reply(c, frameCookie, nullptr));
        if (!where || !frame)
            return false;
        const QPoint inside(frame->border_width + where->dst_x, frame->border_width + where->dst_y);
        return entry->reportedSince.contains(clientTopLeft - inside);
    }
    // Whether the window's frame, as the window manager has framed it now, is elsewhere
    // than its reports read so far have it, or has been made in reports not yet read.
    // Only while the reports still come: where the root window's selection was lost
    // (another part of the program set its own), it is made again, and the frames'
    // places are taken as they are now.
    bool FrameMovedUnread(xcb_connection_t *c, QWidget *window)
    {
        if (!watchingTopLevels_)
            return false;
        const auto id = xcb_window_t(window->winId());
        if (!Watched(id))
            return false;
        const xcb_window_t frame = FrameWindowOf(c, id);
        if (frame == id)
            return false;
        Reply<xcb_get_geometry_reply_t> now(xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr));
        if (!now)
            return false;
        const QPoint corner(now->x, now->y);
        if (!SelectsTopLevels(c)) {
            WatchTopLevels(c);
            topLevels_.insert(frame, {corner, 0});
            return false;
        }
        const auto known = topLevels_.constFind(frame);
        // A window is framed once it asks to be mapped, after the program began to
        // watch: a frame not kept is one whose making is still unread, unless no more
        // were kept or it was there before (a virtual root that holds every window).
        if (known == topLevels_.constEnd())
            return topLevels_.size() < kMostTopLevels && !TopLevelsBefore(c).contains(frame);
        return known->corner != corner;
    }

    // Asks the window manager for an answer that comes only once it has dealt with
    // every request the program made before: where it offers
    // _NET_REQUEST_FRAME_EXTENTS, its setting of _NET_FRAME_EXTENTS in reply (some,
    // fluxbox among them, also send ConfigureNotify events made for earlier requests
    // meanwhile); elsewhere the next ConfigureNotify.
    void AskForAnswer(xcb_connection_t *c, QWidget *window)
    {
        Entry &entry = EntryOf(window);
        const Atoms &atoms = AtomsOf(c);
        entry.answeredByFrameExtents = Offers(c, atoms.requestFrameExtents);
        if (entry.answeredByFrameExtents) {
            entry.askedAt = SendToWindowManager(c, xcb_window_t(window->winId()), atoms.requestFrameExtents);
        } else {
            // A request of no consequence marks the point.
            entry.askedAt = xcb_get_input_focus(c).sequence;
            xcb_discard_reply(c, entry.askedAt);
        }
        xcb_flush(c);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        xcb_connection_t *c = Connection();
        if (!c)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (FromTopLevels(c, event) || IsRootRequest(c, event))
            return true;  // selected here, not by Qt
        switch (event->response_type & 0x7F) {
        case XCB_PROPERTY_NOTIFY: {
            const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
            const Atoms &atoms = AtomsOf(c);
            if (property->atom == atoms.frameExtents)
                Report(property->window,
                       Answers(property->window, event, true) ? WindowReport::Answer : WindowReport::Frame);
            else if (property->atom == atoms.wmState || property->atom == atoms.netWmState)
                FollowState(c, property->window, false);
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto *map = static_cast<const xcb_map_notify_event_t *>(message);
            FollowState(c, map->window, true);
            Report(map->window, WindowReport::Shown);
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto id = static_cast<const xcb_reparent_notify_event_t *>(message)->window;
            WatchFrame(c, id);
            Report(id, WindowReport::Shown);
            break;
        }
        case XCB_EXPOSE: {
            // The first exposure once the window manager has mapped the frame too: the
            // window may be on the screen only now. Reported once per series.
            const auto *expose = static_cast<const xcb_expose_event_t *>(message);
            if (expose->count == 0)
                Report(expose->window, WindowReport::Shown);
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto *configure = static_cast<const xcb_configure_notify_event_t *>(message);
            if (Answers(configure->window, event, false))
                Report(configure->window, WindowReport::Answer);
            break;
        }
        default:
            break;
        }
        return false;  // Qt reads its own windows' events too
    }

private:
    // _NET_WM_STATE's actions, and the source that says a program asks, not a pager.
    static constexpr std::uint32_t kRemoveState = 0;
    static constexpr std::uint32_t kAddState = 1;
    static constexpr std::uint32_t kFromApplication = 1;

    struct Entry {
        QPointer<QWidget> window;
        bool offTaskbar = false;
        std::function<void(WindowReport)> reported;
        QPoint home;                           // where the program last chose to have the client area
        QSize size;                            // and at which size (none while it has not)
        unsigned int askedAt = 0;              // the latest AskForAnswer, by its X request's number
        bool answeredByFrameExtents = false;   // and how it is answered
        bool unmaximising = false;             // asked back from maximised, not yet there
        bool askedOntoTaskbar = false;         // minimised, asked onto the task bar, not yet there
        xcb_window_t frame = XCB_WINDOW_NONE;  // its ancestor below the root, where framed
        unsigned int placedAt = 0;             // the latest PlaceClientArea, by its X request's number
        std::optional<QPoint> reportedPlace;   // its frame's place, as the frame's moves report it
        QList<QPoint> reportedSince;           // where that was when that request was dealt with, and since
    };

    // Makes the task bars read the window manager's list of windows, and each window's
    // state, again: by a change of the list that leaves it as it is (nothing appended).
    static void RereadWindowList(xcb_connection_t *c)
    {
        const Atoms &atoms = AtomsOf(c);
        if (!Offers(c, atoms.clientList))
            return;
        xcb_change_property(c, XCB_PROP_MODE_APPEND, RootOf(c), atoms.clientList, XCB_ATOM_WINDOW, 32, 0, nullptr);
        xcb_flush(c);
    }

    // Whether the event, a change of _NET_FRAME_EXTENTS or a ConfigureNotify (real, or
    // sent by the window manager: ICCCM 4.1.5), answers the latest AskForAnswer: the X
    // server made it after that request.
    bool Answers(xcb_window_t id, const xcb_generic_event_t *event, bool frameExtents) const
    {
        const Entry *entry = Watched(id);
        return entry && entry->answeredByFrameExtents == frameExtents && !MadeBefore(event->sequence, entry->askedAt);
    }

    // Selects what happens to the root window's children (the frames around the
    // windows), as the X server reports it, where Qt has not: from before the window
    // manager frames a window, so that its frame's every move is known in order.
    void WatchTopLevels(xcb_connection_t *c)
    {
        if (!c)
            return;
        Reply<xcb_get_window_attributes_reply_t> root(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, RootOf(c)), nullptr));
        if (!root || (!watchingTopLevels_ && (root->your_event_mask & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY)))
            return;  // Qt's own selection: its events are Qt's
        const std::uint32_t mask = root->your_event_mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, RootOf(c), XCB_CW_EVENT_MASK, &mask);
        // What is there as the watching begins, read only once it is needed.
        if (!watchingTopLevels_) {
            topLevelsBefore_ = xcb_query_tree(c, RootOf(c));
            for (const char *name : kRootRequests)
                rootRequestsAsked_.append(xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name));
        }
        xcb_flush(c);
        watchingTopLevels_ = true;
    }

    // The requests that programs (this one among them) send to the root window for the
    // window manager, which the selection above brings to this program as well: Qt,
    // which never got them before, would warn of each one on stderr.
    static constexpr const char *kRootRequests[] = {"_NET_REQUEST_FRAME_EXTENTS",
                                                    "_NET_WM_STATE",
                                                    "_NET_ACTIVE_WINDOW",
                                                    "_NET_CLOSE_WINDOW",
                                                    "_NET_MOVERESIZE_WINDOW",
                                                    "_NET_WM_MOVERESIZE",
                                                    "_NET_RESTACK_WINDOW",
                                                    "_NET_WM_DESKTOP",
                                                    "_NET_CURRENT_DESKTOP",
                                                    "_NET_NUMBER_OF_DESKTOPS",
                                                    "_NET_DESKTOP_GEOMETRY",
                                                    "_NET_DESKTOP_VIEWPORT",
                                                    "_NET_SHOWING_DESKTOP",
                                                    "_NET_WM_FULLSCREEN_MONITORS",
                                                    "WM_CHANGE_STATE",
                                                    "_KDE_WM_CHANGE_STATE"};

    // Their atoms are asked for as the watching begins and read at the first message.
    bool IsRootRequest(xcb_connection_t *c, const xcb_generic_event_t *event)
    {
        if (!watchingTopLevels_ || (event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        for (const xcb_intern_atom_cookie_t cookie : std::as_const(rootRequestsAsked_)) {
            Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
            if (reply && reply->atom != XCB_ATOM_NONE)
                rootRequests_.insert(reply->atom);
        }
        rootRequestsAsked_.clear();
        return rootRequests_.contains(reinterpret_cast<const xcb_client_message_event_t *>(event)->type);
    }

    // The root window's children when the program began to watch them.
    const QSet<xcb_window_t> &TopLevelsBefore(xcb_connection_t *c)
    {
        if (topLevelsBefore_) {
            Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, *topLevelsBefore_, nullptr));
            topLevelsBefore_.reset();
            if (tree) {
                const xcb_window_t *children = xcb_query_tree_children(tree.get());
                topLevelsBeforeRead_ =
                    QSet<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
            }
        }
        return topLevelsBeforeRead_;
    }

    bool SelectsTopLevels(xcb_connection_t *c) const
    {
        Reply<xcb_get_window_attributes_reply_t> root(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, RootOf(c)), nullptr));
        return root && (root->your_event_mask & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    }

    // Whether the event reports on a child of the root window by that selection; Qt,
    // which did not ask, sees none of them. The places of the root window's children
    // are kept, so that a frame's place is known from the moment the X server made it.
    bool FromTopLevels(xcb_connection_t *c, const xcb_generic_event_t *event)
    {
        if (!watchingTopLevels_)
            return false;
        const xcb_window_t root = RootOf(c);
        switch (event->response_type & 0x7F) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto *configure = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
            if (configure->event != root || configure->window == root)
                return false;
            if (!(event->response_type & 0x80))  // the X server's own, not a program's
                NoteTopLevel(configure->window, QPoint(configure->x, configure->y), event->sequence);
            return true;
        }
        case XCB_CREATE_NOTIFY: {
            const auto *create = reinterpret_cast<const xcb_create_notify_event_t *>(event);
            if (create->parent != root)
                return false;
            NoteTopLevel(create->window, QPoint(create->x, create->y), event->sequence);
            return true;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto *destroy = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
            if (!IsAboutChild(c, destroy))
                return false;
            topLevels_.remove(destroy->window);
            return true;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto *reparent = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
            if (!IsAboutChild(c, reparent))
                return false;
            if (reparent->parent == root) {
                NoteTopLevel(reparent->window, QPoint(reparent->x, reparent->y), event->sequence);
                return true;
            }
            // Put into another window: a window manager may build a frame from the
            // inside out (the client in a wrapper, the wrapper in the frame).
            topLevels_.remove(reparent->window);
            for (auto found = watched_.begin(); found != watched_.end(); ++found) {
                if (found->window && found->frame == reparent->window)
                    WatchFrame(c, found.key());
            }
            return true;
        }
        case XCB_MAP_NOTIFY:
            return IsAboutChild(c, reinterpret_cast<const xcb_map_notify_event_t *>(event));
        case XCB_UNMAP_NOTIFY:
            return IsAboutChild(c, reinterpret_cast<const xcb_unmap_notify_event_t *>(event));
        case XCB_GRAVITY_NOTIFY:
            return IsAboutChild(c, reinterpret_cast<const xcb_gravity_notify_event_t *>(event));
        case XCB_CIRCULATE_NOTIFY:
            return IsAboutChild(c, reinterpret_cast<const xcb_circulate_notify_event_t *>(event));
        default:
            return false;
        }
    }
    template <typename Event>
    static bool IsAboutChild(xcb_connection_t *c, const Event *event)
    {
        return event->event == RootOf(c) && event->window != RootOf(c);
    }
    // A top-level window's place (the outer corner of its border), and the number of
    // the last X request the X server had dealt with when it reported the place.
    struct TopLevelPlace {
        QPoint corner;
        unsigned int sequence = 0;
    };
    // As many top-level windows as any desktop has: past that (another program making
    // windows without end) new ones are not kept, and a frame among them is followed
    // only from its next move.
    static constexpr qsizetype kMostTopLevels = 4096;
    // The places a window was reported at since its latest placement: the latest ones.
    static constexpr qsizetype kMostPlacesKept = 16;

    void NoteTopLevel(xcb_window_t window, QPoint corner, unsigned int sequence)
    {
        if (topLevels_.contains(window) || topLevels_.size() < kMostTopLevels)
            topLevels_.insert(window, {corner, sequence});
        QList<xcb_window_t> moved;
        for (auto found = watched_.begin(); found != watched_.end(); ++found) {
            if (found->window && found->frame == window) {
                FollowFrame(*found, {corner, sequence});
                moved.append(found.key());
            }
        }
        for (const xcb_window_t id : moved)
            Report(id, WindowReport::Moved);
    }

    // Notes the window's frame, as the window manager has framed it now.
    void WatchFrame(xcb_connection_t *c, xcb_window_t id)
    {
        Entry *entry = Watched(id);
        if (!entry)
            return;
        entry->frame = FrameWindowOf(c, id);
        const auto known = topLevels_.constFind(entry->frame);
        if (entry->frame != id && known != topLevels_.constEnd())
            FollowFrame(*entry, *known);
    }

    // Follows the window's place as its frame's place reports it: where it was when the
    // X server dealt with the latest placement, and where it has been since.
    static void FollowFrame(Entry &entry, TopLevelPlace frame)
    {
        const QPoint place = frame.corner;
        entry.reportedPlace = place;
        if (MadeBefore(frame.sequence, entry.placedAt)) {
            entry.reportedSince = {place};  // where it was when asked
        } else {
            if (entry.reportedSince.size() == kMostPlacesKept)
                entry.reportedSince.removeFirst();
            entry.reportedSince.append(place);
        }
    }

    void Report(xcb_window_t id, WindowReport report) const
    {
        const Entry *entry = Watched(id);
        if (entry && entry->reported)
            entry->reported(report);
    }

    // Follows a change of the window manager's state of a window kept off the task bar.
    // Mapped, a window is shown whatever its WM_STATE says yet.
    void FollowState(xcb_connection_t *c, xcb_window_t id, bool mapped)
    {
        Entry *entry = Watched(id);
        if (!entry || !entry->offTaskbar)
            return;
        const Atoms &atoms = AtomsOf(c);
        const WindowState state = StateOf(c, id);
        const bool minimised = state.hidden || (state.iconic && !mapped);
        if (minimised && state.skipTaskbar) {
            SendToWindowManager(c, id, atoms.netWmState, {kRemoveState, atoms.skipTaskbar, 0, kFromApplication});
            entry->askedOntoTaskbar = true;
        } else if (minimised && entry->askedOntoTaskbar) {
            entry->askedOntoTaskbar = false;
            RereadWindowList(c);
        } else if (!minimised && (mapped || state.normal) && !state.skipTaskbar)
            SendToWindowManager(c, id, atoms.netWmState, {kAddState, atoms.skipTaskbar, 0, kFromApplication});
        // Put back only once no longer maximised: a window manager may take a move of a
        // maximised window as one from where it has it then.
        if (state.maximised && !entry->size.isEmpty()) {
            SendToWindowManager(c, id, atoms.netWmState,
                                {kRemoveState, atoms.maximisedVert, atoms.maximisedHorz, kFromApplication});
            entry->unmaximising = true;
            Report(id, WindowReport::Maximised);
        } else if (entry->unmaximising && !state.maximised) {
            entry->unmaximising = false;
            PlaceClientArea(entry->window, entry->home, entry->size, entry->home);
        }
    }

    Entry &EntryOf(QWidget *window)
    {
        const auto id = xcb_window_t(window->winId());
        auto found = watched_.find(id);
        if (found == watched_.end()) {
            Entry entry;
            entry.window = window;
            found = watched_.insert(id, entry);
            QObject::connect(window, &QObject::destroyed, qGuiApp, [this, id] { watched_.remove(id); });
        }
        return *found;
    }

    const Entry *Watched(xcb_window_t id) const
    {
        const auto found = watched_.constFind(id);
        return found != watched_.constEnd() && found->window ? &*found : nullptr;
    }
    Entry *Watched(xcb_window_t id)
    {
        const auto found = watched_.find(id);
        return found != watched_.end() && found->window ? &*found : nullptr;
    }

    QHash<xcb_window_t, Entry> watched_;
    bool watchingTopLevels_ = false;
    QHash<xcb_window_t, TopLevelPlace> topLevels_;
    std::optional<xcb_query_tree_cookie_t> topLevelsBefore_;
    QSet<xcb_window_t> topLevelsBeforeRead_;
    QList<xcb_intern_atom_cookie_t> rootRequestsAsked_;
    QSet<xcb_atom_t> rootRequests_;
};

// The window that frames a client: its ancestor just below the root window (the client
// itself where no window manager has reparented it).
xcb_window_t FrameWindowOf(xcb_connection_t *c, xcb_window_t window)
{
    for (;;) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            return window;
        window = tree->parent;
    }
}

// The frame a window manager has put the window in, read from the X server: the frame
// window's outer box (its border included) around the client's. Empty while the window
// is not framed and shown: a window manager may still be building the frame until it
// shows it. Needed for as long as a supported window manager sets no
// _NET_FRAME_EXTENTS (twm).
QMargins FrameFromServer(xcb_connection_t *c, xcb_window_t id)
{
    const xcb_window_t frame = FrameWindowOf(c, id);
    if (frame == id)
        return {};
    Reply<xcb_get_window_attributes_reply_t> shown(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    if (!shown || shown->map_state != XCB_MAP_STATE_VIEWABLE)
        return {};
    const auto clientCookie = xcb_get_geometry(c, id);
    const auto frameCookie = xcb_get_geometry(c, frame);
    const auto whereCookie = xcb_translate_coordinates(c, id, frame, 0, 0);
    Reply<xcb_get_geometry_reply_t> client(xcb_get_geometry_reply(c, clientCookie, nullptr));
    Reply<xcb_get_geometry_reply_t> outer(xcb_get_geometry_reply(c, frameCookie, nullptr));
    Reply<xcb_translate_coordinates_reply_t> where(xcb_translate_coordinates_reply(c, whereCookie, nullptr));
    if (!client || !outer || !where)
        return {};
    // Inside the frame window's border, where the client's own border begins.
    const int left = outer->border_width + where->dst_x - client->border_width;
    const int top = outer->border_width + where->dst_y - client->border_width;
    const int right = outer->width + 2 * outer->border_width - left - client->width - 2 * client->border_width;
    const int bottom = outer->height + 2 * outer->border_width - top - client->height - 2 * client->border_width;
    // A frame window that does not yet hold the whole client is still being built
    // (KWin makes it one pixel wide first).
    if (left < 0 || top < 0 || right < 0 || bottom < 0)
        return {};
    return {left, top, right, bottom};
}

// Whether no window manager has taken the window on: it is unmapped, and no frame holds
// it. Where a window manager runs, the window then waits for the answer to a map
// request that may never come.
bool TakenOnByNoOne(xcb_connection_t *c, xcb_window_t id)
{
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_UNMAPPED && FrameWindowOf(c, id) == id;
}

// A window manager can take no notice of a request to map a window: openbox drops those
// that come while it is still starting, after it has announced itself, and the window
// would then never appear. A window that is still shown to Qt but taken on by no one
// 1, 3 and 7 s after it was shown is asked to be mapped again; a window manager that was
// only slow takes the second request for the window it is taking on. For as long as a
// supported window manager drops map requests while it starts (openbox 3.6 does).
constexpr int kMapAgainAttempts = 3;
constexpr int kMapAgainFirstMs = 1000;

void MapAgainIfIgnored(QWidget *window, int attempt)
{
    QTimer::singleShot(kMapAgainFirstMs << attempt, window, [window, attempt] {
        xcb_connection_t *c = Connection();
        if (!c || !window->isVisible() || window->isMinimized())
            return;
        const auto id = xcb_window_t(window->winId());
        if (!TakenOnByNoOne(c, id))
            return;
        xcb_map_window(c, id);
        xcb_flush(c);
        if (attempt + 1 < kMapAgainAttempts)
            MapAgainIfIgnored(window, attempt + 1);
    });
}

}  // namespace

void PrepareTopLevel(QWidget *window)
{
    xcb_connection_t *c = Connection();
    if (!c)
        return;
    const Atoms &atoms = AtomsOf(c);
    const auto id = xcb_window_t(window->winId());
    // Qt keeps what is already in _NET_WM_STATE when it maps the window.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, atoms.netWmState, XCB_ATOM_ATOM, 32, 1, &atoms.skipTaskbar);
    WindowWatcher::Instance().KeepOffTaskbar(window);
    // A window manager that offers _NET_REQUEST_FRAME_EXTENTS answers by setting
    // _NET_FRAME_EXTENTS on the window.
    SendToWindowManager(c, id, atoms.requestFrameExtents);
    QObject::connect(window->windowHandle(), &QWindow::visibleChanged, window, [window](bool visible) {
        if (visible)
            MapAgainIfIgnored(window, 0);
    });
}

QRect ScreenGeometry(QWidget *window)
{
    xcb_connection_t *c = Connection();
    // One screen is the whole root window; of several, Qt's record of each is the one
    // to go by, whose size it has scaled (and rounded).
    if (c && QGuiApplication::screens().size() == 1) {
        const xcb_screen_t *root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        return {0, 0, root->width_in_pixels, root->height_in_pixels};
    }
    const QRect whole = window->screen()->geometry();
    const qreal ratio = window->devicePixelRatioF();
    return {whole.topLeft(), QSize(qRound(whole.width() * ratio), qRound(whole.height() * ratio))};
}

QMargins KnownFrame(QWidget *window)
{
    xcb_connection_t *c = Connection();
    if (!c) {
        const QMargins frame = FrameFromQt(window);
        const qreal ratio = window->devicePixelRatioF();
        return {qRound(frame.left() * ratio), qRound(frame.top() * ratio), qRound(frame.right() * ratio),
                qRound(frame.bottom() * ratio)};
    }
    const auto id = xcb_window_t(window->winId());
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, AtomsOf(c).frameExtents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 16)
        return FrameFromServer(c, id);
    const auto *v = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return {int(v[0]), int(v[2]), int(v[1]), int(v[3])};  // left, right, top, bottom
}

QPoint ClientTopLeft(QWidget *window)
{
    xcb_connection_t *c = Connection();
    if (!c)
        return ToDevice(window->geometry().topLeft(), window);
    Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window->winId()), RootOf(c), 0, 0), nullptr));
    if (!reply)
        return ToDevice(window->geometry().topLeft(), window);
    return {reply->dst_x, reply->dst_y};
}

void PlaceClientArea(QWidget *window, QPoint clientTopLeft, QSize size, QPoint home)
{
    window->setGeometry(QRect(FromDevice(clientTopLeft, window), size));
    xcb_connection_t *c = Connection();
    if (!c)
        return;
    // The request Qt makes for a window whose gravity is static (a client position),
    // sent whatever Qt's record says; given it twice, a window manager moves it once.
    // Needed for as long as Qt (6.4 does) asks nothing of the X server where its
    // record, which lags behind the window manager's moves, already has the window at
    // the rectangle.
    const qreal ratio = window->devicePixelRatioF();
    const std::uint32_t area[] = {std::uint32_t(clientTopLeft.x()), std::uint32_t(clientTopLeft.y()),
                                  std::uint32_t(qRound(size.width() * ratio)),
                                  std::uint32_t(qRound(size.height() * ratio))};
    const xcb_void_cookie_t placed = xcb_configure_window(
        c, xcb_window_t(window->winId()),
        XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, area);
    WindowWatcher::Instance().Placed(window, home, size, placed.sequence);
    WindowWatcher::Instance().AskForAnswer(c, window);
}

bool ReportedAt(QWidget *window, QPoint clientTopLeft)
{
    xcb_connection_t *c = Connection();
    return c && WindowWatcher::Instance().ReportedAt(c, window, clientTopLeft);
}

bool MovesUnread(QWidget *window)
{
    xcb_connection_t *c = Connection();
    return c && WindowWatcher::Instance().FrameMovedUnread(c, window);
}

bool IsOnScreen(QWidget *window)
{
    xcb_connection_t *c = Connection();
    if (!c)
        return window->isVisible();
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(window->winId())), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void OnWindowReport(QWidget *window, std::function<void(WindowReport)> reported)
{
    if (Connection())
        WindowWatcher::Instance().OnReport(window, std::move(reported));
}

}  // namespace huewright
