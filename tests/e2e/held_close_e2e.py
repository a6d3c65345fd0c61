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

from close_request_e2e import request_close
from e2e_support import ADD_MADI_BUTTON, Program, make_home, read_json, script_main
from held_clicks_e2e import paused


def check(binary, root, shot_dir):
    project, env = make_home(root)
    with Program(binary, env, root, shot=os.path.join(shot_dir, "held_close.png")) as program:
        with paused(program):
            program.click(*ADD_MADI_BUTTON)
            program.press("ctrl+s")
            request_close(program.display.name, program.window)
        program.expect_exit("the close request after the click and Ctrl+S")
        madi = read_json(project).get("madi_channels", [])
        if len(madi) != 2 + 64:
            program.fail("the saved file holds %d MADI channels, not the 2 it had and the 64 the click added: the "
                         "close request overtook the click and the save" % len(madi))
        print("closed after the click and the save: %d MADI channels saved, exit 0" % len(madi), flush=True)


if __name__ == "__main__":
    script_main(check)
