// Placement of subdivision points on the macro geometry: after a generator has written the
// new nodes of a macro element as parameter points (u, v, w), each is replaced by its
// position on the macro element: on the straight line, arc or curve of a line; on the
// bilinear, arc-edged or curved face of a triangle or quadrilateral; inside the linear or
// curved wedge, tetrahedron or hexahedron. The choice follows the macro type code.
//
// Conventions: localpoints and nodelist are the local element form (divparams.h): points
// 1-based, nodelist[j] the local point number of node slot j (negated for the last inner
// node of an edge in the x5 forms, 0 for an empty slot). Parameter points are 1-based;
// triangles and wedges use the collapsed square (v = 1 is the third corner), tetrahedra
// the collapsed cube (see mapsubdiv3d.h). Rows are MappedMesh rows (word 0 the type).
//
// Curved volumes: each edge is evaluated once per distinct value of its parameter (edge
// rows); a point is then the mean of three section surfaces through it, each a Coons blend
// of face blends, all built from the corners and the edge points at the point's parameter
// lines. Points on an edge or a face of the element take that edge's point or that face's
// blend directly, so they match what the neighbouring element computes.
#pragma once
#include <cstdint>

struct MappedMesh;

// Places points 1..divparams.nodecounter of mesh by the macro type of divparams (20, 22,
// 25, 30, 32, 35, 40, 42, 45, 60-69, 70-79, 80-89; other types keep their parameter
// points). Tetrahedra: writes the rows (70: n1 lattice; else the quadratic lattice on
// 2 n1 + 1) and divparams.elemcounter. With the mid-side flag and a macro type ending in 0,
// straightmidsidenodes follows.
void placesubdivisionpoints(const float* localpoints, const int32_t* nodelist, int32_t slotcount,
                            MappedMesh& mesh);

// Linear maps of the wedge (corner slots 1-6) and the tetrahedron (1-4).
void wedgelinearpoints(const float* localpoints, const int32_t* nodelist, float* points,
                       int32_t count);
void tetlinearpoints(const float* localpoints, float* points, int32_t count,
                     const int32_t* nodelist);

// Curved volumes: types 61-69, 71-79, 81-89. Mid-node forms (61, 62, 71, 72, 81, 82) give
// arcs through the mid slot of every edge (a wedge is first turned into the edge-node
// form); the x5 forms (and x3, turned into x5) give arcs or spline chains through the
// edge's nodes.
void wedgecurvedpoints(const float* localpoints, float* points, int32_t count,
                       const int32_t* nodelist, int32_t slotcount, int32_t type);
void tetcurvedpoints(const float* localpoints, float* points, int32_t count,
                     const int32_t* nodelist, int32_t slotcount, int32_t type);
void hexacurvedpoints(const float* localpoints, float* points, int32_t count,
                      const int32_t* nodelist, int32_t slotcount, int32_t type);

// Face blends over a table of points (1-based entries, three doubles each) at (a, b):
// quad entries e[0..7] = four corners (0,0), (1,0), (1,1), (0,1), then the points on the
// sides b = 0, a = 1, b = 1, a = 0; triangle e[0..5] = two corners, the collapsed corner,
// then the points on the sides b = 0, a = 1, a = 0.
void coonsquadpoint(const double* table, const int32_t* e, double a, double b, double* out);
void coonstrianglepoint(const double* table, const int32_t* e, double a, double b, double* out);

// Moves the mid-side nodes of rows 1..count of type 32, 42, 62 or 82 (row e at
// rows[e * rowwidth], word 0 the type, node slot p at word p) to the midpoints of their
// edges' corners. Other rows are left alone.
void straightmidsidenodes(const int32_t* rows, int32_t rowwidth, int32_t count, float* points);
