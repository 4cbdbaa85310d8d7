#!/usr/bin/env python3
"""Window smoke test: zeltorix in real SDL windows on virtual X servers.

Each check runs in a process of its own with a virtual X server of its own, all at once, so
focus, pointer and keys never mix; every check waits for the state it expects (the window's
own pixels read back, its title, the process's end) instead of fixed sleeps. Keys, pointer
and buttons are real X input events (XTest). The checks:

  keys         Up, Return, e: the highlight wraps to Dos, Enter opens the DOS choice, E exits
               with exit code 0 at once.
  close        the close button (WM_DELETE_WINDOW) ends the editor at once with exit code 0
               and, without changes, leaves no recovery file.
  recovery     a line drawn: the title shows the mark; the close button then writes the
               drawing to a recovery file that holds it, and says so.
  undo         Ctrl-Z, Ctrl-Shift-Z and Ctrl-Y undo and redo the line: the title's mark
               goes and comes back.
  script       the same key script headless and in the window gives the same screens.
  pixels       keys typed into the window leave on it what the same keys give headless, every
               framebuffer pixel unmixed somewhere in the window; and the sharp scaling gives
               every one-pixel line the same weight.
  mouse        motion moves the menu highlight on and on past the window's height (the hidden
               pointer never stops at the window's edge), and a click is Enter.
  follow       --pointer=follow: the highlight goes to the row under the pointer, a click is
               Enter, the cross-hair goes to the point under the pointer.
  shell        Dos, Shell runs the interpreter in the window: typed keys reach it, its output
               shows, exit brings the drawing back.
  signal       SIGTERM while the shell runs ends the editor at once, by SIGTERM, with the
               unsaved drawing kept.
  exit-STATE   closing the window in a pick, a text field, the file picker and the shell ends
               the editor at once.
Exit times and the first frame's time are printed; "at once" is a limit only a hang reaches
(EXIT_LIMIT), the times themselves are a benchmark's (bench/window_exit_bench.sh).
Usage: sdl_smoke.py PATH_TO_ZELTORIX
"""
import ctypes
import operator
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import waiting  # noqa: E402
from menu_items import MENU, menu_moves  # noqa: E402
from waiting import Fail  # noqa: E402

ZX = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ""
SCREEN = "1600x1200x24"   # the window's 4:3 area is then over twice 640 by 350 both ways
# Seconds from the close (or key, or signal) to the process's end that only a hang takes:
# the test checks that the run ends, not how fast. The times are printed, and measured by
# bench/window_exit_bench.sh.
EXIT_LIMIT = 5.0
WAIT = 20.0               # the longest any expected state may take to show


# What the checks read of the editor's 640 by 350 EGA screen: the command menu's strip, one
# item every 14 rows from the top, in the columns from 600 to the right edge.
FB_W, FB_H = 640, 350
MENU_FIRST_COLUMN, MENU_END_COLUMN = 600, 639   # the strip's columns, the last excluded
MENU_ROW_HEIGHT = 14
# Framebuffer points the pointer is put over: the middle of the menu's sixth item (75 // 14 is
# row 5), the first item's top, and a point in the drawing area (world (200, 235)).
OVER_MENU_ROW_5 = (620, 75)
OVER_MENU_ROW_0 = (620, 5)
IN_THE_DRAWING_AREA = (400, 100)
# The drawing file a recovery writes: the first line's four words at its start, and the
# three record counts at its end.
PIC_SIZE = 22014
PIC_COUNTS_AT = 22008




def wait_until(what, test, limit=WAIT, every=0.01):
    return waiting.wait_until(what, test, limit, every)


# ---------------------------------------------------------------- X11 through ctypes

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
vp, ul, c_int = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
x11.XOpenDisplay.restype = vp
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XCloseDisplay.argtypes = [vp]
x11.XDefaultRootWindow.restype = ul
x11.XDefaultRootWindow.argtypes = [vp]
x11.XQueryTree.argtypes = [vp, ul, ctypes.POINTER(ul), ctypes.POINTER(ul),
                           ctypes.POINTER(ctypes.POINTER(ul)), ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [vp, ul, ctypes.POINTER(ctypes.c_char_p)]
x11.XFree.argtypes = [vp]
x11.XGetImage.restype = vp
x11.XGetImage.argtypes = [vp, ul, c_int, c_int, ctypes.c_uint, ctypes.c_uint, ul, c_int]
x11.XGetGeometry.argtypes = [vp, ul, ctypes.POINTER(ul), ctypes.POINTER(c_int), ctypes.POINTER(c_int),
                             ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
                             ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint)]
x11.XTranslateCoordinates.argtypes = [vp, ul, ul, c_int, c_int, ctypes.POINTER(c_int),
                                      ctypes.POINTER(c_int), ctypes.POINTER(ul)]
