#!/usr/bin/python3
"""Walks the running numbrix through AT-SPI, as a screen reader would: the window is a frame,
the display reads its value as text after keys pressed through their actions, the status line
is a status bar, every scroll bar is named, and the Options sheet (every page) has no
interactive control without a name; its colour swatches are buttons that take the focus, each
named by its label. Exits 0 on success, 1 with the faults listed."""
import sys
import time

import pyatspi
from gi.repository import GLib

INTERACTIVE = {"push button", "check box", "radio button", "text", "combo box", "list",
               "spin button", "page tab", "toggle button", "entry", "slider", "scroll bar"}
SWATCHES = {"Cells", "Background", "Grid", "Body Colour"}
faults = []


def fail(what):
    faults.append(what)
    print("FAIL: " + what)


def pump():
    # The bus's signals (new applications, children, states) reach the cache only here.
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def until(condition, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        found = condition()
        if found:
            return found
        time.sleep(0.1)
    return None


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and (a.name or "") == "Numbrix":
            return a
    return None


def walk(node, depth=0):
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find(root, role, name=None):
    for node, _ in walk(root):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def text_of(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


def press(root, name):
    button = until(lambda: find(root, "push button", name), 5)
    if button is None:
        fail("no button named %r" % name)
        return
    button.queryAction().doAction(0)


def labelled(node):
    # A drop-down is named by its value on Linux, and by the label it is labelled by.
    for relation in node.getRelationSet():
        if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
            continue
        for i in range(relation.getNTargets()):
            target = relation.getTarget(i)
            if target is not None and (target.name or "").strip():
                return True
    return False


def unnamed(root, where):
    count = 0
    for node, _ in walk(root):
        role = node.getRoleName()
        if role in INTERACTIVE:
            count += 1
            if not (node.name or "").strip() and not labelled(node):
                parent = node.parent
                fail("%s: unnamed %s in %s %r" % (where, role, parent.getRoleName() if parent else "",
                                                  parent.name if parent else ""))
    return count


# What a reader hears of the display: the text it gains with each change.
inserted = []


def heard(event):
    if event.type.startswith("object:text-changed:insert") and event.source.getRoleName() == "text":
        inserted.append(event.any_data)


pyatspi.Registry.registerEventListener(heard, "object:text-changed")

numbrix = until(app, 30)
if numbrix is None:
    print("FAIL: numbrix never showed on the accessibility bus")
    sys.exit(1)
frame = until(lambda: find(numbrix, "frame"))
if frame is None or not frame.name.startswith("Numbrix"):
    fail("the main window is no frame")
    sys.exit(1)
print("frame: %r" % frame.name)

display = find(frame, "text")
if display is None:
    fail("no text object for the display")
    sys.exit(1)
print("display reads %r" % text_of(display))
for keys, shown in ((["two", "plus", "three", "equals"], "5."),
                    (["four", "multiply", "five", "equals"], "20.")):
    for k in keys:
        press(frame, k)
        time.sleep(0.3)
    if until(lambda: text_of(display) == shown, 5) is None:
        fail("display reads %r, not %r" % (text_of(display), shown))
    else:
        print("after %s the display reads %r" % (" ".join(keys), shown))
    if until(lambda: shown in inserted, 5) is None:
        fail("no text change to %r was heard (heard %r)" % (shown, inserted))
    else:
        print("heard the display change to %r" % shown)

status = find(frame, "status bar")
if status is None or "DEC" not in (status.name or ""):
    fail("no status bar telling the mode")
else:
    print("status bar: %r" % status.name)
print("main window: %d interactive objects" % unnamed(frame, "main window"))

# The Options sheet, page by page.
press(frame, "select mode/options")
sheet = until(lambda: next((w for w in (numbrix.getChildAtIndex(i) for i in range(numbrix.childCount))
                            if w is not None and w.name == "Options"), None))
if sheet is None:
    fail("the Options sheet did not open")
else:
    tabs = [n for n, _ in walk(sheet) if n.getRoleName() == "page tab"]
    print("options sheet: %d pages: %s" % (len(tabs), ", ".join(t.name for t in tabs)))
    for tab in tabs:
        tab.queryAction().doAction(0)
        time.sleep(0.5)
    total = unnamed(sheet, "Options")
    print("options sheet: %d interactive objects, every page shown" % total)
    swatches = {n.name: n for n, _ in walk(sheet)
                if n.getRoleName() == "push button" and n.name in SWATCHES}
    if set(swatches) != SWATCHES:
        fail("colour swatches found as buttons: %r, not %r" % (sorted(swatches), sorted(SWATCHES)))
    for name, swatch in sorted(swatches.items()):
        if not swatch.getState().contains(pyatspi.STATE_FOCUSABLE):
            fail("the %r swatch takes no focus" % name)
    print("colour swatches: %s" % ", ".join(sorted(swatches)))
    history = find(sheet, "check box", "History Tape")
    if history is None:
        fail("no History Tape check box")
    else:
        history.queryAction().doAction(0)
        time.sleep(0.3)
    press(sheet, "OK")

tape = until(lambda: find(frame, "list"), 10)
if tape is None:
    fail("the history tape is no list")
else:
    lines = [tape.getChildAtIndex(i) for i in range(tape.childCount)]
    items = [l for l in lines if l is not None and l.getRoleName() == "list item"]
    print("tape lines: %s" % [i.name for i in items])
    if [i.name for i in items] != ["2 + 3 = 5", "4 \u00d7 5 = 20"]:
        fail("tape items are %r" % [i.name for i in items])
    elif items:
        items[0].queryAction().doAction(0)
        if until(lambda: items[0].getState().contains(pyatspi.STATE_SELECTED), 5) is None:
            fail("selecting the first tape line through its action did not select it")
        else:
            print("the first tape line is selected through accessibility")
    # The tape brings a scroll bar of its own.
    print("main window with the tape: %d interactive objects" % unnamed(frame, "main window"))



def showing():
    windows = []
    for i in range(numbrix.childCount):
        w = numbrix.getChildAtIndex(i)
        if w is not None and w != frame and w.getState().contains(pyatspi.STATE_SHOWING):
            windows.append(w)
    return windows


def showing_dialog(title):
    return next((w for w in showing() if w.name == title), None)


def open_dialog(root, button, title=None):
    pump()
    before = set(w.name for w in showing())
    press(root, button)
    d = until(lambda: next((w for w in showing() if w.name not in before and
                            (title is None or w.name == title)), None), 10)
    if d is None:
        fail("%r opened no dialog %s" % (button, title or ""))
        return None
    print("%s: %d interactive objects" % (d.name, unnamed(d, d.name)))
    return d


def close_dialog(d, button):
    name = d.name
    press(d, button)
    if until(lambda: showing_dialog(name) is None, 10) is None:
        fail("%r did not close with %r" % (name, button))


# The other dialogs the keys open, and those they open in turn.
units = open_dialog(frame, "units conversion", "Units Convert")
if units is not None:
    find_dialog = open_dialog(units, "Find")
    if find_dialog is not None:
        close_dialog(find_dialog, "Cancel")
    edit = open_dialog(units, "Edit")
    if edit is not None:
        close_dialog(edit, "Close")
    close_dialog(units, "Cancel")
constants = open_dialog(frame, "constants")
if constants is not None:
    close_dialog(constants, "Cancel")
press(frame, "shift/function")
time.sleep(0.3)
memory = open_dialog(frame, "add to memory n")
if memory is not None:
    close_dialog(memory, "Cancel")
press(frame, "shift/function")
time.sleep(0.3)
about = open_dialog(frame, "about calculator", "About...")
if about is not None:
    for opener in ("System Info", "Authors", "Ondrel"):
        sub = open_dialog(about, opener)
        if sub is not None:
            close_dialog(sub, "Cancel")
    close_dialog(about, "Cancel")

print("%d passed, %d failed" % (0 if faults else 1, 1 if faults else 0))
sys.exit(1 if faults else 0)
