#!/usr/bin/env bash
# The latency run: quorvane.exe beside aolsim.exe under Wine, serving 110
# requests said in the room one after the other (bench-table scenario).
#
#   latency.sh WIN64_BUILD_DIR BENCH_TABLE OUT_DIR
#
# Writes OUT_DIR/latency.json (the replacement client's report, with the time
# of every room line, line said and mail), OUT_DIR/latency-started.png (the
# display a moment after Start) and OUT_DIR/memory.txt
# (quorvane.exe's resident private memory, RssAnon in KB, once the server has
# started and once the last request is answered). The operator's part is done
# through the click areas, as the smoke run does: a key closes the splash,
# Get List while New Mail is in front, Start once the chat room is back.
#
# Needs WINEPREFIX and DISPLAY; without them it sets up its own environment
# through scripts/wine-env.sh.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
if (($# != 3)); then
  echo "usage: $0 WIN64_BUILD_DIR BENCH_TABLE OUT_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
table=$2
out=$3
source "$repo/scripts/lib/wine.sh"
qv_under_wine "$build" "${BASH_SOURCE[0]}" "$@"
quorvane=$build/windows/quorvane.exe
aolsim=$build/client/win32/aolsim.exe
checker=$build/tests/windows/quorvane-check.exe
for f in "$quorvane" "$aolsim" "$checker"; do
  [[ -f $f ]] || { echo "latency: missing $f" >&2; exit 1; }
done

qv_work_folder "$build" latency

fail() {
  echo "latency: FAILED: $*" >&2
  exit 1
}
check() { timeout --kill-after=5 120 wine "$checker" "$@" >>"$work/check.log" 2>&1; }
now() { date +%s.%N; }
# until_client SECONDS: waits for that moment of the client's clock, which
# starts with its frame window.
until_client() {
  while awk -v now="$(now)" -v t0="$t0" -v at="$1" 'BEGIN { exit !(now - t0 < at) }'; do sleep 0.2; done
}
# The Linux process that runs a Windows program started under `timeout`.
program_pid() {
  local parent=$1 child
  child=$(ps -o pid= --ppid "$parent" | head -n1 | tr -d ' ')
  echo "${child:-$parent}"
}
private_kb() { awk '/^RssAnon:/ {print $2}' "/proc/$1/status" 2>/dev/null; }

"$table" scenario >"$work/client.txt" || fail "bench-table scenario"
# A first program brings up Wine's desktop; let that settle before the client
# and the server come, so that nothing of it takes their focus.
check count AolSimControl 0 || fail "a first program under Wine"
sleep 2
end=$(awk '$1 == "end" {print $2}' "$work/client.txt")
cp "$quorvane" "$work/quorvane.exe"

timeout --kill-after=5 $((${end%.*} + 120)) wine "$aolsim" "$work/client.txt" --out "$out/latency.json" \
  >"$work/aolsim.log" 2>&1 &
simpid=$!
pids+=("$simpid")
check wait 'AOL Frame25' 60 || fail "aolsim's frame window"
t0=$(now)

timeout --kill-after=5 $((${end%.*} + 120)) wine "$work/quorvane.exe" >"$work/quorvane.log" 2>&1 &
qpid=$!
pids+=("$qpid")
check wait start 30 type start 10 10 '' wait Quorvane 60 || fail "quorvane.exe's main window"
until_client 12
check click Quorvane 30 134 expecttext Quorvane 70 135 Image4 2 || fail "Get List"
until_client 22
check click Quorvane 70 135 expecttext Quorvane 70 135 Image2 20 || fail "Start"
sleep 3
qv_shot "$out/latency-started.png"
first=$(awk '$1 == "at" && $3 == "say" {print $2; exit}' "$work/client.txt")
until_client "$(awk -v t="$first" 'BEGIN { print t - 1 }')"
pid=$(program_pid "$qpid")
before=$(private_kb "$pid")
echo "latency: started; serving requests until ${end} s on the client's clock" >&2
until_client "$(awk -v t="$end" 'BEGIN { print t - 2 }')"
after=$(private_kb "$pid")
echo "${before:--1} ${after:--1}" >"$out/memory.txt"

check close Quorvane gone Quorvane 60 || fail "closing quorvane.exe"
wait "$simpid"
[[ -s $out/latency.json ]] || fail "aolsim wrote no report: $(cat "$work/aolsim.log")"
echo "latency: done" >&2
