#!/bin/sh
# Runs a test program on an X server of its own (Xvfb on a free display):
# once with no window manager, once under openbox.
# Usage: desktop_xvfb.sh TEST SUPPRESSIONS
set -eu
test="$1"
export LSAN_OPTIONS="suppressions=$2"
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v openbox >/dev/null 2>&1; then
  echo "xvfb-run or openbox missing: run scripts/setup.sh" >&2
  exit 1
fi
screen="-screen 0 1280x1024x24"
echo "== without a window manager"
xvfb-run -a -s "$screen" "$test"
echo "== under openbox"
xvfb-run -a -s "$screen" sh -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # Ready once it names itself on the root window.
  tries=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    tries=$((tries + 1)); [ "$tries" -lt 100 ] || { echo "openbox did not start" >&2; exit 1; }
    sleep 0.1
  done
  status=0
  "$1" || status=$?
  kill "$wm"
  exit "$status"' sh "$test"
