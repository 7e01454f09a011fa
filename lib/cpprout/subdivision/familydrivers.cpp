#include "cpprout/subdivision/familydrivers.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cpprout/editing/services.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/subdivision/divparams.h"
#include "cpprout/subdivision/faceroutes.h"
#include "cpprout/subdivision/mapsubdiv2d.h"
#include "cpprout/subdivision/rowpatterns.h"

namespace {

// Output rows of the patterns hold at most a hexahedron behind the type word (callers that
// add mid-side nodes afterwards hand in wider rows).
constexpr int32_t kFamilyRowWidth = 12;

void rotategroups(int32_t* nodelist, int32_t family, int32_t start, int32_t slots) {
  int32_t copy[kFamilySlots + 1];
  std::copy(nodelist, nodelist + kFamilySlots + 1, copy);
  for (int32_t g = 0; g + family <= slots; g += family)
    for (int32_t k = 0; k < family; ++k)
      nodelist[g + k + 1] = copy[g + (start - 1 + k) % family + 1];
}

// Edge-node form: the intermediate nodes of every edge in the turned order.
void rotateedgenodeform(int32_t* nodelist, int32_t type, int32_t family, int32_t start) {
  const bool solid = type >= 50;
  const int32_t corners = solid ? 2 * family : family;
  int32_t row[4 + kFamilySlots] = {};
  for (int32_t j = 1; j <= kFamilySlots; ++j) row[3 + j] = nodelist[j];
  EdgeTable table{};
  const int32_t edges = elementedges(row, 4, 4 + kFamilySlots, table, type, 1);
  if (edges < (solid ? 3 * family : family)) return;
  // Output index of the element table of (group, edge): plane edges 0..n-1; solids list
  // bottom, top, then vertical edges.
  auto index = [&](int32_t group, int32_t k) {
    if (!solid) return k;
    return group == 0 ? k : group == 1 ? 2 * family + k : family + k;
  };
  std::vector<int32_t> list;
  for (int32_t level = 0; level < corners / family; ++level)
    for (int32_t k = 0; k < family; ++k)
      list.push_back(nodelist[level * family + (start - 1 + k) % family + 1]);
  for (int32_t group = 0; group < (solid ? 3 : 1); ++group)
    for (int32_t k = 0; k < family; ++k) {
      const int32_t e = index(group, (start - 1 + k) % family);
      const int32_t m = table[e][0];
      if (m <= 2) {
        list.push_back(0);
        continue;
      }
      for (int32_t q = 2; q < m; ++q) list.push_back(q == m - 1 ? -table[e][q] : table[e][q]);
    }
  if (static_cast<int32_t>(list.size()) > kFamilySlots) return;
  std::fill(nodelist + 1, nodelist + kFamilySlots + 1, 0);
  std::copy(list.begin(), list.end(), nodelist + 1);
}

// Smooths the face mesh after reference points moved its edge nodes (every row takes part).
void smoothface(MappedMesh& out, int32_t nodecount, int32_t elemcount) {
  if (elemcount < 1 || nodecount < 1) return;
  std::vector<int32_t> inner(static_cast<size_t>(nodecount) + 1, 0);
  undistortarrays({.elements = out.row(1), .layout = 1, .width = out.rowwidth, .count = elemcount,
                   .coords = out.point(1), .nodecount = nodecount, .innerflags = inner.data()});
}

void flatten(MappedMesh& out, int32_t nodecount) {
  for (int32_t k = 1; k <= nodecount; ++k) out.point(k)[2] = 0.0f;
}

void prepare(MappedMesh& out) {
  if (out.rowwidth < kFamilyRowWidth) {
    out.rowwidth = kFamilyRowWidth;
    out.rows.clear();
  }
}

}  // namespace

void rotatenodelist(int32_t* nodelist, int32_t type, int32_t family, int32_t start) {
  if (start <= 1 || family < 3) return;
  start = (start - 1) % family + 1;
  if (start == 1) return;
  if (type % 10 == 5) {
    rotateedgenodeform(nodelist, type, family, start);
    return;
  }
  rotategroups(nodelist, family, start, family == 3 ? 30 : 40);
}

