#!/usr/bin/env bash
# The Windows build: cross-compiles the toolkit (once; it is cached outside
# the tree), the program, its unit tests and the course installer, then runs
# the unit tests and the program itself under Wine on a desktop of its own.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
prefix=$(bash scripts/build-windows-toolkit.sh | tail -n 1) || exit 1
export COURSEWARE_WINDOWS_TOOLKIT=$prefix
export WINEPREFIX=$PWD/build-windows/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cmake --preset windows >/dev/null && cmake --build --preset windows -j "$jobs" || exit 1
export COURSEWARE_WINDOWS_INSTALLER
COURSEWARE_WINDOWS_INSTALLER=$(bash scripts/package-windows.sh | tail -n 1) || exit 1
cmake --preset windows >/dev/null  # the installer's path, for the test
if [[ ! -d $WINEPREFIX ]]; then
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || exit 1
  # A new prefix goes on setting itself up after wineboot returns; a program
  # started meanwhile waits seconds for its first messages.
  /usr/lib/wine/wineserver64 -w
fi
status=0
# A test that fails fails the stage. (Wine's own failure to start a program
# at all is tried once more where a program is started: scripts/wine-run.sh,
# tests/windows/test_wine.py.)
bash scripts/with-desktop.sh ctest --preset windows -j "$jobs" || status=1
/usr/lib/wine/wineserver64 -k 2>/dev/null
exit $status
