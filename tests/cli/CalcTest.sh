#!/usr/bin/env bash
# rcfilter-cli calc and batch: the window's results for given inputs, and their errors.
# Usage: CalcTest.sh PATH-TO-rcfilter-cli
set -u
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/lib.sh"
nl=$'\n'

# The worked values, with the list items and with the ASCII aliases.
expect 0 "0.001${nl}0.003${nl}   159.236" '' -- calc 1 кОм 1 мкФ
expect 0 "0.047${nl}0.141${nl}     3.388" '' -- calc 4.7 кОм 10 мкФ
expect 0 "0.0047${nl}0.0141${nl}    33.880" '' -- calc 100 kohm 47 nf
expect 0 "0.000001${nl}0.000003${nl}159235.669" '' -- calc 1 Ом 1 uF
expect 0 "0.000000001${nl}0.000000003${nl}159235668.790" '' -- calc 1 KOHM 1 пФ
expect 0 "0.001${nl}0.003${nl}   159.236" '' -- calc 0.001 megohm 1000 nf
# Negative values are values; "--" ends the options; the edit box's number forms.
expect 0 "-0.047${nl}-0.141${nl}    -3.388" '' -- calc -4.7 kohm 10 uf
expect 0 "-0.047${nl}-0.141${nl}    -3.388" '' -- calc -- -4.7 kohm 10 uf
expect 0 "1${nl}3${nl}     0.159" '' -- calc 1E3 kohm +1 uf
expect 0 "0.001${nl}0.003${nl}   159.236" '' -- calc '1e 5' kohm '1 ' uf
# The cut-off's range over the tolerances' corners, and under a source and a load (values from
# solve_expected.py's exact fractions).
expect 0 "0.00016${nl}0.00048${nl}   995.223${nl}over the tolerances: 861.665 … 1164.003 Гц" '' -- calc 1.6 kohm 100 nf --tol-r 5 --tol-c 10
expect 0 "0.00016${nl}0.00048${nl}   995.223${nl}loaded: 883.034 Гц, DC gain 0.8197" '' -- calc --source 600 ohm --load 10 kohm 1.6 kohm 100 nf
expect 0 "0.00016${nl}0.00048${nl}   995.223${nl}loaded, over the tolerances: 779.671 … 1011.497 Гц${nl}loaded: 883.034 Гц, DC gain 0.8197" '' -- calc --source 600 ohm --load 10 kohm 1.6 kohm 100 nf --tol-r 5 --tol-c 10
expect 0 "0.00016${nl}0.00048${nl}   995.223${nl}loaded: 883.034 Гц, DC gain 0.8197" '' -- calc --source 600R --load 10k 1.6 kohm 100 nf
expect 2 '' "rcfilter-cli: --tol-c: not a percentage from 0 to 50: '-1'" -- calc 1 kohm 1 uf --tol-c -1
# calc and solve read the same percentages: with a sign or a percent sign, in exponent form.
expect 0 "0.00016${nl}0.00048${nl}   995.223${nl}over the tolerances: 861.665 … 1164.003 Гц" '' -- calc 1.6 kohm 100 nf --tol-r 5% --tol-c 1e1

# Engineering notation and unit symbols give the window what a user would type and pick there
# (4k7: "4.7" with кОм), so the results are the window's own for that form.
want47=$("$cli" calc 4.7 kohm 10 uf)
for args in '4k7 10u' '4.7k 10uF' '4.7 kΩ 10 µF' '4.7kΩ 10µF' '4.7 кОм 10 мкФ' '4k7 10 uF' \
            '4.7 kohm 10u' '4700R 0.01mF' '4.7K 10000n'; do
  # shellcheck disable=SC2086
  expect 0 "$want47" '' -- calc $args
done
expect 0 "$("$cli" calc 0.47 ohm 470 pf)" '' -- calc R47 n47
expect 0 "$("$cli" calc 0.1 ohm 1 nf)" '' -- calc 0R1 1n

# Where the window shows the error box: a sentence of the tool's own, then the box's text on
# stderr, an empty result line, exit 1.
expect 1 "0${nl}0${nl}" 'rcfilter-cli: a zero time constant (R * C = 0) has no cut-off frequency.' -- calc 0 kohm 1 uf
expect 1 "${nl}${nl}" 'rcfilter-cli: the time constant R * C is beyond the numbers the window computes with.' -- calc 1e300 megohm 1e300 uf
"$cli" calc 0 kohm 1 uf 2>"$work/box" >/dev/null
cases=$((cases + 1))
if [ "$(sed -n 2p "$work/box")" != 'Ошибка вычисления в элементе MathParser' ]; then
  failures=$((failures + 1))
  echo "FAIL: calc 0 kohm 1 uf: the window's box text is not the second line: $(cat "$work/box")"
fi

