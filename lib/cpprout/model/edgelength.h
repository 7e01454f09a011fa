// The length of one element edge, straight, on its arc or along its polyline. (The end-node
// pairs of an element's edges: localedges.h.)
#pragma once
#include <cstdint>

// Length of one edge through its nodes (coords 1-based, 3 floats per node): 2 nodes the
// straight distance; 3 nodes the arc through them (start, end, point on the arc) when the
// third is not 0 and they span a circle (within the tolerance of circle3points), else the
// distance of the first two; more nodes the polyline. nodes is a plain 0-based list.
void edgelength(const float* coords, const int32_t* nodes, int32_t count, float& length);
