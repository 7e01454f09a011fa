#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "cpprout/intersection/crosssegments.h"
#include "cpprout/intersection/outlinecut.h"

int32_t CutWork::addfragment(const CutFragment& f) {
  ++fragcount;
  ++fragmentsmade;
  if (frags.size() <= static_cast<size_t>(fragcount)) frags.resize(std::max<size_t>(2 * frags.size(), 512));
  frags[static_cast<size_t>(fragcount)] = f;
  return fragcount;
}

void CutWork::penetrationat(int32_t x, int32_t y, int32_t depth) {
  pool.addpenpoint(pool.addpoint(x, y, depth));
}

bool CutWork::depthmemory(int32_t k, int32_t r, int32_t x, int32_t y, int32_t depth) {
  if (r == 0) return false;
  int32_t& mem = memory[k];
  if (mem == 0) {
    mem = r;
    return false;
  }
  if (mem + r != 0) return false;
  penetrationat(x, y, depth);
  mem = 10;
  return true;
}

int32_t sideof(const GroupPoint* pts, int32_t a, int32_t b, int32_t c) {
  int32_t s, p;
  sidetest(pts, a, b, c, s, p);
  return s;
}

int32_t plainsideof(const GroupPoint* pts, int32_t a, int32_t b, int32_t c) {
  int32_t s, p;
  sidetestplain(pts, a, b, c, s, p);
  return s;
}

int64_t screenlength(const GroupPoint& a, const GroupPoint& b) {
  return std::llabs(int64_t(a.x) - b.x) + std::llabs(int64_t(a.y) - b.y);
}

GroupPoint pointalong(const GroupPoint& a, const GroupPoint& b, int64_t d) {
  const int64_t len = screenlength(a, b);
  if (len == 0) return a;
  return GroupPoint{static_cast<int32_t>(a.x + (int64_t(b.x) - a.x) * d / len),
                    static_cast<int32_t>(a.y + (int64_t(b.y) - a.y) * d / len),
                    static_cast<int32_t>(a.depth + (int64_t(b.depth) - a.depth) * d / len)};
}

CutCrossing cutcrossing(const CutWork& w, int32_t a, int32_t b, int32_t u, int32_t v) {
  SegmentCrossing x{.pts = w.pts(), .e = a, .f = b, .g = u, .h = v};
  crosssegmentsf(x);
  return CutCrossing{GroupPoint{x.x, x.y, x.depthef}, x.code, x.order};
}

int32_t facedepth(const GroupPoint* pts, const int32_t* c, int32_t x, int32_t y) {
  const int32_t nc = c[3] > 0 ? 4 : 3;
  int32_t ia = 0;
  if (nc == 4) {
    int64_t best = -1;
    for (int32_t k = 0; k < 4; ++k) {
      const int64_t d = std::llabs(int64_t(pts[c[k]].x) - x) + std::llabs(int64_t(pts[c[k]].y) - y);
      if (best < 0 || d < best) {
        best = d;
        ia = k;
      }
    }
  }
  const GroupPoint& a = pts[c[ia]];
  int32_t in = (ia + 1) % nc;
  const int32_t iq = (ia + nc - 1) % nc;
  for (int32_t attempt = 0; attempt < 2; ++attempt) {
    const GroupPoint &n = pts[c[in]], &q = pts[c[iq]];
    const int64_t ux = int64_t(n.x) - a.x, uy = int64_t(n.y) - a.y, ud = int64_t(n.depth) - a.depth;
    const int64_t wx = int64_t(q.x) - a.x, wy = int64_t(q.y) - a.y, wd = int64_t(q.depth) - a.depth;
    const int64_t D = wx * uy - wy * ux;
    const int64_t M = std::max({std::llabs(ux), std::llabs(uy), std::llabs(wx), std::llabs(wy)});
    if (M > 0 && std::llabs(D / M) >= 3) {
      const int64_t dx = int64_t(x) - a.x, dy = int64_t(y) - a.y;
      const int64_t s = dy * wx - dx * wy, t = dx * uy - dy * ux;
      return static_cast<int32_t>(a.depth + (ud * s + wd * t) / D);
    }
    if (nc == 3) break;
    in = (ia + 2) % 4;
  }
  return a.depth;
}

int32_t planeslack(const GroupPoint* pts, const int32_t* c, int32_t x, int32_t y) {
  const int64_t z = facedepth(pts, c, x, y);
  const int64_t s = std::llabs(facedepth(pts, c, x + 1, y) - z) + std::llabs(facedepth(pts, c, x, y + 1) - z);
  return static_cast<int32_t>(std::min<int64_t>(s, 1 << 20));
}

