#!/usr/bin/env bash
# Starts or stops the virtual X display of the Windows tests:
# xvfb_display.sh start|stop DISPLAY STATE_DIR
set -euo pipefail
action="$1" display="$2" state="$3"
number="${display#:}"
pid_file="$state/xvfb.pid"
mkdir -p "$state"

stop() {
  if [ -f "$pid_file" ]; then
    local pid
    pid="$(cat "$pid_file")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    rm -f "$pid_file"
  fi
}

case "$action" in
  start)
    stop  # one left by an interrupted run
    if [ -e "/tmp/.X${number}-lock" ] && kill -0 "$(tr -d ' ' <"/tmp/.X${number}-lock")" 2>/dev/null; then
      echo "display $display is taken by another X server" >&2
      exit 1
    fi
    setsid Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$state/xvfb.log" 2>&1 </dev/null &
    echo $! >"$pid_file"
    for _ in $(seq 100); do
      [ -S "/tmp/.X11-unix/X${number}" ] && exit 0
      sleep 0.1
    done
    echo "Xvfb did not start on $display:" >&2
    cat "$state/xvfb.log" >&2
    exit 1
    ;;
  stop)
    # The wine server lingers after the last program; end ours with the display.
    if [ -n "${WINEPREFIX:-}" ]; then
      WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2>/dev/null || true
    fi
    stop
    ;;
esac
