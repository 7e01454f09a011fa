#!/usr/bin/env python3
"""The folder graph of lib/cpprout: which folder includes which, how often.

Prints the edge counts per folder pair, every upward edge (an include of a folder ranked
higher in cmake/checklayers.cmake, a services.h too) with the files that make it, and the
cycles among the folders (strongly connected components of more than one folder).
Exit status 1 when there is an upward edge or a cycle, 0 otherwise.

    python3 cmake/foldergraph.py [SOURCE_DIR]

The graph is built from a plain list of (including file, included file) pairs, both
relative to lib/ (e.g. "cpprout/model/geometry.cpp", "cpprout/graphics/services.h");
include_pairs() makes that list and is the one function to replace for another source of
dependencies (compiler depfiles, for instance).
"""

import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def include_pairs(src):
    """(file, included file) pairs of every source and header of lib/cpprout, from the
    include lines of the text, paths relative to lib/."""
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
    """The folders of lib/cpprout, lowest first, as cmake/checklayers.cmake ranks them."""
    with open(os.path.join(src, "cmake", "checklayers.cmake"), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"set\(_ranks\s+([^)]*)\)", text)
    return m.group(1).split() if m else []


def folder_of(path):
    """The folder of lib/cpprout a path lies in, or None outside it."""
    parts = path.split("/")
    if len(parts) >= 3 and parts[0] == "cpprout":
        return parts[1]
    return None


def cycles(nodes, edges):
    """Strongly connected components of more than one node (Tarjan), each sorted."""
    index, low, onstack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        onstack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in onstack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                onstack.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                found.append(sorted(comp))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return found


def main(argv):
    src = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    order = ranks(src)
    rank = {f: i for i, f in enumerate(order)}
    counts = defaultdict(int)
    upward = defaultdict(list)
    nodes = set()
    for path, included in include_pairs(src):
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
