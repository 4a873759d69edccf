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

# Arguments are texts read by the text-to-real rule; negative numbers are values, not options.
expect 0 '-9.4' '' -- eval '%1*2' -4.7
expect 0 '-4' '' -- eval -- '-2^2'
expect 0 '-4' '' -- eval '-2^2'
expect 0 '59' '' -- eval '%1 + %2' '4,7' ' 12'
expect 0 '-1000' '' -- eval '%1' -1e3
expect 0 '-0.5' '' -- eval '%1' -.5
expect 0 '0' '' -- eval '%1' -- -x
expect 0 '1' '' -- eval '1' unused
expect 0 '0' '' -- eval '%0'
expect 0 '0.5' '' -- eval --degrees 'sin(30)'
expect 0 '45' '' -- eval --degrees 'arctg(1)'
expect 0 '0.785398163397448' '' -- eval 'arctg(1)'

# Failures: nothing on standard output, the kind and line:column on standard error, exit 2.
expect 2 '' 'rcfilter-cli: calculation error at 1:4' -- eval '1/0'
expect 2 '' 'rcfilter-cli: calculation error at 1:19' -- eval '1/ (%1 * 3.14 * 2)' 0
expect 2 '' 'rcfilter-cli: calculation error at 1:18' -- eval '%1 * %2 * %3 / %4' 1 1 1 0
expect 0 '9223372036854780000' '' -- eval '(-2^63) div (-1)'
expect 2 '' 'rcfilter-cli: calculation error at 1:1' -- eval '1e999'
expect 2 '' 'rcfilter-cli: syntax error at 1:1' -- eval ''
expect 2 '' 'rcfilter-cli: syntax error at 1:1' -- eval '%1'
expect 2 '' 'rcfilter-cli: syntax error at 1:3' -- eval '1 2'
expect 2 '' 'rcfilter-cli: syntax error at 2:3' -- eval $'1 +\r\n(2'
expect 2 '' 'rcfilter-cli: syntax error at 1:7' -- eval $'1 +\n(2'
expect 2 '' 'rcfilter-cli: syntax error at 1:2' -- eval -- --degrees
# Columns count characters: a Cyrillic letter is one character, however many bytes in UTF-8.
expect 2 '' 'rcfilter-cli: syntax error at 1:5' -- eval '1 + Ф'
expect 2 '' 'rcfilter-cli: syntax error at 1:4' -- eval 'pi ₽ 1'  # no such letter in the code page

# Wrong usage: exit 64 and a short usage text on standard error.
expect 64 '' 'rcfilter-cli: missing command' --
expect 64 '' "rcfilter-cli: unknown command 'bogus'" -- bogus
expect 64 '' "rcfilter-cli: unknown option '--bogus'" -- --bogus
expect 64 '' 'rcfilter-cli: missing FORMULA' -- eval
expect 64 '' 'rcfilter-cli: missing FORMULA' -- eval --degrees
expect 64 '' "rcfilter-cli: unknown option '--bogus'" -- eval --bogus 1
expect 64 '' "rcfilter-cli: unknown option '-x'" -- eval '%1' -x
expect 64 '' 'rcfilter-cli: --fixed needs WIDTH and DECIMALS' -- eval '1' --fixed 10
expect 64 '' 'rcfilter-cli: WIDTH and DECIMALS must be whole numbers from 0 to 9999' -- eval --fixed a 3 '1'
expect 64 '' 'rcfilter-cli: WIDTH and DECIMALS must be whole numbers from 0 to 9999' -- eval --fixed 10 -3 '1'

# Help and version.
expect 0 "rcfilter-cli $version" '' -- --version
expect_first 0 'Usage: rcfilter-cli COMMAND [OPTIONS] [ARGS...]' -- --help
expect_first 0 'Usage: rcfilter-cli eval [--degrees] [--fixed WIDTH DECIMALS] [--] FORMULA [ARG...]' -- eval --help
expect_first 0 'Usage: rcfilter-cli eval [--degrees] [--fixed WIDTH DECIMALS] [--] FORMULA [ARG...]' -- eval '1' -h

finish
