#include "cpprout/selection/renumber.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/leafroutines.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/selectionservices.h"

namespace {

constexpr int32_t kCells = 1024;

struct KeyRow {
  const char* key;
  int32_t order;
  int32_t single;  // axis with one cell, -1 none
};
constexpr KeyRow kKeys[12] = {{"xyz", 1, -1}, {"xzy", 2, -1}, {"yxz", 3, -1}, {"yzx", 4, -1},
                              {"zxy", 5, -1}, {"zyx", 6, -1}, {"xy", 1, 2},   {"xz", 2, 1},
                              {"yx", 3, 2},   {"yz", 4, 0},   {"zx", 5, 1},   {"zy", 6, 0}};

// The node entries of a row (absolute values of the non-zero words from 4 on).
template <class F>
void eachnode(const StructureContainer& s, int32_t e, F f) {
  const int32_t* row = s.row(e);
  for (int32_t w = 4; w < s.rowwidth; ++w) {
    const int32_t n = std::abs(row[w]);
    if (n >= 1 && n <= s.nodecount) f(n);
  }
}

// Element centres (mean of the node entries), 1-based.
std::vector<float> centres(const StructureContainer& s) {
  std::vector<float> c(3 * (static_cast<size_t>(s.elemcount) + 1), 0.0f);
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    double sum[3] = {};
    int32_t m = 0;
    eachnode(s, e, [&](int32_t n) {
      for (int32_t k = 0; k < 3; ++k) sum[k] += s.coord(n)[k];
      ++m;
    });
    for (int32_t k = 0; k < 3 && m > 0; ++k) c[3 * e + k] = static_cast<float>(sum[k] / m);
  }
  return c;
}

// Resulting IDs (new where given, else old) checked for uniqueness: 0 fine, 1 refused.
int32_t checkresult(const std::vector<int32_t>& old, const int32_t* newids, int32_t count) {
  std::vector<int32_t> ids(static_cast<size_t>(count) + 1, 0);
  for (int32_t i = 1; i <= count; ++i) ids[i] = newids[i] > 0 ? newids[i] : old[i];
  return checkuniqueids(ids.data(), count);
}

}  // namespace

void axisorderkey(const char* key, int32_t& order, int32_t cells[3]) {
  const KeyRow* found = &kKeys[0];
  for (const KeyRow& k : kKeys)
    if (key != nullptr && std::strcmp(key, k.key) == 0) found = &k;
  order = found->order;
  for (int32_t a = 0; a < 3; ++a) cells[a] = a == found->single ? 1 : kCells;
}

int32_t numberbyposition(const float* points, int32_t count, int32_t* newids, int32_t start,
                         int32_t step, const int32_t cells[3], int32_t order) {
  std::vector<int32_t> index;
  for (int32_t i = 1; i <= count; ++i)
    if (newids[i] > 0) index.push_back(i);
  const int32_t n = static_cast<int32_t>(index.size());
  if (n == 0) return 0;
  std::vector<float> p(3 * (static_cast<size_t>(n) + 1), 0.0f);
  float box[6] = {1e20f, -1e20f, 1e20f, -1e20f, 1e20f, -1e20f};
  for (int32_t k = 1; k <= n; ++k)
    for (int32_t a = 0; a < 3; ++a) {
      const float v = points[3 * index[k - 1] + a];
      p[3 * k + a] = v;
      box[2 * a] = std::min(box[2 * a], v);
      box[2 * a + 1] = std::max(box[2 * a + 1], v);
    }
  float largest = 0;
  for (int32_t a = 0; a < 3; ++a) largest = std::max(largest, box[2 * a + 1] - box[2 * a]);
  const float t = largest / 10000;
  int32_t c[3] = {cells[0], cells[1], cells[2]};
  for (int32_t a = 0; a < 3; ++a) {
    if (box[2 * a + 1] - box[2 * a] < t) c[a] = 1;
    box[2 * a] -= t;
    box[2 * a + 1] += t;
  }
  // A box of one point: widen it so that the point lies inside.
  for (int32_t a = 0; a < 3; ++a)
    if (box[2 * a + 1] <= box[2 * a]) {
      box[2 * a] -= 1;
      box[2 * a + 1] += 1;
    }
  std::vector<int32_t> sorted(static_cast<size_t>(n) + 1, 0), keys(3 * static_cast<size_t>(n) + 1, 0);
  int32_t inside = 0;
  sortnodesbyaxis(p.data(), n, box, inside, c[0], c[1], c[2], sorted.data(), keys.data(), order);
  for (int32_t k = 1; k <= n; ++k) newids[index[sorted[k] - 1]] = start + (k - 1) * step;
  return n;
}

