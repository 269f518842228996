#!/usr/bin/env python3
"""The soak: the game plays the island headless through its console for 24 game-hours at a raised time scale
(or until the wall-clock budget runs out), and every game-minute this samples its resident memory, its open
files, the size of the stores and the frame time. A line is fitted to the second half of the run (after the
warm-up); the soak fails when memory grows by a megabyte or more per game-hour, when open files keep growing,
when a save fails or when the game dies. It prints the curve as a table (one row per game-hour) and writes every
sample to soak.csv in the data directory.

    tools/soak.py [--minutes 20] [--game-hours 24] [--timescale 2] [--data-dir DIR] [--game PATH]
"""

import argparse
import csv
import os
import subprocess
import sys
import tempfile
import time

STORE_FILES = ("save.db", "save.db-wal", "settings.db", "settings.db-wal")
MAX_MEMORY_SLOPE_MB = 1.0  # per game-hour, after the warm-up
MAX_FILE_SLOPE = 0.5       # open files per game-hour, after the warm-up


class Game:
    """The game on the other end of its --console: one command at a time, each answered by "ok" or "error: ..."."""

    def __init__(self, program, data_dir, seed):
        self.errors = []
        self.refused = []
        self.proc = subprocess.Popen(
            [program, "--headless", "--scene", "NewMap", "--console", "--data-dir", data_dir, "--seed", str(seed),
             "--log-level", "warning"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1,
            encoding="utf-8", errors="replace")

    def run(self, line):
        """Sends one command; returns the lines it printed before its result, and the result line."""
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        printed = []
        while True:
            out = self.proc.stdout.readline()
            if not out:
                raise RuntimeError("the game ended while running '%s' (status %s)" % (line, self.proc.poll()))
            out = out.rstrip("\n")
            if out.startswith("[error]"):
                self.errors.append(out)
            if out == "ok" or out.startswith("error: "):
                return printed, out
            if not out.startswith(">") and not out.startswith("["):
                printed.append(out)

    def frame(self):
        printed, _ = self.run("print time")
        for line in printed:
            if line.startswith("frame "):
                return int(line.split()[1])
        raise RuntimeError("print time gave no frame: %r" % printed)

    def quit(self):
        try:
            self.run("quit")
        except RuntimeError:
            pass
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        return self.proc.wait(timeout=60)


def resident_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def open_files(pid):
    return len(os.listdir("/proc/%d/fd" % pid))


def store_bytes(data_dir):
    return sum(os.path.getsize(os.path.join(data_dir, f)) for f in STORE_FILES
               if os.path.exists(os.path.join(data_dir, f)))


def slope(xs, ys):
    """Least-squares slope of ys over xs."""
    n = len(xs)
    if n < 2:
        return 0.0
    mx, my = sum(xs) / n, sum(ys) / n
    sxx = sum((x - mx) ** 2 for x in xs)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx if sxx else 0.0


# What the player does in one game-minute: walks a square around the island and now and then sorts the
# inventory; the autosave runs once a game-minute by itself.
# The inventory takes a moment of game time to open or close.
def play(game, minute):
    leg = (minute // 5) % 4
    commands = ["axis Vertical %d" % (1 if leg in (0, 2) else 0),
                "axis Horizontal %d" % (0 if leg in (0, 2) else (1 if leg == 1 else -1))]
    if minute % 10 == 0:
        commands += ["press Inventory", "wait 1.5",
                     "drag Inventory 0 Inventory 5" if minute % 20 == 10 else "drag Inventory 5 Inventory 0",
                     "press Inventory", "wait 1.5"]
    for command in commands:
        _, result = game.run(command)
        if result != "ok":
            game.refused.append("%s: %s" % (command, result))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--minutes", type=float, default=float(os.environ.get("SOAK_MINUTES", 20)),
                        help="wall-clock budget (SOAK_MINUTES, default 20)")
    parser.add_argument("--game-hours", type=float, default=24.0)
    parser.add_argument("--timescale", type=float, default=float(os.environ.get("SOAK_TIMESCALE", 2)))
    parser.add_argument("--data-dir", default=os.environ.get("SOAK_DATA_DIR"))
    parser.add_argument("--game", default=os.path.join(root, "build", "release", "app", "vornhal"))
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    data_dir = args.data_dir or tempfile.mkdtemp(prefix="vornhal-soak-")
    os.makedirs(data_dir, exist_ok=True)
    print("soak: %s, %g game-hours at time scale %g, at most %g minutes; data in %s"
          % (args.game, args.game_hours, args.timescale, args.minutes, data_dir), flush=True)

    game = Game(args.game, data_dir, args.seed)
    failures = []
    samples = []
    start = time.monotonic()
    try:
        game.run("timescale %g" % args.timescale)
        minutes = int(args.game_hours * 60)
        frame = game.frame()
        for minute in range(1, minutes + 1):
            if time.monotonic() - start > args.minutes * 60:
                break
            play(game, minute)
            began = time.monotonic()
            _, result = game.run("wait 60")
            spent = time.monotonic() - began
            if result != "ok":
                failures.append("wait 60 answered '%s'" % result)
                break
            now = game.frame()
            frames = max(1, now - frame)
            frame = now
            samples.append({
                "game_minute": minute,
                "game_hour": minute / 60.0,
                "wall_seconds": round(time.monotonic() - start, 3),
                "resident_mb": round(resident_mb(game.proc.pid), 3),
                "open_files": open_files(game.proc.pid),
                "store_bytes": store_bytes(data_dir),
                "frame_ms": round(1000.0 * spent / frames, 4),
            })
    except RuntimeError as problem:
        failures.append(str(problem))
    status = game.quit()
    if status != 0:
        failures.append("the game exited with status %s" % status)
    for line in game.errors:
        failures.append("the game logged: " + line)

    csv_path = os.path.join(data_dir, "soak.csv")
    with open(csv_path, "w", newline="") as out:
        fields = ["game_minute", "game_hour", "wall_seconds", "resident_mb", "open_files", "store_bytes", "frame_ms"]
        writer = csv.DictWriter(out, fieldnames=fields)
        writer.writeheader()
        writer.writerows(samples)

    print("%9s %9s %12s %11s %12s %10s" % ("game-hour", "wall s", "resident MB", "open files", "store bytes",
                                            "frame ms"))
    for s in samples:
        if s["game_minute"] % 60 == 0 or s is samples[-1]:
            print("%9.2f %9.0f %12.1f %11d %12d %10.3f" % (s["game_hour"], s["wall_seconds"], s["resident_mb"],
                                                          s["open_files"], s["store_bytes"], s["frame_ms"]))

    late = samples[len(samples) // 2:]
    hours = [s["game_hour"] for s in late]
    memory = slope(hours, [s["resident_mb"] for s in late])
    files = slope(hours, [s["open_files"] for s in late])
    store = slope(hours, [s["store_bytes"] for s in late])
    frame_time = slope(hours, [s["frame_ms"] for s in late])
    played = samples[-1]["game_hour"] if samples else 0.0
    print("soak: %.2f game-hours in %.0f s, %d samples; over the second half per game-hour: memory %+.3f MB, "
          "open files %+.3f, stores %+.0f bytes, frame time %+.4f ms" % (played, time.monotonic() - start,
                                                                       len(samples), memory, files, store,
                                                                       frame_time))
    print("soak: samples in %s" % csv_path)
    if game.refused:
        print("soak: %d play commands were refused, the first: %s" % (len(game.refused), game.refused[0]))
    if len(samples) < 4:
        failures.append("too few samples to fit a curve (%d)" % len(samples))
    if memory >= MAX_MEMORY_SLOPE_MB:
        failures.append("memory grows by %.3f MB per game-hour" % memory)
    if files > MAX_FILE_SLOPE:
        failures.append("open files grow by %.3f per game-hour" % files)
    for failure in failures[:20]:
        print("soak: FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
