#!/usr/bin/env bash
# The calculator under Wine at 96, 120, 144 and 192 DPI (the prefix's LogPixels, put back
# afterwards): dpi-layout.exe checks the layout as Windows shows it and that the window's results
# are those of the Linux build's rcfilter-cli for a table of inputs, then the layouts of the plot
# window and of the standard-values window. A picture of each window it holds is taken from the
# display as SHOT-DIR/NAME-DPI.png (calculator-144.png also as rcfilter-wine-150.png).
# Usage: DpiTest.sh WINE-RUN STATE-DIR dpi-layout.exe LINUX-rcfilter-cli SHOT-DIR
set -u
run=$1
state=$2
program=$3
linux=$4
shots=$5
if [ ! -x "$linux" ]; then
  echo "no Linux rcfilter-cli at $linux: build the default preset first" >&2
  exit 1
fi
work=$(mktemp -d)
. "$(dirname "$0")/dpi.sh"
restore() {
  reset_dpi
  rm -rf "$work"
}
trap restore EXIT

# Inputs whose results are short, the longest frequency, the longest times, and typed decimals.
for args in "1 kohm 1 uf" "1 ohm 1 pf" "1 kohm 1 pf" "4.7 kohm 10 uf" "33 megohm 2.2 nf"; do
  # shellcheck disable=SC2086  # the words are the arguments
  printf '%s\t%s\n' "$args" "$("$linux" calc $args | paste -sd '\t')"
done >"$work/cases"

failures=0
for dpi in 96 120 144 192; do
  set_dpi "$dpi" || failures=$((failures + 1))
  # A run that found the old DPI all the same is tried once more.
  for attempt in 1 2; do
    rm -f "$work/hold.txt"
    (cd "$work" && "$run" "$state" "$program" "$dpi" hold.txt <cases >out.txt) &
    pid=$!
    # Each window held is pictured, until the program ends.
    while kill -0 "$pid" 2>/dev/null; do
      if [ -s "$work/hold.txt" ] && read -r name left top width height <"$work/hold.txt"; then
        DISPLAY=$(cat "$state/display") import -window root -crop "${width}x${height}+$left+$top" \
          "$shots/$name-$dpi.png" || failures=$((failures + 1))
        [ "$name-$dpi" = calculator-144 ] && cp "$shots/$name-$dpi.png" "$shots/rcfilter-wine-150.png"
        rm -f "$work/hold.txt"
      fi
      sleep 0.1
    done
    wait "$pid"
    code=$?
    grep -q "the window is at" "$work/out.txt" || break
    [ "$attempt" = 1 ] && echo "the window did not start at $dpi dpi; trying again" && set_dpi "$dpi"
  done
  tr -d '\r' <"$work/out.txt" | grep -v '^moved\|^started'
  tr -d '\r' <"$work/out.txt" | grep -m 1 '^started'
  if [ "$code" -ne 0 ]; then
    echo "FAIL at $dpi dpi (exit $code)"
    failures=$((failures + 1))
  fi
done
echo "$failures failures"
[ "$failures" -eq 0 ]
