#include "cpprout/intersection/cutpredicates.h"

#include <algorithm>
#include <cstdlib>

namespace {

int64_t l1(int64_t dx, int64_t dy) { return std::llabs(dx) + std::llabs(dy); }

void sidecore(const GroupPoint* pts, int32_t a, int32_t b, int32_t c, bool rebasing,
              int32_t& s, int32_t& p) {
  s = 0;
  p = 0;
  if (a == b || b == c || a == c) return;
  const GroupPoint &A = pts[a], &B = pts[b], &C = pts[c];
  int64_t d1x = int64_t(B.x) - A.x, d1y = int64_t(B.y) - A.y;
  int64_t d2x = int64_t(C.x) - A.x, d2y = int64_t(C.y) - A.y;
  int64_t L1 = l1(d1x, d1y), L2 = l1(d2x, d2y);
  bool rebased = false;
  if (rebasing && (L1 < 20 || L2 < 20)) {
    const int64_t d3x = int64_t(C.x) - B.x, d3y = int64_t(C.y) - B.y;
    const int64_t L3 = l1(d3x, d3y);
    if (L3 < L2) {
      // Based on b: (c - b) x (a - b) has the sign of (b - a) x (c - a).
      d2x = int64_t(A.x) - B.x;
      d2y = int64_t(A.y) - B.y;
      L2 = L1;
      d1x = d3x;
      d1y = d3y;
      L1 = L3;
      rebased = true;
    }
  }
  const int64_t m = std::max(L1, L2);
  const int64_t cr = d1x * d2y - d1y * d2x;
  if (std::llabs(cr) > 2 * m) {
    s = cr > 0 ? 1 : -1;
    return;
  }
  const int64_t d = d1x * d2x + d1y * d2y;
  if (d < 0)
    p = -1;
  else if (!rebased)
    p = L2 > L1 ? 1 : 0;
  else
    p = L2 < L1 ? 1 : 0;
}

}  // namespace

void sidetest(const GroupPoint* pts, int32_t a, int32_t b, int32_t c, int32_t& s, int32_t& p) {
  sidecore(pts, a, b, c, true, s, p);
}

void sidetestplain(const GroupPoint* pts, int32_t a, int32_t b, int32_t c, int32_t& s,
                   int32_t& p) {
  sidecore(pts, a, b, c, false, s, p);
}

int32_t alongtest(const GroupPoint* pts, int32_t a, int32_t b, int32_t c) {
  const GroupPoint &A = pts[a], &B = pts[b], &C = pts[c];
  const int64_t bx = int64_t(B.x) - A.x, by = int64_t(B.y) - A.y;
  const int64_t cx = int64_t(C.x) - A.x, cy = int64_t(C.y) - A.y;
  if (bx * cx + by * cy < 1) return -1;
  if (c == b) return 2;
  const int64_t nab = l1(bx, by), nac = l1(cx, cy);
  if (nab + 3 < nac) return 1;
  if (nac < nab - 3) return 3;
  return 2;
}

int32_t CutPointPool::findoraddpoint(int32_t x, int32_t y, int32_t depth) {
  for (int32_t k = std::max(outlinestart, 1); k <= count; ++k) {
    const GroupPoint& q = points[k];
    if (std::llabs(int64_t(x) - q.x) <= 4 && std::llabs(int64_t(y) - q.y) <= 4 &&
        std::llabs(int64_t(depth) - q.depth) <= 6)
      return k;
  }
  return addpoint(x, y, depth);
}

int32_t CutPointPool::addpoint(int32_t x, int32_t y, int32_t depth) {
  ++count;
  if (points.size() <= static_cast<size_t>(count)) points.resize(std::max<size_t>(2 * points.size(), 1024));
  points[count] = GroupPoint{x, y, depth};
  return count;
}

void CutPointPool::growpenetrationlist() {
  pencapacity = pencapacity == 0 ? 500 : pencapacity + 200;
  penpoints.resize(static_cast<size_t>(pencapacity) + 1, 0);
}

void CutPointPool::addpenpoint(int32_t k) {
  if (pencount > pencapacity - 2) growpenetrationlist();
  penpoints[++pencount] = k;
}

void CutPointPool::clearpenetrationlist() {
  penpoints.clear();
  pencount = pencapacity = 0;
}
