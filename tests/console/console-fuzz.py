#!/usr/bin/env python3
"""Feeds the game's console generated lines, one at a time, and checks that each is answered exactly once.

    console-fuzz.py GAME [--lines N] [--per-run N] [--seed S] [--timeout SECONDS]

GAME is the vornhal program (a release or an asan build). Lines are made from the usages `help` prints, so
every command is covered, with good, bad and hostile arguments, and now and then a line of noise. Each run
is `GAME --headless --console --data-dir TMP`, started in TMP so that any file a command writes lands there;
a run plays --per-run lines and is then told its input ended. Half of the runs start on a settings store holding
hostile stored comfort values (bindings, touch layouts, comfort rows), which the game must read with warnings. A line is answered when, after its `> ` echo,
exactly one `ok` or `error: ...` line comes back; no line may take longer than --timeout seconds. A run that
quits by itself (`quit`, the menu's exit button) leaves the rest of its lines unread, which is no fault; a run
that ends otherwise than with status 0 is.

Prints the counts and exits 1 on a crash, a hang, or a line answered other than once.
"""

import argparse
import os
import random
import select
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

AXES = ["Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Scroll", "Rotate Object"]
BUTTONS = ["Attack", "Aim", "Interact", "Jump", "Run", "Crouch", "Inventory", "Reload", "Pause",
           "Place Object", "Select Buildable", "Hotbar 1", "Hotbar 6", "Hotbar Next", "Lock Pointer"]
KEYS = ["304", "LeftShift", "A", "a", "Alpha1", "F5", "Return", "Escape", "BackQuote", "96", "0", "-1",
        "999999", "Mouse0", "Space"]
SCENES = ["NewMap", "NewMap", "Main Menu", "Start", "Nothing", "../scenes/NewMap", ""]
CONTAINERS = ["Inventory", "Hotbar", "Loot", "Equipment", "Furnace", "inventory", ""]
PATHS = ["Start", "/GUI/Canvas", "/GUI/Canvas/x", "/GUI/Canvas/x/Backpack",
         "/GUI/Canvas/x/1-Windows/2-Inventory/Close", "/Canvas/PlayButton", "PlayButton", "ExitButton",
         "/", "//", "/GUI//Canvas", "Nothing/Here", "../../etc"]
TEMPLATES = ["Rock", "Crate", "Iron Spear Pickup", "Item Pickup", "GameScreen", "TouchControls",
             "../../etc/passwd", "PlayerInventory", "InventorySlot"]
ITEMS = ["Metal Hatchet", "Stone Hatchet", "Iron Spear", "Pistol", "Pistol Bullet", "Bandage", "Wood",
         "Refillable Bottle", "Water Bottle", "metal hatchet", "Nothing"]
STORE_KEYS = ["Language", "Quality", "EnvanterEsyalar_0", "EnvanterEsyalar_*", "*", "?", "[", "Coins",
              "'; DROP TABLE kv; --"]
VITALS = ["Health", "Thirst", "Hunger", "Stamina", "health", "Nothing"]
NOISE = ["", "nan", "inf", "-inf", "1e400", "-0", "0x1F", "1,5", "+3", "٣", "ü", "\x01", "\x7f", "\\",
         "\"", "\"open", "%s%n", "*", "?", "-", "--help", "\u202e", "\ufeff", "\xff\xfe", "a" * 3000,
         "1e-45", "2147483648", "-2147483649", "9" * 40]


COMFORT_KEYS = ["FieldOfView", "SprintMode", "InvertLookY", "GamepadSensitivity", "PadDeadZone", "StickDeadZone",
                "StickMode", "HudScale", "TextSize", "PauseOnFocusLoss"]
BIND_ACTIONS = BUTTONS + ["Horizontal Negative", "Vertical Positive", "Mouse X", "Rotate Object Negative",
                          "WaterUp", "Fly", "", "Jump_Keyboard"]
BIND_DEVICES = ["Keyboard", "Gamepad", "keyboard", "Mouse", ""]
BIND_NAMES = ["K", "Left Shift", "Mouse Left", "Mouse Right", "Mouse X", "a", "rightx", "lefttrigger", "Space",
              "Escape", "dpup", "NoSuchKey", " K", "k"]
LAYOUTS = ["MoveStick 170 -170 230", "MoveStick nan 0 200", "MoveStick 1e38 0 100;Attack 0 0 64",
           "Attack -95 -110 120;Attack -95 -110 120", "Nope 1 2 100", "MoveStick 170 -170", ";;;", "WaterUp 0 0 320",
           "MoveStick 170 -170 230;Jump -95 -250 92;Use -95 -250 92"]


