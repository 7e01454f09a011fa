#include <algorithm>
#include <cstdlib>

#include "cpprout/intersection/crosssegments.h"
#include "cpprout/intersection/outlinecut.h"

namespace {

void side(const CutWork& w, int32_t a, int32_t b, int32_t c, int32_t& s, int32_t& p) {
  sidetest(w.pts(), a, b, c, s, p);
}
int32_t sideonly(const CutWork& w, int32_t a, int32_t b, int32_t c) { return sideof(w.pts(), a, b, c); }

int32_t findpoint(CutWork& w, const GroupPoint& p) { return w.pool.findoraddpoint(p.x, p.y, p.depth); }

CutFragment tri(int32_t a, int32_t b, int32_t c, int32_t ca, int32_t cb, int32_t cc, FragmentSide mark) {
  CutFragment f;
  f.corner[0] = a;
  f.corner[1] = b;
  f.corner[2] = c;
  f.code[0] = ca;
  f.code[1] = cb;
  f.code[2] = cc;
  f.code[3] = -1;
  f.side = mark;
  return f;
}

// The occluder edge u -> v continues the path inside triangle K1 K2 K3 entered at e:
// 0 it reaches an interior node (x its point on the triangle), 1 exit through K2 -> K3 at
// x, 2 through K3 -> K1, 3 at corner K3, 4 no progress, -1 no valid continuation, -2 the
// path passes through K2 before an entry was known, -3 depth conflict. f = 1 when the
// entry turned out to be corner K1.
int32_t classifyedgeentry(CutWork& w, int32_t K1, int32_t K2, int32_t K3, int32_t u, int32_t v,
                          int32_t& e, int32_t& x, int32_t& f) {
  f = -1;
  if (e < 1) {
    e = 0;
    CutCrossing c = cutcrossing(w, K1, K2, u, v);
    if (c.r < 0 && (sideonly(w, u, v, K1) == 0 || sideonly(w, u, v, K2) == 0)) c.r = 0;
    if (w.depthmemory(kMemEdgeEntry, c.r, c.p.x, c.p.y, c.p.depth)) return -3;
    if (c.r < 0) return -3;
    if (c.r == 0) return -1;
    switch (c.k) {
      case 0:
        e = findpoint(w, c.p);
        f = 0;
        break;
      case 1:
      case 6:
        if (sideonly(w, K1, K3, v) != -1 || sideonly(w, K1, K2, v) != 1) return -1;
        if (c.k == 1) {
          e = findpoint(w, c.p);
          f = 0;
        } else {
          e = K1;
          f = 1;
        }
        break;
      case 3:
        if (sideonly(w, K1, K2, v) != 1) return -1;
        e = K1;
        f = 1;
        break;
      case 2:
      case 7:
        return -2;
      default:
        return -1;
    }
  }
  const GroupPoint* pts = w.pts();
  auto exitatK3 = [&] {
    x = K3;
    return f >= 1 ? -1 : 3;
  };
  if (v == K1 || screenlength(pts[v], pts[K1]) <= 3) return -1;
  if (v == K2 || screenlength(pts[v], pts[K2]) <= 3) return -1;
  if (v == K3 || screenlength(pts[v], pts[K3]) <= 1) return exitatK3();
  if (sideonly(w, K1, K2, v) != 1) return -1;
  x = 0;
  auto interior = [&] {
    const GroupPoint& q = w.pt(v);
    int32_t corners[4] = {K1, K2, K3, 0};
    const int32_t z = facedepth(w.pts(), corners, q.x, q.y);
    if (q.depth < z - 1 - planeslack(w.pts(), corners, q.x, q.y)) return -3;
    x = w.pool.findoraddpoint(q.x, q.y, z);
    return x == e ? 4 : 0;
  };
  // Where u -> v meets the side A -> K3 (A is K2 or K1; its crossing c): the path leaves
  // across it at x (result through) or at K3; where it misses the side, missed() says.
  auto leaves = [&](const CutCrossing& c, int32_t through, auto missed) -> int32_t {
    switch (c.k) {
      case 0:
      case 3:
      case 4:
        x = findpoint(w, c.p);
        return through;
      case 2:
      case 9:
        return exitatK3();
      case -1:
        return missed();
      default:
        return -1;
    }
  };
  // Against K3 -> K1 once v is known to lie on the inner side of K2 -> K3.
  auto againstK3K1 = [&]() -> int32_t {
    int32_t s2, p2;
    side(w, K1, K3, v, s2, p2);
    if (s2 == 0) {
      if (sideonly(w, u, v, K1) < 1) return -1;
      const int64_t lv = screenlength(w.pt(v), w.pt(K1)), lc = screenlength(w.pt(K3), w.pt(K1));
      if (lv < lc - 2) {
        f = 0;
        x = findpoint(w, pointalong(w.pt(K1), w.pt(K3), lv));
        return 2;
      }
      if (lv < lc + 2) return exitatK3();
      s2 = 1;
    }
    if (s2 < 0) return interior();
    const CutCrossing c = cutcrossing(w, K1, K3, u, v);
    if (w.depthmemory(kMemEdgeEntry, c.r, c.p.x, c.p.y, c.p.depth) || c.r < 0) return -3;
    return leaves(c, 2, interior);
  };
  int32_t s, ps;
  side(w, K2, K3, v, s, ps);
  if (s == 0) {
    if (sideonly(w, u, v, K2) >= 0) return -1;
    const int64_t lv = screenlength(w.pt(v), w.pt(K2)), lc = screenlength(w.pt(K3), w.pt(K2));
    if (lv < lc - 2) {
      f = 0;
      x = findpoint(w, pointalong(w.pt(K2), w.pt(K3), lv));
      return 1;
    }
    if (lv < lc + 2) return exitatK3();
    return againstK3K1();
  }
  if (s < 0) {
    const CutCrossing c = cutcrossing(w, K2, K3, u, v);
    if (w.depthmemory(kMemEdgeEntry, c.r, c.p.x, c.p.y, c.p.depth) || c.r < 0) return -3;
    if (f != 1) return leaves(c, 1, againstK3K1);
    if (c.k == 0) {
      x = findpoint(w, c.p);
      return 1;
    }
    return interior();
  }
  return againstK3K1();
}

}  // namespace

