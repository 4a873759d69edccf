#!/usr/bin/env bash
# The real rcfilter program on an X display (run under xvfb-run, screen 1024x768): the window
# opens centred with its title and size, a screenshot is written, closing exits 0 and leaves no
# window; Qt's own options do nothing; "/ih" shows its box and exits 0 when Enter is pressed.
# Usage: SmokeTest.sh PATH-TO-rcfilter SCREENSHOT.png
set -u
app=$1
shot=$2
here=$(dirname "$0")
title='Калькулятор RC-фильтра'
. "$here/lib.sh"

# The calculator window.
"$app" &
pid=$!
win=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
check "the window opens with its title" $([ -n "$win" ]; echo $?)
if [ -n "$win" ]; then
  sleep 0.5  # the start-up tick
  geometry=$(xdotool getwindowgeometry "$win")
  # Without a window manager there is no frame: the client area is the outer 375 x 240 less the
  # fixed frame the window allows for, and it sits where the outer window is centred.
  echo "$geometry" | grep -q 'Position: 324,264' ; check "centred on 1024x768: $geometry" $?
  echo "$geometry" | grep -q 'Geometry: 369x215' ; check "fixed size: $geometry" $?
  import -window root -crop 369x215+324+264 "$shot" ; check "screenshot written" $?
  python3 "$here/close_window.py" "$win"
  wait_exit "$pid"
  check "closing the window exits 0 (got $code)" $([ "$code" = 0 ]; echo $?)
  left=$(xdotool search --name "^$title\$" 2>/dev/null | wc -l)
  check "no window is left ($left)" $([ "$left" -eq 0 ]; echo $?)
fi
kill "$pid" 2>/dev/null

# Arguments that Qt would read as its own options are the program's: the calculator opens as
# ever, with its title, centred (and "-display" does not end it).
"$app" -qwindowtitle Other -qwindowgeometry 100x100+0+0 -reverse -display :99 &
pid=$!
win=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
check "Qt's options leave the title alone" $([ -n "$win" ]; echo $?)
if [ -n "$win" ]; then
  geometry=$(xdotool getwindowgeometry "$win")
  echo "$geometry" | grep -q 'Position: 324,264' ; check "Qt's options leave it centred: $geometry" $?
  python3 "$here/close_window.py" "$win"
  wait_exit "$pid"
  check "closing it exits 0 (got $code)" $([ "$code" = 0 ]; echo $?)
fi
kill "$pid" 2>/dev/null

# The information box.
check_info_box 10 "$app" /ih

finish
