#!/usr/bin/env bash
# Window smoke test: runs zeltorix in real SDL windows on virtual X servers (the checks are in
# sdl_smoke.py beside this script). First, without any display the window cannot open, and
# the editor says so and ends with exit code 1 at once.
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
if ! command -v python3 >/dev/null 2>&1; then
    echo "sdl_smoke: FAIL: python3 is not installed (it drives the windows)" >&2
    exit 1
fi
exec python3 "$(dirname "$0")/sdl_smoke.py" "$ZX"
