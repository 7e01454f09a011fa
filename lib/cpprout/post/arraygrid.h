// The array node grid: a patch of quadrilaterals turned into a table of node indices with
// rows x columns entries, and freely picked nodes put into a chain by smallest distance.
//
// A patch is a list of quadrilaterals, each four 1-based node indices in corner order,
// taken from the selected elements of a container: quadrilateral shells give their four
// corners, a hexahedron or wedge gives its one quadrilateral face whose four nodes are all
// node-selected. On a valid patch every node is used by 1 (the four corners of the patch),
// 2 (the other boundary nodes) or 4 (the inner nodes) quadrilaterals. Two picked corners
// give the base line: the grid's row 0 runs along the boundary from the first corner to
// the second; each further row lies one layer of quadrilaterals away from the one before.
//
// Coordinates are 1-based as a container holds them (node i at 3i..3i+2).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

struct StructureContainer;

using GridQuad = std::array<int32_t, 4>;

// The quadrilaterals of the selected elements of s, in element order: 0, or 63683 for a
// selected element that is neither a quadrilateral nor a hexahedron or wedge, or 63696
// for a body element with more than one fully node-selected quadrilateral face.
int32_t collectpatchquads(const StructureContainer& s, std::vector<GridQuad>& quads);

// The quadrilateral faces of a hexahedron (wedge) row whose four nodes all have node
// selection flag >= 1: their number; the last such face goes into face.
int32_t hexsurfaceface(const int32_t* row, GridQuad& face, const std::vector<int32_t>& nodeselect);
int32_t wedgesurfaceface(const int32_t* row, GridQuad& face, const std::vector<int32_t>& nodeselect);

// Use counts (nodecount + 1 entries) and histogram (nodes used 1, 2, 3, 4 times) of the
// quadrilaterals; true when they form a patch that can be ordered: exactly four nodes used
// once, an even number used twice, none three times and none more than four times. A node
// index outside 1..nodecount makes it false.
bool patchusecounts(const std::vector<GridQuad>& quads, int32_t nodecount, std::vector<int32_t>& usecount,
                    std::array<int32_t, 4>& histogram);

// Turns every quadrilateral the way of the reference normal (corner 2 - corner 1) x (third
// corner - corner 1), the third corner being the first node with use count 1 that is
// neither picked corner: a quadrilateral turned the other way gets its second and fourth
// corners exchanged.
void orientpatch(const float* coords, std::vector<GridQuad>& quads, const std::vector<int32_t>& usecount,
                 int32_t corner1, int32_t corner2);

// The node table of an oriented patch, row after row (rows x columns entries); empty when
// the patch cannot be ordered from corner 1 towards corner 2.
std::vector<int32_t> quadgridrows(const float* coords, const std::vector<GridQuad>& quads,
                                  const std::array<int32_t, 4>& histogram, const std::vector<int32_t>& usecount,
                                  int32_t corner1, int32_t corner2, int32_t& columns, int32_t& rows);

// The picked nodes in chain order by smallest distance, starting from the first pick; the
// chain grows at its back, and for good at its front once a node lies nearer to the front.
std::vector<int32_t> nearestchain(const float* coords, const std::vector<int32_t>& picked);
