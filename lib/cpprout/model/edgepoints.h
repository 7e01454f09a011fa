// Points on the real geometry of a macro element: along one edge (straight, circular arc
// through a third node, or a curve through a chain of nodes), grids on a whole face whose
// edges are such curves (edge rows first, the interior by transfinite interpolation), and
// the even division of a line edge from a target length. Other subsystems (surface plots,
// DXF output, polygon meshing, type conversion, load conversion) call these as services.
//
// Conventions:
// - Point arrays are 1-based, three floats per point (point k at list[3k..3k + 2], slot 0
//   unused); node numbers index them. Outputs ("entries") are 1-based the same way.
// - A caller that wants points at chosen parameters t (0 at the edge's start, 1 at its end)
//   writes t into the x slot of each entry; the routine overwrites the entry with the point.
// - Node lists and edge triples are plain 0-based arrays of node numbers. An edge triple is
//   {start, end, third node or 0}: with a third node the edge is the circular arc from the
//   start through it to the end (parameter proportional to arc length), otherwise, or when
//   the three are collinear within the tolerance of circle3points, the straight line.
// - Edge node lists come either in order (start, inner nodes, end; up to the first entry
//   that is not positive) or in the edge form of the x5 element rows (start, end, inner
//   nodes with the last one negated, 0 where there are none).
// - Face edges: edge 1 corner 1 -> 2 and edge 3 corner 4 -> 3 run along u; edge 2 corner
//   2 -> 3 and edge 4 corner 1 -> 4 along v. Triangles: edge 1 corner 1 -> 2 (u), edge 2
//   corner 2 -> 3 and edge 3 corner 1 -> 3 (v); v = 1 is the collapsed third corner.
// - An edge is always evaluated from its lexicographically smaller end, so two elements
//   that share an edge and run it in opposite directions get the same points bit for bit
//   when their parameters are exact mirror images (t and 1 - t). t <= 0 and t >= 1 give the
//   end points exactly, and the face grids copy their edge rows onto their boundary, so a
//   face's boundary points are its edge points exactly.
// Nothing is reported: a circle that cannot be formed is a straight line, a spline that
// fails leaves its inner entries unplaced (the end entries are still set).
#pragma once
#include <cstdint>

// n points at the parameters in the x slots of entries[1..n].
void edgepoints(const float* points, const int32_t* triple, int32_t n, float* entries);

// Arguments of the edge point routines curveedgepoints, polylinepoints and
// distributeedgepoints; each reads the members its comment names.
struct EdgePointList {
  const float* points = nullptr;
  const int32_t* nodes = nullptr;    // the node list (distributeedgepoints: the line row)
  int32_t nodecount = 0;             // entries of nodes (distributeedgepoints: row words)
  int32_t listform = 1;              // above 0 in order, else the edge form
  int32_t given = 0;                 // 1: points at the parameters in the x slots of out
  float ratio = 1;                   // grading ratio of the inner points
  int32_t mode = 0;                  // grading: 0 arithmetic, 1 geometric
  float lambda = 0;                  // target length
  int32_t odd = 0;                   // an even count of inner points grows by 1
  int32_t countgiven = 0;            // count is taken as it stands
  int32_t count = 0;                 // in/out: inner points (see the routines)
  float* out = nullptr;              // in/out: 1-based entries
  int32_t written = 0;               // out: entries written
};

// Points along an edge with a node list of nodecount entries (at most 10 are read) in
// listform. given 1: count points at the parameters in the x slots of out[1..count]. given
// 0: count inner points graded by mode and ratio into out[2..count + 1], the start into
// entry 1 and the end into entry count + 2. Edges of at most three nodes are arcs or
// straight lines. Reads points, nodes, nodecount, listform, given, ratio, mode and count.
void curveedgepoints(const EdgePointList& edge);

// (n1 + 2)(n2 + 2) points of a quadrilateral face into grid[1..], u fastest: quad holds
// {corner 1..4, mid node of edge 1..4} (a mid 0: straight edge); counts {n1, n2} inner
// points per direction graded by ratios {r1, r2} and flags {f1, f2} (1 geometric).
void quadfacegrid(const float* points, const int32_t* quad, const int32_t* counts,
                  const float* ratios, const int32_t* flags, float* grid);

// The same for a type-45 quadrilateral: nodes holds its 20 node entries (four corners, then
// edge by edge its inner nodes with the last negated, 0 for an edge without).
void curvedquadgrid(const float* points, const int32_t* nodes, const int32_t* counts,
                    const float* ratios, const int32_t* flags, float* grid);

// Replaces the parameter points params[1..count] (u, v) by their points on the face of an
// element of type 35 or 45 whose node slots nodelist[1..slotcount] number points (negative
// entries mark the last inner node of an edge).
void curvedfacegrid(const float* points, float* params, int32_t count, const int32_t* nodelist,
                    int32_t slotcount, int32_t type);

// The parameter points of an eight-node quadrilateral (slots 1-4 corners, 5-8 mid nodes of
// the edges 1-2, 2-3, 4-3, 1-4) or a six-node triangle (slots 1-3 corners, 4-6 mid nodes
// of 1-2, 2-3, 1-3) placed on the face with arc edges.
void arcquadgrid(const float* localpoints, float* params, int32_t count, const int32_t* nodelist);
void arctrianglegrid(const float* localpoints, float* params, int32_t count,
                     const int32_t* nodelist);

// Even points along an edge from a target length lambda. The intermediate count b is the
// given count when countgiven is set, else trunc(L / lambda + 0.49 - 1) (at least 0; odd
// set: an even b grows by 1; at least 1 for three or more nodes), written back to count.
// out[1..b + 2] receives the start, b points at the parameters k / (b + 1) and the end;
// written = b + 2. Reads points, nodes, nodecount, lambda, odd, countgiven and count.
// polylinepoints: nodes[0..nodecount - 1] into points; two nodes a straight line, three
// nodes {start, end, point on the arc}, more a chain in order.
void polylinepoints(EdgePointList& edge);
// The same for the edge of a line-element row of nodecount words (word 1 type, 4 start, 5
// end; type 22 its mid node in word 6; other types their inner nodes from word 6 up to the
// first 0 or the first negative entry, at most 19).
void distributeedgepoints(EdgePointList& edge);

// Helper of the face and volume placements: the points of an edge given as a node sequence
// seq[1..m] in order along the edge (m > 3 a spline chain, 3 an arc through the middle node,
// 2 a straight line) at the parameters t[1..count] into row[1..count].
void edgerowpoints(const float* points, const int32_t* seq, int32_t m, const float* t,
                   int32_t count, float* row);
