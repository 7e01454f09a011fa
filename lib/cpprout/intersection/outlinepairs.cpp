/*
 * Decides for pairs of polygon outlines how they lie in the plane and which has the greater depth.
 * pairoutlines finds candidate pairs by a sweep over bounding boxes; classifypair tries two quick
 * answers, then walks A's sides against B's, and last tests for a point of one inside the other.
 * Evidence is merged by foldrelation into R (1 A within B, 2 B within A, 3 crossing, 4 same, 0 or
 * less undecided) and D (1 A has the greater depth, 2 B has, 0 no clear difference, 3
 * contradictory). Node lists are closed: the last node repeats the first.
 */
#include "cpprout/intersection/outlinepairs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "cpprout/intersection/crosssegments.h"

namespace {

// The callers widen to 64 bits before subtracting, so a difference of two 32-bit coordinates or
// depths cannot overflow on its way in.
int64_t iabs(int64_t v) { return v < 0 ? -v : v; }

struct Box {
  int32_t x0, x1, y0, y1;
};

// Both from and to are included, and from must index an existing node, because the box starts out
// as that node's point.
Box boxof(const GroupPoint* pts, const std::vector<int32_t>& nodes, size_t from, size_t to) {
  Box b{pts[nodes[from]].x, pts[nodes[from]].x, pts[nodes[from]].y, pts[nodes[from]].y};
  for (size_t k = from; k <= to; ++k) {
    const GroupPoint& p = pts[nodes[k]];
    b.x0 = std::min(b.x0, p.x);
    b.x1 = std::max(b.x1, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

FaceList facelist(const Outline& o) {
  return FaceList{o.faces.data(), static_cast<int32_t>(o.faces.size())};
}

// Turns a relation or depth order seen from B into the one seen from A: 1 and 2 trade places, the
// other values read the same both ways.
int32_t swap12(int32_t v) { return v == 1 ? 2 : (v == 2 ? 1 : v); }

// Last index of the run of nodes from j whose coordinate c (0 x, 1 y) stays within 3 of
// node j's.
int32_t borderrun(const GroupPoint* pts, const std::vector<int32_t>& l, int32_t j, int32_t c) {
  const int32_t n = static_cast<int32_t>(l.size());
  const int32_t v = c == 0 ? pts[l[j]].x : pts[l[j]].y;
  // Compared with node j itself, not with the previous node, so slow drift ends the run: with x
  // values 100, 102, 104 it stops at 102. The result may be the closing index, and is j when the
  // next node is already too far.
  int32_t k = j;
  while (k + 1 < n && iabs(int64_t(c == 0 ? pts[l[k + 1]].x : pts[l[k + 1]].y) - v) <= 3) ++k;
  return k;
}

// Coordinate along the border (the other one than c).
int32_t along(const GroupPoint& p, int32_t c) { return c == 0 ? p.y : p.x; }

// Depth of a run at point x: 1 the run in front, 2 x in front, 0 equal (swapped with flip).
int32_t rundepthorder(const GroupPoint* pts, const std::vector<int32_t>& l, int32_t rs, int32_t re,
                      int32_t c, int32_t x, int32_t flip) {
  const int32_t n = static_cast<int32_t>(l.size()) - 1;  // without the closing repeat
  // Start at the end with the smaller coordinate, so that positions rise towards x; a run stored
  // in falling order is walked backwards.
  int32_t start = rs, dir = 1;
  if (along(pts[l[re]], c) < along(pts[l[rs]], c)) {
    start = re;
    dir = -1;
  }
  const int32_t xv = along(pts[x], c);
  int32_t k = start, prev = start;
  // The step bound ends the walk when no node reaches xv, and the double modulo wraps a backward
  // step from index 0 to n - 1.
  for (int32_t step = 0; step <= n; ++step) {
    if (along(pts[l[k]], c) >= xv) break;
    prev = k;
    k = ((k + dir) % n + n) % n;
  }
  const GroupPoint &a = pts[l[prev]], &b = pts[l[k]];
  int64_t e = a.depth;
  const int64_t da = along(a, c), db = along(b, c);
  // Depth of the run at xv by linear interpolation: a at 100 with depth 50, b at 200 with depth 90
  // and xv 150 give 70. With less than 3 units between them, or when prev and k are the same node,
  // a's depth stands, which keeps the divisor away from zero.
  if (iabs(db - da) >= 3) e = a.depth + (int64_t(xv) - da) * (int64_t(b.depth) - a.depth) / (db - da);
  int32_t r = 0;
  if (e > int64_t(pts[x].depth) + 3) r = 1;
  if (e < int64_t(pts[x].depth) - 3) r = 2;
  return flip ? swap12(r) : r;
}

// Sets t to how the runs cover each other (1 B's covers A's, 2 A's covers B's, 3 each sticks out,
// 4 same ends) and o to the depth order. The cover is read from positions along the border alone,
// the order from depths alone.
void compareborderruns(const GroupPoint* pts, const Outline& A, int32_t ja, int32_t ea,
                       const Outline& B, int32_t jb, int32_t eb, int32_t c, int32_t& t,
                       int32_t& o) {
  auto range = [&](const std::vector<int32_t>& l, int32_t s, int32_t e, int64_t& lo, int64_t& hi) {
    const int32_t n = static_cast<int32_t>(l.size()) - 1;
    lo = hi = pts[l[s]].depth;
    for (int32_t k = s, step = 0; step <= n; ++step) {
      lo = std::min<int64_t>(lo, pts[l[k]].depth);
      hi = std::max<int64_t>(hi, pts[l[k]].depth);
      if (k == e) break;
      k = (k + 1) % n;
    }
  };
  int64_t alo, ahi, blo, bhi;
  range(A.nodes, ja, ea, alo, ahi);
  range(B.nodes, jb, eb, blo, bhi);
  int32_t h = 0;
  // Depth ranges at least 3 apart settle the order for the whole overlap, and the comparison at
  // its two ends is then left out.
  if (alo >= bhi + 3) h = 1;
  if (ahi <= blo - 3) h = 2;
  const int32_t sa = along(pts[A.nodes[ja]], c), sea = along(pts[A.nodes[ea]], c);
  const int32_t sb = along(pts[B.nodes[jb]], c), seb = along(pts[B.nodes[eb]], c);
  const int32_t dir = sea >= sa ? 1 : -1;
  // Start against start and end against end, measured in A's direction: 2 means B's end point
  // falls within A's run, 1 the reverse. With A from 0 to 100, B from 20 to 80 gives m 2 and oo 2,
  // so t 2; B from 20 to 150 gives m 2 and oo 1, so t 3.
  const int32_t m = sb == sa ? 0 : ((int64_t(sb) - sa) * dir > 0 ? 2 : 1);
  const int32_t oo = seb == sea ? 0 : ((int64_t(seb) - sea) * dir < 0 ? 2 : 1);
  if (m == 0 && oo == 0)
    t = 4;
  else if ((m == 0 && oo == 1) || (m == 1 && oo == 0) || (m == 1 && oo == 1))
    t = 1;
  else if ((m == 0 && oo == 2) || (m == 2 && oo == 0) || (m == 2 && oo == 2))
    t = 2;
  else
    t = 3;
  if (h != 0) {
    o = h;
    return;
  }
  auto points = [&](int32_t pa, int32_t pb) {
    const int64_t d = int64_t(pts[pa].depth) - pts[pb].depth;
    return d > 3 ? 1 : (d < -3 ? 2 : 0);
  };
  // Order at the start and at the end of the overlap. The run that starts or ends inside the other
  // supplies the point, and the other is interpolated there. flip is 1 where the run is B's,
  // because rundepthorder answers from the run's side.
  int32_t os, oe;
  if (m == 2)
    os = rundepthorder(pts, A.nodes, ja, ea, c, B.nodes[jb], 0);
  else if (m == 1)
    os = rundepthorder(pts, B.nodes, jb, eb, c, A.nodes[ja], 1);
  else
    os = points(A.nodes[ja], B.nodes[jb]);
  if (oo == 1)
    oe = rundepthorder(pts, B.nodes, jb, eb, c, A.nodes[ea], 1);
  else if (oo == 2)
    oe = rundepthorder(pts, A.nodes, ja, ea, c, B.nodes[eb], 0);
  else
    oe = points(A.nodes[ea], B.nodes[eb]);
  // An end without a clear difference yields to the other end; 1 at one end and 2 at the other
  // means the runs change order between them, hence 3.
  o = os == oe ? os : (os == 0 ? oe : (oe == 0 ? os : 3));
}

// Same polygon: relation 4 with the order at the first faces' centroids, else -1.
int32_t samecycle(const OutlineGroup& g, const Outline& A, const Outline& B, int32_t& order) {
  // Both outlines must have the same number of nodes, which classifypair checks before calling,
  // since n from A also indexes B.
  const int32_t n = static_cast<int32_t>(A.nodes.size()) - 1;
  int32_t ia = -1, ib = -1;
  for (int32_t i = 0; i < n && ia < 0; ++i)
    for (int32_t k = 0; k < n; ++k)
      if (B.nodes[k] == A.nodes[i]) {
        ia = i;
        ib = k;
        break;
      }
  if (ia < 0) return -1;
  // From the first common node the lists must agree step by step in the same direction: 5 6 7
  // matches 7 5 6 but not 7 6 5.
  for (int32_t s = 0; s < n; ++s)
    if (A.nodes[(ia + s) % n] != B.nodes[(ib + s) % n]) return -1;
  const GroupPoint* pts = g.faces.pts;
  // Three corners are used for a four-cornered face too; their mean lies in the triangle they
  // span, up to the integer division. The outline needs at least one face.
  auto centroid = [&](const Outline& o) {
    const int32_t* f = g.faces.faces + 4 * static_cast<size_t>(o.faces[0]);
    int64_t x = 0, y = 0, d = 0;
    for (int k = 0; k < 3; ++k) {
      x += pts[f[k]].x;
      y += pts[f[k]].y;
      d += pts[f[k]].depth;
    }
    return GroupPoint{int32_t(x / 3), int32_t(y / 3), int32_t(d / 3)};
  };
  order = 0;
  int32_t marker;
  const GroupPoint ca = centroid(A);
  const int32_t fb = findfaceat(g.faces, facelist(B), ca.x, ca.y, marker);
  if (fb >= 0) {
    const int64_t f = facedepthat(g.faces, fb, ca.x, ca.y);
    if (f < int64_t(ca.depth) - 3) order = 1;
    if (f > int64_t(ca.depth) + 3) order = 2;
    if (order != 0) return 4;
  }
  // Reached when A's centroid is in no face of B or the depths there differ by 3 or less. The
  // point now belongs to B, so 1 and 2 are assigned the other way round. The order may stay 0
  // while the relation is still 4.
  const GroupPoint cb = centroid(B);
  const int32_t fa = findfaceat(g.faces, facelist(A), cb.x, cb.y, marker);
  if (fa >= 0) {
    const int64_t f = facedepthat(g.faces, fa, cb.x, cb.y);
    if (f < int64_t(cb.depth) - 3) order = 2;
    if (f > int64_t(cb.depth) + 3) order = 1;
  }
  return 4;
}

// Containment: the first point of inner lying in a face of outer (touching points skipped).
bool pointinside(const OutlineGroup& g, const Outline& outer, const Outline& inner, int32_t& f,
                 int32_t& point) {
  const GroupPoint* pts = g.faces.pts;
  const int32_t n = static_cast<int32_t>(inner.nodes.size()) - 1;
  const int32_t no = static_cast<int32_t>(outer.nodes.size()) - 1;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t p = inner.nodes[i];
    const GroupPoint& q = pts[p];
    // Points within 2 units of the group's box, and below it nodes shared with outer, are passed
    // over: lying on a common boundary proves no containment.
    if (!(q.x > g.box[0] + 2 && q.x < g.box[1] - 2 && q.y > g.box[2] + 2 && q.y < g.box[3] - 2))
      continue;
    if (std::find(outer.nodes.begin(), outer.nodes.end(), p) != outer.nodes.end()) continue;
    int32_t marker;
    const int32_t face = findfaceat(g.faces, facelist(outer), q.x, q.y, marker);
    if (face < 0) continue;
    // A marker of 10 or more puts the point on side marker - 10 of the face. If that side lies
    // between two faces of outer, the point is inside all the same; if it belongs to the outline,
    // the course of inner's boundary decides.
    if (marker >= 10) {
      const int32_t* fr = g.faces.faces + 4 * static_cast<size_t>(face);
      const int32_t nc = fr[3] > 0 ? 4 : 3;
      const int32_t s = fr[marker - 10], e = fr[(marker - 10 + 1) % nc];
      bool outlineside = false;
      for (int32_t k = 0; k < no; ++k)
        if ((outer.nodes[k] == s && outer.nodes[k + 1] == e) ||
            (outer.nodes[k] == e && outer.nodes[k + 1] == s))
          outlineside = true;
      if (outlineside) {
        // Look both ways along inner for the nearest nodes off the side's line, skipping those for
        // which orient3 gives 2. nx may reach n, which is still valid as the closing repeat.
        int32_t nx = i + 1;
        while (nx < n && orient3(pts[s], pts[e], pts[inner.nodes[nx]]) == 2) ++nx;
        int32_t pv = (i - 1 + n) % n;
        for (int32_t step = 0; step < n && orient3(pts[s], pts[e], pts[inner.nodes[pv]]) == 2; ++step)
          pv = (pv - 1 + n) % n;
        const int32_t nextp = inner.nodes[std::min(nx, n)];
        if (orient3(pts[s], pts[e], pts[nextp]) < 0 &&
            orient3(pts[s], pts[e], pts[inner.nodes[pv]]) < 0)
          continue;  // only touches from outside
      }
    }
    f = face;
    point = p;
    return true;
  }
  return false;
}

}  // namespace

// Makes one closed outline per face, numbered like the faces, and fills boxes with four values per
// face in the order x0, x1, y0, y1. A negative count gives empty results.
std::vector<Outline> singlefaceoutlines(const GroupPoint* pts, const int32_t* faces, int32_t count,
                                        std::vector<int32_t>& boxes) {
  std::vector<Outline> out(static_cast<size_t>(std::max(count, 0)));
  boxes.assign(4 * out.size(), 0);
  for (int32_t f = 0; f < count; ++f) {
    const int32_t* r = faces + 4 * static_cast<size_t>(f);
    // Face records are four indices wide, and a fourth index of 0 or less marks a triangle, so
    // point 0 cannot serve as a fourth corner.
    const int32_t n = r[3] > 0 ? 4 : 3;
    Outline& o = out[f];
    o.nodes.assign(r, r + n);
    o.nodes.push_back(r[0]);
    o.faces = {f};
    const Box b = boxof(pts, o.nodes, 0, n);
    boxes[4 * f] = b.x0;
    boxes[4 * f + 1] = b.x1;
    boxes[4 * f + 2] = b.y0;
    boxes[4 * f + 3] = b.y1;
  }
  return out;
}

// Merges one finding (t, o) into the running R and D. A first finding is taken as it is, opposite
// containments make R 3 and opposite orders make D 3. R 4 is weak and gives way: followed by t 2
// it becomes 2, and a later t 1 then makes 3.
void foldrelation(int32_t t, int32_t o, int32_t& R, int32_t& D) {
  const int32_t was = D;
  if (D <= 0)
    D = o;
  else if ((D == 1 && o == 2) || (D == 2 && o == 1))
    D = 3;
  // Tests the value from before this call: the finding that first makes D 3 still updates R
  // normally, and later ones force R to 3. classifypair forces it as well once it sees D 3.
  if (was == 3) {
    R = 3;
    return;
  }
  if (t == 3)
    R = 3;
  else if (R <= 0)
    R = t;
  else if (R == 4)
    R = t > 0 ? t : 3;
  else if ((R == 1 && t == 2) || (R == 2 && t == 1))
    R = 3;
}

// Two single-face outlines clearly apart in depth whose corners keep clear of each other's
// sides: no crossing test of the boundary walk can meet a touch or a shared point, so the
// walk finds proper crossings exactly where the convex polygons cross, the containment test
// finds a corner well inside (never near the group's border, which lies outside both), and
// the order is the same at every crossing. Runs along the group's border are compared only
// where both outlines have one there, and then a corner of one lies on the other's side.
bool quickclassify(const OutlineGroup& g, const Outline& A, const Outline& B, int32_t& R, int32_t& D) {
  constexpr int64_t kClear = 8;  // units: more than every tolerance of the crossing tests
  if (A.faces.size() != 1 || B.faces.size() != 1) return false;
  const GroupPoint* pts = g.faces.pts;
  const int32_t na = static_cast<int32_t>(A.nodes.size()) - 1, nb = static_cast<int32_t>(B.nodes.size()) - 1;
  // The side tables below are 4 by 4, so the corner counts must be 3 or 4.
  if (na < 3 || na > 4 || nb < 3 || nb > 4) return false;
  int64_t alo = INT64_MAX, ahi = INT64_MIN, blo = INT64_MAX, bhi = INT64_MIN;
  for (int32_t i = 0; i < na; ++i) {
    alo = std::min<int64_t>(alo, pts[A.nodes[i]].depth);
    ahi = std::max<int64_t>(ahi, pts[A.nodes[i]].depth);
  }
  for (int32_t i = 0; i < nb; ++i) {
    blo = std::min<int64_t>(blo, pts[B.nodes[i]].depth);
    bhi = std::max<int64_t>(bhi, pts[B.nodes[i]].depth);
  }
  int32_t order;
  // The gap must exceed 8: depths from 120 against depths up to 111 give order 1, against depths
  // up to 112 no quick answer.
  if (alo > bhi + kClear)
    order = 1;
  else if (blo > ahi + kClear)
    order = 2;
  else
    return false;
  for (int32_t i = 0; i < na; ++i)
    for (int32_t k = 0; k < nb; ++k)
      if (A.nodes[i] == B.nodes[k]) return false;
  // side[k][j]: twice the signed area of side k of P with corner j of Q (left positive);
  // false when P is not strictly convex counter-clockwise, or a corner of Q comes within the
  // clearance of one of P's sides.
  auto sides = [&](const Outline& P, int32_t np, const Outline& Q, int32_t nq, int64_t side[4][4]) {
    for (int32_t k = 0; k < np; ++k) {
      const GroupPoint &s = pts[P.nodes[k]], &e = pts[P.nodes[k + 1]];
      const int64_t dx = int64_t(e.x) - s.x, dy = int64_t(e.y) - s.y, len2 = dx * dx + dy * dy;
      const GroupPoint& nx = pts[P.nodes[(k + 2) % np]];
      if (dx * (int64_t(nx.y) - s.y) - dy * (int64_t(nx.x) - s.x) <= 0) return false;
      // Squared form of distance <= 8, since c squared over len2 is the squared distance to the
      // line; double because c squared may not fit 64 bits. For the side (0,0)-(100,0), corner
      // (50,5) has 250000 <= 640000 and t within the side, so it fails; corner (120,5) is 20 and 5
      // off the end, 425 > 64, and passes.
      const double near2 = kClear * kClear * double(len2);
      for (int32_t j = 0; j < nq; ++j) {
        const GroupPoint& q = pts[Q.nodes[j]];
        const int64_t qx = int64_t(q.x) - s.x, qy = int64_t(q.y) - s.y;
        const int64_t c = dx * qy - dy * qx;
        side[k][j] = c;
        if (double(c) * double(c) > near2) continue;
        // Near the side's line: near the side itself unless beyond its ends and clear of them.
        const int64_t t = dx * qx + dy * qy;
        if (t >= 0 && t <= len2) return false;
        const int64_t ex = t < 0 ? qx : int64_t(q.x) - e.x, ey = t < 0 ? qy : int64_t(q.y) - e.y;
        if (ex * ex + ey * ey <= kClear * kClear) return false;
      }
    }
    return true;
  };
  int64_t sa[4][4], sb[4][4];
  if (!sides(A, na, B, nb, sa) || !sides(B, nb, A, na, sb)) return false;
  // When two convex polygons lie apart, the line of some side of one has the whole other on its
  // outer side, so trying the sides of both is a complete test.
  auto separates = [](const int64_t side[4][4], int32_t np, int32_t nq) {
    for (int32_t k = 0; k < np; ++k) {
      bool all = true;
      for (int32_t j = 0; j < nq && all; ++j) all = side[k][j] < 0;
      if (all) return true;
    }
    return false;
  };
  auto inside = [](const int64_t side[4][4], int32_t np, int32_t nq) {
    for (int32_t k = 0; k < np; ++k)
      for (int32_t j = 0; j < nq; ++j)
        if (side[k][j] <= 0) return false;
    return true;
  };
  // R and D are first written here, so the earlier returns of false leave the caller's values as
  // they were.
  if (separates(sa, na, nb) || separates(sb, nb, na)) {
    R = -1;
    D = -1;
  } else {
    // With all of B's corners left of all of A's sides B is inside A, and the reverse for 1;
    // convex polygons neither apart nor nested must cross.
    R = inside(sa, na, nb) ? 2 : (inside(sb, nb, na) ? 1 : 3);
    D = order;
  }
  return true;
}

namespace {

// In border mode, where A's boundary from node j runs along side c of the group's box (0:
// a side of constant x, 1: of constant y), that run compared with the first run of B along
// the same side that overlaps it, folded into R and D. Returns the run's last node (j when
// A's boundary does not run along the border there).
int32_t borderrunpair(const OutlineGroup& g, const Outline& A, const Outline& B, int32_t j, int32_t& R, int32_t& D) {
  if (!g.border) return j;
  const GroupPoint* pts = g.faces.pts;
  const std::vector<int32_t>&a = A.nodes, &b = B.nodes;
  const int32_t nB = static_cast<int32_t>(b.size());
  const int32_t w = a[j];
  int32_t c = -1;
  if (pts[w].x == g.box[0] || pts[w].x == g.box[1])
    c = 0;
  else if (pts[w].y == g.box[2] || pts[w].y == g.box[3])
    c = 1;
  if (c < 0) return j;
  const int32_t ea = borderrun(pts, a, j, c);
  // A single node on the border is no run; returning j makes the caller treat this side like an
  // ordinary one.
  if (ea <= j) return j;
  const int64_t lo = std::min(along(pts[w], c), along(pts[a[ea]], c));
  const int64_t hi = std::max(along(pts[w], c), along(pts[a[ea]], c));
  const int32_t wc = c == 0 ? pts[w].x : pts[w].y;
  for (int32_t m = 0; m <= nB - 2; ++m) {
    const int32_t bc = c == 0 ? pts[b[m]].x : pts[b[m]].y;
    if (iabs(int64_t(bc) - wc) > 3) continue;
    const int32_t eb = borderrun(pts, b, m, c);
    if (eb <= m) continue;
    const int64_t blo = std::min(along(pts[b[m]], c), along(pts[b[eb]], c));
    const int64_t bhi = std::max(along(pts[b[m]], c), along(pts[b[eb]], c));
    // Strict comparison: runs from 0 to 50 and from 50 to 90 only meet in a point and are not
    // compared.
    if (!(blo < hi && lo < bhi)) continue;
    int32_t t, o;
    compareborderruns(pts, A, j, ea, B, m, eb, c, t, o);
    foldrelation(t, o, R, D);
    break;
  }
  return ea;
}

// Where no side decided the pair: whether a point of one outline lies inside the other
// (R 2: A inside B, 1: B inside A), and the depth order there.
void insiderelation(const OutlineGroup& g, const Outline& A, const Outline& B, int32_t& R, int32_t& D) {
  // R becomes 2 when a point of B lies in a face of A and 1 for the reverse, and A is tried first.
  // The face's depth at the point is set against the point's own, so the codes for D are mirrored
  // in the second branch. If neither test succeeds, R and D stay as they came.
  const GroupPoint* pts = g.faces.pts;
  int32_t f, p;
  if (pointinside(g, A, B, f, p)) {
    R = 2;
    const int64_t d = facedepthat(g.faces, f, pts[p].x, pts[p].y), z = pts[p].depth;
    D = d > z + 3 ? 1 : (d < z - 3 ? 2 : 0);
  } else if (pointinside(g, B, A, f, p)) {
    R = 1;
    const int64_t d = facedepthat(g.faces, f, pts[p].x, pts[p].y), z = pts[p].depth;
    D = d > z + 3 ? 2 : (d < z - 3 ? 1 : 0);
  }
}

}  // namespace

// Sets R and D for the pair; both stay -1 when nothing relates the outlines. With shortcut false
// quickclassify is left out and the full walk decides.
void classifypair(const OutlineGroup& g, const Outline& A, const Outline& B, int32_t& R,
                  int32_t& D, bool shortcut) {
  R = -1;
  D = -1;
  const GroupPoint* pts = g.faces.pts;
  const int32_t nA = static_cast<int32_t>(A.nodes.size()), nB = static_cast<int32_t>(B.nodes.size());
  // A closed triangle has four entries, so anything shorter encloses no area.
  if (nA < 4 || nB < 4) return;
  if (shortcut && quickclassify(g, A, B, R, D)) return;
  if (nA == nB) {
    int32_t o;
    if (samecycle(g, A, B, o) >= 0) {
      R = 4;
      D = o;
      return;
    }
  }
  const FaceList af = facelist(A), bf = facelist(B);
  const std::vector<int32_t>&a = A.nodes, &b = B.nodes;
  int32_t endtouches = 0;
  bool cornertouch = false;
  auto fold = [&](int32_t t, int32_t o) { foldrelation(t, o, R, D); };
  int32_t j = 0;
  while (j <= nA - 2) {
    // Neighbours are taken around the closing repeat: the node before index 0 is nA - 2, and the
    // one after the last side's end is a[1].
    const int32_t w = a[j], M = a[j + 1], pw = a[j == 0 ? nA - 2 : j - 1];
    const int32_t m2 = j + 2 <= nA - 1 ? a[j + 2] : a[1];
    const int32_t ea = borderrunpair(g, A, B, j, R, D);
    if (ea > j) {
      if (D == 3) {
        R = 3;
        return;
      }
      // The sides of a border run are not tested against B's sides, as borderrunpair has dealt
      // with them; the walk resumes at the run's last node or ends if that is the closing one.
      if (ea >= nA - 1) break;
      j = ea;
      continue;
    }
    const GroupPoint &W = pts[w], &MM = pts[M];
    const int32_t alo = std::min(W.depth, MM.depth), ahi = std::max(W.depth, MM.depth);
    const Box abox{std::min(W.x, MM.x), std::max(W.x, MM.x), std::min(W.y, MM.y), std::max(W.y, MM.y)};
    // A's side starts at B's node O. M == Q means both share the whole side in the same direction,
    // M == ao in opposite directions. If the sides before it coincide as well, the corner adds
    // nothing and is not classified. True tells the loop over B to stop for this side of A.
    auto caseS = [&](int32_t O, int32_t Q, int32_t ao) {
      bool stop = false;
      if (M == Q) {
        if (R <= 0) R = 4;
        if (pw == ao) return true;
        stop = true;
      }
      if (M == ao) {
        R = R > 0 ? 3 : 0;
        if (pw == Q) return true;
        stop = true;
      }
      CornerMeeting at{.pa = pw, .sa = w, .na = M, .afaces = af, .pb = ao, .sb = O, .nb = Q,
                       .bfaces = bf};
      classifycorner(g.faces, at);
      if (at.t == 0) cornertouch = true;
      fold(at.t, at.o);
      return stop;
    };
    // A's side ends at B's node O. If both go on to the same node, the shared side is left to the
    // next step of the walk, where it starts at w and caseS takes it.
    auto caseT = [&](int32_t O, int32_t Q, int32_t ao) {
      if (Q == m2) return;
      CornerMeeting at{.pa = w, .sa = M, .na = m2, .afaces = af, .pb = ao, .sb = O, .nb = Q,
                       .bfaces = bf};
      classifycorner(g.faces, at);
      if (at.t == 0) cornertouch = true;
      fold(at.t, at.o);
    };
    for (int32_t m = 0; m <= nB - 2; ++m) {
      const int32_t O = b[m], Q = b[m + 1], ao = b[m == 0 ? nB - 2 : m - 1];
      if (O == w) {
        if (caseS(O, Q, ao)) break;
        continue;
      }
      // B's side ending at w is passed over because w also starts a side of B, and caseS handles
      // the corner there; the same goes for M == Q below and caseT.
      if (Q == w) continue;
      if (M == O) {
        caseT(O, Q, ao);
        continue;
      }
      if (M == Q) continue;
      const GroupPoint &OO = pts[O], &QQ = pts[Q];
      const Box bbox{std::min(OO.x, QQ.x), std::max(OO.x, QQ.x), std::min(OO.y, QQ.y), std::max(OO.y, QQ.y)};
      // Boxes more than 3 units apart rule out even a near touch, so the costlier crossing test is
      // spared.
      if (!(abox.x0 < int64_t(bbox.x1) + 3 && abox.x1 > int64_t(bbox.x0) - 3 &&
            abox.y0 < int64_t(bbox.y1) + 3 && abox.y1 > int64_t(bbox.y0) - 3))
        continue;
      const int32_t blo = std::min(OO.depth, QQ.depth), bhi = std::max(OO.depth, QQ.depth);
      // With a crossing and its order already known, a side of B wholly on the expected side in
      // depth could only confirm them.
      if (R == 3 && D == 2 && blo > ahi) continue;
      if (R == 3 && D == 1 && bhi < alo) continue;
      SegmentCrossing crossing{.pts = pts, .e = w, .f = M, .g = O, .h = Q};
      int32_t h = crosssegments(crossing);
      // End touches are counted over the whole walk, not per side, and from the second one on they
      // are folded as a crossing.
      if (h >= 5 && h <= 8 && ++endtouches >= 2) h = 0;
      const int32_t ord = crossing.order;
      switch (h) {
        case 0: fold(3, ord == 1 ? 1 : (ord == -1 ? 2 : 0)); break;
        case 1: caseS(O, Q, ao); break;
        case 3: caseT(O, Q, ao); break;
        case 5: {
          // The corner is B's and lies along A's side, so the outlines trade roles in the call and
          // the answer is swapped back before folding.
          CornerMeeting at{.pa = ao, .sa = O, .na = Q, .afaces = bf, .pb = w, .nb = M,
                           .bfaces = af, .sidemode = 1};
          classifycorner(g.faces, at);
          fold(swap12(at.t), swap12(at.o));
          break;
        }
        case 7: {
          CornerMeeting at{.pa = pw, .sa = w, .na = M, .afaces = af, .pb = O, .nb = Q,
                           .bfaces = bf, .sidemode = 1};
          classifycorner(g.faces, at);
          fold(at.t, at.o);
          break;
        }
        case 8: {
          CornerMeeting at{.pa = w, .sa = M, .na = m2, .afaces = af, .pb = O, .nb = Q,
                           .bfaces = bf, .sidemode = 1};
          classifycorner(g.faces, at);
          fold(at.t, at.o);
          break;
        }
        default: break;
      }
    }
    // Contradictory depth orders cannot be resolved by further sides, so the pair ends as
    // crossing.
    if (D == 3) {
      R = 3;
      return;
    }
    ++j;
  }
  // R 4 here comes from shared sides without equal outlines, so a point inside may still turn it
  // into a containment; otherwise it stays 4.
  if (R < 0 || R == 4) insiderelation(g, A, B, R, D);
  // A containment found along with touching ends or an undecided corner is not taken as clean
  // nesting and is reported as crossing.
  if ((endtouches > 0 || cornertouch) && (R == 1 || R == 2)) R = 3;
}

// Fills pairs with the related partners k > i of each outline i, found at pairs[first[i]] onward,
// count[i] of them. Returns the number of candidate pairs, which can exceed pairs.size(), or -1
// with empty results when the sweep passes its limits.
int64_t pairoutlines(const OutlineGroup& g, const std::vector<Outline>& outlines,
                     std::vector<OutlinePair>& pairs, std::vector<int32_t>& first,
                     std::vector<int32_t>& count, int64_t limit) {
  const GroupPoint* pts = g.faces.pts;
  const size_t n = outlines.size();
  pairs.clear();
  first.assign(n, 0);
  count.assign(n, 0);
  std::vector<Box> boxes(n);
  for (size_t i = 0; i < n; ++i)
    boxes[i] = boxof(pts, outlines[i].nodes, 0, outlines[i].nodes.size() - 1);
  auto within = [](const Box& in, const Box& out) {
    return !(int64_t(in.x0) < int64_t(out.x0) - 3 || int64_t(in.x1) > int64_t(out.x1) + 3 ||
             int64_t(in.y0) < int64_t(out.y0) - 3 || int64_t(in.y1) > int64_t(out.y1) + 3);
  };
  // The pairs whose boxes overlap by more than 3 units both ways, found by a sweep over the
  // boxes sorted by their left side; each outline's partners then in increasing order.
  std::vector<uint32_t> byx(n);
  for (size_t i = 0; i < n; ++i) byx[i] = static_cast<uint32_t>(i);
  std::sort(byx.begin(), byx.end(), [&](uint32_t a, uint32_t b) {
    return boxes[a].x0 != boxes[b].x0 ? boxes[a].x0 < boxes[b].x0 : a < b;
  });
  auto overlap = [](const Box& a, const Box& b) {
    return int64_t(a.x0) < int64_t(b.x1) - 3 && int64_t(a.x1) > int64_t(b.x0) + 3 &&
           int64_t(a.y0) < int64_t(b.y1) - 3 && int64_t(a.y1) > int64_t(b.y0) + 3;
  };
  std::vector<std::pair<uint32_t, uint32_t>> partners;
  // Four times the limit, unless the product could overflow.
  const int64_t metlimit = limit < INT64_MAX / 4 ? 4 * limit : INT64_MAX;
  int64_t met = 0;
  for (size_t s = 0; s < n; ++s) {
    const uint32_t a = byx[s];
    size_t t = s + 1;
    // Boxes come in order of x0, so once one starts too far right all later ones do too. Against a
    // right side of 100, an x0 of 96 is still visited and 97 ends the scan.
    for (; t < n && int64_t(boxes[byx[t]].x0) + 3 < int64_t(boxes[a].x1); ++t) {
      const uint32_t b = byx[t];
      if (!overlap(boxes[a], boxes[b])) continue;
      partners.emplace_back(std::min(a, b), std::max(a, b));
    }
    // Counts visited boxes including those that fail the y test, so that many boxes stacked in one
    // column cannot make the sweep quadratic unnoticed.
    met += static_cast<int64_t>(t - s - 1);
    if (static_cast<int64_t>(partners.size()) > limit || met > metlimit) {
      first.assign(n, 0);
      count.assign(n, 0);
      return -1;
    }
  }
  // In increasing order of (first, second): two stable counting passes, by the second
  // outline and then by the first.
  {
    std::vector<std::pair<uint32_t, uint32_t>> byk(partners.size());
    std::vector<uint32_t> at(n + 1, 0);
    // Counts are stored one slot up, so after summing, at[v] is where the entries with value v
    // begin, and it moves on as they are placed. The second pass keeps equal first outlines in the
    // order of the pass before.
    for (const auto& p : partners) ++at[p.second + 1];
    for (size_t i = 1; i <= n; ++i) at[i] += at[i - 1];
    for (const auto& p : partners) byk[at[p.second]++] = p;
    std::fill(at.begin(), at.end(), 0);
    for (const auto& p : byk) ++at[p.first + 1];
    for (size_t i = 1; i <= n; ++i) at[i] += at[i - 1];
    for (const auto& p : byk) partners[at[p.first]++] = p;
  }
  // One cursor serves all outlines, because partners is sorted by its first member and i rises.
  size_t next = 0;
  for (size_t i = 0; i < n; ++i) {
    first[i] = static_cast<int32_t>(pairs.size());
    const Box& bi = boxes[i];
    for (; next < partners.size() && partners[next].first == i; ++next) {
      const uint32_t k = partners[next].second;
      const Box& bk = boxes[k];
      int32_t e, D;
      classifypair(g, outlines[i], outlines[k], e, D);
      if (e <= 0) continue;
      // The size of the code is 1 for a crossing, 2 for k within i or the same, 3 for i within k.
      // Codes 1 to 3 are negative when i has the greater depth. -4 stands for an unclear order or
      // a containment the boxes do not bear out.
      int32_t code;
      if (D == 0 || D == 3)
        code = -4;
      else if (e == 1)
        code = within(bi, bk) ? (D == 1 ? -3 : 3) : -4;
      else if (e == 2 || e == 4)
        code = within(bk, bi) ? (D == 1 ? -2 : 2) : -4;
      else
        code = D == 1 ? -1 : 1;
      pairs.push_back({static_cast<int32_t>(k), code});
      ++count[i];
    }
  }
  return static_cast<int64_t>(partners.size());
}
