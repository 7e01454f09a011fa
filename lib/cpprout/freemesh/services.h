// What the free mesher offers the subsystems above it: the meshing of a closed loop (the
// drawing layer's cap faces, the polygon macro meshing of the mesh driver) and the
// point-in-polygon and segment tests (picking). Every routine works in the x-y plane of the
// points it is given.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/freemesh/polygontests.h"  // its contract is stated there

// Meshes the region inside a closed counter-clockwise loop of points (x, y pairs, not
// repeated at the end) with triangles of about size S, running freemesh2d over every
// pending front and growing the arrays whenever it asks for room. coords and tris receive
// the mesh (the loop's points are nodes 1 .. n in order). Returns 0 on success, 1 when the
// loop is unusable (fewer than 3 points, coincident neighbours, S not positive), 2 when
// no valid mesh came out (every attempt ran away or left folded triangles). A loop drawn
// clockwise is meshed as its counter-clockwise reverse. When the triangles of an attempt
// do not tile the region, it is repeated with a slightly smaller size (up to six times).
// A mesh that tiles has its seams mended (improveseams) before it is returned.
int32_t meshloop(const std::vector<double>& loop, float S, std::vector<float>& coords,
                 int32_t& nodecount, std::vector<int32_t>& tris, int32_t& tricount);