namespace {

bool repeats(const CutFragment& f) {
  const int32_t* c = f.corner;
  if (f.corners() == 3) return c[0] == c[1] || c[1] == c[2] || c[0] == c[2];
  return false;
}

// Merges b into a across a's side i (s -> e) and b's side k (e -> s).
bool mergefragmentpair(CutWork& w, CutFragment& a, CutFragment& b, int32_t i, int32_t k, int32_t mode) {
  const int32_t na = a.corners(), nb = b.corners();
  const int32_t s = a.corner[i], e = a.corner[(i + 1) % na];
  const GroupPoint* pts = w.pts();
  const int32_t r1 = sideof(pts, a.corner[(i + na - 1) % na], s, b.corner[(k + 2) % nb]);
  if (r1 < 0) return false;
  const int32_t r2 = sideof(pts, b.corner[(k + nb - 1) % nb], e, a.corner[(i + 2) % na]);
  if (r2 < 0) return false;
  bool dropss = false, dropse = false;
  if (na + nb == 7) {
    if (r1 != 0 && r2 != 0) return false;
    (r1 == 0 ? dropss : dropse) = true;
  } else if (na + nb == 8) {
    if (r1 != 0 || r2 != 0) return false;
    dropss = dropse = true;
  } else if (r1 == 0) {
    dropss = true;
  } else if (r2 == 0) {
    dropse = true;
  }
  // The cycle e, a's corners up to s, b's corners after s up to e; each point with the code
  // of the side leaving it.
  int32_t pt[8], cd[8], count = 0;
  for (int32_t step = 1; step <= na; ++step) {
    const int32_t idx = (i + step) % na;
    pt[count] = a.corner[idx];
    cd[count] = a.code[idx];
    ++count;
  }
  cd[count - 1] = b.code[(k + 1) % nb];  // s leaves along b
  for (int32_t step = 2; step < nb; ++step) {
    const int32_t idx = (k + step) % nb;
    pt[count] = b.corner[idx];
    cd[count] = b.code[idx];
    ++count;
  }
  // Left-out points: the joined side keeps the code of its part in a.
  int32_t qt[8], qd[8], m = 0;
  for (int32_t x = 0; x < count; ++x) {
    if (x == na - 1 && dropss) continue;  // s: its predecessor's code stays
    if (x == 0 && dropse) continue;
    qt[m] = pt[x];
    qd[m] = cd[x];
    ++m;
  }
  if (dropse) qd[m - 1] = cd[0];  // b's corner before e leaves along e's side in a
  const int32_t startat = dropse ? m - 1 : 0;
  if (m < 3 || m > 4) return false;
  CutFragment merged = a;
  for (int32_t x = 0; x < 4; ++x) {
    merged.corner[x] = x < m ? qt[(startat + x) % m] : 0;
    merged.code[x] = x < m ? qd[(startat + x) % m] : -1;
  }
  a = merged;
  if (mode == 1) {
    // Replaced by the merged fragment: never taken up again.
    b.side = FragmentSide::Inside;
    b.walk = 2;
  } else {
    b.face = 0;
  }
  return true;
}

// Box of every live piece of the run.
void fragmentboxes(CutWork& w, int32_t first, int32_t count) {
  for (int32_t i = first; i < first + count; ++i) {
    CutFragment& f = w.frag(i);
    if (f.face <= 0) continue;
    const GroupPoint& p0 = w.pt(f.corner[0]);
    f.box[0] = f.box[1] = p0.x;
    f.box[2] = f.box[3] = p0.y;
    for (int32_t k = 1; k < 4 && f.corner[k] > 0; ++k) {
      const GroupPoint& p = w.pt(f.corner[k]);
      f.box[0] = std::min(f.box[0], p.x);
      f.box[1] = std::max(f.box[1], p.x);
      f.box[2] = std::min(f.box[2], p.y);
      f.box[3] = std::max(f.box[3], p.y);
    }
  }
}

// First face of the outline holding (x, y) on or to the left of all its sides, or -1.
int32_t facecontaining(const CutWork& w, int32_t x, int32_t y, const std::vector<int32_t>& list) {
  for (int32_t f : list) {
    const int32_t* b = w.boxes.data() + 4 * static_cast<size_t>(f);
    if (x < b[0] || x > b[1] || y < b[2] || y > b[3]) continue;
    const int32_t* c = w.faces.data() + 4 * static_cast<size_t>(f);
    const int32_t nc = c[3] > 0 ? 4 : 3;
    bool in = true;
    for (int32_t k = 0; k < nc && in; ++k) {
      const GroupPoint &p = w.pt(c[k]), &q = w.pt(c[(k + 1) % nc]);
      if ((int64_t(x) - p.x) * (int64_t(q.y) - p.y) - (int64_t(y) - p.y) * (int64_t(q.x) - p.x) > 0) in = false;
    }
    if (in) return f;
  }
  return -1;
}

// -1 when the centroid of polygon c (of face g, 0-based) lies inside the current occluder
// and more than 1 unit behind its face there, or within 1 unit of a face there that comes
// earlier (of two faces in one plane the earlier stays in front); 1 inside but not behind,
// 0 outside.
int32_t centroidhidden(const CutWork& w, const int32_t* c, int32_t g) {
  const int32_t nc = c[3] > 0 ? 4 : 3;
  int64_t sx = 0, sy = 0;
  for (int32_t k = 0; k < nc; ++k) {
    sx += w.pt(c[k]).x;
    sy += w.pt(c[k]).y;
  }
  const int64_t cx = sx / nc, cy = sy / nc;
  int32_t crossings = 0;
  for (int32_t s = 1; s < w.on; ++s) {
    const int32_t* b = w.oboxes.data() + 4 * static_cast<size_t>(s);
    if (!(b[2] <= cy && cy < b[3] && cx < b[1])) continue;
    const GroupPoint &p = w.pt(w.onodes[s]), &q = w.pt(w.onodes[s + 1]);
    const int64_t dx = int64_t(q.x) - p.x, dy = int64_t(q.y) - p.y;
    if (dy == 0) continue;
    if (dx == 0) {
      crossings += p.x >= cx;
      continue;
    }
    crossings += (cy - p.y) * dx / dy + p.x >= cx;
  }
  if (crossings % 2 == 0) return 0;
  const int32_t f = facecontaining(w, static_cast<int32_t>(cx), static_cast<int32_t>(cy),
                                   w.outlines.outlines[static_cast<size_t>(w.ofaces)].faces);
  if (f < 0) return 0;
  // Both depths on the faces' planes at the same point: the mean depth of the corners
  // belongs to the unrounded centroid, and on a steep face the rounding alone would set two
  // faces in one plane units apart (each then hidden by the other).
  const int64_t d = facedepth(w.pts(), w.faces.data() + 4 * static_cast<size_t>(f), static_cast<int32_t>(cx),
                              static_cast<int32_t>(cy));
  const int64_t cdepth = facedepth(w.pts(), w.faces.data() + 4 * static_cast<size_t>(g), static_cast<int32_t>(cx),
                                   static_cast<int32_t>(cy));
  return cdepth < d - 1 || (cdepth <= d + 1 && f < g) ? -1 : 1;
}

// True when no corner of polygon c lies outside the current occluder (a corner on its
// boundary, within 4 units, counts as inside). Where the cut of a face met a depth conflict
// (the face passes through the occluder's surface) it may have found no way into the face:
// a polygon that then reaches outside the occluder cannot be hidden by it as a whole,
// whatever its centroid says.
bool withinoccluder(const CutWork& w, const int32_t* c) {
  const int32_t nc = c[3] > 0 ? 4 : 3;
  for (int32_t k = 0; k < nc; ++k) {
    const GroupPoint& p = w.pt(c[k]);
    bool onboundary = false;
    int32_t crossings = 0;
    for (int32_t s = 1; s < w.on && !onboundary; ++s) {
      const GroupPoint &a = w.pt(w.onodes[s]), &b = w.pt(w.onodes[s + 1]);
      const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, l2 = dx * dx + dy * dy;
      double t = l2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / l2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      if (std::fabs(a.x + t * dx - p.x) + std::fabs(a.y + t * dy - p.y) <= 4) onboundary = true;
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (double(p.y) - a.y) * dx / dy) ++crossings;
    }
    if (!onboundary && crossings % 2 == 0) return false;
  }
  return true;
}

