#!/usr/bin/python3
"""A private session bus with a stand-in for the desktop portal's settings,
for the tests of the desktop's light or dark preference.

usage: desktop_portal.py <ready file> <mode>

It starts a dbus-daemon of its own (no service files: nothing is ever
started on demand), and on it, under org.freedesktop.portal.Desktop, an
object /org/freedesktop/portal/desktop with the interface
org.freedesktop.portal.Settings. Once that is in place it writes the bus's
address and a line end to the ready file. Modes:

  dark, light, none       ReadOne answers 1, 2 or 0 in a variant, Read the
                          same in a variant inside a variant
  old-light               an older portal: Read alone (answering 2), so
                          ReadOne is an unknown method
  error                   every question fails with the portal's NotFound
  silent                  questions are taken and never answered
  absent                  the bus without any portal
  mute-bus                no bus at all: a socket that takes connections and
                          never says a word

A question for anything but org.freedesktop.appearance's color-scheme fails
with NotFound, as the real portal's does for a setting it does not have.
It ends on SIGTERM, and by itself once the program that started it is gone;
the bus ends with it.
"""

import ctypes
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile

import gi

gi.require_version("Gio", "2.0")
gi.require_version("GLib", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

PORTAL_NAME = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
NOT_FOUND = "org.freedesktop.portal.Error.NotFound"

READ = """<method name="Read">
  <arg type="s" name="namespace" direction="in"/><arg type="s" name="key" direction="in"/>
  <arg type="v" name="value" direction="out"/>
</method>"""
READ_ONE = """<method name="ReadOne">
  <arg type="s" name="namespace" direction="in"/><arg type="s" name="key" direction="in"/>
  <arg type="v" name="value" direction="out"/>
</method>"""

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

SCHEMES = {"dark": 1, "light": 2, "none": 0, "old-light": 2}
PR_SET_PDEATHSIG = 1


def end_with_this_script():
    """In the bus daemon, before it runs: it gets SIGTERM when this script
    ends, however it ends."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def start_bus(folder):
    config = os.path.join(folder, "bus.conf")
    with open(config, "w") as f:
        f.write(BUS_CONFIG % os.path.join(folder, "bus"))
    daemon = subprocess.Popen(["dbus-daemon", "--nofork", "--config-file=" + config, "--print-address"],
                              stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              preexec_fn=end_with_this_script)
    address = daemon.stdout.readline().decode().strip()
    if not address:
        sys.exit("dbus-daemon did not start")
    return daemon, address


def serve_portal(address, mode):
    connection = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    methods = READ if mode == "old-light" else READ + READ_ONE
    node = Gio.DBusNodeInfo.new_for_xml(
        '<node><interface name="org.freedesktop.portal.Settings">%s</interface></node>' % methods)
    unanswered = []

    def on_call(_connection, _sender, _path, _interface, method, parameters, invocation):
        namespace, key = parameters.unpack()
        if mode == "silent":
            unanswered.append(invocation)
            return
        if mode == "error" or (namespace, key) != ("org.freedesktop.appearance", "color-scheme"):
            invocation.return_dbus_error(NOT_FOUND, "Requested setting not found")
            return
        value = GLib.Variant("u", SCHEMES[mode])
        if method == "Read":
            value = GLib.Variant("v", value)
        invocation.return_value(GLib.Variant("(v)", (value,)))

    connection.register_object(PORTAL_PATH, node.interfaces[0], on_call, None, None)
    owned = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                 "RequestName", GLib.Variant("(su)", (PORTAL_NAME, 4)), GLib.VariantType("(u)"),
                                 Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
    if owned != 1:
        sys.exit("could not own " + PORTAL_NAME)
    return connection, unanswered


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ready_file, mode = sys.argv[1:3]
    if mode not in ("dark", "light", "none", "old-light", "error", "silent", "absent", "mute-bus"):
        sys.exit("unknown mode " + mode)
    parent = os.getppid()
    folder = tempfile.mkdtemp(prefix="tarrow-bus-")
    daemon = None
    kept = None
    try:
        if mode == "mute-bus":
            path = os.path.join(folder, "bus")
            kept = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            kept.bind(path)
            kept.listen(16)
            address = "unix:path=" + path
        else:
            daemon, address = start_bus(folder)
            if mode != "absent":
                kept = serve_portal(address, mode)
        with open(ready_file + ".part", "w") as f:
            f.write(address + "\n")
        os.rename(ready_file + ".part", ready_file)

        loop = GLib.MainLoop()
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)

        def parent_alive():
            if os.getppid() != parent:
                loop.quit()
                return False
            return True

        GLib.timeout_add(500, parent_alive)
        loop.run()
    finally:
        if daemon is not None:
            daemon.terminate()
            daemon.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
