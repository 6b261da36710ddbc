"""The program as a keyboard user and a screen reader meet it: access keys,
names, and the focus, with real key presses read back over AT-SPI."""
import subprocess
import time
import unittest

import pyatspi

from program import Program, copy_sample_course, descendants, wait_for, x_window

CAPTIONS = ["About", "Visit Website", "Online Help", "Exit", "Show Workbook Window",
            "Hide Workbook Window", "Open Workbook In Word"]


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def focused(window):
    """(role, name) of the one control of the window that has the focus."""
    for node in descendants(window):
        try:
            if node.getState().contains(pyatspi.STATE_FOCUSED) and node.getRoleName() in (
                    "push button", "table", "document web", "scroll pane"):
                return node.getRoleName(), node.name
        except Exception:
            continue
    return None


class Keyboard(unittest.TestCase):
    def setUp(self):
        self.program = Program(copy_sample_course())
        self.addCleanup(self.program.kill)
        self.main = self.program.window("Corvanta Courseware")
        self.assertIsNotNone(self.main)
        window = wait_for(lambda: x_window("Corvanta Courseware"))
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
        self.assertTrue(wait_for(lambda: focused(self.main) == ("table", "Lessons")))

    def test_screen_readers_read_the_captions_the_list_and_the_banner_by_name(self):
        names = [b.name for b in descendants(self.main, "push button")]
        self.assertEqual(names, CAPTIONS)
        self.assertEqual([t.name for t in descendants(self.main, "table")], ["Lessons"])
        label = [lab for lab in descendants(self.main, "label") if lab.name == "Lessons"][0]
        relations = [r.getRelationType() for r in label.getRelationSet()]
        self.assertIn(pyatspi.RELATION_LABEL_FOR, relations)
        self.assertEqual([i.name for i in descendants(self.main, "icon")],
                         ["Corvanta Courseware logo"])

    def after(self, keys, expected):
        key(keys)
        self.assertTrue(wait_for(lambda: focused(self.main) == expected, timeout=10),
                        f"after {keys}: {focused(self.main)}, not {expected}")

    def activate_main(self):
        subprocess.run(["xdotool", "windowactivate", "--sync", x_window("Corvanta Courseware")],
                       check=True)

    def test_access_keys(self):
        key("alt+a")
        self.assertIsNotNone(self.program.window("About the Corvanta Courseware"),
                             "Alt+A is About")
        key("Return")
        self.assertTrue(wait_for(lambda: self.program.windows_shown() == ["Corvanta Courseware"]))
        self.after("Tab", ("push button", "About"))
        self.after("alt+l", ("table", "Lessons"))
        key("alt+s")
        self.assertIsNotNone(self.program.window("Workbook"), "Alt+S shows the workbook window")
        self.activate_main()
        self.assertTrue(wait_for(lambda: focused(self.main) == ("table", "Lessons")),
                        "the focus stays where it was")
        key("alt+d")
        self.assertTrue(wait_for(lambda: self.program.windows_shown() == ["Corvanta Courseware"]),
                        "Alt+D hides it")

    def test_the_focus_goes_to_the_button_that_takes_the_place_of_the_hidden_one(self):
        for name in ("About", "Visit Website", "Online Help", "Exit"):
            self.after("Tab", ("push button", name))
        key("Tab")
        self.after("Tab", ("push button", "Show Workbook Window"))
        key("space")
        self.assertIsNotNone(self.program.window("Workbook"))
        self.activate_main()
        self.assertTrue(wait_for(lambda: focused(self.main) ==
                                 ("push button", "Hide Workbook Window")), focused(self.main))
        key("space")
        self.assertTrue(wait_for(lambda: self.program.windows_shown() == ["Corvanta Courseware"]))
        self.assertTrue(wait_for(lambda: focused(self.main) ==
                                 ("push button", "Show Workbook Window")), focused(self.main))

    def test_tab_goes_into_the_page_view_and_out_again_both_ways(self):
        after = self.after
        for name in ("About", "Visit Website", "Online Help", "Exit"):
            after("Tab", ("push button", name))
        key("Tab")
        # In the page: no control of the window's own has the focus.
        self.assertTrue(wait_for(lambda: focused(self.main) in (None, ("scroll pane", ""),
                                                                  ("document web", "Welcome"))))
        after("Tab", ("push button", "Show Workbook Window"))
        key("shift+Tab")
        self.assertTrue(wait_for(lambda: focused(self.main) in (None, ("scroll pane", ""),
                                                                  ("document web", "Welcome"))))
        after("shift+Tab", ("push button", "Exit"))


if __name__ == "__main__":
    unittest.main()
