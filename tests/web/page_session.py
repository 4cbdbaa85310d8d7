"""The browser page driven for tests and benchmarks: a loopback HTTP server over build-web/
and headless Chromium through chromium-driver, both started here and stopped by their
process ids; key scripts typed into the page as real key events; the canvas read back; the
headless editor run on the same script for the pictures and files to compare with."""
import base64
import http.server
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import waiting  # noqa: E402
from waiting import Fail  # noqa: E402

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

WAIT = 30.0  # the longest any expected state may take to show
FOLDER = "/home/web_user/zeltorix"

NAMED_KEYS = {
    "enter": Keys.ENTER, "esc": Keys.ESCAPE, "bksp": Keys.BACKSPACE, "tab": Keys.TAB,
    "space": " ", "up": Keys.ARROW_UP, "down": Keys.ARROW_DOWN, "left": Keys.ARROW_LEFT,
    "right": Keys.ARROW_RIGHT, "pgup": Keys.PAGE_UP, "pgdn": Keys.PAGE_DOWN, "home": Keys.HOME,
    "end": Keys.END, "ins": Keys.INSERT, "del": Keys.DELETE, "lt": "<",
    **{"f%d" % n: getattr(Keys, "F%d" % n) for n in range(1, 11)},
}


def wait_until(what, test, limit=WAIT, every=0.02):
    return waiting.wait_until(what, test, limit, every)


def script_keys(script):
    """The key events of a key script of plain keys and <Name>/<Name*N> tokens."""
    out, i = [], 0
    while i < len(script):
        c = script[i]
        if c in " \t\r\n":
            i += 1
        elif c == "<":
            j = script.index(">", i)
            name, _, times = script[i + 1:j].partition("*")
            key = NAMED_KEYS.get(name.strip().lower())
            if key is None:
                raise ValueError("no key %r" % name)
            out.extend([key] * (int(times) if times else 1))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return out


def read_png(path):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG without interlacing."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Fail("%s is no PNG" % path)
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise Fail("%s: colour type %d depth %d" % (path, colour, depth))
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, p = [], bytearray(stride), 0
    for _ in range(height):
        f, line = raw[p], bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b, c = prev[x], prev[x - channels] if x >= channels else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        rows.append(bytes(line) if channels == 3 else
                    bytes(v for k, v in enumerate(line) if k % 4 != 3))
        prev = line
    return width, height, rows


class Server:
    """A static HTTP server on the loopback over one directory, in a process of its own."""

    def __init__(self, directory):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        self.proc = subprocess.Popen(
            [sys.executable, "-m", "http.server", "--bind", "127.0.0.1", "--directory", directory,
             str(self.port)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until("the HTTP server", self._answers, limit=10)

    def _answers(self):
        try:
            with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                return True
        except OSError:
            return False

    def url(self, query=""):
        return "http://127.0.0.1:%d/index.html%s" % (self.port, query)

    def stop(self):
        stop_pid(self.proc.pid)
        self.proc.wait(timeout=10)


def stop_pid(pid):
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    end = time.monotonic() + 5
    while time.monotonic() < end and alive(pid):
        time.sleep(0.02)
    if alive(pid):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(") ")[-1].split()[0] != "Z"
    except OSError:
        return False


def children(pid):
    out = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    if int(f.read().split(") ")[-1].split()[1]) == pid:
                        out.append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    return out


class Browser:
    """Headless Chromium through chromium-driver, with a fresh profile and a download folder."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="zx-chromium-")
        self.downloads = tempfile.mkdtemp(prefix="zx-downloads-")
        opts = webdriver.ChromeOptions()
        opts.binary_location = "/usr/bin/chromium"
        for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--window-size=1024,820", "--user-data-dir=" + self.profile):
            opts.add_argument(flag)
        if os.geteuid() == 0:
            opts.add_argument("--no-sandbox")
        opts.add_experimental_option("prefs", {"download.default_directory": self.downloads,
                                               "download.prompt_for_download": False})
        self.service = Service("/usr/bin/chromedriver")
        self.driver = webdriver.Chrome(service=self.service, options=opts)
        self.driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})
        self.driver_pid = self.service.process.pid
        self.browser_pids = children(self.driver_pid)

    def stop(self):
        try:
            self.driver.quit()
        finally:
            for pid in self.browser_pids + [self.driver_pid]:
                stop_pid(pid)
            shutil.rmtree(self.profile, ignore_errors=True)
            shutil.rmtree(self.downloads, ignore_errors=True)


class Page:
    """The editor's page in the browser."""

    def __init__(self, browser, server):
        self.browser, self.server, self.d = browser, server, browser.driver

    def open(self, query="?scale=1"):
        """Loads the page (again) and waits for the editor's first wait for a key."""
        self.d.get(self.server.url(query))
        self.wait_waiting()

    def js(self, code, *args):
        return self.d.execute_script(code, *args)

    def waiting(self):
        return self.js("return window.zeltorix && zeltorix.waiting();")

    def wait_waiting(self):
        """Until the editor waits for a key with every key typed so far answered."""
        def settled():
            if not self.waiting():
                return False
            time.sleep(0.05)
            return self.waiting()
        wait_until("the editor to wait for a key", settled)

    def type(self, script):
        """Types a key script as the headless player does: each key once the editor waits
        for one, so that no key is typed ahead into a wait that discards keys first."""
        # Focused as the page focuses it; a click would be the mouse's Enter.
        self.js("document.getElementById('screen').focus();")
        for key in script_keys(script):
            ActionChains(self.d).send_keys(key).perform()
            wait_until("the editor to answer a key", self.waiting, every=0.002)
        self.wait_waiting()

    def pixels(self):
        """(width, height, rows of (r, g, b) bytes) of the canvas."""
        got = self.js(
            "const c = document.getElementById('screen');"
            "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            "let s = ''; for (let i = 0; i < d.length; i += 4)"
            " s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);"
            "return [c.width, c.height, btoa(s)];")
        w, h, data = got[0], got[1], base64.b64decode(got[2])
        return w, h, [data[y * w * 3:(y + 1) * w * 3] for y in range(h)]

    def read_file(self, name):
        got = self.js("try { const b = FS.readFile(arguments[0]); let s = '';"
                      " for (const v of b) s += String.fromCharCode(v); return btoa(s); }"
                      " catch (e) { return null; }", FOLDER + "/" + name)
        return None if got is None else base64.b64decode(got)

    def files(self):
        return self.js("return FS.readdir(arguments[0]).filter(n => n !== '.' && n !== '..');", FOLDER)

    def wait_stored(self):
        wait_until("the folder to be stored", lambda: self.js("return zeltorix.stored();"))

    def title(self):
        return self.d.title

    def status(self):
        return self.js("return zeltorix.statusLine();")


def run_headless(zeltorix, script, workdir, args=()):
    """The headless editor on a key script in workdir; the screenshot's (w, h, rows)."""
    keys = os.path.join(workdir, "keys.txt")
    shot = os.path.join(workdir, "shot.png")
    with open(keys, "w") as f:
        f.write(script)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(workdir, ".data"),
               XDG_STATE_HOME=os.path.join(workdir, ".state"))
    r = subprocess.run([zeltorix, "--video=headless", "--keys=" + keys, "--screenshot=" + shot,
                        *args], cwd=workdir, env=env, capture_output=True, timeout=60)
    if r.returncode != 2:
        raise Fail("headless run ended with %d: %s" % (r.returncode, r.stderr.decode()))
    os.remove(keys)
    picture = read_png(shot)
    os.remove(shot)
    return picture