// The outline becomes the current occluder: node list, edge boxes and box.
void outlinebounds(CutWork& w, int32_t L) {
  const Outline& o = w.outlines.outlines[static_cast<size_t>(L)];
  w.ofaces = L;
  w.on = static_cast<int32_t>(o.nodes.size());
  w.onodes.assign(1, 0);
  w.onodes.insert(w.onodes.end(), o.nodes.begin(), o.nodes.end());
  w.oboxes.assign(4 * (static_cast<size_t>(w.on) + 1), 0);
  w.pool.outlinestart = w.pool.count;
  const GroupPoint& p1 = w.pt(w.onodes[1]);
  w.obox[0] = w.obox[1] = p1.x;
  w.obox[2] = w.obox[3] = p1.y;
  for (int32_t s = 1; s < w.on; ++s) {
    const GroupPoint &p = w.pt(w.onodes[s]), &q = w.pt(w.onodes[s + 1]);
    int32_t* b = w.oboxes.data() + 4 * static_cast<size_t>(s);
    b[0] = std::min(p.x, q.x);
    b[1] = std::max(p.x, q.x);
    b[2] = std::min(p.y, q.y);
    b[3] = std::max(p.y, q.y);
    w.obox[0] = std::min(w.obox[0], p.x);
    w.obox[1] = std::max(w.obox[1], p.x);
    w.obox[2] = std::min(w.obox[2], p.y);
    w.obox[3] = std::max(w.obox[3], p.y);
  }
  w.oconvex = o.faces.size() == 1 && (w.on == 4 || w.on == 5);
  w.olowest = INT64_MAX;
  for (int32_t s = 1; s < w.on && w.oconvex; ++s) {
    const GroupPoint &p = w.pt(w.onodes[s]), &q = w.pt(w.onodes[s + 1]), &r = w.pt(w.onodes[s + 2 >= w.on + 1 ? s + 2 - (w.on - 1) : s + 2]);
    w.oconvex = (int64_t(q.x) - p.x) * (int64_t(r.y) - p.y) - (int64_t(q.y) - p.y) * (int64_t(r.x) - p.x) > 0;
    w.olowest = std::min<int64_t>(w.olowest, p.depth);
  }
  // Convex hull of the nodes (monotone chain), counter-clockwise.
  std::vector<std::pair<int64_t, int64_t>>& p = w.hullpoints;
  p.clear();
  for (int32_t s = 1; s < w.on; ++s) p.emplace_back(w.pt(w.onodes[s]).x, w.pt(w.onodes[s]).y);
  std::sort(p.begin(), p.end());
  p.erase(std::unique(p.begin(), p.end()), p.end());
  w.ohull.clear();
  if (p.size() < 3) return;
  std::vector<std::pair<int64_t, int64_t>>& h = w.hull;
  h.resize(2 * p.size());
  auto turn = [](const std::pair<int64_t, int64_t>& o, const std::pair<int64_t, int64_t>& a,
                 const std::pair<int64_t, int64_t>& b) {
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
  };
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  const size_t n = k - 1;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const double ax = double(h[i].first), ay = double(h[i].second);
    const double ex = double(h[j].first) - ax, ey = double(h[j].second) - ay;
    w.ohull.push_back({ax, ay, ex, ey, -8.0 * std::sqrt(ex * ex + ey * ey)});
  }
}

// True when every corner of P lies more than 8 units outside one side of the occluder's
// hull: P and the occluder do not meet.
bool apartfromoccluder(const CutWork& w, const CutFragment& P) {
  if (w.ohull.size() < 3) return false;
  const int32_t nc = P.corners();
  double cx[4], cy[4];
  for (int32_t k = 0; k < nc; ++k) {
    cx[k] = double(w.pt(P.corner[k]).x);
    cy[k] = double(w.pt(P.corner[k]).y);
  }
  for (const CutWork::HullSide& h : w.ohull) {
    bool outside = true;
    for (int32_t k = 0; k < nc && outside; ++k) outside = h.dx * (cy[k] - h.y) - h.dy * (cx[k] - h.x) < h.margin;
    if (outside) return true;
  }
  return false;
}

// True when the occluder is one convex face, every corner of P lies more than 8 units inside
// it and more than 8 units behind its lowest corner: P is hidden as a whole and needs no cut.
bool clearlyhidden(const CutWork& w, const CutFragment& P) {
  if (!w.oconvex) return false;
  constexpr int64_t kClear = 8;
  const int32_t nc = P.corners();
  for (int32_t k = 0; k < nc; ++k)
    if (w.pt(P.corner[k]).depth >= w.olowest - kClear) return false;
  for (int32_t s = 1; s < w.on; ++s) {
    const GroupPoint &a = w.pt(w.onodes[s]), &b = w.pt(w.onodes[s + 1]);
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    const double clear2 = double(kClear * kClear) * double(dx * dx + dy * dy);
    for (int32_t k = 0; k < nc; ++k) {
      const GroupPoint& p = w.pt(P.corner[k]);
      const int64_t c = dx * (int64_t(p.y) - a.y) - dy * (int64_t(p.x) - a.x);
      if (c <= 0 || double(c) * double(c) <= clear2) return false;
    }
  }
  return true;
}

