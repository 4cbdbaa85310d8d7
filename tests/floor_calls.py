#!/usr/bin/env python3
"""Reads the floors' libraries for calls against the floors.

Arguments: one FLOOR=LIBRARY=USES per floor, USES the comma-separated floors it may use. A
floor may take symbols from itself and from the floors it uses; a symbol it leaves undefined
that another floor defines (strongly: inline functions and templates, defined weakly in every
library that uses them, do not count) is a call or a reference against the floors. Prints
each one, with the floor that defines it, and fails.
"""
import subprocess
import sys

STRONG = set("TDBRG")


def read_symbols(library):
    out = subprocess.run(["nm", "-P", "-g", library], check=True, capture_output=True,
                         text=True).stdout
    defined, strong, undefined = set(), set(), set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) < 2 or line.endswith(":"):
            continue  # an archive member's name
        name, kind = fields[0], fields[1]
        if kind == "U":
            undefined.add(name)
        else:
            defined.add(name)
            if kind in STRONG:
                strong.add(name)
    return defined, strong, undefined - defined


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True)
    return out.stdout.split("\n") if out.returncode == 0 else names


def main(args):
    floors = {}
    for arg in args:
        name, library, uses = arg.split("=", 2)
        floors[name] = (library, set(filter(None, uses.split(","))))
    if not floors:
        print("floor_calls: no floors given", file=sys.stderr)
        return 2
    symbols = {}
    for name, (library, _) in floors.items():
        symbols[name] = read_symbols(library)
        if not symbols[name][1]:
            print(f"floor_calls: {library} defines nothing", file=sys.stderr)
            return 2
    faults = 0
    for name, (_, uses) in floors.items():
        taken = symbols[name][2]
        for other in floors:
            if other == name or other in uses:
                continue
            against = sorted(taken & symbols[other][1])
            for shown in demangle(against)[: len(against)]:
                print(f"{name} takes {shown} from {other}, a floor it may not use")
                faults += 1
    if faults == 0:
        print(f"floor_calls: {len(floors)} floors, each takes symbols only from the floors it uses")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
