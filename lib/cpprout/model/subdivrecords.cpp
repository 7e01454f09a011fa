#include <algorithm>

#include "cpprout/model/state.h"
#include "cpprout/model/subdivrecord.h"

void fillsubdivdefaults() {
  StructureContainer& s = macrostruct;
  if (s.subdivrecords.empty()) return;
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    int32_t* rec = s.subdivrecord(i);
    if (rec[0] != 0) continue;
    defaultsubdivrecord(rec, s.row(i));
  }
  // Defaults are not saved data: the subdivision-saved word stays as it is.
}

void relinksubdivrecords(const int32_t* records, int32_t count) {
  StructureContainer& s = macrostruct;
  if (s.subdivrecords.empty())
    s.subdivrecords.assign(static_cast<size_t>(s.elemcapacity + 1) * kSubdivRecordWords, 0);
  int32_t start = 1;
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t* rec = records + static_cast<size_t>(i) * kSubdivRecordWords;
    const int32_t id = rec[0];
    int32_t target = 0;
    if (i <= s.elemcount && s.row(i)[0] == id) {
      target = i;
    } else {
      for (int32_t e = start; e <= s.elemcount && target == 0; ++e)
        if (s.row(e)[0] == id) target = e;
      for (int32_t e = 1; e < start && target == 0; ++e)
        if (s.row(e)[0] == id) target = e;
      if (target != 0) start = target;
    }
    if (target == 0) continue;
    std::copy(rec, rec + kSubdivRecordWords, s.subdivrecord(target));
  }
}
