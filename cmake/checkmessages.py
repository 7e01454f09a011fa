#!/usr/bin/env python3
"""Message texts against their call sites.

    checkmessages.py --source <tree> [--list]

Message texts are printf formats in the string table (resources/strings/strings.txt, an
English and maybe a German column). Every call of a message helper with a literal id
(an integer, a named integer constant of the file, or a choice of two of them) in lib/ and
app/ is checked against both texts of the id:
- a helper that formats (msgidf, and every function that passes its own arguments on to a
  formatting helper, found in the sources) gets arguments of the kind each conversion
  takes, in order: %d, %i, %u, %x, %c an int (or narrower), %ld, %zu a long, %f, %e, %g a
  double (or float), %s a C string, %p a pointer, a "*" width or precision an int. A direct
  call passes as many arguments as there are conversions; a wrapper that always passes its
  fixed arguments may leave trailing ones unused.
- a helper that shows a text as it stands (msgid, warnid, askid, confirmed and the
  functions that pass their id on to one of them) gets a text without conversions.
- the id is in the table, and the table gives no id two texts.
The kind of an argument is read from the text of the call: literals, casts, .c_str(),
sizes, and the declarations of the names it uses (in the file first, then anywhere in the
sources, where all of them agree). Call sites whose arguments cannot be typed so are
listed (--list), not judged. Exit status 1 on any mismatch.
"""

import argparse
import os
import re
import sys

SCALARS = [
    (r"(?:unsigned\s+)?(?:int|short|char)|u?int(?:8|16|32)_t|bool|unsigned", "i"),
    (r"(?:unsigned\s+)?long(?:\s+long)?(?:\s+int)?|u?int64_t|size_t|std::size_t|ptrdiff_t|std::ptrdiff_t|ssize_t", "l"),
    (r"float|double", "f"),
]
TYPE_WORDS = "|".join("(?:%s)" % t for t, _ in SCALARS)
# Helpers of the framework: how each takes its id and arguments.
SEEDS = {
    "msgid": ("plain", [0], None),
    "warnid": ("plain", [0], None),
    "askid": ("plain", [0], None),
    "confirmed": ("plain", [0], None),
    "loadtext": ("plain", [0], None),  # unless it is the format of a snprintf
    "msgidf": ("variadic", [0], None),
}
# Ids carried to a helper in a value: a refusal status (a "refusal" member set to the id,
# or made by a function "refused" of the id) is shown by refuse with its argument.
CARRIERS = [(re.compile(r"\brefusal\s*=\s*(\d+)\s*;"), "refuse"),
            (re.compile(r"\brefused\(\s*(\d+)\s*[,)]"), "refuse")]
CONVERSION = re.compile(r"%(?P<flags>[-+ #0']*)(?P<width>\*|\d+)?(?:\.(?P<prec>\*|\d*))?"
                        r"(?P<len>hh|h|ll|l|L|z|j|t)?(?P<conv>[diouxXeEfFgGaAcspn%])")


def conversions(text):
    """Argument kinds a printf format takes, in order."""
    kinds = []
    for m in CONVERSION.finditer(text):
        conv = m.group("conv")
        if conv == "%":
            continue
        if m.group("width") == "*":
            kinds.append("i")
        if m.group("prec") == "*":
            kinds.append("i")
        length = m.group("len") or ""
        if conv in "diouxXc":
            kinds.append("l" if length in ("l", "ll", "z", "j", "t") else "i")
        elif conv in "eEfFgGaA":
            kinds.append("F" if length == "L" else "f")
        elif conv == "s":
            kinds.append("s")
        elif conv == "p":
            kinds.append("p")
        else:
            kinds.append("?")
    return kinds


def read_table(path, repeated=None):
    """Texts by id; an id given a text twice is noted in repeated (line numbers)."""
    table = {}
    seen = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n").rstrip("\r")
            if not line or line.startswith("#") or "\t" not in line:
                continue
            fields = line.split("\t")
            if not fields[0].isdigit():
                continue
            if int(fields[0]) in seen and repeated is not None:
                repeated.append("resources/strings/strings.txt:%d: id %s has a text already in line %d"
                                % (number, fields[0], seen[int(fields[0])]))
            seen.setdefault(int(fields[0]), number)
            table[int(fields[0])] = [t.replace("\\t", "\t") for t in fields[1:3]]
    return table


TOKENS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)


