#include "cpprout/subdivision/placement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "cpprout/model/coons.h"
#include "cpprout/model/edgepoints.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/spacing.h"
#include "cpprout/subdivision/divparams.h"
#include "cpprout/subdivision/mapsubdiv2d.h"
#include "cpprout/subdivision/mapsubdiv3d.h"

namespace {

constexpr float kLineTolerance = 0.0001f;

const float* at(const float* list, int32_t k) { return list + 3 * static_cast<std::size_t>(k); }
float* at(float* list, int32_t k) { return list + 3 * static_cast<std::size_t>(k); }

// One face blend of a volume: its kind (4 quadrilateral, 3 triangle), the point's
// parameters taken as (a, b) (0 u, 1 v, 2 w) and the table entries it combines.
struct Blend {
  int32_t kind, a, b;
  int32_t e[8];
};

// A snap rule: the bounds the point's u, v, w must lie on ('0' lower, '1' upper, '?' any)
// and the table entry that is then the point.
struct Snap {
  const char* where;
  int32_t entry;
};

struct VolumeFamily {
  int32_t corners;
  int32_t edges;
  const int32_t (*ends)[3];  // per edge: start corner, end corner, mid slot (arc forms)
  const int32_t* param;      // parameter of each edge
  const int32_t* tableedge;  // elementedges output row of each edge (x5 forms)
  const Blend* blends;
  int32_t blendcount;
  const Snap* snaps;
  int32_t snapcount;
};

// --- Wedge ---------------------------------------------------------------------------------
constexpr int32_t kWedgeEnds[9][3] = {{1, 2, 7}, {2, 3, 8},  {1, 3, 9},  {1, 4, 10}, {2, 5, 11},
                                      {3, 6, 12}, {4, 5, 13}, {5, 6, 14}, {4, 6, 15}};
constexpr int32_t kWedgeParam[9] = {0, 1, 1, 2, 2, 2, 0, 1, 1};
constexpr int32_t kWedgeTable[9] = {0, 1, 2, 6, 7, 8, 3, 4, 5};
constexpr Blend kWedgeBlends[] = {
    {4, 0, 2, {1, 2, 5, 4, 7, 11, 13, 10}},  {4, 1, 2, {2, 3, 6, 5, 8, 12, 14, 11}},
    {4, 1, 2, {1, 3, 6, 4, 9, 12, 15, 10}},  {3, 0, 1, {4, 5, 6, 13, 14, 15}},
    {3, 0, 1, {1, 2, 3, 7, 8, 9}},           {3, 0, 1, {10, 11, 12, 16, 17, 18}},
    {4, 1, 2, {7, 3, 6, 13, 20, 12, 19, 16}}, {4, 0, 2, {9, 8, 14, 15, 20, 17, 19, 18}}};
constexpr Snap kWedgeSnaps[] = {
    {"?00", 7},  {"?01", 13}, {"1?0", 8},  {"0?0", 9},  {"1?1", 14}, {"0?1", 15},
    {"00?", 10}, {"10?", 11}, {"?1?", 12}, {"?0?", 16}, {"1??", 17}, {"0??", 18},
    {"??0", 20}, {"??1", 19}};

// --- Tetrahedron ---------------------------------------------------------------------------
constexpr int32_t kTetEnds[6][3] = {{1, 2, 5}, {2, 3, 6}, {1, 3, 7},
                                    {1, 4, 8}, {2, 4, 9}, {3, 4, 10}};
constexpr int32_t kTetParam[6] = {0, 1, 1, 2, 2, 2};
constexpr int32_t kTetTable[6] = {0, 1, 2, 3, 4, 5};
constexpr Blend kTetBlends[] = {
    {3, 0, 2, {1, 2, 4, 5, 9, 8}},       {3, 1, 2, {2, 3, 4, 6, 10, 9}},
    {3, 1, 2, {1, 3, 4, 7, 10, 8}},      {3, 0, 1, {1, 2, 3, 5, 6, 7}},
    {3, 0, 1, {8, 9, 10, 11, 12, 13}},   {3, 1, 2, {5, 3, 4, 14, 10, 11}},
    {3, 0, 2, {7, 6, 4, 14, 12, 13}}};
constexpr Snap kTetSnaps[] = {{"??1", 4},  {"?00", 5},  {"1?0", 6},  {"0?0", 7},
                              {"00?", 8},  {"10?", 9},  {"?1?", 10}, {"?0?", 11},
                              {"1??", 12}, {"0??", 13}, {"??0", 14}};

// --- Hexahedron ----------------------------------------------------------------------------
constexpr int32_t kHexaEnds[12][3] = {{1, 2, 9},  {2, 3, 10}, {4, 3, 11}, {1, 4, 12},
                                      {1, 5, 13}, {2, 6, 14}, {3, 7, 15}, {4, 8, 16},
                                      {5, 6, 17}, {6, 7, 18}, {8, 7, 19}, {5, 8, 20}};
constexpr int32_t kHexaParam[12] = {0, 1, 0, 1, 2, 2, 2, 2, 0, 1, 0, 1};
constexpr int32_t kHexaTable[12] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7};
constexpr Blend kHexaBlends[] = {
    {4, 0, 2, {1, 2, 6, 5, 9, 14, 17, 13}},      {4, 1, 2, {2, 3, 7, 6, 10, 15, 18, 14}},
    {4, 0, 2, {4, 3, 7, 8, 11, 15, 19, 16}},     {4, 1, 2, {1, 4, 8, 5, 12, 16, 20, 13}},
    {4, 0, 1, {1, 2, 3, 4, 9, 10, 11, 12}},      {4, 0, 1, {5, 6, 7, 8, 17, 18, 19, 20}},
    {4, 0, 1, {13, 14, 15, 16, 21, 22, 23, 24}}, {4, 0, 2, {12, 10, 18, 20, 25, 22, 26, 24}},
    {4, 1, 2, {9, 11, 19, 17, 25, 23, 26, 21}}};
