// Crossing of two screen segments of group points with the depths of both at the crossing
// (conventions in cutpredicates.h; points within 3 units coincide).
#pragma once
#include <cstdint>

#include "cpprout/intersection/cutpredicates.h"

// Where EF and GH meet. e, f, g, h are the point numbers (equal numbers are shared points).
// Returns -1 no meeting point; 0 an inner crossing; 1..4 shared or nearly shared ends
// (E=G, E=H, F=G, F=H); 5..8 the crossing lies at G, H, E, F. For 0 and 5..8: the crossing
// (x, y), the depth of EF and of GH there, and order 1 when EF is more than 3 in front,
// -1 when GH is, else 0.
int32_t crosssegments(const GroupPoint* pts, int32_t e, int32_t f, int32_t g, int32_t h,
                      int32_t& x, int32_t& y, int32_t& depthef, int32_t& depthgh,
                      int32_t& order);
// The same with the codes the cutting uses: 0 and -1 stay; 1 at E, 2 at F, 3 at G, 4 at H,
// 6 E=G, 7 F=G, 8 E=H, 9 F=H; the order is reported from GH's side (1: GH in front).
void crosssegmentsf(const GroupPoint* pts, int32_t e, int32_t f, int32_t g, int32_t h,
                    int32_t& x, int32_t& y, int32_t& depthef, int32_t& depthgh, int32_t& code,
                    int32_t& order);
