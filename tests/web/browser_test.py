#!/usr/bin/env python3
"""The browser page in headless Chromium, against the headless editor on the same keys.

A loopback HTTP server over build-web/ and, for each check, headless Chromium (through
chromium-driver) with a new profile, so an empty folder, are started here and stopped by their
process ids. Keys are typed into the page as real key
events; the canvas is read at one canvas pixel per screen pixel (?scale=1) and the files from
the page's folder. The checks:

  screens   the start screen, a few commands, LISYM's list and the PLOT text screen are, pixel
            for pixel, the headless editor's screenshots of the same keys; scaled, the canvas
            is 4:3 and shows the screen unmoved and untinted, and its rows updated after each
            change are the picture drawn afresh
  pointer   a followed pointer over a menu row and a click do what the headless pointer tokens
            do, and so does a DOS mouse's movement (?pointer=dos)
  files     SAVE writes the .PIC the headless run writes, byte for byte, the title shows the
            name and the unsaved mark; after a reload LOAD finds the drawing; a library changed
            by EDSYM is kept in the folder and read from there after a reload
            Open copies a drawing into the folder and Download gives its bytes back; files of
            other kinds are refused; a damaged .PIC opened gets LOAD's message; dropped on the
            page, a drawing is loaded as LOAD loads it, a damaged one gets the message
  output    PLOT's HP-GL file and its printer bytes are the headless run's, and are offered
            for download
  printing  after PLOT to Epson 216 Print page's view holds a sheet for each page of the
            paper chosen, each the headless --preview picture's rows that fall on it, placed in
            print at its true size in inches on a page of the paper's size; before any print
            there is nothing to print
  dos       Dos, Shell says a browser cannot run one and returns; Dos, Exit starts the page
            afresh with its start screen, without a question; leaving the page otherwise with
            unsaved changes asks first

Usage: browser_test.py BUILD_WEB_DIR PATH_TO_HEADLESS_ZELTORIX [GROUP]
(GROUP: Screens, Pointer, Files, Output, Printing or Dos; all of them without it)
"""
import base64
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from menu_items import menu_script, menu_tokens  # noqa: E402
from page_session import Browser, Fail, Page, Server, read_png, run_headless, wait_until  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

WEB = os.path.abspath(sys.argv[1]) if len(sys.argv) > 2 else ""
ZELTORIX = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else ""
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXAMPLE = os.path.join(SOURCE, "data", "examples", "amplifier.PIC")

LINES = "<Enter> 01 <Right*40> <Enter> <Up*30> <Enter> <Left*25> <Enter> <Esc> <F4>"
LISYM = menu_script("Lisym")
SAVE = menu_script("Save") + " D"   # from Drlin: a drawing
LOAD = menu_script("Load")
PLOT_AREA = " 01 <Left*150> <Down*168> <Enter> <Right*299> <Up*335> <Enter> "  # the whole world


def plot_whole(start="Drlin"):
    """PLOT of the whole world, from the highlight on item start."""
    return menu_script("Plot", start) + PLOT_AREA


PLOT_WHOLE = plot_whole()

server = browser = None


def setUpModule():
    global server
    if not os.path.isfile(os.path.join(WEB, "zeltorix.wasm")) or not os.access(ZELTORIX, os.X_OK):
        raise Fail("usage: browser_test.py BUILD_WEB_DIR PATH_TO_ZELTORIX (got %r %r)" % (WEB, ZELTORIX))
    server = Server(WEB)


def tearDownModule():
    if server:
        server.stop()


