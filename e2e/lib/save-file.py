#!/usr/bin/python3
"""Saves under a path in the shell's native save dialog the way a person at the keyboard would.

Usage: save-file.py TITLE PATH [TIMEOUT_SECONDS]

Finds the top-level window whose title is TITLE on the X display (the GTK save dialog, whose name
field has the focus and holds the suggested name), selects that name with Ctrl+A, types PATH in
its place and presses Return, all through the XTEST extension. Exits 0 once the keys were sent,
2 when no such window appeared in time.
"""
import sys
import time

from x_display import XK_CONTROL_L, XK_RETURN, act_on_window

XK_A = 0x0061


def save(display, path):
    display.press(XK_A, (XK_CONTROL_L,))
    time.sleep(0.3)
    display.type_text(path)
    # The name field completes as it is typed; let it settle before the path is taken.
    time.sleep(0.3)
    display.press(XK_RETURN)


sys.exit(act_on_window(sys.argv, save))
