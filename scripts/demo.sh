#!/usr/bin/env bash
# Shows quorvane.exe at work beside the replacement AOL client (aolsim.exe),
# under Wine:
#
#   scripts/demo.sh [SCENARIO] [--shots DIR] [--docs]
#
# Installs the packages it lacks (scripts/lib/packages.sh: with apt-get, as
# root or through sudo), builds what it needs (win64 preset), starts a virtual
# display when none is set (on a real display the windows are shown there),
# starts aolsim.exe with the scenario (default examples/lively-room.txt), then
# quorvane.exe, and does the scenario's operator actions at their times
# (seconds after the client started) through quorvane.exe's click areas, as a
# person would: the splash, Get List, Start, the options menu, a ban, an
# operator line, requests off and on, the help window, Exit. The room's lines
# print as a chat log as they come, with the mails the client sends. At the
# end: a summary (requests served, mails sent, time per request) and a
# screenshot of each stage in the folder it names (--shots DIR, default
# build/demo/shots). --docs also puts the README's pictures and room
# transcript into docs/ (and the transcript's start into README.md).
#
# Every step has a time limit; the display, Wine and the programs started are
# stopped at the end, also on Ctrl+C or a failed step.
# Environment: QV_BUILD_ROOT (default <repo>/build), QV_JOBS (default 2),
# QV_NO_INSTALL=1 (no package check).
set -u
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${QV_BUILD_ROOT:-$repo/build}
scenario=$repo/examples/lively-room.txt
shots=
docs=0
while (($#)); do
  case $1 in
    --shots) shots=${2:?--shots needs a folder}; shift ;;
    --docs) docs=1 ;;
    -*) echo "usage: $0 [SCENARIO] [--shots DIR] [--docs]" >&2; exit 2 ;;
    *) scenario=$1 ;;
  esac
  shift
done
[[ -f $scenario ]] || { echo "demo: no scenario $scenario" >&2; exit 2; }
scenario=$(cd "$(dirname "$scenario")" && pwd)/$(basename "$scenario")
build=$root/win64
demo=$root/demo
shots=${shots:-$demo/shots}

# Time limits, in seconds.
build_limit=540       # configuring and building the three programs
start_limit=60        # a program's first window
step_limit=60         # one operator action
end_grace=90          # after the scenario's end, for the programs to finish

say() { printf '\033[1mdemo:\033[0m %s\n' "$*"; }
failed=0
die() { say "FAILED: $*"; failed=1; exit 1; }

end_at=$(awk '$1 == "end" { print $2 }' "$scenario" | tail -n1)
[[ -n $end_at ]] || die "the scenario has no end line"

# --- Packages and build ---------------------------------------------------------------
# shellcheck source=lib/packages.sh
source "$repo/scripts/lib/packages.sh"
qv_need demo || die "the packages the demo needs are not installed"
say "building quorvane.exe, aolsim.exe and the operator's hands (quorvane-check.exe), win64"
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER-ccache}
command -v ccache >/dev/null || unset CMAKE_CXX_COMPILER_LAUNCHER
mkdir -p "$demo"
t0=$SECONDS
timeout "$build_limit" cmake --preset win64 -S "$repo" -B "$build" >"$demo/build.log" 2>&1 &&
  timeout "$build_limit" cmake --build "$build" --target quorvane aolsim quorvane-check -j "${QV_JOBS:-2}" \
    >>"$demo/build.log" 2>&1 || { tail -n 30 "$demo/build.log"; die "build (log: $demo/build.log)"; }
say "built in $((SECONDS - t0)) s"
quorvane=$build/windows/quorvane.exe
aolsim=$build/client/win32/aolsim.exe
check=$build/tests/windows/quorvane-check.exe

