#!/usr/bin/env bash
# Builds each libFuzzer target with clang and runs it for a bounded time
# (FUZZ_SECONDS, default 20) over a copy of its committed corpus.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/scripts/packages-fuzz.txt"
out="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-20}"
mkdir -p "$out"

run_target() {
  local name="$1" corpus="$2"; shift 2
  clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I "$root" "$@" -o "$out/$name"
  local work="$out/$name.corpus"
  rm -rf "$work"
  cp -r "$corpus" "$work"
  "$out/$name" -max_total_time="$seconds" -max_len=40000 -print_final_stats=1 "$work"
}

run_target unit_reader_fuzz "$root/fuzz/corpus/unit_reader" \
  "$root/fuzz/UnitReaderFuzz.cpp" "$root/platform/netharbor/CUnitReader.cpp"
