#!/bin/sh
# Installs the Debian packages the build, the window and the tests need, when any is missing.
set -e
PKGS="cmake g++ make pkg-config libsdl2-dev libpng-dev libcairo2-dev libvterm-dev libcups2-dev cups-daemon cups-client libgtest-dev libbenchmark-dev xvfb libxtst6 python3 poppler-utils desktop-file-utils man-db shared-mime-info xdg-utils libfile-mimeinfo-perl emscripten chromium chromium-driver python3-selenium"
# `tools/setup.sh fuzz`: also clang with libFuzzer and the sanitizers' symbolizer.
[ "${1:-}" = fuzz ] && PKGS="$PKGS clang libclang-rt-dev llvm"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
