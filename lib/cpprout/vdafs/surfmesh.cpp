#include "cpprout/vdafs/surfmesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/structure.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdaeval.h"

namespace {

// The entity an index stands for: 0 means the active one; -1 (after message 63732) when
// there is none.
int32_t resolveentity(int32_t entity) {
  if (entity != 0) return entity;
  if (vdastore.active < 1 || vdastore.active > vdastore.count) {
    msgid(63732);
    return -1;
  }
  return vdastore.active;
}

// The global parameter of grid line a (0..2n) over the breaks: a break for even a, the
// middle between two breaks for odd a.
float gridparameter(const std::vector<double>& breaks, int32_t a) {
  if (a % 2 == 0) return static_cast<float>(breaks[static_cast<size_t>(a / 2)]);
  return static_cast<float>(0.5 * (breaks[static_cast<size_t>((a - 1) / 2)] + breaks[static_cast<size_t>((a + 1) / 2)]));
}

float cityblock(const VdaMeshNode& p, const VdaMeshNode& q) {
  return std::fabs(p.x - q.x) + std::fabs(p.y - q.y) + std::fabs(p.z - q.z);
}

// A patch with a degenerate edge becomes a triangle (entries from word 4, the rest 0).
void collapsepatch(int32_t* row, const std::vector<VdaMeshNode>& nodes) {
  const int32_t c1 = row[4], m1 = row[5], c2 = row[6], m2 = row[7];
  const int32_t c3 = row[8], m3 = row[9], c4 = row[10], m4 = row[11];
  auto node = [&nodes](int32_t r) -> const VdaMeshNode& { return nodes[static_cast<size_t>(std::abs(r))]; };
  const float e = cityblock(node(c1), node(c3)) / 1000.0f;
  const int32_t* entries = nullptr;
  const int32_t rules[4][7] = {{c1, m1, c2, m2, c3, m4, c1},
                               {c1, m1, c2, m2, c3, m3, c1},
                               {c1, m1, c2, m3, c4, m4, c1},
                               {c1, m2, c3, m3, c4, m4, c1}};
  if (cityblock(node(c3), node(c4)) < e) entries = rules[0];
  else if (cityblock(node(c4), node(c1)) < e) entries = rules[1];
  else if (cityblock(node(c2), node(c3)) < e) entries = rules[2];
  else if (cityblock(node(c1), node(c2)) < e) entries = rules[3];
  if (entries == nullptr) return;
  std::fill(row + 4, row + 13, 0);
  std::copy(entries, entries + 7, row + 4);
}

}  // namespace

int32_t loadsurfmesh(int32_t structtype, int32_t entity) {
  const int32_t type = structtype == 1 || structtype == 2 ? structtype : 3;
  if (type == 3) freestruct(3);
  entity = resolveentity(entity);
  if (entity < 0) return -1;
  const VdaSurf* surf = vdasurfat(entity);
  if (surf == nullptr || surf->nodecount <= 0 || static_cast<int32_t>(surf->nodes.size()) <= surf->nodecount)
    return 0;
  // Rows the block does not hold are not copied.
  const int32_t w = surf->rowwidth;
  int32_t elems = std::max(surf->elemcount, 0);
  if (w <= 0 || surf->rowblock.size() < static_cast<size_t>(elems + 1) * static_cast<size_t>(w)) elems = 0;
  const int32_t n = surf->nodecount;
  createstruct(elems, std::max(w, 12), n, type);
  StructureContainer& s = structbytype(type);
  for (int32_t i = 1; i <= n; ++i) {
    const VdaMeshNode& node = surf->nodes[static_cast<size_t>(i)];
    float* c = s.editcoord(i);
    c[0] = node.x;
    c[1] = node.y;
    c[2] = node.z;
    s.nodeids[static_cast<size_t>(i)] = i;
  }
  for (int32_t e = 1; e <= elems; ++e) std::copy(surf->row(e), surf->row(e) + w, s.editrow(e));
  s.subdivrecords.assign(static_cast<size_t>(elems + 1) * kSubdivRecordWords, 0);
  s.nodecount = n;
  s.elemcount = elems;
  return n;
}

