/*
 * Sorts boxes into a uniform grid and returns those sharing cells with a query box. build chooses
 * the cell size, then lists the items of each cell back to back in one array, with start marking
 * where each cell begins. query walks the cells of its box and uses stamps to report an item once.
 * It writes those stamps, so queries on one grid must not run at the same time.
 */
#include "cpprout/intersection/boxgrid.h"

#include <algorithm>
#include <cmath>

namespace {
// Cells per axis at most, and the cells an item may occupy before it is kept aside as one
// that every query returns.
constexpr int32_t kMaxDim = 64;
constexpr int64_t kMaxItemCells = 512;
}  // namespace

// Positions outside the grid are clamped to the edge cells, for items and queries alike, so boxes
// that overlap out there still meet.
void BoxGrid::cellrange(const float* box, int32_t* lo, int32_t* hi) const {
  for (int a = 0; a < 3; ++a) {
    for (int e = 0; e < 2; ++e) {
      double t = (box[2 * a + e] - origin[a]) / cell;
      if (!(t >= 0)) t = 0;  // also a coordinate that is not a number
      if (t > dims[a] - 1) t = dims[a] - 1;
      (e == 0 ? lo : hi)[a] = static_cast<int32_t>(t);
    }
    if (hi[a] < lo[a]) hi[a] = lo[a];
  }
}

void BoxGrid::build(const std::vector<float>& boxes, int32_t n) {
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  double extent = 0;
  int32_t finite = 0;
  for (int32_t i = 0; i < n; ++i) {
    const float* b = boxes.data() + 6 * static_cast<size_t>(i);
    bool ok = true;
    // Boxes with a non-finite coordinate do not shape the grid, but they are still entered through
    // cellrange below.
    for (int k = 0; k < 6; ++k) ok = ok && std::isfinite(b[k]);
    if (!ok) continue;
    ++finite;
    double e = 0;
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], double(b[2 * a]));
      hi[a] = std::max(hi[a], double(b[2 * a + 1]));
      e = std::max(e, double(b[2 * a + 1]) - b[2 * a]);
    }
    extent += e;
  }
  double range = 0;
  for (int a = 0; a < 3; ++a) {
    if (finite == 0) lo[a] = hi[a] = 0;
    origin[a] = lo[a];
    range = std::max(range, hi[a] - lo[a]);
  }
  // The cell is the mean longest edge, but at least 1/64 of the range: range 100 and mean 0.5 give
  // 1.5625. The tiny minimum avoids dividing by zero when all boxes are one point.
  cell = std::max({finite > 0 ? extent / finite : 0.0, range / kMaxDim, 1e-12});
  for (int a = 0; a < 3; ++a)
    dims[a] = std::clamp(static_cast<int32_t>((hi[a] - lo[a]) / cell) + 1, 1, kMaxDim);
  const size_t cells = static_cast<size_t>(dims[0]) * dims[1] * dims[2];
  start.assign(cells + 1, 0);
  big.clear();
  std::vector<char> isbig(static_cast<size_t>(n), 0);
  int32_t clo[3], chi[3];
  auto each = [&](int32_t i, auto&& f) {
    cellrange(boxes.data() + 6 * static_cast<size_t>(i), clo, chi);
    for (int32_t z = clo[2]; z <= chi[2]; ++z)
      for (int32_t y = clo[1]; y <= chi[1]; ++y)
        for (int32_t x = clo[0]; x <= chi[0]; ++x) f((static_cast<size_t>(z) * dims[1] + y) * dims[0] + x);
  };
  for (int32_t i = 0; i < n; ++i) {
    cellrange(boxes.data() + 6 * static_cast<size_t>(i), clo, chi);
    const int64_t span = int64_t(chi[0] - clo[0] + 1) * (chi[1] - clo[1] + 1) * (chi[2] - clo[2] + 1);
    // A box over 8 x 8 x 8 cells, 512, is still entered; 9 x 8 x 8 is set aside.
    if (span > kMaxItemCells) {
      isbig[i] = 1;
      big.push_back(i);
      continue;
    }
    // Counting one place further on lets the running sum give the beginnings: counts 2, 0, 3
    // become 0, 2, 2, 5.
    each(i, [&](size_t c) { ++start[c + 1]; });
  }
  for (size_t c = 1; c <= cells; ++c) start[c] += start[c - 1];
  items.assign(static_cast<size_t>(start[cells]), 0);
  // Holds the next free place of each cell, so start itself stays unchanged.
  std::vector<int32_t> fill(start.begin(), start.end() - 1);
  for (int32_t i = 0; i < n; ++i)
    if (!isbig[i]) each(i, [&](size_t c) { items[fill[c]++] = i; });
  stamp.assign(static_cast<size_t>(n), -1);
  visit = 0;
}

void BoxGrid::query(const float* box, std::vector<int32_t>& out) {
  out.clear();
  if (stamp.empty()) return;
  // A new number per query makes all old stamps invalid without resetting them.
  ++visit;
  int32_t lo[3], hi[3];
  cellrange(box, lo, hi);
  for (int32_t z = lo[2]; z <= hi[2]; ++z)
    for (int32_t y = lo[1]; y <= hi[1]; ++y)
      for (int32_t x = lo[0]; x <= hi[0]; ++x) {
        const size_t c = (static_cast<size_t>(z) * dims[1] + y) * dims[0] + x;
        for (int32_t k = start[c]; k < start[c + 1]; ++k) {
          const int32_t i = items[k];
          if (stamp[i] == visit) continue;
          stamp[i] = visit;
          out.push_back(i);
        }
      }
  // Items set aside are in no cell, so adding them creates no duplicates; the sort then restores
  // ascending order.
  out.insert(out.end(), big.begin(), big.end());
  std::sort(out.begin(), out.end());
}
