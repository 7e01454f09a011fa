#!/usr/bin/env python3
"""The layering check of the program, read from what the compiler saw and from the text.

    checklayers.py --source <tree> --build <build folder> [--pairs]
    checklayers.py --trees <listing>   (many trees in one run, each judged on its own)
    checklayers.py --source <tree> --build <build folder> --glcalls
                   (only GL calls past the wrappers, in every object of the build)

Evidence, and what each covers:
- the include tree of every object of lib/cpprout and lib/platform: the compiler's -H output,
  kept beside the object as <object>.includes by cmake/includetree.sh during the build (a
  missing or stale tree is made again by a -E -H run of the object's compile command in
  compile_commands.json). It holds every include of the built configuration as the compiler
  resolved it: angle brackets, a relative or ../ path, through a macro or an .inc file.
- the #include lines of the text of every file of lib/cpprout and lib/platform, resolved as
  the compiler would (a "..." include from the including file's folder first, then the -iquote,
  -I, -isystem folders of the compile command of a translation unit that opened the file, or
  of a source of its folder, and the compiler's own): what the build's configuration does not
  open, the branches of other compilers and platforms (#ifdef __clang__) and headers that no
  translation unit includes. An include through a macro is seen in the built configuration only.
- the symbol tables of the objects of lib/ and app/ (nm): which object defines a symbol
  (strong definitions only; inline and template code is weak and comes from a header), which
  object references it (an undefined symbol: a call, an address taken), which inline or
  template code of a header an object compiled itself (its weak definitions).
- the debug information of the objects whose bytes name a function of a symbol gate that is
  inline code of a header and leaves no symbol once inlined (readelf): the names of the
  functions inlined into them.
- the code of the objects that ask (objdump: the disassembly with its relocations, and the
  relocations of the data sections): which function of the object makes each reference and
  what it calls (a call or a jump to another function) or points at, read for the objects
  that call an asking helper or a function that asks, and for the objects that call their
  asking functions (kept in the build folder until the object changes).
- the declarations of the hook tables in the headers of lib/cpprout (members whose type is a
  template named Hook, however they are initialised) and the rows of the hook tables of
  docs/layers.md; the text of lib/ and app/ for the tests' hook probe and for hook types
  under other names; the text of lib/cpprout for casts that drop const.

Edges. An include edge runs from a file to a header it includes directly: in a tree, from a
line's parent to the line, so a header brought in through another header counts against the
file that wrote the include. A header that a translation unit had already opened is not
opened again and has no line of its own; the include that met it is lost to that tree. So
for every header the files that every translation unit had opened before it (the only
includes that can have been lost in all of them) are worked out, and where one of them would
matter to a rule (another folder, a GL or Qt header, a dialog header), the header is
preprocessed on its own, where all its includes are new (these runs are kept in the build
folder until a file of their tree changes). The includes of the text add their edges, judged
by the same rules (a report of one the compiler did not open says so). A link edge runs from
an object to the folder that defines a symbol it references.

Rules (each report names the file and the rule):
- Folders are ranked (cmake/folderranks.txt, lowest first), with lib/platform below them
  and lib/mfcrout and app above: no file includes a file of a higher folder (a services.h
  of a higher folder too), and framework/ includes no other folder. lib/ holds no other
  folder, and no header outside the ranked folders (include/, lib/ itself) includes a file
  of one: an include would pass the ranks through it.
- No object references a symbol defined in a higher folder without reaching a header of
  that folder (a bare local declaration of a higher folder's function).
- The folders form no cycle, counting every include and link edge.
- No file of lib/cpprout reaches a Qt header, directly or through other headers, and none
  outside graphics/ a GL header; no object of lib/cpprout outside graphics/ calls a GL
  function itself.
- A kernel asks no question and shows no warning box. Asking is a reference to one of the
  asking message helpers (framework/messages.h) or to a box or question of the platform
  (lib/platform/boxes.h), however it was declared, or a call of a function of lib/platform or
  lib/cpprout that asks: one that calls an asking helper or such a function, in its object
  or another (a helper of framework/, a static member of a command class), so that the rule
  follows the calls; a command's handler and a filler of hooks with command code pass
  nothing on. Command code is: the members of a command
  class (Cmd<Keyword>) and of a page class of a property sheet (<Sheet>Page<Name>), the
  handlers the command table names (functions that the objects of commands/ reference with
  a handler's parameters), the fillers of hooks with command code (named below), every
  function of a page file, of a handler without a command object and of the dispatcher
  (named below), and, in the layers above lib/cpprout and in framework/, everything. An object of lib/cpprout outside
  framework/ without command code references no asking helper at all. In an object with
  command code, a function that asks is reached from the object's command code through
  calls and references of the object (its data included), or, in a command's own object
  (one that defines a handler the command table names), everything in the program that calls
  it is command code by the same measure; elsewhere a call from another object does not
  count, so that a command member (an empty one beside a kernel) does not make a kernel that
  a command calls command code. A function nothing in the program calls (its
  calls inlined into its callers, which are judged with the references they took over, or
  called by the tests only) is not run by the program and passes. No kernel file outside
  commands/, and no header outside framework/ and commands/, includes a dialog, control or
  message-box header.
- Every hook of lib/cpprout has its line in docs/layers.md: a member of a class or struct
  in a header of lib/cpprout whose type is a Hook<...> or OptionalHook<...> is named when a
  row of a hook table of docs/layers.md (first column "Table (folder)") names the table in
  backticks in its first cell (the class, or a variable of that class declared in a header:
  `shellhooks` for ShellHooks) and the member in backticks in its second. Its declaration
  gives its name, "<table>.<member>", and an optional hook's its reason; the row's third
  cell says "(optional)" exactly for an optional hook and "refilled" exactly for one
  declared HookFill::refilled. The upward hooks have their rows in its "Upward hooks" table,
  the others in the table after it; which of the two is the author's word (the check does
  not see who fills a hook). No file of lib/ or app/ but framework/hook.h names HookProbe
  (the tests' way to ask whether a hook is there and to put stand-ins in), and none gives a
  hook's type another name (using, typedef), which the walk of the tables would not see.
- No file of lib/cpprout casts const away: no const_cast, no C-style cast to a pointer or
  reference that is not const (the rows and coordinates are written only through what
  raises the revision).
- The symbol gates (GATES): a symbol of a gate is referenced (undefined, weak, or inlined as
  the debug information shows) only by the objects of the sources the gate names: numbers
  from text by the number scanner, points to GL by the far-point sink and the display-list
  module, the GL wrappers by their file, GL functions looked up by name by the platform's
  two files, window points by the objects that set up a flat frame. Every GL or GLU function
  an object references has its wrapper in lib/platform/glwrap.cpp (--glcalls judges every
  object of the build so, the tests' included).
- The size rule: in the objects of the readers of outside files (READERS), a container is
  sized (std::vector, std::deque, std::basic_string: reserve, resize, assign or insert of a
  count, the count constructors; new[] and make_unique of an array; the C allocators) only
  by the functions of namespace sizerule (framework/sizerule.h), which take a count the rule
  judged; read from the calls of each function (objdump) and the functions inlined into it
  (the debug information: -g and -g1 keep them), library code that sizes from memory
  (std::to_string) passing. No file but sizerule.h and sizerule.cpp opens namespace
  sizerule.
- A folder's header for the folders above it is named services.h, never
  <something>services.h; every folder has a rank; every source file is compiled.
"""

import argparse
import bisect
import collections
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import threading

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
    # The VDAFS sheet's picks for its pages: the name list it shows and waits on, and the
    # picks by label point or by name.
    "vdafs/namepick.cpp",
    "vdafs/vdapick.cpp",
}
# Handlers of commands that have no dialog and no command object: they ask as command
# objects do.
HANDLER_FILES = {"commands/loesche.cpp"}
# The dispatcher: the shell's gate before every command (another command open, a pick
# unfinished, the VDAFS sheet open), on top only because it reads the command table; it
# refuses through the shell's checks (framework/commandobject.h) as the shell itself does.
SHELL_FILES = {"commands/dispatcher.cpp"}
# Message helpers that show a box or ask (framework/messages.h).
ASKING = {"askid", "asktext", "warntext", "warnid", "warnbox", "confirmed", "confirmedtext"}
# The boxes and questions of the platform (lib/platform/boxes.h), by their symbols: a kernel
# that declares one itself asks as surely as one that includes the header.
PLATFORM_ASKING = {"platform::warningbox", "platform::questionbox", "platform::captionquestionbox",
                   "platform::informationbox", "platform::aboutbox"}
DIALOG_HEADERS = {"lib/platform/dialogs.h", "lib/platform/boxes.h", "lib/cpprout/framework/dlghelpers.h"}
# The folders of lib/: the platform, the logic with its ranked folders, the user interface.
LIB_FOLDERS = ("platform", "cpprout", "mfcrout")
# Folders whose files may ask and reach dialog headers: the shell, and (dialog headers
# only) the command table on top.
SHELL = "cpprout/framework"
TOP = "cpprout/commands"
GL_PATH = re.compile(r"/(GL|GLES[0-9]*|EGL|KHR)/")
QT_PATH = re.compile(r"/qt[56]/|/Qt[A-Z][A-Za-z]*/")
GL_SYMBOL = re.compile(r"^(gl|glu|egl)[A-Z][A-Za-z0-9_]*$")
CMD_MEMBER = re.compile(r"^(?:[A-Za-z_][A-Za-z0-9_]*::)*Cmd[A-Z][A-Za-z0-9_]*::")
# Members of the page logic classes of the property sheets (<Sheet>Page<Name>, and the sheet's
# page base <Sheet>Page): they fill and read their controls and ask as command objects do.
PAGE_MEMBER = re.compile(r"^(?:[A-Za-z_][A-Za-z0-9_]*::)*[A-Z][a-z]+Page(?:[A-Z][A-Za-z0-9_]*)?::")
# The parameters of a command handler (framework/commandtable.h CommandHandler): a function
# the objects of commands/ (the command table) reference with them is a command's handler.
HANDLER_PARAMS = "(char const*, int)"
# Functions that fill a hook with code of the commands, which the hook's callers run only on
# a command's behalf (no symbol shows that): they count as command code. The default pickers
# of the selection hooks warn when a pick starts while another runs; the pick services call
# them for the pick buttons of commands and pages; the selection buttons of the plot dialogs
# (installselectionhooks) open the selection dialogs and their nested waits.
COMMAND_HOOK_FILLERS = {"defaultselectionhooks()", "installselectionhooks()"}


