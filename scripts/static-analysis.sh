#!/usr/bin/env bash
# clang-tidy, with the checks of .clang-tidy, and cppcheck over every source of
# the core, the window rules, the command and both windows: the Linux ones with
# the compile commands of build-werror/, the Windows ones (win32/, platform/
# and the Windows parts of the core and the command) with those of build-win/,
# as clang reads them for mingw-w64. Any finding fails; each is printed.
#   static-analysis.sh [JOBS, default 2]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/preset.sh
jobs=${1:-2}

bash scripts/install-deps.sh clang-tidy cppcheck g++-mingw-w64-x86-64-posix
# Configuring writes the compile commands and the headers that the build makes.
configure_preset werror >/dev/null
configure_preset windows >/dev/null

# The project's sources in a build folder's compile commands, one a line.
sources_of() {
    sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$1/compile_commands.json" |
        grep -E "^$PWD/(mission|window_rules|cli|ui|win32|platform)/[^/]*\.cpp$" | sort -u
}

# Those of the first build folder, but for those of the second.
sources() {
    if (($# > 1)); then
        comm -23 <(sources_of "$1") <(sources_of "$2")
    else
        sources_of "$1"
    fi
}

# Where mingw-w64's g++ finds the C++ library's headers, which clang does not
# find by itself for that target.
mingw_cxx_headers() {
    echo | x86_64-w64-mingw32-g++-posix -x c++ -E -v - 2>&1 |
        sed -n '/^#include <...> search starts here:/,/^End of search list./p' | grep '/c++'
}

windows_tidy_args=(--extra-arg-before=--target=x86_64-w64-mingw32
    --extra-arg=-Wno-unknown-warning-option)
while read -r folder; do
    windows_tidy_args+=("--extra-arg=-isystem$folder")
done < <(mingw_cxx_headers)

findings=$(mktemp)
said=$(mktemp)
trap 'rm -f "$findings" "$said"' EXIT

echo "static-analysis: clang-tidy"
# A finding makes clang-tidy exit 1; one that crashes or cannot start stops
# the analysis (xargs says 124 or more).
tidy() {
    local folder=$1 status=0
    shift
    xargs -r -n 1 -P "$jobs" clang-tidy -p "$folder" --quiet "$@" >"$said" 2>/dev/null ||
        status=$?
    grep -E '^/.*: (warning|error): ' "$said" >>"$findings" || true
    if ((status >= 124)); then
        echo "static-analysis: clang-tidy stopped with the build folder $folder" >&2
        exit 1
    fi
}
sources build-werror | tidy build-werror --extra-arg=-Wno-unknown-warning-option
sources build-win build-werror | tidy build-win "${windows_tidy_args[@]}"

echo "static-analysis: cppcheck"
cppcheck_run() {
    local folder=$1
    shift
    cppcheck --project="$folder/compile_commands.json" --file-filter="mission/*" \
        --file-filter="window_rules/*" --file-filter="cli/*" --file-filter="ui/*" \
        --file-filter="win32/*" --file-filter="platform/*" -j "$jobs" --quiet \
        --enable=warning,performance,portability --error-exitcode=0 \
        --std=c++20 --library=qt "$@" \
        --template='{file}:{line}:{column}: warning: {message} [cppcheck-{id}]' 2>&1 |
        grep -E ': warning: ' >>"$findings" || true
}
cppcheck_run build-werror
cppcheck_run build-win --platform=win64 -D_WIN32 -DUNICODE --library=windows

count=$(sort -u "$findings" | wc -l)
if ((count)); then
    sort -u "$findings"
    echo "static-analysis: $count finding(s):"
    sort -u "$findings" | grep -oE '\[[^]]*\]$' | sed 's/,-warnings-as-errors//' | sort | uniq -c
    exit 1
fi
echo "static-analysis: no findings"
