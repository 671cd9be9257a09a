#!/usr/bin/env bash
# Says why ctest's last run in a build folder skipped tests: one line per
# reason, with how many tests gave it and what to do about it, and one line
# with how many need root. The reasons are GoogleTest's (GTEST_SKIP() <<
# "reason"), read from the log that ctest keeps of its last run. Given what
# that run printed, it also fails when a test that ctest lists as skipped has
# no reason in the log, so that a summary cannot go missing unseen.
#   skip-reasons.sh BUILD_FOLDER [CTEST_OUTPUT]
set -euo pipefail
log=$1/Testing/Temporary/LastTest.log
ctest_output=${2:-}

fail() {
    echo "skip-reasons: $*" >&2
    exit 1
}

# What to do about a reason, if anything.
advice() {
    case $1 in
    *root*) echo "; run as root: sudo bash scripts/test.sh" ;;
    *"device node"*) echo "; run as root where mknod is allowed: sudo bash scripts/test.sh" ;;
    *"mount namespace"*) echo "; run as root, outside a chroot or container, where unshare --mount works: sudo bash scripts/test.sh" ;;
    *"not installed"* | *locale* | *"system messages"*) echo "; bash scripts/install-deps.sh installs what they need" ;;
    esac
}

# Each skipped test's name and reason, a tab between, once per test: the
# reason is the line after GoogleTest's "FILE:LINE: Skipped" in that test's
# part of the log.
skipped_in_log() {
    awk '
        /^[0-9]+\/[0-9]+ Test: / { test = $3; next }
        /: Skipped$/ { want = 1; next }
        want {
            want = 0
            if (!(test in seen)) { seen[test] = 1; print test "\t" ($0 == "" ? "no reason given" : $0) }
        }
    ' "$log"
}

# The tests that ctest's closing list names "(Skipped)" in CTEST_OUTPUT.
skipped_by_ctest() {
    sed -n -E 's/^[[:space:]]+[0-9]+ - (.+) \(Skipped\)$/\1/p' "$ctest_output"
}

# Fails naming the tests that ctest skipped and the log gives no reason for.
check_every_skip_explained() {
    local unexplained
    unexplained=$(LC_ALL=C comm -23 <(skipped_by_ctest | LC_ALL=C sort -u) <(cut -f1 <<<"$1" | LC_ALL=C sort -u))
    [ -z "$unexplained" ] ||
        fail "ctest skipped tests whose reasons are not in $log: ${unexplained//$'\n'/ }"
}

print_summary() {
    local root_count=0 count reason tests
    while read -r count reason; do
        if [ "$count" = 1 ]; then tests="1 test"; else tests="$count tests"; fi
        echo "$tests skipped: $reason$(advice "$reason")"
        if [[ $reason == *root* ]]; then root_count=$((root_count + count)); fi
    done < <(cut -f2 <<<"$1" | LC_ALL=C sort | uniq -c | LC_ALL=C sort -k1,1nr -k2)
    if ((root_count == 1)); then
        echo "1 test needs root: sudo bash scripts/test.sh"
    elif ((root_count > 1)); then
        echo "$root_count tests need root: sudo bash scripts/test.sh"
    fi
}

skips=""
if [ -f "$log" ]; then
    # A ctest run inside the run (of the same build folder) writes its own
    # log over the run's, which then holds no test at all.
    grep -q -E '^[0-9]+/[0-9]+ Test: ' "$log" ||
        fail "$log holds no test's output; another ctest wrote over it, so why tests were skipped is not known"
    skips=$(skipped_in_log)
fi
if [ -n "$ctest_output" ]; then check_every_skip_explained "$skips"; fi
if [ -n "$skips" ]; then print_summary "$skips"; fi
