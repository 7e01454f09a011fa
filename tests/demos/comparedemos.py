#!/usr/bin/env python3
"""Runs every example demo headless with two builds of the program and compares what they
did: the files each run left in its folder (byte for byte), standard output, standard error
and the exit status. Dates and times are masked. Each run starts from a fresh copy of
examples/ in a folder of its own.

    python3 tests/demos/comparedemos.py BEFORE_PROGRAM AFTER_PROGRAM [DEMO ...]

Exit status 0 when every demo ran alike, 1 otherwise (the differences are printed).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXAMPLES = os.path.join(SOURCE, "examples")

DATES = [
    re.compile(rb"\b\d{1,2}[./-]\d{1,2}[./-]\d{2,4}\b"),
    re.compile(rb"\b\d{4}-\d{2}-\d{2}\b"),
    re.compile(rb"\b\d{1,2}:\d{2}(:\d{2})?\b"),
    re.compile(rb"\b(Mon|Tue|Wed|Thu|Fri|Sat|Sun)\b"),
    re.compile(rb"\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]*\b"),
]


def masked(data, folder):
    data = data.replace(folder.encode(), b"<dir>")
    for d in DATES:
        data = d.sub(b"<date>", data)
    return data


def run(program, demo, folder):
    """Plays demo with program from a fresh copy of the examples in folder; returns
    {name: bytes} of every file there afterwards plus the run's streams and status."""
    work = os.path.join(folder, "run")
    shutil.copytree(EXAMPLES, os.path.join(work, "examples"))
    runtime = os.path.join(folder, "xdg")
    os.makedirs(runtime, mode=0o700)
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env.update(QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime, LC_ALL="C")
    p = subprocess.run([program, os.path.join(work, "examples", demo)], cwd=work, env=env,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    out = {"<stdout>": masked(p.stdout, work), "<stderr>": masked(p.stderr, work),
           "<status>": str(p.returncode).encode()}
    for root, _, names in os.walk(work):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                out[os.path.relpath(path, work)] = masked(f.read(), work)
    return out


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    before, after = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    demos = argv[3:] or sorted(n for n in os.listdir(EXAMPLES) if n.endswith(".dem"))
    differ = 0
    for demo in demos:
        with tempfile.TemporaryDirectory(prefix="vornika_compare_") as tmp:
            a = run(before, demo, os.path.join(tmp, "a"))
            b = run(after, demo, os.path.join(tmp, "b"))
        diffs = [n for n in sorted(set(a) | set(b)) if a.get(n) != b.get(n)]
        written = len([n for n in a if not n.startswith("<")])
        status = a["<status>"].decode()
        if diffs:
            differ += 1
            print(f"{demo}: DIFFERENT: {', '.join(diffs)}")
            for n in diffs[:3]:
                for side, r in (("before", a), ("after", b)):
                    text = r.get(n)
                    shown = "(absent)" if text is None else text[:400].decode(errors="replace")
                    print(f"  {n} {side}: {shown}")
        else:
            print(f"{demo}: same (status {status}, {written} files, "
                  f"{len(a['<stdout>'])} bytes out, {len(a['<stderr>'])} bytes err)")
    print(f"\n{len(demos) - differ} of {len(demos)} demos alike")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
