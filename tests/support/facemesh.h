// Small meshes for the face-list tests: containers filled directly, every element shown.
#pragma once
#include <array>
#include <initializer_list>
#include <vector>

#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "support/meshfixtures.h"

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
  s.editcoord(n)[0] = x;
  s.editcoord(n)[1] = y;
  s.editcoord(n)[2] = z;
  return n;
}

inline int32_t elem(StructureContainer& s, int32_t code, std::initializer_list<int32_t> nodes) {
  const int32_t i = ++s.elemcount;
  int32_t* row = s.editrow(i);
  row[0] = 1000 + i;
  row[1] = code;
  row[3] = 7;
  int32_t w = 4;
  for (int32_t v : nodes) row[w++] = v;
  s.elemselect[i] = 1;
  return i;
}

// A 20-node hexahedron on [0, 2]^3 in an empty container: corners 1..8, then the mid nodes
// of the edges 1-2, 2-3, 3-4, 4-1, the verticals 1-5 .. 4-8, then 5-6, 6-7, 7-8, 8-5, which
// it returns in that order.
inline std::array<int32_t, 12> quadratichexa(StructureContainer& s) {
  const float c[8][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0},
                         {0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}};
  for (const auto& p : c) node(s, p[0], p[1], p[2]);
  const int32_t edges[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}, {2, 6},
                                {3, 7}, {4, 8}, {5, 6}, {6, 7}, {7, 8}, {8, 5}};
  std::array<int32_t, 12> mid{};
  for (int32_t e = 0; e < 12; ++e) {
    const float* a = s.coord(edges[e][0]);
    const float* b = s.coord(edges[e][1]);
    mid[e] = node(s, (a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2);
  }
  elem(s, 82, {1, 2, 3, 4, 5, 6, 7, 8, mid[0], mid[1], mid[2], mid[3], mid[4], mid[5], mid[6],
               mid[7], mid[8], mid[9], mid[10], mid[11]});
  return mid;
}

// Node of a regular grid (i, j, k) with (nx + 1) (ny + 1) points per layer.
inline int32_t gridnode(int32_t i, int32_t j, int32_t k, int32_t nx, int32_t ny) {
  return meshfixtures::gridnode(i, j, k, nx, ny);
}

// A block of nx x ny x nz unit hexahedra (bottom counter-clockwise seen from above).
inline void hexablock(StructureContainer& s, int32_t nx, int32_t ny, int32_t nz) {
  const int32_t first = meshfixtures::addgridnodes(s, nx, ny, nz, 100);
  meshfixtures::addgridhexas(s, nx, ny, nz, first, [&s](int32_t e) {
    int32_t* row = s.editrow(e);
    row[0] = 1000 + e;
    row[3] = 7;
    s.elemselect[e] = 1;
  });
}

}  // namespace facetest
