#!/usr/bin/env bash
# Installs the packages the presets need and lacks (scripts/lib/packages.sh:
# with apt-get, as root or through sudo), then configures, builds and tests
# every preset:
#   native       Linux build, all tests
#   native-asan  Linux build with AddressSanitizer and UBSan, all tests
#   win64        64-bit Windows build, tests under Wine on a virtual display
#   win32        32-bit Windows build, compiled and linked; only its host
#                checks run (the release archive, the imports), its programs cannot
#   fuzz         clang build of the fuzz targets, each run for a few seconds
# Exits non-zero if any step fails; every stage runs even after a failure, and
# a summary with ctest's result lines and timings comes at the end.
#
# Usage: scripts/test.sh [PRESET...]        (default: all five)
# Environment:
#   QV_BUILD_ROOT  folder for the build trees (default: <repo>/build)
#   QV_JOBS        parallel compile and test jobs (default: 2)
#   QV_NO_INSTALL  1: no package check
set -u

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${QV_BUILD_ROOT:-$repo/build}
jobs=${QV_JOBS:-2}
presets=("$@")
((${#presets[@]})) || presets=(native native-asan win64 win32 fuzz)

# shellcheck source=lib/packages.sh
source "$repo/scripts/lib/packages.sh"
qv_need "${presets[@]}" || { echo "FAILED: the packages the tests need are not installed"; exit 1; }

mkdir -p "$root"
root=$(cd "$root" && pwd)
summary=()
failed=0
started=$SECONDS

note() { printf '\n=== %s\n' "$*"; }

# run_ctest DIR LOG [wrapper...]: runs ctest, keeps its output in LOG.
# Arguments after "--" go to ctest itself.
run_ctest() {
  local dir=$1 log=$2
  shift 2
  local wrapper=() extra=()
  while (($#)) && [[ $1 != -- ]]; do wrapper+=("$1"); shift; done
  (($#)) && shift
  extra=("$@")
  "${wrapper[@]}" ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600 "${extra[@]}" 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}

for preset in "${presets[@]}"; do
  dir=$root/$preset
  t0=$SECONDS
  status=ok
  results=""
  rm -f "$dir.ctest.log"
  note "$preset: configure"
  if ! cmake --preset "$preset" -B "$dir" >"$dir.configure.log" 2>&1; then
    cat "$dir.configure.log"
    status="configure failed"
  fi
  if [[ $status == ok ]]; then
    note "$preset: build"
    targets=()
    [[ $preset == fuzz ]] && targets=(--target fuzzers)
    if ! cmake --build "$dir" -j "$jobs" "${targets[@]}"; then
      status="build failed"
    fi
  fi
  if [[ $status == ok ]]; then
    case $preset in
      win32)
        # 32-bit programs cannot run here: only the checks that run on the host.
        note "$preset: host checks (32-bit programs are not run)"
        run_ctest "$dir" "$dir.ctest.log" -- -L host || status="tests failed"
        ;;
      fuzz)
        note "$preset: each target for a few seconds"
        if QV_BUILD_ROOT=$root "$repo/scripts/fuzz.sh" all "${QV_FUZZ_SECONDS:-5}"; then
          results="every fuzz target held its invariants"
        else
          status="fuzzing failed"
        fi
        ;;
      win64)
        note "$preset: tests under Wine"
        # Tests under Wine share one virtual display, its focus and keyboard with
        # Wine's own start-up: a test that fails there gets two more tries.
        run_ctest "$dir" "$dir.ctest.log" "$repo/scripts/wine-env.sh" "$dir" -- --repeat until-pass:3 || status="tests failed"
        ;;
      *)
        note "$preset: tests"
        run_ctest "$dir" "$dir.ctest.log" || status="tests failed"
        ;;
    esac
    if [[ -f $dir.ctest.log && $preset != fuzz ]]; then
      results=$(grep -E 'tests passed|No tests were found' "$dir.ctest.log" | tail -n1)
      [[ -n $results ]] || results="(no ctest summary)"
      rm -f "$dir.ctest.log"
    fi
  fi
  [[ $status == ok ]] || failed=1
  summary+=("$(printf '%-12s %-16s %4ds  %s' "$preset" "$status" $((SECONDS - t0)) "$results")")
done

note "summary ($((SECONDS - started))s in all)"
printf '%s\n' "${summary[@]}"
if ((failed)); then
  echo "FAILED"
  exit 1
fi
echo "ALL PASSED"
