#!/usr/bin/env bash
# Runs a Windows program under wine on the tests' display and in their wine prefix:
# wine_run.sh DISPLAY WINEPREFIX PROGRAM [ARGS...]
set -euo pipefail
export DISPLAY="$1" WINEPREFIX="$2" WINEDEBUG=-all
shift 2
exec /usr/lib/wine/wine64 "$@"
