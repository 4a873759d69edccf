#!/usr/bin/env bash
# rcfilter-cli solve: the exact component, its standard neighbours and the best standard pairs.
# The expected rows come from solve_expected.py beside this file, which works them out with exact
# fractions and its own copy of the series; the comparison ignores how the columns are padded.
# Usage: SolveTest.sh PATH-TO-rcfilter-cli
set -u
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/lib.sh"

# solve_rows "ARGS" <<ROWS: the table rows of 'solve ARGS' after its two heading lines.
solve_rows() {
  cases=$((cases + 1))
  cat >"$work/want"
  # shellcheck disable=SC2086  # ARGS are words
  "$cli" solve $1 >"$work/out" 2>"$work/err"
  local rc=$?
  tail -n +3 "$work/out" | awk '{$1=$1};1' >"$work/got"
  if [ "$rc" -ne 0 ] || ! cmp -s "$work/got" "$work/want" || [ -s "$work/err" ]; then
    failures=$((failures + 1))
    echo "FAIL: rcfilter-cli solve $1 (exit $rc)"
    diff "$work/want" "$work/got"
    cat "$work/err"
  fi
}

solve_rows '--f 1000 --c 100 nf --series E24' <<'ROWS'
exact 1.59235668789809 кОм 1000.000 0.000 %
E24 below 1.5 кОм 1061.571 +6.157 %
E24 above 1.6 кОм 995.223 -0.478 %
ROWS
# R near 2.75 kOhm: rounding 10^(i/24) would give 2.6 and 2.8
solve_rows '--f 579 --c 100 nf --series E24' <<'ROWS'
exact 2.75018426234558 кОм 579.000 0.000 %
E24 below 2.7 кОм 589.762 +1.859 %
E24 above 3 кОм 530.786 -8.327 %
ROWS
# R near 4.65 kOhm: 4.3 / 4.7, where rounding gives 4.6 / 4.8
solve_rows '--f 3425 --c 10 nf --series E24' <<'ROWS'
exact 4.64921660700172 кОм 3425.000 0.000 %
E24 below 4.3 кОм 3703.155 +8.121 %
E24 above 4.7 кОм 3387.993 -1.080 %
ROWS
# R near 8.21 kOhm: 8.2 / 9.1, where rounding gives 7.5 / 8.3
solve_rows '--f 1940 --c 10 nf --series E24' <<'ROWS'
exact 8.20802416442314 кОм 1940.000 0.000 %
E24 below 8.2 кОм 1941.898 +0.098 %
E24 above 9.1 кОм 1749.843 -9.802 %
ROWS
# C near 9.195 nF: 9.09 / 9.20, where rounding gives 9.19 / 9.31
solve_rows '--f 17320 --r 1 kohm --series E192' <<'ROWS'
exact 9.19374531118989 нФ 17320.000 0.000 %
E192 below 9.09 нФ 17517.675 +1.141 %
E192 above 9.2 нФ 17308.225 -0.068 %
ROWS
# C near 3.25 uF: 2.2 / 3.3, where rounding gives 2.2 / 3.2
solve_rows '--f 4900 --r 10 ohm --series E6' <<'ROWS'
exact 3.24970752632263 мкФ 4900.000 0.000 %
E6 below 2.2 мкФ 7237.985 +47.714 %
E6 above 3.3 мкФ 4825.323 -1.524 %
ROWS
# R near 980 Ohm: the value above is the first of the next decade
solve_rows '--f 162.5 --c 1 uf --series E96' <<'ROWS'
exact 979.911807937286 Ом 162.500 0.000 %
E96 below 976 Ом 163.151 +0.401 %
E96 above 1 кОм 159.236 -2.009 %
ROWS
solve_rows '--f 50 --r 4.7 kohm --series E12' <<'ROWS'
exact 677.598590594932 нФ 50.000 0.000 %
E12 below 560 нФ 60.500 +21.000 %
E12 above 680 нФ 49.823 -0.353 %
ROWS
# the lowest frequency: three decimals of the window's text show it
solve_rows '--f 0.001 --r 1000 megohm --series E48' <<'ROWS'
exact 159.235668789809 нФ 0.001 0.000 %
E48 below 154 нФ 0.001 +3.400 %
E48 above 162 нФ 0.001 -1.706 %
ROWS
# The pair search: pairs of one product tie and list the smaller capacitor first.
solve_rows '--f 1000 --series E24' <<'ROWS'
1 10 МОм 16 пФ 995.223 -0.478 %
2 1.6 МОм 100 пФ 995.223 -0.478 %
3 1 МОм 160 пФ 995.223 -0.478 %
4 160 кОм 1 нФ 995.223 -0.478 %
5 100 кОм 1.6 нФ 995.223 -0.478 %
ROWS
solve_rows '--f 50 --series E6' <<'ROWS'
1 6.8 МОм 470 пФ 49.823 -0.353 %
2 4.7 МОм 680 пФ 49.823 -0.353 %
3 680 кОм 4.7 нФ 49.823 -0.353 %
4 470 кОм 6.8 нФ 49.823 -0.353 %
5 68 кОм 47 нФ 49.823 -0.353 %
ROWS
solve_rows '--f 3183 --series E96' <<'ROWS'
1 3.65 МОм 13.7 пФ 3184.395 +0.044 %
2 1.37 МОм 36.5 пФ 3184.395 +0.044 %
3 365 кОм 137 пФ 3184.395 +0.044 %
4 137 кОм 365 пФ 3184.395 +0.044 %
5 36.5 кОм 1.37 нФ 3184.395 +0.044 %
ROWS

