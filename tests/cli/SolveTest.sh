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
  # The exact value carries the digits of its double; the model's fractions give 15 of them.
  tail -n +3 "$work/out" | grep -v -e '^\* ' -e '^e needs ' -e '^note: ' |
    awk '{$1=$1}; $1 == "exact" {$2 = sprintf("%.15g", $2)} 1' >"$work/got"
  if [ "$rc" -ne 0 ] || ! cmp -s "$work/got" "$work/want" || [ -s "$work/err" ]; then
    failures=$((failures + 1))
    echo "FAIL: rcfilter-cli solve $1 (exit $rc)"
    diff "$work/want" "$work/got"
    cat "$work/err"
  fi
}

solve_rows '--f 1000 --c 100 nf --series E24' <<'ROWS'
exact 1.59235668789809 кОм 1000.000 1.000 кГц 0.000 %
E24 below 1.5 кОм 1061.571 1.062 кГц +6.157 %
E24 above 1.6 кОм 995.223 995.2 Гц -0.478 %
ROWS
# R near 2.75 kOhm: rounding 10^(i/24) would give 2.6 and 2.8
solve_rows '--f 579 --c 100 nf --series E24' <<'ROWS'
exact 2.75018426234558 кОм 579.000 579.0 Гц 0.000 %
E24 below 2.7 кОм 589.762 589.8 Гц +1.859 %
E24 above 3 кОм 530.786 530.8 Гц -8.327 %
ROWS
# R near 4.65 kOhm: 4.3 / 4.7, where rounding gives 4.6 / 4.8
solve_rows '--f 3425 --c 10 nf --series E24' <<'ROWS'
exact 4.64921660700172 кОм 3425.000 3.425 кГц 0.000 %
E24 below 4.3 кОм 3703.155 3.703 кГц +8.121 %
E24 above 4.7 кОм 3387.993 3.388 кГц -1.080 %
ROWS
# R near 8.21 kOhm: 8.2 / 9.1, where rounding gives 7.5 / 8.3
solve_rows '--f 1940 --c 10 nf --series E24' <<'ROWS'
exact 8.20802416442314 кОм 1940.000 1.940 кГц 0.000 %
E24 below 8.2 кОм 1941.898 1.942 кГц +0.098 %
E24 above 9.1 кОм 1749.843 1.750 кГц -9.802 %
ROWS
# C near 9.195 nF: 9.09 / 9.20, where rounding gives 9.19 / 9.31
solve_rows '--f 17320 --r 1 kohm --series E192' <<'ROWS'
exact 9.19374531118989 нФ 17320.000 17.32 кГц 0.000 %
E192 below 9.09 нФ 17517.675 17.52 кГц +1.141 %
E192 above 9.2 нФ 17308.225 17.31 кГц -0.068 %
ROWS
# C near 3.25 uF: 2.2 / 3.3, where rounding gives 2.2 / 3.2
solve_rows '--f 4900 --r 10 ohm --series E6' <<'ROWS'
exact 3.24970752632263 мкФ 4900.000 4.900 кГц 0.000 %
E6 below 2.2 мкФ 7237.985 7.238 кГц +47.714 %
E6 above 3.3 мкФ 4825.323 4.825 кГц -1.524 %
ROWS
# R near 980 Ohm: the value above is the first of the next decade
solve_rows '--f 162.5 --c 1 uf --series E96' <<'ROWS'
exact 979.911807937286 Ом 162.500 162.5 Гц 0.000 %
E96 below 976 Ом 163.151 163.2 Гц +0.401 %
E96 above 1 кОм 159.236 159.2 Гц -2.009 %
ROWS
solve_rows '--f 50 --r 4.7 kohm --series E12' <<'ROWS'
exact 677.598590594932 нФ 50.000 50.00 Гц 0.000 %
E12 below 560 нФ 60.500 60.50 Гц +21.000 %
E12 above 680 нФ 49.823 49.82 Гц -0.353 %
ROWS
# the lowest frequency: the four-digit column shows what three decimals cannot
solve_rows '--f 0.001 --r 1000 megohm --series E48' <<'ROWS'
exact 159.235668789809 нФ 0.001 1.000 мГц 0.000 %
E48 below 154 нФ 0.001 1.034 мГц +3.400 %
E48 above 162 нФ 0.001 982.9 мкГц -1.706 %
ROWS
# The pair search: one row per R * C product, shown as the pair with R from 1 kOhm to 100 kOhm
# and C from 100 pF, R nearest 10 kOhm; "*" where no scaling of the product fits.
solve_rows '--f 1000 --series E12' <<'ROWS'
1 4.7 кОм 33 нФ 1026.665 1.027 кГц +2.666 %
2 3.9 кОм 39 нФ 1046.914 1.047 кГц +4.691 %
3 5.6 кОм 27 нФ 1053.146 1.053 кГц +5.315 %
4 10 кОм 15 нФ 1061.571 1.062 кГц +6.157 %
5 6.8 кОм 22 нФ 1064.410 1.064 кГц +6.441 %
ROWS
solve_rows '--f 10000 --r-series E96 --c-series E12' <<'ROWS'
1 5.9 кОм 2.7 нФ 9995.962 9.996 кГц -0.040 %
2 13.3 кОм 1.2 нФ 9977.172 9.977 кГц -0.228 %
3 8.87 кОм 1.8 нФ 9973.423 9.973 кГц -0.266 %
4 3.4 кОм 4.7 нФ 9964.685 9.965 кГц -0.353 %
5 15.8 кОм 1 нФ 10078.207 10.08 кГц +0.782 %
ROWS
solve_rows '--f 50' <<'ROWS'
1 6.8 кОм 470 нФ 49.823 49.82 Гц -0.353 %
2 8.2 кОм 390 нФ 49.792 49.79 Гц -0.415 %
3 5.6 кОм 560 нФ 50.777 50.78 Гц +1.553 %
4 12 кОм 270 нФ 49.147 49.15 Гц -1.706 %
5 10 кОм 330 нФ 48.253 48.25 Гц -3.494 %
ROWS
solve_rows '--f 3183 --r-series E96 --c-series E96' <<'ROWS'
1 13.7 кОм 3.65 нФ 3184.395 3.184 кГц +0.044 %
2 16.2 кОм 3.09 нФ 3181.023 3.181 кГц -0.062 %
3 14 кОм 3.57 нФ 3185.988 3.186 кГц +0.094 %
4 11.3 кОм 4.42 нФ 3188.157 3.188 кГц +0.162 %
5 17.4 кОм 2.87 нФ 3188.667 3.189 кГц +0.178 %
ROWS
solve_rows '--f 10M' <<'ROWS'
1 160 Ом 100 пФ 9952229.299 9.952 МГц -0.478 % *
2 130 Ом 120 пФ 10207414.666 10.21 МГц +2.074 % *
3 240 Ом 68 пФ 9757087.548 9.757 МГц -2.429 % *
4 470 Ом 33 пФ 10266645.312 10.27 МГц +2.666 % *
5 910 Ом 18 пФ 9721347.301 9.721 МГц -2.787 % *
ROWS
solve_rows '--f 1mHz --r-series E24' <<'ROWS'
1 16 кОм 10000 мкФ 0.001 995.2 мкГц -0.478 % * e
2 130 кОм 1200 мкФ 0.001 1.021 мГц +2.074 % * e
3 24 кОм 6800 мкФ 0.001 975.7 мкГц -2.429 % * e
4 33 кОм 4700 мкФ 0.001 1.027 мГц +2.666 % * e
5 91 кОм 1800 мкФ 0.001 972.1 мкГц -2.787 % * e
ROWS
# No capacitor above 10 uF while R up to 1 MOhm avoids one: 47 kOhm with 6.8 uF, not 6.8 kOhm
# with 47 uF; 120 kOhm lies beyond the preferred range.
solve_rows '--f 0.5' <<'ROWS'
1 47 кОм 6.8 мкФ 0.498 498.2 мГц -0.353 %
2 39 кОм 8.2 мкФ 0.498 497.9 мГц -0.415 %
3 56 кОм 5.6 мкФ 0.508 507.8 мГц +1.553 %
4 120 кОм 2.7 мкФ 0.491 491.5 мГц -1.706 % *
5 33 кОм 10 мкФ 0.483 482.5 мГц -3.494 %
ROWS

