#!/usr/bin/env bash
# Runs a command inside a desktop of its own: an X server (Xvfb), a window
# manager (Openbox) and a session bus with the accessibility bus, all ended
# when the command ends. Used by the tests, which need real windows.
set -euo pipefail

display_no=$(( 90 + RANDOM % 400 ))
while [[ -e /tmp/.X11-unix/X$display_no || -e /tmp/.X$display_no-lock ]]; do
  display_no=$(( display_no + 1 ))
done
export DISPLAY=:$display_no
Xvfb "$DISPLAY" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "$wm" 2>/dev/null || true
  wait "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on $DISPLAY" >&2; exit 1; }

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
export NO_AT_BRIDGE=0 GTK_A11Y=atspi
# The tests need the window manager: without it windows are never framed or
# activated. A busy machine (a new Wine prefix setting itself up, say) may
# keep it from coming up at the first try; it gets three, then the desktop
# is refused instead of running the command without one.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wm=
for _ in 1 2 3; do
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 300); do
    wm_ready && break 2
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  kill "$wm" 2>/dev/null || true
  wait "$wm" 2>/dev/null || true
done
wm_ready || { echo "The window manager did not start on $DISPLAY" >&2; exit 1; }

# The bus and accessibility daemons speak on stderr about their own start
# and end; only the command's output is kept.
dbus-run-session -- bash -c '"$@" 2>&3' desktop "$@" 3>&2 2>/dev/null
