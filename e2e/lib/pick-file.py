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

from x_display import XK_CONTROL_L, XK_RETURN, Display

XK_L = 0x006C


def main():
    title, path = sys.argv[1], sys.argv[2]
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 15.0
    try:
        display = Display()
    except RuntimeError as error:
        print(error, file=sys.stderr)
        return 1
    try:
        window = display.wait_for_window(title, timeout)
        if window is None:
            print(f"no window titled {title!r}", file=sys.stderr)
            return 2
        display.focus(window)
        display.press(XK_L, (XK_CONTROL_L,))
        time.sleep(0.3)
        display.type_text(path)
        # The location field completes as it is typed; let it settle before the path is taken.
        time.sleep(0.3)
        display.press(XK_RETURN)
        return 0
    finally:
        display.close()


sys.exit(main())
