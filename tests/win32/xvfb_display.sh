#!/usr/bin/env bash
# Starts or stops the virtual X display of the Windows tests:
# xvfb_display.sh start|stop STATE_DIR [WINE_COMMAND... TEST_PROGRAM...]
# Xvfb takes the first free display itself; its name is left in STATE_DIR/display, where
# wine_run.sh reads it.
set -euo pipefail
action="$1" state="$2"
shift 2
pid_file="$state/xvfb.pid"
display_file="$state/display"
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
  rm -f "$display_file"
}

case "$action" in
  start)
    stop  # one left by an interrupted run
    # A wine session begun without the display (listing the tests at build time) would
    # keep its desktop without one: begin a new session.
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    /usr/lib/wine/wineserver -w 2>/dev/null || true
    exec {display_fd}<> <(:)
    setsid Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp \
      >"$state/xvfb.log" 2>&1 </dev/null &
    echo $! >"$pid_file"
    if ! read -r -t 20 -u "$display_fd" number; then
      echo "Xvfb did not start:" >&2
      cat "$state/xvfb.log" >&2
      exit 1
    fi
    echo ":$number" >"$display_file"
    # The session's server kept until stop, begun on the display (keep_wine_server.sh).
    DISPLAY=":$number" "$(dirname "$0")/keep_wine_server.sh"
    # With no window manager on the display, wine waits two seconds for one each time it
    # hides a managed window. The in-process test programs' windows are left unmanaged;
    # the real program (the smoke test) stays as a desktop has it.
    if [ $# -gt 0 ]; then
      wine=("$1" "$2" "$3")
      shift 3
      for program in "$@"; do
        "${wine[@]}" reg add "HKCU\\Software\\Wine\\AppDefaults\\$program\\X11 Driver" \
          /v Managed /d N /f >/dev/null
      done
    fi
    ;;
  stop)
    # The server kept since start ends with the display.
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    stop
    ;;
esac
