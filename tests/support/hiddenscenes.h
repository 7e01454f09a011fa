// Scenes for the hidden-surface library and a comparison of two results face by source
// face, shared by the tests and the benchmark: the outer faces of blocks of hexahedra,
// random boxes, crossing and interpenetrating faces, and the example structures.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cpprout/intersection/kvl000.h"
#include "cpprout/intersection/kvlview.h"

namespace hiddenscenes {

struct Scene {
  std::string name;
  std::vector<float> coords;   // x, y, z of node 1, 2, ...
  std::vector<int32_t> faces;  // four node numbers per face, 4th 0: triangle
  float eye[3] = {0, 0, 1000};
  int32_t groupsize = 0;

  int32_t node(double x, double y, double z) {
    coords.insert(coords.end(), {float(x), float(y), float(z)});
    return static_cast<int32_t>(coords.size() / 3);
  }
  int32_t facecount() const { return static_cast<int32_t>(faces.size() / 4); }
  void face(int32_t a, int32_t b, int32_t c, int32_t d = 0) { faces.insert(faces.end(), {a, b, c, d}); }
  // The six sides of the box lo..hi in n x n quadrilaterals each, facing outwards.
  void box(const double* lo, const double* hi, int32_t n) {
    for (int32_t axis = 0; axis < 3; ++axis)
      for (int32_t side = 0; side < 2; ++side) {
        const int32_t u = (axis + 1) % 3, v = (axis + 2) % 3;
        std::vector<int32_t> grid;
        for (int32_t j = 0; j <= n; ++j)
          for (int32_t i = 0; i <= n; ++i) {
            double p[3];
            p[axis] = side ? hi[axis] : lo[axis];
            p[u] = lo[u] + (hi[u] - lo[u]) * i / n;
            p[v] = lo[v] + (hi[v] - lo[v]) * j / n;
            grid.push_back(node(p[0], p[1], p[2]));
          }
        for (int32_t j = 0; j < n; ++j)
          for (int32_t i = 0; i < n; ++i) {
            const int32_t a = grid[j * (n + 1) + i], b = grid[j * (n + 1) + i + 1];
            const int32_t c = grid[(j + 1) * (n + 1) + i + 1], d = grid[(j + 1) * (n + 1) + i];
            if (side)
              face(a, b, c, d);
            else
              face(a, d, c, b);
          }
      }
  }
  // The outer faces of solid hexahedra given by their eight corners (1-based node numbers
  // into coords): every hexahedron face not shared by two hexahedra.
  void outerhexfaces(const std::vector<std::array<int32_t, 8>>& hexes) {
    static const int32_t kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                         {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::map<std::array<int32_t, 4>, int32_t> seen;
    std::vector<std::array<int32_t, 4>> all;
    for (const auto& h : hexes)
      for (const auto& f : kFaces) {
        std::array<int32_t, 4> q = {h[f[0]], h[f[1]], h[f[2]], h[f[3]]}, key = q;
        std::sort(key.begin(), key.end());
        ++seen[key];
        all.push_back(q);
      }
    for (const auto& q : all) {
      std::array<int32_t, 4> key = q;
      std::sort(key.begin(), key.end());
      if (seen[key] == 1) face(q[0], q[1], q[2], q[3]);
    }
  }
  // A block of nx x ny x nz unit hexahedra from (x0, y0, z0).
  void hexblock(int32_t nx, int32_t ny, int32_t nz, double x0 = 0, double y0 = 0, double z0 = 0) {
    const int32_t first = static_cast<int32_t>(coords.size() / 3) + 1;
    for (int32_t k = 0; k <= nz; ++k)
      for (int32_t j = 0; j <= ny; ++j)
        for (int32_t i = 0; i <= nx; ++i) node(x0 + i, y0 + j, z0 + k);
    auto g = [&](int32_t i, int32_t j, int32_t k) { return first + i + (nx + 1) * (j + (ny + 1) * k); };
    std::vector<std::array<int32_t, 8>> hexes;
    for (int32_t k = 0; k < nz; ++k)
      for (int32_t j = 0; j < ny; ++j)
        for (int32_t i = 0; i < nx; ++i)
          hexes.push_back({g(i, j, k), g(i + 1, j, k), g(i + 1, j + 1, k), g(i, j + 1, k), g(i, j, k + 1),
                           g(i + 1, j, k + 1), g(i + 1, j + 1, k + 1), g(i, j + 1, k + 1)});
    outerhexfaces(hexes);
  }

  HiddenSurfaceOutput run(GroupStep step) const {
    HiddenSurfaceInput in;
    std::copy(eye, eye + 3, in.eye);
    in.nodecount = static_cast<int32_t>(coords.size() / 3);
    in.facecount = facecount();
    in.groupsize = groupsize;
    in.keepview = 1;
    in.coords = coords.data();
    in.faces = faces.data();
    HiddenSurfaceOutput out;
    kvl000(in, out, step);
    return out;
  }
};

// Random quadrilaterals and triangles scattered over the unit square with random tilts and
// depths, about four over each point of the picture, seen along a slanted direction.
inline Scene randomfaces(int32_t n, uint32_t seed = 1234) {
  Scene s;
  s.name = "random faces";
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> pos(0, 1), ang(0, 6.2832), jitter(-0.3, 0.3);
  const double r = std::sqrt(4.0 / (n * 1.5));
  for (int32_t i = 0; i < n; ++i) {
    const double cx = pos(rng), cy = pos(rng), cz = pos(rng), a = ang(rng);
    const double tx = jitter(rng), ty = jitter(rng);
    const int32_t corners = i % 2 ? 4 : 3;
    int32_t row[4] = {0, 0, 0, 0};
    for (int32_t k = 0; k < corners; ++k) {
      const double t = a + k * 6.2832 / corners;
      const double x = cx + r * std::cos(t), y = cy + r * std::sin(t);
      row[k] = s.node(x, y, cz + tx * (x - cx) + ty * (y - cy));
    }
    s.face(row[0], row[1], row[2], row[3]);
  }
  s.eye[0] = 3;
  s.eye[1] = -2;
  s.eye[2] = 10;
  return s;
}

// The outer faces of a block of n x n x n unit hexahedra seen from a general direction.
inline Scene block(int32_t n) {
  Scene s;
  s.name = "block " + std::to_string(n);
  s.hexblock(n, n, n);
  s.eye[0] = 3000;
  s.eye[1] = 2000;
  s.eye[2] = 1700;
  return s;
}

// n squares of side 10 stacked over one place, 0.001 apart, seen from a general direction:
// every face lies over every other.
inline Scene stacked(int32_t n) {
  Scene s;
  s.name = "stacked " + std::to_string(n);
  for (int32_t i = 0; i < n; ++i) {
    const double z = 0.001 * i;
    s.face(s.node(0, 0, z), s.node(10, 0, z), s.node(10, 10, z), s.node(0, 10, z));
  }
  s.eye[0] = 300;
  s.eye[1] = 200;
  s.eye[2] = 1700;
  return s;
}

// A fan of n rectangles 20 wide and 10 high through one axis (the z axis runs through the
// middle of each), turned by 180/n degrees one after the other and seen from the side:
// every two of them pass through each other along the axis.
inline Scene fan(int32_t n) {
  Scene s;
  s.name = "fan " + std::to_string(n);
  for (int32_t i = 0; i < n; ++i) {
    const double t = 3.14159265358979 * i / n, c = 10 * std::cos(t), d = 10 * std::sin(t);
    s.face(s.node(-c, -d, 0), s.node(c, d, 0), s.node(c, d, 10), s.node(-c, -d, 10));
  }
  s.eye[0] = 1000;
  s.eye[1] = 400;
  s.eye[2] = 300;
  return s;
}

// A fan of n rectangles 10 by 10 round one axis (the z axis), one after the other round the
// whole circle, all holding the axis' two points: one side of every face is the same.
inline Scene axisfan(int32_t n) {
  Scene s;
  s.name = "axis fan " + std::to_string(n);
  const int32_t a0 = s.node(0, 0, 0), a1 = s.node(0, 0, 10);
  for (int32_t i = 0; i < n; ++i) {
    const double t = 2 * 3.14159265358979 * i / n, c = 10 * std::cos(t), d = 10 * std::sin(t);
    s.face(a0, s.node(c, d, 0), s.node(c, d, 10), a1);
  }
  s.eye[0] = 1000;
  s.eye[1] = 400;
  s.eye[2] = 300;
  return s;
}

// A picture's result: per result face its corners in the picture (x, y), its source.
struct Piece {
  std::vector<std::array<double, 2>> p;
  int32_t source = 0;
};

inline std::vector<Piece> pieces(const HiddenSurfaceOutput& o) {
  std::vector<Piece> out;
  for (int32_t i = 0; i < o.facecount; ++i) {
    Piece q;
    q.source = o.sourcefaces[static_cast<size_t>(i)];
    for (int k = 0; k < 4; ++k) {
      const int32_t n = o.faces[4 * static_cast<size_t>(i) + k];
      if (n > 0) q.p.push_back({o.coords[3 * static_cast<size_t>(n - 1)], o.coords[3 * static_cast<size_t>(n - 1) + 1]});
    }
    if (q.p.size() >= 3 && q.source > 0) out.push_back(q);
  }
  return out;
}

using Polygon = std::vector<std::array<double, 2>>;

inline double signedarea(const Polygon& p) {
  double a = 0;
  for (size_t k = 0; k < p.size(); ++k) a += p[k][0] * p[(k + 1) % p.size()][1] - p[(k + 1) % p.size()][0] * p[k][1];
  return a / 2;
}

// The part of convex polygon p on the left of a -> b.
inline Polygon clipleft(const Polygon& p, const std::array<double, 2>& a, const std::array<double, 2>& b) {
  Polygon out;
  auto side = [&](const std::array<double, 2>& q) { return (b[0] - a[0]) * (q[1] - a[1]) - (b[1] - a[1]) * (q[0] - a[0]); };
  for (size_t k = 0; k < p.size(); ++k) {
    const auto &u = p[k], &v = p[(k + 1) % p.size()];
    const double su = side(u), sv = side(v);
    if (su >= 0) out.push_back(u);
    if ((su >= 0) != (sv >= 0)) {
      const double t = su / (su - sv);
      out.push_back({u[0] + t * (v[0] - u[0]), u[1] + t * (v[1] - u[1])});
    }
  }
  return out;
}

// Face-by-face comparison of two results on a grid of sample points over the picture: at
// every sample the set of source faces whose pieces cover it. A sample counts as a
// difference when the two sets differ and it lies farther than tolerance from every piece
// edge of both results.
struct Comparison {
  int64_t samples = 0, compared = 0, differing = 0;
  int64_t doubled[2] = {0, 0};  // samples covered twice by pieces of one face, per result
  std::map<int32_t, int64_t> perface;  // differing samples by source face
  std::vector<std::array<double, 2>> where;  // the first differing samples
  double spacing = 0;
};

inline Comparison compare(const HiddenSurfaceOutput& a, const HiddenSurfaceOutput& b, double tolerance,
                          int32_t grid = 400) {
  const auto pa = pieces(a), pb = pieces(b);
  double box[4] = {1e300, -1e300, 1e300, -1e300};
  for (const auto* set : {&pa, &pb})
    for (const Piece& q : *set)
      for (const auto& v : q.p) {
        box[0] = std::min(box[0], v[0]);
        box[1] = std::max(box[1], v[0]);
        box[2] = std::min(box[2], v[1]);
        box[3] = std::max(box[3], v[1]);
      }
  Comparison c;
  if (box[0] > box[1]) return c;
  const double h = std::max(box[1] - box[0], box[3] - box[2]) / grid;
  c.spacing = h;
  const int32_t nx = static_cast<int32_t>((box[1] - box[0]) / h) + 2, ny = static_cast<int32_t>((box[3] - box[2]) / h) + 2;
  auto sx = [&](int32_t i) { return box[0] + (i + 0.5) * h; };
  auto sy = [&](int32_t j) { return box[2] + (j + 0.5) * h; };
  std::vector<char> near(static_cast<size_t>(nx) * ny, 0);
  std::vector<std::vector<int32_t>> owners[2];
  owners[0].resize(near.size());
  owners[1].resize(near.size());
  const std::vector<Piece>* sets[2] = {&pa, &pb};
  for (int s = 0; s < 2; ++s)
    for (const Piece& q : *sets[s]) {
      const size_t n = q.p.size();
      double area = 0;
      for (size_t k = 0; k < n; ++k)
        area += q.p[k][0] * q.p[(k + 1) % n][1] - q.p[(k + 1) % n][0] * q.p[k][1];
      double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
      for (const auto& v : q.p)
        for (int d = 0; d < 2; ++d) {
          lo[d] = std::min(lo[d], v[d]);
          hi[d] = std::max(hi[d], v[d]);
        }
      const int32_t i0 = std::max(0, static_cast<int32_t>((lo[0] - tolerance - box[0]) / h) - 1);
      const int32_t i1 = std::min(nx - 1, static_cast<int32_t>((hi[0] + tolerance - box[0]) / h) + 1);
      const int32_t j0 = std::max(0, static_cast<int32_t>((lo[1] - tolerance - box[2]) / h) - 1);
      const int32_t j1 = std::min(ny - 1, static_cast<int32_t>((hi[1] + tolerance - box[2]) / h) + 1);
      for (int32_t j = j0; j <= j1; ++j)
        for (int32_t i = i0; i <= i1; ++i) {
          const double x = sx(i), y = sy(j);
          // Crossing number: pieces with rounded corners may be slightly concave.
          bool in = false, close = false;
          for (size_t k = 0; k < n; ++k) {
            const auto &u = q.p[k], &v = q.p[(k + 1) % n];
            const double dx = v[0] - u[0], dy = v[1] - u[1], l2 = dx * dx + dy * dy;
            if ((u[1] > y) != (v[1] > y) && x < u[0] + (y - u[1]) * dx / dy) in = !in;
            double t = l2 > 0 ? ((x - u[0]) * dx + (y - u[1]) * dy) / l2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            if (std::hypot(x - u[0] - t * dx, y - u[1] - t * dy) <= tolerance) close = true;
          }
          const size_t cell = static_cast<size_t>(j) * nx + i;
          if (close) near[cell] = 1;
          if (in && std::fabs(area) > 0) owners[s][cell].push_back(q.source);
        }
    }
  c.samples = static_cast<int64_t>(near.size());
  for (size_t cell = 0; cell < near.size(); ++cell) {
    if (near[cell]) continue;
    for (int s = 0; s < 2; ++s) {
      auto& o = owners[s][cell];
      std::sort(o.begin(), o.end());
      const size_t before = o.size();
      o.erase(std::unique(o.begin(), o.end()), o.end());
      if (o.size() != before) ++c.doubled[s];
    }
    ++c.compared;
    if (owners[0][cell] == owners[1][cell]) continue;
    ++c.differing;
    if (c.where.size() < 5000) c.where.push_back({sx(static_cast<int32_t>(cell % nx)), sy(static_cast<int32_t>(cell / nx))});
    std::set<int32_t> diff;
    std::set_symmetric_difference(owners[0][cell].begin(), owners[0][cell].end(), owners[1][cell].begin(),
                                  owners[1][cell].end(), std::inserter(diff, diff.begin()));
    for (int32_t f : diff) ++c.perface[f];
  }
  return c;
}

}  // namespace hiddenscenes