// The path arrives at corner a of triangle a b c (u at a) and goes on to v: 0 exit through
// b -> c at x, 1 v is an interior node (x its new point), 2 exit at corner b, 3 the path
// runs along a -> c or exits at c (x = c), 4 depth conflict, -1 no valid continuation.
// code in: 1 when v is known to lie in the corner.
int32_t classifycornerentry(CutWork& w, int32_t a, int32_t b, int32_t c, int32_t& x, int32_t u,
                            int32_t v, int32_t code) {
  if (code != 1) {
    if (sideonly(w, a, b, v) != 1) return -1;
    int32_t s2, p2;
    side(w, a, c, v, s2, p2);
    if (s2 == 0 && p2 != -1) {
      x = c;
      return 3;
    }
    if (s2 >= 0) return -1;
  }
  auto inside = [&] {
    const GroupPoint q = w.pt(v);
    int32_t corners[4] = {a, b, c, 0};
    const int32_t z = facedepth(w.pts(), corners, q.x, q.y);
    if (q.depth < z - 3 - planeslack(w.pts(), corners, q.x, q.y)) return 4;
    x = w.pool.addpoint(q.x, q.y, z);
    return 1;
  };
  if (sideonly(w, b, c, v) == 1) return inside();
  CutCrossing k = cutcrossing(w, b, c, u, v);
  if (k.r < 0 && (sideonly(w, u, v, b) == 0 || sideonly(w, u, v, c) == 0)) {
    k.k = -1;
    k.r = 0;
  }
  if (w.depthmemory(kMemCornerEntry, k.r, k.p.x, k.p.y, k.p.depth) || k.r < 0) return 4;
  switch (k.k) {
    case 0:
    case 3:
    case 4:
      x = findpoint(w, k.p);
      return 0;
    case 2:
    case 9:
      x = c;
      return 3;
    case 1:
    case 8:
      x = b;
      return 2;
    case -1:
      return inside();
    default:
      return -1;
  }
}

