#!/usr/bin/python3
"""End-to-end run of the window on a desktop that asks for a scale: with
Xft.dpi 192 in the display's resource database (as a 200 % GNOME or KDE X11
session sets it) the window opens at 3200 x 1800 pixels and its text is about
twice as tall as at Xft.dpi 96, where the window is 1600 x 900.

usage: display_scale_e2e.py <tarrow binary> <folder for the screenshots>
"""

import os

from e2e_support import (SAVED_ITEM, TOOLS_PATH, Display, Program, fail, make_home, on_display, run_tool,
                         script_main, wait_for_stable)


def saved_item_rows(program, path):
    """The rows that the status line's "Saved" covers (its colour, in the
    window's last eighth), as (first, last); None while it is not shown."""
    shot = program.screenshot(path)
    rows = [y for _, y in shot.find(SAVED_ITEM, top=shot.height * 7 // 8)]
    return (min(rows), max(rows)) if rows else None


def run_at(binary, env, display, dpi, root, shot_dir):
    """Starts the program at that Xft.dpi and quits it; returns its window's
    size and the height of the "Saved" text."""
    resources = os.path.join(root, "resources-%d" % dpi)
    with open(resources, "w") as f:
        f.write("Xft.dpi: %d\n" % dpi)
    run_tool(dict(on_display(env, display.name), PATH=TOOLS_PATH), ["xrdb", "-nocpp", "-merge", resources])
    path = os.path.join(shot_dir, "scale-%d.png" % dpi)
    with Program(binary, env, root, name="program-%d" % dpi, display=display, label="%d dpi" % dpi,
                 shot=path) as program:
        rows = wait_for_stable(lambda: saved_item_rows(program, path))
        if not rows:
            program.fail("the status line does not show the project saved; screenshot " + path)
        geometry = program.xdotool("getwindowgeometry", "--shell", program.window).split()
        values = dict(line.split("=", 1) for line in geometry)
        size = int(values["WIDTH"]), int(values["HEIGHT"])
        program.press("ctrl+q")
        program.expect_exit("Ctrl+Q")
    height = rows[1] - rows[0] + 1
    print("%d dpi: window %d x %d, \"Saved\" %d pixels tall" % (dpi, size[0], size[1], height), flush=True)
    return size, height


def about(value, wanted):
    return abs(value - wanted) <= wanted * 0.01


def check(binary, root, shot_dir):
    _, env = make_home(root)
    # Room for the window at scale 2 (the display keeps the resources that
    # xrdb sets once it disconnects).
    with Display("3840x2160x24") as display:
        size_1, text_1 = run_at(binary, env, display, 96, root, shot_dir)
        size_2, text_2 = run_at(binary, env, display, 192, root, shot_dir)
    if size_1 != (1600, 900):
        fail("at 96 dpi the window is %d x %d, not 1600 x 900" % size_1)
    if not (about(size_2[0], 3200) and about(size_2[1], 1800)):
        fail("at 192 dpi the window is %d x %d, not about 3200 x 1800" % size_2)
    if not 1.7 <= text_2 / text_1 <= 2.4:
        fail("at 192 dpi the text is %d pixels tall, at 96 dpi %d: not about twice as tall" % (text_2, text_1))


if __name__ == "__main__":
    script_main(check)
