#include "cpprout/editing/mirror.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "cpprout/editing/compressnodes.h"
#include "cpprout/editing/editcommon.h"
#include "cpprout/editing/nodeids.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/services.h"

namespace {

struct MirrorOrder {
  int32_t type;
  int32_t count;
  int32_t order[20];  // new slot i takes old slot order[i] (1-based slots)
};

// The mirror image of each type: reversing the turn of the base face reverses the
// orientation that the mirror reversed already.
constexpr MirrorOrder kMirrorOrders[] = {
    {1, 0, {}},
    {20, 0, {}},
    {22, 0, {}},
    {23, 0, {}},
    {25, 0, {}},
    {30, 3, {1, 3, 2}},
    {32, 6, {1, 3, 2, 6, 5, 4}},
    {33, 9, {1, 3, 2, 9, 8, 7, 6, 5, 4}},
    {37, 10, {1, 3, 2, 9, 8, 7, 6, 5, 4, 10}},
    {40, 4, {1, 4, 3, 2}},
    {42, 8, {1, 4, 3, 2, 8, 7, 6, 5}},
    {43, 12, {1, 4, 3, 2, 12, 11, 10, 9, 8, 7, 6, 5}},
    {60, 6, {1, 3, 2, 4, 6, 5}},
    {62, 15, {1, 3, 2, 4, 6, 5, 9, 8, 7, 10, 12, 11, 15, 14, 13}},
    {70, 4, {1, 3, 2, 4}},
    {72, 10, {1, 3, 2, 4, 7, 6, 5, 8, 10, 9}},
    {80, 8, {1, 4, 3, 2, 5, 8, 7, 6}},
    {82, 20, {1, 4, 3, 2, 5, 8, 7, 6, 12, 11, 10, 9, 13, 16, 15, 14, 20, 19, 18, 17}},
    {1, 1, {1}},
};

constexpr size_t kMostReportedTypes = 20;

int32_t groupof(const MirrorOptions& o, int32_t sourcegroup) {
  if (o.groupmode == 1) return sourcegroup + o.groupvalue;
  if (o.groupmode == 2) return o.groupvalue;
  return sourcegroup;
}

}  // namespace

bool mirrornodeorder(int32_t* row) {
  for (const MirrorOrder& m : kMirrorOrders) {
    if (m.type != row[1]) continue;
    int32_t old[20];
    std::copy(row + 4, row + 4 + m.count, old);
    for (int32_t i = 0; i < m.count; ++i) row[4 + i] = old[m.order[i] - 1];
    return true;
  }
  return false;
}

