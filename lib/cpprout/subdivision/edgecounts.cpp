#include "cpprout/subdivision/edgecounts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <limits>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/edgetable.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/state.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/model/localedges.h"
#include "cpprout/subdivision/state.h"

namespace {

int32_t mod(int32_t a, int32_t m) { return ((a % m) + m) % m; }

int32_t reciprocal(int32_t ratio) {
  if (ratio == 0) return 1000;
  return static_cast<int32_t>(1000.0f / (static_cast<float>(ratio) / 1000.0f));
}

int32_t targetof(const int32_t* record) { return record[kRecPattern] / 100; }
int32_t startedgeof(int32_t target) { return target > 100 ? target / 100 : 1; }

// A row of the given type whose corner positions 1..n are the given nodes.
std::vector<int32_t> facerow(int32_t type, const int32_t* nodes, int32_t n) {
  std::vector<int32_t> r(static_cast<size_t>(4 + std::max(n, 8)), 0);
  r[1] = type;
  for (int32_t k = 0; k < n; ++k) r[static_cast<size_t>(4 + k)] = nodes[k];
  return r;
}

void quaddivisions(const int32_t* row, const int32_t* rec, std::vector<EdgeDivision>& out) {
  int32_t c[4], r[4];
  for (int k = 0; k < 4; ++k) {
    c[k] = rec[kRecN1 + k];
    r[k] = rec[kRecRatio1 + k] == 0 ? 1000 : rec[kRecRatio1 + k];
  }
  const int32_t target = targetof(rec);
  if (r[0] != 1000 || r[1] != 1000 || r[2] != 1000 || r[3] != 1000) {
    const int32_t s = target % 100;
    if (target == 40 || target == 80) {
      r[2] = reciprocal(r[0]);
      r[3] = reciprocal(r[1]);
    } else if (target > 100 && ((s >= 1 && s <= 5) || s == 21 || s == 23)) {
      r[0] = r[2] = 1000;
      r[3] = reciprocal(r[1]);
    } else if (target > 100 && s == 22) {
      r[1] = r[2] = 1000;
      r[3] = reciprocal(r[0]);
    } else {
      r[0] = r[1] = r[2] = r[3] = 1000;
    }
  }
  const int32_t h = startedgeof(target);
  for (int32_t i = 0; i < 4; ++i) {
    int32_t ends[3] = {0, 0, 0};
    localedgenodes(row, i, ends);
    const int32_t k = mod(i - (h - 1), 4);
    out.push_back({ends[0], ends[1], c[k], r[k]});
  }
}

void tridivisions(const int32_t* row, const int32_t* rec, std::vector<EdgeDivision>& out) {
  const int32_t target = targetof(rec);
  const int32_t h = startedgeof(target);
  for (int32_t i = 0; i < 3; ++i) {
    int32_t ends[3] = {0, 0, 0};
    localedgenodes(row, i, ends);
    const int32_t k = mod(i - (h - 1), 3);
    const int32_t ratio = target == 150 ? 1000 : rec[kRecRatio1 + k];
    out.push_back({ends[0], ends[1], rec[kRecN1 + k], ratio});
  }
}

int32_t polygondivisions(const int32_t* row, int32_t rowwidth, const int32_t* rec,
                         std::vector<EdgeDivision>& out) {
  int32_t counts[kPackedEdgeCounts + 1] = {};
  if (row[1] == 400) {
    unpackedgecounts(rec, counts);
  } else {
    for (int32_t k = 0; k < 10; ++k) counts[k + 1] = rec[kRecN1 + k];
  }
  const int32_t first = row[4];
  const int32_t last = std::min(rowwidth - 1, 44);
  int32_t prev = first;
  int32_t w = 5;
  for (; w <= last; ++w) {
    int32_t e = row[w];
    if (e < 0) continue;
    if (e == 0) e = first;
    const int32_t k = static_cast<int32_t>(out.size()) + 1;
    out.push_back({prev, e, k <= kPackedEdgeCounts ? counts[k] : 0, 1000});
    prev = e;
    if (e == first) break;
  }
  if (w + 1 <= last && row[w + 1] > 0)
    out.push_back({first, row[w + 1], rec[kRecLayers], rec[kRecLayerRatio]});
  return static_cast<int32_t>(out.size());
}

}  // namespace

