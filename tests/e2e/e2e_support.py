"""What the end-to-end scripts share: the real program run in a virtual X
display (Xvfb), driven with xdotool and watched through its output, its
files and screenshots (ImageMagick). Not a test itself.

A new script, tests/e2e/<what>_e2e.py, run by CTest as
`/usr/bin/python3 <script> <tarrow binary> <folder for the screenshots>`
(add it in tests/CMakeLists.txt like the others, with LABELS e2e and the
same TIMEOUT, the hang guard):

    from e2e_support import ADD_MADI_BUTTON, Program, fail, make_home, read_json, script_main

    def check(binary, root, shot_dir):
        project, env = make_home(root)       # settings that open a small project
        with Program(binary, env, root, shot=os.path.join(shot_dir, "what.png")) as program:
            program.click(*ADD_MADI_BUTTON)
            program.press("ctrl+s")
            if not program.wait_for(lambda: len(read_json(project).get("madi_channels", [])) == 66):
                fail("Ctrl+S did not save the added stream" + program.show())
            program.press("ctrl+q")
            program.expect_exit("Ctrl+Q")

    if __name__ == "__main__":
        script_main(check)

- `script_main(check)` reads the arguments, gives `check` a scratch folder of
  its own (removed afterwards) and prints the summary line CTest's log shows.
- `with Program(...) as program:` starts a display of its own (or uses the
  `Display` passed as `display=`, for several runs in one display), starts
  the program with its standard output and error captured to files under
  `root`, finds its window, focuses it and waits until a frame is drawn. On
  leaving, also through a failed step, it kills the program if it still runs
  and stops the display it started.
- `fail(message)` ends the script with status 1; add `program.show()` to a
  message for the program's output.
- Every step waits for the effect of its input (`program.wait_for`,
  `program.wait_for_line`, `wait_for_stable` on screenshots, a file's
  contents), never for a fixed time, bounded by STEP_SECONDS: far above what
  a loaded machine needs, so that only a hang reaches it.
- The program gets `env` as its whole environment: build it with
  `program_env` (or `make_home`), with stand-ins for zenity, kdialog and
  xdg-open first on its PATH (`write_script`), so that no real dialog can
  block the run. xdotool and ImageMagick run with the system PATH.
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TITLE = "Varno | Tarrow"

# How long a step may take to show the effect of its input: far above what a
# loaded machine needs (the sanitized program on a software renderer), so
# that only a hang reaches it.
STEP_SECONDS = 180

# The environment that xdotool and ImageMagick run in, besides the display.
TOOLS_PATH = "/usr/bin:/bin"


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def wait_for(predicate, seconds=STEP_SECONDS):
    """Polls until the predicate holds or the time is up; returns whether it
    held (the caller checks). Every step of these scripts waits so for the
    effect of its input (a drawn change, a status text, a file), never for a
    fixed time."""
    deadline = time.monotonic() + seconds
    while not predicate():
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.1)
    return True


def wait_for_stable(look, seconds=STEP_SECONDS):
    """Polls `look` until it gives the same non-empty answer twice running
    (a window placed in one frame may still move in the next) or the time is
    up; returns that answer, else the last one (the caller checks)."""
    seen = [None, None]

    def settled():
        seen[0], seen[1] = seen[1], look()
        return bool(seen[1]) and seen[0] == seen[1]

    wait_for(settled, seconds)
    return seen[1]


def read_text(path):
    """The file's text; "" while it is missing."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def read_json(path):
    """The file's JSON value; {} while it is missing or half written."""
    try:
        return json.loads(read_text(path))
    except ValueError:
        return {}


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, indent=2)


def write_script(path, body):
    """An executable shell script: a stand-in for a desktop helper or a
    converter."""
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body)
    os.chmod(path, 0o755)


SCREENSHOT_FOLDER = ("folder for the screenshots", os.path.abspath)


def script_main(check, *arguments):
    """A script's run: its arguments (the program, then one for each of
    `arguments`, pairs of a name for the usage line and a function that
    reads it; the folder for the screenshots when none are given) and a
    scratch folder of its own, removed afterwards. `check(binary, root,
    *values)` fails through fail(); it may return how many cases passed (one
    when it returns nothing)."""
    arguments = arguments or (SCREENSHOT_FOLDER,)
    if len(sys.argv) != 2 + len(arguments):
        fail("usage: %s <tarrow binary> %s"
             % (os.path.basename(sys.argv[0]), " ".join("<%s>" % name for name, _ in arguments)))
    binary = os.path.abspath(sys.argv[1])
    values = [read(text) for (_, read), text in zip(arguments, sys.argv[2:])]
    root = tempfile.mkdtemp(prefix="tarrow-e2e-")
    try:
        passed = check(binary, root, *values)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("%d passed, 0 failed" % (1 if passed is None else passed), flush=True)


