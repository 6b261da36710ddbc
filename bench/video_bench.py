#!/usr/bin/env python3
"""What practising with a lesson's video costs, side by side in one run
(every round runs each contender once, interleaved):

1. The practice script. The one-view floor (bench/floor_program) loads a
   lesson page with a video, with no user script, with an empty one, and
   with the program's practice script (as the program gives it to every
   page): milliseconds per load over 40 loads one after the other, and the
   PSS of the process tree at rest after one load (three starts a round);
   and the script's own time in the page, from the page's clock around it. The script's own cost
   is its difference from the empty script; the empty script's from none
   is the engine's, for having user scripts at all.
2. Playing a 720p H.264 video (made here with ffmpeg): CPU seconds of the
   whole process tree per second, over 20 s after a 6 s settle, for the
   program (the video page as its course's welcome page, so nothing is
   chosen) before and after it chose its video path for this desktop (the
   engine's own path, as with a GPU: COURSEWARE_VIDEO_PATH=gpu; and the
   path it chooses by itself, which without a GPU is the cheaper one), the
   one-view floor, Chromium in app mode (when installed) and ffplay
   (decoding and showing with no web engine: the practical floor). Every
   one decodes the 1280 x 720 video and shows it at 320 x 180, which fits
   the program's page view, so that all draw the same. Then the program
   with a loop of 4 s at 75 % speed, with a loop of 4 s and a pause of 2 s
   before each repeat, and zoomed to 2x.

Printed: medians with ranges, then the ratios the program is held to (on a
desktop without a GPU, the program at most 1.6 x Chromium; the loop at most
1.1 x plain playback, and so the loop with its pause; 2x zoom at most
1.15 x plain playback; the script under 5 ms a page and 2 MiB).

Run inside a desktop, from the dev build (bench/practice_script, built
beside the floor, gives the practice script as the program injects it):
  scripts/with-desktop.sh bench/video_bench.py build/src/corvanta-courseware \\
      build/bench/floor_program [ROUNDS]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from desktop import cpu_seconds, managed_window, process_tree, pss_mib, wait_for  # noqa: E402
from startup_bench import NO_SANDBOX, median, summary  # noqa: E402

LOADS = 40
MEMORY_SAMPLES = 3  # a round
SCRIPT_MS = []  # the practice script's own time in each page that timed it
SETTLE_S = 6
MEASURE_S = 20
APP_ID = "example.corvanta.Courseware"

PAGE = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Lesson</title></head>
<body style="margin:8px">
<video autoplay muted loop preload="auto" width="320" height="180" src="take.mp4"></video>
</body></html>
"""


def make_course():
    course = tempfile.mkdtemp(prefix="courseware-video-bench-")
    data = os.path.join(course, "data")
    os.makedirs(data)
    os.makedirs(os.path.join(course, "workbook"))
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y",
                    "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30:duration=60",
                    "-f", "lavfi", "-i", "sine=frequency=440:duration=60",
                    "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p",
                    "-c:a", "aac", "-shortest", "-movflags", "+faststart",
                    os.path.join(data, "take.mp4")], check=True)
    for name in ("welcome.htm", "lesson.htm"):
        with open(os.path.join(data, name), "w") as f:
            f.write(PAGE)
    with open(os.path.join(course, "workbook", "welcome.htm"), "w") as f:
        f.write("<!DOCTYPE html><title>Workbook</title><p>Workbook</p>")
    with open(os.path.join(data, "lessons.ini"), "w") as f:
        f.write("[lessons]\r\ncount=1\r\n\r\n[l1]\r\ntitle=Lesson\r\n"
                "vsource=.\\data\\lesson.htm\r\nhsource=.\\workbook\\welcome.htm\r\n")
    return course


def start(command, cwd, env=None):
    return subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)


def stop(process):
    for p in reversed(process_tree(process.pid)):
        try:
            os.kill(p, 9)
        except OSError:
            pass
    process.wait()


def script_run(floor, course, script, loads):
    """(ms per load, PSS MiB at rest) of the floor loading the page."""
    url = "file://" + os.path.join(course, "data", "lesson.htm")
    command = [floor, "loads", url, str(loads)] + ([script] if script else [])
    process = start(command, course)
    try:
        line = process.stdout.readline()
        ms = float(line.split()[0])
        if "script took" in line:
            SCRIPT_MS.append(float(line.rsplit("script took", 1)[1].split()[0]))
        time.sleep(1.0)  # at rest: the last page's video has started
        return ms, pss_mib(process.pid)
    finally:
        stop(process)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "40", *keys], check=True)


# The keys of each kind of practising, as the student presses them once the
# page and its video are there; None between two presses is 4 s of playing.
PRACTICE = {
    "loop": ["bracketleft"] * 5 + ["l", None, "l"],
    "pause": ["l", None, "l", "p", "p"],
    "zoom": ["z", "z"],
}


def play_run(command, course, title, env=None, practice=None):
    """CPU seconds of the process tree per second of video."""
    process = start(command, course, env)
    try:
        window = wait_for(lambda: managed_window(title, process_tree(process.pid), exact=False),
                          timeout=60)
        if window is None:
            print(f"no window {title!r} from {command[0]}", file=sys.stderr)
            return None
        waited = 0.0
        if practice:
            subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
            time.sleep(1.0)  # the page and its video are there
            waited += 1.0
            for press in PRACTICE[practice]:
                if press is None:
                    time.sleep(4.0)
                    waited += 4.0
                else:
                    key(press)
        time.sleep(max(0.0, SETTLE_S - waited))
        before = cpu_seconds(process.pid)
        time.sleep(MEASURE_S)
        return (cpu_seconds(process.pid) - before) / MEASURE_S
    finally:
        stop(process)


