#!/bin/sh
# How fast the editor's window ends: the exit after Dos, Exit, after the close button (in the
# menu, with a recovery file to write, in a pick, a text field, the file picker, the shell)
# and after SIGTERM, each measured by the window smoke test's checks (tests/sdl_smoke.py) on
# virtual X servers, RUNS times; prints the median and the slowest of each.
#   bench/window_exit_bench.sh [BUILD_DIR [RUNS]]   (default build, 5 runs)
set -e
BUILD=$(cd "${1:-build}" && pwd)
RUNS=${2:-5}
SRC=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v Xvfb >/dev/null 2>&1 || [ ! -x "$BUILD/zeltorix" ]; then
    echo "window_exit_bench: needs Xvfb and $BUILD/zeltorix; skipped"
    exit 0
fi
OUT=$(mktemp)
trap 'rm -f "$OUT"' EXIT
i=0
while [ "$i" -lt "$RUNS" ]; do
    python3 "$SRC/tests/sdl_smoke.py" "$BUILD/zeltorix" keys close recovery signal \
        exit-pick exit-field exit-picker exit-shell >>"$OUT" 2>&1 || true
    i=$((i + 1))
done
python3 - "$OUT" <<'PY'
import re, statistics, sys
times = {}
for line in open(sys.argv[1]):
    for what, ms in re.findall(r"((?:exit|end) after [^:;,]*?) (\d+) ms", line):
        times.setdefault(what, []).append(int(ms))
if not times:
    print("window_exit_bench: no exit times measured")
    sys.exit(1)
for what in sorted(times):
    t = times[what]
    print("%-42s median %5.0f ms, slowest %5d ms (%d runs)" % (what, statistics.median(t), max(t), len(t)))
PY
