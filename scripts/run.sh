#!/usr/bin/env bash
# Builds Corvanta Courseware and starts it on the sample course.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOURSEWARE_TESTS=OFF \
  -DCOURSEWARE_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target corvanta-courseware
# The program finds its course through the working directory.
cd sample-course
exec ../build-release/src/corvanta-courseware