# --- Display and Wine -----------------------------------------------------------------
# shellcheck source=wine-env.sh
source "$repo/scripts/wine-env.sh"
work=$(mktemp -d "$demo/run.XXXXXX")
pids=()
cleanup() {
  trap - EXIT INT TERM
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  qv_wine_down
  if [[ $failed == 1 ]]; then
    rm -rf "$demo/failed" && cp -r "$work" "$demo/failed" && say "logs of the failed run in $demo/failed"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'say "interrupted"; exit 130' INT TERM

export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' WINEARCH=win64
if [[ -z ${DISPLAY:-} ]]; then
  qv_xvfb_up 2>/dev/null || die "no virtual display (Xvfb)"
  say "virtual display $DISPLAY"
else
  say "showing the windows on $DISPLAY"
fi
say "Wine prefix in $demo/wineprefix (made once, about 20 s)"
qv_wine_prefix "$demo" 2>/dev/null || die "Wine prefix"
wineserver -p
# A fresh start: no mailbox choice stored by an earlier run.
timeout 60 wine reg delete 'HKCU\Software\VB and VBA Program Settings\Quorvane' /f >/dev/null 2>&1

# The operator's hands and eyes: one quorvane-check.exe that stays up and
# takes its commands a line at a time (starting a Wine program for every
# click would take seconds each).
coproc HANDS { exec wine "$check" serve 2>>"$work/hands.log"; }
pids+=("$HANDS_PID")
exec {hands_in}>&"${HANDS[1]}" {hands_out}<&"${HANDS[0]}"
# hands ARGS...: one run of commands; fails when a command fails or the step
# takes longer than its limit.
hands() {
  local IFS=$'\t' reply deadline=$((SECONDS + step_limit))
  printf '%s\n' "$*" >&"$hands_in" || return 1
  while ((SECONDS < deadline)); do
    read -r -t $((deadline - SECONDS + 1)) reply <&"$hands_out" || return 1
    reply=${reply%$'\r'}  # a Windows program's line end
    echo "$reply" >>"$work/hands.log"
    case $reply in
      '@done 0') return 0 ;;
      '@done '*) return 1 ;;
    esac
  done
  return 1
}

mkdir -p "$shots" && rm -f "$shots"/[0-9][0-9]-*.png || die "cannot make $shots"
shot_number=0
shot() {  # shot NAME: the whole display as NN-NAME.png
  shot_number=$((shot_number + 1))
  local file
  file=$shots/$(printf '%02d' "$shot_number")-$1.png
  timeout 30 xwd -display "$DISPLAY" -root -silent 2>/dev/null | convert xwd:- "$file" 2>/dev/null ||
    say "no screenshot $1"
}

# --- The room as it goes ----------------------------------------------------------------
live=$work/live.txt
: >"$live"
printed=0
show_room() {  # prints the live log's new complete lines
  local have
  have=$(wc -l <"$live")
  if ((have > printed)); then
    sed -n "$((printed + 1)),${have}p" "$live" | grep -v '^# '
    printed=$have
  fi
}

# --- Start the client and the server ----------------------------------------------------
cp "$quorvane" "$work/quorvane.exe"
hands count AolSimControl 0 || die "quorvane-check.exe did not start: $(cat "$work/hands.log")"
timeout --kill-after=5 $((${end_at%.*} + end_grace + 60)) wine "$aolsim" "$scenario" \
  --out "$work/report.json" --live "$live" >"$work/aolsim.log" 2>&1 &
sim_pid=$!
pids+=("$sim_pid")
t0=$SECONDS
# The live log's first line gives the client's clock when its windows were
# up: the operator's times are counted on that clock.
until ready=$(grep -m1 '^# ready ' "$live"); do
  kill -0 "$sim_pid" 2>/dev/null && ((SECONDS - t0 < start_limit)) ||
    die "aolsim.exe did not come up: $(cat "$work/aolsim.log")"
  sleep 0.1
done
sim_start=$(awk -v now="$EPOCHREALTIME" -v at="${ready#\# ready }" 'BEGIN { printf "%.3f", now - at }')
say "aolsim.exe is up: the client is signed on, the chat room in front"
timeout --kill-after=5 $((${end_at%.*} + end_grace + 60)) wine "$work/quorvane.exe" >"$work/quorvane.log" 2>&1 &
qv_pid=$!
pids+=("$qv_pid")