def ratio(a, b):
    return f"{a / b:.2f}" if a and b else "–"


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    binary, floor = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    course = make_course()
    state = tempfile.mkdtemp(prefix="courseware-video-bench-state-")
    env = dict(os.environ, XDG_STATE_HOME=state)
    video = os.path.join(course, "data", "take.mp4")
    url = "file://" + os.path.join(course, "data", "lesson.htm")

    empty = os.path.join(state, "empty.js")
    with open(empty, "w") as f:
        f.write("(function () {}());\n")
    # The practice script as the page's clock times it: the title tells.
    script = subprocess.run([os.path.join(os.path.dirname(floor), "practice_script"), url],
                            capture_output=True, text=True, check=True).stdout
    timed = os.path.join(state, "timed.js")
    with open(timed, "w") as f:
        f.write("var courseware_t0 = performance.now();\n" + script +
                "\ndocument.title = 'script took ' +"
                " (performance.now() - courseware_t0).toFixed(3) + ' ms';\n")
    scripts = {"floor": None, "floor + empty script": empty, "floor + practice script": timed}
    times = {name: [] for name in scripts}
    memory = {name: [] for name in scripts}
    engine_path = dict(env, COURSEWARE_VIDEO_PATH="gpu")
    cpu = {name: [] for name in ("program, the engine's path (before)",
                                 "program, its own choice (after)", "program, loop at 75 %",
                                 "program, loop with a 2 s pause", "program, zoomed 2x",
                                 "floor", "chromium", "ffplay")}
    for _ in range(rounds):
        for name, script in scripts.items():
            times[name].append(script_run(floor, course, script, LOADS)[0])
            # One page's memory varies by some MiB from start to start.
            for _ in range(MEMORY_SAMPLES):
                memory[name].append(script_run(floor, course, script, 1)[1])
        cpu["program, the engine's path (before)"].append(
            play_run([binary], course, "Corvanta Courseware", engine_path))
        cpu["program, its own choice (after)"].append(
            play_run([binary], course, "Corvanta Courseware", env))
        for name, practice in (("program, loop at 75 %", "loop"),
                               ("program, loop with a 2 s pause", "pause"),
                               ("program, zoomed 2x", "zoom")):
            cpu[name].append(play_run([binary, "--no-progress"], course, "Corvanta Courseware",
                                      env, practice=practice))
        cpu["floor"].append(play_run([floor, "one", url], course, "Floor"))
        if chromium:
            profile = tempfile.mkdtemp(prefix="courseware-bench-chromium-")
            cpu["chromium"].append(play_run(
                [chromium, "--app=" + url, "--user-data-dir=" + profile, "--no-first-run",
                 "--no-default-browser-check", "--autoplay-policy=no-user-gesture-required",
                 *NO_SANDBOX],
                course, "Lesson"))
            shutil.rmtree(profile, ignore_errors=True)
        cpu["ffplay"].append(play_run(["ffplay", "-loglevel", "quiet", "-an", "-loop", "0",
                                       "-x", "320", "-y", "180", "-window_title",
                                       "ffplay video", video], course, "ffplay video"))

    print(f"Practice script: a page with a 720p video, {rounds} rounds")
    print(f"  {'':26} {'ms per load (40)':>22} {'PSS at rest (MiB)':>22}")
    for name in scripts:
        print(f"  {name:26} {summary(times[name], 'ms', 2):>22}"
              f" {summary(memory[name], 'MiB', 1):>22}")
    own_ms = median(times["floor + practice script"]) - median(times["floor + empty script"])
    own_mib = median(memory["floor + practice script"]) - median(memory["floor + empty script"])
    engine_mib = median(memory["floor + empty script"]) - median(memory["floor"])
    print(f"  the practice script itself: {own_ms:+.2f} ms a load, {own_mib:+.1f} MiB"
          f" (at most 2); user scripts at all: {engine_mib:+.1f} MiB")
    print(f"  the practice script's own run in the page: {summary(SCRIPT_MS, 'ms', 2)}"
          f" (under 5)")
    print()
    print(f"CPU seconds per second of 720p H.264, {MEASURE_S} s after {SETTLE_S} s,"
          f" {rounds} rounds")
    for name, values in cpu.items():
        shown = summary(values, "s/s", 2) if values else "not installed"
        print(f"  {name:38} {shown:>24}")
    before = median(cpu["program, the engine's path (before)"])
    program = median(cpu["program, its own choice (after)"])
    chromium = median(cpu["chromium"]) if cpu["chromium"] else None
    print(f"  program / chromium: before {ratio(before, chromium)},"
          f" after {ratio(program, chromium)} (at most 1.6 without a GPU);"
          f" after / before: {ratio(program, before)}")
    print(f"  program / floor: {ratio(program, median(cpu['floor']))};"
          f" program / ffplay: {ratio(program, median(cpu['ffplay']))}")
    print(f"  loop at 75 % / plain: {ratio(median(cpu['program, loop at 75 %']), program)}"
          f" (at most 1.1); loop with a 2 s pause / plain:"
          f" {ratio(median(cpu['program, loop with a 2 s pause']), program)} (at most 1.1);"
          f" zoomed 2x / plain: {ratio(median(cpu['program, zoomed 2x']), program)}"
          f" (at most 1.15)")
    shutil.rmtree(course, ignore_errors=True)
    shutil.rmtree(state, ignore_errors=True)


if __name__ == "__main__":
    main()
