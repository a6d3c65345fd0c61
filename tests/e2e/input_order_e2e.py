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

from e2e_support import (ADD_MADI_BUTTON, OLD_MODIFIED_AT, Program, fail, make_home, read_json, read_text,
                         script_main, wait_for)


def process_state(pid):
    """The state letter of /proc/<pid>/stat (T: stopped), or "" once gone."""
    return read_text("/proc/%d/stat" % pid).rsplit(")", 1)[-1].split()[:1] or [""]


def check_click_then_save(binary, env, project, root, shot_dir):
    with Program(binary, env, root, shot=os.path.join(shot_dir, "order.png")) as program:
        os.kill(program.pid, signal.SIGSTOP)
        try:
            if not wait_for(lambda: process_state(program.pid) == ["T"]):
                fail("the program did not stop")
            program.click(*ADD_MADI_BUTTON)
            program.press("ctrl+s")
        finally:
            os.kill(program.pid, signal.SIGCONT)

        program.wait_for(lambda: read_json(project).get("modified_at") not in (None, OLD_MODIFIED_AT))
        saved = read_json(project)
        if saved.get("modified_at") in (None, OLD_MODIFIED_AT):
            program.fail("Ctrl+S did not save the project")
        madi = saved.get("madi_channels", [])
        if len(madi) != 2 + 64:
            program.fail("the saved file holds %d MADI channels, not the 2 it had and the 64 the click added: "
                         "the save came before the click" % len(madi))
        print("saved after the click: %d MADI channels" % len(madi), flush=True)

        program.press("ctrl+q")
        # The stand-in dialogs answer Cancel: the program ends only when
        # nothing is left unsaved.
        program.expect_exit("Ctrl+Q")
        print("Ctrl+Q: exit 0, nothing left unsaved", flush=True)


def check(binary, root, shot_dir):
    project, env = make_home(root)
    check_click_then_save(binary, env, project, root, shot_dir)


if __name__ == "__main__":
    script_main(check)