elapsed() { awk -v a="$sim_start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'; }
# until_time T: shows the room until T seconds after the client started.
until_time() {
  while awk -v t="$1" -v a="$sim_start" -v b="$EPOCHREALTIME" 'BEGIN { exit !(b - a < t) }'; do
    show_room
    serving_shot
    sleep 0.25
  done
  show_room
}
# The first send request in the room is photographed while it is served.
serving_due=
serving_shot() {
  if [[ -z $serving_due ]] && grep -qiE '^\[[0-9:.]+\] [^>][^:]*: /[^ ]+ send [0-9]+$' "$live"; then
    serving_due=$(awk -v a="$sim_start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a + 1.2 }')
  fi
  if [[ -n $serving_due && $serving_due != done ]] &&
    awk -v t="$serving_due" -v a="$sim_start" -v b="$EPOCHREALTIME" 'BEGIN { exit !(b - a >= t) }'; then
    shot serving
    serving_due=done
  fi
}

hands wait start "$start_limit" || die "quorvane.exe's splash did not appear"
shot splash
say "the splash is up"

# --- The operator's actions ------------------------------------------------------------
# Click areas of the main window (client pixels): the middle of each.
declare -A area=([getlist]='33 134' [start]='76 135' [requests]='134 135' [options]='195 136'
  [exit]='238 135' [send]='298 156' [help]='282 13' [minimize]='301 13' [close]='321 13')
# Items of the options menu, counted from its top (separators are skipped).
declare -A item=([imon]=1 [imoff]=2 [newmail]=3 [incoming]=4 [trig]=5 [ad]=6)
answer=cancel  # how the next input dialog is answered: cancel, or the text for OK

# menu ITEM: opens the options menu and chooses ITEM with the keyboard.
menu() {
  local keys=() i
  for ((i = 0; i < ${item[$1]}; i++)); do keys+=(key Quorvane 40); done
  hands click Quorvane ${area[options]} "${keys[@]}" key Quorvane 13 || return 1
  if [[ $1 == trig ]]; then
    if ! hands wait '#32770' 5; then
      say "(no trigger dialog: the item is not available while the server runs)"
      answer=cancel
      return 0
    fi
    if [[ $answer == cancel ]]; then
      hands key '#32770' 27
    else
      hands settext '#32770' 101 "$answer" key '#32770' 13
    fi
    answer=cancel
  fi
}

act() {  # act ACTION...: one operator action of the scenario
  case "$1 ${2:-}" in
    'click splash')
      # The splash may have closed by itself just now.
      hands count start 1 && hands click start 100 60
      hands wait Quorvane "$start_limit" || return 1
      sleep 1
      shot main-window ;;
    'click help')
      hands click Quorvane ${area[help]} wait quorvhlep 20 || return 1
      sleep 1
      shot help
      sleep 2
      hands click quorvhlep 177 22 gone quorvhlep 20 ;;
    'click options')
      # The menu is left as the operator leaves it: closed again with Escape.
      hands click Quorvane ${area[options]} || return 1
      sleep 1.5
      shot options
      hands key Quorvane 27 ;;
    'click exit' | 'click close')
      hands click Quorvane ${area[$2]} || return 1
      shot "$2"
      hands gone Quorvane "$step_limit" ;;
    click\ *)
      [[ -n ${area[$2]:-} ]] || return 1
      hands click Quorvane ${area[$2]} || return 1
      sleep 1.5
      shot "$2" ;;
    menu\ *)
      menu "$2" || return 1
      sleep 1
      shot "menu-$2" ;;
    answer\ *) answer=${2:-} ;;
    cancel\ *) answer=cancel ;;
    ban\ *)
      hands type Quorvane 288 136 "$2" || return 1
      sleep 1
      shot ban ;;
    chat\ *)
      hands type Quorvane 140 156 "$2" || return 1
      sleep 1
      shot operator-line ;;
    *) say "(not played here: $*)" ;;
  esac
}

# The operator's actions in time order (the client does the others itself).
mapfile -t actions < <(awk '$1 == "at" && $3 ~ /^(click|menu|answer|cancel|ban|chat|remove)$/ {
    sub(/^at +/, ""); print NR "\t" $0 }' "$scenario" | sort -t$'\t' -k2,2g -k1,1n -s | cut -f2)
for line in "${actions[@]}"; do
  at=${line%% *}
  what=${line#* }
  until_time "$at"
  say "[$(elapsed) s] $what"
  read -r -a words <<<"$what"
  [[ ${words[0]} == ban || ${words[0]} == chat || ${words[0]} == answer ]] && words=("${words[0]}" "${what#* }")
  act "${words[@]}" || die "$what (the operator's hands: $(tail -n 3 "$work/hands.log"))"
done

# --- The end -------------------------------------------------------------------------
until_time "$end_at"
for ((i = 0; i < end_grace * 4; i++)); do
  kill -0 "$sim_pid" 2>/dev/null || break
  show_room
  sleep 0.25
done
kill -0 "$sim_pid" 2>/dev/null && { hands close AolSimControl; sleep 2; }
show_room
[[ -s $work/report.json ]] || die "aolsim.exe wrote no report"
if kill -0 "$qv_pid" 2>/dev/null; then
  say "quorvane.exe is still running at the end (no Exit in the scenario); it is stopped"
fi

# --- Summary ----------------------------------------------------------------------------
echo
say "summary"
awk -f "$repo/scripts/demo-summary.awk" "$live"
say "screenshots in $shots:"
ls "$shots"

if ((docs)); then
  "$repo/scripts/demo-docs.sh" "$shots" "$live" "$repo/docs" "$repo/README.md" || die "pictures for docs/"
  say "pictures and transcript in $repo/docs"
fi
