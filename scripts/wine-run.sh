#!/usr/bin/env bash
# Runs a Windows program under Wine (64-bit), as CTest runs the Windows
# build's tests: its output and exit code as they are. Now and then Wine
# fails to start a program at all: it ends at once, with an error and no
# output (seen once in some 700 starts). That, and only that, is tried once
# more; a program that fails on its own fails.
set -u
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
/usr/lib/wine/wine64 "$@" >"$out" 2>"$err"
code=$?
if [[ $code -ne 0 && ! -s $out && ! -s $err ]]; then
  echo "wine-run.sh: Wine did not start $1 (exit code $code, no output): once more" >&2
  /usr/lib/wine/wine64 "$@" >"$out" 2>"$err"
  code=$?
fi
cat "$out"
cat "$err" >&2
exit $code
