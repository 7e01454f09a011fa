// Edge lists of the wireframe plots: the straight sides of linear elements as pairs of node
// numbers, the sides several elements share reduced to one line per direction, and the
// lines drawn from the node coordinates as one vertex-array call.
#pragma once
#include <cstdint>
#include <vector>

struct StructureContainer;

// Appends the straight sides of a linear element (types 20, 30, 40, 60, 70, 80) to `pairs`
// as directed node pairs, in the order and direction in which the element-edge plot draws
// them. Returns false (nothing appended) for any other type.
bool linearelementsides(const int32_t* row, std::vector<int32_t>& pairs);

// Reduces directed node pairs to the lines to draw: each pair once, at its first place.
// A side shared by elements that walk it the same way is drawn once; one walked both ways
// keeps both directions, since the rasteriser's pixels of a line depend on its direction
// (it draws the first pixel and leaves out the last). Node numbers lie in 0..nodecount.
// Linear in the number of pairs. (The plot takes the solids' sides through
// uniquesolidsides; these two list forms define what it must give.)
std::vector<int32_t> uniquesides(const std::vector<int32_t>& pairs, int32_t nodecount);
// The same for the sides of the given linear solids of s (types 60, 70, 80; their nodes
// checked against the node count), without the list of pairs in between.
std::vector<int32_t> uniquesolidsides(const StructureContainer& s, const std::vector<int32_t>& elements);

// Draws the node pairs as GL_LINES between points of `coords` (3 floats per node number)
// through one vertex array call, into the open list.
void drawnodepairs(const float* coords, const std::vector<int32_t>& pairs);
