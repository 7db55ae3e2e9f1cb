#!/usr/bin/env bash
# Makes the release for Windows users: one ZIP archive each for 64-bit and
# 32-bit Windows, with quorvane.exe, its click sound, a read-me and the licence
# (cpack in each Windows build folder; the version is project(VERSION) in the
# top CMakeLists.txt).
#   scripts/release.sh    -> build/win64/package/Quorvane-VERSION-win64.zip
#                            build/win32/package/Quorvane-VERSION-win32.zip
# Environment: QV_BUILD_ROOT (default <repo>/build), QV_JOBS (default 2).
set -eu
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${QV_BUILD_ROOT:-$repo/build}
for preset in win64 win32; do
  dir=$root/$preset
  cmake --preset "$preset" -S "$repo" -B "$dir" >/dev/null
  cmake --build "$dir" --target quorvane -j "${QV_JOBS:-2}" >/dev/null
  (cd "$dir" && cpack -G ZIP >/dev/null)
  ls "$dir"/package/*.zip
done
