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
import subprocess

from input_order_e2e import process_state
from window_e2e import (STEP_SECONDS, Screenshot, expect_exit, fail, find_window, make_home, on_display, press,
                        read_json, read_text, script_main, start_display, stop_display, stop_program, wait_for,
                        wait_for_stable, wait_until_drawn, write_json, xdotool)

TEXT = "alpha beta gamma"
# A point of the window inside Camera 1's Location field, above its text.
FIELD_POINT = (700, 276)


@contextlib.contextmanager
def paused(program):
    """The program stopped (SIGSTOP) for the block, then going on again."""
    os.kill(program.pid, signal.SIGSTOP)
    try:
        wait_for(lambda: process_state(program.pid) == ["T"], STEP_SECONDS)
        if process_state(program.pid) != ["T"]:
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
    rows = range(y, y + 18)

    def is_text(x):
        return any(sum(abs(a - b) for a, b in zip(shot.pixel(x, y), fill)) > 120 for y in rows)

    found = []
    for x in range(left + 1, right):
        if not is_text(x):
            continue
        if found and x - found[-1][1] <= 3:
            found[-1][1] = x
        else:
            found.append([x, x])
    return [(a, b, y + 8) for a, b in found]


def saved_location(project):
    channels = read_json(project).get("sdi_channels") or [{}]
    return channels[0].get("location")


def check_held_clicks(binary, env, project, root, shot_dir):
    xvfb, display = start_display()
    env = on_display(env, display)
    out_path = os.path.join(root, "stdout.txt")
    err_path = os.path.join(root, "stderr.txt")
    program = None
    try:
        with open(out_path, "w") as out, open(err_path, "w") as err:
            program = subprocess.Popen([binary], env=env, stdout=out, stderr=err, stdin=subprocess.DEVNULL)

        def show_output():
            return "\nstdout:\n" + read_text(out_path) + "\nstderr:\n" + read_text(err_path)

        window = find_window(env)
        xdotool(env, "windowfocus", "--sync", window)
        os.makedirs(shot_dir, exist_ok=True)
        shot_path = os.path.join(shot_dir, "held_clicks.png")
        if wait_until_drawn(env, window, program, shot_path) < 8:
            fail("the window was not drawn" + show_output())

        def second_word():
            found = words(Screenshot(env, window, shot_path))
            return found[1] if len(found) == 3 else None

        for clicks, expected in ((["click", "1", "sleep", "1", "click", "1"], "alpha beXta gamma"),
                                 (["click", "--repeat", "2", "--delay", "80", "1"], "alpha X gamma")):
            word = wait_for_stable(second_word, STEP_SECONDS)
            if not word:
                fail("no Location field with three words; screenshot %s%s" % (shot_path, show_output()))
            before = saved_location(project)
            with paused(program):
                xdotool(env, "mousemove", "--window", window, str((word[0] + word[1]) // 2), str(word[2]), *clicks)
                for key in ("X", "Return", "ctrl+s"):
                    press(env, window, key)
            wait_for(lambda: saved_location(project) != before or program.poll() is not None, STEP_SECONDS)
            if saved_location(project) != expected:
                fail("after %s in the held program the saved Location reads %r, not %r%s"
                     % (" ".join(clicks), saved_location(project), expected, show_output()))
            print("%s: %r" % (" ".join(clicks), expected), flush=True)

        press(env, window, "ctrl+q")
        expect_exit(program, "Ctrl+Q", show_output)
    finally:
        if program is not None and program.poll() is None:
            os.kill(program.pid, signal.SIGCONT)
        stop_program(program)
        stop_display(xvfb)


def check(binary, root, shot_dir):
    project, env = make_home(root)
    saved = read_json(project)
    saved["sdi_channels"][0]["location"] = TEXT
    write_json(project, saved)
    check_held_clicks(binary, env, project, root, shot_dir)


if __name__ == "__main__":
    script_main(check)
