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

// The sign of the sum of the terms, exactly: they are gathered into an expansion of
// components that do not overlap, in increasing magnitude, whose last is its sign.
int32_t signofsum(const double* terms, int32_t n) {
  double e[16];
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
