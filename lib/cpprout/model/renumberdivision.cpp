/*
 * Writes new element IDs into the subdivision records and reference points, finding each element
 * by its index, so the stored indexes must still be current.
 */
#include "cpprout/framework/messages.h"
#include "cpprout/model/refpoints.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"

namespace {

bool subdivisiondatainmemory() {
  const StructureContainer& s = macrostruct;
  if (s.subdivrecords.empty()) return false;
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    const int32_t* r = s.subdivrecords.data() + static_cast<std::size_t>(i) * kSubdivRecordWords;
    // Word 0 is skipped because it holds the element ID, which alone is no subdivision data.
    for (int32_t w = 1; w <= 10; ++w)
      if (r[w] > 0) return true;
  }
  return false;
}

}  // namespace

void renumbersubdivisiondata(const int32_t* newids) {
  StructureContainer& s = macrostruct;
  auto idof = [&](int32_t index) {
    if (index < 1 || index > s.elemcount) return 0;
    // newids is indexed by element position, 1 to elemcount; an entry of 0 or below keeps the
    // row's own ID.
    return newids[index] > 0 ? newids[index] : s.row(index)[0];
  };
  for (int32_t k = 0; k < refpoints.count && k < static_cast<int32_t>(refpoints.records.size()); ++k) {
    RefPointRecord& r = refpoints.records[static_cast<std::size_t>(k)];
    const int32_t id = idof(r.elemindex);
    // An index outside 1..elemcount yields 0, and the record keeps its old ID.
    if (id > 0) r.elemid = id;
  }
  if (s.subdivrecords.empty()) return;
  for (int32_t i = 1; i <= s.elemcount; ++i) s.subdivrecord(i)[0] = idof(i);
}

int32_t renumberdivisionelems(const int32_t* newids) {
  if (!subdivisiondatainmemory()) return 1;
  msgid(63711);
  renumbersubdivisiondata(newids);
  return 0;
}