# The default series is E24; the window's unit names and the ASCII aliases both work; headings.
nl=$'\n'
expect 0 "R for 1000 Гц with C = 100 нФ:
           R                     f, Гц       error
exact      1.59235668789809 кОм    1000.000  0.000 %
E24 below  1.5 кОм                 1061.571  +6.157 %
E24 above  1.6 кОм                  995.223  -0.478 %" '' -- solve --f 1000 --c 100 нФ
expect_first 0 'C for 50 Гц with R = 4.7 кОм:' -- solve --f 50 --r 4.7 KOHM
expect_first 0 'Best E192 pairs for 1000 Гц:' -- solve --series e192 --f 1000

# What cannot be solved: a clear message and exit 2.
expect 2 '' "rcfilter-cli: frequency: not a number: '1,5'" -- solve --f 1,5 --c 1 uf
expect 2 '' "rcfilter-cli: frequency: not positive: '0'" -- solve --f 0 --c 1 uf
expect 2 '' "rcfilter-cli: frequency: not positive: '-50'" -- solve --f -50 --c 1 uf
expect 2 '' "rcfilter-cli: frequency: not positive: '1e-400'" -- solve --f 1e-400
expect 2 '' "rcfilter-cli: frequency: out of range (0.001 to 1000000000 Гц): '0.0009'" -- solve --f 0.0009
expect 2 '' "rcfilter-cli: frequency: out of range (0.001 to 1000000000 Гц): '2e9'" -- solve --f 2e9
expect 2 '' "rcfilter-cli: capacitance: not a number: 'x'" -- solve --f 50 --c x uf
expect 2 '' "rcfilter-cli: capacitance: not positive: '-0'" -- solve --f 50 --c -0 uf
expect 2 '' "rcfilter-cli: unknown capacitance unit: 'ohm'" -- solve --f 50 --c 1 ohm
expect 2 '' "rcfilter-cli: resistance: out of range (0.001 Ом to 1000 МОм): '1001 МОм'" -- solve --f 50 --r 1001 МОм
expect 2 '' "rcfilter-cli: capacitance: out of range (0.001 пФ to 1000000 мкФ): '0.0009 pf'" -- solve --f 50 --c 0.0009 pf
expect 2 '' 'rcfilter-cli: the resistance needed, 0.000000159235668789809 Ом, is out of range (0.001 Ом to 1000 МОм)' -- solve --f 1e9 --c 1000 uf
expect 2 '' 'rcfilter-cli: the capacitance needed, 1592356.68789809 мкФ, is out of range (0.001 пФ to 1000000 мкФ)' -- solve --f 0.1 --r 1 ohm
expect 2 '' "rcfilter-cli: unknown series 'E7' (E6 E12 E24 E48 E96 E192)" -- solve --f 50 --series E7
# The limits themselves are in range.
expect_first 0 'C for 0.001 Гц with R = 1000 МОм:' -- solve --f 0.001 --r 1000 МОм
expect_first 0 'R for 1000000000 Гц with C = 0.001 пФ:' -- solve --f 1000000000 --c 0.001 пФ
expect_first 0 'C for 1e6 Гц with R = 0.001 Ом:' -- solve --f 1e6 --r 0.001 Ом

# Wrong usage.
expect 64 '' 'rcfilter-cli: missing --f FREQ' -- solve --c 1 uf
expect 64 '' 'rcfilter-cli: give --r or --c, not both' -- solve --f 50 --r 1 kohm --c 1 uf
expect 64 '' 'rcfilter-cli: --r needs R and RUNIT' -- solve --f 50 --r 1
expect 64 '' "rcfilter-cli: unexpected argument '50'" -- solve 50
expect_first 0 'Usage: rcfilter-cli solve --f FREQ [--r R RUNIT | --c C CUNIT] [--series NAME] [--json]' -- solve --help

finish
