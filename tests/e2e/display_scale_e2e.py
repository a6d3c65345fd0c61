#!/usr/bin/python3
"""End-to-end run of the window on a desktop that asks for a scale: with
Xft.dpi 192 in the display's resource database (as a 200 % GNOME or KDE X11
session sets it) the window opens at 3200 x 1800 pixels and its text is about
twice as tall as at Xft.dpi 96, where the window is 1600 x 900.

usage: display_scale_e2e.py <tarrow binary> <folder for the screenshots>
"""

import os
import subprocess

from window_e2e import (SAVED_ITEM, STEP_SECONDS, Screenshot, expect_exit, fail, find_window, make_home, on_display,
                        press, read_text, script_main, start_display, stop_display, stop_program, wait_for,
                        wait_for_stable, xdotool)


def window_size(env, window):
    values = dict(line.split("=", 1) for line in xdotool(env, "getwindowgeometry", "--shell", window).split())
    return int(values["WIDTH"]), int(values["HEIGHT"])


def saved_item_rows(env, window, path):
    """The rows that the status line's "Saved" covers (its colour, in the
    window's last eighth), as (first, last); None while it is not shown."""
    shot = Screenshot(env, window, path)
    rows = [y for _, y in shot.find(SAVED_ITEM, top=shot.height * 7 // 8)]
    return (min(rows), max(rows)) if rows else None


def run_at(binary, env, display, dpi, root, shot_dir):
    """Starts the program at that Xft.dpi; returns its window's size and the
    height of the "Saved" text, then quits it."""
    subprocess.run(["xrdb", "-nocpp", "-merge"], input="Xft.dpi: %d\n" % dpi, env=env, text=True, check=True,
                   timeout=60)
    out_path = os.path.join(root, "stdout-%d.txt" % dpi)
    err_path = os.path.join(root, "stderr-%d.txt" % dpi)
    program = None
    try:
        with open(out_path, "w") as out, open(err_path, "w") as err:
            program = subprocess.Popen([binary], env=env, stdout=out, stderr=err, stdin=subprocess.DEVNULL)

        def show_output():
            return "\nstdout:\n" + read_text(out_path) + "\nstderr:\n" + read_text(err_path)

        window = find_window(env)
        path = os.path.join(shot_dir, "scale-%d.png" % dpi)
        rows = wait_for_stable(lambda: saved_item_rows(env, window, path), STEP_SECONDS)
        if not rows:
            fail("at %d dpi the status line does not show the project saved; screenshot %s%s"
                 % (dpi, path, show_output()))
        size = window_size(env, window)
        press(env, window, "ctrl+q")
        expect_exit(program, "Ctrl+Q", show_output)
        height = rows[1] - rows[0] + 1
        print("%d dpi: window %d x %d, \"Saved\" %d pixels tall" % (dpi, size[0], size[1], height), flush=True)
        return size, height
    finally:
        stop_program(program)


def about(value, wanted):
    return abs(value - wanted) <= wanted * 0.01


def check(binary, root, shot_dir):
    _, env = make_home(root)
    os.makedirs(shot_dir, exist_ok=True)
    # Room for the window at scale 2; the resources that xrdb sets are kept
    # when xrdb disconnects (-noreset: the server does not start afresh once
    # it has no client).
    xvfb, display = start_display("3840x2160x24", ["-noreset"])
    try:
        env = on_display(env, display)
        size_1, text_1 = run_at(binary, env, display, 96, root, shot_dir)
        size_2, text_2 = run_at(binary, env, display, 192, root, shot_dir)
    finally:
        stop_display(xvfb)
    if size_1 != (1600, 900):
        fail("at 96 dpi the window is %d x %d, not 1600 x 900" % size_1)
    if not (about(size_2[0], 3200) and about(size_2[1], 1800)):
        fail("at 192 dpi the window is %d x %d, not about 3200 x 1800" % size_2)
    if not 1.7 <= text_2 / text_1 <= 2.4:
        fail("at 192 dpi the text is %d pixels tall, at 96 dpi %d: not about twice as tall" % (text_2, text_1))


if __name__ == "__main__":
    script_main(check)
