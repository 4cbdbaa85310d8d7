#!/bin/sh
# TAVRIN's page against hp2xx's, dot for dot, as an outside check on the raster: for each
# generated plot file, the share of the black dots of either page that have a black dot of
# the other within one dot. Fails below 99.99%. Needs hp2xx (Debian package hp2xx), so it is
# not part of `make test`; the TAVRIN benchmark script runs it.
#   tests/tavrin/hp2xx_agreement.sh [BUILD_DIR [DIR_WITH_PLOT_FILES]]
set -e
BUILD=$(cd "${1:-build}" && pwd)
if ! command -v hp2xx >/dev/null 2>&1; then
    echo "hp2xx agreement: skipped, hp2xx is not installed (apt-get install hp2xx)"
    exit 0
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
if [ -n "$2" ]; then
    FILES=$(cd "$2" && pwd)
else
    FILES=$WORK
    "$BUILD/bench_tavrin" --write-files="$WORK"
fi
printf 'x' > "$WORK/keys"
status=0
for name in lines1k schematic random100k random short example; do
    [ -f "$FILES/$name.PLT" ] || continue
    (cd "$FILES" && "$BUILD/tavrin" "$name" --keys="$WORK/keys" --printer=/dev/null \
        --preview="$WORK/$name.png" >/dev/null)
    hp2xx -q -m pbm -d 180 -r 270 -w 203.2 -h 508 -x 0 -X 8006.4 -y -20016 -Y 0 \
        -f "$WORK/$name.pbm" "$FILES/$name.PLT" 2>/dev/null
    line=$("$BUILD/bench_tavrin" --agreement="$WORK/$name.png,$WORK/$name.pbm")
    echo "$name.PLT: $line"
    share=$(echo "$line" | sed -n 's/.*: \([0-9.]*\)% within one dot.*/\1/p')
    if ! awk -v s="$share" 'BEGIN { exit !(s != "" && s >= 99.99) }'; then
        echo "    below 99.99%"
        status=1
    fi
done
exit $status