constexpr Snap kHexaSnaps[] = {
    {"?00", 9},  {"?10", 11}, {"?01", 17}, {"?11", 19}, {"1?0", 10}, {"0?0", 12},
    {"1?1", 18}, {"0?1", 20}, {"00?", 13}, {"10?", 14}, {"11?", 15}, {"01?", 16},
    {"0??", 24}, {"1??", 22}, {"?0?", 21}, {"?1?", 23}, {"??0", 25}, {"??1", 26}};

constexpr VolumeFamily kWedge = {6, 9, kWedgeEnds, kWedgeParam, kWedgeTable,
                                 kWedgeBlends, 8, kWedgeSnaps, 14};
constexpr VolumeFamily kTet = {4, 6, kTetEnds, kTetParam, kTetTable, kTetBlends, 7, kTetSnaps, 11};
constexpr VolumeFamily kHexa = {8, 12, kHexaEnds, kHexaParam, kHexaTable,
                                kHexaBlends, 9, kHexaSnaps, 18};

// The node slots in the edge-node form (x5) when the type has its inner edge nodes in
// fixed slots: one per edge (61, 62: every mid slot becomes the single inner node of its
// edge) or two per edge (x3). Returns the type to use.
int32_t edgenodeform(std::vector<int32_t>& slots, int32_t type) {
  const int32_t family = type / 10, units = type % 10;
  if (family == 6 && (units == 1 || units == 2)) {
    const int32_t last = std::min<int32_t>(static_cast<int32_t>(slots.size()) - 1, 15);
    for (int32_t j = 7; j <= last; ++j) slots[j] = -slots[j];
    for (std::size_t j = 16; j < slots.size(); ++j) slots[j] = 0;
    return 65;
  }
  if (units == 3) {
    std::vector<int32_t> row(4 + slots.size(), 0);
    row[1] = type;
    for (std::size_t j = 1; j < slots.size(); ++j) row[3 + j] = slots[j];
    toedgenodeform(row.data(), static_cast<int32_t>(row.size()));
    for (std::size_t j = 1; j < slots.size(); ++j) slots[j] = row[3 + j];
    return row[1];
  }
  return type;
}

