// A constant surface load over a convex load polygon in the local plane of the load ("Plane
// p = const" of the command flast): for every element the part inside the polygon is found
// by walking the boundaries of the two, and the element's shape functions are integrated
// over it with the seven-point rule on a fan of triangles. The share of a node is the
// integral of a unit load over the covered parts of the elements at the node; the caller
// scales the shares to the total load and multiplies them by the direction.
//
// Contract:
// - Coordinates are local plane coordinates (x, y; z unused), 1-based; rows have the
//   element-row layout. Triangles (30-39) and quadrilaterals (40-49) are loaded, other rows
//   are skipped; mid-side slots (units digit above 0) follow the corners, an empty slot
//   standing for the edge's midpoint. Rows whose corners 1, 2, 3 turn clockwise are
//   renumbered in place (the caller sees the new order).
// - The polygon is closed (its last point repeats the first) and must be convex and
//   counter-clockwise (closeconvexpolygon in loadareas.h makes it so or refuses it).
// - An element whose outline has an arc (a mid node outside the chord) is outlined by four
//   points on the arc per curved edge.
// - Mode 1 gives shares to the corners only (four or three linear functions); mode 0 gives
//   elements with mid-side nodes eight or six functions, and a share that falls on an empty
//   mid slot goes half to each corner of its edge.
// - The common part of an element and the polygon comes from a walk along the two
//   boundaries; where a polygon point lies on the element's outline or an outline point on
//   the polygon, or where the walk cannot close its part (or would need more than 100
//   points), the element is clipped by the polygon's half-planes instead.
// - The functions are integrated over the common part by the seven-point rule on a fan of
//   triangles, at the element parameters of each point (a straight triangle's solved at
//   once). A quadrilateral that is no parallelogram has functions that are no polynomials
//   of the point: its fan triangles are cut into 16 each, and a whole one is integrated by
//   3 x 3 Gauss points of its own parameters.
// - An element lying within the polygon up to a millionth of its size (the round-off of a
//   load, roundoff.h) counts whole; one reaching further out is cut.
// - Status 0, or -1 for a polygon of fewer than three corners (no shares).
// - Tolerances scale with each element's size, so the result does not depend on the unit
//   of length.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct PolyLoadResult {
  std::vector<double> shares;  // 1-based, one per node
  int32_t status = 0;
};
PolyLoadResult polyload_to_nodes(int32_t* rows, int32_t width, int32_t elemcount, const float* coords,
                                 int32_t nodecount, std::vector<float>& polygon, int32_t mode);

// The integrals of the corner functions of one straight-sided element (count 3 or 4
// corners, x, y pairs in either turning) times pressure(point) over its part inside the
// closed convex counter-clockwise polygon: one value per corner, in the corners' order.
void elementpolygonloads(const double* corners, int32_t count, const std::vector<double>& polygon,
                         const std::function<double(const double*)>& pressure, double* values);

// --- The geometric steps (points as x, y pairs, 0-based) --------------------------------------
// -1 when a-b or a-q is shorter than 1e-8; 1 q left of a -> b, 2 right (or collinear beyond
// the segment), 0 on the segment.
int32_t segmentside(const double* a, const double* b, const double* q);
// 1 when q lies inside (or on) the closed convex counter-clockwise polygon of n points, else -1.
int32_t insidepolygon(const std::vector<double>& polygon, const double* q);
// The outline of an element with its points (x, y pairs: corners, then mid-side points):
// corners, with four arc points on each edge whose mid point lies outside its chord; closed.
std::vector<double> elementoutline(const double* nodes, int32_t corners, bool midnodes);
// The closed common part of the closed outline and the closed convex polygon by the walk;
// status -1 when it cannot be closed or would exceed 100 points.
std::vector<double> clipelementpolygon(const std::vector<double>& outline, const std::vector<double>& polygon,
                                       int32_t& status);
