#!/usr/bin/env python3
"""Instructions per pass from a callgrind run of the bench, which dumps each serialised pass apart.

    valgrind --tool=callgrind --callgrind-out-file=OUT/cg.out --dump-line=no --dump-instr=no \
        ./build/release/app/vornhal --bench-pass default --seconds 1 --data-dir "$(mktemp -d)"
    scripts/callgrind-passes.py OUT

Prints, per pass, the median over the serialised frames of the instructions all threads retired on it
(millions), and their sum: figures that other work on the machine does not change."""
import glob
import re
import sys
from collections import defaultdict


def dumps(folder):
    for path in sorted(glob.glob(f"{folder}/cg.out.*"), key=lambda p: int(re.findall(r"\.(\d+)$", p)[0] or 0)
                       if re.search(r"\.\d+$", p) else 0):
        trigger, total = None, None
        for line in open(path, errors="replace"):
            if line.startswith("desc: Trigger:"):
                trigger = line.split("Client Request:", 1)[-1].strip() if "Client Request:" in line else None
            elif line.startswith(("summary:", "totals:")):
                total = int(line.split()[1])
        if trigger is not None and total is not None:
            yield trigger, total


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    per_frame = defaultdict(list)
    order = []
    # The first dump holds everything before the first serialised pass: the start and the measured frames.
    for name, total in list(dumps(folder))[1:]:
        if name not in order:
            order.append(name)
        per_frame[name].append(total)
    if not per_frame:
        sys.exit(f"{folder}: no pass dumps (run the bench under callgrind as the help says)")
    # A pass is dumped once a frame unless it was opened twice; frames are counted by the sky, which every
    # frame draws once. "between passes" is the rest of the frame: the game, the uploads, the swap.
    frames = max(1, len(per_frame.get("sky", [])))
    print(f"{'pass':<18}{'M instr':>10}   (mean per frame over {frames} serialised frames)")
    total = 0.0
    for name in order:
        share = sum(per_frame[name]) / frames / 1e6
        total += share
        print(f"{name:<18}{share:>10.2f}")
    print(f"{'whole frame':<18}{total:>10.2f}")


if __name__ == "__main__":
    main()
