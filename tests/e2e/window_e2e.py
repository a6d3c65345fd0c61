#!/usr/bin/python3
"""End-to-end run of the real program in a virtual X display.

Start-up reopens the last project named by the settings, a click on the
routing editor's "Add Full MADI 64" adds a stream, Ctrl+S rewrites the file
in the current format, the window shows more than a flat colour, a click on a
cell of the matrix view (Ctrl+Shift+M) puts that row's source on that slot,
which the next save writes, a source chip dragged with the mouse onto a slot
square of the editor assigns it and a click on another square mutes that slot
(the next save writes both), the status line's routing item opens the routing
check results, a Buzz Out verdict reaches the project file, Ctrl+Q ends the
program with status 0; without a display the program says why and ends with
status 1.

usage: window_e2e.py <tarrow binary> <folder for the screenshot>
"""

import os
import subprocess

from e2e_support import (ADD_MADI_BUTTON, OLD_MODIFIED_AT, SAVED_ITEM, UNSAVED_ITEM, Program, centre, fail,
                         make_home, read_json, script_main, wait_for, wait_for_stable)


# Colours the program draws with, dark and light looks.
ROUTING_ISSUES_ITEM = [(0xB4, 0x8C, 0x00), (0xA0, 0x78, 0x00)]
RESULTS_HEADING = [(255, 255, 0)]
VERIFIED_BUTTON = [(80, 200, 120), (0, 120, 0)]


def wait_until_saved_shows(program, shot_dir):
    """Waits for the status line to show "Saved" (the items right of it move
    when the save state changes)."""
    path = os.path.join(shot_dir, "saved.png")

    def saved_shown():
        shot = program.screenshot(path)
        return bool(shot.status_line(SAVED_ITEM)) and not shot.status_line(UNSAVED_ITEM)

    if not wait_for(saved_shown):
        program.fail("the status line does not show the project saved")


def check_routing_item(program, shot_dir):
    """The routing item of the status line reads "Routing Issues" in its
    colour; a click on it opens the results window with its yellow heading."""
    shot = os.path.join(shot_dir, "status.png")
    if program.screenshot(shot).find(RESULTS_HEADING):
        fail("yellow on screen before the routing check ran")
    item = wait_for_stable(lambda: program.screenshot(shot).status_line(ROUTING_ISSUES_ITEM))
    if not item:
        program.fail("no routing-issues item on the status line")
    program.click(*centre(item))
    found = []

    def results_shown():
        found[:] = program.screenshot(os.path.join(shot_dir, "routing.png")).find(RESULTS_HEADING)
        return bool(found)

    if not wait_for(results_shown):
        program.fail("a click on the routing item did not open the routing check results")
    print("status line routing item opens the results", flush=True)


def first_slot(project):
    """Camera 1's one slot as the project file holds it."""
    channels = read_json(project).get("sdi_channels") or [{}]
    return (channels[0].get("assignments") or [{}])[0]


def check_buzz_out_verdict(program, project, shot_dir):
    """Ctrl+Shift+B opens the Buzz Out window; "All Destinations Verified"
    stores the verdict on the slot and auto-saves the project file."""
    program.press("ctrl+shift+b")

    def button_shown():
        points = program.screenshot(os.path.join(shot_dir, "buzz.png")).find(VERIFIED_BUTTON)
        # The button's fill is the widest stretch of its colour; the count
        # labels in that colour are a few glyphs only.
        rows = {}
        for x, y in points:
            rows.setdefault(y, []).append(x)
        widest = max(rows.items(), key=lambda r: len(r[1]), default=(0, []))
        return [(x, widest[0]) for x in widest[1]] if len(widest[1]) > 100 else []

    button = wait_for_stable(button_shown)
    if not button:
        program.fail("no Buzz Out window with its verified button")
    program.click(*centre(button))

    wait_for(lambda: first_slot(project).get("buzz_result") == "Verified")
    slot = first_slot(project)
    if slot.get("buzz_result") != "Verified" or slot.get("confirmed") is not True:
        program.fail("the verdict is not in the project file: %r" % slot)
    print("Buzz Out verdict auto-saved at " + slot.get("buzz_updated_at", ""), flush=True)


CELL_EMPTY = [(60, 60, 60)]
CELL_HOLDS_ROW = [(60, 160, 60)]
PRESENTER = {"Madi": {"major": 1, "minor": 1, "side": "L", "muted": False, "description": "Presenter"}}