int32_t elementedgedivisions(const int32_t* row, int32_t rowwidth, const int32_t* record,
                             std::vector<EdgeDivision>& out) {
  out.clear();
  const int32_t type = row[1];
  if (type <= 0) return -1;
  if (type > 100) return rowwidth > 5 ? polygondivisions(row, rowwidth, record, out) : 0;
  const ElementTypeRecord* tr = elemtyperecord(type);
  if (!tr || tr->nodeslots + 4 > rowwidth) return 0;
  switch (type / 10 * 10) {
    case 40:
      quaddivisions(row, record, out);
      return 4;
    case 30:
      tridivisions(row, record, out);
      return 3;
    case 20:
      out.push_back({row[4], row[5], record[kRecN1], record[kRecRatio1]});
      return 1;
    case 80: {
      quaddivisions(facerow(40, row + 4, 4).data(), record, out);
      quaddivisions(facerow(40, row + 8, 4).data(), record, out);
      const int32_t r = record[kRecLayerRatio] == 0 ? 1000 : record[kRecLayerRatio];
      for (int32_t k = 0; k < 4; ++k) out.push_back({row[4 + k], row[8 + k], record[kRecLayers], r});
      return 12;
    }
    case 60: {
      tridivisions(facerow(30, row + 4, 3).data(), record, out);
      tridivisions(facerow(30, row + 7, 3).data(), record, out);
      for (int32_t k = 0; k < 3; ++k)
        out.push_back({row[4 + k], row[7 + k], record[kRecLayers], record[kRecLayerRatio]});
      return 9;
    }
    default:
      return 0;
  }
}

bool sameedge(const StructureContainer& s, int32_t e1, int32_t e2, int32_t a, int32_t b) {
  const int32_t* r1 = s.row(e1);
  const int32_t* r2 = s.row(e2);
  const int32_t t1 = r1[1], t2 = r2[1];
  if (t1 == 0 && t2 == 0) return true;
  if (t1 > 100 || t2 > 100) return true;
  if (t1 == 0 || t2 == 0) return false;
  auto find = [&](const int32_t* row, int32_t type, std::vector<int32_t>& nodes) {
    EdgeTable table{};
    const int32_t n = elementedges(row, 4, elemrowlength(row, s.rowwidth), table, type, 1);
    for (int32_t k = 0; k < n && k < kEdgeRows; ++k) {
      const int32_t c = table[k][0];
      if (c < 2 || c >= kEdgeCols) continue;
      const int32_t p = table[k][1], q = table[k][c];
      if ((p == a && q == b) || (p == b && q == a)) {
        nodes.assign(table[k] + 1, table[k] + 1 + c);
        return true;
      }
    }
    return false;
  };
  std::vector<int32_t> n1, n2;
  if (!find(r1, t1, n1) || !find(r2, t2, n2)) return false;
  if (n1.size() != n2.size()) return false;
  if (n1.size() <= 2) return true;
  return n1[1] == n2[1] || n1[1] == n2[n2.size() - 2];
}

bool sameedgeshape(const StructureContainer& s, int32_t e1, int32_t e2, int32_t a, int32_t b) {
  const int32_t* r1 = s.row(e1);
  const int32_t* r2 = s.row(e2);
  if (r1[1] <= 0 || r2[1] <= 0 || r1[1] > 100 || r2[1] > 100) return true;
  if (r1[1] % 10 == 0 && r2[1] % 10 == 0) return true;  // straight edges on both sides
  using P = std::array<double, 3>;
  auto point = [&s](int32_t v) {
    const float* c = s.coord(std::abs(v));
    return P{c[0], c[1], c[2]};
  };
  // The edge's points from a to b.
  auto path = [&](const int32_t* row, std::vector<P>& out) {
    EdgeTable table{};
    const int32_t n = elementedges(row, 4, elemrowlength(row, s.rowwidth), table, row[1], 1);
    for (int32_t k = 0; k < n && k < kEdgeRows; ++k) {
      const int32_t c = table[k][0];
      if (c < 2 || c >= kEdgeCols) continue;
      const int32_t p = table[k][1], q = table[k][c];
      if (!((p == a && q == b) || (p == b && q == a))) continue;
      for (int32_t i = 1; i <= c; ++i) out.push_back(point(table[k][p == a ? i : c + 1 - i]));
      return true;
    }
    return false;
  };
  std::vector<P> p1, p2;
  if (!path(r1, p1) || !path(r2, p2)) return true;
  auto distance = [](const P& x, const P& y) {
    return std::sqrt((x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]) + (x[2] - y[2]) * (x[2] - y[2]));
  };
  // Distance of x from the polyline.
  auto away = [&distance](const P& x, const std::vector<P>& line) {
    double best = std::numeric_limits<double>::max();
    for (size_t k = 0; k + 1 < line.size(); ++k) {
      const P& u = line[k];
      const P& w = line[k + 1];
      const P d{w[0] - u[0], w[1] - u[1], w[2] - u[2]};
      const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
      double t = dd > 0 ? ((x[0] - u[0]) * d[0] + (x[1] - u[1]) * d[1] + (x[2] - u[2]) * d[2]) / dd : 0;
      t = std::clamp(t, 0.0, 1.0);
      best = std::min(best, distance(x, P{u[0] + t * d[0], u[1] + t * d[1], u[2] + t * d[2]}));
    }
    return best;
  };
  const double tolerance = 0.01 * distance(p1.front(), p1.back());
  for (size_t k = 1; k + 1 < p1.size(); ++k)
    if (away(p1[k], p2) > tolerance) return false;
  for (size_t k = 1; k + 1 < p2.size(); ++k)
    if (away(p2[k], p1) > tolerance) return false;
  return true;
}

