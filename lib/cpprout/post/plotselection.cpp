#include "cpprout/post/plotselection.h"

#include <algorithm>

#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/state.h"

namespace {

struct Slot {
  std::vector<int32_t>& flags;
  int32_t& count;
};

Slot slotof(int32_t slot) {
  if (slot == 1) return {vectorstate.elemflags, vectorstate.elemflagcount};
  return {scalarselection, scalarselectioncount};
}

// The FE selection flags, grown to the element count.
std::vector<int32_t>& feflags() {
  StructureContainer& fe = festruct;
  const size_t need = static_cast<size_t>(std::max(fe.elemcount, 0)) + 1;
  if (fe.elemselect.size() < need) fe.elemselect.resize(need, 0);
  return fe.elemselect;
}

int32_t countselected(const std::vector<int32_t>& flags, int32_t n) {
  int32_t c = 0;
  for (int32_t e = 1; e <= n && e < static_cast<int32_t>(flags.size()); ++e) c += flags[static_cast<size_t>(e)] > 0;
  return c;
}

}  // namespace

int32_t saveelemvisibility(int32_t slot) {
  const int32_t n = festruct.elemcount;
  if (n <= 0) return -1;
  const std::vector<int32_t>& flags = feflags();
  const int32_t selected = countselected(flags, n);
  Slot s = slotof(slot);
  s.flags.clear();
  s.count = n;
  if (selected == n) {
    s.count = 0;
    return selected;
  }
  s.flags.assign(flags.begin(), flags.begin() + n + 1);
  s.flags[0] = 0;
  return selected;
}

bool restoreelemvisibility(int32_t slot, const std::vector<int32_t>& saved, int32_t counts[2]) {
  const int32_t n = festruct.elemcount;
  if (n <= 0) return false;
  std::vector<int32_t>& flags = feflags();
  for (int32_t e = 1; e <= n; ++e)
    if (e >= static_cast<int32_t>(saved.size()) || saved[static_cast<size_t>(e)] < 1) flags[static_cast<size_t>(e)] = 0;
  counts[0] = countselected(flags, n);
  Slot s = slotof(slot);
  s.count = n;
  s.flags.assign(flags.begin(), flags.begin() + n + 1);
  s.flags[0] = 0;
  if (slot == 0) freescalarfields();
  for (int32_t e = 1; e <= n; ++e)
    flags[static_cast<size_t>(e)] = e < static_cast<int32_t>(saved.size()) ? saved[static_cast<size_t>(e)] : 0;
  counts[1] = countselected(flags, n);
  return true;
}
