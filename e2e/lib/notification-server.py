#!/usr/bin/python3
"""A desktop notification server of a test's own, on the session bus it is started in.

Owns org.freedesktop.Notifications and answers its methods the way a desktop's server does.
Writes one JSON line to stdout per event: {"ready": true} once the name is owned, then
{"notify": {...}} for each Notify call and {"close": id} for each CloseNotification. Reads
commands from stdin, one per line: "invoke ID ACTION" emits ActionInvoked (as a click on the
notification does for ACTION "default").
"""
import json
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

PATH = "/org/freedesktop/Notifications"
NAME = "org.freedesktop.Notifications"
INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg direction="out" type="as"/></method>
    <method name="Notify">
      <arg direction="in" type="s" name="app_name"/>
      <arg direction="in" type="u" name="replaces_id"/>
      <arg direction="in" type="s" name="app_icon"/>
      <arg direction="in" type="s" name="summary"/>
      <arg direction="in" type="s" name="body"/>
      <arg direction="in" type="as" name="actions"/>
      <arg direction="in" type="a{sv}" name="hints"/>
      <arg direction="in" type="i" name="expire_timeout"/>
      <arg direction="out" type="u"/>
    </method>
    <method name="CloseNotification"><arg direction="in" type="u" name="id"/></method>
    <method name="GetServerInformation">
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>
"""

state = {"next": 0, "connection": None}


def say(event):
    print(json.dumps(event, ensure_ascii=False), flush=True)


def on_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["actions", "body"],)))
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("test-server", "orlune-e2e", "1", "1.2")))
    elif method == "Notify":
        app_name, replaces, icon, summary, body, actions, hints, timeout = parameters.unpack()
        if replaces:
            number = replaces
        else:
            state["next"] += 1
            number = state["next"]
        plain_hints = {key: value for key, value in hints.items() if isinstance(value, (str, int, bool))}
        say({"notify": {"id": number, "appName": app_name, "summary": summary, "body": body,
                        "actions": actions, "hints": plain_hints, "sender": sender}})
        invocation.return_value(GLib.Variant("(u)", (number,)))
    elif method == "CloseNotification":
        (number,) = parameters.unpack()
        say({"close": number})
        invocation.return_value(None)
        connection.emit_signal(None, PATH, NAME, "NotificationClosed", GLib.Variant("(uu)", (number, 3)))


def on_command(channel, condition):
    line = sys.stdin.readline()
    if not line:
        loop.quit()
        return False
    parts = line.split()
    if len(parts) == 3 and parts[0] == "invoke":
        state["connection"].emit_signal(
            None, PATH, NAME, "ActionInvoked", GLib.Variant("(us)", (int(parts[1]), parts[2])))
        state["connection"].flush_sync(None)
        say({"invoked": int(parts[1])})
    return True


def on_bus(connection, name):
    state["connection"] = connection
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    connection.register_object(PATH, node.interfaces[0], on_call, None, None)


loop = GLib.MainLoop()
Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, on_bus,
                 lambda connection, name: say({"ready": True}),
                 lambda connection, name: (say({"lost": name}), loop.quit()))
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                  GLib.IOCondition.IN | GLib.IOCondition.HUP, on_command)
loop.run()
