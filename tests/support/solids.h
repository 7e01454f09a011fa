// Volumes and areas of element rows for the extrusion and mirroring tests: the signed
// volume of a wedge or hexahedron from its outward faces (positive for the orientation the
// system calls positive), and the normal of a plane element.
#pragma once
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cpprout/model/structure.h"

// Signed volume of a wedge (60, 62) or hexahedron (80, 82) by the divergence theorem over
// its faces (each quadrilateral split into two triangles); 0 for other rows.
inline double solidvolume(const StructureContainer& s, const int32_t* r) {
  static const std::vector<std::vector<int32_t>> hexfaces = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  static const std::vector<std::vector<int32_t>> wedgefaces = {{0, 2, 1}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
  const int32_t code = r[1];
  const auto* faces = code == 80 || code == 82 ? &hexfaces : code == 60 || code == 62 ? &wedgefaces : nullptr;
  if (faces == nullptr) return 0;
  const auto p = [&](int32_t k) { return s.coord(std::abs(r[4 + k])); };
  double v = 0;
  for (const auto& f : *faces)
    for (size_t t = 1; t + 1 < f.size(); ++t) {
      const float *a = p(f[0]), *b = p(f[t]), *c = p(f[t + 1]);
      v += a[0] * (double(b[1]) * c[2] - double(b[2]) * c[1]) - a[1] * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
           a[2] * (double(b[0]) * c[1] - double(b[1]) * c[0]);
    }
  return v / 6;
}

// The (unnormalised) normal of the corners of a triangle or quadrilateral row: twice the
// vector area.
inline std::array<double, 3> facenormal(const StructureContainer& s, const int32_t* r) {
  const int32_t n = r[1] / 10 == 3 ? 3 : 4;
  std::array<double, 3> a{};
  for (int32_t k = 0; k < n; ++k) {
    const float* p = s.coord(std::abs(r[4 + k]));
    const float* q = s.coord(std::abs(r[4 + (k + 1) % n]));
    a[0] += double(p[1]) * q[2] - double(p[2]) * q[1];
    a[1] += double(p[2]) * q[0] - double(p[0]) * q[2];
    a[2] += double(p[0]) * q[1] - double(p[1]) * q[0];
  }
  return a;
}
