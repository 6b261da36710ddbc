"""Starts the real program in a course folder and looks at it as a user, or a
screen reader, would: over the accessibility bus (AT-SPI)."""
import contextlib
import json
import os
import sqlite3
import subprocess
import tempfile
import time

import pyatspi
from gi.repository import GLib

from desktop import (Desktop, copy_course, display_env, geometry, managed_window,  # noqa: F401
                     wait_for, x_window)

PROGRAM = os.environ["COURSEWARE_BIN"]
STATE_HOME = tempfile.mkdtemp(prefix="courseware-state-")
SAMPLE_COURSE = os.environ["COURSEWARE_SAMPLE_COURSE"]


def state_file_name(course, kind="sqlite"):
    """The program's name for a course's database (or, kind "progress" and
    "log", the files earlier versions kept): FNV-1a of the course folder's
    real path."""
    h = 14695981039346656037
    for byte in os.path.realpath(course).encode():
        h = ((h ^ byte) * 1099511628211) % 2**64
    return f"course-{h:016x}.{kind}"


def read_rows(database, sql, args=()):
    """The rows a query finds in a course's database, as another program
    would read them (a connection that may write, as the program's own, so
    that the last one to close takes SQLite's log away); None while there is
    no database to read."""
    if not os.path.exists(database):
        return None
    try:
        with contextlib.closing(sqlite3.connect(f"file:{database}?mode=rw", uri=True,
                                                timeout=10)) as db:
            db.row_factory = sqlite3.Row
            return [dict(row) for row in db.execute(sql, args)]
    except sqlite3.OperationalError:
        return None


def start_in_course(test, course, state, *args, title="Corvanta Courseware"):
    """Starts the program in `course`, its progress and log in `state`, and
    makes its main window the active one; the program ends with the test."""
    program = Program(course, args=args, env=dict(os.environ, XDG_STATE_HOME=state))
    test.addCleanup(program.kill)
    main = program.window(title)
    test.assertIsNotNone(main)
    subprocess.run(["xdotool", "windowactivate", "--sync", wait_for(lambda: x_window(title))],
                   check=True)
    return program, main


def play_lesson(test, main, title):
    """Chooses the lesson in the list and waits for its page (a busy machine
    takes its time to load one)."""
    choose_lesson(main, title)
    test.assertTrue(wait_for(lambda: any(d.name == title
                                         for d in descendants(main, "document web")),
                             timeout=60))


def copy_sample_course():
    return copy_course(SAMPLE_COURSE, prefix="courseware-e2e-")


class Program:
    def __init__(self, course, binary=PROGRAM, env=None, args=()):
        env = dict(env or os.environ)
        # Progress goes to a state folder of the test's own, never the user's.
        env.setdefault("XDG_STATE_HOME", STATE_HOME)
        self.state_home = env["XDG_STATE_HOME"]
        # What the program tells the terminal, kept for the test to read.
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen([binary, *args], cwd=course,
                                        env=env,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr)

    def errors(self):
        """The lines the program has written to stderr, leaving out the
        toolkit's and the sound system's own."""
        self.stderr.seek(0)
        return [line for line in self.stderr.read().decode(errors="replace").splitlines()
                if line.startswith("corvanta-courseware")]

    @classmethod
    def attach(cls, process):
        """A program started by the caller."""
        program = cls.__new__(cls)
        program.process = process
        return program

    def wait(self, timeout=30.0):
        return self.process.wait(timeout=timeout)

    def close_window(self, title):
        """Closes the program's window as its close box does."""
        window = wait_for(lambda: managed_window(title, self.process.pid))
        assert window, f"the window manager has no window {title!r} of the program"
        subprocess.run(["wmctrl", "-i", "-c", window], check=True)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if getattr(self, "stderr", None) is not None:
            self.stderr.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.kill()

    # --- the accessibility tree -------------------------------------------
    def application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def window(self, title, timeout=20.0, not_role=None):
        """The program's shown window of that title (one of another role than
        `not_role`, where two share a title)."""
        def find():
            app = self.application()
            if app is None:
                return None
            for i in range(app.childCount):
                w = app.getChildAtIndex(i)
                if (w is not None and w.name == title and showing(w) and
                        (not_role is None or w.getRoleName() != not_role)):
                    return w
            return None
        return wait_for(find, timeout)

    def windows_shown(self):
        app = self.application()
        if app is None:
            return []
        return [app.getChildAtIndex(i).name for i in range(app.childCount)
                if showing(app.getChildAtIndex(i))]


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def descendants(node, role=None):
    out = []

    def walk(n):
        # A page view's tree comes from the web engine's own process and goes
        # away while a new page loads: parts that vanish mid-walk are skipped.
        try:
            children = [n.getChildAtIndex(i) for i in range(n.childCount)]
        except GLib.GError:
            return
        for c in children:
            if c is None:
                continue
            try:
                child_role = c.getRoleName()
            except GLib.GError:
                continue
            if role is None or child_role == role:
                out.append(c)
            # The pages' own content (a video's buttons, say) is not ours.
            if child_role != "document web":
                walk(c)
    walk(node)
    return out


