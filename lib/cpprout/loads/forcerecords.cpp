/*
 * Manages and sums node forces kept in the shared table elemloadtab. In a record, slot 0 holds the
 * load set ID, slot 11 the kind and slot 12 the number of node forces; the forces lie in
 * forcelists under the same record number. Records count from 1, and lookups stop at the smaller
 * of count and capacity. An index beyond the table needs reserveforcerecord before anything is
 * stored there.
 */
#include "cpprout/loads/forcerecords.h"

#include <algorithm>

#include "cpprout/framework/numlist.h"
#include "cpprout/loads/elast.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

std::vector<int32_t> usedforcerecords(int32_t kind) {
  std::vector<int32_t> out;
  const ElementLoadTable& t = elemloadtab;
  for (int32_t r = 1; r <= std::min(t.count, t.capacity); ++r)
    if (t.records[r][0] != 0 && t.records[r][11] == kind) out.push_back(r);
  return out;
}

int32_t deleteforcerecords(int32_t first, int32_t last, int32_t kind) {
  ElementLoadTable& t = elemloadtab;
  const int32_t count = std::min(t.count, t.capacity);
  if (first < 1 || first > count) return 0;
  // With a last of 0, which readindexrange gives for a single index, max picks first and just that
  // record is looked at.
  const int32_t top = std::min(std::max(first, last), count);
  int32_t cleared = 0;
  // Going down lets the count shrink over a cleared tail: with count 5, clearing 4 to 5 leaves 3,
  // where going up would leave 4.
  for (int32_t r = top; r >= first; --r) {
    if (t.records[r][11] != kind) continue;
    clearelemload(r);
    if (r == t.count) --t.count;
    ++cleared;
  }
  return cleared;
}

int32_t recordoccupation(int32_t index, int32_t kind) {
  const ElementLoadTable& t = elemloadtab;
  if (index < 1 || index > std::min(t.count, t.capacity)) return 0;
  const ElementLoad& rec = t.records[index];
  if (rec[11] != kind && rec[0] > 0) return 2;
  return rec[11] == kind && rec[12] > 0 ? 1 : 0;
}

void reserveforcerecord(int32_t index) {
  ElementLoadTable& t = elemloadtab;
  if (t.capacity == 0) createelemloads(10);
  while (index >= t.capacity) growelemloads(10);
  t.count = std::max(t.count, index);
}

bool readindexrange(const std::string& text, int32_t& index, int32_t& index2) {
  if (!listcount(text, kIndexRangeField)) return false;
  int32_t v[2] = {0, 0};
  parseints(text.c_str(), v, 2);
  index = v[0];
  index2 = v[1];
  return true;
}

bool forceresultant(int32_t record, const float* r0, double* force, double* moment) {
  for (int32_t c = 0; c < 3; ++c) force[c] = moment[c] = 0;
  const ElementLoadTable& t = elemloadtab;
  if (record < 1 || record > std::min(t.count, t.capacity)) return false;
  const std::vector<NodeForce>& list = t.forcelists[record];
  const int32_t n = std::clamp<int32_t>(t.records[record][12], 0, static_cast<int32_t>(list.size()));
  if (n == 0) return false;
  std::vector<int32_t> ids(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) ids[static_cast<size_t>(k)] = static_cast<int32_t>(list[static_cast<size_t>(k)].nodeid);
  IdLookupCache cache;
  mapfenodeids(ids.data(), n, cache);
  const StructureContainer& s = festruct;
  for (int32_t k = 0; k < n; ++k) {
    const float* f = list[static_cast<size_t>(k)].force;
    // The force counts even if its node is not found below; only the moment, which needs
    // coordinates, is left out.
    for (int32_t c = 0; c < 3; ++c) force[c] += f[c];
    const int32_t v = ids[static_cast<size_t>(k)];
    if (v < 1 || v > s.nodecount) continue;
    const float* x = s.coord(v);
    const double d[3] = {x[0] - r0[0], x[1] - r0[1], x[2] - r0[2]};
    // Cross product of arm and force: arm (2, 0, 0) and force (0, 0, 3) give the moment (0, -6,
    // 0).
    moment[0] += d[1] * f[2] - d[2] * f[1];
    moment[1] += d[2] * f[0] - d[0] * f[2];
    moment[2] += d[0] * f[1] - d[1] * f[0];
  }
  return true;
}
