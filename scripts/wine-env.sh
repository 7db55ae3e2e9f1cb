#!/usr/bin/env bash
# A Wine environment for running the Windows build: a private prefix inside
# the build folder, made once before anything runs in it, a virtual X display
# (Xvfb), one wineserver kept alive for the whole run, and a cleanup that stops
# both.
#
# As a command:  scripts/wine-env.sh BUILD_DIR COMMAND [ARGS...]
#   sets up, runs COMMAND with WINEPREFIX, DISPLAY and friends exported, cleans
#   up, and exits with COMMAND's status.
# As a library:  source scripts/wine-env.sh; qv_wine_up BUILD_DIR; ...; qv_wine_down
#
# Settings (environment):
#   QV_WINE_TIMEOUT   seconds any single Wine process may run (default 300)
#   QV_WINE_DESKTOP   1 (default): one shared Wine virtual desktop, so frames,
#                     focus and z-order behave as on a desktop; 0: bare Xvfb
#   QV_WINE_FRESH     1: throw away an existing prefix and make a new one

QV_WINE_TIMEOUT=${QV_WINE_TIMEOUT:-300}
QV_WINE_DESKTOP=${QV_WINE_DESKTOP:-1}
QV_XVFB_PID=
QV_XVFB_FILE=

qv_wine_log() { echo "wine-env: $*" >&2; }

# Runs one Wine command under a time limit.
qv_wine_run() {
  timeout --kill-after=10 "$QV_WINE_TIMEOUT" "$@"
}

qv_xvfb_up() {
  if ! command -v Xvfb >/dev/null; then
    qv_wine_log "Xvfb is missing"; return 1
  fi
  QV_XVFB_FILE=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$QV_XVFB_FILE" 2>/dev/null &
  QV_XVFB_PID=$!
  local i
  for ((i = 0; i < 200; i++)); do
    if grep -q '^[0-9][0-9]*$' "$QV_XVFB_FILE" 2>/dev/null; then
      export DISPLAY=":$(head -n1 "$QV_XVFB_FILE")"
      qv_wine_log "Xvfb on $DISPLAY (pid $QV_XVFB_PID)"
      return 0
    fi
    if ! kill -0 "$QV_XVFB_PID" 2>/dev/null; then break; fi
    sleep 0.05
  done
  qv_wine_log "Xvfb did not start"
  return 1
}

qv_xvfb_down() {
  if [[ -n $QV_XVFB_PID ]]; then
    kill "$QV_XVFB_PID" 2>/dev/null
    wait "$QV_XVFB_PID" 2>/dev/null
    QV_XVFB_PID=
  fi
  [[ -n $QV_XVFB_FILE ]] && rm -f "$QV_XVFB_FILE"
  QV_XVFB_FILE=
}

# Makes the prefix in BUILD_DIR/wineprefix unless a complete one is there.
qv_wine_prefix() {
  local build_dir=$1
  export WINEPREFIX="$(cd "$build_dir" && pwd)/wineprefix"
  local stamp="$WINEPREFIX/.qv-ready"
  if [[ ${QV_WINE_FRESH:-0} == 1 ]]; then rm -rf "$WINEPREFIX"; fi
  if [[ -f $stamp ]]; then
    qv_wine_log "reusing prefix $WINEPREFIX"
    return 0
  fi
  rm -rf "$WINEPREFIX"
  qv_wine_log "making prefix $WINEPREFIX"
  qv_wine_run wine wineboot -i >/dev/null 2>&1 || { qv_wine_log "wineboot failed"; return 1; }
  qv_wine_run wineserver -w || return 1
  qv_wine_run wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1 || { qv_wine_log "registry setting failed"; return 1; }
  if [[ $QV_WINE_DESKTOP == 1 ]]; then
    qv_wine_run wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f \
      >/dev/null 2>&1 || return 1
    qv_wine_run wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1024x768 /f \
      >/dev/null 2>&1 || return 1
  fi
  qv_wine_run wineserver -w || return 1
  touch "$stamp"
}

# Sets everything up for BUILD_DIR; on failure, undoes what it did.
qv_wine_up() {
  local build_dir=$1
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES='mscoree,mshtml='
  export WINEARCH=win64
  qv_xvfb_up || { qv_xvfb_down; return 1; }
  if ! qv_wine_prefix "$build_dir"; then
    qv_wine_down; return 1
  fi
  # One server for the whole run, so the programs started by the tests do not
  # each start and stop their own.
  wineserver -p
  qv_wine_log "prefix ready"
}

qv_wine_down() {
  if [[ -n ${WINEPREFIX:-} ]]; then
    timeout 30 wineserver -k 2>/dev/null
    timeout 30 wineserver -w 2>/dev/null
  fi
  qv_xvfb_down
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -u
  if (($# < 2)); then
    echo "usage: $0 BUILD_DIR COMMAND [ARGS...]" >&2
    exit 2
  fi
  build_dir=$1
  shift
  trap 'qv_wine_down' EXIT
  trap 'exit 130' INT TERM
  qv_wine_up "$build_dir" || exit 1
  "$@"
  exit $?
fi
