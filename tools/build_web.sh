#!/bin/sh
# Builds the browser page into WEB_DIR (build-web) with Debian's Emscripten, the default font
# and library taken from the native build's data folder DATA_DIR (build/data).
#   tools/build_web.sh DATA_DIR [WEB_DIR] [JOBS]
set -e
data=$1
out=${2:-build-web}
jobs=${3:-4}
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -f "$data/linechar.fon" ] || [ ! -f "$data/electron.sym" ]; then
  echo "build_web: $data has no linechar.fon and electron.sym (build the native 'data' first)" >&2
  exit 1
fi
# Emscripten's JavaScript optimizer loads Debian's node modules (acorn and others).
NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
export NODE_PATH
data=$(cd "$data" && pwd)
# Configured afresh when new, or when the data folder is another than the one it was made with.
if ! grep -qx "ZX_DATA_DIR:UNINITIALIZED=$data" "$out/CMakeCache.txt" 2>/dev/null; then
  emcmake cmake -S "$root/platform/web" -B "$out" -DZX_DATA_DIR="$data" >/dev/null
fi
cmake --build "$out" -j "$jobs"
