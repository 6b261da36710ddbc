#!/usr/bin/env bash
# Builds Corvanta Courseware and runs the whole test suite in a desktop of its
# own: first the unit and GUI tests and a fuzz run under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the Windows build under Wine, then every
# test (the formatting check, unit, GUI at three text sizes, end-to-end, the
# package) against the real build.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test || exit 1
jobs=$(nproc)

status=0
echo "== Sanitizer build (ASan + UBSan): unit and GUI tests, fuzzing"
cmake --preset asan >/dev/null \
  && cmake --build --preset asan -j "$jobs" \
  && bash scripts/with-desktop.sh ctest --preset asan -j "$jobs" || status=1

echo "== Windows: cross-built, its unit tests and the program under Wine, the installer"
bash scripts/test-windows.sh || status=1

echo "== Build and full test suite"
cmake --preset dev >/dev/null \
  && cmake --build --preset dev -j "$jobs" \
  && bash scripts/with-desktop.sh ctest --preset dev -j "$jobs" || status=1
exit $status
