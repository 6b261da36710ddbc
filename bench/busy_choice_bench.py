#!/usr/bin/env python3
"""A lesson chosen the moment the main window shows, on an idle machine and
with every core kept busy: the time from the key press until the lesson's
page has loaded in the main view (its page reports its load to a listener
on 127.0.0.1), and whether it is the lesson chosen that the view ends on.
Starts alternate, idle and busy; printed: the median and the worst case of
each.

Run inside a desktop, from the dev build:
  scripts/with-desktop.sh bench/busy_choice_bench.py build/src/corvanta-courseware [STARTS]
"""
import http.server
import os
import shutil
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup_bench as sb  # noqa: E402


def busy_loops(count):
    return [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(count)]


def one_start(binary, course):
    """Starts the program, presses Down as soon as the window manager has
    its window, and gives (seconds until the chosen lesson's page loaded,
    whether the main view ended on that lesson)."""
    with sb.Listener.lock:
        sb.Listener.arrivals = []
    process = subprocess.Popen([binary], cwd=course, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = sb.wait_until(lambda: sb.shown_window(process.pid, "Corvanta Courseware"))
        if not window:
            return None, False
        subprocess.run(["xdotool", "windowactivate", window], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        pressed = time.monotonic()
        sb.key("Down")
        lesson = sb.wait_until(lambda: sb.last_arrival("m"), timeout=sb.TIMEOUT)
        if not lesson:
            return None, False
        loaded = sb.arrived(lesson)
        sb.settled()
        # The view ends on the lesson whose page came first, and no other.
        return loaded - pressed, sb.last_arrival("m") == lesson
    finally:
        process.kill()
        process.wait()


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    binary = os.path.abspath(sys.argv[1])
    starts = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), sb.Listener)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    course = sb.make_course(server.server_address[1], 50)
    state = os.path.join(course, "state")
    os.environ["XDG_STATE_HOME"] = state
    times = {"idle": [], "busy": []}
    ended = {"idle": 0, "busy": 0}
    try:
        for _ in range(starts):
            for load in ("idle", "busy"):
                loops = busy_loops(os.cpu_count() or 2) if load == "busy" else []
                try:
                    elapsed, last = one_start(binary, course)
                finally:
                    for loop in loops:
                        loop.kill()
                        loop.wait()
                shutil.rmtree(state, ignore_errors=True)
                if elapsed is not None:
                    times[load].append(elapsed * 1000)
                ended[load] += 1 if last else 0
    finally:
        server.shutdown()
        shutil.rmtree(course, ignore_errors=True)
    print(f"\n| machine | starts | key to the lesson's page loaded: median | worst "
          f"| ended on the lesson chosen |")
    print("|---|---|---|---|---|")
    for load, label in (("idle", "idle"), ("busy", "every core busy")):
        values = times[load]
        median = f"{statistics.median(values):.0f} ms" if values else "–"
        worst = f"{max(values):.0f} ms" if values else "–"
        print(f"| {label} | {len(values)} of {starts} | {median} | {worst} "
              f"| {ended[load]} of {starts} |")


if __name__ == "__main__":
    main()
