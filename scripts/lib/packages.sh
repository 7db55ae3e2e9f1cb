# The packages each job needs, in one place (Debian 12 names), and the check
# that installs what is missing. Used by scripts/demo.sh, scripts/test.sh and
# .ci/run; the README's quick start lists the same packages for other systems,
# so a change here goes there too. Source it, then:
#
#   qv_packages JOB...
#       Prints the packages the jobs need, one a line.
#   qv_need JOB...
#       Installs the packages the jobs need that are missing: one dpkg-query
#       for all of them, and when some lack, says which and why, then
#       `apt-get update` and `apt-get install` (as root, through sudo
#       otherwise). Nothing is run when all are there. Fails when it cannot
#       install; on a system without apt-get it says what to install and
#       returns.
#
# A JOB is demo, one of scripts/test.sh's presets (native, native-asan, win64,
# win32, fuzz) or ci (every preset, and the checkout's tools).
# Environment: QV_NO_INSTALL=1 skips the check (a machine set up by hand).

# qv_part PART: sets `why` and the array `packages` for one part of the work.
qv_part() {
  case $1 in
    build) why="CMake and Ninja, for every build"
      packages=(cmake ninja-build) ;;
    native) why="g++ with its sanitizers, GoogleTest, Google Benchmark and JSON, for the Linux builds"
      packages=(g++ libgtest-dev libgmock-dev googletest libbenchmark-dev nlohmann-json3-dev) ;;
    win64) why="the 64-bit Windows toolchain (mingw-w64), GoogleTest's sources and JSON"
      packages=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 googletest nlohmann-json3-dev) ;;
    win32) why="the 32-bit Windows toolchain (mingw-w64), GoogleTest's sources and JSON"
      packages=(g++-mingw-w64-i686 binutils-mingw-w64-i686 googletest nlohmann-json3-dev) ;;
    wine) why="Wine and a virtual display (Xvfb) to run the Windows programs, xwd and ImageMagick for screenshots"
      packages=(wine wine64 xvfb x11-apps imagemagick) ;;
    wine-tests) why="Python, pgrep and xauth, for the tests under Wine"
      packages=(python3 procps xauth) ;;
    fuzz) why="clang 14 with libFuzzer and the sanitizers, for the fuzz targets"
      packages=(clang-14 libclang-rt-14-dev nlohmann-json3-dev) ;;
    ci) why="git and certificates for the checkout, and make"
      packages=(ca-certificates git make) ;;
    *) return 1 ;;
  esac
}

# qv_job_parts JOB: the parts a job needs.
qv_job_parts() {
  case $1 in
    demo) echo build win64 wine ;;
    native | native-asan) echo build native ;;
    win64) echo build win64 wine wine-tests ;;
    win32) echo build win32 ;;
    fuzz) echo build fuzz ;;
    ci) echo ci build native win64 win32 wine wine-tests fuzz ;;
    *) return 1 ;;
  esac
}

qv_packages_say() { echo "${0##*/}: $*" >&2; }

# Sets `parts` to the jobs' parts, each once.
qv_packages_parts() {
  local job part list
  parts=()
  for job; do
    read -ra list <<<"$(qv_job_parts "$job")"
    ((${#list[@]})) || { qv_packages_say "no package list for $job"; return 1; }
    for part in "${list[@]}"; do
      [[ " ${parts[*]} " == *" $part "* ]] || parts+=("$part")
    done
  done
}

qv_packages() {
  local parts part why packages
  qv_packages_parts "$@" || return 1
  for part in "${parts[@]}"; do
    qv_part "$part"
    printf '%s\n' "${packages[@]}"
  done | awk '!seen[$0]++'
}

qv_need() {
  if [[ ${QV_NO_INSTALL:-0} == 1 ]]; then return 0; fi
  local parts part why packages p wanted missing=() reasons=() sudo=()
  qv_packages_parts "$@" || return 1
  mapfile -t wanted < <(qv_packages "$@")
  if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
    qv_packages_say "no apt-get here, so nothing is installed: this needs your system's"
    qv_packages_say "equivalents of these Debian packages (the README's quick start lists them):"
    qv_packages_say "  ${wanted[*]}"
    qv_packages_say "(with them installed, QV_NO_INSTALL=1 skips this note)"
    return 0
  fi
  # One dpkg-query for all: it names each package that is there and skips the
  # ones it has never seen.
  local -A have=()
  while read -r status p; do
    if [[ $status == installed ]]; then have[$p]=1; fi
  done < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${wanted[@]}" 2>/dev/null)
  for part in "${parts[@]}"; do
    qv_part "$part"
    local lack=()
    for p in "${packages[@]}"; do
      if [[ -z ${have[$p]:-} ]]; then
        lack+=("$p")
        have[$p]=1  # named once
      fi
    done
    ((${#lack[@]})) || continue
    missing+=("${lack[@]}")
    reasons+=("  - $why: ${lack[*]}")
  done
  ((${#missing[@]})) || return 0

  if ((EUID != 0)); then
    if command -v sudo >/dev/null; then
      sudo=(sudo)
    else
      qv_packages_say "this machine lacks packages, and without root or sudo they cannot be"
      qv_packages_say "installed from here. As root, run:"
      qv_packages_say "  apt-get update && apt-get install -y ${missing[*]}"
      return 1
    fi
  fi
  qv_packages_say "installing what this machine lacks, with ${sudo[*]:+sudo }apt-get:"
  printf '%s\n' "${reasons[@]}" >&2
  if ! "${sudo[@]}" apt-get update || ! "${sudo[@]}" apt-get install -y "${missing[@]}"; then
    qv_packages_say "could not install: ${missing[*]}"
    qv_packages_say "(the names are Debian 12's; on another system, install its equivalents"
    qv_packages_say "as the README's quick start says, then run with QV_NO_INSTALL=1)"
    return 1
  fi
}
