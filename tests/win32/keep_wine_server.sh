#!/usr/bin/env bash
# Starts the wine server of WINEPREFIX kept until `wineserver -k` (-p), where none runs,
# and the session's own processes with it: keep_wine_server.sh
# A server left to itself ends as soon as its last program has (Debian's wineserver starts
# with -p0), and a program that connects just as it ends fails at once ("recvmsg:
# Connection reset by peer"); a kept one never ends under a program. The session's
# processes (services.exe and the rest) hold the output of the program that started them
# for as long as they run, which is as long as the server: so a program of nothing starts
# them, writing to /dev/null, and no test's output stays open behind them.
set -euo pipefail
status=0
/usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1 || status=$?
[ "$status" -ne 2 ] || exit 0  # one runs already, kept by whoever started it
[ "$status" -eq 0 ] || { echo "wineserver -p exited with $status" >&2; exit 1; }
exec /usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1
