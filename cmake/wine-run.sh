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
exec wine "$@"
