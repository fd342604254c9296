#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRIMO_TESTS=OFF -DKESTRIMO_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target hallmoor
exec "$build/bin/hallmoor" "$@"
