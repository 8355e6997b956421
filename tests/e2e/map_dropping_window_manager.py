"""A window manager that drops the first request to map each window, as openbox does
with those that come while it is still starting: it takes the root window's
substructure redirection, then maps a window (without a frame) only when asked a second
time, and grants every request to move or resize one. It prints "ready" once it
manages the screen and runs until it is ended.

Usage: map_dropping_window_manager.py
"""

from Xlib import X, display
from Xlib.error import BadWindow


def main():
    connection = display.Display()
    root = connection.screen().root
    root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    connection.sync()
    print("ready", flush=True)
    asked = set()
    while True:
        request = connection.next_event()
        try:
            if request.type == X.MapRequest:
                window = request.window.id
                if window in asked:
                    request.window.map()
                asked.add(window)
            elif request.type == X.ConfigureRequest:
                values = {}
                for name, bit in (("x", X.CWX), ("y", X.CWY), ("width", X.CWWidth), ("height", X.CWHeight)):
                    if request.value_mask & bit:
                        values[name] = getattr(request, name)
                if values:
                    request.window.configure(**values)
            elif request.type == X.DestroyNotify:
                asked.discard(request.window.id)
            connection.flush()
        except BadWindow:
            pass  # gone meanwhile


if __name__ == "__main__":
    main()
