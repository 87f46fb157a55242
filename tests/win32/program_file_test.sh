#!/usr/bin/env bash
# talovir.exe is a 64-bit Windows program that imports only DLLs every Windows has, so it
# runs alone, with no DLLs beside it; it is aware of terminal servers, and its manifest names
# the Windows versions it is made for and how it meets a scaled screen.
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
grep -qw TERMINAL_SERVICE_AWARE <<<"$headers" ||
  { echo "not marked aware of terminal servers (--tsaware)" >&2; exit 1; }

# The manifest, kept as it is written among the resources.
declare -A supported_os=(
  [Vista]="{e2011457-1546-43c5-a5fe-008deee3d3f0}" [7]="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"
  [8]="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}" [8.1]="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"
  ["10 and 11"]="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")
for windows in "${!supported_os[@]}"; do
  grep -aqF "<supportedOS Id=\"${supported_os[$windows]}\"/>" "$program" ||
    { echo "the manifest does not name Windows $windows" >&2; exit 1; }
done
# Laid out in pixels: unaware of the DPI, so Windows scales the whole window, with its GDI
# text drawn at the screen's resolution.
for setting in '<dpiAware xmlns="[^"]*">false</dpiAware>' \
  '<dpiAwareness xmlns="[^"]*">unaware</dpiAwareness>' '<gdiScaling xmlns="[^"]*">true</gdiScaling>'; do
  grep -aq "$setting" "$program" || { echo "the manifest lacks $setting" >&2; exit 1; }
done
