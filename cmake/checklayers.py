#!/usr/bin/env python3
"""The layering check of the program, read from what the compiler saw.

    checklayers.py --source <tree> --build <build folder> [--baseline <file>] [--pairs]

Evidence, not include text:
- the include tree of every object of lib/cpprout and lib/platform: the compiler's -H output,
  kept beside the object as <object>.includes by cmake/includetree.sh during the build (a
  missing or stale tree is made again by a -E -H run of the object's compile command in
  compile_commands.json). An include written with angle brackets, a relative or ../ path,
  through a macro or an .inc file is in it as the compiler resolved it.
- the symbol tables of the objects of lib/ and app/ (nm): which object defines a symbol
  (strong definitions only; inline and template code is weak and comes from a header), which
  object references it.

Edges. An include edge runs from a file to a header it includes directly: in a tree, from a
line's parent to the line, so a header brought in through another header counts against the
file that wrote the include. A header that a translation unit had already opened is not
opened again and has no line of its own; the include that met it is lost to that tree. So
for every header the files that every translation unit had opened before it (the only
includes that can have been lost in all of them) are worked out, and where one of them would
matter to a rule (another folder, a GL or Qt header, a dialog header), the header is
preprocessed on its own, where all its includes are new (these runs are kept in the build
folder until a file of their tree changes). A link edge runs from an object to the folder
that defines a symbol it references.

Rules (each report names the file and the rule):
- Folders are ranked (cmake/folderranks.txt, lowest first), with lib/platform below them
  and lib/mfcrout and app above: no file includes a file of a higher folder (a services.h
  of a higher folder too), and framework/ includes no other folder.
- No object references a symbol defined in a higher folder without reaching a header of
  that folder (a bare local declaration of a higher folder's function).
- The folders form no cycle, counting every include and link edge.
- No file of lib/cpprout reaches a Qt header, directly or through other headers, and none
  outside graphics/ a GL header; no object of lib/cpprout outside graphics/ calls a GL
  function itself.
- A kernel file asks no question and shows no warning box: an object of lib/cpprout outside
  framework/ that defines no member of a command class (Cmd<Keyword>), by its symbols, and
  is no page file or handler of a command without an object (named below), references none
  of the asking message helpers. No kernel file outside commands/, and no header outside
  framework/ and commands/, includes a dialog, control or message-box header.
- A folder's header for the folders above it is named services.h, never
  <something>services.h; every folder has a rank; every source file is compiled.

Upward edges that the code still has are listed in a baseline file: an edge that is not
listed fails the check, and so does a listed edge that no longer exists, so the list can
only shrink.
"""

import argparse
import collections
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

# Page logic files: the objects behind the pages of the property sheets fill and read their
# controls and ask as the command objects do; they count as command files for the rules of
# kernel files.
PAGE_FILES = {
    "subdivision/divisionpages.cpp",
    "subdivision/divisionpattern.cpp",
    "subdivision/divisionrefpoints.cpp",
    "subdivision/divisionsubdiv.cpp",
    "vdafs/pageelements.cpp",
    "vdafs/pagefile.cpp",
    "vdafs/pagenodes.cpp",
    "vdafs/pageplot.cpp",
    "vdafs/pageselect.cpp",
    "vdafs/pagestructure.cpp",
}
# Handlers of commands that have no dialog and no command object: they ask as command
# objects do.
HANDLER_FILES = {"commands/loesche.cpp"}
# Message helpers that show a box or ask (framework/messages.h).
ASKING = {"askid", "asktext", "warntext", "warnid", "warnbox", "confirmed", "confirmedtext"}
DIALOG_HEADERS = {"lib/platform/dialogs.h", "lib/platform/boxes.h", "lib/cpprout/framework/dlghelpers.h"}
# Folders whose files may ask and reach dialog headers: the shell, and (dialog headers
# only) the command table on top.
SHELL = "cpprout/framework"
TOP = "cpprout/commands"
GL_PATH = re.compile(r"/(GL|GLES[0-9]*|EGL|KHR)/")
QT_PATH = re.compile(r"/qt[56]/|/Qt[A-Z][A-Za-z]*/")
GL_SYMBOL = re.compile(r"^(gl|glu|egl)[A-Z][A-Za-z0-9_]*$")
CMD_MEMBER = re.compile(r"^(?:[A-Za-z_][A-Za-z0-9_]*::)*Cmd[A-Z][A-Za-z0-9_]*::")


