# Shared by the Wine tests of quorvane.exe beside aolsim.exe in this folder:
# sourced after QV_HOLD_NAME is set and the four programs are given as
#   QUORVANE_EXE CHECK_EXE PROBE_EXE AOLSIM_EXE
# It sets up the Wine environment when none is there, a work folder that goes
# at the end with every process started, and the helpers below.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../.." && pwd)
if (($# < 4)); then
  echo "usage: $0 QUORVANE_EXE CHECK_EXE PROBE_EXE AOLSIM_EXE" >&2
  exit 2
fi
abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
exe=$(abs "$1") check=$(abs "$2") probe=$(abs "$3") aolsim=$(abs "$4")
build=$(cd "$(dirname "$exe")/.." && pwd)

source "$repo/scripts/lib/wine.sh"
qv_under_wine "$build" "$0" "$@"
qv_work_folder "$build" "$QV_HOLD_NAME"

fail() {
  echo "$QV_HOLD_NAME: FAILED: $*" >&2
  if [[ -s $work/live.txt ]]; then
    echo "$QV_HOLD_NAME: the client's room and mails:" >&2
    tail -n 40 "$work/live.txt" >&2
  fi
  qv_shot "$build/$QV_HOLD_NAME-failure.png" &&
    echo "$QV_HOLD_NAME: screenshot in $build/$QV_HOLD_NAME-failure.png" >&2
  exit 1
}
check() { timeout --kill-after=5 120 wine "$check" "$@"; }
probe() { timeout --kill-after=5 200 wine "$probe" "$@"; }
settings='HKCU\Software\VB and VBA Program Settings\Quorvane'
cp "$exe" "$work/quorvane.exe"
# Every run starts with no stored mailbox choice: New Mail.
timeout --kill-after=5 60 wine reg delete "$settings" /f >/dev/null 2>&1

# The Linux process that runs this prefix's quorvane.exe.
program_pid() {
  local pid
  for pid in $(pgrep -x quorvane.exe); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && {
      echo "$pid"
      return 0
    }
  done
  return 1
}
# The processor time, in nanoseconds, of the threads of Linux process $1.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%d", n}'
}
# cpu NAME SECONDS: the share of one core the program used over SECONDS;
# fails at 1%.
cpu() {
  local pid ns0 ns1 t0 t1 share
  pid=$(program_pid) || fail "no quorvane.exe process to measure"
  ns0=$(cpu_ns "$pid") t0=$(now_us)
  sleep "$2"
  ns1=$(cpu_ns "$pid") t1=$(now_us)
  share=$(awk -v a="$ns0" -v b="$ns1" -v us=$((t1 - t0)) 'BEGIN {printf "%.2f", (b - a) / 1000 / us * 100}')
  echo "$QV_HOLD_NAME: idle CPU $1: $share% of one core"
  awk -v s="$share" 'BEGIN {exit !(s < 1.0)}' || fail "the program used $share% of a core $1"
}
# menu DOWNS: chooses the options menu's item DOWNS places down.
menu() {
  local keys=() i
  for ((i = 0; i < $1; i++)); do keys+=(key Quorvane 40); done
  check click Quorvane 190 136 "${keys[@]}" key Quorvane 13 >/dev/null || fail "options menu"
}
# ends_within SECONDS: the program ends by itself within SECONDS.
ends_within() {
  local i
  for ((i = 0; i < $1 * 5; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.2
  done
  return 1
}
start_program() {
  timeout --kill-after=5 300 wine "$work/quorvane.exe" >>"$work/quorvane.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  check wait start 30 click start 100 60 wait Quorvane 60 >/dev/null || fail "start beside the client"
}
# Microseconds on this machine's clock.
now_us() { echo "${EPOCHREALTIME/./}"; }
# start_client SCENARIO_FILE REPORT: starts aolsim.exe and takes its clock
# (the clock of the scenario's times) from the first line of its live log.
start_client() {
  local live=$work/live.txt i ready=""
  rm -f "$live"
  timeout --kill-after=5 400 wine "$aolsim" "$1" --out "$2" --live "$live" >"$work/aolsim.log" 2>&1 &
  simpid=$!
  pids+=("$simpid")
  for ((i = 0; i < 300; i++)); do
    ready=$(sed -n 's/^# ready \([0-9.]*\)$/\1/p' "$live" 2>/dev/null)
    [[ -n $ready ]] && break
    sleep 0.1
  done
  [[ -n $ready ]] || fail "aolsim's windows did not come up"
  client_zero=$(($(now_us) - $(awk -v s="$ready" 'BEGIN {printf "%d", s * 1000000}')))
}
# until_client SECONDS: waits for that moment (fractions allowed) of the
# client's clock.
until_client() {
  local at
  at=$((client_zero + $(awk -v s="$1" 'BEGIN {printf "%d", s * 1000000}')))
  while (($(now_us) < at)); do sleep 0.05; done
}
# until_room TEXT SECONDS: TEXT reaches the chat room within SECONDS.
until_room() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    grep -qF -- "$1" "$work/live.txt" && return 0
    sleep 0.1
  done
  fail "the room never saw \"$1\""
}
# The client's clock, in seconds.
client_now() { awk -v us=$(($(now_us) - client_zero)) 'BEGIN {printf "%.1f", us / 1000000}'; }
end_client() {
  check close AolSimControl >/dev/null
  wait "$simpid"
  [[ -s $1 ]] || fail "aolsim wrote no report: $(cat "$work/aolsim.log")"
}

