#!/usr/bin/env bash
# Fuzzes the mission check with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a clang build tree of its own, for the given
# number of seconds (default 60). Fails on any crash, sanitizer report or
# broken promise of the check; the input that caused it is kept in
# build-fuzz/findings/ and belongs, once fixed, in tests/data/check/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

bash scripts/install-deps.sh clang libclang-rt-dev

cmake --preset fuzz
cmake --build --preset fuzz --target qor-check-fuzz

# libFuzzer adds what it learns to the first folder; keep the seeds clean.
corpus=build-fuzz/corpus
findings=build-fuzz/findings
mkdir -p "$corpus" "$findings"
find fuzz/seeds tests/data -type f \( -name '*.m' -o -path 'tests/data/check/*' \) \
  -exec cp {} "$corpus"/ \;

# libFuzzer reports every new unit; keep that in a log and show its end.
log=build-fuzz/fuzz.log
if ! ./build-fuzz/bin/qor-check-fuzz -max_total_time="$seconds" -max_len=16384 \
  -dict=fuzz/mission.dict -artifact_prefix="$findings"/ -print_final_stats=1 "$corpus" \
  >"$log" 2>&1; then
  tail -n 60 "$log" >&2
  echo "fuzz/run.sh: the check failed on an input kept in $findings/ (whole log: $log)" >&2
  exit 1
fi
tail -n 7 "$log"
