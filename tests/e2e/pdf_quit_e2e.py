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
import signal

from e2e_support import Program, fail, program_env, read_text, script_main, wait_for, write_script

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


def check_way(binary, way, root, shot_dir):
    name, how, expected_status = way
    root = os.path.join(root, "way-%d" % WAYS.index(way))
    env, exports, converter_pid, child_pid = make_home(root)
    started = []
    try:
        with Program(binary, env, root, label=name) as program:
            # One stroke, once the window has drawn a frame.
            program.press("ctrl+shift+p")
            program.wait_for(lambda: pid_in(converter_pid) is not None and pid_in(child_pid) is not None)
            started[:] = [p for p in (pid_in(converter_pid), pid_in(child_pid)) if p is not None]
            if program.ended():
                program.fail("the program ended during the export")
            if len(started) != 2:
                program.fail("Ctrl+Shift+P did not start the converter")
            print("%s: converter %d and its child %d run" % ((name,) + tuple(started)), flush=True)

            if name == WAYS[0][0]:
                screenshot = os.path.join(shot_dir, "pdf_converting.png")
                program.screenshot(screenshot, whole_display=True)
                print("screenshot " + screenshot, flush=True)

            if how == "display":
                program.display.stop()
            elif isinstance(how, str):
                program.press(how)
            else:
                program.send_signal(how)
            status = program.expect_exit(name, expected_status)
            print("%s: the program ended with status %d" % (name, status), flush=True)

        # A SIGKILL takes effect a little after it is sent; the watcher of a
        # program that ended at once sends it once it saw the program gone.
        def hidden_files():
            return [f for f in os.listdir(exports) if f.startswith(".")]

        wait_for(lambda: not any(process_running(p) for p in started) and not hidden_files())
        left = [p for p in started if process_running(p)]
        if left:
            fail("%s: still running after the program ended: %s" % (name, ", ".join(map(str, left))))
        if hidden_files():
            fail("%s: left next to the target: %s" % (name, ", ".join(hidden_files())))
        if sorted(os.listdir(exports)) != ["out.pdf"] or read_text(os.path.join(exports, "out.pdf")) != EARLIER_PDF:
            fail("%s: the earlier file did not stay as it was" % name)
        print("%s: no converter process remains, the earlier file is unchanged" % name, flush=True)
    finally:
        for pid in started:
            if process_running(pid):
                os.kill(pid, signal.SIGKILL)


def check(binary, root, shot_dir):
    for way in WAYS:
        check_way(binary, way, root, shot_dir)
    return len(WAYS)


if __name__ == "__main__":
    script_main(check)
