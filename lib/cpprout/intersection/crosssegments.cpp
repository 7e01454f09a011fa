#include "cpprout/intersection/crosssegments.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct P3 {
  int64_t x, y, d;
};

int64_t iabs(int64_t v) { return v < 0 ? -v : v; }
int64_t l1(const P3& a, const P3& b) { return iabs(a.x - b.x) + iabs(a.y - b.y); }

// Value of component v on P -> Q at coordinate t of component k (0 x, 1 y), truncating.
int64_t along(const P3& P, const P3& Q, int k, int64_t t, int v) {
  const int64_t pk = k == 0 ? P.x : P.y, qk = k == 0 ? Q.x : Q.y;
  const int64_t pv = v == 0 ? P.x : (v == 1 ? P.y : P.d);
  const int64_t qv = v == 0 ? Q.x : (v == 1 ? Q.y : Q.d);
  if (qk == pk) return pv;
  return pv + (t - pk) * (qv - pv) / (qk - pk);
}

// Depth on P -> Q at (x, y) by its larger extent.
int64_t depthlarger(const P3& P, const P3& Q, int64_t x, int64_t y) {
  return iabs(Q.x - P.x) < iabs(Q.y - P.y) ? along(P, Q, 1, y, 2) : along(P, Q, 0, x, 2);
}

bool within(int64_t v, int64_t a, int64_t b) {
  return v > std::min(a, b) - 3 && v < std::max(a, b) + 3;
}

// End-point code of an accepted point: 5/6 at the second segment's ends, 7/8 at the first's.
int32_t endcode(const P3& P, const P3& Q, const P3& R, const P3& S, int64_t x, int64_t y) {
  if (iabs(x - R.x) <= 3 && iabs(y - R.y) < 3) return 5;
  if (iabs(x - S.x) <= 3 && iabs(y - S.y) < 3) return 6;
  if (iabs(y - P.y) <= 3 && iabs(x - P.x) < 3) return 7;
  if (iabs(y - Q.y) <= 3 && iabs(x - Q.x) < 3) return 8;
  return 0;
}

// Intersection coordinate of the lines P->Q and R->S on axis k (0: x, 1: y); false when
// nearly parallel.
bool lineintersection(const P3& P, const P3& Q, const P3& R, const P3& S, int k, int64_t& out) {
  auto c0 = [k](const P3& p) { return k == 0 ? p.x : p.y; };
  auto c1 = [k](const P3& p) { return k == 0 ? p.y : p.x; };
  const int64_t a = c0(S) - c0(R), c = c0(Q) - c0(P);
  const int64_t g = a * (c1(Q) - c1(P)), h = (c1(S) - c1(R)) * c;
  if (iabs(g - h) <= 10) return false;
  if (iabs(g) <= 262144 && iabs(h) <= 262144) {
    out = ((c1(R) - c1(P)) * c * a + c0(P) * g - c0(R) * h) / (g - h);
    return true;
  }
  const double dg = double(g), dh = double(h);
  if (std::fabs(dg - dh) / (std::fabs(dg) + std::fabs(dh)) < 0.0001) return false;
  const double v = ((double(c1(R)) - double(c1(P))) * double(c) * double(a) +
                    double(c0(P)) * dg - double(c0(R)) * dh) / (dg - dh);
  out = static_cast<int64_t>(std::trunc(v));
  return true;
}

// General solver by axis k with first segment P->Q and second R->S.
int32_t solvegeneral(const P3& P, const P3& Q, const P3& R, const P3& S, int k, int64_t& x,
                     int64_t& y, int64_t& dpq, int64_t& drs) {
  int64_t t;
  if (!lineintersection(P, Q, R, S, k, t)) return -1;
  if (k == 0) {
    if (!within(t, P.x, Q.x) || !within(t, R.x, S.x)) return -1;
    x = t;
    y = along(P, Q, 0, x, 1);
    if (!within(y, R.y, S.y)) return -1;
    dpq = along(P, Q, 0, x, 2);
  } else {
    if (!within(t, P.y, Q.y) || !within(t, R.y, S.y)) return -1;
    y = t;
    x = along(P, Q, 1, y, 0);
    if (!within(x, R.x, S.x)) return -1;
    dpq = along(P, Q, 1, y, 2);
  }
  drs = depthlarger(R, S, x, y);
  return endcode(P, Q, R, S, x, y);
}

}  // namespace

