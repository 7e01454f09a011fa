// Helpers of the subdivision tests: filling the parameter block from a few counts, and
// geometric checks on generated parameter meshes that do not reuse the code under test.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "cpprout/subdivision/divparams.h"
#include "cpprout/subdivision/mapsubdiv2d.h"
#include "support/elementcheck.h"

namespace subdivtest {

struct Counts {
  int32_t n1 = 0, n2 = 0, n3 = 0, n4 = 0, layers = 0;
  int32_t ratio1 = 0, ratio2 = 0, layerratio = 0;
};

// Parameter block for a macro element of the type with the target and counts.
inline void setparams(int32_t type, int32_t target, Counts c) {
  resetdivparams();
  int32_t rec[15] = {};
  rec[0] = 1;
  rec[1] = c.n1;
  rec[2] = c.n2;
  rec[3] = c.n3;
  rec[4] = c.n4;
  rec[5] = c.ratio1;
  rec[6] = c.ratio2;
  rec[12] = c.layers;
  rec[13] = c.layerratio;
  rec[14] = target * 100;
  filldivparams(rec, type, target, 0, 0, 0);
}

using elementcheck::hexavolume;
using elementcheck::P3;
using elementcheck::tetvolume;
using elementcheck::wedgevolume;

inline P3 pt(const MappedMesh& m, int32_t k) {
  const float* p = m.point(k);
  return {p[0], p[1], p[2]};
}

// Collapsed-square point back to area coordinates of the real reference triangle.
inline P3 uncollapse(const P3& p) { return {p[0] * (1 - p[1]), p[1], p[2]}; }

// Tetrahedron lattice point back to barycentric (s, t, q) space.
inline P3 untet(const P3& p) {
  const double q = p[2], t = p[1] * (1 - q), s = p[0] * (1 - t - q);
  return {s, t, q};
}

inline double cross2(const P3& a, const P3& b, const P3& c) {
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// Signed area of a polygon given by its corners.
inline double polyarea(const std::vector<P3>& c) {
  double s = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const P3& a = c[i];
    const P3& b = c[(i + 1) % c.size()];
    s += a[0] * b[1] - a[1] * b[0];
  }
  return 0.5 * s;
}

// How often each undirected edge of the face rows is used (corners words 1..corners).
inline std::map<std::pair<int32_t, int32_t>, int32_t> edgeuse(const MappedMesh& m,
                                                              int32_t rows) {
  std::map<std::pair<int32_t, int32_t>, int32_t> use;
  for (int32_t e = 1; e <= rows; ++e) {
    const int32_t* r = m.row(e);
    const int32_t corners = r[0] / 10 == 3 ? 3 : 4;
    for (int32_t j = 1; j <= corners; ++j) {
      const int32_t a = r[j], b = r[j % corners + 1];
      ++use[{std::min(a, b), std::max(a, b)}];
    }
  }
  return use;
}

}  // namespace subdivtest
