#!/usr/bin/env bash
# Builds Corvanta Courseware and runs the whole test suite in desktops of its
# own: first the unit and GUI tests and a fuzz run under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the Windows build under Wine, then every
# test (the formatting check, unit, GUI at three text sizes, end-to-end, the
# package) against the real build. The window and end-to-end tests run side
# by side on two to four desktops (by the machine's cores), or on
# COURSEWARE_TEST_DESKTOPS of them, each test on one of its own.
#
#   --linux      the Linux stages only (sanitizers, then the full suite), for
#                a quick loop; CI runs everything.
#   --stress N   the window and end-to-end tests of the real build N times
#                over with every core kept busy, then how often each test
#                failed (exit code 1 when any did); each pass's summary goes
#                to build/stress-N.log, every test's output to
#                build/stress-N-output.log.
set -uo pipefail
cd "$(dirname "$0")/.."
linux_only=false
stress=0
case ${1:-} in
  --linux) linux_only=true ;;
  --stress)
    stress=${2:-}
    [[ $stress =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 --stress N" >&2; exit 2; }
    ;;
  "") ;;
  *) echo "usage: $0 [--linux | --stress N]" >&2; exit 2 ;;
esac
bash scripts/install-deps.sh --test || exit 1
jobs=$(nproc)
# The window tests run side by side, each on a desktop of its own: one for
# each two cores, at least two and at most eight. (They mostly wait for
# videos that play in real time: four on fifteen cores kept a load of 2.5.)
default_desktops=$(( (jobs + 1) / 2 ))
(( default_desktops < 2 )) && default_desktops=2
(( default_desktops > 8 )) && default_desktops=8
desktops=${COURSEWARE_TEST_DESKTOPS:-$default_desktops}
[[ $desktops =~ ^[1-9]$ ]] || { echo "COURSEWARE_TEST_DESKTOPS: 1 to 9" >&2; exit 2; }

# Runs ctest on the desktops, each window test on one of its own.
on_desktops() {
  bash scripts/with-desktop.sh --desktops "$desktops" \
    bash -c 'ctest --resource-spec-file "$COURSEWARE_DESKTOP_RESOURCES" "$@"' ctest "$@"
}

# The tests that passed only on their second run, after the engine locked
# up (tests/on-desktop.sh writes them here): told at the end, never as a
# plain pass.
mkdir -p build
export COURSEWARE_RERUNS=$PWD/build/reruns.log
rm -f "$COURSEWARE_RERUNS"
tell_reruns() {
  [[ -s $COURSEWARE_RERUNS ]] || return 0
  echo "== Tests that passed only on their second run (the page's web engine locked up"
  echo "   and was started again during the first):"
  sed 's/^/   /' "$COURSEWARE_RERUNS"
}

# Configures and builds one preset.
build_preset() {
  cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs"
}

# Configures, builds and tests one preset.
preset() {
  build_preset "$1" && on_desktops --preset "$1" -j "$jobs"
}

# The sanitizer build: its fuzz runs side by side (a core each), then its
# unit and window tests, which the runs would slow down beside them (and
# whose log is then the stage's last). The failures of both are the stage's.
sanitizer_tests() {
  local failed=build-asan/Testing/Temporary/LastTestsFailed.log kept='' status=0
  build_preset asan || return 1
  ctest --preset asan-fuzz -j "$jobs" || status=1
  [[ -s $failed ]] && kept=$(cat "$failed")
  rm -f "$failed"
  on_desktops --preset asan -j "$jobs" || status=1
  [[ -n $kept ]] && printf '%s\n' "$kept" >>"$failed"
  return $status
}

if ((stress > 0)); then
  build_preset dev || exit 1
  busy=()
  for _ in $(seq "$jobs"); do
    (while :; do :; done) &
    busy+=($!)
  done
  trap 'kill "${busy[@]}" 2>/dev/null' EXIT
  declare -A failures=()
  failed_list=build/Testing/Temporary/LastTestsFailed.log
  for pass in $(seq "$stress"); do
    echo "== Stress pass $pass of $stress (every core busy)"
    rm -f "$failed_list" "$COURSEWARE_RERUNS" build/Testing/Temporary/LastTest.log
    ran=0
    on_desktops --preset dev -j "$jobs" -L 'gui|e2e' >"build/stress-$pass.log" 2>&1 || ran=$?
    tail -n 3 "build/stress-$pass.log"
    rm -f "build/stress-$pass-output.log"
    cp build/Testing/Temporary/LastTest.log "build/stress-$pass-output.log" 2>/dev/null
    # A pass whose tests could not run (its desktops did not start, say)
    # failed; it is never a pass without failures.
    if ((ran != 0)) && [[ ! -s $failed_list ]]; then
      failures["pass $pass: the tests did not run: $(tail -n 1 "build/stress-$pass.log")"]=1
    fi
    # A web process that answered nothing was started again: the test may
    # have passed all the same, but it is told, with the tests it came in
    # (APageThatAnswersNothingIsStartedAgain makes it happen on purpose).
    restarts=$(awk '/^[0-9]+\/[0-9]+ Testing:/ { test = $3 }
                    /answered nothing for/ { print test }' \
                 "build/stress-$pass-output.log" 2>/dev/null | sort | uniq -c)
    echo "   web processes started again after answering nothing:${restarts:+$'\n'}${restarts:- none}"
    if [[ -f $failed_list ]]; then
      while IFS= read -r line; do
        name=${line#*:}
        failures[$name]=$(( ${failures[$name]:-0} + 1 ))
      done <"$failed_list"
    fi
    # A pass on the second run is no pass here.
    if [[ -s $COURSEWARE_RERUNS ]]; then
      while IFS= read -r line; do
        name="$line, passed only on its second run"
        failures[$name]=$(( ${failures[$name]:-0} + 1 ))
      done <"$COURSEWARE_RERUNS"
    fi
  done
  echo "== Failures per test in $stress passes (logs: build/stress-*.log)"
  if ((${#failures[@]} == 0)); then
    echo "none"
    exit 0
  fi
  for name in "${!failures[@]}"; do
    printf '%3d of %d  %s\n' "${failures[$name]}" "$stress" "$name"
  done | sort -rn
  exit 1
fi

# Each stage's outcome, told again at the end (the end is what a CI log
# shows): the tests that failed, or that it failed before its tests.
summary=()
stage() {
  local name=$1 dir=$2
  shift 2
  local failed=$dir/Testing/Temporary/LastTestsFailed.log log=build/stage-${#summary[@]}.log
  rm -f "$failed"
  if "$@" 2>&1 | tee "$log"; then
    summary+=("$name: passed")
    return 0
  fi
  if [[ -s $failed ]]; then
    summary+=("$name: failed: $(sed 's/^[0-9]*://' "$failed" | paste -sd ' ')")
  else
    summary+=("$name: failed before or after its tests; its last lines:"$'\n'"$(tail -n 15 "$log")")
  fi
  return 1
}

status=0
echo "== Sanitizer build (ASan + UBSan): unit and GUI tests, fuzzing"
stage "Sanitizer build" build-asan sanitizer_tests || status=1

if ! $linux_only; then
  echo "== Windows: cross-built, its unit tests and the program under Wine, the installer"
  stage "Windows build" build-windows bash scripts/test-windows.sh || status=1
fi

echo "== Build and full test suite"
stage "Full test suite" build preset dev || status=1
tell_reruns
echo "== Summary"
printf '   %s\n' "${summary[@]}"
exit $status
