#!/usr/bin/env bash
# rcfilter.exe under Wine on the session's Xvfb display: the window opens with its title, shows
# the results for 1 kOhm and 1 uF, typing '4,7' into the resistance box gives 47 and the results
# the Linux build computes for 47 kOhm; closing exits 0; "/ih" shows its box and exits 0 after
# Enter. A screenshot of the window is written.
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
  geometry=$(xdotool getwindowgeometry "$win" | grep -o 'Geometry: .*' | cut -d' ' -f2)
  position=$(xdotool getwindowgeometry "$win" | grep -o 'Position: [0-9]*,[0-9]*' | cut -d' ' -f2)
  import -window root -crop "$geometry+${position/,/+}" "$shot"
  check "screenshot written" $?
  python3 "$here/../smoke/close_window.py" "$win"
  wait_exit "$pid"
  check "closing the window exits 0 (got $code)" $([ "$code" = 0 ]; echo $?)
fi
kill "$pid" 2>/dev/null

check_info_box 20 "$run" "$state" "$app" /ih

finish
