#!/usr/bin/python3
"""End-to-end runs of the real program with project files near the size bound.

The bound is the one the program was built with: a build with tests sets a
few MiB in place of the released 256 MiB (which the model's and the app's
tests check), so that these files stay small. A compact project of video
channels of 32 slots opens; after an edit Ctrl+S writes it in the program's
layout (more than half the bound, about twice the compact size) and reports
success, and the next start opens that file again. A project whose saved
file sits just under the bound opens; an edit takes it beyond, and Ctrl+S
shows the Save Error box and leaves the file as it was instead of reporting
success. The project files are made here, in a temporary folder.

usage: project_bound_e2e.py <tarrow binary> <largest project file in bytes>
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

from window_e2e import (ADD_MADI_BUTTON, STEP_SECONDS, click, expect_exit, fail, find_window, on_display, press,
                        program_env, read_text, start_display, stop_display, stop_program, wait_for,
                        wait_until_drawn, xdotool)

SAVED_OK = "Configuration saved successfully"
LOADED = "Loaded new format configuration: "


def video_channel(n, slots):
    """Video channel n of the compact project, its slots carrying the MADI
    channels in turn."""
    return {"id": "00000000-0000-4000-8000-%012d" % n, "name": "Camera %05d" % n, "channel_number": n,
            "embedded_audio_count": slots,
            "assignments": [{"name": "CH%d" % k,
                             "assigned": {"Madi": {"major": 1, "minor": k, "side": "L", "muted": False,
                                                   "description": "Mic %d" % k}},
                             "muted": False, "confirmed": False, "notes": "", "buzz_result": "Pending",
                             "buzz_updated_at": ""} for k in range(1, slots + 1)],
            "enabled": True, "location": "", "source_type": "SDI", "group_id": None}


def channels_saving_to(saved_bytes, slots=32):
    """How many video channels make a compact project that saves to about
    `saved_bytes` in the program's layout (two-space indent), as measured on
    one channel at its depth in the file."""
    one = len(json.dumps({"sdi_channels": [video_channel(1, slots)]}, indent=2))
    two = len(json.dumps({"sdi_channels": [video_channel(1, slots), video_channel(2, slots)]}, indent=2))
    return saved_bytes // (two - one)


def write_compact_facility(path, channels, slots=32):
    """A current-format project without a blank or a line break: 32 MADI
    channels, each video channel's slots carrying them in turn."""
    madi = ",".join('{"major":1,"minor":%d,"side":"L","muted":false,"description":"Mic %d"}' % (m, m)
                    for m in range(1, slots + 1))
    assignments = ",".join(
        '{"name":"CH%d","assigned":{"Madi":{"major":1,"minor":%d,"side":"L","muted":false,"description":"Mic %d"}},'
        '"muted":false,"confirmed":false,"notes":"","buzz_result":"Pending","buzz_updated_at":""}' % (k, k, k)
        for k in range(1, slots + 1))
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"name":"Large Compact","version":"2.1","author":"E2E","madi_channels":[%s],"sdi_channels":[' % madi)
        for n in range(1, channels + 1):
            if n > 1:
                f.write(",")
            f.write('{"id":"00000000-0000-4000-8000-%012d","name":"Camera %05d","channel_number":%d,'
                    '"embedded_audio_count":%d,"assignments":[%s],"enabled":true,"location":"",'
                    '"source_type":"SDI","group_id":null}' % (n, n, n, slots, assignments))
        f.write('],"created_at":"2024-01-01T00:00:00+00:00","modified_at":"2024-01-01T00:00:00+00:00"}')


def write_project_saving_near_bound(path, max_bytes, room):
    """A compact project whose saved file is about `room` bytes short of the
    bound: a long creation time text (which the window never draws) makes
    up the size."""
    record = {"name": "Near Bound", "version": "2.1", "author": "", "buzz_out_completed_by": "",
              "buzz_out_completed_at": "", "madi_channels": [], "dante_channels": [], "waves_channels": [],
              "milan_channels": [], "aes_channels": [], "embedded_channels": [], "sdi_channels": [],
              "video_groups": [], "created_at": "", "modified_at": "2026-01-02T03:04:05.123456789+00:00"}
    base = len(json.dumps(record, indent=2, ensure_ascii=False).encode())
    record["created_at"] = "c" * (max_bytes - room - base)
    record.pop("modified_at")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(record, f, separators=(",", ":"))


def make_home(root):
    """A user folder of our own whose settings name no project yet, and
    stand-ins for the desktop helpers: the dialog program notes each call."""
    config_home = os.path.join(root, "config")
    os.makedirs(os.path.join(config_home, "tarrow"))
    fake_bin = os.path.join(root, "bin")
    os.makedirs(fake_bin)
    calls = os.path.join(root, "dialog-calls.txt")
    for tool in ("zenity", "xdg-open", "kdialog"):
        path = os.path.join(fake_bin, tool)
        with open(path, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s|' \"$0\" \"$@\" >> '%s'\necho >> '%s'\nexit 1\n" % (calls, calls))
        os.chmod(path, 0o755)
    env = program_env(root, fake_bin + ":/usr/bin:/bin", config_home)
    return env, os.path.join(config_home, "tarrow", "settings.json"), calls


def open_at_start(settings, project):
    with open(settings, "w", encoding="utf-8") as f:
        json.dump({"recent_files": [project], "last_opened_file": project, "max_recent_files": 10,
                   "theme_mode": "System", "default_author": ""}, f)


class Program:
    """One run of the program in the display, its output kept in files."""

    def __init__(self, binary, env, root, name):
        self.out_path = os.path.join(root, name + ".out")
        self.err_path = os.path.join(root, name + ".err")
        with open(self.out_path, "w") as out, open(self.err_path, "w") as err:
            self.process = subprocess.Popen([binary], env=env, stdout=out, stderr=err, stdin=subprocess.DEVNULL)
        self.env = env
        self.window = None

    def output(self):
        return read_text(self.out_path)

    def errors(self):
        return read_text(self.err_path)

    def show(self):
        return "\nstdout:\n" + self.output()[-2000:] + "\nstderr:\n" + self.errors()[-2000:]

    def wait_for_line(self, starts, seconds):
        """The first line of standard output or error that starts with one of
        these texts, or None."""
        found = []

        def seen():
            for line in (self.output() + self.errors()).splitlines():
                if line.startswith(starts):
                    found.append(line)
                    return True
            return self.process.poll() is not None

        wait_for(seen, seconds)
        return found[0] if found else None

    def wait_until_loaded(self, name):
        self.window = find_window(self.env, timeout=STEP_SECONDS)
        line = self.wait_for_line((LOADED, "Failed to"), STEP_SECONDS)
        if line != LOADED + name:
            fail("%s did not open at start-up: %r%s" % (name, line, self.show()))
        xdotool(self.env, "windowfocus", "--sync", self.window)
        # The project loads before the first frame: once the window shows
        # more than a flat colour, a frame of it has been drawn and the
        # window takes clicks, however long that frame took.
        colours = wait_until_drawn(self.env, self.window, self.process, self.out_path + ".png")
        if colours < 8:
            fail("the window shows %d colour(s) only%s" % (colours, self.show()))

    def quit(self):
        press(self.env, self.window, "ctrl+q")
        expect_exit(self.process, "Ctrl+Q", self.show)

    def stop(self):
        stop_program(self.process)


def check_large_compact_project(binary, env, root, settings, max_bytes):
    """What a compact file opened from saves to (well above half the bound)
    is written, reported as saved and opens again at the next start."""
    project = os.path.join(root, "large.trwc")
    write_compact_facility(project, channels_saving_to(max_bytes * 3 // 4))
    compact_size = os.path.getsize(project)
    open_at_start(settings, project)

    program = Program(binary, env, root, "large")
    try:
        program.wait_until_loaded("Large Compact")
        click(env, program.window, *ADD_MADI_BUTTON)
        press(env, program.window, "ctrl+s")
        line = program.wait_for_line(("Configuration saved", "Failed to save"), STEP_SECONDS)
        if line != SAVED_OK:
            fail("saving the large project: %r%s" % (line, program.show()))
        saved_size = os.path.getsize(project)
        # In the program's layout the file grows to about twice its compact size.
        if not (max_bytes // 2 < saved_size <= max_bytes and saved_size > compact_size * 3 // 2):
            fail("the compact file of %d bytes was saved as %d bytes" % (compact_size, saved_size))
        print("compact project of %d bytes saved as %d bytes" % (compact_size, saved_size), flush=True)
        program.quit()
    finally:
        program.stop()

    program = Program(binary, env, root, "reopen")
    try:
        program.wait_until_loaded("Large Compact")
        print("the saved file opens again", flush=True)
        program.quit()
    finally:
        program.stop()


def check_save_beyond_bound(binary, env, root, settings, calls, max_bytes):
    """An edit that takes the saved file beyond the bound: Ctrl+S shows the
    Save Error box, reports no success and leaves the file as it was."""
    project = os.path.join(root, "near.trwc")
    write_project_saving_near_bound(project, max_bytes, room=1000)
    before = os.stat(project)
    open_at_start(settings, project)

    program = Program(binary, env, root, "near")
    try:
        program.wait_until_loaded("Near Bound")
        click(env, program.window, *ADD_MADI_BUTTON)  # 64 channels: some 10 KB more
        press(env, program.window, "ctrl+s")
        reason = ("The file would be larger than %d MiB, the largest project file that can be opened"
                  % (max_bytes >> 20))
        line = program.wait_for_line(("Failed to save", "Configuration saved"), STEP_SECONDS)
        if line != "Failed to save configuration: " + reason:
            fail("saving beyond the bound: %r%s" % (line, program.show()))
        wait_for(lambda: "--title=Save Error" in read_text(calls), STEP_SECONDS)
        box = [c for c in read_text(calls).splitlines() if "--title=Save Error" in c]
        if not box or "--text=Failed to save configuration: " + reason not in box[0]:
            fail("no Save Error box: %r" % read_text(calls))
        if SAVED_OK in program.output():
            fail("success reported for a save that did not happen" + program.show())
        after = os.stat(project)
        if (after.st_ino, after.st_size, after.st_mtime_ns) != (before.st_ino, before.st_size, before.st_mtime_ns):
            fail("the project file changed")
        print("saving beyond the bound: Save Error box, file unchanged", flush=True)
        if program.process.poll() is not None:
            fail("the program ended" + program.show())
    finally:
        program.stop()


def main():
    if len(sys.argv) != 3:
        fail("usage: project_bound_e2e.py <tarrow binary> <largest project file in bytes>")
    binary = os.path.abspath(sys.argv[1])
    max_bytes = int(sys.argv[2])
    root = tempfile.mkdtemp(prefix="tarrow-e2e-bound-")
    xvfb = None
    try:
        env, settings, calls = make_home(root)
        xvfb, display = start_display()
        env = on_display(env, display)
        check_large_compact_project(binary, env, root, settings, max_bytes)
        check_save_beyond_bound(binary, env, root, settings, calls, max_bytes)
    finally:
        if xvfb is not None:
            stop_display(xvfb)
        shutil.rmtree(root, ignore_errors=True)
    print("1 passed, 0 failed", flush=True)


if __name__ == "__main__":
    main()
