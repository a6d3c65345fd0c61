#!/usr/bin/python3
"""End-to-end run of the keyboard alone, the pointer never moving: Ctrl+N,
the name typed at once, the Down arrow to "Create" and Space make a new
configuration of that name; Ctrl+S saves it where the (stand-in) save dialog
answers, and the saved file holds the name; Ctrl+Q then ends the program with
status 0.

usage: keyboard_e2e.py <tarrow binary> <folder for the screenshot>
"""

import os
import subprocess

from window_e2e import (OLD_MODIFIED_AT, STEP_SECONDS, expect_exit, fail, find_window, make_home, on_display, press,
                        read_json, read_text, script_main, start_display, stop_display, stop_program, wait_for,
                        wait_until_drawn, xdotool)

NAME = "Keyboard Studio 2"


def answer_save_dialog(root, target):
    """The stand-in zenity answers a file dialog with `target`."""
    path = os.path.join(root, "bin", "zenity")
    with open(path, "w") as f:
        f.write('#!/bin/sh\ncase "$1" in --file-selection) echo "%s"; exit 0;; esac\nexit 1\n' % target)
    os.chmod(path, 0o755)


def check_new_configuration(binary, env, project, target, root, shot_dir):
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
        if wait_until_drawn(env, window, program, os.path.join(shot_dir, "keyboard.png")) < 8:
            fail("the window was not drawn" + show_output())

        # All at once, as fast as a user who knows the dialog: the program
        # takes the keys in the order they came.
        press(env, window, "ctrl+n")
        xdotool(env, "type", "--window", window, "--delay", "0", NAME)
        press(env, window, "Down")
        press(env, window, "space")
        press(env, window, "ctrl+s")

        # Saved where the dialog answered, or (Create not pressed) over the
        # open project.
        wait_for(lambda: read_json(target) or read_json(project).get("modified_at") != OLD_MODIFIED_AT
                 or program.poll() is not None, STEP_SECONDS)
        saved = read_json(target)
        if not saved:
            fail("no new configuration was saved to %s (the open project's name after Ctrl+S: %r)%s"
                 % (target, read_json(project).get("name"), show_output()))
        if saved.get("name") != NAME or saved.get("madi_channels"):
            fail("the saved configuration is %r with %d MADI channels, not a new, empty %r%s"
                 % (saved.get("name"), len(saved.get("madi_channels", [])), NAME, show_output()))
        print("Ctrl+N, typing, Down, Space: a new configuration named %r, saved" % NAME, flush=True)

        press(env, window, "ctrl+q")
        expect_exit(program, "Ctrl+Q", show_output)
        print("Ctrl+Q: exit 0, nothing left unsaved", flush=True)
    finally:
        stop_program(program)
        stop_display(xvfb)


def check(binary, root, shot_dir):
    project, env = make_home(root)
    target = os.path.join(root, "projects", "keyboard.trwc")
    answer_save_dialog(root, target)
    check_new_configuration(binary, env, project, target, root, shot_dir)


if __name__ == "__main__":
    script_main(check)
