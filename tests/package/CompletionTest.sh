#!/usr/bin/env bash
# The bash completion of rcfilter-cli: for a command line typed so far (the last word is the one
# being completed), the words offered.
# Usage: CompletionTest.sh COMPLETION_SCRIPT
set -uo pipefail
source "$1"
complete -p rcfilter-cli >/dev/null || { echo "FAIL: no completion registered for rcfilter-cli"; exit 1; }

r_units='Ом кОм МОм ohm kohm megohm'
c_units='мкФ нФ пФ uf nf pf'
failures=0
# Each row: the words offered | the command line after "rcfilter-cli"; its last word is the one
# being completed, "_" standing for an empty word (the cursor after a blank).
cases=(
  "calc batch eval solve plot --help --version|_"
  "solve|s"
  "--help|--h"
  "$r_units|calc 1 _"
  "kohm|calc 1 k"
  "кОм|calc 1 к"
  "$c_units|calc 1 кОм 4.7 _"
  "$r_units|calc -2 _"
  "$c_units|calc -- -1 ohm -1 _"
  "|calc 1 ohm _"
  "|calc -2"
  "--json --tol-r --tol-c --source --load -- --help|calc --"
  "$r_units|calc --load 10 _"
  "$r_units|calc --tol-r 5 --load 10 kohm 1 _"
  "--json --help|batch -"
  "--degrees --fixed -- --help|eval -"
  "|eval --fixed _"
  "$r_units|plot --out x.png --kind bode 1 _"
  "$c_units|plot 1 ohm 1 --size 10x10 _"
  "bode step|plot 1 ohm 1 uf --kind _"
  "low high|plot 1 ohm 1 uf --filter _"
  "$c_units|plot --filter high 1 ohm 1 _"
  "E12 E192|solve --f 1000 --series E1"
  "$c_units|solve --f 1000 --c 100 _"
  "$r_units|solve --r 100 _"
  "|solve --f _"
  "--f --r --c --series --r-series --c-series --r-range --tol-r --tol-c --source --load --r-type --c-type --within --r-combine --c-combine --json --help|solve --f 10 -"
  "c0g c0g1|solve --f 10 --c-type c0"
  "metal|solve --f 10 --r-type m"
  "|solve --f 10 --within _"
  "E12 E192|solve --f 1000 --c-series E1"
  "$r_units|solve --f 1k --c 100n --load 10 _"
  "|unknown -"
)
for row in "${cases[@]}"; do
  expected=${row%%|*}
  line=${row#*|}
  read -ra COMP_WORDS <<<"rcfilter-cli $line"
  last=$((${#COMP_WORDS[@]} - 1))
  [ "${COMP_WORDS[last]}" = _ ] && COMP_WORDS[last]=""
  COMP_CWORD=$last
  COMPREPLY=()
  _rcfilter_cli
  got="${COMPREPLY[*]}"
  if [ "$got" != "$expected" ]; then
    echo "FAIL: rcfilter-cli ${line%_}<TAB>: offered '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] && echo "${#cases[@]} completion cases passed"
[ $failures -eq 0 ]
