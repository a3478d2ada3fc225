#!/usr/bin/env bash
# Runs a command on an X display of its own under a window manager (openbox), as a user's desktop
# has one: windows are focused, activated and decorated by the window manager, and keys typed
# there reach only this command's windows, whatever other tests run meanwhile.
#
#   with-window-manager.sh COMMAND [ARGS...]
#
# Starts Xvfb on a free display, starts openbox and waits until it manages windows, runs COMMAND
# with DISPLAY set, then stops both. Exits with COMMAND's status (2 when the display or the
# window manager could not be started). VISTREL_WM_SCREEN sets the screen (default 1280x1024x24).
# Needs xvfb, openbox and x11-utils (xprop).
set -u

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/with-wm.XXXXXX") || exit 2
xvfb_pid=""
wm_pid=""
cmd_pid=""
cleanup() {
  [ -n "$cmd_pid" ] && kill "$cmd_pid" 2>/dev/null && wait "$cmd_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

fail() {
  echo "with-window-manager: $1" >&2
  for log in "$tmp"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; cat "$log" >&2; }
  done
  exit 2
}

# Xvfb picks a free display and writes its number to descriptor 3 once it accepts clients.
Xvfb -displayfd 3 -screen 0 "${VISTREL_WM_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
  3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
number=""
for _ in $(seq 300); do
  read -r number <"$tmp/display" 2>/dev/null && [ -n "$number" ] && break
  number=""
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
  sleep 0.1
done
[ -n "$number" ] || fail "Xvfb gave no display within 30 s"
export DISPLAY=":$number"
unset WAYLAND_DISPLAY

# The window manager keeps its cache to itself; it manages windows once it has claimed the
# screen, which it announces with _NET_SUPPORTING_WM_CHECK on the root window.
XDG_CACHE_HOME="$tmp" openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm_pid=$!
managed=""
for _ in $(seq 300); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
    managed=1
    break
  fi
  kill -0 "$wm_pid" 2>/dev/null || fail "openbox did not start"
  sleep 0.1
done
[ -n "$managed" ] || fail "openbox did not manage the screen within 30 s"

# In the background, so that a stop (ctest's time-out) reaches the traps at once.
"$@" &
cmd_pid=$!
wait "$cmd_pid"
status=$?
cmd_pid=""
exit "$status"
