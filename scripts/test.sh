#!/usr/bin/env bash
# Builds Corvanta Courseware and runs the whole test suite: the unit tests
# and a fuzz run under AddressSanitizer and UndefinedBehaviorSanitizer, then
# every test (unit, GUI, end-to-end) against the real build in a desktop of
# its own.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test || exit 1
jobs=$(nproc)

status=0
echo "== Sanitizer build (ASan + UBSan) and fuzzing"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCOURSEWARE_GUI=OFF -DCOURSEWARE_BENCH=OFF -DCOURSEWARE_SANITIZE=ON -DCOURSEWARE_FUZZ=ON >/dev/null \
  && cmake --build build-asan -j "$jobs" \
  && (cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest -j "$jobs" --output-on-failure) || status=1

echo "== Build and full test suite"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null \
  && cmake --build build -j "$jobs" \
  && bash scripts/with-desktop.sh bash -c 'cd build && ctest -j '"$jobs"' --output-on-failure' \
  || status=1
exit $status
