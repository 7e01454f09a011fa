#include "cpprout/loads/loadremap.h"

#include <cmath>

#include "cpprout/loads/state.h"

namespace {

// Every node ID of the load tables through newof (a node that is gone gets ID 0: the next
// check of the assignments drops it); a force's node number counts as an ID up to largest.
template <typename NewOf>
void remapall(const NewOf& newof, int32_t largest) {
  auto remaplist = [&newof](std::vector<int32_t>& list) {
    for (int32_t& id : list) id = newof(id);
  };
  for (int32_t r = 1; r <= nodeloadtab.count && r <= nodeloadtab.capacity; ++r)
    remaplist(nodeloadtab.nodelists[r]);
  for (int32_t r = 1; r <= restrictiontab.count && r <= restrictiontab.capacity; ++r)
    remaplist(restrictiontab.nodelists[r]);
  ElementLoadTable& t = elemloadtab;
  for (int32_t r = 1; r <= t.count && r <= t.capacity; ++r) {
    ElementLoad& rec = t.records[r];
    if (rec[16] >= 1) remaplist(t.idlists[r]);
    if (rec[11] == 1)
      for (int w = 2; w <= 4; ++w) rec[w] = newof(rec[w]);
    for (NodeForce& f : t.forcelists[r]) {
      const float id = std::nearbyint(f.nodeid);
      if (id >= 1.0f && id <= static_cast<float>(largest))
        f.nodeid = static_cast<float>(newof(static_cast<int32_t>(id)));
    }
  }
}

}  // namespace

void remaploadnodeids(const NodeIdChanges& map) {
  if (map.largest < 1) return;
  remapall(map, map.largest);
}

void remaploadelemids(const NodeIdChanges& map) {
  ElementLoadTable& t = elemloadtab;
  for (int32_t r = 1; r <= t.count && r <= t.capacity; ++r) {
    // Word 16 at 0: the ID list holds element IDs, whatever the kind (element loads given
    // by element, pressures).
    const ElementLoad& rec = t.records[static_cast<std::size_t>(r)];
    if (rec[16] == 0 && rec[10] > 0)
      for (int32_t& id : t.idlists[static_cast<std::size_t>(r)]) id = map(id);
  }
  CrossSectionTable& c = crosssectiontab;
  for (int32_t r = 1; r <= c.count && r <= c.capacity; ++r)
    if (c.records[static_cast<std::size_t>(r)][6] > 0)
      for (int32_t& id : c.elemlists[static_cast<std::size_t>(r)]) id = map(id);
}
