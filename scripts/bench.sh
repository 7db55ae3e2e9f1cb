#!/usr/bin/env bash
# Builds and runs every benchmark beside its baseline, then the latency run of
# quorvane.exe beside aolsim.exe under Wine, and prints one Markdown table of
# the targets (figure, baseline, ratio, target, holds) and one of the other
# figures. Not part of the tests; docs/PERFORMANCE.md shows a run.
#
# Usage: scripts/bench.sh [RESULTS_DIR]     (default: <build root>/bench-results)
# Environment:
#   QV_BUILD_ROOT          folder for the build trees (default: <repo>/build)
#   QV_JOBS                parallel compile jobs (default: 2)
#   QV_BENCH_REPETITIONS   repetitions of each native benchmark (default: 5)
#   QV_BENCH_WINE          0: leave the latency run under Wine out
set -u
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${QV_BUILD_ROOT:-$repo/build}
jobs=${QV_JOBS:-2}
reps=${QV_BENCH_REPETITIONS:-5}
mkdir -p "$root"
root=$(cd "$root" && pwd)
out=${1:-$root/bench-results}
mkdir -p "$out"
out=$(cd "$out" && pwd)
started=$SECONDS

note() { printf '=== %s (%ds)\n' "$*" $((SECONDS - started)) >&2; }
die() { echo "bench: $*" >&2; exit 1; }

note "native build"
cmake --preset native -B "$root/native" -S "$repo" >"$out/configure-native.log" 2>&1 ||
  die "native configure failed: see $out/configure-native.log"
cmake --build "$root/native" -j "$jobs" --target bench_intake bench_match bench_find bench_styling bench_world \
  bench-table quorvane-practice >"$out/build-native.log" 2>&1 || die "native build failed: see $out/build-native.log"
bin=$root/native/bench

# bench NAME [ARGS...]: one benchmark executable, its JSON into OUT/NAME.json.
bench() {
  local name=$1
  shift
  "$bin/bench_${name%%-*}" --benchmark_format=json --benchmark_out="$out/$name.json" --benchmark_out_format=json \
    "$@" >/dev/null 2>>"$out/bench.log" || echo "bench: bench_$name failed" >&2
}
rm -f "$out"/*.json "$out/memory.txt" "$out/bench.log"
for name in intake match find styling; do
  note "bench_$name"
  bench "$name" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true --benchmark_min_time=0.2
done
for requests in 1000 10000; do
  note "practice world, $requests requests"
  bench "world-$requests" --benchmark_filter="World/$requests/"
done

# The latency run's requests in the practice world: the server's own pauses in
# virtual time, the part of the Wine figures that is not the cost of the real
# message path.
note "latency run in the practice world"
"$root/native/bench/table/bench-table" scenario --practice >"$out/latency-practice.txt" &&
  "$root/native/tools/practice/quorvane-practice" "$out/latency-practice.txt" >"$out/latency-practice.json" ||
  echo "bench: the latency run in the practice world failed" >&2

if [[ ${QV_BENCH_WINE:-1} != 0 ]]; then
  note "win64 build"
  if cmake --preset win64 -B "$root/win64" -S "$repo" >"$out/configure-win64.log" 2>&1 &&
    cmake --build "$root/win64" -j "$jobs" --target quorvane aolsim quorvane-check >"$out/build-win64.log" 2>&1; then
    # On a heavily loaded machine a run has been seen where the server started
    # but never spoke or served, most likely because Get List minimized the
    # mailbox only after the client had brought the chat room back in front
    # (latency-started.png shows the display): such a run is made once more.
    for attempt in 1 2; do
      note "latency run under Wine ($attempt)"
      rm -f "$out/latency.json"
      bash "$repo/bench/wine/latency.sh" "$root/win64" "$root/native/bench/table/bench-table" "$out" ||
        echo "bench: the latency run failed" >&2
      grep -q '"kind": "forward"' "$out/latency.json" 2>/dev/null && break
      echo "bench: the latency run served nothing" >&2
    done
  else
    echo "bench: win64 build failed: see $out/build-win64.log" >&2
  fi
fi

note "table"
echo "Results of $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)."
"$root/native/bench/table/bench-table" table "$out"
