// The small macro structure the subdivision inputs are read into: a strip of two
// quadrilaterals (nodes 1-2-3 along y = 0, 4-5-6 along y = 1, `spacing` apart in x).
#pragma once
#include <cstdint>

#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace filefuzz {

inline void macrostrip(float spacing) {
  resetmodelstate();
  createstruct(10, 8, 10, 1);
  StructureContainer& m = macrostruct;
  for (int32_t n = 1; n <= 6; ++n) {
    m.nodeids[n] = n;
    m.editcoord(n)[0] = spacing * static_cast<float>((n - 1) % 3);
    m.editcoord(n)[1] = static_cast<float>((n - 1) / 3);
  }
  m.nodecount = 6;
  const int32_t quads[2][4] = {{1, 2, 5, 4}, {2, 3, 6, 5}};
  for (int32_t e = 1; e <= 2; ++e) {
    int32_t* row = m.editrow(e);
    row[0] = e;
    row[1] = 40;
    for (int k = 0; k < 4; ++k) row[4 + k] = quads[e - 1][k];
  }
  m.elemcount = 2;
}

}  // namespace filefuzz