class Layers:
    """Folders of the source tree and their ranks: lib/platform, the ranked folders of
    lib/cpprout, lib/mfcrout, app."""

    def __init__(self, source, build, ranks):
        self.source = os.path.normpath(source)
        self.build = os.path.normpath(build)
        self.ranked = ["platform"] + ["cpprout/" + r for r in ranks] + ["mfcrout", "app"]
        self.rank = {name: i for i, name in enumerate(self.ranked)}

    def rel(self, path):
        """Path below the source tree, or the path itself for a file outside it."""
        if path.startswith(self.source + os.sep):
            return path[len(self.source) + 1:]
        return path

    def layer(self, path):
        """The folder a project file belongs to ("cpprout/model", "platform", ...), or None
        for files of no layer (system headers, generated files, include/, tests)."""
        if path.startswith(self.build + os.sep) or not path.startswith(self.source + os.sep):
            return None
        parts = self.rel(path).split(os.sep)
        if parts[0] == "lib" and len(parts) > 2 and parts[1] == "cpprout":
            return "cpprout/" + parts[2] if len(parts) > 3 else None
        if parts[0] == "lib" and len(parts) > 2 and parts[1] in ("platform", "mfcrout"):
            return parts[1]
        if parts[0] == "app" and len(parts) > 1:
            return "app"
        return None

    def system_kind(self, path):
        """"GL" or "Qt" for a header of those libraries, else None."""
        if self.layer(path) is not None or path.startswith(self.source + os.sep):
            return None
        if QT_PATH.search(path):
            return "Qt"
        if GL_PATH.search(path):
            return "GL"
        return None


def folder(layer):
    """A layer as the reports name it: "model/", "lib/platform/", "app/"."""
    if layer.startswith("cpprout/"):
        return layer[len("cpprout/"):] + "/"
    return "app/" if layer == "app" else "lib/%s/" % layer


class Entry:
    """One compile command: source, object and the arguments."""

    def __init__(self, item):
        self.directory = item["directory"]
        self.item = item
        self._args = item.get("arguments")
        self.file = item["file"]
        self.source = os.path.normpath(os.path.join(self.directory, item["file"]))
        # The object without splitting the whole command, when its name needs no quotes.
        m = None if self._args else re.search(r"(?:^|\s)-o\s+([^\s'\"\\]+)(?:\s|$)", item["command"])
        obj = m.group(1) if m else self.args[self.args.index("-o") + 1]
        self.obj = os.path.normpath(os.path.join(self.directory, obj))

    @property
    def args(self):
        if self._args is None:
            self._args = shlex.split(self.item["command"])
        return self._args

    def preprocess_args(self, input_file=None, language=None):
        """The compile command turned into a preprocessor run that prints the include tree."""
        args, skip = [], False
        for i, a in enumerate(self.args):
            if skip:
                skip = False
                continue
            if a == "-o":
                skip = True
                continue
            if a == "-c" or (a == self.file and i > 0):
                continue
            args.append(a)
        if language:
            args += ["-x", language]
        return args + ["-E", "-H", "-o", os.devnull, input_file or self.file]


class Tree:
    """The include tree of one translation unit: nodes (path, parent node) in the order the
    compiler opened them; node 0 is the root."""

    def __init__(self, root, lines, directory):
        self.root = root
        self.paths = [root]
        self.parents = [-1]
        stack = [0]
        for line in lines:
            m = re.match(r"^(\.+) (.+)$", line.rstrip("\n"))
            if not m:
                continue
            depth = len(m.group(1))
            path = os.path.normpath(os.path.join(directory, m.group(2)))
            del stack[depth:]
            parent = stack[-1] if stack else 0
            self.paths.append(path)
            self.parents.append(parent)
            stack.append(len(self.paths) - 1)

    def edges(self):
        return [(self.paths[p], self.paths[i]) for i, p in enumerate(self.parents) if p >= 0]

    def chain(self, node):
        """Paths from the root down to node."""
        out = []
        while node >= 0:
            out.append(self.paths[node])
            node = self.parents[node]
        return out[::-1]


