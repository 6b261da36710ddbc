#!/usr/bin/env bash
# Builds Corvanta Courseware and runs the whole test suite in a desktop of its
# own: first the unit and GUI tests and a fuzz run under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the Windows build under Wine, then every
# test (the formatting check, unit, GUI at three text sizes, end-to-end, the
# package) against the real build.
#
#   --linux   the Linux stages only (sanitizers, then the full suite), for a
#             quick loop; CI runs everything.
set -uo pipefail
cd "$(dirname "$0")/.."
linux_only=false
case ${1:-} in
  --linux) linux_only=true ;;
  "") ;;
  *) echo "usage: $0 [--linux]" >&2; exit 2 ;;
esac
bash scripts/install-deps.sh --test || exit 1
jobs=$(nproc)

# Configures, builds and tests one preset, its tests in the desktop.
preset() {
  cmake --preset "$1" >/dev/null \
    && cmake --build --preset "$1" -j "$jobs" \
    && bash scripts/with-desktop.sh ctest --preset "$1" -j "$jobs"
}

status=0
echo "== Sanitizer build (ASan + UBSan): unit and GUI tests, fuzzing"
preset asan || status=1

if ! $linux_only; then
  echo "== Windows: cross-built, its unit tests and the program under Wine, the installer"
  bash scripts/test-windows.sh || status=1
fi

echo "== Build and full test suite"
preset dev || status=1
exit $status
