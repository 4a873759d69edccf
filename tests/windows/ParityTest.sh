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

values=(1 4.7 0 -0 1e3 2.2e5 .5 5. 1E-300 1e308 -5 '+5' 0.3 999999999999 1e400 '4,7' abc 1e 0x10)
runits=(Ом кОм МОм ohm kohm megohm OHM мкФ)
cunits=(мкФ нФ пФ uf nf pf UF Ом)
{
  for r in "${values[@]}"; do
    for ru in "${runits[@]}"; do
      for c in 1 0 10 1e-5 1e300 4.7 -2 x; do
        for cu in "${cunits[@]}"; do
          printf '%s %s %s %s\n' "$r" "$ru" "$c" "$cu"
        done
      done
    done
  done
  printf '\n   \n1 кОм 1\n1 кОм 1 мкФ extra\n\t2 kohm\t3 nf \n'
  printf '1 кОм 1 мкФ\r\n47 ohm 100 pf\r\n'
  printf '1 \xea\xce\xec 1 uf\n'  # Windows-1251 bytes, not UTF-8
  printf '100 kohm 47 nf'         # no final line end
} >"$work/batch.txt"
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
