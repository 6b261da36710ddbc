"""Practising with the real program over runs: the course's database it
keeps, what it does with a damaged one or a folder it cannot write, the end of the
desktop session in the middle of a video, --no-progress, and the watched
mark as a screen reader hears it. The course has a forty-second video made
by the tests' set-up."""
import os
import signal
import subprocess
import tempfile
import time
import unittest

import pyatspi

from program import (copy_course, descendants, play_lesson, read_rows, start_in_course,
                     wait_for, state_file_name as progress_file_name)

PRACTICE_COURSE = os.environ["COURSEWARE_PRACTICE_COURSE"]
APP_ID = os.environ["COURSEWARE_APP_ID"]
MAIN = "Corvanta Courseware"
LONG_TAKE = "The Long Take"
TAKE_KEY = "data/take.htm"


def read_fields(path, key=TAKE_KEY):
    """The lesson's row in the course's database, or None."""
    rows = read_rows(path, "SELECT * FROM lessons WHERE lesson = ?", (key,))
    return rows[0] if rows else None


def read_lesson(path, key=TAKE_KEY):
    """(position, watched) of a lesson in the course's database; None when
    it has no such lesson."""
    row = read_fields(path, key)
    return (row["position"], row["watched"] == 1) if row else None


def course_files(database):
    """The files beside the course's database."""
    return sorted(os.listdir(os.path.dirname(database)))


def lesson_cell(window, title):
    for cell in descendants(descendants(window, "table")[0], "table cell"):
        if cell.name == title:
            return cell
    return None


def description(window, title):
    cell = lesson_cell(window, title)
    return cell.description if cell is not None else None


def recordings():
    """How many programs the desktop's sound server records for."""
    out = subprocess.run(["pactl", "list", "short", "source-outputs"], capture_output=True,
                         text=True).stdout
    return sum(1 for line in out.splitlines() if "protocol-native" in line)


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def mark_watched(main):
    """Presses w once, the moment the lesson's page shows: a key that comes
    before the program has heard of the page's video waits for it."""
    key("w")
    return wait_for(lambda: description(main, LONG_TAKE) == "watched", timeout=30)


