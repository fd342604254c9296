#!/usr/bin/env bash
# Runs the whole test command (scripts/test.sh) RUNS times in a row
# (default 1) while stress-ng keeps every core busy, as on a loaded
# developer machine or a shared CI host. The loader stops when the runs end,
# also on a failure or an interrupt; the exit status is the first failed
# run's, or 0.
#   scripts/stress-test.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/scripts/packages-stress.txt"
runs="${1:-1}"
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/stress-test.sh [RUNS]  (RUNS a number from 1)" >&2
  exit 2
fi

stress-ng --cpu "$(nproc)" --quiet &
loader=$!
stop_loader() {
  kill -TERM "$loader" 2>/dev/null || true
  wait "$loader" 2>/dev/null || true
}
trap stop_loader EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

for ((run = 1; run <= runs; ++run)); do
  echo "stress-test: run $run of $runs with $(nproc) cores loaded"
  status=0
  "$root/scripts/test.sh" || status=$?
  if ((status != 0)); then
    echo "stress-test: run $run failed (status $status)" >&2
    exit "$status"
  fi
done
echo "stress-test: $runs run(s) passed under load"
