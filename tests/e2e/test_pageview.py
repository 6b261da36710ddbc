import http.server
import os
import shutil
import tempfile
import threading
import unittest

from program import (DesktopApplications, Program, SAMPLE_COURSE, choose_lesson, click_at,
                     descendants, wait_for)


def page_title_or_link(window):
    """Waits until the page view shows the page with the link."""
    def shown():
        documents = descendants(window, "document web")
        return bool(documents) and any(link.name == "More on the website"
                                       for link in _links(documents[0]))
    return wait_for(shown)


def _links(document):
    out = []
    try:
        for i in range(document.childCount):
            child = document.getChildAtIndex(i)
            if child is not None and child.getRoleName() == "link":
                out.append(child)
            out.extend(_links(child) if child is not None else [])
    except Exception:
        pass
    return out


class Listener(http.server.BaseHTTPRequestHandler):
    heard = []

    def do_GET(self):
        Listener.heard.append(self.path)
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


class PageView(unittest.TestCase):
    """The lesson pages' own scripts report what the page view did."""

    def setUp(self):
        Listener.heard = []
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Listener)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.addCleanup(self.server.shutdown)
        port = self.server.server_address[1]
        self.course = os.path.join(tempfile.mkdtemp(prefix="courseware-pages-"), "course")
        shutil.copytree(SAMPLE_COURSE, self.course)
        report = ("<script>function report(what) {{ new Image().src = "
                  "'http://127.0.0.1:{port}/' + what + '?' + Date.now(); }}</script>").format(port=port)
        for page, video, kind in (("lesson01.htm", "lesson01.mp4", "video/mp4"),
                                  ("lesson02.htm", "lesson02.webm", "video/webm")):
            with open(os.path.join(self.course, "data", page), "w") as f:
                f.write(f"<html><body>{report}<video muted autoplay id=v "
                        f"onplaying=\"report('playing-{kind.split('/')[1]}')\" "
                        f"onerror=\"report('error')\"><source src={video} type={kind}></video>"
                        "</body></html>")
        with open(os.path.join(self.course, "data", "lesson04.htm"), "w") as f:
            f.write("<html><body style='margin:0'><a target=_blank "
                    "href='http://www.corvanta.example/new-window?from=lesson' "
                    "style='display:block;height:340px;background:#eee'>More on the website</a>"
                    "</body></html>")

    def test_mp4_and_webm_videos_play(self):
        with Program(self.course) as program:
            main = program.window("Corvanta Courseware")
            choose_lesson(main, "Tuning Up")
            self.assertTrue(wait_for(lambda: any(p.startswith("/playing-mp4") for p in Listener.heard)),
                            Listener.heard)
            choose_lesson(main, "Open Chords")
            self.assertTrue(wait_for(lambda: any(p.startswith("/playing-webm") for p in Listener.heard)),
                            Listener.heard)
            self.assertFalse([p for p in Listener.heard if p.startswith("/error")])

    def test_a_page_asking_for_a_new_window_gets_the_browser(self):
        desktop = DesktopApplications()
        with Program(self.course, env=desktop.environ) as program:
            main = program.window("Corvanta Courseware")
            choose_lesson(main, "Your First Song")
            self.assertEqual(page_title_or_link(main), True)
            click_at(descendants(main, "document web")[0])
            self.assertEqual(desktop.recorded(timeout=20),
                             [["http://www.corvanta.example/new-window?from=lesson"]])
            self.assertEqual(program.windows_shown(), ["Corvanta Courseware"])


if __name__ == "__main__":
    unittest.main()
