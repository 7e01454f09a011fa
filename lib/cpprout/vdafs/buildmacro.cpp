#include "cpprout/vdafs/buildmacro.h"

#include <algorithm>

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

int32_t buildmacrofromsurfs(std::vector<SurfAssignment>& table) {
  freestruct(1);
  freestruct(2);
  const int32_t active = vdastore.active;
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
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    VdaEntity& e = vdastore.table[static_cast<size_t>(i)];
    const VdaSurf* surf = e.as<VdaSurf>();
    if (surf == nullptr || surf->elemcount <= 0) continue;
    vdastore.active = i;
    const int32_t colour = std::max(e.colour, 1), group = std::max(e.group, 1), layer = std::max(e.layer, 1);
    loadsurfmesh(3, i);
    const int32_t before = m.elemcount;
    copystruct(1, 3, 0.0f);
    for (int32_t k = before + 1; k <= m.elemcount; ++k) {
      int32_t* row = m.editrow(k);
      row[0] = k;
      row[2] = i;
      row[3] = group;
      m.elemselect[static_cast<size_t>(k)] = 1;
      m.elemlayer[static_cast<size_t>(k)] = layer;
      m.elemcolor[static_cast<size_t>(k)] = colour;
      if (k < static_cast<int32_t>(table.size())) table[static_cast<size_t>(k)].surface = i;
    }
  }
  polygonstotypes(1);
  vdastore.active = active;
  // The mesh elements pass the settling of every reading: a flat one (at a pole of a
  // surface) or one whose outline crosses itself is left out, and the table follows.
  SettleReport settled;
  const int32_t made = m.elemcount;
  const std::vector<char> drop = settlestructure(1, 1, settled);
  if (m.elemcount != made) {
    int32_t kept = 0;
    for (int32_t k = 1; k <= made; ++k) {
      if (drop[static_cast<size_t>(k - 1)]) continue;
      ++kept;
      m.editrow(kept)[0] = kept;
      if (kept < static_cast<int32_t>(table.size()) && k < static_cast<int32_t>(table.size()))
        table[static_cast<size_t>(kept)] = table[static_cast<size_t>(k)];
    }
    for (size_t k = static_cast<size_t>(kept) + 1; k < table.size(); ++k) table[k] = SurfAssignment{};
    saysettled(settled, "VDAFS surfaces");
  }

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
