#!/usr/bin/env bash
# Window smoke test: runs zeltorix in a real SDL window on a virtual X server.
#  1. Real key events (Up, Return, e) reach the window: the highlight wraps to Dos, Enter opens
#     the DOS choice, E exits, and the program ends with exit code 0.
#  2. Closing the window ends the program with exit code 0.
#  3. The same key script run headless and in the window gives the same screenshots.
#  4. Keys typed into the window leave on it, pixel for pixel, the picture that the same keys
#     give headless.
#  5. The mouse: motion moves the menu highlight, on and on past the window's height (the
#     hidden pointer never stops at the window's edge), and a click is Enter.
# Before all these: without any display the window cannot open, and the editor says so and
# ends with exit code 1 at once.
# Usage: sdl_smoke.sh PATH_TO_ZELTORIX
set -u

ZX=${1:-}
if [ -z "$ZX" ] || [ ! -x "$ZX" ]; then
    echo "sdl_smoke: usage: $0 PATH_TO_ZELTORIX (got '${ZX}')" >&2
    exit 1
fi
ZX=$(cd "$(dirname "$ZX")" && pwd)/$(basename "$ZX")

# --- no display at all
NODISPLAY=$(cd "${TMPDIR:-/tmp}" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    timeout 30 "$ZX" </dev/null 2>&1 >/dev/null)
RC=$?
if [ "$RC" -ne 1 ] || ! printf '%s' "$NODISPLAY" | grep -q "cannot open a window"; then
    echo "sdl_smoke: FAIL: without a display zeltorix ended with exit code $RC, expected 1" \
        "and a message; it wrote: $NODISPLAY" >&2
    exit 1
fi
echo "sdl_smoke: without a display: a message and exit code 1"

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "sdl_smoke: Xvfb is not installed, window test skipped"
    exit 0
fi
if ! command -v xdotool >/dev/null 2>&1; then
    echo "sdl_smoke: FAIL: xdotool is not installed (needed to send key events)" >&2
    exit 1
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/sdl_smoke.XXXXXX")
XVFB_PID=""
ZX_PIDS=()

cleanup() {
    for pid in "${ZX_PIDS[@]}"; do
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    if [ -n "$XVFB_PID" ]; then
        kill -TERM "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "sdl_smoke: FAIL: $*" >&2
    for log in "$WORK"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 20 "$log" >&2; }
    done
    exit 1
}

# Waits up to $2 seconds for process $1 to end; sets RC to its exit code.
wait_exit() {
    local pid=$1 limit=$(( $2 * 10 )) i=0
    while kill -0 "$pid" 2>/dev/null; do
        i=$((i + 1))
        [ "$i" -gt "$limit" ] && return 1
        sleep 0.1
    done
    wait "$pid"
    RC=$?
    local left=() p
    for p in "${ZX_PIDS[@]}"; do [ "$p" = "$pid" ] || left+=("$p"); done
    ZX_PIDS=("${left[@]}")
    return 0
}

# --- a virtual X server on the first free display from :99 on
for n in $(seq 99 160); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    up=no
    for _ in $(seq 1 100); do
        kill -0 "$XVFB_PID" 2>/dev/null || break
        if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
            up=yes
            break
        fi
        sleep 0.1
    done
    if [ "$up" = yes ]; then
        export DISPLAY=":$n"
        break
    fi
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
done
[ -n "$XVFB_PID" ] || fail "could not start Xvfb on any display from :99 to :160"
export SDL_VIDEODRIVER=x11
cd "$WORK" || fail "cannot enter $WORK"

# Reading the window: xwd's dump of it, the 4:3 picture inside it, and one sample inside
# each framebuffer pixel as the window scales it up, to compare with what the
# editor draws. Commands:
#   menu XWD        lit samples in the top half of the command menu's strip (the title
#                   screen leaves it dark)
#   row XWD         the highlighted menu item, 0 to 23 (EGA and VGA geometry)
#   same XWD PNG    exit code 0 when the picture in the window is the PNG, pixel for pixel
cat >"$WORK/shots.py" <<'PYEOF'
import struct, sys, zlib

