#!/usr/bin/env bash
# The Wine session of one test run: `start STATE-DIR [WxH]` makes a fresh prefix, an Xvfb display
# (1024 x 768 unless told) and a wineserver that stays up between programs; `stop STATE-DIR` ends
# both. Every background process has its output closed, so that CTest does not wait for it.
set -eu
action=$1
state=$2
screen=${3:-1024x768}
export WINEPREFIX=$state/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

stop() {
  if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
  if [ -f "$state/xvfb.pid" ]; then kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true; fi
  rm -f "$state/xvfb.pid" "$state/display"
}

case $action in
  start)
    stop
    rm -rf "$state"
    mkdir -p "$state"
    exec 3>"$state/displayfd"
    setsid Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    exec 3>&-
    for _ in $(seq 100); do
      [ -s "$state/displayfd" ] && break
      sleep 0.1
    done
    [ -s "$state/displayfd" ] || { echo "Xvfb did not start" >&2; cat "$state/xvfb.log" >&2; exit 1; }
    echo ":$(head -n 1 "$state/displayfd")" >"$state/display"
    export DISPLAY
    DISPLAY=$(cat "$state/display")
    mkdir -p "$WINEPREFIX"
    setsid wineserver -p </dev/null >/dev/null 2>&1
    wineboot -i </dev/null >"$state/wineboot.log" 2>&1
    # No window manager runs on the display: Wine manages its windows itself, and does not
    # wait for a manager's answer whenever one is shown or hidden.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null \
      >>"$state/wineboot.log" 2>&1
    echo "Wine prefix ready on display $DISPLAY"
    ;;
  stop)
    stop
    ;;
esac
