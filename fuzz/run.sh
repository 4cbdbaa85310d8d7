#!/usr/bin/env bash
# Runs every fuzz target side by side for a given time and prints one line for each:
# executions, coverage, and any crash with its reproducer.
#   fuzz/run.sh BUILD_DIR [SECONDS]      (targets built in BUILD_DIR/fuzz; default 60 s)
# Each target starts from its seed corpus in fuzz/corpus/NAME (left unchanged) and the corpus
# it grew in earlier runs, BUILD_DIR/fuzz-runs/NAME/corpus; a crash's input is kept in
# BUILD_DIR/fuzz-runs/NAME/crashes and can be run again with: BUILD_DIR/fuzz/fuzz_NAME FILE
set -u
BUILD=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}" && pwd)
SECONDS_EACH=${2:-60}
SRC=$(cd "$(dirname "$0")" && pwd)
TARGETS="pic obj sym fon plt keyscript"

max_len() {
    case $1 in
        pic) echo 22100 ;;   # one drawing image and a little more
        sym) echo 27200 ;;   # a full library of 100 records and a little more
        fon) echo 4600 ;;
        *) echo 4096 ;;
    esac
}

for t in $TARGETS; do
    work="$BUILD/fuzz-runs/$t"
    mkdir -p "$work/corpus" "$work/crashes"
    extra=()
    [ -f "$SRC/$t.dict" ] && extra=(-dict="$SRC/$t.dict")
    # An object reaches the limits only past the largest seed; let its inputs grow at once.
    [ "$t" = obj ] && extra+=(-len_control=0)
    "$BUILD/fuzz/fuzz_$t" "$work/corpus" "$SRC/corpus/$t" "${extra[@]}" \
        -max_total_time="$SECONDS_EACH" -timeout=30 -rss_limit_mb=3072 -max_len="$(max_len "$t")" \
        -print_final_stats=1 -artifact_prefix="$work/crashes/" >"$work/log.txt" 2>&1 &
done
wait

failed=0
for t in $TARGETS; do
    log="$BUILD/fuzz-runs/$t/log.txt"
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)
    crash=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    if [ -n "$crash" ]; then
        why=$(grep -m 1 -E '^==[0-9]+==ERROR|fuzz check failed|^SUMMARY|ERROR: libFuzzer' "$log")
        echo "fuzz_$t: ${execs:-?} executions, ${cov:-no coverage}; CRASH: $why; reproducer $crash"
        failed=1
    elif [ -z "$execs" ]; then
        echo "fuzz_$t: did not run to its end; see $log"
        failed=1
    else
        echo "fuzz_$t: $execs executions, $cov; no crash"
    fi
done
exit $failed
