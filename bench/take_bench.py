#!/usr/bin/env python3
"""What recording a take costs: the program's CPU (its whole process tree:
the window, the page engine's processes) while a take records, against the
same time of plain play, and the memory a take adds. The real program on the
practice tests' course (its long take), with the desktop's virtual
microphone fed a steady tone the whole time, so that both stretches hear the
same; the take is one begun by hand (`r` with no loop), as long as the
plain play before it (15 s by default), three rounds.

  scripts/with-desktop.sh bench/take_bench.py build/src/corvanta-courseware \\
      build/tests/practice-course [SECONDS [ROUNDS]]

Goal: CPU while a take records at most 1.1 times plain play's.
"""
import array
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from desktop import cpu_seconds, managed_window, pss_mib, wait_for  # noqa: E402

TITLE = "Corvanta Courseware"


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=False)


def stretch(pid, seconds):
    """CPU seconds the process tree used in `seconds` of wall time, and its
    memory (PSS, MiB) at the end."""
    before = cpu_seconds(pid)
    began = time.monotonic()
    time.sleep(seconds)
    used = cpu_seconds(pid) - before
    return used / (time.monotonic() - began), pss_mib(pid)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    course = os.path.abspath(sys.argv[2])
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 15.0
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    if seconds > 16:
        sys.exit("at most 16 s a stretch: both fit in the long take's 40 s")
    server = os.environ.get("COURSEWARE_SOUND_SERVER")
    if not server:
        sys.exit("no sound card: run it in scripts/with-desktop.sh")
    state = tempfile.mkdtemp(prefix="courseware-take-bench-")
    env = dict(os.environ, XDG_STATE_HOME=state, XDG_CACHE_HOME=state, PULSE_SERVER=server)
    tone = os.path.join(state, "tone.raw")
    samples = array.array("f", (0.4 * math.sin(2 * math.pi * 196 * i / 48000)
                                for i in range(48000 * 4)))
    with open(tone, "wb") as f:
        f.write(samples.tobytes())
    # The tone over and over into the microphone's sink.
    feeder = subprocess.Popen(["bash", "-c", f"while :; do pacat --playback --device=mic "
                               f"--format=float32le --rate=48000 --channels=1 '{tone}'; done"],
                              env=env)
    program = subprocess.Popen([binary], cwd=course, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = wait_for(lambda: managed_window(TITLE, [program.pid]), timeout=60)
        if window is None:
            sys.exit("the main window did not show")
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=False)
        time.sleep(3)
        subprocess.run(["xdotool", "type", "--delay", "80", "the"], check=False)  # The Long Take
        time.sleep(8)  # the page, its video and its first seconds of play
        # Rounds within the video's 40 s: from its start, plain play, then
        # a take as long.
        plains, takings, memories = [], [], []
        for _ in range(rounds):
            key("0")
            time.sleep(2)
            plain, plain_memory = stretch(program.pid, seconds)
            key("r")
            taking, taking_memory = stretch(program.pid, seconds)
            key("r")
            time.sleep(2)
            plains.append(plain)
            takings.append(taking)
            memories.append((plain_memory, taking_memory))
        after_memory = pss_mib(program.pid)
        takes = [n for n in os.listdir(os.path.join(state, "example.corvanta.Courseware"))
                 if n.endswith("-takes")]
        files = []
        for folder in takes:
            path = os.path.join(state, "example.corvanta.Courseware", folder)
            files += [os.path.join(path, n) for n in os.listdir(path)]
    finally:
        program.terminate()
        try:
            program.wait(timeout=20)
        except subprocess.TimeoutExpired:
            program.kill()
        feeder.terminate()
        subprocess.run(["pkill", "-f", "pacat --playback --device=mic"], check=False)
    size = sum(os.path.getsize(f) for f in files)
    shutil.rmtree(state, ignore_errors=True)
    if not files:
        sys.exit("no take was kept")
    plain, taking = sum(plains) / rounds, sum(takings) / rounds
    added = sum(t - p for p, t in memories) / rounds
    print(f"{rounds} rounds of {seconds:g} s each")
    print("plain play:       " + ", ".join(f"{p * 100:.1f} %" for p in plains) +
          f" of a core (mean {plain * 100:.1f} %)")
    print("a take recording: " + ", ".join(f"{t * 100:.1f} %" for t in takings) +
          f" of a core (mean {taking * 100:.1f} %: {taking / plain:.2f}x plain play; "
          "goal at most 1.1x)")
    print(f"memory: {memories[0][0]:.0f} MiB in plain play, {added:+.1f} MiB while a take "
          f"records, {after_memory:.0f} MiB after; the takes' files: {size / 1e6:.1f} MB "
          f"for {rounds * seconds:g} s")


if __name__ == "__main__":
    main()
