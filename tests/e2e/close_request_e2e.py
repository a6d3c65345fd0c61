#!/usr/bin/python3
"""End-to-end run of the window's close request, as a window manager sends it
for the title bar's close button or Alt+F4: a ClientMessage of type
WM_PROTOCOLS carrying WM_DELETE_WINDOW, sent through libX11 (xdotool's
windowclose destroys the window instead).

With unsaved changes and the program idle, a close request shows the Unsaved
Changes dialog at once, with the pointer left where it is; Cancel keeps the
program running with its changes; a second request shows the dialog again, and
"Exit without Saving" ends the program with status 0 and leaves the project
file as it was.

usage: close_request_e2e.py <tarrow binary> <folder for the screenshots>
"""

import ctypes
import os

from e2e_support import (ADD_MADI_BUTTON, UNSAVED_ITEM, Program, fail, make_home, read_text, script_main, wait_for,
                         wait_for_stable)

# The dialog's title bar (the toolkit's active title colour) and its buttons'
# fill, in the program's start-up look.
TITLE_BAR = [(41, 74, 122)]
BUTTON = [(35, 69, 109)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33
NO_EVENT_MASK = 0


def request_close(display, window):
    """Sends the window the close request a window manager sends."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        fail("cannot open display " + display)
    try:
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = int(window)
        event.xclient.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", False)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", False)
        event.xclient.data[1] = 0  # CurrentTime
        if not x11.XSendEvent(connection, int(window), False, NO_EVENT_MASK, ctypes.byref(event)):
            fail("the close request could not be sent")
        x11.XSync(connection, False)
    finally:
        x11.XCloseDisplay(connection)


def cpu_ticks(pid):
    """Processor time the process has used so far, in clock ticks."""
    fields = read_text("/proc/%d/stat" % pid).rsplit(")", 1)[-1].split()
    return int(fields[11]) + int(fields[12]) if len(fields) > 12 else -1


def wait_until_idle(program):
    """Waits until the program uses no processor time for a while: its frame
    loop sleeps until something wakes it."""
    last = [cpu_ticks(program.pid), 0]

    def idle():
        now = cpu_ticks(program.pid)
        last[1] = last[1] + 1 if now == last[0] else 0
        last[0] = now
        return last[1] >= 10 or program.ended()  # a second without a tick

    wait_for(idle)
    return last[1] >= 10


def dialog_buttons(shot):
    """The buttons of a dialog on screen, left to right, as their centres:
    below the widest title bar, the first row of button fill inside its
    width, cut where the fill stops."""
    rows = {}
    for x, y in shot.find(TITLE_BAR):
        rows.setdefault(y, []).append(x)
    if not rows:
        return []
    title_y, xs = max(rows.items(), key=lambda r: len(r[1]))
    if len(xs) < 200:
        return []
    left, right = min(xs), max(xs)
    for y in range(title_y + 1, min(shot.height, title_y + 120)):
        fill = [x for x in range(left, right + 1) if shot.pixel(x, y) in BUTTON]
        if len(fill) < 60:
            continue
        runs = [[fill[0], fill[0]]]
        for x in fill[1:]:
            if x - runs[-1][1] > 2:
                runs.append([x, x])
            else:
                runs[-1][1] = x
        # The text sits a few rows below the fill's top edge.
        return [((a + b) // 2, y + 8) for a, b in runs if b - a > 20]
    return []


def check_close_request(binary, env, project, root, shot_dir):
    shot_path = os.path.join(shot_dir, "close.png")
    with Program(binary, env, root, shot=shot_path) as program:
        # A change: the status line says so.
        program.click(*ADD_MADI_BUTTON)
        if not wait_for(lambda: program.screenshot(shot_path).status_line(UNSAVED_ITEM)):
            program.fail("the click on Add Full MADI 64 made no unsaved change")
        with open(project, "rb") as f:
            saved = f.read()

        def dialog():
            return dialog_buttons(program.screenshot(shot_path))

        # Nothing else wakes the frame loop: no pointer move, no key.
        for request in ("first", "second"):
            if not wait_until_idle(program):
                program.fail("the program does not come to rest")
            request_close(program.display.name, program.window)
            buttons = wait_for_stable(dialog)
            if not buttons or len(buttons) != 3:
                program.fail("no Unsaved Changes dialog with its three buttons after the %s close request "
                             "(found %r); screenshot %s" % (request, buttons, shot_path))
            print("%s close request: the Unsaved Changes dialog shows" % request, flush=True)
            if request == "first":
                program.click(*buttons[2])  # Cancel
                program.wait_for(lambda: not dialog())
                if program.ended() or dialog():
                    program.fail("Cancel did not keep the program running without the dialog")
                if not program.screenshot(shot_path).status_line(UNSAVED_ITEM):
                    program.fail("the changes are gone after Cancel")
                print("Cancel: the program runs on with its changes", flush=True)
                # Off the dialog's place, so that no button of the next one
                # shows hovered.
                program.move(800, 885)
            else:
                program.click(*buttons[1])  # Exit without Saving
                program.expect_exit("Exit without Saving")
        with open(project, "rb") as f:
            if f.read() != saved:
                fail("the project file changed although nothing was saved")
        print("Exit without Saving: exit 0, the project file as it was", flush=True)


def check(binary, root, shot_dir):
    project, env = make_home(root)
    check_close_request(binary, env, project, root, shot_dir)


if __name__ == "__main__":
    script_main(check)