# Loading: the R that still gives the frequency with the load across C (and a source before R);
# the window's own cut-off beside the loaded one, the DC gain, the deviation of the loaded one.
solve_rows '--f 1000 --c 100 nf --load 10 kohm' <<'ROWS'
exact 1.89393939393939 кОм 840.764 840.8 Гц 1.000 кГц 0.8408 0.000 %
E24 below 1.8 кОм 884.643 884.6 Гц 1.044 кГц 0.8475 +4.388 %
E24 above 2 кОм 796.178 796.2 Гц 955.4 Гц 0.8333 -4.459 %
ROWS
solve_rows '--f 1k --c 100n --source 50R --load 47k --series E96' <<'ROWS'
exact 1.59819750315612 кОм 996.345 996.3 Гц 1.000 кГц 0.9661 0.000 %
E96 below 1.58 кОм 1007.821 1.008 кГц 1.011 кГц 0.9665 +1.079 %
E96 above 1.62 кОм 982.936 982.9 Гц 987.4 Гц 0.9657 -1.261 %
ROWS
# No R gives 1 kHz with 100 nF when the load itself is below the 1.592 kOhm C must see.
expect 2 '' 'rcfilter-cli: no resistance gives 1.000 кГц with C = 100 нФ under this loading: C must see 1.592 кОм, and this source and load let it see at most 1.500 кОм (the load)' -- solve --f 1k --c 100n --load 1k5

