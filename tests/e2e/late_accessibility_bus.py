"""A stand-in for AT-SPI's bus launcher that names the accessibility bus late.

Usage: late_accessibility_bus.py ADDRESS GO_FILE

Owns org.a11y.Bus on the session bus it is started on and says that a screen reader
runs, at once, as the launcher does; but it answers a program's request for the
accessibility bus's address (ADDRESS, the real bus's) only once GO_FILE exists. A
program started on this bus is on its window's screen, active, before it can reach
the screen reader. Ends when its session bus ends.
"""

import os
import sys

from gi.repository import Gio, GLib

INTERFACES = """
<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="readwrite"/>
    <property name="ScreenReaderEnabled" type="b" access="readwrite"/>
  </interface>
</node>
"""

address, go_file = sys.argv[1], sys.argv[2]
loop = GLib.MainLoop()
waiting = []


def answer_when_told():
    if not os.path.exists(go_file):
        return True
    for invocation in waiting:
        invocation.return_value(GLib.Variant("(s)", (address,)))
    waiting.clear()
    return bool(waiting)


def on_call(connection, sender, path, interface, method, parameters, invocation):
    waiting.append(invocation)
    GLib.timeout_add(50, answer_when_told)


def on_get(connection, sender, path, interface, name):
    return GLib.Variant("b", True)


def on_bus(connection, name):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACES)
    connection.register_object("/org/a11y/bus", node.interfaces[0], on_call, None, None)
    connection.register_object("/org/a11y/bus", node.interfaces[1], None, on_get, None)


Gio.bus_own_name(Gio.BusType.SESSION, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, on_bus, None,
                 lambda *_: loop.quit())
loop.run()
