import os
import subprocess
import unittest

from program import (DesktopApplications, Program, choose_lesson, copy_sample_course, press,
                     texts, wait_for, managed_window)

NOT_FOUND = ("The Word document could not be found.  "
             "The document may have been moved or deleted.")
WEBSITE = "http://www.corvanta.example"


def box_text(box):
    return " ".join(texts(box)).replace("\n", " ")


class Commands(unittest.TestCase):
    def start(self, course, desktop):
        program = Program(course, env=desktop.environ)
        self.addCleanup(program.kill)
        main = program.window("Corvanta Courseware")
        self.assertIsNotNone(main)
        self.assertTrue(wait_for(lambda: managed_window("Corvanta Courseware", program.process.pid)))
        return program, main

    def test_the_workbook_document_goes_to_the_word_processor(self):
        desktop = DesktopApplications()
        course = copy_sample_course()
        program, main = self.start(course, desktop)
        choose_lesson(main, "Open Chords")
        press(main, "Open Workbook In Word")
        self.assertEqual(desktop.recorded(), [[os.path.join(course, "workbook", "lesson02.odt")]])
        self.assertEqual(program.windows_shown(), ["Corvanta Courseware"], "no box")

    def test_a_document_named_with_shell_characters_arrives_whole(self):
        desktop = DesktopApplications()
        course = copy_sample_course()
        name = "-rf $(touch PWNED); it's `id` \"q\" & x.odt"
        os.rename(os.path.join(course, "workbook", "lesson01.odt"), os.path.join(course, "workbook", name))
        catalogue = os.path.join(course, "data", "lessons.ini")
        with open(catalogue, "rb") as f:
            text = f.read().replace(b"lesson01.odt", name.encode())
        with open(catalogue, "wb") as f:
            f.write(text)
        program, main = self.start(course, desktop)
        choose_lesson(main, "Tuning Up")
        press(main, "Open Workbook In Word")
        self.assertEqual(desktop.recorded(), [[os.path.join(course, "workbook", name)]])
        for folder in (course, desktop.home, os.getcwd()):
            self.assertFalse(os.path.exists(os.path.join(folder, "PWNED")), "nothing else ran")

    def test_a_document_deleted_after_start_up_is_reported(self):
        desktop = DesktopApplications()
        course = copy_sample_course()
        program, main = self.start(course, desktop)
        os.remove(os.path.join(course, "workbook", "lesson05.odt"))
        choose_lesson(main, "Fingerpicking \u00c9tude")
        press(main, "Open Workbook In Word")
        box = program.window("Error")
        self.assertIsNotNone(box)
        self.assertEqual(box_text(box), NOT_FOUND)
        press(box, "OK")
        self.assertEqual(desktop.recorded(timeout=1), [])

    def test_a_document_no_application_takes_is_reported_with_its_path(self):
        desktop = DesktopApplications(register=False)
        course = copy_sample_course()
        program, main = self.start(course, desktop)
        choose_lesson(main, "Strumming")
        press(main, "Open Workbook In Word")
        box = program.window("Error")
        self.assertIsNotNone(box)
        path = os.path.join(course, "workbook", "lesson03.odt")
        self.assertEqual(box_text(box), f'An error occurred trying to open "{path}"')
        press(box, "OK")

    def test_open_with_no_lesson_chosen_does_nothing(self):
        desktop = DesktopApplications()
        program, main = self.start(copy_sample_course(), desktop)
        press(main, "Open Workbook In Word")
        # The clicks are handled in order: once the website's link has come,
        # whatever the first click did has been done.
        press(main, "Visit Website")
        self.assertTrue(wait_for(lambda: desktop.recorded(timeout=0)))
        self.assertEqual(program.windows_shown(), ["Corvanta Courseware"])
        self.assertEqual(desktop.recorded(timeout=0), [[WEBSITE + "/?r=cw100"]],
                         "nothing but the website")

    def test_the_website_and_the_help_open_in_the_browser(self):
        desktop = DesktopApplications()
        program, main = self.start(copy_sample_course(), desktop)
        press(main, "Visit Website")
        self.assertTrue(wait_for(lambda: len(desktop.recorded(timeout=0)) == 1))
        press(main, "Online Help")
        self.assertTrue(wait_for(lambda: len(desktop.recorded(timeout=0)) == 2))
        self.assertEqual(desktop.recorded(), [[WEBSITE + "/?r=cw100"], [WEBSITE + "/help/?r=cw100"]])

    def test_without_a_browser_the_link_is_reported(self):
        desktop = DesktopApplications(register=False)
        program, main = self.start(copy_sample_course(), desktop)
        press(main, "Online Help")
        box = program.window("Error")
        self.assertIsNotNone(box)
        self.assertEqual(box_text(box), f'An error occurred trying to open "{WEBSITE}/help/?r=cw100"')
        press(box, "OK")

    def test_the_about_box_shows_five_lines(self):
        program, main = self.start(copy_sample_course(), DesktopApplications())
        press(main, "About")
        box = program.window("About the Corvanta Courseware")
        self.assertIsNotNone(box)
        lines = " ".join(texts(box)).split("\n")
        self.assertEqual(len(lines), 5, lines)
        self.assertEqual(lines[:2], ["Corvanta Courseware Version 1.0", ""])
        self.assertNotIn("\r", " ".join(lines))
        press(box, "OK")
        self.assertTrue(wait_for(lambda: program.windows_shown() == ["Corvanta Courseware"]))

    def test_exit_with_the_workbook_shown_ends_the_program(self):
        program, main = self.start(copy_sample_course(), DesktopApplications())
        press(main, "Show Workbook Window")
        self.assertIsNotNone(program.window("Workbook"))
        press(main, "Exit")
        self.assertEqual(program.wait(), 0)


if __name__ == "__main__":
    unittest.main()
