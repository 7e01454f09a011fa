#include "cpprout/loads/loadremap.h"

#include <cmath>

#include "cpprout/loads/state.h"

namespace {

int32_t newid(int32_t id, const int32_t* oldtonew, int32_t oldcount) {
  return (id >= 1 && id <= oldcount) ? oldtonew[id] : id;
}

void remaplist(std::vector<int32_t>& list, const int32_t* oldtonew, int32_t oldcount) {
  for (int32_t& id : list) id = newid(id, oldtonew, oldcount);
}

}  // namespace

// A node that is gone gets ID 0: the next check of the assignments drops it.
void remaploadnodeids(const int32_t* oldtonew, int32_t oldcount) {
  if (!oldtonew || oldcount < 1) return;
  for (int32_t r = 1; r <= nodeloadtab.count && r <= nodeloadtab.capacity; ++r)
    remaplist(nodeloadtab.nodelists[r], oldtonew, oldcount);
  for (int32_t r = 1; r <= restrictiontab.count && r <= restrictiontab.capacity; ++r)
    remaplist(restrictiontab.nodelists[r], oldtonew, oldcount);
  ElementLoadTable& t = elemloadtab;
  for (int32_t r = 1; r <= t.count && r <= t.capacity; ++r) {
    ElementLoad& rec = t.records[r];
    if (rec[16] >= 1) remaplist(t.idlists[r], oldtonew, oldcount);
    if (rec[11] == 1)
      for (int w = 2; w <= 4; ++w) rec[w] = newid(rec[w], oldtonew, oldcount);
    for (NodeForce& f : t.forcelists[r]) {
      const float id = std::nearbyint(f.nodeid);
      if (id >= 1.0f && id <= static_cast<float>(oldcount))
        f.nodeid = static_cast<float>(oldtonew[static_cast<int32_t>(id)]);
    }
  }
}
