#!/usr/bin/env bash
# Makes the release archive of a Windows build with cpack and checks it as a
# Windows user would meet it: one folder holding exactly quorvane.exe (the
# program just built, for the build's processor), the click sound, the
# read-me and the licence, both texts in Windows line ends; the program's
# version resource carries the project's version and it has an icon. Further
# programs given after the options (aolsim.exe) must carry the same version
# resource and an icon too. Runs on the host: cpack, cmake -E tar and the
# build's own windres and objdump read everything.
#
#   check-archive.sh --build DIR --version X.Y.Z --arch win64|win32 \
#     --exe QUORVANE_EXE --sound QUORV1 --windres WINDRES --objdump OBJDUMP [PROGRAM.exe...]
set -u
while (($#)) && [[ $1 == --* ]]; do
  case $1 in
    --build) build=$2 ;;
    --version) version=$2 ;;
    --arch) arch=$2 ;;
    --exe) exe=$2 ;;
    --sound) sound=$2 ;;
    --windres) windres=$2 ;;
    --objdump) objdump=$2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
others=("$@")

failures=0
fail() { echo "release: FAILED: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d "$build/release-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G ZIP -B "$work/package" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; echo "release: FAILED: cpack" >&2; exit 1; }
name=Quorvane-$version-$arch
zip=$work/package/$name.zip
[[ -f $zip ]] || { ls -R "$work/package" >&2; echo "release: FAILED: no $name.zip" >&2; exit 1; }

# Exactly these files, in one folder named after the release.
listed=$(cd "$work" && cmake -E tar tf "$zip" | grep -v '/$' | LC_ALL=C sort)
wanted=$(printf '%s\n' "$name/LICENSE.txt" "$name/Quorv1" "$name/ReadMe.txt" "$name/quorvane.exe" | LC_ALL=C sort)
[[ $listed == "$wanted" ]] || fail "the archive holds
$listed
instead of
$wanted"

mkdir -p "$work/x" && (cd "$work/x" && cmake -E tar xf "$zip") || { fail "cannot open $zip"; exit 1; }
dir=$work/x/$name

cmp -s "$dir/quorvane.exe" "$exe" || fail "quorvane.exe is not the program just built"
cmp -s "$dir/Quorv1" "$sound" || fail "Quorv1 is not the click sound"

case $arch in
  win64) format=pei-x86-64 ;;
  win32) format=pei-i386 ;;
  *) fail "unknown arch $arch"; exit 1 ;;
esac

# version_resource EXE: the program's version resource and icon.
version_resource() {
  local program=$1 base rc
  base=$(basename "$program")
  "$objdump" -f "$program" | grep -q "file format $format\$" || fail "$base is not a $format program"
  rc=$("$windres" -i "$program" -O rc 2>&1) || { fail "$base: windres cannot read it: $rc"; return; }
  local dotted=${version//./, }
  local line
  for line in " FILEVERSION $dotted, 0" " PRODUCTVERSION $dotted, 0" \
    "VALUE \"FileVersion\", \"$version\"" "VALUE \"ProductVersion\", \"$version\"" \
    'VALUE "ProductName", "Quorvane"' "VALUE \"OriginalFilename\", \"$base\"" \
    'VALUE "CompanyName", "The Quorvane developers"' 'RT_GROUP_ICON'; do
    grep -qF -- "$line" <<<"$rc" || fail "$base: the resources lack: $line"
  done
}
version_resource "$dir/quorvane.exe"
for program in "${others[@]}"; do version_resource "$program"; done

# crlf FILE: every line ends with a carriage return and a line feed.
crlf() {
  local file=$1 lines crlfs
  [[ -s $file ]] || { fail "$(basename "$file") is empty"; return; }
  lines=$(tr -cd '\n' <"$file" | wc -c)
  crlfs=$(grep -c $'\r$' "$file")
  [[ $(tail -c 2 "$file" | od -An -c | tr -d ' ') == '\r\n' ]] || fail "$(basename "$file") does not end with a line end"
  ((lines == crlfs)) || fail "$(basename "$file"): $crlfs of $lines lines end in CR LF"
  grep -q $'\r\r' "$file" && fail "$(basename "$file") has doubled carriage returns"
}
crlf "$dir/ReadMe.txt"
crlf "$dir/LICENSE.txt"
readme=$(tr -d '\r' <"$dir/ReadMe.txt")
for line in "Quorvane $version ($arch)" 'HKEY_CURRENT_USER\Software\VB and VBA Program Settings\Quorvane\server' \
  'value "mail"' 'reg delete "HKCU\Software\VB and VBA Program Settings\Quorvane" /f' 'Start quorvane.exe'; do
  grep -qF -- "$line" <<<"$readme" || fail "the read-me lacks: $line"
done
grep -q '@' <<<"$readme" && fail "the read-me has an unfilled placeholder"
licence=$(tr -d '\r' <"$dir/LICENSE.txt")
grep -q '^MIT License$' <<<"$licence" && grep -q 'Copyright (c) .* The Quorvane developers' <<<"$licence" ||
  fail "LICENSE.txt is not the MIT licence of The Quorvane developers"

((failures == 0)) || exit 1
echo "release: $name.zip holds quorvane.exe ($format, version $version), Quorv1, ReadMe.txt and LICENSE.txt"
