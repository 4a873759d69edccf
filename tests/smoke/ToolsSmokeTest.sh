#!/usr/bin/env bash
# The design tools of the real rcfilter program on an X display (run under xvfb-run): Ctrl+Shift+C
# puts the five result lines on the clipboard, F2 opens the plot window (screenshot written),
# typing keeps it open and drawn; F3 opens the standard-values window (screenshot written), whose
# chosen pair Enter puts into the calculator, which then shows what rcfilter-cli calc gives for it;
# closing the calculator closes every window and exits 0.
# Usage: ToolsSmokeTest.sh PATH-TO-rcfilter PLOT.png STANDARD-VALUES.png PATH-TO-rcfilter-cli
set -u
app=$1
shot=$2
values_shot=$3
cli=$4
here=$(dirname "$0")
title='Калькулятор RC-фильтра'
plot='Графики RC-фильтра'
values='Подбор номиналов'
. "$here/lib.sh"

"$app" &
pid=$!
win=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
check "the calculator opens" $([ -n "$win" ]; echo $?)
if [ -n "$win" ]; then
  sleep 0.5  # the start-up tick
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool key ctrl+shift+c
  sleep 0.3
  expected=$'R = 1 кОм\nC = 1 мкФ\nτ = 0.001 сек\n3τ = 0.003 сек\nf = 159.236 Гц'
  copied=$(xclip -o -selection clipboard 2>/dev/null)
  check "Ctrl+Shift+C copies the five lines (got '$copied')" $([ "$copied" = "$expected" ]; echo $?)

  xdotool key F2
  pw=$(timeout 10 xdotool search --sync --onlyvisible --name "^$plot\$" | head -n 1)
  check "F2 opens the plot window" $([ -n "$pw" ]; echo $?)
  if [ -n "$pw" ]; then
    sleep 0.5
    import -window "$pw" "$shot" ; check "screenshot written" $?
    # Blue gain curve pixels are on the picture.
    blue=$(convert "$shot" -fill black +opaque 'rgb(0,77,204)' -fill white -opaque 'rgb(0,77,204)' \
             -format '%[fx:mean*w*h]' info: 2>/dev/null)
    check "the gain curve is drawn ($blue pixels)" $(awk -v b="${blue:-0}" 'BEGIN{exit !(b > 100)}'; echo $?)
    count=$(xdotool search --onlyvisible --name "^$plot\$" | wc -l)
    xdotool windowfocus --sync "$win" 2>/dev/null
    xdotool key F2
    sleep 0.3
    count=$(xdotool search --onlyvisible --name "^$plot\$" | wc -l)
    check "F2 again keeps one plot window ($count)" $([ "$count" -eq 1 ]; echo $?)
  fi

  # F3 with the calculator's 1 мкФ: 1 kHz wants 159.2 Ом; the third row is E24's 160 Ом above it.
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool key F3
  vw=$(timeout 10 xdotool search --sync --onlyvisible --name "^$values\$" | head -n 1)
  check "F3 opens the standard-values window" $([ -n "$vw" ]; echo $?)
  if [ -n "$vw" ]; then
    xdotool windowfocus --sync "$vw" 2>/dev/null
    sleep 0.3
    xdotool key ctrl+a
    xdotool type 1k
    sleep 0.3
    import -window "$vw" "$values_shot" ; check "standard-values screenshot written" $?
    # Tab from the frequency through the seven inputs to the table; from its first row down to
    # the third, and Enter applies it.
    for _ in $(seq 8); do xdotool key Tab; done
    xdotool key Home Down Down Return
    sleep 0.5
    xdotool windowfocus --sync "$win" 2>/dev/null
    xdotool key ctrl+shift+c
    sleep 0.3
    copied=$(xclip -o -selection clipboard 2>/dev/null)
    calc=$("$cli" calc 160 ohm 1 uf | sed -n 3p | tr -d " '")
    check "Enter applies 160 Ом (got '$copied')" $(grep -qx 'R = 160 Ом' <<<"$copied"; echo $?)
    check "the calculator shows calc's $calc Гц" $(grep -qx "f = $calc Гц" <<<"$copied"; echo $?)
    xdotool key F3
    sleep 0.3
    count=$(xdotool search --onlyvisible --name "^$values\$" | wc -l)
    check "F3 again keeps one standard-values window ($count)" $([ "$count" -eq 1 ]; echo $?)
  fi
  python3 "$here/close_window.py" "$win"
  wait_exit "$pid"
  check "closing the calculator exits 0 (got $code)" $([ "$code" = 0 ]; echo $?)
  left=$(xdotool search --name "^$plot\$" 2>/dev/null | wc -l)
  check "no plot window is left ($left)" $([ "$left" -eq 0 ]; echo $?)
  left=$(xdotool search --name "^$values\$" 2>/dev/null | wc -l)
  check "no standard-values window is left ($left)" $([ "$left" -eq 0 ]; echo $?)
fi
kill "$pid" 2>/dev/null
finish
