#!/usr/bin/python3
"""Huewright as a screen reader meets it: the program's tree on the accessibility bus,
read and driven through pyatspi. accessibility.sh starts the program, the buses and the
X session; this checks names, roles, actions and the help pop-up.

Usage: accessibility.py PROGRAM-PID
Prints PASS/FAIL lines; exits 1 when a case fails. It leaves the program ended by its
Quit button, which the caller checks.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

ATTRIBUTES = ["Background", "Text", "Link", "Active link", "Visited link"]
CHANNELS = ["red", "green", "blue"]
BUTTONS = ["Copy Code", "Reset Defaults", "Quit"]
# What the program shows, as x_session.sh holds it for every script.
MAIN_WINDOW = os.environ["main_title"]
ABOUT_WINDOW = os.environ["about_title"]
DEFAULT_TAG = os.environ["default_tag"]

failures = 0


def check(title, case):
    global failures
    try:
        why = case()
    except Exception as error:  # a dead object or a D-Bus timeout is a failure too
        why = f"{type(error).__name__}: {error}"
    if why:
        print(f"FAIL: {title}: {why}", flush=True)
        failures += 1
    else:
        print(f"PASS: {title}", flush=True)


def wait_for(find, seconds=10):
    deadline = time.monotonic() + seconds
    while True:
        found = find()
        if found or time.monotonic() > deadline:
            return found
        time.sleep(0.1)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def window(app, name):
    return next((child for child in app if child is not None and child.name == name), None)


def named(node, name, role=None):
    return next((d for d in descendants(node) if d.name == name and (role is None or d.getRole() == role)), None)


def press(node, action="Press"):
    """Runs an action and returns how long the call took to return, in seconds."""
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        raise AssertionError(f"'{node.name}' has no action {action}, only {names}")
    started = time.monotonic()
    actions.doAction(names.index(action))
    return time.monotonic() - started


def clipboard():
    return subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, text=True,
                          timeout=5).stdout


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "20", *names], check=True, timeout=10)


pid = int(sys.argv[1])
app = wait_for(lambda: application(pid), 20)
if app is None:
    print("FAIL: the program never appeared on the accessibility bus", flush=True)
    sys.exit(1)
main = wait_for(lambda: window(app, MAIN_WINDOW))


def main_window_is_a_frame():
    if main is None:
        return f"no window named '{MAIN_WINDOW}' among {[c.name for c in app]}"
    if main.getRole() != pyatspi.ROLE_FRAME:
        return f"role {main.getRoleName()}"
    # A control's place in the window is measured from the window, not from the screen.
    field = named(main, "Background red").queryComponent()
    on_screen, in_window = field.getExtents(pyatspi.DESKTOP_COORDS), field.getExtents(pyatspi.WINDOW_COORDS)
    if not (in_window.x < on_screen.x and in_window.y < on_screen.y):
        return f"'Background red' is at {in_window.x},{in_window.y} in the window, {on_screen.x},{on_screen.y} on the screen"


def focusable_controls_say_what_they_are():
    focusable = [d for d in descendants(main) if d.getState().contains(pyatspi.STATE_FOCUSABLE)
                 and d.getRole() not in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_LIST_ITEM)  # a list's rows
                 and d.parent.getRole() != pyatspi.ROLE_COMBO_BOX]  # a list's drop-down and edit field
    names = [d.name for d in focusable]
    expected = ([f"{a} {c}" for a in ATTRIBUTES for c in CHANNELS] + BUTTONS
                + [f"{a} colour name" for a in ATTRIBUTES])
    if sorted(names) != sorted(expected):
        return f"focusable controls are named {names}"
    if len(set(names)) != len(names):
        return f"names repeat: {names}"


def lists_are_named_by_attribute_with_the_row_as_value():
    for attribute, row in zip(ATTRIBUTES, ["Default Colour"] + ["Default Colours"] * 4):
        lst = named(main, f"{attribute} colour name", pyatspi.ROLE_COMBO_BOX)
        if lst is None:
            return f"no combo box named '{attribute} colour name'"
        edit = next((c for c in lst if c is not None and c.getRole() == pyatspi.ROLE_TEXT), None)
        shown = edit.queryText().getText(0, -1) if edit else None
        if shown != row:
            return f"'{lst.name}' shows [{shown}], expected [{row}]"
        labels = [target.name for relation in lst.getRelationSet()
                  if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
        if labels:
            return f"'{lst.name}' is labelled {labels}"


def copy_code_action():
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input="sentinel", text=True, timeout=5,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    press(named(main, "Copy Code", pyatspi.ROLE_PUSH_BUTTON))
    got = wait_for(lambda: clipboard() == DEFAULT_TAG and DEFAULT_TAG, 5)
    if not got:
        return f"the clipboard holds [{clipboard()}]"


# The focus is in txtBGRed: 0 and Tab commit a change the swatch's name tells.
def reset_defaults_action():
    keys("ctrl+a", "0", "Tab")
    if not wait_for(lambda: named(main, "Background code 00FFFF"), 5):
        return "the edit did not reach the swatch"
    press(named(main, "Reset Defaults", pyatspi.ROLE_PUSH_BUTTON))
    if not wait_for(lambda: named(main, "Background code FFFFFF"), 5):
        return "Reset Defaults did not put the background back"


def about_action_returns_at_once():
    item = named(main, "About", pyatspi.ROLE_MENU_ITEM)
    took = press(item)
    if took > 2:
        return f"the action returned after {took:.1f} s"
    about = wait_for(lambda: window(app, ABOUT_WINDOW))
    if about is None:
        return "no About window"
    if about.getRole() != pyatspi.ROLE_DIALOG:
        return f"the About window's role is {about.getRoleName()}"
    picture = named(about, "Tagora")
    if picture is None or picture.getRole() != pyatspi.ROLE_IMAGE:
        return f"the picture is {picture and picture.getRoleName()}"
    # Read in full as it opens: the description holds every label, top to bottom.
    labels = sorted((d for d in descendants(about) if d.getRole() == pyatspi.ROLE_LABEL),
                    key=lambda d: d.queryComponent().getExtents(pyatspi.WINDOW_COORDS).y)
    labels = [label.name for label in labels]
    description = about.description
    took = press(named(about, "OK", pyatspi.ROLE_PUSH_BUTTON))
    if took > 2:
        return f"OK returned after {took:.1f} s"
    if not wait_for(lambda: window(app, ABOUT_WINDOW) is None, 5):
        return "OK did not close the About window"
    if " ".join(description.split()) != " ".join(labels):
        return f"the description [{description}] is not the labels {labels}"


# F1 in txtBGGreen: the pop-up is announced as a tool tip whose name is the topic. A
# pop-up is no child of the application in Qt's tree: a screen reader hears of it from
# the event of its showing, as this does.
def help_is_announced_and_read():
    shown = []

    def on_showing(event):
        if event.detail1 == 1 and event.source is not None and event.source.getRole() == pyatspi.ROLE_TOOL_TIP:
            shown.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    try:
        pump(0.5)  # the program hears of the listener before the key
        keys("F1")
        pump(5, lambda: shown)
    finally:
        pyatspi.Registry.deregisterEventListener(on_showing, "object:state-changed:showing")
    if not shown:
        return "no tool tip was announced within 5 s of F1"
    if not shown[0].startswith("Green values\n") or "Each field in this column" not in shown[0]:
        return f"the tool tip reads [{shown[0]}]"
    keys("Escape")


def pump(seconds, until=lambda: False):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while not until() and time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)


BOUNDARIES = [pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END,
              pyatspi.TEXT_BOUNDARY_SENTENCE_START, pyatspi.TEXT_BOUNDARY_SENTENCE_END,
              pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_LINE_END]


def edit_fields():
    """The fifteen fields and the five lists' edit fields, by name."""
    fields = [named(main, f"{a} {c}", pyatspi.ROLE_TEXT) for a in ATTRIBUTES for c in CHANNELS]
    for attribute in ATTRIBUTES:
        lst = named(main, f"{attribute} colour name", pyatspi.ROLE_COMBO_BOX)
        fields.append(next(c for c in lst if c is not None and c.getRole() == pyatspi.ROLE_TEXT))
    return fields


