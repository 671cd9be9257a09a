#!/usr/bin/env bash
# scripts/skip-reasons.sh on a log of ctest's: a line per reason with its count
# and what to do about it, the most frequent first, a line with how many tests
# need root, a test counted once however often it skipped, and nothing at all
# for a run that skipped nothing. The log is read in the short form and in the
# full one that CMake 3.31 writes, and a log that another ctest wrote over, or
# a skipped test of ctest's words without a reason in the log, is a failure.
#   skip_reasons_test.sh SCRIPT
set -uo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/Testing/Temporary"
log=$folder/Testing/Temporary/LastTest.log
ctest_words=$folder/test.log

# A ctest log's part for test NAME, whose output is the rest of the arguments.
entry() {
    local name=$1
    shift
    printf '%s\n' "1/9 Testing: $name" "1/9 Test: $name" "Output:" \
        "----------------------------------------------------------" "[ RUN      ] $name" "$@" \
        "<end of output>" "Test time =   0.01 sec" "----------------------------------------------------------"
}
skipped() { entry "$1" "/src/tests/a_test.cpp:12: Skipped" "$2" "" "[  SKIPPED ] $1 (0 ms)"; }

# Test NUMBER NAME's part of a log in the form that CMake 3.31's ctest writes
# for a GoogleTest case that skipped with REASON, under a SCOPED_TRACE.
skipped_3_31() {
    local number=$1 name=$2 reason=$3
    printf '%s\n' "$number/40 Testing: $name" "$number/40 Test: $name" \
        "Command: \"/src/build-werror/tests/save_test\" \"--gtest_filter=$name\" \"--gtest_also_run_disabled_tests\"" \
        "Directory: /src/build-werror/tests" "\"$name\" start time: Dec 17 23:24 UTC" "Output:" \
        "----------------------------------------------------------" "Running main() from ./googletest/src/gtest_main.cc" \
        "Note: Google Test filter = $name" "[==========] Running 1 test from 1 test suite." \
        "[----------] Global test environment set-up." "[ RUN      ] $name" \
        "/src/tests/save_test.cpp:251: Skipped" "$reason" "Google Test trace:" "/src/tests/save_test.cpp:233: new mission" \
        "" "[  SKIPPED ] $name (3 ms)" "[  PASSED  ] 0 tests." "[  SKIPPED ] 1 test, listed below:" \
        "[  SKIPPED ] $name" "<end of output>" "Test time =   0.02 sec" \
        "----------------------------------------------------------" "Test Pass Reason:" \
        "Skip regular expression found in output. Regex=[\[  SKIPPED \]]" \
        "\"$name\" end time: Dec 17 23:24 UTC" "\"$name\" time elapsed: 00:00:00" \
        "----------------------------------------------------------" ""
}

# What ctest prints at the end of a run in which the tests named did not run,
# each given as "NUMBER - NAME (WHY)", the numbers of a run of 340 tests.
did_not_run() {
    echo "The following tests did not run:"
    local test
    for test in "$@"; do printf '\t%3s - %s\n' "${test%% - *}" "${test#* - }"; done
}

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

did_not_run "2 - Users.One (Skipped)" "3 - Users.Two (Skipped)" "4 - Users.Three (Skipped)" \
    "5 - Mount.One (Skipped)" "6 - Locale.One (Skipped)" "7 - Clock.One (Skipped)" \
    "8 - Twice.One (Skipped)" "9 - Old.One (Disabled)" >"$ctest_words"
out=$(bash "$1" "$folder" "$ctest_words" 2>&1)
[ "$out" = "$expected" ] || fail "with ctest's words, says"$'\n'"$out"$'\n'"not"$'\n'"$expected"

did_not_run "2 - Users.One (Skipped)" "10 - Quiet.One (Skipped)" "190 - Quiet.Two (Skipped)" >"$ctest_words"
out=$(bash "$1" "$folder" "$ctest_words" 2>&1)
status=$?
if [ "$status" = 0 ] || [[ $out != *"reasons are not in $log: Quiet.One Quiet.Two" ]]; then
    fail "skips without a reason in the log exit $status with: $out"
fi

{
    printf 'Start testing: Dec 17 23:24 UTC\n%s\n' "----------------------------------------------------------"
    skipped_3_31 17 InPlace.FullDiskFailsTheSaveBeforeTheEarlierTextChanges "no mount namespace for a tmpfs here"
    skipped_3_31 3 SaveTarget.MapThroughABindMountOfTheFolderIsRefused "no mount namespace for a bind mount here"
    skipped_3_31 21 InPlace.DiskFilledAfterAnyCallLeavesAWholeMission "no mount namespace for a tmpfs here"
    echo "End testing: Dec 17 23:31 UTC"
} >"$log"
expected="2 tests skipped: no mount namespace for a tmpfs here; run as root, outside a chroot or container, where unshare --mount works: sudo bash scripts/test.sh
1 test skipped: no mount namespace for a bind mount here; run as root, outside a chroot or container, where unshare --mount works: sudo bash scripts/test.sh"
out=$(bash "$1" "$folder" 2>&1)
[ "$out" = "$expected" ] || fail "CMake 3.31's log gets"$'\n'"$out"$'\n'"not"$'\n'"$expected"

# What a ctest --show-only of the same build folder, run by a test, leaves.
printf 'Start testing: Dec 17 23:25 UTC\n%s\nEnd testing: Dec 17 23:25 UTC\n' \
    "----------------------------------------------------------" >"$log"
out=$(bash "$1" "$folder" 2>&1)
status=$?
if [ "$status" = 0 ] || [[ $out != *"another ctest wrote over it"* ]]; then
    fail "a log written over exits $status with: $out"
fi

entry Passing.Test "[       OK ] Passing.Test (0 ms)" >"$log"
out=$(bash "$1" "$folder" 2>&1)
[ -z "$out" ] || fail "a run without skips gets: $out"
did_not_run "9 - Old.One (Disabled)" >"$ctest_words"
out=$(bash "$1" "$folder" "$ctest_words" 2>&1)
status=$?
if [ "$status" != 0 ] || [ -n "$out" ]; then fail "a run without skips, with ctest's words, exits $status with: $out"; fi

rm "$log"
out=$(bash "$1" "$folder" 2>&1)
status=$?
if [ "$status" != 0 ] || [ -n "$out" ]; then fail "a folder without a run exits $status with: $out"; fi
did_not_run "2 - Users.One (Skipped)" >"$ctest_words"
out=$(bash "$1" "$folder" "$ctest_words" 2>&1)
status=$?
if [ "$status" = 0 ] || [[ $out != *"reasons are not in $log: Users.One" ]]; then
    fail "a skip without a log exits $status with: $out"
fi
((failures == 0))
