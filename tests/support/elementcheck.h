// Checks of plane element meshes (triangles 30, quadrilaterals 40, with or without mid-side
// nodes) and of extruded volume meshes (wedges 60, hexahedra 80) held in 1-based rows
// (row e at rows[e * width], type in word 1, nodes from word 4) and 1-based coordinates.
// Independent of the code under test: plain geometry.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace elementcheck {

struct PlaneMesh {
  std::string fault;                               // first broken invariant, empty when sound
  double area = 0;                                 // sum of the element areas
  int32_t quads = 0, triangles = 0;
  std::vector<std::pair<int32_t, int32_t>> boundary;  // directed edges used by one element only
  std::set<int32_t> boundarynodes;
};

inline const float* at(const std::vector<float>& c, int32_t n) {
  return c.data() + 3 * static_cast<size_t>(n);
}

inline double cross(const std::vector<float>& c, int32_t a, int32_t b, int32_t d) {
  const float *p = at(c, a), *q = at(c, b), *r = at(c, d);
  return (double(q[0]) - p[0]) * (double(r[1]) - p[1]) - (double(q[1]) - p[1]) * (double(r[0]) - p[0]);
}

// Every element counter-clockwise in x-y with every corner convex-or-straight turn
// positive (quadrilaterals: all four corner triangles positive), each directed edge used
// at most once (conformity: an inner edge once each way), nodes within 1..nodes.
inline PlaneMesh checkplane(const std::vector<int32_t>& rows, int32_t width, int32_t elems,
                            const std::vector<float>& coords, int32_t nodes) {
  PlaneMesh m;
  std::map<std::pair<int32_t, int32_t>, int32_t> used;
  for (int32_t e = 1; e <= elems; ++e) {
    const int32_t* r = rows.data() + static_cast<size_t>(e) * width;
    const int32_t k = r[1] / 10 == 3 ? 3 : r[1] / 10 == 4 ? 4 : 0;
    if (k == 0) {
      m.fault = "element " + std::to_string(e) + " of type " + std::to_string(r[1]);
      return m;
    }
    (k == 4 ? m.quads : m.triangles)++;
    for (int32_t i = 0; i < k; ++i) {
      if (r[4 + i] < 1 || r[4 + i] > nodes) {
        m.fault = "element " + std::to_string(e) + " has node " + std::to_string(r[4 + i]);
        return m;
      }
    }
    double a = 0;
    for (int32_t i = 1; i + 1 < k; ++i) a += cross(coords, r[4], r[4 + i], r[5 + i]) / 2;
    for (int32_t i = 0; i < k; ++i) {
      const double turn = cross(coords, r[4 + i], r[4 + (i + 1) % k], r[4 + (i + 2) % k]);
      if (!(turn > -1e-9)) {
        m.fault = "element " + std::to_string(e) + " is not counter-clockwise and convex";
        return m;
      }
    }
    if (!(a > 0)) {
      m.fault = "element " + std::to_string(e) + " has no positive area";
      return m;
    }
    m.area += a;
    for (int32_t i = 0; i < k; ++i) {
      if (++used[{r[4 + i], r[4 + (i + 1) % k]}] > 1) {
        m.fault = "edge used twice in one direction at element " + std::to_string(e);
        return m;
      }
    }
  }
  for (const auto& [edge, n] : used) {
    if (!used.count({edge.second, edge.first})) {
      m.boundary.push_back(edge);
      m.boundarynodes.insert(edge.first);
      m.boundarynodes.insert(edge.second);
    }
  }
  return m;
}

// Signed area of the closed polygon of x, y pairs.
inline double polygonarea(const std::vector<std::pair<double, double>>& p) {
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    s += a.first * b.second - b.first * a.second;
  }
  return s / 2;
}

using P3 = std::array<double, 3>;

// Signed volume of the tetrahedron a, b, c, d (positive when d lies on the side of the
// counter-clockwise face a, b, c that its normal points to).
inline double tetvolume(const P3& a, const P3& b, const P3& c, const P3& d) {
  const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const double w[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
  return (u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
          u[2] * (v[0] * w[1] - v[1] * w[0])) /
         6.0;
}

// Volume of a wedge (corners 1-3 bottom, 4-6 top) as three tetrahedra.
inline double wedgevolume(const std::vector<P3>& c) {
  return tetvolume(c[0], c[1], c[2], c[3]) + tetvolume(c[1], c[2], c[3], c[4]) +
         tetvolume(c[2], c[3], c[4], c[5]);
}

// Volume of a hexahedron (corners 1-4 bottom, 5-8 top) as six tetrahedra around 1-7.
inline double hexavolume(const std::vector<P3>& c) {
  const int t[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6},
                       {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
  double v = 0;
  for (const auto& q : t) v += tetvolume(c[q[0]], c[q[1]], c[q[2]], c[q[3]]);
  return v;
}

// Volume of a row's wedge (60) or hexahedron (80); 0 for other types.
inline double volume(const std::vector<float>& c, const int32_t* r) {
  const size_t corners = r[1] == 60 ? 6 : r[1] == 80 ? 8 : 0;
  std::vector<P3> p;
  for (size_t k = 0; k < corners; ++k) {
    const float* q = at(c, r[4 + k]);
    p.push_back({q[0], q[1], q[2]});
  }
  return corners == 6 ? wedgevolume(p) : corners == 8 ? hexavolume(p) : 0;
}

}  // namespace elementcheck