def stored_value(rng, texts):
    return rng.choice([
        lambda: rng.choice(texts),
        lambda: garbage(rng),
        lambda: rng.choice([0, -1, 7, 2147483647, -2147483648, 1 << 40]),
        lambda: rng.choice([1.5, -0.0, 1e308, -1e308, 1e-320, 0.30000000000000004]),
        lambda: b"\x00\xffblob",
    ])()


def seed_stored_comfort(folder, rng):
    """Writes hostile comfort values into the run's settings store, as a damaged or edited file might hold."""
    store = sqlite3.connect(os.path.join(folder, "settings.db"))
    try:
        if store.execute("PRAGMA application_id").fetchone()[0] == 0:
            store.executescript("CREATE TABLE entries(name TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, "
                                "WITHOUT ROWID; PRAGMA application_id = 1447578454; PRAGMA user_version = 1;")
        entries = []
        for _ in range(rng.randint(1, 12)):
            key = "Bind_%s_%s" % (rng.choice(BIND_ACTIONS + [garbage(rng)]), rng.choice(BIND_DEVICES))
            entries.append((key, stored_value(rng, BIND_NAMES)))
        for _ in range(rng.randint(0, 3)):
            key = rng.choice(["TouchLayout_1.78", "TouchLayout_2.16", "TouchLayout_" + garbage(rng)])
            entries.append((key, stored_value(rng, LAYOUTS)))
        for _ in range(rng.randint(0, 5)):
            entries.append((rng.choice(COMFORT_KEYS), stored_value(rng, ["ON", "OFF", "TOGGLE", "FLOATING", "1.25"])))
        entries = [(k.encode("utf-8", "surrogateescape").decode("utf-8", "replace"),
                    v.encode("utf-8", "surrogateescape").decode("utf-8", "replace") if isinstance(v, str) else v)
                   for k, v in entries]
        store.executemany("INSERT OR REPLACE INTO entries(name, value) VALUES(?, ?)", entries)
        store.commit()
    finally:
        store.close()


def number(rng):
    return rng.choice([
        lambda: str(rng.randint(-5, 5)),
        lambda: "%.3f" % rng.uniform(-1000, 1000),
        lambda: rng.choice(["1e30", "-1e30", "1e308", "3.4e38", "1e-40", "0.0001", "nan", "inf", "-0.0"]),
    ])()


def seconds(rng):
    # Accepted waits stay short: a long one is the player's choice and would only slow the run down.
    return rng.choice([
        lambda: rng.choice(["0", "0.01", "0.05", "0.1", "0.25"]),
        lambda: rng.choice(["-1", "-0.5", "86400.5", "90000", "1e30", "1e308", "1e400", "nan", "inf", "-inf",
                            "1e-50", "soon", "1.5s"]),
    ])()


def frames(rng):
    return rng.choice(["0", "1", "2", "5", "-1", "1.5", "2147483648", "x", "1e3"])


def scale(rng):
    return rng.choice(["0", "0.01", "0.1", "0.5", "1", "1", "1", "2", "100", "100.5", "1e8", "1e30",
                       "1e-7", "1e-45", "0.009", "-1", "nan", "inf", "0.0125"])


def garbage(rng):
    if rng.random() < 0.3:
        length = rng.randint(1, 24)
        return "".join(chr(rng.choice([rng.randint(33, 126), rng.randint(0x80, 0x7ff), rng.randint(1, 31)]))
                       for _ in range(length)).replace("\n", "").replace("\r", "")
    return rng.choice(NOISE)


def quoted(word):
    if word and all(c not in word for c in " \t\"\\"):
        return word
    return "\"" + word.replace("\\", "\\\\").replace("\"", "\\\"") + "\""


