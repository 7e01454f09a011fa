// One input of the DXF reader, as its fuzz target and the corpus replay test run it: the
// first byte chooses the conversion settings (polygon kind: byte % 3; polygon-mesh element
// type 40, 42, 45: byte / 3 % 3; mesh counts byte / 9 % 4 each; only LINE entities when
// the byte is 255); the rest is the drawing. The layer list must keep its limits, and
// whatever the conversion puts into the scratch structure must keep the row rule, hold no
// element on one node, no coordinate that is not finite and nothing that the settling of a
// reading leaves out (a flat element, an outline that crosses or touches itself).
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "cpprout/exchange/dxfentities.h"
#include "cpprout/exchange/dxfreader.h"
#include "cpprout/exchange/state.h"
#include "cpprout/framework/messages.h"
#include "cpprout/graphics/services.h"
#include "cpprout/model/settle.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "filereaders.h"
#include "fuzzinput.h"

namespace filefuzz {

// An element of two corners or more whose corners are all one node (a line of length 0):
// the reading removes them.
inline bool elementononenode(const StructureContainer& s) {
  for (int32_t e = 1; s.hasrows() && e <= s.elemcount; ++e) {
    const int32_t* row = s.row(e);
    const int32_t family = row[1] / 10;
    const int32_t corners = row[1] > 100 ? 0 : family == 2 ? 2 : family == 7 ? 4 : family;
    bool same = corners >= 2;
    for (int32_t k = 1; k < corners && same && 4 + k < s.rowwidth; ++k) same = std::abs(row[4 + k]) == std::abs(row[4]);
    if (same) return true;
  }
  return false;
}

// Every coordinate finite, and nothing the settling would still leave out: no flat element,
// no outline that crosses itself (walls, the IDs in walls, are no outlines).
inline bool finiteandsettled(const StructureContainer& s, const std::vector<int32_t>& walls) {
  for (int32_t v = 1; s.hasrows() && v <= s.nodecount; ++v)
    for (int k = 0; k < 3; ++k)
      if (!std::isfinite(s.coord(v)[k])) return false;
  if (!s.hasrows() || s.elemcount == 0) return true;
  std::vector<int32_t> rows(s.row(1), s.row(1) + static_cast<size_t>(s.elemcount) * s.rowwidth);
  std::vector<char> wall(static_cast<size_t>(s.elemcount), 0);
  for (int32_t e = 1; e <= s.elemcount; ++e)
    wall[static_cast<size_t>(e - 1)] = std::binary_search(walls.begin(), walls.end(), s.row(e)[0]) ? 1 : 0;
  SettleReport again;
  const SettleRows in{.rows = rows.data(), .count = s.elemcount, .stride = s.rowwidth, .node1 = s.coord(1),
                      .nodecount = s.nodecount, .walls = &wall};
  const std::vector<char> drop = settlerows(in, again);
  return std::find(drop.begin(), drop.end(), 1) == drop.end() && again.renumbered == 0;
}

inline bool dxfdrawing(const uint8_t* data, size_t size) {
  if (size < 1) return true;
  const uint8_t b = data[0];
  resetmodelstate();
  clearlayers();
  const std::string name = writeinput(data + 1, size - 1, ".dxf");
  bool ok = true;
  const std::vector<DxfLayer> layers = readdxflayers(name, kDxfMaxLayers);
  ok = layers.size() <= static_cast<size_t>(kDxfMaxLayers);
  for (const DxfLayer& l : layers) ok = ok && !l.name.empty() && l.name.size() < kDxfNameSize && l.colour >= 0;
  DxfReader reader;
  DxfNameList names;
  reader.reported = &names;
  reader.continueafterinsert = [] { return true; };
  if (ok && reader.finddxfentities(name)) {
    DxfReadOptions o;
    o.reader = &reader;
    o.polyline.polygonkind = b % 3;
    o.polyline.meshtype = 40 + (b / 3 % 3 == 0 ? 0 : b / 3 % 3 == 1 ? 2 : 5);
    o.polyline.meshm = o.polyline.meshn = b / 9 % 4;
    if (b == 255) {
      o.selectionmode = 2;
      o.typetext = "LINE";
    }
    readentities(o);
    ok = rowsobeytherule(scratchstruct) && names.names.size() <= static_cast<size_t>(kDxfReportedCapacity) &&
         resbufpool.used == 0 && !elementononenode(scratchstruct) && finiteandsettled(scratchstruct, o.walls);
  }
  reader.closedxf();
  resetmodelstate();
  resetexchangestate();
  clearlayers();
  resetmessages();
  return ok;
}

}  // namespace filefuzz
