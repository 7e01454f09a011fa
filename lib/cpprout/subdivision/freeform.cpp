// Polygon macro elements meshed into the FE work arrays.
#include "cpprout/subdivision/freeform.h"

#include <cstddef>

namespace {

bool ispolygontype(int32_t type) { return type == 105 || type == 400; }

}  // namespace

int32_t meshfreeform(const float* coords, const int32_t* rows, int32_t rowwidth,
                     const int32_t* select, int32_t count, const int32_t* records,
                     std::vector<int32_t>& ferows, int32_t fewidth, std::vector<float>& fecoords,
                     int32_t& fenodecount, int32_t elemcap, int32_t nodecap, int32_t& failed,
                     int32_t cornerflag, float minangle, int32_t midside) {
  (void)coords;
  (void)records;
  (void)cornerflag;
  (void)minangle;
  (void)midside;
  const std::size_t rowwords = static_cast<std::size_t>(elemcap + 1) * static_cast<std::size_t>(fewidth);
  if (ferows.size() < rowwords) ferows.resize(rowwords, 0);
  const std::size_t coordwords = 3 * static_cast<std::size_t>(nodecap + 1);
  if (fecoords.size() < coordwords) fecoords.resize(coordwords, 0.0f);
  fenodecount = 0;
  failed = 0;
  for (int32_t i = 1; i <= count; ++i) {
    if (select[i] <= 0) continue;
    const int32_t* row = rows + static_cast<std::size_t>(i) * rowwidth;
    if (!ispolygontype(row[1])) continue;
    if (failed == 0) failed = i;
  }
  return 0;
}

int32_t localizepolygon(int32_t* localrow, const int32_t* row, int32_t rowwidth,
                        float* localpoints, const float* coords, int32_t& csys,
                        int32_t& firstnode, int32_t& extrusion) {
  (void)localrow;
  (void)row;
  (void)rowwidth;
  (void)localpoints;
  (void)coords;
  csys = 0;
  firstnode = 0;
  extrusion = 0;
  return 0;
}

int32_t meshpentagonpattern(const float*, int32_t, const int32_t*, int32_t, int32_t*, int32_t,
                            float*, int32_t& nodes, const int32_t*, int32_t, int32_t) {
  nodes = 0;
  return 0;
}

int32_t meshhexagonpattern(const float*, int32_t, const int32_t*, int32_t, int32_t*, int32_t,
                           float*, int32_t& nodes, const int32_t*, int32_t, int32_t) {
  nodes = 0;
  return 0;
}

void fixextrudedorientation(int32_t*, int32_t, int32_t, int32_t, const float*) {}

int32_t addpolygonmidsidenodes(std::vector<float>&, int32_t nodecount, int32_t*, int32_t,
                               int32_t) {
  return nodecount;
}
