#!/usr/bin/env bash
# rcfilter.exe under Wine on the session's Xvfb display: the window opens with its title, shows
# the results for 1 kOhm and 1 uF, typing '4,7' into the resistance box gives 47 and the results
# the Linux build computes for 47 kOhm; Ctrl+Shift+C puts the five result lines on the clipboard
# (read back with GetClipboardData); F2 opens the plot window with the gain curve drawn, typing
# redraws it; closing the calculator closes both and exits 0; "/ih" shows its box and exits 0
# after Enter. Screenshots of both windows are written (the plot's beside SHOT, "-plot" added).
# Usage: SmokeTest.sh WINE-RUN STATE-DIR rcfilter.exe rcfilter-probe.exe LINUX-rcfilter-cli SHOT.png
set -u
run=$1
state=$2
app=$3
probe=$4
linux=$5
shot=$6
here=$(dirname "$0")
DISPLAY=$(cat "$state/display")
export DISPLAY
title='Калькулятор RC-фильтра'
plot='Графики RC-фильтра'
plotshot=${shot%.png}-plot.png
. "$here/../smoke/lib.sh"
controls() { "$run" "$state" "$probe" "$title" | tr -d '\r'; }
# has_results R-ARGS...: the window's labels show what the Linux build computes for them
has_results() {
  local shown expected
  shown=$(controls)
  expected=$("$linux" calc "$@")
  while IFS= read -r line; do
    printf '%s\n' "$shown" | cut -f 3- | grep -qxF "Static	$line" || return 1
  done <<<"$expected"
}

# shoot WINDOW FILE: what the unmanaged window shows, cut from the screen
shoot() {
  local geometry position
  geometry=$(xdotool getwindowgeometry "$1" | grep -o 'Geometry: .*' | cut -d' ' -f2)
  position=$(xdotool getwindowgeometry "$1" | grep -o 'Position: [0-9]*,[0-9]*' | cut -d' ' -f2)
  import -window root -crop "$geometry+${position/,/+}" "$2"
}
# gain_pixels FILE: how many pixels have the gain curve's colour
gain_pixels() {
  convert "$1" -fill black +opaque 'rgb(0,77,204)' -fill white -opaque 'rgb(0,77,204)' \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}

"$run" "$state" "$app" &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
check "the window opens with its title" $([ -n "$win" ]; echo $?)
if [ -n "$win" ]; then
  sleep 1  # the start-up tick
  has_results 1 kohm 1 uf
  check "the first results are those for 1 kOhm and 1 uF: $(controls | cut -f 3- | tr '\t\n' ': ')" $?
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool key --delay 50 Home shift+End
  xdotool type --delay 80 '4,7'
  sleep 0.5
  controls | cut -f 3- | grep -qxF "Edit	47"
  check "typing 4,7 leaves 47 in the resistance box" $?
  has_results 47 kohm 1 uf
  check "the results are those for 47 kOhm and 1 uF: $(controls | cut -f 3- | tr '\t\n' ': ')" $?
  shoot "$win" "$shot"
  check "screenshot written" $?

  xdotool key ctrl+shift+c
  sleep 0.3
  mapfile -t r < <("$linux" calc 47 kohm 1 uf)
  expected=$(printf 'R = 47 кОм\nC = 1 мкФ\nτ = %s сек\n3τ = %s сек\nf = %s Гц' \
    "${r[0]}" "${r[1]}" "$(echo ${r[2]})")
  copied=$("$run" "$state" "$probe" --clipboard | tr -d '\r')
  check "Ctrl+Shift+C puts the five lines on the clipboard (got '$copied')" \
    $([ "$copied" = "$expected" ]; echo $?)

  xdotool key F2
  pw=$(timeout 10 xdotool search --sync --onlyvisible --name "^$plot\$" | head -n 1)
  check "F2 opens the plot window" $([ -n "$pw" ]; echo $?)
  if [ -n "$pw" ]; then
    sleep 0.5
    shoot "$pw" "$plotshot"
    check "plot screenshot written" $?
    blue=$(gain_pixels "$plotshot")
    check "the gain curve is drawn ($blue pixels)" $([ "${blue:-0}" -gt 300 ]; echo $?)
    xdotool windowfocus --sync "$win" 2>/dev/null
    xdotool key --delay 50 End
    xdotool type --delay 80 '0'
    sleep 0.5
    shoot "$pw" "$state/plot-470k.png"
    changed=$(compare -metric AE "$plotshot" "$state/plot-470k.png" null: 2>&1 | cut -d' ' -f1)
    check "typing in the calculator redraws the plot ($changed pixels changed)" \
      $([ "${changed:-0}" -gt 100 ] 2>/dev/null; echo $?)
    check "the redrawn gain curve is drawn" $([ "$(gain_pixels "$state/plot-470k.png")" -gt 300 ]; echo $?)
  fi
  python3 "$here/../smoke/close_window.py" "$win"
  wait_exit "$pid"
  check "closing the window exits 0 (got $code)" $([ "$code" = 0 ]; echo $?)
  left=$(xdotool search --onlyvisible --name "^$plot\$" 2>/dev/null | wc -l)
  check "no plot window is left ($left)" $([ "$left" -eq 0 ]; echo $?)
fi
kill "$pid" 2>/dev/null

check_info_box 20 "$run" "$state" "$app" /ih

finish
