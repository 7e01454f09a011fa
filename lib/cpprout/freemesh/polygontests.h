// Planar polygon tests on points in the x-y plane (z is ignored). Numeric routines: every
// array is 1-based (point i at words 3i .. 3i + 2, index and flag i at position i, slot 0
// unused), nothing is reported. Counts larger than what an array holds are cut to it.
#pragma once
#include <cstdint>
#include <vector>

// Flags 2 the candidate points (flag not 0) that lie inside the polygon given by its
// vertices (vertex k at words 3k .. 3k + 2, closed implicitly), 1 those no ray decided;
// other flags stay. Points and vertices within a thousandth of the polygon's size of a
// vertex count as inside.
void markpointsinpolygon(const std::vector<float>& points, const std::vector<float>& polygon,
                         std::vector<int32_t>& flags, int32_t pointcount, int32_t vertexcount);
// Arguments of intersectsegments. Built once where many pairs are tested, the outputs read
// after each call.
struct SegmentIntersection {
  const std::vector<float>* points = nullptr;
  int32_t a1 = 0, a2 = 0;            // point numbers of segment a
  int32_t b1 = 0, b2 = 0;            // point numbers of segment b
  float x = 0, y = 0;                // out: the crossing
  int32_t code = 0;                  // out
};
// Intersects segment a1-a2 with b1-b2. code: -1 none, 0 a proper crossing, 1 .. 4 the
// crossing lies at a1, a2, b1, b2, 5 a shared point number, 6 .. 9 coinciding end points
// (a1-b1, a2-b1, a1-b2, a2-b2). x and y are set for codes 0 .. 4 only.
void intersectsegments(SegmentIntersection& segments);
// Signed area of the polygon through points indices[1 .. count] (open or closed), positive
// when counter-clockwise.
double polygonarea(const std::vector<float>& points, const std::vector<int32_t>& indices,
                   int32_t count);
