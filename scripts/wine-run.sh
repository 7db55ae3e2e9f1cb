#!/usr/bin/env bash
# Runs one Windows program under Wine with a time limit, for CTest (the
# cross build's CMAKE_CROSSCOMPILING_EMULATOR) and for scripts.
#
# The program's output goes through a file, not straight to the caller: Wine's
# helper processes (services, the desktop process) that the program happens to
# start inherit its output handles and outlive it, and a caller reading a pipe
# would wait for them to close it.
#
# QV_WINE_TIMEOUT: seconds the program may run (default 300).
out=$(mktemp)
trap 'rm -f "$out"' EXIT
timeout --kill-after=10 "${QV_WINE_TIMEOUT:-300}" /usr/bin/wine "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
if ((rc == 124)); then
  echo "wine-run: $1 ran out of time (${QV_WINE_TIMEOUT:-300} s)" >&2
fi
exit $rc
