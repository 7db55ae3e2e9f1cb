#!/usr/bin/env bash
# Smoke run of quorvane.exe under Wine on a virtual display.
#
#   smoke.sh QUORVANE_EXE CHECK_EXE [AOLSIM_EXE]
#
# Alone: the splash appears and a click closes it; the main window "Quorvane"
# then stands near the top right corner at 334 x 182 with its controls; the
# bare skin drags it with the left button alone; the minimize area minimizes
# it with its title, and restored it has no title and
# its size again; the help area opens the help window "quorvhlep" (once,
# however often it is clicked) and its close area closes it; closing the main
# window ends the program, the help window open or not; the mailbox choice is
# then stored in the registry, and the click sound has been put beside the
# program. With aolsim.exe (the replacement AOL client) a second
# run goes beside it: a key closes the splash; the options menu's Trigger
# proposes the signed-on name in the input dialog, its Advertise says its
# lines; Get List takes the open New Mail box, Start lays the running overlay
# on the Start area and a press on it stops the server; a name typed into the
# ban entry box is banned and
# counted, a line typed into the operator line box is said, and the client's
# report must show the load, ban, operator and unload lines in the chat room.
#
# Needs WINEPREFIX and DISPLAY (ctest under scripts/wine-env.sh sets them);
# without them it sets up its own environment through scripts/wine-env.sh.
# QV_SMOKE_SHOT=FILE.png keeps screenshots of the display: FILE-splash.png,
# FILE.png (the main window), FILE-help.png, FILE-running.png (beside the
# client, the server running) and FILE-beside.png (a name banned).
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../.." && pwd)
if (($# < 2)); then
  echo "usage: $0 QUORVANE_EXE CHECK_EXE [AOLSIM_EXE]" >&2
  exit 2
fi
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
check=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
aolsim=${3:-}
build=$(cd "$(dirname "$exe")/.." && pwd)

source "$repo/scripts/lib/wine.sh"
qv_under_wine "$build" "${BASH_SOURCE[0]}" "$@"
qv_work_folder "$build" smoke

fail() {
  echo "smoke: FAILED: $*" >&2
  timeout 30 wine "$check" children Quorvane >&2 2>/dev/null
  qv_shot "$build/smoke-failure.png" &&
    echo "smoke: screenshot in $build/smoke-failure.png" >&2
  exit 1
}

# check ARGS...: the checker under a time limit.
check() { timeout --kill-after=5 120 wine "$check" "$@"; }

settings='HKCU\Software\VB and VBA Program Settings\Quorvane'

# --- Alone --------------------------------------------------------------------
cp "$exe" "$work/quorvane.exe"
timeout --kill-after=5 60 wine reg delete "$settings" /f >/dev/null 2>&1
timeout --kill-after=5 150 wine "$work/quorvane.exe" >"$work/run1.log" 2>&1 &
pid=$!
pids+=("$pid")

check wait start 30 expect start 250 150 || fail "splash"
shot() {  # shot SUFFIX: a picture of the display when QV_SMOKE_SHOT names one
  [[ -n ${QV_SMOKE_SHOT:-} ]] || return 0
  local file=${QV_SMOKE_SHOT%.png}$1.png
  qv_shot "$file" && echo "smoke: screenshot in $file"
}
shot -splash
check click start 100 60 || fail "clicking the splash"
check wait Quorvane 40 expect Quorvane 334 182 \
  expectchild Quorvane 8 32 169 37 ListBox \
  expectchild Quorvane 184 84 137 37 ListBox \
  expectchild Quorvane 256 127 65 19 Edit \
  expectchild Quorvane 8 147 265 19 Edit \
  expectchild Quorvane 59 126 34 19 QuorvaneSkinPart \
  expectchild Quorvane 344 72 34 19 QuorvaneSkinPart || fail "main window"
# Let it paint before the picture is taken.
sleep 1
shot ""
check children Quorvane
# On the 1024 x 768 desktop of scripts/wine-env.sh the load sequence puts the
# main window 5050 twips left of the right edge and 768 * 15 / 500 twips down.
# Dragging: the bare skin follows the left button alone, pixel for pixel.
check at Quorvane 687 2 5 drag Quorvane 150 8 -40 25 R drag Quorvane 150 8 -40 25 LR at Quorvane 687 2 5 \
  drag Quorvane 150 8 -40 25 L at Quorvane 647 27 5 drag Quorvane 150 8 40 -25 L at Quorvane 687 2 5 ||
  fail "dragging"
check click Quorvane 300 12 iconic Quorvane 'Quorvane Server By: Zantik' 20 \
  restore Quorvane 20 expect Quorvane 334 182 || fail "minimizing and restoring"
check click Quorvane 280 12 wait quorvhlep 20 expect quorvhlep 200 251 click Quorvane 280 12 || fail "help window"
sleep 1
check count quorvhlep 1 || fail "a second help window"
sleep 1
shot -help
check click quorvhlep 177 22 gone quorvhlep 20 || fail "closing the help window"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended with its help window"
# With the help window open again, closing the main window ends the program.
check click Quorvane 280 12 wait quorvhlep 20 || fail "help window, again"
check close Quorvane gone Quorvane 40 || fail "closing the main window"
for ((i = 0; i < 100; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end with its main window"
wait "$pid"
rc=$?
((rc == 0)) || fail "exit code $rc"
stored=$(timeout --kill-after=5 60 wine reg query "$settings\\server" /v mail 2>/dev/null | tr -d '\r')
echo "$stored" | grep -Eq 'mail[[:space:]]+REG_SZ[[:space:]]+new$' || fail "stored setting: $stored"
[[ -s $work/Quorv1 ]] || fail "no click sound beside the program"
cmp -s "$work/Quorv1" "$repo/assets/Quorv1" || fail "the click sound differs from assets/Quorv1"
echo "smoke: alone: splash, main window, help window, closing, setting and sound all right"

# --- Beside the replacement AOL client --------------------------------------------
if [[ -z $aolsim || ! -f $aolsim ]]; then
  echo "smoke: no aolsim.exe, the run beside the client is left out"
  exit 0
fi
# Two mails in New Mail. The client's own timeline (seconds after it starts):
# the chat room in front while the server loads and advertises, New Mail in
# front from 25 s for Get List, the chat room again from 40 s for Start.
printf 'signon Zed\nnewmail Hello there\nnewmail Second one\nat 25 open newmail\nat 40 front chat\nend 170\n' \
  >"$work/client.txt"
sim_start=$SECONDS
until_client() {  # until_client SECONDS: waits for that moment of the client's timeline
  while ((SECONDS - sim_start < $1)); do sleep 0.5; done
}
timeout --kill-after=5 200 wine "$aolsim" "$work/client.txt" --out "$work/report.json" >"$work/aolsim.log" 2>&1 &
simpid=$!
pids+=("$simpid")
check wait 'AOL Frame25' 30 >/dev/null || fail "aolsim's frame window"
timeout --kill-after=5 200 wine "$work/quorvane.exe" >"$work/run2.log" 2>&1 &
pid=$!
pids+=("$pid")
check wait start 30 type start 10 10 '' wait Quorvane 60 >/dev/null || fail "start beside the client"
# Options menu: Trigger proposes the screen name in the input dialog (Cancel);
# Advertise says three lines. Keys go to the thread's queue, where the menu reads them.
down=40 enter=13 escape=27
check click Quorvane 190 136 key Quorvane $down key Quorvane $down key Quorvane $down key Quorvane $down \
  key Quorvane $down key Quorvane $enter wait '#32770' 20 title '#32770' 'Quorvane Server By: Zantik' 5 \
  dlgitem '#32770' 100 'Enter new trigger word' 5 dlgitem '#32770' 101 Zed 5 \
  key '#32770' $escape gone '#32770' 20 || fail "trigger dialog"
check click Quorvane 190 136 key Quorvane $down key Quorvane $down key Quorvane $down key Quorvane $down \
  key Quorvane $down key Quorvane $down key Quorvane $enter || fail "advertising"
# The operator bans a name and says a line of his own.
# Get List, then Start: the running overlay comes to lie on the Start area;
# a press on it stops the server again and it goes back to its place.
((SECONDS - sim_start < 24)) || fail "the server was not ready before the client opened New Mail"
until_client 27
check click Quorvane 30 134 expecttext Quorvane 70 135 Image4 1 || fail "get list"
until_client 42
check click Quorvane 70 135 expecttext Quorvane 70 135 Image2 90 || fail "start"
shot -running
check click Quorvane 70 135 expecttext Quorvane 70 135 Image4 90 || fail "stop"
# The window closes at once, and the line typed just before still goes out.
check type Quorvane 280 136 Bob expecttext Quorvane 308 76 1 30 || fail "ban box"
shot -beside
check type Quorvane 100 156 'hello room' || fail "operator line box"
check close Quorvane gone Quorvane 60 || fail "closing beside the client"
for ((i = 0; i < 300; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end beside the client"
check close AolSimControl >/dev/null
wait "$simpid"
[[ -s $work/report.json ]] || fail "aolsim wrote no report: $(cat "$work/aolsim.log")"
for line in 'Quorvane Server By: Zantik' 'Loaded By: Zed' 'Loaded At: ' 'Mail and Flashmail for AOL 4.0' \
  "Don't Serve without it!" '"/Zed Send\\" for mail' 'Quorvane Server Has Stopped' 'Quorvane: Bob is banned' \
  '"text": "hello room"' 'Unloaded By: Zed' 'Unloaded At: '; do
  grep -q "$line" "$work/report.json" || fail "the room never saw \"$line\"; it saw:
$(python3 -c '
import json, re, sys
report = json.load(open(sys.argv[1]))
for r in report["room"]: print(" ", r["t"], r["name"] + ":", r["text"])
print("and the client was sent:")
for r in report["said"]: print(" ", r["t"], re.sub("<[^>]*>", "", r["text"]))' "$work/report.json" 2>&1)"
done
echo "smoke: beside aolsim: load and unload lines reached the chat room"
