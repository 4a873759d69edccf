#!/usr/bin/env bash
# rcfilter.exe at 192 DPI on a 1600 x 1200 screen, in a Wine session of its own (a display of that
# size and a fresh prefix, which no other test then sees at that DPI or size), driven by
# tool-windows.exe from outside: F2 and F3 in both orders, each tool window wholly on the screen
# and off the calculator; the plot saved through its save dialog, and rcfilter-cli.exe's plot,
# each a whole PNG of the plot window's figure size.
# Usage: ToolWindowsTest.sh WINE-RUN tool-windows.exe rcfilter.exe rcfilter-cli.exe
set -u
run=$1
driver=$2
app=$3
cli=$4
here=$(dirname "$0")
work=$(mktemp -d)
state=$work/wine
trap 'bash "$here/wine-session.sh" stop "$state"; rm -rf "$work"' EXIT
bash "$here/wine-session.sh" start "$state" 1600x1200 >/dev/null || exit 1
. "$here/dpi.sh"
# A Windows path of a file in the work folder, as a user types it.
windows_path() { printf 'Z:%s\\%s' "${work//\//\\}" "$1"; }

failures=0
set_dpi 192 || failures=$((failures + 1))
for order in 23 32; do
  png=-
  [ "$order" = 23 ] && png=$(windows_path plot.png)
  for attempt in 1 2; do
    rm -f "$work/report.txt"
    timeout 120 "$run" "$state" "$driver" "$app" "$order" "$png" "$(windows_path report.txt)" \
      >/dev/null 2>&1
    grep -q '^exit 2' "$work/report.txt" 2>/dev/null || break
    echo "rcfilter.exe did not start; trying again"
  done
  echo "== F${order:0:1}, then F${order:1:1}"
  tr -d '\r' <"$work/report.txt" 2>/dev/null
  grep -q '^exit 0' "$work/report.txt" 2>/dev/null || failures=$((failures + 1))
done

read -r _ width height < <(tr -d '\r' <"$work/report.txt" | grep '^figure ')
if [ -z "${width:-}" ]; then
  echo "FAIL: the driver did not report the figure's size"
  failures=$((failures + 1))
else
  python3 "$here/../png_check.py" "$work/plot.png" "$width" "$height" || failures=$((failures + 1))
  "$run" "$state" "$cli" plot 1 kohm 1 uf --size "${width}x$height" --out "$(windows_path cli.png)" \
    >"$work/cli.txt" 2>&1 || echo "FAIL: rcfilter-cli.exe plot: $(tr -d '\r' <"$work/cli.txt")"
  python3 "$here/../png_check.py" "$work/cli.png" "$width" "$height" || failures=$((failures + 1))
fi
echo "$failures failures"
[ "$failures" -eq 0 ]
