"""corvanta-courseware --notes: the student's notes of a course printed as
Markdown, lesson by lesson in the catalogue's order, with the checker's
exit statuses. The program reads the course's database and changes
nothing; a progress file of an earlier version is taken in first."""
import os
import shutil
import subprocess
import tempfile
import unittest

BIN = os.environ["COURSEWARE_BIN"]
SAMPLE = os.environ["COURSEWARE_SAMPLE_COURSE"]
APP_ID = os.environ["COURSEWARE_APP_ID"]


def progress_file_name(course):
    """The program's name for a course's file: FNV-1a of its real path."""
    h = 14695981039346656037
    for byte in os.path.realpath(course).encode():
        h = ((h ^ byte) * 1099511628211) % 2**64
    return f"course-{h:016x}.progress"


def escaped(text):
    return "".join(f"%{ord(c):02X}" if c in "% \t\r\n" else c for c in text)


class NotesTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="courseware-notes-")
        self.course = os.path.join(self.root, "Guitar course")
        shutil.copytree(SAMPLE, self.course)
        self.state = os.path.join(self.root, "state")
        self.folder = os.path.join(self.state, APP_ID)
        os.makedirs(self.folder)
        self.file = os.path.join(self.folder, progress_file_name(self.course))

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def run_notes(self, *args, cwd=None):
        env = dict(os.environ, XDG_STATE_HOME=self.state)
        env.pop("DISPLAY", None)  # it opens no window
        return subprocess.run([BIN, "--notes", *args], cwd=cwd or self.root, env=env,
                              capture_output=True, text=True, timeout=60)

    def write_progress(self, body):
        course = os.path.realpath(self.course)
        with open(self.file, "w", encoding="utf-8") as f:
            f.write(f"Corvanta Courseware progress 3\ncourse {escaped(course)}\n{body}end\n")

    def lesson(self, key, notes):
        line = f"lesson {key} 1 - 0 100 - - 0 0 1 0.5 0.5 -\n"
        return line + "".join(f"note {t} {escaped(text)}\n" for t, text in notes)

    def test_notes_print_as_markdown_in_lesson_order(self):
        # Written out of the catalogue's order: printed in it.
        self.write_progress(
            self.lesson("data/lesson05.htm", [(3723.5, "the *ring* finger [i]")])
            + self.lesson("data/lesson01.htm", [(5, "tune to A"), (83, "thumb \u05d0\u05d1 \U0001F3B8")])
            + self.lesson("data/lesson02.htm", []))
        before = open(self.file, encoding="utf-8").read()
        result = self.run_notes(self.course)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        # Taken into the database once, kept as it was under another name.
        with open(self.file + ".imported", encoding="utf-8") as f:
            self.assertEqual(f.read(), before)
        self.assertEqual(self.run_notes(self.course).stdout, result.stdout)
        self.assertEqual(
            result.stdout,
            "## Tuning Up\n\n"
            "- **0:05** tune to A\n"
            "- **1:23** thumb \u05d0\u05d1 \U0001F3B8\n"
            "\n"
            "## Fingerpicking \u00c9tude\n\n"
            "- **1:02:03** the \\*ring\\* finger \\[i\\]\n")

    def test_the_catalogue_may_be_named_and_the_working_folder_is_the_default(self):
        self.write_progress(self.lesson("data/lesson01.htm", [(5, "tune")]))
        for args, cwd in (((os.path.join(self.course, "data", "lessons.ini"),), None),
                          ((), self.course)):
            result = self.run_notes(*args, cwd=cwd)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn("- **0:05** tune\n", result.stdout)

    def test_a_course_without_notes_prints_nothing(self):
        result = self.run_notes(self.course)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        self.write_progress(self.lesson("data/lesson01.htm", []))
        result = self.run_notes(self.course)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))

    def test_no_course_is_a_usage_error(self):
        empty = os.path.join(self.root, "empty")
        os.makedirs(empty)
        for args in ((empty,), (os.path.join(self.root, "missing"),)):
            result = self.run_notes(*args)
            self.assertEqual(result.returncode, 2, result.stderr)
            self.assertEqual(result.stdout, "")
            self.assertTrue(result.stderr.startswith("corvanta-courseware: "), result.stderr)

    def test_a_damaged_progress_file_is_set_aside_and_told(self):
        with open(self.file, "w", encoding="utf-8") as f:
            f.write("Corvanta Courseware progress 3\ncourse /elsewhere\nlesson x\n")
        result = self.run_notes(self.course)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "")
        self.assertIn(f"The progress file {self.file} is damaged", result.stderr)
        self.assertIn(os.path.basename(self.file) + ".bad", os.listdir(self.folder))

    def test_a_damaged_database_is_an_error_and_is_left_as_it_is(self):
        database = self.file[:-len(".progress")] + ".sqlite"
        with open(database, "wb") as f:
            f.write(b"\x00\xff no database \x13\x37\n" * 300)
        result = self.run_notes(self.course)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, "")
        self.assertIn("is not read: it is damaged", result.stderr)
        self.assertEqual(os.listdir(self.folder), [os.path.basename(database)], "not set aside")


if __name__ == "__main__":
    unittest.main()
