#!/bin/sh
# Fails when a program loads the window system or a display library: the
# loopback service runs where there is no display.
#
#   scripts/no-display-libraries.sh PROGRAM
set -eu

loaded=$(ldd "$1")
taken=$(printf '%s\n' "$loaded" | awk '{print $1}' | grep -E '^lib(platform_win32|SDL2|X11|Xext|xcb|freetype|fontconfig|pixman)[.-]' || true)
if [ -n "$taken" ]; then
  echo "$1 loads what needs a display:"
  printf '  %s\n' $taken
  exit 1
fi
echo "$1 loads no display library"
