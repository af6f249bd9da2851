#!/usr/bin/python3
# Debian's own interpreter: python3-gi is installed for it, not for other Pythons on PATH.
# A small GTK 3 window that integration tests type into and probe: a one-line entry, a text
# view, a read-only text view and a button. It writes the focused widget's text to the file
# given after --out at every change, and creates <out>.submitted when Return activates the
# entry (what submits a form).
import argparse
import os

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("--out", default="")
parser.add_argument("--title", default="gtk-target")
parser.add_argument("--focus", default="entry", choices=["entry", "view", "readonly", "button"])
args = parser.parse_args()


def save(text):
    if not args.out:
        return
    temporary = args.out + ".part"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, args.out)


def save_submitted():
    if args.out:
        open(args.out + ".submitted", "w").close()


def buffer_text(buffer):
    return buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), True)


window = Gtk.Window(title=args.title)
window.set_default_size(500, 400)
window.connect("destroy", Gtk.main_quit)
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=4)
window.add(box)

entry = Gtk.Entry()
view = Gtk.TextView()
view.set_size_request(-1, 120)
readonly = Gtk.TextView()
readonly.get_buffer().set_text("fixed text")
readonly.set_editable(False)
button = Gtk.Button(label="Press")
for widget in (entry, view, readonly, button):
    box.pack_start(widget, widget is view, True, 0)

focused = {"entry": entry, "view": view, "readonly": readonly, "button": button}[args.focus]
if focused is entry:
    entry.connect("changed", lambda e: save(e.get_text()))
    entry.connect("activate", lambda e: save_submitted())
elif focused is view:
    view.get_buffer().connect("changed", lambda b: save(buffer_text(b)))


window.show_all()
focused.grab_focus()
GLib.idle_add(window.present)
Gtk.main()
