// The first polygon macro element free-meshed in place (meshmacro.h).
#include "cpprout/subdivision/meshmacro.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/refpoints.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/polygonmesh.h"

namespace {

constexpr int32_t kMeshmacroCode = 77;
// Words of a mesh row: ID, type, mechanical type, group, four nodes.
constexpr int32_t kMeshRowWords = 8;

// Node entries of a row that name nodes: the type's slots, every word for an unknown type.
int32_t nodeentries(int32_t type, int32_t rowwidth) {
  const int32_t k = elemtypenodes(type);
  return k > 0 ? std::min(k, rowwidth - 4) : rowwidth - 4;
}

// The nodes of the polygon's loop (up to its closing entry), without repeats.
std::vector<int32_t> loopnodes(const int32_t* row, int32_t rowwidth) {
  std::vector<int32_t> nodes;
  const int32_t first = std::abs(row[4]);
  for (int32_t w = 4; w < rowwidth; ++w) {
    const int32_t v = std::abs(row[w]);
    if (w > 4 && (v == 0 || v == first)) break;
    if (std::find(nodes.begin(), nodes.end(), v) == nodes.end()) nodes.push_back(v);
  }
  return nodes;
}

// For every mesh node (1..count of mesh, 1-based triples) the loop node it coincides with
// (the nearest within tol, each loop node taken once), 0 for a node of its own.
std::vector<int32_t> coincidentloopnodes(const StructureContainer& m, const std::vector<int32_t>& loop,
                                         const std::vector<float>& mesh, int32_t count) {
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (int32_t v : loop)
    for (int32_t d = 0; d < 3; ++d) {
      lo[d] = std::min(lo[d], m.coord(v)[d]);
      hi[d] = std::max(hi[d], m.coord(v)[d]);
    }
  // The polygon is laid flat when its points lie within a thousandth of its extent of the
  // x-y plane; its mesh then lies in that plane, and its corners that far from theirs.
  const float tol = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}) / 1000.0f;
  std::vector<int32_t> same(static_cast<size_t>(count) + 1, 0);
  std::vector<char> taken(loop.size(), 0);
  for (int32_t k = 1; k <= count; ++k) {
    const float* p = mesh.data() + 3 * static_cast<size_t>(k);
    float best = tol;
    size_t found = loop.size();
    for (size_t j = 0; j < loop.size(); ++j) {
      const float* q = m.coord(loop[j]);
      const float d = std::max({std::fabs(p[0] - q[0]), std::fabs(p[1] - q[1]), std::fabs(p[2] - q[2])});
      if (!taken[j] && d <= best) {
        best = d;
        found = j;
      }
    }
    if (found < loop.size()) {
      taken[found] = 1;
      same[k] = loop[found];
    }
  }
  return same;
}

// Removes the given nodes when no element names them any more, closing the gaps in the
// coordinates and node IDs and renumbering the rows (signs kept).
void dropunusednodes(StructureContainer& m, const std::vector<int32_t>& candidates) {
  std::vector<int32_t> newnum(static_cast<size_t>(m.nodecount) + 1, 1);
  newnum[0] = 0;
  for (int32_t v : candidates)
    if (v >= 1 && v <= m.nodecount) newnum[v] = 0;
  for (int32_t e = 1; e <= m.elemcount; ++e) {
    const int32_t* r = m.row(e);
    const int32_t k = nodeentries(r[1], m.rowwidth);
    for (int32_t w = 4; w < 4 + k; ++w) {
      const int32_t v = std::abs(r[w]);
      if (v >= 1 && v <= m.nodecount) newnum[v] = 1;
    }
  }
  int32_t n = 0;
  for (int32_t v = 1; v <= m.nodecount; ++v) {
    if (!newnum[v]) continue;
    newnum[v] = ++n;
    if (n == v) continue;
    std::copy(m.coord(v), m.coord(v) + 3, m.editcoord(n));
    m.nodeids[n] = m.nodeids[v];
  }
  if (n == m.nodecount) return;
  for (int32_t e = 1; e <= m.elemcount; ++e) {
    int32_t* r = m.editrow(e);
    const int32_t k = nodeentries(r[1], m.rowwidth);
    for (int32_t w = 4; w < 4 + k; ++w) {
      const int32_t v = std::abs(r[w]);
      if (v >= 1 && v <= m.nodecount) r[w] = r[w] < 0 ? -newnum[v] : newnum[v];
    }
  }
  m.nodecount = n;
}

}  // namespace

