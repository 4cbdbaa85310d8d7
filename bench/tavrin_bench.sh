#!/bin/sh
# TAVRIN as whole processes on generated plot files and the example drawing, against
#   - tavrin_onepass (bench/tavrin_onepass.cpp), the least a plot printer can do: one read,
#     one parse, every line stepped onto a whole page, the same printer bytes;
#   - hp2xx, a general HP-GL converter, rendering the same page at 180 dots per inch into a
#     PBM file.
# The files: the example drawing as PLOT writes it for 8 inches, a schematic of 5,000 short
# runs, 100,000 and 1,000,000 random lines over 8 by 20 inches, and 1,000,000 lines of at most
# 200 units. The programs take turns run by run (bench/alternate_runs.py), so a change in the
# machine's load falls on all alike; each line gives the minimum, median and maximum in
# milliseconds, the ratios of the medians and the peak memory (/usr/bin/time). Then TAVRIN's
# printer bytes are compared with the one-pass program's, and its pages with hp2xx's
# (tests/tavrin/hp2xx_agreement.sh).
#   bench/tavrin_bench.sh [BUILD_DIR [RUNS]]   (default build; RUNS scales the run counts)
# TAVRIN_BEFORE=PATH adds the TAVRIN program at PATH (an earlier build) to every round.
# hp2xx is installed when missing and possible; otherwise it is left out.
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
HP2XX=yes
install_if_missing hp2xx hp2xx || {
    HP2XX=
    echo "tavrin_bench: hp2xx is missing (apt-get install hp2xx): left out"
}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$BUILD/bench_tavrin" --write-files="$WORK"
"$BUILD/zeltorix-cli" plot "$SRC/data/examples/amplifier.PIC" --device hpgl --orientation v --width 8 \
    -o "$WORK/example.PLT" --library "$BUILD/data/electron.sym" --font "$BUILD/data/linechar.fon"
cd "$WORK"
printf 'x' > keys

peak_kb() {
    [ -x /usr/bin/time ] || { echo "?"; return; }
    rm -f out.prn
    /usr/bin/time -f %M -o time.txt "$@" >/dev/null 2>&1 || true
    tail -n 1 time.txt
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# min/median/max as one field
spread() { echo "$1" | awk '{ printf "%s/%s/%s", $1, $2, $3 }'; }

printf '%-15s %7s  %-20s %-20s %-20s %7s %7s  %s\n' file KB "TAVRIN ms" "one-pass ms" "hp2xx ms" \
    "T/1pass" "hp2xx/T" "peak KB TAVRIN/1pass/hp2xx"
status=0
for spec in example:40 schematic:40 random100k:10 short:10 random:3; do
    name=${spec%%:*}
    runs=$(( ${spec#*:} * RUNS ))
    tavrin="$BUILD/tavrin $name --keys=keys --printer=out.prn"
    onepass="$BUILD/tavrin_onepass $name.PLT ref.prn"
    hp2xx="hp2xx -q -m pbm -d 180 -r 270 -w 203.2 -h 508 -x 0 -X 8006.4 -y -20016 -Y 0 -f out.pbm $name.PLT"
    set -- "$tavrin" "$onepass"
    [ -n "$HP2XX" ] && set -- "$@" "$hp2xx"
    [ -n "$TAVRIN_BEFORE" ] && set -- "$@" "$TAVRIN_BEFORE $name --keys=keys --printer=out.prn"
    python3 "$SRC/bench/alternate_runs.py" "$runs" 'rm -f out.prn' "$@" > times.txt
    t=$(sed -n 1p times.txt)
    o=$(sed -n 2p times.txt)
    tm=$(echo "$t" | cut -d' ' -f2)
    om=$(echo "$o" | cut -d' ' -f2)
    h="-"; hr="-"; mh="-"
    if [ -n "$HP2XX" ]; then
        h=$(sed -n 3p times.txt)
        hr=$(ratio "$(echo "$h" | cut -d' ' -f2)" "$tm")
        h=$(spread "$h")
        mh=$(peak_kb $hp2xx)
    fi
    printf '%-15s %7s  %-20s %-20s %-20s %7s %7s  %s/%s/%s\n' "$name.PLT" "$(( $(wc -c < "$name.PLT") / 1024 ))" \
        "$(spread "$t")" "$(spread "$o")" "$h" "$(ratio "$tm" "$om")" "$hr" \
        "$(peak_kb $tavrin)" "$(peak_kb $onepass)" "$mh"
    if [ -n "$TAVRIN_BEFORE" ]; then
        b=$(tail -n 1 times.txt)
        printf '%-15s %7s  %-20s  (TAVRIN_BEFORE; now/before %s)\n' "" "" "$(spread "$b")" \
            "$(ratio "$tm" "$(echo "$b" | cut -d' ' -f2)")"
    fi
    # The same printer bytes as the one-pass program's.
    rm -f out.prn
    $tavrin >/dev/null
    $onepass
    if ! cmp -s out.prn ref.prn; then
        echo "    $name.PLT: TAVRIN's printer bytes differ from the one-pass program's"
        status=1
    fi
done
echo "(wall times of whole runs, min/median/max; T/1pass: TAVRIN's median over the one-pass"
echo " program's, the aim at most 1.5; hp2xx/T: hp2xx's over TAVRIN's, the aim at least 5)"

if [ -n "$HP2XX" ]; then
    "$SRC/tests/tavrin/hp2xx_agreement.sh" "$BUILD" "$WORK" || status=1
fi
exit $status
