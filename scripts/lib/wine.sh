# Shared by the shell scripts that run quorvane.exe, aolsim.exe and the
# checker under Wine (the smoke run, the hold tests, the latency run). Source
# it, then:
#
#   qv_under_wine BUILD_DIR SCRIPT [ARGS...]
#       Unless WINEPREFIX and DISPLAY are set, runs `bash SCRIPT ARGS...` again
#       inside the Wine environment of scripts/wine-env.sh for BUILD_DIR, and
#       ends with its status; with them set it returns at once.
#   qv_work_folder BUILD_DIR NAME
#       Sets `work` to a new folder NAME.XXXXXX in BUILD_DIR and `pids` to an
#       empty list. At exit every process whose id was added to `pids` is
#       stopped and the folder is removed.
#   qv_shot FILE.png
#       A picture of the virtual display; fails quietly without one.

qv_lib_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

qv_under_wine() {
  local build=$1
  shift
  if [[ -z ${WINEPREFIX:-} || -z ${DISPLAY:-} ]]; then
    exec "$qv_lib_repo/scripts/wine-env.sh" "$build" bash "$@"
  fi
}

qv_work_folder() {
  work=$(mktemp -d "$1/$2.XXXXXX")
  pids=()
  trap qv_work_cleanup EXIT
}

qv_work_cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}

qv_shot() {
  xwd -display "$DISPLAY" -root -silent 2>/dev/null | convert xwd:- "$1" 2>/dev/null
}
