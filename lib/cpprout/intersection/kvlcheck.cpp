/*
 * Finds quadrilaterals that are twisted or have bad corners in the current FE structure and splits
 * them into triangles. Both checks follow one path: kvlstructureready may refuse, a flag per
 * element is filled in, and splitflagged does the splitting and stores the IDs in the check's
 * element set. Flags and elements are indexed from 1.
 */
#include "cpprout/intersection/kvlcheck.h"

#include <cmath>
#include <vector>

#include "cpprout/editing/typeconversion.h"
#include "cpprout/framework/messages.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/elementchecks.h"

namespace {

// The common refusals: the FE structure current, triangles and quadrilaterals only.
bool kvlstructureready() {
  if (currentstructtype != kFeStruct || currentstruct != &festruct) {
    msgid(63754);
    return false;
  }
  const StructureContainer& s = festruct;
  for (int32_t i = 1; i <= s.elemcount && s.hasrows(); ++i)
    if (s.row(i)[1] != 30 && s.row(i)[1] != 40) {
      msgid(63756);
      return false;
    }
  return true;
}

// Splits the flagged quadrilaterals and keeps the flagged IDs, then the new ones, as set.
int32_t splitflagged(const std::vector<int32_t>& flags, int32_t set) {
  StructureContainer& s = festruct;
  const int32_t before = s.elemcount;
  int32_t count = 0;
  for (int32_t i = 1; i <= before; ++i) count += flags[i] > 0 ? 1 : 0;
  msgidf(63755, count, set);
  if (count == 0) return 0;
  // The flagged IDs are gathered before the split changes the structure; elements past the old
  // count are the new ones.
  std::vector<int32_t> ids;
  for (int32_t i = 1; i <= before; ++i)
    if (flags[i] > 0) ids.push_back(s.row(i)[0]);
  splitselectedquads(s, flags.data(), 1);
  for (int32_t i = before + 1; i <= s.elemcount; ++i) ids.push_back(s.row(i)[0]);
  std::vector<int32_t>& target = s.elemsets[set - 1];
  // Flagged and new elements together are at most elemcount, so the IDs fit and at least one 0
  // follows them.
  target.assign(static_cast<size_t>(s.elemcount) + 1, 0);
  std::copy(ids.begin(), ids.end(), target.begin());
  return count;
}

void sub(const float* a, const float* b, float* out) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}

// A corner of the quadrilateral near 0 or 180 degrees, or reflex against the normal of
// its first three corners.
bool badcorners(const StructureContainer& s, const int32_t* row) {
  const float* c[4];
  for (int k = 0; k < 4; ++k) c[k] = s.coord(row[4 + k]);
  // r is the normal of the first three corners. If corner 1 is itself the reflex one, r points the
  // other way and the remaining corners disagree with it, so the face is still caught.
  float u[3], v[3], r[3];
  sub(c[1], c[0], u);
  sub(c[2], c[0], v);
  vectorcross(u, v, r, 0);
  for (int k = 0; k < 4; ++k) {
    const float* p = c[k];
    const float* prev = c[(k + 3) % 4];
    const float* next = c[(k + 1) % 4];
    float a[3], b[3], n[3];
    sub(next, p, a);
    sub(prev, p, b);
    const float cross = vectorcross(a, b, n, 0);
    const float lengths = vectorlength(a) * vectorlength(b);
    // The quotient is the sine of the corner angle; a side of length zero is caught before the
    // division.
    if (lengths <= 0.0f || cross / lengths < 0.173f) return true;
    // The sine cannot show a reflex corner: 225 degrees gives the same 0.707 as 135. The direction
    // of the corner's normal does.
    if (vectordot(n, r) < 0.0f) return true;
  }
  return false;
}

}  // namespace

int32_t kvl_check(float minangle) {
  if (!kvlstructureready()) return -1;
  StructureContainer& s = festruct;
  const int32_t n = s.elemcount;
  if (static_cast<int32_t>(s.elemselect.size()) < n + 1) s.elemselect.resize(static_cast<size_t>(n) + 1, 0);
  // The selection is overwritten and stays so after the check, even if nothing is flagged.
  for (int32_t i = 1; i <= n; ++i) s.elemselect[i] = 1;
  std::vector<int32_t> flags(static_cast<size_t>(s.elemcapacity) + 1, 0);
  float largest = 0.0f;
  checktorsion(elementarrays(s), flags.data(), minangle, nullptr, largest);
  return splitflagged(flags, kKvlCheckSet);
}

int32_t kvl_anglecheck() {
  if (!kvlstructureready()) return -1;
  const StructureContainer& s = festruct;
  std::vector<int32_t> flags(static_cast<size_t>(s.elemcapacity) + 1, 0);
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    const int32_t* row = s.row(i);
    bool nodes = row[1] == 40;
    // Corner numbers are tested against the node table before badcorners reads coordinates through
    // them; triangles and faces with a missing node stay unflagged.
    for (int k = 0; k < 4 && nodes; ++k) nodes = row[4 + k] >= 1 && row[4 + k] <= s.nodecount;
    if (nodes && badcorners(s, row)) flags[i] = 1;
  }
  return splitflagged(flags, kKvlAngleCheckSet);
}
