#include "cpprout/editing/nodeids.h"

#include <algorithm>

#include "cpprout/loads/services.h"
#include "cpprout/model/elemtypes.h"

std::vector<int32_t> copynodeids(const StructureContainer& s) {
  std::vector<int32_t> ids(static_cast<size_t>(std::max(s.nodecount, 0)) + 1, 0);
  for (int32_t i = 1; i <= s.nodecount && i < static_cast<int32_t>(s.nodeids.size()); ++i)
    ids[i] = s.nodeids[i];
  return ids;
}

void resetnodeids(StructureContainer& s, const std::vector<int32_t>& oldids, int32_t oldcount,
                  const int32_t* oldposition) {
  // Map of old IDs (held by hash: IDs may be large); IDs below 1 cannot be referenced by a
  // load and are skipped.
  NodeIdChanges map;
  for (int32_t i = 1; i <= oldcount; ++i) map.largest = std::max(map.largest, oldids[i]);
  for (int32_t k = 1; k <= s.nodecount; ++k) {
    const int32_t from = oldposition ? oldposition[k] : k;
    if (from >= 1 && from <= oldcount && oldids[from] >= 1) map.changes[oldids[from]] = k;
  }
  for (int32_t k = 1; k <= s.nodecount; ++k) s.nodeids[k] = k;
  // Nodes that are gone leave their old IDs mapped to 0.
  bool changed = false;
  for (int32_t i = 1; i <= oldcount && !changed; ++i)
    if (oldids[i] >= 1 && map(oldids[i]) != oldids[i]) changed = true;
  if (changed) remaploadnodeids(map);
}

int32_t rownodeentries(int32_t code, int32_t rowwidth) {
  // A beam's words 6 to 8 are its additional nodes (orientation, eccentricities).
  int32_t k = code == 20 ? 5 : code == 22 ? 3 : elemtypenodes(code);
  return std::clamp(k, 0, std::max(rowwidth - 4, 0));
}
