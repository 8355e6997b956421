#include "session_bus.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "xcb_reply.h"

#include <xcb/xcb.h>

namespace huewright {
namespace {

// An address that libdbus refuses at once, quietly, without autolaunching anything.
constexpr char kNoBus[] = "disabled:";

// libdbus's own first choice where no address is named: the user's bus socket.
bool UserBusRuns()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat status {};
    return !runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == ::getuid();
}

// The machine id D-Bus goes by, from where libdbus reads it.
QByteArray MachineId()
{
    for (const char *path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            if (QByteArray id = file.readLine().trimmed(); !id.isEmpty())
                return id;
    }
    return {};
}

// Atoms that exist on the server, asked for in one round trip; XCB_ATOM_NONE for one
// that no client ever made (then nothing was ever stored under it).
template <std::size_t N>
void ExistingAtoms(xcb_connection_t *c, const QByteArray (&names)[N], xcb_atom_t (&atoms)[N])
{
    xcb_intern_atom_cookie_t cookies[N];
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(c, 1, std::uint16_t(names[i].size()), names[i].constData());
    for (std::size_t i = 0; i < N; ++i) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
}

// Asks for up to 4 KiB of a text property.
xcb_get_property_cookie_t AskText(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property)
{
    return xcb_get_property(c, 0, window, property, XCB_ATOM_STRING, 0, 1024);
}

// The text asked for; empty where there is none. An error (a window gone meanwhile)
// is taken here, so that it never reaches Qt's event handling as a fault.
QByteArray TextOf(xcb_connection_t *c, xcb_get_property_cookie_t cookie)
{
    xcb_generic_error_t *error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, &error));
    std::free(error);
    if (!reply || reply->format != 8)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

struct DisplayBuses {
    QByteArray session;        // a session bus autolaunched for this user and machine
    QByteArray accessibility;  // the accessibility bus the root window names
};

DisplayBuses BusesServing(xcb_connection_t *c)
{
    DisplayBuses buses;
    const passwd *user = ::getpwuid(::getuid());
    const QByteArray machine = MachineId();
    const QByteArray names[] = {QByteArray("_DBUS_SESSION_BUS_SELECTION_") + (user ? user->pw_name : "") + '_' +
                                    machine,
                                "_DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS"};
    xcb_atom_t atoms[std::size(names)];
    ExistingAtoms(c, names, atoms);
    const auto [selection, address, spiBus] = atoms;

    const bool sessionMayRun = user && !machine.isEmpty() && selection != XCB_ATOM_NONE && address != XCB_ATOM_NONE;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_selection_owner_cookie_t ownerCookie{};
    xcb_get_property_cookie_t spiCookie{};
    if (sessionMayRun)
        ownerCookie = xcb_get_selection_owner(c, selection);
    if (spiBus != XCB_ATOM_NONE)
        spiCookie = AskText(c, root, spiBus);
    if (sessionMayRun) {
        Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(c, ownerCookie, nullptr));
        if (owner && owner->owner != XCB_WINDOW_NONE)
            buses.session = TextOf(c, AskText(c, owner->owner, address));
    }
    if (spiBus != XCB_ATOM_NONE)
        buses.accessibility = TextOf(c, spiCookie);
    return buses;
}

}  // namespace

void UseOnlyARunningSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || UserBusRuns())
        return;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t *c = x11 ? x11->connection() : nullptr) {
        const DisplayBuses buses = BusesServing(c);
        if (!buses.session.isEmpty()) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", buses.session);
            return;
        }
        if (!buses.accessibility.isEmpty() && qEnvironmentVariableIsEmpty("AT_SPI_BUS_ADDRESS"))
            qputenv("AT_SPI_BUS_ADDRESS", buses.accessibility);
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBus);
}

}  // namespace huewright