# A screen reader asks a field for the character, word, sentence and line at, before and
# after the caret, at the end of the text too; every question has an answer, a piece of
# the text with its offsets or nothing. Qt 6.4's own account of a line edit never answers
# a question for the word or sentence at the end of a field, and the program is stuck.
def every_text_query_is_answered():
    for field in edit_fields():
        text = field.queryText()
        whole = text.getText(0, -1)
        for boundary in BOUNDARIES:
            for offset in range(len(whole) + 2):
                for ask in (text.getTextBeforeOffset, text.getTextAtOffset, text.getTextAfterOffset):
                    got, start, end = ask(offset, boundary)
                    if got != (whole[start:end] if 0 <= start < end else ""):
                        return (f"'{field.name}' [{whole}]: {ask.__name__}({offset}, {boundary}) gave "
                                f"[{got}] {start}..{end}")
    red = named(main, "Background red", pyatspi.ROLE_TEXT).queryText()
    for boundary in BOUNDARIES[1:]:
        got = tuple(red.getTextAtOffset(3, boundary))
        if got != ("255", 0, 3):
            return f"'Background red' at its end, boundary {boundary}: {got}"


# One attribute run over a field's whole text: Orca cuts a line where a run ends, and
# reads "255" as "25" on Qt 6.4's run per character.
def one_attribute_run_per_field():
    for field in edit_fields():
        text = field.queryText()
        length = text.characterCount
        for offset in range(length + 1):
            _, start, end = text.getAttributeRun(offset, False)
            if (start, end) != (0, length):
                return f"'{field.name}' at {offset}: a run {start}..{end} of 0..{length}"


