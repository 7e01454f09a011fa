#include "cpprout/intersection/cornerclass.h"

#include <algorithm>
#include <cmath>

namespace {

int64_t iabs(int64_t v) { return v < 0 ? -v : v; }
int32_t corners(const int32_t* f) { return f[3] > 0 ? 4 : 3; }

}  // namespace

int32_t orient3(const GroupPoint& a, const GroupPoint& b, const GroupPoint& c) {
  const int64_t bx = int64_t(b.x) - a.x, by = int64_t(b.y) - a.y;
  const int64_t cx = int64_t(c.x) - a.x, cy = int64_t(c.y) - a.y;
  const int64_t cross = bx * cy - by * cx;
  const int64_t lb = iabs(bx) + iabs(by), lc = iabs(cx) + iabs(cy);
  if (iabs(cross) >= 3 * std::max(lb, lc)) return cross >= 0 ? 1 : -1;
  if (bx * cx + by * cy > 0) return lc >= lb ? 3 : 2;
  return 0;
}

int32_t facedepthat(const GroupFaces& g, int32_t f, int32_t x, int32_t y) {
  const int32_t* face = g.faces + 4 * static_cast<size_t>(f);
  const int32_t n = corners(face);
  int32_t k = 0;
  int64_t best = -1;
  for (int32_t i = 0; i < n; ++i) {
    const GroupPoint& p = g.pts[face[i]];
    const int64_t dist = iabs(int64_t(p.x) - x) + iabs(int64_t(p.y) - y);
    if (best < 0 || dist < best) {
      best = dist;
      k = i;
    }
  }
  const GroupPoint& a = g.pts[face[k]];
  const GroupPoint& b = g.pts[face[(k + 1) % n]];
  const GroupPoint& c = g.pts[face[(k + n - 1) % n]];
  const int64_t bx = int64_t(b.x) - a.x, by = int64_t(b.y) - a.y;
  const int64_t cx = int64_t(c.x) - a.x, cy = int64_t(c.y) - a.y;
  const int64_t D = cy * bx - cx * by;
  if (iabs(D) < 10) return a.depth;
  const int64_t dx = int64_t(x) - a.x, dy = int64_t(y) - a.y;
  const int64_t s = dx * cy - dy * cx, t = dy * bx - by * dx;
  const int64_t dc = int64_t(c.depth) - a.depth, db = int64_t(b.depth) - a.depth;
  if (iabs(D) <= 524288) return static_cast<int32_t>(a.depth + (dc * t + db * s) / D);
  const double v = (double(dc) * double(t) + double(db) * double(s)) / double(D);
  return static_cast<int32_t>(a.depth + static_cast<int64_t>(std::trunc(v)));
}

int32_t findfaceat(const GroupFaces& g, const FaceList& list, int32_t x, int32_t y,
                   int32_t& marker) {
  marker = 0;
  const GroupPoint p{x, y, 0};
  for (int32_t i = 0; i < list.count; ++i) {
    const int32_t f = list.faces[i];
    const int32_t* box = g.boxes + 4 * static_cast<size_t>(f);
    if (x < box[0] || x > box[1] || y < box[2] || y > box[3]) continue;
    const int32_t* face = g.faces + 4 * static_cast<size_t>(f);
    const int32_t n = corners(face);
    int32_t on = -1;
    bool inside = true;
    for (int32_t k = 0; k < n && inside; ++k) {
      const int32_t o = orient3(g.pts[face[k]], g.pts[face[(k + 1) % n]], p);
      if (o < 0)
        inside = false;
      else if (o == 2 && on < 0)
        on = k;
    }
    if (!inside) continue;
    marker = on >= 0 ? on + 10 : 0;
    return f;
  }
  return -1;
}

