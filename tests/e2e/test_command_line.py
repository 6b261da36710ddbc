"""Starting on a course: the course argument, --ask with the desktop's folder
chooser, and the options that show no window."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import pyatspi

from program import (PROGRAM, SAMPLE_COURSE, Program, copy_sample_course, descendants,
                     lesson_cells, press, showing, texts, wait_for, x_window)

LESSONS = ["Tuning Up", "Open Chords", "Strumming", "Your First Song", "Fingerpicking \u00c9tude"]
CHOOSER = "Choose the folder of your guitar course"


def run(args, env=None, cwd=None, timeout=30):
    return subprocess.run([PROGRAM, *args], capture_output=True, text=True, env=env, cwd=cwd,
                          timeout=timeout)


def without_desktop():
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


class Options(unittest.TestCase):
    def test_help_and_version_need_no_desktop(self):
        for option, expected in (("--help", "Usage: corvanta-courseware [OPTIONS] [COURSE]"),
                                 ("--version", "Corvanta Courseware 1.0.0.4")):
            with self.subTest(option):
                done = run([option], env=without_desktop())
                self.assertEqual(done.returncode, 0)
                self.assertTrue(done.stdout.startswith(expected), done.stdout)
                self.assertEqual(done.stderr, "")

    def test_keys_prints_the_keys_file_before_the_table(self):
        config = tempfile.mkdtemp(prefix="courseware-keys-")
        self.addCleanup(shutil.rmtree, config)
        env = dict(without_desktop(), XDG_CONFIG_HOME=config)
        done = run(["--keys"], env=env)
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        table = done.stdout
        self.assertTrue(table.startswith(
            "The program's keys (a keys file names an action as here):\n"), table)
        self.assertIn("\n  k Space     playPause        play or pause\n", table)
        folder = os.path.join(config, "example.corvanta.Courseware")
        os.makedirs(folder)
        keys = os.path.join(folder, "keys.conf")
        with open(keys, "w", encoding="utf-8") as f:
            f.write("# two pedals\nPageDown playPause\nhold:PageDown nextChapter\n"
                    "PgDn loop\nPageUp jump\n")
        done = run(["--keys"], env=env)
        self.assertEqual(done.returncode, 0)
        yours = ("Your keys (keys.conf):\n"
                 "  PageDown       playPause        play or pause\n"
                 "  hold PageDown  nextChapter      the start of the next chapter\n\n")
        self.assertTrue(done.stdout.startswith(yours), done.stdout)
        # Then the table, its columns as wide as the file's keys need.
        self.assertEqual(done.stdout[len(yours):].split(), table.split())
        self.assertEqual(done.stderr.splitlines(), [
            f"corvanta-courseware: {keys}:4: \"PgDn\" is no key the program knows",
            f"corvanta-courseware: {keys}:5: \"jump\" is no action of the key table (--keys "
            "names them)"])

    def test_unknown_options_print_a_line_of_usage_and_show_no_window(self):
        for args in (["--bogus"], ["-x"], ["one", "two"]):
            with self.subTest(args):
                done = run(args)
                self.assertEqual(done.returncode, 2)
                lines = done.stderr.splitlines()
                self.assertEqual(len(lines), 3, done.stderr)
                self.assertTrue(lines[0].startswith("corvanta-courseware: "), lines[0])
                self.assertEqual(lines[1], "Usage: corvanta-courseware [OPTIONS] [COURSE]")
                self.assertIn("--help", lines[2])
                self.assertEqual(done.stdout, "")


class CourseArgument(unittest.TestCase):
    def start(self, args, cwd):
        program = Program(cwd, args=args)
        self.addCleanup(program.kill)
        return program

    def test_a_folder_or_its_catalogue_opens_the_course(self):
        course = copy_sample_course()
        elsewhere = tempfile.mkdtemp(prefix="courseware-elsewhere-")
        for args in ([course], [os.path.join(course, "data", "lessons.ini")],
                     ["--ask", os.path.join(course, "DATA", "Lessons.INI")]):
            with self.subTest(args):
                program = self.start(args, elsewhere)
                main = program.window("Corvanta Courseware")
                self.assertIsNotNone(main)
                self.assertEqual([n for n, _ in wait_for(lambda: lesson_cells(main))], LESSONS)
                program.close_window("Corvanta Courseware")
                self.assertEqual(program.wait(), 0)

    def test_a_relative_path_with_blanks_and_accents(self):
        parent = tempfile.mkdtemp(prefix="courseware-")
        shutil.copytree(SAMPLE_COURSE, os.path.join(parent, "Cours de guitare \u00e9l\u00e8ve"))
        program = self.start(["./Cours de guitare \u00e9l\u00e8ve"], parent)
        main = program.window("Corvanta Courseware")
        self.assertIsNotNone(main)
        self.assertEqual([n for n, _ in wait_for(lambda: lesson_cells(main))], LESSONS)

    def test_a_course_that_is_none_is_refused_with_exit_code_2(self):
        folder = tempfile.mkdtemp(prefix="courseware-")
        with open(os.path.join(folder, "notes.txt"), "w") as f:
            f.write("not a course")
        for arg, message in (
                ("missing", 'The course folder "missing" does not exist.'),
                ("notes.txt", '"notes.txt" is neither a course folder nor a course\'s '
                              'data/lessons.ini file.')):
            with self.subTest(arg):
                process = subprocess.Popen([PROGRAM, arg], cwd=folder, stdout=subprocess.PIPE,
                                           stderr=subprocess.PIPE, text=True)
                program = Program.attach(process)
                box = program.window("Error")
                self.assertIsNotNone(box)
                self.assertEqual(" ".join(texts(box)).replace("\n", " "), message)
                self.assertEqual(program.windows_shown(), ["Error"])
                press(box, "OK")
                _, stderr = process.communicate(timeout=30)
                self.assertEqual(process.returncode, 2)
                self.assertEqual(stderr.strip(), "corvanta-courseware: " + message)

    def test_x11_is_preferred_to_a_wayland_display(self):
        env = dict(os.environ, WAYLAND_DISPLAY="wayland-nowhere")
        program = Program(copy_sample_course(), env=env)
        self.addCleanup(program.kill)
        self.assertIsNotNone(program.window("Corvanta Courseware"))
        self.assertTrue(wait_for(lambda: x_window("Corvanta Courseware")), "an X11 window")


def refusals(program):
    """The program's message boxes on the screen."""
    app = program.application()
    return [] if app is None else [w for w in descendants(app, "alert") if showing(w)]


