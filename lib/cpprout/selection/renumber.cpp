/*
 * Gives nodes or elements new IDs along two paths, by grid position or by a packed attribute key.
 * The positional path has two steps: planrenumber turns the selection flags into new IDs in place
 * and checks the outcome, and applyrenumber copies those flags into the structure and sorts it.
 * The flags carry the IDs from one step to the next, so the selection must not change in between.
 * renumberbyattribute does its work in one call with a local ID array. Both paths test the number
 * sequence, then the merged list of kept and new IDs, before they write a stored ID.
 */
#include "cpprout/selection/renumber.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/services.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/leafroutines.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/refpoints.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"

namespace {

struct AxisKey {
  const char* text;
  int32_t order;
  int32_t dropped;  // axis with one cell, -1 none
};
constexpr AxisKey kKeys[] = {{"xyz", 1, -1}, {"xzy", 2, -1}, {"yxz", 3, -1}, {"yzx", 4, -1},
                             {"zxy", 5, -1}, {"zyx", 6, -1}, {"xy", 1, 2},   {"xz", 2, 1},
                             {"yx", 3, 2},   {"yz", 4, 0},   {"zx", 5, 1},   {"zy", 6, 0}};
constexpr int32_t kCells = 1024;

}  // namespace

void axisorderkey(const char* key, int32_t& order, int32_t cells[3]) {
  order = 1;
  cells[0] = cells[1] = cells[2] = kCells;
  if (!key) return;
  for (const AxisKey& k : kKeys)
    if (std::strcmp(key, k.text) == 0) {
      order = k.order;
      // For "xz" the dropped axis is 1, so the cells become 1024, 1, 1024 and y no longer
      // separates points.
      if (k.dropped >= 0) cells[k.dropped] = 1;
      return;
    }
}

// The entries of newids are read as flags first and overwritten last. The flagged points are
// packed into a dense 1-based array, sorted there, and mapped back through index; entries at or
// below 0 stay untouched.
int32_t numberbyposition(const float* points, int32_t count, int32_t* newids, int32_t start,
                         int32_t step, const int32_t cells[3], int32_t order) {
  std::vector<int32_t> index(1, 0);
  for (int32_t i = 1; i <= count; ++i)
    if (newids[i] > 0) index.push_back(i);
  const int32_t n = static_cast<int32_t>(index.size()) - 1;
  if (n == 0) return 0;
  std::vector<float> pts(3 * static_cast<std::size_t>(n + 1), 0.0f);
  float box[6] = {1e20f, -1e20f, 1e20f, -1e20f, 1e20f, -1e20f};
  for (int32_t k = 1; k <= n; ++k) {
    const float* p = points + 3 * static_cast<std::size_t>(index[static_cast<std::size_t>(k)]);
    for (int ax = 0; ax < 3; ++ax) {
      pts[3 * static_cast<std::size_t>(k) + ax] = p[ax];
      box[2 * ax] = std::min(box[2 * ax], p[ax]);
      box[2 * ax + 1] = std::max(box[2 * ax + 1], p[ax]);
    }
  }
  const float L = std::max({box[1] - box[0], box[3] - box[2], box[5] - box[4]});
  // An axis thinner than 1/10000 of the largest extent gets a single cell, so tiny deviations in a
  // flat model do not decide the order. With extents 100, 50 and 0.005, t is 0.01 and z collapses.
  // Widening the box by t then moves its limits off the outermost points.
  const float t = L / 10000;
  int32_t c[3] = {cells[0], cells[1], cells[2]};
  for (int ax = 0; ax < 3; ++ax) {
    if (box[2 * ax + 1] - box[2 * ax] < t) c[ax] = 1;
    box[2 * ax] -= t;
    box[2 * ax + 1] += t;
  }
  // With one point, or all points coinciding, t is 0 and the test above (0 < 0) fails for each
  // axis. The box then has no width to divide, so one cell per axis is forced here.
  if (!(t > 0)) c[0] = c[1] = c[2] = 1;
  std::vector<int32_t> sorted(static_cast<std::size_t>(n) + 1, 0);
  std::vector<int32_t> keys(3 * static_cast<std::size_t>(n) + 1, 0);
  NodeAxisSort sort{.coords = pts.data(), .n = n, .box = box, .cellsx = c[0], .cellsy = c[1],
                    .cellsz = c[2], .axisorder = order, .order = sorted.data(),
                    .keys = keys.data()};
  sortnodesbyaxis(sort);
  // sorted holds positions in the packed array, and index leads back to the caller's numbering.
  // With start 10 and step 5 the third point in order receives 20.
  for (int32_t k = 1; k <= n; ++k)
    newids[index[static_cast<std::size_t>(sorted[static_cast<std::size_t>(k)])]] = start + (k - 1) * step;
  return n;
}

