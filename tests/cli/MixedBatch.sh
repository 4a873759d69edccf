#!/usr/bin/env bash
# Prints a large mixed batch input: good lines and bad ones, zero and huge values, both unit
# spellings, blank lines, CR LF line ends, Windows-1251 bytes and no final line end. The builds
# for other machines must answer it byte for byte as the x86-64 Linux build does.
values=(1 4.7 0 -0 1e3 2.2e5 .5 5. 1E-300 1e308 -5 '+5' 0.3 999999999999 1e400 '4,7' abc 1e 0x10)
runits=(Ом кОм МОм ohm kohm megohm OHM мкФ)
cunits=(мкФ нФ пФ uf nf pf UF Ом)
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
