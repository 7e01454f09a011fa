// Face-pattern, free-mesh and all-quadrilateral routes of the triangle and quadrilateral
// family drivers: they run the face pattern mesher (or the free face mesher) on one macro
// face and bring the result into the form of the row patterns (rowpatterns.h): points
// (u, v, 0) and rows {type, nodes, 0...} of out.rowwidth words, counted in the node and
// element counters of divparams.
#pragma once
#include <cstdint>

struct MappedMesh;

// Free meshing of the face (target 150 of triangles, sub-pattern 50 of quadrilaterals) by
// the free face mesher, with the macro type and record of divparams: localpoints and its
// node slots nodelist (1-based, as the generators get them). 0 elements (a warped or
// degenerate face, or no points) sends the drivers to their face-pattern fallback.
// Returns the element count.
int32_t freemeshpattern(const float* localpoints, const int32_t* nodelist, MappedMesh& out);

// Triangle sub-patterns 34, 35, 36 and 42: the face pattern mesher with the counts n1, n3,
// n2 of edges 1, 3, 2; the pattern code is divparams.target (rewritten to 35 where pattern
// 34 or 36 does not fit the counts). The result then takes the shape check on the macro
// element (localpoints and its corner slots nodelist, as the generators get them; with no
// points the parameters stay as the pattern made them).
void trianglefacepattern(const float* localpoints, const int32_t* nodelist, int32_t n1,
                         int32_t n2, int32_t n3, MappedMesh& out);

// Quadrilateral sub-patterns 41, 42 (and 50 after failed free meshing) with the counts k1..k4
// of the subdivision record copy in divparams: when all four are odd the face is meshed
// with (k - 1) / 2 and refined into quadrilaterals only. Shape check as for triangles.
void quadfacepattern(const float* localpoints, const int32_t* nodelist, MappedMesh& out);

// Splits every row 1..elemcount into quadrilaterals: a quadrilateral into four through its
// edge mid nodes and its centre, a triangle into three meeting at its centroid. Mid nodes
// are shared between elements (one new node per distinct edge plus one per element).
// typeoption is kept for callers (the routes pass 1); every new row is of type 40.
void refinetoquads(MappedMesh& out, int32_t typeoption, int32_t& elemcount, int32_t& nodecount);
