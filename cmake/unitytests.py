#!/usr/bin/env python3
"""Writes one compile unit for a few test files of a folder:

    unitytests.py <tests folder> <output file> <test file relative to tests/>...

Most of a test file's compile is the headers and templates it shares with its neighbours,
so a few of them compiled together cost little more than one. Each test file keeps its own
names: its text is included inside an anonymous namespace inside a namespace of its own,
so that two files of a folder may both have a `Mesh`, a `kPlate` or an `enum Page`, and its
tests stay local to the program as its helpers are.
The headers they include are included first, once, outside those namespaces; an include
of a header beside the test file is named by its path below tests/. The unit names the
files by paths relative to tests/, found through the include path, so that it is the same
in every clone of the tree and a compile cache serves it to a clone at another path.

A test file may include headers only in
its opening lines at file scope (an #include inside a function or a namespace would be
taken out of it); the script refuses one that does not.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def includes(tests, rel):
    """The include lines of a test file, as they are to stand in the unit."""
    folder = os.path.dirname(rel)
    out = []
    depth = 0
    with open(os.path.join(tests, rel), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                if depth or line[0].isspace():
                    sys.exit("%s:%d: an #include inside a block; the unity build takes includes at "
                             "file scope only" % (rel, number))
                kind, name = m.groups()
                if kind == '"' and os.path.exists(os.path.join(tests, folder, name)):
                    name = folder + "/" + name
                out.append(('#include "%s"' if kind == '"' else "#include <%s>") % name)
            elif line.lstrip().startswith("#"):
                continue
            else:
                depth += line.count("{") - line.count("}")
    return out


def main():
    tests, output, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    text = ["// Written by the build (cmake/unitytests.py) from " + ", ".join(files) + "."]
    seen = set()
    for rel in files:
        for line in includes(tests, rel):
            if line not in seen:
                seen.add(line)
                text.append(line)
    for rel in files:
        space = "unit_" + re.sub(r"\W", "_", os.path.splitext(rel)[0])
        text += ["namespace %s {" % space, "namespace {", '#include "%s"' % rel, "}  // namespace",
                 "}  // namespace %s" % space]
    text = "\n".join(text) + "\n"
    os.makedirs(os.path.dirname(output), exist_ok=True)
    with open(output + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main()
