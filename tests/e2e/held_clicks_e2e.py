#!/usr/bin/python3
"""End-to-end run of clicks that reach a held program. The program is paused
(SIGSTOP) and two clicks a second apart land inside the word "beta" of a
video channel's Location field reading "alpha beta gamma"; X, Enter and
Ctrl+S follow, and the program goes on (SIGCONT). A second apart, the clicks
are two single clicks however late the program handles them: the saved file
reads "alpha beXta gamma" (a double click would have selected the word). Paused
again, a real double click inside that word, X, Enter and Ctrl+S: the word is
selected and replaced, "alpha X gamma". Ctrl+Q then ends the program with
status 0.

usage: held_clicks_e2e.py <tarrow binary> <folder for the screenshots>
"""

import contextlib
import os
import signal

from e2e_support import Program, fail, make_home, read_json, script_main, wait_for, wait_for_stable, write_json
from input_order_e2e import process_state

TEXT = "alpha beta gamma"
# A point of the window inside Camera 1's Location field, above its text.
FIELD_POINT = (700, 276)


@contextlib.contextmanager
def paused(program):
    """The program stopped (SIGSTOP) for the block, then going on again."""
    os.kill(program.pid, signal.SIGSTOP)
    try:
        if not wait_for(lambda: process_state(program.pid) == ["T"]):
            fail("the program did not stop")
        yield
    finally:
        os.kill(program.pid, signal.SIGCONT)


def words(shot):
    """The words of the Location field as (left, right, row): the field is the
    stretch of its fill colour on the row of FIELD_POINT, a word a run of
    text columns with gaps of at most 3 pixels."""
    x, y = FIELD_POINT
    fill = shot.pixel(x, y)
    left, right = x, x
    while left > 0 and shot.pixel(left - 1, y) == fill:
        left -= 1
    while right < shot.width - 1 and shot.pixel(right + 1, y) == fill:
        right += 1

    def is_text(column):
        return any(sum(abs(a - b) for a, b in zip(shot.pixel(column, row), fill)) > 120 for row in range(y, y + 18))

    found = []
    for column in range(left + 1, right):
        if not is_text(column):
            continue
        if found and column - found[-1][1] <= 3:
            found[-1][1] = column
        else:
            found.append([column, column])
    return [(a, b, y + 8) for a, b in found]


def saved_location(project):
    channels = read_json(project).get("sdi_channels") or [{}]
    return channels[0].get("location")


def check(binary, root, shot_dir):
    project, env = make_home(root)
    saved = read_json(project)
    saved["sdi_channels"][0]["location"] = TEXT
    write_json(project, saved)
    shot_path = os.path.join(shot_dir, "held_clicks.png")
    with Program(binary, env, root, shot=shot_path) as program:

        def second_word():
            found = words(program.screenshot(shot_path))
            return found[1] if len(found) == 3 else None

        for clicks, expected in ((["click", "1", "sleep", "1", "click", "1"], "alpha beXta gamma"),
                                 (["click", "--repeat", "2", "--delay", "80", "1"], "alpha X gamma")):
            word = wait_for_stable(second_word)
            if not word:
                program.fail("no Location field with three words; screenshot %s" % shot_path)
            before = saved_location(project)
            with paused(program):
                program.xdotool("mousemove", "--window", program.window, str((word[0] + word[1]) // 2), str(word[2]),
                                *clicks)
                for key in ("X", "Return", "ctrl+s"):
                    program.press(key)
            program.wait_for(lambda: saved_location(project) != before)
            if saved_location(project) != expected:
                program.fail("after %s in the held program the saved Location reads %r, not %r"
                             % (" ".join(clicks), saved_location(project), expected))
            print("%s: %r" % (" ".join(clicks), expected), flush=True)

        program.press("ctrl+q")
        program.expect_exit("Ctrl+Q")


if __name__ == "__main__":
    script_main(check)
