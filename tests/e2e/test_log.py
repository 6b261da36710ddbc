"""The practice log: corvanta-courseware --log (and --log --json) prints
each lesson's practice with the checker's exit statuses and changes
nothing; the real program logs the time a lesson's video plays, and the log
stays whole and keeps growing though the program is killed three times in
the middle of a lesson, and while two programs practise on one course."""
import json
import os
import signal
import subprocess
import tempfile
import time
import unittest

from program import (Program, copy_course, managed_window, play_lesson, read_rows,
                     start_in_course, wait_for, state_file_name as file_name)

PRACTICE_COURSE = os.environ["COURSEWARE_PRACTICE_COURSE"]
BIN = os.environ["COURSEWARE_BIN"]
APP_ID = os.environ["COURSEWARE_APP_ID"]
MAIN = "Corvanta Courseware"
LONG_TAKE = "The Long Take"
TAKE_KEY = "data/take.htm"


def logged_seconds(path, key=TAKE_KEY):
    """The seconds the course's database has logged for a lesson, or None."""
    rows = read_rows(path, "SELECT total(seconds) AS s, count(*) AS n FROM practice_days "
                           "WHERE lesson = ?", (key,))
    return rows[0]["s"] if rows and rows[0]["n"] > 0 else None


class LogCommandTest(unittest.TestCase):
    def setUp(self):
        self.course = copy_course(PRACTICE_COURSE, prefix="courseware-log-")
        self.state = tempfile.mkdtemp(prefix="courseware-log-state-")
        self.folder = os.path.join(self.state, APP_ID)
        os.makedirs(self.folder)
        # A log as the version before the database kept it: --log takes it in.
        self.file = os.path.join(self.folder, file_name(self.course, "log"))
        self.database = os.path.join(self.folder, file_name(self.course))

    def run_log(self, *args):
        env = dict(os.environ, XDG_STATE_HOME=self.state)
        env.pop("DISPLAY", None)  # it opens no window
        return subprocess.run([BIN, "--log", *args], cwd=self.course, env=env,
                              capture_output=True, text=True, timeout=60)

    def write_log(self, body):
        course = os.path.realpath(self.course).replace("%", "%25").replace(" ", "%20")
        with open(self.file, "w", encoding="utf-8") as f:
            f.write(f"Corvanta Courseware practice log 1\ncourse {course}\n{body}end\n")

    def test_each_lesson_practised_is_told_as_text_and_json(self):
        today = time.strftime("%Y-%m-%d")
        self.write_log(f"lesson data/take.htm\nday 2020-01-01 600\nday {today} 75.5\n"
                       "span 12000 20000 3 85\nlesson data/unknown.htm\nday 2020-01-02 5\n")
        result = self.run_log()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout,
                         f"The Long Take\n  11 min in all, 1 min in the last 7 days, last on {today}\n"
                         "  0:12\u20130:20: 3 passes, top speed 85 %\nStreak: 0 days\n")
        result = self.run_log("--json", self.course)
        self.assertEqual(result.returncode, 0, result.stderr)
        told = json.loads(result.stdout)
        self.assertEqual(told["today"], today)
        self.assertEqual(len(told["lessons"]), 1)
        take = told["lessons"][0]
        self.assertEqual((take["title"], take["row"], take["seconds"], take["lastSevenDays"]),
                         ("The Long Take", 1, 675.5, 75.5))
        self.assertEqual(take["spans"], [{"start": 12, "end": 20, "passes": 3, "topSpeed": 85}])
        self.assertEqual(sorted(os.listdir(self.folder)),
                         sorted([os.path.basename(self.database),
                                 os.path.basename(self.file) + ".imported"]),
                         "taken in once, and nothing else written")

    def test_no_log_prints_nothing_and_no_course_is_a_usage_error(self):
        result = self.run_log()
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        self.assertEqual(os.listdir(self.folder), [], "no database made")
        result = self.run_log("--json")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(json.loads(result.stdout)["lessons"], [])
        for args in ((os.path.join(self.state, "missing"),), (self.state,)):
            result = self.run_log(*args)
            self.assertEqual(result.returncode, 2, result.stderr)
            self.assertEqual(result.stdout, "")
        result = subprocess.run([BIN, "--json"], capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 2, "--json goes with --log or --plan")

    def test_a_damaged_database_is_an_error_and_is_left_as_it_is(self):
        with open(self.database, "wb") as f:
            f.write(b"\x00\xff no database \x13\x37\n" * 300)
        result = self.run_log()
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, "")
        self.assertIn("is not read: it is damaged", result.stderr)
        self.assertIn(self.database, result.stderr)
        self.assertEqual(os.listdir(self.folder), [os.path.basename(self.database)],
                         "not set aside")

    def test_titles_reach_the_terminal_without_their_control_characters(self):
        ini = os.path.join(self.course, "data", "lessons.ini")
        with open(ini, encoding="utf-8") as f:
            text = f.read()
        with open(ini, "w", encoding="utf-8") as f:
            f.write(text.replace("The Long Take", "The \x1b]0;owned\x07Long \x1bc Take \u009b2J"))
        today = time.strftime("%Y-%m-%d")
        self.write_log(f"lesson data/take.htm\nday {today} 75.5\n")
        result = self.run_log()
        self.assertEqual(result.returncode, 0, result.stderr)
        for control in ("\x1b", "\x07", "\u009b"):
            self.assertNotIn(control, result.stdout)
        self.assertIn("The \u241b]0;owned\u2407Long \u241bc Take \ufffd2J", result.stdout)
        result = self.run_log("--json")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("\x1b", result.stdout)
        self.assertNotIn("\u009b", result.stdout)
        self.assertEqual(json.loads(result.stdout)["lessons"][0]["title"],
                         "The \x1b]0;owned\x07Long \x1bc Take \u009b2J")