class Gate:
    """A symbol gate: the symbols (demangled, as nm -C prints them, searched with pattern)
    that only the objects of the sources named in allowed may reference; a source's pattern,
    where it has one, narrows what it may reference. inline matches the names of the debug
    information for the gate's functions that are inline code of a header (debug_names)."""

    def __init__(self, name, pattern, allowed, why, inline=None):
        self.name = name
        self.pattern = re.compile(pattern)
        self.allowed = allowed
        self.why = why
        self.inline = re.compile(inline) if inline else None

    def allows(self, source, symbol):
        if source not in self.allowed:
            return False
        narrowed = self.allowed[source]
        return narrowed is None or re.search(narrowed, symbol) is not None


SCANNER = "lib/cpprout/framework/numberscan.cpp"
FAR_SINK = "lib/cpprout/graphics/farpoints.cpp"
LIST_MODULE = "lib/cpprout/graphics/keptdrawing.cpp"
GL_WRAPPERS = "lib/platform/glwrap.cpp"
# The symbol gates: one table, symbol -> the only objects that may reference it. A reference
# is what the object's symbol table shows (an undefined symbol: a call, a pointer taken, a
# weak reference; a weak definition: inline or template code of a header that the object
# compiled itself) or, for inline code that leaves no symbol, its debug information: so an
# alias, a pointer, a macro, a line break or a comment changes nothing.
GATES = [
    # Numbers from text: each conversion function takes a number of its own making (a
    # prefix without a word about the rest, hexadecimal reals such as "0x1p0", "inf", the
    # low bits of an integer beyond its type, the process locale's decimal point). The C
    # functions (their _l forms and glibc's __isoc99_/__isoc23_ names, which atoi, atof and
    # std::stoi, std::stod become), the streams' extraction of numbers (operator>> of a
    # number, _M_extract, which istringstream >> double becomes), num_get and its conversion,
    # std::from_chars (inline for integers: read from the debug information). Writers
    # (std::to_chars, snprintf) are no part of it.
    Gate("number conversion",
         r"^(?:__isoc\d+_)?(?:ato(?:f|i|l|ll)|(?:__)?(?:str|wcs)to(?:d|f|ld|l|ul|ll|ull|q|uq|imax|umax|f\d+x?)"
         r"(?:_l|_internal)?|v?f?w?scanf|v?sw?scanf)$"
         r"|std::(?:w?istream|basic_istream<.*>)::(?:_M_extract<|operator>>\((?:bool|(?:unsigned )?(?:short|int|long"
         r"|long long)|float|double|long double|void\*)&\))"
         r"|std::num_get<|std::__convert_to_v<|\bfrom_chars\b|__from_chars"
         r"|^Q(?:String|StringView|ByteArray|ByteArrayView|Locale|Latin1String|Utf8StringView|AnyStringView)::to"
         r"(?:Int|UInt|Short|UShort|Long|ULong|LongLong|ULongLong|Float|Double)\(|^QTextStream::operator>>\(",
         {SCANNER: None},
         "numbers are read from text by the number scanner alone (framework/numberscan.h)",
         inline=r"^(?:from_chars|__from_chars_\w+)(?:<.*>)?$"),
    # Points to GL: every call that places a vertex or the raster position, draws the
    # vertex arrays or replays a display list (which replays the points it holds), in every
    # form, and its wrapper (__wrap_, __real_: lib/platform/glwrap.cpp's). The wrappers'
    # file calls the real functions; the platform's fonts call their glyph lists.
    Gate("point handed to GL",
         r"^(?:__wrap_|__real_)?(?:gl(?:Vertex\w*|RasterPos\w+|WindowPos\w+|Rect\w+|EvalCoord\w+|EvalPoint\w+"
         r"|EvalMesh\w+|InterleavedArrays|ArrayElement|DrawArrays|DrawElements|DrawRangeElements|MultiDraw\w+"
         r"|CallList|CallLists)|glu(?:TessVertex|NurbsCurve|NurbsSurface|PwlCurve|Sphere|Cylinder|Disk|PartialDisk))$",
         {FAR_SINK: None, LIST_MODULE: None, GL_WRAPPERS: r"^__real_", "lib/platform/glfont.cpp": r"^glCallLists$"},
         "points reach GL from the far-point sink (graphics/farpoints.h: modelvertex, flat::, "
         "drawmodelarrays) and the display-list module (graphics/keptdrawing.h: calllist, callfixedlist, "
         "callglyphs) alone"),
    Gate("GL wrapper", r"^__(?:wrap|real)_", {GL_WRAPPERS: None},
         "a GL function is called by its own name: the linker sends the call to its wrapper"),
    Gate("GL function looked up by name",
         r"^(?:eglGetProcAddress|glXGetProcAddress\w*|QOpenGLContext::getProcAddress|dlsym|dlvsym)\b",
         {"lib/platform/glsurface.cpp": r"^eglGetProcAddress$", "lib/platform/dynlib.cpp": r"^dlv?sym$"},
         "a function looked up by its name passes every gate of the build"),
    # Window points, drawn as given: only the objects that set up a flat frame in place of
    # the view (the window's overlays, the charts, the colour bar, the axis triad, texts in
    # window coordinates).
    Gate("window point", r"^flat::",
         {"lib/cpprout/graphics/windowlogic.cpp": None, "lib/cpprout/graphics/chartdraw.cpp": None,
          "lib/cpprout/graphics/colorbar.cpp": None, "lib/cpprout/graphics/view.cpp": None,
          "lib/cpprout/graphics/graphictexts.cpp": None},
         "window points are drawn where a flat frame (pixels, a chart, the axis triad) stands in place "
         "of the view; a model point goes through the far-point rule"),
]


def gate_findings(layers, present, undefined, weak, inlined):
    """The references of the objects past the symbol gates, a line each (per object, gate
    and symbol)."""
    bad = []
    for e in present:
        source = layers.rel(e.source)
        refs = undefined[e.obj] | weak[e.obj]
        for gate in GATES:
            found = {n for n in refs if gate.pattern.search(n)}
            if gate.inline:
                found |= {n for n in inlined[e.obj] if gate.inline.search(n)}
            for name in sorted(found):
                if gate.allows(source, name):
                    continue
                others = sorted(a for a in gate.allowed if gate.allowed[a] is None or gate.allows(a, name))
                bad.append("%s: references %s (%s), which only %s may: %s" % (
                    source, name, gate.name, ", ".join(others) if others else "no object of the program", gate.why))
    return bad


# Texts into journal lines: an object that puts a text into a journal line (JournalFields'
# word and wordpieces: names, typed words) formats no real into text, so that a real reaches
# a line only as a number (JournalFields << value, a list of numbers) and never as a text
# formatted on the way: std::to_chars of a real (whatever its format or precision) and a
# stream's insertion of a real (the general writers, which take a precision); the program's
# own writers of reals shown in fields and listings stay for the display.
JOURNAL_TEXT = re.compile(r"\bJournalFields::(?:word|wordpieces)\(")
REAL_TO_TEXT = re.compile(
    r"^std::to_chars\(char\*, char\*, (?:float|double|long double)\b"
    r"|^std::.*::_M_insert<(?:double|long double)>\(|^std::.*ostream.*::operator<<\((?:float|double|long double)\)")


def journaltext_findings(layers, present, undefined, weak):
    """Objects that put texts into journal lines and format reals into text."""
    bad = []
    for e in present:
        source = layers.rel(e.source)
        if source.startswith("lib/cpprout/framework/"):
            continue  # the journal itself: its words and its numbers
        refs = undefined[e.obj] | weak[e.obj]
        if not any(JOURNAL_TEXT.search(n) for n in refs):
            continue
        for name in sorted(n for n in refs if REAL_TO_TEXT.search(n)):
            bad.append("%s: puts texts into journal lines and references %s (a real formatted into text): a real "
                       "goes into a journal line as a number (JournalFields << value, list of numbers)" % (source, name))
    return bad


# --- The size rule ------------------------------------------------------------------------

# A reader of outside files sizes memory from what its file announces only through the size
# rule (framework/sizerule.h): room is reserved and a container sized by the functions of
# namespace sizerule, which take a count the rule has judged (a ReservableCount). Anywhere
# else in a reader's object, a call or an inlined copy of a container's sizing function is a
# count that may come from the file reaching memory unjudged. The readers: the objects that
# take the bytes and numbers of an outside file (those the fuzz targets are written for);
# the code they hand what they read to sizes from what is in memory.
SIZE_RULE_SCOPE = "sizerule::"
READERS = {"lib/cpprout/" + f for f in (
    "framework/blockio.cpp", "framework/demoline.cpp", "framework/journal.cpp", "framework/programini.cpp",
    "framework/stringtable.cpp", "model/structfile.cpp", "selection/selectionsets.cpp", "loads/loadblockio.cpp",
    "loads/loadfile.cpp", "graphics/graphictexts.cpp", "post/posfile.cpp", "post/resultfile.cpp",
    "post/formatreader.cpp", "post/arraydata.cpp", "exchange/nastranread.cpp", "exchange/patranread.cpp",
    "exchange/asciipair.cpp", "exchange/textscan.cpp", "exchange/vertfaces.cpp", "exchange/yuk.cpp",
    "exchange/transfer.cpp", "exchange/transferloads.cpp", "exchange/dxfreader.cpp", "exchange/dxfentities.cpp",
    "exchange/loaddll.cpp", "vdafs/vdareader.cpp", "vdafs/vdfile.cpp")}
# Sizing functions, by their qualified names as the debug information and the demangler give
# them: a container's room reserved or its size set from a count (and the library code only
# these reach: the count constructors, resize, assign and insert of a count), an array of a
# runtime size, and the C allocators.
SIZING = re.compile(
    r"^std::(?:__cxx11::|__debug::)?(?:vector|deque|basic_string)<.*>::"
    r"(?:(?:reserve|resize|_M_default_append|_M_fill_assign|_M_fill_insert|_M_default_initialize|_M_fill_initialize"
    r"|_M_initialize_value|_M_replace_aux)(?=\(|$)|_M_construct(?=\(unsigned long, |$)"
    r"|(?:vector|deque|basic_string)(?:<[^()]*>)?(?=\(unsigned long\b))"
    r"|^std::make_unique(?:_for_overwrite)?<[^<>]*\[\]>|^operator new ?\[\]|^(?:malloc|calloc|realloc|aligned_alloc)$")
