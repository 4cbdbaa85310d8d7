#!/usr/bin/env bash
# Window smoke test: runs zeltorix in a real SDL window on a virtual X server.
#  1. Real key events (Up, Return, e) reach the window: the highlight wraps to Dos, Enter opens
#     the DOS choice, E exits, and the program ends with exit code 0.
#  2. Closing the window ends the program with exit code 0.
#  3. The same key script run headless and in the window gives the same screenshots.
# Usage: sdl_smoke.sh PATH_TO_ZELTORIX
set -u

ZX=${1:-}
if [ -z "$ZX" ] || [ ! -x "$ZX" ]; then
    echo "sdl_smoke: usage: $0 PATH_TO_ZELTORIX (got '${ZX}')" >&2
    exit 1
fi
ZX=$(cd "$(dirname "$ZX")" && pwd)/$(basename "$ZX")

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
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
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

# Prints the number of lit pixels in the right-hand strip of window $1 (where the command
# menu stands once the drawing screen is up; the title screen leaves it dark), or nothing
# when the window cannot be read.
menu_pixels() {
    xwd -silent -id "$1" 2>/dev/null | python3 -c '
import struct, sys
d = sys.stdin.buffer.read()
if len(d) < 100: sys.exit(0)
h = struct.unpack(">25I", d[:100])
size, bpp, bpl, w, ht, ncol, order = h[0], h[11], h[12], h[4], h[5], h[19], h[7]
if bpp != 32: sys.exit(0)
px = d[size + 12 * ncol:]
# the 4:3 picture inside the window, then its rightmost sixteenth, top half
pw, ph = (ht * 4 // 3, ht) if w * 3 > ht * 4 else (w, w * 3 // 4)
x0, y0 = (w - pw) // 2, (ht - ph) // 2
lit = 0
for y in range(y0, y0 + ph // 2, 4):
    row = px[y * bpl:(y + 1) * bpl]
    for x in range(x0 + pw - pw // 16, x0 + pw - 1, 2):
        v = row[4 * x:4 * x + 4]
        if len(v) == 4 and int.from_bytes(v, "big" if order else "little") & 0xffffff: lit += 1
print(lit)
' 2>/dev/null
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
    if command -v xwd >/dev/null 2>&1 && [ "$HAVE_PYTHON" = yes ]; then
        local ready=no lit
        for _ in $(seq 1 300); do
            kill -0 "$PID" 2>/dev/null || fail "zeltorix ended during start-up"
            lit=$(menu_pixels "$WID")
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
exit 0