// Cut of fragment P by the current occluder where that is one strictly convex face lying
// clearly in front of all of P (every corner of P more than 8 units behind the occluder's
// lowest corner) and no corner of either polygon comes within 8 units of a side line of the
// other (nor shares a point with it): the walk along the occluder's boundary could then meet
// neither a touch nor a depth conflict, and the part of P outside the occluder is cut off
// side by side instead, as convex polygons (up to one per occluder side). Each is written as
// a fan of triangles and quadrilaterals from its first corner, with side 0; new points are
// whole units on P's plane, found again within 4 units as the walk finds them, so pieces of
// neighbouring fragments meet at the same points. Polygons thinner than the sliver ratio
// are dropped as the walk drops its slivers. Returns -1 when the case does not apply (or
// the rounding left a polygon the walk should judge), 0 when P and the occluder do not
// meet, 1 when nothing of P stays visible, 2 when the visible pieces were appended.
int32_t convexcut(CutWork& w, const CutFragment& P) {
  if (!w.oconvex) return -1;
  constexpr int64_t kClear = 8;
  constexpr int32_t kMax = 16;
  const int32_t nc = P.corners();
  const int32_t no = w.on - 1;
  const GroupPoint* pts = w.pts();
  for (int32_t k = 0; k < nc; ++k)
    if (pts[P.corner[k]].depth >= w.olowest - kClear) return -1;
  // Side values of the corners of Q against the side lines of R (left positive); false when
  // a corner comes within the clearance of a line (or lies on it: a shared point).
  auto sidevalues = [&](const int32_t* r, int32_t nr, const int32_t* q, int32_t nq, int64_t v[4][4]) {
    for (int32_t k = 0; k < nr; ++k) {
      const GroupPoint &a = pts[r[k]], &b = pts[r[(k + 1) % nr]];
      const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
      const double clear2 = double(kClear * kClear) * double(dx * dx + dy * dy);
      for (int32_t j = 0; j < nq; ++j) {
        const GroupPoint& c = pts[q[j]];
        const int64_t x = dx * (int64_t(c.y) - a.y) - dy * (int64_t(c.x) - a.x);
        if (double(x) * double(x) <= clear2) return false;
        v[k][j] = x;
      }
    }
    return true;
  };
  const int32_t* oc = w.onodes.data() + 1;
  int64_t so[4][4], sp[4][4];
  if (!sidevalues(oc, no, P.corner, nc, so) || !sidevalues(P.corner, nc, oc, no, sp)) return -1;
  // P strictly convex, counter-clockwise.
  for (int32_t k = 0; k < nc; ++k) {
    const GroupPoint &a = pts[P.corner[k]], &b = pts[P.corner[(k + 1) % nc]], &c = pts[P.corner[(k + 2) % nc]];
    if ((int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) - (int64_t(b.y) - a.y) * (int64_t(c.x) - a.x) <= 0) return -1;
  }
  bool inside = true;
  for (int32_t s = 0; s < no; ++s) {
    bool right = true;
    for (int32_t k = 0; k < nc; ++k) {
      right = right && so[s][k] < 0;
      inside = inside && so[s][k] > 0;
    }
    if (right) return 0;
  }
  for (int32_t k = 0; k < nc; ++k) {
    bool right = true;
    for (int32_t s = 0; s < no && right; ++s) right = sp[k][s] < 0;
    if (right) return 0;
  }
  if (inside) return 1;
  struct Corner {
    int32_t id, code;
  };
  Corner rem[kMax], in[kMax], out[kMax];
  int32_t nrem = nc;
  for (int32_t k = 0; k < nc; ++k) rem[k] = {P.corner[k], P.code[k]};
  CutFragment pieces[kMax];
  int32_t npieces = 0;
  // New points may move the point array: the occluder's corners are copied.
  GroupPoint ocorner[5];
  for (int32_t s = 0; s <= no; ++s) ocorner[s] = pts[oc[s]];
  for (int32_t s = 0; s < no && nrem >= 3; ++s) {
    const GroupPoint &a = ocorner[s], &b = ocorner[s + 1];
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    int64_t v[kMax];
    int32_t left = 0;
    for (int32_t k = 0; k < nrem; ++k) {
      const GroupPoint& c = w.pt(rem[k].id);
      v[k] = dx * (int64_t(c.y) - a.y) - dy * (int64_t(c.x) - a.x);
      left += v[k] > 0;
    }
    if (left == nrem) continue;
    int32_t nin = 0, nout = 0, changes = 0;
    for (int32_t k = 0; k < nrem; ++k) {
      const int32_t k1 = (k + 1) % nrem;
      const bool pin = v[k] > 0, qin = v[k1] > 0;
      (pin ? in[nin++] : out[nout++]) = rem[k];
      if (pin == qin) continue;
      ++changes;
      // The crossing on the segment taken from its lower point number, so that the two
      // fragments on either side of a shared cut side find the same point.
      const bool fwd = rem[k].id < rem[k1].id;
      const GroupPoint p = w.pt(fwd ? rem[k].id : rem[k1].id), q = w.pt(fwd ? rem[k1].id : rem[k].id);
      const double vp = double(fwd ? v[k] : v[k1]), vq = double(fwd ? v[k1] : v[k]);
      const double t = vp / (vp - vq);
      const int32_t x = static_cast<int32_t>(std::lround(p.x + t * (double(q.x) - p.x)));
      const int32_t y = static_cast<int32_t>(std::lround(p.y + t * (double(q.y) - p.y)));
      const int32_t id = w.pool.findoraddpoint(x, y, facedepth(w.pts(), P.corner, x, y));
      if (nin >= kMax - 1 || nout >= kMax - 1) return -1;
      if (pin) {
        in[nin++] = {id, -1};
        out[nout++] = {id, rem[k].code};
      } else {
        out[nout++] = {id, -1};
        in[nin++] = {id, rem[k].code};
      }
    }
    if (changes != 2) return -1;
    // The part outside this side: drop repeated points the rounding made, then the sliver
    // test, then the fan.
    int32_t m = 0;
    for (int32_t k = 0; k < nout; ++k)
      if (m == 0 || out[k].id != out[m - 1].id) out[m++] = out[k];
    while (m > 1 && out[m - 1].id == out[0].id) --m;
    for (int32_t i = 0; i < m; ++i)
      for (int32_t k = i + 1; k < m; ++k)
        if (out[i].id == out[k].id) return -1;
    if (m >= 3) {
      int64_t a2 = 0, longest = 0;
      for (int32_t k = 0; k < m; ++k) {
        const GroupPoint &c = w.pt(out[k].id), &e = w.pt(out[(k + 1) % m].id);
        a2 += int64_t(c.x) * e.y - int64_t(e.x) * c.y;
        longest = std::max(longest, screenlength(c, e));
      }
      if (a2 <= 0) return -1;
      if (!(a2 < 1000 || a2 < w.sliver * longest)) {
        int32_t ids[kMax], codes[kMax];
        for (int32_t k = 0; k < m; ++k) {
          ids[k] = out[k].id;
          codes[k] = out[k].code;
        }
        const bool room = fanfragments(w, ids, codes, m, [&pieces, &npieces](const CutFragment& r) {
          pieces[npieces] = r;
          return ++npieces < kMax;
        });
        if (!room) return -1;
      }
    }
    std::copy(in, in + nin, rem);
    nrem = nin;
  }
  if (npieces == 0) return 1;
  for (int32_t i = 0; i < npieces; ++i) w.addfragment(pieces[i]);
  return 2;
}