void curvedvolume(const float* localpoints, float* points, int32_t count, const int32_t* nodelist,
                  int32_t slotcount, int32_t type, const VolumeFamily& f) {
  if (count < 1 || slotcount < f.corners) return;
  std::vector<int32_t> slots(nodelist, nodelist + slotcount + 1);
  type = edgenodeform(slots, type);
  const bool edgeform = type % 10 == 5;

  // Parameter lines of the three coordinates.
  std::vector<int32_t> lineindex(3 * static_cast<std::size_t>(count + 1), 0);
  std::vector<float> lines(3 * static_cast<std::size_t>(count + 1), 0.0f);
  int32_t order = 0, counts[3] = {};
  parameterlines(points, lineindex.data(), count, lines.data(), 3, &order, counts);

  // Edge rows at the distinct values of each edge's parameter.
  EdgeTable table;
  if (edgeform) {
    std::vector<int32_t> row(4 + slots.size(), 0);
    row[1] = type;
    for (std::size_t j = 1; j < slots.size(); ++j) row[3 + j] = slots[j];
    if (elementedges(row.data(), 4, static_cast<int32_t>(row.size()), table, type, 0) < f.edges)
      return;
  }
  std::vector<std::vector<float>> rows(f.edges);
  for (int32_t k = 0; k < f.edges; ++k) {
    const int32_t d = f.param[k], n = counts[d];
    std::vector<float>& r = rows[k];
    r.assign(3 * static_cast<std::size_t>(n + 1), 0.0f);
    for (int32_t i = 1; i <= n; ++i) r[3 * i] = lines[3 * i + d];
    if (edgeform) {
      const int32_t* seq = &table[f.tableedge[k]][0];
      if (seq[0] >= 2) edgerowpoints(localpoints, seq, seq[0], nullptr, n, r.data());
    } else {
      auto slot = [&](int32_t s) { return s < static_cast<int32_t>(slots.size()) ? std::abs(slots[s]) : 0; };
      const int32_t triple[3] = {slot(f.ends[k][0]), slot(f.ends[k][1]), slot(f.ends[k][2])};
      edgepoints(localpoints, triple, n, r.data());
    }
  }

  // Blend table per point: corners, edge points, then the blends.
  const int32_t first = f.corners + f.edges + 1;
  const int32_t size = first + f.blendcount;
  std::vector<double> t(3 * static_cast<std::size_t>(size), 0.0);
  for (int32_t c = 1; c <= f.corners; ++c) {
    const float* p = at(localpoints, std::abs(slots[c]));
    for (int32_t q = 0; q < 3; ++q) t[3 * c + q] = p[q];
  }
  for (int32_t k = 1; k <= count; ++k) {
    float* p = at(points, k);
    const double prm[3] = {p[0], p[1], p[2]};
    char bound[3];
    for (int32_t d = 0; d < 3; ++d) {
      const int32_t i = lineindex[3 * k + d];
      const float value = lines[3 * i + d];
      bound[d] = i == 1 && value <= kLineTolerance            ? '0'
                 : i == counts[d] && value >= 1 - kLineTolerance ? '1'
                                                                 : '-';
    }
    for (int32_t e = 0; e < f.edges; ++e) {
      const float* q = at(rows[e].data(), lineindex[3 * k + f.param[e]]);
      double* o = &t[3 * (f.corners + 1 + e)];
      o[0] = q[0], o[1] = q[1], o[2] = q[2];
    }
    for (int32_t b = 0; b < f.blendcount; ++b) {
      const Blend& bl = f.blends[b];
      double* o = &t[3 * (first + b)];
      if (bl.kind == 4)
        coonsquadpoint(t.data(), bl.e, prm[bl.a], prm[bl.b], o);
      else
        coonstrianglepoint(t.data(), bl.e, prm[bl.a], prm[bl.b], o);
    }
    int32_t snapped = 0;
    for (int32_t s = 0; s < f.snapcount && !snapped; ++s) {
      const char* w = f.snaps[s].where;
      bool match = true;
      for (int32_t d = 0; d < 3; ++d)
        if (w[d] != '?' && w[d] != bound[d]) match = false;
      if (match) snapped = f.snaps[s].entry;
    }
    if (snapped) {
      for (int32_t q = 0; q < 3; ++q) p[q] = static_cast<float>(t[3 * snapped + q]);
      continue;
    }
    const int32_t last = size - 1;
    for (int32_t q = 0; q < 3; ++q)
      p[q] = static_cast<float>(
          (t[3 * (last - 2) + q] + t[3 * (last - 1) + q] + t[3 * last + q]) / 3.0);
  }
}

}  // namespace

