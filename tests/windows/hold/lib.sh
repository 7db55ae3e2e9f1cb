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

if [[ -z ${WINEPREFIX:-} || -z ${DISPLAY:-} ]]; then
  exec "$repo/scripts/wine-env.sh" "$build" bash "$0" "$@"
fi

work=$(mktemp -d "$build/$QV_HOLD_NAME.XXXXXX")
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "$QV_HOLD_NAME: FAILED: $*" >&2
  xwd -display "$DISPLAY" -root -silent 2>/dev/null | convert xwd:- "$build/$QV_HOLD_NAME-failure.png" 2>/dev/null &&
    echo "$QV_HOLD_NAME: screenshot in $build/$QV_HOLD_NAME-failure.png" >&2
  exit 1
}
check() { timeout --kill-after=5 120 wine "$check" "$@"; }
probe() { timeout --kill-after=5 200 wine "$probe" "$@"; }
settings='HKCU\Software\VB and VBA Program Settings\Quorvane'
cp "$exe" "$work/quorvane.exe"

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
# cpu NAME SECONDS: the share of one core the program used over SECONDS.
cpu() {
  local pid ticks0 ticks1 hz
  pid=$(program_pid) || fail "no quorvane.exe process to measure"
  hz=$(getconf CLK_TCK)
  ticks0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$2"
  ticks1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  local share
  share=$(awk -v a="$ticks0" -v b="$ticks1" -v hz="$hz" -v s="$2" 'BEGIN {printf "%.2f", (b - a) / hz / s * 100}')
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
help_works() {  # the operator opens and closes the help window
  check click Quorvane 280 12 wait quorvhlep 10 click quorvhlep 177 22 gone quorvhlep 10 >/dev/null ||
    fail "the help area did not work $1"
  echo "$QV_HOLD_NAME: the help area works $1"
}
start_program() {
  timeout --kill-after=5 300 wine "$work/quorvane.exe" >>"$work/quorvane.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  check wait start 30 click start 100 60 wait Quorvane 60 >/dev/null || fail "start beside the client"
}
start_client() {  # start_client SCENARIO_FILE REPORT
  sim_start=$SECONDS
  timeout --kill-after=5 400 wine "$aolsim" "$1" --out "$2" >"$work/aolsim.log" 2>&1 &
  simpid=$!
  pids+=("$simpid")
  check wait 'AOL Frame25' 30 >/dev/null || fail "aolsim's frame window"
}
until_client() { while ((SECONDS - sim_start < $1)); do sleep 0.2; done; }
end_client() {
  check close AolSimControl >/dev/null
  wait "$simpid"
  [[ -s $1 ]] || fail "aolsim wrote no report: $(cat "$work/aolsim.log")"
}