# The resistor's series is E24 and the capacitor's E12 unless told; the window's unit names, the
# ASCII aliases and engineering notation all work; the columns stay apart however wide.
expect 0 "R for 1.000 кГц with C = 100 нФ:
           R                         f, Гц          f  deviation
exact      1.592356687898089 кОм  1000.000  1.000 кГц    0.000 %
E24 below  1.5 кОм                1061.571  1.062 кГц   +6.157 %
E24 above  1.6 кОм                 995.223   995.2 Гц   -0.478 %" '' -- solve --f 1000 --c 100 нФ
expect_first 0 'C for 50.00 Гц with R = 4.7 кОм:' -- solve --f 50 --r 4.7 KOHM
expect_first 0 'C for 50.00 Гц with R = 4.7 кОм:' -- solve --f 50 --r 4k7
expect_first 0 'R for 1.000 кГц with C = 100 нФ:' -- solve --f 1kHz --c 100nF
expect_first 0 'R for 1.000 кГц with C = 2.2 мкФ:' -- solve --f 1k --c 2u2
expect_first 0 'R for 1.000 кГц with C = 2.2 мкФ:' -- solve --f 1k --c 2.2 µF
expect_first 0 'Best pairs for 1.000 кГц (R E192, C E192):' -- solve --series e192 --f 1000
expect_first 0 'Best pairs for 1.000 кГц (R E96, C E6):' -- solve --series E6 --r-series E96 --f 1000
expect 0 "R for 1.000 ГГц with C = 0.001 пФ:
           R                               f, Гц          f  deviation
exact      159.2356687898089 кОм  1000000000.000  1.000 ГГц    0.000 %
E24 below  150 кОм                1061571125.265  1.062 ГГц   +6.157 %
E24 above  160 кОм                 995222929.936  995.2 МГц   -0.478 %" '' -- solve --f 1G --c 0.001 pf
# A value a hair off a standard one (1 kOhm within a few ulps) is that value, below and above.
expect 0 "R for 159.2 Гц with C = 1 мкФ:
           R        f, Гц         f  deviation