def run_tree(entry, input_file=None):
    """The -H output of a preprocessor run of entry's compile command."""
    args = entry.preprocess_args(input_file, "c++" if input_file else None)
    r = subprocess.run(args, cwd=entry.directory, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       text=True, errors="replace")
    if r.returncode != 0:
        raise RuntimeError("preprocessing %s failed:\n%s" % (input_file or entry.source, r.stderr))
    return r.stderr.splitlines()


def read_tree(entry):
    """The include tree kept beside the object, or a fresh one when it is missing or older
    than the object."""
    kept = entry.obj + ".includes"
    try:
        if os.path.getmtime(kept) >= os.path.getmtime(entry.obj):
            with open(kept, encoding="utf-8", errors="replace") as f:
                return Tree(entry.source, f.readlines(), entry.directory)
    except OSError:
        pass
    return Tree(entry.source, run_tree(entry), entry.directory)


def header_tree(entry, header, cache_dir):
    """The include tree of a header preprocessed on its own with entry's flags; kept in
    cache_dir until one of the files it opened changes."""
    key = hashlib.sha1(("\0".join(entry.preprocess_args(header, "c++"))).encode()).hexdigest()
    cached = os.path.join(cache_dir, key + ".json")
    try:
        with open(cached, encoding="utf-8") as f:
            kept = json.load(f)
        if all(os.path.getmtime(p) == t for p, t in kept["opened"]):
            return Tree(header, kept["lines"], entry.directory)
    except (OSError, ValueError, KeyError):
        pass
    lines = run_tree(entry, header)
    tree = Tree(header, lines, entry.directory)
    try:
        os.makedirs(cache_dir, exist_ok=True)
        opened = sorted(set(tree.paths))
        with open(cached + ".tmp", "w", encoding="utf-8") as f:
            json.dump({"lines": lines, "opened": [[p, os.path.getmtime(p)] for p in opened]}, f)
        os.replace(cached + ".tmp", cached)
    except OSError:
        pass
    return tree


def read_symbols(objects, cache_dir=None):
    """Per object: its strong definitions and its undefined references (demangled). The
    symbols of an object are kept in cache_dir and read again only when the object changed."""
    defined = {o: set() for o in objects}
    undefined = {o: set() for o in objects}
    line_re = re.compile(r"^(.*?):(?:[0-9a-fA-F]+)?\s+([A-Za-z?-])\s+(.*)$")
    kept_path = os.path.join(cache_dir, "symbols.json") if cache_dir else None
    kept = {}
    if kept_path:
        try:
            with open(kept_path, encoding="utf-8") as f:
                kept = json.load(f)
        except (OSError, ValueError):
            kept = {}

    def stamp(o):
        st = os.stat(o)
        return [st.st_mtime_ns, st.st_size]

    fresh = []
    for o in objects:
        k = kept.get(o)
        if k and k[0] == stamp(o):
            defined[o], undefined[o] = set(k[1]), set(k[2])
        else:
            fresh.append(o)

    def batch(chunk):
        r = subprocess.run(["nm", "-A", "-C"] + chunk, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           text=True, errors="replace")
        if r.returncode != 0:
            raise RuntimeError("nm failed: " + r.stderr)
        return r.stdout

    chunks = [fresh[i:i + 16] for i in range(0, len(fresh), 16)]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        for out in pool.map(batch, chunks):
            for line in out.splitlines():
                m = line_re.match(line)
                if not m or m.group(1) not in defined:
                    continue
                kind, name = m.group(2), m.group(3)
                if kind == "U":
                    undefined[m.group(1)].add(name)
                elif kind in "TDBRG":
                    defined[m.group(1)].add(name)
    if kept_path and fresh:
        try:
            os.makedirs(cache_dir, exist_ok=True)
            out = {o: [stamp(o), sorted(defined[o]), sorted(undefined[o])] for o in objects}
            with open(kept_path + ".tmp", "w", encoding="utf-8") as f:
                json.dump(out, f)
            os.replace(kept_path + ".tmp", kept_path)
        except OSError:
            pass
    return defined, undefined