MirrorResult mirrorstruct(const MirrorOptions& o) {
  MirrorResult result;
  StructureContainer& s = structbytype(o.type);
  if (!s.hasrows() || s.elemcount <= 0 || s.nodecount <= 0) return result;
  const int32_t n = s.nodecount, elems = s.elemcount;
  const int32_t* selected = elementflags(s);
  const int32_t images = static_cast<int32_t>(std::count_if(selected + 1, selected + elems + 1, [](int32_t f) { return f > 0; }));
  const int32_t firstid = firstnewelementid(s, images);
  if (firstid == 0) {
    result.refusal = 65223;
    result.refusalarg = images;
    return result;
  }

  // The mirror points, worked out before anything changes.
  std::vector<float> image(s.coords.begin(), s.coords.begin() + 3 * (static_cast<std::ptrdiff_t>(n) + 1));
  if (o.plane == 4) {
    for (const int32_t node : o.nodes)
      if (node < 1 || node > n) {
        result.refusal = 63426;
        result.refusalarg = node;
        return result;
      }
    float points[12] = {};
    for (int32_t k = 0; k < 3; ++k) std::copy(s.coord(o.nodes[k]), s.coord(o.nodes[k]) + 3, points + 3 * (k + 1));
    int32_t status = 0;
    sysfrom3points(points, -99, 1, status);
    if (status != 0 || convertcoords(-99, 0, image.data(), n) == 0) {
      result.refusal = 63322;
      return result;
    }
    for (int32_t j = 1; j <= n; ++j) image[3 * static_cast<size_t>(j) + 2] = -image[3 * static_cast<size_t>(j) + 2];
    convertcoords(-99, 1, image.data(), n);
  } else {
    const int32_t axis = std::clamp(o.plane, 1, 3) - 1;
    const float twice = 2.0f * o.value[axis];
    for (int32_t j = 1; j <= n; ++j) {
      float& c = image[3 * static_cast<size_t>(j) + axis];
      c = twice - c;
    }
  }

  const int32_t moreelems = std::max(2 * elems + 10 - s.elemcapacity, 0);
  const int32_t morenodes = std::max(2 * n + 10 - s.nodecapacity, 0);
  if (moreelems > 0 || morenodes > 0) reservestruct(o.type, moreelems, morenodes, s.rowwidth);
  const int32_t* flags = elementflags(s);

  // The IDs before the run, for the load tables; the mirror nodes carry none meanwhile, so
  // that the compression below knows them from the nodes that were there.
  const std::vector<int32_t> oldids = copynodeids(s);
  for (int32_t j = 1; j <= n; ++j) {
    std::copy(image.begin() + 3 * j, image.begin() + 3 * j + 3, s.editcoord(n + j));
    s.nodeids[n + j] = 0;
  }
  s.nodecount = 2 * n;

  float tolerance = 0.0f;
  if (n >= 2)
    for (int c = 0; c < 3; ++c) tolerance = std::max(tolerance, std::fabs(s.coord(2)[c] - s.coord(1)[c]) / 1000.0f);

  int32_t id = firstid;
  int32_t e = elems;
  for (int32_t i = 1; i <= elems; ++i) {
    if (flags[i] <= 0) continue;
    const int32_t* src = s.row(i);
    if (src[1] == 1 && o.plane <= 3) {
      const int32_t node = std::abs(src[4]);
      if (node >= 1 && node <= n && std::fabs(s.coord(node)[o.plane - 1] - o.value[o.plane - 1]) < tolerance) continue;
    }
    int32_t* r = s.editrow(e + 1);
    std::copy(src, src + s.rowwidth, r);
    if (!mirrornodeorder(r)) {
      const int32_t code = src[1];
      if (result.leftouttypes.size() < kMostReportedTypes &&
          std::find(result.leftouttypes.begin(), result.leftouttypes.end(), code) == result.leftouttypes.end())
        result.leftouttypes.push_back(code);
      continue;
    }
    ++e;
    r[0] = id++;
    r[3] = groupof(o, src[3]);
    for (int32_t w = 4; w < s.rowwidth; ++w) r[w] = r[w] > 0 ? r[w] + n : r[w] < 0 ? r[w] - n : 0;
    s.elemlayer[e] = s.elemlayer[i];
    s.elemcolor[e] = s.elemcolor[i];
    s.elemselect[e] = 0;
  }
  s.elemcount = e;
  result.added = e - elems;

  compressnodes(o.type, 0.0f, kCompressMirror, nullptr, 0);
  // The nodes that were there keep their order in front of the mirror nodes.
  std::unordered_map<int32_t, int32_t> oldposition;
  for (int32_t j = n; j >= 1; --j)
    if (oldids[j] >= 1) oldposition[oldids[j]] = j;
  std::vector<int32_t> from(static_cast<size_t>(s.nodecount) + 1, 0);
  for (int32_t k = 1; k <= s.nodecount; ++k) {
    if (s.nodeids[k] == 0) continue;
    result.keptnodes = k;
    const auto it = oldposition.find(s.nodeids[k]);
    if (it != oldposition.end()) from[k] = it->second;
  }
  resetnodeids(s, oldids, n, from.data());
  return result;
}
