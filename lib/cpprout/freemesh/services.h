// What the free meshing offers the subsystems below it: the meshing of polygon macro
// elements (free and mapped), the extrusion of their plane meshes into layers and the free
// meshing of single faces (subdivision), the meshing of a closed loop (the drawing layer's
// cap faces) and the point-in-polygon and segment tests (picking). Every routine works in
// the x-y plane of the points it is given.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/freemesh/polygontests.h"  // its contract is stated there
#include "cpprout/subdivision/freeform.h"

// Free meshing of one polygon macro element (type 105 or 400; rowlength words of its row
// readable) with the counts of its subdivision record. Elements (first 8 words: ID, type
// 30 or 40, 10, 10, four nodes) go to rows 1.. of rows (rowwidth words each, wider rows
// zeroed), nodes to 1.. of destcoords (1-based triples); both grow as needed. Nothing is
// copied when the mesh needs more than elemroom elements or noderoom nodes. nodecount
// receives the nodes copied. Reads points, row, rowlength, record, rowwidth, elemroom and
// noderoom. Result: the elements copied (0 when nothing was meshed).
int32_t freemeshpolygon(LocalPolygonMesh& polygon, std::vector<int32_t>& rows,
                        std::vector<float>& destcoords);

// Free meshing of a polygon row into the scratch structure (see polygon meshing); count
// mode 0 takes the counts from the record, 2 from the edge geometry.
void meshpolygon(const float* coords, const int32_t* row, int32_t rowlength, const int32_t* record,
                 int32_t countmode);

// Mapped subdivision of a type-105 polygon (its row of at least 45 words with node entries
// numbering points) treated as a four-sided patch whose opposite sides carry equal counts.
// Elements of type 40 into rows 1.. (words 4..7 the nodes, the rest of each row from word 8
// zeroed), nodes into destcoords 1.. . elemcount and nodecount receive what was made (0
// elements: the polygon is not such a patch; -1: it does not fit the side lists). Reads
// points, row (corners may be marked in it), record and rowwidth.
void subdividepolygon(LocalPolygonMesh& polygon, std::vector<int32_t>& rows,
                      std::vector<float>& destcoords);

// Arguments of extrudemesh.
struct MeshExtrusion {
  int32_t rowwidth = 0;                // at least 12 with quadrilaterals
  int32_t elemcount = 0;               // in/out
  int32_t nodecount = 0;               // in/out
  float ratio = 1;                     // in/out: last layer over first
  int32_t levels = 0;                  // in/out
  const float* vector = nullptr;       // the sweep
};
// Sweeps the plane mesh of rows 1..elemcount (types 30 and 40, nodes 1..nodecount) along
// vector in levels + 1 layers graded by ratio: triangles become wedges (60),
// quadrilaterals hexahedra (80). A negative level count becomes 0 and a ratio not above 0
// becomes 1.0 (written back). rows and coords grow as needed; the counts are updated.
void extrudemesh(MeshExtrusion& extrusion, std::vector<int32_t>& rows,
                 std::vector<float>& coords);

// Arguments of freemeshface.
struct FaceFreeMesh {
  const float* coords = nullptr;
  const int32_t* nodelist = nullptr;   // in element order, 0 for an absent mid-side node
  int32_t type = 0;
  const int32_t* record = nullptr;     // counts in words 1..4
  int32_t stride = 5;                  // words per written row, at least 5
  int32_t elemcount = 0;               // out
  int32_t nodecount = 0;               // out
};
// Free meshing of one face of a macro element (triangle or quadrilateral, straight or with
// mid-side nodes). rows receives per element (row m at rows[m * stride]) the type (30 or
// 40) and four nodes (0 fourth for a triangle); outcoords (1-based triples) the face
// parameters u, v of the nodes. Faces that cannot be laid flat, edge spacings differing by
// more than 5 or nodes that cannot be mapped give nothing. Result: the element count
// (also in elemcount).
int32_t freemeshface(FaceFreeMesh& face, std::vector<int32_t>& rows,
                     std::vector<float>& outcoords);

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
// A mesh that tiles has its seams mended (improveseams) before it is returned.
int32_t meshloop(const std::vector<double>& loop, float S, std::vector<float>& coords,
                 int32_t& nodecount, std::vector<int32_t>& tris, int32_t& tricount);
