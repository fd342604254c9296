#!/bin/sh
# The demo window painted headless and under Xvfb must give the same picture.
# Usage: demo_matches_xvfb.sh DEMO OUTDIR SUPPRESSIONS
set -eu
demo="$1"; out="$2"
export LSAN_OPTIONS="suppressions=$3"
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy "$demo" --png "$out/demo_headless.png"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run missing: only the headless picture was checked"
  exit 0
fi
xvfb-run -a "$demo" --png "$out/demo_xvfb.png"
cmp "$out/demo_headless.png" "$out/demo_xvfb.png"
echo "headless and Xvfb pictures match: $out/demo_headless.png"