int32_t edgedepthorder(const GroupFaces& g, int32_t a, int32_t b, int32_t c) {
  const GroupPoint &A = g.pts[a], &B = g.pts[b], &C = g.pts[c];
  int64_t h = A.depth;
  const int64_t len = iabs(int64_t(B.x) - A.x) + iabs(int64_t(B.y) - A.y);
  if (len > 10)
    h = A.depth + (iabs(int64_t(C.x) - A.x) + iabs(int64_t(C.y) - A.y)) *
                      (int64_t(B.depth) - A.depth) / len;
  if (C.depth + 3 < h) return -1;
  if (h < int64_t(C.depth) - 3) return 1;
  return 0;
}

int32_t pointfaceorder(const GroupFaces& g, int32_t f, int32_t x) {
  const GroupPoint& X = g.pts[x];
  const int64_t d = facedepthat(g, f, X.x, X.y);
  if (X.depth >= d + 3) return 1;
  if (X.depth <= d - 3) return -1;
  return 0;
}

int32_t cornerfacedepth(const GroupFaces& g, int32_t s, int32_t x, const FaceList& list) {
  for (int32_t i = 0; i < list.count; ++i) {
    const int32_t f = list.faces[i];
    const int32_t* face = g.faces + 4 * static_cast<size_t>(f);
    const int32_t n = corners(face);
    int32_t k = -1;
    for (int32_t j = 0; j < n; ++j)
      if (face[j] == s) k = j;
    if (k < 0) continue;
    const int32_t u = face[(k + 1) % n];
    const int32_t o = orient3(g.pts[s], g.pts[u], g.pts[x]);
    if (o < 0) continue;
    if (o == 2 || o == 3) return edgedepthorder(g, s, u, x);
    const int32_t w = face[(k + n - 1) % n];
    const int32_t o2 = orient3(g.pts[s], g.pts[w], g.pts[x]);
    if (o2 == 1) continue;
    if (o2 == 2 || o2 == 3) return edgedepthorder(g, s, w, x);
    return pointfaceorder(g, f, x);
  }
  return 0;
}

int32_t cornerposition(const GroupFaces& g, int32_t p, int32_t s, int32_t n, const FaceList& list,
                       int32_t x, int32_t& d) {
  if (x == n) return 2;
  if (x == p) return 1;
  const GroupPoint &P = g.pts[p], &S = g.pts[s], &N = g.pts[n], &X = g.pts[x];
  const int32_t e = orient3(S, N, X);
  if (e == 3) return 2;
  if (e == 2) {
    if (d != 0) d = edgedepthorder(g, s, n, x);
    return 2;
  }
  const int32_t r = orient3(P, S, N);
  auto backside = [&]() {
    const int32_t f = orient3(S, P, X);
    if (f == 0 || f == 3) return 1;
    if (f == 2) {
      if (d != 0) d = edgedepthorder(g, s, p, x);
      return 1;
    }
    if (f == 1) return -1;
    if (d != 0) d = cornerfacedepth(g, s, x, list);
    return 0;
  };
  if (r == 0 || r == 2 || r == 3) {
    if (e == 0) {
      if (d != 0) d = edgedepthorder(g, s, p, x);
      return 1;
    }
    if (e < 0) return -1;
    if (d == 0) d = cornerfacedepth(g, s, x, list);
    return 0;
  }
  if (r == 1) {
    if (e <= 0) return -1;
    return backside();
  }
  if (e == 0 || e == 1) {
    if (d == 0) d = cornerfacedepth(g, s, x, list);
    return 0;
  }
  return backside();
}

int32_t sideposition(const GroupFaces& g, int32_t p, int32_t n, const FaceList& list, int32_t x,
                     int32_t& d) {
  const int32_t r = orient3(g.pts[p], g.pts[n], g.pts[x]);
  if (r < 0) return -1;
  if (r != 1) return 1;
  if (d != 0) return 0;
  for (int32_t i = 0; i < list.count; ++i) {
    const int32_t f = list.faces[i];
    const int32_t* face = g.faces + 4 * static_cast<size_t>(f);
    const int32_t m = corners(face);
    for (int32_t k = 0; k < m; ++k)
      if (face[k] == p && face[(k + 1) % m] == n) {
        d = pointfaceorder(g, f, x);
        return 0;
      }
  }
  return -1;
}