def argument(rng, command, name):
    if rng.random() < 0.12:
        return garbage(rng)
    pick = {
        "SECONDS": seconds,
        "S": scale,
        "N": lambda r: frames(r) if command == "frames" else r.choice(["0", "1", "5", "200", "-3", "x"]),
        "BUTTON": lambda r: r.choice(BUTTONS),
        "CODE": lambda r: r.choice(KEYS),
        "VALUE": number,
        "X": number, "Y": number, "Z": number, "YAW": number, "PITCH": number, "H": number,
        "PATH": lambda r: r.choice(PATHS),
        "TEMPLATE": lambda r: r.choice(TEMPLATES),
        "ITEM": lambda r: r.choice(ITEMS),
        "COUNT": lambda r: r.choice(["1", "2", "5", "64", "0", "-1", "1000", "2147483647", "x"]),
        "INDEX": lambda r: str(r.randint(-2, 40)),
        "CONTAINER": lambda r: r.choice(CONTAINERS),
        "FROM_CONTAINER": lambda r: r.choice(CONTAINERS),
        "TO_CONTAINER": lambda r: r.choice(CONTAINERS),
        "KEY": lambda r: r.choice(STORE_KEYS),
        "GLOB": lambda r: r.choice(STORE_KEYS),
        # Relative names only: runs start in their own folder.
        "FILE": lambda r: r.choice(["shot.png", "a b.png", "sub/shot.png", "shot", ".png", "x.PNG"]),
    }
    if name == "NAME":
        table = {"axis": AXES, "scene": SCENES, "print collection": CONTAINERS, "set": VITALS}
        return rng.choice(table.get(command, AXES))
    if name in pick:
        return pick[name](rng)
    return garbage(rng)


def parse_usages(lines):
    commands = []
    for line in lines:
        line = line.replace("  (not available in this build)", "")
        words = line.split()
        name = []
        while words and words[0].isalpha() and words[0].islower() and "|" not in words[0]:
            name.append(words.pop(0))
        if name:
            commands.append((" ".join(name), words))
    return commands


def make_line(rng, commands):
    roll = rng.random()
    if roll < 0.04:
        return garbage(rng) + " " + garbage(rng)
    if roll < 0.06:
        return "\"\" " + garbage(rng)
    command, usage = rng.choice(commands)
    words = [command if rng.random() < 0.9 else command.upper()]
    for part in usage:
        optional = part.startswith("[")
        word = part.strip("[]")
        many = word.endswith("...")
        word = word.rstrip(".")
        if optional and rng.random() < 0.5:
            continue
        count = rng.randint(0, 3) if many else 1
        for _ in range(count):
            if "|" in word:
                value = rng.choice(word.split("|") + [garbage(rng)])
                value = value if value.islower() or rng.random() < 0.2 else argument(rng, command, value)
            elif word.islower():
                value = word
            else:
                value = argument(rng, command, word)
            words.append(quoted(value) if rng.random() < 0.95 else value)
    if rng.random() < 0.05 and len(words) > 1:
        words.pop()
    if rng.random() < 0.05:
        words.append(quoted(garbage(rng)))
    return " ".join(words)


def skipped(line):
    # Lines a script leaves out: nothing to answer.
    text = line.strip(" \t\r")
    return not text or text.startswith("#")


