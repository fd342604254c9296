#!/bin/sh
# Makes the reference pictures anew on purpose and shows what changed.
#   tests/reference/update.sh [BUILD_DIR]        (default build/test)
# First the picture tests run against the references kept here: each
# difference leaves the actual picture and a difference picture (changed
# pixels red) in reference-diff/ of the folder the tests ran in, listed
# below. Then they run again with KESTRIMO_UPDATE_REFERENCES=1, which writes
# every picture over its reference; git shows which ones changed.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/test}
out=$build/reference-run
mkdir -p "$out"
cd "$out"
rm -rf reference-diff
for program in test_room_tables test_game_windows test_game_bet; do
  "$build/bin/$program" --gtest_filter='*Picture*' >"$program.log" 2>&1 || true
done
echo "Differences against the kept references:"
if [ -d reference-diff ] && [ -n "$(ls reference-diff)" ]; then
  ls "$out"/reference-diff/*
else
  echo "  none"
fi
for program in test_room_tables test_game_windows test_game_bet; do
  KESTRIMO_UPDATE_REFERENCES=1 "$build/bin/$program" --gtest_filter='*Picture*' >>"$program.log" 2>&1 || true
done
echo "References written; changed in the tree:"
git -C "$root" status --short -- tests/reference
