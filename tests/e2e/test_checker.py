"""corvanta-courseware-check as a publisher runs it: on the sample course, on
a broken course, with its options and exit codes, piped and on a terminal."""
import json
import os
import pty
import shutil
import subprocess
import tempfile
import unittest

CHECK = os.environ["COURSEWARE_CHECK_BIN"]
SAMPLE = os.environ["COURSEWARE_SAMPLE_COURSE"]


def run(*args, cwd=None):
    return subprocess.run([CHECK, *args], capture_output=True, text=True, cwd=cwd, timeout=60)


def write(root, rel, content):
    path = os.path.join(root, *rel.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(content if isinstance(content, bytes) else content.encode())


class Checker(unittest.TestCase):
    def setUp(self):
        self.course = tempfile.mkdtemp(prefix="courseware-check-")
        self.addCleanup(shutil.rmtree, self.course, ignore_errors=True)
        for page in ("data/welcome.htm", "data/buy.htm", "workbook/welcome.htm",
                     "workbook/nopage.htm", "data/l1.htm", "workbook/l1.htm"):
            write(self.course, page, "<p>page</p>")

    def catalogue(self, text):
        write(self.course, "data/lessons.ini", text.replace("\n", "\r\n"))

    def test_the_sample_course_checks_clean(self):
        done = run(SAMPLE)
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertEqual(done.stdout.splitlines()[-1],
                         "5 lessons, 13 pages: 0 errors, 0 warnings, 3 notes")
        self.assertNotIn("\x1b[", done.stdout, "no colour in a pipe")
        self.assertEqual(run(cwd=SAMPLE).stdout, done.stdout, "the working directory by default")

    def test_a_broken_course_fails_and_says_why_in_json(self):
        self.catalogue("[lessons]\ncount=2\n[l1]\ntitle=One\nvsorce=.\\data\\l1.htm\n"
                       "hsource=.\\workbook\\L1.htm\n")
        done = run("--json", os.path.join(self.course, "DATA", "Lessons.INI"))
        self.assertEqual(done.returncode, 1, done.stdout)
        report = json.loads(done.stdout)
        self.assertEqual(report["schema"], 1)
        kinds = [(f["severity"], f["kind"], f["lesson"]) for f in report["findings"]]
        self.assertIn(("warning", "key-misspelt", 1), kinds)
        self.assertIn(("warning", "path-none", 1), kinds)
        self.assertIn(("warning", "path-case", 1), kinds)
        self.assertIn(("error", "lesson-section-missing", 2), kinds)
        self.assertEqual(set(report["findings"][0]),
                         {"severity", "kind", "lesson", "section", "key", "path", "line",
                          "message"})
        self.assertEqual(report["summary"]["errors"],
                         sum(f["severity"] == "error" for f in report["findings"]))

    def test_strict_makes_warnings_fail(self):
        self.catalogue("[lessons]\ncount=1\n[l1]\ntitle=One\nvsource=.\\data\\l1.htm\n"
                       "hsource=.\\workbook\\l1.htm\nwsource=.\\workbook\\l1.odt\n"
                       "title=Again\n")
        write(self.course, "workbook/l1.odt", "PK")
        self.assertEqual(run(self.course).returncode, 0)
        self.assertEqual(run("--strict", self.course).returncode, 1)

    def test_usage_and_unreadable_courses_give_2(self):
        empty = tempfile.mkdtemp(prefix="courseware-check-empty-")
        self.addCleanup(shutil.rmtree, empty, ignore_errors=True)
        no_catalogue = run(empty)
        self.assertEqual(no_catalogue.returncode, 2)
        self.assertIn("catalogue-missing", no_catalogue.stdout)
        self.assertEqual(run(os.path.join(empty, "nowhere")).returncode, 2)
        for args in (["--colour"], [SAMPLE, SAMPLE]):
            done = run(*args)
            self.assertEqual(done.returncode, 2, args)
            self.assertIn("Usage:", done.stderr)
        self.assertEqual(run("--help").returncode, 0)
        version = run("--version")
        self.assertEqual(version.returncode, 0)
        self.assertRegex(version.stdout, r"^corvanta-courseware-check \d+\.\d+")

    def test_colour_on_a_terminal_only(self):
        main, child = pty.openpty()
        env = dict(os.environ, TERM="xterm")
        env.pop("NO_COLOR", None)
        process = subprocess.Popen([CHECK, SAMPLE], stdout=child, stderr=child, env=env)
        os.close(child)
        output = b""
        while True:
            try:
                chunk = os.read(main, 4096)
            except OSError:
                break
            if not chunk:
                break
            output += chunk
        process.wait(timeout=60)
        os.close(main)
        self.assertIn(b"\x1b[", output)


if __name__ == "__main__":
    unittest.main()
