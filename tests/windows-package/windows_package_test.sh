#!/usr/bin/env bash
# Tests the two Windows packages the way a Windows user meets them, under wine in a fresh
# prefix: installs the setup silently, checks the program under Program Files, the all-users
# Start-menu shortcut with the program's icon and the entry in Apps & features, starts the
# installed program and closes it as the window manager's close button does (exit code 0),
# uninstalls silently and checks that only what the user made is left. Then unpacks the zip
# and starts the program from there likewise.
# The setup's and the uninstaller's headers carry the checksum Windows computes, and the
# setup's licence page gives what NSIS's terms ask of it.
# Usage: windows_package_test.sh BUILD_TREE PACKAGE_DIR CLOSE_WINDOW PE_CHECKSUM_EXE
set -Eeuo pipefail
# Any step that fails says which, even one that has no message of its own.
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" exited with $?" >&2' ERR
build="$1"
packages="$2"
close_window="$3"
pe_checksum="$4"
here="$(cd "$(dirname "$0")" && pwd)"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

declare -A identity
while IFS='=' read -r field value; do
  identity[$field]="$value"
done < <(cmake -DBUILD="$build" -P "$here/identity.cmake")
for field in NAME VERSION DISPLAY_NAME PUBLISHER COPYRIGHT; do
  [ -n "${identity[$field]:-}" ] || fail "the program's identity has no $field (identity.cmake)"
done
name="${identity[NAME]}"
base="$packages/$name-${identity[VERSION]}-win64"
setup="$base.exe"
zip="$base.zip"
[ -f "$setup" ] || fail "no setup $setup"
[ -f "$zip" ] || fail "no zip $zip"

work="$(mktemp -d)"
# No .NET or browser runtime to set up, and no entries in the host's desktop menus for the
# shortcut (wine's menu builder); a home of its own keeps the user's untouched anyway.
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all HOME="$work/home"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset XDG_CONFIG_HOME XDG_DATA_HOME
mkdir "$HOME"
wine=/usr/lib/wine/wine64
# Without its preloader a start now and then ends at once, silently (scripts/setup.sh, run:wine).
[ -x "$wine-preloader" ] || fail "$wine-preloader is missing: install Debian's wine64-preloader"
wineserver=/usr/lib/wine/wineserver
xvfb=
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  # Only while it runs: once bash has reaped it, its pid may be another program's.
  [ -z "$xvfb" ] || ! jobs -rp | grep -qx "$xvfb" || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own, the first free one, taken by Xvfb itself (another test may take one
# at the same moment).
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 -u "$display_fd" number || fail "Xvfb did not start"
export DISPLAY=":$number"

# No program meets a server that may end (tests/win32/keep_wine_server.sh): wine_wait's
# starts with none and waits for its end, and every other runs against one kept until the
# next wine_wait ends it.

# Runs a wine program and waits until every process it started has ended (wineserver -w
# waits for the server, which ends after its last program); its exit code is the program's.
wine_wait() {
  local status=0
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w
  "$wine" "$@" || status=$?
  "$wineserver" -w
  return "$status"
}

# Starts the kept server where there is none.
keep_server() {
  "$here/../win32/keep_wine_server.sh" || fail "no wine server kept"
}

# Runs a wine program against the kept server.
wine_kept() {
  keep_server
  "$wine" "$@"
}

# A listing of the prefix: every file and folder below C:\, and the software registry of the
# machine and the user. Temp is left out: the uninstaller runs from a copy there that Windows
# deletes at the next start. Taken where no server runs (after wine_wait): the registry is
# the hives the server saved as it ended (system.reg, user.reg), their Software keys without
# the times they were written, so no program of a starting session races with the reading.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . -path './users/*/Temp/*' -prune -o -print | sort)
  local hive
  for hive in system.reg user.reg; do
    [ -s "$WINEPREFIX/$hive" ] || fail "the prefix has no $hive"
    awk '/^\[/ { keep = index($0, "[Software\\\\") == 1; sub(/\] [0-9]+$/, "]") }
         keep && !/^#time=/' "$WINEPREFIX/$hive"
  done
}

# Starts a program, closes its window "Таловир" as a window manager does and expects it to
# end with exit code 0, having shown its icon.
run_and_close() {
  local program="$1" pid icons status=0
  keep_server
  "$wine" "$program" &
  pid=$!
  icons="$("$close_window" "Таловир" 60)" || fail "$program showed no window"
  echo "$program: $icons"
  grep -Eq ' [0-9]+x[0-9]+' <<<"$icons" || fail "$program's window has no icon"
  timeout 30 tail --pid="$pid" -f /dev/null || fail "$program did not end when closed"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "$program ended with exit code $status"
}