def strip_comments(text):
    """Comments blanked (lengths and lines kept); literals stay."""
    def blank(m):
        t = m.group(0)
        return re.sub(r"[^\n]", " ", t) if t.startswith("/") else t
    return TOKENS.sub(blank, text)


def literal_end(text, i):
    """The end of the string or character literal that starts at text[i]."""
    j = i + 1
    while j < len(text) and text[j] != text[i]:
        j += 2 if text[j] == "\\" else 1
    return j + 1


def split_args(text):
    """Top-level comma-separated pieces of an argument list."""
    args, depth, cur, i = [], 0, [], 0
    while i < len(text):
        c = text[i]
        if c in "\"'":
            j = literal_end(text, i)
            cur.append(text[i:j])
            i = j
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "<" and re.search(r"(static_cast|reinterpret_cast|const_cast|numeric_limits|min|max)\s*$", "".join(cur)):
            depth += 1
        elif c == ">" and depth > 0 and re.search(r"<[^<>()]*$", "".join(cur)):
            depth -= 1
        if c == "," and depth == 0:
            args.append("".join(cur).strip())
            cur = []
        else:
            cur.append(c)
        i += 1
    if "".join(cur).strip():
        args.append("".join(cur).strip())
    return args


PAREN = re.compile(r'[()"\']')


def call_args(text, open_paren):
    """The argument text of a call whose "(" is at open_paren, and the index after ")"."""
    depth, i = 0, open_paren
    while True:
        m = PAREN.search(text, i)
        if not m:
            return None, len(text)
        i = m.start()
        c = text[i]
        if c in "\"'":
            j = i + 1
            while j < len(text) and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        if c == "(":
            depth += 1
        else:
            depth -= 1
            if depth == 0:
                return text[open_paren + 1:i], i + 1
        i += 1


DECL = re.compile(r"(?<![\w:.>])((?:const\s+)?(?:std::)?(?:%s|std::string|char|auto)\s*(?:const\s*)?[*&]?\s*(?:const\s+)?)"
                  r"((?:[A-Za-z_]\w*\s*(?:\[[^\]]*\])?\s*(?:=[^,;(){}]*)?,\s*)*)([A-Za-z_]\w*)\s*(\[[^\]]*\])?\s*(?==|;|,|\)|\{|\[|\()"
                  % TYPE_WORDS)


class Sources:
    """The sources of lib/ and app/ (comments blanked) and the kinds their declarations
    give each name: per file, and over all files."""

    def __init__(self, root):
        self.files = {}
        for top in ("lib", "app"):
            for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
                dirnames.sort()
                for name in sorted(filenames):
                    if name.endswith((".cpp", ".h", ".inc")):
                        path = os.path.join(dirpath, name)
                        with open(path, encoding="utf-8", errors="replace") as f:
                            self.files[os.path.relpath(path, root)] = strip_comments(f.read())
        self.decls = {}
        self.everywhere = {}
        self.objects = {}
        self.members = {}
        for rel, text in self.files.items():
            decls = []
            for m in DECL.finditer(text):
                decl, more, name, array = m.group(1), m.group(2), m.group(3), m.group(4)
                if re.search(r"\b(return|else|case|new|delete)\s*$", decl):
                    continue
                decls.append((m.start(3), name, Kind(decl, array is not None)))
                for other in re.finditer(r"([A-Za-z_]\w*)\s*(\[[^\]]*\])?\s*(?:=[^,;(){}]*)?,", more):
                    decls.append((m.start(2) + other.start(), other.group(1), Kind(decl, bool(other.group(2)))))
            decls.sort()
            self.decls[rel] = decls
            for _, name, kind in decls:
                self.everywhere.setdefault(name, set()).add(kind)
            self.objects[rel] = [(m.start(2), m.group(2), m.group(1)) for m in re.finditer(
                r"\b([A-Z]\w*)(?:<[^<>;]*>)?\s*[&*]?\s*(?:const\s*)?\b([a-z_]\w*)\s*(?=[=;,)\[{(])", text)]
            braces = None
            for m in re.finditer(r"\b(?:struct|class)\s+([A-Z]\w*)[^;{()]*\{", text):
                braces = braces or text.replace("{", "(").replace("}", ")")
                body, _ = call_args(braces, m.end() - 1)
                if body is None:
                    continue
                kinds = self.members.setdefault(m.group(1), {})
                for d in DECL.finditer(body):
                    kinds.setdefault(d.group(3), set()).add(Kind(d.group(1), d.group(4) is not None))

    def constants(self, rel):
        return {m.group(1): int(m.group(2)) for m in re.finditer(
            r"\b(?:constexpr|const)\s+(?:int32_t|int)\s+(k[A-Za-z0-9_]*)\s*=\s*(\d+)\s*;", self.files[rel])}

    def name_kind(self, name, rel, pos, owner, element):
        """Kind of a name (an element of it with element): for a plain name the nearest
        declaration before pos in the file; for a member of a named object, the member of
        the object's class; else all declarations of the name, where they agree."""
        found = set()
        if owner is None:
            before = [k for p, n, k in self.decls[rel] if n == name and p < pos]
            if before:
                found = {before[-1]}
        elif owner:
            types = [t for p, n, t in self.objects[rel] if n == owner and p < pos]
            if types and types[-1] in self.members:
                found = self.members[types[-1]].get(name, set())
        if not found:
            found = self.everywhere.get(name, set())
        kinds = {k.element() if element else k.value() for k in found}
        kinds.discard(None)
        return kinds.pop() if len(kinds) == 1 and all(k.known() for k in found) else None


