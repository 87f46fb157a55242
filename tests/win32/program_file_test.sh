#!/usr/bin/env bash
# talovir.exe is a 64-bit Windows program that imports only DLLs every Windows has, so it
# runs alone, with no DLLs beside it.
set -euo pipefail
objdump="$1" program="$2"
headers=$("$objdump" -p "$program")
grep -q 'Magic.*020b' <<<"$headers" || { echo "not a 64-bit (PE32+) executable" >&2; exit 1; }
grep -q 'Subsystem.*Windows GUI' <<<"$headers" || { echo "not a GUI program" >&2; exit 1; }
dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | sort -u)
echo "imports:" $dlls
for dll in $dlls; do
  case "$dll" in
    kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | msvcrt.dll | advapi32.dll) ;;
    *) echo "imports $dll, which is not a system DLL" >&2; exit 1 ;;
  esac
done
"$objdump" -h "$program" | grep -q '\.rsrc' || { echo "no resources" >&2; exit 1; }
