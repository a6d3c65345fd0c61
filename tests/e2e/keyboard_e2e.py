#!/usr/bin/python3
"""End-to-end run of the keyboard alone, the pointer never moving: Ctrl+N,
the name typed at once, the Down arrow to "Create" and Space make a new
configuration of that name; Ctrl+S saves it where the (stand-in) save dialog
answers, and the saved file holds the name; Ctrl+Q then ends the program with
status 0.

usage: keyboard_e2e.py <tarrow binary> <folder for the screenshot>
"""

import os

from e2e_support import OLD_MODIFIED_AT, Program, make_home, read_json, script_main, write_script

NAME = "Keyboard Studio 2"


def check_new_configuration(binary, env, project, target, root, shot_dir):
    with Program(binary, env, root, shot=os.path.join(shot_dir, "keyboard.png")) as program:
        # One after the other, as fast as a user who knows the dialog: the
        # program takes the keys in the order they came.
        program.press("ctrl+n")
        program.type_text(NAME)
        program.press("Down")
        program.press("space")
        program.press("ctrl+s")

        # Saved where the dialog answered, or (Create not pressed) over the
        # open project.
        program.wait_for(lambda: read_json(target) or read_json(project).get("modified_at") != OLD_MODIFIED_AT)
        saved = read_json(target)
        if not saved:
            program.fail("no new configuration was saved to %s (the open project's name after Ctrl+S: %r)"
                         % (target, read_json(project).get("name")))
        if saved.get("name") != NAME or saved.get("madi_channels"):
            program.fail("the saved configuration is %r with %d MADI channels, not a new, empty %r"
                         % (saved.get("name"), len(saved.get("madi_channels", [])), NAME))
        print("Ctrl+N, typing, Down, Space: a new configuration named %r, saved" % NAME, flush=True)

        program.press("ctrl+q")
        program.expect_exit("Ctrl+Q")
        print("Ctrl+Q: exit 0, nothing left unsaved", flush=True)


def check(binary, root, shot_dir):
    project, env = make_home(root)
    # The stand-in zenity answers the save dialog with the target.
    target = os.path.join(root, "projects", "keyboard.trwc")
    write_script(os.path.join(root, "bin", "zenity"),
                 'case "$1" in --file-selection) echo "%s"; exit 0;; esac\nexit 1\n' % target)
    check_new_configuration(binary, env, project, target, root, shot_dir)


if __name__ == "__main__":
    script_main(check)
