#!/usr/bin/python3
"""End-to-end run of the real program in a virtual X display: an ending
signal sent while a native dialog waits for an answer ends the program
promptly, with status 0, and leaves no dialog process running.

The dialog program is a zenity that never answers (deaf to SIGTERM, SIGHUP
and SIGINT), first on the program's PATH, that records its process id. For
each case, a program of its own: once its window has drawn, Ctrl+O opens the
file dialog, or, with a file dialog that answers with a missing file, the
"File Read Error" message box. While the dialog runs, a close request or
Ctrl+Q may be queued behind it, with unsaved changes, so that either would
ask about them. Then the signal: the program ends with status 0, the dialog
is gone and no further dialog was opened.

usage: dialog_signal_e2e.py <tarrow binary> <folder for the screenshots>
"""

import os
import signal

from close_request_e2e import request_close
from e2e_support import (ADD_MADI_BUTTON, UNSAVED_ITEM, Display, Program, program_env, read_text, script_main,
                         wait_for, write_script)
from pdf_quit_e2e import process_running

# (dialog, signal, what is queued behind the dialog)
CASES = [("file dialog", signal.SIGTERM, None), ("file dialog", signal.SIGHUP, None),
         ("file dialog", signal.SIGINT, None), ("message box", signal.SIGTERM, None),
         ("message box", signal.SIGHUP, None), ("message box", signal.SIGINT, None),
         ("file dialog", signal.SIGTERM, "close request"), ("file dialog", signal.SIGTERM, "Ctrl+Q")]


def make_home(root, dialog):
    """A user of our own with no settings (a new configuration opens) and a
    zenity that hangs; for the message box, its file dialog answers with a
    file that is not there, whose load fails."""
    fake_bin = os.path.join(root, "bin")
    os.makedirs(fake_bin)
    dialogs = os.path.join(root, "dialogs")
    answer = ""
    if dialog == "message box":
        answer = 'case "$1" in --file-selection) echo "%s"; exit 0;; esac\n' % os.path.join(root, "missing.trwc")
    write_script(os.path.join(fake_bin, "zenity"),
                 answer + "trap '' TERM HUP INT\necho $$ >> '%s'\nexec /usr/bin/sleep 300\n" % dialogs)
    env = program_env(root, fake_bin, os.path.join(root, "config"))
    os.makedirs(env["XDG_CONFIG_HOME"])
    return env, dialogs


def dialog_pids(dialogs):
    """The dialogs started so far."""
    return [int(pid) for pid in read_text(dialogs).split()]


def check_case(binary, display, case, root, shot_dir):
    dialog, number, queued = case
    name = "%s, %s%s" % (dialog, signal.Signals(number).name, ", %s queued" % queued if queued else "")
    os.makedirs(root)
    env, dialogs = make_home(root, dialog)
    try:
        with Program(binary, env, root, display=display, label=name,
                     shot=os.path.join(shot_dir, "dialog_signal.png")) as program:
            if queued:
                program.click(*ADD_MADI_BUTTON)
                shot = os.path.join(shot_dir, "dialog_signal.png")
                if not program.wait_for(lambda: program.screenshot(shot).status_line(UNSAVED_ITEM)):
                    program.fail("the click on Add Full MADI 64 made no unsaved change")

            program.press("ctrl+o")
            program.wait_for(lambda: dialog_pids(dialogs))
            if program.ended() or len(dialog_pids(dialogs)) != 1:
                program.fail("no %s opened" % dialog)
            if queued == "close request":
                request_close(display.name, program.window)
            elif queued == "Ctrl+Q":
                program.press("ctrl+q")

            program.send_signal(number)
            program.expect_exit(signal.Signals(number).name)
            started = dialog_pids(dialogs)
            wait_for(lambda: not process_running(started[0]))
            if process_running(started[0]):
                program.fail("the dialog %d runs on after the program ended" % started[0])
            if len(started) != 1:
                program.fail("a further dialog opened: %s" % started)
        print("%s: exit 0, no dialog left" % name, flush=True)
    finally:
        for pid in dialog_pids(dialogs):
            if process_running(pid):
                os.kill(pid, signal.SIGKILL)


def check(binary, root, shot_dir):
    with Display() as display:
        for number, case in enumerate(CASES):
            check_case(binary, display, case, os.path.join(root, "case%d" % number), shot_dir)
    return len(CASES)


if __name__ == "__main__":
    script_main(check)
