// Edge services of the macro-element subdivision that the structure model uses: the length
// of one element edge and the end-node pairs of an element's edges.
#pragma once
#include <cstdint>

// Length of one edge through its nodes (coords 1-based, 3 floats per node): 2 nodes the
// straight distance; 3 nodes the arc through them (start, end, point on the arc) when they
// span a circle, else the distance of the first two; more nodes the polyline.
void edgelength(const float* coords, const int32_t* nodes, int32_t count, float& length);
// End-node pairs of the edges of an element row (node entries from word 4; absolute values)
// into pairs[2k], pairs[2k+1]; at most capacity pairs. Returns the number of pairs.
int32_t elementedgeends(const int32_t* row, int32_t rowwidth, int32_t* pairs, int32_t capacity);
