#!/usr/bin/env python3
"""The Windows program (orvane_desktop.exe, cross-built with MinGW-w64) under Wine on a private
headless desktop, against the local stand-in cloud, once per insertion mode (paste, type):

- the pill window is up with the Windows styles (visible, no activation, tool window, always on
  top), and Notepad is still in front after a dictation;
- the settings window it opens at start closes, and a second start of the program opens it again;
- Ctrl+Space pressed through the X server reaches the program's RegisterHotKey, speech played
  into the virtual microphone is streamed to the stand-in while it is spoken, and the text the
  program files with the account lands in Notepad's edit control, read back exactly. The paste
  run toggles with two presses, the second one rolled as a fast typist does (Ctrl let go
  first, Space held on): nothing is inserted until Space is up. The type run holds to talk
  (`dictation_mode` hold): pressed, spoken, held on while the key repeats, released; it records
  until the release;
- in the paste run, a dictation cancelled with Escape: Escape is taken from every other
  program only while it records, nothing is filed or inserted.

usage: program_end_to_end.py SOURCE_DIR BUILD_DIR
Exits 77 (skipped) when the MinGW build of Qt and libcurl is not in the cache, and says which
command makes it. Everything started is ended by its pid; the state folder is removed.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

import settings_walk
from settings_walk import Failure, wait_until

SKIPPED = 77
PILL_TITLE = "orvane dictation"
SETTINGS_TITLE = "orvane"
USER = "e2e@orvane.test:e2e-secret"
# Scripted transcript: accents, a euro sign and punctuation, as the speech service would answer.
SPOKEN = "Grüße aus Wine, café à 5 € pour Zoë."
# The X server's key repeat: a rolled press holds Space for less, a held dictation for more.
REPEAT_DELAY_MS = 1500
# How long the held dictation holds the shortcut: well past the first repeat.
HOLD_MS = REPEAT_DELAY_MS + 1500


class Rig:
    def __init__(self, source, build, state):
        self.source = source
        self.build = build
        self.state = state
        self.processes = []
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.path.join(state, "home"),
            "XDG_RUNTIME_DIR": os.path.join(state, "run"),
            "LANG": "C.UTF-8",
        }
        os.makedirs(self.env["HOME"])
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)

    # -- processes ------------------------------------------------------------------------------
    def start(self, args, env=None, **kwargs):
        p = subprocess.Popen(args, env=env or self.env, stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(p)
        return p

    def run(self, args, timeout=60, check=True, env=None):
        # Output through files, not pipes: Wine starts processes that outlive the command
        # (wineserver, services, a handed-over settings process) and would hold a pipe open.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            r = subprocess.run(args, env=env or self.env, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                               timeout=timeout)
            out.seek(0)
            err.seek(0)
            r.stdout, r.stderr = out.read(), err.read()
        if check and r.returncode != 0:
            raise Failure(f"{' '.join(args)} failed ({r.returncode}): {r.stderr.decode(errors='replace')}")
        return r

    def stop(self):
        if "WINEPREFIX" in self.env:
            # Ends this prefix's wineserver and with it every Windows process of the run.
            subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)
            subprocess.run(["wineserver", "-w"], env=self.env, capture_output=True, timeout=30)
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()

    # -- desktop --------------------------------------------------------------------------------
    def start_display(self, size="1280x800"):
        ready = os.path.join(self.state, "display")
        # A held key repeats after REPEAT_DELAY_MS, as a keyboard's does (later than the usual 660 ms).
        with open(ready, "w") as fd:
            self.start(["Xvfb", "-displayfd", str(fd.fileno()), "-screen", "0", size + "x24", "-nolisten", "tcp",
                        "-noreset", "-ardelay", str(REPEAT_DELAY_MS)], pass_fds=[fd.fileno()],
                       stderr=subprocess.DEVNULL)
        number = wait_until("Xvfb", lambda: open(ready).read().strip(), 10)
        self.env["DISPLAY"] = ":" + number.splitlines()[0]

    def start_sound(self):
        # Speakers, and a 16 kHz null sink whose monitor, remapped into an ordinary source, is
        # the microphone; silence flows into it all the time (an idle null sink delivers in bursts).
        pulse = os.path.join(self.state, "pulse")
        os.makedirs(pulse)
        with open(os.path.join(pulse, "default.pa"), "w") as f:
            f.write(f"""load-module module-native-protocol-unix auth-anonymous=1 socket={pulse}/native
