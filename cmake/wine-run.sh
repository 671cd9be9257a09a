#!/bin/sh
# Runs a Windows program under wine for CTest, quietly and without dialogs:
# no debug output, and no offer to install Mono or Gecko into a new prefix.
# Settings already in the environment win.
export WINEDEBUG="${WINEDEBUG--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES-mscoree,mshtml=}"
# Wine's background services outlive the program that starts them, and would
# keep its output pipes open: CTest would wait for them to end. Started first,
# away from those pipes, they are already there for the program.
wine cmd /c exit </dev/null >/dev/null 2>&1

# Now and then wine fails to start a program at all: it ends at once, having
# printed nothing. Such a start is tried again, at most Retries times, and each
# retry is said on stderr; a program that printed anything keeps its status.
# The output is kept in QOR_WINE_RUN_DIR (the build tree) until the run ends.
Retries=2
runs="${QOR_WINE_RUN_DIR:-${TMPDIR:-/tmp}}"
mkdir -p "$runs"
dir=$(mktemp -d "$runs/run.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
trap 'exit 143' TERM INT
retry=0
while :; do
    wine "$@" >"$dir/out" 2>"$dir/err"
    status=$?
    if [ "$status" -eq 0 ] || [ -s "$dir/out" ] || [ -s "$dir/err" ] || [ "$retry" -ge "$Retries" ]; then
        break
    fi
    retry=$((retry + 1))
    echo "wine-run: $1 ended with status $status, printing nothing; starting it again (retry $retry of $Retries)" >&2
    wine cmd /c exit </dev/null >/dev/null 2>&1
done
cat "$dir/out"
cat "$dir/err" >&2
exit "$status"