class Run:
    def __init__(self, game, folder, env):
        self.process = subprocess.Popen(
            [game, "--headless", "--console", "--data-dir", folder, "--seed", "1", "--log-level", "warning"],
            cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        self.buffer = b""
        self.stderr = b""

    def send(self, line):
        self.process.stdin.write(line.encode("utf-8", "surrogateescape") + b"\n")
        self.process.stdin.flush()

    def read_line(self, deadline):
        """The next line of output, None at the end of it, or "" when the deadline passed."""
        out, err = self.process.stdout.fileno(), self.process.stderr.fileno()
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                return ""
            ready, _, _ = select.select([out, err], [], [], left)
            if err in ready:
                self.stderr += os.read(err, 65536)
            if out in ready:
                chunk = os.read(out, 65536)
                if not chunk:
                    if self.buffer:
                        line, self.buffer = self.buffer, b""
                        return line.decode("utf-8", "replace")
                    return None
                self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode("utf-8", "replace")

    def close(self, timeout):
        # communicate() ends the input, which ends the run.
        try:
            rest, err = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            rest, err = self.process.communicate()
            return None, rest, self.stderr + err
        return self.process.returncode, rest, self.stderr + err


def is_log(line):
    return line.startswith(("[info] ", "[warning] ", "[error] "))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("--lines", type=int, default=20000)
    parser.add_argument("--per-run", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--keep", metavar="DIR", help="write the lines of every failed run to DIR/run-N.txt")
    options = parser.parse_args()
    options.game = os.path.abspath(options.game)

    rng = random.Random(options.seed)
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    env["SDL_AUDIODRIVER"] = "dummy"
    folder = tempfile.mkdtemp(prefix="vh-fuzz-")
    counts = {"lines": 0, "answered": 0, "ok": 0, "error": 0, "runs": 0, "crashes": 0, "hangs": 0,
              "unanswered": 0, "answered twice": 0, "not read": 0}
    slowest = (0.0, "")
    failures = []
    started = time.monotonic()
    try:
        probe = Run(options.game, folder, env)
        probe.send("help")
        usage_lines = []
        while True:
            line = probe.read_line(time.monotonic() + options.timeout)
            if line is None or line == "" or line == "ok":
                break
            if not line.startswith("> ") and not is_log(line):
                usage_lines.append(line)
        probe.close(options.timeout)
        commands = [c for c in parse_usages(usage_lines) if c[0] != "quit"]
        if not commands:
            print("console-fuzz: the game printed no usages", file=sys.stderr)
            return 1

        while counts["lines"] < options.lines:
            if rng.random() < 0.5:
                seed_stored_comfort(folder, rng)
            run = Run(options.game, folder, env)
            counts["runs"] += 1
            history = []
            errors = []
            failed = len(failures)
            for i in range(min(options.per_run, options.lines - counts["lines"])):
                if i == 0 and rng.random() < 0.5:
                    line = "scene NewMap"
                elif rng.random() < 0.002:
                    line = "quit"
                else:
                    line = make_line(rng, commands)
                if skipped(line):
                    line = "x" + line
                history.append(line)
                counts["lines"] += 1
                sent = time.monotonic()
                try:
                    run.send(line)
                except BrokenPipeError:
                    counts["not read"] += 1
                    break
                echoed = False
                answered = False
                deadline = sent + options.timeout
                while not answered:
                    out = run.read_line(deadline)
                    if out is None:
                        if echoed:
                            counts["unanswered"] += 1
                            failures.append("the run ended before answering: %r" % line)
                        else:
                            # The game had stopped before it read the line (its own exit button, say).
                            counts["not read"] += 1
                        break
                    if out == "":
                        counts["hangs"] += 1
                        failures.append("no answer within %.0f s to: %r" % (options.timeout, line))
                        break
                    terminal = out == "ok" or out.startswith("error: ")
                    if is_log(out):
                        if out.startswith("[error] "):
                            errors = (errors + [out])[-3:]
                        continue
                    if not echoed and terminal:
                        counts["answered twice"] += 1
                        failures.append("a second answer to %r: %r" % (history[-2] if len(history) > 1 else "",
                                                                        out))
                    elif not echoed and out.startswith("> "):
                        echoed = True
                    elif echoed and terminal:
                        answered = True
                        counts["ok" if out == "ok" else "error"] += 1
                if not answered:
                    break
                counts["answered"] += 1
                took = time.monotonic() - sent
                if took > slowest[0]:
                    slowest = (took, line)
                if line == "quit":
                    break
            status, rest, err = run.close(options.timeout)
            # Whatever came after the last answer must not hold a second one.
            for out in rest.decode("utf-8", "replace").splitlines():
                if out == "ok" or out.startswith("error: "):
                    counts["answered twice"] += 1
                    failures.append("a second answer after %r: %r" % (history[-1], out))
            if status != 0:
                if status is None:
                    counts["hangs"] += 1
                    failures.append("the run did not end after its input did")
                else:
                    counts["crashes"] += 1
                    what = ("killed by signal %d" % -status) if status < 0 else ("exit status %d" % status)
                    tail = errors + err.decode("utf-8", "replace").strip().splitlines()[-12:]
                    failures.append(what + " after: " + " | ".join(history[-3:]) + "\n    " +
                                    "\n    ".join(tail))
            if options.keep and len(failures) > failed:
                os.makedirs(options.keep, exist_ok=True)
                name = os.path.join(options.keep, "run-%d.txt" % counts["runs"])
                with open(name, "w", encoding="utf-8", errors="surrogateescape") as kept:
                    kept.write("\n".join(history) + "\n")
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    elapsed = time.monotonic() - started
    print("console-fuzz: %(lines)d lines in %(runs)d runs: %(answered)d answered once "
          "(%(ok)d ok, %(error)d error), %(unanswered)d unanswered, %(answered twice)d answered twice, "
          "%(not read)d not read after the game quit, %(crashes)d crashes, %(hangs)d hangs" % counts)
    print("console-fuzz: %.1f s in all; slowest line %.2f s: %r" % (elapsed, slowest[0], slowest[1][:80]))
    for failure in failures[:20]:
        print("console-fuzz: " + failure)
    bad = counts["crashes"] + counts["hangs"] + counts["unanswered"] + counts["answered twice"]
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
