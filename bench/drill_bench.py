#!/usr/bin/env python3
"""A long drill as a student practises it, heard on the sound card: a loop
of about 3 s at 80 % with a one-bar count-in before every pass, for 15
minutes (or as long as asked), in the real program on the practice tests'
course (its long take: a test picture and a steady 440 Hz tone).

The program is started in a desktop of scripts/with-desktop.sh, which has
a sound card that plays into nothing; the keys are the student's (xdotool:
the lesson chosen by typing its title, `[` four times, `b` tapped four
times half a second apart, `c`, then `l` at the loop's start and end), and
the card is recorded from its monitor (parec) the whole time. What is
heard tells what the student would hear: each bar's four clicks, then the
video's tone coming in. Printed: the passes heard, the beat, how long after
its bar's last click each pass came in (goal: one beat, never more than a
beat and 0.5 s: the video never stands longer than the count-in's own bar
plus 0.5 s), each pass's length (the loop held: about 3.75 s), and the
program's memory (PSS of its process tree) at the drill's start and end.

  scripts/with-desktop.sh bench/drill_bench.py build/src/corvanta-courseware \\
      build/tests/practice-course [MINUTES]

(build/tests/practice-course is made by the tests' fixture: `ctest
--test-dir build -R practice_course`.)
"""
import array
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from desktop import managed_window, pss_mib, wait_for  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from count_in_heard import RATE, sounds  # noqa: E402

TITLE = "Corvanta Courseware"


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=False)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    course = os.path.abspath(sys.argv[2])
    minutes = float(sys.argv[3]) if len(sys.argv) > 3 else 15.0
    server = os.environ.get("COURSEWARE_SOUND_SERVER")
    if not server:
        sys.exit("no sound card: run it in scripts/with-desktop.sh")
    state = tempfile.mkdtemp(prefix="courseware-drill-")
    env = dict(os.environ, XDG_STATE_HOME=state, XDG_CACHE_HOME=state, PULSE_SERVER=server)
    program = subprocess.Popen([binary], cwd=course, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    raw = os.path.join(state, "heard.raw")
    recorder = None
    try:
        window = wait_for(lambda: managed_window(TITLE, [program.pid]), timeout=60)
        if window is None:
            sys.exit("the main window did not show")
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=False)
        time.sleep(3)
        subprocess.run(["xdotool", "type", "--delay", "80", "the"], check=False)  # The Long Take
        time.sleep(5)
        for _ in range(4):
            key("bracketleft")
            time.sleep(0.2)
        for _ in range(4):
            key("b")
            time.sleep(0.5)
        key("c")
        time.sleep(1)
        with open(raw, "wb") as out:
            recorder = subprocess.Popen(
                ["parec", "--device=courseware.monitor", "--format=s16le", f"--rate={RATE}",
                 "--channels=1", "--latency-msec=5"], stdout=out, env=env)
        time.sleep(0.5)
        key("l")
        time.sleep(3 / 0.8)
        key("l")
        memory_start = pss_mib(program.pid)
        began = time.monotonic()
        while time.monotonic() - began < minutes * 60:
            if program.poll() is not None:
                sys.exit(f"the program ended: {program.returncode}")
            time.sleep(1)
        memory_end = pss_mib(program.pid)
    finally:
        if recorder is not None:
            recorder.terminate()
            recorder.wait()
        program.terminate()
        try:
            program.wait(timeout=20)
        except subprocess.TimeoutExpired:
            program.kill()
    samples = array.array("h")
    with open(raw, "rb") as f:
        samples.frombytes(f.read())
    shutil.rmtree(state, ignore_errors=True)

    heard = sounds(samples)
    clicks = [s for s in heard if s[2] >= 15]
    tones = [s for s in heard if s[2] < 15]
    spacing = [b[0] - a[0] for a, b in zip(clicks, clicks[1:]) if b[0] - a[0] < 1.5]
    if not spacing or not tones:
        sys.exit(f"heard {len(clicks)} clicks and {len(tones)} tones: no drill")
    beat = statistics.median(spacing)
    comings, lengths, late = [], [], []
    for at, length, _ in tones:
        before = [c for c in clicks if c[0] < at]
        if not before or at - before[-1][0] > 30:
            continue  # no bar before it
        coming = at - before[-1][0]
        comings.append(coming)
        lengths.append(length)
        if coming > beat + 0.5:
            late.append((at, coming))
    print(f"drilled {minutes:g} min: {len(clicks)} clicks, {len(comings)} passes heard; "
          f"beat {beat * 1000:.0f} ms")
    print(f"the video came in after its bar's last click: median {statistics.median(comings):.3f} s,"
          f" least {min(comings):.3f} s, most {max(comings):.3f} s "
          f"(goal: {beat:.3f} s, never past {beat + 0.5:.3f} s)")
    print(f"passes stood past a beat and 0.5 s: {len(late)}" +
          "".join(f"\n  at {at:.1f} s: {coming:.2f} s after the last click" for at, coming in late))
    print(f"each pass heard: median {statistics.median(lengths):.2f} s, "
          f"least {min(lengths):.2f} s, most {max(lengths):.2f} s")
    print(f"memory (PSS of the program's processes): {memory_start:.0f} MiB at the start, "
          f"{memory_end:.0f} MiB after {minutes:g} min")


if __name__ == "__main__":
    main()
