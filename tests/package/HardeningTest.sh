#!/usr/bin/env bash
# The programs carry Debian's hardening, as lintian looks for it: position-independent
# executables, read-only relocations bound at start-up (RELRO and BIND_NOW), the stack
# protector, and, in an optimised build, fortified C library calls.
# Usage: HardeningTest.sh BUILD-TYPE PROGRAM...
set -u
type=$1
shift
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
for program in "$@"; do
  name=$(basename "$program")
  readelf -h "$program" | grep -q 'Type:[[:space:]]*DYN' || fail "$name is not position-independent"
  readelf -lW "$program" | grep -q 'GNU_RELRO' || fail "$name has no RELRO segment"
  readelf -dW "$program" | grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' ||
    fail "$name is not bound at start-up (-z now)"
  symbols=$(readelf --dyn-syms -W "$program")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name has no stack protector"
  if [ "$type" != Debug ]; then
    grep -Eq '__[a-z_]+_chk@' <<<"$symbols" || fail "$name calls no fortified function"
  fi
  echo "$name checked"
done
echo "$failures failures"
[ "$failures" -eq 0 ]
