#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, inside the test run's session (prefix and X
# display made by wine-session.sh). Usage: wine-run.sh STATE-DIR PROGRAM.exe ARGS...
state=$1
shift
export WINEPREFIX=$state/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine turns the UTF-8 arguments into the Windows command line by the locale's character set.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
if [ -f "$state/display" ]; then DISPLAY=$(cat "$state/display"); export DISPLAY; fi
exec wine "$@"
