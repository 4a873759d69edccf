#!/usr/bin/env bash
# rcfilter-cli as a user runs it: each case gives the exit code, the exact standard output and the
# first line of standard error. Usage: CliTest.sh PATH-TO-rcfilter-cli VERSION
set -u
cli=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/lib.sh"

# The calculator's two formulas: 1 kOhm with 1 uF, and the cut-off frequency for 1 pF.
expect 0 '0.001' '' -- eval '%1 * %2 * %3 / %4' 1 1 1 1000
expect 0 '159.235668789809' '' -- eval '1/ (%1 * 3.14 * 2)' 0.001
expect 0 '   159.236' '' -- eval --fixed 10 3 '1/ (%1 * 3.14 * 2)' 0.001
expect 0 '159235668.790' '' -- eval --fixed 10 3 '1/ (%1 * %2 * %3 / %4 * 3.14 * 2)' 1 1 1 1000000000
expect 0 ' 1.41' '' -- eval '2^0.5' --fixed 5 2

# Arguments are numbers as the calculator's boxes take them; negative numbers are values, not
# options.
expect 0 '-9.4' '' -- eval '%1*2' -4.7
expect 0 '-4' '' -- eval -- '-2^2'
expect 0 '-4' '' -- eval '-2^2'
expect 0 '-1000' '' -- eval '%1' -1e3
expect 0 '-0.5' '' -- eval '%1' -.5
expect 0 '16.7' '' -- eval '%1 + %2' '4.7' '1.2e1'
expect 0 '1' '' -- eval '1' 5

# Anything else is bad input, never a number made of part of it: exit 2, naming the argument.
while IFS='|' read -r arg shown; do
  expect 2 '' "rcfilter-cli: ARG 1: not a number: '$shown' (write numbers as the calculator's boxes take them: 4.7, -1e3, .5)" -- eval '%1' -- "$arg"
done <<'ROWS'
4,7|4,7
1-2|1-2
abc|abc
0x1p3|0x1p3
4k7|4k7
-x|-x
 12| 12
|
1e400|1e400
ROWS
expect 2 '' "rcfilter-cli: ARG 2: not a number: 'unused' (write numbers as the calculator's boxes take them: 4.7, -1e3, .5)" -- eval '%1' 1 unused
expect 2 '' "rcfilter-cli: ARG 1: not a number: '\\e]0;x\\a' (write numbers as the calculator's boxes take them: 4.7, -1e3, .5)" -- eval '%1' $'\e]0;x\a'
expect 0 '0' '' -- eval '%0'
expect 0 '0.5' '' -- eval --degrees 'sin(30)'
expect 0 '45' '' -- eval --degrees 'arctg(1)'
expect 0 '0.785398163397448' '' -- eval 'arctg(1)'

# Failures: nothing on standard output, the kind and line:column on standard error; a result
# that cannot be computed exits 1, as calc does, a formula that cannot be read exits 2.
expect 1 '' 'rcfilter-cli: calculation error at 1:4' -- eval '1/0'
expect 1 '' 'rcfilter-cli: calculation error at 1:19' -- eval '1/ (%1 * 3.14 * 2)' 0
expect 1 '' 'rcfilter-cli: calculation error at 1:18' -- eval '%1 * %2 * %3 / %4' 1 1 1 0
expect 0 '9223372036854780000' '' -- eval '(-2^63) div (-1)'
expect 1 '' 'rcfilter-cli: calculation error at 1:1' -- eval '1e999'
expect 2 '' 'rcfilter-cli: syntax error at 1:1' -- eval ''
expect 2 '' 'rcfilter-cli: syntax error at 1:1' -- eval '%1'
expect 2 '' 'rcfilter-cli: syntax error at 1:3' -- eval '1 2'
expect 2 '' 'rcfilter-cli: syntax error at 2:3' -- eval $'1 +\r\n(2'
expect 2 '' 'rcfilter-cli: syntax error at 1:7' -- eval $'1 +\n(2'
expect 2 '' 'rcfilter-cli: syntax error at 1:2' -- eval -- --degrees
# Columns count characters: a Cyrillic letter is one character, however many bytes in UTF-8.
expect 2 '' 'rcfilter-cli: syntax error at 1:5' -- eval '1 + Ф'
expect 2 '' 'rcfilter-cli: syntax error at 1:4' -- eval 'pi ₽ 1'  # no such letter in the code page

