#!/usr/bin/env python3
"""The functions of the program's sources that are longer than a reader can hold.

    functionlengths.py [--limit N] [--list] <tree>

Reads every .cpp, .h and .c file below <tree>/lib and <tree>/app and finds the function
definitions whose whole text (from the line that starts the declaration to the closing brace)
is longer than the limit (150 lines by default). Prints them, longest first, as
"<lines> <file>:<line> <function>", and exits 1 when there is one (0 otherwise). With --list
every definition of 40 lines or more is printed and the status is 0.

A definition is a brace block that follows the closing parenthesis of a parameter list (with
const, noexcept, override, a trailing return type or a constructor's initialisers between)
at namespace or class scope, operators included (operator==, operator=, operator+=,
operator(), conversions); the blocks inside it (lambdas, local classes) belong to it. A
lambda at namespace or class scope (a variable's value, a member's default, an argument of
an initialiser) is a definition too, from the line that starts its declaration to its
closing brace, named "<what it initialises> (lambda)".
Comments, strings and character literals are skipped, and so are preprocessor lines.
"""

import argparse
import os
import re
import sys

KEYWORDS_BEFORE_PAREN = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype",
                         "alignof", "static_assert", "requires", "noexcept", "throw"}


def tokens(text):
    """(kind, value, line) of the text: kinds "word", "punct"; comments, strings, character
    literals and preprocessor lines skipped."""
    i, n, line = 0, len(text), 1
    at_line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
            at_line_start = True
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if at_line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    line += 1
                    i += 2
                    continue
                i += 1
            continue
        at_line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
            continue
        m = re.match(r'R"([^(\s]*)\(', text[i:i + 20])
        if m:
            close = ")" + m.group(1) + '"'
            end = text.find(close, i + len(m.group(0)))
            end = n if end < 0 else end + len(close)
            line += text.count("\n", i, end)
            i = end
            yield ("word", "string", line)
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            line += text.count("\n", i, j)
            i = j + 1
            yield ("word", "string", line)
            continue
        m = re.match(r"[A-Za-z_][A-Za-z0-9_]*|[0-9][0-9A-Za-z_.']*", text[i:i + 200])
        if m:
            yield ("word", m.group(0), line)
            i += len(m.group(0))
            continue
        if text.startswith("::", i) or text.startswith("->", i):
            yield ("punct", text[i:i + 2], line)
            i += 2
            continue
        yield ("punct", c, line)
        i += 1


def closing(toks, k, pair="{}"):
    """Index just past the bracket that closes the one at toks[k] (pair: the opening and the
    closing bracket)."""
    depth, m = 1, k + 1
    while m < len(toks) and depth > 0:
        depth += (toks[m][1] == pair[0]) - (toks[m][1] == pair[1])
        m += 1
    return m


def lambda_body(toks, k):
    """When toks[k] is the "[" that introduces a lambda (after "=", "(", ",", "{", "return",
    "?" or ":", and no attribute), the index of the brace that opens its body, else None."""
    if k == 0 or toks[k - 1][1] not in ("=", "(", ",", "{", "return", "?", ":") or \
            (k + 1 < len(toks) and toks[k + 1][1] == "["):
        return None
    m = closing(toks, k, "[]")  # the captures
    if m < len(toks) and toks[m][1] == "(":  # the parameters
        m = closing(toks, m, "()")
    # Specifiers and a trailing return type up to the body.
    while m < len(toks) and toks[m][1] not in ("{", ";", "}", "(", ")", "=", "["):
        m += 1
    return m if m < len(toks) and toks[m][1] == "{" else None


def function_name(toks, head_start, opener):
    """The name of the function whose parameter list opens at toks[opener], with its
    qualifiers: an operator with its symbol (operator==, operator(), operator bool), and the
    index of its first token."""
    first = opener - 1
    for i in range(head_start, opener):
        if toks[i][1] == "operator":
            first = i
            break
    if first >= head_start and toks[first][1] == "operator":
        name = "operator"
        for t in toks[first + 1:opener]:
            name += (" " if kind_word(t[1]) and kind_word(name[-1]) else "") + t[1]
    else:
        name = toks[first][1] if first >= head_start else ""
    qual = []
    j = first
    while j - 2 >= head_start and toks[j - 1][1] == "::":
        qual.insert(0, toks[j - 2][1])
        j -= 2
    return "::".join(qual + [name]), first


