// Small meshes for the face-list tests: containers filled directly, every element shown.
#pragma once
#include <initializer_list>
#include <vector>

#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace facetest {

// Empty container of the type with room for the counts.
inline StructureContainer& makestruct(int32_t type, int32_t elems, int32_t width, int32_t nodes) {
  createstruct(elems, width, nodes, type);
  StructureContainer& s = structbytype(type);
  return s;
}

inline int32_t node(StructureContainer& s, float x, float y, float z) {
  const int32_t n = ++s.nodecount;
  s.nodeids[n] = 100 + n;
  s.coord(n)[0] = x;
  s.coord(n)[1] = y;
  s.coord(n)[2] = z;
  return n;
}

inline int32_t elem(StructureContainer& s, int32_t code, std::initializer_list<int32_t> nodes) {
  const int32_t i = ++s.elemcount;
  int32_t* row = s.row(i);
  row[0] = 1000 + i;
  row[1] = code;
  row[3] = 7;
  int32_t w = 4;
  for (int32_t v : nodes) row[w++] = v;
  s.elemselect[i] = 1;
  return i;
}

// Node of a regular grid (i, j, k) with (nx + 1) (ny + 1) points per layer.
inline int32_t gridnode(int32_t i, int32_t j, int32_t k, int32_t nx, int32_t ny) {
  return 1 + i + (nx + 1) * (j + (ny + 1) * k);
}

// A block of nx x ny x nz unit hexahedra (bottom counter-clockwise seen from above).
inline void hexablock(StructureContainer& s, int32_t nx, int32_t ny, int32_t nz) {
  for (int32_t k = 0; k <= nz; ++k)
    for (int32_t j = 0; j <= ny; ++j)
      for (int32_t i = 0; i <= nx; ++i) node(s, float(i), float(j), float(k));
  for (int32_t k = 0; k < nz; ++k)
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i) {
        auto g = [&](int32_t a, int32_t b, int32_t c) { return gridnode(i + a, j + b, k + c, nx, ny); };
        elem(s, 80, {g(0, 0, 0), g(1, 0, 0), g(1, 1, 0), g(0, 1, 0), g(0, 0, 1), g(1, 0, 1),
                     g(1, 1, 1), g(0, 1, 1)});
      }
}

}  // namespace facetest
