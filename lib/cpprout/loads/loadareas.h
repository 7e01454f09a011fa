// Load areas of surface loads: the local systems of the three surfaces a surface load is
// given on, the search for the quadrilaterals of the FE structure that carry it, the test
// that keeps only quadrilaterals whose edges follow the local axes, the conversion of
// points picked in the graphics window into relative limits or a polygon, and the small
// services around them (the surface rows of solids, node compaction, ID lookup).
//
// Contract:
// - Everything works on the FE structure (festruct), whatever structure is current. System
//   nodes are FE node indices (1-based); coordinate lists are 1-based, three floats each.
// - The local plane system: origin at system node 1, x towards node 2, y in the plane of
//   the three nodes towards node 3, z the distance from that plane; dx = local x of node 2,
//   dy = local y of node 3. It is the temporary coordinate system -99 (pointstoplane).
// - The temporary cylinder system -99 of tocylindersystem: a cylindrical system (radius,
//   angle in degrees, axial z) on the axis of the user's numbered cylindrical system, with
//   its origin at the foot of the perpendicular from system node 1 onto that axis, angle 0
//   through node 1 and angles growing towards node 2.
// - Limits are xl, xr, yl, yr: absolute (limit kind 0) in lengths, relative (kind 1) as
//   fractions of the reference lengths (plane dx, dy; cylinder arc length r1 angle2 and the
//   axial distance h of node 3; ring section arc length and r3 - r1).
// - Rows handed out are copies of FE element rows, or, when the FE structure holds solids
//   (type 60 or more), of the outer faces of the selected elements (surfacerows): at most
//   the row width is copied, the rest zeroed; word 2 holds the element ID (plane and ring
//   section) or the element index (cylinder; a face names its solid).
// - The searches and pick conversions inform through the message window (63590, 63592,
//   63594, 63595, 63597, 63598) and return 0 or a negative value on failure.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct StructureContainer;

// The rows of a surface taken from elements (selected: flags above 0; null: all): shells
// as they are, and of the solids (types 60 to 99) the faces no other chosen solid shares
// (splitsolidfaces, outward). Rows of width words, word 2 the element index; source holds
// each row's element index.
struct SurfaceRows {
  int32_t width = 0;
  int32_t count = 0;
  std::vector<int32_t> rows;    // count x width
  std::vector<int32_t> source;  // 0-based per row
  int32_t* row(int32_t k) { return rows.data() + static_cast<std::size_t>(k) * width; }
  const int32_t* row(int32_t k) const { return rows.data() + static_cast<std::size_t>(k) * width; }
};
SurfaceRows surfacerows(const StructureContainer& s, const int32_t* selected, int32_t width);
// True when the structure holds an element of type 60 to 99.
bool hassolids(const StructureContainer& s);

// The rows of a load area with the coordinates they refer to.
struct LoadArea {
  int32_t result = 0;          // number of rows, 0 none, -1 limits refused
  std::vector<float> coords;   // every FE node in the local system (1-based)
  std::vector<float> plane;    // plane: coords before the nodes on limit lines moved off them
  SurfaceRows rows;
  float limits[4] = {};        // as used: plane absolute, curved relative
  float tolerance = 0;
  float dx = 0, dy = 0;        // plane: reference lengths
  float area = 0;              // plane: (xr - xl)(yr - yl) in lengths
  float radius = 0;            // curved: r1
};
// developed: the limits are taken in the developed coordinates of the plane frame
// (surfloadframes.h), sheared where a-c is not square to a-b, for which the relative limits
// 0 to 1 span the parallelogram of the three system nodes; coords then hold developed
// coordinates, and area is the area in the plane.
LoadArea planeloadarea(const int32_t* systemnodes, const float* limits, int32_t limitkind, int32_t width,
                       bool developed = false);
LoadArea cylinderloadarea(const int32_t* systemnodes, int32_t system, const float* limits, int32_t limitkind,
                          int32_t width);
LoadArea sectionloadarea(const int32_t* systemnodes, int32_t system, const float* limits, int32_t limitkind,
                         int32_t width);

// Per row: 1 when its four edges do not follow the two surface directions within the
// tolerance (plane x, y; cylinder angle, axial; ring section radius, angle), else 0.
enum class LoadSurface { plane, cylinder, section };
std::vector<int32_t> offaxes(const float* coords, const SurfaceRows& rows, float tolerance, LoadSurface surface);

// Converts the count points (1-based; points systemindices[0..2] are the system points)
// into the temporary cylinder system of the numbered system; ringsection 1 for a ring
// section (node 3 farther out on node 1's radial line), 0 for a cylinder (node 3 on node 1's
// surface line). radius = r1, tolerance = r1 / 100. 1, or 0 after a message.
int32_t tocylindersystem(float* points, int32_t count, int32_t system, float& radius, float& tolerance,
                         const int32_t* systemindices, int32_t ringsection);

// The relative limits (ul, ur, vl, vr) of the rectangle spanned by two points picked in the
// plane of the three system points (three floats each): 1, or 0 (63597 when outside 0..1).
int32_t pickedrectangleplane(const float* systempoints, const float* picked, float* limits);
// The same on a ring section: angle and radius fractions, clamped into 0..1 (63597).
int32_t pickedrectanglesection(const int32_t* systemnodes, const float* picked, float* limits, int32_t system);
// Points picked in the plane of the system points (three floats each, count of them) into
// the relative polygon (u, v pairs into polygon, room for count + 1 points): the number of
// points with the closing one, 0 (no plane), -1 (not convex: 63598), -2 (outside: 63597).
int32_t pickedpolygonplane(const float* systempoints, const float* picked, int32_t count, float* polygon);
// Steps shared with typed polygons: a clockwise polygon (count u, v pairs) is reversed, it
// is closed (a last point near the first becomes the first), and every corner must turn
// counter-clockwise. The number of points with the closing one, or -1 (63598).
int32_t closeconvexpolygon(std::vector<float>& polygon);

// The nodes that the flagged rows use (flags null: all rows), numbered from 1 in node order:
// their coordinates into out (1-based), the maps (1-based) new-to-old and old-to-new, the
// node slots of the rows rewritten to the new numbers (signs kept). Result: nodes kept.
int32_t compactloadnodes(SurfaceRows& rows, const int32_t* flags, const float* coords, int32_t nodecount,
                         std::vector<float>& out, std::vector<int32_t>& newtoold, std::vector<int32_t>& oldtonew);

// Node IDs (0-based list) replaced by their FE node indices: the count, or -1 when an ID is
// not an FE node ID (the IDs before it are replaced).
int32_t feidstoindices(int32_t* ids, int32_t count);
