#!/usr/bin/env python3
"""Reals reach journal lines only as numbers.

    checkjournalreals.py --source <tree> [--stamp <file>]

A journal line is built by JournalFields (lib/cpprout/framework/journal.h), which takes a real
as a float or a double and writes the shortest text that reads back as it: a real written
with fixed decimals ("%f", 1e-7 as 0.000000) or a precision replays as another value. The
program's sources (lib/ and app/) are read as whole statements - comments dropped, a
statement running over as many lines as it takes, adjacent string literals joined - and a
statement fails the check when
- a format string in it is shaped like journal fields (a group tag "_2 " or an action "$s ",
  "$%c") and converts anything at all ("%d", "%s", "%f"): lines are built by JournalFields
  alone, never by a printf format;
- it builds journal fields (JournalFields, writejournalline, a fields' list, word or name)
  and formats a real in the same statement: a real conversion of a format, to_chars with a
  format or a precision, a stream's setprecision, fixed or scientific, to_string, or the
  list formatters that choose decimals (formatfloats, appendfloats, fieldtext).
Exit status 1, naming each file and statement, on any such statement.
"""

import argparse
import os
import re
import sys

SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
CONVERSION = re.compile(r"%[-+ #0]*[0-9*]*(?:\.[0-9*]*)?(?:hh|h|ll|l|L|z|j|t)?[diouxXfFeEgGaAcsp]")
REAL = re.compile(r"%[-+ #0]*[0-9*]*(?:\.[0-9*]*)?[lL]?[fFeEgGaA]")
PIECE = re.compile(r"_[1-9](?: |%|\\n|$)|\$(?:%c|[A-Za-z](?: |$))")
BUILDS = re.compile(r"\bJournalFields\b|\bwritejournalline\s*\(|\.(?:list|word|wordpieces|name)\s*\(")
FORMATS = re.compile(
    r"\bsetprecision\b|\bstd::fixed\b|\bstd::scientific\b|\bto_string\s*\(|\bformatfloats\s*\(|"
    r"\bappendfloats\s*\(|\bfieldtext\s*\(|\bto_chars\s*\([^;]*(?:chars_format|,[^,;()]*,[^,;()]*,[^,;()]*,)")


def statements(text):
    """The statements of a source: (line number, code with literals kept, the literals)."""
    out = []
    i, n, line = 0, len(text), 1
    code, literals, start, depth = [], [], 1, 0
    last_literal = None  # index in literals of a literal that the next one joins
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += text.count("\n", i, j)
            i = j
            continue
        if c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            code.append(text[i:j + 1])
            i = j + 1
            continue
        if c == '"' or (text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_"))):
            if c == "R":
                m = re.match(r'R"([^(]*)\(', text[i:])
                end = text.find(")" + m.group(1) + '"', i) if m else -1
                body = text[i + len(m.group(0)):end] if m and end >= 0 else ""
                j = (end + len(m.group(1)) + 2) if m and end >= 0 else n
            else:
                j = i + 1
                while j < n and text[j] != '"' and text[j] != "\n":
                    j += 2 if text[j] == "\\" else 1
                body = text[i + 1:j]
                j += 1
            line += text.count("\n", i, j)
            if last_literal is not None:
                literals[last_literal] += body
            else:
                literals.append(body)
                last_literal = len(literals) - 1
            if not code:
                start = line - text.count("\n", i, j)
            code.append('""')
            i = j
            continue
        if not c.isspace():
            last_literal = None
        if c == "\n":
            line += 1
        if c == "(":
            depth += 1
        elif c == ")":
            depth = max(0, depth - 1)
        if c in ";{}" and depth == 0:
            code.append(c)
            out.append((start, "".join(code), literals))
            code, literals, last_literal = [], [], None
            i += 1
            continue
        if not code and c.isspace():
            i += 1
            continue
        if not code:
            start = line
        code.append(c)
        i += 1
    if code or literals:
        out.append((start, "".join(code), literals))
    return out


def check(path, shown):
    faults = []
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for number, code, literals in statements(text):
        shaped = [l for l in literals if PIECE.search(l) and CONVERSION.search(l)]
        for l in shaped:
            faults.append(f'{shown}:{number}: a format shaped like journal fields: "{l}"')
        if BUILDS.search(code):
            real = [l for l in literals if REAL.search(l)]
            other = FORMATS.search(code)
            if real or other:
                what = f'"{real[0]}"' if real else other.group(0).strip()
                faults.append(f"{shown}:{number}: journal fields built with a real formatted by {what}")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--stamp")
    args = parser.parse_args()
    faults = []
    for top in ("lib", "app"):
        root = os.path.join(args.source, top)
        for folder, _, files in os.walk(root):
            for name in sorted(files):
                if name.endswith(SUFFIXES):
                    path = os.path.join(folder, name)
                    faults += check(path, os.path.relpath(path, args.source))
    if faults:
        print("Reals formatted into journal lines (put them into JournalFields as numbers, which writes "
              "the shortest text that reads back):")
        for fault in sorted(set(faults)):
            print("  " + fault)
        return 1
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
