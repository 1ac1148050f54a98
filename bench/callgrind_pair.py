#!/usr/bin/env python3
"""Instructions per step of benchmarks, counted by callgrind, and the ratio of an _Ours / _Bare pair.

    bench/callgrind_pair.py build/release/bench/tumbleyard_bench BM_PhysicsStep_Bare BM_PhysicsStep_Ours
    bench/callgrind_pair.py build/release/bench/tumbleyard_bench BM_CourseHazards/0/ BM_CourseHazards/96/

Each benchmark runs alone under `valgrind --tool=callgrind --collect-atstart=no`, so only what its
InstructionWindow holds is counted (the measured steps, not set-up, warm-up or the census), in parallel
with the others. Instructions are divided by the benchmark's "steps" counter (its iterations when it has
none). The first benchmark named is the one the others are compared with; where a benchmark prints a
"hazards" counter, the growth per added hazard is printed too. Instruction counts do not depend
on how loaded the machine is, which is why the pairs are compared this way.
"""
import json
import os
import re
import subprocess
import sys
import tempfile


def collected(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    raise RuntimeError(f"no totals in {path}")


def start(binary, name, folder):
    tag = re.sub(r"[^A-Za-z0-9_]", "_", name)
    out = os.path.join(folder, tag + ".callgrind")
    report = os.path.join(folder, tag + ".json")
    pattern = "^" + re.escape(name) + ("" if name.endswith("/") else "$|^" + re.escape(name) + "/")
    command = ["valgrind", "--tool=callgrind", "--collect-atstart=no", f"--callgrind-out-file={out}",
               binary, f"--benchmark_filter={pattern}", f"--benchmark_out={report}",
               "--benchmark_out_format=json"]
    return subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL), out, report


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    binary, names = sys.argv[1], sys.argv[2:]
    folder = tempfile.mkdtemp(prefix="tumbleyard-callgrind-")
    runs = [(name, *start(binary, name, folder)) for name in names]
    results = []
    for name, process, out, report in runs:
        process.wait()
        with open(report, encoding="utf-8") as f:
            bench = json.load(f)["benchmarks"]
        if not bench:
            print(f"{name}: no benchmark of that name ran")
            return 1
        row = bench[0]
        steps = row.get("steps", row["iterations"])
        total = collected(out)
        results.append((row["name"], total, steps, total / steps, row.get("hazards")))
    base, base_hazards = results[0][3], results[0][4]
    for name, total, steps, per, hazards in results:
        line = (f"{name}: {total} instructions over {steps:.0f} steps = {per / 1e6:.3f} M per step"
                f"  ({per / base:.3f} x {results[0][0]})")
        if hazards is not None and base_hazards is not None and hazards != base_hazards:
            line += f", {(per - base) / (hazards - base_hazards) / 1e3:.1f} k per added hazard"
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
