// Crossing of two screen segments of group points with the depths of both at the crossing
// (conventions in cutpredicates.h; points within 3 units coincide).
#pragma once
#include <cstdint>

#include "cpprout/intersection/cutpredicates.h"

// Two segments EF and GH and where they meet, as crosssegments and crosssegmentsf take them.
// e, f, g, h are point numbers (equal numbers are shared points).
struct SegmentCrossing {
  const GroupPoint* pts = nullptr;
  int32_t e = 0, f = 0;
  int32_t g = 0, h = 0;
  int32_t x = 0, y = 0;            // out: the crossing
  int32_t depthef = 0;             // out: the depth of EF there
  int32_t depthgh = 0;             // out: the depth of GH there
  int32_t order = 0;               // out
  int32_t code = 0;                // out (crosssegmentsf)
};
// Where EF and GH meet. Returns -1 no meeting point; 0 an inner crossing; 1..4 shared or
// nearly shared ends (E=G, E=H, F=G, F=H); 5..8 the crossing lies at G, H, E, F. For 0 and
// 5..8: the crossing, the depths there, and order 1 when EF is in front by more than the
// tie, -1 when GH is, else 0. The tie is 3 units and each segment's change of depth over
// two units over the sine of their angle (that at least 1/64): so far the crossing may move
// along them with their ends a unit off in x and y. Segments that meet in depth stay tied.
int32_t crosssegments(SegmentCrossing& crossing);
// The same with the codes the cutting uses: 0 and -1 stay; 1 at E, 2 at F, 3 at G, 4 at H,
// 6 E=G, 7 F=G, 8 E=H, 9 F=H; the order is reported from GH's side (1: GH in front).
void crosssegmentsf(SegmentCrossing& crossing);