class Kind:
    """A declared type: its kind as a value and as an element (of a pointer or array)."""

    def __init__(self, decl, array):
        d = re.sub(r"\bconst\b", "", decl).replace("&", "").strip()
        self.pointer = "*" in d
        self.array = array
        self.base = type_kind(d.replace("*", "").strip(), False)

    def __eq__(self, other):
        return (self.pointer, self.array, self.base) == (other.pointer, other.array, other.base)

    def __hash__(self):
        return hash((self.pointer, self.array, self.base))

    def known(self):
        return self.base is not None

    def value(self):
        if self.pointer or self.array:
            return "s" if self.base == "c" else "p"
        return "i" if self.base == "c" else self.base

    def element(self):
        if self.pointer or self.array:
            return "i" if self.base == "c" else self.base
        return None


def type_kind(decl, array):
    """Kind of a declared type: "i", "l", "f", "S" (a string object), "s" (a C string), "p"
    (another pointer), "c" (a plain char, before pointers are looked at), or None."""
    d = re.sub(r"\bconst\b", "", decl).replace("&", "").strip()
    pointer = "*" in d
    d = d.replace("*", "").strip()
    if re.fullmatch(r"(?:std::)?string", d):
        return "S" if not pointer else "p"
    if re.fullmatch(r"(?:unsigned\s+|signed\s+)?char", d):
        return "s" if pointer or array else "c"
    if pointer:
        return "p"
    for pattern, kind in SCALARS:
        if re.fullmatch(pattern, d):
            return kind
    return None


def value_kind(kind):
    """A plain char is passed as an int."""
    return "i" if kind == "c" else kind


def merge(kinds):
    if not kinds or None in kinds:
        return None
    if any(k not in "ilf" for k in kinds):
        return kinds[0] if all(k == kinds[0] for k in kinds) else None
    return "f" if "f" in kinds else "l" if "l" in kinds else "i"


