#pragma once

// The D-Bus session bus the program talks to. Qt's accessibility start-up connects to
// the session bus as the first window is shown, to learn whether a screen reader
// listens. Where the environment names no session bus and the user has no bus of
// their own in XDG_RUNTIME_DIR, libdbus's fallback is to autolaunch one: it runs
// dbus-launch, which starts a dbus-daemon for the X display and leaves both running
// after the program has ended (and, with a home it cannot write, first holds up the
// start while it tries to save the bus's address there).
// The program starts no bus of its own: it uses a bus that already serves the display
// and otherwise tells libdbus that there is none. Needed for as long as Qt's
// accessibility start-up asks libdbus for the session bus where none is named (Qt 6.4
// does) and libdbus autolaunches one there.

namespace huewright {

#ifdef _WIN32
// Qt's Windows platform uses no D-Bus.
inline void UseOnlyARunningSessionBus() {}
#else
// Call once the application object exists (on X11 it asks Qt's connection to the X
// server) and before the first window is shown (when Qt first connects to the bus).
//
// Where the environment names no session bus and XDG_RUNTIME_DIR holds no bus socket
// of the user's, it looks on the X display for the session bus that an autolaunch has
// registered there for this user and machine (the owner of the selection
// _DBUS_SESSION_BUS_SELECTION_<user>_<machine id> holds its address, as dbus-launch
// itself looks for it) and names that bus in DBUS_SESSION_BUS_ADDRESS. Where none
// serves the display, it names the session bus "disabled:", an address libdbus does
// not connect to and autolaunches nothing for; an accessibility bus that the root
// window's AT_SPI_BUS property names (a screen reader's, started for the display) is
// then named in AT_SPI_BUS_ADDRESS, from where Qt's accessibility takes it without a
// session bus. On Wayland it asks no X server (that could start XWayland), so there
// only a bus named in the environment or XDG_RUNTIME_DIR is used.
void UseOnlyARunningSessionBus();
#endif

}  // namespace huewright
