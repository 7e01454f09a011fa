#include "cpprout/vdafs/buildmacro.h"

#include <algorithm>

#include "cpprout/exchange/readmesh.h"
#include "cpprout/framework/messages.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/settle.h"
#include "cpprout/model/structure.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/surfmesh.h"

namespace {

// The mesh of a surface as a read mesh, its rows as the surface holds them (polygons of its
// patches; node entries 1-based into its nodes, every node ID its index).
ReadMesh surfacemesh(const VdaSurf& surf) {
  ReadMesh mesh;
  const int32_t w = surf.rowwidth, n = surf.nodecount;
  int32_t elems = std::max(surf.elemcount, 0);
  // Rows the block does not hold are not taken.
  if (w <= 0 || surf.rowblock.size() < static_cast<size_t>(elems + 1) * static_cast<size_t>(w)) elems = 0;
  if (n <= 0 || static_cast<int32_t>(surf.nodes.size()) <= n) return mesh;
  mesh.stride = std::max(w, 12);
  for (int32_t e = 1; e <= elems; ++e) {
    mesh.rows.insert(mesh.rows.end(), surf.row(e), surf.row(e) + w);
    mesh.rows.resize(mesh.rows.size() + static_cast<size_t>(mesh.stride - w), 0);
  }
  for (int32_t k = 1; k <= n; ++k) {
    const VdaMeshNode& node = surf.nodes[static_cast<size_t>(k)];
    mesh.nodeids.push_back(k);
    mesh.coords.insert(mesh.coords.end(), {node.x, node.y, node.z});
  }
  return mesh;
}

}  // namespace

int32_t buildmacrofromsurfs(std::vector<SurfAssignment>& table) {
  freestruct(1);
  freestruct(2);
  if (vdastore.count == 0) return 0;
  int32_t elems = 0, nodes = 0;
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    VdaSurf* surf = vdastore.table[static_cast<size_t>(i)].as<VdaSurf>();
    if (surf == nullptr) continue;
    removeunusedmeshnodes(*surf);
    if (surf->elemcount <= 0) continue;
    elems += surf->elemcount;
    nodes += surf->nodecount;
  }
  if (elems == 0) return 0;
  createstruct(elems + 5, 44, nodes, 1);
  StructureContainer& m = macrostruct;
  // Each surface's mesh is appended with its nodes merged into those before it, the
  // tolerance taken from its patches as they are (corners coming together at a pole
  // merge); its polygons of three or four corners
  // become triangles and quadrilaterals, and it passes the settling of every reading once
  // merged: a flat element (at a pole of a surface) or one whose outline crosses itself is
  // left out, and takes no entry of the table.
  SettleReport settled;
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    const VdaEntity& e = vdastore.table[static_cast<size_t>(i)];
    const VdaSurf* surf = e.as<VdaSurf>();
    if (surf == nullptr || surf->elemcount <= 0) continue;
    const int32_t colour = std::max(e.colour, 1), group = std::max(e.group, 1), layer = std::max(e.layer, 1);
    ReadMesh mesh = surfacemesh(*surf);
    MeshPlace place{.type = 1, .append = true, .merge = true, .keepnodeids = false};
    place.tolerance = appendtoleranceof(mesh, place);
    for (int32_t k = 0; k < mesh.elemcount(); ++k) {
      int32_t* row = mesh.rows.data() + static_cast<size_t>(k) * static_cast<size_t>(mesh.stride);
      polygonrowtotype(row, mesh.stride);
      row[2] = i;
      row[3] = group;
    }
    mesh.layers.assign(static_cast<size_t>(mesh.elemcount()), layer);
    mesh.colours.assign(static_cast<size_t>(mesh.elemcount()), colour);
    const int32_t before = m.elemcount;
    storereadmesh(settlereadmesh(std::move(mesh), settled, place));
    for (int32_t k = before + 1; k <= m.elemcount; ++k) {
      m.editrow(k)[0] = k;
      m.elemselect[static_cast<size_t>(k)] = 1;
      if (k < static_cast<int32_t>(table.size())) table[static_cast<size_t>(k)].surface = i;
    }
  }
  for (size_t k = static_cast<size_t>(m.elemcount) + 1; k < table.size(); ++k) table[k] = SurfAssignment{};
  saysettled(settled, "VDAFS surfaces");

  plotparams.structtype = 1;
  plotparams.style = kStyleEdges;
  plotparams.colorindex = 1;
  plotparams.colormode = kColorFromLayer;
  plotparams.elemlayer = 0;
  plotparams.samepicture = 0;
  plotparams.elemcount = 0;
  plotparams.plotted.clear();
  boxselected(m);
  plotstructure();
  msgidf(63722, m.elemcount);
  return m.elemcount;
}
