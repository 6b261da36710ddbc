import subprocess
import unittest

from program import (Desktop, Program, copy_sample_course, window_geometry, press, wait_for,
                     managed_window, window_state, x_window)


class WorkbookWindow(unittest.TestCase):
    def start_with_workbook_shown(self, program, display=None):
        main = program.window("Corvanta Courseware")
        self.assertIsNotNone(main)
        self.assertTrue(wait_for(lambda: window_geometry("Corvanta Courseware", display)))
        press(main, "Show Workbook Window", display)
        self.assertIsNotNone(program.window("Workbook"))
        return main

    def test_closing_the_main_window_with_the_workbook_shown_ends_the_program(self):
        with Program(copy_sample_course()) as program:
            self.start_with_workbook_shown(program)
            self.assertTrue(wait_for(lambda: managed_window("Workbook", program.process.pid)))
            program.close_window("Corvanta Courseware")
            self.assertEqual(program.wait(), 0)

    def test_minimising_the_main_window_takes_the_workbook_window_with_it(self):
        with Program(copy_sample_course()) as program:
            self.start_with_workbook_shown(program)
            self.assertTrue(wait_for(lambda: managed_window("Workbook", program.process.pid)))
            subprocess.run(["xdotool", "windowminimize", x_window("Corvanta Courseware")], check=True)
            self.assertTrue(wait_for(lambda: window_state("Workbook") == "Iconic"))
            self.assertEqual(window_state("Corvanta Courseware"), "Iconic")
            subprocess.run(["wmctrl", "-i", "-a", x_window("Corvanta Courseware")], check=True)
            self.assertTrue(wait_for(lambda: window_state("Workbook") == "Normal"))
            self.assertEqual(window_state("Corvanta Courseware"), "Normal")

    def test_on_a_screen_narrower_than_the_window_nothing_is_clamped(self):
        desktop = Desktop(400, 700)
        try:
            with Program(copy_sample_course(), env=desktop.env()) as program:
                self.start_with_workbook_shown(program, desktop.display)
                main = wait_for(lambda: window_geometry("Corvanta Courseware", desktop.display))

                def placed():
                    g = window_geometry("Workbook", desktop.display)
                    return g if g and g[0] + g[2] + 1 == 400 else None
                workbook = wait_for(placed)
                self.assertIsNotNone(workbook, window_geometry("Workbook", desktop.display))
                # Client areas inside a one-pixel border: the frame's left
                # edge is at 400 - 442.
                self.assertEqual(workbook[0] - 1, 400 - 442)
                self.assertEqual(workbook[1], main[1])
        finally:
            desktop.close()

if __name__ == "__main__":
    unittest.main()
