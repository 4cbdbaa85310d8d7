#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/NAME/.

    fuzz/make_seeds.py BUILD_DIR     (BUILD_DIR/data holds the default font and library)

The seeds are small files of each input kind: sound and damaged ones, at and past the limits.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build")


def put(target, name, data):
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


# --- drawing images: 1,000 line slots, 500 symbol slots, 501 label slots, a pool of 3,000
def picture(lines=(), symbols=(), labels=(), counts=None, starts=None, fill=0):
    img = bytearray([fill]) * 22014
    for i, (x1, y1, x2, y2) in enumerate(lines):
        o = 2 if x1 == x2 and y1 != y2 else 1 if y1 == y2 else 0
        struct.pack_into("<5h", img, 10 * i, x1, y1, x2, y2, o)
    for i, s in enumerate(symbols):
        struct.pack_into("<5h", img, 10000 + 10 * i, *s)
    pos = 1
    for i, (x, y, scale, text) in enumerate(labels):
        struct.pack_into("<4h", img, 15000 + 8 * i, x, y, scale, pos)
        img[19008 + pos - 1:19008 + pos - 1 + len(text)] = text.encode("latin-1")
        pos += len(text)
    struct.pack_into("<h", img, 15000 + 8 * len(labels) + 6, pos)
    if starts:
        for i, v in starts.items():
            struct.pack_into("<h", img, 15000 + 8 * (i - 1) + 6, v)
    n = counts or (len(lines), len(symbols), len(labels))
    struct.pack_into("<3h", img, 22008, *n)
    return bytes(img)


put("pic", "empty.PIC", picture())
put("pic", "small.PIC", picture(
    lines=[(10, 10, 200, 10), (200, 10, 200, 150), (0, 0, 999, 999)],
    symbols=[(100, 100, 1, 0, 10), (300, 200, 2, 1, 25), (500, 500, 3, 3, 5)],
    labels=[(20, 300, 1, "R1"), (400, 50, 3, "VCC"), (990, 990, 5, "EDGE")]))
put("pic", "limits.PIC", picture(
    lines=[(i * 9, 5, i * 9 + 4, 900 - i) for i in range(100)],
    symbols=[(i * 19, 400, 1 + i % 30, i % 4, 1 + i) for i in range(50)],
    labels=[(i * 19, 800, 1 + i % 5, "ABCDEF"[: 1 + i % 6]) for i in range(50)], fill=0x5A))
put("pic", "overlimits.PIC", picture(
    lines=[(i % 1000, i % 999, (i * 7) % 1000, 3) for i in range(400)],
    symbols=[(-500, 2000, 101, 7, 32767)] * 3 + [(5, 5, 0, -1, -32768)],
    labels=[(-1000, 32000, 9, "X" * 80), (0, 0, 0, "\x01\x7f\xff")]))
put("pic", "badstarts.PIC", picture(labels=[(1, 1, 1, "AB"), (2, 2, 1, "CD")], starts={2: 1}))
put("pic", "badcount.PIC", picture(counts=(1001, -1, 501)))
put("pic", "short.PIC", picture(lines=[(1, 2, 3, 4)])[:22013])

# --- object files: words of lines, placements and labels relative to a reference point
def words(*ws):
    return struct.pack("<%dh" % len(ws), *ws)


def obj(lines=(), placements=(), labels=()):
    out = words(len(lines))
    for l in lines:
        out += words(*l)
    out += words(len(placements))
    for p in placements:
        out += words(*p)
    out += words(len(labels))
    for x, y, scale, text in labels:
        out += words(x, y, scale, len(text), *text.encode("latin-1"))
    return out


part = obj(lines=[(0, 0, 50, 0, 1), (20, -10, 30, 40, 0)], placements=[(10, 20, 3, 1, 15)],
           labels=[(20, 30, 2, "R1\xe9")])
put("obj", "empty.OBJ", b"")
put("obj", "nothing.OBJ", obj())
put("obj", "part.OBJ", part)
put("obj", "mixed.OBJ", obj(
    lines=[(-100, -100, 100, 100, 0), (0, -50, 0, 50, 2), (-5, 7, 5, 7, 1), (0, 0, 0, 0, 1)],
    placements=[(0, 0, 1, 0, 10), (-20, 30, 2, 3, 25), (40, -40, 100, 2, 5)],
    labels=[(-30, -30, 1, "VCC"), (0, 12, 5, "GND"), (10, 10, 3, "\x01\x7f\xff")]))