int32_t reconcileedgecounts(StructureContainer& s, std::vector<std::pair<int32_t, int32_t>>& mismatches,
                            int32_t capacity, std::vector<int32_t>& affected, int32_t mode) {
  mismatches.clear();
  affected.clear();
  const SharedEdgeTable& t = edgetab;
  if (t.count == 0 || s.subdivrecords.empty()) return 0;
  std::vector<int32_t> newcount(static_cast<size_t>(t.count) + 1, -1);
  std::vector<char> isaffected(static_cast<size_t>(s.elemcount) + 1, 0);
  std::vector<EdgeSide> sides;
  std::vector<EdgeDivision> divs;
  for (int32_t i = 1; i < t.count; ++i) {
    if (static_cast<int32_t>(mismatches.size()) >= capacity - 1) break;
    const EdgeRecord rec = t.records[static_cast<size_t>(i)];
    if (rec.a == 0) continue;
    findedgeelements(rec.a, rec.b, sides);
    int32_t first = 0, ref = 0;
    bool mismatch = false;
    for (const EdgeSide& side : sides) {
      const int32_t e = side.first;
      if (e < 1 || e > s.elemcount) continue;
      elementedgedivisions(s.row(e), s.rowwidth, s.subdivrecord(e), divs);
      const EdgeDivision* d = nullptr;
      for (const EdgeDivision& x : divs)
        if ((x.a == rec.a && x.b == rec.b) || (x.a == rec.b && x.b == rec.a)) {
          d = &x;
          break;
        }
      if (!d) continue;
      const int32_t c = std::max(d->count, 0);
      if (first == 0) {
        first = e;
        ref = c;
        newcount[static_cast<size_t>(i)] = c;
        continue;
      }
      // Reporting, an edge whose sides run apart (an arc against a straight edge) is a
      // mismatch like a count that differs: the meshes would overlap or leave a gap.
      if (mode == 0 && !sameedgeshape(s, first, e, rec.a, rec.b)) {
        mismatch = true;
        continue;
      }
      if (c == ref || !sameedge(s, first, e, rec.a, rec.b)) continue;
      mismatch = true;
      if ((mode == 1 && c < ref) || (mode == 2 && c > ref)) newcount[static_cast<size_t>(i)] = c;
    }
    if (!mismatch) continue;
    mismatches.emplace_back(rec.a, rec.b);
    for (const EdgeSide& side : sides) {
      const int32_t e = side.first;
      if (e < 1 || e > s.elemcount || isaffected[static_cast<size_t>(e)]) continue;
      isaffected[static_cast<size_t>(e)] = 1;
      affected.push_back(e);
    }
  }
  if (mode == 1 || mode == 2) {
    for (const int32_t e : affected) {
      const int32_t* row = s.row(e);
      int32_t* record = s.subdivrecord(e);
      const int32_t n = elementedgedivisions(row, s.rowwidth, record, divs);
      int32_t counts[kPackedEdgeCounts] = {};
      for (int32_t k = 0; k < n && k < kPackedEdgeCounts; ++k) {
        const EdgeDivision& d = divs[static_cast<size_t>(k)];
        const int32_t r = findedge(d.a, d.b);
        const int32_t c = r > 0 ? newcount[static_cast<size_t>(r)] : -1;
        counts[k] = c >= 0 ? c : std::max(d.count, 0);
      }
      storeedgecounts(row, s.coords.data(), record, counts, record[kRecLayers], record[kRecLayerRatio], 1);
    }
  }
  return static_cast<int32_t>(mismatches.size());
}