namespace {

// From interior point p of triangle R = (a, b, c) the path, which arrived from a, goes on
// from u to v: fragments around p written to out (3 or 4). 0 the path left the triangle,
// 1 it reached a new interior point p inside the last fragment, -1 it stops or turns back
// inside, -2 depth conflict.
int32_t fansplit(CutWork& w, int32_t u, int32_t v, const CutFragment& R, int32_t& p,
                 std::vector<CutFragment>& out) {
  const int32_t a = R.corner[0], b = R.corner[1], c = R.corner[2];
  out.push_back(tri(p, a, b, -1, R.code[0], -1, FragmentSide::Outside));
  out.push_back(tri(p, c, a, -1, R.code[2], -1, FragmentSide::Inside));
  out.push_back(tri(p, b, c, -1, R.code[1], -1, FragmentSide::Inside));
  CutFragment& F3 = out.back();
  const int32_t pp = p;
  auto distance = [&](int32_t Q) {
    return screenlength(w.pt(v), w.pt(pp)) < screenlength(w.pt(Q), w.pt(pp)) - 1 ? -1 : 0;
  };
  int32_t s, ps;
  side(w, p, b, v, s, ps);
  if (s < 0) return -1;
  if (s == 0) return ps < 0 ? -1 : distance(b);
  int32_t s2, p2;
  side(w, p, c, v, s2, p2);
  if (s2 > 0) {
    F3.side = FragmentSide::Outside;
    return -1;
  }
  if (s2 == 0) {
    if (p2 < 0) return -1;
    F3.side = FragmentSide::Outside;
    return distance(c);
  }
  int32_t x = 0;
  switch (classifycornerentry(w, p, b, c, x, u, v, -1)) {
    case 0: {
      const int32_t outer = F3.code[1];
      F3.corner[2] = x;
      F3.side = FragmentSide::Outside;
      out.push_back(tri(p, x, c, -1, outer, -1, FragmentSide::Inside));
      p = x;
      return 0;
    }
    case 1:
      p = x;
      return 1;
    case 2:
      return distance(b);
    case 3:
      return distance(c);
    case 4:
      return -2;
    default:
      return -1;
  }
}

// The path from interior point x (under outline node v, reached from u) goes on to w2:
// the sector of the fan around x that it enters. Returns the sector (1-based) or 0 when
// the path turns straight back, with ray set to the corner when it runs along the ray to it.
int32_t fansector(CutWork& w, int32_t v, int32_t u, int32_t w2, const int32_t* rays, int32_t nrays,
                  std::vector<CutFragment>& fan, size_t first, int32_t& ray) {
  ray = 0;
  int32_t prev, pp;
  side(w, v, u, w2, prev, pp);
  if (prev == 0 && pp >= 0) return 0;
  for (int32_t i = 0; i < nrays; ++i) {
    fan[first + i].side = FragmentSide::Outside;
    int32_t s, ps;
    side(w, v, rays[i], w2, s, ps);
    if (s == 0 && ps >= 0) {
      ray = rays[i];
      return -1;
    }
    if (prev == 1 && s == -1) return i + 1;
    prev = s;
  }
  return nrays + 1;
}

// Follows the occluder from position j through fan piece si of out around point y (moved
// along), splitting it edge by edge: -2 depth conflict, 1 the path turned back (j moved
// back), 0 the path left the piece, -1 the walk ended at t first.
int32_t fanwalk(CutWork& w, int32_t& j, int32_t t, size_t si, int32_t& y, std::vector<CutFragment>& out) {
  CutFragment R = out[si];
  out.erase(out.begin() + static_cast<std::ptrdiff_t>(si));
  R.code[0] = R.code[2] = -1;
  std::vector<CutFragment> fan;
  fan.reserve(4);
  for (int32_t guard = 0; guard <= w.on; ++guard) {
    fan.clear();
    const int32_t code = fansplit(w, w.node(w.before(j)), w.node(j), R, y, fan);
    out.insert(out.end(), fan.begin(), fan.end());
    if (code == -2) return -2;
    if (code < 0) {
      j = w.before(j);
      return 1;
    }
    if (code == 0) return 0;
    if (j == t) return -1;
    j = w.after(j);
    R = out.back();
    out.pop_back();
  }
  return -1;
}

}  // namespace

