# Shared by the window smoke tests (Qt and Windows): counted checks, waiting for a program to end,
# and the "/ih" information box. Source it after setting title.
failures=0
cases=0
check() {  # check DESCRIPTION CONDITION-EXIT-CODE
  cases=$((cases + 1))
  if [ "$2" -ne 0 ]; then failures=$((failures + 1)); echo "FAIL: $1"; fi
}
wait_exit() {  # waits up to 10 s for a child to end; sets code to its exit code, or "running"
  code=running
  for _ in $(seq 100); do
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1"
      code=$?
      return
    fi
    sleep 0.1
  done
}
# check_info_box SECONDS COMMAND...: COMMAND (the program with "/ih") shows the box titled
# "Scheme Info" within SECONDS, opens no calculator window, and exits 0 after Enter.
check_info_box() {
  local seconds=$1 pid box calc
  shift
  "$@" &
  pid=$!
  box=$(timeout "$seconds" xdotool search --sync --onlyvisible --name '^Scheme Info$' | head -n 1)
  check "/ih shows the box titled Scheme Info" $([ -n "$box" ]; echo $?)
  calc=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | wc -l)
  check "/ih opens no calculator window" $([ "$calc" -eq 0 ]; echo $?)
  if [ -n "$box" ]; then
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key Return
    wait_exit "$pid"
    check "/ih exits 0 after Enter (got $code)" $([ "$code" = 0 ]; echo $?)
  fi
  kill "$pid" 2>/dev/null
}
# Ends the script with the tally.
finish() {
  echo "$((cases - failures)) passed, $failures failed"
  [ "$failures" -eq 0 ]
}
