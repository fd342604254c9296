#!/usr/bin/env bash
# Builds the fuzz targets (record readers, network unit reader) with clang and libFuzzer in
# build/fuzz_records and runs each for FUZZ_SECONDS (default 60) seconds. New inputs
# go to build/fuzz_records/corpus/; the committed corpus is only read.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
"$root/scripts/setup.sh" "$root/scripts/packages-fuzz.txt"
build="$root/build/fuzz_records"
seconds="${FUZZ_SECONDS:-60}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKESTRIMO_FUZZ=ON -DKESTRIMO_SANITIZE=OFF -DKESTRIMO_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_lib_reader fuzz_cm_reader fuzz_unit_reader
for format in lib cm unit; do
  work="$build/corpus/$format"
  mkdir -p "$work"
  echo "fuzz: $format reader for ${seconds}s"
  "$build/bin/fuzz_${format}_reader" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=40000 -print_final_stats=1 "$work" "$root/tests/fuzz/corpus/$format"
done
