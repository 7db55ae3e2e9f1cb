#!/usr/bin/env bash
# Builds the fuzz targets (preset `fuzz`, clang) and runs one or all of them:
#   scripts/fuzz.sh [TARGET|all] [SECONDS]      (default: all, 60 seconds each)
# TARGET is a folder of fuzz/ (pattern_match, chat_intake, styling,
# mail_list_entry, scenario, cp1252). Each run starts from the committed seeds
# (fuzz/TARGET/seeds) and the corpus grown by earlier runs
# (BUILD/corpus/TARGET), with the target's dictionary if it has one.
# An input that breaks an invariant, crashes, hangs or runs out of memory is
# left in BUILD/findings/TARGET/ (crash-*, timeout-*, oom-*, leak-*), and the
# script exits non-zero. BUILD is ${QV_BUILD_ROOT:-build}/fuzz.
# Environment: QV_JOBS (compile jobs, default 2), QV_FUZZ_ARGS (more libFuzzer
# options, e.g. "-runs=10000000").
set -u
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${QV_BUILD_ROOT:-$repo/build}/fuzz
which=${1:-all}
seconds=${2:-60}
targets=(pattern_match chat_intake styling mail_list_entry scenario cp1252)

# Inputs kept small where a larger one only costs time.
max_len() {
  case $1 in
    pattern_match) echo 512 ;;
    chat_intake) echo 2048 ;;
    *) echo 4096 ;;
  esac
}

if [[ $which != all ]]; then
  if [[ ! -d $repo/fuzz/$which ]]; then
    echo "unknown fuzz target: $which (one of: ${targets[*]})" >&2
    exit 2
  fi
  targets=("$which")
fi

cmake --preset fuzz -B "$dir" -S "$repo" >/dev/null || exit 1
cmake --build "$dir" --target fuzzers -j "${QV_JOBS:-2}" >/dev/null || exit 1

failed=()
for target in "${targets[@]}"; do
  corpus=$dir/corpus/$target
  findings=$dir/findings/$target
  mkdir -p "$corpus" "$findings"
  options=(-max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=10 -print_final_stats=1
           -artifact_prefix="$findings/")
  [[ -f $repo/fuzz/$target/words.dict ]] && options+=(-dict="$repo/fuzz/$target/words.dict")
  # shellcheck disable=SC2206
  extra=(${QV_FUZZ_ARGS:-})
  printf '=== fuzz %s (%ss)\n' "$target" "$seconds"
  log=$findings/last-run.log
  if "$dir/fuzz/fuzz_$target" "${options[@]}" "${extra[@]}" "$corpus" "$repo/fuzz/$target/seeds" >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units|#[0-9]+ *DONE)' "$log" | tail -n 2
  else
    grep -E 'invariant broken|ERROR|SUMMARY|Test unit written' -A 3 "$log" | head -n 40
    echo "fuzz $target FAILED: the input is in $findings/ (log: $log)"
    failed+=("$target")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz targets that failed: ${failed[*]}"
  exit 1
fi
