#!/usr/bin/python3
"""End-to-end run of the real program in a virtual X display: quitting while
a PDF conversion runs ends the converter.

Ctrl+Shift+P exports to PDF through a converter that hangs (a fake
wkhtmltopdf that starts a process of its own and waits for it); once both
run, Ctrl+Q ends the program with status 0, and neither the converter nor
what it started is left running.

usage: pdf_quit_e2e.py <tarrow binary> <folder for the screenshot>
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_e2e import fail, find_window, on_display, press, program_env, read_text, start_display, stop_display, wait_for, xdotool  # noqa: E402


def write_script(path, body):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body)
    os.chmod(path, 0o755)


def make_home(root):
    """A user of our own with no settings (a new configuration opens), a save
    dialog that answers with a target, and a wkhtmltopdf that hangs. The
    fakes are all of the program's PATH, so no real converter is reached."""
    fake_bin = os.path.join(root, "bin")
    os.makedirs(fake_bin)
    target = os.path.join(root, "out.pdf")
    converter_pid = os.path.join(root, "converter.pid")
    child_pid = os.path.join(root, "child.pid")
    write_script(os.path.join(fake_bin, "zenity"),
                 'case "$1" in --file-selection) echo "%s"; exit 0;; esac\nexit 1\n' % target)
    write_script(os.path.join(fake_bin, "xdg-open"), "exit 1\n")
    write_script(os.path.join(fake_bin, "wkhtmltopdf"),
                 "/usr/bin/sleep 300 &\n"
                 "echo $! > '%s'\n"
                 "echo $$ > '%s'\n"
                 "wait\n" % (child_pid, converter_pid))
    env = program_env(root, fake_bin, os.path.join(root, "config"), TMPDIR=os.path.join(root, "tmp"))
    for folder in (env["XDG_CONFIG_HOME"], env["TMPDIR"]):
        os.makedirs(folder)
    return env, converter_pid, child_pid


def process_running(pid):
    """True while the process exists and is not a zombie."""
    stat = read_text("/proc/%d/stat" % pid)
    return bool(stat) and not stat[stat.rfind(")") + 1:].startswith(" Z")


def pid_in(path):
    text = read_text(path)
    return int(text) if text.endswith("\n") and text.strip().isdigit() else None


def check_quit_during_conversion(binary, env, converter_pid, child_pid, root, shot_dir):
    xvfb, display = start_display()
    env = on_display(env, display)
    # xdotool and ImageMagick need the system folders on their own PATH.
    tools_env = dict(env, PATH="/usr/bin:/bin")
    out_path = os.path.join(root, "stdout.txt")
    err_path = os.path.join(root, "stderr.txt")
    program = None
    started = []
    try:
        with open(out_path, "w") as out, open(err_path, "w") as err:
            program = subprocess.Popen([binary], env=env, stdout=out, stderr=err, stdin=subprocess.DEVNULL)

        def show_output():
            return "\nstdout:\n" + read_text(out_path) + "\nstderr:\n" + read_text(err_path)

        window = find_window(tools_env)
        xdotool(tools_env, "windowfocus", "--sync", window)

        # The first frames may take a while on a software renderer: the
        # stroke is repeated until the converter has started.
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and (pid_in(converter_pid) is None or pid_in(child_pid) is None):
            if program.poll() is not None:
                fail("the program ended during the export" + show_output())
            if pid_in(converter_pid) is None:
                press(tools_env, window, "ctrl+shift+p")
            wait_for(lambda: pid_in(converter_pid) is not None and pid_in(child_pid) is not None, 3)
        started[:] = [p for p in (pid_in(converter_pid), pid_in(child_pid)) if p is not None]
        if len(started) != 2:
            fail("Ctrl+Shift+P did not start the converter" + show_output())
        print("converter %d and its child %d run" % tuple(started), flush=True)

        os.makedirs(shot_dir, exist_ok=True)
        shot = os.path.join(shot_dir, "pdf_converting.png")
        subprocess.run(["import", "-window", "root", shot], env=tools_env, check=True, timeout=60)
        print("screenshot " + shot, flush=True)

        press(tools_env, window, "ctrl+q")
        try:
            status = program.wait(timeout=60)
        except subprocess.TimeoutExpired:
            fail("Ctrl+Q did not end the program" + show_output())
        if status != 0:
            fail("exit status %d after Ctrl+Q%s" % (status, show_output()))
        print("Ctrl+Q: exit 0", flush=True)

        # A SIGKILL takes effect a little after it is sent.
        wait_for(lambda: not any(process_running(p) for p in started), 30)
        left = [p for p in started if process_running(p)]
        if left:
            fail("still running after the program ended: %s" % ", ".join(map(str, left)))
        print("no converter process remains", flush=True)
    finally:
        if program is not None and program.poll() is None:
            program.kill()
            program.wait()
        for pid in started:
            if process_running(pid):
                os.kill(pid, 9)
        stop_display(xvfb)


def main():
    if len(sys.argv) != 3:
        fail("usage: pdf_quit_e2e.py <tarrow binary> <folder for the screenshot>")
    binary = os.path.abspath(sys.argv[1])
    shot_dir = os.path.abspath(sys.argv[2])
    root = tempfile.mkdtemp(prefix="tarrow-e2e-")
    try:
        env, converter_pid, child_pid = make_home(root)
        check_quit_during_conversion(binary, env, converter_pid, child_pid, root, shot_dir)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("1 passed, 0 failed", flush=True)


if __name__ == "__main__":
    main()
