#!/usr/bin/env bash
# The Windows programs ask for address-space layout randomisation, with 64-bit entropy and the
# relocation table it needs, and for data that cannot be executed; each carries its version
# information, with a copyright, and its manifest as resources.
# Usage: PeTest.sh OBJDUMP PROGRAM.exe...
set -u
objdump=$1
shift
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
for program in "$@"; do
  name=$(basename "$program")
  headers=$("$objdump" -p "$program")
  for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    grep -q "^[[:space:]]*$flag\$" <<<"$headers" || fail "$name lacks $flag"
  done
  "$objdump" -h "$program" | grep -q '[[:space:]]\.reloc[[:space:]]' ||
    fail "$name has no relocation table"
  # The resource types of the top level: 16 version information, 24 manifest.
  types=$(sed -n '/The .rsrc Resource Directory/,/^$/p' <<<"$headers" |
    grep -E '^[0-9a-f]{3}   Entry: ID:' | grep -o 'ID: 0x[0-9a-f]*')
  grep -q 'ID: 0x000010' <<<"$types" || fail "$name has no version information"
  grep -q 'ID: 0x000018' <<<"$types" || fail "$name has no manifest"
  # The version strings are UTF-16: the copyright and its value in that form.
  python3 -c 'import sys; d = open(sys.argv[1], "rb").read()
sys.exit(0 if "LegalCopyright".encode("utf-16-le") in d and
         "Copyright (c)".encode("utf-16-le") in d else 1)' "$program" ||
    fail "$name has no copyright in its version information"
  echo "$name checked"
done
echo "$failures failures"
[ "$failures" -eq 0 ]