// True when twice the area of P is below 1000 square units or below the sliver ratio
// times its longest side.
bool sliverpolygon(const CutWork& w, const CutFragment& P) {
  const int32_t nc = P.corners();
  int64_t a2 = 0, longest = 0;
  for (int32_t k = 0; k < nc; ++k) {
    const GroupPoint &s = w.pt(P.corner[k]), &e = w.pt(P.corner[(k + 1) % nc]);
    a2 += int64_t(s.x) * e.y - int64_t(e.x) * s.y;
    longest = std::max(longest, screenlength(s, e));
  }
  a2 = std::llabs(a2);
  return a2 < 1000 || a2 < w.sliver * longest;
}

void appendresult(CutWork& w, const int32_t* corners, const int32_t* codes, int32_t source) {
  for (int32_t k = 0; k < 4; ++k) {
    w.rfaces.push_back(corners[k]);
    w.rcodes.push_back(codes[k]);
  }
  w.rsources.push_back(source);
}

// True when no corner of a face of outline L lies more than 3 units in front of the face
// of outline K over it. The pair classification judges a containment by one point; where
// the surfaces pass through each other, part of L may come out in front of K.
bool behind(const CutWork& w, int32_t L, int32_t K) {
  const std::vector<int32_t>& kfaces = w.outlines.outlines[static_cast<size_t>(K)].faces;
  for (int32_t f : w.outlines.outlines[static_cast<size_t>(L)].faces) {
    const int32_t* c = w.faces.data() + 4 * static_cast<size_t>(f);
    for (int32_t k = 0; k < (c[3] > 0 ? 4 : 3); ++k) {
      const GroupPoint& p = w.pt(c[k]);
      const int32_t g = facecontaining(w, p.x, p.y, kfaces);
      if (g >= 0 && p.depth > facedepth(w.pts(), w.faces.data() + 4 * static_cast<size_t>(g), p.x, p.y) + 3)
        return false;
    }
  }
  return true;
}

int32_t convertpair(int32_t c) {
  switch (c) {
    case -2: return 3;
    case 2: return -3;
    case -3: return 2;
    case 3: return -2;
    default: return -c;  // 1 and 4 either way
  }
}

// The cut of the faces of one group by each outline in turn as occluder: the fragments
// present, in their order, of the outlines it lies in front of or has an open order with
// (pass 1), then the faces of those outlines not settled yet (pass 2); faces that pass
// through an occluder are divided after the walks; what stays unsettled or lives on is
// the result.
class GroupCut {
 public:
  GroupCut(CutWork& w, std::vector<char>& settledface, const std::vector<char>& settled,
           const std::vector<std::vector<OutlinePair>>& rel)
      : w_(w), settledface_(settledface), settled_(settled), rel_(rel),
        m_(static_cast<int32_t>(w.outlines.outlines.size())), row_(static_cast<size_t>(m_), 0),
        lastpassing_(static_cast<size_t>(w.facecount), -1), live_(static_cast<size_t>(m_)),
        open_(static_cast<size_t>(m_), 0) {
    w.fragcount = 0;
    for (int32_t K = 0; K < m_; ++K)
      if (!settled[static_cast<size_t>(K)])
        for (int32_t f : w.outlines.outlines[static_cast<size_t>(K)].faces)
          open_[static_cast<size_t>(K)] += !settledface[static_cast<size_t>(f)];
  }

  void run() {
    for (int32_t L = 0; L < m_; ++L) {
      if (w_.overlimit()) return;
      for (const OutlinePair& p : rel_[static_cast<size_t>(L)]) row_[static_cast<size_t>(p.other)] = p.code;
      outlinebounds(w_, L);
      markpassing(w_, L);
      presentfragments(L);
      unsettledfaces(L);
      for (const OutlinePair& p : rel_[static_cast<size_t>(L)]) row_[static_cast<size_t>(p.other)] = 0;
    }
    passingcuts(w_, deferred_, settledface_);
    if (w_.overlimit()) return;
    results();
  }

