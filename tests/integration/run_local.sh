#!/usr/bin/env bash
# scripts/run-local (make run) against the built program on a machine without a display:
# a run that cannot have its port or its data folder stops at once with its reason, a stopped
# run leaves nothing behind, and the next run finds the same settings, account and session.
#
#   tests/integration/run_local.sh BUILD_DIR
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
groups=()
cleanup() {
  local g
  for g in "${groups[@]}"; do kill -TERM -- "-$g" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

unset DISPLAY APPDATA
export ORVANE_RUN_HOME="$work/home" ORVANE_LOCALCLOUD_PORT
ORVANE_LOCALCLOUD_PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
url="http://127.0.0.1:$ORVANE_LOCALCLOUD_PORT"
data="$work/home/.local/share/orvane_desktop"
run_local=("$src/scripts/run-local" "$build")

passed=0 failed=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $1"; fi
}
wait_for() {  # wait_for SECONDS COMMAND...
  local end=$((SECONDS + $1))
  shift
  until "$@"; do [ $SECONDS -lt $end ] || return 1; sleep 0.2; done
}
contains() { grep -qF -- "$2" "$1"; }
none_runs() { ! pgrep -f "$1" >/dev/null; }

# A run in the background, as from a terminal: in a process group of its own, which Ctrl+C
# reaches as a whole, and with SIGINT not ignored (as it is for a job started with &).
start_run() {  # start_run LOG
  python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.setsid(); os.execvp(sys.argv[1], sys.argv[1:])' \
    "${run_local[@]}" >"$1" 2>&1 </dev/null &
  groups+=($!)
  run_pid=$!
}
stop_run() {  # Ctrl+C as in a terminal; true when the run ended within 20 s, with status 0
  kill -INT -- "-$run_pid" 2>/dev/null
  wait_for 20 bash -c "! kill -0 $run_pid 2>/dev/null" && wait "$run_pid"
}
# A run that must refuse to start: it ends within 10 s with status 1 and says why.
refused() {  # refused REASON [VAR=VALUE...]
  local reason=$1 out="$work/refused.log" status
  shift
  timeout 10 env "$@" "${run_local[@]}" >"$out" 2>&1 </dev/null
  status=$?
  [ $status = 1 ] && contains "$out" "$reason" || { echo "status $status:"; cat "$out"; return 1; }
}
sign_ins() {
  curl -sf "$url/__control/requests?path=/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword" |
    python3 -c 'import json, sys; print(len(json.load(sys.stdin)))'
}
# The statuses of the backend's answers received so far (the account service's aside), once
# the pill has called its backend.
backend_answers() {
  curl -sf "$url/__control/requests" | python3 -c '
import json, sys
records = [r for r in json.load(sys.stdin) if not r["path"].startswith("/__control")]
if any(not r["path"].startswith(("/identitytoolkit", "/securetoken")) and r["status"] for r in records):
    print(" ".join(str(r["status"]) for r in records
                   if r["status"] and not r["path"].startswith(("/identitytoolkit", "/securetoken"))))'
}
backend_called() { [ -n "$(backend_answers)" ]; }

# A port held by another program.
python3 -m http.server --bind 127.0.0.1 "$ORVANE_LOCALCLOUD_PORT" >/dev/null 2>&1 &
squatter=$!
wait_for 10 curl -s -o /dev/null "$url/"
check "a port taken by another program stops the run" refused "taken by another program"
kill $squatter; wait $squatter 2>/dev/null

# The user's part, on the run's desktop (its variables from the banner): the settings window
# shows the sign-in view; the user signs in there as the local user.
on_desktop() {
  env $(sed -n 's/^  export //p' "$work/run1.log") "$@"
}
accessible() {  # accessible COMMAND NAME ROLE
  on_desktop /usr/bin/python3 "$src/tests/support/atspi.py" orvane_desktop "$@" >/dev/null 2>&1
}
sign_in_through_the_window() {
  local window
  window=$(on_desktop xdotool search --onlyvisible --name '^orvane$' | tail -1)
  [ -n "$window" ] && on_desktop xdotool windowactivate --sync "$window" &&
    accessible focus Email text && on_desktop xdotool type --delay 20 local@orvane.test &&
    accessible focus Password "password text" && on_desktop xdotool type --delay 20 orvane-local &&
    on_desktop xdotool key Return
}

