#!/usr/bin/env bash
# Runs a test on the desktop that CTest gave it (its resource "desktops",
# from the file scripts/with-desktop.sh wrote); without one, on the desktop
# it was started in.
set -euo pipefail
given=${CTEST_RESOURCE_GROUP_0_DESKTOPS:-}
if [[ -n $given && -n ${COURSEWARE_DESKTOPS:-} ]]; then
  id=${given#id:}
  id=${id%%,*}
  set -a
  # shellcheck disable=SC1090
  source "$COURSEWARE_DESKTOPS/desktop-$id.env"
  set +a
fi
exec "$@"
