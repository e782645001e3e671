#!/usr/bin/python3
"""Picks a file in the shell's native file chooser the way a person at the keyboard would.

Usage: pick-file.py TITLE PATH [TIMEOUT_SECONDS]

Finds the top-level window whose title is TITLE on the X display (the GTK file chooser), gives it
the keyboard focus, opens its location field with Ctrl+L, types PATH and presses Return, all
through the XTEST extension. Exits 0 once the keys were sent, 2 when no such window appeared in
time.
"""
import sys
import time

from x_display import XK_CONTROL_L, XK_RETURN, act_on_window

XK_L = 0x006C


def pick(display, path):
    display.press(XK_L, (XK_CONTROL_L,))
    time.sleep(0.3)
    display.type_text(path)
    # The location field completes as it is typed; let it settle before the path is taken.
    time.sleep(0.3)
    display.press(XK_RETURN)


sys.exit(act_on_window(sys.argv, pick))
