#!/usr/bin/python3
"""End-to-end run of the real program in a virtual X display.

Start-up reopens the last project named by the settings, a click on the
routing editor's "Add Full MADI 64" adds a stream, Ctrl+S rewrites the file
in the current format, the window shows more than a flat colour, a click on a
cell of the matrix view (Ctrl+Shift+M) puts that row's source on that slot,
which the next save writes, a source chip dragged with the mouse onto a slot
square of the editor assigns it and a click on another square mutes that slot
(the next save writes both), the status line's routing item opens the routing
check results, a Buzz Out verdict reaches the project file, Ctrl+Q ends the
program with status 0; without a display the program says why and ends with
status 1.

usage: window_e2e.py <tarrow binary> <folder for the screenshot>
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

TITLE = "Varno | Tarrow"
OLD_MODIFIED_AT = "2020-01-02T03:04:05+00:00"


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


# How long a step may take to show the effect of its input: far above what a
# loaded machine needs (the sanitized program on a software renderer), so
# that only a hang reaches it.
STEP_SECONDS = 180


def wait_for(predicate, seconds):
    """Polls until the predicate holds or the time is up; the caller checks.
    Every step of these scripts waits so for the effect of its input (a drawn
    change, a status text, a file), never for a fixed time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not predicate():
        time.sleep(0.1)


def stop_program(program):
    """Ends a program that a failed step left running."""
    if program is not None and program.poll() is None:
        program.kill()
        program.wait()


def expect_exit(program, after, show_output):
    """The program ends with status 0 after `after` (what should end it, for
    the message), or the test fails."""
    try:
        status = program.wait(timeout=STEP_SECONDS)
    except subprocess.TimeoutExpired:
        fail("%s did not end the program%s" % (after, show_output()))
    if status != 0:
        fail("exit status %d after %s%s" % (status, after, show_output()))


def script_main(check):
    """A script's run: its arguments (the program, a folder for the
    screenshots) and a folder of its own, removed afterwards; `check(binary,
    root, shot_dir)` fails through fail()."""
    if len(sys.argv) != 3:
        fail("usage: %s <tarrow binary> <folder for the screenshots>" % os.path.basename(sys.argv[0]))
    binary = os.path.abspath(sys.argv[1])
    shot_dir = os.path.abspath(sys.argv[2])
    root = tempfile.mkdtemp(prefix="tarrow-e2e-")
    try:
        check(binary, root, shot_dir)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("1 passed, 0 failed", flush=True)


def wait_for_stable(look, seconds):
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


def make_home(root):
    """A user folder of our own: settings naming a small project file, and
    stand-ins for the desktop helpers so that no dialog can block the run."""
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
        path = os.path.join(fake_bin, tool)
        with open(path, "w") as f:
            f.write("#!/bin/sh\nexit 1\n")
        os.chmod(path, 0o755)
    return project, program_env(root, fake_bin + ":/usr/bin:/bin", config_home)


def program_env(root, path, config_home, **more):
    """The program's environment: a home and config folder of our own, no
    display yet, no session bus (so no desktop's look), the given PATH and
    software OpenGL."""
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


def on_display(env, display):
    """The environment with a display. The OpenGL driver that the window
    system loads and unloads again leaves a few hundred bytes the leak
    checker can no longer attribute to any code, which would turn a clean
    exit into status 1 in a sanitized build: the leak checker is off. The
    program's own code is leak-checked by the unit tests."""
    return dict(env, DISPLAY=display,
                ASAN_OPTIONS=":".join(filter(None, [env.get("ASAN_OPTIONS", ""), "detect_leaks=0"])))


