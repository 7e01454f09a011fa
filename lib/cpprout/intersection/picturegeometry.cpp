/*
 * Answers the geometric questions of the cutting step (which side of a line a corner lies on,
 * which of two planes is deeper) by exact signs, not by rounded coordinates. Planes and grid
 * points give lines, two lines give a vertex, and vertices are then tested against further lines.
 * Lines and vertices are only appended to the lists of PictureGeometry and named by index, so
 * points must be in place before their sides, and lines before their crossings. A vertex keeps a
 * rounded place with an error bound beside the lines that define it; the tests try the rounded
 * place first and go to exact integers when the bound leaves the sign open.
 */
#include "cpprout/intersection/picturegeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace picturecut {

namespace {

// A signed integer of up to 384 bits (sign and magnitude), wide enough for every exact
// answer of this file: the products of a line's coefficients (up to 2^106) and a corner's
// numerators (up to 2^190).
struct Wide {
  static constexpr int kLimbs = 6;
  // Least significant limb first. Zero has sign 0 and all limbs zero, which the shortcuts in add
  // and multiply rely on.
  uint64_t m[kLimbs] = {};
  int sign = 0;
};

Wide wide(__int128 v) {
  Wide w;
  if (v == 0) return w;
  w.sign = v < 0 ? -1 : 1;
  // Negated as unsigned, because the most negative __int128 has no positive counterpart in the
  // signed type.
  const unsigned __int128 u = v < 0 ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
  w.m[0] = static_cast<uint64_t>(u);
  w.m[1] = static_cast<uint64_t>(u >> 64);
  return w;
}

// Signs are ignored; the highest limb that differs decides.
int comparemagnitude(const Wide& a, const Wide& b) {
  for (int k = Wide::kLimbs - 1; k >= 0; --k)
    if (a.m[k] != b.m[k]) return a.m[k] < b.m[k] ? -1 : 1;
  return 0;
}

Wide add(const Wide& a, const Wide& b) {
  if (a.sign == 0) return b;
  if (b.sign == 0) return a;
  Wide r;
  if (a.sign == b.sign) {
    unsigned __int128 carry = 0;
    for (int k = 0; k < Wide::kLimbs; ++k) {
      carry += static_cast<unsigned __int128>(a.m[k]) + b.m[k];
      r.m[k] = static_cast<uint64_t>(carry);
      carry >>= 64;
    }
    r.sign = a.sign;
    return r;
  }
  const int c = comparemagnitude(a, b);
  // Equal magnitudes of opposite sign cancel to the untouched r, whose sign is 0, so an exact zero
  // is seen as zero by the side tests.
  if (c == 0) return r;
  // The smaller magnitude is taken from the larger, so no borrow is left after the top limb and
  // the result takes the larger one's sign.
  const Wide& big = c > 0 ? a : b;
  const Wide& small = c > 0 ? b : a;
  __int128 borrow = 0;
  for (int k = 0; k < Wide::kLimbs; ++k) {
    __int128 d = static_cast<__int128>(big.m[k]) - static_cast<__int128>(small.m[k]) - borrow;
    borrow = d < 0 ? 1 : 0;
    if (d < 0) d += static_cast<__int128>(1) << 64;
    r.m[k] = static_cast<uint64_t>(d);
  }
  r.sign = big.sign;
  return r;
}

Wide negate(Wide a) {
  a.sign = -a.sign;
  return a;
}

// The limbs in use (the highest nonzero one and those below it).
int limbs(const Wide& a) {
  int n = Wide::kLimbs;
  while (n > 0 && a.m[n - 1] == 0) --n;
  return n;
}

// Schoolbook multiplication, limited to the limbs in use. Anything beyond the sixth limb is
// dropped, so operands must keep their product within 384 bits.
Wide multiply(const Wide& a, const Wide& b) {
  Wide r;
  if (a.sign == 0 || b.sign == 0) return r;
  const int na = limbs(a), nb = limbs(b);
  for (int i = 0; i < na; ++i) {
    if (a.m[i] == 0) continue;
    unsigned __int128 carry = 0;
    int j = 0;
    for (; j < nb && i + j < Wide::kLimbs; ++j) {
      // Cannot overflow: the largest limb product plus two full limbs is exactly 2^128 - 1.
      carry += static_cast<unsigned __int128>(a.m[i]) * b.m[j] + r.m[i + j];
      r.m[i + j] = static_cast<uint64_t>(carry);
      carry >>= 64;
    }
    for (; carry != 0 && i + j < Wide::kLimbs; ++j) {
      carry += r.m[i + j];
      r.m[i + j] = static_cast<uint64_t>(carry);
      carry >>= 64;
    }
  }
  r.sign = a.sign * b.sign;
  return r;
}

double todouble(const Wide& a) {
  double v = 0;
  // Horner's scheme from the top limb, with 2^64 as the base. The result is rounded, so it serves
  // for places, not for deciding signs.
  for (int k = Wide::kLimbs - 1; k >= 0; --k) v = v * 18446744073709551616.0 + static_cast<double>(a.m[k]);
  return a.sign < 0 ? -v : v;
}

// The exact place of a corner: (X / W, Y / W) with W > 0.
struct Exact {
  Wide x, y, w;
};

// A grid point is its own place over 1; any other vertex is solved by Cramer's rule from its two
// lines. For x = 2 (1, 0, -2) and y = 3 (0, 1, -3) this gives X = 2, Y = 3, W = 1.
Exact exactof(const PictureGeometry& g, const Vertex& v) {
  if (v.point >= 0) {
    const GridPoint& p = g.points[static_cast<size_t>(v.point)];
    return {wide(p.x), wide(p.y), wide(1)};
  }
  const Line &l1 = g.lines[static_cast<size_t>(v.l1)], &l2 = g.lines[static_cast<size_t>(v.l2)];
  Exact e{add(multiply(wide(l1.b), wide(l2.c)), negate(multiply(wide(l2.b), wide(l1.c)))),
          add(multiply(wide(l2.a), wide(l1.c)), negate(multiply(wide(l1.a), wide(l2.c)))),
          add(multiply(wide(l1.a), wide(l2.b)), negate(multiply(wide(l2.a), wide(l1.b))))};
  // With W positive, the sign of a X + b Y + c W is the sign of the line's value at the corner
  // itself, so callers need not look at W.
  if (e.w.sign < 0) {
    e.x = negate(e.x);
    e.y = negate(e.y);
    e.w = negate(e.w);
  }
  return e;
}

int signof(__int128 v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The relative error of a double made of exact integers by a few operations.
constexpr double kEps = 1.0 / (1ull << 50);

}  // namespace

// The normal is the cross product of two edges, turned so that nz is not negative; the order of
// the corners then does not matter to a tilted or level plane. Corners (0,0,5), (0,1,5), (1,0,5)
// give nz = -1, turned to 1, and d = 5, hence depth d / nz = 5. An nz of 0 means the corners fall
// on one line in the picture and the plane has no depth there; addpolygon tests for this.
Plane planeof(const GridPoint& a, const GridPoint& b, const GridPoint& c) {
  const int64_t ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const int64_t vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  Plane p;
  p.nx = uy * vz - uz * vy;
  p.ny = uz * vx - ux * vz;
  p.nz = ux * vy - uy * vx;
  if (p.nz < 0) {
    p.nx = -p.nx;
    p.ny = -p.ny;
    p.nz = -p.nz;
  }
  p.d = static_cast<__int128>(p.nx) * a.x + static_cast<__int128>(p.ny) * a.y + static_cast<__int128>(p.nz) * a.z;
  return p;
}

// Both directions of a side share one stored line, built from the lower to the higher point index;
// the low bit of the reference is 1 when the caller's direction is the opposite. For p = 7, q = 3
// the line runs 3 to 7 and the reference is odd. Faces with a common side thus get the very same
// line, which lets sideof answer 0 by index alone.
LineRef PictureGeometry::side(int32_t p, int32_t q) {
  const int32_t lo = std::min(p, q), hi = std::max(p, q);
  const uint64_t key = (static_cast<uint64_t>(lo) << 32) | static_cast<uint32_t>(hi);
  if (const auto known = sidelines_.find(key); known != sidelines_.end()) return 2 * known->second + (lo == p ? 0 : 1);
  const GridPoint &a = points[static_cast<size_t>(lo)], &b = points[static_cast<size_t>(hi)];
  Line l;
  // The value a x + b y + c is positive to the left of the direction from lo to hi, with y counted
  // upwards: from (0,0) to (4,0) it is 4y.
  l.a = a.y - b.y;
  l.b = b.x - a.x;
  l.c = -(l.a * a.x + l.b * a.y);
  l.ad = static_cast<double>(l.a);
  l.bd = static_cast<double>(l.b);
  l.cd = static_cast<double>(l.c);
  l.mag = std::fabs(l.ad) + std::fabs(l.bd);
  l.p = lo;
  l.q = hi;
  lines.push_back(l);
  const int32_t id = static_cast<int32_t>(lines.size()) - 1;
  sidelines_.emplace(key, id);
  return 2 * id + (lo == p ? 0 : 1);
}

// The line's value at a place is f.nz * g.nz times the depth of f less the depth of g. As planeof
// keeps nz from being negative, it is positive where f has the greater depth value, provided
// neither nz is 0. The line is not stored, so it can be tried with sideofgrid first.
Line PictureGeometry::meetingline(const Plane& f, const Plane& g) {
  Line l;
  l.a = static_cast<__int128>(f.nz) * g.nx - static_cast<__int128>(g.nz) * f.nx;
  l.b = static_cast<__int128>(f.nz) * g.ny - static_cast<__int128>(g.nz) * f.ny;
  l.c = static_cast<__int128>(g.nz) * f.d - static_cast<__int128>(f.nz) * g.d;
  l.ad = static_cast<double>(l.a);
  l.bd = static_cast<double>(l.b);
  l.cd = static_cast<double>(l.c);
  l.mag = std::fabs(l.ad) + std::fabs(l.bd);
  return l;
}

LineRef PictureGeometry::meeting(const Plane& f, const Plane& g) {
  const Line l = meetingline(f, g);
  // Planes of equal tilt have no meeting line in the picture; the caller gets -1, and nearer
  // settles their order.
  if (l.a == 0 && l.b == 0) return -1;
  lines.push_back(l);
  return 2 * (static_cast<int32_t>(lines.size()) - 1);
}

// For planes of equal tilt only, where this constant term of meetingline is the whole difference.
// Depths 5 (nz 2, d 10) and 3 (nz 1, d 3) give 10 - 6 = 4, so the answer is 1.
int PictureGeometry::nearer(const Plane& f, const Plane& g) {
  return signof(static_cast<__int128>(g.nz) * f.d - static_cast<__int128>(f.nz) * g.d);
}

int32_t PictureGeometry::gridpointvertex(int32_t p) {
  // Points may have been added since the last call, so the table catches up here; -1 marks a point
  // without a vertex.
  if (pointvertex_.size() < points.size()) pointvertex_.resize(points.size(), -1);
  int32_t& v = pointvertex_[static_cast<size_t>(p)];
  if (v >= 0) return v;
  Vertex x;
  x.x = static_cast<double>(points[static_cast<size_t>(p)].x);
  x.y = static_cast<double>(points[static_cast<size_t>(p)].y);
  x.point = p;
  vertices.push_back(x);
  v = static_cast<int32_t>(vertices.size()) - 1;
  return v;
}

// The lines must not be parallel, since their determinant w is the divisor. Apart from a shared
// grid point, each call appends a new vertex, even for a pair of lines crossed before.
int32_t PictureGeometry::crossing(LineRef r1, LineRef r2) {
  const int32_t i1 = lineof(r1), i2 = lineof(r2);
  const Line &l1 = lines[static_cast<size_t>(i1)], &l2 = lines[static_cast<size_t>(i2)];
  // Two sides from one grid point cross there.
  if (l1.p >= 0 && l2.p >= 0) {
    // Returning the point's own vertex keeps the corner exact and gives sides that share an end
    // the same vertex index.
    for (int32_t a : {l1.p, l1.q})
      if (a == l2.p || a == l2.q) return gridpointvertex(a);
  }
  Vertex v;
  v.l1 = i1;
  v.l2 = i2;
  // Exact where both lines are sides (numerators within 2^62), else through the wide integers.
  if (l1.p >= 0 && l2.p >= 0) {
    __int128 w = l1.a * l2.b - l2.a * l1.b, x = l1.b * l2.c - l2.b * l1.c, y = l2.a * l1.c - l1.a * l2.c;
    if (w < 0) {
      w = -w;
      x = -x;
      y = -y;
    }
    v.x = static_cast<double>(x) / static_cast<double>(w);
    v.y = static_cast<double>(y) / static_cast<double>(w);
    v.err = (std::fabs(v.x) + std::fabs(v.y) + 1) * 4 * kEps;
  } else {
    // In long doubles (64 bits) with a bound on their error; through the wide integers
    // where the lines are so near parallel that the bound is not small.
    using L = long double;
    auto prod = [](__int128 a, __int128 b) { return static_cast<L>(a) * static_cast<L>(b); };
    const L w1 = prod(l1.a, l2.b), w2 = prod(l2.a, l1.b), x1 = prod(l1.b, l2.c), x2 = prod(l2.b, l1.c);
    const L y1 = prod(l2.a, l1.c), y2 = prod(l1.a, l2.c);
    constexpr L kUlp = 1.0L / (static_cast<L>(1ull << 60));  // three roundings of 2^-64 each, and more
    const L w = w1 - w2, ew = (std::fabs(w1) + std::fabs(w2)) * kUlp;
    const L ex = (std::fabs(x1) + std::fabs(x2)) * kUlp, ey = (std::fabs(y1) + std::fabs(y2)) * kUlp;
    // Requires that the subtraction left w well above its own error, 2^-50 of its two terms
    // together. This also keeps the divisor of the bound below positive.
    if (std::fabs(w) > 1024 * ew) {
      const L x = (x1 - x2) / w, y = (y1 - y2) / w;
      v.x = static_cast<double>(x);
      v.y = static_cast<double>(y);
      // The error of a quotient: that of the numerator, plus the quotient times that of w, over
      // the smallest w possible.
      const L bound = (std::max(ex, ey) + std::max(std::fabs(x), std::fabs(y)) * ew) / (std::fabs(w) - ew);
      v.err = static_cast<double>(bound) * 2 + (std::fabs(v.x) + std::fabs(v.y) + 1) * 2 * kEps;
    } else {
      const Exact e = exactof(*this, v);
      const double wd = todouble(e.w);
      v.x = todouble(e.x) / wd;
      v.y = todouble(e.y) / wd;
      v.err = (std::fabs(v.x) + std::fabs(v.y) + 1) * 4 * kEps;
    }
  }
  vertices.push_back(v);
  return static_cast<int32_t>(vertices.size()) - 1;
}

// Returns 1, -1 or 0 for left of, right of or on the line in the direction of r. The tests run
// from cheap to costly, and each returns only a sign it can prove.
int PictureGeometry::sideof(int32_t vi, LineRef r) const {
  const Vertex& v = vertices[static_cast<size_t>(vi)];
  const int32_t li = lineof(r);
  const int flip = (r & 1) ? -1 : 1;
  const Line& l = lines[static_cast<size_t>(li)];
  if (v.point >= 0) {
    if (l.p == v.point || l.q == v.point) return 0;
    const GridPoint& p = points[static_cast<size_t>(v.point)];
    // A side's coefficients stay within 2^42: its value at a grid point within 2^44.
    if (l.p >= 0) {
      const int64_t t = static_cast<int64_t>(l.a) * p.x + static_cast<int64_t>(l.b) * p.y + static_cast<int64_t>(l.c);
      return t > 0 ? flip : t < 0 ? -flip : 0;
    }
    return flip * signof(l.a * p.x + l.b * p.y + l.c);
  }
  const double ax = l.ad * v.x, by = l.bd * v.y, s = ax + by + l.cd;
  // Covers both the vertex's distance from its exact place and the rounding of this sum.
  const double bound = l.mag * v.err + (std::fabs(ax) + std::fabs(by) + std::fabs(l.cd)) * kEps;
  if (s > bound) return flip;
  if (s < -bound) return -flip;
  // A corner lies exactly on the lines that made it, so no arithmetic is needed.
  if (v.l1 == li || v.l2 == li) return 0;
  const Line &l1 = lines[static_cast<size_t>(v.l1)], &l2 = lines[static_cast<size_t>(v.l2)];
  if (l.p >= 0 && l1.p >= 0 && l2.p >= 0) {
    // Three sides: numerators within 2^64 and coefficients within 2^42, the value within 2^107.
    __int128 w = l1.a * l2.b - l2.a * l1.b, x = l1.b * l2.c - l2.b * l1.c, y = l2.a * l1.c - l1.a * l2.c;
    if (w < 0) {
      w = -w;
      x = -x;
      y = -y;
    }
    return flip * signof(l.a * x + l.b * y + l.c * w);
  }
  {
    // Again in long doubles from the lines' own coefficients: a x + b y + c w at the corner
    // (x, y, w its numerators and denominator), each product within 2^-60 of its value.
    using L = long double;
    auto prod = [](__int128 p, __int128 q) { return static_cast<L>(p) * static_cast<L>(q); };
    const L w1 = prod(l1.a, l2.b), w2 = prod(l2.a, l1.b), x1 = prod(l1.b, l2.c), x2 = prod(l2.b, l1.c);
    const L y1 = prod(l2.a, l1.c), y2 = prod(l1.a, l2.c);
    const L la = static_cast<L>(l.a), lb = static_cast<L>(l.b), lc = static_cast<L>(l.c);
    const L t = la * (x1 - x2) + lb * (y1 - y2) + lc * (w1 - w2);
    const L bound = (std::fabs(la) * (std::fabs(x1) + std::fabs(x2)) + std::fabs(lb) * (std::fabs(y1) + std::fabs(y2)) +
                     std::fabs(lc) * (std::fabs(w1) + std::fabs(w2))) /
                    static_cast<L>(1ull << 58);
    // Here w has not been made positive, so its sign is multiplied in. It counts only when w
    // clears its own error bound; otherwise the wide integers decide.
    const int wsign = w1 - w2 > 0 ? 1 : -1;
    if (std::fabs(w1 - w2) > (std::fabs(w1) + std::fabs(w2)) / static_cast<L>(1ull << 58)) {
      if (t > bound) return flip * wsign;
      if (t < -bound) return -flip * wsign;
    }
  }
  const Exact e = exactof(*this, v);
  const Wide t = add(add(multiply(wide(l.a), e.x), multiply(wide(l.b), e.y)), multiply(wide(l.c), e.w));
  return flip * t.sign;
}

// Compares x (axis 0) or y with the whole number k.
int PictureGeometry::comparecoord(int32_t vi, int axis, int64_t k) const {
  const Vertex& v = vertices[static_cast<size_t>(vi)];
  if (v.point >= 0) {
    const GridPoint& p = points[static_cast<size_t>(v.point)];
    const int64_t c = axis == 0 ? p.x : p.y;
    return c > k ? 1 : c < k ? -1 : 0;
  }
  const double d = (axis == 0 ? v.x : v.y) - static_cast<double>(k);
  const double bound = v.err + std::fabs(static_cast<double>(k)) * kEps;
  if (d > bound) return 1;
  if (d < -bound) return -1;
  const Exact e = exactof(*this, v);
  // As W > 0, X / W against k has the sign of X - k W: for 7 / 2 and k = 3 that is 7 - 6 = 1, so
  // greater.
  return add(axis == 0 ? e.x : e.y, negate(multiply(wide(k), e.w))).sign;
}

// Takes the line itself, not a reference, so the sign follows the stored direction; a caller
// holding an odd reference must turn it.
int PictureGeometry::sideofgrid(const Line& l, int64_t x, int64_t y) { return signof(l.a * x + l.b * y + l.c); }


}  // namespace picturecut
