#!/usr/bin/env python3
"""Instructions per pass from a callgrind run of the game, which dumps each serialised pass apart.

    valgrind --tool=callgrind --callgrind-out-file=OUT/cg.out --dump-line=no --dump-instr=no \\
        ./build/release/app/vornhal --bench-pass default --seconds 1 --data-dir "$(mktemp -d)"
    scripts/callgrind-passes.py [--cycles] OUT [GROUPS]

Serialised frames are the bench's last frames of a pass, or those of `print render timed`. Prints, per pass,
the mean over those frames of the instructions all threads retired on it (millions), and the whole frame.
With GROUPS, the frames are split in that many runs of equal length, in order (one per `print render timed`
of a script), and each gets a column: figures that other work on the machine does not change. With
--cycles, a run with --cache-sim=yes counts estimated cycles instead (an instruction, plus 10 for a first-level miss and 100 for a
last-level one), which count the memory traffic of a software rasteriser that instructions alone miss."""
import glob
import re
import sys
from collections import defaultdict


def dump_number(path):
    found = re.search(r"\.(\d+)$", path)
    return int(found.group(1)) if found else 0


def cost(events, values):
    """Instructions, or estimated cycles when the run simulated the caches."""
    # Callgrind leaves out the zeros at the end of a line.
    v = dict(zip(events, values + [0] * (len(events) - len(values))))
    if CYCLES and "I1mr" in v:
        return (v["Ir"] + 10 * (v["I1mr"] + v["D1mr"] + v["D1mw"]) + 100 * (v["ILmr"] + v["DLmr"] + v["DLmw"]))
    return v["Ir"]


CYCLES = False


def dumps(folder):
    for path in sorted(glob.glob(f"{folder}/cg.out*"), key=dump_number):
        trigger, total, events = None, None, ["Ir"]
        for line in open(path, errors="replace"):
            if line.startswith("desc: Trigger:") and "Client Request:" in line:
                trigger = line.split("Client Request:", 1)[1].strip()
            elif line.startswith("events:"):
                events = line.split()[1:]
            elif line.startswith(("summary:", "totals:")):
                total = cost(events, [int(x) for x in line.split()[1:]])
        if trigger is not None and total is not None:
            yield trigger, total


def frames_of(records):
    """Cuts the dumps into frames: a frame ends with the dump of its UI, else of its sky."""
    last_pass = "ui" if any(name == "ui" for name, _ in records) else "sky"
    frames, current = [], defaultdict(int)
    for name, total in records:
        current[name] += total
        if name == last_pass:
            frames.append(current)
            current = defaultdict(int)
    return frames


def main():
    global CYCLES
    args = [a for a in sys.argv[1:] if a != "--cycles"]
    CYCLES = len(args) != len(sys.argv) - 1
    folder = args[0] if args else "."
    groups = int(args[1]) if len(args) > 1 else 1
    # The first dump holds everything before the first serialised pass.
    records = list(dumps(folder))[1:]
    frames = frames_of(records)
    if not frames:
        sys.exit(f"{folder}: no pass dumps (run the game under callgrind as the help says)")
    size = len(frames) // groups
    parts = [frames[i * size:(i + 1) * size] for i in range(groups)]
    # What lies between two serialised runs (the game between them) is no frame's.
    if groups > 1:
        parts = [p[1:] for p in parts]
    names = []
    for name, _ in records:
        if name not in names:
            names.append(name)
    # "between passes" is the rest of the frame: the game, the uploads, the swap.
    print(f"{'M cycles per frame' if CYCLES else 'M instr per frame':<20}" + "".join(f"{'run ' + str(i + 1) + f' ({len(p)})':>14}" for i, p in enumerate(parts)))
    for name in names + ["whole frame"]:
        row = f"{name:<20}"
        for p in parts:
            if name == "whole frame":
                value = sum(sum(f.values()) for f in p) / len(p)
            else:
                value = sum(f.get(name, 0) for f in p) / len(p)
            row += f"{value / 1e6:>14.2f}"
        print(row)


if __name__ == "__main__":
    main()
