// Edge geometry of elements for the edge plots: the points that trace the edges of every
// element family (straight, circular arcs through a mid node, interpolating curves through
// several edge nodes), polygon outlines with their extrusion, shrinking toward the element
// centre, and the drawing of the resulting polylines.
//
// The point generators are numeric kernel routines: point lists are 1-based (point k at
// list[3k..3k + 2], slot 0 unused), reals single precision, failure only through numerr.
// They keep no state between calls. Only the draw* routines issue GL calls.
#pragma once
#include <cstdint>

// Edge point store of one element: up to 12 edges of up to 15 points each; point j of
// edge e at points[e][j] (0-based), first point at the edge's first node.
inline constexpr int32_t kEdgeStoreEdges = 12;
inline constexpr int32_t kEdgeStorePoints = 15;
using EdgePointStore = float[kEdgeStoreEdges][kEdgeStorePoints][3];

// Largest outline of one element: a polygon of 40 entries walked as at most 50 edges of
// 14 points each, doubled by an extrusion; the solids' 12 curved edges fit easily.
inline constexpr int32_t kElementPointCapacity = 2 * (50 * 14 + 2) + 2;
inline constexpr int32_t kPolylineCapacity = 16;

// The edge points of one element in the order of its edges (counts[e] points per edge,
// 0 for edges it does not have). rowwords bounds the row; fine asks for more points per
// curved edge. The row is not changed.
void curvededges(const int32_t* row, int32_t rowwords, int32_t* counts, const float* coords,
                 EdgePointStore& points, int32_t fine);

// 1 when mid node m lies on the straight line a-b (or m is 0); node numbers into coords.
int32_t midnodestraight(int32_t a, int32_t b, int32_t m, const float* coords);
// An 8-node quadrilateral (42) or 6-node triangle (32) whose mid nodes all lie on the
// straight edges becomes 40 or 30 with its mid entries cleared.
void simplifystraightmids(int32_t* row, const float* coords);

// Outline of a triangle or quadrilateral (30, 40, 32, 42, 35, 45), closed: corners
// receives the 3 or 4 corners, points the outline; returns the number of points.
int32_t shelledges(int32_t type, float* corners, float* points, const int32_t* row,
                   const float* coords, int32_t rowwords, int32_t nosmoothing);
// Points of a beam (20, 22, 25); corners receives its two end nodes.
int32_t beamedges(int32_t type, float* corners, float* points, const int32_t* row,
                  const float* coords, int32_t rowwords);
// Arguments of the solid edge routines hexaedges, prismedges and tetraedges.
struct SolidEdges {
  int32_t type = 0;                  // element code
  const int32_t* row = nullptr;
  int32_t rowwords = 44;             // bounds the row
  const float* coords = nullptr;
  int32_t fine = 0;                  // more points per curved edge
  int32_t tableflag = 0;             // list the polylines
  float* corners = nullptr;          // out: the 8, 6 or 4 corners
  float* points = nullptr;           // out
  int32_t* polylines = nullptr;      // out with tableflag: pairs {point count, first point}
  int32_t polylinecount = 0;         // out
};
// Edge points of a solid; with tableflag the polylines they form are listed (0-based
// pairs). Returns the number of points.
int32_t hexaedges(SolidEdges& edges);
int32_t prismedges(SolidEdges& edges);
int32_t tetraedges(SolidEdges& edges);

// Outline of a type-400 polygon (an entry 0 stands for the first node; negative entries
// are intermediate nodes traced as arcs). Returns the number of points.
int32_t curvedpolygonoutline(const float* coords, const int32_t* row, int32_t rowwords,
                             float* points);
// Arguments of polygonoutline.
struct PolygonOutline {
  const float* coords = nullptr;
  const int32_t* row = nullptr;
  int32_t rowwords = 44;
  float shrink = 1;
  float* points = nullptr;           // out
  int32_t pointcount = 0;            // out
  float* segments = nullptr;         // out
  int32_t segmentcount = 0;          // out
};
// Outline of another polygon element (above 100, not 400) with its extrusion. points
// receives the outline (pointcount points) and, when the element is extruded, the shifted
// outline after it (points pointcount + 1 .. 2 pointcount); segments receives one segment
// (two points) per outline point joining the copies, segmentcount of them (0: no
// extrusion). A shrink below 0.99 shrinks the outline toward its area centroid and moves
// both outlines toward each other. Returns pointcount.
int32_t polygonoutline(PolygonOutline& outline);
// Area centroid of the n points (1-based) in their own plane.
void polygonplanecentroid(const float* points, int32_t n, float* centroid);
// Area centroid of n 2D points (x at 2k, y at 2k + 1, 1-based); the mean of the vertices
// when the doubled area is below 0.001.
void polygoncentroid2d(const double* xy, int32_t n, double& cx, double& cy);

// Moves the points toward the mean of the corners: p := c + (p - c) factor.
void shrinkpoints(const float* corners, int32_t cornercount, float* points, int32_t pointcount,
                  float factor);

// Points of a circular arc from a through m to b, count points at equal angle steps (first
// and last on a and b); three collinear points give count points evenly on a-b. 0-based
// output triples. Returns 1 for an arc, 0 for a straight line.
int32_t arcpoints(const float* a, const float* m, const float* b, int32_t count, float* out);
// count points of the chord-length interpolating cubic spline through the n points
// (0-based triples), at parameters k / (count - 1), k = 0..count - 1, 0-based output.
// numerr = 1 (and no output) when the points have no length.
void pointsonspline(const float* nodes, int32_t n, int32_t count, float* out);

// Drawing (GL; nothing in PostScript mode). The point lists are 1-based. Below a shrink
// factor of 0.98 the points are first shrunk toward the corners (changed in place).
void drawelementpolyline(float* points, int32_t count, const float* corners,
                         int32_t cornercount, float shrink);
void drawsolidpolylines(float* points, int32_t count, const int32_t* polylines,
                        int32_t polylinecount, const float* corners, int32_t cornercount,
                        float shrink);
void drawpolygonoutline(const float* points, int32_t pointcount, const float* segments,
                        int32_t segmentcount);