# The open list: its drop-down is the list's first child, holds the rows and selects the
# list's row, as in any Qt list.
def open_list_shows_its_rows():
    lst = named(main, "Text colour name", pyatspi.ROLE_COMBO_BOX)
    drop_down = lst[0]
    if drop_down is None or drop_down.getRole() != pyatspi.ROLE_LIST:
        return f"the list's first child is {drop_down and drop_down.getRoleName()}"
    if drop_down.childCount != 141 or drop_down[0].name != "Default Colours" or drop_down[1].name != "Aliceblue":
        return f"the drop-down holds {drop_down.childCount} rows: {[r.name for r in list(drop_down)[:3]]} ..."
    if drop_down.parent != lst:
        return "the drop-down's parent is not the list"
    press(lst, "ShowMenu")
    showing = wait_for(lambda: drop_down.getState().contains(pyatspi.STATE_SHOWING), 5)
    try:
        if not showing:
            return "ShowMenu did not show the drop-down"
        chosen = [row.name for row in drop_down if row.getState().contains(pyatspi.STATE_SELECTED)]
        if chosen != ["Default Colours"]:
            return f"the open drop-down selects {chosen}"
    finally:
        keys("Escape")
    if not wait_for(lambda: not drop_down.getState().contains(pyatspi.STATE_SHOWING), 5):
        return "Escape did not close the drop-down"


INT_MIN, INT_MAX = -2 ** 31, 2 ** 31 - 1


def resident_kib():
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))


# Any process on the bus may call a field's text interface with any numbers. Qt's own
# account of a line edit padded the text out to an insert's offset (2^31-1: an 8 GB
# write and a crash) and asked for the place of every offset of a range (no end for
# the largest int); the program clamps each offset to the text, as a native field does.
def hostile_text_calls_are_clamped():
    field = named(main, "Background red", pyatspi.ROLE_TEXT)
    text, editable = field.queryText(), field.queryEditableText()
    before = resident_kib()
    steps = [
        ("InsertText(2^31-1, '9')", lambda: editable.insertText(INT_MAX, "9", 1), "2559"),
        ("DeleteText(-2^31, 2^31-1)", lambda: editable.deleteText(INT_MIN, INT_MAX), ""),
        ("InsertText(10000000, '9')", lambda: editable.insertText(10000000, "9", 1), "9"),
        ("InsertText(0, '7', length 2^31-1)", lambda: editable.insertText(0, "7", INT_MAX), "79"),
        ("DeleteText(-100, 1)", lambda: editable.deleteText(-100, 1), "9"),
        ("GetRangeExtents(-2^31, 2^31-1)", lambda: text.getRangeExtents(INT_MIN, INT_MAX, pyatspi.DESKTOP_COORDS),
         "9"),
        ("GetText(-2^31, 2^31-1)", lambda: text.getText(INT_MIN, INT_MAX), "9"),
        ("SetCaretOffset(2^31-1)", lambda: text.setCaretOffset(INT_MAX), "9"),
        ("SetSelection(0, -2^31, 2^31-1)", lambda: text.setSelection(0, INT_MIN, INT_MAX), "9"),
        ("SetTextContents('255')", lambda: editable.setTextContents("255"), "255"),
    ]
    for name, call, expected in steps:
        started = time.monotonic()
        call()
        took = time.monotonic() - started
        if took > 5:
            return f"{name} returned after {took:.1f} s"
        shown = text.getText(0, -1)
        if shown != expected:
            return f"after {name} the field holds [{shown[:80]}] ({len(shown)} characters), not [{expected}]"
    if text.caretOffset != 3:
        return f"the caret is at {text.caretOffset} of 3"
    grown = resident_kib() - before
    if grown > 100 * 1024:
        return f"the program grew by {grown // 1024} MB"
    keys("Tab")  # the edit is committed as a typed one is
    if not wait_for(lambda: named(main, "Background code FFFFFF"), 5):
        return "the background is no longer FFFFFF"