def program_env(root, path, config_home, **more):
    """The program's environment: a home and config folder of our own, no
    display yet (Program adds its display), no session bus (so no desktop's
    look: the dark one), the given PATH and software OpenGL."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
        env.pop(name, None)
    env.update({
        "HOME": os.path.join(root, "home"),
        "XDG_CONFIG_HOME": config_home,
        "PATH": path,
        "LIBGL_ALWAYS_SOFTWARE": "1",
    })
    env.update(more)
    os.makedirs(env["HOME"])
    return env


# What make_home's project was last modified at: a save writes a newer time.
OLD_MODIFIED_AT = "2020-01-02T03:04:05+00:00"


def make_home(root):
    """A user folder of our own: settings naming a small project file, which
    opens at start, and stand-ins for the desktop helpers that answer Cancel,
    so that no dialog can block the run. Returns the project's path and the
    program's environment."""
    project = os.path.join(root, "projects", "studio.trwc")
    write_json(project, {
        "name": "E2E Studio",
        "version": "2.1",
        "author": "Test Engineer",
        # The presenter reaches no slot: a routing issue. The guest is on
        # the one slot of Camera 1: a Buzz Out entry.
        "madi_channels": [{"major": 1, "minor": 1, "side": "L", "muted": False, "description": "Presenter"},
                          {"major": 1, "minor": 2, "side": "L", "muted": False, "description": "Guest"}],
        "sdi_channels": [{
            "id": "0a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9", "name": "Camera 1", "channel_number": 1,
            "embedded_audio_count": 1,
            "assignments": [{"name": "CH1",
                             "assigned": {"Madi": {"major": 1, "minor": 2, "side": "L", "muted": False,
                                                   "description": "Guest"}},
                             "muted": False, "confirmed": False, "notes": "", "buzz_result": "Pending",
                             "buzz_updated_at": ""}],
            "enabled": True, "location": "", "source_type": "SDI", "group_id": None},
            # Two empty slots for the drag and drop.
            {"id": "6f1d3c2a-8b4e-4f5a-9c7d-0e1f2a3b4c5d", "name": "Camera 2", "channel_number": 2,
             "embedded_audio_count": 2,
             "assignments": [{"name": "CH%d" % k, "assigned": None, "muted": False} for k in (1, 2)],
             "enabled": True}],
        "created_at": "2020-01-01T00:00:00+00:00",
        "modified_at": OLD_MODIFIED_AT,
    })
    config_home = os.path.join(root, "config")
    write_json(os.path.join(config_home, "tarrow", "settings.json"), {
        "recent_files": [project],
        "last_opened_file": project,
        "max_recent_files": 10,
        "theme_mode": "System",
        "default_author": "",
    })
    fake_bin = os.path.join(root, "bin")
    os.makedirs(fake_bin)
    for tool in ("zenity", "xdg-open", "kdialog"):
        write_script(os.path.join(fake_bin, tool), "exit 1\n")
    return project, program_env(root, fake_bin + ":" + TOOLS_PATH, config_home)


# Where the MADI view's "Add Full MADI 64" button sits in the window: below
# the menu bar, the view switch, the column's heading and the kind selector.
ADD_MADI_BUTTON = (90, 120)

# The status line's save state: "Unsaved changes", else "Saved"; dark and
# light looks.
UNSAVED_ITEM = [(255, 170, 0), (180, 90, 0)]
SAVED_ITEM = [(80, 200, 120), (0, 120, 0)]


class Display:
    """Xvfb on a display number it picks itself (-displayfd), with a screen
    of that size and these further options; stopped on leaving a `with`
    block, or by stop() (the display going away). It keeps running as it is
    when its last client leaves (-noreset). Otherwise the server starts
    afresh then and refuses a client that connects meanwhile: an xdotool
    search that ends before the program, slow to start on a busy machine,
    has connected would make the program fail to open the display. It would
    also drop the resources set with xrdb."""

    def __init__(self, screen="1920x1080x24", options=()):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
             *options],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            self.stop()
            fail("Xvfb did not start")
        self.name = ":" + number.strip().decode()

    def running(self):
        return self.xvfb.poll() is None

    def stop(self):
        if self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False