void cuttrianglecorner(CutWork& w, int32_t& j, int32_t t, CutFragment& T,
                       std::vector<CutFragment>& out, int32_t& rc) {
  const int32_t k0 = rc;
  rc = -1;
  const int32_t K1 = T.corner[0], K2 = T.corner[1], K3 = T.corner[2];
  const int32_t c12 = T.code[0], c23 = T.code[1], c31 = T.code[2];
  const int32_t u = w.node(j);
  j = w.after(j);
  const int32_t v = w.node(j);
  int32_t x = 0;
  const int32_t code = classifycornerentry(w, K1, K2, K3, x, u, v, k0);
  if (code == 4) {
    rc = -2;
    return;
  }
  if (code < 0) return;
  if (code == 2 || code == 3) {
    CutFragment copy = tri(K1, K2, K3, c12, c23, c31, code == 2 ? FragmentSide::Inside : FragmentSide::Outside);
    out.push_back(copy);
    rc = 0;
    return;
  }
  if (code == 0) {
    out.push_back(tri(K1, K2, x, c12, c23, -1, FragmentSide::Outside));
    out.push_back(tri(x, K3, K1, c23, c31, -1, FragmentSide::Inside));
    rc = 0;
    return;
  }
  // v is an interior node over x.
  if (j == t) return;
  j = w.after(j);
  const int32_t w2 = w.node(j);
  out.push_back(tri(x, K1, K2, -1, c12, -1, FragmentSide::Inside));
  out.push_back(tri(x, K2, K3, -1, c23, -1, FragmentSide::Inside));
  out.push_back(tri(x, K3, K1, -1, c31, -1, FragmentSide::Inside));
  const int32_t rays[2] = {K2, K3};
  int32_t ray;
  const int32_t sector = fansector(w, v, u, w2, rays, 2, out, 0, ray);
  auto alongray = [&](int32_t Q) {
    rc = 0;
    if (Q == w2) return;
    rc = screenlength(w.pt(w2), w.pt(x)) < screenlength(w.pt(Q), w.pt(x)) - 1 ? 1 : 0;
  };
  if (sector == 0) {
    rc = 1;
    j = w.before(j);
    for (CutFragment& f : out) f.side = FragmentSide::Undecided;
    return;
  }
  if (sector < 0) {
    alongray(ray);
    return;
  }
  const size_t si = static_cast<size_t>(sector - 1);
  const int32_t P1 = out[si].corner[1], P2 = out[si].corner[2], outer = out[si].code[1];
  int32_t y = 0;
  switch (classifycornerentry(w, x, P1, P2, y, v, w2, 1)) {
    case 4:
      rc = -2;
      return;
    case 0:
      out[si].corner[2] = y;
      out[si].side = FragmentSide::Outside;
      out.push_back(tri(x, y, P2, -1, outer, -1, FragmentSide::Inside));
      rc = 0;
      return;
    case 1: {
      if (j == t) return;
      j = w.after(j);
      const int32_t walked = fanwalk(w, j, t, si, y, out);
      if (walked != -1) rc = walked;
      return;
    }
    case 2:
      alongray(K2);
      return;
    case 3:
      alongray(K3);
      return;
    default:
      j = w.before(j);
      rc = 1;
      return;
  }
}

