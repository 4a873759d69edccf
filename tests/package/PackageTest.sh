#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks it as a distribution would: lintian
# without errors or warnings, the desktop entry and the AppStream entry valid, and the files a
# Debian package must carry (copyright, compressed changelog, man pages) where they belong.
# Usage: PackageTest.sh CPACK BUILD_DIR WORK_DIR SOURCE_DIR
set -uo pipefail
cpack=$1 build=$2 work=$3 source=$4
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for tool in lintian desktop-file-validate appstreamcli dpkg-deb man gzip; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/install-deps)"; exit 1; }
done

rm -rf "$work"
mkdir -p "$work"
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one .deb in $work"; exit 1; }
deb=${debs[0]}
echo "package: $deb"

# lintian: no error and no warning; informational tags are shown, not counted.
lintian --display-info --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1
status=$?
grep -v '^N: running with root privileges' "$work/lintian.txt"
[ $status -eq 0 ] || fail "lintian exited with $status"
if grep -E '^[EW]: ' "$work/lintian.txt" >/dev/null; then fail "lintian reports errors or warnings"; fi

tree=$work/tree
dpkg-deb -x "$deb" "$tree" || { echo "FAIL: dpkg-deb -x"; exit 1; }
usr=$tree/usr
version=$(dpkg-deb -f "$deb" Version)

# Files a Debian package carries, in their places.
for file in bin/rcfilter bin/rcfilter-cli share/doc/rcfilter/copyright share/doc/rcfilter/changelog.gz \
            share/man/man1/rcfilter.1.gz share/man/man1/rcfilter-cli.1.gz \
            share/bash-completion/completions/rcfilter-cli share/applications/rcfilter.desktop; do
  [ -f "$usr/$file" ] || fail "missing /usr/$file"
done

# The copyright file is machine-readable and holds the licence of LICENSE word for word.
copyright=$usr/share/doc/rcfilter/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright: not in the machine-readable format"
words() { tr -s ' \n' ' ' | sed -e 's/^ //' -e 's/ $//'; }
licence_in_copyright=$(sed -n '/^ Permission is hereby granted/,$p' "$copyright" |
                       sed -e 's/^ //' -e 's/^\.$//' | words)
licence_in_file=$(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" | words)
[ "$licence_in_copyright" = "$licence_in_file" ] || fail "copyright: licence text differs from LICENSE"
grep -q "^Copyright: $(sed -n 's/^Copyright (c) //p' "$source/LICENSE")\$" "$copyright" ||
  fail "copyright: copyright line differs from LICENSE"

# The changelog: gzip at the highest level, and its latest entry is this package's version.
changelog=$usr/share/doc/rcfilter/changelog.gz
gzip -t "$changelog" || fail "changelog.gz is not a gzip file"
top=$(gzip -dc "$changelog" | head -1)
[[ $top == "rcfilter ($version) "* ]] || fail "changelog's latest entry '$top' is not version $version"

# The man pages format without a warning.
for page in "$usr"/share/man/man1/*.1.gz; do
  messages=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$messages" ] || fail "$(basename "$page"): $messages"
done

# Desktop entry and AppStream metadata.
for desktop in "$usr"/share/applications/*.desktop; do
  desktop-file-validate "$desktop" || fail "desktop-file-validate $(basename "$desktop")"
done
metainfo=("$usr"/share/metainfo/*.metainfo.xml)
if [ ${#metainfo[@]} -ne 1 ] || [ ! -f "${metainfo[0]}" ]; then
  fail "expected one AppStream file in /usr/share/metainfo"
else
  id=$(basename "${metainfo[0]}" .metainfo.xml)
  grep -q "<id>$id</id>" "${metainfo[0]}" || fail "metainfo: file name and <id> differ"
  appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli validate"
  # The tree as a whole: the launchable desktop entry and the icon are found beside it.
  appstreamcli validate-tree --no-net "$tree" || fail "appstreamcli validate-tree"
fi

[ $failures -eq 0 ] && echo "package checks passed"
[ $failures -eq 0 ]
