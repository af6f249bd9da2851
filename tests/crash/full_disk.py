#!/usr/bin/env python3
"""The data folder on a small filesystem that fills up, with the pill process (crash_worker).

    full_disk.py BUILD_DIR

Runs itself again under `unshare -rm` (a private mount namespace, no root needed where user
namespaces are allowed) and mounts a tmpfs of 3 MB there: a real filesystem that answers
ENOSPC, seen by nothing outside this run. A filler file takes all but a chosen number of
bytes. Cases, one after the other on the same data folder:

    recording   room for the first second of audio only: the audio written as it goes
                runs out mid-dictation
    filing      no room at all: neither the audio nor the outbox pair can be written
    keeping     no room, and the speech service refuses: the dictation must be kept
    config      no room: a setting's change to config.json

then the filler goes, one more run delivers what is left, and the account is compared with
what was made. Prints what each case showed; exits 77 (skipped) when no private tmpfs can be
mounted here, 1 when a dictation is lost or doubled, a text not inserted or a file broken.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from crash_harness import Cloud, Events, check_folder, number_of  # noqa: E402

SKIP = 77


def fill(folder, leave):
    """Writes a filler file that leaves `leave` bytes free on the filesystem of `folder`."""
    filler = os.path.join(folder, "filler")
    if os.path.exists(filler):
        os.remove(filler)
    st = os.statvfs(folder)
    free = st.f_bavail * st.f_frsize
    size = max(0, free - leave)
    with open(filler, "wb") as f:
        try:
            f.write(b"\0" * size)
        except OSError:
            pass
    return filler


def main():
    build = os.path.abspath(sys.argv[1])
    if os.environ.get("ORVANE_SMALL_DISK") is None:
        work = tempfile.mkdtemp(prefix="orvane-full-disk-")
        small = os.path.join(work, "small")
        os.makedirs(small)
        env = dict(os.environ, ORVANE_SMALL_DISK=small)
        script = f"mount -t tmpfs -o size=3m tmpfs '{small}' && exec python3 '{os.path.abspath(__file__)}' '{build}'"
        probe = subprocess.run(["unshare", "-rm", "sh", "-c", f"mount -t tmpfs -o size=3m tmpfs '{small}'"],
                               capture_output=True, text=True)
        if probe.returncode != 0:
            print("no private tmpfs here (unshare -rm): " + probe.stderr.strip())
            shutil.rmtree(work, ignore_errors=True)
            return SKIP
        code = subprocess.run(["unshare", "-rm", "sh", "-c", script], env=env).returncode
        if os.environ.get("ORVANE_KEEP_RUN"):
            print("kept: " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)
        return code

    small = os.environ["ORVANE_SMALL_DISK"]
    work = os.path.dirname(small)
    appdata = os.path.join(small, "appdata")
    data = os.path.join(appdata, "orvane_desktop")
    os.makedirs(data)
    with open(os.path.join(data, "config.json"), "w") as f:
        f.write('{"environment": "local", "ui_language": "en"}')
    events_path = os.path.join(work, "events.txt")
    open(events_path, "w").close()
    cloud = Cloud(build, os.path.join(work, "cloud"))
    env = dict(os.environ)
    for var in ("ORVANE_LOCALCLOUD", "FIREBASE_AUTH_EMULATOR_HOST", "FIRESTORE_EMULATOR_HOST",
                "FIREBASE_STORAGE_EMULATOR_HOST", "ORVANE_FUNCTIONS_EMULATOR_HOST", "ORVANE_SPEECH_HOST",
                "ORVANE_UPDATE_HOST"):
        env[var] = cloud.host
    env.update(APPDATA=appdata, ORVANE_LOCAL_USER="disk@orvane.test:disk-secret", QT_QPA_PLATFORM="offscreen")
    worker = os.path.join(build, "tests", "crash_worker")
    events = Events(events_path)
    failures = []

    def run(*args):
        done = subprocess.run([worker, "--events", events_path, *args], env=env, timeout=90,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        # What a sanitizer build of the worker reported (nothing in a normal build).
        for line in done.stderr.decode("utf-8", "replace").splitlines():
            if "ERROR: AddressSanitizer" in line or "runtime error:" in line:
                failures.append("sanitizer: " + line)
        if os.environ.get("ORVANE_SHOW_ERRORS") and done.stderr:
            print(done.stderr.decode("utf-8", "replace")[:6000])
        return events.poll()

    def report(case, lines):
        shown = [l for l in lines if not l.startswith("phase ") or l.startswith("phase error")]
        print(f"{case}: " + "; ".join(shown))
        problems = []
        check_folder(data, problems, [])
        for p in problems:
            failures.append(f"{case}: {p}")

    # A first run with room: signed in, one dictation.
    report("room", run("--first", "0", "--count", "1"))
    journal = os.path.join(data, "journal.txt")

    # The refusal comes once the whole audio has arrived, so that there is always a second
    # of it to keep however the run is timed.
    cases = [("recording", 1, 40000, None), ("filing", 2, 0, None), ("keeping", 3, 0, {"status": 503, "body": "{}"})]
    for case, k, leave, answer in cases:
        cloud.call("POST", "/__control/reset")
        if answer:
            cloud.call("POST", "/__control/script", {"key": "speech", "value": answer})
        filler = fill(small, leave)
        lines = run("--first", str(k), "--count", "1")
        report(case, lines)
        if not any(l.startswith("up ") for l in lines):
            failures.append(f"{case}: the pill did not start")
        if not any(l.startswith("inserted ") and number_of(l) == k for l in lines):
            failures.append(f"{case}: the text was not inserted")
        os.remove(filler)

    with open(os.path.join(data, "config.json"), "rb") as f:
        before = f.read()
    filler = fill(small, 0)
    lines = run("--update-config", json.dumps({"ui_language": "fr"}))
    report("config", lines)
    with open(os.path.join(data, "config.json"), "rb") as f:
        if f.read() != before:
            failures.append("config: config.json changed although it could not be written")
    if not any(l.startswith("config failed") for l in lines):
        failures.append("config: the failure was not reported")
    os.remove(filler)

    # Room again: whatever is left goes out.
    cloud.clear_faults()
    report("room again", run("--drain"))
    uid = next((l.split()[1] for l in events.lines if l.startswith("up ")), None)
    held = {}
    for rec in cloud.call("GET", f"/__control/recordings/{uid}?project=orvane-local") if uid else []:
        k = number_of(rec.get("text"))
        held[k] = held.get(k, 0) + 1
        if not rec.get("audio"):
            failures.append(f"dictation {k}: saved without its audio")
    for k in range(4):
        if held.get(k, 0) != 1:
            failures.append(f"dictation {k}: held {held.get(k, 0)} times by the account")
    if os.path.exists(journal):
        with open(journal, encoding="utf-8", errors="replace") as f:
            print("journal.txt:\n  " + "\n  ".join(l.rstrip() for l in f if l.strip()))
    cloud.stop()
    for f in failures:
        print("FAILED " + f)
    print(f"full disk: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
