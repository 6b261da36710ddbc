#!/usr/bin/env bash
# Builds the Debian package of Corvanta Courseware (the program, its desktop
# entry, icons, AppStream metadata, manual page and the sample course) and
# prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --package
cmake --preset release >/dev/null
cmake --build --preset package -j "$(nproc)"
(cd build-release && cpack -B "$PWD/package" >/dev/null)
ls "$PWD"/build-release/package/corvanta-courseware_*.deb