def start_display():
    """Xvfb on a display number it picks itself (-displayfd)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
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
        xvfb.kill()
        fail("Xvfb did not start")
    return xvfb, ":" + number.strip().decode()


def xdotool(env, *args, timeout=30):
    result = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True, timeout=timeout)
    if result.returncode != 0:
        fail("xdotool " + " ".join(args) + " failed: " + result.stderr.strip())
    return result.stdout


def stop_display(xvfb):
    xvfb.terminate()
    try:
        xvfb.wait(timeout=10)
    except subprocess.TimeoutExpired:
        xvfb.kill()


def find_window(env, timeout=STEP_SECONDS):
    """The program's window once it is on screen. Only a window on screen
    takes the focus: the program names its window before it maps it, and a
    busy machine widens that gap."""
    return xdotool(env, "search", "--sync", "--onlyvisible", "--name", TITLE, timeout=timeout).split()[0]


def press(env, window, combination):
    """One quick stroke: every press and release is sent at once, so that they
    usually reach the program before its next frame; the press must count."""
    # The window may be gone by the release (Ctrl+Q): the status is not checked.
    subprocess.run(["xdotool", "key", "--window", window, "--delay", "0", combination], env=env,
                   capture_output=True, timeout=30)


# Where the MADI view's "Add Full MADI 64" button sits in the window: below
# the menu bar, the view switch, the column's heading and the kind selector.
ADD_MADI_BUTTON = (90, 120)


def click(env, window, x, y):
    """A click at a point of the window: the move, the press and the release
    sent at once. The program takes them in order, each in a frame of its
    own, also before input sent after them."""
    xdotool(env, "mousemove", "--window", window, str(x), str(y), "mousedown", "1", "mouseup", "1")


def wait_until_drawn(env, window, program, shot, seconds=STEP_SECONDS):
    """Takes screenshots of the window until it shows more than a flat colour
    (the first frames may take a while on a software renderer), or the
    program ended; returns the number of colours last seen."""
    colours = [0]

    def drawn():
        subprocess.run(["import", "-window", window, shot], env=env, check=True, timeout=60)
        colours[0] = int(subprocess.run(["convert", shot, "-format", "%k", "info:"], capture_output=True,
                                        text=True, check=True, timeout=60).stdout.strip())
        return colours[0] >= 8 or program.poll() is not None

    wait_for(drawn, seconds)
    return colours[0]


class Screenshot:
    """The window's pixels, read through ImageMagick as raw RGB."""

    def __init__(self, env, window, path):
        subprocess.run(["import", "-window", window, path], env=env, check=True, timeout=60)
        size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True,
                              timeout=60).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True,
                                  timeout=60).stdout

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


