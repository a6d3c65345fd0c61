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
import subprocess

from close_request_e2e import request_close
from pdf_quit_e2e import pid_in, process_running, with_default_ending_signals, write_script
from window_e2e import (ADD_MADI_BUTTON, STEP_SECONDS, Screenshot, UNSAVED_ITEM, click, fail, find_window, on_display,
                        press, program_env, read_text, script_main, start_display, status_line, stop_display,
                        stop_program, wait_for, wait_until_drawn, xdotool)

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


def check_case(binary, display, case, root, shot_dir):
    dialog, number, queued = case
    name = "%s, %s%s" % (dialog, signal.Signals(number).name, ", %s queued" % queued if queued else "")
    os.makedirs(root)
    env, dialogs = make_home(root, dialog)
    env = on_display(env, display)
    tools_env = dict(env, PATH="/usr/bin:/bin")
    out_path = os.path.join(root, "stdout.txt")
    err_path = os.path.join(root, "stderr.txt")
    program = None
    started = []
    try:
        with open(out_path, "w") as out, open(err_path, "w") as err:
            program = subprocess.Popen([binary], env=env, stdout=out, stderr=err, stdin=subprocess.DEVNULL,
                                       preexec_fn=with_default_ending_signals)

        def show_output():
            return "\nstdout:\n" + read_text(out_path) + "\nstderr:\n" + read_text(err_path)

        window = find_window(tools_env)
        xdotool(tools_env, "windowfocus", "--sync", window)
        os.makedirs(shot_dir, exist_ok=True)
        shot = os.path.join(shot_dir, "dialog_signal.png")
        if wait_until_drawn(tools_env, window, program, shot) < 8:
            fail("%s: the window was not drawn%s" % (name, show_output()))
        if queued:
            click(tools_env, window, *ADD_MADI_BUTTON)
            wait_for(lambda: status_line(Screenshot(tools_env, window, shot), UNSAVED_ITEM), STEP_SECONDS)
            if not status_line(Screenshot(tools_env, window, shot), UNSAVED_ITEM):
                fail("%s: the click on Add Full MADI 64 made no unsaved change%s" % (name, show_output()))

        press(tools_env, window, "ctrl+o")
        wait_for(lambda: program.poll() is not None or pid_in(dialogs) is not None, STEP_SECONDS)
        started[:] = [int(pid) for pid in read_text(dialogs).split()]
        if program.poll() is not None or len(started) != 1:
            fail("%s: no %s opened%s" % (name, dialog, show_output()))
        if queued == "close request":
            request_close(display, window)
        elif queued == "Ctrl+Q":
            press(tools_env, window, "ctrl+q")

        program.send_signal(number)
        try:
            status = program.wait(timeout=STEP_SECONDS)
        except subprocess.TimeoutExpired:
            fail("%s: the signal did not end the program%s" % (name, show_output()))
        if status != 0:
            fail("%s: exit status %d, not 0%s" % (name, status, show_output()))
        wait_for(lambda: not process_running(started[0]), STEP_SECONDS)
        if process_running(started[0]):
            fail("%s: the dialog %d runs on after the program ended" % (name, started[0]))
        if read_text(dialogs).split() != [str(started[0])]:
            fail("%s: a further dialog opened: %s" % (name, read_text(dialogs).split()))
        print("%s: exit 0, no dialog left" % name, flush=True)
    finally:
        stop_program(program)
        for pid in [int(p) for p in read_text(dialogs).split()]:
            if process_running(pid):
                os.kill(pid, signal.SIGKILL)


def check(binary, root, shot_dir):
    xvfb, display = start_display()
    try:
        for number, case in enumerate(CASES):
            check_case(binary, display, case, os.path.join(root, "case%d" % number), shot_dir)
    finally:
        stop_display(xvfb)


if __name__ == "__main__":
    script_main(check)