load-module module-null-sink sink_name=speakers rate=48000 channels=2
load-module module-null-sink sink_name=micfeed rate=16000 channels=1 format=s16le
load-module module-remap-source source_name=microphone master=micfeed.monitor
set-default-sink speakers
set-default-source microphone
""")
        self.start(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                    "--disable-shm=yes", "-F", os.path.join(pulse, "default.pa")],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env["PULSE_SERVER"] = f"unix:{pulse}/native"
        wait_until("PulseAudio", lambda: self.run(["pactl", "info"], check=False).returncode == 0, 10)
        self.start(["pacat", "--playback", "-d", "micfeed", "--rate=16000", "--channels=1", "--format=s16le",
                    "--latency-msec=20", "/dev/zero"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def start_wine(self):
        self.env.update({
            "WINEPREFIX": os.path.join(self.state, "prefix"),
            "WINEARCH": "win64",
            "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
        })
        os.makedirs(self.env["WINEPREFIX"])
        self.run(["wineserver", "-p"])
        self.run(["wineboot", "-i"], timeout=180)
        self.run(["wine", "reg", "add", r"HKCU\Software\Wine\WineDbg", "/v", "ShowCrashDialog", "/t", "REG_DWORD",
                  "/d", "0", "/f"])
        self.install_ui_font()
        appdata = self.run(["wine", "cmd", "/c", "echo", "%APPDATA%"]).stdout.decode().strip()
        self.data = os.path.join(self.run(["winepath", "-u", appdata]).stdout.decode().strip(), "orvane_desktop")

    def install_ui_font(self):
        """The UI font where Windows keeps it, and ClearType on, as on a Windows machine.

        Windows' dialog font "MS Shell Dlg" stands for Tahoma in a Wine prefix, and the program
        takes its UI font from that (SystemParametersInfo's message font). Wine loads the fonts of
        C:\\windows\\Fonts and those fontconfig lists, not its own folder of fonts-wine
        (/usr/share/wine/fonts), and wineboot leaves C:\\windows\\Fonts empty: without Tahoma there,
        GDI falls back to a serif face. Only the regular face: Wine's Tahoma Bold, once installed,
        takes over bold text in another face altogether, where the regular one, made bold by GDI,
        stays Tahoma.
        """
        fonts = os.path.join(self.env["WINEPREFIX"], "drive_c", "windows", "Fonts")
        os.makedirs(fonts, exist_ok=True)
        shutil.copy("/usr/share/wine/fonts/tahoma.ttf", fonts)
        for name, kind, value in (("FontSmoothing", "REG_SZ", "2"), ("FontSmoothingType", "REG_DWORD", "2"),
                                  ("FontSmoothingGamma", "REG_DWORD", "1400"),
                                  ("FontSmoothingOrientation", "REG_DWORD", "1")):
            self.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", name, "/t", kind, "/d", value, "/f"])

    # -- the stand-in cloud -----------------------------------------------------------------------
    def start_cloud(self):
        cloud = self.start([os.path.join(self.build, "localcloud", "localcloud"), "--port", "0", "--state",
                            os.path.join(self.state, "cloud"), "--with-parent"], stdout=subprocess.PIPE)
        line = cloud.stdout.readline().decode()
        if "listening on " not in line:
            raise Failure("the stand-in cloud did not start: " + line)
        self.host = line.split("listening on ", 1)[1].strip()
        for name in ("ORVANE_LOCALCLOUD", "FIREBASE_AUTH_EMULATOR_HOST", "FIRESTORE_EMULATOR_HOST",
                     "FIREBASE_STORAGE_EMULATOR_HOST", "ORVANE_FUNCTIONS_EMULATOR_HOST", "ORVANE_SPEECH_HOST",
                     "ORVANE_UPDATE_HOST"):
            self.env[name] = self.host
        self.env["ORVANE_LOCAL_USER"] = USER

    def control(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(f"http://{self.host}/__control/{path}", data=data, method=method,
                                         headers={"Content-Type": "application/json"} if data else {})
        with urllib.request.urlopen(request, timeout=15) as answer:
            text = answer.read()
        return json.loads(text) if text else None

    # -- windows ----------------------------------------------------------------------------------
    def probe(self, *args):
        r = self.run(["wine", os.path.join(self.build, "windows", "window_probe.exe"), *args], check=False)
        return r.stdout.decode("utf-8", errors="replace") if r.returncode == 0 else None

    def x_window(self, pattern):
        r = self.run(["xdotool", "search", "--onlyvisible", "--name", pattern], check=False)
        return r.stdout.decode().split()[0] if r.returncode == 0 and r.stdout.strip() else None

    def press(self, keys):
        self.run(["xdotool", "key", keys])

    def keys(self, action, *keys):
        self.run(["xdotool", action, *keys])

    def focus_notepad(self):
        window = wait_until("Notepad's window", lambda: self.x_window("Notepad$"), 30)
        # Keys from the X server reach Wine only with the X focus on one of its windows; Wine's
        # own foreground does not follow it while its standalone tray window (there is no tray on
        # this desktop) holds it, so Notepad is also brought in front the Windows way.
        self.run(["xdotool", "windowfocus", "--sync", window])
        self.probe("activate", "Notepad")
        seen = []

        def notepad_in_front():
            seen.append(self.probe("foreground"))
            return (seen[-1] or "").strip().endswith("Notepad")

        try:
            wait_until("Notepad in front", notepad_in_front, 10)
        except Failure as failure:
            raise Failure(f"{failure}; the foreground window was {seen[-1]!r} (None: no window)") from None

    def settings_open(self):
        return self.x_window(f"^{SETTINGS_TITLE}$") is not None

    def close_settings(self):
        wait_until("the settings window", self.settings_open, 40)
        self.probe("close", SETTINGS_TITLE)
        wait_until("the settings window to close", lambda: not self.settings_open(), 15)


def build_everything(source, build):
    """The program with its DLLs (incremental, from ccache after a first build) and the probe."""
    started = time.monotonic()
    r = subprocess.run([os.path.join(source, "scripts", "windows-program"), os.path.join(build, "windows-program"),
                        f"-j{os.cpu_count() or 1}"])
    if r.returncode != 0:
        raise Failure("the Windows program did not build")
    tests = os.path.join(build, "windows")
    if not os.path.exists(os.path.join(tests, "build.ninja")):
        subprocess.run(["cmake", "-S", os.path.join(source, "tests", "windows"), "-B", tests, "-G", "Ninja",
                        "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(source, "cmake", "mingw-w64.cmake"),
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", tests, "--target", "window_probe"], check=True, stdout=subprocess.DEVNULL)
    print(f"built in {time.monotonic() - started:.0f} s", flush=True)
    return os.path.join(build, "windows-program", "orvane_desktop")


VK_ESCAPE = 27


def live_requests(rig):
    return rig.control("GET", "requests?path=/v1/transcribe/live")


def escape_is(rig, state):
    return (rig.probe("free", str(VK_ESCAPE)) or "").strip() == state


def saved_texts(rig):
    """The texts the program filed with the account, in order."""
    texts = []
    for r in rig.control("GET", "requests?path="):
        if r["path"].endswith("/desktopSave") and r.get("body"):
            body = json.loads(r["body"]) if isinstance(r["body"], str) else r["body"]
            texts.append(body.get("data", body).get("text"))
    return texts


def stop_rolled(rig):
    """The second press of a toggle as a fast typist rolls it: Ctrl let go before Space, which
    stays down while the text is ready; nothing may be inserted before Space is up."""
    rig.keys("keydown", "ctrl", "space")
    down = time.monotonic()
    rig.keys("keyup", "ctrl")

    def answered():
        live = live_requests(rig)
        return live and all(r["answerAt"] >= 0 for r in live)

    # The answer has come while Space is held, and the time to insert it has passed; Space is
    # let go before it repeats.
    wait_until("the answer of the live transcription", answered, 30)
    time.sleep(max(0.0, min(0.8, down + (REPEAT_DELAY_MS - 300) / 1000 - time.monotonic())))
    held = rig.probe("text", "Notepad")
    rig.keys("keyup", "space")
    if held:
        raise Failure(f"Notepad got {held!r} while the shortcut's Space was still down")


def cancel_with_escape(rig, speech, text):
    """A dictation started and cancelled with Escape: nothing filed, Notepad as it was, and
    Escape claimed only while it recorded."""
    if not escape_is(rig, "free"):
        raise Failure("Escape is taken before the dictation")
    started = len(live_requests(rig))
    rig.press("ctrl+space")
    wait_until("the dictation to record", lambda: len(live_requests(rig)) > started, 15)
    wait_until("Escape to be claimed while it records", lambda: escape_is(rig, "taken"), 10)
    rig.run(["paplay", "-d", "micfeed", speech], timeout=60)
    rig.press("Escape")
    wait_until("Escape to be given back", lambda: escape_is(rig, "free"), 10)
    # A dictation that went on would be filed and inserted within this time.
    time.sleep(1.5)
    if len(saved_texts(rig)) != 1:
        raise Failure(f"the cancelled dictation was filed: {saved_texts(rig)!r}")
    after = rig.probe("text", "Notepad")
    if after != text:
        raise Failure(f"after the cancel Notepad holds {after!r}, not {text!r}")
    journal = open(os.path.join(rig.data, "journal.txt"), encoding="utf-8", errors="replace").read()
    if "ANNULÉE" not in journal:
        raise Failure("the journal has no line for the cancel")


def dictate_in_mode(rig, program, mode, speech):
    """One run of the program in `mode`; returns the text Notepad holds."""
    os.makedirs(rig.data, exist_ok=True)
    hold = mode == "type"
    with open(os.path.join(rig.data, "config.json"), "w") as f:
        json.dump({"environment": "local", "ui_language": "en", "insert_mode": mode,
                   "dictation_mode": "hold" if hold else "toggle"}, f)
    rig.control("DELETE", "requests")
    rig.control("POST", "script", {"key": "speech", "value": {"text": SPOKEN}})

    rig.start(["wine", "notepad"], env=rig.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    rig.focus_notepad()
    exe = os.path.join(program, "orvane_desktop.exe")
    rig.start(["wine", exe], cwd=program, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # The pill with its styles; the settings window it opens at start, closed.
    wait_until("the pill window", lambda: rig.x_window(f"^{PILL_TITLE}$"), 60)
    styles = rig.probe("styles", PILL_TITLE) or ""
    if styles.split() != ["visible=1", "noactivate=1", "toolwindow=1", "topmost=1"]:
        raise Failure(f"the pill's window styles: {styles!r}")
    rig.close_settings()
    # A second start hands over to the running pill, which opens the settings window.
    second = rig.start(["wine", exe], cwd=program, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    second.wait(60)
    rig.close_settings()

    rig.focus_notepad()
    if hold:
        # Recorded while Ctrl+Space is held, ended by its release.
        rig.keys("keydown", "ctrl", "space")
        down = time.monotonic()
        time.sleep(0.3)
        rig.run(["paplay", "-d", "micfeed", speech], timeout=60)
        # Held on while Space repeats.
        time.sleep(max(0.0, down + HOLD_MS / 1000 - time.monotonic()))
        rig.keys("keyup", "space", "ctrl")
        held_ms = (time.monotonic() - down) * 1000
    else:
        rig.press("ctrl+space")
        time.sleep(0.3)
        rig.run(["paplay", "-d", "micfeed", speech], timeout=60)
        stop_rolled(rig)

    # What the program files with the account is what it inserted.
    saved = wait_until("the dictation saved to the account", lambda: (saved_texts(rig) or [None])[0], 60)
    if "café à 5 €" not in saved:
        raise Failure(f"the saved text lost the scripted words: {saved!r}")
    seen = []

    def notepad_holds_saved():
        seen.append(rig.probe("text", "Notepad"))
        return seen[-1] == saved

    try:
        wait_until("the text in Notepad", notepad_holds_saved, 30)
    except Failure:
        raise Failure(f"Notepad holds {seen[-1]!r}, the account got {saved!r}")
    text = seen[-1]
    # The pill showed every state of the dictation without taking the foreground.
    front = (rig.probe("foreground") or "").strip()
    if not front.endswith("Notepad"):
        raise Failure(f"after the dictation the foreground window is {front!r}, not Notepad")

    live = [r for r in rig.control("GET", "requests?path=/v1/transcribe/live")]
    if len(live) != 1:
        raise Failure(f"{len(live)} live transcriptions instead of 1")
    audio = live[0]
    # Streamed while spoken: the body came in many chunks over more than a second.
    if audio["size"] < 32000 or len(audio["chunks"]) < 5 or audio["endAt"] - audio["headAt"] < 1000:
        raise Failure(f"the audio was not streamed: {audio['size']} bytes in {len(audio['chunks'])} chunks")
    # Held: recorded until the release, not ended by the key's repeat.
    if hold and audio["endAt"] - audio["headAt"] < held_ms - 600:
        raise Failure(f"the held dictation streamed {audio['endAt'] - audio['headAt']:.0f} ms of the "
                      f"{held_ms:.0f} ms it was held")
    if not hold:
        cancel_with_escape(rig, speech, text)

    rig.run(["wine", "taskkill", "/f", "/im", "orvane_desktop.exe"], check=False)
    rig.run(["wine", "taskkill", "/f", "/im", "notepad.exe"], check=False)
    wait_until("the pill to end", lambda: rig.x_window(f"^{PILL_TITLE}$") is None, 15)
    return text


def main():
    source, build = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    cache = os.environ.get("ORVANE_WINDOWS_CACHE", os.path.expanduser("~/.cache/orvane-windows"))
    if not os.path.exists(os.path.join(cache, "COMPLETE")):
        print(f"skipped: the MinGW build of Qt and libcurl is not complete in {cache}; "
              f"make it once with: {source}/scripts/windows-deps -j2 (hours on 2 cores)")
        return SKIPPED
    for tool in ("wine", "wineserver", "Xvfb", "xdotool", "pulseaudio", "pactl", "pacat", "paplay", "espeak-ng"):
        if shutil.which(tool) is None:
            print(f"{tool} is missing (scripts/install-deps installs it)")
            return 1
    if not os.path.exists("/usr/share/wine/fonts/tahoma.ttf"):
        print("Wine's Tahoma is missing: fonts-wine (scripts/install-deps installs it)")
        return 1

    program = build_everything(source, build)
    state = tempfile.mkdtemp(prefix="orvane-wine-program.")
    rig = Rig(source, build, state)
    try:
        pictures = os.environ.get("ORVANE_WINE_SCREENS")
        rig.start_display("2560x1600" if pictures else "1280x800")  # room for the windows at 200 %
        rig.start_sound()
        rig.start_cloud()
        rig.start_wine()
        speech = os.path.join(state, "speech.wav")
        rig.run(["espeak-ng", "-w", speech, "hello from the pill under wine"])
        for mode, how in (("paste", "toggled, then one cancelled with Escape"), ("type", "held to talk")):
            started = time.monotonic()
            text = dictate_in_mode(rig, program, mode, speech)
            print(f"PASS {mode}, {how}: {text!r} in Notepad ({time.monotonic() - started:.1f} s)", flush=True)
        started = time.monotonic()
        figures = settings_walk.walk(rig, program, speech)
        print(f"PASS settings process: {figures} ({time.monotonic() - started:.1f} s)", flush=True)
        if pictures:
            print(settings_walk.pictures(rig, program, pictures), flush=True)
        return 0
    except (Failure, subprocess.TimeoutExpired, OSError) as e:
        print(f"FAIL: {e}")
        journal = os.path.join(getattr(rig, "data", ""), "journal.txt")
        if os.path.exists(journal):
            print(open(journal, encoding="utf-8", errors="replace").read())
        return 1
    finally:
        rig.stop()
        shutil.rmtree(state, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