int32_t checkuniqueids(int32_t* ids, int32_t count) {
  sortints(ids + 1, count);
  bool ok = count < 1 || ids[1] > 0;
  for (int32_t i = 2; i <= count && ok; ++i) ok = ids[i] > ids[i - 1];
  if (ok) return 0;
  msgid(63327);
  return 1;
}

void renumber(int32_t structtype, int32_t kind, int32_t start, int32_t step, const char* key,
              int32_t csys, int32_t /*external*/) {
  StructureContainer& s = selectioncontainer(structtype);
  const int32_t type = structtype == 2 ? 2 : 1;
  s.saved = 0;
  if (!s.hasrows() || s.elemcount <= 0) return;
  int32_t order = 1, cells[3];
  axisorderkey(key, order, cells);
  int32_t* elemflags = elementflags(s);
  const bool nodes = kind == 1;
  int32_t* flags = nodes ? nodeflags(s) : elemflags;
  const int32_t count = nodes ? s.nodecount : s.elemcount;
  if (nodes) {
    bool all = true;
    for (int32_t e = 1; e <= s.elemcount && all; ++e) all = elemflags[e] > 0;
    for (int32_t i = 1; i <= s.nodecount; ++i) flags[i] = all ? 1 : 0;
    if (!all)
      for (int32_t e = 1; e <= s.elemcount; ++e)
        if (elemflags[e] > 0) eachnode(s, e, [flags](int32_t n) { flags[n] = 1; });
  }
  std::vector<int32_t> candidates(flags, flags + count + 1);
  std::vector<float> points = nodes ? std::vector<float>(s.coords.begin(), s.coords.begin() + 3 * (count + 1))
                                    : centres(s);
  if (csys != 0 && !convertcoords(csys, 0, points.data(), count)) return;
  std::vector<int32_t> newids(candidates);
  for (int32_t i = 1; i <= count; ++i) newids[i] = newids[i] > 0 ? 1 : 0;
  if (numberbyposition(points.data(), count, newids.data(), start, step, cells, order) == 0) return;
  std::vector<int32_t> old(static_cast<size_t>(count) + 1, 0);
  for (int32_t i = 1; i <= count; ++i) old[i] = nodes ? s.nodeids[i] : s.row(i)[0];
  if (checkresult(old, newids.data(), count) != 0) return;
  for (int32_t i = 1; i <= count; ++i) {
    if (newids[i] <= 0) continue;
    if (nodes) {
      s.nodeids[i] = newids[i];
    } else {
      s.row(i)[0] = newids[i];
      if (type == 1 && s.subdivrecords.size() >= (static_cast<size_t>(i) + 1) * kSubdivRecordWords)
        s.subdivrecord(i)[0] = newids[i];
    }
  }
  if (nodes) {
    sortnodesbyid(type);
  } else {
    plotparams.centrecount = -1;
    sortelemsbyid(type);
  }
}

int32_t renumberbyattribute(int32_t structtype, int32_t attribute, int32_t start, int32_t step) {
  StructureContainer& s = selectioncontainer(structtype);
  const int32_t type = structtype == 2 ? 2 : 1;
  if (!s.hasrows() || s.elemcount <= 0) return 1;
  const int32_t word = attribute == 1 ? 3 : attribute == 2 ? 2 : 0;
  const int32_t* flags = elementflags(s);
  // Order: attribute, then ID (64-bit keys, so that no attribute range is refused).
  std::vector<std::pair<int64_t, int32_t>> keys;
  for (int32_t e = 1; e <= s.elemcount; ++e)
    if (flags[e] > 0)
      keys.push_back({(static_cast<int64_t>(s.row(e)[word]) << 32) + static_cast<int64_t>(s.row(e)[0]) +
                          (static_cast<int64_t>(1) << 31),
                      e});
  if (keys.empty()) return 1;
  std::sort(keys.begin(), keys.end());
  std::vector<int32_t> newids(static_cast<size_t>(s.elemcount) + 1, 0), old(newids.size(), 0);
  for (size_t k = 0; k < keys.size(); ++k) newids[keys[k].second] = start + static_cast<int32_t>(k) * step;
  for (int32_t e = 1; e <= s.elemcount; ++e) old[e] = s.row(e)[0];
  if (checkresult(old, newids.data(), s.elemcount) != 0) return 1;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (newids[e] <= 0) continue;
    s.row(e)[0] = newids[e];
    if (type == 1 && s.subdivrecords.size() >= (static_cast<size_t>(e) + 1) * kSubdivRecordWords)
      s.subdivrecord(e)[0] = newids[e];
  }
  s.saved = 0;
  plotparams.centrecount = -1;
  sortelemsbyid(type);
  return 0;
}
