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
#include <utility>
#include <vector>

// Words of a local polygon row.
inline constexpr int32_t kLocalPolygonWords = 50;

// Why a polygon yielded no element; the caller names it with the polygon.
enum class PolygonFault : int32_t {
  none,
  notplanar,  // not laid into a plane, or its outline crosses itself
  nocounts,   // no edge has intermediate nodes (or the row does not close)
  edges,      // more edges than its record holds
  ratio,      // longest boundary segment three times the shortest or more
  room,       // the mesher ran out of room
  pattern,    // its pattern does not fit its corners
  sides,      // its counts do not fit a mapped subdivision of its sides
  rowwords,   // its elements need more node words than an FE row holds
  capacity,   // the FE arrays have no room left for its mesh
  nomesh,     // the mesher gave no element
};
// A polygon's fault with what it measured: for ratio the longest boundary segment over the
// shortest.
struct PolygonFaultInfo {
  PolygonFault fault = PolygonFault::none;
  float ratio = 0.0f;
};
// Local points a polygon may have (loop nodes, extrusion point, pattern points).
inline constexpr int32_t kLocalPolygonPoints = 40;

// Arguments of meshfreeform.
struct FreeformMesh {
  const float* coords = nullptr;       // the macro structure
  const int32_t* rows = nullptr;
  int32_t rowwidth = 0;
  const int32_t* select = nullptr;     // rows with an entry above 0 are meshed
  int32_t count = 0;                   // rows 1..count
  const int32_t* records = nullptr;
  int32_t fewidth = 0;                 // words of an FE row
  int32_t elemcap = 0;
  int32_t nodecap = 0;
  int32_t cornerflag = 0;              // split quadrilaterals with a corner below minangle
  float minangle = 0;
  int32_t midside = 0;                 // add mid-side nodes
  int32_t fenodecount = 0;             // out: nodes written
  int32_t failed = 0;                  // out: see meshfreeform
  // out: every selected polygon that yielded no element (row index, why), in row order
  std::vector<std::pair<int32_t, PolygonFaultInfo>> faults = {};
};
// Meshes the selected type-105 and type-400 rows of the macro structure into the FE arrays
// from element 1 and node 1 on. The FE vectors are grown to hold elemcap rows and nodecap
// nodes when shorter. failed receives the index of the first polygon that yielded no
// element, or the one at which the room ran out (0 when none). Result: elements written.
int32_t meshfreeform(FreeformMesh& mesh, std::vector<int32_t>& ferows,
                     std::vector<float>& fecoords);

// Arguments of localizepolygon.
struct LocalizedPolygon {
  const int32_t* row = nullptr;        // the polygon row, rowwidth words
  int32_t rowwidth = 0;
  const float* coords = nullptr;
  int32_t* localrow = nullptr;         // out: kLocalPolygonWords words
  float* localpoints = nullptr;        // out: 1-based, kLocalPolygonPoints + 1 slots
  int32_t csys = 0;                    // out
  int32_t firstnode = 0;               // out
  int32_t extrusion = 0;               // out
};
// Local copy of a polygon row: localrow receives the row with local point numbers in place
// of nodes, localpoints their coordinates in the polygon's plane. csys receives the
// temporary coordinate system of the transformation (0 when the polygon already lay
// counter-clockwise in the x-y plane), firstnode the polygon's first corner node and
// extrusion the extrusion node (0 when none), both global node numbers. Result: the number
// of local points, 0 when the polygon cannot be laid into a plane, when its outline (the
// loop through its nodes in row order) crosses itself in that plane, or when it does not
// fit the local lists.
int32_t localizepolygon(LocalizedPolygon& polygon);

// One polygon in its local form (points in its own plane, a local row numbering them) as
// the routes that mesh it into work arrays take it: the pattern split (polygonpatternmesh)
// and, of the free meshing, freemeshpolygon and subdividepolygon. Each reads the members its
// comment names.
struct LocalPolygonMesh {
  const float* points = nullptr;       // 1-based
  int32_t pointcount = 0;
  int32_t* row = nullptr;              // rowlength words; subdividepolygon may mark corners
  int32_t rowlength = 0;
  const int32_t* record = nullptr;     // the polygon's subdivision record
  int32_t kind = 5;                    // five or six corners (polygonpatternmesh)
  int32_t rowwidth = 0;                // words of a written row
  int32_t elemroom = 0;                // bounds what may be written
  int32_t noderoom = 0;
  int32_t elemcount = 0;               // out (subdividepolygon)
  int32_t nodecount = 0;               // out: nodes written
  PolygonFaultInfo fault = {};         // out: why nothing was written (freemeshpolygon)
};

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
// into rows (rowwidth words each, 1-based, resized) and coords (1-based triples, resized).
// A polygon without the kind's corner count or with a start edge outside its edges gives
// message 63710. Reads kind, points, pointcount, row, rowlength, record and rowwidth.
// Result: the number of elements.
int32_t polygonpatternmesh(LocalPolygonMesh& polygon, std::vector<int32_t>& rows,
                           std::vector<float>& coords);
