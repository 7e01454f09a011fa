/*
 * Draws a line along the normal of each selected shell element, starting at the element's centre.
 * One pass over the elements filters them by selection, by the last plot's element list and by
 * type, and gathers the segments, which then go to plotsegments in a single call.
 */
#include "cpprout/graphics/orientationvectors.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

void plotorientationvectors(float length) {
  const int32_t type = currentstructtype == kMacroStruct ? kMacroStruct : kFeStruct;
  StructureContainer& s = type == 1 ? macrostruct : festruct;
  if (s.elemcount <= 0 || !s.hasrows()) return;
  const float* centres = elementcenters(s, type);
  const bool hasplotted = !plotparams.plotted.empty() && plotparams.structtype == type;
  // Six floats per segment: two elements give 18 floats, and 18 / 6 - 1 = 2 segments to draw.
  std::vector<float> segments(6);  // segment 0 unused
  bool dropped = false;
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    if (static_cast<int32_t>(s.elemselect.size()) <= i || s.elemselect[i] <= 0) continue;
    // The plotted list counts only when it was made for the same structure type.
    if (hasplotted && (static_cast<int32_t>(plotparams.plotted.size()) <= i || plotparams.plotted[i] <= 0))
      continue;
    const int32_t* row = s.row(i);
    if (row[1] < 30 || row[1] > 49) {
      dropped = true;
      continue;
    }
    const int32_t a = std::abs(row[4]), b = std::abs(row[5]), cnode = std::abs(row[6]);
    if (a < 1 || b < 1 || cnode < 1 || a > s.nodecount || b > s.nodecount || cnode > s.nodecount) continue;
    float n[3];
    // The first three nodes give the normal; a fourth one has no influence.
    trianglenormal(s.coords.data(), n, a, b, cnode, 1);
    const float* c = centres + 3 * i;
    for (int k = 0; k < 3; ++k) segments.push_back(c[k]);
    for (int k = 0; k < 3; ++k) segments.push_back(c[k] + 3.0f * length * n[k]);
  }
  const int32_t count = static_cast<int32_t>(segments.size() / 6) - 1;
  if (count > 0)
    plotsegments({.points = segments.data(), .first = 1, .last = count,
                  .markercolour = drawcolour, .width = 3, .mode = 0});
  if (dropped) msgid(63547);
}