def window(path):
    d = open(path, "rb").read()
    if len(d) < 100:
        sys.exit(2)
    h = struct.unpack(">25I", d[:100])
    size, bpp, bpl, w, ht, ncol, order = h[0], h[11], h[12], h[4], h[5], h[19], h[7]
    if bpp != 32:
        sys.exit(2)
    px = d[size + 12 * ncol:]
    pw, ph = (ht * 4 // 3, ht) if w * 3 > ht * 4 else (w, w * 3 // 4)
    x0, y0 = (w - pw) // 2, (ht - ph) // 2
    big = "big" if order else "little"
    def at(x, y):
        i = y * bpl + 4 * x
        return int.from_bytes(px[i:i + 4], big) & 0xFFFFFF
    return at, x0, y0, pw, ph

def sampled(path, fw, fh):
    at, x0, y0, pw, ph = window(path)
    # The first window pixel wholly inside each framebuffer pixel's image, where the sharp
    # scaling shows that pixel's own colour unmixed; the window is made large enough (at least
    # twice the framebuffer in both directions) for every pixel to have one.
    def inside(n, size):
        first = [(i * size + n - 1) // n for i in range(n)]
        if any((c + 1) * n > (i + 1) * size for i, c in enumerate(first)):
            sys.exit(3)
        return first
    xs = [x0 + c for c in inside(fw, pw)]
    ys = [y0 + c for c in inside(fh, ph)]
    return [[at(x, y) for x in xs] for y in ys]

def png(path):
    d = open(path, "rb").read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(d):
        n, kind = struct.unpack(">I4s", d[pos:pos + 8])
        body = d[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 2 or interlace != 0:
                sys.exit(2)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), 3 * w, [], bytearray(3 * w)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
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
        rows.append([(line[3 * x] << 16) | (line[3 * x + 1] << 8) | line[3 * x + 2] for x in range(w)])
        prev = line
    return rows, w, h

def menu_lit(rows, top, bottom):
    return sum(1 for y in range(top, bottom) for x in range(600, 639) if rows[y][x])

cmd = sys.argv[1]
if cmd == "menu":
    print(menu_lit(sampled(sys.argv[2], 640, 350), 0, 175))
elif cmd == "row":
    rows = sampled(sys.argv[2], 640, 350)
    lit = [menu_lit(rows, 14 * r + 1, 14 * r + 13) for r in range(24)]
    print(lit.index(max(lit)))
elif cmd == "same":
    want, w, h = png(sys.argv[3])
    got = sampled(sys.argv[2], w, h)
    bad = [(x, y) for y in range(h) for x in range(w) if got[y][x] != want[y][x]]
    if bad:
        x, y = bad[0]
        print("%d pixels differ, the first at (%d, %d): %06x in the window, %06x in the PNG"
              % (len(bad), x, y, got[y][x], want[y][x]))
        sys.exit(1)
PYEOF

# Runs shots.py (command $2, then the rest) on a fresh dump of window $1; prints its output.
shot() {
    local wid=$1 cmd=$2
    shift 2
    xwd -silent -id "$wid" >"$WORK/window.xwd" 2>/dev/null || return 2
    python3 "$WORK/shots.py" "$cmd" "$WORK/window.xwd" "$@" 2>/dev/null
}

# Sends the window manager's close request (WM_DELETE_WINDOW) to window $1, as the close
# button does; there is no window manager on the virtual server to do it.
close_window() {
    python3 - "$1" <<'PYEOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]
class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
win = int(sys.argv[1])
ev = XEvent()
ev.xclient.type = 33  # ClientMessage
ev.xclient.window = win
ev.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
ev.xclient.format = 32
ev.xclient.l[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, win, 0, 0, ctypes.byref(ev))
x.XFlush(d)
x.XCloseDisplay(d)
PYEOF
}

HAVE_PYTHON=no
command -v python3 >/dev/null 2>&1 && HAVE_PYTHON=yes
HAVE_READBACK=no
[ "$HAVE_PYTHON" = yes ] && command -v xwd >/dev/null 2>&1 && HAVE_READBACK=yes

# Starts zeltorix in a window (log $1, then its arguments) and waits until its drawing screen
# is up. Sets PID and WID.
start_window() {
    local log=$1
    shift
    "$ZX" "$@" </dev/null >"$WORK/$log" 2>&1 &
    PID=$!
    ZX_PIDS+=("$PID")
    WID=$(timeout 30 xdotool search --sync --name '^ZELTORIX$' 2>/dev/null | head -n 1)
    [ -n "$WID" ] || fail "no ZELTORIX window appeared within 30 s"
    # Keys typed before the drawing screen is up are discarded by the editor, as on DOS, so
    # wait for the menu to be drawn (or, without xwd and python3, for start-up to be past).
    if [ "$HAVE_READBACK" = yes ]; then
        local ready=no lit
        for _ in $(seq 1 300); do
            kill -0 "$PID" 2>/dev/null || fail "zeltorix ended during start-up"
            lit=$(shot "$WID" menu)
            if [ -n "$lit" ] && [ "$lit" -gt 20 ]; then
                ready=yes
                break
            fi
            sleep 0.1
        done
        [ "$ready" = yes ] || fail "the drawing screen never appeared in the window"
        sleep 1
    else
        sleep 8
    fi
}

# --- 1. real key events
start_window keys.log
xdotool windowfocus --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus "$WID"
xdotool key --delay 150 Up Return e
wait_exit "$PID" 20 || fail "zeltorix still running 20 s after Up, Return, e"
[ "$RC" -eq 0 ] || fail "zeltorix ended with exit code $RC after <E>xit, expected 0"
echo "sdl_smoke: real keys: Up, Return, e ended the editor with exit code 0"

# --- 2. the close button
if [ "$HAVE_PYTHON" = yes ]; then
    start_window close.log
    close_window "$WID" || fail "could not send the close request"
    wait_exit "$PID" 20 || fail "zeltorix still running 20 s after its window was closed"
    [ "$RC" -eq 0 ] || fail "closing the window ended zeltorix with exit code $RC, expected 0"
    echo "sdl_smoke: closing the window ended the editor with exit code 0"
else
    echo "sdl_smoke: python3 missing, close-button check skipped"
fi

# --- 3. the same key script headless and in the window
cat >"$WORK/script.keys" <<'EOF'
<Down*2> <Up*3> <shot mid.png>
<Down> <Enter> <Right*3> <Enter> <Up*2> <Left> <Enter> <Esc>
<Down*21> <status status.txt>
EOF

(mkdir -p headless && cd headless && \
    timeout 60 "$ZX" --video=headless --keys=../script.keys --screenshot=end.png \
    </dev/null >"$WORK/headless.log" 2>&1)
RC=$?
[ "$RC" -eq 2 ] || fail "headless run ended with exit code $RC, expected 2 (script used up)"

mkdir -p window
(cd window && exec "$ZX" --video=sdl --keys=../script.keys --screenshot=end.png \
    </dev/null >"$WORK/window.log" 2>&1) &
PID=$!
ZX_PIDS+=("$PID")
wait_exit "$PID" 60 || fail "window run with a key script still running after 60 s"
[ "$RC" -eq 2 ] || fail "window run ended with exit code $RC, expected 2 (script used up)"

for f in mid.png end.png status.txt; do
    [ -s "headless/$f" ] || fail "headless run wrote no $f"
    [ -s "window/$f" ] || fail "window run wrote no $f"
    cmp -s "headless/$f" "window/$f" || fail "$f differs between the headless and the window run"
done
echo "sdl_smoke: a key script gives the same screens headless and in the window"

if [ "$HAVE_READBACK" != yes ]; then
    echo "sdl_smoke: xwd or python3 missing, the window's own pixels are not checked"
    exit 0
fi

# --- 4. what the window shows is what headless writes
# Menu moves, then DRLIN: a start at the centre, an end three steps right and one up, and the
# cross-hair waiting at the next start.
printf '%s\n' '<Down*2> <Up> <Enter> <Enter> <Right*3> <Up> <Enter>' >"$WORK/typed.keys"
(cd headless && timeout 60 "$ZX" --video=headless --keys=../typed.keys --screenshot=typed.png \
    </dev/null >"$WORK/typed.log" 2>&1)
RC=$?
[ "$RC" -eq 2 ] || fail "headless run of the typed keys ended with exit code $RC, expected 2"
start_window pixels.log
xdotool windowfocus --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus "$WID"
xdotool key --delay 150 Down Down Up Return Return Right Right Right Up Return
sleep 1
DIFF=$(shot "$WID" same "$WORK/headless/typed.png") ||
    fail "the window does not show what the same keys give headless: ${DIFF:-unreadable}"
xdotool key --delay 150 Escape Up Return e
wait_exit "$PID" 20 || fail "zeltorix still running 20 s after Esc, Up, Return, e"
echo "sdl_smoke: the window shows, pixel for pixel, what the same keys give headless"

# --- 5. the mouse
# Each move goes past the vertical threshold: one Down or Up each. Forty moves down go three
# times the window's height, far past where a pointer left to itself would have left the
# window. The first motion after the focus only tells where the pointer is.
start_window mouse.log
xdotool windowfocus --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus "$WID"
sleep 0.3
xdotool mousemove_relative -- 0 1
sleep 0.3
ROW0=$(shot "$WID" row) || fail "cannot read the window"
for _ in $(seq 1 40); do
    xdotool mousemove_relative -- 0 60
    sleep 0.2
done
for _ in $(seq 1 17); do
    xdotool mousemove_relative -- 0 -60
    sleep 0.2
done
sleep 0.5
ROW=$(shot "$WID" row) || fail "cannot read the window"
WANT=$(( (ROW0 + 40 - 17) % 24 ))
[ "$ROW" -eq "$WANT" ] ||
    fail "after 40 moves down and 17 up the highlight is on item $ROW, expected $WANT (from $ROW0)"
# Down to Dos with the keys; the left button is Enter there (the DOS choice), and E ends.
DOWNS=$(( (23 - ROW + 24) % 24 ))
for _ in $(seq 1 "$DOWNS"); do
    xdotool key Down
    sleep 0.2
done
sleep 0.3
xdotool click 1
sleep 0.5
xdotool key e
wait_exit "$PID" 20 || fail "zeltorix still running after a click on Dos and E"
[ "$RC" -eq 0 ] || fail "a click on Dos and E ended zeltorix with exit code $RC, expected 0"
echo "sdl_smoke: the mouse moves the highlight past the window's edge, and a click is Enter"
exit 0
