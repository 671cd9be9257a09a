#!/usr/bin/env bash
# scripts/skip-reasons.sh on a log of ctest's: a line per reason with its count
# and what to do about it, the most frequent first, a line with how many tests
# need root, a test counted once however often it skipped, and nothing at all
# for a run that skipped nothing.
#   skip_reasons_test.sh SCRIPT
set -uo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/Testing/Temporary"
log=$folder/Testing/Temporary/LastTest.log

# A ctest log's part for test NAME, whose output is the rest of the arguments.
entry() {
    local name=$1
    shift
    printf '%s\n' "1/9 Testing: $name" "1/9 Test: $name" "Output:" \
        "----------------------------------------------------------" "[ RUN      ] $name" "$@" \
        "<end of output>" "Test time =   0.01 sec" "----------------------------------------------------------"
}
skipped() { entry "$1" "/src/tests/a_test.cpp:12: Skipped" "$2" "" "[  SKIPPED ] $1 (0 ms)"; }

failures=0
fail() {
    echo "skip_reasons_test: $*"
    failures=$((failures + 1))
}

{
    entry Passing.Test "[       OK ] Passing.Test (0 ms)"
    skipped Users.One "needs root to act as other users"
    skipped Users.Two "needs root to act as other users"
    skipped Users.Three "needs root to act as other users"
    skipped Mount.One "a bind mount needs root"
    skipped Locale.One "no locale sources here"
    skipped Clock.One "the clock passed midnight"
    entry Twice.One "/src/tests/b_test.cpp:3: Skipped" "a bind mount needs root" "" \
        "/src/tests/b_test.cpp:9: Skipped" "a bind mount needs root"
} >"$log"
expected="3 tests skipped: needs root to act as other users; run as root: sudo bash scripts/test.sh
2 tests skipped: a bind mount needs root; run as root: sudo bash scripts/test.sh
1 test skipped: no locale sources here; bash scripts/install-deps.sh installs what they need
1 test skipped: the clock passed midnight
5 tests need root: sudo bash scripts/test.sh"
out=$(bash "$1" "$folder" 2>&1)
[ "$out" = "$expected" ] || fail "says"$'\n'"$out"$'\n'"not"$'\n'"$expected"

entry Passing.Test "[       OK ] Passing.Test (0 ms)" >"$log"
out=$(bash "$1" "$folder" 2>&1)
[ -z "$out" ] || fail "a run without skips gets: $out"

rm "$log"
out=$(bash "$1" "$folder" 2>&1)
status=$?
if [ "$status" != 0 ] || [ -n "$out" ]; then fail "a folder without a run exits $status with: $out"; fi
((failures == 0))