def centre(points):
    xs = sorted(p[0] for p in points)
    ys = sorted(p[1] for p in points)
    return xs[len(xs) // 2], ys[len(ys) // 2]


# Colours the program draws with, dark and light looks.
ROUTING_ISSUES_ITEM = [(0xB4, 0x8C, 0x00), (0xA0, 0x78, 0x00)]
RESULTS_HEADING = [(255, 255, 0)]
VERIFIED_BUTTON = [(80, 200, 120), (0, 120, 0)]
# The status line's save state: "Unsaved changes", else "Saved".
UNSAVED_ITEM = [(255, 170, 0), (180, 90, 0)]
SAVED_ITEM = [(80, 200, 120), (0, 120, 0)]


def status_line(shot, colours):
    """Pixels of these colours on the status line (the window's last rows)."""
    return shot.find(colours, top=shot.height - 40)


def wait_until_saved_shows(env, window, shot_dir, show_output):
    """Waits for the status line to show "Saved" (the items right of it move
    when the save state changes)."""
    path = os.path.join(shot_dir, "saved.png")

    def saved_shown():
        shot = Screenshot(env, window, path)
        return bool(status_line(shot, SAVED_ITEM)) and not status_line(shot, UNSAVED_ITEM)

    wait_for(saved_shown, STEP_SECONDS)
    if not saved_shown():
        fail("the status line does not show the project saved" + show_output())


def check_routing_item(env, window, shot_dir, show_output):
    """The routing item of the status line reads "Routing Issues" in its
    colour; a click on it opens the results window with its yellow heading."""
    before = Screenshot(env, window, os.path.join(shot_dir, "status.png"))
    if before.find(RESULTS_HEADING):
        fail("yellow on screen before the routing check ran")
    shot = os.path.join(shot_dir, "status.png")
    item = wait_for_stable(lambda: status_line(Screenshot(env, window, shot), ROUTING_ISSUES_ITEM), STEP_SECONDS)
    if not item:
        fail("no routing-issues item on the status line" + show_output())
    click(env, window, *centre(item))
    found = []

    def results_shown():
        found[:] = Screenshot(env, window, os.path.join(shot_dir, "routing.png")).find(RESULTS_HEADING)
        return bool(found)

    wait_for(results_shown, STEP_SECONDS)
    if not found:
        fail("a click on the routing item did not open the routing check results" + show_output())
    print("status line routing item opens the results", flush=True)


def check_buzz_out_verdict(env, window, project, shot_dir, show_output):
    """Ctrl+Shift+B opens the Buzz Out window; "All Destinations Verified"
    stores the verdict on the slot and auto-saves the project file."""
    press(env, window, "ctrl+shift+b")

    def button_shown():
        points = Screenshot(env, window, os.path.join(shot_dir, "buzz.png")).find(VERIFIED_BUTTON)
        # The button's fill is the widest stretch of its colour; the count
        # labels in that colour are a few glyphs only.
        rows = {}
        for x, y in points:
            rows.setdefault(y, []).append(x)
        widest = max(rows.items(), key=lambda r: len(r[1]), default=(0, []))
        return [(x, widest[0]) for x in widest[1]] if len(widest[1]) > 100 else []

    button = wait_for_stable(button_shown, STEP_SECONDS)
    if not button:
        fail("no Buzz Out window with its verified button" + show_output())
    click(env, window, *centre(button))

    def slot():
        channels = read_json(project).get("sdi_channels") or [{}]
        return (channels[0].get("assignments") or [{}])[0]

    wait_for(lambda: slot().get("buzz_result") == "Verified", STEP_SECONDS)
    if slot().get("buzz_result") != "Verified" or slot().get("confirmed") is not True:
        fail("the verdict is not in the project file: %r%s" % (slot(), show_output()))
    print("Buzz Out verdict auto-saved at " + slot().get("buzz_updated_at", ""), flush=True)


CELL_EMPTY = [(60, 60, 60)]
CELL_HOLDS_ROW = [(60, 160, 60)]


def check_matrix_click(env, window, project, shot_dir, show_output):
    """Ctrl+Shift+M shows the matrix view: the presenter's row, then the
    guest's, whose cell on Camera 1's slot is green. A click on the
    presenter's cell of that slot puts the presenter there, which the next
    save writes; Ctrl+Shift+M goes back to the editor."""
    press(env, window, "ctrl+shift+m")
    # The pointer rests on the status line, so no hover band tints the cells.
    xdotool(env, "mousemove", "--window", window, "800", "885")

    def cells_shown():
        shot = Screenshot(env, window, os.path.join(shot_dir, "matrix.png"))
        guest = shot.find(CELL_HOLDS_ROW)
        if not guest:
            return []
        left, right = min(x for x, _ in guest), max(x for x, _ in guest)
        top = min(y for _, y in guest)
        return [(x, y) for x, y in shot.find(CELL_EMPTY) if left <= x <= right and y < top]

    presenter_cell = wait_for_stable(cells_shown, STEP_SECONDS)
    if not presenter_cell:
        fail("no matrix view with the guest's green cell under the presenter's grey one" + show_output())
    click(env, window, *centre(presenter_cell))
    press(env, window, "ctrl+s")

    def slot():
        channels = read_json(project).get("sdi_channels") or [{}]
        return (channels[0].get("assignments") or [{}])[0]

    presenter = {"Madi": {"major": 1, "minor": 1, "side": "L", "muted": False, "description": "Presenter"}}
    wait_for(lambda: slot().get("assigned") == presenter, STEP_SECONDS)
    if slot().get("assigned") != presenter or slot().get("muted") is not False:
        fail("the clicked cell did not put the presenter on the slot: %r%s" % (slot(), show_output()))
    print("matrix click: Camera 1 CH1 now carries the presenter", flush=True)
    press(env, window, "ctrl+shift+m")

    def editor_shown():
        shot = Screenshot(env, window, os.path.join(shot_dir, "editor.png"))
        return not shot.find(CELL_HOLDS_ROW) and shot.pixel(*PRESENTER_CHIP) == CHIP

    wait_for(editor_shown, STEP_SECONDS)
    if not editor_shown():
        fail("Ctrl+Shift+M did not bring back the editor with the presenter's chip" + show_output())


# The presenter's chip in the source column (and its colour), and the two
# slot squares of Camera 2 in the video column.
PRESENTER_CHIP = (70, 251)
CHIP = (80, 80, 80)
CAMERA_2_SQUARES = [(640, 649), (727, 649)]


def drag(env, window, start, end):
    """Press on start, move to end in steps as a hand does, let go: all sent
    at once. The program takes the press in a frame of its own, and lets the
    drop target see the payload over it for a frame before the release."""
    args = ["mousemove", "--window", window, str(start[0]), str(start[1]), "mousedown", "1"]
    steps = 8
    for k in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * k // steps
        y = start[1] + (end[1] - start[1]) * k // steps
        args += ["mousemove", "--window", window, str(x), str(y)]
    xdotool(env, *args, "mouseup", "1")


def check_slot_drop(env, window, project, shot_dir, show_output):
    """The presenter's chip dragged onto Camera 2's first square puts the
    presenter there; a click on its second square mutes that slot; Ctrl+S
    writes both."""
    drag(env, window, PRESENTER_CHIP, CAMERA_2_SQUARES[0])
    click(env, window, *CAMERA_2_SQUARES[1])
    press(env, window, "ctrl+s")

    def slots():
        channels = read_json(project).get("sdi_channels") or []
        return channels[1].get("assignments", []) if len(channels) > 1 else []

    presenter = {"Madi": {"major": 1, "minor": 1, "side": "L", "muted": False, "description": "Presenter"}}
    wait_for(lambda: len(slots()) == 2 and slots()[1].get("muted") is True, STEP_SECONDS)
    got = slots()
    if len(got) != 2 or got[0].get("assigned") != presenter or got[0].get("muted") is not False:
        fail("the dragged chip did not put the presenter on Camera 2 CH1: %r%s" % (got[:1], show_output()))
    if got[1].get("assigned") is not None or got[1].get("muted") is not True:
        fail("the click did not mute Camera 2 CH2: %r%s" % (got[1:], show_output()))
    print("drag and drop: Camera 2 CH1 carries the presenter, CH2 muted", flush=True)
    wait_until_saved_shows(env, window, shot_dir, show_output)


def check_no_display(binary, env):
    result = subprocess.run([binary], env=env, capture_output=True, text=True, timeout=60)
    if result.returncode != 1:
        fail("without a display the exit status is %d, not 1" % result.returncode)
    if not result.stderr.startswith("Error: "):
        fail("without a display standard error reads %r" % result.stderr[:200])
    print("no display: exit 1 with " + result.stderr.splitlines()[0], flush=True)


def check_window(binary, env, project, root, shot_dir):
    xvfb, display = start_display()
    env = on_display(env, display)
    out_path = os.path.join(root, "stdout.txt")
    err_path = os.path.join(root, "stderr.txt")
    program = None
    try:
        with open(out_path, "w") as out, open(err_path, "w") as err:
            program = subprocess.Popen([binary], env=env, stdout=out, stderr=err, stdin=subprocess.DEVNULL)

        def output():
            return read_text(out_path)

        def show_output():
            return "\nstdout:\n" + output() + "\nstderr:\n" + read_text(err_path)

        window = find_window(env)
        expected_line = "Auto-loading last configuration: " + project
        wait_for(lambda: expected_line in output().splitlines() or program.poll() is not None, STEP_SECONDS)
        if expected_line not in output().splitlines():
            fail("no line %r%s" % (expected_line, show_output()))

        xdotool(env, "windowfocus", "--sync", window)

        os.makedirs(shot_dir, exist_ok=True)
        shot = os.path.join(shot_dir, "window.png")
        colours = wait_until_drawn(env, window, program, shot)
        if colours < 8:
            fail("the window shows %d colour(s) only; screenshot %s%s" % (colours, shot, show_output()))
        print("screenshot %s: %d colours" % (shot, colours), flush=True)

        click(env, window, *ADD_MADI_BUTTON)
        press(env, window, "ctrl+s")
        wait_for(lambda: read_json(project).get("modified_at") != OLD_MODIFIED_AT
                 or program.poll() is not None, STEP_SECONDS)
        saved = read_json(project)
        if saved.get("version") != "2.1" or not saved.get("modified_at") or saved["modified_at"] == OLD_MODIFIED_AT:
            fail("the file was not rewritten in the current format: %r%s" % (saved, show_output()))
        madi = saved.get("madi_channels", [])
        if saved.get("name") != "E2E Studio" or not madi or madi[0].get("description") != "Presenter":
            fail("the saved file lost the configuration: %r" % saved)
        added = madi[2:]
        expected = [{"major": 2, "minor": m, "side": side, "muted": False, "description": ""}
                    for m in range(1, 33) for side in ("L", "R")]
        if added != expected:
            fail("the click did not add MADI stream 2 of 64 paired channels: %d added, first %r%s"
                 % (len(added), added[:1], show_output()))
        print("added: MADI stream 2, %d channels" % len(added), flush=True)

        with open(project, encoding="utf-8") as f:
            if not f.read().startswith("{\n  \"name\": "):
                fail("the saved file is not in the program's layout")
        print("saved: modified_at " + saved["modified_at"], flush=True)

        check_matrix_click(env, window, project, shot_dir, show_output)
        check_slot_drop(env, window, project, shot_dir, show_output)
        check_routing_item(env, window, shot_dir, show_output)
        check_buzz_out_verdict(env, window, project, shot_dir, show_output)

        press(env, window, "ctrl+q")
        expect_exit(program, "Ctrl+Q", show_output)
        print("Ctrl+Q: exit 0", flush=True)
    finally:
        stop_program(program)
        stop_display(xvfb)


def check(binary, root, shot_dir):
    project, env = make_home(root)
    check_no_display(binary, env)
    check_window(binary, env, project, root, shot_dir)


if __name__ == "__main__":
    script_main(check)