void coonsquadpoint(const double* table, const int32_t* e, double a, double b, double* out) {
  const double* q[8];
  for (int32_t i = 0; i < 8; ++i) q[i] = table + 3 * e[i];
  for (int32_t c = 0; c < 3; ++c)
    out[c] = -(1 - a) * (1 - b) * q[0][c] - a * (1 - b) * q[1][c] - a * b * q[2][c] -
             (1 - a) * b * q[3][c] + (1 - b) * q[4][c] + a * q[5][c] + b * q[6][c] +
             (1 - a) * q[7][c];
}

void coonstrianglepoint(const double* table, const int32_t* e, double a, double b, double* out) {
  const double* q[6];
  for (int32_t i = 0; i < 6; ++i) q[i] = table + 3 * e[i];
  for (int32_t c = 0; c < 3; ++c)
    out[c] = -(1 - a) * (1 - b) * q[0][c] - a * (1 - b) * q[1][c] + (1 - b) * q[3][c] +
             a * q[4][c] + (1 - a) * q[5][c];
}

void wedgelinearpoints(const float* localpoints, const int32_t* nodelist, float* points,
                       int32_t count) {
  const float* c[6];
  for (int32_t i = 0; i < 6; ++i) c[i] = at(localpoints, std::abs(nodelist[i + 1]));
  for (int32_t k = 1; k <= count; ++k) {
    float* p = at(points, k);
    const double u = p[0], v = p[1], w = p[2];
    for (int32_t q = 0; q < 3; ++q) {
      const double q1 = c[0][q] + w * (double(c[3][q]) - c[0][q]);
      const double q2 = c[1][q] + w * (double(c[4][q]) - c[1][q]);
      const double q3 = c[2][q] + w * (double(c[5][q]) - c[2][q]);
      p[q] = static_cast<float>((1 - u) * (1 - v) * q1 + u * (1 - v) * q2 + v * q3);
    }
  }
}

void tetlinearpoints(const float* localpoints, float* points, int32_t count,
                     const int32_t* nodelist) {
  const float* c[4];
  for (int32_t i = 0; i < 4; ++i) c[i] = at(localpoints, std::abs(nodelist[i + 1]));
  for (int32_t k = 1; k <= count; ++k) {
    float* p = at(points, k);
    const double u = p[0], v = p[1], w = p[2];
    for (int32_t q = 0; q < 3; ++q)
      p[q] = static_cast<float>((1 - u) * (1 - v) * (1 - w) * c[0][q] +
                                u * (1 - v) * (1 - w) * c[1][q] + v * (1 - w) * c[2][q] +
                                w * c[3][q]);
  }
}

void wedgecurvedpoints(const float* localpoints, float* points, int32_t count,
                       const int32_t* nodelist, int32_t slotcount, int32_t type) {
  curvedvolume(localpoints, points, count, nodelist, slotcount, type, kWedge);
}
void tetcurvedpoints(const float* localpoints, float* points, int32_t count,
                     const int32_t* nodelist, int32_t slotcount, int32_t type) {
  curvedvolume(localpoints, points, count, nodelist, slotcount, type, kTet);
}
void hexacurvedpoints(const float* localpoints, float* points, int32_t count,
                      const int32_t* nodelist, int32_t slotcount, int32_t type) {
  curvedvolume(localpoints, points, count, nodelist, slotcount, type, kHexa);
}

