"""The settings process of the Windows program under Wine, driven as a user drives it, with keys
and clicks through the X server (Wine's Qt windows expose no accessibility tree here), and read
the Windows way: window titles, files in the data folder, Notepad's edit control, and what the
stand-in cloud received.

walk() runs in the session of program_end_to_end.py, after its dictations: sign up and sign in
through the window; a local choice changed (config.json); the shortcut dialog capturing the pill's
own shortcut and a new one, then the pill answering only to the new one; two dictations; the
correction window from Ctrl+Alt+L on a word selected in Notepad, the corrected word typed over
it; the recordings list, and two recording pages opened one after the other, their playback
copies gone once closed; the tray menu's Settings and Quit.

pictures() saves what the screens look like (PNG) in de, en, fr and nl at 100 % and 200 %, when
ORVANE_WINE_SCREENS names a folder; make test does not set it.

Positions are those of the English window at 100 % (440 x 640 logical pixels); a click lands on a
row, a field or a button of that layout.
"""

import json
import os
import struct
import subprocess
import time
import zlib

SETTINGS = "orvane"
SHORTCUT = "Shortcut"
CORRECTION = "orvane – correction"
TRAY = "Wine System Tray"
TRAY_MENU = "orvane_desktop"
NEWCOMER = ("newcomer@orvane.test", "newcomer-secret")


class Failure(Exception):
    """A step of a Wine end-to-end test that did not happen; the message says what was seen."""


def wait_until(what, check, seconds, step=0.1):
    deadline = time.monotonic() + seconds
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {seconds} s waiting for {what}")
        time.sleep(step)


# -- pictures -----------------------------------------------------------------------------------

def bmp_to_png(bmp, png):
    """A 24-bit bottom-up BMP (what window_probe capture writes) as an RGB PNG."""
    data = open(bmp, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        bgr = data[offset + y * stride: offset + y * stride + width * 3]
        rgb = bytearray(bgr)
        rgb[0::3], rgb[2::3] = bgr[2::3], bgr[0::3]
        rows.append(b"\0" + bytes(rgb))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)

    with open(png, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))


