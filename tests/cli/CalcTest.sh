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
# calc reads what the window reads: no engineering notation there.
expect 2 '' "rcfilter-cli: resistance: not a number: '4k7'" -- calc 4k7 kohm 1 uf
expect 2 '' "rcfilter-cli: --tol-c: not a percentage from 0 to 50: '-1'" -- calc 1 kohm 1 uf --tol-c -1
# calc and solve read the same percentages: with a sign or a percent sign, in exponent form.
expect 0 "0.00016${nl}0.00048${nl}   995.223${nl}over the tolerances: 861.665 … 1164.003 Гц" '' -- calc 1.6 kohm 100 nf --tol-r 5% --tol-c 1e1
# Where the window shows the error box: its text on stderr, an empty result line, exit 1.
expect 1 "0${nl}0${nl}" 'Ошибка вычисления в элементе MathParser' -- calc 0 kohm 1 uf
expect 1 "${nl}${nl}" 'Ошибка вычисления в элементе MathParser' -- calc 1e300 megohm 1e300 uf
# Texts the edit box would not take, unknown units, wrong usage.
expect 2 '' "rcfilter-cli: resistance: not a number: '4,7'" -- calc 4,7 kohm 1 uf
expect 2 '' "rcfilter-cli: capacitance: not a number: '1e'" -- calc 1 kohm 1e uf
expect 2 '' "rcfilter-cli: capacitance: not a number: ''" -- calc 1 kohm '' uf
expect 2 '' "rcfilter-cli: resistance: not a number: '1e400'" -- calc 1e400 kohm 1 uf
expect 2 '' "rcfilter-cli: unknown resistance unit: 'F'" -- calc 1 F 1 uf
expect 2 '' "rcfilter-cli: unknown capacitance unit: 'kohm'" -- calc 1 kohm 1 kohm
# Malformed UTF-8 in an argument; echoed texts cut to 40 characters.
if [ -z "$windows" ]; then
  expect 2 '' 'rcfilter-cli: argument 2 is not valid UTF-8 text (byte 1)' -- calc $'\xC0\xB1' kohm 1 uf
  expect 2 '' 'rcfilter-cli: argument 5 is not valid UTF-8 text (byte 3)' -- calc 1 kohm 1 $'\xD0\xBC\xED\xA0\x80'
fi
digits=$(printf '9%.0s' $(seq "$longest"))
expect 2 '' "rcfilter-cli: resistance: not a number: '$(printf '9%.0s' {1..39})…'" -- calc "$digits" kohm 1 uf
expect 2 '' "rcfilter-cli: unknown capacitance unit: '$(printf 'Ф%.0s' {1..39})…'" -- calc 1 kohm 1 "$(printf 'Ф%.0s' {1..41})"
expect 64 '' 'rcfilter-cli: expected R RUNIT C CUNIT' -- calc 1 kohm 1
expect 64 '' "rcfilter-cli: unknown option '--fast'" -- calc --fast 1 kohm 1 uf
expect_first 0 'Usage: rcfilter-cli calc [--json] [--tol-r P] [--tol-c P] [--source R RUNIT] [--load R RUNIT] [--] R RUNIT C CUNIT' -- calc --help
expect_first 0 'Usage: rcfilter-cli batch [--json] < LINES' -- batch -h

# batch: one running calculator; a bad line says what is wrong and the rest go on.
printf '1 кОм 1 мкФ\n\n4.7 kohm 10 uf\n4,7 kohm 1 uf\n1 ohm\n0 kohm 1 uf\n100 kohm 47 nf\n' >"$work/lines"
stdin="$work/lines" expect 2 "0.001	0.003	   159.236
0.047	0.141	     3.388
error: line 4: resistance: not a number: '4,7'
error: line 5: expected R RUNIT C CUNIT, got 2 fields
0	0	
0.0047	0.0141	    33.880" 'rcfilter-cli: line 6:' -- batch
# Lines that are not valid UTF-8 are refused, and a long echoed field is cut.
{ printf '1 kohm 1 uf\n\xC0\xB1 kohm 1 uf\n1 kohm 1 \xED\xA0\x80\n1 kohm 1 \xFF\n'
  head -c 1000000 /dev/zero | tr '\0' 9; printf ' kohm 1 uf\n'  # a million digits
  printf '1 kohm 1 uf\n'; } >"$work/bad"
stdin="$work/bad" expect 2 "0.001	0.003	   159.236
error: line 2: not valid UTF-8 text (byte 1)
error: line 3: not valid UTF-8 text (byte 10)
error: line 4: not valid UTF-8 text (byte 10)
error: line 5: resistance: not a number: '$(printf '9%.0s' {1..39})…'
0.001	0.003	   159.236" '' -- batch
printf '1 kohm 1 uf\n' >"$work/one"
stdin="$work/one" expect 0 "0.001	0.003	   159.236" '' -- batch
stdin=/dev/null expect 0 '' '' -- batch
expect 64 '' 'rcfilter-cli: batch reads its input from standard input' -- batch 1 kohm 1 uf

finish
