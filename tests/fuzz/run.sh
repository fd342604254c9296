#!/usr/bin/env bash
# Builds every fuzz target with clang and libFuzzer in build/fuzz and runs
# each FUZZ_RUNS (default 20000) times, starting from its committed corpus.
# New inputs go to build/fuzz/corpus/; the committed corpus is only read.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
"$root/scripts/setup.sh" "$root/scripts/packages-fuzz.txt"
build="$root/build/fuzz"
runs="${FUZZ_RUNS:-20000}"
jobs="${KESTRIMO_JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKESTRIMO_FUZZ=ON -DKESTRIMO_SANITIZE=OFF -DKESTRIMO_BENCH=OFF -DKESTRIMO_TESTS=ON >/dev/null
declare -A corpus=([lib_reader]=lib [cm_reader]=cm [unit_reader]=unit [service_units]=service [lobby_services]=lobby [logon_missions]=logon [room_records]=room)
targets=()
for name in "${!corpus[@]}"; do targets+=("fuzz_$name"); done
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}" Netharbor Rosterly
export ASAN_OPTIONS="detect_leaks=0"
for name in "${!corpus[@]}"; do
  work="$build/corpus/${corpus[$name]}"
  mkdir -p "$work"
  echo "fuzz: $name, $runs runs"
  "$build/bin/fuzz_$name" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -max_len=40000 \
    -print_final_stats=1 "$work" "$root/tests/fuzz/corpus/${corpus[$name]}"
done
