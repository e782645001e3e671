#!/usr/bin/python3
"""Answers the shell's native question dialog the way a person at the keyboard would.

Usage: answer-dialog.py TITLE yes|no [TIMEOUT_SECONDS]

Finds the top-level window whose title is TITLE on the X display, gives it the keyboard focus and
presses Return (the dialog's default answer, "yes") or Escape ("no") through the XTEST extension.
Exits 0 once the key was sent, 2 when no such window appeared in time.
"""
import sys

from x_display import XK_ESCAPE, XK_RETURN, Display


def main():
    title, answer = sys.argv[1], sys.argv[2]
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
        display.press(XK_RETURN if answer == "yes" else XK_ESCAPE)
        return 0
    finally:
        display.close()


sys.exit(main())