def load_entries(layers, build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        items = json.load(f)
    return [e for e in map(Entry, items) if layers.layer(e.source) is not None]


def gather(source, build, ranks, jobs=8):
    """Everything the rules read: the layers, the compile entries, the trees of lib/cpprout
    and lib/platform (and of headers preprocessed on their own) and the include edges."""
    layers = Layers(source, build, ranks)
    entries = load_entries(layers, build)
    treed = [e for e in entries if layers.layer(e.source) == "platform" or layers.layer(e.source).startswith("cpprout/")]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        trees = dict(zip([e.source for e in treed], pool.map(read_tree, treed)))

    # Headers whose includes may have been lost in every tree (see the top).
    before = {}
    recorded = collections.defaultdict(set)
    user = {}
    for e in treed:
        t = trees[e.source]
        opened = set()
        for i, path in enumerate(t.paths):
            if i > 0 and layers.layer(path) in layers.rank:
                user.setdefault(path, e)
                if path in before:
                    before[path] &= opened
                else:
                    before[path] = set(opened)
            opened.add(path)
        for a, b in t.edges():
            recorded[a].add(b)

    def matters(header, other):
        lh, lo = layers.layer(header), layers.layer(other)
        if lo is not None:
            return lo != lh or (layers.rel(other) in DIALOG_HEADERS and lh not in (SHELL, TOP))
        kind = layers.system_kind(other)
        return kind is not None and lh != "platform"

    alone = sorted(h for h, prior in before.items()
                   if layers.layer(h) in ("platform",) or layers.layer(h).startswith("cpprout/")
                   if any(matters(h, o) for o in prior - recorded[h]))
    cache_dir = os.path.join(build, "checklayers")
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        header_trees = list(pool.map(lambda h: header_tree(user[h], h, cache_dir), alone))

    edges = set()
    for t in list(trees.values()) + header_trees:
        edges.update(t.edges())
    return layers, entries, trees, header_trees, edges


def include_pairs(source, build, ranks=None):
    """The (file, included file) pairs of lib/cpprout and lib/platform as the compiler saw
    them (a file and a header it includes directly), for the folder graph: project files
    relative to lib/ ("cpprout/model/geometry.cpp"), other headers by their full path. The
    build folder must hold a build of the tree (its objects' include trees)."""
    source, build = os.path.abspath(source), os.path.abspath(build)
    if ranks is None:
        ranks = read_ranks(os.path.join(source, "cmake", "folderranks.txt"))
    layers, _, _, _, edges = gather(source, build, ranks)
    lib = os.path.join(layers.source, "lib")

    def name(path):
        return os.path.relpath(path, lib).replace(os.sep, "/") if layers.layer(path) is not None else path

    return sorted({(name(a), name(b)) for a, b in edges if layers.layer(a) is not None})


def read_ranks(path):
    with open(path, encoding="utf-8") as f:
        return [w for line in f for w in line.split("#")[0].split()]


BASELINE_HEAD = """# Upward edges among the folders that the code still has, one a line, written by
#   cmake/checklayers.py --source . --build build --baseline cmake/layerbaseline.txt --write-baseline
# The layering check fails on an upward edge not listed here and on a listed one that is gone.
"""


def read_baseline(path):
    if not path or not os.path.exists(path):
        return set()
    with open(path, encoding="utf-8") as f:
        return {line.strip() for line in f if line.strip() and not line.startswith("#")}


def strongly_connected(nodes, succ):
    """Tarjan's components of the graph, each a sorted list."""
    index, low, onstack, stack, out = {}, {}, set(), [], []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        onstack.add(v)
        for w in sorted(succ.get(v, ())):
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
            out.append(sorted(comp))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


def check(source, build, ranks, baseline):
    layers, entries, trees, header_trees, edges = gather(source, build, ranks)
    rel = layers.rel
    bad = []
    seen_baseline = set()
    listable = set()  # the upward edges a baseline may list

    def upward(lfrom, lto):
        return lfrom in layers.rank and lto in layers.rank and layers.rank[lto] > layers.rank[lfrom]

    new_upward = set()

    def report(text, entry, pair):
        listable.add(entry)
        if entry in baseline:
            seen_baseline.add(entry)
        else:
            new_upward.add(pair)
            bad.append(text)

    # Names and ranks of the folders; every source file compiled.
    cpprout = os.path.join(layers.source, "lib", "cpprout")
    compiled = {e.source for e in entries}
    for dirpath, dirnames, filenames in os.walk(os.path.join(layers.source, "lib")):
        dirnames.sort()
        for name in sorted(filenames):
            path = os.path.join(dirpath, name)
            lay = layers.layer(path)
            if path.startswith(cpprout + os.sep):
                sub = rel(path).split(os.sep)
                if len(sub) > 3 and "cpprout/" + sub[2] not in layers.rank:
                    bad.append("%s: folder %s has no rank in cmake/folderranks.txt" % (rel(path), sub[2]))
                    continue
                if name.endswith("services.h") and name != "services.h":
                    bad.append("%s: a folder's services header is named services.h" % rel(path))
            if lay in ("platform",) or (lay or "").startswith("cpprout/"):
                if name.endswith(".cpp") and path not in compiled:
                    bad.append("%s: not compiled (no entry in compile_commands.json): the check cannot see it"
                               % rel(path))

    # Include edges.
    folder_edges = collections.defaultdict(set)
    for a, b in sorted(edges):
        la, lb = layers.layer(a), layers.layer(b)
        if la is None or lb is None or la == lb:
            continue
        folder_edges[la].add(lb)
        if la == SHELL and lb.startswith("cpprout/"):
            report("%s: framework/ includes no other folder: %s" % (rel(a), rel(b)),
                   "include %s -> %s" % (rel(a), rel(b)), (la, lb))
        elif upward(la, lb):
            report("%s: %s includes the higher folder %s: %s" % (rel(a), folder(la), folder(lb), rel(b)),
                   "include %s -> %s" % (rel(a), rel(b)), (la, lb))
        # Sources are judged with their symbols below.
        if rel(b) in DIALOG_HEADERS and la.startswith("cpprout/") and la not in (SHELL, TOP) \
                and not a.endswith(".cpp"):
            bad.append("%s: dialog header in a header outside framework/ and commands/: %s" % (rel(a), rel(b)))

    # GL and Qt headers: reported against the last file on the way that may not reach them.
    def allowed(lay, kind):
        if lay in ("platform", "mfcrout", "app"):
            return True
        return kind == "GL" and lay == "cpprout/graphics"

    reached = set()
    for t in list(trees.values()) + header_trees:
        for node, path in enumerate(t.paths):
            kind = layers.system_kind(path)
            if kind is None:
                continue
            chain = t.chain(node)
            users = [(i, p) for i, p in enumerate(chain) if layers.layer(p) is not None]
            offenders = [(i, p) for i, p in users if not allowed(layers.layer(p), kind)]
            if not offenders:
                continue
            i, p = offenders[-1]
            via = chain[i + 1]
            key = (p, via, kind)
            if key in reached:
                continue
            reached.add(key)
            if via == path:
                bad.append("%s: %s header outside %s: %s" % (rel(p), kind, "lib/platform and lib/mfcrout" if kind == "Qt"
                                                              else "graphics/, lib/platform and lib/mfcrout", path))
            else:
                bad.append("%s: reaches the %s header %s through %s" % (rel(p), kind, path, rel(via)))

    # Symbols.
    missing = [e for e in entries if not os.path.exists(e.obj)]
    for e in missing:
        bad.append("%s: no object %s (build before checking)" % (rel(e.source), e.obj))
    present = [e for e in entries if os.path.exists(e.obj)]
    defined, undefined = read_symbols([e.obj for e in present], os.path.join(layers.build, "checklayers"))
    definers = collections.defaultdict(set)
    for e in present:
        for name in defined[e.obj]:
            definers[name].add(layers.layer(e.source))
    for e in present:
        lay = layers.layer(e.source)
        if lay != "platform" and not lay.startswith("cpprout/"):
            continue
        tree = trees.get(e.source)
        reach = {layers.layer(p) for p in tree.paths} if tree else set()
        short = rel(e.source)
        for name in sorted(undefined[e.obj]):
            for target in sorted(definers.get(name, ())):
                if target == lay or target in reach:
                    continue
                folder_edges[lay].add(target)
                if upward(lay, target):
                    report("%s: calls %s of the higher folder %s without its header (a bare declaration)"
                           % (short, name, folder(target)),
                           "call %s -> %s %s" % (short, folder(target), name), (lay, target))
            if lay.startswith("cpprout/") and lay != "cpprout/graphics" and GL_SYMBOL.match(name) \
                    and name not in definers:
                bad.append("%s: calls the GL function %s outside graphics/" % (short, name))
        if not lay.startswith("cpprout/") or lay == SHELL:
            continue
        command = any(CMD_MEMBER.match(n) for n in defined[e.obj])
        page = short[len("lib/cpprout/"):] in PAGE_FILES | HANDLER_FILES
        if command or page:
            continue
        asks = sorted(n for n in undefined[e.obj] if n.split("(")[0] in ASKING)
        if asks:
            bad.append("%s: question or warning box in a kernel file: %s" % (short, ", ".join(asks)))
        if lay != TOP and tree is not None:
            for i, p in enumerate(tree.paths):
                if tree.parents[i] == 0 and rel(p) in DIALOG_HEADERS:
                    bad.append("%s: dialog header in a kernel file: %s" % (short, rel(p)))

    # Cycles among the folders. With the ranks every cycle has an upward edge; one is
    # passed over while every upward edge in it is a listed one.
    nodes = set(folder_edges) | {b for s in folder_edges.values() for b in s}
    for comp in strongly_connected(nodes, folder_edges):
        if len(comp) < 2:
            continue
        names = " -> ".join(folder(c) for c in sorted(comp, key=lambda c: layers.rank.get(c, -1)))
        inside = [(a, b) for a in comp for b in folder_edges.get(a, ()) if b in comp]
        known = all(c in layers.rank for c in comp) and not any(pair in new_upward for pair in inside)
        if not known:
            bad.append("cycle among the folders: " + names)

    for entry in sorted(baseline - seen_baseline):
        bad.append("baseline entry no longer exists (remove it from the baseline): %s" % entry)
    return bad, listable


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--source", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--ranks", help="rank list (default <source>/cmake/folderranks.txt)")
    ap.add_argument("--baseline", help="upward edges that still exist")
    ap.add_argument("--pairs", action="store_true", help="print the (file, included file) pairs and stop")
    ap.add_argument("--write-baseline", action="store_true",
                    help="write the upward edges the code has now into the baseline file")
    args = ap.parse_args()
    source, build = os.path.abspath(args.source), os.path.abspath(args.build)
    ranks = read_ranks(args.ranks or os.path.join(source, "cmake", "folderranks.txt"))
    if args.pairs:
        for a, b in include_pairs(source, build, ranks):
            print("%s\t%s" % (a, b))
        return 0
    try:
        bad, listable = check(source, build, ranks, read_baseline(args.baseline))
    except RuntimeError as err:
        print("checklayers: %s" % err, file=sys.stderr)
        return 2
    if args.write_baseline:
        if not args.baseline:
            print("checklayers: --write-baseline needs --baseline", file=sys.stderr)
            return 2
        with open(args.baseline, "w", encoding="utf-8") as f:
            f.write(BASELINE_HEAD + "".join(e + "\n" for e in sorted(listable)))
        return 0
    if bad:
        print("Layering rules broken:\n" + "\n".join(bad), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
