/*
 * Moves the flagged nodes onto a surface by overwriting one coordinate in a scratch copy. The copy
 * is converted to the local system, the targets are computed there, and after the conversion back
 * the changed nodes are written to the structure. Every refusal returns before that write.
 */
#include "cpprout/editing/shiftnodes.h"

#include <algorithm>
#include <cmath>

#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {

ShiftResult refused(int32_t id, int32_t arg = 0) {
  ShiftResult r;
  r.refusal = id;
  r.refusalarg = arg;
  return r;
}

// The system kind a surface needs (0: any).
int32_t neededsystem(int32_t kind) {
  switch (kind) {
    case 4:
    case 7:
      return 2;
    case 5:
      return 3;
    case 6:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

ShiftResult shiftnodestosurface(const ShiftNodes& a) {
  if (a.kind > 3 && a.coordsys < 1) return refused(63315);
  if (a.kind > 7 || a.kind < 1) return refused(63307);
  StructureContainer& s = structbytype(a.type);
  const int32_t n = s.nodecount;
  if (a.coordsys != 0) {
    const int32_t slot = coorsysslot(a.coordsys);
    if (slot < 0) return refused(63312, a.coordsys);
    const int32_t needed = neededsystem(a.kind);
    if (needed != 0 && coorsystab.sys[slot].kind != needed) return refused(63317);
  }
  std::vector<float> work(s.coords.begin(), s.coords.begin() + 3 * (static_cast<std::ptrdiff_t>(n) + 1));
  if (a.coordsys != 0 && convertcoords(a.coordsys, 0, work.data(), n) == 0) return refused(63312, a.coordsys);
  const auto at = [&work](int32_t node, int32_t c) { return work[3 * static_cast<size_t>(node) + c]; };
  // Kinds 1 to 3 change the coordinate at index 0 to 2, so kind 3 changes index 2; the radius of
  // kinds 4 to 7 is at index 0.
  const int32_t moved = a.kind <= 3 ? a.kind - 1 : 0;

  float r1 = 0, r2 = 0, z1 = 0, z2 = 0;
  double u = a.maxdistance > 0 ? a.maxdistance / 1000.0 : 0.0;
  if (a.kind == 7) {
    for (const int32_t node : a.cone)
      if (node < 1 || node > n) return refused(63298);
    r1 = at(a.cone[0], 0);
    z1 = at(a.cone[0], 2);
    r2 = at(a.cone[1], 0);
    z2 = at(a.cone[1], 2);
    const float scale = std::max({1.0f, std::fabs(z1), std::fabs(z2), std::fabs(r1), std::fabs(r2)});
    // The cone formula divides by z2 - z1, so nearly equal heights are refused relative to the
    // largest coordinate: with z values near 1000, a gap up to about 0.001 counts as none.
    if (std::fabs(z2 - z1) <= 1e-6f * scale) return refused(63298);
    u = std::max(r1, r2) / 10000.0;
  }
  if (u == 0 && n >= 2)
    u = (std::fabs(at(2, 0) - at(1, 0)) + std::fabs(at(2, 1) - at(1, 1)) + std::fabs(at(2, 2) - at(1, 2))) / 1000.0;

  ShiftResult result;
  result.marks.assign(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> took;
  // The flag array can be shorter than the node list; nodes past its end count as unselected.
  const int32_t flagged = std::min<int32_t>(n, static_cast<int32_t>(s.nodeselect.size()) - 1);
  for (int32_t j = 1; j <= flagged; ++j) {
    if (s.nodeselect[j] < 1) continue;
    float& c = work[3 * static_cast<size_t>(j) + moved];
    // With r1 = 10 at z1 = 0 and r2 = 20 at z2 = 100, a node at z = 50 gets 15; beyond the two
    // nodes the line is extrapolated.
    const float target = a.kind == 7 ? r1 + (at(j, 2) - z1) * (r2 - r1) / (z2 - z1) : a.value;
    const float m = std::fabs(target - c);
    if (a.maxdistance > 0 && m > a.maxdistance) continue;
    c = target;
    took.push_back(j);
    result.biggest = std::max(result.biggest, m);
    if (m >= u) result.marks[j] = 1;
  }
  if (a.coordsys != 0) convertcoords(a.coordsys, 1, work.data(), n);
  for (const int32_t j : took) std::copy(work.begin() + 3 * j, work.begin() + 3 * j + 3, s.editcoord(j));
  result.moved = static_cast<int32_t>(took.size());
  return result;
}