def texts(window):
    return [label.name for label in descendants(window, "label")]


def click_at(node, display=None):
    """A real mouse click in the middle of where the node is on screen.
    (An accessible action would wait for the handler, which may be showing
    a modal box.) The desktop may still be placing a window just shown: the
    click goes where the node has stood still for two readings."""
    seen = []

    def settled():
        seen.append(tuple(node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)))
        return len(seen) >= 2 and seen[-1] == seen[-2]
    wait_for(settled, timeout=10.0, interval=0.2)
    x, y, w, h = seen[-1]
    env = display_env(display)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"],
                   check=True, env=env)


def press(window, button_name, display=None):
    for button in descendants(window, "push button"):
        try:
            found = button.name == button_name and showing(button)
        except GLib.GError:
            continue
        if found:
            click_at(button, display)
            time.sleep(0.3)  # apart from a following click: no double-click
            return
    raise AssertionError(f"no button {button_name!r} shown in {window.name!r}")


def lesson_cells(window):
    """The lesson list's title cells, top to bottom, with whether each is selected."""
    table = descendants(window, "table")[0]
    return [(c.name, c.getState().contains(pyatspi.STATE_SELECTED))
            for c in descendants(table, "table cell") if c.name]


def page_title(window, timeout=20.0, index=0):
    def find():
        documents = descendants(window, "document web")
        return documents[index].name if len(documents) > index and documents[index].name else None
    return wait_for(find, timeout)


def window_geometry(title, display=None):
    """(left, top, width, height) of a window's client area on the screen."""
    window = x_window(title, display)
    return geometry(window, display) if window is not None else None


def window_state(title, display=None):
    env = display_env(display)
    out = subprocess.run(["xprop", "-id", x_window(title, display), "WM_STATE"],
                         capture_output=True, text=True, env=env).stdout
    return "Iconic" if "Iconic" in out else "Normal" if "Normal" in out else out


class DesktopApplications:
    """A home of its own, where the desktop's default applications for
    workbook documents and web links are the recorder (or nothing at all)."""

    def __init__(self, register=True):
        self.home = tempfile.mkdtemp(prefix="courseware-home-")
        self.log = os.path.join(self.home, "recorded.jsonl")
        data = os.path.join(self.home, ".local", "share")
        config = os.path.join(self.home, ".config")
        os.makedirs(os.path.join(data, "applications"))
        os.makedirs(config)
        if register:
            recorder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "recorder.py")
            for name, field, types in (
                    ("recorder-documents", "%F", ["application/vnd.oasis.opendocument.text",
                                                  "application/msword"]),
                    ("recorder-browser", "%U", ["x-scheme-handler/http", "x-scheme-handler/https"])):
                with open(os.path.join(data, "applications", name + ".desktop"), "w") as f:
                    f.write("[Desktop Entry]\nType=Application\nName=Recorder\n"
                            f"Exec=/usr/bin/python3 {recorder} {field}\n"
                            f"MimeType={';'.join(types)};\nNoDisplay=true\n")
            with open(os.path.join(config, "mimeapps.list"), "w") as f:
                f.write("[Default Applications]\n")
                f.write("application/vnd.oasis.opendocument.text=recorder-documents.desktop\n")
                f.write("application/msword=recorder-documents.desktop\n")
                f.write("x-scheme-handler/http=recorder-browser.desktop\n")
                f.write("x-scheme-handler/https=recorder-browser.desktop\n")
        # The system's own applications (a browser's entry under /usr/share,
        # say) are out of sight; the rest of the system's data (file types,
        # icons, settings schemas) is shared.
        system = os.path.join(self.home, "system-data")
        os.makedirs(system)
        for entry in os.listdir("/usr/share"):
            if entry != "applications":
                os.symlink(os.path.join("/usr/share", entry), os.path.join(system, entry))
        self.environ = dict(os.environ, HOME=self.home, XDG_DATA_HOME=data,
                            XDG_CONFIG_HOME=config, XDG_DATA_DIRS=system,
                            XDG_CONFIG_DIRS=os.path.join(self.home, "system-config"),
                            RECORDER_LOG=self.log)

    def recorded(self, timeout=10.0):
        def read():
            if not os.path.exists(self.log):
                return None
            with open(self.log, encoding="utf-8") as f:
                return [json.loads(line) for line in f if line.strip()] or None
        return wait_for(read, timeout) or []


def choose_lesson(window, title):
    """Clicks a lesson's row with the mouse, where a screen reader says it is."""
    table = descendants(window, "table")[0]
    for cell in descendants(table, "table cell"):
        if cell.name == title:
            click_at(cell)
            wait_for(lambda: cell.getState().contains(pyatspi.STATE_SELECTED))
            return
    raise AssertionError(f"no lesson {title!r}")
