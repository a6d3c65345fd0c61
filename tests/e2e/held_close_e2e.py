#!/usr/bin/python3
"""End-to-end run of a close request that reaches a held program behind other
input. The program is paused (SIGSTOP); a click on the routing editor's "Add
Full MADI 64", Ctrl+S and the window manager's close request (WM_DELETE_WINDOW)
are sent, and the program goes on (SIGCONT). The close request waits for the
input before it: the click adds the stream, the save writes it, and then,
nothing being left unsaved, the window closes and the program ends with
status 0.

usage: held_close_e2e.py <tarrow binary> <folder for the screenshots>
"""

import os
import signal
import subprocess

from close_request_e2e import request_close
from held_clicks_e2e import paused
from window_e2e import (ADD_MADI_BUTTON, click, expect_exit, fail, find_window, make_home, on_display, press,
                        read_json, read_text, script_main, start_display, stop_display, stop_program,
                        wait_until_drawn, xdotool)


def check_held_close(binary, env, project, root, shot_dir):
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
        if wait_until_drawn(env, window, program, os.path.join(shot_dir, "held_close.png")) < 8:
            fail("the window was not drawn" + show_output())

        with paused(program):
            click(env, window, *ADD_MADI_BUTTON)
            press(env, window, "ctrl+s")
            request_close(display, window)
        expect_exit(program, "the close request after the click and Ctrl+S", show_output)
        madi = read_json(project).get("madi_channels", [])
        if len(madi) != 2 + 64:
            fail("the saved file holds %d MADI channels, not the 2 it had and the 64 the click added: the close "
                 "request overtook the click and the save%s" % (len(madi), show_output()))
        print("closed after the click and the save: %d MADI channels saved, exit 0" % len(madi), flush=True)
    finally:
        if program is not None and program.poll() is None:
            os.kill(program.pid, signal.SIGCONT)
        stop_program(program)
        stop_display(xvfb)


def check(binary, root, shot_dir):
    project, env = make_home(root)
    check_held_close(binary, env, project, root, shot_dir)


if __name__ == "__main__":
    script_main(check)