def on_display(env, display):
    """The environment with a display. The OpenGL driver that the window
    system loads and unloads again leaves a few hundred bytes the leak
    checker can no longer attribute to any code, which would turn a clean
    exit into status 1 in a sanitized build: the leak checker is off. The
    program's own code is leak-checked by the unit tests."""
    return dict(env, DISPLAY=display,
                ASAN_OPTIONS=":".join(filter(None, [env.get("ASAN_OPTIONS", ""), "detect_leaks=0"])))


def with_default_ending_signals():
    """In the program's process, before it starts: the ending signals act as
    they do for a program started from a desktop, whatever this script's
    caller ignores (a job started in the background ignores SIGINT)."""
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
        signal.signal(number, signal.SIG_DFL)


class Screenshot:
    """The window's pixels, read through ImageMagick as raw RGB."""

    def __init__(self, env, window, path):
        run_tool(env, ["import", "-window", window, path])
        size = run_tool(env, ["identify", "-format", "%w %h", path]).stdout.split()
        self.path = path
        self.width, self.height = int(size[0]), int(size[1])
        self.rgb = run_tool(env, ["convert", path, "-depth", "8", "rgb:-"], text=False).stdout

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.rgb[at:at + 3])

    def find(self, colours, top=0):
        """Pixels of any of the colours, from row `top` down, as (x, y)."""
        wanted = {bytes(c) for c in colours}
        found = []
        for y in range(top, self.height):
            row = self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
            for x in range(self.width):
                if row[x * 3:x * 3 + 3] in wanted:
                    found.append((x, y))
        return found

    def status_line(self, colours):
        """Pixels of these colours on the status line (the window's last
        rows)."""
        return self.find(colours, top=self.height - 40)


