#include "cpprout/subdivision/patternrules.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/preview.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <cstdlib>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/model/state.h"
#include "cpprout/subdivision/edgecounts.h"

void allocsubdivrecords() {
  StructureContainer& s = macrostruct;
  if (s.subdivrecords.empty()) {
    const size_t cap = static_cast<size_t>(std::max(s.elemcapacity, 0)) + 1;
    s.subdivrecords.assign(cap * kSubdivRecordWords, 0);
    s.elemwork.assign(cap, 0);
    s.nodeselect.assign(static_cast<size_t>(std::max(s.nodecapacity, 0)) + 1, 0);
  }
  fillsubdivdefaults();
}

namespace {

// Plain code of a family that accepts it (0: none).
bool plaincode(int32_t family, int32_t p) {
  switch (family) {
    case 2: return p == 20;
    case 3: return p == 30;
    case 4: return p == 40;
    case 7: return p == 70;
    case 6: return p == 30 || p == 60;
    case 8: return p == 40 || p == 80;
    default: return false;
  }
}

bool accepted(int32_t type, int32_t& p) {
  if (p == 0) {
    const int32_t f = type < 100 ? type / 10 : 0;
    p = f == 2 ? 20 : (f == 3 || f == 6) ? 134 : (f == 4 || f == 8) ? 40 : 0;
  }
  if (type == 400) return p == 150;
  if (type < 100 && p < 100 && (p == type || plaincode(type / 10, p))) return true;
  if (type == 105 && p >= 150) {
    if (p % 100 / 10 == 6) p -= 10;
    const int32_t s = p % 100, h = p / 100;
    return s == 50 || ((s == 51 || s == 52) && h >= 1 && h <= 6);
  }
  if (type == 105 && p == 40) return true;
  int32_t t = type;
  if (t < 105 && t % 10 != 0) t = t / 10 * 10;
  static const int32_t rowa[] = {134, 135, 136, 142, 150};
  static const int32_t rowb[] = {101, 102, 104, 105, 121, 122, 123, 124, 125, 126, 142, 150};
  const int32_t f = t / 10;
  const int32_t* first;
  const int32_t* last;
  if (t < 100 && (f == 3 || f == 6)) {
    first = std::begin(rowa);
    last = std::end(rowa);
  } else if (t < 100 && (f == 4 || f == 8)) {
    first = std::begin(rowb);
    last = std::end(rowb);
  } else {
    return false;
  }
  const int32_t h = p / 100;
  if ((t < 40 && h > 3) || h > 4) return false;
  const int32_t key = p <= 100 ? p : (p % 100 <= 50 ? p % 100 + 100 : p);
  return std::find(first, last, key) != last;
}

float reciprocal(float g) { return 1.0f / g; }

// A count derived from others, held within int32: counts from a journal line may be as large
// as int32 holds, and a sum beyond it is refused later by the limit of intermediate nodes.
int32_t derived(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

int32_t checkpatterncode(int32_t elemid, int32_t type, int32_t target) {
  int32_t p = target;
  if (accepted(type, p)) return 0;
  msgidf(63419, p, type, elemid);
  return 1;
}

int32_t patterncounts(int32_t p, int32_t* n, float* g) {
  if (p == 150) return 0;
  float g1 = g[0], g2 = g[1];
  if (g1 < 0 || std::fabs(g1 - 1.0f) < 0.001f) g1 = 0;
  if (g2 < 0 || std::fabs(g2 - 1.0f) < 0.001f) g2 = 0;
  g[0] = g[1] = g[2] = g[3] = 0;
  auto on24 = [&] {
    if (g1 != 0) {
      g[1] = g1;
      g[3] = reciprocal(g1);
    }
  };
  bool refused = false;
  if (p < 100) {
    if (p == 30 || p == 60) {
      n[1] = n[2] = n[0];
    } else {
      n[2] = n[0];
      n[3] = n[1];
      if (g1 > 0) {
        g[0] = g1;
        g[2] = reciprocal(g1);
      }
      if (g2 > 0) {
        g[1] = g2;
        g[3] = reciprocal(g2);
      }
    }
    return 0;
  }
  switch (p % 100) {
    case 1:
    case 2:
      n[2] = derived(int64_t{n[0]} + n[1] + 1);
      n[3] = n[1];
      on24();
      break;
    case 4:
    case 5:
      n[3] = n[1];
      on24();
      refused = std::llabs(int64_t{n[2]} - n[0]) > int64_t{n[1]} + 1;
      break;
    case 21: {
      // Large exponents give counts far beyond any edge's limit: kept finite here, refused
      // later by the limit of intermediate nodes.
      const double f = std::pow(3.0, static_cast<double>(std::clamp<int64_t>(int64_t{n[1]} + 1, 0, 12)));
      const double v = (n[0] + 1.0) * std::trunc(f) - 1.0;
      n[2] = static_cast<int32_t>(std::min(v, 1.0e6));
      n[3] = n[1];
      on24();
      break;
    }
    case 22:
      n[1] = 0;
      n[2] = 0;
      n[3] = n[0];
      if (g1 != 0) {
        g[0] = g1;
        g[3] = reciprocal(g1);
      }
      break;
    case 23: {
      n[3] = n[1];
      on24();
      refused = true;
      for (int32_t k = 1; k <= int64_t{n[1]} + 1 && k <= 20; ++k)
        if (n[2] == (int64_t{1} << k) * (int64_t{n[0]} + 1) - 1) refused = false;
      break;
    }
    case 24:
      n[2] = n[0];
      n[3] = n[1];
      break;
    case 25:
    case 26:
      n[2] = derived(2 * int64_t{n[0]} + 1);
      n[3] = derived(2 * int64_t{n[1]} + 1);
      break;
    case 34:
      refused = n[0] % 2 == 0;
      n[1] = n[2] = n[0];
      break;
    case 35:
      refused = n[0] < 1 || n[1] < 3;
      n[2] = n[1];
      break;
    case 36:
      refused = n[0] < 3 || n[0] % 2 == 0;
      n[1] = n[2] = derived((int64_t{n[0]} - 1) / 2);
      break;
    default:
      break;
  }
  if (refused) {
    msgid(63529);
    return 1;
  }
  return 0;
}

int32_t polygonpatterncounts(const int32_t* src, int32_t rowwidth, int32_t p, const int32_t* in,
                             int32_t* c) {
  if (rowwidth < 6) return 1;
  std::vector<int32_t> row(src, src + rowwidth);  // the row itself is only read
  const int32_t first = row[4];
  int32_t j = 1;
  bool closed = false;
  for (int32_t w = 5; w <= std::min(43, rowwidth - 1); ++w) {
    int32_t& e = row[static_cast<size_t>(w)];
    if (e == 0) e = first;
    if (e == first) {
      closed = true;
      break;
    }
    if (e >= 0) ++j;
  }
  const int32_t h = p / 100;
  if (!closed || (j != 5 && j != 6) || h < 1 || h > j) return 1;
  std::copy(in, in + 10, c);
  // One edge is the sum of others (held within int32, see derived).
  const auto sum = [c](std::initializer_list<int32_t> edges, int32_t extra) {
    int64_t v = extra;
    for (int32_t e : edges) v += c[e];
    return derived(v);
  };
  if (j == 5) {
    switch (h) {
      case 1: c[3] = c[1]; c[2] = sum({0, 4}, 1); break;
      case 2: c[4] = c[2]; c[3] = sum({0, 1}, 1); break;
      case 3: c[3] = c[0]; c[4] = sum({1, 2}, 1); break;
      case 4: c[4] = c[1]; c[0] = sum({2, 3}, 1); break;
      default: c[2] = c[0]; c[1] = sum({3, 4}, 1); break;
    }
  } else {
    switch (h) {
      case 1: c[4] = c[2]; c[3] = sum({0, 1, 5}, 2); break;
      case 2: c[5] = c[3]; c[4] = sum({0, 1, 2}, 2); break;
      case 3: c[4] = c[0]; c[5] = sum({1, 2, 3}, 2); break;
      case 4: c[5] = c[1]; c[0] = sum({2, 3, 4}, 2); break;
      case 5: c[2] = c[0]; c[1] = sum({3, 4, 5}, 2); break;
      default: c[3] = c[1]; c[2] = sum({0, 4, 5}, 2); break;
    }
  }
  return 0;
}

int32_t writepatternrecords(StructureContainer& s, const int32_t* counts, const float* ratios,
                            int32_t p) {
  if (s.subdivrecords.empty()) return 0;
  if (p > 150 && p % 100 / 10 == 6) p -= 10;
  // Every record is settled first: counts that do not fit the pattern, or more intermediate
  // nodes than an edge takes, refuse the whole operation before any record changes.
  struct Settled {
    int32_t element;
    int32_t n[kPackedEdgeCounts];
    float g[5];
  };
  std::vector<Settled> settled;
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    if (s.elemselect.empty() || s.elemselect[static_cast<size_t>(i)] <= 0) continue;
    const int32_t* row = s.row(i);
    const int32_t id = row[0], type = row[1];
    if (type == 400 && p != 150) continue;
    if (checkpatterncode(id, type, p) != 0) continue;
    Settled e{i, {}, {}};
    int32_t* n = e.n;
    float* g = e.g;
    std::copy(counts, counts + kPackedEdgeCounts, n);
    std::copy(ratios, ratios + 5, g);
    if (type < 100 && patterncounts(p, n, g) != 0) return -1;
    if (p % 100 == 52) {
      int32_t out[10];
      if (polygonpatterncounts(row, s.rowwidth, p, counts, out) != 0) {
        msgidf(63419, p, type, id);
        continue;
      }
      std::copy(out, out + 10, n);
    }
    const int32_t used = type < 100 ? 4 : type == 400 ? kPackedEdgeCounts : 10;
    const int32_t limit = type == 400 ? kPackedCountLimit : kMaxEdgeCount;
    if (*std::max_element(n, n + used) > limit) {
      refusetoomanynodes(limit);
      return -1;
    }
    settled.push_back(e);
  }
  int32_t written = 0;
  for (const Settled& e : settled) {
    const int32_t i = e.element;
    const int32_t* row = s.row(i);
    const int32_t id = row[0], type = row[1];
    const int32_t* n = e.n;
    const float* g = e.g;
    int32_t* rec = s.subdivrecord(i);
    std::fill(rec, rec + 11, 0);
    rec[kRecId] = id;
    rec[kRecPattern] = p * 100;
    if (type <= 100) {
      for (int32_t k = 0; k < 4; ++k) {
        rec[kRecN1 + k] = n[k];
        rec[kRecRatio1 + k] = static_cast<int32_t>(g[k] * 1000.0f);
      }
    } else if (type == 400) {
      int32_t packed[kPackedEdgeCounts + 1] = {};
      for (int32_t k = 0; k < kPackedEdgeCounts; ++k) packed[k + 1] = std::max(n[k], 0);
      packedgecounts(rec, packed);
    } else {
      for (int32_t k = 0; k < 10; ++k) rec[kRecN1 + k] = n[k];
    }
    ++written;
  }
  return written;
}

int32_t applypattern(const int32_t* counts, const float* ratios, int32_t target) {
  allocsubdivrecords();
  StructureContainer& s = macrostruct;
  const int32_t written = writepatternrecords(s, counts, ratios, target);
  if (written < 0) return written;
  int32_t selected = 0;
  for (int32_t i = 1; i <= s.elemcount; ++i)
    if (!s.elemselect.empty() && s.elemselect[static_cast<size_t>(i)] > 0) ++selected;
  if (selected < 30) midnodes(0, 1, 1);
  return written;
}
