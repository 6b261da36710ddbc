#!/usr/bin/env bash
# Runs a command inside desktops of its own: each an X server (Xvfb), a
# window manager (Openbox), a session bus with the accessibility bus and a
# sound server (PulseAudio) whose sound card plays into nothing but can
# be recorded from, and whose microphone hears what a test plays into a
# second card ("mic"), all ended when the command ends. Every program there
# plays into that card, as on a student's machine (PULSE_SERVER, also at
# COURSEWARE_SOUND_SERVER for the recorder). Used by the tests, which need
# real windows.
#
#   with-desktop.sh [--desktops N] COMMAND...
#
# The command runs on the first desktop. With N desktops (default 1) it also
# finds, in COURSEWARE_DESKTOP_RESOURCES, a CTest resource file that offers them
# as the resource "desktops" (one slot each), and in COURSEWARE_DESKTOPS the
# folder whose desktop-<id>.env tells each one's DISPLAY and session bus:
# tests/on-desktop.sh moves a test onto the desktop CTest gave it.
set -euo pipefail

count=1
if [[ ${1:-} == --desktops ]]; then
  count=${2:?--desktops needs a number}
  shift 2
fi
(( count >= 1 )) || { echo "--desktops: at least 1" >&2; exit 2; }

folder=$(mktemp -d "${TMPDIR:-/tmp}/courseware-desktops-XXXXXX")
pids=()
cleanup() {
  # Window managers and buses first, the X servers after them.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$folder"
}
trap cleanup EXIT

wm_ready() { DISPLAY=$1 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# One desktop: its X server, its window manager, its session bus; its
# environment goes to desktop-<id>.env.
start_desktop() {
  local id=$1 display_no display xvfb
  display_no=$(( 90 + RANDOM % 400 ))
  # A busy machine may take long to bring the X server up (it compiles its
  # keymap as it starts), and another server may take the display number
  # meanwhile: three tries of 30 s, each on the next free number.
  for _ in 1 2 3; do
    while [[ -e /tmp/.X11-unix/X$display_no || -e /tmp/.X$display_no-lock ]]; do
      display_no=$(( display_no + 1 ))
    done
    display=:$display_no
    Xvfb "$display" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 300); do
      DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break 2
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    display_no=$(( display_no + 1 ))
  done
  DISPLAY=$display xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on $display" >&2; return 1; }
  pids+=("$xvfb")

  local runtime=$folder/runtime-$id
  mkdir -m 700 "$runtime"
  # The tests need the window manager: without it windows are never framed
  # or activated. A busy machine (a new Wine prefix setting itself up, say)
  # may keep it from coming up at the first try; it gets three, then the
  # desktop is refused instead of running the command without one.
  local wm=
  for _ in 1 2 3; do
    DISPLAY=$display openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 300); do
      wm_ready "$display" && break 2
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.1
    done
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
  done
  wm_ready "$display" || { echo "The window manager did not start on $display" >&2; return 1; }
  pids+=("$wm")

  # The session bus starts the accessibility bus on demand, for this
  # desktop's X server (the daemon hands its own environment on).
  local bus
  bus=$(DISPLAY=$display XDG_RUNTIME_DIR=$runtime \
        dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null)
  local address pid
  address=$(sed -n 1p <<<"$bus")
  pid=$(sed -n 2p <<<"$bus")
  [[ -n $address && -n $pid ]] || { echo "No session bus for $display" >&2; return 1; }
  pids+=("$pid")

  # A student's machine has a sound card; without one WebKitGTK's Web Audio
  # clock stands still, and the engine's players take another clock than
  # the sound's. The card's sound can be recorded from its monitor
  # ("courseware.monitor"), which is how the count-in's timing is measured.
  # Its default source, the microphone, is a virtual one ("virtual-mic"),
  # which hears what is played into a second card ("mic").
  # (Its socket is not $XDG_RUNTIME_DIR/pulse, where a desktop's programs
  # would find the machine's own server before PULSE_SERVER was read.)
  local sound=$runtime/sound
  mkdir -m 700 "$sound"
  HOME=$sound XDG_RUNTIME_DIR=$sound pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=no --disallow-exit --log-target=stderr \
    --load="module-null-sink sink_name=courseware rate=48000" \
    --load="module-null-sink sink_name=mic rate=48000" \
    --load="module-remap-source master=mic.monitor source_name=virtual-mic" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$sound/native" \
    >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    PULSE_SERVER=unix:$sound/native pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  PULSE_SERVER=unix:$sound/native pactl info >/dev/null 2>&1 ||
    { echo "No sound server for $display" >&2; return 1; }
  # Its microphone hears what a test plays into the sink "mic".
  PULSE_SERVER=unix:$sound/native pactl set-default-sink courseware
  PULSE_SERVER=unix:$sound/native pactl set-default-source virtual-mic

  printf 'PULSE_SERVER=%q\nDISPLAY=%q\nDBUS_SESSION_BUS_ADDRESS=%q\nXDG_RUNTIME_DIR=%q\nCOURSEWARE_SOUND_SERVER=%q\n' \
    "unix:$sound/native" "$display" "$address" "$runtime" "unix:$sound/native" \
    >"$folder/desktop-$id.env"
}

slots=()
for ((id = 0; id < count; id++)); do
  start_desktop "$id"
  slots+=("{\"id\": \"$id\", \"slots\": 1}")
done
(IFS=,; printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktops": [%s]}]}\n' \
  "${slots[*]}") >"$folder/resources.json"

export NO_AT_BRIDGE=0 GTK_A11Y=atspi
export COURSEWARE_DESKTOPS=$folder COURSEWARE_DESKTOP_RESOURCES=$folder/resources.json
set -a
# shellcheck disable=SC1091
source "$folder/desktop-0.env"
set +a
# The bus and accessibility daemons speak on stderr about their own start
# and end; only the command's output is kept.
"$@"