int32_t crosssegments(SegmentCrossing& crossing) {
  const GroupPoint* pts = crossing.pts;
  const int32_t e = crossing.e, f = crossing.f, g = crossing.g, h = crossing.h;
  int32_t &x = crossing.x, &y = crossing.y, &order = crossing.order;
  int32_t &depthef = crossing.depthef, &depthgh = crossing.depthgh;
  order = 0;
  const P3 E{pts[e].x, pts[e].y, pts[e].depth}, F{pts[f].x, pts[f].y, pts[f].depth};
  const P3 G{pts[g].x, pts[g].y, pts[g].depth}, H{pts[h].x, pts[h].y, pts[h].depth};
  if (std::max(E.x, F.x) <= std::min(G.x, H.x) - 3 || std::max(G.x, H.x) + 3 <= std::min(E.x, F.x) ||
      std::max(E.y, F.y) <= std::min(G.y, H.y) - 3 || std::max(G.y, H.y) + 3 <= std::min(E.y, F.y))
    return -1;
  if (e == g) return 1;
  if (e == h) return 2;
  if (f == g) return 3;
  if (f == h) return 4;
  if (l1(E, G) <= 3) return 1;
  if (l1(E, H) <= 3) return 2;
  if (l1(F, G) <= 3) return 3;
  if (l1(F, H) <= 3) return 4;
  // Relative to E so that products stay small.
  const P3 O{0, 0, 0}, u{F.x - E.x, F.y - E.y, F.d - E.d};
  const P3 c{G.x - E.x, G.y - E.y, G.d - E.d}, d{H.x - E.x, H.y - E.y, H.d - E.d};
  if (iabs(u.x) + iabs(u.y) <= 10 || iabs(d.x - c.x) + iabs(d.y - c.y) <= 10) return -1;
  const int64_t dx1 = iabs(u.x), dy1 = iabs(u.y), dx2 = iabs(d.x - c.x), dy2 = iabs(d.y - c.y);
  int64_t X = 0, Y = 0, DE = 0, DG = 0;
  int32_t code = -1;
  if (dx1 <= 3) {
    if (dx2 <= 3) return -1;
    X = 0;
    if (dy2 <= 3) {
      Y = c.y;
      code = endcode(O, u, c, d, X, Y);
    } else {
      Y = along(c, d, 0, X, 1);
      if (!within(Y, 0, u.y)) return -1;
      code = endcode(O, u, c, d, X, Y);
    }
    DE = along(O, u, 1, Y, 2);
    DG = dy2 <= 3 ? along(c, d, 0, X, 2) : depthlarger(c, d, X, Y);
  } else if (dx2 <= 3) {
    X = c.x;
    if (dy1 <= 3) {
      Y = 0;
      DE = along(O, u, 0, X, 2);
    } else {
      Y = along(O, u, 0, X, 1);
      if (!within(Y, c.y, d.y)) return -1;
      DE = depthlarger(O, u, X, Y);
    }
    DG = along(c, d, 1, Y, 2);
    code = endcode(O, u, c, d, X, Y);
  } else if (dy1 <= 3) {
    if (dy2 <= 3) return -1;
    Y = 0;
    X = along(c, d, 1, Y, 0);
    if (!within(X, 0, u.x)) return -1;
    DE = along(O, u, 0, X, 2);
    DG = depthlarger(c, d, X, Y);
    code = endcode(O, u, c, d, X, Y);
  } else if (dy2 <= 3) {
    Y = c.y;
    X = along(O, u, 1, Y, 0);
    if (!within(X, c.x, d.x)) return -1;
    DE = depthlarger(O, u, X, Y);
    DG = along(c, d, 0, X, 2);
    code = endcode(O, u, c, d, X, Y);
  } else {
    bool ghfirst;
    int axis;
    if (iabs(dy2 * u.x) < iabs(dx2 * u.y)) {
      if (dx2 < dy2) {
        axis = 1;
        ghfirst = false;
      } else {
        axis = 0;
        ghfirst = true;
      }
    } else if (dx1 < dy1) {
      axis = 1;
      ghfirst = true;
    } else {
      axis = 0;
      ghfirst = false;
    }
    if (!ghfirst) {
      code = solvegeneral(O, u, c, d, axis, X, Y, DE, DG);
    } else {
      code = solvegeneral(c, d, O, u, axis, X, Y, DG, DE);
      if (code >= 5) code = code == 5 ? 7 : code == 6 ? 8 : code == 7 ? 5 : 6;
    }
    if (code < 0) return -1;
  }
  X += E.x;
  Y += E.y;
  DE += E.d;
  DG += E.d;
  x = static_cast<int32_t>(X);
  y = static_cast<int32_t>(Y);
  depthef = static_cast<int32_t>(DE);
  depthgh = static_cast<int32_t>(DG);
  // The ends lie within a unit of their true places in x and in y, so the crossing lies
  // within about two units over the sine of the segments' angle of the true one, along
  // either: the depths there may be off by each segment's change of depth over that length.
  const double le = std::hypot(double(u.x), double(u.y)), lg = std::hypot(double(d.x - c.x), double(d.y - c.y));
  double slack = 0;
  if (le > 0 && lg > 0) {
    const double sine = std::fabs(double(u.x) * double(d.y - c.y) - double(u.y) * double(d.x - c.x)) / (le * lg);
    slack = 2 * (double(iabs(u.d)) / le + double(iabs(d.d - c.d)) / lg) / std::max(sine, 1.0 / 64);
  }
  const int64_t tie = 3 + static_cast<int64_t>(std::ceil(std::min(slack, 1e12)));
  order = DE < DG - tie ? -1 : (DG + tie < DE ? 1 : 0);
  return code;
}

void crosssegmentsf(SegmentCrossing& crossing) {
  crossing.x = crossing.y = crossing.order = 0;
  const int32_t r = crosssegments(crossing);
  static const int32_t kMap[9] = {0, 6, 8, 7, 9, 3, 4, 1, 2};
  crossing.code = r < 0 ? -1 : kMap[r];
  crossing.order = -crossing.order;
}