int32_t subdivide_tri_wedge(const float* localpoints, int32_t* nodelist, MappedMesh& out) {
  DivParams& d = divparams;
  prepare(out);
  d.r1 = d.r2 = d.r3 = 1.0f;
  int32_t target = d.target;
  bool generated = false;
  d.nodecounter = d.elemcounter = 0;
  if (target == 150) {
    freemeshpattern(localpoints, nodelist, out);
    if (d.elemcounter > 0) generated = true;
    else target = 142;
  }
  if (!generated) {
    const int32_t* rec = d.record;
    if (target == 142 && rec[1] > 0 && rec[1] % 2 == 1 && rec[1] == rec[2] && rec[2] == rec[3])
      target = 134;
    d.target = target;
    d.nodecounter = d.elemcounter = 0;
    const int32_t sub = target % 100;
    const int32_t start = target % 1000 / 100;
    rotatenodelist(nodelist, d.macrotype, 3, start);
    if (sub == 33) {
      RowCounts c;
      c.n1 = rec[1];
      c.n2 = rec[2];
      int32_t nodes = 0, elems = 0;
      trianglegridelements(c, out, elems);
      trianglegridnodes(c, out, nodes);
      d.nodecounter = nodes;
      d.elemcounter = elems;
    } else if (sub == 34 || sub == 35 || sub == 36 || sub == 42) {
      trianglefacepattern(localpoints, nodelist, rec[1], rec[2], rec[3], out);
    }
    generated = d.elemcounter > 0;
  }
  if (!generated) {
    d.nodecounter = d.elemcounter = 0;
    return 0;
  }
  flatten(out, d.nodecounter);
  if (refpointblock.loaded) {
    applytrianglerefpoints(out.points.data(), d.nodecounter);
    smoothface(out, d.nodecounter, d.elemcounter);
  }
  if (d.macrotype >= 60)
    extrudelayers(out, d.elemcounter, d.nodecounter, d.layerratio, d.layers);
  return 0;
}

int32_t subdivide_quad_hex(const float* localpoints, int32_t* nodelist, MappedMesh& out) {
  DivParams& d = divparams;
  prepare(out);
  d.nodecounter = d.elemcounter = 0;
  const int32_t sub = d.target % 100;
  int32_t start = d.target % 1000 / 100;
  if (sub == 22) start += 2;
  else if (sub == 25) start += 3;
  else if (sub == 26) start += 1;
  if (start >= 1) start = (start - 1) % 4 + 1;
  if (sub == 31 || sub == 32) return 0;
  RowCounts c;
  c.n1 = d.n1;
  c.n2 = d.n2;
  c.n3 = d.n3;
  c.n4 = d.n4;
  c.g1 = d.dirflag[0];
  c.g2 = d.dirflag[1];
  c.g3 = d.dirflag[2];
  rotatenodelist(nodelist, d.macrotype, 4, start);
  if (sub == 22) {
    if (d.r1 < 0.001f) d.r1 = 1.0f;
    d.r1 = 1.0f / d.r1;
  }
  c.r1 = d.r1;
  c.r2 = d.r2;
  c.r3 = d.r3;
  int32_t nodes = 0, elems = 0;
  if (sub <= 26 && !(sub == 7 && d.macrotype % 10 == 5)) {
    quadrowpattern(sub, c, out, nodes, elems);
    d.nodecounter = nodes;
    d.elemcounter = elems;
  } else if (sub == 41 || sub == 42) {
    quadfacepattern(localpoints, nodelist, out);
  } else if (sub == 50) {
    freemeshpattern(localpoints, nodelist, out);
    if (d.elemcounter <= 0) quadfacepattern(localpoints, nodelist, out);
  }
  if (d.elemcounter <= 0) {
    d.nodecounter = d.elemcounter = 0;
    return 0;
  }
  flatten(out, d.nodecounter);
  if (refpointblock.loaded) {
    applyquadrefpoints(out.points.data(), d.nodecounter);
    smoothface(out, d.nodecounter, d.elemcounter);
  }
  if (d.macrotype >= 80)
    extrudelayers(out, d.elemcounter, d.nodecounter, d.layerratio, d.layers);
  return 0;
}
