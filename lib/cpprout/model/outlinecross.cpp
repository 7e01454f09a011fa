#include "cpprout/model/outlinecross.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

// s + e = a + b exactly.
void twosum(double a, double b, double& s, double& e) {
  s = a + b;
  const double bv = s - a, av = s - bv;
  e = (a - av) + (b - bv);
}

// p + e = a b exactly.
void twoproduct(double a, double b, double& p, double& e) {
  p = a * b;
  e = std::fma(a, b, -p);
}

// The most terms a sum below takes: the volume's 24 products of three coordinates, two
// doubles each.
constexpr int32_t kMaxTerms = 48;

// The sign of the sum of the terms (at most kMaxTerms), exactly: they are gathered into an
// expansion of components that do not overlap, in increasing magnitude, whose last is its
// sign. An expansion has no more components than terms were added.
int32_t signofsum(const double* terms, int32_t n) {
  double e[kMaxTerms];
  n = std::min(n, kMaxTerms);
  int32_t m = 0;
  for (int32_t t = 0; t < n; ++t) {
    double q = terms[t];
    int32_t kept = 0;
    for (int32_t i = 0; i < m; ++i) {
      double s, err;
      twosum(q, e[i], s, err);
      if (err != 0) e[kept++] = err;
      q = s;
    }
    if (q != 0) e[kept++] = q;
    m = kept;
  }
  return m == 0 ? 0 : e[m - 1] > 0 ? 1 : -1;
}

// Whether c, on the line of a and b, lies on the segment a-b.
bool within(const double* a, const double* b, const double* c) {
  return std::min(a[0], b[0]) <= c[0] && c[0] <= std::max(a[0], b[0]) && std::min(a[1], b[1]) <= c[1] &&
         c[1] <= std::max(a[1], b[1]);
}

int32_t sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

int32_t orientation(const double* a, const double* b, const double* c) {
  // (a - c) x (b - c), first in doubles with the bound of its rounding.
  const double left = (a[0] - c[0]) * (b[1] - c[1]);
  const double right = (a[1] - c[1]) * (b[0] - c[0]);
  const double det = left - right;
  double sum;
  if (left > 0) {
    if (right <= 0) return sign(det);
    sum = left + right;
  } else if (left < 0) {
    if (right >= 0) return sign(det);
    sum = -left - right;
  } else {
    return sign(det);
  }
  constexpr double kEps = std::numeric_limits<double>::epsilon() / 2;
  constexpr double kBound = (3.0 + 16.0 * kEps) * kEps;
  if (det >= kBound * sum || -det >= kBound * sum) return sign(det);
  // Exactly: a0 b1 - a0 c1 - c0 b1 - a1 b0 + a1 c0 + c1 b0 (the products c0 c1 cancel).
  const double factors[6][2] = {{a[0], b[1]}, {-a[0], c[1]}, {-c[0], b[1]}, {-a[1], b[0]}, {a[1], c[0]}, {c[1], b[0]}};
  double terms[12];
  for (int32_t k = 0; k < 6; ++k) twoproduct(factors[k][0], factors[k][1], terms[2 * k], terms[2 * k + 1]);
  return signofsum(terms, 12);
}

namespace {

// The side orientation3 gives, from the determinant in doubles where the bound of its
// rounding settles it (sure); else sure is false.
int32_t roughorientation3(const float* a, const float* b, const float* c, const float* d, bool& sure) {
  // (b - a) x (c - a) . (d - a) is the negative of the determinant of a - d, b - d, c - d,
  // taken in doubles with the bound of its rounding (the differences rounded too).
  const double adx = double{a[0]} - d[0], ady = double{a[1]} - d[1], adz = double{a[2]} - d[2];
  const double bdx = double{b[0]} - d[0], bdy = double{b[1]} - d[1], bdz = double{b[2]} - d[2];
  const double cdx = double{c[0]} - d[0], cdy = double{c[1]} - d[1], cdz = double{c[2]} - d[2];
  const double bc = bdx * cdy, cb = cdx * bdy, ca = cdx * ady, ac = adx * cdy, ab = adx * bdy, ba = bdx * ady;
  const double det = adz * (bc - cb) + bdz * (ca - ac) + cdz * (ab - ba);
  const double permanent = (std::fabs(bc) + std::fabs(cb)) * std::fabs(adz) +
                           (std::fabs(ca) + std::fabs(ac)) * std::fabs(bdz) +
                           (std::fabs(ab) + std::fabs(ba)) * std::fabs(cdz);
  constexpr double kEps = std::numeric_limits<double>::epsilon() / 2;
  constexpr double kBound = (7.0 + 56.0 * kEps) * kEps;
  sure = det > kBound * permanent || -det > kBound * permanent;
  return -sign(det);
}

}  // namespace

