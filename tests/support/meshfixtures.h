// Structured meshes written straight into a structure container, shared by the tests and
// the benchmarks: the points of a grid block and its quadrilaterals or hexahedra.
// Containers must have room (createstruct); nodes and elements are appended.
#pragma once
#include <cstdint>

#include "cpprout/model/structure.h"

namespace meshfixtures {

// The corners of the unit cube in the order of a hexahedron's corners: the bottom
// counter-clockwise seen from above, then the top.
inline constexpr int32_t kUnitCube[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

// Number of grid point (i, j, k) of a block with (nx + 1) (ny + 1) points per layer, x
// fastest, whose first point is node first.
inline int32_t gridnode(int32_t i, int32_t j, int32_t k, int32_t nx, int32_t ny,
                        int32_t first = 1) {
  return first + i + (nx + 1) * (j + (ny + 1) * k);
}

// Appends the points (x0 + i, y0 + j, z0 + k), 0 <= i <= nx, 0 <= j <= ny, 0 <= k <= nz,
// x fastest; a node's ID is idbase + its number. Returns the number of the first point.
inline int32_t addgridnodes(StructureContainer& s, int32_t nx, int32_t ny, int32_t nz,
                            int32_t idbase = 0, float x0 = 0, float y0 = 0, float z0 = 0) {
  const int32_t first = s.nodecount + 1;
  for (int32_t k = 0; k <= nz; ++k)
    for (int32_t j = 0; j <= ny; ++j)
      for (int32_t i = 0; i <= nx; ++i) {
        const int32_t v = ++s.nodecount;
        s.nodeids[v] = idbase + v;
        float* c = s.editcoord(v);
        c[0] = x0 + static_cast<float>(i);
        c[1] = y0 + static_cast<float>(j);
        c[2] = z0 + static_cast<float>(k);
      }
  return first;
}

// Appends the nx x ny quadrilaterals (code 40) of layer k of the block whose first point
// is first, corners counter-clockwise seen from +z; a row's ID is its element number, and
// finish(e) completes element e (ID, group, selection, ...).
template <class Finish>
void addgridquads(StructureContainer& s, int32_t nx, int32_t ny, int32_t k, int32_t first,
                  Finish finish) {
  for (int32_t j = 0; j < ny; ++j)
    for (int32_t i = 0; i < nx; ++i) {
      const int32_t e = ++s.elemcount;
      int32_t* row = s.editrow(e);
      row[0] = e;
      row[1] = 40;
      row[4] = gridnode(i, j, k, nx, ny, first);
      row[5] = gridnode(i + 1, j, k, nx, ny, first);
      row[6] = gridnode(i + 1, j + 1, k, nx, ny, first);
      row[7] = gridnode(i, j + 1, k, nx, ny, first);
      finish(e);
    }
}

// Appends the nx x ny x nz hexahedra (code 80) of the block whose first point is first:
// the bottom counter-clockwise seen from above, then the top; rows as addgridquads.
template <class Finish>
void addgridhexas(StructureContainer& s, int32_t nx, int32_t ny, int32_t nz, int32_t first,
                  Finish finish) {
  for (int32_t k = 0; k < nz; ++k)
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i) {
        const int32_t e = ++s.elemcount;
        int32_t* row = s.editrow(e);
        row[0] = e;
        row[1] = 80;
        auto g = [&](int32_t a, int32_t b, int32_t c) {
          return gridnode(i + a, j + b, k + c, nx, ny, first);
        };
        const int32_t corners[8] = {g(0, 0, 0), g(1, 0, 0), g(1, 1, 0), g(0, 1, 0),
                                    g(0, 0, 1), g(1, 0, 1), g(1, 1, 1), g(0, 1, 1)};
        for (int32_t q = 0; q < 8; ++q) row[4 + q] = corners[q];
        finish(e);
      }
}

// Appends a strip of n unit squares along x: the nodes (k, 0, 0) and (k, 1, 0) in turn for
// k = 0 .. n (a node's ID is idbase + its number), then the quadrilaterals (code 40, row
// ID = element number) counter-clockwise; finish(e) completes element e. Returns the
// number of the first node.
template <class Finish>
int32_t addstrip(StructureContainer& s, int32_t n, Finish finish, int32_t idbase = 0) {
  const int32_t first = s.nodecount + 1;
  for (int32_t k = 0; k <= n; ++k)
    for (int32_t y = 0; y <= 1; ++y) {
      const int32_t v = ++s.nodecount;
      s.nodeids[v] = idbase + v;
      float* c = s.editcoord(v);
      c[0] = static_cast<float>(k);
      c[1] = static_cast<float>(y);
      c[2] = 0;
    }
  for (int32_t k = 0; k < n; ++k) {
    const int32_t e = ++s.elemcount;
    int32_t* row = s.editrow(e);
    const int32_t a = first + 2 * k;
    row[0] = e;
    row[1] = 40;
    row[4] = a;
    row[5] = a + 2;
    row[6] = a + 3;
    row[7] = a + 1;
    finish(e);
  }
  return first;
}

}  // namespace meshfixtures
