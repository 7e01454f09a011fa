#!/usr/bin/env python3
"""The folder graph of lib/cpprout: which folder includes which, how often.

Prints the edge counts per folder pair, every upward edge (an include of a folder ranked
higher in cmake/folderranks.txt, a services.h too) with the files that make it, and the
cycles among the folders (strongly connected components of more than one folder).
Exit status 1 when there is an upward edge or a cycle, 0 otherwise.

    python3 cmake/foldergraph.py [SOURCE_DIR [BUILD_DIR]]

The graph is built from a plain list of (including file, included file) pairs, both
relative to lib/ (e.g. "cpprout/model/geometry.cpp", "cpprout/graphics/services.h").
With a build folder, include_pairs() takes them from what the compiler saw (the include
trees of the build's objects, read by cmake/checklayers.py), so that angle brackets,
relative paths, macros and .inc files count; without one (a bare source tree) from the
include lines of the text.
"""

import os
import re
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import checklayers  # noqa: E402  (the compiler's include trees and the graph's components)

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def include_pairs(src, build=None):
    """(file, included file) pairs of every source and header of lib/cpprout, paths
    relative to lib/: from the compiler's include trees when a build folder is given, else
    from the include lines of the text."""
    if build:
        return checklayers.include_pairs(src, build, ranks(src))
    lib = os.path.join(src, "lib")
    root = os.path.join(lib, "cpprout")
    pairs = []
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp", ".inc")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, lib).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if m:
                        pairs.append((rel, m.group(1)))
    return pairs


def ranks(src):
    """The folders of lib/cpprout, lowest first (cmake/folderranks.txt)."""
    with open(os.path.join(src, "cmake", "folderranks.txt"), encoding="utf-8") as f:
        return [w for line in f for w in line.split("#")[0].split()]


def folder_of(path):
    """The folder of lib/cpprout a path lies in, or None outside it."""
    parts = path.split("/")
    if len(parts) >= 3 and parts[0] == "cpprout":
        return parts[1]
    return None


def cycles(nodes, edges):
    """Strongly connected components of more than one node, each sorted."""
    return [c for c in checklayers.strongly_connected(nodes, edges) if len(c) > 1]


def main(argv):
    src = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = argv[2] if len(argv) > 2 else None
    order = ranks(src)
    rank = {f: i for i, f in enumerate(order)}
    counts = defaultdict(int)
    upward = defaultdict(list)
    nodes = set()
    for path, included in include_pairs(src, build):
        a, b = folder_of(path), folder_of(included)
        if a is None or b is None:
            continue
        nodes.update((a, b))
        if a == b:
            continue
        counts[(a, b)] += 1
        if rank.get(b, len(order)) > rank.get(a, len(order)):
            upward[(a, b)].append(f"{path} -> {included}")
    edges = defaultdict(set)
    for a, b in counts:
        edges[a].add(b)
    key = lambda p: (rank.get(p[0], len(order)), rank.get(p[1], len(order)))

    print("ranks, lowest first: " + " ".join(order))
    unranked = sorted(n for n in nodes if n not in rank)
    if unranked:
        print("folders without a rank: " + " ".join(unranked))
    print(f"\nedges ({len(counts)} folder pairs, {sum(counts.values())} includes):")
    for a, b in sorted(counts, key=key):
        print(f"  {a} -> {b}: {counts[(a, b)]}")
    total = sum(len(v) for v in upward.values())
    print(f"\nupward edges: {total}")
    for a, b in sorted(upward, key=key):
        print(f"  {a} -> {b}: {len(upward[(a, b)])}")
        for line in upward[(a, b)]:
            print(f"    {line}")
    found = cycles(nodes, edges)
    print(f"\ncycles: {len(found)}")
    for comp in found:
        print("  " + " ".join(sorted(comp, key=lambda f: rank.get(f, len(order)))))
    return 1 if total or found or unranked else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