 private:
  static int32_t cutmode(int32_t code) { return code == 4 || code == -4 ? -4 : -1; }

  void note(int32_t i) {
    live_[static_cast<size_t>(w_.outlines.faceoutline[static_cast<size_t>(w_.frag(i).face - 1)])].push_back(i);
  }

  // Compaction keeps the live fragments in their order; it runs once the fragments added
  // since the last one are more than 100 and more than half the pool, so that its cost
  // stays in proportion to the fragments made.
  void compact() {
    if (added_ <= 100 || added_ < w_.fragcount / 2) return;
    int32_t kept = 0;
    for (int32_t i = 1; i <= w_.fragcount; ++i)
      if (w_.frag(i).face > 0) w_.frags[static_cast<size_t>(++kept)] = w_.frag(i);
    w_.fragcount = kept;
    added_ = 0;
    for (auto& l : live_) l.clear();
    for (int32_t i = 1; i <= w_.fragcount; ++i) note(i);
  }

  // The fragments from base + 1 on are face g's (1-based) pieces after a cut: those outside
  // the occluder live on as pieces of face g.
  void keep(int32_t base, int32_t g) {
    const int32_t made = w_.fragcount - base;
    for (int32_t f = base + 1; f <= w_.fragcount; ++f) {
      CutFragment& q = w_.frag(f);
      q.face = q.side == FragmentSide::Outside ? g : 0;
    }
    if (made > 1) mergefragments(w_, base + 1, made, 2);
    fragmentboxes(w_, base + 1, made);
    for (int32_t f = base + 1; f <= w_.fragcount; ++f)
      if (w_.frag(f).face > 0) note(f);
    added_ += made;
  }

  // Fragment i (pass 1), or face g itself (i = 0, pass 2), is settled: cut or hidden.
  void settle(int32_t g, int32_t i) {
    if (i > 0) {
      w_.frag(i).face = 0;
    } else if (!settledface_[static_cast<size_t>(g - 1)]) {
      settledface_[static_cast<size_t>(g - 1)] = 1;
      --open_[static_cast<size_t>(w_.outlines.faceoutline[static_cast<size_t>(g - 1)])];
    }
  }

  // Cuts polygon P of face g (1-based) along the occluder; fragment i is P in pass 1, 0 in
  // pass 2.
  void process(const CutFragment& P, int32_t g, int32_t mode, int32_t i) {
    CutWork& w = w_;
    if (!(P.box[0] < w.obox[1] && w.obox[0] < P.box[1] && P.box[2] < w.obox[3] && w.obox[2] < P.box[3]))
      return;
    if (apartfromoccluder(w, P)) return;
    // A face seen nearly edge-on is a sliver itself: its overlap with an occluder is one
    // of rounded corners on shared sides, and it stays whole.
    if (sliverpolygon(w, P)) return;
    const int32_t base = w.fragcount;
    // A face that passes through the occluder is divided once every occluder was walked.
    if (facepassesoccluder(w, g - 1)) {
      if (lastpassing_[static_cast<size_t>(g - 1)] != w.ofaces) {
        lastpassing_[static_cast<size_t>(g - 1)] = w.ofaces;
        deferred_.emplace_back(g - 1, w.ofaces);
      }
      return;
    }
    if (mode == -1 && clearlyhidden(w, P)) {
      settle(g, i);
      return;
    }
    if (mode == -1 && w.clipconvex) {
      const int32_t r = convexcut(w, P);
      if (r == 0) return;
      if (r == 1) {
        settle(g, i);
        return;
      }
      if (r == 2) {
        settle(g, i);
        keep(base, g);
        return;
      }
    }
    const int64_t conflicts = w.conflicts;
    cutface(w, P, mode);
    const bool passing = w.conflicts != conflicts;
    auto hidden = [&](const int32_t* c) {
      return centroidhidden(w, c, g - 1) < 0 && (!passing || withinoccluder(w, c));
    };
    // Where the order is open, or the face came out in front somewhere (the cut may then
    // have stopped short), what the cut called inside is decided again below.
    if (mode == -4 || passing)
      for (int32_t f = base + 1; f <= w.fragcount; ++f)
        if (covered(w.frag(f).side) && w.frag(f).walk != 2) w.frag(f).side = FragmentSide::Undecided;
    if (w.fragcount - base == 1 && w.frag(base + 1).side == FragmentSide::Undecided) w.fragcount = base;
    const int32_t made = w.fragcount - base;
    if (made == 0) {
      if (hidden(P.corner)) settle(g, i);
      return;
    }
    settle(g, i);
    for (int32_t f = base + 1; f <= w.fragcount; ++f) {
      CutFragment& q = w.frag(f);
      if (q.side == FragmentSide::Undecided) q.side = hidden(q.corner) ? FragmentSide::Inside : FragmentSide::Outside;
    }
    keep(base, g);
  }

  // Pass 1: the fragments present now, in their order, of the outlines L lies in front of
  // or has an open order with.
  void presentfragments(int32_t L) {
    const int32_t start = w_.fragcount;
    candidates_.clear();
    for (const OutlinePair& p : rel_[static_cast<size_t>(L)]) {
      if (p.code >= 0 && p.code != 4) continue;
      std::vector<int32_t>& l = live_[static_cast<size_t>(p.other)];
      size_t kept = 0;
      for (int32_t i : l)
        if (w_.frag(i).face > 0) {
          l[kept++] = i;
          if (i <= start) candidates_.push_back(i);
        }
      l.resize(kept);
    }
    std::sort(candidates_.begin(), candidates_.end());
    for (int32_t i : candidates_) {
      const int32_t g = w_.frag(i).face;
      if (g <= 0) continue;
      const int32_t K = w_.outlines.faceoutline[static_cast<size_t>(g - 1)];
      const int32_t r = row_[static_cast<size_t>(K)];
      if (K == L || (r >= 0 && r != 4)) continue;
      const int32_t* b = w_.frag(i).box;
      if (!(b[0] < w_.obox[1] && w_.obox[0] < b[1] && b[2] < w_.obox[3] && w_.obox[2] < b[3])) continue;
      const CutFragment P = w_.frag(i);
      process(P, g, cutmode(r), i);
    }
    // Pieces of one face that this occluder left of neighbouring fragments join again
    // across the cut sides those fragments shared (the join compares every two pieces, so
    // only where the occluder made few).
    if (w_.fragcount - start > 1 && w_.fragcount - start <= 64) {
      mergefragments(w_, start + 1, w_.fragcount - start, 2);
      fragmentboxes(w_, start + 1, w_.fragcount - start);
    }
    compact();
  }