# At (500, 500) and (999, 450): some elements of each kind land off the world.
put("obj", "offworld.OBJ", obj(
    lines=[(-501, 0, 0, 0, 1), (0, 0, 500, 0, 1), (0, 0, 0, 550, 2), (-400, -400, -500, -450, 0)],
    placements=[(1, 0, 1, 0, 10), (0, -451, 2, 0, 10), (-999, 0, 3, 0, 10)],
    labels=[(1, 0, 1, "OFF"), (-5, 0, 1, "ON"), (0, 600, 1, "UP")]))
put("obj", "lines100.OBJ", obj(lines=[(i, 0, i, 10, 2) for i in range(100)]))
put("obj", "lines60.OBJ", obj(lines=[(0, i, 20, i, 1) for i in range(60)]))
put("obj", "symbols30.OBJ", obj(placements=[(i, -i, 1 + i % 10, i % 4, 10) for i in range(30)]))
put("obj", "labels30.OBJ", obj(labels=[(i, 0, 1, "AB") for i in range(30)]))
put("obj", "overcounts.OBJ", words(101, 0, 0))
put("obj", "over51.OBJ", words(0, 51) + words(0, 0, 1, 1, 10) * 51 + words(0))
put("obj", "labels51.OBJ", words(0, 0, 51) + words(0, 0, 1, 1, 65) * 51)
put("obj", "negative.OBJ", words(0, 0, -1))
put("obj", "negline.OBJ", words(-32768, 0, 0))
put("obj", "badsymbols.OBJ", obj(placements=[(0, 0, 0, 0, 10), (0, 0, 101, 0, 10), (0, 0, 3, -1, 10),
                                             (0, 0, 3, 4, 10), (0, 0, 3, 3, 32767), (0, 0, 2, 1, -32768)]))
put("obj", "oddlines.OBJ", obj(lines=[(0, 0, 50, 0, 7), (0, 0, 0, 30, -300), (32767, 0, 0, 0, 1),
                                      (-32768, -32768, 32767, 32767, 0)]))
