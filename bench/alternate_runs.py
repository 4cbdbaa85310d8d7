#!/usr/bin/env python3
"""Times whole programs against each other, taking turns run by run, so that a change in the
machine's load falls on all of them alike.

    alternate_runs.py RUNS PREPARE COMMAND...

Each COMMAND (a shell-free command line, split as the shell splits words) is run RUNS times,
after one untimed round: round k runs every command once, in the order given, each after
PREPARE (run by /bin/sh, untimed; '' for none). Prints one line per command: the minimum,
median and maximum wall time in milliseconds and the largest peak memory (resident set) in
kilobytes, blank-separated. Exits 1 when a command fails.
"""
import os
import shlex
import statistics
import subprocess
import sys
import time


def run_once(argv):
    start = time.perf_counter()
    pid = os.posix_spawnp(argv[0], argv, os.environ,
                          file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
                                        (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)])
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("alternate_runs: failed: " + " ".join(argv))
    return elapsed * 1000.0, usage.ru_maxrss


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    runs = int(sys.argv[1])
    prepare = sys.argv[2]
    commands = [shlex.split(c) for c in sys.argv[3:]]
    times = [[] for _ in commands]
    peaks = [0 for _ in commands]
    for k in range(runs + 1):
        for i, argv in enumerate(commands):
            if prepare:
                subprocess.run(prepare, shell=True, check=True)
            ms, kb = run_once(argv)
            peaks[i] = max(peaks[i], kb)
            if k > 0:
                times[i].append(ms)
    for t, kb in zip(times, peaks):
        print("%.1f %.1f %.1f %d" % (min(t), statistics.median(t), max(t), kb))


if __name__ == "__main__":
    main()
