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

from e2e_support import Display, Program, make_home, read_json, script_main, wait_for_stable, write_json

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


def check(binary, root, shot_dir):
    _, env = make_home(root)
    settings_file = os.path.join(env["XDG_CONFIG_HOME"], "tarrow", "settings.json")
    with Display() as display:
        for theme in ("Dark", "Light"):
            write_json(settings_file, dict(read_json(settings_file), theme_mode=theme))
            shot = os.path.join(shot_dir, "text-%s.png" % theme.lower())
            with Program(binary, env, root, name=theme, display=display, label=theme + " look", shot=shot) as program:
                seen = wait_for_stable(lambda: label_text_colour(program.screenshot(shot), theme == "Dark"))
                if seen is None:
                    program.fail("no label on the status line; screenshot %s" % shot)
                if any(abs(a - b) > 2 for a, b in zip(seen, NORMAL_TEXT[theme])):
                    program.fail("the status line's label is drawn in %r, not in the normal text colour %r; "
                                 "screenshot %s" % (seen, NORMAL_TEXT[theme], shot))
                print("%s look: plain label in %r" % (theme, seen), flush=True)
                program.press("ctrl+q")
                program.expect_exit("Ctrl+Q")
    return 2


if __name__ == "__main__":
    script_main(check)