namespace {

int32_t orderfrom(int32_t d1, int32_t d2, int32_t pos, int32_t neg) {
  const int32_t sum = d1 + d2;
  if (sum > 0) return pos;
  if (sum < 0) return neg;
  return d1 == 0 ? 0 : 3;
}

int32_t orderof(int32_t d) { return d > 0 ? 1 : (d < 0 ? 2 : 0); }

bool in(int32_t v, int32_t a, int32_t b) { return v == a || v == b; }

}  // namespace

void classifycorner(const GroupFaces& g, CornerMeeting& meeting) {
  const int32_t pa = meeting.pa, sa = meeting.sa, na = meeting.na;
  const int32_t pb = meeting.pb, sb = meeting.sb, nb = meeting.nb, sidemode = meeting.sidemode;
  const FaceList &afaces = meeting.afaces, &bfaces = meeting.bfaces;
  int32_t &t = meeting.t, &o = meeting.o;
  int32_t e = 0;
  if (!sidemode && sa != sb) {
    if (g.pts[sb].depth > int64_t(g.pts[sa].depth) + 3) e = -1;
    if (g.pts[sb].depth < int64_t(g.pts[sa].depth) - 3) e = 1;
  }
  int32_t dPA = e, dNA = e, dPB = -e, dNB = -e;
  int32_t PA, NA;
  if (sidemode) {
    PA = sideposition(g, pb, nb, bfaces, pa, dPA);
    NA = sideposition(g, pb, nb, bfaces, na, dNA);
  } else {
    PA = cornerposition(g, pb, sb, nb, bfaces, pa, dPA);
    NA = cornerposition(g, pb, sb, nb, bfaces, na, dNA);
  }
  int32_t PB = cornerposition(g, pa, sa, na, afaces, pb, dPB);
  int32_t NB = cornerposition(g, pa, sa, na, afaces, nb, dNB);
  if (PA < 0) dPA = e;
  if (NA < 0) dNA = e;
  if (PB < 0) dPB = -e;
  if (NB < 0) dNB = -e;
  o = e;
  if (!sidemode) {
    if ((PA == 2 && NA == 1) || (PB == 2 && NB == 1)) {
      t = 0;
    } else if ((PA == 1 && NA == 2) || (PB == 1 && NB == 2)) {
      t = 4;
    } else if (in(PA, -1, 2) && in(NA, -1, 1) && in(PB, -1, 2) && in(NB, -1, 1)) {
      t = 0;
    } else if (in(PA, 0, 1) && in(NA, 0, 2) && in(PB, -1, 1) && in(NB, -1, 2)) {
      t = 1;
      o = orderfrom(dPA, dNA, 1, 2);
    } else if (in(PA, -1, 1) && in(NA, -1, 2) && in(PB, 0, 1) && in(NB, 0, 2)) {
      t = 2;
      o = orderfrom(dPB, dNB, 2, 1);
    } else {
      t = 3;
      auto is = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        return PA == a && NA == b && PB == c && NB == d;
      };
      if (is(-1, 0, 0, -1) || is(2, 0, 0, 1))
        o = orderof(dNA);
      else if (is(0, -1, -1, 0) || is(0, 1, 2, 0))
        o = orderof(dPA);
      else if (is(0, 0, 0, 0))
        o = orderfrom(dPA, dNA, 1, 2);
      else
        o = 3;
    }
    return;
  }
  if (PB == 1 && NB == 2) {
    t = 4;
  } else if (PA != 0 && NA != 0) {
    t = 0;
  } else if (in(PB, 0, 1) && in(NB, 0, 2)) {
    t = 2;
    o = orderfrom(dPB, dNB, 2, 1);
  } else if (PA >= 0 && NA >= 0) {
    t = 1;
    o = orderfrom(dPA, dNA, 1, 2);
  } else if (PA == -1 && NA == 0) {
    t = 3;
    o = dNA >= 0 ? dNA : 2;
  } else if (PA == 0 && NA == -1) {
    t = 3;
    o = dPA >= 0 ? dPA : 2;
  } else {
    t = 3;
    o = 3;
  }
}
