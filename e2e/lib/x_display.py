"""The X display as a person at the keyboard meets it: top-level windows found by title, given the
keyboard focus, and keys pressed through the XTEST extension.

Shared by the scripts that answer the shell's native dialogs (answer-dialog.py, pick-file.py).
"""
import ctypes
import ctypes.util
import time
import sys

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

Window = ctypes.c_ulong
Atom = ctypes.c_ulong
KeySym = ctypes.c_ulong
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = Atom
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XQueryTree.argtypes = [
    ctypes.c_void_p,
    Window,
    ctypes.POINTER(Window),
    ctypes.POINTER(Window),
    ctypes.POINTER(ctypes.POINTER(Window)),
    ctypes.POINTER(ctypes.c_uint),
]
x11.XGetWindowProperty.argtypes = [
    ctypes.c_void_p,
    Window,
    Atom,
    ctypes.c_long,
    ctypes.c_long,
    ctypes.c_int,
    Atom,
    ctypes.POINTER(Atom),
    ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_void_p),
]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_ulong]
x11.XRaiseWindow.argtypes = [ctypes.c_void_p, Window]
x11.XStringToKeysym.restype = KeySym
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, KeySym]
x11.XkbKeycodeToKeysym.restype = KeySym
x11.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

XK_RETURN = 0xFF0D
XK_ESCAPE = 0xFF1B
XK_SHIFT_L = 0xFFE1
XK_CONTROL_L = 0xFFE3
REVERT_TO_PARENT = 2

# Characters of a path whose keysym name is not the character itself.
KEYSYM_NAMES = {
    "/": "slash",
    ".": "period",
    "-": "minus",
    "_": "underscore",
    " ": "space",
    "~": "asciitilde",
    "+": "plus",
    "=": "equal",
    ",": "comma",
}


class Display:
    """One connection to the display named by $DISPLAY."""

    def __init__(self):
        self.handle = x11.XOpenDisplay(None)
        if not self.handle:
            raise RuntimeError("no X display")
        self.atoms = (
            x11.XInternAtom(self.handle, b"_NET_WM_NAME", 0),
            x11.XInternAtom(self.handle, b"UTF8_STRING", 0),
        )
        self.root = x11.XDefaultRootWindow(self.handle)

    def close(self):
        x11.XCloseDisplay(self.handle)

    def title_of(self, window):
        kind = Atom()
        fmt = ctypes.c_int()
        count = ctypes.c_ulong()
        after = ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = x11.XGetWindowProperty(
            self.handle, window, self.atoms[0], 0, 1024, 0, self.atoms[1],
            ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after),
            ctypes.byref(data),
        )
        if status != 0 or not data.value:
            return None
        try:
            return ctypes.string_at(data.value, count.value).decode("utf-8", "replace")
        finally:
            x11.XFree(data)

    def children(self, window):
        root = Window()
        parent = Window()
        kids = ctypes.POINTER(Window)()
        count = ctypes.c_uint()
        if not x11.XQueryTree(self.handle, window, ctypes.byref(root), ctypes.byref(parent),
                              ctypes.byref(kids), ctypes.byref(count)):
            return []
        found = [kids[i] for i in range(count.value)]
        if kids:
            x11.XFree(kids)
        return found

    def find(self, title, window=None, depth=0):
        window = self.root if window is None else window
        if self.title_of(window) == title:
            return window
        if depth >= 2:
            return None
        for child in self.children(window):
            hit = self.find(title, child, depth + 1)
            if hit:
                return hit
        return None

    def wait_for_window(self, title, timeout):
        """The window titled TITLE once it is there, or None after TIMEOUT seconds."""
        deadline = time.monotonic() + timeout
        while True:
            window = self.find(title)
            if window is not None or time.monotonic() >= deadline:
                return window
            time.sleep(0.1)

    def focus(self, window):
        # Give the window a moment to be mapped and drawn before it takes the focus.
        time.sleep(0.3)
        x11.XRaiseWindow(self.handle, window)
        x11.XSetInputFocus(self.handle, window, REVERT_TO_PARENT, 0)
        x11.XSync(self.handle, 0)
        time.sleep(0.2)

    def _keycode(self, keysym):
        code = x11.XKeysymToKeycode(self.handle, keysym)
        if code == 0:
            raise ValueError(f"no key gives keysym {keysym:#x}")
        return code

    def _press(self, code, down):
        xtst.XTestFakeKeyEvent(self.handle, code, 1 if down else 0, 0)

    def press(self, keysym, modifiers=()):
        """Presses and releases KEYSYM while the MODIFIERS keysyms are held."""
        held = [self._keycode(modifier) for modifier in modifiers]
        for code in held:
            self._press(code, True)
        code = self._keycode(keysym)
        self._press(code, True)
        self._press(code, False)
        for code in reversed(held):
            self._press(code, False)
        x11.XSync(self.handle, 0)

    def type_text(self, text):
        """Types TEXT key by key, with Shift for the characters on a key's second level."""
        for char in text:
            name = KEYSYM_NAMES.get(char, char)
            keysym = x11.XStringToKeysym(name.encode("ascii"))
            if keysym == 0:
                raise ValueError(f"cannot type {char!r}")
            code = self._keycode(keysym)
            shifted = x11.XkbKeycodeToKeysym(self.handle, code, 0, 0) != keysym
            self.press(keysym, (XK_SHIFT_L,) if shifted else ())
            time.sleep(0.01)


def act_on_window(argv, act):
    """The shared main of the dialog scripts: `argv` is TITLE ARG [TIMEOUT_SECONDS].

    Waits for the top-level window titled TITLE, focuses it and calls act(display, ARG).
    Answers the exit status: 0 once done, 1 without a display, 2 when no such window appeared.
    """
    title, argument = argv[1], argv[2]
    timeout = float(argv[3]) if len(argv) > 3 else 15.0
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
        act(display, argument)
        return 0
    finally:
        display.close()