def centre(points):
    xs = sorted(p[0] for p in points)
    ys = sorted(p[1] for p in points)
    return xs[len(xs) // 2], ys[len(ys) // 2]


def run_tool(env, args, text=True, check=True):
    """Runs xdotool or an ImageMagick tool; a failure fails the script."""
    result = subprocess.run(args, env=env, capture_output=True, text=text, timeout=60)
    if check and result.returncode != 0:
        error = result.stderr if text else result.stderr.decode(errors="replace")
        fail(" ".join(args) + " failed: " + error.strip())
    return result


class Program:
    """One run of the program in a display, as a `with` block (see the top of
    this file). `label` starts the messages of its failures (one of several
    runs in a script); `shot` is where the screenshots of the drawn-window
    wait go."""

    def __init__(self, binary, env, root, name="program", display=None, label="", shot=None):
        self.binary = binary
        self.label = label + ": " if label else ""
        self.out_path = os.path.join(root, name + ".out")
        self.err_path = os.path.join(root, name + ".err")
        self.shot = shot or os.path.join(root, name + ".png")
        self.own_display = display is None
        self.display = display
        self.base_env = env
        self.process = None
        self.window = None
        self.colours = 0

    def __enter__(self):
        try:
            if self.own_display:
                self.display = Display()
            self.env = on_display(self.base_env, self.display.name)
            self.tools_env = dict(self.env, PATH=TOOLS_PATH)
            with open(self.out_path, "w") as out, open(self.err_path, "w") as err:
                self.process = subprocess.Popen([self.binary], env=self.env, stdout=out, stderr=err,
                                                stdin=subprocess.DEVNULL, preexec_fn=with_default_ending_signals)
            self.window = self._find_window()
            self.xdotool("windowfocus", "--sync", self.window)
            self._wait_until_drawn()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        if self.own_display and self.display is not None:
            self.display.stop()
        return False

    def stop(self):
        """Ends the program if it still runs (also when it is paused)."""
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def fail(self, message):
        fail(self.label + message + self.show())

    # The program's state and output.

    @property
    def pid(self):
        return self.process.pid

    def ended(self):
        return self.process.poll() is not None

    def output(self):
        """Its standard output so far."""
        return read_text(self.out_path)

    def errors(self):
        """Its standard error so far."""
        return read_text(self.err_path)

    def show(self):
        """Both, for a failure message (their last few thousand characters)."""
        return "\nstdout:\n" + self.output()[-4000:] + "\nstderr:\n" + self.errors()[-4000:]

    def wait_for(self, predicate, seconds=STEP_SECONDS):
        """wait_for() that also stops waiting once the program ended;
        returns whether the predicate held."""
        held = [False]

        def done():
            held[0] = bool(predicate())
            return held[0] or self.ended()

        wait_for(done, seconds)
        return held[0]

    def wait_for_line(self, starts, seconds=STEP_SECONDS):
        """The first line of standard output or error that starts with one of
        these texts (a text or a tuple of texts), or None once the time is up
        or the program ended."""
        found = []

        def seen():
            for line in (self.output() + self.errors()).splitlines():
                if line.startswith(starts):
                    found.append(line)
                    return True
            return self.ended()

        wait_for(seen, seconds)
        return found[0] if found else None

    def expect_exit(self, after, status=0):
        """The program ends within the step bound after `after` (what should
        end it, for the message) with `status` (None: any), or the script
        fails; returns the status."""
        try:
            ended = self.process.wait(timeout=STEP_SECONDS)
        except subprocess.TimeoutExpired:
            self.fail("%s did not end the program" % after)
        if status is not None and ended != status:
            self.fail("exit status %d, not %d, after %s" % (ended, status, after))
        return ended

    def send_signal(self, number):
        self.process.send_signal(number)

    # Input to the window.

    def xdotool(self, *args):
        return run_tool(self.tools_env, ["xdotool", *args]).stdout

    def click(self, x, y):
        """A click at a point of the window: the move, the press and the
        release sent at once. The program takes them in order, each in a
        frame of its own, also before input sent after them."""
        self.xdotool("mousemove", "--window", self.window, str(x), str(y), "mousedown", "1", "mouseup", "1")

    def move(self, x, y):
        """The pointer to a point of the window (to rest it where it hovers
        over nothing)."""
        self.xdotool("mousemove", "--window", self.window, str(x), str(y))

    def drag(self, start, end, steps=8):
        """Press on start, move to end in steps as a hand does, let go: all
        sent at once. The program takes the press in a frame of its own, and
        lets the drop target see the payload over it for a frame before the
        release."""
        args = ["mousemove", "--window", self.window, str(start[0]), str(start[1]), "mousedown", "1"]
        for k in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * k // steps
            y = start[1] + (end[1] - start[1]) * k // steps
            args += ["mousemove", "--window", self.window, str(x), str(y)]
        self.xdotool(*args, "mouseup", "1")

    def press(self, combination):
        """One quick stroke ("ctrl+s"): every press and release is sent at
        once, so that they usually reach the program before its next frame;
        the press must count."""
        # The window may be gone by the release (Ctrl+Q): the status is not checked.
        run_tool(self.tools_env, ["xdotool", "key", "--window", self.window, "--delay", "0", combination],
                 check=False)

    def type_text(self, text):
        """Types the text into the focused field, key by key."""
        self.xdotool("type", "--window", self.window, text)

    # What the window shows.

    def screenshot(self, path, whole_display=False):
        """The window's pixels now (or the whole display's), kept at `path`."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        return Screenshot(self.tools_env, "root" if whole_display else self.window, path)

    def _find_window(self):
        """The program's window once it is on screen. Only a window on screen
        takes the focus: the program names its window before it maps it, and
        a busy machine widens that gap."""
        found = []

        def shown():
            result = run_tool(self.tools_env, ["xdotool", "search", "--onlyvisible", "--name", TITLE], check=False)
            found[:] = result.stdout.split()
            return bool(found) or self.ended()

        wait_for(shown, STEP_SECONDS)
        if not found:
            self.fail("no window titled %r on the display%s"
                      % (TITLE, " (the program ended)" if self.ended() else ""))
        return found[0]

    def _wait_until_drawn(self):
        """Takes screenshots of the window until it shows more than a flat
        colour: a frame has been drawn and the window takes input, however
        long the first frames took on a software renderer."""
        os.makedirs(os.path.dirname(self.shot), exist_ok=True)

        def drawn():
            taken = run_tool(self.tools_env, ["import", "-window", self.window, self.shot], check=False)
            if taken.returncode == 0:
                counted = run_tool(self.tools_env, ["convert", self.shot, "-format", "%k", "info:"], check=False)
                self.colours = int(counted.stdout.strip() or 0) if counted.returncode == 0 else 0
            return self.colours >= 8 or self.ended()

        wait_for(drawn, STEP_SECONDS)
        if self.colours < 8:
            self.fail("the window shows %d colour(s) only; screenshot %s" % (self.colours, self.shot))
