// Pattern subdivision of one triangle, quadrilateral, wedge or hexahedron macro element
// (targets of 100 and above): the element is turned so that the pattern's start edge is its
// edge 1, the pattern generator of the sub-pattern fills the parameter face, reference
// points move the edge nodes (with smoothing), and wedges and hexahedra extrude the face
// mesh into their layers.
//
// Both drivers read divparams (target, counts, ratios, direction flags, record copy,
// layers) and leave the generated counts in its node and element counters; r1 (corner
// bands) may change for the rest of the element. The node list (kFamilySlots slots,
// 1-based, local point numbers of the local element form) is rotated in place, so that
// the placement that follows sees the turned element. Output points are parameter points
// (u, v, w); rows are MappedMesh rows (word 0 type, then local point numbers).
#pragma once
#include <cstdint>

struct MappedMesh;

inline constexpr int32_t kFamilySlots = 50;

// Types 30-39 and 60-69. Result 0.
int32_t subdivide_tri_wedge(const float* localpoints, int32_t* nodelist, MappedMesh& out);
// Types 40-49 and 80-89. Result 0.
int32_t subdivide_quad_hex(const float* localpoints, int32_t* nodelist, MappedMesh& out);

// Turns a node list of the family (3 triangles and wedges, 4 quadrilaterals and
// hexahedra) so that local edge start (1-based) becomes edge 1: for the two-slot forms
// every group of `family` slots is rotated; the x5 edge-node forms (types 35, 45, 65, 85)
// rebuild their edge lists in the turned order (bottom, vertical, top edges for solids).
// A list that would not fit kFamilySlots slots is left as it is.
void rotatenodelist(int32_t* nodelist, int32_t type, int32_t family, int32_t start);
