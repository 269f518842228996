#!/usr/bin/env python3
"""Checks that every C++ file of the tree is laid out as .clang-format says; make test runs it.

Prints each file that clang-format would change and exits 1; exits 77 (skipped) without clang-format.
`clang-format -i FILE…` lays a file out.
"""
import os
import shutil
import subprocess
import sys

SKIPPED = 77


def sources(root):
    try:
        listed = subprocess.run(["git", "ls-files", "-z", "*.cpp", "*.h"], cwd=root, capture_output=True,
                                check=True).stdout.decode().split("\0")
        return [f for f in listed if f]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for top in ("app", "src", "tests", "bench", "tools", "fuzz"):
            for folder, _, files in os.walk(os.path.join(root, top)):
                found += [os.path.relpath(os.path.join(folder, f), root) for f in files if f.endswith((".cpp", ".h"))]
        return sorted(found)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
    tool = shutil.which("clang-format")
    if not tool:
        print("check-format: clang-format is not installed (scripts/install-deps.sh installs it); skipped")
        return SKIPPED
    files = sources(root)
    wrong = []
    for start in range(0, len(files), 64):
        batch = files[start:start + 64]
        run = subprocess.run([tool, "--dry-run", "--Werror", *batch], cwd=root, capture_output=True, text=True)
        if run.returncode != 0:
            wrong += sorted({line.split(":", 1)[0] for line in run.stderr.splitlines()
                             if ": error: " in line or ": warning: " in line})
    for f in wrong:
        print(f"check-format: {f} is not laid out as .clang-format says (clang-format -i {f})")
    print(f"check-format: {len(files)} files, {len(wrong)} to lay out")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
