#!/usr/bin/python3
"""End-to-end runs of the program with project files near the size bound.

The program holds project files to 256 MiB; these runs use the same program
built with a bound of a few MiB (tarrow_small_bound), so that their files
stay small. A compact project of video channels of 32 slots opens; after an
edit Ctrl+S writes it in the program's layout (more than half the bound,
about twice the compact size) and reports success, and the next start opens
that file again. A project whose saved file sits just under the bound opens;
an edit takes it beyond, and Ctrl+S shows the Save Error box and leaves the
file as it was instead of reporting success. The real program opens and
saves a project beyond that small bound. The project files are made here, in
a temporary folder.

usage: project_bound_e2e.py <tarrow binary> <tarrow binary with the small bound> <its largest project file in bytes>
"""

import json
import os

from e2e_support import (ADD_MADI_BUTTON, TOOLS_PATH, Display, Program, fail, program_env, read_text, script_main,
                         wait_for, write_script)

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
        write_script(os.path.join(fake_bin, tool), "printf '%%s|' \"$0\" \"$@\" >> '%s'\necho >> '%s'\nexit 1\n"
                     % (calls, calls))
    env = program_env(root, fake_bin + ":" + TOOLS_PATH, config_home)
    return env, os.path.join(config_home, "tarrow", "settings.json"), calls


def open_at_start(settings, project):
    with open(settings, "w", encoding="utf-8") as f:
        json.dump({"recent_files": [project], "last_opened_file": project, "max_recent_files": 10,
                   "theme_mode": "System", "default_author": ""}, f)


def expect_loaded(program, name):
    """The run opened the named project at start."""
    line = program.wait_for_line((LOADED, "Failed to"))
    if line != LOADED + name:
        program.fail("%s did not open at start-up: %r" % (name, line))


def add_stream_and_save(program):
    """Adds a full MADI stream and saves with Ctrl+S: the line the save
    printed, success or failure."""
    program.click(*ADD_MADI_BUTTON)
    program.press("ctrl+s")
    return program.wait_for_line(("Configuration saved", "Failed to save"))


def check_large_compact_project(binary, env, root, display, settings, max_bytes):
    """What a compact file opened from saves to (well above half the bound)
    is written, reported as saved and opens again at the next start."""
    project = os.path.join(root, "large.trwc")
    write_compact_facility(project, channels_saving_to(max_bytes * 3 // 4))
    compact_size = os.path.getsize(project)
    open_at_start(settings, project)

    with Program(binary, env, root, name="large", display=display) as program:
        expect_loaded(program, "Large Compact")
        line = add_stream_and_save(program)
        if line != SAVED_OK:
            program.fail("saving the large project: %r" % line)
        saved_size = os.path.getsize(project)
        # In the program's layout the file grows to about twice its compact size.
        if not (max_bytes // 2 < saved_size <= max_bytes and saved_size > compact_size * 3 // 2):
            fail("the compact file of %d bytes was saved as %d bytes" % (compact_size, saved_size))
        print("compact project of %d bytes saved as %d bytes" % (compact_size, saved_size), flush=True)
        program.press("ctrl+q")
        program.expect_exit("Ctrl+Q")

    with Program(binary, env, root, name="reopen", display=display) as program:
        expect_loaded(program, "Large Compact")
        print("the saved file opens again", flush=True)
        program.press("ctrl+q")
        program.expect_exit("Ctrl+Q")


def check_save_beyond_bound(binary, env, root, display, settings, calls, max_bytes):
    """An edit that takes the saved file beyond the bound: Ctrl+S shows the
    Save Error box, reports no success and leaves the file as it was."""
    project = os.path.join(root, "near.trwc")
    write_project_saving_near_bound(project, max_bytes, room=1000)
    before = os.stat(project)
    open_at_start(settings, project)

    with Program(binary, env, root, name="near", display=display) as program:
        expect_loaded(program, "Near Bound")
        line = add_stream_and_save(program)  # 64 channels: some 10 KB more
        reason = ("The file would be larger than %d MiB, the largest project file that can be opened"
                  % (max_bytes >> 20))
        if line != "Failed to save configuration: " + reason:
            program.fail("saving beyond the bound: %r" % line)
        wait_for(lambda: "--title=Save Error" in read_text(calls))
        box = [c for c in read_text(calls).splitlines() if "--title=Save Error" in c]
        if not box or "--text=Failed to save configuration: " + reason not in box[0]:
            fail("no Save Error box: %r" % read_text(calls))
        if SAVED_OK in program.output():
            program.fail("success reported for a save that did not happen")
        after = os.stat(project)
        if (after.st_ino, after.st_size, after.st_mtime_ns) != (before.st_ino, before.st_size, before.st_mtime_ns):
            fail("the project file changed")
        print("saving beyond the bound: Save Error box, file unchanged", flush=True)
        if program.ended():
            program.fail("the program ended")


def check_beyond_small_bound(binary, env, root, display, settings, small_bytes):
    """The real program is not held to the small bound: a project of a MiB
    more opens, and Ctrl+S saves it after an edit."""
    project = os.path.join(root, "beyond.trwc")
    write_project_saving_near_bound(project, small_bytes + (1 << 20), room=1000)
    if os.path.getsize(project) <= small_bytes:
        fail("the project of %d bytes is not beyond the small bound" % os.path.getsize(project))
    open_at_start(settings, project)

    with Program(binary, env, root, name="beyond", display=display) as program:
        expect_loaded(program, "Near Bound")
        line = add_stream_and_save(program)
        if line != SAVED_OK:
            program.fail("saving a project beyond the small bound: %r" % line)
        saved_size = os.path.getsize(project)
        if saved_size <= small_bytes:
            fail("the saved file of %d bytes is not beyond the small bound" % saved_size)
        print("the program opens and saves a project of %d bytes" % saved_size, flush=True)
        program.press("ctrl+q")
        program.expect_exit("Ctrl+Q")


def check(binary, root, small_binary, small_bytes):
    env, settings, calls = make_home(root)
    with Display() as display:
        check_large_compact_project(small_binary, env, root, display, settings, small_bytes)
        check_save_beyond_bound(small_binary, env, root, display, settings, calls, small_bytes)
        check_beyond_small_bound(binary, env, root, display, settings, small_bytes)


if __name__ == "__main__":
    script_main(check, ("tarrow binary with the small bound", os.path.abspath),
                ("its largest project file in bytes", int))
