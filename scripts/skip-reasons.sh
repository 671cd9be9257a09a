#!/usr/bin/env bash
# Says why ctest's last run in a build folder skipped tests: one line per
# reason, with how many tests gave it and what to do about it, and one line
# with how many need root. The reasons are GoogleTest's (GTEST_SKIP() <<
# "reason"), read from the log that ctest keeps of its last run.
#   skip-reasons.sh BUILD_FOLDER
set -euo pipefail
log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0

# What to do about a reason, if anything.
advice() {
    case $1 in
    *root*) echo "; run as root: sudo bash scripts/test.sh" ;;
    *"device node"*) echo "; run as root where mknod is allowed: sudo bash scripts/test.sh" ;;
    *"mount namespace"*) echo "; run as root where unshare --mount works: sudo bash scripts/test.sh" ;;
    *"not installed"* | *locale* | *"system messages"*) echo "; bash scripts/install-deps.sh installs what they need" ;;
    esac
}

# Each skipped test's reason, once per test: the line after GoogleTest's
# "FILE:LINE: Skipped" in that test's part of the log.
reasons=$(awk '
    /^[0-9]+\/[0-9]+ Test: / { test = $3; next }
    /: Skipped$/ { want = 1; next }
    want {
        want = 0
        if (!(test in seen)) { seen[test] = 1; print ($0 == "" ? "no reason given" : $0) }
    }
' "$log" | LC_ALL=C sort | uniq -c | LC_ALL=C sort -k1,1nr -k2)
[ -n "$reasons" ] || exit 0

root_count=0
while read -r count reason; do
    if [ "$count" = 1 ]; then tests="1 test"; else tests="$count tests"; fi
    echo "$tests skipped: $reason$(advice "$reason")"
    if [[ $reason == *root* ]]; then root_count=$((root_count + count)); fi
done <<<"$reasons"
if ((root_count == 1)); then
    echo "1 test needs root: sudo bash scripts/test.sh"
elif ((root_count > 1)); then
    echo "$root_count tests need root: sudo bash scripts/test.sh"
fi