class Screen:
    """Keys, clicks and pictures on the rig's display."""

    def __init__(self, rig, folder=None, scale=1):
        self.rig = rig
        self.folder = folder
        self.scale = scale

    def window(self, title, seconds=30):
        return wait_until(f"the window {title!r}", lambda: self.rig.x_window(f"^{title}$"), seconds)

    def gone(self, title, seconds=15):
        wait_until(f"the window {title!r} to close", lambda: self.rig.x_window(f"^{title}$") is None, seconds)

    def focus(self, title):
        # Raised as well: with no window manager, a window that has the focus can stay under another.
        window = self.window(title)
        self.rig.run(["xdotool", "windowraise", window, "windowfocus", "--sync", window])
        return window

    def click(self, title, x, y, button=1, repeat=1):
        """A click at (x, y) logical pixels of the window's client area."""
        window = self.window(title)
        focused = self.rig.run(["xdotool", "getwindowfocus"], check=False).stdout.decode().strip()
        if focused != window:
            self.focus(title)
            if title == SETTINGS:
                # Made the user's window again, the settings view reads the configuration and the
                # account's preferences again and redraws what changed; a click meanwhile is lost.
                time.sleep(1)
        # The pointer first, then the button: a press that comes with the pointer's arrival over
        # a widget is often lost under Wine.
        self.rig.run(["xdotool", "mousemove", "--window", window, str(x * self.scale), str(y * self.scale)])
        time.sleep(0.25)
        self.rig.run(["xdotool", "click", "--repeat", str(repeat), "--delay", "30", str(button)])
        time.sleep(0.3)

    def click_until(self, what, title, x, y, check, seconds=10):
        """Clicks again while `check` fails: a click during a scroll or a page's transition is lost."""
        deadline = time.monotonic() + seconds
        while True:
            self.click(title, x, y)
            try:
                return wait_until(what, check, 2.5)
            except Failure:
                if time.monotonic() > deadline:
                    raise

    def scroll(self, title, clicks):
        """The mouse wheel over the middle of the window: down for clicks > 0."""
        self.click(title, 220, 300, 5 if clicks > 0 else 4, abs(clicks))
        time.sleep(1.2)  # the scroll's animation

    def keys(self, *keys):
        self.rig.run(["xdotool", "key", "--delay", "40", *keys])

    def type(self, text):
        self.rig.run(["xdotool", "type", "--delay", "30", text])

    def pixels(self, title, bmp):
        """The window's client area as the screen shows it, into the BMP file `bmp`."""
        windows_path = self.rig.run(["winepath", "-w", bmp]).stdout.decode().strip()
        if self.rig.probe("capture", title, windows_path) is None:
            raise Failure(f"no picture of the window {title!r}")
        with open(bmp, "rb") as f:
            return f.read()

    def click_and_settle(self, title, x, y, seconds=15):
        """A click that opens another page, then the wait until the window shows it and holds
        still (a page may open only after a download, then slides in). Clicked again while the
        window still shows the page it was on: under Wine the first click in a window that was
        not the active one is often lost."""
        bmp = os.path.join(self.rig.state, "settle.bmp")
        before = self.pixels(title, bmp)
        seen = [before]

        def rows(picture):
            width = struct.unpack_from("<i", picture, 18)[0]
            stride = (width * 3 + 3) & ~3
            return [picture[i:i + stride] for i in range(54, len(picture), stride)]

        def another_page():
            # A fifth of the rows of pixels differ or more: a page, not a row's highlight or a focus mark.
            seen.append(self.pixels(title, bmp))
            differ = sum(a != b for a, b in zip(rows(before), rows(seen[-1])))
            return differ > len(rows(before)) * 0.2 and seen[-1] == seen[-2]

        deadline = time.monotonic() + seconds
        while True:
            self.click(title, x, y)
            try:
                # Under Wine the recordings list shows about 5 s after the click (it asks the
                # account for its rows only after 2.5 s).
                return wait_until(f"another page in the window {title!r}", another_page, 7, step=0.3)
            except Failure:
                if time.monotonic() > deadline:
                    raise

    def picture(self, title, name):
        if not self.folder:
            return
        time.sleep(0.4)  # the page transition and the repaint
        bmp = os.path.join(self.folder, name + ".bmp")
        self.pixels(title, bmp)
        bmp_to_png(bmp, os.path.join(self.folder, name + ".png"))
        os.remove(bmp)


# -- the stand-in's record ----------------------------------------------------------------------

def requests(rig, path):
    return rig.control("GET", "requests?path=" + path) or []


def live_count(rig):
    return len(requests(rig, "/v1/transcribe/live"))