put("obj", "pool298.OBJ", obj(labels=[(0, 0, 1, "P" * 298)]))
put("obj", "pool299.OBJ", obj(labels=[(0, 0, 1, "Q" * 299)]))
put("obj", "pool28.OBJ", obj(labels=[(-9, 0, 2, "x" * 28), (0, 0, 1, "y")]))
put("obj", "len0.OBJ", obj(labels=[(0, 0, 1, ""), (0, 0, 1, "Z")]))
put("obj", "lenneg.OBJ", words(0, 0, 1, 0, 0, 1, -2, 65))
put("obj", "len301.OBJ", words(0, 0, 1, 0, 0, 1, 301) + words(66) * 301)
put("obj", "skipped.OBJ", obj(labels=[(600, 0, 1, "SKIPPEDTEXT"), (0, 0, 1, "KEPT")]))
put("obj", "bigtext.OBJ", obj(labels=[(0, 0, 32767, "W" * 90), (0, 0, -32768, "M" * 5), (0, 0, 0, "0")]))
put("obj", "truncated.OBJ", part[:-3])
put("obj", "halfword.OBJ", words(1, 0, 0, 50) + b"\x00")
put("obj", "oddbyte.OBJ", part + b"\x07")
# Whole objects beyond a drawing's limits, as SVOBJ writes them from a loaded drawing that
# holds more, and character words with a high byte (DROBJ takes the low byte).
put("obj", "lines150.OBJ", obj(lines=[(i % 50, i // 50, i % 50, i // 50 + 5, 2) for i in range(150)]))
put("obj", "highbytes.OBJ", words(0, 0, 1, 0, 0, 1, 3, 0x141, 0x7f42, 67))
put("obj", "shorttext.OBJ", words(0, 0, 1, 0, 0, 1, 5, 65, 66))

# --- symbol libraries: records of 271 bytes
def record(name, description, lines, count=None):
    r = bytearray(271)
    r[0] = len(name)
    r[1:1 + len(name)] = name.encode("latin-1")
    r[3] = len(description)
    r[4:4 + len(description)] = description.encode("latin-1")
    struct.pack_into("<h", r, 29, len(lines) if count is None else count)
    for e, l in enumerate(lines[:30]):
        struct.pack_into("<4h", r, 31 + 8 * e, *l)
    return bytes(r)


with open(os.path.join(BUILD, "data", "electron.sym"), "rb") as f:
    electron = f.read()
put("sym", "electron.sym", electron)
put("sym", "one.sym", record("R", "resistor", [(-10, 0, 10, 0), (0, -5, 0, 5)]))
put("sym", "mixed.sym", record("", "", []) + record("ZZ", "last", [(0, 0, 30, 30)]) +
    record("AA", "first", [(1, 1, 2, 2)] * 30) + record("AA", "same name", [(5, 5, -5, -5)]) +
    record("Q", "one letter", [(0, 0, 0, 10)]))
put("sym", "damaged.sym", record("\xff\x01", "x" * 25, [(32767, -32768, -32768, 32767)] * 30, count=31) +
    bytes([9, 65, 66]) + bytes(268) + record("BB", "", [], count=-5)[:200])

# --- fonts: 95 glyphs of 48 bytes
with open(os.path.join(BUILD, "data", "linechar.fon"), "rb") as f:
    font = f.read()
put("fon", "linechar.fon", font)
wild = bytearray(font)
for g in range(95):
    wild[48 * g + 44] = 255 if g % 2 else 11
    for k in range(44):
        wild[48 * g + k] = (g * 37 + k * 11) % 256
put("fon", "wild.fon", bytes(wild))
put("fon", "short.fon", font[:4559])

# --- plot files, as the editor writes them and damaged
put("plt", "square.PLT", "IN SP 1;\r\nPU 0,0;\r\nPD 1000,0;\r\nPD 1000,1000;\r\nPD 0,1000;\r\nPD 0,0;\r\nPU 0,0; SP;\r\n")
put("plt", "empty.PLT", "IN SP 1;\r\nPU 0,0; SP;\r\n")
put("plt", "strips.PLT", "IN SP 1;\r\nPU 100,100;\r\nPD 5000,7900;\r\nPU 2500,0;\r\nPD 2500,8000;\r\nPU 0,0; SP;\r\n")
put("plt", "odd.PLT", "PD100,45;\nPD -300,20\nPU ,;\nPD 32767,-32768;\nPU  +12,+13;\nXX\npd 1,1;\n" + "P" * 300 + "\n")

# --- printer streams for render: a first byte for the printer (0 Epson 216, 1 Epson 144,
#     2 IBM, 3 24-pin; plus 4 for A4, 8 for continuous paper), then the bytes
def band8(columns, feed):
    n = len(columns)
    image = b"\x1bL" + bytes([n % 256, n // 256]) + bytes(columns)
    return image + b"\x1bJ\x01\r" + image + b"\x1bJ" + bytes([feed]) + b"\r"


def band24(columns):
    n = len(columns)
    return b"\x1b*\x27" + bytes([n % 256, n // 256]) + b"".join(bytes(c) for c in columns) + b"\x1bJ\x18\r"


put("render", "epson216.prn", b"\x00\x1b@\x1bl\x0a\r\n" + band8([0xFF, 0x80, 0x01] * 20, 22) * 3 + b"\x1b@\r\n")
put("render", "epson144.prn", b"\x05\x1b@\x1bl\x00" + band8([0x81] * 959 + [0xFF], 15) * 2 + b"\x1b@\r\n")
put("render", "ibm.prn", b"\x0a\x1b@\x1bX\x14P\r\n\r\n" + band8([0x3C] * 60, 22) + b"\x1bK\x02\x00\xff\xff")
put("render", "24pin.prn", b"\x03\x1b@" + band24([(0xFF, 0, 0x01)] * 30 + [(0, 0, 0)] * 10) * 2 + b"\x1b@")
put("render", "spacing.prn", b"\x07\x1b3\x30\n\x1bA\x0c\x1b2\n\x1b0\n\x1b*\x28\x02\x00" + b"\xff" * 6 + b"\x1b@")
put("render", "long.prn", b"\x0b" + b"\x1bJ\xff" * 200 + band24([(0x80, 0, 1)]))
put("render", "cut.prn", b"\x00\x1b@\x1bL\x05\x00\xff\xff")
put("render", "badlength.prn", b"\x03\x1b*\x27\xff\x7f")
put("render", "unknown.prn", b"\x02\x1b@\x1be\x01hello")

# --- key scripts
put("keyscript", "menu.keys", "<Down*3> <Up> <Enter> AB <Bksp> <Enter> <Esc>\n<Code 0><Code 72> {x<Tab>}\n")
put("keyscript", "repeat.keys", "{<Esc*10000><Up*3>ab} <PgDn*2> <F10>" + "<Esc*10000>" * 3)
put("keyscript", "mouse.keys", "<mouse 10 -20> <lclick> <rclick> <Mouse +3 0> <lt><LBrace><RBrace>")
put("keyscript", "outputs.keys", "<shot a.png> <text t.txt>\n<status s.txt> x")
put("keyscript", "bad.keys", "a\n{b\n<Entr")

# --- terminal output in the DOS shell: the first byte is the size of the pieces it comes in
# (0 for one piece), the rest what a program prints
ESC = "\x1b"
put("term", "ls.out", "\x00" + "$ ls --color\r\n" + ESC + "[0m" + ESC + "[01;34mdir" + ESC + "[0m  " +
    ESC + "[01;32mrun.sh" + ESC + "[0m\r\n$ ")
put("term", "fullscreen.out", "\x05" + ESC + "[?1049h" + ESC + "[22;0;0t" + ESC + "[1;24r" + ESC + "[?25l" +
    ESC + "[H" + ESC + "[2J" + ESC + "[7m  title  " + ESC + "[27m" + ESC + "[24;1H" + ESC + "[K~" +
    ESC + "[3;5H" + ESC + "[4hins" + ESC + "[4l" + ESC + "[2@" + ESC + "[3P" + ESC + "[2L" + ESC + "[M" +
    ESC + "[?25h" + ESC + "[?1049l")
put("term", "colours.out", "\x03" + ESC + "[38;5;208morange" + ESC + "[48;2;10;20;30m rgb" +
    ESC + "[38:2::1:2:3msub" + ESC + "[1;4;5;7;9;21m all" + ESC + "P$qm" + ESC + "\\" + ESC + "[0m")
put("term", "utf8.out", "\x01" + "\u250c\u2500\u2510 \u2018q\u2019 \u00e9\u0301 \u4e00 \U0001f600 ".encode("utf-8").decode("latin-1") +
    "\xe2\x94 \xc0\xaf \xc2\x85 \xc2\x9b")
put("term", "repeat.out", "\x02" + "-" + ESC + "[79b" + "\r\n" + "\u2550".encode("utf-8").decode("latin-1") + ESC + "[9b")
put("term", "strings.out", "\x07" + ESC + "]0;a title" + "\x07" + ESC + "]2;other" + ESC + "\\" +
    ESC + "_apc" + ESC + "\\" + ESC + "P1$r0m" + ESC + "\\" + ESC + "[6n" + ESC + "[c" + ESC + "[>c" + ESC + "Z")
put("term", "controls.out", "\x04" + "a\tb\x08c\x0bd\x0ce\r\x07\x0e\x0f" + ESC + "(0lqk" + ESC + "(B" +
    ESC + "#8" + ESC + "7" + ESC + "[10;10H" + ESC + "8" + ESC + "D" + ESC + "M" + ESC + "E" + ESC + "H" +
    ESC + "[3g" + ESC + "[2I" + ESC + "[Z" + ESC + "c")

# --- text forms for zeltorix-cli load: the dumps (stale bytes kept) of seeds of each kind,
# made by the built zeltorix-cli, and small texts sound and damaged
import subprocess
CLI = os.path.join(BUILD, "zeltorix-cli")
for kind, name in (("pic", "limits.PIC"), ("pic", "small.PIC"), ("obj", "mixed.OBJ"), ("obj", "labels51.OBJ"),
                   ("sym", "electron.sym"), ("fon", "linechar.fon")):
    src = os.path.join(HERE, "corpus", kind, name)
    run = subprocess.run([CLI, "dump", "--stale", "--type", kind, src, "-o", "-"], capture_output=True)
    if run.returncode == 0:
        put("load", name + ".txt", run.stdout)
put("load", "empty-drawing.txt", "zeltorix drawing\n")
put("load", "drawing.txt", 'zeltorix drawing\nline 1 x1=100 y1=200 x2=300 y2=200 orientation=1  # a comment\n'
    'symbol x=10 y=20 symbol=3 orientation=0 scale=10\nlabel 1 x=10 y=20 scale=2 text="R1 \\"\\x41\\\\"\n'
    'stale offset=21990 hex=0102ff\ntrailing hex=00ff\n')
put("load", "object.txt", 'zeltorix object\nline x1=0 y1=0 x2=1 y2=1 orientation=0\nlabel x=0 y=0 scale=1 text="A"\n')
put("load", "damaged.txt", 'zeltorix library\nsymbol 1 name="ABC" description=""\nline 2 x1=0 y1=0 x2=1\n'
    'glyph 32 a=1 a=2\nlabel text="open\n')
