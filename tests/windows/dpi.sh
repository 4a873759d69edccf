# The prefix's DPI for the Wine tests, sourced with $run and $state set (wine-run.sh and the
# session's folder): set_dpi N sets it and reads it back, reset_dpi puts the default back.
desktop='HKCU\Control Panel\Desktop'

# Under load a write can be lost, and a run at the old DPI would then fail for the wrong reason.
set_dpi() {
  local want
  want=$(printf '0x%x' "$1")
  for _ in 1 2 3 4 5; do
    "$run" "$state" reg add "$desktop" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    "$run" "$state" reg query "$desktop" /v LogPixels 2>/dev/null | tr -d '\r' |
      grep -q "LogPixels.*REG_DWORD.*$want\$" && return 0
    sleep 1
  done
  echo "FAIL: could not set LogPixels to $1"
  return 1
}

reset_dpi() { "$run" "$state" reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1; }
