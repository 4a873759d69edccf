#!/usr/bin/env bash
# The Windows command-line tool against the Linux one: a large mixed batch (good lines, bad
# lines, zero and huge values, both unit spellings, CR LF line ends) and a table of calc cases
# give the same standard output, standard error and exit code, apart from CR LF line ends; and
# plot writes the same SVG file.
# Usage: ParityTest.sh LINUX-rcfilter-cli WINE-RUN STATE-DIR rcfilter-cli.exe
set -u
linux=$1
shift
windows=("$@")
if [ ! -x "$linux" ]; then
  echo "no Linux rcfilter-cli at $linux: build the default preset first" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$(dirname "$0")/../cli/MixedBatch.sh" >"$work/batch.txt"
echo "batch input: $(wc -l <"$work/batch.txt") lines"

failures=0
# run NAME STDIN ARGS...: both builds, outputs compared
run() {
  local name=$1 input=$2
  shift 2
  "$linux" "$@" <"$input" >"$work/linux.out" 2>"$work/linux.err"
  local lrc=$?
  "${windows[@]}" "$@" <"$input" >"$work/win.out" 2>"$work/win.err"
  local wrc=$?
  # Only CR LF may differ: every LF of the Windows output must come with its CR.
  for stream in out err; do
    if grep -qv $'\r$' "$work/win.$stream"; then
      echo "FAIL $name: a line of the Windows std$stream does not end in CR LF"
      failures=$((failures + 1))
    fi
    sed 's/\r$//' "$work/win.$stream" >"$work/win.$stream.lf"
    if ! cmp -s "$work/linux.$stream" "$work/win.$stream.lf"; then
      echo "FAIL $name: std$stream differs"
      diff "$work/linux.$stream" "$work/win.$stream.lf" | head -n 10
      failures=$((failures + 1))
    fi
  done
  if [ "$lrc" -ne "$wrc" ]; then
    echo "FAIL $name: exit code $wrc on Windows, $lrc on Linux"
    failures=$((failures + 1))
  fi
  echo "$name: exit $lrc, $(wc -l <"$work/linux.out") lines out, $(wc -l <"$work/linux.err") lines err"
}

run batch "$work/batch.txt" batch
: >"$work/empty"
for args in "1 кОм 1 мкФ" "4.7 kohm 10 uf" "0 ohm 1 uf" "1e300 megohm 1e300 uf" "1e-300 ohm 1e-10 pf" \
  "33 МОм 2.2 пФ" "-5 ohm 3 nf" "4,7 kohm 1 uf" "1 furlong 1 uf"; do
  # shellcheck disable=SC2086  # the words are the arguments
  run "calc $args" "$work/empty" calc $args
done
# plot writes SVG on Windows with the same figure writer: the same file, byte for byte (the
# Windows program is given the file through Wine's Z: drive, which is the Linux root).
for args in "4k7 100n" "1 kohm 1 pf --kind step --filter high --size 300x200"; do
  # shellcheck disable=SC2086  # the words are the arguments
  "$linux" plot $args --out "$work/linux.svg"
  # shellcheck disable=SC2086
  "${windows[@]}" plot $args --out "Z:$work/win.svg" >/dev/null
  if ! cmp -s "$work/linux.svg" "$work/win.svg"; then
    echo "FAIL plot $args: the Windows SVG differs from the Linux one"
    failures=$((failures + 1))
  fi
  echo "plot $args: $(wc -c <"$work/linux.svg") bytes of SVG"
done
echo "$failures failures"
[ "$failures" -eq 0 ]