# Every value error names its operand and says which of four things is wrong; exit 2.
esc=$'\e'
long9=$(printf '9%.0s' {1..39})
longF=$(printf 'Ф%.0s' {1..37})
digits=$(printf '9%.0s' $(seq "$longest"))
while IFS='|' read -r message r runit c cunit; do
  expect 2 '' "rcfilter-cli: $message" -- calc "$r" "$runit" "$c" "$cunit"
done <<ROWS
resistance: not a number: '4,7 kohm'|4,7|kohm|1|uf
resistance: no unit: '4k7 kohm' (its last word is no unit of resistance)|4k7|kohm|1|uf
capacitance: not a number: '1e uf'|1|kohm|1e|uf
capacitance: not a number: ' uf'|1|kohm||uf
resistance: out of range: '1e400 kohm' (beyond the doubles)|1e400|kohm|1|uf
resistance: out of range: '1e4932 kohm' (beyond the doubles)|1e4932|kohm|1|uf
resistance: no unit: '1 F' (its last word is no unit of resistance)|1|F|1|uf
capacitance: no unit: '1 kohm' (its last word is no unit of capacitance)|1|kohm|1|kohm
resistance: ambiguous: '1 mohm' (a lone 'm' is milli or mega: write M or meg for megohms)|1|mohm|1|uf
capacitance: ambiguous: '1 MF' (a lone 'M' is milli or the old micro: write m F or u F)|1|kohm|1|MF
resistance: not a number: '\\e[2J kohm'|${esc}[2J|kohm|1|uf
resistance: out of range: '${long9}…' (beyond the doubles)|$digits|kohm|1|uf
capacitance: no unit: '1 ${longF}…' (its last word is no unit of capacitance)|1|kohm|1|$(printf 'Ф%.0s' {1..41})
ROWS
while IFS='|' read -r message args; do
  # shellcheck disable=SC2086
  expect 2 '' "rcfilter-cli: $message" -- calc $args
done <<'ROWS'
capacitance: no unit: '1' (write 100 nf, 100n or 100 nF)|1 kohm 1
resistance: no unit: '50' (write 4.7 kohm, 4k7 or 4.7 kΩ)|50 100n
resistance: ambiguous: '1m' (a lone 'm' is milli or mega: write M or meg for megohms)|1m 1u
source resistance: no unit: '50' (write 4.7 kohm, 4k7 or 4.7 kΩ)|--source 50 1k 1u
source resistance: out of range: '1e308 ohm' (0.001 Ом to 1000 МОм)|--source 1e308 ohm --load 1e-308 ohm 1k 1u
load resistance: out of range: '1e-308 ohm' (0.001 Ом to 1000 МОм)|--load 1e-308 ohm 1k 1u
load resistance: out of range: '0 ohm' (0.001 Ом to 1000 МОм)|--load 0 ohm 1k 1u
source resistance: out of range: '-1 ohm' (0.001 Ом to 1000 МОм)|--source -1 ohm 1k 1u
load resistance: out of range: '2G' (0.001 Ом to 1000 МОм)|--load 2G 1k 1u
ROWS
# The loading of values the window computes may still leave the doubles: refused, never +Inf.
expect 2 '' 'rcfilter-cli: the loaded cut-off frequency is beyond the numbers the tool computes with for these values' -- calc --load 0.001 ohm 1e300 ohm 1e-300 pf
# Malformed UTF-8 in an argument, with and without --json.
if [ -z "$windows$node" ]; then
  expect 2 '' 'rcfilter-cli: argument 2 is not valid UTF-8 text (byte 1)' -- calc $'\xC0\xB1' kohm 1 uf
  expect 2 '' 'rcfilter-cli: argument 5 is not valid UTF-8 text (byte 3)' -- calc 1 kohm 1 $'\xD0\xBC\xED\xA0\x80'
  expect 2 '{
  "error": {
    "kind": "input",
    "message": "argument 3 is not valid UTF-8 text (byte 1)"
  }
}' 'rcfilter-cli: argument 3 is not valid UTF-8 text (byte 1)' -- calc --json $'\xFF' kohm 1 uf
fi
expect 64 '' 'rcfilter-cli: expected R [RUNIT] C [CUNIT]' -- calc 1 kohm 1 uf 1
expect 64 '' "rcfilter-cli: unknown option '--fast'" -- calc --fast 1 kohm 1 uf
expect_first 0 'Usage: rcfilter-cli calc [--json] [--filter low|high] [--tol-r P] [--tol-c P] [--source R [RUNIT]] [--load R [RUNIT]] [--at FREQ] [--at-time T] [--to P] [--] R [RUNIT] C [CUNIT]' -- calc --help
expect_first 0 'Usage: rcfilter-cli batch [--json] < LINES' -- batch -h