MeshMacroOutcome meshfirstmacro() {
  MeshMacroOutcome out;
  StructureContainer& m = macrostruct;
  if (!m.hasrows() || m.elemcount <= 0) return out;
  const int32_t* polyrow = m.row(1);
  out.id = polyrow[0];
  out.type = polyrow[1];
  if (out.type != 105 && out.type != 400) {
    out.result = MeshMacroResult::notpolygon;
    return out;
  }
  out.result = MeshMacroResult::notmeshed;
  for (int32_t w = 4; w < m.rowwidth; ++w)
    if (std::abs(polyrow[w]) > m.nodecount) return out;

  // The polygon in its own plane, meshed there and brought back.
  int32_t localrow[kLocalPolygonWords];
  float localpoints[3 * (kLocalPolygonPoints + 1)] = {};
  LocalizedPolygon local{.row = polyrow, .rowwidth = m.rowwidth, .coords = m.coords.data(),
                         .localrow = localrow, .localpoints = localpoints};
  const int32_t points = localizepolygon(local);
  if (points == 0) return out;
  const int32_t norecord[kSubdivRecordWords] = {};
  LocalPolygonMesh polygon{.points = localpoints, .pointcount = points, .row = localrow,
                           .rowlength = kLocalPolygonWords,
                           .record = m.subdivrecords.empty() ? norecord : m.subdivrecord(1),
                           .rowwidth = kMeshRowWords,
                           .elemroom = std::numeric_limits<int32_t>::max(),
                           .noderoom = std::numeric_limits<int32_t>::max()};
  std::vector<int32_t> rows;
  std::vector<float> coords;
  const int32_t ne = freemeshpolygon(polygon, rows, coords);
  const int32_t nn = polygon.nodecount;
  if (ne <= 0 || nn <= 0) return out;
  for (int32_t k = 1; k <= nn; ++k) coords[3 * static_cast<size_t>(k) + 2] = 0.0f;
  if (local.csys != 0) convertcoords(local.csys, 1, coords.data(), nn);

  // Everything the splice reads of the polygon before its row is overwritten.
  const int32_t mechtype = polyrow[2], group = polyrow[3];
  const int32_t colour = m.elemcolor[1], layer = m.elemlayer[1];
  std::vector<int32_t> polygonnodes;
  for (int32_t w = 4; w < m.rowwidth; ++w)
    if (polyrow[w] != 0) polygonnodes.push_back(std::abs(polyrow[w]));
  const std::vector<int32_t> same = coincidentloopnodes(m, loopnodes(polyrow, m.rowwidth), coords, nn);
  const int32_t added = static_cast<int32_t>(std::count(same.begin() + 1, same.end(), 0));
  // The mesh's IDs follow the largest of the other elements and of the nodes; the polygon
  // stays when they would run past the last ID.
  const int32_t firstid = firstnewelementid(m, ne, 1);
  const int32_t firstnodeid = added > 0 ? firstnewnodeid(m, added) : 1;
  if (firstid == 0 || firstnodeid == 0) {
    out.result = MeshMacroResult::noids;
    out.elems = ne;
    out.nodes = added;
    return out;
  }

  // Room, then the other rows moved behind the mesh's with their per-element arrays.
  const int32_t others = m.elemcount - 1;
  const int32_t count = others + ne;
  reservestruct(1, std::max(count - m.elemcapacity, 0), std::max(m.nodecount + added - m.nodecapacity, 0),
                kMeshRowWords);
  const size_t width = static_cast<size_t>(m.rowwidth);
  std::copy_backward(m.rowblock.begin() + 2 * width, m.rowblock.begin() + (m.elemcount + 1) * width,
                     m.rowblock.edit().begin() + (count + 1) * width);
  for (std::vector<int32_t>* a : {&m.elemselect, &m.elemcolor, &m.elemlayer})
    std::copy_backward(a->begin() + 2, a->begin() + m.elemcount + 1, a->begin() + count + 1);
  if (!m.subdivrecords.empty())
    std::copy_backward(m.subdivrecords.begin() + 2 * kSubdivRecordWords,
                       m.subdivrecords.begin() + (m.elemcount + 1) * kSubdivRecordWords,
                       m.subdivrecords.begin() + (count + 1) * kSubdivRecordWords);
  m.elemwork.clear();

  // The mesh's nodes: the loop's own where they coincide, else new ones.
  std::vector<int32_t> nodeof(static_cast<size_t>(nn) + 1, 0);
  int32_t n = m.nodecount;
  for (int32_t k = 1; k <= nn; ++k) {
    if (same[k] != 0) {
      nodeof[k] = same[k];
      continue;
    }
    nodeof[k] = ++n;
    std::copy(coords.begin() + 3 * k, coords.begin() + 3 * k + 3, m.editcoord(n));
    m.nodeids[n] = firstnodeid + (n - m.nodecount - 1);
  }
  m.nodecount = n;
  for (int32_t e = 1; e <= ne; ++e) {
    const int32_t* src = rows.data() + static_cast<size_t>(e) * kMeshRowWords;
    int32_t* r = m.editrow(e);
    std::fill(r, r + m.rowwidth, 0);
    r[0] = firstid + (e - 1);
    r[1] = src[1];
    r[2] = mechtype;
    r[3] = group;
    for (int32_t w = 4; w < kMeshRowWords; ++w) r[w] = src[w] > 0 ? nodeof[src[w]] : 0;
    m.elemselect[e] = 1;
    m.elemcolor[e] = colour;
    m.elemlayer[e] = layer;
    if (!m.subdivrecords.empty()) std::fill(m.subdivrecord(e), m.subdivrecord(e) + kSubdivRecordWords, 0);
  }
  m.elemcount = count;
  dropunusednodes(m, polygonnodes);
  raiserevision(m);
  fillsubdivdefaults();
  // Reference points name their element by index, and the other elements moved (polygons
  // carry none, and the mesh's IDs are not the others').
  if (hasrefpoints()) relinkrefpoints();
  out.result = MeshMacroResult::meshed;
  out.elems = ne;
  out.nodes = m.nodecount;
  return out;
}

int32_t meshmacro(const char* line, int32_t /*show*/) {
  if (line != nullptr) showcaption("Polygon vernetzen", "Mesh polygon");
  // No dialog: nothing for the exit to wait for.
  dialogrunning = 0;
  const MeshMacroOutcome o = meshfirstmacro();
  switch (o.result) {
    case MeshMacroResult::noelements: refuse(64905); return 0;
    case MeshMacroResult::notpolygon: refuse(64906, o.id, o.type); return 0;
    case MeshMacroResult::notmeshed: refuse(64907, o.id); return 0;
    case MeshMacroResult::noids: refuse(64909, o.id, o.elems, o.nodes); return 0;
    case MeshMacroResult::meshed: break;
  }
  msgidf(64908, o.id, o.elems, o.nodes);
  writejournalline(kMeshmacroCode, "");
  // The subdivision preview and the plotted set belonged to the rows that moved.
  const bool plotted = plotparams.structtype == kMacroStruct;
  deletelistname("m_munt", plotted ? 0 : 1);
  releaseplottedstructure(1);
  if (plotted) {
    plotallelements(1);
    plotstructure();
  }
  return 1;
}