int32_t orientation3(const float* a, const float* b, const float* c, const float* d) {
  bool sure = false;
  const int32_t rough = roughorientation3(a, b, c, d, sure);
  if (sure) return rough;
  // Exactly: the determinant of the rows (a, 1), (b, 1), (c, 1), (d, 1) is the negative of
  // the one above; each of its 24 terms a product of three coordinates of three points, the
  // first two multiplied exactly in a double, the third giving two doubles by fma.
  const float* p[4] = {a, b, c, d};
  int32_t column[4] = {0, 1, 2, 3};  // column[i]: the column row i gives its factor from (3: the 1)
  double terms[kMaxTerms];
  int32_t n = 0;
  do {
    int32_t inversions = 0;
    for (int32_t i = 0; i < 4; ++i)
      for (int32_t j = i + 1; j < 4; ++j) inversions += column[i] > column[j] ? 1 : 0;
    double factor[3] = {};
    for (int32_t i = 0; i < 4; ++i)
      if (column[i] < 3) factor[column[i]] = p[i][column[i]];
    const double xy = (inversions % 2 == 0 ? -factor[0] : factor[0]) * factor[1];  // negated: the volume above
    twoproduct(xy, factor[2], terms[n], terms[n + 1]);
    n += 2;
  } while (std::next_permutation(column, column + 4));
  return signofsum(terms, n);
}

bool collinear(const double* a, const double* b, const double* c) {
  // The normal of the triangle along each axis, as the orientation of its projection.
  for (int32_t axis = 2; axis >= 0; --axis) {
    const int32_t u = (axis + 1) % 3, v = (axis + 2) % 3;
    const double pa[2] = {a[u], a[v]}, pb[2] = {b[u], b[v]}, pc[2] = {c[u], c[v]};
    if (orientation(pa, pb, pc) != 0) return false;
  }
  return true;
}

namespace {

bool samepoint(const double* a, const double* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

}  // namespace

bool ononeline(const double (*points)[3], int32_t k) {
  int32_t other = 1;  // the first point apart from the first: the line runs through both
  while (other < k && samepoint(points[other], points[0])) ++other;
  for (int32_t i = other + 1; i < k; ++i)
    if (!collinear(points[0], points[other], points[i])) return false;
  return true;
}

bool inoneplane(const float* const points[], int32_t k) {
  // The plane of the first point, the first point apart from it and the first point off
  // their line; points that lie on one line lie in every plane through it.
  double first[3], q[3];
  std::copy_n(points[0], 3, first);
  int32_t apart = 1;
  for (; apart < k; ++apart) {
    std::copy_n(points[apart], 3, q);
    if (!samepoint(q, first)) break;
  }
  if (apart >= k) return true;
  double second[3];
  std::copy_n(points[apart], 3, second);
  int32_t off = apart + 1;
  for (; off < k; ++off) {
    std::copy_n(points[off], 3, q);
    if (!collinear(first, second, q)) break;
  }
  // The points plainly off the plane first: a solid's bottom face lies in the plane of its
  // first three corners, which the doubles cannot tell, the corners above it plainly not.
  for (int32_t i = off + 1; i < k; ++i) {
    bool sure = false;
    if (roughorientation3(points[0], points[apart], points[off], points[i], sure) != 0 && sure) return false;
  }
  for (int32_t i = off + 1; i < k; ++i)
    if (orientation3(points[0], points[apart], points[off], points[i]) != 0) return false;
  return true;
}

Meet segmentsmeet(const double* a, const double* b, const double* c, const double* d) {
  const int32_t o1 = orientation(a, b, c), o2 = orientation(a, b, d);
  const int32_t o3 = orientation(c, d, a), o4 = orientation(c, d, b);
  if (o1 * o2 < 0 && o3 * o4 < 0) return Meet::cross;
  if ((o1 == 0 && within(a, b, c)) || (o2 == 0 && within(a, b, d)) || (o3 == 0 && within(c, d, a)) ||
      (o4 == 0 && within(c, d, b)))
    return Meet::touch;
  return Meet::apart;
}

Meet outlinemeet(std::span<const PlanePoint> q) {
  // The points that make edges: none equal to the one before it, the last not the first.
  std::vector<const double*> p;
  p.reserve(q.size());
  const auto same = [](const double* u, const double* v) { return u[0] == v[0] && u[1] == v[1]; };
  for (const PlanePoint& point : q)
    if (p.empty() || !same(p.back(), point.data())) p.push_back(point.data());
  while (p.size() > 1 && same(p.back(), p.front())) p.pop_back();
  const size_t n = p.size();
  if (n < 3) return Meet::apart;
  Meet found = Meet::apart;
  // A corner where the outline runs back along the edge it came by.
  for (size_t i = 0; i < n; ++i) {
    const double* a = p[(i + n - 1) % n];
    const double* b = p[i];
    const double* c = p[(i + 1) % n];
    if (orientation(a, b, c) != 0) continue;
    const int32_t axis = a[0] != b[0] ? 0 : 1;
    if (sign(b[axis] - a[axis]) * sign(c[axis] - b[axis]) < 0) found = Meet::touch;
  }
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours across the closing corner
      const Meet m = segmentsmeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n]);
      if (m == Meet::cross) return Meet::cross;
      if (m == Meet::touch) found = Meet::touch;
    }
  return found;
}
