#!/usr/bin/env bash
# scripts/check-layers.sh on a copy of the layers: the checkout's pass, and
# includes planted across the layers and a published header taken away fail,
# each with the line that says why.
#   check_layers_test.sh SOURCE_FOLDER
set -uo pipefail
source_folder=$1
folder=$(mktemp -d -p "$PWD" check_layers_test.XXXXXX)
trap 'rm -rf "$folder"' EXIT
layers=(platform mission window_rules cli ui win32)

failures=0
fail() {
    echo "check_layers_test: $*"
    failures=$((failures + 1))
}

mkdir "$folder/tree"
for layer in "${layers[@]}"; do
    cp -r "$source_folder/$layer" "$folder/tree/"
done
check() {
    bash "$source_folder/scripts/check-layers.sh" "$folder/tree" 2>&1
}

if ! said=$(check); then
    fail "the checkout's layers fail: $said"
fi

# FILE | INCLUDE LINE | what the check says
plantings=(
    'mission/catalogue.cpp|#include "ui/selector.h"|mission/ may not include ui/'
    'mission/catalogue.h|#include <window_rules/window_rules.h>|mission/ may not include window_rules/'
    'window_rules/window_rules.cpp|#include "../win32/selector.h"|window_rules/ may not include win32/'
    'ui/selector.cpp|#include "mission/safe_save_detail.h"|mission/safe_save_detail.h, which mission/ does not publish'
    'ui/Unit1.cpp|  #  include "platform/windows_text.h"|ui/ may not include platform/'
    'win32/selector.cpp|#include "ui/selector.h"|win32/ may not include ui/'
    'cli/command_line.cpp|#include "../tests/test_support.h"|cli/ may not include tests/'
    'platform/windows_text.cpp|#include "mission/catalogue.h"|platform/ may not include mission/'
)
# All planted at once, each in a file of its own, with a published header
# taken away: one run of the check says each.
for planting in "${plantings[@]}"; do
    IFS='|' read -r file include _ <<<"$planting"
    echo "$include" >>"$folder/tree/$file"
done
rm "$folder/tree/mission/collation.h"
if said=$(check); then
    fail "the planted includes pass"
fi
for planting in "${plantings[@]}"; do
    IFS='|' read -r file include expected <<<"$planting"
    line=$(wc -l <"$folder/tree/$file")
    [[ $said == *"$file:$line: includes "*"$expected"* ]] || fail "$file with $include is not said"
done
[[ $said == *"mission/ publishes collation.h, which it does not have"* ]] ||
    fail "the published header that is gone is not said"
[[ $said == *"check-layers: $((${#plantings[@]} + 1)) fault(s) in the layers"* ]] ||
    fail "the count of faults is not theirs"
((failures == 0)) || echo "check_layers_test: the check says: $said"

echo "check_layers_test: $((${#plantings[@]} + 2)) cases, $failures failed"
((failures == 0))
