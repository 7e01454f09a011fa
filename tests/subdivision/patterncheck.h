// Invariant checks of face patterns in the unit square or the reference triangle: exact
// cover (positive element areas summing to the face area), conformity (every inner edge
// used twice, in opposite directions), the node counts and positions of the boundary, no
// near-coincident nodes, no unused nodes, Euler's relation. Independent of the generators.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/subdivision/facepattern.h"
#include "cpprout/subdivision/mapsubdiv2d.h"

namespace patterncheck {

struct Mesh {
  std::vector<std::array<double, 2>> xy;                // 0-based: node k at xy[k - 1]
  std::vector<std::array<int32_t, 4>> elems;            // fourth 0: triangle
};

// Pattern nodes to real coordinates (triangles: collapsed to reference triangle).
inline Mesh frompattern(const FacePattern& p, bool triangle) {
  Mesh m;
  for (int32_t k = 1; k <= p.nodecount(); ++k) {
    const double s = p.u(k), v = p.v(k);
    m.xy.push_back({triangle ? s * (1 - v) : s, v});
  }
  for (int32_t e = 1; e <= p.elemcount(); ++e) m.elems.push_back(p.elems[e]);
  return m;
}

inline Mesh frommapped(const MappedMesh& o, int32_t nodes, int32_t elems, bool triangle) {
  Mesh m;
  for (int32_t k = 1; k <= nodes; ++k) {
    const double s = o.point(k)[0], v = o.point(k)[1];
    m.xy.push_back({triangle ? s * (1 - v) : s, v});
  }
  for (int32_t e = 1; e <= elems; ++e) {
    const int32_t* r = o.row(e);
    m.elems.push_back({r[1], r[2], r[3], r[0] == 30 ? 0 : r[4]});
  }
  return m;
}

// Counts of intermediate nodes the sides must carry: square bottom, right, top, left;
// triangle bottom (edge 1), hypotenuse (edge 2), left (edge 3), fourth unused.
struct Sides {
  int32_t c[4] = {};
  bool spaced[4] = {true, true, true, true};  // nodes at j / (c + 1) along the side
};

inline double cross(const std::array<double, 2>& a, const std::array<double, 2>& b,
                    const std::array<double, 2>& c) {
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// Position of a point along side s (0..1 from its first corner), or -1 when off the side.
inline double alongside(const std::array<double, 2>& p, int32_t s, bool triangle) {
  const double tol = 1e-5;
  const double x = p[0], y = p[1];
  if (!triangle) {
    switch (s) {
      case 0: return std::fabs(y) < tol ? x : -1;
      case 1: return std::fabs(x - 1) < tol ? y : -1;
      case 2: return std::fabs(y - 1) < tol ? 1 - x : -1;
      default: return std::fabs(x) < tol ? 1 - y : -1;
    }
  }
  switch (s) {
    case 0: return std::fabs(y) < tol ? x : -1;
    case 1: return std::fabs(x + y - 1) < tol ? y : -1;
    default: return std::fabs(x) < tol ? 1 - y : -1;
  }
}

// Empty string when every invariant holds, else what failed. shape: also no reflex corner
// and no two nodes closer than 0.001.
inline std::string check(const Mesh& m, bool triangle, const Sides& want, bool shape = true) {
  std::ostringstream err;
  const int32_t n = static_cast<int32_t>(m.xy.size());
  if (m.elems.empty()) return "no elements";
  std::vector<int32_t> used(static_cast<size_t>(n) + 1, 0);
  double area = 0;
  std::map<std::pair<int32_t, int32_t>, int32_t> directed;
  for (size_t e = 0; e < m.elems.size(); ++e) {
    const auto& q = m.elems[e];
    const int32_t c = q[3] == 0 ? 3 : 4;
    std::vector<std::array<double, 2>> pts;
    for (int32_t k = 0; k < c; ++k) {
      if (q[k] < 1 || q[k] > n) {
        err << "element " << e + 1 << " names node " << q[k];
        return err.str();
      }
      ++used[q[k]];
      pts.push_back(m.xy[q[k] - 1]);
    }
    double a = 0;
    for (int32_t k = 0; k < c; ++k) {
      const auto& p = pts[k];
      const auto& r = pts[(k + 1) % c];
      a += p[0] * r[1] - p[1] * r[0];
    }
    a *= 0.5;
    if (!(a > 1e-12)) err << "element " << e + 1 << " not counter-clockwise (area " << a << "); ";
    // Sides that cross would count area twice: a quadrilateral must be cut by one of its
    // diagonals into two counter-clockwise triangles.
    if (c == 4) {
      const bool d13 = cross(pts[0], pts[1], pts[2]) > 0 && cross(pts[0], pts[2], pts[3]) > 0;
      const bool d24 = cross(pts[0], pts[1], pts[3]) > 0 && cross(pts[1], pts[2], pts[3]) > 0;
      if (!d13 && !d24) err << "element " << e + 1 << " not simple; ";
    }
    // No corner turns clockwise (a reflex corner would let elements overlap).
    for (int32_t k = 0; k < c && shape; ++k)
      if (cross(pts[k], pts[(k + 1) % c], pts[(k + 2) % c]) < -1e-7)
        err << "element " << e + 1 << " reflex corner; ";
    area += a;
    for (int32_t k = 0; k < c; ++k) {
      const int32_t s = q[k], t = q[(k + 1) % c];
      if (s == t) err << "element " << e + 1 << " repeats node " << s << "; ";
      ++directed[{s, t}];
    }
  }
  const double want_area = triangle ? 0.5 : 1.0;
  if (std::fabs(area - want_area) > 1e-4) err << "area " << area << "; ";
  for (int32_t k = 1; k <= n; ++k)
    if (used[k] == 0) err << "node " << k << " unused; ";
  // Edges: an inner edge twice in opposite directions; a boundary edge once, on one side.
  int32_t edges = 0;
  const int32_t sides = triangle ? 3 : 4;
  std::vector<std::vector<double>> onside(sides);
  std::vector<std::vector<int32_t>> sidenodes(sides);
  for (const auto& [d, cnt] : directed) {
    if (cnt > 1) err << "edge " << d.first << "-" << d.second << " twice in one direction; ";
    const auto back = directed.find({d.second, d.first});
    if (back != directed.end()) {
      if (d.first < d.second) ++edges;
      continue;
    }
    ++edges;
    bool found = false;
    for (int32_t s = 0; s < sides; ++s) {
      const double a = alongside(m.xy[d.first - 1], s, triangle);
      const double b = alongside(m.xy[d.second - 1], s, triangle);
      if (a >= 0 && b >= 0 && b > a) {
        found = true;
        sidenodes[s].push_back(d.first);
        sidenodes[s].push_back(d.second);
      }
    }
    if (!found) err << "open edge " << d.first << "-" << d.second << " inside the face; ";
  }
  for (int32_t s = 0; s < sides; ++s) {
    std::vector<int32_t>& v = sidenodes[s];
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    const int32_t k = want.c[s];
    if (static_cast<int32_t>(v.size()) != k + 2) {
      err << "side " << s + 1 << " has " << v.size() << " nodes, wants " << k + 2 << "; ";
      continue;
    }
    if (!want.spaced[s]) continue;
    std::vector<double> t;
    for (int32_t node : v) t.push_back(alongside(m.xy[node - 1], s, triangle));
    std::sort(t.begin(), t.end());
    for (int32_t j = 0; j <= k + 1; ++j)
      if (std::fabs(t[j] - static_cast<double>(j) / (k + 1)) > 1e-5)
        err << "side " << s + 1 << " node " << j << " at " << t[j] << "; ";
  }
  // Near-coincident nodes (sorted sweep along x).
  std::vector<int32_t> order(n);
  for (int32_t k = 0; k < n; ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return m.xy[a][0] < m.xy[b][0]; });
  for (int32_t i = 0; i < n && shape; ++i)
    for (int32_t j = i + 1; j < n && m.xy[order[j]][0] - m.xy[order[i]][0] < 0.001; ++j)
      if (std::hypot(m.xy[order[j]][0] - m.xy[order[i]][0],
                     m.xy[order[j]][1] - m.xy[order[i]][1]) < 0.001)
        err << "nodes " << order[i] + 1 << " and " << order[j] + 1 << " coincide; ";
  const int32_t faces = static_cast<int32_t>(m.elems.size());
  if (n - edges + faces != 1) err << "Euler " << n << " - " << edges << " + " << faces << "; ";
  return err.str();
}

inline int32_t triangles(const Mesh& m) {
  int32_t t = 0;
  for (const auto& q : m.elems) t += q[3] == 0;
  return t;
}

// An empty output mesh of the row width.
inline MappedMesh mesh(int32_t rowwidth = 8) {
  MappedMesh m;
  m.rowwidth = rowwidth;
  return m;
}

// Edge counts of a face, bottom, right, top, left.
inline Sides sides(int32_t bottom, int32_t right, int32_t top, int32_t left) {
  Sides s;
  s.c[0] = bottom;
  s.c[1] = right;
  s.c[2] = top;
  s.c[3] = left;
  return s;
}

}  // namespace patterncheck
