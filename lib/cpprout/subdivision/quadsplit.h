// Corner-angle split of generated elements: a quadrilateral (type 40) or hexahedron (80,
// judged on its bottom face, nodes 1 to 4) whose smallest corner sine is at most
// sine(minimum angle) becomes two triangles (30) or two wedges (60). The diagonal keeps
// a sharp corner whole (acute: the diagonal avoiding it) and halves a blunt one (the
// diagonal through it). Split tables: diagonal 2-4 gives (1, 2, 4) and (2, 3, 4),
// diagonal 1-3 gives (1, 2, 3) and (4, 1, 3); hexahedra the same on both faces.
//
// A minimum angle above 89 counts as 89, one below 0 splits nothing. The threshold is
// sine(angle * 3.14 / 180). Elements are examined in order; the second halves are
// appended behind the last element and not examined again.
#pragma once
#include <cstdint>
#include <vector>

struct MappedMesh;

// FE rows as a container holds them (row e at rows[e * rowwidth], slot 0 unused; word 0
// ID, 1 type, 2 and 3 kept, nodes from word 4); coords 1-based. The first half keeps the
// row's ID, the second gets ID 1 and words 2 and 3 of the row. rows grows as needed.
// Result: the new element count.
int32_t splitquads(const float* coords, std::vector<int32_t>& rows, int32_t rowwidth,
                   int32_t elemcount, float minangle);

// Local rows of the subdividers (word 0 type, nodes from word 1) in out, points of out
// 1-based. elemcount and minangle (clamped to 89) are updated.
void splitlocalquads(MappedMesh& out, int32_t& elemcount, int32_t& minangle);