CONTAINER_SCOPE = re.compile(r"^std::(?:__cxx11::|__debug::)?(?:vector|deque|basic_string|_Vector_base|_Deque_base)<")
LIBRARY_SCOPE = re.compile(r"^(?:std::|__gnu_cxx::|__cxxabiv1::|operator (?:new|delete)\b)")
CLONE_NOTE = re.compile(r"(?: \[clone [^\]]*\])+$")
CLONE_SUFFIX = re.compile(r"(?:\.(?:constprop|isra|part|cold|lto_priv|localalias)(?:\.\d+)?)+$")


def split_top(name, sep):
    """Splits a demangled name at sep where it stands outside brackets."""
    parts, depth, start, i = [], 0, 0, 0
    while i < len(name):
        c = name[i]
        if c in "<([":
            depth += 1
        elif c in ">)]":
            depth -= 1
        elif depth == 0 and name.startswith(sep, i):
            parts.append(name[start:i])
            start = i + len(sep)
            i = start
            continue
        i += 1
    parts.append(name[start:])
    return parts


def qualified(demangled):
    """The qualified name of a demangled function with its parameters, without its return
    type: "void sizerule::reservefor<double>(...)" -> "sizerule::reservefor<double>(...)"."""
    name = CLONE_NOTE.sub("", demangled.strip())
    depth, cut = 0, len(name)
    for i in range(len(name) - 1, -1, -1):
        c = name[i]
        if c in ")>]":
            depth += 1
        elif c in "(<[":
            depth -= 1
            if depth == 0 and c == "(" and i > 0:
                cut = i
                break
    head = split_top(name[:cut], " ")
    for k, token in enumerate(head):
        if "operator" in token:
            return " ".join(head[k:]) + name[cut:]
    return head[-1] + name[cut:]


def demangle(names):
    """Demangled names of symbols (c++filt), in one run."""
    names = sorted(set(names))
    if not names:
        return {}
    r = subprocess.run(["c++filt"], input="\n".join(names) + "\n", stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, text=True, errors="replace")
    if r.returncode != 0:
        raise RuntimeError("c++filt failed: " + r.stderr)
    out = r.stdout.splitlines()
    return dict(zip(names, out)) if len(out) == len(names) else {n: n for n in names}


# The DWARF attribute by which the debug entry of a function defined outside its class
# points back at its declaration.
DECLARATION_LINK = "DW_AT_spec" + "ification"
DIE_LINE = re.compile(r"^\s*<(\d+)><([0-9a-f]+)>: Abbrev Number: (\d+)(?: \((DW_TAG_\w+)\))?")
ATTR_LINE = re.compile(r"^\s*<[0-9a-f]+>\s+(DW_AT_(?:name|linkage_name|MIPS_linkage_name|abstract_origin|spec\w+"
                       r"|low_pc|ranges|declaration))\s*:(.*)$")
REF = re.compile(r"<0x([0-9a-f]+)>")
SCOPES = {"DW_TAG_namespace", "DW_TAG_class_type", "DW_TAG_structure_type", "DW_TAG_union_type"}


def inlined_sizing(obj):
    """From the debug information of obj (readelf): per function of the object (its symbol,
    clone suffixes taken off) the sizing functions inlined into its code, each with the
    functions inlined on the way (outermost first); empty without debug information."""
    r = subprocess.run(["readelf", "--debug-dump=info", "--wide", obj], stdout=subprocess.PIPE,
                       stderr=subprocess.DEVNULL, text=True, errors="replace")
    dies = {}      # offset: [tag, parent offset, attributes]
    stack = []     # (depth, offset)
    for line in r.stdout.splitlines():
        m = DIE_LINE.match(line)
        if m:
            depth, off, tag = int(m.group(1)), int(m.group(2), 16), m.group(4)
            while stack and stack[-1][0] >= depth:
                stack.pop()
            if tag is None:  # the end of a sibling list
                current = None
                continue
            current = [tag, stack[-1][1] if stack else None, {}]
            dies[off] = current
            stack.append((depth, off))
            continue
        m = ATTR_LINE.match(line) if dies else None
        if m and current is not None:
            attr, rest = m.group(1), m.group(2)
            if attr in ("DW_AT_abstract_origin", DECLARATION_LINK):
                ref = REF.search(rest)
                if ref:
                    current[2][attr] = int(ref.group(1), 16)
            elif attr in ("DW_AT_name", "DW_AT_linkage_name", "DW_AT_MIPS_linkage_name"):
                current[2][attr.replace("MIPS_", "")] = re.sub(r"^\s*(?:\([^)]*\)\s*)*:?\s*", "", rest).strip()
            else:
                current[2][attr] = True

    def origin(off, attr, seen=None):
        """An attribute of the entry or of the entry it stands for."""
        seen = seen or set()
        while off is not None and off in dies and off not in seen:
            seen.add(off)
            attrs = dies[off][2]
            if attr in attrs:
                return attrs[attr], off
            off = attrs.get("DW_AT_abstract_origin", attrs.get(DECLARATION_LINK))
        return None, None

    def name_of(off):
        """The function an entry stands for: its linkage name (mangled), else its name with
        the scopes the entry stands in."""
        link, _ = origin(off, "DW_AT_linkage_name")
        if link:
            return link
        name, where = origin(off, "DW_AT_name")
        if name is None:
            return "?"
        parts = [name]
        p = dies[where][1]
        while p is not None:
            tag, parent, attrs = dies[p]
            if tag in SCOPES:
                parts.append(attrs.get("DW_AT_name", "(anonymous namespace)" if tag == "DW_TAG_namespace" else "{unnamed}"))
            p = parent
        return "::".join(reversed(parts))

    # Per function with code, the functions inlined into it with those inlined on the way.
    found = collections.defaultdict(list)
    for off, (tag, parent, attrs) in dies.items():
        if tag != "DW_TAG_inlined_subroutine":
            continue
        chain, p, outer = [], parent, None
        while p is not None:
            ptag, pparent, pattrs = dies[p]
            if ptag == "DW_TAG_inlined_subroutine":
                chain.append(name_of(p))
            elif ptag == "DW_TAG_subprogram":
                outer = p
                break
            p = pparent
        if outer is None or not ("DW_AT_low_pc" in dies[outer][2] or "DW_AT_ranges" in dies[outer][2]):
            continue
        found[CLONE_SUFFIX.sub("", name_of(outer))].append([list(reversed(chain)), name_of(off)])
    return dict(found)


FUNC_LABEL = re.compile(r"^[0-9a-f]+ <(.+)>:$")
CODE_RELOC = re.compile(r"^\s+[0-9a-f]+: R_\S+\s+(\S+?)(?:[+-]0x[0-9a-f]+)?$")
DIRECT = re.compile(r"^\s+[0-9a-f]+:\t(?:call|jmp)\w*\s+[0-9a-f]+ <([^>+]+)>")


def object_calls(obj):
    """Per function of obj (its symbol, clone suffixes taken off): the symbols its code
    references (relocations, direct calls), from objdump."""
    r = subprocess.run(["objdump", "-d", "-r", "--no-show-raw-insn", obj], stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, text=True, errors="replace")
    if r.returncode != 0:
        raise RuntimeError("objdump failed on %s: %s" % (obj, r.stderr))
    calls, current = collections.defaultdict(set), None
    for line in r.stdout.splitlines():
        m = FUNC_LABEL.match(line)
        if m:
            current = CLONE_SUFFIX.sub("", m.group(1))
            calls[current]
            continue
        if current is None:
            continue
        m = CODE_RELOC.match(line) or DIRECT.match(line)
        if m and not m.group(1).startswith("."):
            target = CLONE_SUFFIX.sub("", m.group(1))
            if target != current:
                calls[current].add(target)
    return {k: sorted(v) for k, v in calls.items()}


SIZING_FORMAT = 2


def bare(name):
    """A qualified name without its parameters."""
    depth = 0
    for i in range(len(name) - 1, 0, -1):
        c = name[i]
        if c in ")>]":
            depth += 1
        elif c in "(<[":
            depth -= 1
            if depth == 0 and c == "(":
                return name[:i]
    return name


def sizing_uses(obj):
    """What the functions of a reader's object size past the size rule: per function (its
    qualified name) the sizing functions it calls or inlines, a text each. Sizing inlined
    into the rule's functions is the rule's; inlined into library code other than the
    containers' own (std::to_string, operator+ of strings), it sizes from what is in memory
    and is the library's."""
    calls = object_calls(obj)
    inlined = inlined_sizing(obj)
    plain = demangle(set(calls) | {t for ts in calls.values() for t in ts} | set(inlined)
                     | {n for uses in inlined.values() for chain, callee in uses for n in chain + [callee]})

    def name(k):
        return qualified(plain.get(k, k))

    def container(n):
        return CONTAINER_SCOPE.search(n) is not None or SIZING.search(n) is not None

    def passes(frame):
        return frame.startswith(SIZE_RULE_SCOPE) or (LIBRARY_SCOPE.search(frame) is not None and not container(frame))

    reasons = collections.defaultdict(set)
    for f, uses in inlined.items():
        for chain, callee in uses:
            callee, chain = name(callee), [name(c) for c in chain]
            if SIZING.search(callee) and not any(passes(c) for c in chain):
                own = [c for c in chain if LIBRARY_SCOPE.search(c) is None]
                reasons[f].add("inlines %s%s" % (bare(callee), " (through %s)" % bare(own[-1]) if own else ""))
    for f, targets in calls.items():
        for t in targets:
            if SIZING.search(name(t)):
                reasons[f].add("calls %s" % bare(name(t)))
    # Library code of the containers that the object holds out of line sizes for its caller.
    grown = True
    while grown:
        grown = False
        for f, targets in calls.items():
            for t in targets:
                line = "calls %s" % bare(name(t))
                if t != f and reasons.get(t) and container(name(t)) and line not in reasons[f]:
                    reasons[f].add(line)
                    grown = True
    out = collections.defaultdict(set)
    for f, rs in reasons.items():
        n = name(f)
        if rs and not n.startswith(SIZE_RULE_SCOPE) and LIBRARY_SCOPE.search(n) is None:
            out[bare(n)] |= rs
    return {f: sorted(rs) for f, rs in out.items()}


