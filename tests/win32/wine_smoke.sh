#!/usr/bin/env bash
# Starts the real talovir.exe under wine on the tests' display, finds its window by its
# caption, checks that it carries the icon, closes it as a window manager's close button
# does (WM_DELETE_WINDOW) and expects exit code 0.
set -euo pipefail
# wine_smoke.sh PROGRAM CLOSE_WINDOW DISPLAY_STATE_DIR WINE_COMMAND...
program="$1" close_window="$2"
DISPLAY="$(cat "$3/display")"
export DISPLAY
shift 3

"$@" "$program" &
talovir=$!
# Should it not end, by bash's own table of background jobs: a pid that bash reaped may be
# another program's by then.
trap 'left="$(jobs -rp)"; [ -z "$left" ] || kill $left 2>/dev/null || true' EXIT
icons=$("$close_window" "Таловир" 60)
echo "$icons"
for size in 32 16; do  # the big and the small icon
  grep -q " ${size}x${size}" <<<"$icons" || { echo "no ${size}x${size} icon" >&2; exit 1; }
done
timeout 30 tail --pid="$talovir" -f /dev/null || { echo "talovir did not end" >&2; exit 1; }
status=0
wait "$talovir" || status=$?
trap - EXIT
echo "exit code $status"
[ "$status" -eq 0 ]