x11.XSetInputFocus.argtypes = [vp, ul, c_int, ul]
x11.XSync.argtypes = [vp, c_int]
x11.XFlush.argtypes = [vp]
x11.XStringToKeysym.restype = ul
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [vp, ul]
x11.XInternAtom.restype = ul
x11.XInternAtom.argtypes = [vp, ctypes.c_char_p, c_int]
x11.XSendEvent.argtypes = [vp, ul, c_int, ctypes.c_long, vp]
x11.XSetErrorHandler.argtypes = [vp]
xtst.XTestFakeKeyEvent.argtypes = [vp, ctypes.c_uint, c_int, ul]
xtst.XTestFakeButtonEvent.argtypes = [vp, ctypes.c_uint, c_int, ul]
xtst.XTestFakeMotionEvent.argtypes = [vp, c_int, c_int, c_int, ul]
xtst.XTestFakeRelativeMotionEvent.argtypes = [vp, c_int, c_int, ul]
_IGNORE_ERRORS = ctypes.CFUNCTYPE(c_int, vp, vp)(lambda d, e: 0)  # a window gone meanwhile


class XImage(ctypes.Structure):
    _fields_ = [("width", c_int), ("height", c_int), ("xoffset", c_int), ("format", c_int),
                ("data", vp), ("byte_order", c_int), ("bitmap_unit", c_int),
                ("bitmap_bit_order", c_int), ("bitmap_pad", c_int), ("depth", c_int),
                ("bytes_per_line", c_int), ("bits_per_pixel", c_int)]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", ul), ("send_event", c_int), ("display", vp),
                ("window", ul), ("message_type", ul), ("format", c_int), ("l", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


class Display:
    def __init__(self, name):
        self.d = x11.XOpenDisplay(name.encode())
        if not self.d:
            raise Fail("cannot open display " + name)
        x11.XSetErrorHandler(ctypes.cast(_IGNORE_ERRORS, vp))
        self.root = x11.XDefaultRootWindow(self.d)

    def windows(self):
        r, p = ul(), ul()
        ch, n = ctypes.POINTER(ul)(), ctypes.c_uint()
        if not x11.XQueryTree(self.d, self.root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(ch),
                              ctypes.byref(n)):
            return []
        out = [ch[i] for i in range(n.value)]
        if ch:
            x11.XFree(ch)
        return out

    def title(self, w):
        s = ctypes.c_char_p()
        if not x11.XFetchName(self.d, w, ctypes.byref(s)) or not s.value:
            return None
        return s.value.decode("latin-1")

    def find(self, prefix="ZELTORIX"):
        for w in self.windows():
            t = self.title(w)
            if t is not None and t.startswith(prefix):
                return w
        return 0

    def geometry(self, w):
        root, x, y = ul(), c_int(), c_int()
        wd, ht, b, dp = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not x11.XGetGeometry(self.d, w, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                                ctypes.byref(wd), ctypes.byref(ht), ctypes.byref(b), ctypes.byref(dp)):
            return None
        rx, ry, child = c_int(), c_int(), ul()
        x11.XTranslateCoordinates(self.d, w, self.root, 0, 0, ctypes.byref(rx), ctypes.byref(ry),
                                  ctypes.byref(child))
        return rx.value, ry.value, wd.value, ht.value

    def picture(self, w, menu_only=False):
        """The window's pixels; with menu_only, just the strip of the command menu."""
        g = self.geometry(w)
        if g is None:
            return None
        _, _, wd, ht = g
        x0 = 0
        if menu_only:
            aw = ht * 4 // 3 if wd * 3 > ht * 4 else wd
            x0 = (wd - aw) // 2 + (MENU_FIRST_COLUMN - 1) * aw // FB_W
        im = x11.XGetImage(self.d, w, x0, 0, wd - x0, ht, 0xFFFFFFFF, 2)  # ZPixmap
        if not im:
            return None
        img = XImage.from_address(im)
        if img.bits_per_pixel != 32:
            raise Fail("the window's pixels are not 32 bits")
        data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
        pitch = img.bytes_per_line // 4
        x11.XFree(img.data)
        x11.XFree(im)
        return Picture(memoryview(data).cast("I"), wd, ht, pitch, x0)

    def focus(self, w):
        x11.XSetInputFocus(self.d, w, 2, 0)  # RevertToParent, CurrentTime
        x11.XSync(self.d, 0)

    def press(self, name):
        """One key, pressed and released, at once."""
        code = x11.XKeysymToKeycode(self.d, x11.XStringToKeysym(name.encode()))
        if not code:
            raise Fail("no key code for " + name)
        xtst.XTestFakeKeyEvent(self.d, code, 1, 0)
        xtst.XTestFakeKeyEvent(self.d, code, 0, 0)
        x11.XSync(self.d, 0)

    def chord(self, *names):
        """Keys held down in order, the last pressed and released, then the others let go."""
        codes = [x11.XKeysymToKeycode(self.d, x11.XStringToKeysym(n.encode())) for n in names]
        if not all(codes):
            raise Fail("no key code for one of " + " ".join(names))
        for code in codes:
            xtst.XTestFakeKeyEvent(self.d, code, 1, 0)
        for code in reversed(codes):
            xtst.XTestFakeKeyEvent(self.d, code, 0, 0)
        x11.XSync(self.d, 0)

    def move_to(self, w, x, y):  # in the window's coordinates
        g = self.geometry(w)
        xtst.XTestFakeMotionEvent(self.d, -1, g[0] + x, g[1] + y, 0)
        x11.XSync(self.d, 0)

    def move_by(self, dx, dy):
        xtst.XTestFakeRelativeMotionEvent(self.d, dx, dy, 0)
        x11.XSync(self.d, 0)

    def click(self, button=1):
        xtst.XTestFakeButtonEvent(self.d, button, 1, 0)
        x11.XSync(self.d, 0)
        time.sleep(0.03)
        xtst.XTestFakeButtonEvent(self.d, button, 0, 0)
        x11.XSync(self.d, 0)

    def close(self, w):
        """The window manager's close request, as the close button sends it."""
        ev = XEvent()
        ev.xclient.type = 33  # ClientMessage
        ev.xclient.window = w
        ev.xclient.message_type = x11.XInternAtom(self.d, b"WM_PROTOCOLS", 0)
        ev.xclient.format = 32
        ev.xclient.l[0] = x11.XInternAtom(self.d, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(self.d, w, 0, 0, ctypes.byref(ev))
        x11.XSync(self.d, 0)


# ---------------------------------------------------------------- the window's picture

def inside(n, size):
    """The first window pixel wholly inside each of n framebuffer pixels shown over size."""
    first = [(i * size + n - 1) // n for i in range(n)]
    if any((c + 1) * n > (i + 1) * size for i, c in enumerate(first)):
        raise Fail("the window is too small for every pixel to show unmixed")
    return first


class Picture:
    """A window's pixels (from column x0 on) and the 4:3 area the editor's screen fills."""

    def __init__(self, px, w, h, pitch, x0=0):
        self.px, self.w, self.h, self.pitch, self.x0 = px, w, h, pitch, x0
        if w * 3 > h * 4:
            self.aw, self.ah = h * 4 // 3, h
        else:
            self.aw, self.ah = w, w * 3 // 4
        self.ax, self.ay = (w - self.aw) // 2, (h - self.ah) // 2

    def at(self, x, y):
        return self.px[y * self.pitch + x - self.x0] & 0xFFFFFF

    def sampled(self, fw, fh, step=1):
        xs = [self.ax + c for c in inside(fw, self.aw)][::step]
        ys = [self.ay + c for c in inside(fh, self.ah)][::step]
        return xs, ys

    def menu_lit(self):
        """Lit samples in the top half of the command menu's strip (the title leaves it dark)."""
        xs, ys = self.sampled(FB_W, FB_H)
        return sum(1 for y in ys[:FB_H // 2] for x in xs[MENU_FIRST_COLUMN:MENU_END_COLUMN] if self.at(x, y))

    def row(self):
        """The highlighted menu item's row, from 0 at the top (EGA and VGA geometry): the
        item with the most lit samples inside its rows."""
        xs, ys = self.sampled(FB_W, FB_H)
        lit = [sum(1 for y in ys[MENU_ROW_HEIGHT * r + 1:MENU_ROW_HEIGHT * (r + 1) - 1]
                   for x in xs[MENU_FIRST_COLUMN:MENU_END_COLUMN] if self.at(x, y))
               for r in range(len(MENU))]
        return lit.index(max(lit))

    def rows(self, fw, fh):
        """The unmixed sample of every framebuffer pixel, row by row, as tuples."""
        xs, ys = self.sampled(fw, fh)
        get = operator.itemgetter(*[x - self.x0 for x in xs])
        return [get(self.px[y * self.pitch:(y + 1) * self.pitch]) for y in ys]

    def differs(self, want):
        """How the picture differs from a PNG (rows, w, h): None when it is the same."""
        rows, w, h = want
        for fy, got in enumerate(self.rows(w, h)):
            if got != rows[fy]:
                fx = next(i for i in range(w) if got[i] & 0xFFFFFF != rows[fy][i])
                return "at (%d, %d): %06x in the window, %06x headless" % (fx, fy, got[fx], rows[fy][fx])
        return None

    def same(self, want):
        return self.differs(want) is None


def png(path):
    """An 8-bit RGB PNG as (rows of 0xRRGGBB tuples, width, height)."""
    d = open(path, "rb").read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(d):
        n, kind = struct.unpack(">I4s", d[pos:pos + 8])
        body = d[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 2 or interlace != 0:
                raise Fail("unexpected PNG format in " + path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows = zlib.decompress(idat), 3 * w, []
    prev = bytearray(stride)
    zero = bytes(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        # Most rows of a screen are dark: nothing to undo there.
        if f != 0 and not (line == zero and (prev == zero or f in (1,))):
            if f == 2 and line == zero:
                line = bytearray(prev)
            else:
                for i in range(stride):
                    a = line[i - 3] if i >= 3 else 0
                    b = prev[i]
                    c = prev[i - 3] if i >= 3 else 0
                    if f == 1:
                        line[i] = (line[i] + a) & 255
                    elif f == 2:
                        line[i] = (line[i] + b) & 255
                    elif f == 3:
                        line[i] = (line[i] + (a + b) // 2) & 255
                    elif f == 4:
                        p = a + b - c
                        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                        line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        # RGB bytes to 0xRRGGBB words (little-endian B, G, R, 0).
        words = bytearray(4 * w)
        words[0::4], words[1::4], words[2::4] = line[2::3], line[1::3], line[0::3]
        rows.append(tuple(memoryview(words).cast("I")))
        prev = line
    return rows, w, h


# ---------------------------------------------------------------- servers, programs, runs

class Check:
    """One check's place: a scratch directory and a virtual X server of its own."""

    def __init__(self, name):
        self.name = name
        self.dir = tempfile.mkdtemp(prefix="sdl_smoke_%s." % name)
        self.state = os.path.join(self.dir, "state")
        self.procs = []
        self.notes = []
        r, w = os.pipe()
        # -displayfd: the server picks a free display and writes its number once it is ready.
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", SCREEN,
                                      "-nolisten", "tcp"], pass_fds=(w,), stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=open(self.path("xvfb.log"), "w"))
        os.close(w)
        number = b""
        with os.fdopen(r, "rb") as f:
            number = f.readline().strip()
        if not number:
            raise Fail("Xvfb did not start")
        self.display_name = ":" + number.decode()
        self.x = Display(self.display_name)

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def env(self, **extra):
        env = dict(os.environ)
        env.update(DISPLAY=self.display_name, SDL_VIDEODRIVER="x11", XDG_STATE_HOME=self.state)
        for k in ("COMSPEC", "ENV"):
            env.pop(k, None)
        env.update(extra)
        return env

    def headless(self, keys, sub, *args, **env):
        """A headless run of the key script text in the subdirectory sub; its exit code."""
        d = self.path(sub)
        os.makedirs(d, exist_ok=True)
        script = self.path(sub + ".keys")
        open(script, "w").write(keys)
        r = subprocess.run([ZX, "--video=headless", "--keys=" + script] + list(args), cwd=d,
                           env=self.env(**env), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=open(self.path(sub + ".log"), "w"), timeout=60)
        return r.returncode

    def start(self, *args, sub="window", ready=True, **env):
        """zeltorix in a window; returns a Window, once its drawing screen is up unless ready
        is False (then Window.ready waits for it)."""
        d = self.path(sub)
        os.makedirs(d, exist_ok=True)
        started = time.monotonic()
        p = subprocess.Popen([ZX] + list(args), cwd=d, env=self.env(**env), stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=open(self.path(sub + ".log"), "w"))
        self.procs.append(p)
        win = Window(self, p, started)
        if ready:
            win.ready()
        return win

    def finish(self):
        for p in self.procs:
            if p.poll() is None:
                p.kill()
                p.wait()
        self.xvfb.terminate()
        try:
            self.xvfb.wait(5)
        except subprocess.TimeoutExpired:
            self.xvfb.kill()
        shutil.rmtree(self.dir, ignore_errors=True)

    def logs(self):
        out = []
        for f in sorted(os.listdir(self.dir)):
            if f.endswith(".log") and os.path.getsize(self.path(f)) > 0:
                out.append("--- %s\n%s" % (f, open(self.path(f), errors="replace").read()[-1500:]))
        return "\n".join(out)


def waiting_for_input(pid):
    """Whether the program is blocked in its wait for input: SDL's wait for events, a poll
    with a time limit. The editor drops keys typed ahead of many of its waits, so the next key
    goes only once it waits; a poll without a limit is the X library waiting for a reply."""
    try:
        fields = open("/proc/%d/syscall" % pid).read().split()
    except OSError:
        return True  # cannot be told here: the states awaited must do
    if len(fields) < 4 or fields[0] == "running":
        return False
    nr, limit = int(fields[0]), int(fields[3], 16)
    arm = os.uname().machine.startswith(("aarch64", "arm"))
    poll, ppoll = (None, 73) if arm else (7, 271)
    return (nr == poll and limit != 0xFFFFFFFFFFFFFFFF) or (nr == ppoll and limit != 0)


class Window:
    def __init__(self, check, proc, started):
        self.check, self.proc, self.x = check, proc, check.x
        self.started = started
        self.w = 0
        self.first_frame = None

    def ready(self):
        """Waits for the title screen, then for the drawing screen, whose menu the title
        leaves dark."""
        started = self.started
        self.w = wait_until("a ZELTORIX window", self.found)

        def lit():
            self.alive()
            p = self.picture(self.first_frame is not None)
            if p is None:
                return False
            if self.first_frame is None and any(p.px[i] & 0xFFFFFF for i in range(0, len(p.px), 97)):
                self.first_frame = time.monotonic() - started
            return p.menu_lit() > 20
        wait_until("the drawing screen", lit)
        self.settle()

    def settle(self):
        """Waits until the editor waits for input (seen twice, a moment apart)."""
        def twice():
            self.alive()
            if not waiting_for_input(self.proc.pid):
                return False
            time.sleep(0.005)
            return waiting_for_input(self.proc.pid)
        wait_until("the editor waiting for input", twice)

    def found(self):
        self.alive()
        return self.x.find()

    def alive(self):
        if self.proc.poll() is not None:
            raise Fail("zeltorix ended early with exit code %s" % self.proc.returncode)

    def picture(self, menu_only=False):
        return self.x.picture(self.w, menu_only)

    def focus(self):
        self.x.focus(self.w)

    def ends(self, what, since=None, limit=WAIT):
        """Waits for the process to end; returns its exit code and the seconds it took since
        the moment given (else since now)."""
        t0 = since if since is not None else time.monotonic()
        try:
            rc = self.proc.wait(limit)
        except subprocess.TimeoutExpired:
            raise Fail("zeltorix still running %.0f s after %s" % (limit, what))
        return rc, time.monotonic() - t0

    def shows(self, what, want, limit=WAIT):
        """Waits until the window shows the PNG (rows, w, h) pixel for pixel."""
        end = time.monotonic() + limit
        while True:
            self.alive()
            p = self.picture()
            if p is not None and p.same(want):
                return p
            if time.monotonic() > end:
                raise Fail("the window does not show %s: %s" % (what, p.differs(want) if p else "unreadable"))
            time.sleep(0.02)

    def row_is(self, row, limit=WAIT):
        return wait_until("the highlight on item %d" % row, lambda: self.picture(True).row() == row, limit)

    def to_window(self, fx, fy):
        """The window point over the middle of framebuffer pixel (fx, fy)."""
        p = self.picture()
        return p.ax + (2 * fx + 1) * p.aw // (2 * FB_W), p.ay + (2 * fy + 1) * p.ah // (2 * FB_H)


class Steps:
    """Input given one step at a time, each once the window shows what the step before left:
    the picture that the same input gives headless, taken in one headless run of the steps'
    script parts with a picture after each. A step is (window input, script text); window
    input is a list of key names, pressed at once (several only where keys typed ahead are
    kept), or a function of the Window that moves the pointer or clicks."""

    def __init__(self, check, name, steps):
        self.c, self.name, self.steps = check, name, steps

    def shot(self, i):
        return self.c.path("%s-%d.png" % (self.name, i))

    def script(self):
        return " ".join("%s <shot %s>" % (text, self.shot(i)) for i, (_, text) in enumerate(self.steps))

    def headless(self, sub, *args, before="", **env):
        """Runs the script (after the keys before) headless and reads its pictures, while the
        window's title shows."""
        if self.c.headless(before + " " + self.script(), sub, *args, **env) != 2:
            raise Fail("the headless run of %s did not end with its script" % self.name)
        self.want = [png(self.shot(i)) for i in range(len(self.steps))]

    def walk(self, win):
        p = None
        for i, (given, text) in enumerate(self.steps):
            if callable(given):
                given(win)
            else:
                for name in given:
                    self.c.x.press(name)
                    if len(given) > 1:
                        time.sleep(0.005)
            p = win.shows("%s after step %d (%s)" % (self.name, i + 1, text), self.want[i])
            win.settle()
        return p


def keys(*names):
    """Steps of one key each, with the script's name for each key."""
    script = {"Return": "<Enter>", "Escape": "<Esc>", "Up": "<Up>", "Down": "<Down>",
              "Right": "<Right>", "Left": "<Left>", "space": "<Space>"}
    return [([n], script.get(n, n)) for n in names]


def quick(check, what, seconds):
    check.notes.append("%s %.0f ms" % (what, seconds * 1000))
    if seconds > EXIT_LIMIT:
        raise Fail("%s took %.1f s: the run hung before it ended" % (what, seconds))


def recovery_files(check):
    d = os.path.join(check.state, "zeltorix")
    return sorted(os.path.join(d, f) for f in os.listdir(d)) if os.path.isdir(d) else []


def exits(c, win, key, what):
    """Presses key (E at the DOS choice) and expects the run to end at once with code 0."""
    t0 = time.monotonic()
    c.x.press(key)
    rc, took = win.ends(what, t0)
    if rc != 0:
        raise Fail("%s ended zeltorix with exit code %d, expected 0" % (what, rc))
    return took


def run_item(item, start="Drlin"):
    """Steps that move the highlight to item and run it."""
    return keys(*menu_moves(item, start), "Return")


# From the main loop with Drlin highlighted: a line from the centre three steps right.
DRAW_LINE = run_item("Drlin") + keys("Return", "Right", "Right", "Right", "Return", "Escape")
TO_DOS = run_item("Dos")  # from Drlin (the highlight wraps round), Enter: the DOS choice


# ---------------------------------------------------------------- the checks

def check_keys(c):
    win = c.start(ready=False)
    steps = Steps(c, "dos", TO_DOS)
    steps.headless("headless")
    win.ready()
    c.notes.append("first frame %.0f ms" % (win.first_frame * 1000))
    win.focus()
    steps.walk(win)
    quick(c, "exit after E", exits(c, win, "e", "Up, Return, E"))
    if recovery_files(c):
        raise Fail("Exit wrote a recovery file")


def check_close(c):
    win = c.start()
    t0 = time.monotonic()
    c.x.close(win.w)
    rc, took = win.ends("the close request", t0)
    if rc != 0:
        raise Fail("closing the window ended zeltorix with exit code %d, expected 0" % rc)
    quick(c, "exit after close (menu)", took)
    if recovery_files(c):
        raise Fail("a recovery file without changes")


def check_recovery(c):
    win = c.start(ready=False)
    steps = Steps(c, "line", DRAW_LINE)
    steps.headless("headless")
    win.ready()
    win.focus()
    if c.x.title(win.w) != "ZELTORIX":
        raise Fail("the title of a fresh drawing is %r" % c.x.title(win.w))
    steps.walk(win)
    wait_until("the title's unsaved mark", lambda: c.x.title(win.w) == "ZELTORIX *")
    t0 = time.monotonic()
    c.x.close(win.w)
    rc, took = win.ends("the close request", t0)
    if rc != 0:
        raise Fail("closing the window ended zeltorix with exit code %d, expected 0" % rc)
    quick(c, "exit after close with a recovery file", took)
    files = recovery_files(c)
    if len(files) != 1:
        raise Fail("%d recovery files, expected 1" % len(files))
    data = open(files[0], "rb").read()
    counts = struct.unpack("<hhh", data[PIC_COUNTS_AT:PIC_SIZE]) if len(data) == PIC_SIZE else None
    line = struct.unpack("<hhhh", data[0:8])
    if counts != (1, 0, 0) or line != (150, 168, 180, 168):
        raise Fail("the recovery file does not hold the line drawn: counts %s, line %s" % (counts, line))
    said = open(c.path("window.log")).read()
    if "the unsaved drawing was written to " + files[0] not in said:
        raise Fail("standard error does not say where the drawing went: " + said)


def check_undo(c):
    win = c.start(ready=False)
    steps = Steps(c, "line", DRAW_LINE)
    steps.headless("headless")
    win.ready()
    win.focus()
    steps.walk(win)
    wait_until("the title's unsaved mark", lambda: c.x.title(win.w) == "ZELTORIX *")
    for chord, title in [(("Control_L", "z"), "ZELTORIX"), (("Control_L", "Shift_L", "z"), "ZELTORIX *"),
                         (("Control_L", "z"), "ZELTORIX"), (("Control_R", "y"), "ZELTORIX *")]:
        c.x.chord(*chord)
        wait_until("the title %r after %s" % (title, "+".join(chord)), lambda: c.x.title(win.w) == title)


SCRIPT = """<Down*2> <Up*3> <shot mid.png>
<Down> <Enter> <Right*3> <Enter> <Up*2> <Left> <Enter> <Esc>
<Down*21> <status status.txt>
"""


def check_script(c):
    rc = c.headless(SCRIPT, "headless", "--screenshot=end.png")
    if rc != 2:
        raise Fail("headless run ended with exit code %d, expected 2 (script used up)" % rc)
    os.makedirs(c.path("window"))
    open(c.path("script.keys"), "w").write(SCRIPT)
    p = subprocess.run([ZX, "--video=sdl", "--keys=../script.keys", "--screenshot=end.png"],
                       cwd=c.path("window"), env=c.env(), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=open(c.path("window.log"), "w"), timeout=60)
    if p.returncode != 2:
        raise Fail("window run ended with exit code %d, expected 2 (script used up)" % p.returncode)
    for f in ("mid.png", "end.png", "status.txt"):
        a, b = c.path("headless", f), c.path("window", f)
        if not os.path.exists(a) or not os.path.exists(b):
            raise Fail("%s missing" % f)
        if open(a, "rb").read() != open(b, "rb").read():
            raise Fail("%s differs between the headless and the window run" % f)


def line_weights(p, rows, w, h):
    """The one-pixel white lines of the framebuffer, measured across in the window: for each
    white pixel with dark pixels on both sides (two each way) along a row, the light it gives
    the window row that shows its framebuffer row unmixed, in units of a fully lit pixel, and
    its brightest window pixel; the same down a column. Returns [(direction, sum, brightest)]."""
    xs, ys = p.sampled(w, h)
    white = 0xFFFFFF

    def span(i, n, size, origin):  # window pixels that framebuffer pixels i-1 .. i+1 touch
        return origin + (i - 1) * size // n, origin + -(-(i + 2) * size // n)

    found = []
    for fy in range(2, h - 2):
        row = rows[fy]
        for fx in range(2, w - 2):
            if row[fx] != white:
                continue
            if not (row[fx - 2] or row[fx - 1] or row[fx + 1] or row[fx + 2]):
                x0, x1 = span(fx, w, p.aw, p.ax)
                light = [(p.at(x, ys[fy]) & 0xFF) / 255.0 for x in range(x0, x1)]
                found.append(("v", sum(light), max(light)))
            if not (rows[fy - 2][fx] or rows[fy - 1][fx] or rows[fy + 1][fx] or rows[fy + 2][fx]):
                y0, y1 = span(fy, h, p.ah, p.ay)
                light = [(p.at(xs[fx], y) & 0xFF) / 255.0 for y in range(y0, y1)]
                found.append(("h", sum(light), max(light)))
    return found


def check_pixels(c):
    # Menu moves, then a command's picks, the cross-hair left waiting.
    win = c.start(ready=False)
    steps = Steps(c, "typed", keys("Down", "Down", "Up", "Return", "Return", "Right", "Right", "Right",
                                   "Up", "Return"))
    steps.headless("headless")
    win.ready()
    win.focus()
    p = steps.walk(win)
    # Sharp scaling: every one-pixel line, wherever it lies, the same weight across, none lost.
    rows, w, h = steps.want[-1]
    weights = line_weights(p, rows, w, h)
    for kind, size in (("v", p.aw / w), ("h", p.ah / h)):
        sums = [s for k, s, _ in weights if k == kind]
        if len(sums) < 20:
            raise Fail("too few %s lines to measure (%d)" % (kind, len(sums)))
        worst = max(sums, key=lambda v: abs(v - size))
        if abs(worst - size) > 0.05 * size:
            raise Fail("a one-pixel %s line weighs %.2f pixels in the window, not %.2f" % (kind, worst, size))
        if min(b for k, _, b in weights if k == kind) < 0.5:
            raise Fail("a one-pixel %s line shows less than half lit" % kind)
    c.notes.append("%d lines of equal weight" % len(weights))
    c.x.close(win.w)
    win.ends("the close request")


def check_mouse(c):
    win = c.start(ready=False)
    dos = Steps(c, "dos", [(lambda w: c.x.click(1), "<lclick>")])
    dos.headless("headless", "--mouse", before=" ".join("<%s>" % k for k in menu_moves("Dos")))
    win.ready()
    win.focus()
    g = c.x.geometry(win.w)
    c.x.move_to(win.w, g[2] // 2, g[3] // 2)
    c.x.move_by(0, 1)  # the first motion after the focus only tells where the pointer is
    time.sleep(0.05)
    row = win.picture(True).row()
    start = row
    # Each move goes past the vertical threshold: one Down or Up each. Forty moves down go
    # three times the window's height, far past where a pointer left to itself would stop.
    down, up = 40, 17
    for step in [60] * down + [-60] * up:
        c.x.move_by(0, step)
        row = (row + (1 if step > 0 else -1)) % len(MENU)
        win.row_is(row, 5)
    if row != (start + down - up) % len(MENU):
        raise Fail("the highlight is on item %d" % row)
    # Down to Dos with the keys; the left button is Enter there (the DOS choice), and E ends.
    while row != MENU.index("Dos"):
        win.settle()
        c.x.press("Down")
        row = (row + 1) % len(MENU)
        win.row_is(row)
    win.settle()
    dos.walk(win)
    exits(c, win, "e", "a click on Dos and E")


def check_follow(c):
    # The pointer over row 5, over row 0, a click (DRLIN), then over a point of the drawing
    # area: the cross-hair at the nearest point on the step there.
    win = c.start("--pointer=follow", ready=False)

    def over(point):
        """The pointer over a framebuffer point, in the window and in the script."""
        return (lambda w: c.x.move_to(w.w, *w.to_window(*point)), "<pointer %d %d>" % point)

    steps = Steps(c, "follow", [over(OVER_MENU_ROW_5), over(OVER_MENU_ROW_0), (lambda w: c.x.click(1), "<lclick>"),
                                over(IN_THE_DRAWING_AREA), (lambda w: c.x.click(3), "<rclick>")] + TO_DOS)
    steps.headless("headless", "--mouse", "--pointer=follow")
    win.ready()
    win.focus()
    steps.walk(win)
    exits(c, win, "e", "Dos, Exit")


SHELL_ENV = {"COMSPEC": "/bin/sh", "PS1": "$ "}


def typed(text):
    """One step that types text and Enter: keys typed ahead reach a shell whole."""
    return (["space" if ch == " " else ch for ch in text] + ["Return"],
            text.replace(" ", "<Space>") + " <Enter>")


def check_shell(c):
    win = c.start(ready=False, **SHELL_ENV)
    steps = Steps(c, "shell", TO_DOS + keys("s") + [typed("echo hello"), typed("exit")] + keys("Return"))
    steps.headless("headless", **SHELL_ENV)
    win.ready()
    win.focus()
    steps.walk(win)
    exits(c, win, "e", "Dos, Exit after the shell")


def check_signal(c):
    win = c.start(ready=False, **SHELL_ENV)
    steps = Steps(c, "signal", DRAW_LINE + TO_DOS + keys("s"))
    steps.headless("headless", **SHELL_ENV)
    win.ready()
    win.focus()
    steps.walk(win)
    t0 = time.monotonic()
    win.proc.send_signal(signal.SIGTERM)
    rc, took = win.ends("SIGTERM", t0)
    if rc != -signal.SIGTERM:
        raise Fail("SIGTERM ended zeltorix with %d, expected death by SIGTERM" % rc)
    quick(c, "end after SIGTERM (shell)", took)
    if len(recovery_files(c)) != 1:
        raise Fail("no recovery file after SIGTERM")


def exit_in(state, steps, env=None):
    env = env or {}

    def check(c):
        win = c.start(ready=False, **env)
        # Headless in the directory the window runs in, its pictures put beside it, so that
        # the file picker lists the same.
        plan = Steps(c, "state", steps)
        plan.headless("window", **env)
        win.ready()
        win.focus()
        plan.walk(win)
        t0 = time.monotonic()
        c.x.close(win.w)
        rc, took = win.ends("the close request in " + state, t0)
        if rc != 0:
            raise Fail("closing the window in %s gave exit code %d, expected 0" % (state, rc))
        quick(c, "exit after close (%s)" % state, took)
    return check


CHECKS = {
    "keys": check_keys,
    "close": check_close,
    "recovery": check_recovery,
    "undo": check_undo,
    "script": check_script,
    "pixels": check_pixels,
    "mouse": check_mouse,
    "follow": check_follow,
    "shell": check_shell,
    "signal": check_signal,
    "exit-pick": exit_in("a pick", keys("Return")),
    "exit-field": exit_in("a text field", run_item("Save") + keys("d")),
    "exit-picker": exit_in("the file picker", run_item("Load") + keys("Return")),
    "exit-shell": exit_in("the shell", TO_DOS + keys("s"), SHELL_ENV),
}


def run(name):
    started = time.monotonic()
    c = None
    try:
        c = Check(name)
        CHECKS[name](c)
        return name, True, "; ".join(c.notes), time.monotonic() - started
    except Exception as e:
        detail = str(e) if isinstance(e, Fail) else traceback.format_exc()
        if c is not None:
            detail += "\n" + c.logs()
        return name, False, detail, time.monotonic() - started
    finally:
        if c is not None:
            c.finish()


def main():
    if not ZX or not os.access(ZX, os.X_OK):
        print("sdl_smoke: usage: sdl_smoke.py PATH_TO_ZELTORIX", file=sys.stderr)
        return 1
    names = sys.argv[2:] or list(CHECKS)
    failed = 0
    with ProcessPoolExecutor(max_workers=len(names)) as pool:
        for name, ok, detail, took in pool.map(run, names):
            if ok:
                print("sdl_smoke: %-12s ok (%.1f s)%s" % (name, took, ": " + detail if detail else ""))
            else:
                failed += 1
                print("sdl_smoke: %-12s FAIL (%.1f s): %s" % (name, took, detail), file=sys.stderr)
    print("%d passed, %d failed" % (len(names) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
