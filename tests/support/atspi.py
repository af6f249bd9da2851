#!/usr/bin/python3
"""Drives a program through its accessibility tree, as assistive technology would.

    atspi.py APP COMMAND NAME [ROLE]
    atspi.py --describe PID...
    atspi.py --tree PID PATH

APP is the application's name on the accessibility bus (for Qt programs, the executable's
name). NAME is an element's accessible name, or its first part before ", " (a settings row
says its title, then its value), the first one found depth first, of the role
ROLE when given ("check box", "push button", "text", "label"). Commands:
    focus   gives the element the keyboard focus
    press   runs the element's first action (a button's press, a check box's toggle)
    find    only waits for the element
    where   prints the element's extents on the screen: x y width height
Waits up to 10 s for the application and the element; exits 1 with the reason otherwise.
--describe prints, for the applications of those processes, their windows and the element
with the keyboard focus: its role, states and the start of its text, for a failing test to say
what the application held.
--tree prints, as JSON, every element shown under one element of the application of that
process: PATH is the index of its window among the application's children, then the index
of each child on the way down ("2/0/1"). Each element: its role, name, description, states,
extents on the screen and its depth below that element.
"""
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def find(node, name, role, depth=0):
    if node is None or depth > 40:  # a child removed while the tree is read
        return None
    try:
        # A settings row is named by its title and value: "Title, value".
        found = node.get_name() or ""
        if ((found == name or found.startswith(name + ", ")) and node.get_role() != Atspi.Role.APPLICATION
                and (role is None or node.get_role_name() == role)):
            return node
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return None
    for i in range(count):
        found = find(node.get_child_at_index(i), name, role, depth + 1)
        if found is not None:
            return found
    return None


def element(app_name, name, role):
    end = time.monotonic() + 10
    while time.monotonic() < end:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == app_name:
                found = find(app, name, role)
                if found is not None:
                    return found
        time.sleep(0.2)
    sys.exit(f"atspi: no element {name!r} in {app_name!r}")


def act(node, command, name):
    if command == "focus":
        if not Atspi.Component.grab_focus(node):
            sys.exit(f"atspi: {name!r} did not take the focus")
    elif command == "press":
        if not Atspi.Action.do_action(node, 0):
            sys.exit(f"atspi: {name!r} did not act")
    elif command == "where":
        box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
        print(box.x, box.y, box.width, box.height)


def describe(pids):
    lines = []
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is None or app.get_process_id() not in pids:
                continue
            windows = [app.get_child_at_index(j) for j in range(app.get_child_count())]
            names = [f"{w.get_role_name()} {w.get_name()!r}" for w in windows if w is not None]
            lines.append(f"{app.get_name()} (pid {app.get_process_id()}): windows {', '.join(names) or 'none'}")
            focused = next((f for w in windows if w is not None for f in [focused_in(w)] if f is not None), None)
            if focused is None:
                lines.append("  no element has the focus")
                continue
            states = focused.get_state_set().get_states()
            text = ""
            iface = focused.get_text_iface()
            if iface is not None:
                count = Atspi.Text.get_character_count(focused)
                text = f", text of {count} characters: {Atspi.Text.get_text(focused, 0, min(count, 120))!r}"
            lines.append(f"  focused: {focused.get_role_name()} {focused.get_name()!r} "
                         f"[{' '.join(s.value_nick for s in states)}]{text}")
        except gi.repository.GLib.Error as e:
            lines.append(f"  unreadable: {e}")
    print("\n".join(lines) or "no accessible application of these processes")


def focused_in(node, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if node.get_state_set().contains(Atspi.StateType.FOCUSED):
            return node
        count = min(node.get_child_count(), 200)
    except gi.repository.GLib.Error:
        return None
    for i in range(count):
        found = focused_in(node.get_child_at_index(i), depth + 1)
        if found is not None:
            return found
    return None


def tree(pid, path):
    desktop = Atspi.get_desktop(0)
    node = next((a for a in (desktop.get_child_at_index(i) for i in range(desktop.get_child_count()))
                 if a is not None and a.get_process_id() == pid), None)
    if node is None:
        sys.exit(f"atspi: no application of process {pid}")
    for index in path:
        node = node.get_child_at_index(index)
        if node is None:
            sys.exit(f"atspi: no element at {path}")
    out = []

    def visit(n, depth):
        if n is None or depth > 40:
            return
        states = n.get_state_set()
        if depth > 0 and not states.contains(Atspi.StateType.SHOWING):
            return
        box = Atspi.Component.get_extents(n, Atspi.CoordType.SCREEN)
        out.append({"role": n.get_role_name(), "name": n.get_name() or "",
                    "description": n.get_description() or "",
                    "states": sorted(s.value_nick for s in states.get_states()),
                    "box": [box.x, box.y, box.width, box.height], "depth": depth})
        for i in range(n.get_child_count()):
            visit(n.get_child_at_index(i), depth + 1)

    visit(node, 0)
    print(json.dumps(out))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--tree":
        tree(int(sys.argv[2]), [int(i) for i in sys.argv[3].split("/") if i != ""])
        return
    if len(sys.argv) > 2 and sys.argv[1] == "--describe":
        describe({int(p) for p in sys.argv[2:]})
        return
    if len(sys.argv) not in (4, 5) or sys.argv[2] not in ("focus", "press", "find", "where"):
        sys.exit(__doc__)
    app_name, command, name = sys.argv[1:4]
    role = sys.argv[4] if len(sys.argv) == 5 and sys.argv[4] else None
    # An element the program has just replaced can be gone by the time it is used: find it
    # again, a few times.
    for attempt in range(5):
        try:
            act(element(app_name, name, role), command, name)
            return
        except gi.repository.GLib.Error as e:
            error = e
            time.sleep(0.3)
    sys.exit(f"atspi: {name!r}: {error}")


if __name__ == "__main__":
    main()
