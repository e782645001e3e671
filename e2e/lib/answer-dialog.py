#!/usr/bin/python3
"""Answers the shell's native question dialog the way a person at the keyboard would.

Usage: answer-dialog.py TITLE yes|no [TIMEOUT_SECONDS]

Finds the top-level window whose title is TITLE on the X display, gives it the keyboard focus and
presses Return (the dialog's default answer, "yes") or Escape ("no") through the XTEST extension.
Exits 0 once the key was sent, 2 when no such window appeared in time.
"""
import sys

from x_display import XK_ESCAPE, XK_RETURN, act_on_window


def answer(display, reply):
    display.press(XK_RETURN if reply == "yes" else XK_ESCAPE)


sys.exit(act_on_window(sys.argv, answer))