void patchmeshelements(int32_t entity) {
  entity = resolveentity(entity);
  if (entity < 0) return;
  VdaSurf* surf = vdasurfat(entity);
  if (surf == nullptr) return;
  surf->rowblock.clear();
  surf->nodes.clear();
  surf->elemcount = surf->elemcapacity = surf->rowwidth = 0;
  surf->nodecount = surf->nodecapacity = 0;
  const int32_t m = surf->m, k = surf->k;
  if (m <= 0 || k <= 0 || surf->ubreaks.size() < static_cast<size_t>(m) + 1 ||
      surf->vbreaks.size() < static_cast<size_t>(k) + 1)
    return;

  // The grid: (2m + 1) x (2k + 1) parameter pairs, u running fastest.
  const int32_t gu = 2 * m + 1, gv = 2 * k + 1, points = gu * gv;
  std::vector<float> uv(2 * static_cast<size_t>(points)), xyz(3 * static_cast<size_t>(points));
  for (int32_t b = 0; b < gv; ++b)
    for (int32_t a = 0; a < gu; ++a) {
      const size_t g = static_cast<size_t>(b) * gu + a;
      uv[2 * g] = gridparameter(surf->ubreaks, a);
      uv[2 * g + 1] = gridparameter(surf->vbreaks, b);
    }
  evalvdasurface(*surf, uv.data(), points, xyz.data());

  // One polygon per patch, its entries grid indices for now.
  const int32_t w = kSurfMeshRowWidth, count = m * k;
  surf->rowwidth = w;
  surf->elemcapacity = surf->elemcount = count;
  surf->rowblock.assign(static_cast<size_t>(count + 1) * w, 0);
  std::vector<int32_t> used(static_cast<size_t>(points), 0);
  for (int32_t j = 0; j < k; ++j)
    for (int32_t i = 0; i < m; ++i) {
      int32_t* row = surf->row(j * m + i + 1);
      const int32_t r0 = 2 * j * gu, r1 = r0 + gu, r2 = r1 + gu, a = 2 * i;
      const int32_t entries[9] = {r0 + a,     -(r0 + a + 1), r0 + a + 2, -(r1 + a + 2), r2 + a + 2,
                                  -(r2 + a + 1), r2 + a,     -(r1 + a),  r0 + a};
      row[0] = j * m + i + 1;
      row[1] = 105;
      for (int32_t q = 0; q < 9; ++q) {
        row[4 + q] = entries[q];
        used[static_cast<size_t>(std::abs(entries[q]))] = 1;
      }
    }

  // Nodes: the grid points some row uses, numbered in grid order.
  std::vector<int32_t> number(static_cast<size_t>(points), 0);
  int32_t n = 0;
  surf->nodes.assign(1, VdaMeshNode{});
  for (int32_t g = 0; g < points; ++g) {
    if (used[static_cast<size_t>(g)] == 0) continue;
    number[static_cast<size_t>(g)] = ++n;
    VdaMeshNode node;
    node.origin = 2;
    node.u = uv[2 * static_cast<size_t>(g)];
    node.v = uv[2 * static_cast<size_t>(g) + 1];
    node.x = xyz[3 * static_cast<size_t>(g)];
    node.y = xyz[3 * static_cast<size_t>(g) + 1];
    node.z = xyz[3 * static_cast<size_t>(g) + 2];
    surf->nodes.push_back(node);
  }
  surf->nodecount = surf->nodecapacity = n;
  for (int32_t e = 1; e <= count; ++e) {
    int32_t* row = surf->row(e);
    for (int32_t q = 4; q <= 12; ++q) {
      const int32_t v = number[static_cast<size_t>(std::abs(row[q]))];
      row[q] = row[q] < 0 ? -v : v;
    }
    collapsepatch(row, surf->nodes);
  }
}

