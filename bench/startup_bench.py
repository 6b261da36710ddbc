#!/usr/bin/env python3
"""Start-up, memory and lesson choice of the program, side by side with the
floor: the least a program on the same toolkit and web engine can do
(bench/floor_program), and Chromium in app mode when it is installed.

All programs run in one go, interleaved (A B C A B C ...), and open the same
welcome pages, which report their load to a listener on 127.0.0.1, so every
program is measured unchanged. Printed: medians with ranges, then the ratios
the program is held to.

Figures:
- window shown: from process start until the window manager has the main
  window (the program's window is built with its rows before it is shown);
- welcome page(s) loaded;
- memory at rest: the sum of PSS over the process tree, 1 s after the pages
  loaded;
- lesson choice: from the key press until both lesson pages loaded, the
  median of 20 choices, then 200 changes as fast as the keyboard repeats,
  and where both views end once their pages stop coming;
- 100,000 lessons, and a count of 2147483647 over three real lessons;
- rows complete: from process start until the program's loader thread
  ("catalogue", which reads every row right after the catalogue) has ended,
  told by the thread names the system shows (/proc/PID/task/*/comm).

Run inside a desktop, from the dev build:
  scripts/with-desktop.sh bench/startup_bench.py build/src/corvanta-courseware \
      build/bench/floor_program [ROUNDS] [--before OLD_BINARY] [--starts-only]

--starts-only leaves out the lesson choices (the starts alone take a
minute or two; the choices several).

--before also starts another build of the program (an earlier version, say)
on the 50 lessons in every round, and prints its start-up ratios beside
this one's.
"""
import http.server
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

# The desktop helpers the tests use.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from desktop import managed_window, process_tree, pss_mib, wait_for  # noqa: E402

REPORT = ("<script>window.addEventListener('load', function () {"
          " new Image().src = 'http://127.0.0.1:%d/%s?' + Date.now(); });</script>")
TIMEOUT = 60
# Chromium runs as root only without its sandbox (a CI container).
NO_SANDBOX = ["--no-sandbox"] if os.geteuid() == 0 else []
CHOICES = 20
RAPID_CHANGES = 200
KEY_REPEAT_MS = 33  # the usual key repeat rate, 30 a second


class Listener(http.server.BaseHTTPRequestHandler):
    arrivals = []  # (name, monotonic time), in order of arrival
    lock = threading.Lock()

    def do_GET(self):
        name = self.path.strip("/").split("?")[0]
        with Listener.lock:
            Listener.arrivals.append((name, time.monotonic()))
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


def arrived(name, since=0.0):
    with Listener.lock:
        return next((t for n, t in Listener.arrivals if n == name and t >= since), None)


def settled(quiet=1.0):
    """Waits until no page has reported for `quiet` seconds."""
    def quiet_now():
        with Listener.lock:
            last = Listener.arrivals[-1][1] if Listener.arrivals else 0.0
        return time.monotonic() - last >= quiet
    wait_until(quiet_now, timeout=30)


def last_arrival(prefix):
    with Listener.lock:
        names = [n for n, _ in Listener.arrivals if n.startswith(prefix)]
    return names[-1] if names else None


def page(title, report):
    return (f"<!DOCTYPE html><html><head><meta charset='utf-8'><title>{title}</title></head>"
            f"<body><h1>{title}</h1><p>Play along with the backing track.</p>{report}"
            "</body></html>")