class PageTest(unittest.TestCase):
    def setUp(self):
        global browser
        browser = Browser()
        self.addCleanup(browser.stop)
        self.page = Page(browser, server)
        self.dir = tempfile.mkdtemp(prefix="zx-web-test-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def headless(self, script, args=()):
        return run_headless(ZELTORIX, script, self.dir, args)

    def assertSamePicture(self, what, page, headless):
        (w, h, rows), (hw, hh, hrows) = page, headless
        self.assertEqual((w, h), (hw, hh), what + ": the sizes differ")
        differing = [y for y in range(h) if rows[y] != hrows[y]]
        if differing:
            y = differing[0]
            x = next(i for i in range(0, w * 3, 3) if rows[y][i:i + 3] != hrows[y][i:i + 3]) // 3
            self.fail("%s: %d rows differ, the first at pixel (%d, %d): page %s, headless %s" % (
                what, len(differing), x, y, rows[y][3 * x:3 * x + 3].hex(), hrows[y][3 * x:3 * x + 3].hex()))

    def put(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def open_files(self, *paths):
        picker = browser.driver.find_element(By.ID, "picker")
        picker.send_keys("\n".join(paths))

    def drop(self, name, data):
        """A file dropped on the page as a browser delivers one: a drop event with its data."""
        self.page.js(
            "const bytes = Uint8Array.from(atob(arguments[1]), c => c.charCodeAt(0));"
            "const t = new DataTransfer(); t.items.add(new File([bytes], arguments[0]));"
            "document.getElementById('stage').dispatchEvent("
            " new DragEvent('drop', {dataTransfer: t, bubbles: true, cancelable: true}));",
            name, __import__("base64").b64encode(data).decode())


class Screens(PageTest):
    def test_screens_are_the_headless_screens(self):
        self.page.open()
        steps = [("the start screen", ""), ("a few lines and the grid", LINES),
                 ("LISYM's list", LISYM), ("back from the list", "<Esc>"),
                 ("the grid's colour and the drawing's", "<F2*2> <F4> <F2*3>"),
                 ("the PLOT screen", "<Esc> " + plot_whole("Lisym"))]
        script = ""
        for what, keys in steps:
            self.page.type(keys)
            script += " " + keys
            self.assertSamePicture(what, self.page.pixels(), self.headless(script))

    def test_scaled_canvas_is_four_by_three_and_shows_every_change(self):
        # The page as a user opens it: the canvas fills a 4:3 area with the screen scaled;
        # what a few keys changed row by row is what drawing the whole picture afresh gives.
        keys = LINES + " " + LISYM + " <Esc> <Down*5> <F4> <F2*3>"  # the grid and its colour
        self.page.open("")
        self.page.type(keys)
        w, h, rows = self.page.pixels()
        self.assertEqual(w * 3, h * 4)
        self.assertGreater(w, 640)
        self.assertScaledFrom((w, h, rows), self.headless(keys))
        self.page.js("Module._zx_web_resized();")  # the whole picture scaled and put again
        self.page.wait_waiting()
        self.assertSamePicture("the canvas drawn afresh", (w, h, rows), self.page.pixels())

    def assertScaledFrom(self, scaled, screen):
        """Every canvas pixel whose screen pixel lies inside an area of one colour (itself and
        its eight neighbours) has exactly that colour: the picture is the screen, scaled
        without being moved, flipped or tinted, and sharp where it has no edge."""
        (cw, ch, crows), (w, h, rows) = scaled, screen
        def colour(x, y):
            return rows[y][3 * x:3 * x + 3]
        inside = [[0 < x < w - 1 and 0 < y < h - 1 and
                   all(colour(x + i, y + j) == colour(x, y) for i in (-1, 0, 1) for j in (-1, 0, 1))
                   for x in range(w)] for y in range(h)]
        checked = 0
        for cy in range(ch):
            sy = (2 * cy + 1) * h // (2 * ch)
            for cx in range(cw):
                sx = (2 * cx + 1) * w // (2 * cw)
                if inside[sy][sx]:
                    checked += 1
                    if crows[cy][3 * cx:3 * cx + 3] != colour(sx, sy):
                        self.fail("canvas pixel (%d, %d) is %s, its screen pixel (%d, %d) %s" % (
                            cx, cy, crows[cy][3 * cx:3 * cx + 3].hex(), sx, sy, colour(sx, sy).hex()))
        self.assertGreater(checked, cw * ch // 2, "the screen has too few areas of one colour to tell")



class Pointer(PageTest):
    def test_followed_pointer_moves_the_highlight_and_clicks(self):
        self.page.open("?scale=1")
        canvas = browser.driver.find_element(By.ID, "screen")
        w, h = canvas.size["width"], canvas.size["height"]
        # Over the menu's Erlin row, then a click: Erlin runs and asks for its pick. A click
        # that only gives the canvas the focus runs nothing.
        x, y = 620, 200
        follow = ["--mouse", "--pointer=follow"]
        self.page.js("document.getElementById('files').focus();")
        ActionChains(browser.driver).move_to_element_with_offset(canvas, x - w // 2, y - h // 2).perform()
        self.page.wait_waiting()
        over = self.headless("<pointer %d %d>" % (x, y), follow)
        self.assertSamePicture("the pointer over a row", self.page.pixels(), over)
        ActionChains(browser.driver).click().perform()
        self.page.wait_waiting()
        self.assertTrue(self.page.js("return document.activeElement === document.getElementById('screen');"))
        self.assertSamePicture("the click that focused the canvas", self.page.pixels(), over)
        ActionChains(browser.driver).click().perform()
        self.page.wait_waiting()
        self.assertSamePicture("a click there", self.page.pixels(),
                               self.headless("<pointer %d %d> <lclick>" % (x, y), follow))

    def test_dos_mouse_nudges_the_highlight(self):
        # ?pointer=dos: each movement moves the mouse driver's position, as headless <mouse>.
        self.page.open("?scale=1&pointer=dos")
        canvas = browser.driver.find_element(By.ID, "screen")
        ActionChains(browser.driver).move_to_element(canvas).perform()
        self.page.wait_waiting()
        start = self.page.pixels()
        script = ""
        for dy in (40, 40, 40, -40, 1):
            ActionChains(browser.driver).move_by_offset(0, dy).perform()
            self.page.wait_waiting()
            script += " <mouse 0 %d>" % dy
        self.assertSamePicture("after the movements", self.page.pixels(), self.headless(script, ["--mouse"]))
        self.assertNotEqual(start, self.page.pixels())


class Files(PageTest):
    def test_save_writes_the_headless_file_and_a_reload_keeps_it(self):
        self.page.open()
        self.page.type(LINES)
        self.assertEqual(self.page.title(), "ZELTORIX *")
        self.page.type(SAVE + " T1 <Enter>")
        self.page.wait_stored()
        self.assertEqual(self.page.title(), "ZELTORIX - T1")
        self.headless(LINES + " " + SAVE + " T1 <Enter>")
        with open(os.path.join(self.dir, "T1.PIC"), "rb") as f:
            expected = f.read()
        self.assertEqual(len(expected), 22014)
        self.assertEqual(self.page.read_file("T1.PIC"), expected)

        self.page.open()  # a reload
        self.assertIn("T1.PIC", self.page.files())
        self.page.type(LOAD + " T1 <Enter>")
        self.assertEqual(self.page.title(), "ZELTORIX - T1")
        self.assertSamePicture("T1 loaded after a reload", self.page.pixels(),
                               self.headless(LOAD + " T1 <Enter>"))

    def test_a_changed_library_is_kept_in_the_folder(self):
        # EDSYM on the library that comes with the page: the changed copy is written into the
        # folder (the page's user data directory), as headless into the user's, and after a
        # reload the editor reads it there.
        self.page.open()
        edsym = menu_script("Edsym") + " RE<Enter> x D Resistor<Space>two<Enter>"
        self.page.type(edsym)
        self.page.wait_stored()
        self.headless(edsym)
        with open(os.path.join(self.dir, ".data", "zeltorix", "electron.sym"), "rb") as f:
            expected = f.read()
        self.assertEqual(self.page.read_file("electron.sym"), expected)
        self.page.open()
        self.page.type(LISYM)
        self.assertSamePicture("LISYM on the kept library", self.page.pixels(), self.headless(LISYM))

    def test_open_download_and_damaged_drawings(self):
        self.page.open()
        with open(EXAMPLE, "rb") as f:
            drawing = f.read()
        amp = self.put("AMP.PIC", drawing)
        broken = self.put("BROKEN.PIC", drawing[:5000])
        other = self.put("notes.txt", b"not for the editor")
        self.open_files(amp, broken, other)
        wait_until("the files in the folder", lambda: {"AMP.PIC", "BROKEN.PIC"} <= set(self.page.files()))
        self.assertNotIn("notes.txt", self.page.files())
        self.assertEqual(self.page.read_file("AMP.PIC"), drawing)
        self.assertIn("notes.txt", self.page.js("return document.getElementById('note').textContent;"))

        # Download gives the bytes back.
        self.page.js("document.getElementById('files').value = 'AMP.PIC';")
        browser.driver.find_element(By.ID, "download").click()
        got = os.path.join(browser.downloads, "AMP.PIC")
        wait_until("the download", lambda: os.path.isfile(got) and os.path.getsize(got) == len(drawing))
        with open(got, "rb") as f:
            self.assertEqual(f.read(), drawing)

        # LOAD of the damaged one: LOAD's message, as headless.
        self.page.type(LOAD + " BROKEN <Enter>")
        self.assertIn("Unable to load file.  Hit any key", self.page.status())
        self.assertSamePicture("a damaged drawing loaded", self.page.pixels(),
                               self.headless(LOAD + " BROKEN <Enter>"))
        self.page.type("<Space> <Esc>")

        # Dropped: loaded at once as LOAD loads it; a damaged one gets the message.
        os.remove(amp)
        self.drop("DROP.PIC", drawing)
        self.page.wait_waiting()
        wait_until("the dropped drawing's title", lambda: self.page.title() == "ZELTORIX - DROP")
        self.put("DROP.PIC", drawing)
        self.assertSamePicture("a dropped drawing", self.page.pixels(),
                               self.headless(LOAD + " DROP <Enter>"))
        self.drop("BAD.PIC", drawing[:100])
        wait_until("LOAD's message", lambda: "Unable to load file.  Hit any key" in self.page.status())
        self.assertEqual(self.page.title(), "ZELTORIX - DROP")


class Output(PageTest):
    def test_plot_writes_the_headless_files_and_offers_them(self):
        self.page.open()
        with open(EXAMPLE, "rb") as f:
            drawing = f.read()
        self.open_files(self.put("AMP.PIC", drawing))
        wait_until("the drawing in the folder", lambda: "AMP.PIC" in self.page.files())
        script = (LOAD + " AMP <Enter> " + plot_whole("Load") + "P 4 V 5 <Enter> <Enter> PLOTTED <Enter> " +
                  plot_whole("Plot") + "P 1 H 3 <Enter> <Enter> 0 <Enter> 0 <Enter> x")
        self.page.type(script)
        self.page.wait_stored()
        self.headless(script, ["--preview=printer.png"])
        for name in ("PLOTTED.PLT", "printer.prn"):
            with open(os.path.join(self.dir, name), "rb") as f:
                expected = f.read()
            self.assertGreater(len(expected), 100, name)
            self.assertEqual(self.page.read_file(name), expected, name)
        offered = self.page.js("return [...document.getElementById('files').options].map(o => o.value);")
        self.assertTrue({"PLOTTED.PLT", "printer.prn", "printer.png"} <= set(offered), offered)
        # The page of the print as a picture, as --preview draws it.
        self.assertEqual(read_png(self.put("page.png", self.page.read_file("printer.png"))),
                         read_png(os.path.join(self.dir, "printer.png")))


class Printing(PageTest):
    # A print 13.7 inches long: two letter or A4 sheets, one of continuous paper.
    PRINT = (LOAD + " AMP <Enter> " + plot_whole("Load") +
             "P 1 H 8 <Enter> L 14 <Enter> <Enter> 0 <Enter> 0 <Enter> x")
    CSS_PX = 96  # a CSS inch

    def print_view(self, paper):
        """The view Print page builds: its number of sheets, or the error it gives."""
        return browser.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "zeltorix.printView(arguments[0]).then(done, e => done('error: ' + e.message));", paper)

    def sheets(self):
        """Each sheet of the view as laid out for print: its box and its picture's box (CSS
        pixels), the picture's natural size and the PNG bytes it shows."""
        return browser.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "Promise.all([...document.querySelectorAll('#sheets .sheet')].map(async sheet => {"
            " const img = sheet.querySelector('img'), s = sheet.getBoundingClientRect(),"
            "  i = img.getBoundingClientRect();"
            " const bytes = new Uint8Array(await (await fetch(img.src)).arrayBuffer());"
            " let text = ''; for (const b of bytes) text += String.fromCharCode(b);"
            " return {sheet: [s.left, s.top, s.width, s.height], picture: [i.left, i.top, i.width, i.height],"
            "  natural: [img.naturalWidth, img.naturalHeight], png: btoa(text)};"
            "})).then(done);")

    def emulate(self, media):
        browser.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": media})

    def assertPrintedPdf(self, paper, count, width, length, near, pictures):
        """What the print dialog's Save as PDF writes: a page of the paper's size (in points)
        for every sheet, with the sheet's picture on it, whole, at 120 pixels an inch."""
        pdf = browser.driver.execute_cdp_cmd("Page.printToPDF", {"preferCSSPageSize": True})
        path = self.put(paper + ".pdf", base64.b64decode(pdf["data"]))
        info = subprocess.run(["pdfinfo", "-f", "1", "-l", "99", path], capture_output=True, text=True,
                              timeout=30).stdout
        pages = re.findall(r"^Page +\d+ size: +([0-9.]+) x ([0-9.]+) pts", info, re.M)
        self.assertEqual(len(pages), count, info)
        for w, h in pages:
            # Chromium lays a page out in whole device units: within half a point.
            self.assertAlmostEqual(float(w), width, delta=0.5)
            self.assertAlmostEqual(float(h), length, delta=0.5 + near)
        listed = subprocess.run(["pdfimages", "-list", path], capture_output=True, text=True, timeout=30).stdout
        images = [line.split() for line in listed.splitlines()[2:]]
        self.assertEqual([(int(i[0]), int(i[3]), int(i[4]), i[12], i[13]) for i in images],
                         [(k + 1, w, h, "120", "120") for k, (w, h) in enumerate(pictures)], listed)

    def test_print_page_shows_the_sheets_at_their_true_size(self):
        self.page.open()
        button = browser.driver.find_element(By.ID, "print")
        self.assertFalse(button.is_enabled())
        self.assertIn("Nothing was printed", self.print_view("letter"))
        with open(EXAMPLE, "rb") as f:
            self.open_files(self.put("AMP.PIC", f.read()))
        wait_until("the drawing in the folder", lambda: "AMP.PIC" in self.page.files())
        self.page.type(self.PRINT)
        self.assertTrue(button.is_enabled())
        self.headless(self.PRINT, ["--preview=printer.png"])
        width, height, rows = read_png(os.path.join(self.dir, "printer.png"))
        self.assertEqual((width, height), (960, 1643))
        dpi = 120
        self.assertIn("No such paper", self.print_view("tabloid"))

        # Each paper's sheet in inches, its length in ticks of 1/2160 inch, and how near the
        # sheet's length must be: continuous paper is as long as the print, which the
        # picture gives to within a row. A sheet holds the picture's rows whose places (row
        # times 18 ticks) lie on it.
        a4 = (210 / 25.4, 297 / 25.4)
        for paper, (sheet_width, sheet_length), sheet_ticks, near, count in (
                ("letter", (8.5, 11), 11 * 2160, 0, 2),
                ("a4", a4, math.floor(a4[1] * 2160), 0, 2),
                ("continuous", (8.5, height / dpi), height * 18, 1 / dpi, 1)):
            with self.subTest(paper=paper):
                self.assertEqual(self.print_view(paper), count)
                self.assertEqual(self.page.js("return getComputedStyle(document.getElementById('sheets')).display;"),
                                 "none", "the view is shown only in print")
                self.emulate("print")
                try:
                    got = self.sheets()
                    shown = self.page.js("return [...document.body.children].filter("
                                         " e => getComputedStyle(e).display !== 'none').map(e => e.id);")
                finally:
                    self.emulate("")
                self.assertEqual(shown, ["sheets"], "only the sheets are printed")
                sizes = self.page.js("return [...document.styleSheets].flatMap(s => [...s.cssRules])"
                                     ".filter(r => r instanceof CSSPageRule).map(r => r.style.size);")
                self.assertEqual(len(sizes), 1, sizes)
                size = [float(v[:-2]) for v in sizes[0].split() if v.endswith("in")]
                self.assertEqual(len(size), 2, sizes)
                self.assertAlmostEqual(size[0], sheet_width, delta=5e-5)  # CSS keeps six digits
                self.assertAlmostEqual(size[1], sheet_length, delta=near + 5e-5)
                self.assertEqual(len(got), count)
                self.assertPrintedPdf(paper, count, sheet_width * 72, sheet_length * 72, near * 72,
                                      [s["natural"] for s in got])
                for k, s in enumerate(got):
                    first = min(height, -(-k * sheet_ticks // 18))
                    last = min(height, -(-(k + 1) * sheet_ticks // 18))
                    top = (first * 18 - k * sheet_ticks) / 2160
                    w, h, picture = read_png(self.put("sheet.png", base64.b64decode(s["png"])))
                    self.assertEqual(s["natural"], [w, h])
                    self.assertSamePicture("%s sheet %d" % (paper, k + 1), (w, h, picture),
                                           (width, last - first, rows[first:last]))
                    # At its true size: pixels / dpi inches, the print's column 0 a quarter
                    # inch in, each sheet the paper's size, one below the other.
                    sx, sy, sw, sh = s["sheet"]
                    px, py, pw, ph = s["picture"]
                    for what, value, inches, within in (
                            ("sheet width", sw, sheet_width, 0), ("sheet length", sh, sheet_length, near),
                            ("picture width", pw, w / dpi, 0), ("picture height", ph, h / dpi, 0),
                            ("left margin", px - sx, 0.25, 0), ("top", py - sy, top, 0),
                            ("sheet top", sy - got[0]["sheet"][1], k * sheet_length, 0)):
                        self.assertAlmostEqual(value, inches * self.CSS_PX, delta=0.05 + within * self.CSS_PX,
                                               msg="%s sheet %d: %s" % (paper, k + 1, what))

        # The rows of every sheet together are the whole picture, none lost or twice.
        self.assertEqual(self.print_view("letter"), 2)
        together = []
        for s in self.sheets():
            together += read_png(self.put("sheet.png", base64.b64decode(s["png"])))[2]
        self.assertEqual(together, rows)

        # The button builds the view for the paper chosen and opens the print dialog (which
        # returns at once in headless Chromium) once every picture is ready.
        self.page.js("window.atPrint = null; window.addEventListener('beforeprint', () => {"
                     " const pictures = [...document.querySelectorAll('#sheets img')];"
                     " window.atPrint = [pictures.length, pictures.every(i => i.complete && i.naturalWidth > 0),"
                     "  document.getElementById('sheet-size').textContent]; });"
                     "document.getElementById('paper').value = 'continuous';")
        button.click()
        at_print = wait_until("the print dialog", lambda: self.page.js("return window.atPrint;"))
        self.assertEqual(at_print[:2], [1, True])
        length = re.fullmatch(r"@page \{ size: 8\.5in ([0-9.]+)in; margin: 0; \}", at_print[2])
        self.assertTrue(length, at_print[2])
        self.assertAlmostEqual(float(length.group(1)), height / dpi, delta=1 / dpi)
        self.assertIn("1 sheet to the print dialog", self.page.js("return document.getElementById('note').textContent;"))


class Dos(PageTest):
    def test_shell_is_refused_and_exit_starts_afresh(self):
        self.page.open()
        self.page.type(LINES + " " + menu_script("Dos") + " S")
        self.assertIn("  Not available in the browser.  Hit any key", self.page.status())
        self.page.type("<Space>")
        self.assertSamePicture("back from the shell's message", self.page.pixels(),
                               self.headless(LINES + " " + menu_script("Rdraw") + " " + menu_tokens("Dos", "Rdraw")))
        self.page.js("window.beforeExit = true;")
        self.page.type("<Enter> E")
        wait_until("a fresh page", lambda: self.page.js("return window.beforeExit === undefined;"))
        self.page.wait_waiting()
        self.assertSamePicture("the start screen again", self.page.pixels(), self.headless(""))

    def test_leaving_with_unsaved_changes_asks_first(self):
        # Whether the page holds its unload back (the browser then asks): only while the
        # title has the unsaved mark.
        def holds_back():
            return not self.page.js("return window.dispatchEvent(new Event('beforeunload', {cancelable: true}));")
        self.page.open()
        for keys, unsaved in (("", False), (LINES, True), (SAVE + " T2 <Enter>", False),
                              (menu_tokens("Drlin", "Save") + LINES, True)):
            self.page.type(keys)
            self.assertEqual(self.page.title().endswith(" *"), unsaved, keys)
            self.assertEqual(holds_back(), unsaved, keys)

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:4], verbosity=2)
