#!/usr/bin/env bash
# The Windows command-line tool against the Linux one: a large mixed batch (good lines, bad
# lines, zero and huge values, both unit spellings, CR LF line ends), a table of calc cases and
# the design tools' runs of tests/portable/design_cases.txt give the same standard output,
# standard error and exit code, apart from CR LF line ends; and plot writes the same SVG file.
# Usage: ParityTest.sh LINUX-rcfilter-cli WINE-RUN STATE-DIR rcfilter-cli.exe
# The cases' words are split at blanks, never taken as file patterns.
set -uf
linux=$1
shift
windows=("$@")
if [ ! -x "$linux" ]; then
  echo "no Linux rcfilter-cli at $linux: build the default preset first" >&2
  exit 1
fi
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$here/../cli/MixedBatch.sh" >"$work/batch.txt"
echo "batch input: $(wc -l <"$work/batch.txt") lines"
: >"$work/empty"

# produce DIR STDIN ARGS...: both builds' streams and exit codes into DIR; a plot is given a
# file in DIR (the Windows program through Wine's Z: drive, which is the Linux root).
produce() {
  local dir=$1 input=$2
  shift 2
  mkdir -p "$dir"
  local linux_out=() windows_out=()
  if [ "$1" = plot ]; then
    linux_out=(--out "$dir/linux.svg")
    windows_out=(--out "Z:$dir/win.svg")
  fi
  "$linux" "$@" "${linux_out[@]}" <"$input" >"$dir/linux.out" 2>"$dir/linux.err"
  echo $? >"$dir/linux.rc"
  "${windows[@]}" "$@" "${windows_out[@]}" <"$input" >"$dir/win.out" 2>"$dir/win.err"
  echo $? >"$dir/win.rc"
}

failures=0
# check NAME DIR: the outputs of produce compared; only CR LF may differ, and every LF of the
# Windows output must come with its CR.
check() {
  local name=$1 dir=$2
  for stream in out err; do
    if grep -qv $'\r$' "$dir/win.$stream"; then
      echo "FAIL $name: a line of the Windows std$stream does not end in CR LF"
      failures=$((failures + 1))
    fi
    sed 's/\r$//' "$dir/win.$stream" >"$dir/win.$stream.lf"
    if ! cmp -s "$dir/linux.$stream" "$dir/win.$stream.lf"; then
      echo "FAIL $name: std$stream differs"
      diff "$dir/linux.$stream" "$dir/win.$stream.lf" | head -n 6
      failures=$((failures + 1))
    fi
  done
  local lrc wrc
  lrc=$(cat "$dir/linux.rc")
  wrc=$(cat "$dir/win.rc")
  if [ "$lrc" -ne "$wrc" ]; then
    echo "FAIL $name: exit code $wrc on Windows, $lrc on Linux"
    failures=$((failures + 1))
  fi
  if [ -e "$dir/linux.svg" ] || [ -e "$dir/win.svg" ]; then
    if ! cmp -s "$dir/linux.svg" "$dir/win.svg"; then
      echo "FAIL $name: the Windows SVG differs from the Linux one"
      cmp "$dir/linux.svg" "$dir/win.svg" 2>&1 | head -n 1
      failures=$((failures + 1))
    fi
  fi
}

produce "$work/batch" "$work/batch.txt" batch
check batch "$work/batch"
echo "batch: exit $(cat "$work/batch/linux.rc"), $(wc -l <"$work/batch/linux.out") lines out," \
  "$(wc -l <"$work/batch/linux.err") lines err"

names=()
for args in "1 кОм 1 мкФ" "4.7 kohm 10 uf" "0 ohm 1 uf" "1e300 megohm 1e300 uf" "1e-300 ohm 1e-10 pf" \
  "33 МОм 2.2 пФ" "-5 ohm 3 nf" "4,7 kohm 1 uf" "1 furlong 1 uf"; do
  names+=("calc $args")
done
calcs=${#names[@]}
while read -r line; do
  case $line in '' | '#'*) continue ;; esac
  names+=("$line")
done <"$here/../portable/design_cases.txt"

# Each Wine process starts slowly, but many run side by side in the one session.
jobs=$(($(nproc) < 8 ? $(nproc) : 8))
for i in "${!names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  # shellcheck disable=SC2086  # the words are the arguments
  produce "$work/$i" "$work/empty" ${names[$i]} &
done
wait
for i in "${!names[@]}"; do
  check "${names[$i]}" "$work/$i"
done
echo "${#names[@]} calc, solve and plot runs compared, $((${#names[@]} - calcs)) of them the design tools'"
echo "$failures failures"
[ "$failures" -eq 0 ]