# batch: one running calculator; a bad line says what is wrong and the rest go on.
printf '1 кОм 1 мкФ\n\n4.7 kohm 10 uf\n4,7 kohm 1 uf\n1 ohm\n0 kohm 1 uf\n100 kohm 47 nf\n4k7 10u\n' >"$work/lines"
stdin="$work/lines" expect 2 "0.001	0.003	   159.236
0.047	0.141	     3.388
error: line 4: resistance: not a number: '4,7 kohm'
error: line 5: resistance: no unit: '1' (write 4.7 kohm, 4k7 or 4.7 kΩ)
0	0	
0.0047	0.0141	    33.880
0.047	0.141	     3.388" 'rcfilter-cli: line 6:' -- batch
# Lines that are not valid UTF-8 are refused, control characters are escaped, and a line past
# the cap of 65536 bytes is refused by its number without being held.
{ printf '1 kohm 1 uf\n\xC0\xB1 kohm 1 uf\n1 kohm 1 \xED\xA0\x80\n1 kohm 1 \xFF\n'
  head -c 1000000 /dev/zero | tr '\0' 9; printf ' kohm 1 uf\n'  # a million digits
  printf '1 kohm 1 uf\n\e]0;title\a kohm 1 uf\n1 2 3 4 5\n'
  head -c 65536 /dev/zero | tr '\0' ' '; printf '\n'             # just at the cap: blank
  head -c 65537 /dev/zero | tr '\0' ' '; printf '\n'             # one past it
  printf '1 kohm 1 uf\n'
  head -c 70000 /dev/zero | tr '\0' 7; } >"$work/bad"                # the last line, unended
stdin="$work/bad" expect 2 "0.001	0.003	   159.236
error: line 2: not valid UTF-8 text (byte 1)
error: line 3: not valid UTF-8 text (byte 10)
error: line 4: not valid UTF-8 text (byte 10)
error: line 5: longer than 65536 bytes
0.001	0.003	   159.236
error: line 7: resistance: not a number: '\\e]0;title\\a kohm'
error: line 8: expected R [RUNIT] C [CUNIT], got 5 fields
error: line 10: longer than 65536 bytes
0.001	0.003	   159.236
error: line 12: longer than 65536 bytes" '' -- batch
printf '1 kohm 1 uf\n' >"$work/one"
stdin="$work/one" expect 0 "0.001	0.003	   159.236" '' -- batch
stdin=/dev/null expect 0 '' '' -- batch
expect 64 '' 'rcfilter-cli: batch reads its input from standard input' -- batch 1 kohm 1 uf

# Streams: a failed read is an input error with its reason, exit 74; so is a failed write, and
# batch stops at it instead of computing the rest of its input.
if [ -z "$windows" ]; then
  stdin=/ expect 74 '' 'rcfilter-cli: cannot read standard input: Is a directory' -- batch
  if [ -z "$node" ]; then
    cases=$((cases + 1))
    "$cli" batch <&- >"$work/out" 2>"$work/err"
    rc=$?
    if [ "$rc" -ne 74 ] || [ "$(cat "$work/err")" != 'rcfilter-cli: cannot read standard input: Bad file descriptor' ]; then
      failures=$((failures + 1))
      echo "FAIL: batch <&-: exit $rc, $(cat "$work/err")"
    fi
  fi
  stdin=/ expect 74 '[
{"line":1,"error":{"kind":"io","message":"cannot read standard input: Is a directory"}}
]' 'rcfilter-cli: cannot read standard input: Is a directory' -- batch --json
  for args in 'batch' 'batch --json' 'calc 1 kohm 1 uf'; do
    cases=$((cases + 1))
    # shellcheck disable=SC2086
    "$cli" $args <"$work/lines" >/dev/full 2>"$work/err"
    rc=$?
    # node's runtime may not say why its write failed.
    reason=': No space left on device'
    if [ -n "$node" ] && [ "$(tail -n 1 "$work/err")" = 'rcfilter-cli: cannot write standard output' ]; then reason=; fi
    if [ "$rc" -ne 74 ] || [ "$(tail -n 1 "$work/err")" != "rcfilter-cli: cannot write standard output$reason" ]; then
      failures=$((failures + 1))
      echo "FAIL: $args >/dev/full: exit $rc, $(cat "$work/err")"
    fi
  done
  # A reader that goes away: an endless input ends within a line of the failed write.
  cases=$((cases + 1))
  yes '1 kohm 1 uf' | timeout 20 "$cli" batch 2>"$work/err" | head -c1 >/dev/null
  codes=("${PIPESTATUS[@]}")
  if [ "${codes[1]}" -ne 74 ] || [ "$(cat "$work/err")" != 'rcfilter-cli: cannot write standard output: Broken pipe' ]; then
    failures=$((failures + 1))
    echo "FAIL: yes | batch | head -c1: exit ${codes[1]}, $(cat "$work/err")"
  fi
fi

finish
