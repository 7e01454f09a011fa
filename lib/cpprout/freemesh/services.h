// What the free meshing offers the subsystems below it: the meshing of polygon macro
// elements (free and mapped), the extrusion of their plane meshes into layers and the free
// meshing of single faces (subdivision), the meshing of a closed loop (the drawing layer's
// cap faces) and the point-in-polygon and segment tests (picking). Every routine works in
// the x-y plane of the points it is given.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/freemesh/polygontests.h"  // its contract is stated there

// Free meshing of one polygon macro element (type 105 or 400; rowlength words of its row
// readable) with the counts of its subdivision record. Elements (first 8 words: ID, type
// 30 or 40, 10, 10, four nodes) go to rows 1.. of rows (rowwidth words each, wider rows
// zeroed), nodes to 1.. of destcoords (1-based triples); both grow as needed. Nothing is
// copied when the mesh needs more than elemcap elements or nodecap nodes. nodecount
// receives the nodes copied. Result: the elements copied (0 when nothing was meshed).
int32_t freemeshpolygon(const float* coords, const int32_t* row, int32_t rowlength,
                        std::vector<int32_t>& rows, int32_t rowwidth,
                        std::vector<float>& destcoords, int32_t& nodecount,
                        const int32_t* record, int32_t elemcap, int32_t nodecap);

// Free meshing of a polygon row into the scratch structure (see polygon meshing); count
// mode 0 takes the counts from the record, 2 from the edge geometry.
void meshpolygon(const float* coords, const int32_t* row, int32_t rowlength, const int32_t* record,
                 int32_t countmode);

// Mapped subdivision of a type-105 polygon (points 1-based, its row of at least 45 words
// with node entries numbering points) treated as a four-sided patch whose opposite sides
// carry equal counts. Elements of type 40 into rows 1.. (words 4..7 the nodes, the rest
// of each row from word 8 zeroed), nodes into destcoords 1.. . elemcount and nodecount
// receive what was made (0 elements: the polygon is not such a patch, or does not fit the
// side lists).
void subdividepolygon(const float* points, int32_t* row, const int32_t* record,
                      std::vector<int32_t>& rows, int32_t rowwidth, int32_t& elemcount,
                      std::vector<float>& destcoords, int32_t& nodecount);

// Sweeps the plane mesh of rows 1..elemcount (types 30 and 40, nodes 1..nodecount) along
// vector in levels + 1 layers graded by ratio (last layer over first): triangles become
// wedges (60), quadrilaterals hexahedra (80). A negative level count becomes 0 and a ratio
// not above 0 becomes 1.0 (written back). rows (rowwidth words, at least 12 with
// quadrilaterals) and coords grow as needed; the counts are updated.
void extrudemesh(std::vector<int32_t>& rows, int32_t rowwidth, int32_t& elemcount,
                 std::vector<float>& coords, int32_t& nodecount, float& ratio, int32_t& levels,
                 const float* vector);

// Free meshing of one face of a macro element (triangle or quadrilateral, straight or with
// mid-side nodes; nodelist in element order, 0 for an absent mid-side node) with the counts
// of record words 1..4. rows receives per element (row m at rows[m * stride], stride at
// least 5) the type (30 or 40) and four nodes (0 fourth for a triangle); outcoords (1-based
// triples) the face parameters u, v of the nodes. Faces that cannot be laid flat, edge
// spacings differing by more than 5 or nodes that cannot be mapped give nothing.
// Result: the element count (also in elemcount).
int32_t freemeshface(const float* coords, const int32_t* nodelist, int32_t type,
                     const int32_t* record, std::vector<int32_t>& rows, int32_t stride,
                     int32_t& elemcount, std::vector<float>& outcoords, int32_t& nodecount);

// Face parameters of points of the plane of a face: corners (plane coordinates, 1-based
// list, corner 1 at the origin, corner 2 on the x axis), type 30 or 40; the x and y of
// points 1..count (three floats each) are replaced by (u, v) of the bilinear map (the
// collapsed map for a triangle). Result 0, or 1 when a point cannot be mapped (the
// points mapped so far are changed).
int32_t planetofaceparams(const float* corners, int32_t type, float* points, int32_t count);

// Meshes the region inside a closed counter-clockwise loop of points (x, y pairs, not
// repeated at the end) with triangles of about size S, running freemesh2d over every
// pending front and growing the arrays whenever it asks for room. coords and tris receive
// the mesh (the loop's points are nodes 1 .. n in order). Returns 0 on success, 1 when the
// loop is unusable (fewer than 3 points, coincident neighbours, S not positive), 2 when
// no valid mesh came out (every attempt ran away or left folded triangles). A loop drawn
// clockwise is meshed as its counter-clockwise reverse. When the triangles of an attempt
// do not tile the region, it is repeated with a slightly smaller size (up to six times).
int32_t meshloop(const std::vector<double>& loop, float S, std::vector<float>& coords,
                 int32_t& nodecount, std::vector<int32_t>& tris, int32_t& tricount);
