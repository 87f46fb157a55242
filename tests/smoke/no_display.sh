#!/usr/bin/env bash
# Starts the real program where no display can be opened: no X display, and a platform
# plugin that does not exist. Either way it must say so in one line on standard error and
# end with exit code 217, not abort. TALOVIR_EMULATOR, if set, is the command that starts
# a program of another machine.
set -uo pipefail
program="$1"
read -r -a emulator <<<"${TALOVIR_EMULATOR:-}"
name="$(basename "$program")"
failures=0

check() {
  local what="$1"
  shift
  local errors status
  errors=$(env -u DISPLAY -u WAYLAND_DISPLAY "$@" ${emulator[@]+"${emulator[@]}"} "$program" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 217 ] || [ "$errors" != "$name: no display could be opened" ]; then
    echo "$what: exit code $status, standard error:" >&2
    printf '%s\n' "$errors" >&2
    failures=$((failures + 1))
  fi
}

check "no X display" QT_QPA_PLATFORM=xcb
check "no such platform plugin" QT_QPA_PLATFORM=nosuchplatform
[ "$failures" -eq 0 ]
