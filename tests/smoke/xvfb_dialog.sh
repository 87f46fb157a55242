#!/usr/bin/env bash
# The error dialog on a virtual X display under a real window manager (openbox), with the xcb
# platform, as a new user of a desktop sees it: xvfb_dialog.sh DESKTOP PROGRAM STARTUP_FAILURE
# CLOSE_WINDOW, DESKTOP being what XDG_CURRENT_DESKTOP says ("none": unset).
# - A failed start-up (STARTUP_FAILURE, whose main window cannot be built): the dialog's
#   buttons are OK then Cancel on the screen, OK the default; whichever way it is answered
#   (keys, clicks, the window manager's close) the program ends with exit code 217.
# - The program as a file named ".hidden": its window's title is its caption, the dialog's
#   title is empty; o, O, Alt+O and Enter answer OK (the program goes on), Escape Cancel (exit
#   code 0).
# Windows are awaited by polling, each wait bounded. TALOVIR_EMULATOR, if set, is the command
# that starts a program of another machine.
set -euo pipefail
desktop="$1"
program="$2"
startup_failure="$3"
close_window="$4"
read -r -a emulator <<<"${TALOVIR_EMULATOR:-}"

export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
if [ "$desktop" = none ]; then unset XDG_CURRENT_DESKTOP; else export XDG_CURRENT_DESKTOP="$desktop"; fi
unset DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
work="$(mktemp -d)"
# A new user: a home without any desktop's settings.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# No reset when the last client leaves (-noreset): a display's abstract socket is shared by
# every root of the machine's network, so a client of another root (a fresh-machine test's)
# may reach this server, and its leaving reset it under the window manager's start ("Failed
# to open the display"; 5 of 240 starts beside such a root, none with -noreset).
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x800x24 -nolisten tcp -noreset \
  >"$work/xvfb.log" 2>&1 &
