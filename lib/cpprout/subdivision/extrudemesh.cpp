// Extrusion of the plane mesh of a polygon into graded layers of wedges and hexahedra.
#include "cpprout/subdivision/extrudemesh.h"

#include <algorithm>
#include <cstddef>

#include "cpprout/model/spacing.h"

void extrudemesh(MeshExtrusion& extrusion, std::vector<int32_t>& rows,
                 std::vector<float>& coords) {
  const int32_t rowwidth = extrusion.rowwidth;
  const float* vector = extrusion.vector;
  int32_t &elemcount = extrusion.elemcount, &nodecount = extrusion.nodecount;
  int32_t& levels = extrusion.levels;
  float& ratio = extrusion.ratio;
  if (levels < 0) levels = 0;
  if (!(ratio > 0)) ratio = 1.0f;
  const int32_t E = elemcount, N = nodecount, L = levels;
  if (E <= 0 || N <= 0) return;
  int32_t k = L, count = 0;
  float a = ratio;
  std::vector<float> t(3 * (static_cast<size_t>(L) + 3), 0.0f);
  gradedspacing(k, a, 0, count, t.data());

  // Node and row 0 stay unused, so one more is allocated than is counted. As coords may move here,
  // vector must not point into it.
  const size_t nodes = static_cast<size_t>(N) * static_cast<size_t>(L + 2);
  const size_t elems = static_cast<size_t>(E) * static_cast<size_t>(L + 1);
  if (coords.size() < 3 * (nodes + 1)) coords.resize(3 * (nodes + 1), 0.0f);
  if (rows.size() < (elems + 1) * static_cast<size_t>(rowwidth))
    rows.resize((elems + 1) * static_cast<size_t>(rowwidth), 0);

  // Level 1 is the plane mesh itself, so copying starts at level 2. Node m of level i gets number
  // (i - 1) * N + m: with N = 10, node 4 of level 3 is 24.
  for (int32_t i = 2; i <= L + 2; ++i) {
    const float f = t[3 * static_cast<size_t>(i)];  // parameter of level i (1-based list)
    for (int32_t m = 1; m <= N; ++m) {
      const size_t from = 3 * static_cast<size_t>(m);
      const size_t to = 3 * (static_cast<size_t>(i - 1) * N + m);
      for (int32_t d = 0; d < 3; ++d) coords[to + d] = coords[from + d] + f * vector[d];
    }
  }
  // Layers from the top down so that the plane rows are read before layer 1 replaces them.
  for (int32_t i = L + 1; i >= 1; --i) {
    for (int32_t e = 1; e <= E; ++e) {
      const int32_t* plane = rows.data() + static_cast<size_t>(e) * rowwidth;
      const int32_t kk = plane[1] == 30 || plane[7] == 0 ? 3 : 4;
      // In layer 1 the target row is the plane row itself, so its nodes are saved before the fills
      // below clear them.
      int32_t base[4] = {plane[4], plane[5], plane[6], kk == 4 ? plane[7] : 0};
      int32_t* r = rows.data() + (static_cast<size_t>(i - 1) * E + e) * rowwidth;
      // Layer 1 skips this fill and so keeps words 0, 2 and 3 of the plane row; in the layers
      // above they become 0.
      if (i > 1) std::fill(r, r + rowwidth, 0);
      std::fill(r + 4, r + rowwidth, 0);
      r[1] = kk == 3 ? 60 : 80;
      for (int32_t q = 0; q < kk; ++q) {
        // Bottom nodes come first, then the top ones in the same order: with N = 10, plane node 4
        // gives 14 and 24 in layer 2.
        r[4 + q] = base[q] + (i - 1) * N;
        r[4 + kk + q] = base[q] + i * N;
      }
    }
  }
  elemcount = E * (L + 1);
  nodecount = N * (L + 2);
}
