"""The plan for today: corvanta-courseware --plan (and --plan --json)
prints the saved sections due, the most overdue first, each with its last
top speed and the speed to aim at, with the checker's exit statuses, and
changes nothing in the course's database."""
import datetime
import hashlib
import json
import os
import sqlite3
import subprocess
import tempfile
import unittest

from program import copy_course, state_file_name as file_name

PRACTICE_COURSE = os.environ["COURSEWARE_PRACTICE_COURSE"]
BIN = os.environ["COURSEWARE_BIN"]
APP_ID = os.environ["COURSEWARE_APP_ID"]


def day(days_ago):
    return (datetime.date.today() - datetime.timedelta(days=days_ago)).isoformat()


class PlanCommandTest(unittest.TestCase):
    def setUp(self):
        self.course = copy_course(PRACTICE_COURSE, prefix="courseware-plan-")
        self.state = tempfile.mkdtemp(prefix="courseware-plan-state-")
        self.folder = os.path.join(self.state, APP_ID)
        os.makedirs(self.folder)
        self.database = os.path.join(self.folder, file_name(self.course))

    def run_plan(self, *args, cwd=None):
        env = dict(os.environ, XDG_STATE_HOME=self.state)
        env.pop("DISPLAY", None)  # it opens no window
        return subprocess.run([BIN, "--plan", *args], cwd=cwd or self.course, env=env,
                              capture_output=True, text=True, timeout=60)

    def keep(self, sql, rows):
        """Rows written into the course's database as the program keeps them
        (the program made it, with its schema, at the first --plan)."""
        with sqlite3.connect(self.database) as db:
            db.executemany(sql, rows)
        db.close()

    def digest(self):
        with open(self.database, "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()

    def write_log(self, body):
        """A log as the version before the database kept it, which the first
        --plan takes into the database it makes."""
        course = os.path.realpath(self.course).replace("%", "%25").replace(" ", "%20")
        with open(os.path.join(self.folder, file_name(self.course, "log")), "w",
                  encoding="utf-8") as f:
            f.write(f"Corvanta Courseware practice log 1\ncourse {course}\n{body}end\n")

    def test_the_sections_due_as_text_and_json(self):
        # The riff: 70 % five days ago, 80 % four days ago (held: two days,
        # due two days ago); the intro practised today (due tomorrow).
        self.write_log(f"lesson data/take.htm\nday {day(5)} 60\nspan 12000 20000 3 70\n"
                       f"day {day(4)} 60\nspan 12000 20000 2 80\n"
                       f"lesson data/chapters.htm\nday {day(0)} 10\nspan 0 5000 1 100\n")
        result = self.run_plan()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, f"{day(0)}: No sections are saved: a loop saved as a "
                                        "section (s) is planned here.\n")
        self.keep("INSERT INTO sections (lesson, number, start, end, name, target) "
                  "VALUES (?, ?, ?, ?, ?, ?)",
                  [("data/take.htm", 1, 12, 20, "Riff", 100),
                   ("data/take.htm", 2, 30, 34, "", 90),
                   ("data/chapters.htm", 1, 0, 5, "Intro", 100)])
        before = self.digest()

        result = self.run_plan()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout,
                         f"{day(0)}: 2 sections to practise today\n"
                         "The Long Take\n  section 1, Riff (0:12\u20130:20): last top speed "
                         f"80\u00a0%, today at 85\u00a0%, due since {day(2)}\n"
                         "The Long Take\n  section 2, 0:30\u20130:34: not practised yet, today "
                         "at 90\u00a0%\n")
        result = self.run_plan("--json", self.course, cwd=self.state)
        self.assertEqual(result.returncode, 0, result.stderr)
        told = json.loads(result.stdout)
        self.assertEqual((told["today"], told["sections"], told["next"]), (day(0), 3, day(-1)))
        self.assertEqual([(d["title"], d["lesson"], d["section"], d["name"], d["start"],
                           d["end"], d["lastTopSpeed"], d["suggestedSpeed"], d["due"],
                           d["daysOverdue"]) for d in told["due"]],
                         [("The Long Take", "data/take.htm", 1, "Riff", 12, 20, 80, 85, day(2),
                           2),
                          ("The Long Take", "data/take.htm", 2, "", 30, 34, None, 90, day(0),
                           0)])
        self.assertEqual(told["due"][0]["lastPractised"], day(4))
        self.assertEqual(self.digest(), before, "the database is read, never written")

    def test_no_course_and_a_damaged_database(self):
        result = self.run_plan(cwd=self.state)
        self.assertEqual((result.returncode, result.stdout), (2, ""), result.stderr)
        with open(self.database, "wb") as f:
            f.write(b"\x00\xff no database \x13\x37\n" * 300)
        result = self.run_plan("--json")
        self.assertEqual((result.returncode, result.stdout), (1, ""), result.stderr)
        self.assertIn("damaged", result.stderr)
        with open(self.database, "rb") as f:
            self.assertTrue(f.read().startswith(b"\x00\xff no database"), "left as it is")


if __name__ == "__main__":
    unittest.main()