void cuttriangle(CutWork& w, int32_t& j, int32_t t, CutFragment& T, int32_t e,
                 std::vector<CutFragment>& out, int32_t& rc) {
  rc = -1;
  int32_t K1 = T.corner[0], K2 = T.corner[1], K3 = T.corner[2];
  const int32_t c12 = T.code[0], c23 = T.code[1], c31 = T.code[2];
  int32_t u = w.node(j);
  int32_t t0 = w.node(j < 2 ? w.on - 1 : j - 1);
  j = w.after(j);
  int32_t v = w.node(j);
  const int32_t u0 = u, v0 = v;
  int32_t x = 0, f = -1;
  int32_t k = classifyedgeentry(w, K1, K2, K3, u, v, e, x, f);
  while (k == 4) {
    if (j == t) return;
    if (sideonly(w, K1, K2, w.node(w.after(j))) < 1) return;
    u = w.node(j);
    t0 = w.node(j < 2 ? w.on - 1 : j - 1);
    j = w.after(j);
    v = w.node(j);
    k = classifyedgeentry(w, K1, K2, K3, u, v, e, x, f);
  }
  auto conflict = [&] {
    ++w.conflicts;
    const CutCrossing c = cutcrossing(w, K1, K2, u0, v0);
    w.depthmemory(kMemTriangle, c.r, c.p.x, c.p.y, c.p.depth);
    rc = -1;
    if (c.r > 0) {
      w.penetrationat(c.p.x, c.p.y, c.p.depth);
      rc = -2;
    }
  };
  auto cornercut = [&] {
    j = w.before(j);
    int32_t r = rc;
    cuttrianglecorner(w, j, t, T, out, r);
    rc = r;
    if (rc == -2) conflict();
  };
  if (k == -1) return;
  if (k == -3) {
    conflict();
    return;
  }
  if (k == -2) {
    T.corner[0] = K2;
    T.corner[1] = K3;
    T.corner[2] = K1;
    T.code[0] = c23;
    T.code[1] = c31;
    T.code[2] = c12;
    cornercut();
    return;
  }
  if (k == 1) {
    out.push_back(tri(e, K2, x, c12, c23, -1, FragmentSide::Outside));
    out.push_back(tri(x, K3, e, c23, f == 1 ? c31 : -1, -1, FragmentSide::Inside));
    out.push_back(tri(K1, e, K3, c12, -1, c31, FragmentSide::Inside));
    if (sideonly(w, v, u, t0) == -1 && sideonly(w, u, t0, K1) > 0)
      out[1].side = out[2].side = FragmentSide::Undecided;
    rc = 0;
    if (f == 1) {
      out[0] = tri(K1, K2, x, c12, c23, -1, FragmentSide::Outside);
      out.pop_back();
    }
    return;
  }
  if (k == 2) {
    out.push_back(tri(e, K2, K3, c12, c23, -1, FragmentSide::Outside));
    out.push_back(tri(x, K1, e, c31, c12, -1, FragmentSide::Inside));
    out.push_back(tri(K3, x, e, c31, -1, -1, FragmentSide::Outside));
    rc = 0;
    return;
  }
  if (k == 3) {
    out.push_back(tri(e, K2, K3, c12, c23, -1, FragmentSide::Outside));
    out.push_back(tri(K3, K1, e, c31, c12, -1, FragmentSide::Inside));
    rc = 0;
    return;
  }
  // k = 0: the path reaches an interior node v over x.
  if (f == 1) {
    cornercut();
    return;
  }
  if (j == t) return;
  const int32_t w2 = w.node(w.after(j));
  out.push_back(tri(x, e, K2, -1, c12, -1, FragmentSide::Inside));
  out.push_back(tri(x, K2, K3, -1, c23, -1, FragmentSide::Inside));
  out.push_back(tri(x, K3, K1, -1, c31, -1, FragmentSide::Inside));
  out.push_back(tri(x, K1, e, -1, c12, -1, FragmentSide::Inside));
  rc = 1;
  const int32_t rays[3] = {K2, K3, K1};
  int32_t ray;
  const int32_t sector = fansector(w, v, u, w2, rays, 3, out, 0, ray);
  auto turnback = [&] {
    rc = 1;
    j = w.before(j);
    for (CutFragment& g : out) g.side = FragmentSide::Undecided;
  };
  if (sector == 0) {
    turnback();
    return;
  }
  if (sector < 0) {
    rc = 0;
    if (ray == w2) return;
    rc = screenlength(w.pt(w2), w.pt(x)) < screenlength(w.pt(ray), w.pt(x)) - 1 ? 1 : 0;
    return;
  }
  const size_t si = static_cast<size_t>(sector - 1);
  const int32_t P1 = out[si].corner[1], P2 = out[si].corner[2], outer = out[si].code[1];
  int32_t y = 0;
  switch (classifycornerentry(w, x, P1, P2, y, v, w2, 1)) {
    case 4:
      conflict();
      return;
    case 0:
      out[si].corner[2] = y;
      out[si].side = FragmentSide::Outside;
      out.push_back(tri(x, y, P2, -1, outer, -1, FragmentSide::Inside));
      rc = 0;
      return;
    case 1: {
      j = w.after(j);
      if (j == t) return;
      j = w.after(j);
      const int32_t walked = fanwalk(w, j, t, si, y, out);
      if (walked == -2)
        conflict();
      else if (walked != -1)
        rc = walked;
      return;
    }
    default:
      turnback();
      return;
  }
}