class LoggingTest(unittest.TestCase):
    def setUp(self):
        self.course = copy_course(PRACTICE_COURSE, prefix="courseware-logging-")
        self.state = tempfile.mkdtemp(prefix="courseware-logging-state-")
        self.file = os.path.join(self.state, APP_ID, file_name(self.course))

    def start(self):
        return start_in_course(self, self.course, self.state)

    def play_long_take(self, main):
        play_lesson(self, main, LONG_TAKE)

    def test_three_kills_in_the_middle_of_a_lesson_leave_a_whole_growing_log(self):
        last = 0.0
        for kill in range(3):
            program, main = self.start()
            self.play_long_take(main)
            # Written while the video plays, every few seconds.
            grown = wait_for(lambda: (lambda s: s if s is not None and s > last + 2 else None)(
                logged_seconds(self.file)), timeout=60)
            self.assertIsNotNone(grown, f"the log did not grow before kill {kill + 1}")
            program.process.send_signal(signal.SIGKILL)
            program.wait()
            now = logged_seconds(self.file)
            self.assertIsNotNone(now, f"the log is not whole after kill {kill + 1}")
            self.assertGreaterEqual(now, grown)
            last = now
        leftovers = sorted(os.listdir(os.path.dirname(self.file)))
        self.assertEqual([n for n in leftovers if n.endswith(".bad")], [], "nothing set aside")
        env = dict(os.environ, XDG_STATE_HOME=self.state)
        told = json.loads(subprocess.run([BIN, "--log", "--json", self.course], env=env,
                                         capture_output=True, text=True, timeout=60).stdout)
        self.assertAlmostEqual(told["lessons"][0]["seconds"], round(last, 1), delta=0.05)

    def test_two_programs_on_one_course_each_log_their_practice(self):
        first, first_main = self.start()
        self.play_long_take(first_main)
        self.assertIsNotNone(wait_for(lambda: logged_seconds(self.file), timeout=60))
        # The second comes while the first plays on; its window is found by
        # its own process.
        second = Program(self.course, env=dict(os.environ, XDG_STATE_HOME=self.state))
        self.addCleanup(second.kill)
        second_main = second.window(MAIN)
        self.assertIsNotNone(second_main)
        # Its window on top before its list is clicked: the click goes where
        # a screen reader says the row is, which the first's window may cover.
        window = wait_for(lambda: managed_window(MAIN, second.process.pid))
        self.assertIsNotNone(window, "the second's window is on the desktop")
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
        play_lesson(self, second_main, LONG_TAKE)
        before = logged_seconds(self.file)
        time.sleep(10)  # both play, and write, meanwhile
        for program in (first, second):
            program.process.send_signal(signal.SIGTERM)
            self.assertEqual(program.wait(), 0)
        after = logged_seconds(self.file)
        self.assertIsNotNone(after, "the log is read")
        # Two videos played for 10 s (the second's from its first frame, a
        # moment after `before`): where one program's saves wiped the
        # other's, at most one's 10 s and a save's worth came through.
        self.assertGreater(after - before, 15, f"{before} then {after}")
        self.assertEqual(first.errors() + second.errors(), [])


if __name__ == "__main__":
    unittest.main()