xvfb=$!
# Whether a program this script started still runs, and the end of those that do, by bash's
# own table of its background jobs: the pid of a program that ended may be another's by then
# (pids wrap around, at 32768 on many machines, and a test run starts thousands of programs),
# so no pid is polled or killed once bash has reaped its program.
running() { jobs -rp | grep -qx "$1"; }
cleanup() {
  local left
  left="$(jobs -rp)"
  [ -z "$left" ] || kill $left 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
read -r -t 20 -u "$display_fd" display_number
export DISPLAY=":$display_number"

fail() {
  echo "$desktop: $*" >&2
  exit 1
}

# wait_for SECONDS COMMAND...: polls until the command succeeds.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
if ! wait_for 20 wm_running; then
  state="openbox still running"
  running "$openbox" || state="openbox ended"
  running "$xvfb" || state="$state, Xvfb ended"
  fail "the window manager did not start on $DISPLAY ($state); openbox said:" \
    "$(cat "$work/openbox.log"); Xvfb said: $(cat "$work/xvfb.log")"
fi

active_window() { xprop -root -notype _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # //p'; }
# The title as the window manager reads it: _NET_WM_NAME, in double quotes ("" when empty),
# nothing when the window has none.
title() {
  xprop -id "$1" -notype _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME = \(.*\)$/\1/p' |
    sed 's/^$/""/'
}
is_dialog() { xprop -id "$1" -notype _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG; }
# Whether the keyboard's input goes to the window: the window manager names the active
# window at once, while the program may take the focus itself a moment later.
has_input_focus() { [ "$(printf '0x%x' "$(xdotool getwindowfocus -f 2>/dev/null || echo 0)")" = "$1" ]; }
# The program that made a window, as _NET_WM_PID says.
owner() { xprop -id "$1" -notype _NET_WM_PID 2>/dev/null | sed -n 's/^_NET_WM_PID = //p'; }
# The window that has the focus, once it is a dialog of the program $pid (not one that a
# program before it left named there); its id in $dialog.
active_dialog() {
  dialog="$(active_window)"
  [ -n "$dialog" ] && [ "$dialog" != 0x0 ] && [ "$(owner "$dialog")" = "$pid" ] &&
    is_dialog "$dialog" && has_input_focus "$dialog"
}
origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    END {print x, y}'
}
# await_exit PID SECONDS: waits for the program to end; its exit code in $status.
await_exit() {
  wait_for "$2" eval "! running $1" || fail "the program did not end"
  status=0
  wait "$1" || status=$?
}
# settled WINDOW: true once the window stays where it is for a moment (the window manager has
# placed it), its place in $x $y.
settled() {
  read -r x y < <(origin "$1") || return 1
  sleep 0.2
  [ "$(origin "$1")" = "$x $y" ]
}
# click_in WINDOW X Y: a click at a point of the window.
click_in() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# A failed start-up, answered each way the user can.
answers=("key o" "key shift+o" "key alt+o" "key Return" "click OkButton" "click CancelButton"
  "key Escape" "close")
for answer in "${answers[@]}"; do
  ${emulator[@]+"${emulator[@]}"} "$startup_failure" >"$work/buttons" 2>"$work/stderr" &
  pid=$!
  described() { [ "$(grep -c Button "$work/buttons")" -eq 2 ]; }
  wait_for 60 described || fail "$answer: the start-up failure dialog did not open"
  wait_for 30 active_dialog || fail "$answer: the dialog did not take the focus"
  wait_for 30 settled "$dialog" || fail "$answer: the dialog did not settle"
  read -r _ ok_left ok_top ok_width ok_height ok_default < <(grep OkButton "$work/buttons")
  read -r _ cancel_left cancel_top cancel_width cancel_height < <(grep CancelButton "$work/buttons")
  [ "$ok_top" -eq "$cancel_top" ] && [ $((x + ok_left + ok_width)) -le $((x + cancel_left)) ] ||
    fail "the buttons are not OK then Cancel on one row: $(cat "$work/buttons")"
  [ "$ok_default" = default ] || fail "OK is not the default button"
  [ "$(title "$dialog")" = "\"$(basename "$startup_failure")\"" ] ||
    fail "the dialog's title is $(title "$dialog")"
  case "$answer" in
    key*) xdotool key --clearmodifiers "${answer#key }" ;;
    "click OkButton") click_in "$dialog" $((ok_left + ok_width / 2)) $((ok_top + ok_height / 2)) ;;
    "click CancelButton")
      click_in "$dialog" $((cancel_left + cancel_width / 2)) $((cancel_top + cancel_height / 2)) ;;
    close)
      ${emulator[@]+"${emulator[@]}"} "$close_window" "$(basename "$startup_failure")" 10 \
        >/dev/null ;;
  esac
  await_exit "$pid" 30
  [ "$status" -eq 217 ] || fail "$answer: exit code $status after a failed start-up"
  echo "$desktop: failed start-up, $answer: buttons OK, Cancel; exit code 217"
done

# The program as a file named ".hidden": its title is empty.
cp "$program" "$work/.hidden"
${emulator[@]+"${emulator[@]}"} "$work/.hidden" 2>"$work/stderr" &
pid=$!
active_main() {
  main="$(active_window)"
  [ -n "$main" ] && [ "$main" != 0x0 ] && [ "$(owner "$main")" = "$pid" ] &&
    [ "$(title "$main")" = '"Таловир"' ] && has_input_focus "$main"
}
wait_for 60 active_main || fail "no window titled Таловир took the focus"
# The start button, whose run fails on the empty fields, pressed from the keyboard (its
# place on the screen is the window manager's to settle): nine fields away from the first
# field's focus, then Space; after an answer the focus is back on it.
press_start=(Tab Tab Tab Tab Tab Tab Tab Tab Tab space)
for answer in o shift+o alt+o Return Escape; do
  xdotool key --clearmodifiers "${press_start[@]}"
  press_start=(space)
  wait_for 30 active_dialog || fail ".hidden, $answer: no dialog took the focus"
  [ "$(title "$dialog")" = '""' ] || fail "the title of .hidden's dialog is $(title "$dialog")"
  xdotool key --clearmodifiers "$answer"
  if [ "$answer" = Escape ]; then
    await_exit "$pid" 30
    [ "$status" -eq 0 ] || fail ".hidden: exit code $status after Escape"
  else
    wait_for 30 active_main || fail ".hidden, $answer: the dialog did not close"
    running "$pid" || fail ".hidden, $answer: the program ended"
  fi
  echo "$desktop: .hidden, title \"\", main window \"Таловир\": $answer answered"
done