class Practice(unittest.TestCase):
    def setUp(self):
        self.course = copy_course(PRACTICE_COURSE, prefix="courseware-practice-")
        self.state = tempfile.mkdtemp(prefix="courseware-practice-state-")
        self.file = os.path.join(self.state, APP_ID, progress_file_name(self.course))

    def start(self, *args, state=None):
        return start_in_course(self, self.course, state or self.state, *args)

    def play_long_take(self, main):
        play_lesson(self, main, LONG_TAKE)

    def end_session(self, program, how=signal.SIGTERM):
        program.process.send_signal(how)
        self.assertEqual(program.wait(), 0)

    def test_the_session_ends_mid_video_and_the_file_is_whole_and_current(self):
        self.ends_mid_video(signal.SIGTERM)

    def test_ctrl_c_in_the_terminal_saves_as_the_session_end_does(self):
        self.ends_mid_video(signal.SIGINT)

    def ends_mid_video(self, how):
        program, main = self.start()
        self.play_long_take(main)
        # Saved while it plays: five seconds apart, or up to 30 s on a machine
        # so busy that a save takes long (the pace spaces them out).
        first = wait_for(lambda: read_lesson(self.file), timeout=70)
        self.assertIsNotNone(first, "no progress saved while the video played")
        second = wait_for(lambda: (lambda now: now if now and now[0] > first[0] else None)(
            read_lesson(self.file)), timeout=70)
        self.assertIsNotNone(second, "the progress was saved only once while the video played")
        time.sleep(1.5)  # the video plays on past the last periodic save
        self.end_session(program, how)
        last = read_lesson(self.file)
        self.assertIsNotNone(last, "the file is not whole after the session's end")
        self.assertGreater(last[0], second[0])
        self.assertEqual(program.errors(), [])
        self.assertEqual(course_files(self.file), [os.path.basename(self.file)],
                         "a temporary file was left behind")

    def test_a_change_made_while_the_video_stands_is_saved_soon(self):
        program, main = self.start()
        self.play_long_take(main)
        key("k")
        self.assertTrue(wait_for(lambda: read_lesson(self.file) is not None, timeout=30))
        before = read_fields(self.file)
        key("p")  # a pause before each repeat, chosen while the video stands
        changed = wait_for(lambda: (lambda f: f if f and f["pause"] == 1 else None)(
            read_fields(self.file)), timeout=30)
        self.assertIsNotNone(changed, f"not saved while the video stood: {before}")
        self.assertTrue(program.process.poll() is None, "saved only at the end")
        self.end_session(program)

    def test_the_watched_mark_is_heard_and_kept_for_the_next_run(self):
        program, main = self.start()
        self.assertEqual(description(main, LONG_TAKE), "")
        self.play_long_take(main)
        self.assertTrue(mark_watched(main))
        self.assertEqual(description(main, "Reading Tab"), "")
        program.close_window(MAIN)
        self.assertEqual(program.wait(), 0)
        self.assertEqual(read_lesson(self.file)[1], True)

        program, main = self.start()
        self.assertTrue(wait_for(lambda: description(main, LONG_TAKE) == "watched"))
        # Nothing is chosen at the start, as ever.
        self.assertFalse(lesson_cell(main, LONG_TAKE).getState().contains(pyatspi.STATE_SELECTED))

    def watched_in_a_run(self):
        """A run in which the long take is marked watched: the database's
        bytes after it."""
        program, main = self.start()
        self.play_long_take(main)
        self.assertTrue(mark_watched(main))
        program.close_window(MAIN)
        self.assertEqual(program.wait(), 0)
        with open(self.file, "rb") as f:
            return f.read()

    def test_damaged_files_are_set_aside_with_one_line_and_progress_starts_afresh(self):
        # A whole database of the course, to be damaged.
        whole = self.watched_in_a_run().decode("latin-1")
        cases = {"truncated": whole[:len(whole) // 2 + 100],
                 "overwritten": whole[:100] + "\x5a" * 4000 + whole[4100:],
                 "corrupt": "\x00\xff binary \x13\x37 noise\n" * 20,
                 "foreign": "[Settings]\nvolume=7\n"}
        for name, text in cases.items():
            with self.subTest(name):
                os.makedirs(os.path.dirname(self.file), exist_ok=True)
                for leftover in os.listdir(os.path.dirname(self.file)):
                    os.remove(os.path.join(os.path.dirname(self.file), leftover))
                with open(self.file, "w", encoding="latin-1", newline="") as f:
                    f.write(text)
                program, main = self.start()
                self.assertTrue(wait_for(lambda: len(program.errors()) == 1), program.errors())
                self.assertIn("is damaged", program.errors()[0])
                with open(self.file + ".bad", encoding="latin-1", newline="") as f:
                    self.assertEqual(f.read(), text)
                self.assertEqual(program.windows_shown(), [MAIN], "a box was shown")
                self.assertEqual(description(main, LONG_TAKE), "")
                program.close_window(MAIN)
                self.assertEqual(program.wait(), 0)
                self.assertEqual(len(program.errors()), 1, program.errors())

    def test_a_state_folder_it_cannot_write_costs_one_line_and_nothing_else(self):
        # A file where the program's folder would be: no folder can be made
        # there (unlike a read-only mode, which root would pass by).
        with open(os.path.join(self.state, APP_ID), "w") as f:
            f.write("in the way\n")
        program, main = self.start()
        self.play_long_take(main)
        key("bracketright")
        key("h")
        # A line for the progress, and one for the practice log once there
        # is practice to log; no more however often they are written.
        self.assertTrue(wait_for(lambda: len(program.errors()) == 1, timeout=30), program.errors())
        self.assertIn("Progress is kept only until the program ends", program.errors()[0])
        self.assertIn(os.path.join(self.state, APP_ID), program.errors()[0])
        self.assertEqual(program.windows_shown(), [MAIN], "a box was shown")
        self.end_session(program)
        self.assertEqual(len(program.errors()), 1, program.errors())

    def test_no_progress_reads_and_writes_nothing(self):
        before = self.watched_in_a_run()

        program, main = self.start("--no-progress")
        self.play_long_take(main)
        self.assertEqual(description(main, LONG_TAKE), "",
                         "the watched mark of the file was read")
        self.assertTrue(mark_watched(main), "the keys work all the same")
        key("bracketleft")
        # A take: nothing is kept, so nothing is recorded, and the
        # microphone stays closed.
        key("r")
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            self.assertEqual(recordings(), 0, "the microphone was opened")
            time.sleep(0.1)
        self.end_session(program)
        with open(self.file, "rb") as f:
            self.assertEqual(f.read(), before, "nothing written, no practice logged either")
        self.assertEqual(course_files(self.file), [os.path.basename(self.file)])


if __name__ == "__main__":
    unittest.main()
