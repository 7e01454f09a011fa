// Polygon macro elements: closed plane polygons (type 105) and many-edged polygons (type
// 400) meshed into the FE work arrays of the mesh driver.
//
// Each selected polygon is copied into a local point list in its own plane, meshed there
// (free mesher, mapped polygon subdivision, or a five/six-corner pattern split into
// quadrilateral macro elements), optionally split by corner angle and given mid-side
// nodes, mapped back into space, and extruded into wedges and hexahedra when its row
// carries an extrusion point.
//
// Conventions: coordinates are 1-based float triples (node k at coords[3k .. 3k + 2]);
// element rows are 1-based blocks of rowwidth words (row e at rows[e * rowwidth]: word 0
// ID, word 1 type, words 2 and 3 the macro element index, nodes from word 4). Subdivision
// records are 1-based blocks of kSubdivRecordWords words.
#pragma once
#include <cstdint>
#include <vector>

// Words of a local polygon row.
inline constexpr int32_t kLocalPolygonWords = 50;
// Local points a polygon may have (loop nodes, extrusion point, pattern points).
inline constexpr int32_t kLocalPolygonPoints = 40;

// Meshes the selected (select[i] > 0) type-105 and type-400 rows 1..count of the macro
// structure into the FE arrays from element 1 and node 1 on. The FE vectors are grown to
// hold elemcap rows and nodecap nodes when shorter. fenodecount receives the nodes
// written; failed the index of the first polygon that yielded no element, or the one at
// which the room ran out (0 when none). cornerflag splits quadrilaterals whose smallest
// corner angle is below minangle; midside adds mid-side nodes. Result: elements written.
int32_t meshfreeform(const float* coords, const int32_t* rows, int32_t rowwidth,
                     const int32_t* select, int32_t count, const int32_t* records,
                     std::vector<int32_t>& ferows, int32_t fewidth, std::vector<float>& fecoords,
                     int32_t& fenodecount, int32_t elemcap, int32_t nodecap, int32_t& failed,
                     int32_t cornerflag, float minangle, int32_t midside);

// Local copy of a polygon row: localrow (kLocalPolygonWords words) receives the row with
// local point numbers in place of nodes, localpoints (1-based, kLocalPolygonPoints + 1
// slots) their coordinates in the polygon's plane. csys receives the temporary coordinate
// system of the transformation (0 when the polygon already lay counter-clockwise in the
// x-y plane), firstnode the polygon's first corner node and extrusion the extrusion node
// (0 when none), both global node numbers. Result: the number of local points, 0 when the
// polygon cannot be laid into a plane (or does not fit the local lists).
int32_t localizepolygon(int32_t* localrow, const int32_t* row, int32_t rowwidth,
                        float* localpoints, const float* coords, int32_t& csys,
                        int32_t& firstnode, int32_t& extrusion);

// Pattern splits of a local five- or six-corner polygon (pointcount local points) into
// quadrilateral macro elements that are subdivided by their records. ferows points at the
// row slot before the first new row (new row k at ferows[k * fewidth]), fecoords at the
// node slot before the first new node; nodes receives the nodes written. elemroom and
// noderoom bound what may be written. Result: the number of elements (0 on failure).
int32_t meshpentagonpattern(const float* localpoints, int32_t pointcount, const int32_t* localrow,
                            int32_t rowwidth, int32_t* ferows, int32_t fewidth, float* fecoords,
                            int32_t& nodes, const int32_t* record, int32_t elemroom,
                            int32_t noderoom);
int32_t meshhexagonpattern(const float* localpoints, int32_t pointcount, const int32_t* localrow,
                           int32_t rowwidth, int32_t* ferows, int32_t fewidth, float* fecoords,
                           int32_t& nodes, const int32_t* record, int32_t elemroom,
                           int32_t noderoom);

// Orientation of an extruded polygon mesh: rows last + 1 .. last + count of ferows; coords
// points at the slot before the polygon's first node (its local node k at coords[3k]).
// When the first element's volume is not positive every element gets its bottom and top
// node layers exchanged.
void fixextrudedorientation(int32_t* ferows, int32_t last, int32_t rowwidth, int32_t count,
                            const float* coords);

// Mid-side nodes for the polygon's rows 1..elemcount (nodes 1..nodecount of coords): one
// new node per distinct edge at its midpoint, numbered in order of first appearance; each
// row's type grows by 2 and the mid node of edge k goes to word 4 + corners + k. coords
// grows as needed. Result: the new node count.
int32_t addpolygonmidsidenodes(std::vector<float>& coords, int32_t nodecount, int32_t* rows,
                               int32_t rowwidth, int32_t elemcount);

// The pattern split of a local five-corner (kind 5) or six-corner (kind 6) polygon meshed
// into rows (outwidth words each, 1-based, resized) and coords (1-based triples, resized);
// nodes receives their count. A polygon without the kind's corner count or with a start
// edge outside its edges gives message 63710. Result: the number of elements.
int32_t polygonpatternmesh(int32_t kind, const float* localpoints, int32_t pointcount,
                           const int32_t* localrow, int32_t rowwidth, const int32_t* record,
                           std::vector<int32_t>& rows, int32_t outwidth,
                           std::vector<float>& coords, int32_t& nodes);
