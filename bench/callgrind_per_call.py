#!/usr/bin/env python3
"""Instructions per call of one function in a callgrind run.

Run the benchmark under callgrind with collection on only inside the function (or only inside the
benchmark's measured loop), then:

    bench/callgrind_per_call.py callgrind.out 'ty::PhysicsWorld::PhysicsStep(float)'

prints the collected instructions, how many times the function was called, and their ratio. With no
function named it prints the collected total only.
"""
import re
import sys


def read(path, wanted):
    names = {}
    total = None
    calls = 0
    current_callee = None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith(("summary:", "totals:")):
                total = int(line.split()[1])
                continue
            m = re.match(r"^c?fn=\((\d+)\)(?: (.*))?$", line)
            if m:
                ident, name = m.group(1), m.group(2)
                if name is not None:
                    names[ident] = name
                if line.startswith("cfn="):
                    current_callee = names.get(ident, "")
                continue
            if line.startswith("calls=") and current_callee is not None:
                if wanted and current_callee == wanted:
                    calls += int(line[6:].split()[0])
                current_callee = None
    return total, calls


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    wanted = sys.argv[2] if len(sys.argv) > 2 else None
    total, calls = read(sys.argv[1], wanted)
    if total is None:
        print("no totals in", sys.argv[1])
        return 1
    if not wanted:
        print(f"instructions {total}")
        return 0
    per = total / calls if calls else float("nan")
    print(f"instructions {total}  calls {calls}  per_call {per:.0f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
