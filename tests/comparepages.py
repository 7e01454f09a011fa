#!/usr/bin/env python3
"""Compare the PostScript pages two builds of the program write for the examples.

    tests/comparepages.py OLD_PROGRAM NEW_PROGRAM [SCRATCH]

Each program replays, headless and in a copy of examples/, the example demos that write
PostScript pages (tour, vectorfield, arrayplot, scalarfield) and one demo per structure
of examples/ and view direction writing a page of two images, hidden lines then faces (the
lines of the tour's page), every page with hidden surface computing as its face order and
without the date. Every page is rendered by Ghostscript at 72 dpi; the two
renderings of a page are compared pixel by pixel. A pixel differs when a colour channel
differs by more than 48; an edge pixel is one darker than 50 % grey. Reported per page:
the pixels that differ, how many of them lie farther than RADIUS pixels from every edge
pixel of both renderings and from every side between two colours of a differing pixel
(a difference away from the edges and sides: a face drawn or left out),
and the share of edge pixels of each rendering with an edge pixel of the other within
RADIUS. Exit status 1 when a page differs away from its edges.
"""
import os
import shutil
import subprocess
import sys

RADIUS = 3
THRESHOLD = 48

EXAMPLES = ["tour", "vectorfield", "arrayplot", "scalarfield"]
STRUCTURES = ["block", "shell", "kvl", "checks", "surfaces", "plate", "nastranplate"]
# Page settings of every page: frame, title, no date, no insert, hidden surface computing.
SETTINGS = " _4 1 1 0 0 2 0 0 0 "
VIEWS = [(35, 25, 15), (120, 90, 60), (90, 160, 120), (0, 0, 0), (90, 0, 0), (200, 40, 310)]


def viewdemo(structure, view):
    a, b, c = view
    return "\n".join([
        "#demovers 60",
        "#changestruct _1 2 ",
        "#loadstruct _1 2 _2 0 0 _3 ./%s " % structure,
        "#plotstruct _1 0 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 1 _4 m_elem ",
        "#drehung $s _1 10 10 10 15 _2 %d %d %d " % (a, b, c),
        "#postscript _1 1 _2 2 0 _3 page.ps" + SETTINGS,
        "#plotstruct _1 1 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 1 0 _4 m_elem ",
        "#postscript _1 2 _2 2 ",
        "#plotstruct _1 3 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 0 _4 m_elem ",
        "#postscript _1 0 ",
        ""])


def readppm(path):
    with open(path, "rb") as f:
        data = f.read()
    # P6 <w> <h> <max>\n<bytes>
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:pos + 1 + 3 * w * h]


def render(ps, stem):
    subprocess.run(["gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=ppmraw", "-r72",
                    "-sOutputFile=" + stem + "-%d.ppm", ps], check=True, stdout=subprocess.DEVNULL)
    pages, k = [], 1
    while os.path.exists("%s-%d.ppm" % (stem, k)):
        pages.append("%s-%d.ppm" % (stem, k))
        k += 1
    return pages


def dilate(points, r):
    out = set()
    for (x, y) in points:
        for dx in range(-r, r + 1):
            for dy in range(-r, r + 1):
                out.add((x + dx, y + dy))
    return out


def compare(a, b):
    wa, ha, pa = readppm(a)
    wb, hb, pb = readppm(b)
    if (wa, ha) != (wb, hb):
        return None
    differ, edgea, edgeb = [], set(), set()
    for i in range(wa * ha):
        o = 3 * i
        ca, cb = pa[o:o + 3], pb[o:o + 3]
        if ca == cb:
            if ca[0] + ca[1] + ca[2] < 3 * 128:
                edgea.add((i % wa, i // wa))
                edgeb.add((i % wa, i // wa))
            continue
        if max(abs(ca[0] - cb[0]), abs(ca[1] - cb[1]), abs(ca[2] - cb[2])) > THRESHOLD:
            differ.append((i % wa, i // wa))
        if ca[0] + ca[1] + ca[2] < 3 * 128:
            edgea.add((i % wa, i // wa))
        if cb[0] + cb[1] + cb[2] < 3 * 128:
            edgeb.add((i % wa, i // wa))
    # Sides of faces: a pixel whose colour differs from its right or lower neighbour.
    sides = set()
    for x, y in differ:
        for (p, w, h) in ((pa, wa, ha), (pb, wb, hb)):
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if 0 <= x + dx < w and 0 <= y + dy < h:
                    o, q = 3 * (y * w + x), 3 * ((y + dy) * w + x + dx)
                    if max(abs(p[o + k] - p[q + k]) for k in range(3)) > THRESHOLD:
                        sides.add((x, y))
    neara, nearb = dilate(edgea, RADIUS), dilate(edgeb, RADIUS)
    nearside = dilate(sides, RADIUS)
    away = sum(1 for p in differ if p not in neara and p not in nearb and p not in nearside)
    matcha = sum(1 for p in edgea if p in nearb) / max(len(edgea), 1)
    matchb = sum(1 for p in edgeb if p in neara) / max(len(edgeb), 1)
    return len(differ), away, matcha, matchb, len(edgea), len(edgeb)


def run(program, folder, demo):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    return subprocess.run([program, demo], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=120)


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    old, new = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    scratch = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else "/tmp/comparepages")
    examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")
    shutil.rmtree(scratch, ignore_errors=True)
    cases = [(name, None) for name in EXAMPLES]
    for s in STRUCTURES:
        for v in VIEWS:
            cases.append(("%s-%d-%d-%d" % ((s,) + v), viewdemo(s, v)))
    failed = 0
    print("%-28s %5s %9s %7s %7s %7s" % ("page", "", "differ", "away", "old@new", "new@old"))
    for name, text in cases:
        ps = {}
        for tag, program in (("old", old), ("new", new)):
            folder = os.path.join(scratch, tag, name)
            shutil.copytree(examples, folder)
            if text is None:
                # The example's own demo, its page opened with the settings above.
                with open(os.path.join(folder, name + ".dem")) as f:
                    lines = f.read().split("\n")
                lines = [l.rstrip() + SETTINGS if l.startswith("#postscript _1 1 ") and " _4" not in l else l
                         for l in lines]
                demofile = "pages.dem"
                with open(os.path.join(folder, demofile), "w") as f:
                    f.write("\n".join(lines))
            else:
                demofile = "view.dem"
                with open(os.path.join(folder, demofile), "w") as f:
                    f.write(text)
            r = run(program, folder, demofile)
            page = os.path.join(folder, "page.ps" if text is not None else name + ".ps")
            if not os.path.exists(page):
                for k in os.listdir(folder):
                    if k.endswith(".ps") and k != "page.ps":
                        page = os.path.join(folder, k)
            ps[tag] = (page, r.returncode)
        if not all(os.path.exists(p) for p, _ in ps.values()):
            print("%-28s no page (exit %d / %d)" % (name, ps["old"][1], ps["new"][1]))
            continue
        olds = render(ps["old"][0], os.path.join(scratch, "old", name, "r"))
        news = render(ps["new"][0], os.path.join(scratch, "new", name, "r"))
        if len(olds) != len(news):
            print("%-28s page count %d / %d" % (name, len(olds), len(news)))
            failed += 1
            continue
        for k, (a, b) in enumerate(zip(olds, news)):
            c = compare(a, b)
            if c is None:
                print("%-28s p%d size differs" % (name, k + 1))
                failed += 1
                continue
            differ, away, ma, mb, ea, eb = c
            print("%-28s p%-4d %9d %7d %6.1f%% %6.1f%%" % (name, k + 1, differ, away, 100 * ma, 100 * mb))
            failed += away > 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