def arg_kind(expr, rel, src, pos, params=None):
    """Kind of an argument expression ("i", "l", "f", "s", "S" a string object, "p"), or
    None when the text does not tell."""
    e = expr.strip()
    while e.startswith("(") and call_args(e, 0)[1] == len(e):
        e = e[1:-1].strip()
    if params and e in params:
        return params[e]
    if re.fullmatch(r'(?:u8|L)?"(?:[^"\\]|\\.)*"(?:\s*"(?:[^"\\]|\\.)*")*', e):
        return "s"
    if re.fullmatch(r"'(?:[^'\\]|\\.)+'", e):
        return "i"
    if re.fullmatch(r"[-+]?\d+[uU]?", e):
        return "i"
    if re.fullmatch(r"[-+]?\d+[uU]?[lL]{1,2}", e):
        return "l"
    if re.fullmatch(r"[-+]?(\d+\.\d*|\.\d+|\d+)([eE][-+]?\d+)?[fF]?", e):
        return "f"
    m = re.fullmatch(r"(?:static_cast|reinterpret_cast)\s*<\s*([^<>]+?)\s*>\s*\(.*\)", e, re.S)
    if m:
        return value_kind(type_kind(m.group(1), False))
    m = re.fullmatch(r"(?:std::)?(int|double|float|long|unsigned)\s*\(.*\)", e, re.S)
    if m:
        return value_kind(type_kind(m.group(1), False))
    if re.search(r"\.(c_str|data)\(\)$", e):
        return "s"
    if re.search(r"(\.|->)(size|length)\(\)$", e):
        return "l"
    if e == "nullptr":
        return "p"
    # A choice: both sides alike.
    parts = split_top(e, "?")
    if len(parts) == 2:
        sides = split_top(parts[1], ":")
        if len(sides) == 2:
            a, b = arg_kind(sides[0], rel, src, pos, params), arg_kind(sides[1], rel, src, pos, params)
            return a if a == b else None
        return None
    # Arithmetic: the usual conversions.
    for op in "+-*/%":
        pieces = split_top(e, op)
        if len(pieces) > 1 and all(p.strip() for p in pieces):
            return merge([arg_kind(p, rel, src, pos, params) for p in pieces])
    if e.startswith("-") or e.startswith("+"):
        return arg_kind(e[1:], rel, src, pos, params)
    # A name, a member, an element or a call: the last name's declarations.
    m = re.fullmatch(r"((?:[A-Za-z_][\w:]*(?:\[[^\]]*\])*(?:\(\))?\s*(?:\.|->)\s*)*)([A-Za-z_]\w*)\s*((?:\[[^\]]*\])*)(\(.*\))?", e, re.S)
    if m:
        owner = None
        if m.group(1):
            o = re.fullmatch(r"([a-z_]\w*)\s*(?:\.|->)\s*", m.group(1))
            owner = o.group(1) if o else ""
        return value_kind(src.name_kind(m.group(2), rel, pos, owner, bool(m.group(3))))
    return None


def split_top(text, op):
    """Pieces of text split at op outside brackets and literals (binary use only)."""
    pieces, depth, cur, i = [], 0, "", 0
    while i < len(text):
        c = text[i]
        if c in "\"'":
            j = literal_end(text, i)
            cur += text[i:j]
            i = j
            continue
        if c in "([{<":
            depth += 1 if c != "<" or re.search(r"(cast|limits)\s*$", cur) else 0
        elif c in ")]}>":
            depth -= 1 if c != ">" or depth > 0 and re.search(r"<[^<>]*$", cur) else 0
        if c == op and depth == 0 and cur.strip() and not re.search(r"[-+*/%=<>!&|^(,?:]\s*$", cur) \
                and not (op in "-" and i + 1 < len(text) and text[i + 1] == ">") \
                and not (op == ":" and (text[i + 1:i + 2] == ":" or cur.endswith(":"))):
            pieces.append(cur)
            cur = ""
        else:
            cur += c
        i += 1
    pieces.append(cur)
    return pieces


FUNC = re.compile(r"\b((?:[A-Za-z_]\w*::)*)([A-Za-z_]\w*)\s*\(((?:[^()]|\([^()]*\))*)\)\s*(?:const\s*)?(?:noexcept\s*)?\{")
KEYWORDS = {"if", "for", "while", "switch", "return", "catch", "sizeof", "do", "else"}


def parse_params(text):
    """(name, kind, pack) of each parameter of a declaration."""
    out = []
    for p in split_args(text):
        p = re.sub(r"=.*$", "", p).strip()
        if p == "..." or not p:
            out.append(("...", None, True))
            continue
        m = re.fullmatch(r"(.*?)(\.\.\.)?\s*([A-Za-z_]\w*)", p, re.S)
        if not m:
            out.append((None, None, False))
            continue
        out.append((m.group(3), value_kind(type_kind(m.group(1).replace("...", ""), False)), bool(m.group(2))))
    return out


