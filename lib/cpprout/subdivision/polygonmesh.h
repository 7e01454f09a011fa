// Free meshing of polygon macro elements: boundary points along the polygon's edges, the
// advancing-front mesher on them, and the post-steps that turn its triangles into a mostly
// (in coarse meshing: only) quadrilateral mesh. The result is left in the scratch
// structure (row width 8; rows {ID, 30 or 40, 10, 10, four nodes}, every row selected).
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/subdivision/freeform.h"

// Count modes: counts from the subdivision record, or from the edge geometry (no coarse
// meshing, no edge-length ratio check).
inline constexpr int32_t kCountsFromRecord = 0;
inline constexpr int32_t kCountsFromGeometry = 2;

// One polygon edge of the mesher's edge table.
struct PolygonMeshEdge {
  int32_t start = 0, end = 0;            // node numbers as the row holds them
  int32_t localstart = 0, localend = 0;  // local node numbers
  int32_t partner = 0;                   // earlier edge this one runs back along (1-based), 0 none
  int32_t firstpoint = 0;                // local node of the edge's start point
  int32_t count = 0;                     // intermediate boundary points
};

// meshpolygon meshes the polygon row (rowlength words readable; coords 1-based) into the
// scratch structure, which is freed first and stays empty when nothing was meshed.
// Free meshing of one polygon macro element (type 105 or 400; rowlength words of its row
// readable) with the counts of its subdivision record. Elements (first 8 words: ID, type
// 30 or 40, 10, 10, four nodes) go to rows 1.. of rows (rowwidth words each, wider rows
// zeroed), nodes to 1.. of destcoords (1-based triples); both grow as needed. Nothing is
// copied when the mesh needs more than elemroom elements or noderoom nodes. nodecount
// receives the nodes copied. Reads points, row, rowlength, record, rowwidth, elemroom and
// noderoom. Result: the elements copied (0 when nothing was meshed, polygon.fault saying
// why).
int32_t freemeshpolygon(LocalPolygonMesh& polygon, std::vector<int32_t>& rows,
                        std::vector<float>& destcoords);

// Free meshing of a polygon row into the scratch structure (see polygon meshing); count
// mode 0 takes the counts from the record, 2 from the edge geometry. Says nothing: the
// result names why nothing was meshed (none when the mesher ran to its end).
PolygonFaultInfo meshpolygon(const float* coords, const int32_t* row, int32_t rowlength, const int32_t* record,
                             int32_t countmode);


// Arguments of finishpolygonmesh: the mesher's arrays and what the meshing knew.
struct PolygonMeshFinish {
  std::vector<float>* nodes = nullptr;                 // in/out: 1-based
  int32_t nodecount = 0;
  std::vector<int32_t>* tris = nullptr;                // in/out: triples from word 0
  int32_t tricount = 0;
  std::vector<int32_t>* front = nullptr;               // in/out: the boundary front
  const std::vector<int32_t>* marks = nullptr;         // one per front entry
  int32_t frontcount = 0;                              // entries, the last repeating the first
  bool coarse = false;                                 // coarse meshing
  bool marksflag = false;                              // the marks are to be read
  bool slitflag = false;                               // the polygon had slits
  const std::vector<PolygonMeshEdge>* edges = nullptr; // the edge table
};
// The post-steps of meshpolygon: slit closing, quadrilaterals at curved boundary segments,
// pairing, smoothing, refinement in coarse meshing, the boundary points put back onto the
// boundary, node compaction. Writes the scratch structure.
void finishpolygonmesh(const PolygonMeshFinish& finish);

// Index of the first triangle (0-based triples) whose cyclic order holds a followed by b;
// third receives its other node. -1 when none, or when that triangle is removed (first node 0).
int32_t findtriangleonedge(const int32_t* tris, int32_t count, int32_t a, int32_t b, int32_t& third);
// Largest |corner angle - 90 degrees| of the quadrilateral a, b, c, d, in radians.
float quadangledeviation(const float* nodes, int32_t a, int32_t b, int32_t c, int32_t d);
// Splits the first (at most two) quadrilaterals of the scratch structure at node m that
// have a corner whose sine is below 0.5 into two triangles.
void splitbadquads(int32_t m);
// Lets m replace the centre of the refinement siblings around it when one of them has a
// corner whose sine is below 0.5 (parents: parent row of every element, 1-based).
void collapsesplitcentre(int32_t m, const std::vector<int32_t>& parents);
