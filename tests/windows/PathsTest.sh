#!/usr/bin/env bash
# rcfilter-cli.exe writes its plots into a folder with Cyrillic letters in its name ("Графики"),
# under a Cyrillic file name too: the file is the Linux build's, byte for byte; writing again
# replaces it and leaves no temporary file behind; a missing folder is an error. A PNG there is a
# whole PNG of the size asked for, with the plot drawn in it.
# Usage: PathsTest.sh LINUX-rcfilter-cli WINE-RUN STATE-DIR rcfilter-cli.exe
set -u
linux=$1
shift
windows=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

folder=$work/Графики
mkdir "$folder"
"$linux" plot 1.6 kohm 100 nf --out "$work/linux.svg" || fail "the Linux build wrote no plot"
for name in bode.svg "ачх.svg"; do
  for round in new replaced; do
    "${windows[@]}" plot 1.6 kohm 100 nf --out "Z:$folder/$name" >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" -eq 0 ] || fail "$name ($round): exit $rc: $(tr -d '\r' <"$work/err")"
    cmp -s "$work/linux.svg" "$folder/$name" || fail "$name ($round): not the Linux build's file"
  done
done
"${windows[@]}" plot 1.6 kohm 100 nf --size 640x440 --out "Z:$folder/ачх.png" >"$work/out" \
  2>"$work/err" || fail "ачх.png: $(tr -d '\r' <"$work/err")"
size=$(identify -regard-warnings -format '%m %w %h' "$folder/ачх.png" 2>&1)
[ "$size" = "PNG 640 440" ] || fail "ачх.png is not a whole 640x440 PNG: $size"
# White where nothing is drawn, and the curves, grid and texts elsewhere.
ink=$(convert "$folder/ачх.png" -colorspace gray -threshold 50% -format '%[fx:1-mean]' info: 2>&1)
awk -v ink="$ink" 'BEGIN { exit !(ink > 0.01 && ink < 0.5) }' || fail "ачх.png: $ink of it is ink"
rm -f "$folder/ачх.png"
left=$(cd "$folder" && ls | sort | tr '\n' ' ')
[ "$left" = "bode.svg ачх.svg " ] || fail "the folder holds: $left"
"${windows[@]}" plot 1.6 kohm 100 nf --out "Z:$work/Нет такой/x.svg" >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -eq 2 ] || fail "into a missing folder: exit $rc"
grep -q "cannot write" "$work/err" || fail "into a missing folder: $(tr -d '\r' <"$work/err")"

echo "$failures failures"
[ "$failures" -eq 0 ]
