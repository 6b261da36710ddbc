#!/usr/bin/env bash
# Builds Corvanta Courseware and starts it on the sample course.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
# The program finds its course through the working directory.
cd sample-course
exec ../build-release/src/corvanta-courseware
