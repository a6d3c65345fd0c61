#!/usr/bin/python3
"""End-to-end look at the colour of plain text: started with the Dark and
then the Light theme in its settings, the program draws the status line's
first label (the program's name and version) in that look's normal text
colour, grey (140, 140, 140) on dark and (80, 80, 80) on light, dimmer than
the white or black of strong text. Ctrl+Q then ends it with status 0.

usage: text_colour_e2e.py <tarrow binary> <folder for the screenshots>
"""

import collections
import os
import subprocess

from window_e2e import (STEP_SECONDS, Screenshot, expect_exit, fail, find_window, make_home, on_display, press,
                        read_json, read_text, script_main, start_display, stop_display, stop_program,
                        wait_for_stable, wait_until_drawn, write_json, xdotool)

NORMAL_TEXT = {"Dark": (140, 140, 140), "Light": (80, 80, 80)}
# The status line's first label: in the window's last rows, from its left
# edge; the part this wide holds only its text.
LABEL_ROWS = 40
LABEL_WIDTH = 120


def label_text_colour(shot, dark):
    """The label's text at full coverage: its pixel furthest from the
    background (the brightest on dark, the darkest on light); None while the
    area shows no text."""
    area = [shot.pixel(x, y) for y in range(shot.height - LABEL_ROWS, shot.height) for x in range(LABEL_WIDTH)]
    background = collections.Counter(area).most_common(1)[0][0]
    extreme = (max if dark else min)(area, key=sum)
    return extreme if extreme != background else None


def check_look(binary, env, root, shot_dir, theme):
    settings_file = os.path.join(env["XDG_CONFIG_HOME"], "tarrow", "settings.json")
    write_json(settings_file, dict(read_json(settings_file), theme_mode=theme))
    out_path = os.path.join(root, theme + "-stdout.txt")
    err_path = os.path.join(root, theme + "-stderr.txt")
    program = None
    try:
        with open(out_path, "w") as out, open(err_path, "w") as err:
            program = subprocess.Popen([binary], env=env, stdout=out, stderr=err, stdin=subprocess.DEVNULL)

        def show_output():
            return "\nstdout:\n" + read_text(out_path) + "\nstderr:\n" + read_text(err_path)

        window = find_window(env)
        xdotool(env, "windowfocus", "--sync", window)
        shot = os.path.join(shot_dir, "text-%s.png" % theme.lower())
        if wait_until_drawn(env, window, program, shot) < 8:
            fail("the window was not drawn" + show_output())
        seen = wait_for_stable(lambda: label_text_colour(Screenshot(env, window, shot), theme == "Dark"),
                               STEP_SECONDS)
        if seen is None:
            fail("no label on the status line; screenshot %s%s" % (shot, show_output()))
        if any(abs(a - b) > 2 for a, b in zip(seen, NORMAL_TEXT[theme])):
            fail("%s look: the status line's label is drawn in %r, not in the normal text colour %r; "
                 "screenshot %s" % (theme, seen, NORMAL_TEXT[theme], shot))
        print("%s look: plain label in %r" % (theme, seen), flush=True)

        press(env, window, "ctrl+q")
        expect_exit(program, "Ctrl+Q", show_output)
    finally:
        stop_program(program)


def check(binary, root, shot_dir):
    _, env = make_home(root)
    os.makedirs(shot_dir, exist_ok=True)
    xvfb, display = start_display()
    try:
        for theme in ("Dark", "Light"):
            check_look(binary, on_display(env, display), root, shot_dir, theme)
    finally:
        stop_display(xvfb)


if __name__ == "__main__":
    script_main(check)
