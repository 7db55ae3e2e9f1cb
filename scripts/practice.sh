#!/usr/bin/env bash
# Builds the headless practice runner (native preset) and runs the whole
# system against the replacement AOL client, driven by a scenario file:
#   scripts/practice.sh examples/<scenario> [--out REPORT.json]
set -eu
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${QV_BUILD_ROOT:-$repo/build}/native
if (($# < 1)); then
  echo "usage: $0 SCENARIO [--out REPORT.json]" >&2
  exit 2
fi
cmake --preset native -B "$dir" -S "$repo" >/dev/null
cmake --build "$dir" --target quorvane-practice -j "${QV_JOBS:-2}" >/dev/null
exec "$dir/tools/practice/quorvane-practice" "$@"