def make_course(port, lessons, count=None, lesson_pages=True):
    course = tempfile.mkdtemp(prefix="courseware-bench-")
    for folder in ("data", "workbook"):
        os.makedirs(os.path.join(course, folder))
    with open(os.path.join(course, "data", "welcome.htm"), "w") as f:
        f.write(page("Welcome", REPORT % (port, "main")))
    with open(os.path.join(course, "workbook", "welcome.htm"), "w") as f:
        f.write(page("Workbook", REPORT % (port, "workbook")))
    if lesson_pages:
        for n in range(1, lessons + 1):
            with open(os.path.join(course, "data", f"l{n}.htm"), "w") as f:
                f.write(page(f"Lesson {n}", REPORT % (port, f"m{n}")))
            with open(os.path.join(course, "workbook", f"l{n}.htm"), "w") as f:
                f.write(page(f"Lesson {n} workbook", REPORT % (port, f"w{n}")))
    lines = ["[lessons]", f"count={count if count is not None else lessons}"]
    for n in range(1, lessons + 1):
        lines += [f"[l{n}]", f"title=Lesson {n}", f"vsource=.\\data\\l{n}.htm",
                  f"hsource=.\\workbook\\l{n}.htm", f"wsource=.\\workbook\\l{n}.odt"]
    with open(os.path.join(course, "data", "lessons.ini"), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    return course


def url(course, *parts):
    return "file://" + os.path.join(course, *parts)


def shown_window(pid, title):
    """The id of a window of the process tree that the window manager has."""
    return managed_window(title, process_tree(pid), exact=False)


def wait_until(condition, timeout=TIMEOUT, step=0.005):
    return wait_for(condition, timeout, interval=step) or None


def key(*keys, delay_ms=12):
    """Presses keys in the window that has the keyboard focus."""
    subprocess.run(["xdotool", "key", "--delay", str(delay_ms), *keys], check=True)


def thread_names(pid):
    names = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/comm") as f:
                    names.append(f.read().strip())
            except OSError:
                pass
    except OSError:
        pass
    return names


class ThreadWatch(threading.Thread):
    """When a named thread of a process, once seen, has ended."""

    def __init__(self, pid, name, start):
        super().__init__(daemon=True)
        self.pid, self.name, self.start_time = pid, name, start
        self.ended = None
        self.start()

    def run(self):
        seen = False
        until = time.monotonic() + TIMEOUT
        while time.monotonic() < until:
            if self.name in thread_names(self.pid):
                seen = True
            elif seen:
                self.ended = time.monotonic() - self.start_time
                return
            time.sleep(0.002)


class Run:
    """One start of one program: its figures, or None where one failed."""

    def __init__(self, command, cwd, title, pages, env=None, thread=None):
        with Listener.lock:
            Listener.arrivals = []
        self.start = time.monotonic()
        self.process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        watch = ThreadWatch(self.process.pid, thread, self.start) if thread else None
        self.window = wait_until(lambda: shown_window(self.process.pid, title))
        self.shown = time.monotonic() - self.start if self.window else None
        loaded = wait_until(lambda: all(arrived(p) for p in pages) and
                            max(arrived(p) for p in pages)) if pages else None
        self.loaded = {p: arrived(p) - self.start for p in pages} if loaded else {}
        time.sleep(1.0)  # at rest
        self.pss = pss_mib(self.process.pid)
        if watch:
            watch.join(TIMEOUT)
        self.complete = watch.ended if watch else None

    def focus(self):
        subprocess.run(["xdotool", "windowactivate", "--sync", self.window],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.3)

    def choose(self, keys):
        """Presses the keys, then waits for both pages of the lesson last
        chosen. Returns the time from the first press, and the lesson."""
        with Listener.lock:
            before = len(Listener.arrivals)
        pressed = time.monotonic()
        key(*keys, delay_ms=KEY_REPEAT_MS)

        def both():
            with Listener.lock:
                new = [(n, t) for n, t in Listener.arrivals[before:]]
            mains = [n[1:] for n, _ in new if n.startswith("m")]
            for lesson in reversed(mains):
                if ("w" + lesson) in (n for n, _ in new):
                    times = [t for n, t in new if n in ("m" + lesson, "w" + lesson)]
                    return lesson, max(times)
            return None
        found = wait_until(both, timeout=20)
        if not found:
            return None, None
        # Later arrivals would mean a stale page loaded after the last one.
        time.sleep(0.5)
        return found[1] - pressed, found[0]

    def end(self):
        self.process.kill()
        self.process.wait()


def program_start(binary, course):
    run = Run([binary], course, "Corvanta Courseware", ["main", "workbook"], thread="catalogue")
    run.end()
    return run


def floor_start(floor, mode, course, port):
    if mode == "bare":
        command, pages = [floor, "bare"], []
    elif mode == "one":
        command, pages = [floor, "one", url(course, "data", "welcome.htm")], ["main"]
    else:
        command = [floor, "two", url(course, "data", "welcome.htm"),
                   url(course, "workbook", "welcome.htm"), url(course, "data", "l%d.htm"),
                   url(course, "workbook", "l%d.htm"), "50"]
        pages = ["main", "workbook"]
    run = Run(command, course, "Floor", pages)
    run.end()
    return run


def chromium_start(chromium, course):
    profile = tempfile.mkdtemp(prefix="courseware-bench-chromium-")
    try:
        run = Run([chromium, "--app=" + url(course, "data", "welcome.htm"),
                   "--user-data-dir=" + profile, "--no-first-run", "--no-default-browser-check",
                   *NO_SANDBOX,
                   "--disable-features=Translate"], course, "Welcome", ["main"])
        run.end()
        return run
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def choice_run(command, course, title, lessons):
    """Lesson choice: 20 single choices, then 200 changes at the key repeat
    rate. Gives the choice times, the memory after the first choice, after
    the 200 changes, and with both windows shown (the program only)."""
    run = Run(command, course, title, ["main", "workbook"])
    result = {"choices": [], "pss_single": None, "pss_rapid": None, "rapid_ok": False,
              "pss_shown": None}
    try:
        run.focus()
        lesson = None
        for n in range(CHOICES):
            elapsed, lesson = run.choose(["Down"])
            if elapsed is not None:
                result["choices"].append(elapsed)
            if n == 0:
                time.sleep(1.0)
                result["pss_single"] = pss_mib(run.process.pid)
        if lesson is None:
            return result
        expected = min(lessons, int(lesson) + RAPID_CHANGES)
        key(*(["Down"] * RAPID_CHANGES), delay_ms=KEY_REPEAT_MS)
        # Pages of lessons passed on the way may load too; what counts is
        # where both views end once the pages have stopped coming.
        settled()
        result["rapid_ok"] = (last_arrival("m") == f"m{expected}"
                              and last_arrival("w") == f"w{expected}")
        result["pss_rapid"] = pss_mib(run.process.pid)
        if title == "Corvanta Courseware":
            key("alt+s")
            wait_until(lambda: shown_window(run.process.pid, "Workbook"), timeout=20)
            time.sleep(1.5)
            result["pss_shown"] = pss_mib(run.process.pid)
    finally:
        run.end()
    return result


def summary(values, unit, digits=0):
    values = [v for v in values if v is not None]
    if not values:
        return "–"
    return (f"{statistics.median(values):,.{digits}f} {unit} "
            f"({min(values):,.{digits}f}–{max(values):,.{digits}f})")


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def main():
    args = sys.argv[1:]
    before = None
    starts_only = "--starts-only" in args
    if starts_only:
        args.remove("--starts-only")
    if "--before" in args:
        at = args.index("--before")
        before = os.path.abspath(args[at + 1])
        del args[at:at + 2]
    if len(args) < 2:
        sys.exit(__doc__)
    binary, floor = os.path.abspath(args[0]), os.path.abspath(args[1])
    rounds = int(args[2]) if len(args) > 2 else 5
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Listener)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]

    course = make_course(port, 50)
    choices_course = make_course(port, CHOICES + RAPID_CHANGES + 10)
    big = make_course(port, 100_000, lesson_pages=False)
    absent = make_course(port, 3, count=2147483647)
    starts = {name: [] for name in ("program", "before", "bare", "one", "two", "chromium", "big",
                                    "absent")}
    choices = {"program": [], "two": []}
    try:
        program_start(binary, course)  # warms the caches
        for _ in range(rounds):
            starts["program"].append(program_start(binary, course))
            if before:
                starts["before"].append(program_start(before, course))
            starts["bare"].append(floor_start(floor, "bare", course, port))
            starts["one"].append(floor_start(floor, "one", course, port))
            starts["two"].append(floor_start(floor, "two", course, port))
            if chromium:
                starts["chromium"].append(chromium_start(chromium, course))
            starts["big"].append(program_start(binary, big))
            starts["absent"].append(program_start(binary, absent))
        for _ in range(0 if starts_only else max(1, rounds // 2)):
            choices["program"].append(choice_run([binary], choices_course,
                                                 "Corvanta Courseware", 230))
            floor_two = [floor, "two", url(choices_course, "data", "welcome.htm"),
                         url(choices_course, "workbook", "welcome.htm"),
                         url(choices_course, "data", "l%d.htm"),
                         url(choices_course, "workbook", "l%d.htm"), "230"]
            choices["two"].append(choice_run(floor_two, choices_course, "Floor", 230))
    finally:
        server.shutdown()
        for c in (course, choices_course, big, absent):
            shutil.rmtree(c, ignore_errors=True)

    def shown(name):
        return [r.shown * 1000 if r.shown else None for r in starts[name]]

    def loaded(name, page_name="main"):
        return [r.loaded[page_name] * 1000 if page_name in r.loaded else None
                for r in starts[name]]

    def pss(name):
        return [r.pss for r in starts[name]]

    def complete(name):
        return [r.complete * 1000 if r.complete else None for r in starts[name]]

    print(f"{rounds} rounds, interleaved; medians with (min–max)\n")
    print("| program | window shown | welcome page loaded | workbook welcome loaded "
          "| PSS at rest |")
    print("|---|---|---|---|---|")
    rows = [("program", "this program, 50 lessons"), ("before", "the --before build, 50 lessons"),
            ("bare", "floor: bare frame"),
            ("one", "floor: one page view"), ("two", "floor: two page views, one hidden"),
            ("chromium", "Chromium in app mode"), ("big", "this program, 100,000 lessons"),
            ("absent", "this program, count 2147483647 over 3 lessons")]
    for name, label in rows:
        if not starts[name]:
            continue
        print(f"| {label} | {summary(shown(name), 'ms')} | "
              f"{summary(loaded(name), 'ms') if name != 'bare' else '–'} | "
              f"{summary(loaded(name, 'workbook'), 'ms')} | {summary(pss(name), 'MiB')} |")

    print("\n| program | window shown | rows complete (every lesson's files tested) |")
    print("|---|---|---|")
    for name, label in (("big", "this program, 100,000 lessons"),
                        ("absent", "this program, count 2147483647 over 3 lessons")):
        if starts[name]:
            print(f"| {label} | {summary(shown(name), 'ms')} | {summary(complete(name), 'ms')} |")

    print("\n| lesson choice | key to both pages loaded | PSS after one choice "
          "| PSS after 200 changes | ended on the last lesson | PSS, both windows shown |")
    print("|---|---|---|---|---|---|")
    for name, label in (("program", "this program"), ("two", "floor: two page views")):
        results = choices[name]
        print(f"| {label} | {summary([median(r['choices']) and median(r['choices']) * 1000 for r in results], 'ms')} | "
              f"{summary([r['pss_single'] for r in results], 'MiB')} | "
              f"{summary([r['pss_rapid'] for r in results], 'MiB')} | "
              f"{sum(r['rapid_ok'] for r in results)} of {len(results)} | "
              f"{summary([r['pss_shown'] for r in results], 'MiB')} |")

    def ratio(a, b):
        return a / b if a is not None and b else None

    def check(label, value, limit):
        verdict = "–" if value is None else ("met" if value <= limit else "NOT met")
        shown_value = "–" if value is None else f"{value:.2f}"
        print(f"| {label} | {shown_value} | ≤ {limit} | {verdict} |")

    choice_program = median([median(r["choices"]) for r in choices["program"]])
    choice_floor = median([median(r["choices"]) for r in choices["two"]])
    per_lesson = {name: ratio((median(pss(name)) - median(pss("program"))) * 1024, 100_000 - 50)
                  for name in ("big", "absent")}
    print("\n| ratio | value | target | |")
    print("|---|---|---|---|")
    check("window shown / bare frame", ratio(median(shown("program")), median(shown("bare"))), 1.3)
    check("welcome page loaded / one-view floor",
          ratio(median(loaded("program")), median(loaded("one"))), 1.0)
    check("PSS at rest / one-view floor", ratio(median(pss("program")), median(pss("one"))), 1.0)
    check("PSS, both windows shown with a lesson / one-view floor",
          ratio(median([r["pss_shown"] for r in choices["program"]]), median(pss("one"))), 1.1)
    check("lesson choice / floor's same navigation", ratio(choice_program, choice_floor), 1.2)
    check("PSS after 200 changes / after one choice",
          ratio(median([r["pss_rapid"] for r in choices["program"]]),
                median([r["pss_single"] for r in choices["program"]])), 1.1)
    check("100,000 lessons: window shown / 50 lessons",
          ratio(median(shown("big")), median(shown("program"))), 2.0)
    check("100,000 lessons: KiB of PSS per lesson", per_lesson["big"], 0.5)
    check("count 2147483647: window shown / 50 lessons",
          ratio(median(shown("absent")), median(shown("program"))), 2.0)
    check("count 2147483647: KiB of PSS per lesson", per_lesson["absent"], 0.5)
    if before:
        for name, label in (("program", "this program"), ("before", "the --before build")):
            check(f"{label}: window shown / bare frame",
                  ratio(median(shown(name)), median(shown("bare"))), 1.3)
            check(f"{label}: welcome page loaded / one-view floor",
                  ratio(median(loaded(name)), median(loaded("one"))), 1.0)
            check(f"{label}: PSS at rest / one-view floor",
                  ratio(median(pss(name)), median(pss("one"))), 1.0)
    # The same ratios round by round: each start against the floor's start
    # of its own round, so that a slow moment of the machine counts for
    # both; the worst round is the one a student may meet.
    def per_round(name, floor, figure):
        values = []
        for mine, theirs in zip(starts[name], starts[floor]):
            a, b = figure(mine), figure(theirs)
            if a is not None and b:
                values.append(a / b)
        return values

    print("\n| ratio, round by round | median | worst | rounds |")
    print("|---|---|---|---|")
    for name, who in (("program", ""), ("before", "the --before build: ")):
        for label, floor, figure in (
                ("window shown / bare frame", "bare", lambda r: r.shown),
                ("welcome page loaded / one-view floor", "one", lambda r: r.loaded.get("main")),
                ("PSS at rest / one-view floor", "one", lambda r: r.pss)):
            values = per_round(name, floor, figure)
            if values:
                print(f"| {who}{label} | {statistics.median(values):.2f} | {max(values):.2f} "
                      f"| {len(values)} |")
    ok = all(r["rapid_ok"] for r in choices["program"])
    print(f"\n200 changes: the program's views ended on the last lesson's pages in "
          f"{sum(r['rapid_ok'] for r in choices['program'])} of {len(choices['program'])} runs"
          + ("" if ok else " (NOT met)"))


if __name__ == "__main__":
    main()