class Helpers:
    """The message helpers a file calls by name: the framework's, the wrappers declared in a
    header (for every file), and the file's own (which hide the others of their name, as
    does any other function the file defines under such a name)."""

    def __init__(self, src):
        self.shared = dict(SEEDS)
        self.own = {rel: {} for rel in src.files}
        self.hidden = {rel: set() for rel in src.files}
        declared = set()
        for rel, text in src.files.items():
            if rel.endswith(".h"):
                declared.update(re.findall(r"\b([a-z]\w*)\s*\(\s*(?:int32_t|int)\s+\w+", text))
        definitions = []
        for rel, text in src.files.items():
            braces = text.replace("{", "(").replace("}", ")")
            for m in FUNC.finditer(text):
                qualifier, name = m.group(1), m.group(2)
                if name in KEYWORDS:
                    continue
                body, _ = call_args(braces, m.end() - 1)
                if body is None:
                    continue
                shared = rel.endswith(".h") or (not qualifier and name in declared and
                                                not in_anonymous_namespace(braces, m.start()))
                definitions.append((rel, name, parse_params(m.group(3)), body, m.end(), shared))
        changed = True
        while changed:
            changed = False
            for rel, name, params, body, offset, shared in definitions:
                if name in self.shared if shared else name in self.own[rel]:
                    continue
                spec = self.wrapper(rel, params, body, offset, src)
                if spec:
                    (self.shared if shared else self.own[rel])[name] = spec
                    changed = True
        for rel, name, params, body, offset, shared in definitions:
            if name not in self.own[rel] and not (shared and name in self.shared):
                self.hidden[rel].add(name)

    def of(self, rel):
        out = {n: h for n, h in self.shared.items() if n not in self.hidden[rel]}
        out.update(self.own[rel])
        return out

    def wrapper(self, rel, params, body, offset, src):
        """The signature of a function that passes one of its parameters on as the id of a
        helper, else None."""
        names = {p[0]: i for i, p in enumerate(params) if p[0]}
        if any(p[0] == "..." for p in params) and "vsnprintf" in body:
            m = re.search(r"\bloadtext\(\s*(\w+)\s*,", body)
            if m and m.group(1) in names:
                return ("variadic", [names[m.group(1)]], None)
        shown = []
        for hname, idexpr, rest, spec, pos in formatting_calls(body, self.of(rel)):
            if idexpr not in names:
                continue
            position = names[idexpr]
            if spec[0] == "plain":
                if position not in shown:
                    shown.append(position)
                continue
            if spec[0] == "fixed":
                return ("fixed", [position], spec[2])
            kinds = []
            for a in rest:
                a = a.strip()
                if a.endswith("..."):
                    return ("variadic", [position], None)
                mm = re.fullmatch(r"static_cast<\s*([^<>]+)\s*>\s*\(\s*(\w+)\s*\)", a)
                if mm:
                    kinds.append(value_kind(type_kind(mm.group(1), False)))
                elif a in names:
                    kinds.append(params[names[a]][1])
                else:
                    kinds.append(arg_kind(a, rel, src, offset + pos))
            return ("fixed", [position], kinds)
        return ("plain", shown, None) if shown else None


def in_anonymous_namespace(braces, pos):
    """Whether pos of a file (braces turned into parentheses) lies in an anonymous
    namespace."""
    for m in re.finditer(r"\bnamespace\s*\(", braces[:pos]):
        body, end = call_args(braces, m.end() - 1)
        if body is not None and m.end() <= pos < end:
            return True
    return False


def formatting_calls(body, helpers):
    """(helper, id expression, argument texts after the id, spec) of the message calls in a
    text: the helpers, and snprintf with a text of the table as its format."""
    formats = set()
    for m in re.finditer(r"\b([A-Za-z_]\w*)\s*\(", body):
        name = m.group(1)
        if name not in helpers and name not in ("snprintf", "vsnprintf"):
            continue
        args, _ = call_args(body, m.end() - 1)
        if args is None:
            continue
        if name in ("snprintf", "vsnprintf"):
            a = split_args(args)
            if len(a) >= 3:
                mm = re.fullmatch(r"loadtext\((.+)\)\.c_str\(\)", a[2].strip(), re.S)
                if mm:
                    formats.add(body.find("loadtext", m.end()))
                    yield (name, mm.group(1).strip(), a[3:], ("variadic", [0], None), m.start())
            continue
        if name == "loadtext" and m.start() in formats:
            continue
        spec = helpers[name]
        a = split_args(args)
        for position in spec[1]:
            if len(a) > position:
                yield (name, a[position].strip(), a[position + 1:], spec, m.start())


