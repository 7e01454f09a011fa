/*
 * Sums the stored loads of the FE structure into one resultant force and, on request, a moment
 * about a reference point. resultantoptions turns the text fields into ranges, and resultant walks
 * either the element-load or the node-load table, keeps records within the index and load set
 * ranges and passes each node's force to add. add counts only selected nodes, so the result
 * depends on the current node selection.
 */
#include "cpprout/loads/resultant.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "cpprout/framework/numlist.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/nodeloadglobal.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {

// Adds force f at FE node v (when it is selected) to the sums.
void add(Resultant& r, const ResultantOptions& o, int32_t v, const float* f) {
  const StructureContainer& s = festruct;
  if (v < 1 || v > s.nodecount || v >= static_cast<int32_t>(s.nodeselect.size()) || s.nodeselect[v] <= 0) return;
  for (int k = 0; k < 3; ++k) r.force[k] += f[k];
  if (!o.moments) return;
  const float* p = s.coord(v);
  const double d[3] = {static_cast<double>(p[0]) - o.reference[0], static_cast<double>(p[1]) - o.reference[1],
                       static_cast<double>(p[2]) - o.reference[2]};
  // Moment as the cross product of lever arm and force: an arm of (1,0,0) with force (0,2,0) adds
  // 2 to the third component.
  r.moment[0] += d[1] * f[2] - d[2] * f[1];
  r.moment[1] += d[2] * f[0] - d[0] * f[2];
  r.moment[2] += d[0] * f[1] - d[1] * f[0];
}

}  // namespace

ResultantOptions resultantoptions(int32_t source, const char* loadsets, const char* indices,
                                  const char* reference, int32_t moments) {
  ResultantOptions o;
  o.source = source;
  o.moments = moments;
  parsefloats(reference ? reference : "", o.reference, 3);
  int32_t v[2] = {0, 0};
  parseints(loadsets ? loadsets : "", v, 2);
  o.loadsetfrom = v[0];
  // A single number stands for one load set: "5" gives 5 to 5.
  o.loadsetto = v[1] != 0 ? v[1] : v[0];
  v[0] = v[1] = 0;
  parseints(indices ? indices : "", v, 2);
  // No indices means the whole table. "3" gives 3 to 3, and "0 4" gives 1 to 4.
  if (v[0] == 0 && v[1] == 0) {
    o.indexfrom = 1;
    o.indexto = std::numeric_limits<int32_t>::max();
  } else {
    o.indexfrom = v[0] == 0 ? 1 : v[0];
    o.indexto = v[1] == 0 ? v[0] : v[1];
  }
  return o;
}

Resultant resultant(const ResultantOptions& o) {
  Resultant r;
  const StructureContainer& s = festruct;
  IdLookupCache cache;
  const auto inset = [&o](int32_t set) { return set >= o.loadsetfrom && set <= o.loadsetto; };
  if (o.source == 1) {
    const ElementLoadTable& t = elemloadtab;
    // The range may end at the largest integer, so it is cut to what the table holds.
    const int32_t last = std::min({o.indexto, t.count, t.capacity});
    for (int32_t i = std::max(o.indexfrom, 1); i <= last; ++i) {
      const ElementLoad& rec = t.records[i];
      // The count in the record is limited by the length of the list, so the loops below cannot
      // run past its end.
      const int32_t n = std::clamp<int32_t>(rec[12], 0, static_cast<int32_t>(t.forcelists[i].size()));
      if (rec[11] == 0 || n == 0 || !inset(rec[0])) continue;
      std::vector<int32_t> ids(static_cast<size_t>(n));
      for (int32_t k = 0; k < n; ++k) ids[static_cast<size_t>(k)] = static_cast<int32_t>(t.forcelists[i][k].nodeid);
      // The IDs are replaced in place by node numbers, which is what add expects; the cache is
      // shared by the records of one call.
      mapfenodeids(ids.data(), n, cache);
      for (int32_t k = 0; k < n; ++k) add(r, o, ids[static_cast<size_t>(k)], t.forcelists[i][k].force);
    }
    return r;
  }
  const NodeLoadTable& t = nodeloadtab;
  const int32_t last = std::min({o.indexto, t.count, t.capacity});
  for (int32_t i = std::max(o.indexfrom, 1); i <= last; ++i) {
    const NodeLoad& rec = t.records[i];
    if (!inset(rec[0])) continue;
    const int32_t n = std::clamp<int32_t>(rec[1], 0, static_cast<int32_t>(t.nodelists[i].size()));
    std::vector<int32_t> ids(t.nodelists[i].begin(), t.nodelists[i].begin() + n);
    mapfenodeids(ids.data(), n, cache);
    for (int32_t k = 0; k < n; ++k) {
      const int32_t v = ids[static_cast<size_t>(k)];
      // add tests v too, but the coordinates are needed before that for the conversion.
      if (v < 1 || v > s.nodecount) continue;
      // A fresh copy for each node, because the conversion changes f and the system may differ
      // from node to node.
      float f[3] = {t.values[i][0], t.values[i][1], t.values[i][2]};
      // With an increment in word 3 each node has its own system, numbered from its ID and not
      // from v: node ID 12 and increment 1000 give 1012. Otherwise word 2 applies to the whole
      // record, and 0 leaves the force unconverted.
      const int32_t system = rec[3] != 0 ? t.nodelists[i][static_cast<size_t>(k)] + rec[3] : rec[2];
      if (system != 0) nodeloadtoglobal(system, s.coord(v), f);
      add(r, o, v, f);
    }
  }
  return r;
}