# First run: the settings window asks to sign in; the local user exists on the stand-in.
start_run "$work/run1.log"
check "the first run prints its banner" wait_for 30 contains "$work/run1.log" "Stop: Ctrl+C"
check "the settings window shows the sign-in view" wait_for 30 accessible find "Please enter your credentials" label
check "nothing signed in by itself" test ! -e "$data/session.json"
check "the user signs in through the window" sign_in_through_the_window
check "the session is saved" wait_for 30 test -s "$data/session.json"
for line in "dictate ctrl+space" "account:   sign in in the settings window as local@orvane.test, password orvane-local" "export HOME=" \
            "paplay -d mic_in" "$url/__control/script" "opens the settings window of this pill" \
            "client ID demo-client" "ORVANE_LOCALCLOUD=127.0.0.1:$ORVANE_LOCALCLOUD_PORT"; do
  check "the banner tells: $line" contains "$work/run1.log" "$line"
done
# The program started again from another terminal with the banner's variables hands over to
# the running pill: no second pill appears.
pills() { on_desktop xdotool search --onlyvisible --name '^orvane dictation$' | wc -l; }
started_again_reaches_the_pill() {
  on_desktop "$build/runner/orvane_desktop" >/dev/null 2>&1 &
  local again=$!
  wait_for 10 bash -c "! kill -0 $again 2>/dev/null" && sleep 1 && [ "$(pills)" = 1 ]
}
check "the banner's line for another terminal reaches the same pill" started_again_reaches_the_pill
desk=$(sed -n 's/.*PULSE_SERVER=unix:\(.*\)\/run\/pulse\/native.*/\1/p' "$work/run1.log" | head -1)
check "the banner names the desktop's sockets" test -d "$desk"

check "a second run on the same data folder is refused" refused "another run is already using $data"
check "a second run on another data folder is refused" refused "a stand-in cloud already listens" \
  ORVANE_RUN_HOME="$work/other"

# A setting changed between runs (as the settings window would write it).
python3 - "$data/config.json" <<'PY'
import json, sys
with open(sys.argv[1]) as f: c = json.load(f)
c["hotkey"] = "ctrl+alt+d"
with open(sys.argv[1], "w") as f: json.dump(c, f, indent=2)
PY

check "Ctrl+C ends the run, with status 0" stop_run
check "the desktop's temporary folder is removed" test ! -e "$desk"
check "no process of the desktop is left" none_runs "$desk"
check "the stand-in's port is free" bash -c "! (exec 3<>/dev/tcp/127.0.0.1/$ORVANE_LOCALCLOUD_PORT) 2>/dev/null"

# Second run: same settings, same account, and the saved session is used as it is.
start_run "$work/run2.log"
check "the second run prints its banner" wait_for 30 contains "$work/run2.log" "Stop: Ctrl+C"
check "the changed shortcut is kept" contains "$work/run2.log" "dictate ctrl+alt+d"
check "the second run names the account still signed in" \
  contains "$work/run2.log" "account:   signed in as before, as local@orvane.test"
check "the pill calls its backend" wait_for 60 backend_called
check "the stand-in still knows the account" test "$(backend_answers | tr ' ' '\n' | sort -u)" = 200
check "the saved session is used (no new sign-in)" test "$(sign_ins)" = 0
check "Ctrl+C ends the second run, with status 0" stop_run

if [ $failed != 0 ]; then
  for f in "$work"/run*.log; do echo "== $f"; cat "$f"; done
fi
echo "$passed passed, $failed failed"
[ $failed = 0 ]
