// A constant pressure on triangles and quadrilaterals turned into consistent nodal forces
// along the surface normal (the command fdruck, pressure.cpp with fdruck.h).
//
// Contract:
// - Coordinates are 1-based (node i at coords[3i..3i+2]); element rows have the element-row
//   layout (ID, type, mechanical type, group, node slots from word 4) and name nodes
//   1..nodecount. Forces come back 1-based, three per node, summed over the elements.
// - Only triangles and quadrilaterals (types 30 to 49) are loaded; lines, point elements,
//   solids and polygons are skipped (counted in `skipped`). Corners are the first three or
//   four slots; for the quadratic variants (units digit 1 or 2) slot c + i holds the mid
//   node of edge i (corner i to i + 1, the last back to 1), and an empty slot or any other
//   variant stands for the straight midpoint.
// - Every element is integrated with its corner geometry and gives forces to its corners
//   only; its mid nodes still tilt the corner normals. Each force points along the node's
//   normal Tu x Tv (the side from which the corners run counter-clockwise); the magnitudes
//   of one element sum to pressure x area, shared in proportion to the consistent loads.
// - A quadrilateral two of whose neighbouring corners are one node is the triangle of its
//   other three corners (with the mid nodes of their edges) and is loaded as that triangle.
// - An element whose area or normals vanish, or whose forces would not be finite, gives no
//   force and is counted in `degenerate`, its row in `leftout` and its area (as far as its
//   corners give one) in `lostarea`; nothing non-finite is ever added.
// - All arithmetic is double precision.
#pragma once
#include <cstdint>
#include <vector>

struct PressureArgs {
  const float* coords = nullptr;
  int32_t nodecount = 0;
  const int32_t* rows = nullptr;  // row e at rows[e * rowwidth], e = 0..elemcount - 1
  int32_t rowwidth = 0;
  int32_t elemcount = 0;
  double pressure = 0;
};
struct PressureResult {
  std::vector<double> forces;  // 3 (nodecount + 1) values, node i at 3i
  double total = 0;            // sum of the element totals (pressure x area)
  int32_t skipped = 0;         // elements of other types
  int32_t degenerate = 0;      // triangles and quadrilaterals without area or normals
  std::vector<int32_t> leftout;  // the rows (0-based) of these
  double lostarea = 0;         // the area of these: the pressure on it is lost
};
PressureResult pressure_to_nodes(const PressureArgs& a);

// --- The element routines ------------------------------------------------------------------
// P: the element's points, three doubles per node (node k at P[3k]): the corners, then the
// mid-side points. normals out: one unit vector per nodal point (eight for a quadrilateral,
// six for a triangle).
// Unit normals Tu x Tv / |Tu x Tv| at the eight nodal points of the quadrilateral, with the
// 4 or 8 functions; false when one of them vanishes.
bool quadnodenormals(const double* P, double normals[8][3], int32_t quadratic);
// Mode 0: unit normals at the 3 or 6 nodal points (false when one vanishes); mode 1:
// Tu x Tv unnormalised at the seven rule points.
bool trianglenormals(const double* P, double out[8][3], int32_t quadratic, int32_t mode);
// The nodal force vectors R (three per node, 4 or 8 / 3 or 6 nodes) of the pressure given at
// the nine Gauss points (seven rule points) and the element total T; false (R untouched)
// when the element has no area or the share sum vanishes.
bool quadpressureloads(const double* P, const double* pressure, double R[8][3], int32_t quadratic,
                       const double normals[8][3], double& total);
bool trianglepressureloads(const double* P, const double* pressure, double R[8][3], int32_t quadratic,
                           const double normals[8][3], double& total);
