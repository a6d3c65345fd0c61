#!/usr/bin/python3
"""End-to-end run of what the program takes from and gives to the desktop.

With the settings' theme "System", the window's background is the light
look's when the desktop portal on the session bus prefers light, and the dark
look's when it prefers dark (a private bus with a stand-in portal,
tests/support/desktop_portal.py). The window's X11 class names are the
program's own ("tarrow", "VarnoTarrow"), by which task bars and docks group
it and find its desktop entry. Ctrl+Q ends each run with status 0.

usage: desktop_e2e.py <tarrow binary> <folder for the screenshots>
"""

import collections
import os
import subprocess

from e2e_support import Program, fail, make_home, read_text, run_tool, script_main, wait_for, wait_for_stable

PORTAL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "desktop_portal.py")
# The window background of the toolkit's light and dark looks.
LIGHT_BACKGROUND = (240, 240, 240)
DARK_BACKGROUND = (15, 15, 15)
WM_CLASS = 'WM_CLASS(STRING) = "tarrow", "VarnoTarrow"'


class Portal:
    """A private session bus whose stand-in portal prefers `mode`, for the
    length of a `with` block; `address` is the bus's."""

    def __init__(self, mode, folder):
        ready = os.path.join(folder, "portal-ready")
        self.process = subprocess.Popen(["/usr/bin/python3", PORTAL, ready, mode], stdin=subprocess.DEVNULL)
        wait_for(lambda: read_text(ready).endswith("\n") or self.process.poll() is not None)
        if not read_text(ready).endswith("\n"):
            self.stop()
            fail("the stand-in portal did not start")
        self.address = read_text(ready).strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False


def background(shot):
    """The colour most of the window shows."""
    rgb = shot.rgb
    counts = collections.Counter(rgb[at:at + 3] for at in range(0, len(rgb) - 2, 3))
    return tuple(counts.most_common(1)[0][0])


def check_run(binary, root, shot_dir, mode, expected_background):
    folder = os.path.join(root, mode)
    os.makedirs(folder)
    _, env = make_home(folder)
    with Portal(mode, folder) as portal:
        env["DBUS_SESSION_BUS_ADDRESS"] = portal.address
        shot = os.path.join(shot_dir, "desktop-%s.png" % mode)
        with Program(binary, env, folder, label="desktop prefers " + mode, shot=shot) as program:
            seen = wait_for_stable(lambda: background(program.screenshot(shot)))
            if seen != expected_background:
                program.fail("the window's background is %r, not %r; screenshot %s"
                             % (seen, expected_background, shot))
            print("desktop prefers %s: background %r" % (mode, seen), flush=True)

            wm_class = run_tool(program.tools_env, ["xprop", "-id", program.window, "WM_CLASS"]).stdout.strip()
            if wm_class != WM_CLASS:
                program.fail("the window's class names read %r, not %r" % (wm_class, WM_CLASS))
            print(wm_class, flush=True)

            program.press("ctrl+q")
            program.expect_exit("Ctrl+Q")


def check(binary, root, shot_dir):
    check_run(binary, root, shot_dir, "light", LIGHT_BACKGROUND)
    check_run(binary, root, shot_dir, "dark", DARK_BACKGROUND)
    return 2


if __name__ == "__main__":
    script_main(check)
