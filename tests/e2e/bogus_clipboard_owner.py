"""A clipboard owner that misbehaves: it owns CLIPBOARD and answers TARGETS with a great
many atoms that no X server has made, and refuses every other target. It prints "ready"
once it owns the clipboard and serves until it is ended.

Usage: bogus_clipboard_owner.py COUNT
"""

import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event

# Atoms far above any the server has made: getting their names fails.
FIRST_BOGUS_ATOM = 0x1F000000


def main():
    count = int(sys.argv[1])
    connection = display.Display()
    window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    clipboard = connection.intern_atom("CLIPBOARD")
    targets = connection.intern_atom("TARGETS")
    window.set_selection_owner(clipboard, X.CurrentTime)
    if connection.get_selection_owner(clipboard) != window:
        sys.exit("could not own the clipboard")
    print("ready", flush=True)
    bogus = [FIRST_BOGUS_ATOM + n for n in range(count)]
    while True:
        request = connection.next_event()
        if request.type != X.SelectionRequest:
            continue
        answered = X.NONE
        if request.target == targets and request.property != X.NONE:
            request.requestor.change_property(request.property, Xatom.ATOM, 32, bogus)
            answered = request.property
        request.requestor.send_event(event.SelectionNotify(
            time=request.time, requestor=request.requestor, selection=request.selection,
            target=request.target, property=answered))
        connection.flush()


if __name__ == "__main__":
    main()
