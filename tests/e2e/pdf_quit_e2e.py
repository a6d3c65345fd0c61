#!/usr/bin/python3
"""End-to-end run of the real program in a virtual X display: however the
program ends while a PDF conversion runs, no converter is left running and
the file at the target stays as it was.

For each way of ending, a program of its own: once its window has drawn,
Ctrl+Shift+P exports to PDF, over an earlier file, through a converter that
hangs (a fake wkhtmltopdf, deaf to SIGTERM, SIGHUP and SIGINT, that starts a
process of its own and waits for it). Once both run, the program is ended:
Ctrl+Q, SIGTERM, SIGHUP and SIGINT end it the usual way with status 0;
SIGKILL and the X display going away end it at once. Either way neither the
converter nor what it started is left running, the earlier file is
unchanged and no hidden file of the converter's is left next to it.

usage: pdf_quit_e2e.py <tarrow binary> <folder for the screenshot>
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_e2e import (STEP_SECONDS, fail, find_window, on_display, press, program_env, read_text, start_display,
                        stop_display, stop_program, wait_for, wait_until_drawn, xdotool)

EARLIER_PDF = "%PDF-1.4 the earlier export\n"

# The ways of ending the program: (name, how, exit status or None when the
# program ends at once and its status says nothing).
WAYS = [
    ("Ctrl+Q", "ctrl+q", 0),
    ("SIGTERM", signal.SIGTERM, 0),
    ("SIGHUP", signal.SIGHUP, 0),
    ("SIGINT", signal.SIGINT, 0),
    ("SIGKILL", signal.SIGKILL, None),
    ("display gone", "display", None),
]

def write_script(path, body):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body)
    os.chmod(path, 0o755)


def make_home(root):
    """A user of our own with no settings (a new configuration opens), a save
    dialog that answers with a target where an earlier export lies, and a
    wkhtmltopdf that hangs. The fakes are all of the program's PATH, so no
    real converter is reached."""
    fake_bin = os.path.join(root, "bin")
    os.makedirs(fake_bin)
    exports = os.path.join(root, "exports")
    os.makedirs(exports)
    target = os.path.join(exports, "out.pdf")
    with open(target, "w") as f:
        f.write(EARLIER_PDF)
    converter_pid = os.path.join(root, "converter.pid")
    child_pid = os.path.join(root, "child.pid")
    write_script(os.path.join(fake_bin, "zenity"),
                 'case "$1" in --file-selection) echo "%s"; exit 0;; esac\nexit 1\n' % target)
    write_script(os.path.join(fake_bin, "xdg-open"), "exit 1\n")
    write_script(os.path.join(fake_bin, "wkhtmltopdf"),
                 "trap '' TERM HUP INT\n"
                 "/usr/bin/sleep 300 &\n"
                 "echo $! > '%s'\n"
                 "echo $$ > '%s'\n"
                 "wait\n" % (child_pid, converter_pid))
    env = program_env(root, fake_bin, os.path.join(root, "config"), TMPDIR=os.path.join(root, "tmp"))
    for folder in (env["XDG_CONFIG_HOME"], env["TMPDIR"]):
        os.makedirs(folder)
    return env, exports, converter_pid, child_pid


def process_running(pid):
    """True while the process exists and is not a zombie."""
    stat = read_text("/proc/%d/stat" % pid)
    return bool(stat) and not stat[stat.rfind(")") + 1:].startswith(" Z")


def pid_in(path):
    text = read_text(path)
    return int(text) if text.endswith("\n") and text.strip().isdigit() else None


def with_default_ending_signals():
    """In the program's process, before it starts: the ending signals act as
    they do for a program started from a desktop, whatever this script's
    caller ignores (a job started in the background ignores SIGINT)."""
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, signal.SIG_DFL)


def check_way(binary, way, shot_dir):
    name, how, expected_status = way
    root = tempfile.mkdtemp(prefix="tarrow-e2e-")
    xvfb = None
    program = None
    started = []
    try:
        env, exports, converter_pid, child_pid = make_home(root)
        xvfb, display = start_display()
        env = on_display(env, display)
        # xdotool and ImageMagick need the system folders on their own PATH.
        tools_env = dict(env, PATH="/usr/bin:/bin")
        out_path = os.path.join(root, "stdout.txt")
        err_path = os.path.join(root, "stderr.txt")
        with open(out_path, "w") as out, open(err_path, "w") as err:
            program = subprocess.Popen([binary], env=env, stdout=out, stderr=err, stdin=subprocess.DEVNULL,
                                       preexec_fn=with_default_ending_signals)

        def show_output():
            return "\nstdout:\n" + read_text(out_path) + "\nstderr:\n" + read_text(err_path)

        window = find_window(tools_env)
        xdotool(tools_env, "windowfocus", "--sync", window)
        shot = os.path.join(root, "window.png")
        if wait_until_drawn(tools_env, window, program, shot) < 8:
            fail("%s: the window was not drawn%s" % (name, show_output()))

        # One stroke, once the window has drawn a frame.
        press(tools_env, window, "ctrl+shift+p")
        wait_for(lambda: program.poll() is not None
                 or (pid_in(converter_pid) is not None and pid_in(child_pid) is not None), STEP_SECONDS)
        started[:] = [p for p in (pid_in(converter_pid), pid_in(child_pid)) if p is not None]
        if program.poll() is not None:
            fail("%s: the program ended during the export%s" % (name, show_output()))
        if len(started) != 2:
            fail("%s: Ctrl+Shift+P did not start the converter%s" % (name, show_output()))
        print("%s: converter %d and its child %d run" % ((name,) + tuple(started)), flush=True)

        if name == WAYS[0][0]:
            os.makedirs(shot_dir, exist_ok=True)
            screenshot = os.path.join(shot_dir, "pdf_converting.png")
            subprocess.run(["import", "-window", "root", screenshot], env=tools_env, check=True, timeout=60)
            print("screenshot " + screenshot, flush=True)

        if how == "display":
            stop_display(xvfb)
            xvfb = None
        elif isinstance(how, str):
            press(tools_env, window, how)
        else:
            program.send_signal(how)
        try:
            status = program.wait(timeout=STEP_SECONDS)
        except subprocess.TimeoutExpired:
            fail("%s did not end the program%s" % (name, show_output()))
        if expected_status is not None and status != expected_status:
            fail("%s: exit status %d, not %d%s" % (name, status, expected_status, show_output()))
        print("%s: the program ended with status %d" % (name, status), flush=True)

        # A SIGKILL takes effect a little after it is sent; the watcher of a
        # program that ended at once sends it once it saw the program gone.
        def hidden_files():
            return [f for f in os.listdir(exports) if f.startswith(".")]

        wait_for(lambda: not any(process_running(p) for p in started) and not hidden_files(), STEP_SECONDS)
        left = [p for p in started if process_running(p)]
        if left:
            fail("%s: still running after the program ended: %s" % (name, ", ".join(map(str, left))))
        if hidden_files():
            fail("%s: left next to the target: %s" % (name, ", ".join(hidden_files())))
        if sorted(os.listdir(exports)) != ["out.pdf"] or read_text(os.path.join(exports, "out.pdf")) != EARLIER_PDF:
            fail("%s: the earlier file did not stay as it was" % name)
        print("%s: no converter process remains, the earlier file is unchanged" % name, flush=True)
    finally:
        stop_program(program)
        for pid in started:
            if process_running(pid):
                os.kill(pid, signal.SIGKILL)
        if xvfb is not None:
            stop_display(xvfb)
        shutil.rmtree(root, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        fail("usage: pdf_quit_e2e.py <tarrow binary> <folder for the screenshot>")
    binary = os.path.abspath(sys.argv[1])
    shot_dir = os.path.abspath(sys.argv[2])
    for way in WAYS:
        check_way(binary, way, shot_dir)
    print("%d passed, 0 failed" % len(WAYS), flush=True)


if __name__ == "__main__":
    main()
