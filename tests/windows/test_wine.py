"""The Windows build under Wine (64-bit), on the test desktop: the real
program in course folders, driven with the keyboard and read back through
the X11 windows Wine makes; then the course installer."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import desktop
from desktop import outer_frame as frame

WINE = "/usr/lib/wine/wine64"
EXE = os.environ["COURSEWARE_WINDOWS_EXE"]
LAUNCHER = os.environ["COURSEWARE_WINDOWS_LAUNCHER"]
ENDSESSION = os.environ["COURSEWARE_WINDOWS_ENDSESSION"]
MICROPHONE_PROBE = os.environ["COURSEWARE_WINDOWS_MICROPHONE_PROBE"]
INSTALLER = os.environ.get("COURSEWARE_WINDOWS_INSTALLER", "")
APP_ID = "example.corvanta.Courseware"
SAMPLE_COURSE = os.environ["COURSEWARE_SAMPLE_COURSE"]
TITLE = "Corvanta Courseware"
EMULATION_KEY = ("HKCU\\Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
                 "FEATURE_BROWSER_EMULATION")


def wait_for(condition, timeout=60.0):
    # Wine starts slowly: a longer wait than the desktop's own.
    return desktop.wait_for(condition, timeout, interval=0.2)


def x_window(title):
    return desktop.x_window(title, visible=True)


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def screen_width():
    out = subprocess.run(["xdpyinfo"], capture_output=True, text=True).stdout
    line = [l for l in out.splitlines() if "dimensions:" in l][0]
    return int(line.split()[1].split("x")[0])


def net_wm_state(window):
    return subprocess.run(["xprop", "-id", window, "_NET_WM_STATE", "WM_STATE"],
                          capture_output=True, text=True).stdout


def key(window, *keys):
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=False)
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def screen_pixels(window):
    """(width, height, RGB bytes) of the window as the screen shows it."""
    shot = tempfile.mktemp(suffix=".ppm")
    subprocess.run(["import", "-window", window, "-depth", "8", shot], check=True)
    with open(shot, "rb") as f:
        data = f.read()
    os.remove(shot)
    parts = data.split(b"\n", 3)
    width, height = (int(v) for v in parts[1].split())
    return width, height, parts[3]


def lesson_rows(window):
    """For each lesson row from top to bottom, whether it shows selected (the
    highlight's blue across the row's text)."""
    width, height, pixels = screen_pixels(window)
    rows, current, run = [], None, 0
    for y in range(121, min(height, 294)):
        blue = 0
        white = 0
        for x in range(120, 170):
            r, g, b = pixels[3 * (y * width + x):3 * (y * width + x) + 3]
            if b > 120 and b > r + 60:
                blue += 1
            elif r > 240 and g > 240 and b > 240:
                white += 1
        kind = "selected" if blue > 25 else "plain" if white > 25 else None
        rows.append(kind)
    return rows


def lesson_icons(window):
    """The lesson list's icons from top to bottom, as the screen shows them:
    'violet' for a lesson with its own video page, 'grey' for the fallback."""
    width, height, pixels = screen_pixels(window)
    # The list stands at (16, 116) in the client area; its icons' middles
    # run down at about x = 31, inside the list's border.
    icons, current = [], None
    for y in range(121, min(height, 294)):
        counts = {"violet": 0, "grey": 0}
        for x in range(27, 36):
            r, g, b = pixels[3 * (y * width + x):3 * (y * width + x) + 3]
            if r > 140 and g < 110 and b > 200:
                counts["violet"] += 1
            elif r == g == b and abs(r - 160) < 30:
                counts["grey"] += 1
        kind = max(counts, key=counts.get) if max(counts.values()) >= 3 else None
        if kind != current and kind is not None:
            icons.append(kind)
        current = kind
    return icons


class Wine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="courseware-wine-")
        cls.env = dict(os.environ, WINEPREFIX=cls.prefix, WINEDEBUG="-all",
                       WINEDLLOVERRIDES="mscoree,mshtml=")
        subprocess.run([WINE, "wineboot", "-i"], env=cls.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The new prefix goes on setting itself up after wineboot returns.
        subprocess.run(["/usr/lib/wine/wineserver64", "-w"], env=cls.env)
        print("\nNot checked under Wine: the pages. Wine's web engine (Wine Gecko) is no "
              "Debian package and is turned off, so both page views stay blank.",
              file=sys.stderr)

    def tearDown(self):
        # Whatever the test started ends with it, windows and all.
        subprocess.run(["/usr/lib/wine/wineserver64", "-k"], env=self.env)
        subprocess.run(["/usr/lib/wine/wineserver64", "-w"], env=self.env)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["/usr/lib/wine/wineserver64", "-k"], env=cls.env)
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def start(self, cwd, command, env=None):
        """Starts a Windows program. Now and then Wine fails to start one at
        all: it ends at once, with an error and no output (seen once in
        some 700 starts). That, and only that, is tried once more."""
        for attempt in (1, 2):
            output = tempfile.TemporaryFile()
            process = subprocess.Popen(command, cwd=cwd, env=env or self.env, stdout=output,
                                       stderr=subprocess.STDOUT)
            self.addCleanup(lambda p=process: p.poll() is None and p.kill())
            try:
                process.wait(timeout=3)
            except subprocess.TimeoutExpired:
                return process
            output.seek(0)
            if process.returncode == 0 or output.read() or attempt == 2:
                return process
            print(f"\nWine did not start {command[-1]} (exit code {process.returncode}, "
                  "no output): once more", file=sys.stderr)
        return process

    def course(self):
        # Blanks and accents in the name: every path goes through the wide
        # Windows functions.
        return desktop.copy_course(SAMPLE_COURSE, "Cours de guitare \u00c9l\u00e8ve",
                                   prefix="courseware-course-")

    def test_main_window_workbook_window_and_exit(self):
        process = self.start(self.course(), [WINE, EXE])
        main = wait_for(lambda: x_window(TITLE))
        self.assertIsNotNone(main, "the main window")
        # Wine keeps the window's own border (2 px fixed, 3 px sizeable) out
        # of the frame it hands the window manager, so that frame stands a
        # border's width inside the window's place.
        self.assertTrue(wait_for(lambda: frame(main)[0] <= 2, timeout=20), frame(main))
        self.assertEqual(wait_for(lambda: lesson_icons(main) == ["violet", "violet", "grey",
                                                                 "violet", "violet"],
                                  timeout=20) and lesson_icons(main),
                         ["violet", "violet", "grey", "violet", "violet"],
                         "the sample course's five lessons, the third with its fallback page")
        key(main, "alt+s")  # Show Workbook Window
        workbook = wait_for(lambda: x_window("Workbook"))
        self.assertIsNotNone(workbook, "Show Workbook Window")
        # Against the right edge, but for the window's own border (see above).
        self.assertTrue(wait_for(lambda: 0 <= screen_width() - sum(frame(workbook)[0::2]) <= 3,
                                 timeout=20), frame(workbook))
        key(main, "alt+x")  # Exit
        self.assertEqual(process.wait(timeout=60), 0)

    def test_missing_catalogue_is_reported_then_the_program_ends(self):
        process = self.start(tempfile.mkdtemp(prefix="courseware-empty-"), [WINE, EXE])
        box = wait_for(lambda: x_window("Error"))
        self.assertIsNotNone(box)
        self.assertIsNone(x_window(TITLE), "no other window")
        key(box, "Return")
        self.assertEqual(process.wait(timeout=60), 0)

    def test_started_maximised(self):
        course = self.course()
        self.start(course, [WINE, "start", "/wait", "/max", "/d", windows_path(course), "/unix",
                            EXE])
        main = wait_for(lambda: x_window(TITLE))
        self.assertIsNotNone(main)
        self.assertTrue(wait_for(lambda: "MAXIMIZED" in net_wm_state(main), timeout=20),
                        net_wm_state(main))

    def test_started_minimised_without_activation(self):
        self.start(self.course(), [WINE, LAUNCHER, "7", windows_path(EXE)])
        found = wait_for(lambda: subprocess.run(["xdotool", "search", "--name", f"^{TITLE}$"],
                                                capture_output=True, text=True).stdout.split())
        self.assertTrue(found)
        self.assertTrue(wait_for(lambda: any("Iconic" in net_wm_state(w) or "HIDDEN" in
                                             net_wm_state(w) for w in found), timeout=20),
                        [net_wm_state(w) for w in found])

    def test_the_installer_installs_runs_and_uninstalls(self):
        self.assertTrue(INSTALLER and os.path.isfile(INSTALLER),
                        f"no installer was built ({INSTALLER!r}): scripts/package-windows.sh")
        drive = os.path.join(self.prefix, "drive_c")
        subprocess.run([WINE, INSTALLER, "/S"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        home = os.path.join(drive, "Program Files", TITLE)
        shortcut = os.path.join(drive, "ProgramData", "Microsoft", "Windows", "Start Menu",
                                "Programs", TITLE + ".lnk")
        self.assertTrue(wait_for(lambda: os.path.isfile(shortcut), timeout=30), "the shortcut")
        for part in ("corvanta-courseware.exe", "uninstall.exe",
                     os.path.join("Course", "data", "lessons.ini")):
            self.assertTrue(os.path.isfile(os.path.join(home, part)), part)
        # The page engine's setting lives under a key that Windows has and a
        # fresh Wine prefix has not.
        subprocess.run([WINE, "reg", "add", EMULATION_KEY, "/f"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # As the shortcut starts it: in the course folder.
        process = self.start(os.path.join(home, "Course"),
                             [WINE, os.path.join(home, "corvanta-courseware.exe")])
        main = wait_for(lambda: x_window(TITLE))
        self.assertIsNotNone(main)
        self.assertTrue(wait_for(lambda: len(lesson_icons(main)) == 5, timeout=20))
        self.assertIn("0x2af8", self.emulation_setting(), "IE 11 (11000) for the program's page views")
        key(main, "alt+x")  # Exit
        self.assertEqual(process.wait(timeout=60), 0)
        subprocess.run([WINE, os.path.join(home, "uninstall.exe"), "/S"], env=self.env,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertTrue(wait_for(lambda: not os.path.exists(home), timeout=60),
                        os.listdir(home) if os.path.exists(home) else None)
        self.assertFalse(os.path.exists(shortcut))
        self.assertTrue(wait_for(lambda: self.emulation_setting() == "", timeout=30),
                        "the uninstaller takes the program's setting away")

    def test_the_end_of_the_logon_ends_the_program(self):
        process = self.start(self.course(), [WINE, EXE])
        main = wait_for(lambda: x_window(TITLE))
        self.assertIsNotNone(main)
        told = subprocess.run([WINE, ENDSESSION, TITLE], env=self.env, capture_output=True,
                              text=True, timeout=120)
        self.assertEqual(told.stdout.strip(), "agreed", told.stderr)
        self.assertEqual(told.returncode, 0)
        self.assertEqual(process.wait(timeout=60), 0)

    def local_app_data(self, variable="LOCALAPPDATA"):
        """The Wine prefix's %LOCALAPPDATA% (or another such folder), as a
        Linux path."""
        folder = subprocess.run([WINE, "cmd", "/c", "echo", f"%{variable}%"], env=self.env,
                                capture_output=True, text=True).stdout.strip()
        return subprocess.run([WINE, "winepath", "-u", folder], env=self.env,
                              capture_output=True, text=True).stdout.strip()

    def state_file(self, course, kind):
        """Where the program keeps a course's database (kind "sqlite"), or
        where earlier versions kept its progress and practice log ("progress",
        "log"): %LOCALAPPDATA%, named by FNV-1a of the course's Windows path."""
        name = 14695981039346656037
        for byte in windows_path(course).encode():
            name = ((name ^ byte) * 1099511628211) % 2**64
        state = os.path.join(self.local_app_data(), APP_ID)
        os.makedirs(state, exist_ok=True)
        return os.path.join(state, f"course-{name:016x}.{kind}")

    def test_the_lesson_played_last_waits_under_the_cursor(self):
        # Progress from an earlier session, where the program keeps it: the
        # second lesson played last. At the start nothing is chosen; Enter
        # plays it.
        course = self.course()
        windows_course = windows_path(course)
        with open(self.state_file(course, "progress"), "w", encoding="utf-8") as f:
            f.write("Corvanta Courseware progress 1\n"
                    f"course {windows_course.replace(' ', '%20')}\n"
                    "last data/lesson02.htm\n"
                    "lesson data/lesson02.htm 12 40 0 100 - - 0\n"
                    "end\n")
        process = self.start(course, [WINE, EXE])
        main = wait_for(lambda: x_window(TITLE))
        self.assertIsNotNone(main)
        self.assertTrue(wait_for(lambda: len(lesson_icons(main)) == 5, timeout=20))
        rows = lesson_rows(main)
        self.assertNotIn("selected", rows, "nothing is chosen at the start")
        key(main, "Return")
        self.assertTrue(wait_for(lambda: "selected" in lesson_rows(main), timeout=20))
        rows = lesson_rows(main)
        selected = [y for y, kind in enumerate(rows) if kind == "selected"]
        plain = [y for y, kind in enumerate(rows) if kind == "plain"]
        # The selected band is the second row: below the first row's text.
        self.assertTrue(plain and selected and plain[0] < selected[0], rows)
        row_height = selected[-1] - selected[0] + 1
        self.assertGreater(selected[0], row_height - 4, rows)
        self.assertLess(selected[0], 2 * row_height + 4, rows)
        key(main, "alt+x")
        self.assertEqual(process.wait(timeout=60), 0)

    def test_the_microphone_is_the_desktops(self):
        # Wine records through the desktop's PulseAudio: WASAPI's default
        # recording device is the virtual microphone, which hears what is
        # played into the sink "mic". A steady 110 Hz tone reads A2 within
        # a cent.
        tone = tempfile.NamedTemporaryFile(suffix=".raw", delete=False)
        self.addCleanup(os.remove, tone.name)
        import array
        import math
        samples = array.array("f", [0.0] * 48000)  # a second of silence first
        samples.extend(0.5 * math.sin(2 * math.pi * 110 * i / 48000) for i in range(48000 * 4))
        tone.write(samples.tobytes())
        tone.close()
        player = subprocess.Popen(["pacat", "--playback", "--device=mic", "--format=float32le",
                                   "--rate=48000", "--channels=1", tone.name])
        self.addCleanup(lambda: player.poll() is None and player.kill())
        told = subprocess.run([WINE, MICROPHONE_PROBE], env=self.env, capture_output=True,
                              text=True, timeout=120)
        player.wait(timeout=60)
        words = told.stdout.split()
        self.assertEqual(words[:1], ["A2"], told.stdout + told.stderr)
        self.assertLessEqual(abs(float(words[1])), 1.0, told.stdout)

    def test_the_microphone_tells_when_each_sound_was_heard(self):
        # A take is cut by the moments the microphone gives its sound, laid
        # along the device's place in its stream: fed a click every quarter
        # second, each is told as heard the same time after it was played
        # (whatever the moment each packet came back), and none before it
        # was played. Wine's own capture hands its sound on a second or so
        # late and stamps it as it hands it on, so how late is Wine's; on
        # Windows the device's stamp is the moment the sound was taken.
        probe = subprocess.Popen([WINE, MICROPHONE_PROBE, "clicks"], env=self.env,
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.addCleanup(lambda: probe.poll() is None and probe.kill())
        self.assertEqual(probe.stdout.readline(), "open\n")
        # The probe's steady clock beside ours: the best of a few round trips.
        best = None
        for _ in range(10):
            sent = time.monotonic_ns()
            probe.stdin.write("now\n")
            probe.stdin.flush()
            theirs = int(probe.stdout.readline())
            back = time.monotonic_ns()
            if best is None or back - sent < best[0]:
                best = (back - sent, theirs - (sent + back) / 2000)
        trip_ns, offset_us = best
        self.assertLess(trip_ns, 20e6)
        player = subprocess.Popen(["pacat", "--playback", "--device=mic", "--format=float32le",
                                   "--rate=48000", "--channels=1", "--latency-msec=10",
                                   "--process-time-msec=5", "--verbose"],
                                  stdin=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(lambda: player.poll() is None and player.kill())
        # Paced from when the sound server takes the stream: what is written
        # before would wait in the pipe and be played that much later.
        while b"Stream successfully created" not in player.stderr.readline():
            self.assertIsNone(player.poll(), "pacat ended")
        import array
        chunk_samples = 480  # 10 ms
        start = time.monotonic_ns() + 100e6
        played = []
        for k in range(400):  # 4 s, paced by the clock as a sound card is
            delay = (start + k * 10e6 - time.monotonic_ns()) / 1e9
            if delay > 0:
                time.sleep(delay)
            chunk = array.array("f", [0.0] * chunk_samples)
            if k % 25 == 0 and k > 0:
                for i in range(24):  # half a millisecond
                    chunk[i] = -0.8 if i % 2 else 0.8
                played.append((start + k * 10e6) / 1000)
            player.stdin.write(chunk.tobytes())
            player.stdin.flush()
        player.stdin.close()
        player.wait(timeout=60)
        # The last click's sound still on its way.
        time.sleep(0.3)
        probe.stdin.write("done\n")
        probe.stdin.flush()
        told = probe.stdout.read()
        probe.wait(timeout=60)
        heard = [int(line.split()[1]) - offset_us for line in told.splitlines()
                 if line.startswith("click ")]
        # Heard in the order played: the first after the quiet is the first.
        self.assertEqual(len(heard), len(played), told)
        lateness = [(h - p) / 1000 for h, p in zip(heard, played)]
        print("lateness (ms):", " ".join(f"{late:.1f}" for late in lateness))
        for late in lateness:
            self.assertGreaterEqual(late, -2, lateness)
            self.assertLessEqual(abs(late - lateness[0]), 3, lateness)

    def test_no_microphone_is_told_as_such(self):
        env = dict(self.env, PULSE_SERVER="unix:/nonexistent/native")
        told = subprocess.run([WINE, MICROPHONE_PROBE], env=env, capture_output=True, text=True,
                              timeout=120)
        self.assertTrue(told.stdout.startswith("No microphone found"), told.stdout + told.stderr)

    def test_the_practice_log_is_kept_in_local_app_data(self):
        # A log an earlier version kept where the program keeps the course,
        # taken into the course's database by --log --json, which reads it
        # from there the next time; the log stays as it was, renamed.
        course = self.course()
        windows_course = windows_path(course)
        log = self.state_file(course, "log")
        today = time.strftime("%Y-%m-%d")
        text = ("Corvanta Courseware practice log 1\n"
                f"course {windows_course.replace(' ', '%20')}\n"
                "lesson data/lesson02.htm\n"
                f"day {today} 75.5\n"
                "span 1000 3000 2 90\n"
                "end\n")
        with open(log, "w", encoding="utf-8") as f:
            f.write(text)
        for run in ("taken in", "read from the database"):
            told = subprocess.run([WINE, EXE, "--log", "--json"], cwd=course, env=self.env,
                                  capture_output=True, text=True, timeout=120)
            self.assertEqual(told.returncode, 0, f"{run}: {told.stderr}")
            lessons = json.loads(told.stdout)["lessons"]
            self.assertEqual([(l["title"], l["seconds"], l["lastSevenDays"], l["lastDay"])
                              for l in lessons], [("Open Chords", 75.5, 75.5, today)], run)
            self.assertEqual(lessons[0]["spans"],
                             [{"start": 1, "end": 3, "passes": 2, "topSpeed": 90}], run)
        self.assertTrue(os.path.exists(self.state_file(course, "sqlite")))
        self.assertFalse(os.path.exists(log))
        with open(log + ".imported", encoding="utf-8") as f:
            self.assertEqual(f.read(), text)

    def test_the_keys_file_is_read_from_app_data(self):
        # The same keys file as on Linux, in %APPDATA%, its CRLF lines and
        # a bad one told with its number.
        folder = os.path.join(self.local_app_data("APPDATA"), APP_ID)
        os.makedirs(folder, exist_ok=True)
        keys = os.path.join(folder, "keys.conf")
        self.addCleanup(os.remove, keys)
        with open(keys, "w", encoding="utf-8", newline="") as f:
            f.write("# two pedals\r\nPageDown playPause\r\nhold:PageDown nextChapter\r\n"
                    "PgDn loop\r\n")
        told = subprocess.run([WINE, EXE, "--keys"], env=self.env, capture_output=True,
                              text=True, timeout=120)
        self.assertEqual(told.returncode, 0, told.stderr)
        self.assertTrue(told.stdout.replace("\r\n", "\n").startswith(
            "Your keys (keys.conf):\n  PageDown       playPause        play or pause\n"
            "  hold PageDown  nextChapter      the start of the next chapter\n\n"
            "The program's keys"), told.stdout)
        self.assertIn(":4: \"PgDn\" is no key the program knows", told.stderr)
        self.assertIn("\\keys.conf:4:", told.stderr, "the file's Windows path")

    def emulation_setting(self):
        """The program's value under the page engine's emulation key, as
        reg.exe prints it; "" when there is none."""
        out = subprocess.run([WINE, "reg", "query", EMULATION_KEY, "/v",
                              "corvanta-courseware.exe"], env=self.env, capture_output=True,
                             text=True)
        return out.stdout.strip() if out.returncode == 0 else ""


if __name__ == "__main__":
    unittest.main()
