"""The desktop that the end-to-end tests, the Wine tests and the start-up
benchmark share: waiting for a condition, finding a program's windows and
their place on the X screen, a course folder of one's own, and a second X
screen with its window manager."""
import os
import shutil
import subprocess
import tempfile
import time


def wait_for(condition, timeout=20.0, interval=0.1):
    """Polls `condition` until it gives something true; returns it, or the
    last thing it gave once `timeout` seconds have gone."""
    until = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > until:
            return value
        time.sleep(interval)


def process_tree(pid):
    """The process and all its descendants (a web engine's processes)."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    tree, todo = [], [pid]
    while todo:
        p = todo.pop()
        tree.append(p)
        todo.extend(children.get(p, []))
    return tree


def pss_mib(pid):
    """The proportional set size of the process tree, in MiB."""
    total = 0
    for p in process_tree(pid):
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                total += sum(int(line.split()[1]) for line in f if line.startswith("Pss:"))
        except OSError:
            pass
    return total / 1024


def cpu_seconds(pid):
    """User and system CPU time the process tree has used so far, its
    waited-for children's included."""
    total = 0
    for p in process_tree(pid):
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += sum(int(v) for v in fields[11:15])  # utime stime cutime cstime
        except (OSError, ValueError, IndexError):
            pass
    return total / os.sysconf("SC_CLK_TCK")


def display_env(display=None):
    return dict(os.environ, **({"DISPLAY": display} if display else {}))


def x_window(title, display=None, visible=False):
    """The X id of the first window of exactly that title, or None."""
    out = subprocess.run(["xdotool", "search", *(["--onlyvisible"] if visible else []), "--name",
                          f"^{title}$"], capture_output=True, text=True,
                         env=display_env(display)).stdout.split()
    return out[0] if out else None


def managed_window(title, pids, display=None, exact=True):
    """The id of a window of one of the processes `pids` that the window
    manager has taken on, of that title (or holding it, when not `exact`);
    None before."""
    pids = {str(p) for p in ([pids] if isinstance(pids, int) else pids)}
    out = subprocess.run(["wmctrl", "-lp"], capture_output=True, text=True,
                         env=display_env(display)).stdout
    for line in out.splitlines():
        parts = line.split(None, 4)
        if len(parts) == 5 and parts[2] in pids and (
                parts[4] == title if exact else title in parts[4]):
            return parts[0]
    return None


def geometry(window, display=None):
    """(left, top, width, height) of the window itself on the screen, or None."""
    out = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True,
                         env=display_env(display)).stdout
    values = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    try:
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))
    except (KeyError, ValueError):
        return None


def outer_frame(window, display=None):
    """(left, top, width, height) of the window's outer frame: the window
    manager's frame window that holds it, just below the root."""
    while True:
        out = subprocess.run(["xwininfo", "-tree", "-id", window], capture_output=True,
                             text=True, env=display_env(display)).stdout
        ids = {line.split(":")[0].strip(): line.split(":")[1].split()[0]
               for line in out.splitlines() if "window id:" in line}
        if ids.get("Parent window id") in (None, ids.get("Root window id")):
            return geometry(window, display)
        window = ids["Parent window id"]


def copy_course(source, name="course", prefix="courseware-"):
    """A copy of the course folder `source`, under a new temporary folder,
    named `name`; returns its path."""
    folder = os.path.join(tempfile.mkdtemp(prefix=prefix), name)
    shutil.copytree(source, folder)
    return folder


class Desktop:
    """A second X screen with its own window manager, of a chosen size."""

    def __init__(self, width, height):
        # The server picks a free display itself and tells it once it takes
        # connections: a number chosen here could be another desktop's that
        # is starting at the same moment, and its window manager would then
        # find no display.
        ready, told = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(told), "-screen", "0",
                                      f"{width}x{height}x24", "-nolisten", "tcp"],
                                     pass_fds=(told,), stderr=subprocess.DEVNULL)
        os.close(told)
        with os.fdopen(ready) as answer:
            number = answer.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"
        env = self.env()
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stderr=subprocess.DEVNULL)
        if not wait_for(lambda: "window id" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True,
                text=True).stdout):
            raise RuntimeError(f"no window manager came on {self.display}")

    def env(self):
        return display_env(self.display)

    def close(self):
        for p in (self.wm, self.xvfb):
            p.terminate()
            p.wait()