void straightmidsidenodes(const int32_t* rows, int32_t rowwidth, int32_t count, float* points) {
  static constexpr int32_t kTri[][3] = {{1, 2, 4}, {2, 3, 5}, {1, 3, 6}};
  static constexpr int32_t kQuad[][3] = {{1, 2, 5}, {2, 3, 6}, {3, 4, 7}, {1, 4, 8}};
  static constexpr int32_t kWedgeMid[][3] = {{1, 2, 7},  {2, 3, 8},  {1, 3, 9},
                                             {4, 5, 13}, {5, 6, 14}, {4, 6, 15},
                                             {1, 4, 10}, {2, 5, 11}, {3, 6, 12}};
  static constexpr int32_t kHexaMid[][3] = {{1, 2, 9},   {2, 3, 10}, {3, 4, 11}, {1, 4, 12},
                                            {5, 6, 17},  {6, 7, 18}, {7, 8, 19}, {5, 8, 20},
                                            {1, 5, 13},  {2, 6, 14}, {3, 7, 15}, {4, 8, 16}};
  for (int32_t e = 1; e <= count; ++e) {
    const int32_t* row = rows + static_cast<std::size_t>(e) * rowwidth;
    const int32_t(*mids)[3] = nullptr;
    int32_t n = 0;
    switch (row[0]) {
      case 32: mids = kTri, n = 3; break;
      case 42: mids = kQuad, n = 4; break;
      case 62: mids = kWedgeMid, n = 9; break;
      case 82: mids = kHexaMid, n = 12; break;
      default: continue;
    }
    for (int32_t m = 0; m < n; ++m) {
      if (mids[m][2] >= rowwidth) continue;
      const int32_t a = std::abs(row[mids[m][0]]), b = std::abs(row[mids[m][1]]);
      const int32_t c = std::abs(row[mids[m][2]]);
      if (a == 0 || b == 0 || c == 0) continue;
      for (int32_t q = 0; q < 3; ++q)
        at(points, c)[q] = static_cast<float>((double(at(points, a)[q]) + at(points, b)[q]) * 0.5);
    }
  }
}

void placesubdivisionpoints(const float* localpoints, const int32_t* nodelist, int32_t slotcount,
                            MappedMesh& mesh) {
  DivParams& d = divparams;
  const int32_t type = d.macrotype;
  const int32_t count = d.nodecounter;
  if (count < 1 || mesh.points.size() < 3 * static_cast<std::size_t>(count + 1)) return;
  float* p = mesh.points.data();
  const int32_t family = type / 10;
  switch (type) {
    case 20: linepoints(localpoints, nodelist, count, p); break;
    case 22: {
      const int32_t triple[3] = {std::abs(nodelist[1]), std::abs(nodelist[2]),
                                 std::abs(nodelist[3])};
      edgepoints(localpoints, triple, count, p);
      break;
    }
    case 25:
      curveedgepoints({.points = localpoints, .nodes = nodelist + 1, .nodecount = slotcount,
                       .listform = 0, .given = 1, .ratio = d.r1, .mode = d.dirflag[0],
                       .count = count, .out = p});
      break;
    case 30: triangleparampoints(localpoints, nodelist, count, p); break;
    case 32: arctrianglegrid(localpoints, p, count, nodelist); break;
    case 35:
    case 45: curvedfacegrid(localpoints, p, count, nodelist, slotcount, type); break;
    case 40: bilinearpoints(localpoints, nodelist, count, p); break;
    case 42: arcquadgrid(localpoints, p, count, nodelist); break;
    case 60: wedgelinearpoints(localpoints, nodelist, p, count); break;
    case 70: tetlinearpoints(localpoints, p, count, nodelist); break;
    case 80: trilinearpoints(localpoints, nodelist, p, count); break;
    default:
      if (family == 6) wedgecurvedpoints(localpoints, p, count, nodelist, slotcount, type);
      else if (family == 7) tetcurvedpoints(localpoints, p, count, nodelist, slotcount, type);
      else if (family == 8) hexacurvedpoints(localpoints, p, count, nodelist, slotcount, type);
      break;
  }
  if (family == 7) {
    int32_t rows = 0;
    if (d.target == 70) tetgridelements(std::max(d.n1, 0), mesh, rows);
    else tetquadraticelements(2 * std::max(d.n1, 0) + 1, mesh, rows);
    d.elemcounter = rows;
  }
  if (d.midside && type % 10 == 0)
    straightmidsidenodes(mesh.rows.data(), mesh.rowwidth, d.elemcounter, mesh.points.data());
}
