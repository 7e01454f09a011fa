// Services on the surface meshes of SURF entities: a mesh copied into a structure container
// (so that element definition, plotting and the macro-structure build use the container
// operations), one polygon macro element per patch, the removal of nodes no element uses,
// and polygon rows of three or four corners turned into triangle and quadrilateral types.
//
// A surface mesh (VdaSurf, store.h) holds nodes 1..nodecount and element rows 1..elemcount
// of rowwidth words in one block; node entries of a row are 1-based indices into the
// SURF's own nodes, negative for a flagged node (the sign always travels with the entry).
// Polygon rows (types 105 and 400) start with a corner in word 4, run around the polygon
// with positive entries for corners and negative ones for intermediate nodes on the edge
// just passed, and close with the first corner repeated. Mesh rows are never narrower than
// 12 words; meshes built here have 44.
#pragma once
#include <cstdint>

#include "cpprout/vdafs/store.h"

// Row width of the meshes patchmeshelements builds.
inline constexpr int32_t kSurfMeshRowWidth = 44;

// Copies the mesh of SURF entity (0: the active entity) into the container of structtype
// (1 macro, 2 FE, anything else the scratch structure, which is released first): elements
// with their rows as they stand (row width at least 12), node i with the mesh node's
// coordinates and the ID i, zeroed subdivision records. Result: the nodes copied; 0 (the
// container untouched beyond the release) when the entity is no SURF or its mesh has no
// nodes; -1 with message 63732 when there is no active entity. The current structure is
// not changed.
int32_t loadsurfmesh(int32_t structtype, int32_t entity);

// Replaces the mesh of SURF entity (0: the active entity; none: message 63732) by one
// type-105 macro element per patch, IDs j m + i + 1 for the patch of u interval i and v
// interval j. Its nodes are the grid of the patch corners and of the midpoints of the patch
// edges in the surface's parameters (origin code 2), numbered in grid order, the patch
// centres left out. A patch whose edge is shorter than a thousandth of its diagonal c1-c3
// (city-block lengths) becomes a triangle by the first rule that applies (edges c3-c4,
// c4-c1, c2-c3, c1-c2 in that order); nodes it drops stay in the mesh. Another kind of
// entity is left alone.
void patchmeshelements(int32_t entity);

// Drops the nodes that no element uses (a node counts as used when it stands, by its
// absolute value, among the node entries its row's type has) and renumbers the rows, signs
// kept; an entry naming a dropped node becomes 0. A mesh without elements, or whose nodes
// are all used, is left as it is.
void removeunusedmeshnodes(VdaSurf& surf);

// Polygon rows (types 105 and 400) of the container of structtype (2 FE, 3 scratch,
// anything else macro) with two to four corners become plain types: 10 c without
// intermediate nodes (entries as they stand), 10 c + 2 with at most one on every edge
// (corners, then the mid-side node of each edge, 0 for an edge without), 10 c + 5 otherwise
// (corners, then per edge its intermediate nodes with the last one negated, a single 0 for
// an edge without). Rows of more corners, and rows that never close, keep their type.
void polygonstotypes(int32_t structtype);
// The same for one row of w words.
void polygonrowtotype(int32_t* row, int32_t w);
