// Edge lists of the wireframe plots: the straight sides of linear elements as pairs of node
// numbers, the sides several elements share reduced to one line each, and the lines drawn
// from the node coordinates as one vertex-array call.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cpprout/graphics/farpoints.h"

struct StructureContainer;

// Appends the straight sides of a linear element (types 20, 30, 40, 60, 70, 80) to `pairs`
// as directed node pairs, in the order and direction in which the element-edge plot draws
// them. Returns false (nothing appended) for any other type.
bool linearelementsides(const int32_t* row, std::vector<int32_t>& pairs);

// Reduces node pairs to the lines to draw: each side once, whichever way its elements walk
// it, at its first place and in the direction of that place. (The rasteriser leaves out a
// line's last pixel, so a side walked both ways and drawn once lacks one end pixel that
// drawing both ways gave; at that node other sides meet, and for one pixel in hundreds of
// thousands the second line cost a third of the drawing.) Node numbers lie in
// 0..nodecount. Linear in the number of pairs. (The plot takes the sides through
// uniquelinearsides; these two list forms define what it must give.)
std::vector<int32_t> uniquesides(const std::vector<int32_t>& pairs, int32_t nodecount);
// The same for the sides of the given linear elements of s (types 20, 30, 40, 60, 70, 80;
// their nodes checked against the node count), without the list of pairs in between.
std::vector<int32_t> uniquelinearsides(const StructureContainer& s, const std::vector<int32_t>& elements);

// The lines of the element-edge plot of the given linear elements (those of
// uniquelinearsides): each straight run of sides drawn as one line. A side continues
// another at their shared node when both have a length, point on in the same direction and
// the node numbers rise along them; every node of a run lies within 2^-21 of the run's
// length of its line (about the precision of the float coordinates, far below a pixel
// of any view that shows the run). A side that continues none and that none continues
// stays as uniquelinearsides gives it; a run goes from its lowest node to its highest.
// (Rasterised, a run and its sides differ only in a pixel here and there along the
// line, where a pixel centre lies within the rounding of a vertex from the line's edge;
// a block of a million hexahedra is drawn as 30,603 lines instead of 3,060,300.)
// The sides are shared out over the cores in ranges of about `grain`; the lines are the
// same for any grain.
std::vector<int32_t> straightlinearsides(const StructureContainer& s, const std::vector<int32_t>& elements,
                                         size_t grain = size_t{1} << 12);

// Draws the node pairs as GL_LINES between points of `coords` (3 floats per node number)
// from one vertex array, at most linespercall lines per call, each call drawn to the end
// before the next when there are several (bounding the memory the GL library fills). The
// count points go to GL through their far copy (farpoints.h), or through one made for the
// call when far was not made for them.
inline constexpr size_t kLinesPerCall = size_t{1} << 18;
void drawnodepairs(const float* coords, size_t count, const std::vector<int32_t>& pairs, const FarCopy& far = FarCopy(),
                   size_t linespercall = kLinesPerCall);
