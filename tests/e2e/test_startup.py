import os
import subprocess
import tempfile
import unittest

from program import (Program, copy_sample_course, lesson_cells, press, texts,
                     wait_for, managed_window)

MISSING_CATALOGUE = ("Unable to find Corvanta Courseware configuration file.  "
                     "Please re-install Courseware or contact support.")


def catches_sigterm(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("SigCgt:"):
                return bool(int(line.split()[1], 16) & (1 << (15 - 1)))
    return False


def without_web_engine():
    """The environment of a machine whose WebKitGTK will not load: a file of
    the library's name that is no library stands first in the loader's
    path."""
    libraries = tempfile.mkdtemp(prefix="courseware-no-webkit-")
    with open(os.path.join(libraries, os.environ["COURSEWARE_WEBKIT_SONAME"]), "w") as f:
        f.write("not a library\n")
    return dict(os.environ, LD_LIBRARY_PATH=libraries)


class StartUp(unittest.TestCase):
    def test_missing_catalogue_is_reported_then_the_program_ends(self):
        for variant in ("missing", "folder"):
            with self.subTest(variant), tempfile.TemporaryDirectory() as course:
                os.mkdir(os.path.join(course, "data"))
                if variant == "folder":
                    os.mkdir(os.path.join(course, "data", "lessons.ini"))
                with Program(course) as program:
                    box = program.window("Error")
                    self.assertIsNotNone(box, "the error box is shown")
                    self.assertEqual(" ".join(texts(box)).replace("\n", " "), MISSING_CATALOGUE)
                    self.assertEqual(program.windows_shown(), ["Error"],
                                     "no other window of the program is on screen")
                    press(box, "OK")
                    # Nothing further is asked: the program ends by itself.
                    self.assertEqual(program.wait(), 0)

    def test_a_catalogue_that_is_no_file_is_a_missing_catalogue(self):
        for variant in ("named pipe", "link to a device"):
            with self.subTest(variant), tempfile.TemporaryDirectory() as course:
                os.mkdir(os.path.join(course, "data"))
                catalogue = os.path.join(course, "data", "lessons.ini")
                if variant == "named pipe":
                    os.mkfifo(catalogue)  # nobody ever writes to it
                else:
                    os.symlink("/dev/zero", catalogue)
                with Program(course) as program:
                    box = program.window("Error")
                    self.assertIsNotNone(box, "the error box is shown")
                    self.assertEqual(" ".join(texts(box)).replace("\n", " "), MISSING_CATALOGUE)
                    press(box, "OK")
                    self.assertEqual(program.wait(), 0)

    def test_a_catalogue_far_larger_than_any_course_gives_no_lessons(self):
        course = copy_sample_course()
        # The sample course's lessons, then zeros up to 65 MiB.
        with open(os.path.join(course, "data", "lessons.ini"), "r+b") as f:
            f.truncate(65 << 20)
        with Program(course) as program:
            main = program.window("Corvanta Courseware")
            self.assertIsNotNone(main)
            self.assertEqual(lesson_cells(main), [])
            self.assertEqual(program.windows_shown(), ["Corvanta Courseware"], "no box")
            program.close_window("Corvanta Courseware")
            self.assertEqual(program.wait(), 0)

    def test_the_end_of_the_session_while_the_missing_catalogue_box_is_up(self):
        for signal in ("TERM", "HUP"):
            with self.subTest(signal), tempfile.TemporaryDirectory() as course:
                with Program(course) as program:
                    self.assertIsNotNone(program.window("Error"))
                    subprocess.run(["kill", f"-{signal}", str(program.process.pid)], check=True)
                    self.assertEqual(program.wait(), 0)

    def test_the_end_of_the_session_while_a_long_catalogue_loads(self):
        course = copy_sample_course()
        catalogue = os.path.join(course, "data", "lessons.ini")
        with open(catalogue, "rb") as f:
            text = f.read().replace(b"count=5", b"count=2147483647")
        with open(catalogue, "wb") as f:
            f.write(text)
        with Program(course) as program:
            # As soon as the program's main runs (it then catches the
            # signal), well before its window shows.
            self.assertTrue(wait_for(lambda: catches_sigterm(program.process.pid)))
            subprocess.run(["kill", "-TERM", str(program.process.pid)], check=True)
            self.assertEqual(program.wait(), 0)

    def test_the_end_of_the_session_while_a_box_is_open(self):
        with Program(copy_sample_course()) as program:
            main = program.window("Corvanta Courseware")
            self.assertIsNotNone(main)
            press(main, "About")
            self.assertIsNotNone(program.window("About the Corvanta Courseware"))
            subprocess.run(["kill", "-TERM", str(program.process.pid)], check=True)
            self.assertEqual(program.wait(), 0)

    def test_a_normal_start_closed_through_the_window_manager(self):
        course = copy_sample_course()
        with Program(course) as program:
            main = program.window("Corvanta Courseware")
            self.assertIsNotNone(main)
            self.assertEqual(program.windows_shown(), ["Corvanta Courseware"],
                             "the workbook window starts hidden")
            program.close_window("Corvanta Courseware")
            self.assertEqual(program.wait(), 0)

    def test_the_end_of_the_session_ends_the_program(self):
        for signal in ("TERM", "HUP", "INT"):
            with self.subTest(signal), Program(copy_sample_course()) as program:
                self.assertIsNotNone(program.window("Corvanta Courseware"))
                subprocess.run(["kill", f"-{signal}", str(program.process.pid)], check=True)
                self.assertEqual(program.wait(), 0)

    def test_without_a_web_engine_start_up_fails_once_the_window_is_seen(self):
        with Program(copy_sample_course(), env=without_web_engine()) as program:
            box = program.window("Application Error")
            self.assertIsNotNone(box)
            text = " ".join(texts(box))
            self.assertIn("No web engine is available to show the course pages", text)
            self.assertIn(os.environ["COURSEWARE_WEBKIT_SONAME"], text,
                          "the loader's own words follow")
            self.assertEqual(sorted(program.windows_shown()),
                             ["Application Error", "Corvanta Courseware"])
            press(box, "OK")
            # A second box (one for each page view) would keep it running.
            self.assertEqual(program.wait(), 1)

    def test_without_a_web_engine_or_a_catalogue_start_up_fails_at_once(self):
        # The window cannot be built, as with no engine at all, and the
        # catalogue is never asked for: the box of a failed start-up, then
        # exit code 1, and no other box or window.
        with Program(tempfile.mkdtemp(prefix="courseware-nothing-"),
                     env=without_web_engine()) as program:
            box = program.window("Application Error")
            self.assertIsNotNone(box)
            self.assertIn("No web engine is available to show the course pages",
                          " ".join(texts(box)))
            self.assertEqual(program.windows_shown(), ["Application Error"])
            press(box, "OK")
            self.assertEqual(program.wait(), 1)

    def test_a_screen_reader_reads_the_lessons(self):
        course = copy_sample_course()
        with Program(course) as program:
            main = program.window("Corvanta Courseware")
            cells = wait_for(lambda: lesson_cells(main))
            self.assertEqual([name for name, _ in cells],
                             ["Tuning Up", "Open Chords", "Strumming", "Your First Song",
                              "Fingerpicking \u00c9tude"])
            self.assertFalse(any(selected for _, selected in cells), "no lesson is chosen yet")


if __name__ == "__main__":
    unittest.main()
