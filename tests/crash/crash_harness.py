#!/usr/bin/env python3
"""Kills the pill process (crash_worker) with SIGKILL at chosen instants and checks what is left.

    crash_harness.py BUILD_DIR [--kills N] [--seed-base S] [--keep FOLDER]

Each kill picks a phase in turn (recording, processing, delivery, filing, flush, kept,
retry, offline: recording on after the connection broke, background: the kept dictation
being transcribed once it is back, or its text waiting for the shortcut), arranges the stand-in so that the phase lasts (a held answer, a refusal), starts the
worker, waits for the event that opens the phase and kills the worker after a delay drawn
from the kill's own seed (seed-base + kill number). After every kill the data folder is
checked: every file under its final name whole, kept.json never without its audio, each
outbox pair readable. At the end the faults are lifted, the worker is run once more until
nothing is kept or filed, and the account is compared with what was made:

    made        dictations whose audio was on disk or whose text was inserted
    delivered   of those, held by the account
    duplicated  held more than once
    lost        never reached the account

Exits 1 when a dictation is lost or duplicated, a start fails, or a file is left broken.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request

PHASES = ["recording", "processing", "delivery", "filing", "flush", "kept", "retry", "offline", "background"]
TEXT = re.compile(r"dictation of (\d+\.\d) seconds")


def number_of(text):
    """The dictation number k of a text describing 1.5 s + k tenths, or None."""
    m = TEXT.search(text or "")
    return round(float(m.group(1)) * 10) - 15 if m else None


class Cloud:
    def __init__(self, build, folder):
        self.proc = subprocess.Popen(
            [os.path.join(build, "localcloud", "localcloud"), "--port", "0", "--state", folder, "--with-parent"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.proc.stdout.readline()
        m = re.search(r"listening on (\S+)", line)
        if not m:
            raise RuntimeError("localcloud did not start: " + line)
        self.host = m.group(1)

    def call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request("http://" + self.host + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(req, timeout=15) as r:
            raw = r.read()
        return json.loads(raw) if raw else None

    def fault(self, spec):
        self.call("POST", "/__control/faults", spec)

    def clear_faults(self):
        self.call("DELETE", "/__control/faults")

    def stop(self):
        self.proc.kill()
        self.proc.wait()


class Events:
    """The worker's event file, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.lines = []

    def poll(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read()
        except FileNotFoundError:
            return []
        end = data.rfind(b"\n")
        if end < 0:
            return []
        self.offset += end + 1
        new = data[:end].decode("utf-8", "replace").split("\n")
        self.lines.extend(new)
        return new


def check_wav(path, problems):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 44 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        problems.append(f"{path}: not a WAV file ({len(data)} bytes)")
        return
    (length,) = struct.unpack("<I", data[40:44])
    if length != len(data) - 44:
        problems.append(f"{path}: header says {length} bytes of audio, the file holds {len(data) - 44}")


def check_json(path, problems, required=()):
    try:
        with open(path, "rb") as f:
            obj = json.loads(f.read())
    except (ValueError, OSError) as e:
        problems.append(f"{path}: {e}")
        return None
    if not isinstance(obj, dict):
        problems.append(f"{path}: not a JSON object")
        return None
    for key in required:
        if key not in obj:
            problems.append(f"{path}: no {key}")
    return obj


def check_folder(data, problems, leftovers):
    """What a kill left in the data folder: every file under its final name whole."""
    for name in ("config.json", "session.json", "pill.json", "kept.json"):
        path = os.path.join(data, name)
        if os.path.exists(path):
            check_json(path, problems)
    if os.path.exists(os.path.join(data, "kept.json")):
        if not os.path.exists(os.path.join(data, "kept.pcm")):
            problems.append("kept.json without kept.pcm")
        obj = check_json(os.path.join(data, "kept.json"), [], ())
        if obj and os.path.exists(os.path.join(data, "kept.pcm")):
            size = os.path.getsize(os.path.join(data, "kept.pcm"))
            if obj.get("bytes", 0) > size:
                problems.append(f"kept.json's progress ({obj.get('bytes')}) beyond its audio ({size})")
    outbox = os.path.join(data, "outbox")
    for name in sorted(os.listdir(outbox)) if os.path.isdir(outbox) else []:
        path = os.path.join(outbox, name)
        base, ext = os.path.splitext(name)
        if ext in (".json", ".pending"):
            check_json(path, problems, ("rawTranscription", "text", "audioMs", "dictationId"))
        elif ext == ".wav":
            if not (os.path.exists(os.path.join(outbox, base + ".json"))
                    or os.path.exists(os.path.join(outbox, base + ".pending"))):
                problems.append(f"{path}: audio without its sidecar")
            check_wav(path, problems)
        else:
            leftovers.append(path)
    for name in os.listdir(data):
        if name not in ("config.json", "session.json", "pill.json", "kept.json", "kept.pcm", "outbox",
                        "journal.txt", "timings.csv", "recordings"):
            leftovers.append(os.path.join(data, name))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--kills", type=int, default=100)
    ap.add_argument("--seed-base", type=int, default=1800)
    ap.add_argument("--keep", help="keep the run's folders here")
    args = ap.parse_args()

    work = args.keep or tempfile.mkdtemp(prefix="orvane-crash-")
    os.makedirs(work, exist_ok=True)
    appdata = os.path.join(work, "appdata")
    data = os.path.join(appdata, "orvane_desktop")
    os.makedirs(data, exist_ok=True)
    with open(os.path.join(data, "config.json"), "w") as f:
        f.write('{"environment": "local", "ui_language": "en"}')
    events_path = os.path.join(work, "events.txt")
    open(events_path, "w").close()
    cloud = Cloud(args.build, os.path.join(work, "cloud"))
    env = dict(os.environ)
    for var in ("ORVANE_LOCALCLOUD", "FIREBASE_AUTH_EMULATOR_HOST", "FIRESTORE_EMULATOR_HOST",
                "FIREBASE_STORAGE_EMULATOR_HOST", "ORVANE_FUNCTIONS_EMULATOR_HOST", "ORVANE_SPEECH_HOST",
                "ORVANE_UPDATE_HOST"):
        env[var] = cloud.host
    env.update(APPDATA=appdata, ORVANE_LOCAL_USER="crash@orvane.test:crash-secret", QT_QPA_PLATFORM="offscreen")
    worker = os.path.join(args.build, "tests", "crash_worker")
    events = Events(events_path)
    speech = "/v1/transcribe/live"
    save = "/orvane-local/europe-west1/desktopSave"

    kills = {p: 0 for p in PHASES}
    landed = {}
    phases_at = {}  # aimed phase -> the pill's phase at the kill -> count
    missed = 0
    start_failures = []
    problems = []
    leftovers = []
    next_k = 0
    uid = None

    def wait_for(prefix, proc, timeout):
        end = time.time() + timeout
        while time.time() < end:
            for line in events.poll():
                if line.startswith(prefix):
                    return line
                if line.startswith("startfail"):
                    start_failures.append(line)
            if proc.poll() is not None:
                return None
            time.sleep(0.002)
        return None

    def started(k_from, drain=False, hold=0):
        cmd = [worker, "--events", events_path, "--first", str(k_from), "--hold-start", str(hold)]
        if drain:
            cmd.append("--drain")
        with open(os.path.join(work, "worker-errors.txt"), "ab") as errors:
            return subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=errors)

    began = time.time()
    for i in range(args.kills):
        rng = random.Random(args.seed_base + i)
        phase = PHASES[i % len(PHASES)]
        cloud.call("POST", "/__control/reset")
        # What makes the phase last, armed once the worker's first dictation begins (after
        # any retry of its start-up), or before the start when the retry is the aim.
        arm = []
        hold = 0
        script = lambda value: lambda: cloud.call("POST", "/__control/script", {"key": "speech", "value": value})
        trigger, low, high = "long", 0, 400
        if phase == "recording" and rng.random() < 0.3:
            trigger, low, high = "start", 0, 120
        elif phase == "processing":
            arm.append(script({"delayMs": 1000}))  # the answer held once the whole audio arrived
            trigger, low, high = "stop", 0, 1100
        elif phase == "delivery":
            trigger, low, high = "stop", 0, 250
        elif phase == "filing":
            trigger, low, high = "inserted", 0, 25
        elif phase == "flush":
            held = save if rng.random() < 0.6 else "/signed-upload/"
            arm.append(lambda: cloud.fault({"path": held, "times": 1, "delayMs": 1500}))
            trigger, low, high = "inserted", 0, 1700
        elif phase == "kept":
            arm.append(script({"status": 503, "body": "{}"}))  # refused after the whole audio
            trigger, low, high = "stop", 0, 200
        elif phase in ("offline", "background"):
            # The dictation's speech connection breaks as it opens (armed while the worker
            # holds its press); it records on without it.
            hold = 150
            arm.append(lambda: cloud.fault({"path": speech, "times": 1, "dropAfterBytes": 1}))
            if phase == "offline":
                trigger, low, high = "offline", 0, 150
            else:
                arm.append(script({"delayMs": 1200}))  # the background transcription's answer held
                trigger, low, high = "background", 0, 1800
        elif phase == "retry":
            if os.path.exists(os.path.join(data, "kept.json")):
                script({"delayMs": 400})()
                trigger, low, high = "retry", 0, 500
            else:
                arm.append(script({"status": 503, "body": "{}"}))
                trigger, low, high = "kept", 0, 60
        proc = started(next_k, hold=hold)
        up = wait_for("up ", proc, 20)
        if up is None:
            start_failures.append(f"kill {i}: no start")
            proc.kill()
            proc.wait()
            continue
        uid = up.split()[1]
        hit = None
        if arm or trigger == "start":
            hit = wait_for("start ", proc, 25)
            for action in arm:
                action()
        if trigger != "start":
            hit = wait_for(trigger, proc, 25)
        if hit is None:
            missed += 1
        else:
            time.sleep(rng.uniform(low, high) / 1000.0)
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        events.poll()
        last = next((l.split()[0] for l in reversed(events.lines) if l and not l.startswith("phase")), "?")
        at = next((l.split()[1] for l in reversed(events.lines) if l.startswith("phase ")), "?")
        kills[phase] += 1
        landed[last] = landed.get(last, 0) + 1
        phases_at.setdefault(phase, {})
        phases_at[phase][at] = phases_at[phase].get(at, 0) + 1
        for line in events.lines:
            m = re.match(r"start (\d+)", line)
            if m:
                next_k = max(next_k, int(m.group(1)) + 1)
        check_folder(data, problems, leftovers)

    # Everything kept or filed goes out once the faults are gone.
    cloud.clear_faults()
    proc = started(next_k, drain=True)
    try:
        proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    events.poll()
    drained = any(l == "drained" for l in events.lines)
    check_folder(data, problems, leftovers)

    # What was made: audio on disk as it was recorded ("long k ID"), or a text inserted. A
    # retried dictation is known by the identifier in its kept files ("retry ID"). A kill
    # between the audio reaching the disk and its event leaves a started dictation kept
    # without "long": the account may hold it, but only what was started.
    made = set()
    begun = set()
    ids = {}
    inserted = {}
    current = None
    for line in events.lines:
        words = line.split(" ")
        if words[0] == "start" and len(words) >= 2:
            begun.add(int(words[1]))
        elif words[0] == "long" and len(words) >= 2:
            made.add(int(words[1]))
            if len(words) >= 3 and words[2] != "?":
                ids[words[2]] = int(words[1])
        elif words[0] == "retry":
            current = ids.get(words[1]) if len(words) >= 2 else None
        elif words[0] == "inserted" and len(words) >= 2:
            k = int(words[1]) if words[1] != "-" else current
            if words[1] != "-":
                made.add(k)
            if k is not None:
                inserted[k] = inserted.get(k, 0) + 1
    # Which dictation each recording is: the first sample of its audio, else its identifier.
    held = {}
    without_audio = 0
    unattributed = 0
    for rec in cloud.call("GET", f"/__control/recordings/{uid}?project=orvane-local") if uid else []:
        sample = rec.get("firstSample")
        k = sample - 20000 if isinstance(sample, int) and sample >= 20000 else ids.get(rec.get("dictationId"))
        if not rec.get("audio"):
            without_audio += 1
        if k is None:
            unattributed += 1
            continue
        held[k] = held.get(k, 0) + 1
    delivered = sum(1 for k in made if held.get(k, 0) >= 1)
    duplicated = sorted(k for k, n in held.items() if n > 1)
    lost = sorted(k for k in made if held.get(k, 0) == 0)
    unexpected = sorted(k for k in held if k not in made and k not in begun)
    twice = sorted(k for k, n in inserted.items() if n > 1)
    runs = args.kills + 1
    cloud.stop()
    # What a sanitizer build of the worker reported (nothing in a normal build).
    with open(os.path.join(work, "worker-errors.txt"), "rb") as f:
        reports = [l for l in f.read().decode("utf-8", "replace").splitlines()
                   if "ERROR: AddressSanitizer" in l or "runtime error:" in l]

    print(f"runs: {runs} ({time.time() - began:.0f} s), seeds {args.seed_base}..{args.seed_base + args.kills - 1}")
    print("kills per phase aimed at: " + ", ".join(f"{p} {kills[p]}" for p in PHASES))
    print("last event before each kill: " + ", ".join(f"{k} {v}" for k, v in sorted(landed.items())))
    for p in PHASES:
        if p in phases_at:
            print(f"  aimed at {p}: the pill was " +
                  ", ".join(f"{at} {n}" for at, n in sorted(phases_at[p].items(), key=lambda x: -x[1])))
    print(f"kills whose phase never came: {missed}")
    print(f"dictations made: {len(made)}, delivered: {delivered}, duplicated: {len(duplicated)}, "
          f"lost: {len(lost)}, unexpected: {len(unexpected) + unattributed}")
    print(f"recordings without audio: {without_audio}; dictations inserted twice: {len(twice)}")
    print(f"starts that failed: {len(start_failures)}; broken files: {len(problems)}; "
          f"left-over files: {len(leftovers)}; drained: {drained}")
    print(f"sanitizer reports: {len(reports)}")
    for line in reports[:10]:
        print("  " + line)
    for line in start_failures[:10]:
        print("  start: " + line)
    for line in problems[:10]:
        print("  file: " + line)
    for line in sorted(set(leftovers))[:10]:
        print("  left over: " + line)
    if lost:
        print("  lost: " + ", ".join(map(str, lost)))
    if duplicated:
        print("  duplicated: " + ", ".join(map(str, duplicated)))
    if unexpected:
        print("  unexpected: " + ", ".join(map(str, unexpected)))
    if twice:
        print("  inserted twice: " + ", ".join(map(str, twice)))
    ok = (not lost and not duplicated and not start_failures and not problems and drained and not unexpected
          and not unattributed and not twice and not reports)
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
