#include "cpprout/subdivision/subdivrecords.h"

#include <algorithm>

#include "cpprout/model/state.h"

void fillsubdivdefaults() {
  StructureContainer& s = macrostruct;
  if (s.subdivrecords.empty()) return;
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    int32_t* rec = s.subdivrecord(i);
    if (rec[0] != 0) continue;
    std::fill(rec, rec + kSubdivRecordWords, 0);
    const int32_t* row = s.row(i);
    rec[0] = row[0];
    const int32_t code = row[1];
    int32_t pattern = (code / 10) * 1000;
    if (pattern == 3000 || pattern == 6000) pattern = 13400;
    if (code > 100) pattern = 15000;
    rec[14] = pattern;
  }
  s.subdivsaved = 1;
}

// The reference-point table is filled by the subdivision reader, which is not built yet:
// while it does not exist there is nothing to release.
void freerefpoints() {}