def read_per_object(objects, cache_dir, kind, fmt, compute):
    """compute(object) of each object, kept in cache_dir/<kind>s.json (format fmt) and shared
    between the trees of one run while the object stays the same."""
    kept_path = os.path.join(cache_dir, kind + "s.json") if cache_dir else None
    kept = {}
    if kept_path:
        try:
            with open(kept_path, encoding="utf-8") as f:
                stored = json.load(f)
            if stored.get("format") == fmt:
                kept = stored["objects"]
        except (OSError, ValueError, KeyError, AttributeError):
            kept = {}

    def stamp(o):
        st = os.stat(o)
        return [st.st_mtime_ns, st.st_size]

    def shared_key(o):
        st = os.stat(o)
        return (kind, st.st_dev, st.st_ino, st.st_mtime_ns, st.st_size)

    out, fresh = {}, []
    for o in objects:
        k = kept.get(o)
        if SHARED.enabled:
            with SHARED.lock:
                k = SHARED.symbols.get(shared_key(o)) or k
        if k and k[0] == stamp(o):
            out[o] = k[1]
        else:
            fresh.append(o)
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        for o, value in zip(fresh, pool.map(compute, fresh)):
            out[o] = value
            if SHARED.enabled:
                with SHARED.lock:
                    SHARED.symbols[shared_key(o)] = [stamp(o), value]
    if kept_path and fresh:
        try:
            os.makedirs(cache_dir, exist_ok=True)
            kept = {o: k for o, k in kept.items() if os.path.exists(o)}
            kept.update({o: [stamp(o), out[o]] for o in fresh})
            with open(kept_path + ".tmp", "w", encoding="utf-8") as f:
                json.dump({"format": fmt, "objects": kept}, f)
            os.replace(kept_path + ".tmp", kept_path)
        except OSError:
            pass
    return out


def read_sizing(objects, cache_dir=None):
    """sizing_uses of each object, kept in cache_dir while the object stays the same."""
    return read_per_object(objects, cache_dir, "sizing", SIZING_FORMAT, sizing_uses)


SIZE_RULE_FILES = ("lib/cpprout/framework/sizerule.h", "lib/cpprout/framework/sizerule.cpp")


def sizing_findings(layers, present, cache_dir):
    """Containers sized past the size rule in the objects of the readers of outside files,
    and the rule's namespace opened outside its own files (where a reader could pass its
    own functions off as the rule's)."""
    objects = [e for e in present if layers.rel(e.source) in READERS]
    uses = read_sizing([e.obj for e in objects], cache_dir)
    bad = []
    for e in objects:
        for function, reasons in sorted(uses[e.obj].items()):
            more = " (and %d more)" % (len(reasons) - 1) if len(reasons) > 1 else ""
            bad.append("%s: %s sizes a container past the size rule: it %s%s; in a reader of outside files a "
                       "container is sized only by the size rule (framework/sizerule.h: reservefor, resizefor, "
                       "assignfor, shrinkfor), from a ReservableCount" % (
                           layers.rel(e.source), function, min(reasons, key=len), more))
    for top in ("lib", "app"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(layers.source, top)):
            dirnames.sort()
            for name in sorted(filenames):
                path = os.path.join(dirpath, name)
                if not name.endswith(SOURCE_SUFFIXES) or layers.rel(path) in SIZE_RULE_FILES:
                    continue
                text = read_text(path)
                if "sizerule" not in text:
                    continue
                m = re.search(r"\bnamespace\s+(?:[\w:]+::)?sizerule\b", blanked(text))
                if m:
                    bad.append("%s: opens namespace sizerule (line %d): only framework/sizerule.h defines the "
                               "functions that may size a reader's containers" % (
                                   layers.rel(path), blanked(text).count("\n", 0, m.start()) + 1))
    return bad


def wrapped_functions(source):
    """The GL and GLU functions that have their wrapper in lib/platform/glwrap.cpp (a line
    GLWRAP...(<result>, <name>, ...) each, as lib/platform/CMakeLists.txt reads them)."""
    names = set()
    with open(os.path.join(source, GL_WRAPPERS), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^GLWRAP[A-Z_]*\([^,]*,\s*([A-Za-z0-9]+),", line)
            if m:
                names.add(m.group(1))
    return names


def unwrapped_findings(source, objects, undefined):
    """GL calls past the wrappers: every GL or GLU function that an object (of (source path,
    object)) references has its wrapper, so that a headless run has made its context before
    the call reaches GL, which drops a call without a context without a word."""
    wrapped = wrapped_functions(source)
    bad = []
    for shown, obj in objects:
        for name in sorted(undefined[obj]):
            if re.match(r"^glu?[A-Z][A-Za-z0-9]*$", name) and name not in wrapped:
                bad.append("%s: calls %s, which has no wrapper in %s" % (shown, name, GL_WRAPPERS))
    return bad

class Shared:
    """What the trees judged in one run (--trees) have in common: the preprocessor runs of
    headers, keyed by the run's arguments and the contents of the tree's headers, with the
    tree's folder in the output written as a placeholder; and the symbols of objects, keyed
    by the file (the hard links of one object are one file)."""

    PLACE = "\0tree\0"

    def __init__(self):
        self.enabled = False
        self.lock = threading.Lock()
        self.headers = {}
        self.symbols = {}


SHARED = Shared()


def headers_fingerprint(source):
    """A digest of every file under <source>/lib but the sources: what a header's
    preprocessor run can read of the tree."""
    digest = hashlib.sha1()
    lib = os.path.join(source, "lib")
    for dirpath, dirnames, filenames in os.walk(lib):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(".cpp"):
                continue
            path = os.path.join(dirpath, name)
            digest.update(os.path.relpath(path, lib).encode() + b"\0")
            with open(path, "rb") as f:
                digest.update(f.read() + b"\0")
    return digest.hexdigest()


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


def header_tree(entry, header, cache_dir, source, fingerprint=None):
    """The include tree of a header preprocessed on its own with entry's flags; kept in
    cache_dir until one of the files it opened changes (and, with a fingerprint of the
    tree's headers, for the other trees of the run)."""
    args = "\0".join(entry.preprocess_args(header, "c++"))
    if fingerprint:
        shared_key = (args.replace(source, Shared.PLACE), entry.directory.replace(source, Shared.PLACE), fingerprint)
        with SHARED.lock:
            lines = SHARED.headers.get(shared_key)
        if lines is None:
            lines = [line.replace(source, Shared.PLACE) for line in run_tree(entry, header)]
            with SHARED.lock:
                SHARED.headers[shared_key] = lines
        return Tree(header, [line.replace(Shared.PLACE, source) for line in lines], entry.directory)
    key = hashlib.sha1(args.encode()).hexdigest()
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


# The names that the debug information of an object gives the functions it calls or inlines,
# read where a function of a symbol gate is inline code of a header that leaves no symbol
# (std::from_chars of an integer): only for the objects whose bytes hold one of these
# markers (a name of such a function).
INLINE_MARKERS = (b"from_chars",)


def debug_names(obj):
    """The names of the functions in the debug information of obj (DW_AT_name of every
    entry): those it calls and those inlined into its code, as far as its bytes hold one of
    INLINE_MARKERS; empty otherwise (or without debug information)."""
    try:
        with open(obj, "rb") as f:
            data = f.read()
    except OSError:
        return set()
    if not any(m in data for m in INLINE_MARKERS):
        return set()
    r = subprocess.run(["readelf", "--debug-dump=info", "--wide", obj], stdout=subprocess.PIPE,
                       stderr=subprocess.DEVNULL, text=True, errors="replace")
    # "DW_AT_name : from_chars", "DW_AT_name : (strp) (offset: 0x58a): from_chars", ...
    return {re.sub(r"^\s*(?:\([^)]*\)\s*)*:?\s*", "", rest).strip()
            for rest in re.findall(r"DW_AT_name\s*:(.*)$", r.stdout, re.M)}


def read_symbols(objects, cache_dir=None):
    """Per object: its strong definitions, its undefined references (demangled, weak
    references among them), its weak definitions (inline and template code of a header that
    it compiled itself: W, V, u) and the names of debug_names. The symbols of an object are
    kept in cache_dir and read again only when the object changed."""
    defined = {o: set() for o in objects}
    undefined = {o: set() for o in objects}
    weak = {o: set() for o in objects}
    inlined = {o: set() for o in objects}
    line_re = re.compile(r"^(.*?):(?:[0-9a-fA-F]+)?\s+([A-Za-z?-])\s+(.*)$")
    kept_path = os.path.join(cache_dir, "symbols2.json") if cache_dir else None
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

    def shared_key(o):
        st = os.stat(o)
        return (st.st_dev, st.st_ino, st.st_mtime_ns, st.st_size)

    def record(o):
        return [stamp(o), sorted(defined[o]), sorted(undefined[o]), sorted(weak[o]), sorted(inlined[o])]

    fresh = []
    for o in objects:
        k = kept.get(o)
        if SHARED.enabled:
            with SHARED.lock:
                k = SHARED.symbols.get(shared_key(o)) or k
        if k and k[0] == stamp(o):
            defined[o], undefined[o], weak[o], inlined[o] = set(k[1]), set(k[2]), set(k[3]), set(k[4])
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
                if kind in "Uwv":
                    undefined[m.group(1)].add(name)
                elif kind in "TDBRG":
                    defined[m.group(1)].add(name)
                elif kind in "WVu":
                    weak[m.group(1)].add(name)
        for o, names in zip(fresh, pool.map(debug_names, fresh)):
            inlined[o] = names
    if SHARED.enabled:
        with SHARED.lock:
            for o in fresh:
                SHARED.symbols[shared_key(o)] = record(o)
    if kept_path and fresh:
        try:
            os.makedirs(cache_dir, exist_ok=True)
            out = {o: k for o, k in kept.items() if os.path.exists(o)}
            out.update({o: record(o) for o in objects})
            with open(kept_path + ".tmp", "w", encoding="utf-8") as f:
                json.dump(out, f)
            os.replace(kept_path + ".tmp", kept_path)
        except OSError:
            pass
    return defined, undefined, weak, inlined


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
    fingerprint = headers_fingerprint(layers.source) if SHARED.enabled and alone else None
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        header_trees = list(pool.map(lambda h: header_tree(user[h], h, cache_dir, layers.source, fingerprint),
                                     alone))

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



# --- Includes as the text writes them ----------------------------------------------------

SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inc", ".ipp", ".tcc", ".cpp", ".cc", ".cxx", ".c")
INCLUDE_LINE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^">\n]+)[">]', re.M)
# Comments, raw strings, strings and character literals, in the order a reader meets them.
LEXEMES = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^()\\\s]{0,16})\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                     re.S)