exact      1 кОм  159.236  159.2 Гц    0.000 %
E24 below  1 кОм  159.236  159.2 Гц    0.000 %
E24 above  1 кОм  159.236  159.2 Гц    0.000 %" '' -- solve --f 159.23566878980892 --c 1 uf
# --r-range moves the preferred resistors: 100 kOhm to 1 MOhm for 1 kHz puts C in picofarads.
expect_first 0 'Best pairs for 1.000 кГц (R E24, C E12):' -- solve --f 1k --r-range 100k 1M

# What cannot be solved: a clear message and exit 2.
expect 2 '' "rcfilter-cli: frequency: not a number: '1,5'" -- solve --f 1,5 --c 1 uf
expect 2 '' "rcfilter-cli: frequency: out of range (0.001 to 1000000000 Гц): '0'" -- solve --f 0 --c 1 uf
expect 2 '' "rcfilter-cli: frequency: out of range: '-50' (negative)" -- solve --f -50 --c 1 uf
expect 2 '' "rcfilter-cli: frequency: out of range: '1e-400' (beyond the doubles)" -- solve --f 1e-400
expect 2 '' "rcfilter-cli: frequency: no unit: '1 k' (a prefix without its unit)" -- solve --f 1 k --c 1 uf
expect_first 0 'R for 1.000 кГц with C = 100 нФ:' -- solve --f 1 kHz --c 100 nF
expect_first 0 'R for 1.000 кГц with C = 100 нФ:' -- solve --f 1 кГц --c 100n
expect 2 '' "rcfilter-cli: frequency: out of range (0.001 to 1000000000 Гц): '0.0009'" -- solve --f 0.0009
expect 2 '' "rcfilter-cli: frequency: out of range (0.001 to 1000000000 Гц): '2e9'" -- solve --f 2e9
expect 2 '' "rcfilter-cli: capacitance: not a number: 'x uf'" -- solve --f 50 --c x uf
expect 2 '' "rcfilter-cli: capacitance: out of range (0.001 пФ to 1000000 мкФ): '-0 uf'" -- solve --f 50 --c -0 uf
expect 2 '' "rcfilter-cli: capacitance: no unit: '1 ohm' (its last word is no unit of capacitance)" -- solve --f 50 --c 1 ohm
expect 2 '' "rcfilter-cli: capacitance: no unit: '100' (write 100 nf, 100n or 100 nF)" -- solve --f 50 --c 100
expect 2 '' "rcfilter-cli: source resistance: no unit: '50' (write 4.7 kohm, 4k7 or 4.7 kΩ)" -- solve --f 50 --c 1u --source 50
expect 2 '' "rcfilter-cli: resistance: ambiguous: '1m' (a lone 'm' is milli or mega: write M or meg for megohms)" -- solve --f 50 --r 1m
expect 2 '' "rcfilter-cli: resistance: ambiguous: '1 mOhm' (a lone 'm' is milli or mega: write M or meg for megohms)" -- solve --f 50 --r 1 mOhm
expect 2 '' "rcfilter-cli: resistance: out of range: '1e4932 kohm' (beyond the doubles)" -- solve --f 50 --r 1e4932 kohm
expect 2 '' "rcfilter-cli: resistance: not a number: '\\e[2J'" -- solve --f 50 --r $'\e[2J'
expect_first 0 'C for 50.00 Гц with R = 0.47 Ом:' -- solve --f 50 --r R47
expect_first 0 'R for 50.00 Гц with C = 470 пФ:' -- solve --f 50 --c n47
expect 2 '' "rcfilter-cli: --tol-r: not a percentage from 0 to 50: '60'" -- solve --f 50 --r 1k --tol-r 60
expect 2 '' "rcfilter-cli: --r-range: LOW must be positive and below HIGH, both from 0.001 Ом to 1000 МОм" -- solve --f 50 --r-range 10k 1k
expect 2 '' "rcfilter-cli: resistance: out of range (0.001 Ом to 1000 МОм): '1001 МОм'" -- solve --f 50 --r 1001 МОм
expect 2 '' "rcfilter-cli: capacitance: out of range (0.001 пФ to 1000000 мкФ): '0.0009 pf'" -- solve --f 50 --c 0.0009 pf
expect 2 '' 'rcfilter-cli: the resistance needed, 0.00000015923566878980891 Ом, is out of range (0.001 Ом to 1000 МОм)' -- solve --f 1e9 --c 1000 uf
expect 2 '' 'rcfilter-cli: the capacitance needed, 1592356.6878980892 мкФ, is out of range (0.001 пФ to 1000000 мкФ)' -- solve --f 0.1 --r 1 ohm
expect 2 '' "rcfilter-cli: unknown series 'E7' (E6 E12 E24 E48 E96 E192)" -- solve --f 50 --series E7
# The limits themselves are in range.
expect_first 0 'C for 1.000 мГц with R = 1000 МОм:' -- solve --f 0.001 --r 1000 МОм
expect_first 0 'R for 1.000 ГГц with C = 0.001 пФ:' -- solve --f 1000000000 --c 0.001 пФ
expect_first 0 'C for 1.000 МГц with R = 0.001 Ом:' -- solve --f 1e6 --r 0.001 Ом