def config(rig):
    try:
        with open(os.path.join(rig.data, "config.json"), encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def playback_copies(rig):
    return sorted(n for n in os.listdir(rig.data) if n.startswith("ecoute"))


# -- the walk -----------------------------------------------------------------------------------

def sign_up(screen, email, password):
    rig = screen.rig
    screen.click(SETTINGS, 282, 382)  # the link "Create an account"
    screen.picture(SETTINGS, "sign-up")
    for y, text in ((216, email), (260, password), (304, password)):  # e-mail, password, again
        screen.click(SETTINGS, 200, y)
        screen.type(text)
    screen.click(SETTINGS, 367, 358)  # I have read the privacy policy
    screen.click(SETTINGS, 367, 404)  # I have read and accept the agreement
    screen.picture(SETTINGS, "sign-up-filled")
    screen.click(SETTINGS, 220, 465)  # Create account
    wait_until("the account created at the stand-in",
               lambda: requests(rig, "/identitytoolkit.googleapis.com/v1/accounts:signUp"), 20)
    wait_until("session.json", lambda: os.path.exists(os.path.join(rig.data, "session.json")), 20)
    time.sleep(1.5)  # the settings view's transition in, and the account's preferences


def log_out(screen):
    screen.scroll(SETTINGS, 30)
    screen.picture(SETTINGS, "settings-bottom")
    screen.click(SETTINGS, 213, 553)  # Log out, at the bottom of the settings view
    wait_until("the session removed", lambda: not os.path.exists(os.path.join(screen.rig.data, "session.json")), 15)


def sign_in(screen, email, password):
    rig = screen.rig
    before = len(requests(rig, "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword"))
    screen.picture(SETTINGS, "sign-in")
    screen.click(SETTINGS, 200, 216)
    screen.type(email)
    screen.click(SETTINGS, 200, 260)
    screen.type(password)
    screen.keys("Return")
    wait_until("the sign-in at the stand-in", lambda: len(
        requests(rig, "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword")) > before, 20)
    wait_until("session.json", lambda: os.path.exists(os.path.join(rig.data, "session.json")), 20)
    time.sleep(1.5)  # the settings view's transition in, and the account's preferences
    screen.picture(SETTINGS, "settings")


def choose_typing(screen):
    screen.scroll(SETTINGS, 30)
    screen.click(SETTINGS, 220, 342)  # Text insertion
    screen.picture(SETTINGS, "settings-choice")
    screen.click(SETTINGS, 88, 554)  # Simulated typing
    wait_until("insert_mode type in config.json", lambda: config(screen.rig).get("insert_mode") == "type", 10)


def change_shortcut(screen):
    """The dialog takes the pill's own Ctrl+Space without a dictation starting, then Ctrl+Alt+D."""
    rig = screen.rig
    live = live_count(rig)
    screen.scroll(SETTINGS, 30)
    screen.click(SETTINGS, 220, 30)  # Shortcut
    screen.focus(SHORTCUT)
    screen.keys("ctrl+alt+d")
    screen.picture(SHORTCUT, "shortcut-new")
    screen.keys("ctrl+space")
    screen.picture(SHORTCUT, "shortcut-own")
    time.sleep(1)
    if live_count(rig) != live or rig.x_window(f"^{SHORTCUT}$") is None:
        raise Failure("Ctrl+Space in the shortcut dialog reached the pill instead of the dialog")
    screen.keys("ctrl+alt+d")
    screen.click(SHORTCUT, 381, 220)  # Save
    screen.gone(SHORTCUT)
    wait_until("the new shortcut in config.json", lambda: config(rig).get("hotkey") == "ctrl+alt+d", 10)


def dictate(rig, screen, speech, keys):
    live = live_count(rig)
    rig.focus_notepad()
    screen.keys(keys)
    time.sleep(0.3)
    rig.run(["paplay", "-d", "micfeed", speech], timeout=60)
    screen.keys(keys)
    return live


def correct_in_notepad(rig, screen):
    """Ctrl+Alt+L on the last word of Notepad, corrected in the window it opens."""
    rig.focus_notepad()
    screen.keys("ctrl+shift+Left")
    screen.keys("ctrl+alt+l")
    screen.window(CORRECTION, 20)
    screen.picture(CORRECTION, "correction")
    screen.focus(CORRECTION)
    screen.keys("ctrl+a")
    screen.type("hello")
    screen.keys("Return")
    screen.gone(CORRECTION)
    # Windows gives the foreground back to Notepad as the correction window closes; Wine on a
    # desktop without a window manager gives it to no one, so the test does it as a click would,
    # within the second the pill waits for it.
    rig.focus_notepad()


def open_recordings(screen):
    # Under Wine the view takes itself for the user's window again only at the first click in it,
    # then redraws what changed meanwhile (the corrected word's dictionary), losing that click:
    # the first one on a section's heading.
    screen.scroll(SETTINGS, -30)
    screen.click(SETTINGS, 220, 83)
    time.sleep(1)
    screen.click_and_settle(SETTINGS, 220, 39)  # Recordings: the list opens once downloaded


def tray_menu(rig, screen):
    """The menu of the program's tray icon, the first in Wine's own tray window (a desktop without
    a tray of its own); Qt names the menu's window after the program."""
    screen.click(TRAY, 8, 10, button=3)
    return screen.window(TRAY_MENU, 10)


def use_tray(rig, screen):
    """Settings from the tray menu opens the settings window; Quit ends the pill."""
    rig.probe("close", SETTINGS)
    screen.gone(SETTINGS)
    tray_menu(rig, screen)
    screen.picture(TRAY_MENU, "tray-menu")
    screen.click(TRAY_MENU, 40, 15)  # Settings
    screen.window(SETTINGS, 30)
    tray_menu(rig, screen)
    screen.click(TRAY_MENU, 40, 45)  # Quit
    screen.gone("orvane dictation", 20)


def walk(rig, program, speech):
    """Returns a line of figures; raises Failure."""
    started = time.monotonic()
    env = dict(rig.env)
    env.pop("ORVANE_LOCAL_USER", None)  # a newcomer, signed out
    for name in ("session.json", "config.json"):
        if os.path.exists(os.path.join(rig.data, name)):
            os.remove(os.path.join(rig.data, name))
    with open(os.path.join(rig.data, "config.json"), "w") as f:
        json.dump({"environment": "local", "ui_language": "en"}, f)
    screen = Screen(rig, os.environ.get("ORVANE_WINE_SCREENS"))
    rig.start(["wine", "notepad"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    rig.focus_notepad()
    rig.start(["wine", os.path.join(program, "orvane_desktop.exe")], env=env, cwd=program,
              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    screen.window(SETTINGS, 60)
    time.sleep(1)  # the sign-in view's first layout

    sign_up(screen, *NEWCOMER)
    log_out(screen)
    sign_in(screen, *NEWCOMER)
    signed_in = time.monotonic() - started

    choose_typing(screen)
    change_shortcut(screen)
    # The pill reads config.json every 3 s.
    time.sleep(3.3)
    live = dictate(rig, screen, speech, "ctrl+space")
    time.sleep(1)
    if live_count(rig) != live:
        raise Failure("the old shortcut still started a dictation after the change")
    notepad = []
    for n in (1, 2):
        rig.control("POST", "script", {"key": "speech", "value": {"text": "the helo"}})  # once per answer
        dictate(rig, screen, speech, "ctrl+alt+d")
        wait_until(f"dictation {n} at the stand-in", lambda: live_count(rig) >= live + n, 30)

        def typed():
            notepad.append(rig.probe("text", "Notepad") or "")
            return notepad[-1].lower().count("the helo") >= n

        try:
            wait_until(f"dictation {n} typed into Notepad", typed, 30)
        except Failure as failure:
            raise Failure(f"{failure}; Notepad holds {notepad[-1]!r}") from None

    correct_in_notepad(rig, screen)
    seen = []

    def corrected():
        seen.append(rig.probe("text", "Notepad") or "")
        return seen[-1].rstrip().lower().endswith("the hello")

    try:
        wait_until("the corrected word in Notepad", corrected, 15)
    except Failure:
        raise Failure(f"Notepad holds {seen[-1]!r} after the correction") from None
    if not any(r["method"] == "PATCH" and "hello" in str(r.get("body")) for r in requests(rig, "")):
        raise Failure("the corrected spelling did not reach the account's dictionary")

    open_recordings(screen)
    screen.picture(SETTINGS, "recordings")
    for n, y in ((1, 89), (2, 147)):
        # The page downloads the recording's audio into a playback copy for its player.
        copies = screen.click_until(f"the playback copy of recording page {n}", SETTINGS, 150, y,
                                    lambda: playback_copies(rig), 20)
        if len(copies) != 1:
            raise Failure(f"recording page {n}: playback copies {copies}")
        screen.picture(SETTINGS, f"recording-{n}")
        screen.click(SETTINGS, 60, 24)  # back to the list
        wait_until(f"the playback copy of page {n} removed", lambda: not playback_copies(rig), 15)

    use_tray(rig, screen)
    rig.run(["wine", "taskkill", "/f", "/im", "notepad.exe"], check=False)
    return f"signed up, out and in in {signed_in:.1f} s; shortcut changed; 2 dictations typed; corrected; 2 recording pages; tray menu"


# -- pictures of every window, in each language, at 100 % and 200 % ---------------------------

def set_scale(rig, scale):
    """Wine's screen resolution for the processes started from now on: 96 dots per inch is 100 %."""
    rig.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
             str(96 * scale), "/f"])
    dpi = (rig.probe("logpixels") or "").strip()
    if dpi != str(96 * scale):
        raise Failure(f"Wine reports {dpi!r} dots per inch after LogPixels was set to {96 * scale}")


# The titles of the shortcut dialog and of the correction window in each language.
SHORTCUT_TITLES = {"de": "Tastenkürzel", "en": "Shortcut", "fr": "Raccourci", "nl": "Sneltoets"}
CORRECTION_TITLES = {"de": "orvane – Korrektur", "en": CORRECTION, "fr": "orvane – correction",
                     "nl": "orvane – verbetering"}


def tour(rig, program, screen, language, env):
    """The program signed in as the test user, its windows pictured one after the other."""
    name = lambda what: f"{language}-{screen.scale * 100}-{what}"
    with open(os.path.join(rig.data, "config.json"), "w") as f:
        json.dump({"environment": "local", "ui_language": language}, f)
    exe = os.path.join(program, "orvane_desktop.exe")
    rig.start(["wine", exe], env=env, cwd=program, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    screen.window(SETTINGS, 60)
    screen.window("orvane dictation", 30)
    screen.focus(SETTINGS)
    time.sleep(2)  # the account's preferences
    screen.picture("orvane dictation", name("pill"))
    screen.picture(SETTINGS, name("settings"))
    # From the first row, which has the focus: the account's rows, Kleos, the app's language,
    # then the shortcut.
    screen.keys(*["Tab"] * 9, "space")
    dialog = SHORTCUT_TITLES[language]
    screen.window(dialog, 10)
    screen.picture(dialog, name("shortcut"))
    screen.focus(dialog)
    screen.keys("Escape")
    screen.gone(dialog)
    screen.scroll(SETTINGS, 30)
    screen.picture(SETTINGS, name("settings-bottom"))
    screen.scroll(SETTINGS, -30)
    screen.click_and_settle(SETTINGS, 220, 39)  # Recordings
    screen.picture(SETTINGS, name("recordings"))
    screen.click_and_settle(SETTINGS, 150, 89)  # the newest recording, with its audio and text
    screen.picture(SETTINGS, name("recording"))
    screen.click_and_settle(SETTINGS, 60, 24)  # back to the list
    correction = rig.start(["wine", exe, "--panel", "--correct", "helo"], env=env, cwd=program,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    screen.window(CORRECTION_TITLES[language], 30)
    time.sleep(1.5)
    screen.picture(CORRECTION_TITLES[language], name("correction"))
    rig.probe("close", CORRECTION_TITLES[language])
    correction.wait(30)
    screen.click_and_settle(SETTINGS, 30, 24)  # back to the settings
    screen.scroll(SETTINGS, 30)
    screen.click(SETTINGS, 213, 553)  # Log out, at the bottom whatever the language
    wait_until("the session removed", lambda: not os.path.exists(os.path.join(rig.data, "session.json")), 15)
    time.sleep(1)
    screen.picture(SETTINGS, name("sign-in"))
    screen.focus(SETTINGS)
    screen.click(SETTINGS, 200, 216)  # the e-mail field
    # Password, its eye, the main button, then the first link: "Create an account".
    screen.keys("Tab", "Tab", "Tab", "Tab", "Return")
    time.sleep(1)
    screen.picture(SETTINGS, name("sign-up"))
    rig.run(["wine", "taskkill", "/f", "/im", "orvane_desktop.exe"], check=False)
    screen.gone("orvane dictation")


def pictures(rig, program, folder):
    """Pictures of the windows in the four languages at 100 % and 200 % into `folder`."""
    started = time.monotonic()
    os.makedirs(folder, exist_ok=True)
    for scale in (1, 2):
        set_scale(rig, scale)
        for language in ("de", "en", "fr", "nl"):
            tour(rig, program, Screen(rig, folder, scale), language, rig.env)
    set_scale(rig, 1)
    count = len([n for n in os.listdir(folder) if n.endswith(".png")])
    return f"pictures: {count} in {folder} ({time.monotonic() - started:.0f} s)"
