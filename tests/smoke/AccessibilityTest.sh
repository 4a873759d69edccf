#!/usr/bin/env bash
# What a screen reader hears of the real rcfilter window, read through AT-SPI on a private D-Bus
# session (run under xvfb-run): named boxes and lists, results with caption and unit; the
# standard-values window's table with its headers, and a row applied from it by Enter.
# Usage: AccessibilityTest.sh PATH-TO-rcfilter PATH-TO-rcfilter-cli
set -u
app=$1
cli=$2
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
# The AT-SPI bindings are Debian's, for Debian's own interpreter.
exec dbus-run-session -- bash -c '
  "$1" &
  pid=$!
  /usr/bin/python3 "$(dirname "$0")/at_spi_names.py" "$2"
  code=$?
  /usr/bin/python3 "$(dirname "$0")/at_spi_table.py" "$2" || code=1
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exit $code' "$0" "$app" "$cli"
