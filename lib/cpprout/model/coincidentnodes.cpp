#include "cpprout/model/coincidentnodes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Open-addressing hash from integer cell coordinates to the last node filed in the cell.
class CellHash {
 public:
  explicit CellHash(int32_t expected) {
    size_t cap = 16;
    while (cap < 2 * static_cast<size_t>(expected) + 2) cap *= 2;
    keys_.resize(cap);
    heads_.assign(cap, 0);
    used_.assign(cap, 0);
  }
  // Head of the cell, 0 when the cell holds no node.
  int32_t head(int64_t i, int64_t j, int64_t k) const {
    for (size_t h = hashof(i, j, k);; h = (h + 1) & (keys_.size() - 1)) {
      if (!used_[h]) return 0;
      if (keys_[h].i == i && keys_[h].j == j && keys_[h].k == k) return heads_[h];
    }
  }
  // The head of the cell, made when missing.
  int32_t& slot(int64_t i, int64_t j, int64_t k) {
    for (size_t h = hashof(i, j, k);; h = (h + 1) & (keys_.size() - 1)) {
      if (!used_[h]) {
        used_[h] = 1;
        keys_[h] = {i, j, k};
        return heads_[h];
      }
      if (keys_[h].i == i && keys_[h].j == j && keys_[h].k == k) return heads_[h];
    }
  }

 private:
  struct Key {
    int64_t i = 0, j = 0, k = 0;
  };
  size_t hashof(int64_t i, int64_t j, int64_t k) const {
    uint64_t h = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(j) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(k) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    h ^= h >> 29;
    return static_cast<size_t>(h) & (keys_.size() - 1);
  }
  std::vector<Key> keys_;
  std::vector<int32_t> heads_;
  std::vector<char> used_;
};

}  // namespace

int32_t findcoincidentnodes(const float* coords, int32_t* partner, int32_t nodecount,
                            float tolerance, const int32_t* flags, int32_t onlyflagged) {
  if (nodecount <= 0) return 0;
  std::fill(partner, partner + nodecount + 1, 0);
  if (onlyflagged && flags) {
    bool all = true;
    for (int32_t v = 1; v <= nodecount && all; ++v) all = flags[v] >= 1;
    if (all) onlyflagged = 0;
  }
  if (!flags) onlyflagged = 0;
  auto compared = [&](int32_t v) { return !onlyflagged || flags[v] > 0; };
  float box[6] = {1e10f, -1e10f, 1e10f, -1e10f, 1e10f, -1e10f};
  int32_t n = 0;
  for (int32_t v = 1; v <= nodecount; ++v) {
    if (!compared(v)) continue;
    ++n;
    const float* p = coords + 3 * static_cast<size_t>(v);
    for (int a = 0; a < 3; ++a) {
      box[2 * a] = std::min(box[2 * a], p[a]);
      box[2 * a + 1] = std::max(box[2 * a + 1], p[a]);
    }
  }
  if (n == 0) return 0;
  // Kept nodes are filed in a hash of cubic cells at least two tolerances wide, so that a
  // node is compared only with the kept nodes of the cells around it. Kept nodes lie more
  // than a tolerance apart, so a cell holds a bounded number of them however the nodes
  // are spread (far outliers or distant clusters included), and the search is linear.
  const double extent = std::max({double(box[1]) - box[0], double(box[3]) - box[2],
                                  double(box[5]) - box[4]});
  // Cells two tolerances wide: the reach of a node spans at most two cells per axis.
  double cell = std::max(2.0 * double(tolerance), extent * 1e-12);
  if (!(cell <= extent)) cell = extent;  // a tolerance beyond the box: one cell
  if (!(cell > 0)) cell = 1;
  CellHash hash(n);
  std::vector<int32_t> chain(static_cast<size_t>(nodecount) + 1, 0);
  const double reach = tolerance > 0 ? double(tolerance) * (1 + 1e-6) : 0.0;
  // Cell coordinate along axis a, clamped to the cells of the box.
  auto index = [&](double v, int a) {
    double top = std::floor((double(box[2 * a + 1]) - box[2 * a]) / cell);
    if (!(top >= 0)) top = 0;
    const double f = std::floor((v - box[2 * a]) / cell);
    if (!(f > 0)) return int64_t{0};
    return static_cast<int64_t>(std::min({f, top, 4.0e18}));
  };
  const float t2 = tolerance * tolerance;
  int32_t found = 0;
  for (int32_t p = 1; p <= nodecount; ++p) {
    if (!compared(p)) continue;
    const float* pp = coords + 3 * static_cast<size_t>(p);
    int64_t lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
      lo[a] = index(pp[a] - reach, a);
      hi[a] = index(pp[a] + reach, a);
    }
    int32_t best = 0;
    float bestd = 0;
    if (tolerance >= 0) {
      for (int64_t i = lo[0]; i <= hi[0]; ++i)
        for (int64_t j = lo[1]; j <= hi[1]; ++j)
          for (int64_t k = lo[2]; k <= hi[2]; ++k)
            for (int32_t q = hash.head(i, j, k); q != 0; q = chain[q]) {
              const float* qq = coords + 3 * static_cast<size_t>(q);
              const float dx = qq[0] - pp[0], dy = qq[1] - pp[1], dz = qq[2] - pp[2];
              const float d = dx * dx + dy * dy + dz * dz;
              // The nearest kept node; of equally near ones the earliest.
              if (d <= t2 && (best == 0 || d < bestd || (d == bestd && q < best))) {
                best = q;
                bestd = d;
              }
            }
    }
    if (best > 0) {
      partner[p] = best;
      partner[best] = -p;
      ++found;
    } else {
      int32_t& h = hash.slot(index(pp[0], 0), index(pp[1], 1), index(pp[2], 2));
      chain[p] = h;
      h = p;
    }
  }
  return found;
}