  // Pass 2: the faces not settled yet of the outlines L lies in front of or has an open
  // order with.
  void unsettledfaces(int32_t L) {
    for (const OutlinePair& p : rel_[static_cast<size_t>(L)]) {
      const int32_t K = p.other, r = p.code;
      if (K == L || settled_[static_cast<size_t>(K)] || open_[static_cast<size_t>(K)] == 0 || (r >= 0 && r != 4))
        continue;
      for (int32_t f : w_.outlines.outlines[static_cast<size_t>(K)].faces)
        if (!settledface_[static_cast<size_t>(f)]) process(faceasfragment(w_, f), f + 1, cutmode(r), 0);
      compact();
    }
  }

  // The faces never settled whole, then the fragments that live on.
  void results() {
    for (int32_t K = 0; K < m_; ++K) {
      if (settled_[static_cast<size_t>(K)]) continue;
      for (int32_t f : w_.outlines.outlines[static_cast<size_t>(K)].faces)
        if (!settledface_[static_cast<size_t>(f)]) {
          appendresult(w_, w_.faces.data() + 4 * static_cast<size_t>(f), w_.codes.data() + 4 * static_cast<size_t>(f),
                       w_.sources[static_cast<size_t>(f)]);
          settledface_[static_cast<size_t>(f)] = 1;
        }
    }
    for (int32_t i = 1; i <= w_.fragcount; ++i) {
      const CutFragment& q = w_.frag(i);
      if (q.face > 0) appendresult(w_, q.corner, q.code, w_.sources[static_cast<size_t>(q.face - 1)]);
    }
  }

  CutWork& w_;
  std::vector<char>& settledface_;
  const std::vector<char>& settled_;
  const std::vector<std::vector<OutlinePair>>& rel_;
  const int32_t m_;
  // The pair codes of the current occluder with every outline (0 where there is none).
  std::vector<int32_t> row_;
  // (face, occluder outline) of the faces that pass through an occluder, each pair once.
  std::vector<std::pair<int32_t, int32_t>> deferred_;
  std::vector<int32_t> lastpassing_;
  int32_t added_ = 0;
  // The live fragments of the faces of each outline (entries of fragments that died since
  // stay until the next compaction), so that an occluder visits only the fragments of the
  // outlines it overlaps.
  std::vector<std::vector<int32_t>> live_;
  // The faces of each outline not settled yet (a face is settled once it was cut or hidden).
  std::vector<int32_t> open_;
  std::vector<int32_t> candidates_;
};

void cutgroup(CutWork& w, std::vector<char>& settledface, const std::vector<char>& settled,
              const std::vector<std::vector<OutlinePair>>& rel) {
  GroupCut(w, settledface, settled, rel).run();
}

}  // namespace

CutFragment faceasfragment(const CutWork& w, int32_t f) {
  CutFragment P;
  for (int32_t k = 0; k < 4; ++k) {
    P.corner[k] = w.faces[4 * static_cast<size_t>(f) + k];
    P.code[k] = w.codes[4 * static_cast<size_t>(f) + k];
  }
  std::copy(w.boxes.begin() + 4 * static_cast<std::ptrdiff_t>(f), w.boxes.begin() + 4 * static_cast<std::ptrdiff_t>(f) + 4, P.box);
  return P;
}

void mergefragments(CutWork& w, int32_t first, int32_t count, int32_t mode) {
  const int32_t last = first + count - 1;
  if (mode == 1)
    for (int32_t i = first; i <= last; ++i) {
      CutFragment& f = w.frag(i);
      if (covered(f.side)) continue;
      int32_t* c = f.corner;
      if (c[3] != 0) {
        if (c[2] == c[3] || c[0] == c[3]) {
          c[3] = 0;
        } else if (c[1] == c[2]) {
          c[2] = c[3];
          c[3] = 0;
        } else if (c[0] == c[1]) {
          c[1] = c[2];
          c[2] = c[3];
          c[3] = 0;
        }
      }
      if (repeats(f)) {
        f.side = FragmentSide::Inside;
        f.walk = 1;
      }
    }
  // Only pieces of one face that have a cut side can join (in the cut of a face those
  // outside the occluder, among the group's pieces the live ones): those, by face and in
  // their order, each compared with the later ones of its face.
  auto joins = [mode](const CutFragment& f) { return mode == 1 ? f.side == FragmentSide::Outside : f.face > 0; };
  std::vector<std::pair<int32_t, int32_t>>& list = w.mergelist;
  list.clear();
  for (int32_t i = first; i <= last; ++i) {
    const CutFragment& f = w.frag(i);
    if (!joins(f)) continue;
    if (f.code[0] == -1 || f.code[1] == -1 || f.code[2] == -1 || (f.corner[3] > 0 && f.code[3] == -1))
      list.emplace_back(f.face, i);
  }
  if (list.size() < 2) return;
  if (mode != 1) std::sort(list.begin(), list.end());
  const size_t nl = list.size();
  for (size_t pa = 0; pa + 1 < nl; ++pa) {
    CutFragment& a = w.frag(list[pa].second);
    if (!joins(a)) continue;
    bool again = true;
    while (again) {
      again = false;
      const int32_t na = a.corners();
      for (int32_t i = 0; i < na && !again; ++i) {
        if (a.code[i] != -1) continue;
        const int32_t s = a.corner[i], e = a.corner[(i + 1) % na];
        for (size_t pb = pa + 1; pb < nl && list[pb].first == list[pa].first && !again; ++pb) {
          CutFragment& b = w.frag(list[pb].second);
          if (!joins(b) || b.face != a.face || b.resume != a.resume) continue;
          const int32_t nb = b.corners();
          for (int32_t k = 0; k < nb; ++k)
            if (b.code[k] == -1 && b.corner[k] == e && b.corner[(k + 1) % nb] == s &&
                mergefragmentpair(w, a, b, i, k, mode)) {
              a.walk = -1;
              again = true;
              break;
            }
        }
      }
    }
  }
}

