#!/usr/bin/env bash
# Starts the real program on a virtual X display with the xcb platform, as a desktop would,
# finds its window by caption, checks its icon, closes it and expects exit code 0.
# TALOVIR_EMULATOR, if set, is the command that starts a program of another machine.
set -euo pipefail
program="$1"
close_window="$2"
read -r -a emulator <<<"${TALOVIR_EMULATOR:-}"

unset QT_QPA_PLATFORM
# No reset when the last client leaves, as in xvfb_dialog.sh: another root's client may reach
# this server through the abstract socket they share.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
# At the end, the background jobs still running, by bash's own table: a pid that bash reaped
# may be another program's by then.
trap 'left="$(jobs -rp)"; [ -z "$left" ] || kill $left 2>/dev/null || true' EXIT
read -r -t 20 -u "$display_fd" display_number
export DISPLAY=":$display_number"

${emulator[@]+"${emulator[@]}"} "$program" &
talovir=$!
icons=$(${emulator[@]+"${emulator[@]}"} "$close_window" "Таловир" 20)
echo "$icons"
for size in 256 128 64 48 32 16; do
  grep -q " ${size}x${size}" <<<"$icons" || { echo "no ${size}x${size} icon" >&2; exit 1; }
done
status=0
timeout 20 tail --pid="$talovir" -f /dev/null || { echo "talovir did not end" >&2; exit 1; }
wait "$talovir" || status=$?
echo "exit code $status"
[ "$status" -eq 0 ]
