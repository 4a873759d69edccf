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
expect 64 '' 'rcfilter-cli: expected R RUNIT C CUNIT' -- calc 1 kohm 1
expect 64 '' "rcfilter-cli: unknown option '--fast'" -- calc --fast 1 kohm 1 uf
expect_first 0 'Usage: rcfilter-cli calc [--] R RUNIT C CUNIT' -- calc --help

# batch: one running calculator; a bad line says what is wrong and the rest go on.
printf '1 кОм 1 мкФ\n\n4.7 kohm 10 uf\n4,7 kohm 1 uf\n1 ohm\n0 kohm 1 uf\n100 kohm 47 nf\n' >"$work/lines"
stdin="$work/lines" expect 2 "0.001	0.003	   159.236
0.047	0.141	     3.388
error: line 4: resistance: not a number: '4,7'
error: line 5: expected R RUNIT C CUNIT, got 2 fields
0	0	
0.0047	0.0141	    33.880" 'rcfilter-cli: line 6:' -- batch
printf '1 kohm 1 uf\n' >"$work/one"
stdin="$work/one" expect 0 "0.001	0.003	   159.236" '' -- batch
stdin=/dev/null expect 0 '' '' -- batch
expect 64 '' 'rcfilter-cli: batch reads its input from standard input' -- batch 1 kohm 1 uf

finish
