# Shared by the rcfilter-cli test scripts: run a case, compare exit code, standard output and the
# first line of standard error, count failures. The sourcing script sets cli and work.
failures=0
cases=0

# The Windows build (RCF_CLI_WINDOWS set) gets its command line from Windows as UTF-16 text of at
# most 32767 characters: bytes that are no UTF-8 cannot reach it, and the longest argument there
# is shorter. Standard input carries bytes as they are on both.
windows=${RCF_CLI_WINDOWS:-}
# Under node (RCF_CLI_NODE set) arguments arrive as JavaScript strings, bytes that are no UTF-8
# as U+FFFD, and the runtime keeps descriptor 0 open whatever the caller did with it.
node=${RCF_CLI_NODE:-}
longest=100000  # one argument may hold at most 128 KiB on Linux
if [ -n "$windows" ]; then longest=30000; fi

# expect CODE STDOUT STDERR-FIRST-LINE -- ARGS...   (STDOUT without its final newline; "" = none)
expect() {
  local code=$1 out=$2 err=$3
  shift 4
  cases=$((cases + 1))
  "$cli" "$@" <"${stdin:-/dev/null}" >"$work/out" 2>"$work/err"
  local rc=$?
  if [ -n "$out" ]; then printf '%s\n' "$out" >"$work/want"; else : >"$work/want"; fi
  local errline
  errline=$(head -n 1 "$work/err")
  if [ "$rc" -ne "$code" ] || ! cmp -s "$work/out" "$work/want" || [ "$errline" != "$err" ]; then
    failures=$((failures + 1))
    printf 'FAIL: rcfilter-cli%s\n' "$(printf ' [%s]' "$@")"
    printf '  exit   %s, expected %s\n' "$rc" "$code"
    printf '  stdout %s\n  wanted %s\n' "$(cat -A "$work/out")" "$(cat -A "$work/want")"
    printf '  stderr %s\n  wanted %s\n' "$errline" "$err"
  fi
}

# expect_first CODE STDOUT-FIRST-LINE -- ARGS...   (help texts: the first line and an empty stderr)
expect_first() {
  local code=$1 first=$2
  shift 3
  cases=$((cases + 1))
  "$cli" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  if [ "$rc" -ne "$code" ] || [ "$(head -n 1 "$work/out")" != "$first" ] || [ -s "$work/err" ]; then
    failures=$((failures + 1))
    printf 'FAIL: rcfilter-cli%s\n  exit %s, first line: %s\n' "$(printf ' [%s]' "$@")" "$rc" \
      "$(head -n 1 "$work/out")"
  fi
}

# Ends the script with the count of cases, failing when any failed.
finish() {
  echo "$((cases - failures)) passed, $failures failed"
  [ "$failures" -eq 0 ]
}
