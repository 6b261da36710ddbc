"""The .deb as a student's computer gets it: built by CPack, checked by the
Debian and freedesktop.org validators, unpacked, and started from its own
desktop entry on its own sample course."""
import glob
import os
import shlex
import subprocess
import tempfile
import unittest

from program import Program, lesson_cells, wait_for, x_window

BUILD = os.environ["COURSEWARE_BUILD_DIR"]
APP_ID = os.environ["COURSEWARE_APP_ID"]


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="courseware-deb-")
        subprocess.run(["cpack", "-G", "DEB", "-B", cls.out], cwd=BUILD, check=True,
                       stdout=subprocess.DEVNULL)
        debs = glob.glob(os.path.join(cls.out, "corvanta-courseware_*.deb"))
        assert len(debs) == 1, debs
        cls.deb = debs[0]
        cls.root = tempfile.mkdtemp(prefix="courseware-root-")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)

    def path(self, *parts):
        return os.path.join(self.root, "usr", *parts)

    def test_lintian_reports_no_error_and_no_warning(self):
        done = subprocess.run(["lintian", "--no-tag-display-limit", self.deb],
                              capture_output=True, text=True)
        found = [line for line in done.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual(found, [], done.stdout)

    def test_desktop_entry_and_metainfo_validate(self):
        entry = self.path("share", "applications", APP_ID + ".desktop")
        done = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stdout), (0, ""))
        metainfo = self.path("share", "metainfo", APP_ID + ".metainfo.xml")
        done = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertNotIn("W:", done.stdout)
        self.assertNotIn("E:", done.stdout)

    def test_the_package_holds_what_a_desktop_needs(self):
        for size in (16, 24, 32, 48, 64, 128, 256, 512):
            icon = self.path("share", "icons", "hicolor", f"{size}x{size}", "apps", APP_ID + ".png")
            with open(icon, "rb") as f:
                header = f.read(26)
            width = int.from_bytes(header[16:20], "big")
            self.assertEqual(width, size, icon)
            self.assertEqual(header[25], 6, f"{icon}: RGBA, with a transparent background")
        for part in (("share", "icons", "hicolor", "scalable", "apps", APP_ID + ".svg"),
                     ("share", "man", "man1", "corvanta-courseware.1.gz"),
                     ("share", "man", "man1", "corvanta-courseware-check.1.gz"),
                     ("bin", "corvanta-courseware-check"),
                     ("share", "doc", "corvanta-courseware", "copyright"),
                     ("share", "doc", "corvanta-courseware", "changelog.gz"),
                     ("share", "corvanta-courseware", "sample-course", "data", "lessons.ini")):
            self.assertTrue(os.path.isfile(self.path(*part)), part)
        control = subprocess.run(["dpkg-deb", "-f", self.deb, "Depends"], capture_output=True,
                                 text=True, check=True).stdout
        # The web engine's package is named after the soname the program loads.
        webkit = os.environ["COURSEWARE_WEBKIT_SONAME"].replace(".so.", "-")
        for needed in (webkit, "libgumbo1", "gstreamer1.0-libav",
                       "fonts-liberation"):
            self.assertIn(needed, control)

    def test_started_from_its_desktop_entry_it_shows_the_sample_course(self):
        entry = self.path("share", "applications", APP_ID + ".desktop")
        with open(entry) as f:
            exec_line = [line.split("=", 1)[1].strip() for line in f
                         if line.startswith("Exec=")][0]
        course = self.path("share", "corvanta-courseware", "sample-course")
        args = [self.path("bin", "corvanta-courseware") if a == "corvanta-courseware" else
                course if a == "%f" else a for a in shlex.split(exec_line)]
        program = Program(tempfile.gettempdir(), binary=args[0], args=args[1:])
        self.addCleanup(program.kill)
        main = program.window("Corvanta Courseware")
        self.assertIsNotNone(main)
        self.assertEqual([n for n, _ in wait_for(lambda: lesson_cells(main))],
                         ["Tuning Up", "Open Chords", "Strumming", "Your First Song",
                          "Fingerpicking \u00c9tude"])
        # The desktop puts the window under its entry: StartupWMClass is what
        # the window really carries.
        with open(entry) as f:
            wm_class = [line.split("=", 1)[1].strip() for line in f
                        if line.startswith("StartupWMClass=")][0]
        window = wait_for(lambda: x_window("Corvanta Courseware"))
        carried = subprocess.run(["xprop", "-id", window, "WM_CLASS"], capture_output=True,
                                 text=True).stdout
        self.assertIn(f'"{wm_class}"', carried)


    def test_gio_launches_the_entry_on_a_course_folder(self):
        entry = self.path("share", "applications", APP_ID + ".desktop")
        course = self.path("share", "corvanta-courseware", "sample-course")
        env = dict(os.environ, PATH=self.path("bin") + os.pathsep + os.environ["PATH"])
        subprocess.run(["gio", "launch", entry, course], env=env, check=True,
                       cwd=tempfile.gettempdir(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        # What gio started is ended however the test ends.
        self.addCleanup(subprocess.run, ["pkill", "-f", "corvanta-courseware --ask " + course])
        main = wait_for(lambda: launched_window())
        self.assertIsNotNone(main, "the course's main window")
        self.assertEqual(len(wait_for(lambda: lesson_cells(main))), 5)


def launched_window():
    """The main window of whichever program of ours gio started."""
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            for j in range(app.childCount):
                w = app.getChildAtIndex(j)
                if w is not None and w.name == "Corvanta Courseware":
                    return w
        except Exception:
            continue
    return None


if __name__ == "__main__":
    unittest.main()
