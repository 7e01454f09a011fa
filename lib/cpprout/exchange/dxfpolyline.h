// Polylines and polygon meshes of a DXF drawing into macro elements.
//
// A closed outline becomes a triangle, quadrilateral or polygon macro element: its corners
// are found from the corner angles (angle method) or, for outlines with very uneven drawn
// sides, from short sides that mark them (segment-length method); the other points become
// intermediate nodes on its edges (types 35, 45; 32, 42 with one per edge; 30, 40 with
// none). Stacked closed outlines become a wedge or a hexahedron; a few fixed point patterns
// are solids (solidtemplate); an open polyline becomes a line element, or a chain of them
// when its vertices do not fit one; a 2D outline with a thickness is extruded into a solid.
// Polygon meshes become grids of quadrilateral macro elements.
//
// Every vertex a polyline draws is a node of what it becomes (but those the segment-length
// method takes as one corner with it, the twin of a corner drawn twice and the middle of
// three drawn close together, and a last vertex that closes the outline on the first, which
// is the first): where an element cannot hold them all (more than eight between
// two corners, more than the 20 node words of a type 35 or 45, more than a polygon's 40
// entries) the outline is refused as too long, never thinned.
//
// Arc segments of 2D polylines (a vertex with a bulge) are read as the arcs they are: the
// outline gets points along each arc, close enough that none of them is a corner, so that
// the arc becomes intermediate nodes of an edge. These arc points are no vertices: they fill
// the room the vertices leave, evenly spread, give way to the vertices where an edge or a
// row would overflow, never mark a corner by a short side and never close a loop. A bulge
// whose arc bows out from its chord by less than the resolution of the points' floats is a
// straight side. Closed outlines are classified and written counter-clockwise, whichever
// way they were drawn (an outline drawn clockwise is taken the other way round from its
// first point): seen from the extrusion direction for a 2D polyline (+z unless the drawing
// says otherwise), from +z for a 3D polyline (or from the side its plane faces most, for an
// outline standing upright).
//
// Rows are written from word 1 (type code) and word 4 (node entries) on; node entries are
// 1-based indices into the polyline's points. Rows of types ending in 5 hold their corners,
// then per edge its intermediate nodes with the last one negative (a single 0 for an edge
// without), edges in the order a row of the element type stores them (for wedges and
// hexahedra the bottom, vertical and top edges). An element never holds more node entries
// than its row has words: an outline that would need more is refused (counted in the stats).
// Distances are city-block distances unless said otherwise; segment lengths Euclidean.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/exchange/dxfentities.h"

struct StructureContainer;

// Most node entries of a row (words 4..43; word 44 stays 0).
inline constexpr int32_t kDxfMaxEntries = 40;

// What a polyline's chain says.
struct PolylineInfo {
  int32_t kind = 0;       // 0 none, 1 polygon mesh, 2 smoothed mesh, 3 2D, 4 3D, 5 polyface
  int32_t flags = 0;      // group 70
  int32_t m = 0, n = 0;   // groups 71/72 (73/74 for a smoothed mesh)
  bool haselevation = false;
  double elevation = 0;   // group 38
  double thickness = 0;   // group 39
  double normal[3] = {0, 0, 0};  // group 210; zero when absent
  bool lwpolyline = false;
};
PolylineInfo polylinekind(const ResultBuffer* chain);

// One POLYLINE (its VERTEX records are read from the reader) or LWPOLYLINE into ent; the
// solid templates may take the last line elements of target as vertical edges. badbefore
// is the reader's badvalues before the polyline's own record was read: when a value of it
// or of its vertices did not read, ent stays empty (and target as it was). An LWPOLYLINE
// whose group 90 is not the number of vertex groups it holds sets stats.fault (ent empty).
void convertpolyline(DxfReader& reader, const ResultBuffer* chain, const DxfPolylineSettings& settings,
                     DxfEntity& ent, StructureContainer& target, DxfReadStats& stats, int32_t badbefore);

// The vertices of an LWPOLYLINE chain: every vertex group (10) of it (none without group
// 90 or with a count of 0), at most capacity. bulges (when given) receives each
// vertex's bulge (the group 42 after its point; 0 without one). Result: their number.
int32_t readlwpolylinevertices(const ResultBuffer* chain, DxfEntity& ent, int32_t capacity,
                                std::vector<double>* bulges = nullptr);

// A row of an open polyline after its first: the type and the node entries.
struct DxfRowEntries {
  int32_t type = 0;
  std::vector<int32_t> entries;
};

// A closed or open outline of n points into one row (entries 1-based into points). Result:
// the type code, or -1. stats counts an outline refused for its length. Closed outlines
// come out counter-clockwise seen from up (null: +z). drawn (1-based; null: every point)
// marks the points that are vertices of the polyline; the others lie on its arcs. Every
// drawn point becomes a node of the element, or the outline is refused as too long; arc
// points fill the room the drawn ones leave, evenly spread, and never mark a corner by a
// short side or close a loop. An open polyline whose drawn points do not fit one line
// element is a chain of them: the rows after the first go to more (without more it is
// refused as too long).
int32_t polylinetomacro(const float* points, int32_t n, int32_t* row, const DxfPolylineSettings& settings,
                        DxfReadStats& stats, const double* up = nullptr, const char* drawn = nullptr,
                        std::vector<DxfRowEntries>* more = nullptr);
// One closed loop (point n repeats point 1) by its corner angles / its short segments.
int32_t classifybyangles(const float* points, int32_t n, int32_t* row, const DxfPolylineSettings& settings,
                         DxfReadStats& stats, const double* up = nullptr, const char* drawn = nullptr);
int32_t classifybylengths(const float* points, int32_t n, int32_t* row, const DxfPolylineSettings& settings,
                          DxfReadStats& stats, const double* up = nullptr, const char* drawn = nullptr);
// The solid patterns of 8, 10, 15, 19, 29 and 37 points: the type (60, 80, 62, 82) and its
// row, or 0.
int32_t solidtemplate(const float* points, int32_t n, int32_t* row);
// The last 2 (wedge) or 3 (hexahedron) elements of target, when they are all lines, are the
// solid's other vertical edges: they leave the target and, for types 62 and 82, their mid
// nodes join ent as the vertical mid nodes of the row.
void takeverticalmids(StructureContainer& target, int32_t type, int32_t* row, DxfEntity& ent);
// Extrudes the outline row of ent by thickness along n (new points appended to ent).
// Result: the new type, or -1.
int32_t extrudeoutline(DxfEntity& ent, int32_t* row, const double* n, double thickness, DxfReadStats& stats);
// A polygon mesh of m x n points (point (i, j) = (i - 1) n + j) into quadrilateral
// elements appended to ent. Result: the number of elements.
int32_t meshtoelements(DxfEntity& ent, int32_t m, int32_t n, int32_t flags, const DxfPolylineSettings& settings);
