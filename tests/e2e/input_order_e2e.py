#!/usr/bin/python3
"""End-to-end run of input that reaches the window within one frame: the
program is paused (SIGSTOP), a click on the routing editor's "Add Full MADI 64"
and then Ctrl+S are sent, and the program goes on (SIGCONT). The click acts
before the save: the saved file holds the added stream, and nothing is left
unsaved, so Ctrl+Q ends the program with status 0 (with unsaved changes it
would ask first; the stand-in dialogs answer Cancel).

usage: input_order_e2e.py <tarrow binary> <folder for the screenshot>
"""

import os
import signal
import subprocess

from window_e2e import (ADD_MADI_BUTTON, OLD_MODIFIED_AT, STEP_SECONDS, click, expect_exit, fail, find_window,
                        make_home, on_display, press, read_json, read_text, script_main, start_display,
                        stop_display, stop_program, wait_for, wait_until_drawn, xdotool)


def process_state(pid):
    """The state letter of /proc/<pid>/stat (T: stopped), or "" once gone."""
    return read_text("/proc/%d/stat" % pid).rsplit(")", 1)[-1].split()[:1] or [""]


def check_click_then_save(binary, env, project, root, shot_dir):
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
        if wait_until_drawn(env, window, program, os.path.join(shot_dir, "order.png")) < 8:
            fail("the window was not drawn" + show_output())

        os.kill(program.pid, signal.SIGSTOP)
        wait_for(lambda: process_state(program.pid) == ["T"], STEP_SECONDS)
        if process_state(program.pid) != ["T"]:
            os.kill(program.pid, signal.SIGCONT)
            fail("the program did not stop")
        try:
            click(env, window, *ADD_MADI_BUTTON)
            press(env, window, "ctrl+s")
        finally:
            os.kill(program.pid, signal.SIGCONT)

        wait_for(lambda: read_json(project).get("modified_at") not in (None, OLD_MODIFIED_AT)
                 or program.poll() is not None, STEP_SECONDS)
        saved = read_json(project)
        if saved.get("modified_at") in (None, OLD_MODIFIED_AT):
            fail("Ctrl+S did not save the project" + show_output())
        madi = saved.get("madi_channels", [])
        if len(madi) != 2 + 64:
            fail("the saved file holds %d MADI channels, not the 2 it had and the 64 the click added: the save "
                 "came before the click%s" % (len(madi), show_output()))
        print("saved after the click: %d MADI channels" % len(madi), flush=True)

        press(env, window, "ctrl+q")
        # The stand-in dialogs answer Cancel: the program ends only when
        # nothing is left unsaved.
        expect_exit(program, "Ctrl+Q", show_output)
        print("Ctrl+Q: exit 0, nothing left unsaved", flush=True)
    finally:
        if program is not None and program.poll() is None:
            os.kill(program.pid, signal.SIGCONT)
        stop_program(program)
        stop_display(xvfb)


def check(binary, root, shot_dir):
    project, env = make_home(root)
    check_click_then_save(binary, env, project, root, shot_dir)


if __name__ == "__main__":
    script_main(check)