class Ask(unittest.TestCase):
    def chooser(self, program):
        # The refusal box above the chooser carries the chooser's title too.
        return program.window(CHOOSER, not_role="alert")

    def typed(self, program):
        """What the chooser's location field holds."""
        window = self.chooser(program)
        for field in [] if window is None else descendants(window, "text"):
            if showing(field):
                try:
                    return field.queryText().getText(0, -1)
                except Exception:
                    continue
        return None

    def choose(self, program, folder):
        """Goes to the folder as a user would (typing its path), then Open.
        The field completes what is typed as it comes, and on a busy machine
        its completion may land in the middle of the typing: the path is
        typed again until the field holds it."""
        window = wait_for(lambda: x_window(CHOOSER))
        path = folder.rstrip("/") + "/"
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+l"], check=True)
        time.sleep(0.3)
        for _ in range(3):
            subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+a"], check=True)
            subprocess.run(["xdotool", "type", "--delay", "5", path], check=True)
            # (A completion offered after it is selected: Delete takes it away.)
            if wait_for(lambda: (self.typed(program) or "").startswith(path), timeout=5):
                if self.typed(program) != path:
                    subprocess.run(["xdotool", "key", "--clearmodifiers", "Delete"], check=True)
                if wait_for(lambda: self.typed(program) == path, timeout=5):
                    break
        self.assertEqual(self.typed(program), path, "the path typed into the chooser")
        subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], check=True)

        def answered():
            app = program.application()
            return app is not None and (refusals(program) or
                                        "Corvanta Courseware" in program.windows_shown())
        # Return takes the typed folder; where it only went into it, Open does.
        if not wait_for(answered, timeout=3):
            press(self.chooser(program), "Open")

    def test_a_folder_without_a_course_is_refused_and_the_course_is_chosen(self):
        empty = tempfile.mkdtemp(prefix="courseware-empty-")
        course = copy_sample_course()
        program = Program(empty, args=["--ask"])
        self.addCleanup(program.kill)
        self.assertIsNotNone(self.chooser(program), "the chooser asks for the course")
        self.choose(program, empty)
        alert = wait_for(lambda: refusals(program))
        self.assertTrue(alert, "the folder is refused with a reason")
        self.assertIn("This folder holds no course", " ".join(texts(alert[0])))
        # Its button, where it is: a key would go wherever the focus is, on a
        # busy machine not yet the box.
        press(alert[0], "OK")
        # A box closed may stay in the tree a while on a busy machine, and
        # would be taken for the answer to the next choice.
        self.assertTrue(wait_for(lambda: not refusals(program)), "the box closes")
        self.assertIsNotNone(self.chooser(program), "the chooser stays")
        self.choose(program, course)
        main = program.window("Corvanta Courseware", timeout=60)
        self.assertIsNotNone(main)
        self.assertEqual([n for n, _ in wait_for(lambda: lesson_cells(main))], LESSONS)

    def test_cancel_ends_the_program_quietly(self):
        program = Program(tempfile.mkdtemp(prefix="courseware-empty-"), args=["--ask"])
        self.addCleanup(program.kill)
        self.assertIsNotNone(self.chooser(program))
        window = wait_for(lambda: x_window(CHOOSER))
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], check=True)
        self.assertEqual(program.wait(), 0)

    def test_without_ask_no_chooser_appears(self):
        program = Program(tempfile.mkdtemp(prefix="courseware-empty-"))
        self.addCleanup(program.kill)
        box = program.window("Error")
        self.assertIsNotNone(box, "the missing-catalogue box, as ever")
        self.assertEqual(program.windows_shown(), ["Error"])
        press(box, "OK")
        self.assertEqual(program.wait(), 0)


if __name__ == "__main__":
    unittest.main()