# The value of one entry of a registry key as `reg query` prints it.
registry_value() {
  local listing
  listing="$(wine_kept reg query "$1" /v "$2")" ||
    fail "reg query $1 /v $2 exited with $?: $(tr -d '\r' <<<"$listing")"
  tr -d '\r' <<<"$listing" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

echo "creating the wine prefix"
wine_wait wineboot --init >"$work/wineboot.log" 2>&1 ||
  fail "wineboot --init exited with $?: $(cat "$work/wineboot.log")"
# The prefix's first start settles what wine keeps of its own (the network cards' keys, made
# anew at each start): from then on every start leaves the registry as it found it.
wine_wait cmd /c exit || fail "the prefix's first start failed"
before="$(snapshot)"

program_files_unix="$WINEPREFIX/drive_c/Program Files/$name"
program_files='C:\Program Files\'"$name"
program="$program_files\\$name.exe"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/${identity[DISPLAY_NAME]}.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\'"$name"

# Setup asks for administrator rights (it writes to Program Files and HKLM); the program runs
# as the user who starts it.
grep -aq 'requestedExecutionLevel level="requireAdministrator"' "$setup" ||
  fail "the setup does not ask for administrator rights"

install() {
  wine_wait "$setup" /S || fail "the setup failed"
}

uninstall() {
  wine_wait "$program_files\\uninstall.exe" /S || fail "the uninstaller failed"
}

echo "installing $setup"
install

# The program with its licence and third-party notices, and the uninstaller, nothing else;
# the three are the ones in the zip, which holds them alone, sorted.
carried=(LICENSE.txt THIRD-PARTY-NOTICES.txt "$name.exe")
actual="$(cd "$program_files_unix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
[ "$actual" = "$(printf '%s\n' "${carried[@]}" uninstall.exe | LC_ALL=C sort)" ] ||
  fail "installed files: $actual"
[ "$(unzip -Z1 "$zip")" = "$(printf '%s\n' "${carried[@]}")" ] ||
  fail "the zip holds $(unzip -Z1 "$zip" | tr '\n' ' ')"
for file in "${carried[@]}"; do
  unzip -p "$zip" "$file" | cmp -s - "$program_files_unix/$file" ||
    fail "the installed $file differs from the zip's"
done
# The licence is the project's, as a Windows text file; the notices give the terms of the
# runtime the program links in: mingw-w64's (its runtime and winpthreads) and GCC's (libstdc++
# and libgcc, under the GCC Runtime Library Exception).
cmp -s <(sed 's/$/\r/' "$here/../../LICENSE") "$program_files_unix/LICENSE.txt" ||
  fail "LICENSE.txt is not LICENSE with Windows line ends"
notices="$program_files_unix/THIRD-PARTY-NOTICES.txt"
for term in "Files: mingw-w64-crt/" "Files: mingw-w64-libraries/winpthreads/" \
  "License: ZPL-2.1" "libstdc++-v3" "GCC RUNTIME LIBRARY EXCEPTION" \
  "GNU GENERAL PUBLIC LICENSE"; do
  grep -qF "$term" "$notices" || fail "THIRD-PARTY-NOTICES.txt lacks '$term'"
done
grep -aq 'requestedExecutionLevel level="asInvoker"' "$program_files_unix/$name.exe" ||
  fail "the program's manifest does not say asInvoker"

# The setup and the uninstaller it wrote carry the checksum that Windows computes from their
# bytes (imagehlp), not 0; both are aware of terminal servers, as the program is.
for file in "$setup" "$program_files_unix/uninstall.exe" "$program_files_unix/$name.exe"; do
  read -r header computed < <("$wine" "$pe_checksum" "Z:${file//\//\\}" | tr -d '\r') ||
    fail "pe_checksum.exe cannot read $file"
  [ "$header" != 00000000 ] && [ "$header" = "$computed" ] ||
    fail "$(basename "$file")'s header says checksum $header, Windows computes $computed"
  headers="$(x86_64-w64-mingw32-objdump -p "$file")"
  grep -qw TERMINAL_SERVICE_AWARE <<<"$headers" ||
    fail "$(basename "$file") is not marked aware of terminal servers"
done
# The setup's licence page: the LZMA decompressor's source offer (the Common Public
# License's section 3) and System.dll, which the setup unpacks, named.
licence_page="$build/terms/setup-licence.txt"
for term in "System.dll" "Debian's source package nsis, version $(dpkg-query -W -f '${source:Version}' nsis)" \
  "apt-get source nsis=" "License: lzma-cpl-exception" "Common Public License version 1.0"; do
  grep -qF "$term" "$licence_page" || fail "the setup's licence page lacks '$term'"
done

# Explorer's file properties of the program and of the setup name the same program.
version_value() {
  strings -el -n 1 "$1" | sed -n "/^$2\$/{n;p;q}"
}
for file in "$program_files_unix/$name.exe" "$setup"; do
  for field in CompanyName:PUBLISHER ProductName:DISPLAY_NAME ProductVersion:VERSION \
    FileVersion:VERSION LegalCopyright:COPYRIGHT; do
    actual="$(version_value "$file" "${field%:*}")"
    [ "$actual" = "${identity[${field#*:}]}" ] ||
      fail "${field%:*} of $file is '$actual', not '${identity[${field#*:}]}'"
  done
  # The name it was made under, which Explorer shows after a download renamed it.
  actual="$(version_value "$file" OriginalFilename)"
  [ "$actual" = "$(basename "$file")" ] ||
    fail "OriginalFilename of $file is '$actual', not $(basename "$file")"
done

# The shortcut points at the installed program and takes its icon from it (flag 0x40 is
# HasIconLocation; the icon's path is the last of its counted UTF-16 strings, the index at
# 0x38).
[ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
flags=$((0x$(od -An -tx4 -j20 -N4 "$shortcut" | tr -d ' ')))
((flags & 0x40)) || fail "the shortcut has no icon"
[[ "$(strings -el "$shortcut" | tail -1)" == *"$program" ]] ||
  fail "the shortcut's icon is not $program"
[ "$(od -An -td4 -j56 -N4 "$shortcut" | tr -d ' ')" = 0 ] || fail "the shortcut's icon index is not 0"
strings -a "$shortcut" | grep -qxF "$program" || fail "the shortcut does not start $program"
# Icon 0 of a program is its first icon group, the names sorted before the numbers.
first_icon="$(x86_64-w64-mingw32-objdump -p "$program_files_unix/$name.exe" |
  awk '/Entry: ID: 0x00000e,/ { group = 1; next }
       group && /Entry: name:/ { sub(/.*\]: /, ""); sub(/, Value.*/, ""); print; exit }
       group && /Entry: ID:/ { exit }')"
[ "$first_icon" = MAINICON ] || fail "icon 0 of the program is '$first_icon', not MAINICON"

# Apps & features: name, version, publisher, icon, size (KiB of the installed files), and
# how to uninstall.
entry="$(wine_kept reg query "$uninstall_key")" ||
  fail "no Apps & features entry $uninstall_key: $(tr -d '\r' <<<"$entry")"
tr -d '\r' <<<"$entry"
check_value() {
  local actual
  actual="$(registry_value "$uninstall_key" "$1")"
  [ "$actual" = "$2" ] || fail "$1 is '$actual', not '$2'"
}
check_value DisplayName "${identity[DISPLAY_NAME]}"
check_value DisplayVersion "${identity[VERSION]}"
check_value Publisher "${identity[PUBLISHER]}"
check_value DisplayIcon "$program,0"
check_value InstallLocation "$program_files"
check_value UninstallString "\"$program_files\\uninstall.exe\""
size=$(($(registry_value "$uninstall_key" EstimatedSize)))
bytes=$(cat "$program_files_unix"/* | wc -c)
[ $((bytes / 1024 - size)) -ge -1 ] && [ $((bytes / 1024 - size)) -le 1 ] ||
  fail "EstimatedSize $size KiB for $bytes bytes"

run_and_close "$program"

echo "uninstalling"
uninstall
after="$(snapshot)"
diff <(echo "$before") <(echo "$after") >&2 || fail "the uninstaller left the above behind"

# A file the user put into the program's folder stays, and with it the folder; nothing else.
install
echo "my own notes" >"$program_files_unix/notes.txt"
uninstall
expected="$(printf '%s\n' "$before" "./Program Files/$name" "./Program Files/$name/notes.txt" | sort)"
after="$(snapshot)"
diff <(echo "$expected") <(echo "$after" | sort) >&2 ||
  fail "after uninstalling, the prefix differs from the one before but for the user's file"

echo "unpacking $zip"
mkdir "$work/portable"
unzip -q "$zip" -d "$work/portable" || fail "the zip $zip does not unpack"
run_and_close "$work/portable/$name.exe"
echo "setup and zip work"
