#!/usr/bin/env bash
# Runs a test on the desktop that CTest gave it (its resource "desktops",
# from the file scripts/with-desktop.sh wrote); without one, on the desktop
# it was started in.
#
# WebKitGTK's player can lock its web process up for good on a busy machine
# (inside the engine, rarely: a few in a thousand runs under load). The
# program then ends that process and starts it again, and the page comes
# back where the lesson was, but a test that was in the middle of a step
# (a note being typed, a list open) finds the page new. A test that failed
# after such a restart runs once more, and says so; it fails if it fails
# again, and one that passes then is written to $COURSEWARE_RERUNS (when
# set), which the test command lists at its end and the stress run counts
# as a failure. A test that makes the engine answer nothing on purpose is
# not run again. (A page's script box holding the process is no lock-up:
# the program does not restart the engine for it.)
set -uo pipefail
given=${CTEST_RESOURCE_GROUP_0_DESKTOPS:-}
if [[ -n $given && -n ${COURSEWARE_DESKTOPS:-} ]]; then
  id=${given#id:}
  id=${id%%,*}
  set -a
  # shellcheck disable=SC1090
  source "$COURSEWARE_DESKTOPS/desktop-$id.env"
  set +a
fi
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
restarted="answered nothing for [0-9]+ s: it is started again"
if ((status != 0)) && grep -Eq "$restarted" "$output" && [[ $* != *APageThatAnswersNothing* ]]; then
  echo "== The page's web engine locked up and was started again during this test;" \
       "the test runs once more."
  "$@"
  status=$?
  if ((status == 0)) && [[ -n ${COURSEWARE_RERUNS:-} ]]; then
    # The test, as the command names it: its filter, or the command itself,
    # with what the desktop's settings make of it.
    name=$*
    for arg in "$@"; do
      [[ $arg == --gtest_filter=* ]] && name=${arg#--gtest_filter=}
    done
    echo "$name (text size ${GDK_DPI_SCALE:-1}, video ${COURSEWARE_VIDEO_PATH:-auto})" \
      >>"$COURSEWARE_RERUNS"
  fi
fi
exit $status
