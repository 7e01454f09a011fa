#include "cpprout/model/appendstruct.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cpprout/model/elemtypes.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/nodegrid.h"
#include "cpprout/model/state.h"

std::vector<int32_t*> rowpointers(StructureContainer& s) {
  std::vector<int32_t*> rows(static_cast<size_t>(std::max(s.elemcount, 0)) + 1, nullptr);
  for (int32_t i = 1; i <= s.elemcount; ++i) rows[i] = s.editrow(i);
  return rows;
}

namespace {

// Shortest edge s and longest edge L (city-block) and the extent E of rows 1..count, as
// the measuring mode of scanedgelengths gives them; false when no edge was measured.
bool measure(const int32_t* const* rows, int32_t width, int32_t count, const float* coords,
             int32_t nodecount, float& s, float& l, float& e) {
  EdgeLengthScan scan{.rows = rows, .rowwidth = width, .count = count, .coords = coords,
                      .nodecount = nodecount};
  scanedgelengths(scan);
  s = scan.minlen;
  l = scan.maxlen;
  e = scan.extent;
  return s < 1e30f;
}

// The appended rows take the IDs above the largest of the target; where they would pass
// kMaxElementId, the smallest IDs that no element of the target holds, in order.
void renumberappended(const StructureContainer& s, int32_t* const* rows, int32_t count, int32_t largest) {
  if (int64_t{std::max(largest, 0)} + count <= kMaxElementId) {
    for (int32_t i = 1; i <= count; ++i) rows[i][0] = std::max(largest, 0) + i;
    return;
  }
  std::vector<int32_t> held;
  for (int32_t e = 1; e <= s.elemcount; ++e) held.push_back(s.row(e)[0]);
  std::sort(held.begin(), held.end());
  int32_t id = 0;
  size_t next = 0;
  for (int32_t i = 1; i <= count; ++i) {
    ++id;
    for (; next < held.size() && held[next] <= id; ++next)
      if (held[next] == id) ++id;
    rows[i][0] = id;
  }
}

}  // namespace

bool renumberclashingids(const StructureContainer& target, int32_t* const* rows, int32_t count) {
  if (count < 1) return false;
  int32_t smallest, largest;
  getelemidrange(target, smallest, largest);
  int32_t m = rows[1][0];
  for (int32_t i = 2; i <= count; ++i) m = std::min(m, rows[i][0]);
  if (m > largest) return false;
  renumberappended(target, rows, count, largest);
  return true;
}

float mergetolerance(const StructureContainer& target, const int32_t* const* rows,
                     int32_t inwidth, int32_t count, const float* coords, int32_t nodecount,
                     float given) {
  float t = given;
  if (t <= 0 && target.nodecount > 0 && target.hasrows()) {
    std::vector<const int32_t*> trows(static_cast<size_t>(target.elemcount) + 1, nullptr);
    bool higher = false;
    for (int32_t i = 1; i <= target.elemcount; ++i) {
      trows[i] = target.row(i);
      const int32_t code = trows[i][1];
      if (code > 10 && code % 10 != 0) higher = true;
    }
    float s, l, e;
    if (measure(trows.data(), target.rowwidth, target.elemcount, target.coords.data(),
                target.nodecount, s, l, e)) {
      t = s / 5;
      t = std::min(t, l / 1000);
      t = std::max(t, l / 10000);
    } else {
      t = 0;
    }
    if (higher) t /= 5;
  }
  float s, l, e;
  float tin = 0;
  // When no incoming edge can be measured only coincident nodes merge.
  if (measure(rows, inwidth, count, coords, nodecount, s, l, e) && e > 0) tin = s / 3;
  for (int32_t i = 1; i <= count; ++i)
    if (rows[i][1] % 10 > 1) {
      tin /= 5;
      break;
    }
  if (t > 0) tin = std::min(tin, t);
  return tin;
}

