#!/usr/bin/env python3
"""Checks that includes point downwards: app -> game -> platform -> engine, and no two folders include each other.

Reads every #include "..." under src/, app/ and tests/ of the tree (the repository, or ROOT when given) and
prints one line per fault, naming the file and the line:

  - the engine (src/engine/...) reaches a platform, the game, the program or the tests;
  - a platform (src/platform/...) reaches the game, the program or the tests;
  - the game reaches the program or the tests;
  - the engine's tests (tests/engine/...) reach a platform or the game, a platform's tests the game;
  - folders of src/ that include each other, directly or round a longer loop (each include of the loop is named).

A folder is the directory a file sits in: src/items and src/items/ui are two folders. Benchmarks are programs
over the whole game and are not checked. Exit status 0 when all is well, 1 when something is wrong.
"""

import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")

# Lower rank = lower layer; a file may include its own rank or lower.
RANKS = {"engine": 0, "platform": 1, "game": 2, "app": 3, "tests": 4}
WHAT = {"engine": "the engine", "platform": "a platform", "game": "the game", "app": "the program",
        "tests": "the tests"}


def layer_of_src_folder(folder):
    top = folder.split("/", 1)[0]
    if top in ("engine", "platform"):
        return top
    return "game"


class Tree:
    def __init__(self, root):
        self.root = root

    def path(self, relative):
        return os.path.join(self.root, relative)

    def files(self):
        for top in ("src", "app", "tests"):
            base = self.path(top)
            for directory, subdirs, names in os.walk(base):
                subdirs.sort()
                for name in sorted(names):
                    if name.endswith(SOURCE_SUFFIXES):
                        yield os.path.relpath(os.path.join(directory, name), self.root).replace(os.sep, "/")

    def resolve(self, including, written):
        """The tree-relative path an include names: next to the including file first, then the include roots."""
        here = os.path.dirname(including)
        top = including.split("/", 1)[0]
        roots = [here, "src"]
        if top == "tests":
            roots.append("tests")
        if top == "app":
            roots.append("app")
        for base in roots:
            candidate = os.path.normpath(os.path.join(base, written)).replace(os.sep, "/")
            if not candidate.startswith("..") and os.path.isfile(self.path(candidate)):
                return candidate
        return None  # a system or library header written with quotes


def place(path):
    """(layer, src folder or None) of a tree-relative file. The engine's and the platforms' tests, and the
    support every test links, follow the rules of the layer they test."""
    parts = path.split("/")
    folder = "/".join(parts[1:-1])
    if parts[0] == "src":
        return layer_of_src_folder(folder), folder
    if parts[0] == "app":
        return "app", None
    if len(parts) > 2 and parts[1] in ("engine", "platform"):
        return parts[1], None
    if len(parts) > 2 and parts[1] == "support":
        return "engine", None
    return "tests", None


def who(path, layer):
    if path.startswith("tests/support/"):
        return "the test support"
    if path.startswith("tests/"):
        return f"a test of {WHAT[layer]}"
    return WHAT[layer]


def check(root):
    tree = Tree(root)
    faults = []
    # folder -> folder -> first (file, line, written) that makes the edge
    edges = defaultdict(dict)
    for path in tree.files():
        layer, folder = place(path)
        try:
            with open(tree.path(path), encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
        except OSError as error:
            faults.append(f"{path}: cannot be read ({error.strerror})")
            continue
        for number, text in enumerate(lines, 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            written = match.group(1)
            target = tree.resolve(path, written)
            if target is None:
                continue
            target_layer, target_folder = place(target)
            if RANKS[target_layer] > RANKS[layer]:
                where = f" ({target_folder or os.path.dirname(target)})"
                faults.append(f'{path}:{number}: {who(path, layer)} includes "{written}" from '
                              f"{WHAT[target_layer]}{where}")
            if folder is not None and target_folder is not None and target_folder != folder:
                edges[folder].setdefault(target_folder, (path, number, written))
    faults.extend(cycle_faults(edges))
    return faults


def cycle_faults(edges):
    """One line per include on each loop of folders, found as the strongly connected groups of the graph."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(start):
        work = [(start, iter(sorted(edges.get(start, {}))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, {})))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)

    faults = []
    for group in sorted(groups):
        loop = shortest_loop(edges, group)
        if len(loop) == 3:
            description = f"{loop[0]} and {loop[1]} include each other"
        else:
            description = "the folders " + " -> ".join(loop) + " include each other round a loop"
        for a, b in zip(loop, loop[1:]):
            path, number, written = edges[a][b]
            faults.append(f'{path}:{number}: "{written}": {description}')
    return faults


def shortest_loop(edges, group):
    """The shortest loop through the group's first folder, as a list that ends where it starts."""
    members = set(group)
    start = group[0]
    previous = {start: None}
    frontier = [start]
    while frontier:
        following = []
        for node in frontier:
            for child in sorted(edges.get(node, {})):
                if child not in members:
                    continue
                if child == start:
                    loop = [node]
                    while previous[loop[-1]] is not None:
                        loop.append(previous[loop[-1]])
                    loop.reverse()
                    return loop + [start]
                if child not in previous:
                    previous[child] = node
                    following.append(child)
        frontier = following
    return group + [start]


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if not os.path.isdir(os.path.join(root, "src")):
        print(f"check-layers: {root} has no src folder", file=sys.stderr)
        return 2
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} include(s) break the layers (docs/style.md, \"Layers and folders\")")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
