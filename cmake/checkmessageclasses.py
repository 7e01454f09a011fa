#!/usr/bin/env python3
"""The classes of the message texts against the helpers that show them.

    checkmessageclasses.py --source <tree>

A text of the string table (resources/strings/strings.txt) is classed once, beside it: a
line "#class failure" or "#class hint" right before the text. A failure is a message of a
command that did not do all it was asked (a headless run prints it on standard error and
ends with exit status 1); a hint a remark of a command that did its work (standard error
only). msgid, msgidf and warnid send a text where its class says; the helpers that name
the class themselves must get a text of that class:
- refuse and reportfailure: a text classed failure;
- hint and reporthint: a text classed hint.
Ids are read as literals or as named integer constants of the file (constexpr int32_t
kName = 12345). Checked too: every "#class" line names a class and stands right before a
text. Exit status 1, with a line for each fault, on any fault.
"""

import argparse
import os
import re
import sys

CLASSES = ("failure", "hint")
HELPERS = {"refuse": "failure", "reportfailure": "failure", "hint": "hint", "reporthint": "hint"}
CALL = re.compile(r"(?<![\w.>:])(refuse|reportfailure|hint|reporthint)\(\s*([A-Za-z_]\w*|\d+)\s*[,)]")
CONSTANT = re.compile(r"constexpr\s+int32_t\s+(k\w+)\s*=\s*(\d+)\s*;")
# Ids carried to refuse in a value: a "refusal" member set to the id, or a status made by a
# function "refused" of the id.
CARRIERS = [re.compile(r"\brefusal\s*=\s*(\d+)\s*;"), re.compile(r"\brefused\(\s*(\d+)\s*[,)]")]
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"', re.S)


def read_classes(path, faults):
    """Class by id ("plain" for a text without one); faults of the "#class" lines noted."""
    classes = {}
    pending = None  # (class, line number) of a "#class" line waiting for its text
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n").rstrip("\r")
            if line.startswith("#class"):
                word = line[len("#class"):].strip()
                if line != "#class " + word or word not in CLASSES:
                    faults.append("%s:%d: \"%s\" names no class (failure or hint)" % (path, number, line))
                if pending:
                    faults.append("%s:%d: \"#class\" stands before no text" % (path, pending[1]))
                pending = (word, number)
                continue
            fields = line.split("\t")
            if line.startswith("#") or len(fields) < 2 or not fields[0].isdigit():
                if pending:
                    faults.append("%s:%d: \"#class\" stands before no text" % (path, pending[1]))
                    pending = None
                continue
            classes[int(fields[0])] = pending[0] if pending else "plain"
            pending = None
    if pending:
        faults.append("%s:%d: \"#class\" stands before no text" % (path, pending[1]))
    return classes


def blank(m):
    t = m.group(0)
    return t if t.startswith('"') else re.sub(r"[^\n]", " ", t)


def check_sources(root, classes, faults):
    for top in ("lib", "app"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = COMMENT.sub(blank, f.read())
                constants = {k: int(v) for k, v in CONSTANT.findall(text)}
                calls = [(m.start(), m.group(1), m.group(2)) for m in CALL.finditer(text)]
                calls += [(m.start(), "refuse", m.group(1)) for c in CARRIERS for m in c.finditer(text)]
                for start, helper, word in calls:
                    if word.isdigit():
                        ident = int(word)
                    elif word in constants:
                        ident = constants[word]
                    else:
                        continue
                    if ident < 60000:  # not a string-table id (a local helper of the same name)
                        continue
                    want = HELPERS[helper]
                    have = classes.get(ident)
                    if have != want:
                        line = text.count("\n", 0, start) + 1
                        faults.append("%s:%d: %s(%d): the text is classed %s, not %s (a \"#class %s\" line "
                                      "before it in resources/strings/strings.txt)"
                                      % (os.path.relpath(path, root), line, helper, ident,
                                         have or "nowhere (no such id)", want, want))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--stamp")
    args = parser.parse_args()
    faults = []
    classes = read_classes(os.path.join(args.source, "resources", "strings", "strings.txt"), faults)
    check_sources(args.source, classes, faults)
    for f in faults:
        print(f)
    if faults:
        return 1
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("%d classed\n" % sum(1 for c in classes.values() if c != "plain"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