# A folded field's text copied and cut over the bus, read from the clipboard by another
# program. Qt's bridge copied what the field shows of the range ("00…00"), and a cut
# then deleted the middle with it; the program copies the whole text of the range, a cut
# takes out just that, and an undo brings it back.
def copy_and_cut_keep_a_folded_text_whole():
    field = named(main, "Background green", pyatspi.ROLE_TEXT)
    text, editable = field.queryText(), field.queryEditableText()
    whole = "12" + "0" * 5000 + "89"
    editable.deleteText(0, -1)
    editable.insertText(0, whole, len(whole))
    folded = whole[:32] + "\u2026" + whole[-32:]
    if text.getText(0, -1) != folded:
        return f"the field shows [{text.getText(0, -1)}]"
    editable.copyText(INT_MIN, INT_MAX)
    copied = clipboard()
    if copied != whole:
        return f"CopyText(-2^31, 2^31-1) copied {len(copied)} characters: [{copied[:80]}]"
    editable.cutText(30, 35)  # from two places before the fold to two after it
    copied, cut_from = clipboard(), 35 + len(whole) - len(folded)
    if copied != whole[30:cut_from]:
        return f"CutText(30, 35) copied {len(copied)} characters: [{copied[:80]}]"
    if text.getText(0, -1) != whole[:30] + whole[cut_from:]:
        return f"after CutText(30, 35) the field holds [{text.getText(0, -1)}]"
    keys("ctrl+z")
    if not wait_for(lambda: text.getText(0, -1) == folded, 5):
        return f"after the cut's undo the field holds [{text.getText(0, -1)}]"
    editable.copyText(0, -1)
    copied = clipboard()
    if copied != whole:
        return f"after the cut's undo CopyText(0, -1) copied {len(copied)} characters: [{copied[:80]}]"
    editable.setTextContents("255")
    keys("Tab")
    if not wait_for(lambda: named(main, "Background code FFFFFF"), 5):
        return "the background is no longer FFFFFF"


# Once a list has been open and closed, one object has the focus: the control that has
# it, not also the row that was current in the closed drop-down.
def one_object_has_the_focus():
    def focused():
        return [f"{d.getRoleName()} '{d.name}'" for d in descendants(main)
                if d.getState().contains(pyatspi.STATE_FOCUSED)]
    lst = named(main, "Link colour name", pyatspi.ROLE_COMBO_BOX)
    press(lst, "ShowMenu")
    if not wait_for(lambda: lst[0].getState().contains(pyatspi.STATE_SHOWING), 5):
        return "ShowMenu did not show the drop-down"
    keys("Down", "Escape")
    if not wait_for(lambda: not lst[0].getState().contains(pyatspi.STATE_SHOWING), 5):
        return "Escape did not close the drop-down"
    pump(0.5)
    if len(focused()) != 1:
        return f"the focus is reported by {focused()}"
    keys("Tab")
    if not wait_for(lambda: len(focused()) == 1 and focused()[0] != "", 5) or len(focused()) != 1:
        return f"after Tab the focus is reported by {focused()}"


def quit_action():
    press(named(main, "Quit", pyatspi.ROLE_PUSH_BUTTON))


check("the main window is a frame", main_window_is_a_frame)
if main is not None:
    check("every focusable control has a distinct name saying what it is", focusable_controls_say_what_they_are)
    check("each list is named by its attribute, with no shared label; its text is its row",
          lists_are_named_by_attribute_with_the_row_as_value)
    check("Copy Code's action copies the tag", copy_code_action)
    check("Reset Defaults' action resets", reset_defaults_action)
    check("About's action returns at once; the About window is a dialog with an image, described by its text",
          about_action_returns_at_once)
    check("F1's help pop-up is announced as a tool tip that reads its topic", help_is_announced_and_read)
    check("every field answers every text query, at its end too", every_text_query_is_answered)
    check("each field's text is one attribute run", one_attribute_run_per_field)
    check("the open list's drop-down holds its rows and selects its row", open_list_shows_its_rows)
    check("text calls with any offsets, lengths and ranges are clamped to the field's text",
          hostile_text_calls_are_clamped)
    check("a copy and a cut of a folded field keep its whole text, and the cut comes back by undo",
          copy_and_cut_keep_a_folded_text_whole)
    check("one object reports the focus, also once a list has been open", one_object_has_the_focus)
    check("Quit's action is taken", quit_action)
sys.exit(1 if failures else 0)