void groupvisibility(CutWork& w) {
  const int32_t m = static_cast<int32_t>(w.outlines.outlines.size());
  std::vector<char> settledface(static_cast<size_t>(w.facecount), 0);
  std::vector<char> settled(static_cast<size_t>(m), 0);
  // Relation rows: for each outline L every overlapping K with the pair code read as if L
  // came first (negative: L in front, positive: K in front, 3: L lies inside K).
  std::vector<std::vector<OutlinePair>> rel(static_cast<size_t>(m));
  for (int32_t i = 0; i < m; ++i)
    for (int32_t p = 0; p < w.outlines.count[static_cast<size_t>(i)]; ++p) {
      const OutlinePair& q = w.outlines.pairs[static_cast<size_t>(w.outlines.first[static_cast<size_t>(i)] + p)];
      OutlinePair r = q;
      // Outlines whose faces pass through each other are cut by each other.
      if (outlinespass(w, i, r.other) && r.code != -4) r.code = 4;
      if (w.overlimit()) return;
      rel[static_cast<size_t>(i)].push_back(r);
      rel[static_cast<size_t>(r.other)].push_back({i, convertpair(r.code)});
    }
  std::sort(w.passing.begin(), w.passing.end());
  // The penetration points are the ends of the meeting segments; depth conflicts the cuts
  // meet later (rounding where faces touch) are counted, not listed.
  const int32_t meetings = w.pool.pencount;
  for (int32_t L = 0; L < m; ++L) {
    bool covered = false, buried = false;
    for (const OutlinePair& p : rel[static_cast<size_t>(L)]) {
      covered = covered || p.code > 0 || p.code == -4;
      buried = buried || (p.code == 3 && behind(w, L, p.other));
    }
    if (covered && !buried) continue;
    for (int32_t f : w.outlines.outlines[static_cast<size_t>(L)].faces) {
      if (!covered)
        appendresult(w, w.faces.data() + 4 * static_cast<size_t>(f), w.codes.data() + 4 * static_cast<size_t>(f),
                     w.sources[static_cast<size_t>(f)]);
      settledface[static_cast<size_t>(f)] = 1;
    }
    settled[static_cast<size_t>(L)] = 1;
  }
  cutgroup(w, settledface, settled, rel);
  w.pool.pencount = meetings;
}

void processgroup(const GroupData& d, GroupResult& res) {
  if (d.facecount <= 0) return;
  CutWork w;
  w.pool.points = d.points;
  w.pool.count = d.pointcount;
  w.facecount = d.facecount;
  w.faces = d.faces;
  w.codes = d.codes;
  w.sources = d.sources;
  w.sliver = d.sliverratio;
  w.clipconvex = d.clipconvex != 0;
  w.fragmentlimit = d.fragmentlimit;
  w.worklimit = d.worklimit;
  buildoutlines(w.pts(), d.pointcount, w.faces.data(), d.facecount, w.boxes, d.rect, d.facecount + 10,
                w.outlines, d.pairlimit);
  if (w.outlines.boxpairs < 0) {
    res.status = kHiddenTooManyPairs;
    return;
  }
  res.pairs = w.outlines.boxpairs;
  groupvisibility(w);
  res.work = w.work();
  if (w.stopped) {
    res.status = w.stopstatus;
    return;
  }
  // The points the result faces use (and the listed penetration points), in increasing order.
  std::vector<int32_t> map(static_cast<size_t>(w.pool.count) + 1, 0);
  for (int32_t p : w.rfaces)
    if (p > 0) map[static_cast<size_t>(p)] = 1;
  if (d.penetration)
    for (int32_t i = 1; i <= w.pool.pencount; ++i) map[static_cast<size_t>(w.pool.penpoints[static_cast<size_t>(i)])] = 1;
  int32_t used = 0;
  for (int32_t p = 1; p <= w.pool.count; ++p)
    if (map[static_cast<size_t>(p)]) {
      map[static_cast<size_t>(p)] = used++;
      const GroupPoint& q = w.pt(p);
      res.points.insert(res.points.end(), {double(q.x), double(q.y), double(q.depth)});
    } else {
      map[static_cast<size_t>(p)] = -1;
    }
  for (size_t i = 0; i < w.rsources.size(); ++i) {
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t p = w.rfaces[4 * i + k];
      res.faces.push_back(p > 0 ? map[static_cast<size_t>(p)] : -1);
      res.codes.push_back(w.rcodes[4 * i + k]);
    }
    res.sources.push_back(w.rsources[i]);
  }
  if (d.penetration) {
    std::vector<char> listed(static_cast<size_t>(used), 0);
    for (int32_t i = 1; i <= w.pool.pencount; ++i) {
      const int32_t p = map[static_cast<size_t>(w.pool.penpoints[static_cast<size_t>(i)])];
      if (p >= 0 && !listed[static_cast<size_t>(p)]) {
        listed[static_cast<size_t>(p)] = 1;
        res.penetration.push_back(p);
      }
    }
  }
  w.pool.clearpenetrationlist();
}