int32_t checkedgecounts(std::vector<std::pair<int32_t, int32_t>>& mismatches, int32_t capacity,
                        std::vector<int32_t>& affected, int32_t mode) {
  StructureContainer& s = macrostruct;
  mismatches.clear();
  affected.clear();
  if (!s.hasrows()) return 0;
  buildedgetable(s.rowblock.data(), s.rowwidth, s.elemcount, s.nodecount, 1, s.elemselect.data(), 0);
  const int32_t n = reconcileedgecounts(s, mismatches, capacity, affected, mode);
  freeedgetable();
  return n;
}

int32_t storeedgecounts(const int32_t* row, const float* coords, int32_t* record,
                        const int32_t* counts, int32_t layers, int32_t ratio, int32_t choose) {
  const int32_t t = row[1];
  const int32_t used = t == 400 ? kPackedEdgeCounts : t > 100 ? 10 : t / 10 == 2 ? 1
                       : (t / 10 == 3 || t / 10 == 6) ? 3 : 4;
  const int32_t limit = t == 400 ? kPackedCountLimit : kMaxEdgeCount;
  int32_t largest = 0;
  for (int32_t k = 0; k < used; ++k) largest = std::max(largest, counts[k]);
  if (largest > limit) {
    refusetoomanynodes(limit);
    return 1;
  }
  int32_t code = (choose && t < 100) ? choosepatterncode(row, coords)
                                      : (t <= 100 ? kPatternEdgeByEdge : kPatternFreeMesh);
  for (int32_t w = 1; w <= 10; ++w) record[w] = 0;
  if (t == 400) {
    int32_t packed[kPackedEdgeCounts + 1] = {};
    for (int32_t k = 0; k < kPackedEdgeCounts; ++k) packed[k + 1] = std::max(counts[k], 0);
    packedgecounts(record, packed);
  } else {
    for (int32_t k = 0; k < used; ++k) record[1 + k] = counts[k];
  }
  if (layers > 0) {
    record[kRecLayers] = layers;
    record[kRecLayerRatio] = ratio;
  }
  if (code == kPatternEdgeByEdge) {
    const int32_t f = t / 10;
    if (t < 30) code = 2000;
    else if ((f == 4 || f == 8) && counts[0] == counts[2] && counts[1] == counts[3])
      code = f * 1000;
    else if ((f == 3 || f == 6) && counts[0] == counts[1] && counts[1] == counts[2])
      code = kPatternTriangleDefault;
  }
  record[kRecPattern] = code;
  return 0;
}

namespace {

struct V3 {
  double x, y, z;
};
V3 point(const float* coords, int32_t n) {
  const float* p = coords + 3 * static_cast<size_t>(n);
  return {p[0], p[1], p[2]};
}
V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double norm(V3 a) { return std::sqrt(dot(a, a)); }

}  // namespace

int32_t choosepatterncode(const int32_t* row, const float* coords) {
  const int32_t t = row[1];
  if (t < 30) return 2000;
  const int32_t f = t / 10;
  if (t % 10 > 2) return kPatternFreeMesh;
  const bool quad = f == 4 || f == 8;
  const int32_t k = quad ? 4 : 3;
  for (int32_t i = 0; i < k; ++i) {
    const V3 c = point(coords, std::abs(row[4 + i]));
    const V3 u = sub(point(coords, std::abs(row[4 + (i + 1) % k])), c);
    const V3 v = sub(point(coords, std::abs(row[4 + (i + k - 1) % k])), c);
    const double l = norm(u) * norm(v);
    if (l <= 0) return kPatternFreeMesh;
    const double sine = norm(cross(u, v)) / l;
    const double cosine = dot(u, v) / l;
    if (quad ? sine < 0.866 : (cosine < -0.17 || sine < 0.5)) return kPatternFreeMesh;
  }
  if (t % 10 != 0) {
    for (int32_t m = 0; m < k; ++m) {
      int32_t ends[3] = {0, 0, 0};
      localedgenodes(row, m, ends);
      if (ends[2] == 0) continue;
      const V3 a = point(coords, std::abs(ends[0]));
      const V3 e = sub(point(coords, std::abs(ends[1])), a);
      const V3 p = sub(point(coords, std::abs(ends[2])), a);
      const double len = norm(e);
      if (len <= 0) continue;
      if (norm(cross(e, p)) / len > 0.15 * len) return kPatternFreeMesh;
    }
  }
  return kPatternEdgeByEdge;
}

void refusetoomanynodes(int32_t limit) { refuse(63658, limit); }
