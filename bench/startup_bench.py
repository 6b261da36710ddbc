#!/usr/bin/env python3
"""Start-up of the real program: time from process start to the main window
shown (taken on by the window manager) and to the welcome pages loaded, and
the memory of the program with its web engine processes (sum of PSS) once
both pages are loaded.

The bench course's welcome pages report their load to a listener on
127.0.0.1, so the program itself is measured unchanged.

Run inside a desktop:  scripts/with-desktop.sh bench/startup_bench.py BINARY [RUNS]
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

REPORT = ("<script>window.addEventListener('load', function () {"
          " new Image().src = 'http://127.0.0.1:%d/%s?' + Date.now(); });</script>")


class Listener(http.server.BaseHTTPRequestHandler):
    arrivals = {}

    def do_GET(self):
        name = self.path.strip("/").split("?")[0]
        Listener.arrivals.setdefault(name, time.monotonic())
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


def make_course(port, lessons=50):
    course = tempfile.mkdtemp(prefix="courseware-startup-")
    os.makedirs(os.path.join(course, "data"))
    os.makedirs(os.path.join(course, "workbook"))
    with open(os.path.join(course, "data", "welcome.htm"), "w") as f:
        f.write("<html><body><h1>Welcome</h1>" + REPORT % (port, "main") + "</body></html>")
    with open(os.path.join(course, "workbook", "welcome.htm"), "w") as f:
        f.write("<html><body><h1>Workbook</h1>" + REPORT % (port, "workbook") + "</body></html>")
    with open(os.path.join(course, "data", "lessons.ini"), "w", newline="\r\n") as f:
        f.write(f"[lessons]\ncount={lessons}\n")
        for n in range(1, lessons + 1):
            f.write(f"[l{n}]\ntitle=Lesson {n}\nvsource=.\\data\\l{n}.htm\n"
                    f"hsource=.\\workbook\\l{n}.htm\nwsource=.\\workbook\\l{n}.odt\n")
    return course


def window_shown(pid):
    out = subprocess.run(["wmctrl", "-lp"], capture_output=True, text=True).stdout
    return any(line.split(None, 4)[2:3] == [str(pid)] for line in out.splitlines())


def process_tree(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    tree, todo = [], [pid]
    while todo:
        p = todo.pop()
        tree.append(p)
        todo.extend(children.get(p, []))
    return tree


def pss_kib(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def run_once(binary, port):
    Listener.arrivals = {}
    course = make_course(port)
    start = time.monotonic()
    program = subprocess.Popen([binary], cwd=course, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    shown = loaded = None
    try:
        while time.monotonic() - start < 60:
            if shown is None and window_shown(program.pid):
                shown = time.monotonic() - start
            if shown is not None and {"main", "workbook"} <= Listener.arrivals.keys():
                loaded = Listener.arrivals["main"] - start
                break
            time.sleep(0.005)
        time.sleep(0.5)  # let the engine settle before reading memory
        tree = process_tree(program.pid)
        memory = pss_kib(tree)
        return shown, loaded, memory, len(tree)
    finally:
        program.kill()
        program.wait()
        shutil.rmtree(course, ignore_errors=True)


def main():
    binary = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Listener)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    results = [run_once(binary, port) for _ in range(runs + 1)][1:]  # first run warms caches
    server.shutdown()
    for label, index, unit, scale in (("main window shown", 0, "ms", 1000),
                                      ("welcome page loaded", 1, "ms", 1000),
                                      ("memory, sum of PSS", 2, "MiB", 1 / 1024)):
        values = [r[index] * scale for r in results if r[index] is not None]
        if len(values) < len(results):
            print(f"{label}: missing in {len(results) - len(values)} of {len(results)} runs")
        if values:
            print(f"{label}: median {statistics.median(values):.0f} {unit} "
                  f"(min {min(values):.0f}, max {max(values):.0f}, {len(values)} runs)")
    print(f"processes: {results[-1][3]} (the program and its web engine processes)")


if __name__ == "__main__":
    main()
