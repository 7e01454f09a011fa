// Row patterns of the pattern subdivision: quadrilateral sub-patterns 0 to 22 built from
// rows of nodes at v-levels of the unit square, the triangle grid of sub-pattern 33 and
// the extrusion of a face mesh into layers.
//
// Output into a MappedMesh (mapsubdiv2d.h): points 1.. as (u, v, z) with z = 0, rows 1..
// of out.rowwidth words: word 0 the type (30, 40; 60, 80 after extrusion), then the nodes
// counter-clockwise in the parameter face, the rest 0. A row of nodes is one v-level with
// u increasing; rows follow from v = 0 upwards. Counts are intermediate nodes per edge.
// Generators keep nothing between calls and report nothing: a count combination that a
// pattern cannot build leaves node and element counts at 0.
#pragma once
#include <cstdint>

struct MappedMesh;

// Counts n1..n4 and the ratios and geometric-series flags of the three directions.
struct RowCounts {
  int32_t n1 = 0, n2 = 0, n3 = 0, n4 = 0;
  float r1 = 1, r2 = 1, r3 = 1;
  int32_t g1 = 0, g2 = 0, g3 = 0;
};

// Sub-patterns 0 to 3: each row one node longer than the row below (type 40, -40 or 30
// puts a band's triangle first, last, or makes triangles only).
void growingrownodes(const RowCounts& c, MappedMesh& out, int32_t& nodecount);
void growingrowelements(const RowCounts& c, int32_t type, MappedMesh& out, int32_t& elemcount);
// Sub-patterns 4 to 6: the inner count changes by one per row from n1 to n3.
void taperedrownodes(const RowCounts& c, MappedMesh& out, int32_t& nodecount);
void taperedrowelements(const RowCounts& c, int32_t type, MappedMesh& out, int32_t& elemcount);
// Sub-pattern 7: uniform rows shrinking by one node per row (n2 < n1).
void shrinkingrowmesh(const RowCounts& c, int32_t type, MappedMesh& out, int32_t& nodecount,
                      int32_t& elemcount);
// Sub-patterns 8 to 13: every row twice as many intervals as the row below.
void doublingrownodes(const RowCounts& c, MappedMesh& out, int32_t& nodecount);
void doublingrowelements(const RowCounts& c, int32_t type, MappedMesh& out, int32_t& elemcount);
// Sub-patterns 14 to 21: three times as many intervals, through a middle row.
void triplingrownodes(const RowCounts& c, MappedMesh& out, int32_t& nodecount);
void triplingrowelements(const RowCounts& c, int32_t type, MappedMesh& out, int32_t& elemcount);
// Sub-pattern 22: nested L-shaped bands around corner 3 (n1 on edges 2 and 3).
void cornerbandnodes(const RowCounts& c, MappedMesh& out, int32_t& nodecount);
void cornerbandelements(const RowCounts& c, int32_t type, MappedMesh& out, int32_t& elemcount);
// Sub-pattern 33 of triangles: rows of quadrilaterals and triangles at the apex, stored as
// the point (0, 1, 0); edge 1 carries n1, edges 2 and 3 carry n2.
void trianglegridnodes(const RowCounts& c, MappedMesh& out, int32_t& nodecount);
void trianglegridelements(const RowCounts& c, MappedMesh& out, int32_t& elemcount);

// Quadrilateral sub-patterns 0 to 26 as the quadrilateral driver runs them (node generator,
// then element generator, with the type argument of the sub-pattern; 23 to 26 from
// transitionpatterns.h with their count arguments). Result: the element count (0 when the
// sub-pattern is unknown or refuses the counts).
int32_t quadrowpattern(int32_t subpattern, const RowCounts& c, MappedMesh& out,
                       int32_t& nodecount, int32_t& elemcount);

// Extrudes a face mesh of nodecount nodes and elemcount rows into layers + 1 element
// layers (graded with layerratio, arithmetic; a ratio not above 0 is 1): nodes copied to
// the levels z = t_k, rows 30/60 become wedges 60, others hexahedra 80.
void extrudelayers(MappedMesh& out, int32_t& elemcount, int32_t& nodecount, float layerratio,
                   int32_t layers);