def declared_name(toks, head_start, k):
    """The name a declaration up to toks[k] declares: the word before its first "=" (outside
    parentheses), else before its first "("."""
    depth, call = 0, None
    for i in range(head_start + 1, k):
        v = toks[i][1]
        if v == "=" and depth == 0:
            return toks[i - 1][1]
        if v == "(":
            if depth == 0 and call is None:
                call = toks[i - 1][1]
            depth += 1
        elif v == ")":
            depth -= 1
    return call or toks[head_start][1]


def definitions(text):
    """(first line, last line, name) of every function definition at namespace or class
    scope, and of every lambda there (a variable's value, a member's default, an argument):
    a lambda is named after what it initialises, "<name> (lambda)"."""
    toks = list(tokens(text))
    out = []
    # The scopes: for each open brace, whether it is a function body (or inside one).
    scopes = []
    paren = 0
    last_close = None  # index of the token ')' that closed a top-level parameter list
    head_start = None  # index of the first token of the current declaration
    k = 0
    while k < len(toks):
        kind, val, line = toks[k]
        infunction = any(scopes)
        if not infunction and head_start is None and val not in (";", "}", "{"):
            head_start = k
        body = lambda_body(toks, k) if val == "[" and not infunction and head_start is not None else None
        if body is not None:
            m = closing(toks, body)
            end = toks[m - 1][2] if m - 1 < len(toks) else toks[-1][2]
            out.append((toks[head_start][2], end, declared_name(toks, head_start, k) + " (lambda)"))
            k = m
            last_close = None
            continue
        if val == "(":
            paren += 1
        elif val == ")":
            paren -= 1
            if paren == 0 and not infunction:
                last_close = k
        elif val == ";" and paren == 0 and not infunction:
            last_close = None
            head_start = None
        elif val == "{":
            is_body = False
            if not infunction and paren == 0 and last_close is not None and head_start is not None:
                between = [t[1] for t in toks[last_close + 1:k]]
                opener = None
                depth = 0
                for i in range(last_close, head_start - 1, -1):
                    v = toks[i][1]
                    if v == ")":
                        depth += 1
                    elif v == "(":
                        depth -= 1
                        if depth == 0:
                            opener = i
                            break
                full, first = function_name(toks, head_start, opener) if opener else ("", head_start)
                name = full.split("::")[-1]
                before = [t[1] for t in toks[head_start:max(head_start, first)]]
                head_words = set(before)
                if opener and opener > head_start and name not in KEYWORDS_BEFORE_PAREN and "=" not in before \
                        and not head_words & {"class", "struct", "namespace", "enum", "union"} - {name} \
                        and all(v in ("const", "noexcept", "override", "final", "mutable", "->", "::", "&", "&&", "*",
                                      "<", ">", ",", ":", "(", ")", "{", "}", "=", "default", "delete")
                                or kind_word(v) for v in between):
                    # Constructor initialisers and trailing return types are part of the head.
                    m = closing(toks, k)
                    end = toks[m - 1][2] if m - 1 < len(toks) else toks[-1][2]
                    out.append((toks[head_start][2], end, full))
                    k = m
                    last_close = None
                    head_start = None
                    continue
            scopes.append(infunction or is_body)
            last_close = None
            head_start = None
        elif val == "}":
            if scopes:
                scopes.pop()
            last_close = None
            head_start = None
        k += 1
    return out


def kind_word(v):
    return re.match(r"^[A-Za-z_0-9]", v) is not None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("tree")
    ap.add_argument("--limit", type=int, default=150)
    ap.add_argument("--list", action="store_true")
    args = ap.parse_args()
    found = []
    for top in ("lib", "app"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(args.tree, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith((".cpp", ".h", ".c")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for start, end, fname in definitions(text):
                    found.append((end - start + 1, os.path.relpath(path, args.tree), start, fname))
    found.sort(key=lambda r: (-r[0], r[1], r[2]))
    shown = [r for r in found if r[0] >= (40 if args.list else args.limit + 1)]
    for lines, path, start, fname in shown:
        print("%d %s:%d %s" % (lines, path, start, fname))
    if args.list:
        return 0
    return 1 if shown else 0


if __name__ == "__main__":
    sys.exit(main())
