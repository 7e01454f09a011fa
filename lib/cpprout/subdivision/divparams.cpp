#include "cpprout/subdivision/divparams.h"

#include "cpprout/model/subdivrecord.h"

#include <algorithm>
#include <cstdlib>


void resetdivparams() {
  divparams = DivParams{};
  refpointblock = RefPointBlock{};
}

void filldivparams(const int32_t* record, int32_t macrotype, int32_t target, int32_t midside,
                   int32_t cornerflag, int32_t minangle) {
  DivParams& d = divparams;
  std::copy(record, record + 15, d.record);
  d.macrotype = macrotype;
  d.target = target;
  d.n1 = std::max(record[kRecN1], 0);
  d.n2 = std::max(record[kRecN2], 0);
  d.n3 = std::max(record[kRecN3], 0);
  d.n4 = std::max(record[kRecN4], 0);
  d.layers = std::max(record[kRecLayers], 0);
  d.dirflag[0] = d.dirflag[1] = d.dirflag[2] = 0;
  d.nodecounter = d.elemcounter = 0;
  d.r1 = recordratio(record[kRecRatio1]);
  d.r2 = recordratio(record[kRecRatio2]);
  d.r3 = recordratio(record[kRecRatio3]);
  d.r4 = recordratio(record[kRecRatio4]);
  d.layerratio = recordratio(record[kRecLayerRatio]);
  d.midside = midside;
  d.cornerflag = cornerflag;
  d.minangle = minangle;
}

int32_t makelocalelement(const int32_t* macrorow, int32_t rowwidth, const float* coords,
                         int32_t nodecount, LocalElement& out) {
  std::fill(std::begin(out.row), std::end(out.row), 0);
  std::fill(std::begin(out.nodelist), std::end(out.nodelist), 0);
  out.points.assign(3, 0.0f);
  out.pointcount = 0;
  if (rowwidth < 2) return 0;
  out.row[0] = macrorow[0];
  out.row[1] = macrorow[1];
  const int32_t slots = std::min(kLocalSlots, rowwidth - 4);
  for (int32_t j = 1; j <= slots; ++j) {
    const int32_t entry = macrorow[3 + j];
    const int32_t node = std::abs(entry);
    if (node < 1 || node > nodecount) continue;
    out.row[3 + j] = entry;
    const float* p = coords + 3 * static_cast<size_t>(node);
    out.points.insert(out.points.end(), p, p + 3);
    ++out.pointcount;
    out.nodelist[j] = entry < 0 ? -out.pointcount : out.pointcount;
  }
  return out.pointcount;
}