namespace {

// Whether start, start + step, ... for n entities stay positive IDs up to largest; otherwise
// 63327 (the entities outside the range would keep their old IDs, or the sum would
// overflow). Element IDs end at kMaxElementId, node IDs at the int32 limit.
bool idsequencefits(int32_t start, int32_t step, int64_t n, int32_t largest) {
  if (n < 1) return true;
  // The sum is formed in 64 bits: start 2147483000, step 1000 and two entities give 2147484000,
  // beyond int32. Testing both ends is enough because the sequence runs in one direction, also for
  // a negative step. Step 0 passes here, and the duplicates it makes are caught by checkuniqueids.
  const int64_t last = int64_t{start} + (n - 1) * int64_t{step};
  if (start > 0 && start <= largest && last > 0 && last <= largest) return true;
  msgid(63327);
  return false;
}

}  // namespace

int32_t checkuniqueids(int32_t* ids, int32_t count) {
  if (count < 1) return 0;
  // After sorting, testing the first ID for being positive covers the whole list, and equal IDs
  // are neighbours: 5, 3, 5 becomes 3, 5, 5 and fails at the third. The original order is lost, so
  // the callers here pass a scratch list.
  sortints(ids + 1, count);  // sorts a 0-based range
  bool fine = ids[1] > 0;
  for (int32_t k = 2; k <= count && fine; ++k) fine = ids[k] > ids[k - 1];
  if (fine) return 0;
  msgid(63327);
  return 1;
}

bool planrenumber(int32_t structtype, int32_t kind, int32_t start, int32_t step,
                  const char* key, int32_t csys, Renumbering& plan) {
  if (structtype != 1 && structtype != 2) return false;
  StructureContainer& s = structbytype(structtype);
  if (!s.hasrows() || s.elemcount < 1) return false;
  int32_t order = 1;
  int32_t cells[3];
  axisorderkey(key, order, cells);
  const bool nodes = kind == 1;
  const int32_t count = nodes ? s.nodecount : s.elemcount;
  if (count < 1) return false;

  // Candidates in the selection flags of the kind.
  std::vector<int32_t>& flags = nodes ? s.nodeselect : s.elemselect;
  if (flags.size() < static_cast<std::size_t>(count) + 1) flags.resize(static_cast<std::size_t>(count) + 1, 0);
  // Element flags are needed for nodes too, because the node candidates are derived from the
  // selected elements.
  if (s.elemselect.size() < static_cast<std::size_t>(s.elemcount) + 1)
    s.elemselect.resize(static_cast<std::size_t>(s.elemcount) + 1, 0);
  if (nodes) {
    bool all = true;
    for (int32_t e = 1; e <= s.elemcount && all; ++e) all = s.elemselect[e] > 0;
    // When all elements are selected, nodes that no element uses are numbered as well; the row
    // scan below would miss them. Earlier node flags are discarded in either case.
    std::fill(flags.begin(), flags.end(), all ? 1 : 0);
    flags[0] = 0;
    if (!all)
      for (int32_t e = 1; e <= s.elemcount; ++e) {
        if (s.elemselect[e] <= 0) continue;
        const int32_t* r = s.row(e);
        // Row words from 4 on are node indices whose sign is ignored: -7 marks node 7. Zero and
        // out-of-range words are skipped.
        for (int32_t w = 4; w < s.rowwidth; ++w) {
          const int32_t v = std::abs(r[w]);
          if (v >= 1 && v <= s.nodecount) flags[v] = 1;
        }
      }
  }

  // Positions, converted into the local system when one is named.
  std::vector<float> local;
  const float* points = nodes ? s.coords.data() : elementcenters(s, structtype);
  if (!points) return false;
  if (csys != 0) {
    // The conversion works in place, so it gets a copy and the structure's own coordinates stay
    // global. The extra triple is the unused slot 0.
    local.assign(points, points + 3 * (static_cast<std::size_t>(count) + 1));
    if (convertcoords(csys, 0, local.data(), count) != 1) return false;  // 63312 shown
    points = local.data();
  }
  // This has to come before numberbyposition, whose 32-bit arithmetic relies on the whole sequence
  // fitting.
  if (!idsequencefits(start, step, std::count_if(flags.begin() + 1, flags.begin() + count + 1, [](int32_t f) { return f > 0; }),
                      nodes ? INT32_MAX : kMaxElementId))
    return false;
  if (numberbyposition(points, count, flags.data(), start, step, cells, order) == 0) return false;

  // Resulting IDs must stay positive and distinct.
  std::vector<int32_t> oldids(static_cast<std::size_t>(count) + 1, 0);
  for (int32_t i = 1; i <= count; ++i) oldids[i] = nodes ? s.nodeids[i] : s.row(i)[0];
  std::vector<int32_t> result(oldids);
  // Kept and new IDs are merged to find clashes between them: with IDs 1, 2, 3 and only the first
  // renumbered to 3, the list 3, 2, 3 is refused.
  for (int32_t i = 1; i <= count; ++i)
    if (flags[i] > 0) result[i] = flags[i];
  if (checkuniqueids(result.data(), count) != 0) return false;
  plan.structtype = structtype;
  plan.kind = kind;
  plan.count = count;
  plan.oldids = std::move(oldids);
  plan.newids.assign(flags.begin(), flags.begin() + count + 1);
  return true;
}

