#!/usr/bin/env bash
# Runs a Windows program under wine on the tests' display and in their wine prefix:
# wine_run.sh DISPLAY_STATE_DIR WINEPREFIX PROGRAM [ARGS...]
# Before xvfb_display.sh has started the display (listing the tests at build time) there
# is none, and the program runs without one.
set -euo pipefail
display_file="$1/display"
export WINEPREFIX="$2" WINEDEBUG=-all
shift 2
if [ -f "$display_file" ]; then
  DISPLAY="$(cat "$display_file")"
  export DISPLAY
else
  unset DISPLAY
fi
exec /usr/lib/wine/wine64 "$@"
