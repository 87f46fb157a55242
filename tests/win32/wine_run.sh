#!/usr/bin/env bash
# Runs a Windows program under wine on the tests' display and in their wine prefix:
# wine_run.sh DISPLAY WINEPREFIX PROGRAM [ARGS...] (an empty prefix: wine's default).
set -euo pipefail
export DISPLAY="$1" WINEDEBUG=-all
[ -n "$2" ] && export WINEPREFIX="$2"
shift 2
exec /usr/lib/wine/wine64 "$@"
