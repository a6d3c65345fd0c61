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

from window_e2e import (STEP_SECONDS, Screenshot, expect_exit, fail, find_window, make_home, on_display, press,
                        read_text, script_main, start_display, stop_display, stop_program, wait_for,
                        wait_for_stable, wait_until_drawn, xdotool)

PORTAL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "desktop_portal.py")
# The window background of the toolkit's light and dark looks.
LIGHT_BACKGROUND = (240, 240, 240)
DARK_BACKGROUND = (15, 15, 15)
WM_CLASS = 'WM_CLASS(STRING) = "tarrow", "VarnoTarrow"'


def start_portal(mode, folder):
    """A private session bus whose portal prefers `mode`; its address."""
    ready = os.path.join(folder, "portal-ready")
    portal = subprocess.Popen(["/usr/bin/python3", PORTAL, ready, mode], stdin=subprocess.DEVNULL)
    wait_for(lambda: read_text(ready).endswith("\n") or portal.poll() is not None, STEP_SECONDS)
    if not read_text(ready).endswith("\n"):
        stop_program(portal)
        fail("the stand-in portal did not start")
    return portal, read_text(ready).strip()


def background(shot):
    """The colour most of the window shows."""
    rgb = shot.rgb
    counts = collections.Counter(rgb[at:at + 3] for at in range(0, len(rgb) - 2, 3))
    return tuple(counts.most_common(1)[0][0])


def check_run(binary, root, shot_dir, mode, expected_background):
    folder = os.path.join(root, mode)
    os.makedirs(folder)
    _, env = make_home(folder)
    portal, address = start_portal(mode, folder)
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    xvfb, display = start_display()
    env = on_display(env, display)
    out_path = os.path.join(folder, "stdout.txt")
    err_path = os.path.join(folder, "stderr.txt")
    program = None
    try:
        with open(out_path, "w") as out, open(err_path, "w") as err:
            program = subprocess.Popen([binary], env=env, stdout=out, stderr=err, stdin=subprocess.DEVNULL)

        def show_output():
            return "\nstdout:\n" + read_text(out_path) + "\nstderr:\n" + read_text(err_path)

        window = find_window(env)
        xdotool(env, "windowfocus", "--sync", window)
        os.makedirs(shot_dir, exist_ok=True)
        shot = os.path.join(shot_dir, "desktop-%s.png" % mode)
        if wait_until_drawn(env, window, program, shot) < 8:
            fail("the window was not drawn" + show_output())
        seen = wait_for_stable(lambda: background(Screenshot(env, window, shot)), STEP_SECONDS)
        if seen != expected_background:
            fail("desktop prefers %s: the window's background is %r, not %r; screenshot %s%s"
                 % (mode, seen, expected_background, shot, show_output()))
        print("desktop prefers %s: background %r" % (mode, seen), flush=True)

        wm_class = subprocess.run(["xprop", "-id", window, "WM_CLASS"], env=env, capture_output=True, text=True,
                                  timeout=60).stdout.strip()
        if wm_class != WM_CLASS:
            fail("the window's class names read %r, not %r" % (wm_class, WM_CLASS))
        print(wm_class, flush=True)

        press(env, window, "ctrl+q")
        expect_exit(program, "Ctrl+Q", show_output)
    finally:
        stop_program(program)
        stop_display(xvfb)
        portal.terminate()
        portal.wait()


def check(binary, root, shot_dir):
    check_run(binary, root, shot_dir, "light", LIGHT_BACKGROUND)
    check_run(binary, root, shot_dir, "dark", DARK_BACKGROUND)


if __name__ == "__main__":
    script_main(check)
