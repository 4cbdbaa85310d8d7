#!/bin/sh
# TAVRIN against hp2xx, a general HP-GL converter, as whole processes on the same generated
# plot files: a schematic of 5,000 short segments and 100,000 and 1,000,000 random segments
# over 8 by 20 inches. hp2xx renders the same page at 180 dots per inch into a PBM file,
# TAVRIN prints it into a printer file. Prints the median times (hyperfine), the ratios and
# the peak memory of each (/usr/bin/time -v), then the pages' agreement
# (tests/tavrin/hp2xx_agreement.sh).
#   bench/tavrin_bench.sh [BUILD_DIR [RUNS]]   (default build; RUNS scales the run counts)
# hp2xx and hyperfine are installed when missing and possible; otherwise TAVRIN is timed alone.
set -e
BUILD=$(cd "${1:-build}" && pwd)
RUNS=${2:-1}
SRC=$(cd "$(dirname "$0")/.." && pwd)

install_if_missing() {
    command -v "$1" >/dev/null 2>&1 && return 0
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$2" >/dev/null 2>&1 || true
    elif command -v sudo >/dev/null 2>&1; then
        sudo -n env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$2" >/dev/null 2>&1 || true
    fi
    command -v "$1" >/dev/null 2>&1
}
if ! install_if_missing hyperfine hyperfine; then
    echo "tavrin_bench: hyperfine is missing (apt-get install hyperfine): no timings"
    exit 0
fi
HP2XX=yes
install_if_missing hp2xx hp2xx || {
    HP2XX=
    echo "tavrin_bench: hp2xx is missing (apt-get install hp2xx): TAVRIN timed alone"
}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$BUILD/bench_tavrin" --write-files="$WORK"
cd "$WORK"
printf 'x' > keys

# The median of a hyperfine JSON result, in milliseconds.
median_ms() {
    python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][int(sys.argv[2])]; print("%.1f" % (1000*r["median"]))' "$1" "$2"
}
peak_kb() {
    [ -x /usr/bin/time ] || { echo "?"; return; }
    rm -f out.prn
    /usr/bin/time -v "$@" >/dev/null 2>time.txt || true
    sed -n 's/.*Maximum resident set size (kbytes): //p' time.txt
}

echo "name             size      TAVRIN     hp2xx      ratio  peak memory TAVRIN / hp2xx"
for spec in schematic:3:40 random100k:5:5 random:5:3; do
    name=${spec%%:*}
    rest=${spec#*:}
    target=${rest%%:*}
    runs=$(( ${rest#*:} * RUNS ))
    tavrin="$BUILD/tavrin $name --keys=keys --printer=out.prn"
    hp2xx="hp2xx -q -m pbm -d 180 -r 270 -w 203.2 -h 508 -x 0 -X 8006.4 -y -20016 -Y 0 -f out.pbm $name.PLT"
    if [ -n "$HP2XX" ]; then
        hyperfine -N -w 1 -r "$runs" --prepare 'rm -f out.prn' --export-json times.json \
            "$tavrin" "$hp2xx" >/dev/null 2>&1
    else
        hyperfine -N -w 1 -r "$runs" --prepare 'rm -f out.prn' --export-json times.json "$tavrin" >/dev/null 2>&1
    fi
    t=$(median_ms times.json 0)
    mt=$(peak_kb $tavrin)
    if [ -n "$HP2XX" ]; then
        h=$(median_ms times.json 1)
        mh=$(peak_kb $hp2xx)
        ratio=$(awk -v t="$t" -v h="$h" 'BEGIN { printf "%.1fx", h / t }')
        met=$(awk -v t="$t" -v h="$h" -v n="$target" 'BEGIN { print (h / t >= n ? "" : "  below the target") }')
        printf '%-14s %6s KB %7s ms %7s ms %6s  %s KB / %s KB  (target %sx)%s\n' "$name.PLT" \
            "$(( $(wc -c < "$name.PLT") / 1024 ))" "$t" "$h" "$ratio" "$mt" "$mh" "$target" "$met"
    else
        printf '%-14s %6s KB %7s ms  %s KB\n' "$name.PLT" "$(( $(wc -c < "$name.PLT") / 1024 ))" "$t" "$mt"
    fi
done
echo "(median of whole runs; hp2xx writes a PBM page, TAVRIN a printer file of the same page)"

[ -n "$HP2XX" ] && "$SRC/tests/tavrin/hp2xx_agreement.sh" "$BUILD" "$WORK"
exit 0