void removeunusedmeshnodes(VdaSurf& surf) {
  const int32_t n = surf.nodecount, w = surf.rowwidth;
  if (surf.elemcount <= 0 || n <= 0 || w <= 4 ||
      surf.rowblock.size() < static_cast<size_t>(surf.elemcount + 1) * static_cast<size_t>(w))
    return;
  std::vector<int32_t> used(static_cast<size_t>(n) + 1, 0);
  for (int32_t e = 1; e <= surf.elemcount; ++e) {
    const int32_t* row = surf.row(e);
    const int32_t entries = std::min(elemtypenodes(row[1]), w - 4);
    for (int32_t q = 0; q < entries; ++q) {
      const int32_t r = std::abs(row[4 + q]);
      if (r >= 1 && r <= n) used[static_cast<size_t>(r)] = 1;
    }
  }
  std::vector<int32_t> number(static_cast<size_t>(n) + 1, 0);
  int32_t kept = 0;
  for (int32_t i = 1; i <= n; ++i)
    if (used[static_cast<size_t>(i)] != 0) number[static_cast<size_t>(i)] = ++kept;
  if (kept == n) return;
  std::vector<VdaMeshNode> nodes(1);
  nodes.reserve(static_cast<size_t>(kept) + 1);
  for (int32_t i = 1; i <= n && i < static_cast<int32_t>(surf.nodes.size()); ++i)
    if (number[static_cast<size_t>(i)] > 0) nodes.push_back(surf.nodes[static_cast<size_t>(i)]);
  surf.nodes = std::move(nodes);
  for (int32_t e = 1; e <= surf.elemcount; ++e) {
    int32_t* row = surf.row(e);
    for (int32_t q = 4; q < w; ++q) {
      const int32_t r = std::abs(row[q]);
      const int32_t v = r <= n ? number[static_cast<size_t>(r)] : 0;
      row[q] = row[q] < 0 ? -v : v;
    }
  }
  surf.nodecount = surf.nodecapacity = kept;
}

void polygonrowtotype(int32_t* row, int32_t w) {
  if (w <= 5 || (row[1] != 105 && row[1] != 400)) return;
  const int32_t f = row[4];
  // Corners and the intermediate entries of each edge, walking the polygon.
  std::vector<int32_t> corners{f};
  std::vector<std::vector<int32_t>> edges(1);
  bool closed = false;
  size_t longest = 0;
  for (int32_t q = 5; q < w && !closed; ++q) {
    const int32_t v = row[q];
    if (v > 0 || v == f) {
      longest = std::max(longest, edges.back().size());
      closed = v == f;
      if (!closed) {
        corners.push_back(v);
        edges.emplace_back();
      }
    } else {
      edges.back().push_back(v);
    }
  }
  const int32_t c = static_cast<int32_t>(corners.size());
  if (!closed || f <= 0 || c < 2 || c > 4) return;
  if (longest == 0) {
    row[1] = 10 * c;
    return;
  }
  std::fill(row + 4, row + w, 0);
  int32_t q = 4;
  for (int32_t corner : corners) row[q++] = corner;
  for (const std::vector<int32_t>& edge : edges) {
    if (edge.empty()) {
      if (q < w) row[q++] = 0;
      continue;
    }
    for (size_t k = 0; k < edge.size() && q < w; ++k) {
      const int32_t v = std::abs(edge[k]);
      row[q++] = k + 1 == edge.size() ? -v : v;
    }
  }
  row[1] = 10 * c + (longest == 1 ? 2 : 5);
  if (longest == 1)
    for (int32_t k = 5; k <= 11 && k < w; ++k) row[k] = std::abs(row[k]);
}

void polygonstotypes(int32_t structtype) {
  const int32_t type = structtype == 2 || structtype == 3 ? structtype : 1;
  StructureContainer& s = structbytype(type);
  if (!s.hasrows()) return;
  for (int32_t e = 1; e <= s.elemcount; ++e) polygonrowtotype(s.editrow(e), s.rowwidth);
}
