// Plates for the distributed-load tests, and the loads they should carry computed here, by
// the tests' own shape functions and quadrature.
//
// A plate is a parallelogram: its corners a (origin), b = a + W e1 and c = a + H (cos A e1 +
// sin A e2), meshed into quadrilaterals. Nodes are held in plate coordinates (s, t): s
// along a-b, t along a-c, both in lengths, so that the point is a + s e1 + t (cos A e1 +
// sin A e2); an area in (s, t) is sin A times the area in the plane. The consistent load of
// a node is the integral over the loaded part of its elements of its bilinear shape function
// times the pressure; the pressure is given over the load rectangle [sl, sr] x [tl, tr] by
// the eight-node interpolation of p1..p8 at the rectangle's corners and midpoints.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace plates {

struct Plate {
  double W = 1, H = 1;
  double angle = 1.5707963267948966;  // between a-b and a-c
  std::vector<std::array<double, 2>> nodes;          // (s, t), 0-based
  // Counter-clockwise in (s, t), 0-based nodes; a triangle repeats its last corner (the
  // bilinear functions of such a quadrilateral are the triangle's linear ones).
  std::vector<std::array<int32_t, 4>> elements;
  int32_t a = 0, b = 0, c = 0;                       // the system nodes: the corners (0,0), (W,0), (0,H)
  // The plate's place in space: origin and two orthonormal axes (e1 along a-b).
  std::array<double, 3> origin{0, 0, 0}, e1{1, 0, 0}, e2{0, 1, 0};
  std::array<double, 3> normal() const {
    return {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
  }
  // The point of plate coordinates (s, t) in space.
  std::array<double, 3> place(double s, double t) const {
    const double u = s + t * std::cos(angle), v = t * std::sin(angle);
    return {origin[0] + u * e1[0] + v * e2[0], origin[1] + u * e1[1] + v * e2[1], origin[2] + u * e1[2] + v * e2[2]};
  }
};

// The eight-node functions of the load rectangle at (u, v) of the unit square: the corners
// (0,0), (1,0), (1,1), (0,1), then the midpoints of the sides from the first corner on.
inline void serendipity(double u, double v, double* N) {
  N[0] = (1 - u) * (1 - v) * (1 - 2 * u - 2 * v);
  N[1] = u * (1 - v) * (2 * u - 2 * v - 1);
  N[2] = u * v * (2 * u + 2 * v - 3);
  N[3] = (1 - u) * v * (2 * v - 2 * u - 1);
  N[4] = 4 * u * (1 - u) * (1 - v);
  N[5] = 4 * u * v * (1 - v);
  N[6] = 4 * u * (1 - u) * v;
  N[7] = 4 * (1 - u) * v * (1 - v);
}

// The load: the rectangle in plate coordinates and the eight values, completed.
struct Pressure {
  double sl = 0, sr = 1, tl = 0, tr = 1;
  std::array<double, 8> p{};
  double at(double s, double t) const {
    double N[8];
    serendipity((s - sl) / (sr - sl), (t - tl) / (tr - tl), N);
    double v = 0;
    for (int k = 0; k < 8; ++k) v += N[k] * p[k];
    return v;
  }
  double area() const { return (sr - sl) * (tr - tl); }
};

// Gauss-Legendre points and weights on [0, 1].
template <int n>
struct Gauss {
  double x[n], w[n];
  Gauss() {
    for (int i = 0; i < n; ++i) {
      double z = std::cos(3.14159265358979323846 * (i + 0.75) / (n + 0.5)), dp = 0;
      for (int iter = 0; iter < 100; ++iter) {
        double p0 = 1, p1 = z;
        for (int k = 2; k <= n; ++k) {
          const double p2 = ((2 * k - 1) * z * p1 - (k - 1) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        dp = n * (z * p1 - p0) / (z * z - 1);
        const double dz = p1 / dp;
        z -= dz;
        if (std::fabs(dz) < 1e-16) break;
      }
      x[i] = (1 - z) / 2;
      w[i] = 1 / ((1 - z * z) * dp * dp);
    }
  }
};

// The consistent loads of the four corners of one element (corners P in plate coordinates)
// over its part inside the load rectangle, in plate-coordinate area (times sin A for the
// plane's). For a fixed xi the element's points are linear in eta, so the part inside the
// rectangle is one interval of eta, and the integrand is a polynomial of degree five in eta;
// along xi the interval's ends bend where a side of the rectangle meets a side of the element
// or the element holds a corner of the rectangle: the integral runs piece by piece between
// those places.
inline void elementloads(const std::array<std::array<double, 2>, 4>& P, const Pressure& q, double* out) {
  static const Gauss<4> ge;
  static const Gauss<8> gx;
  for (int k = 0; k < 4; ++k) out[k] = 0;
  auto A = [&](double xi, int d) { return P[0][d] * (1 - xi) + P[1][d] * xi; };
  auto B = [&](double xi, int d) { return P[3][d] * (1 - xi) + P[2][d] * xi - A(xi, d); };
  const double lo[2] = {q.sl, q.tl}, hi[2] = {q.sr, q.tr};
  // An element with all its corners in the rectangle lies in it (it is convex): Gauss points
  // of its parameters, exact for its bilinear map and the pressure's degrees.
  bool inside = true;
  for (const auto& c : P)
    for (int d = 0; d < 2; ++d) inside = inside && c[static_cast<size_t>(d)] >= lo[d] && c[static_cast<size_t>(d)] <= hi[d];
  // Adds weight times the pressure times each function at (xi, eta), with the map's area.
  auto add = [&](double xi, double eta, double weight, double* to) {
    const double N[4] = {(1 - xi) * (1 - eta), xi * (1 - eta), xi * eta, (1 - xi) * eta};
    double x[2], dxi[2], deta[2];
    for (int d = 0; d < 2; ++d) {
      x[d] = N[0] * P[0][d] + N[1] * P[1][d] + N[2] * P[2][d] + N[3] * P[3][d];
      dxi[d] = -(1 - eta) * P[0][d] + (1 - eta) * P[1][d] + eta * P[2][d] - eta * P[3][d];
      deta[d] = -(1 - xi) * P[0][d] - xi * P[1][d] + xi * P[2][d] + (1 - xi) * P[3][d];
    }
    const double w = weight * (dxi[0] * deta[1] - dxi[1] * deta[0]) * q.at(x[0], x[1]);
    for (int k = 0; k < 4; ++k) to[k] += w * N[k];
  };
  if (inside) {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) add(ge.x[i], ge.x[j], ge.w[i] * ge.w[j], out);
    return;
  }
  // The pieces along xi.
  std::vector<double> cuts = {0, 1};
  auto root = [&](double f0, double f1) {  // of the linear f over [0, 1]
    if (f0 != f1) {
      const double x = f0 / (f0 - f1);
      if (x > 0 && x < 1) cuts.push_back(x);
    }
  };
  for (int d = 0; d < 2; ++d) {
    root(B(0, d), B(1, d));
    for (const double l : {lo[d], hi[d]}) {
      root(P[0][d] - l, P[1][d] - l);  // the side eta = 0
      root(P[3][d] - l, P[2][d] - l);  // the side eta = 1
    }
  }
  for (const double s : {q.sl, q.sr})
    for (const double t : {q.tl, q.tr}) {
      // The corner's xi: x(xi, eta) = (s, t) eliminated for eta gives a quadratic in xi.
      const double a0 = A(0, 0) - s, a1 = A(1, 0) - A(0, 0), b0 = B(0, 0), b1 = B(1, 0) - B(0, 0);
      const double c0 = A(0, 1) - t, c1 = A(1, 1) - A(0, 1), d0 = B(0, 1), d1 = B(1, 1) - B(0, 1);
      // (a0 + a1 xi) (d0 + d1 xi) - (c0 + c1 xi) (b0 + b1 xi) = 0
      const double qa = a1 * d1 - c1 * b1, qb = a0 * d1 + a1 * d0 - c0 * b1 - c1 * b0, qc = a0 * d0 - c0 * b0;
      if (std::fabs(qa) < 1e-14 * (std::fabs(qb) + std::fabs(qc))) {
        if (qb != 0) {
          const double x = -qc / qb;
          if (x > 0 && x < 1) cuts.push_back(x);
        }
      } else {
        const double disc = qb * qb - 4 * qa * qc;
        if (disc >= 0)
          for (const double sg : {-1.0, 1.0}) {
            const double x = (-qb + sg * std::sqrt(disc)) / (2 * qa);
            if (x > 0 && x < 1) cuts.push_back(x);
          }
      }
    }
  std::sort(cuts.begin(), cuts.end());
  // The four integrals over eta at one xi.
  auto slice = [&](double xi, double* f) {
    for (int k = 0; k < 4; ++k) f[k] = 0;
    double elo = 0, ehi = 1;
    for (int d = 0; d < 2; ++d) {
      const double a = A(xi, d), b = B(xi, d);
      if (std::fabs(b) < 1e-300) {
        if (a < lo[d] || a > hi[d]) ehi = -1;
        continue;
      }
      double e0 = (lo[d] - a) / b, e1 = (hi[d] - a) / b;
      if (e0 > e1) std::swap(e0, e1);
      elo = std::max(elo, e0);
      ehi = std::min(ehi, e1);
    }
    if (ehi <= elo) return;
    for (int j = 0; j < 4; ++j) add(xi, elo + (ehi - elo) * ge.x[j], ge.w[j] * (ehi - elo), f);
  };
  // Between two cuts the ends of the interval are rational in xi: Gauss points over the
  // piece, halved until the halves agree with the whole (a pole of an end close outside
  // the piece bends it sharply).
  auto gauss = [&](double a, double b, double* sum) {
    for (int k = 0; k < 4; ++k) sum[k] = 0;
    for (int i = 0; i < 8; ++i) {
      double f[4];
      slice(a + (b - a) * gx.x[i], f);
      for (int k = 0; k < 4; ++k) sum[k] += gx.w[i] * (b - a) * f[k];
    }
  };
  // Small beside the element's whole load: its area (shoelace) times the largest value.
  double area = 0, pmax = 0;
  for (int k = 0; k < 4; ++k) area += P[static_cast<size_t>(k)][0] * P[static_cast<size_t>((k + 1) % 4)][1] - P[static_cast<size_t>((k + 1) % 4)][0] * P[static_cast<size_t>(k)][1];
  for (double v : q.p) pmax = std::max(pmax, std::fabs(v));
  const double small = 1e-11 * std::fabs(area) / 2 * pmax;
  std::function<void(double, double, const double*, int)> adapt = [&](double a, double b, const double* whole, int depth) {
    const double m = (a + b) / 2;
    double left[4], right[4];
    gauss(a, m, left);
    gauss(m, b, right);
    double diff = 0;
    for (int k = 0; k < 4; ++k) diff = std::max(diff, std::fabs(left[k] + right[k] - whole[k]));
    if (depth >= 20 || diff <= small) {
      for (int k = 0; k < 4; ++k) out[k] += left[k] + right[k];
      return;
    }
    adapt(a, m, left, depth + 1);
    adapt(m, b, right, depth + 1);
  };
  for (size_t piece = 0; piece + 1 < cuts.size(); ++piece) {
    const double x0 = cuts[piece], x1 = cuts[piece + 1];
    if (x1 - x0 < 1e-15) continue;
    double whole[4];
    gauss(x0, x1, whole);
    adapt(x0, x1, whole, 0);
  }
}

// The consistent loads of every node of the plate (plate-coordinate areas, times sin A).
inline std::vector<double> consistentloads(const Plate& plate, const Pressure& q) {
  std::vector<double> F(plate.nodes.size(), 0.0);
  const double sine = std::sin(plate.angle);
  for (const auto& e : plate.elements) {
    std::array<std::array<double, 2>, 4> P;
    double smin = 1e300, smax = -1e300, tmin = 1e300, tmax = -1e300;
    for (int k = 0; k < 4; ++k) {
      P[static_cast<size_t>(k)] = plate.nodes[static_cast<size_t>(e[static_cast<size_t>(k)])];
      smin = std::min(smin, P[static_cast<size_t>(k)][0]);
      smax = std::max(smax, P[static_cast<size_t>(k)][0]);
      tmin = std::min(tmin, P[static_cast<size_t>(k)][1]);
      tmax = std::max(tmax, P[static_cast<size_t>(k)][1]);
    }
    if (smax <= q.sl || smin >= q.sr || tmax <= q.tl || tmin >= q.tr) continue;
    double out[4];
    elementloads(P, q, out);
    for (int k = 0; k < 4; ++k) F[static_cast<size_t>(e[static_cast<size_t>(k)])] += sine * out[k];
  }
  return F;
}

// The integrals of p, p s and p t over the load rectangle (plate coordinates, times sin A):
// total and first moments, by Gauss points of the rectangle (exact for these degrees).
inline std::array<double, 3> loadmoments(const Plate& plate, const Pressure& q) {
  static const Gauss<4> g;
  std::array<double, 3> m{0, 0, 0};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const double s = q.sl + (q.sr - q.sl) * g.x[i], t = q.tl + (q.tr - q.tl) * g.x[j];
      const double w = g.w[i] * g.w[j] * q.area() * std::sin(plate.angle) * q.at(s, t);
      m[0] += w;
      m[1] += w * s;
      m[2] += w * t;
    }
  return m;
}

// How far 32-bit coordinates may put a node from its place, as a part of the shortest edge
// of the plate: a model holds its nodes to the last place of its extent (the largest
// coordinate), and a conversion working in 32-bit coordinates moves them by a few such
// units. Loads computed from exact places differ from the program's by about this part of
// the largest load where it exceeds the tolerance asked for.
inline double grain(const Plate& plate, double extent) {
  double shortest = 1e300;
  for (const auto& e : plate.elements)
    for (size_t k = 0; k < 4; ++k) {
      if (e[k] == e[(k + 1) % 4]) continue;  // the last corner of a triangle, twice
      const auto& p = plate.nodes[static_cast<size_t>(e[k])];
      const auto& q = plate.nodes[static_cast<size_t>(e[(k + 1) % 4])];
      const auto a = plate.place(p[0], p[1]), b = plate.place(q[0], q[1]);
      shortest = std::min(shortest, std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]));
    }
  return std::ldexp(extent, -24) / shortest;
}

}  // namespace plates
