#!/bin/sh
# Whole runs of the tavrin program on the benchmark's two plot files: median wall time of
# several runs and the peak resident memory of one run.
#   bench/tavrin_bench.sh [BUILD_DIR] [RUNS]     (default build, 5)
set -e
BUILD=${1:-build}
RUNS=${2:-5}
TAVRIN=$(cd "$BUILD" && pwd)/tavrin
BENCH=$(cd "$BUILD" && pwd)/bench_tavrin
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$BENCH" --write-files="$WORK"
cd "$WORK"
for name in schematic random; do
    times=""
    i=0
    while [ "$i" -lt "$RUNS" ]; do
        rm -f out.prn
        start=$(date +%s%N)
        printf 'x' | "$TAVRIN" "$name" --printer=out.prn >/dev/null
        end=$(date +%s%N)
        times="$times $(( (end - start) / 1000000 ))"
        i=$((i + 1))
    done
    median=$(printf '%s\n' $times | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    size=$(wc -c < "$name.PLT")
    echo "$name.PLT ($size bytes): median of $RUNS runs ${median} ms (runs:$times ms)"
    if [ -x /usr/bin/time ]; then
        rm -f out.prn
        printf 'x' | /usr/bin/time -v "$TAVRIN" "$name" --printer=out.prn 2>time.txt >/dev/null
        grep "Maximum resident set size" time.txt | sed 's/^[[:space:]]*/    /'
    fi
done
