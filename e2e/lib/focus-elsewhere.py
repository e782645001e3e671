#!/usr/bin/python3
"""Takes the keyboard focus away from the shell the way another application would: maps a
window of its own on the X display, gives it the focus, prints "focused" and keeps the window
until stdin closes.
"""
import ctypes
import sys

from x_display import Display, Window, x11

x11.XCreateSimpleWindow.restype = Window
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_uint,
                                    ctypes.c_ulong, ctypes.c_ulong]
x11.XMapRaised.argtypes = [ctypes.c_void_p, Window]
x11.XStoreName.argtypes = [ctypes.c_void_p, Window, ctypes.c_char_p]

display = Display()
window = x11.XCreateSimpleWindow(display.handle, display.root, 0, 0, 200, 100, 0, 0, 0)
x11.XStoreName(display.handle, window, b"Another application")
x11.XMapRaised(display.handle, window)
x11.XSync(display.handle, 0)
display.focus(window)
print("focused", flush=True)
sys.stdin.read()
display.close()