# Malformed UTF-8 is refused before anything reads it, wherever it stands: overlong forms
# (C0 B1 would read as "1"), surrogates, bytes F5..FF, code points past U+10FFFF, cut sequences.
if [ -z "$windows$node" ]; then
  while read -r index bytes; do
    expect 2 '' "rcfilter-cli: argument 2 is not valid UTF-8 text (byte $index)" -- eval "$(printf %b "$bytes")" 1
  done <<'CASES'
1 \xC0\xB1
1 \xC1\xBF
1 \xE0\x80\xB1
1 \xF0\x80\x80\xB1
3 %1\xED\xA0\x80
3 %1\xED\xBF\xBF
1 \xF5\x80\x80\x80
1 \xFF
1 \xF4\x90\x80\x80
2 1\x80
2 1\xD0
4 1+2\xE2\x82
2 1\xF0\x9F\x98
CASES
  expect 2 '' 'rcfilter-cli: argument 3 is not valid UTF-8 text (byte 1)' -- eval '%1' $'\xC0\xB1'
  expect 2 '' 'rcfilter-cli: argument 1 is not valid UTF-8 text (byte 5)' -- $'eval\xFF' 1
fi

# The largest code points that are allowed pass the check (and are no letter of the formulas).
expect 2 '' 'rcfilter-cli: syntax error at 1:3' -- eval $'1 \xF4\x8F\xBF\xBF'
expect 2 '' 'rcfilter-cli: syntax error at 1:3' -- eval $'1 \xED\x9F\xBF'

# Echoed input is cut to 40 characters, the last of them "…"; 40 characters stay whole.
long=$(printf 'x%.0s' $(seq "$longest"))
forty=$(printf 'Ж%.0s' {1..40})
expect 64 '' "rcfilter-cli: unknown command '$(printf 'x%.0s' {1..39})…'" -- "$long"
expect 64 '' "rcfilter-cli: unknown command '$forty'" -- "$forty"
expect 64 '' "rcfilter-cli: unknown command '$(printf 'Ж%.0s' {1..39})…'" -- "${forty}Ж"
expect 64 '' "rcfilter-cli: unknown option '-$(printf 'x%.0s' {1..38})…'" -- eval "-$long"
expect 64 '' "rcfilter-cli: unknown option '-$(printf 'x%.0s' {1..38})…'" -- "-$long"

# Wrong usage: exit 64 and a short usage text on standard error.
expect 64 '' 'rcfilter-cli: missing command' --
expect 64 '' "rcfilter-cli: unknown command 'bogus'" -- bogus
expect 64 '' "rcfilter-cli: unknown option '--bogus'" -- --bogus
expect 64 '' 'rcfilter-cli: missing FORMULA' -- eval
expect 64 '' 'rcfilter-cli: missing FORMULA' -- eval --degrees
expect 64 '' "rcfilter-cli: unknown option '--bogus'" -- eval --bogus 1
expect 64 '' "rcfilter-cli: unknown option '-x'" -- eval '%1' -x
expect 64 '' 'rcfilter-cli: --fixed needs WIDTH and DECIMALS' -- eval '1' --fixed 10
expect 64 '' "rcfilter-cli: option '--degrees' given twice" -- eval --degrees '1' --degrees
expect 64 '' "rcfilter-cli: option '--fixed' given twice" -- eval --fixed 10 3 '1' --fixed 5 2
expect 64 '' 'rcfilter-cli: WIDTH and DECIMALS must be whole numbers from 0 to 9999' -- eval --fixed a 3 '1'
expect 64 '' 'rcfilter-cli: WIDTH and DECIMALS must be whole numbers from 0 to 9999' -- eval --fixed 10 -3 '1'

# Help and version.
expect 0 "rcfilter-cli $version" '' -- --version
expect_first 0 'Usage: rcfilter-cli COMMAND [OPTIONS] [ARGS...]' -- --help
expect_first 0 'Usage: rcfilter-cli eval [--degrees] [--fixed WIDTH DECIMALS] [--] FORMULA [ARG...]' -- eval --help
# Every command's help prints, whatever the build can draw.
expect_first 0 'Usage: rcfilter-cli plot R [RUNIT] C [CUNIT] --out FILE [--kind bode|step] [--filter low|high] [--size WxH] [--tol-r P] [--tol-c P] [--source R [RUNIT]] [--load R [RUNIT]]' -- plot --help
expect_first 0 'Usage: rcfilter-cli eval [--degrees] [--fixed WIDTH DECIMALS] [--] FORMULA [ARG...]' -- eval '1' -h

finish