# Wrong usage.
expect 64 '' 'rcfilter-cli: missing --f FREQ' -- solve --c 1 uf
expect 64 '' 'rcfilter-cli: give --r or --c, not both' -- solve --f 50 --r 1 kohm --c 1 uf
expect 64 '' 'rcfilter-cli: --r needs R' -- solve --f 50 --r
expect 64 '' 'rcfilter-cli: --source and --load need --r or --c' -- solve --f 50 --load 10k
expect 64 '' 'rcfilter-cli: --r-range is for the pair search, without --r and --c' -- solve --f 50 --r 1k --r-range 1k 10k
expect 64 '' 'rcfilter-cli: --r-type sets the series and tolerance: drop --r-series and --tol-r' -- solve --f 1k --r-type metal --r-series E24
expect 64 '' 'rcfilter-cli: --within tries every type itself, of single parts' -- solve --f 1k --within 3 --c-type film
expect 64 '' 'rcfilter-cli: --r-type and --r-combine are for a resistor to be found' -- solve --f 1k --r 1k --r-combine
expect 64 '' 'rcfilter-cli: --c-type and --c-combine are for a capacitor to be found' -- solve --f 1k --c 1n --c-type film
expect 2 '' "rcfilter-cli: --c-type: unknown type 'metal' (x7r c0g film c0g1 pp1 electrolytic)" -- solve --f 1k --c-type metal
expect 2 '' "rcfilter-cli: --r-type: unknown type 'x' (thick metal precision)" -- solve --f 1k --r-type x
expect 2 '' "rcfilter-cli: --within: not a percentage above 0 and under 50: '0'" -- solve --f 1k --within 0
expect_first 0 'Designs for 1.000 кГц within ±3.000 %, cheapest first:' -- solve --f 1k --within 3
expect_first 1 'No design keeps 1.000 кГц within ±0.100 % at its corners; the closest:' -- solve --f 1k --within 0.1
expect 64 '' "rcfilter-cli: unexpected argument '50'" -- solve 50
expect_first 0 'Usage: rcfilter-cli solve --f FREQ [--r R [RUNIT] | --c C [CUNIT]] [--series NAME] [--r-series NAME] [--c-series NAME] [--r-range LOW HIGH] [--tol-r P] [--tol-c P] [--source R [RUNIT]] [--load R [RUNIT]] [--r-type NAME] [--c-type NAME] [--within P] [--r-combine] [--c-combine] [--json]' -- solve --help

finish