// The new IDs are taken from the structure's selection flags, not from plan.newids; the plan
// supplies just the type, kind and count.
void applyrenumber(const Renumbering& plan) {
  const int32_t structtype = plan.structtype, count = plan.count;
  if (structtype != 1 && structtype != 2) return;
  StructureContainer& s = structbytype(structtype);
  const bool nodes = plan.kind == 1;
  const std::vector<int32_t>& flags = nodes ? s.nodeselect : s.elemselect;
  if (nodes) {
    for (int32_t i = 1; i <= count; ++i)
      if (flags[i] > 0) s.nodeids[i] = flags[i];
    sortnodesbyid(structtype);
  } else {
    for (int32_t i = 1; i <= count; ++i)
      if (flags[i] > 0) {
        s.editrow(i)[0] = flags[i];
        // The subdivision record repeats the element ID in its word 0. It is written while i still
        // addresses the element's old place, before the sort.
        if (structtype == 1 && !s.subdivrecords.empty()) s.subdivrecord(i)[0] = flags[i];
      }
    sortelemsbyid(structtype);
  }
}

void renumber(int32_t structtype, int32_t kind, int32_t start, int32_t step, const char* key,
              int32_t csys) {
  Renumbering plan;
  if (planrenumber(structtype, kind, start, step, key, csys, plan)) applyrenumber(plan);
}

int32_t renumberbyattribute(int32_t structtype, int32_t attribute, int32_t start, int32_t step) {
  if (structtype != 1 && structtype != 2) return 1;
  StructureContainer& s = structbytype(structtype);
  if (!s.hasrows() || s.elemcount < 1 || s.elemselect.empty()) return 1;
  // The row word that holds the attribute: 3 for group, 2 for mechanical type, otherwise 0, the
  // element ID.
  const int32_t word = attribute == 1 ? 3 : attribute == 2 ? 2 : 0;
  int32_t largestid = 0, largestvalue = 0;
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    largestid = std::max(largestid, s.row(i)[0]);
    largestvalue = std::max(largestvalue, s.row(i)[word]);
  }
  auto bits = [](int32_t v) {
    int32_t b = 0;
    while (v > 0) {
      ++b;
      v >>= 1;
    }
    return b;
  };
  // One bit more than the largest ID needs, so the ID part of a key never reaches the attribute
  // part. A largest ID of 1000 has 10 binary digits, so b1 is 11.
  const int32_t b1 = bits(largestid) + 1;
  const int32_t b2 = bits(largestvalue) + 1;
  if (attribute != 3 && b1 + b2 > 30) return 1;
  std::vector<IdPair> pairs;
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    if (s.elemselect[i] <= 0) continue;
    const int32_t* r = s.row(i);
    // The attribute goes in the high bits and the ID in the low bits, so one integer sort orders
    // by attribute, then by ID. With b1 = 11, group 5 and ID 12 give 5 * 2048 + 12 = 10252.
    // Negative attributes count as 0.
    const int32_t k = attribute == 3 ? r[0] : (std::max(r[word], 0) << b1) + r[0];
    pairs.push_back({k, i});
  }
  if (pairs.empty()) return 1;
  if (!idsequencefits(start, step, static_cast<int64_t>(pairs.size()), kMaxElementId)) return 1;
  sortidpairs(pairs.data(), static_cast<int32_t>(pairs.size()));
  std::vector<int32_t> newids(static_cast<std::size_t>(s.elemcount) + 1, 0);
  for (std::size_t k = 0; k < pairs.size(); ++k)
    newids[static_cast<std::size_t>(pairs[k].index)] = start + static_cast<int32_t>(k) * step;
  std::vector<int32_t> result(static_cast<std::size_t>(s.elemcount) + 1, 0);
  for (int32_t i = 1; i <= s.elemcount; ++i) result[i] = newids[i] > 0 ? newids[i] : s.row(i)[0];
  if (checkuniqueids(result.data(), s.elemcount) != 0) return 1;
  // newids is indexed by the present row order, so these calls come before the rows take their new
  // IDs and are sorted.
  if (structtype == 1) {
    if (hasrefpoints()) relinkrefpoints();
    renumbersubdivisiondata(newids.data());
  }
  for (int32_t i = 1; i <= s.elemcount; ++i)
    if (newids[i] > 0) s.editrow(i)[0] = newids[i];
  sortelemsbyid(structtype);
  return 0;
}