def check_matrix_click(program, project, shot_dir):
    """Ctrl+Shift+M shows the matrix view: the presenter's row, then the
    guest's, whose cell on Camera 1's slot is green. A click on the
    presenter's cell of that slot puts the presenter there, which the next
    save writes; Ctrl+Shift+M goes back to the editor."""
    program.press("ctrl+shift+m")
    # The pointer rests on the status line, so no hover band tints the cells.
    program.move(800, 885)

    def cells_shown():
        shot = program.screenshot(os.path.join(shot_dir, "matrix.png"))
        guest = shot.find(CELL_HOLDS_ROW)
        if not guest:
            return []
        left, right = min(x for x, _ in guest), max(x for x, _ in guest)
        top = min(y for _, y in guest)
        return [(x, y) for x, y in shot.find(CELL_EMPTY) if left <= x <= right and y < top]

    presenter_cell = wait_for_stable(cells_shown)
    if not presenter_cell:
        program.fail("no matrix view with the guest's green cell under the presenter's grey one")
    program.click(*centre(presenter_cell))
    program.press("ctrl+s")

    wait_for(lambda: first_slot(project).get("assigned") == PRESENTER)
    slot = first_slot(project)
    if slot.get("assigned") != PRESENTER or slot.get("muted") is not False:
        program.fail("the clicked cell did not put the presenter on the slot: %r" % slot)
    print("matrix click: Camera 1 CH1 now carries the presenter", flush=True)
    program.press("ctrl+shift+m")

    def editor_shown():
        shot = program.screenshot(os.path.join(shot_dir, "editor.png"))
        return not shot.find(CELL_HOLDS_ROW) and shot.pixel(*PRESENTER_CHIP) == CHIP

    if not wait_for(editor_shown):
        program.fail("Ctrl+Shift+M did not bring back the editor with the presenter's chip")


# The presenter's chip in the source column (and its colour), and the two
# slot squares of Camera 2 in the video column.
PRESENTER_CHIP = (70, 251)
CHIP = (80, 80, 80)
CAMERA_2_SQUARES = [(640, 649), (727, 649)]


def check_slot_drop(program, project, shot_dir):
    """The presenter's chip dragged onto Camera 2's first square puts the
    presenter there; a click on its second square mutes that slot; Ctrl+S
    writes both."""
    program.drag(PRESENTER_CHIP, CAMERA_2_SQUARES[0])
    program.click(*CAMERA_2_SQUARES[1])
    program.press("ctrl+s")

    def slots():
        channels = read_json(project).get("sdi_channels") or []
        return channels[1].get("assignments", []) if len(channels) > 1 else []

    wait_for(lambda: len(slots()) == 2 and slots()[1].get("muted") is True)
    got = slots()
    if len(got) != 2 or got[0].get("assigned") != PRESENTER or got[0].get("muted") is not False:
        program.fail("the dragged chip did not put the presenter on Camera 2 CH1: %r" % got[:1])
    if got[1].get("assigned") is not None or got[1].get("muted") is not True:
        program.fail("the click did not mute Camera 2 CH2: %r" % got[1:])
    print("drag and drop: Camera 2 CH1 carries the presenter, CH2 muted", flush=True)
    wait_until_saved_shows(program, shot_dir)


def check_no_display(binary, env):
    result = subprocess.run([binary], env=env, capture_output=True, text=True, timeout=60)
    if result.returncode != 1:
        fail("without a display the exit status is %d, not 1" % result.returncode)
    if not result.stderr.startswith("Error: "):
        fail("without a display standard error reads %r" % result.stderr[:200])
    print("no display: exit 1 with " + result.stderr.splitlines()[0], flush=True)


def check_window(binary, env, project, root, shot_dir):
    shot = os.path.join(shot_dir, "window.png")
    with Program(binary, env, root, shot=shot) as program:
        print("screenshot %s: %d colours" % (shot, program.colours), flush=True)
        expected_line = "Auto-loading last configuration: " + project
        if not program.wait_for(lambda: expected_line in program.output().splitlines()):
            program.fail("no line %r" % expected_line)

        program.click(*ADD_MADI_BUTTON)
        program.press("ctrl+s")
        program.wait_for(lambda: read_json(project).get("modified_at") != OLD_MODIFIED_AT)
        saved = read_json(project)
        if saved.get("version") != "2.1" or not saved.get("modified_at") or saved["modified_at"] == OLD_MODIFIED_AT:
            program.fail("the file was not rewritten in the current format: %r" % saved)
        madi = saved.get("madi_channels", [])
        if saved.get("name") != "E2E Studio" or not madi or madi[0].get("description") != "Presenter":
            fail("the saved file lost the configuration: %r" % saved)
        added = madi[2:]
        expected = [{"major": 2, "minor": m, "side": side, "muted": False, "description": ""}
                    for m in range(1, 33) for side in ("L", "R")]
        if added != expected:
            program.fail("the click did not add MADI stream 2 of 64 paired channels: %d added, first %r"
                         % (len(added), added[:1]))
        print("added: MADI stream 2, %d channels" % len(added), flush=True)

        with open(project, encoding="utf-8") as f:
            if not f.read().startswith("{\n  \"name\": "):
                fail("the saved file is not in the program's layout")
        print("saved: modified_at " + saved["modified_at"], flush=True)

        check_matrix_click(program, project, shot_dir)
        check_slot_drop(program, project, shot_dir)
        check_routing_item(program, shot_dir)
        check_buzz_out_verdict(program, project, shot_dir)

        program.press("ctrl+q")
        program.expect_exit("Ctrl+Q")
        print("Ctrl+Q: exit 0", flush=True)


def check(binary, root, shot_dir):
    project, env = make_home(root)
    check_no_display(binary, env)
    check_window(binary, env, project, root, shot_dir)


if __name__ == "__main__":
    script_main(check)