def blanked(text, strings=True):
    """The text with its comments (and, with strings, the insides of its string and character
    literals) turned into spaces, lines kept where they were."""
    def blank(m):
        s = m.group(0)
        if s.startswith("/") or strings:
            return re.sub(r"[^\n]", " ", s)
        return s
    return LEXEMES.sub(blank, text)


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


BUILTIN_DIRS = {}


def builtin_dirs(compiler, directory):
    """The compiler's own search folders for <...> (asked once per compiler)."""
    with SHARED.lock:
        known = BUILTIN_DIRS.get(compiler)
    if known is not None:
        return known
    try:
        r = subprocess.run([compiler, "-E", "-x", "c++", "-v", "-"], cwd=directory, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
        said = r.stderr
    except OSError:
        said = ""
    dirs, inside = [], False
    for line in said.splitlines():
        if line.startswith("#include <...> search starts here"):
            inside = True
        elif line.startswith("End of search list"):
            break
        elif inside and line.startswith(" "):
            dirs.append(os.path.normpath(line.strip()))
    with SHARED.lock:
        BUILTIN_DIRS[compiler] = dirs
    return dirs


SEARCH_FLAG = re.compile(r"(?:^|\s)(-iquote|-isystem|-idirafter|-I)\s*([^\s'\"\\]+)")


def search_dirs(entry):
    """The folders entry's compile searches for "..." (after the including file's own) and
    for <...>: -iquote, -I, -isystem, the compiler's own, -idirafter."""
    found = {"-iquote": [], "-I": [], "-isystem": [], "-idirafter": []}
    command = entry.item.get("command")
    if command is not None and not re.search(r"['\"\\]", command):
        compiler = command.split(None, 1)[0]
        pairs = SEARCH_FLAG.findall(command)
    else:  # quoted arguments: split them as the shell would
        args = entry.args
        compiler, pairs, i = args[0], [], 1
        while i < len(args):
            for flag in found:
                if args[i] == flag and i + 1 < len(args):
                    pairs.append((flag, args[i + 1]))
                    i += 1
                    break
                if args[i].startswith(flag) and len(args[i]) > len(flag):
                    pairs.append((flag, args[i][len(flag):]))
                    break
            i += 1
    for flag, d in pairs:
        found[flag].append(os.path.normpath(os.path.join(entry.directory, d)))
    angle = found["-I"] + found["-isystem"] + builtin_dirs(compiler, entry.directory) + found["-idirafter"]
    return tuple(found["-iquote"] + angle), tuple(angle)


def text_edges(layers, entries, trees):
    """(file, included file) for every #include of every file of lib/platform and lib/cpprout
    as its text writes it, whatever the configuration (#if branches the build does not take,
    headers no translation unit opens), resolved as the compiler would: a "..." include from
    the including file's folder first, then the search folders of the compile command that
    opened the file (of a source of its folder when none did). Includes through a macro are
    left to the compiler's trees; one that no folder resolves names no file and is left out."""
    own = {e.source: e for e in entries}
    opener = {}
    for e in entries:
        t = trees.get(e.source)
        for path in (t.paths if t else ()):
            opener.setdefault(path, e)
    by_layer = {}
    for e in entries:
        by_layer.setdefault(layers.layer(e.source), e)
    dirs, found = {}, {}

    def resolve(places, name):
        key = (places, name)
        if key not in found:
            found[key] = next((t for t in (os.path.normpath(os.path.join(d, name)) for d in places)
                               if os.path.isfile(t)), None)
        return found[key]

    out = set()
    for top in ("platform", "cpprout"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(layers.source, "lib", top)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                lay = layers.layer(path)
                entry = own.get(path) or opener.get(path) or by_layer.get(lay) or (entries[0] if entries else None)
                if lay is None or entry is None:
                    continue
                text = read_text(path)
                if "include" not in text:
                    continue
                # A directive starts its line: only a block comment or a raw string can
                # hide a line that looks like one.
                if "/*" in text or 'R"' in text:
                    text = blanked(text, strings=False)
                if id(entry) not in dirs:
                    dirs[id(entry)] = search_dirs(entry)
                quoted, angle = dirs[id(entry)]
                for m in INCLUDE_LINE.finditer(text):
                    kind, header = m.group(1), m.group(2).strip()
                    target = (resolve((dirpath,), header) or resolve(quoted, header)) if kind == '"' \
                        else resolve(angle, header)
                    if target:
                        out.add((path, target))
    return out


# --- Which function of an object asks ----------------------------------------------------

SYMBOL_LINE = re.compile(r"^([0-9a-f]+) (.{7}) (\S+)\t([0-9a-f]+) (?:\.hidden )?(.*)$")
LABEL_LINE = re.compile(r"^([0-9a-f]+) <(.*)>:$")
RELOC_LINE = re.compile(r"^\s+([0-9a-f]+): (R_\S+)\s+(.*)$")
INSN_LINE = re.compile(r"^\s+([0-9a-f]+):\t")
INSN_TARGET = re.compile(r"\s([0-9a-f]+) <.*>\s*$")
DATA_RELOC = re.compile(r"^([0-9a-f]+) (R_\S+)\s+(.*)$")
ADDEND = re.compile(r"^(.*?)([+-]0x[0-9a-f]+)?$")


def asks(name):
    """The helper or box an undefined symbol names when it is one that asks, else None."""
    base = name.split("(")[0]
    return base if base in ASKING or base in PLATFORM_ASKING else None


def object_graph(obj):
    """What the functions of an object reference, read from objdump: the symbol table
    (functions and data with their sections and sizes), the disassembly with its
    relocations (per function its calls and references, direct calls within a section
    included) and the relocations of the data sections (vtables, tables of function
    pointers), so that what a function reaches through a pointer in the object's data
    counts as reached. Returns the nodes (functions by their demangled names, data without
    a symbol by its section), per node the nodes it refers to and the undefined symbols it
    references (asking helpers apart)."""
    def run(args):
        r = subprocess.run(["objdump"] + args + [obj], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           text=True, errors="replace")
        if r.returncode != 0:
            raise RuntimeError("objdump failed on %s: %s" % (obj, r.stderr))
        return r.stdout.splitlines()

    code_lines = run(["-d", "-r", "-t", "-C", "--no-show-raw-insn"])
    ranges = collections.defaultdict(list)   # section: (start, end, node)
    names = collections.defaultdict(set)     # defined name: nodes
    labels = {}                              # local label or section symbol: (section, value)
    known = {}                               # node: its names
    linked = set()                           # nodes other objects can reference
    in_symbols = False
    for line in code_lines:
        if line.startswith("SYMBOL TABLE:"):
            in_symbols = True
            continue
        if in_symbols and not line.strip():
            break
        m = SYMBOL_LINE.match(line) if in_symbols else None
        if not m:
            continue
        value, flags, section, size, name = int(m.group(1), 16), m.group(2), m.group(3), int(m.group(4), 16), m.group(5)
        if section.startswith("*"):
            continue
        if flags[6] in "FO":
            node = (section, value)
            ranges[section].append((value, value + max(size, 1), node))
            names[name].add(node)
            known.setdefault(node, []).append(name)
            if flags[0] in "gu!" or flags[1] == "w":
                linked.add(node)
        else:
            labels[name] = (section, value)
    for spans in ranges.values():
        spans.sort()
    starts = {section: [s[0] for s in spans] for section, spans in ranges.items()}

    def containing(section, offset):
        spans = ranges.get(section, ())
        i = bisect.bisect_right(starts.get(section, ()), offset)
        while i > 0:
            start, end, node = spans[i - 1]
            if offset < end:
                return node
            if i < 2 or spans[i - 2][0] != start:
                break
            i -= 1
        return ("section", section)

    edges = collections.defaultdict(set)
    external = collections.defaultdict(set)
    # The calls among them (a call or a jump to another function: a tail call), apart from
    # the other references (an address taken, a vtable, a table of pointers).
    calls = collections.defaultdict(set)
    externalcalls = collections.defaultdict(set)

    def refer(source, rtype, target, call=False):
        m = ADDEND.match(target.strip())
        name, addend = m.group(1), int(m.group(2), 16) if m.group(2) else 0
        if name in names:
            edges[source].update(names[name])
            if call:
                calls[source].update(names[name])
        elif name in labels:
            section, value = labels[name]
            offset = value + addend + (4 if ("PC" in rtype or "PLT" in rtype) else 0)
            edges[source].add(containing(section, offset))
            edges[source].add(("section", section))
            if call:
                calls[source].add(containing(section, offset))
        elif not name.startswith(("std::", "__", ".", "_GLOBAL_OFFSET_TABLE_", "operator new", "operator delete")):
            external[source].add(name)
            if call:
                externalcalls[source].add(name)

    def reach(source, target, call):
        edges[source].add(target)
        if call and target != source:
            calls[source].add(target)

    section, current, pending, calling = None, None, None, False
    for line in code_lines:
        if line.startswith("Disassembly of section "):
            section, current, pending = line[len("Disassembly of section "):].rstrip(":"), None, None
            continue
        if section is None:
            continue
        m = LABEL_LINE.match(line)
        if m:
            current, pending = containing(section, int(m.group(1), 16)), None
            continue
        m = RELOC_LINE.match(line)
        if m and current is not None:
            pending = None
            refer(current, m.group(2), m.group(3), calling)
            continue
        if pending is not None:
            reach(current, containing(section, pending), calling)
            pending = None
        m = INSN_LINE.match(line)
        if m and current is not None:
            t = INSN_TARGET.search(line)
            pending = int(t.group(1), 16) if t else None
            words = line[m.end():].split()
            calling = any(w.startswith(("call", "jmp")) for w in words[:2])
    if pending is not None and current is not None:
        reach(current, containing(section, pending), calling)

    data_section = None
    for line in run(["-r", "-C"]):
        if line.startswith("RELOCATION RECORDS FOR ["):
            data_section = line[len("RELOCATION RECORDS FOR ["):].rstrip("]:")
            if data_section.startswith((".text", ".debug", ".eh_frame", ".gcc_except_table")):
                data_section = None
            continue
        m = DATA_RELOC.match(line) if data_section else None
        if m:
            source = containing(data_section, int(m.group(1), 16))
            refer(source, m.group(2), m.group(3))
            if source[0] != "section":
                edges[("section", data_section)].add(source)

    nodes = sorted(set(known) | set(edges) | {n for s in edges.values() for n in s} | set(external), key=repr)
    index = {n: i for i, n in enumerate(nodes)}
    return {
        "names": [known.get(n) or ["data of %s" % n[1] if n[0] == "section" else "%s+%#x" % n] for n in nodes],
        "edges": [sorted(index[t] for t in edges.get(n, ())) for n in nodes],
        "refs": [sorted(external.get(n, ())) for n in nodes],
        "calls": [sorted(index[t] for t in calls.get(n, ())) for n in nodes],
        "callrefs": [sorted(externalcalls.get(n, ())) for n in nodes],
        "linked": [n in linked for n in nodes],
    }


GRAPH_FORMAT = 2


def read_graphs(objects, cache_dir=None):
    """object_graph of each object, kept in cache_dir while the object stays the same."""
    return read_per_object(objects, cache_dir, "graph", GRAPH_FORMAT, object_graph)


def shown(names):
    """The name a report gives a node of an object graph."""
    return sorted(names, key=lambda x: ("[clone" in x, len(x)))[0]


def asking_functions(layers, present, undefined, handlers, cache_dir):
    """The functions of lib/platform and lib/cpprout that ask through others: each function
    that calls an asking helper or box, or a function found here, directly or through the
    functions of its own object that it calls. A kernel that calls one asks as surely as one
    that calls the helper: the rule follows the calls across files (a helper of the shell, a
    static member of a command class), not the addresses handed on (a hook filled, a
    vtable). A command's handler and a filler of hooks with command code start or hand over
    command code and pass nothing on. Returns per such function its file and the calls from
    it down to the first that asks, and per object what it calls of them."""
    layer_of = {e.obj: layers.layer(e.source) for e in present}
    short = {e.obj: layers.rel(e.source) for e in present}
    objects = [o for o, lay in layer_of.items() if lay == "platform" or lay.startswith("cpprout/")]
    via, graphs = {}, {}

    def asking(n):
        return asks(n) is not None or n in via

    while True:
        graphs.update(read_graphs([o for o in objects if o not in graphs and any(asking(n) for n in undefined[o])],
                                  cache_dir))
        found = False
        for o, g in graphs.items():
            # Per function, the calls down to one that asks: a call of its own, or of a
            # function of the object that asks.
            path = {i: [min(n for n in refs if asking(n))] for i, refs in enumerate(g["callrefs"])
                    if any(asking(n) for n in refs)}
            grown = True
            while grown:
                grown = False
                for i, succ in enumerate(g["calls"]):
                    j = None if i in path else next((j for j in succ if j in path), None)
                    if j is not None:
                        path[i] = [shown(g["names"][j])] + path[j]
                        grown = True
            for i, steps in path.items():
                for n in g["names"][i] if g["linked"][i] else ():
                    if not (n in via or asks(n) or n in handlers or n in COMMAND_HOOK_FILLERS):
                        via[n] = (short[o], steps)
                        found = True
        if not found:
            called = {o: {n for refs in g["callrefs"] for n in refs if n in via} for o, g in graphs.items()}
            return via, called


def asking_chain(name, via):
    """How a function asks, for a report: "f() (file) calls g(), which calls warnid(int)"."""
    words, seen = [], set()
    while name in via and name not in seen:
        seen.add(name)
        where, calls = via[name]
        words.append("%s (%s) calls %s" % (name, where, ", which calls ".join(calls)))
        name = calls[-1]
    return "; ".join(words)


def asking_findings(layers, present, defined, undefined, cache_dir, via):
    """Reports of functions that ask although they are no command code (see the top); via:
    the functions that ask through others (asking_functions)."""
    layer_of = {e.obj: layers.layer(e.source) for e in present}
    short = {e.obj: layers.rel(e.source) for e in present}
    handlers = {n for o, lay in layer_of.items() if lay == TOP for n in undefined[o] if n.endswith(HANDLER_PARAMS)}

    def commandname(n):
        return bool(CMD_MEMBER.match(n) or PAGE_MEMBER.match(n) or n in handlers or n in COMMAND_HOOK_FILLERS)

    def exempt(o):
        lay = layer_of[o]
        return (not lay.startswith("cpprout/") or lay == SHELL
                or short[o][len("lib/cpprout/"):] in PAGE_FILES | HANDLER_FILES | SHELL_FILES)

    commandfile = {o: any(commandname(n) for n in defined[o]) for o in layer_of}
    handlerfile = {o: any(n in handlers for n in defined[o]) for o in layer_of}
    graphs, reached = {}, {}

    def load(objects):
        objects = [o for o in objects if o not in graphs]
        for o, g in read_graphs(objects, cache_dir).items():
            graphs[o] = g
            todo = [i for i, ns in enumerate(g["names"]) if any(commandname(n) for n in ns)]
            seen = set(todo)
            while todo:
                for j in g["edges"][todo.pop()]:
                    if j not in seen:
                        seen.add(j)
                        todo.append(j)
            reached[o] = seen

    def asking(n):
        return asks(n) is not None or n in via

    askers = [o for o in layer_of if not exempt(o) and commandfile[o] and any(asking(n) for n in undefined[o])]
    load(askers)
    verdicts = {}

    def command(o, i):
        """Whether node i of object o runs only on behalf of command code: it is reached from
        the object's command members, or everything that refers to it (in the object and in
        the program) does so; with the reason when not."""
        key = (o, i)
        if key in verdicts:
            return verdicts[key]
        verdicts[key] = (True, "")  # a cycle of helpers is judged by its way in
        if i in reached[o]:
            return verdicts[key]
        g = graphs[o]
        callers = [(o, j) for j, succ in enumerate(g["edges"]) if i in succ and j != i]
        others = [o2 for o2 in layer_of if o2 != o and g["linked"][i]
                  and any(n in undefined[o2] for n in g["names"][i])]
        load([o2 for o2 in others if not exempt(o2) and commandfile[o2]])
        # Without callers the function is not run by the program: its calls were inlined (the
        # callers hold its references now and are judged by them), or only the tests call it.
        verdict = (True, "")
        # Calls from other files count only for a command's own file, one that defines a
        # handler the command table names: elsewhere a command member (an empty one beside a
        # kernel, say) would make any function that a command calls command code.
        if others and not handlerfile[o]:
            verdict = (False, "%s calls it from another file, and %s defines no command's handler: only "
                              "its own command code counts" % (short[others[0]], short[o]))
        for o2 in others if verdict[0] else ():
            if exempt(o2):
                continue
            if not commandfile[o2]:
                verdict = (False, "%s calls it, a file without command code" % short[o2])
                break
            g2 = graphs[o2]
            callers += [(o2, j) for j, refs in enumerate(g2["refs"]) if any(n in refs for n in g["names"][i])]
        for o2, j in callers if verdict[0] else ():
            ok, why = command(o2, j)
            if not ok:
                verdict = (False, "%s (%s) calls it, %s" % (shown(graphs[o2]["names"][j]), short[o2], why))
                break
        verdicts[key] = verdict
        return verdict

    bad = []
    for o in askers:
        g = graphs[o]
        for i, refs in enumerate(g["refs"]):
            helpers = sorted({n for n in refs if asks(n)} | {n for n in g["callrefs"][i] if n in via})
            if not helpers:
                continue
            ok, why = command(o, i)
            if not ok:
                chains = "".join(" (%s)" % asking_chain(n, via) for n in helpers if n in via)
                bad.append("%s: question or warning box in a kernel function: %s calls %s, and it is no command "
                           "code: %s%s" % (short[o], shown(g["names"][i]), ", ".join(helpers), why, chains))
    return bad


# --- Casts that drop const ----------------------------------------------------------------

# A type in parentheses that ends in a pointer or a reference: a C-style cast where an
# expression follows and no name or closing bracket stands before it (a declaration's
# parameter list, sizeof(T*), a function type).
PAREN_TYPE = re.compile(r"\(\s*((?:(?:const|volatile|unsigned|signed|struct|class|enum)\s+)*[A-Za-z_][\w:]*"
                        r"(?:\s*<[^<>;(){}]*(?:<[^<>;(){}]*>[^<>;(){}]*)*>)?(?:\s*(?:\*|const\b|volatile\b))*\s*[*&]{1,2})"
                        r"\s*\)\s*(?=[\w(&*!~+-]|::)")
CAST_CONTEXT = {"return", "case", "throw", "co_return", "co_yield", "else", "do"}
NOT_EXPRESSION = re.compile(r"(?:const|volatile|noexcept|override|final|requires|throw|try|mutable)\b|->")


def cast_findings(layers):
    """Reports of casts in lib/cpprout that can drop const: const_cast, and a C-style cast to a
    pointer or reference whose target is not const. The structure's rows and coordinates are
    read through const views and written only through what raises the revision (docs/
    layers.md): a cast that drops const would write past it, and past every other rule of a
    read."""
    bad = []
    cpprout = os.path.join(layers.source, "lib", "cpprout")
    for dirpath, dirnames, filenames in os.walk(cpprout):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            code = blanked(read_text(path))
            for m in re.finditer(r"\bconst_cast\s*<", code):
                bad.append("%s: const_cast in lib/cpprout (line %d): a read stays a read; a write goes through what "
                           "raises the revision" % (layers.rel(path), code.count("\n", 0, m.start()) + 1))
            for m in PAREN_TYPE.finditer(code):
                before = code[:m.start()].rstrip()
                word = re.search(r"(\w+)$", before)
                if (before[-1:] in ")]>" or (word and word.group(1) not in CAST_CONTEXT)
                        or NOT_EXPRESSION.match(code, m.end())):
                    continue
                target = re.sub(r"\s+", " ", m.group(1))
                if re.match(r"(?:\w+\s+)*const\b", target.split("*")[0].split("&")[0]):
                    continue
                target = re.sub(r"\s+(?=[*&])", "", target)
                bad.append("%s: a C-style cast to %s (line %d) can drop const: in lib/cpprout a read stays a read "
                           "(static_cast says what it converts)" % (layers.rel(path), target,
                                                                   code.count("\n", 0, m.start()) + 1))
    return bad


# --- Hooks and their lines in docs/layers.md -------------------------------------------

HOOK_TYPE = re.compile(r"(?:^|[^\w:])(?:\w+::)*(\w*Hook)\s*<")
CLASS_HEAD = re.compile(r"(?:^|[\s;}>])(?:struct|class|union)\s+(?:\[\[[^\]]*\]\]\s*|alignas\s*\([^)]*\)\s*)*"
                        r"([A-Za-z_]\w*)\s*(?:<.*>)?\s*(?:final\s*)?(?::[^{]*)?$", re.S)
OTHER_HEAD = re.compile(r"(?:^|[\s;}])(?:namespace(?:\s+[\w:]+)?|extern\s*\"\s*\")\s*$")


def declarator_end(code, i):
    """Where the declarator starting at i ends: the comma or semicolon after it at the depth
    of its brackets and template arguments."""
    depth = 0
    while i < len(code):
        c = code[i]
        if c in "([{" or (c == "<" and code[i - 1:i] != "<" and code[i + 1:i + 2] != "<"):
            depth += 1
        elif c in ")]}" or (c == ">" and code[i - 1] != "-"):
            depth -= 1
            if depth < 0:
                return i
        elif c in ",;" and depth == 0:
            return i
        i += 1
    return i


STRING = re.compile(r'"((?:\\.|[^"\\\n])*)"')
DECLARATOR = re.compile(r"\s*([A-Za-z_]\w*)\s*(?=[={,;])")


class HookMember:
    """A member of a hook table as its header declares it: the table's class, the member,
    its line, its kind (the template's name: Hook, OptionalHook) and the string literals of
    its initialiser (its name, the reason of an optional one), and whether it is declared
    refilled."""

    def __init__(self, cls, member, line, kind, strings, refilled):
        self.cls, self.member, self.line, self.kind = cls, member, line, kind
        self.strings, self.refilled = strings, refilled

    @property
    def optional(self):
        return self.kind.startswith("Optional")


def hook_members(code, text=None):
    """A HookMember for every member of a class or struct whose type is a hook (a template
    named Hook, or ending in Hook), however it is initialised, in code whose comments and
    strings are blanked (text: the same code as written, for the literals)."""
    text = code if text is None else text
    out = []
    stack = []  # per open brace: the class's name, "" for a namespace, None for anything else
    start = 0
    for m in re.finditer(r"[{};]", code):
        if m.start() < start:
            continue
        stmt = code[start:m.start()]
        scope = stack[-1] if stack else ""
        h = HOOK_TYPE.search(stmt) if scope else None
        if h:
            depth, i = 0, h.end() - 1
            while i < len(stmt):
                c = stmt[i]
                if c == "<":
                    depth += 1
                elif c == ">" and stmt[i - 1] != "-":
                    depth -= 1
                    if depth == 0:
                        break
                i += 1
            at = start + i + 1
            line = code.count("\n", 0, start + h.start(1)) + 1
            while depth == 0:
                d = DECLARATOR.match(code, at)
                if not d:
                    break
                end = declarator_end(code, d.end())
                init = slice(d.end(), end)
                out.append(HookMember(scope, d.group(1), line, h.group(1), STRING.findall(text[init]),
                                      bool(re.search(r"\brefilled\b", code[init]))))
                if code[end:end + 1] != ",":
                    # The initialiser's braces are the member's own: go on after it.
                    if end > m.start():
                        start = end + 1 if code[end:end + 1] == ";" else end
                    break
                at = end + 1
            if start > m.start():
                continue
        if m.group(0) == "{":
            c = CLASS_HEAD.search(stmt)
            if c:
                stack.append(c.group(1))
            elif OTHER_HEAD.search(stmt):
                stack.append("")
            else:
                stack.append(None)
        elif m.group(0) == "}" and stack:
            stack.pop()
        start = m.end()
    return out


def documented_hooks(path):
    """Per (table name, hook name) that the hook tables of docs/layers.md name (the tables
    whose first column is "Table (folder)"), the "Filled by" cells of its rows: per row, every
    name in backticks of its first cell (the table) with every name in backticks of its second
    cell (the hooks), and its third."""
    rows = collections.defaultdict(list)
    try:
        text = read_text(path)
    except OSError:
        return None
    hooktable = False
    for line in text.splitlines():
        if not line.lstrip().startswith("|"):
            hooktable = False
            continue
        cells = line.strip().strip("|").split("|")
        if cells[0].strip() == "Table (folder)":
            hooktable = True
        if len(cells) < 2 or not hooktable:
            continue
        tables = re.findall(r"`([^`]+)`", cells[0])
        hooks = re.findall(r"`([^`]+)`", cells[1])
        for t in tables:
            for h in hooks:
                rows[(t.strip(), h.strip())].append(cells[2] if len(cells) > 2 else "")
    return rows


# A hook's type under another name, which the walk of the tables would not see.
HOOK_ALIAS = re.compile(r"\busing\s+(\w+)\s*=\s*(?:::)?(?:\w+::)*(\w*Hook)\s*<|\btypedef\s+(?:\w+::)*(\w*Hook)\s*<")
# The tests' way to a hook's function (tests/support/hookprobe.h): framework/hook.h names it as
# a friend, nothing else of the program may.
HOOK_PROBE = re.compile(r"\bHookProbe\b")


def declared_hooks(source):
    """Every hook member declared in a header of lib/cpprout: (path, HookMember), and the
    names of each table (its class and the variables of that class)."""
    cpprout = os.path.join(source, "lib", "cpprout")
    declared, codes = [], []
    for dirpath, dirnames, filenames in os.walk(cpprout):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith(SOURCE_SUFFIXES) or name.endswith((".cpp", ".cc", ".cxx", ".c")):
                continue
            path = os.path.join(dirpath, name)
            text = read_text(path)
            codes.append(text)
            if "Hook" in text:
                declared += [(path, h) for h in hook_members(blanked(text), text)]
    # A table is named by its class or by a variable of that class (shellhooks of ShellHooks).
    names = {}
    for cls in {h.cls for _, h in declared}:
        found = {cls}
        var = re.compile(r"\b%s\s*&?\s+([A-Za-z_]\w*)\s*(?=[{;=])" % re.escape(cls))
        for code in codes:
            if cls in code:
                found.update(v for v in var.findall(code) if v != "operator")
        names[cls] = found
    return declared, names


def hook_findings(layers):
    """Reports of the hooks of lib/cpprout against their declarations and their rows in
    docs/layers.md, of hook types under other names, and of the tests' hook probe outside
    the tests."""
    bad = []
    for top in ("lib", "app"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(layers.source, top)):
            dirnames.sort()
            for name in sorted(filenames):
                path = os.path.join(dirpath, name)
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                text = read_text(path)
                if "Hook" not in text:
                    continue
                code = blanked(text)
                for m in HOOK_ALIAS.finditer(code):
                    bad.append("%s: a hook's type under another name (line %d): a hook table's member is declared "
                               "Hook<...> or OptionalHook<...>, so that the walk of the tables sees it"
                               % (layers.rel(path), code.count("\n", 0, m.start()) + 1))
                if layers.rel(path) == os.path.join("lib", "cpprout", "framework", "hook.h"):
                    continue
                for m in HOOK_PROBE.finditer(code):
                    bad.append("%s: HookProbe (line %d) is the tests' own (tests/support/hookprobe.h): the program "
                               "calls a hook and never asks whether it is there"
                               % (layers.rel(path), code.count("\n", 0, m.start()) + 1))
                    break
    declared, names = declared_hooks(layers.source)
    docs = os.path.join(layers.source, "docs", "layers.md")
    rows = documented_hooks(docs)
    for path, h in declared:
        where = "%s: hook %s.%s (line %d)" % (layers.rel(path), table_name(h.cls, names, rows), h.member, h.line)
        wanted = "%s.%s" % (table_name(h.cls, names, rows), h.member)
        if not h.strings or h.strings[0] not in {"%s.%s" % (t, h.member) for t in names[h.cls]}:
            bad.append('%s does not give its name "%s" where it is declared (%s<...> %s{"%s"}): the name an '
                       "empty or twice filled hook reports" % (where, wanted, h.kind, h.member, wanted))
        if h.optional and (len(h.strings) < 2 or not h.strings[1].strip()):
            bad.append("%s gives no reason beside its name: an optional hook says why it may stay empty "
                       '(%s<...> %s{"%s", "why"})' % (where.replace(": hook ", ": optional hook ", 1), h.kind, h.member,
                                                        wanted))
        filled = [] if rows is None else [c for t in names[h.cls] for c in rows.get((t, h.member), ())]
        if not filled:
            shown = sorted(names[h.cls] - {h.cls})
            called = " or ".join("`%s`" % n for n in shown + [h.cls])
            bad.append("%s has no line in docs/layers.md: a row of a table there names %s in its first cell and "
                       "`%s` in its second" % (where, called, h.member))
            continue
        says_optional = any("(optional)" in c for c in filled)
        if h.optional and not says_optional:
            bad.append("%s is optional, and its row in docs/layers.md does not say so: \"(optional)\" in its "
                       "third cell" % where)
        if not h.optional and says_optional:
            bad.append("%s is required, and its row in docs/layers.md says (optional)" % where)
        says_refilled = any(re.search(r"\brefilled\b", c) for c in filled)
        if h.refilled and not says_refilled:
            bad.append("%s is refilled, and its row in docs/layers.md does not say so: \"refilled\" in its third "
                       "cell" % where)
        if not h.refilled and says_refilled:
            bad.append("%s is filled once, and its row in docs/layers.md says refilled (declare it with "
                       "HookFill::refilled)" % where)
    return bad


def table_name(cls, names, rows):
    """The name a report gives a table: the variable its rows name, else a variable of its
    class, else the class."""
    named = {t for t, _ in rows} if rows else set()
    variables = sorted(names[cls] - {cls})
    for n in [v for v in variables if v in named] + [v for v in variables if v == cls.lower()] + variables:
        return n
    return cls


def list_hooks(source):
    """The hook members of lib/cpprout, a line each: kind, the name its declaration gives
    (or -), table class, member, file:line (for the walk of the tables in the tests)."""
    declared, _ = declared_hooks(os.path.abspath(source))
    for path, h in declared:
        print("%s\t%s\t%s\t%s\t%s:%d" % (h.kind, h.strings[0] if h.strings else "-", h.cls, h.member,
                                         os.path.relpath(path, source), h.line))
    return 0


def check(source, build, ranks):
    layers, entries, trees, header_trees, edges = gather(source, build, ranks)
    rel = layers.rel
    bad = []

    def upward(lfrom, lto):
        return lfrom in layers.rank and lto in layers.rank and layers.rank[lto] > layers.rank[lfrom]

    # Names and ranks of the folders; every source file compiled.
    cpprout = os.path.join(layers.source, "lib", "cpprout")
    compiled = {e.source for e in entries}
    unranked = set()
    for dirpath, dirnames, filenames in os.walk(os.path.join(layers.source, "lib")):
        dirnames.sort()
        for name in sorted(filenames):
            path = os.path.join(dirpath, name)
            lay = layers.layer(path)
            top = rel(path).split(os.sep)[1:]
            if len(top) > 1 and top[0] not in LIB_FOLDERS:
                # A folder of no rank would carry includes past the rules (a header that
                # forwards to a higher folder): none may exist.
                if top[0] not in unranked:
                    unranked.add(top[0])
                    bad.append("%s: folder lib/%s has no rank: the folders of lib/ are %s" % (
                        rel(path), top[0], ", ".join("lib/" + f for f in LIB_FOLDERS)))
                continue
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

    # Include edges: the compiler's, and those the text writes where the compiler did not go.
    written = text_edges(layers, entries, trees)
    written_from = collections.defaultdict(set)
    for a, b in written:
        written_from[a].add(b)
    unseen = " (written in the text; the build's configuration does not open it there)"
    folder_edges = collections.defaultdict(set)
    passed = set()
    for a, b in sorted(edges | written):
        la, lb = layers.layer(a), layers.layer(b)
        if la is None and lb is not None and a not in passed and a.startswith(layers.source + os.sep) \
                and not a.startswith(layers.build + os.sep) and a not in trees:
            # A header of no folder (include/, lib/ itself) between two ranked ones would let
            # an include pass the ranks unseen.
            passed.add(a)
            bad.append("%s: a header outside the ranked folders includes %s: no include passes through a file "
                       "of no rank%s" % (rel(a), rel(b), "" if (a, b) in edges else unseen))
        if la is None or lb is None or la == lb:
            continue
        note = "" if (a, b) in edges else unseen
        folder_edges[la].add(lb)
        if la == SHELL and lb.startswith("cpprout/"):
            bad.append("%s: framework/ includes no other folder: %s%s" % (rel(a), rel(b), note))
        elif upward(la, lb):
            bad.append("%s: %s includes the higher folder %s: %s%s" % (rel(a), folder(la), folder(lb), rel(b), note))
        # Sources are judged with their symbols below.
        if rel(b) in DIALOG_HEADERS and la.startswith("cpprout/") and la not in (SHELL, TOP) \
                and not a.endswith(".cpp"):
            bad.append("%s: dialog header in a header outside framework/ and commands/: %s%s" % (rel(a), rel(b), note))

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
    for a, b in sorted(written - edges):
        kind, la = layers.system_kind(b), layers.layer(a)
        if kind is None or la is None or allowed(la, kind) or (a, b, kind) in reached:
            continue
        reached.add((a, b, kind))
        bad.append("%s: %s header outside %s: %s%s" % (rel(a), kind, "lib/platform and lib/mfcrout" if kind == "Qt"
                                                        else "graphics/, lib/platform and lib/mfcrout", b, unseen))

    # Symbols.
    missing = [e for e in entries if not os.path.exists(e.obj)]
    for e in missing:
        bad.append("%s: no object %s (build before checking)" % (rel(e.source), e.obj))
    present = [e for e in entries if os.path.exists(e.obj)]
    defined, undefined, weak, inlined = read_symbols([e.obj for e in present], os.path.join(layers.build, "checklayers"))
    handlers = {n for e in present if layers.layer(e.source) == TOP for n in undefined[e.obj] if n.endswith(HANDLER_PARAMS)}
    via, called = asking_functions(layers, present, undefined, handlers, os.path.join(layers.build, "checklayers"))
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
                    bad.append("%s: calls %s of the higher folder %s without its header (a bare declaration)"
                               % (short, name, folder(target)))
            if lay.startswith("cpprout/") and lay != "cpprout/graphics" and GL_SYMBOL.match(name) \
                    and name not in definers:
                bad.append("%s: calls the GL function %s outside graphics/" % (short, name))
        if not lay.startswith("cpprout/") or lay == SHELL:
            continue
        command = any(CMD_MEMBER.match(n) or PAGE_MEMBER.match(n) or n in handlers or n in COMMAND_HOOK_FILLERS
                      for n in defined[e.obj])
        page = short[len("lib/cpprout/"):] in PAGE_FILES | HANDLER_FILES | SHELL_FILES
        if page or command:
            # Which functions of a file with command code ask is read from its code (below).
            continue
        asking = sorted({n for n in undefined[e.obj] if asks(n)} | called.get(e.obj, set()))
        if asking:
            chains = "".join(" (%s)" % asking_chain(n, via) for n in asking if n in via)
            bad.append("%s: question or warning box in a kernel file: %s%s" % (short, ", ".join(asking), chains))
        if lay != TOP and tree is not None:
            direct = {p for i, p in enumerate(tree.paths) if tree.parents[i] == 0}
            for p in sorted(direct | written_from.get(e.source, set())):
                if rel(p) in DIALOG_HEADERS:
                    bad.append("%s: dialog header in a kernel file: %s%s" % (short, rel(p), "" if p in direct else unseen))

    # The symbol gates, and GL calls past the wrappers.
    bad += gate_findings(layers, present, undefined, weak, inlined)
    bad += journaltext_findings(layers, present, undefined, weak)
    bad += unwrapped_findings(layers.source, [(rel(e.source), e.obj) for e in present], undefined)

    # Containers of the readers of outside files sized only by the size rule.
    bad += sizing_findings(layers, present, os.path.join(layers.build, "checklayers"))

    # Functions that ask in files with command code: command code, or no caller but command code.
    bad += asking_findings(layers, present, defined, undefined, os.path.join(layers.build, "checklayers"), via)

    # Reads stay reads: no cast in lib/cpprout drops const.
    bad += cast_findings(layers)

    # Every hook has its line in docs/layers.md.
    bad += hook_findings(layers)

    # Cycles among the folders (with the ranks, each has an upward edge reported above too).
    nodes = set(folder_edges) | {b for s in folder_edges.values() for b in s}
    for comp in strongly_connected(nodes, folder_edges):
        if len(comp) > 1:
            names = " -> ".join(folder(c) for c in sorted(comp, key=lambda c: layers.rank.get(c, -1)))
            bad.append("cycle among the folders: " + names)
    return bad


def judge(source, build, ranks):
    """Status and report of one tree: 0 and nothing when the rules hold, 1 and the rules
    broken, 2 and the error when the check could not read the tree."""
    try:
        bad = check(source, build, ranks)
    except RuntimeError as err:
        return 2, "checklayers: %s" % err
    if bad:
        return 1, "Layering rules broken:\n" + "\n".join(bad)
    return 0, ""


def judge_trees(listing, jobs=4):
    """Judges the trees of a listing (a line each: source folder, a tab, build folder) in
    one run, sharing the preprocessor runs of headers and the symbol tables of objects that
    the trees have in common; each tree's result after a line "== <index> <status>"."""
    with open(listing, encoding="utf-8") as f:
        trees = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for t in trees:
        if len(t) != 2:
            print("checklayers: %s: a line is <source>\t<build>: %r" % (listing, "\t".join(t)), file=sys.stderr)
            return 2
    SHARED.enabled = True

    def one(tree):
        source, build = map(os.path.abspath, tree)
        try:
            ranks = read_ranks(os.path.join(source, "cmake", "folderranks.txt"))
        except OSError as err:
            return 2, "checklayers: %s" % err
        return judge(source, build, ranks)

    # The first tree alone, then the others side by side: what they share with it (most
    # headers and objects, in trees that differ from it in a file or two) is ready by then.
    results = [one(trees[0])] if trees else []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results += list(pool.map(one, trees[1:]))
    for i, (status, text) in enumerate(results):
        print("== %d %d" % (i, status))
        if text:
            print(text)
    return max((status for status, _ in results), default=0)


def glcalls(source, build):
    """Every object of compile_commands.json that exists, judged for GL calls past the
    wrappers; status 1 and the calls on standard error when there is one."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = [Entry(item) for item in json.load(f)]
    layers = Layers(source, build, [])
    objects = sorted({(layers.rel(e.source), e.obj) for e in entries if os.path.exists(e.obj)})
    _, undefined, _, _ = read_symbols([o for _, o in objects], os.path.join(build, "checklayers"))
    bad = unwrapped_findings(source, objects, undefined)
    if bad:
        print("GL calls past the wrappers:\n" + "\n".join(bad), file=sys.stderr)
        return 1
    print("%d objects call GL through the wrappers" % len(objects))
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--source")
    ap.add_argument("--build")
    ap.add_argument("--ranks", help="rank list (default <source>/cmake/folderranks.txt)")
    ap.add_argument("--pairs", action="store_true", help="print the (file, included file) pairs and stop")
    ap.add_argument("--hooks", action="store_true", help="print the hook members of lib/cpprout (with --source) "
                    "and stop")
    ap.add_argument("--glcalls", action="store_true", help="only the GL calls past the wrappers, in every "
                    "object of the build that exists (the tests' and the benchmarks' too)")
    ap.add_argument("--trees", help="judge many trees in one run: a file with a line per tree, "
                    "<source>\t<build>; each tree's status and report go to standard output")
    args = ap.parse_args()
    if args.trees:
        return judge_trees(args.trees)
    if args.hooks and args.source:
        return list_hooks(args.source)
    if not args.source or not args.build:
        ap.error("--source and --build are needed (or --trees)")
    source, build = os.path.abspath(args.source), os.path.abspath(args.build)
    if args.glcalls:
        return glcalls(source, build)
    ranks = read_ranks(args.ranks or os.path.join(source, "cmake", "folderranks.txt"))
    if args.pairs:
        for a, b in include_pairs(source, build, ranks):
            print("%s\t%s" % (a, b))
        return 0
    status, text = judge(source, build, ranks)
    if text:
        print(text, file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