def literal_ids(expr, consts, text="", pos=0):
    """The ids an id expression stands for: an integer, a named constant of the file, a
    choice of two, a call of a function of the file that returns ids as literals, or a
    local constant set to one of these."""
    e = expr.strip()
    while e.startswith("(") and e.endswith(")"):
        e = e[1:-1].strip()
    if re.fullmatch(r"\d+", e):
        return [int(e)]
    if e in consts:
        return [consts[e]]
    if re.fullmatch(r"[a-z_]\w*", e) and text:
        inits = list(re.finditer(r"\bconst\s+int32_t\s+%s\s*=\s*" % e, text[:pos]))
        if inits:
            start, depth, i = inits[-1].end(), 0, inits[-1].end()
            while i < len(text) and not (text[i] == ";" or (text[i] == ")" and depth == 0)):
                depth += {"(": 1, ")": -1}.get(text[i], 0)
                i += 1
            return literal_ids(text[start:i], consts, text, inits[-1].start())
    m = re.fullmatch(r"([A-Za-z_]\w*)\(.*\)", e, re.S)
    if m and text:
        d = re.search(r"\bint32_t\s+%s\s*\([^()]*\)\s*\{" % m.group(1), text)
        if d:
            body, _ = call_args(text.replace("{", "(").replace("}", ")"), d.end() - 1)
            returns = re.findall(r"\breturn\s+([^;]+);", body or "")
            ids = []
            for r in returns:
                for part in re.split(r"[?:]", r):
                    if re.fullmatch(r"\s*\d{5}\s*", part):
                        ids.append(int(part))
            return ids
    parts = split_top(e, "?")
    if len(parts) == 2:
        sides = split_top(parts[1], ":")
        if len(sides) == 2:
            a, b = literal_ids(sides[0], consts), literal_ids(sides[1], consts)
            if a and b:
                return a + b
    return []


def check(root):
    bad, untyped, checked = [], [], 0
    # Two texts of one id: the later one would silently replace the earlier one's calls.
    table = read_table(os.path.join(root, "resources", "strings", "strings.txt"), bad)
    src = Sources(root)
    helpers = Helpers(src)
    for rel, text in sorted(src.files.items()):
        consts = src.constants(rel)
        calls = list(formatting_calls(text, helpers.of(rel)))
        for carrier, helper in CARRIERS:
            if helper in helpers.of(rel):
                calls += [(helper, m.group(1), [], helpers.of(rel)[helper], m.start()) for m in carrier.finditer(text)]
        for name, idexpr, rest, spec, pos in calls:
            ids = [i for i in literal_ids(idexpr, consts, text, pos) if i != 0]
            if not ids:
                continue
            where = "%s:%d" % (rel, text.count("\n", 0, pos) + 1)
            kind, given = spec[0], None
            if kind == "variadic":
                given = [arg_kind(a, rel, src, pos) for a in rest]
                if any(k is None for k in given):
                    untyped.append("%s: %s(%s, %s)" % (where, name, idexpr, ", ".join(rest)))
                    continue
            for mid in ids:
                checked += 1
                if mid not in table:
                    bad.append("%s: %s: no text %d in the string table" % (where, name, mid))
                    continue
                for column, textof in zip(("English", "German"), table[mid]):
                    want = conversions(textof)
                    fault = None
                    if kind == "plain":
                        if want:
                            fault = "shown as it stands, but the text has conversions"
                    elif kind == "variadic":
                        if len(want) != len(given):
                            fault = "%d arguments for %d conversions" % (len(given), len(want))
                        else:
                            fault = mismatch(want, given)
                    else:
                        passed = spec[2]
                        if len(want) > len(passed):
                            fault = "%d conversions, but %s passes %d values" % (len(want), name, len(passed))
                        else:
                            fault = mismatch(want, passed[:len(want)])
                    if fault:
                        bad.append("%s: %s(%d): %s text %r: %s" % (where, name, mid, column, textof, fault))
    return bad, untyped, checked


def mismatch(want, given):
    names = {"i": "an int", "l": "a long", "f": "a double", "F": "a long double", "s": "a C string",
             "S": "a std::string object", "p": "a pointer", "?": "an unknown conversion"}
    for n, (w, g) in enumerate(zip(want, given)):
        if w != g:
            return "argument %d is %s where the text takes %s" % (n + 1, names.get(g, g), names.get(w, w))
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--source", required=True)
    ap.add_argument("--list", action="store_true", help="list the call sites whose arguments are not typed")
    args = ap.parse_args()
    bad, untyped, checked = check(os.path.abspath(args.source))
    print("checkmessages: %d call sites checked, %d with arguments not typed" % (checked, len(untyped)))
    if args.list:
        for u in untyped:
            print("not typed: " + u)
    if bad:
        print("Message texts that do not fit their calls:\n" + "\n".join(bad), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
