#!/usr/bin/env bash
# The system functions a program imports, each on the committed list of those
# it may use (all present since Windows XP, so the program loads there):
#
#   imports.sh OBJDUMP ALLOWED_LIST EXE...
#
# ALLOWED_LIST holds one "DLL FUNCTION" a line (DLL in capitals); blank lines
# and lines that begin with "#" are left out. Prints every import that is not
# on it, and fails then; also fails when a program imports nothing at all
# (its import table was not read).
set -u
if (($# < 3)); then
  echo "usage: $0 OBJDUMP ALLOWED_LIST EXE..." >&2
  exit 2
fi
objdump=$1 allowed=$2
shift 2
status=0
for exe in "$@"; do
  found=$("$objdump" -p "$exe" | awk '
    /^[[:space:]]*DLL Name:/ { dll = toupper($3); next }
    /^[[:space:]]*$/ { next }
    /^[[:space:]]*vma:/ { next }
    dll != "" && /^\t[0-9a-f]+\t/ { print dll, $NF }
    /^The Export Tables|^The Function Table|^PE File Base Relocations/ { dll = "" }
  ' | sort -u)
  if [[ -z $found ]]; then
    echo "imports: $exe: no imports read" >&2
    status=1
    continue
  fi
  extra=$(comm -23 <(echo "$found") <(grep -v '^#' "$allowed" | grep -v '^[[:space:]]*$' | sort -u))
  if [[ -n $extra ]]; then
    echo "imports: $exe imports what the list does not allow:" >&2
    echo "$extra" | sed 's/^/  /' >&2
    status=1
  else
    echo "imports: $exe: $(echo "$found" | wc -l) imports, all allowed"
  fi
done
exit $status