void appendstructure(AppendStructure& append) {
  const int32_t type = append.type, inwidth = append.inwidth, merge = append.merge;
  const int32_t renumber = append.renumber, keepnodeids = append.keepnodeids;
  int32_t count = append.count, nodecount = append.nodecount;
  int32_t* const* rows = append.rows;
  const float* coords = append.coords;
  const int32_t *layers = append.layers, *colours = append.colours, *nodeids = append.nodeids;
  float& tolerance = append.tolerance;
  if (count <= 0 && nodecount <= 0) return;
  count = std::max(count, 0);
  nodecount = std::max(nodecount, 0);
  StructureContainer& s = structbytype(type);

  // An ID of 0 or below names no element: such rows are renumbered with the flag or without.
  bool nonpositive = false;
  for (int32_t i = 1; i <= count && !nonpositive; ++i) nonpositive = rows[i][0] <= 0;
  if (renumber || nonpositive) renumberclashingids(s, rows, count);

  int32_t w = 8;
  for (int32_t i = 1; i <= count; ++i) w = std::max(w, elemtypenodes(rows[i][1]) + 4);
  w = std::min(w, inwidth);

  if (!s.hasrows()) {
    createstruct(count + 100, w, nodecount + 100, type);
  } else {
    int32_t moreelems = s.elemcount + count + 10 - s.elemcapacity;
    moreelems = moreelems < 0 ? 0 : moreelems + 100;
    int32_t morenodes = s.nodecount + nodecount + 10 - s.nodecapacity;
    morenodes = morenodes < 0 ? 0 : morenodes + 100;
    reservestruct(type, moreelems, morenodes, std::max(w, s.rowwidth));
  }
  const int32_t b = std::min(inwidth, s.rowwidth);

  float tol = 0;
  if (merge) {
    tol = mergetolerance(s, rows, inwidth, count, coords, nodecount, tolerance);
    const float t = tolerance;
    if (tol < t) tolerance = tol;
  }

  std::vector<int32_t> map(static_cast<size_t>(nodecount) + 1, 0);
  AppendNodesRecord r;
  r.nodecount = s.nodecount;
  r.newcoords = coords;
  r.map = map.data();
  r.newcount = nodecount;
  r.tolerance = tol;
  r.merge = merge ? 1 : 0;
  r.nodeids = s.nodeids.data();
  r.newids = nodeids;
  r.idflag = (keepnodeids && nodeids) ? 1 : 0;
  int32_t newnodecount = s.nodecount;
  if (nodecount > 0) {
    r.coords = s.coords.edit().data();  // right before appendnodes writes them
    newnodecount = appendnodes(r);
  }
  if (append.nodemap) std::copy(map.begin(), map.end(), append.nodemap);

  int32_t e = s.elemcount;
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t* in = rows[i];
    const int32_t k = elemtypenodes(in[1]);
    if (k == 0) continue;
    ++e;
    int32_t* out = s.editrow(e);
    std::copy(in, in + b, out);
    std::fill(out + b, out + s.rowwidth, 0);
    const int32_t last = std::min(k + 4, b);
    for (int32_t q = 4; q < last; ++q) {
      const int32_t ref = out[q];
      if (ref == 0) continue;
      const int32_t node = std::abs(ref);
      // A reference outside the incoming node list cannot be translated: leave the slot
      // empty rather than point at an arbitrary node.
      const int32_t mapped = node <= nodecount ? map[node] : 0;
      out[q] = ref < 0 ? -mapped : mapped;
    }
    s.elemlayer[e] = layers ? layers[i] : 0;
    s.elemcolor[e] = colours ? colours[i] : 0;
    s.elemselect[e] = 0;
  }
  s.elemcount = e;
  s.nodecount = newnodecount;
  if (!(keepnodeids && nodeids))
    for (int32_t n = 1; n <= s.nodecount; ++n) s.nodeids[n] = n;
  modelhooks.structurechanged(StructureEvent::contentchanged, type);
}

int32_t appendelementrows(int32_t type, const int32_t* const* rows, int32_t inwidth,
                          int32_t count, const int32_t* layers, const int32_t* colours) {
  StructureContainer& s = structbytype(type);
  if (!s.hasrows()) {
    const int32_t cap = count >= 290 ? count + 100 : 300;
    int32_t w = 12;
    for (int32_t j = 1; j <= count; ++j) w = std::max(w, elemrowlength(rows[j], inwidth));
    createstruct(cap, w, std::max(count * w, 500), type);
  }
  s.elemwork.clear();
  for (int32_t j = 1; j <= count; ++j) {
    const int32_t* in = rows[j];
    const int32_t k = elemtypenodes(in[1]);
    if (k == 0) continue;
    if (s.rowwidth < k + 4 || s.elemcount >= s.elemcapacity) {
      const int32_t more = std::max(count - j + s.elemcount + 100 - s.elemcapacity, 0);
      reservestruct(type, more, 0, std::max(s.rowwidth, k + 4));
    }
    const int32_t e = ++s.elemcount;
    int32_t* out = s.editrow(e);
    std::fill(out, out + s.rowwidth, 0);
    std::copy(in, in + std::min(k + 4, inwidth), out);
    s.elemlayer[e] = layers ? layers[j] : 0;
    s.elemcolor[e] = colours ? colours[j] : 0;
  }
  for (int32_t i = 1; i <= s.elemcount; ++i) s.elemselect[i] = 1;
  return s.elemcount;
}
