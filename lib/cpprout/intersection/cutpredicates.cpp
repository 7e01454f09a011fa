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

namespace {

uint32_t buckethash(int32_t cx, int32_t cy, int32_t cd, int32_t bits) {
  const uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cy) * 0x85EBCA77u ^
                     static_cast<uint32_t>(cd) * 0xC2B2AE3Du;
  return (h ^ (h >> 15)) & ((1u << bits) - 1);
}

}  // namespace

void CutPointPool::indexpoint(int32_t k) {
  const GroupPoint& q = points[static_cast<size_t>(k)];
  const uint32_t h = buckethash(q.x >> 3, q.y >> 3, q.depth >> 4, bucketbits);
  if (nextinbucket.size() <= static_cast<size_t>(k)) nextinbucket.resize(std::max<size_t>(2 * nextinbucket.size(), static_cast<size_t>(k) + 1024));
  nextinbucket[static_cast<size_t>(k)] = bucketstamp[h] == stamp ? buckethead[h] : 0;
  bucketstamp[h] = stamp;
  buckethead[h] = k;
}

int32_t CutPointPool::findoraddpoint(int32_t x, int32_t y, int32_t depth) {
  const int32_t first = std::max(outlinestart, 1);
  if (indexedstart != outlinestart || indexed > count) {
    if (buckethead.empty()) {
      buckethead.assign(size_t{1} << bucketbits, 0);
      bucketstamp.assign(size_t{1} << bucketbits, 0);
    }
    if (++stamp == 0) {  // the stamps wrapped: old buckets could look current
      std::fill(bucketstamp.begin(), bucketstamp.end(), 0u);
      stamp = 1;
    }
    indexedstart = outlinestart;
    indexed = first - 1;
  }
  if (count - first + 1 > (int32_t{1} << bucketbits) && bucketbits < 24) {
    while (count - first + 1 > (int32_t{1} << bucketbits) && bucketbits < 24) ++bucketbits;
    buckethead.assign(size_t{1} << bucketbits, 0);
    bucketstamp.assign(size_t{1} << bucketbits, 0);
    stamp = 1;
    indexed = first - 1;
  }
  while (indexed < count) indexpoint(++indexed);
  // A point within 4, 4 and 6 units lies in one of at most 2 x 2 x 2 buckets; the first such
  // point in number order is the answer, as a scan from the mark would find it.
  int32_t best = 0;
  const int32_t cx0 = (x - 4) >> 3, cx1 = (x + 4) >> 3, cy0 = (y - 4) >> 3, cy1 = (y + 4) >> 3;
  const int32_t cd0 = (depth - 6) >> 4, cd1 = (depth + 6) >> 4;
  uint32_t seen[8];
  int32_t nseen = 0;
  for (int32_t cx = cx0; cx <= cx1; ++cx)
    for (int32_t cy = cy0; cy <= cy1; ++cy)
      for (int32_t cd = cd0; cd <= cd1; ++cd) {
        const uint32_t h = buckethash(cx, cy, cd, bucketbits);
        if (bucketstamp[h] != stamp || std::find(seen, seen + nseen, h) != seen + nseen) continue;
        seen[nseen++] = h;
        for (int32_t k = buckethead[h]; k != 0; k = nextinbucket[static_cast<size_t>(k)]) {
          const GroupPoint& q = points[static_cast<size_t>(k)];
          if ((best == 0 || k < best) && std::llabs(int64_t(x) - q.x) <= 4 &&
              std::llabs(int64_t(y) - q.y) <= 4 && std::llabs(int64_t(depth) - q.depth) <= 6)
            best = k;
        }
      }
  return best != 0 ? best : addpoint(x, y, depth);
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
