// Element types and element rows. An element row is int32 words: 0 ID (below 1: marked for
// deletion), 1 type code, 2 mechanical type ID, 3 group ID, 4.. node entries (1-based node
// indices; 0 empty; a negative entry is the node with a flag, readers take the absolute
// value). The two constant tables fix the local node numbering of every type.
#pragma once
#include <cstdint>

struct ElementTypeRecord {
  int32_t code;
  int32_t nodeslots;  // node entries per row
  int32_t edges;
  int32_t firstedge;  // 1-based entry of elemedges
  int32_t corners;
};

struct EdgeDefinition {
  int32_t a, b;        // local corner positions
  int32_t mid1, mid2;  // local positions of the intermediate nodes, 0 = none
};

inline constexpr int32_t kElemTypeCount = 39;
inline constexpr int32_t kEdgeDefCount = 106;
// Table order is the search order.
extern const ElementTypeRecord elemtypes[kElemTypeCount];
// Entries 1..106; entry 0 is unused so that the records' 1-based numbers index directly.
extern const EdgeDefinition elemedges[kEdgeDefCount + 1];

// Output of elementedges and polygon_edges: 12 edges; per edge [0] its node count and
// [1..] its nodes from start to end.
inline constexpr int32_t kEdgeRows = 12;
inline constexpr int32_t kEdgeCols = 41;
using EdgeTable = int32_t[kEdgeRows][kEdgeCols];

int32_t elemtype_index(int32_t code);  // 0-based table index, -1 when missing
const ElementTypeRecord* elemtyperecord(int32_t code);  // null when missing
int32_t elemtypenodes(int32_t code);   // node entries of a type (20: 2), 0 when missing
int32_t elemtypeedges(int32_t code);   // edge count, 0 when missing
// Corners of the element family (tens digit of the type code): line 2, triangle 3,
// quadrilateral 4, wedge 6, tetrahedron 4, hexahedron 8; codes below 10 have 1; others 0.
int32_t familycorners(int32_t code);
// Length of a row in words: 4 + node slots for codes up to 100 (-1 when missing); for the
// polygon codes the position after the first 0 entry from word 5 on, the whole row (44)
// when there is none. rowwidth bounds the scan of a narrower row.
int32_t elemrowlength(const int32_t* row, int32_t rowwidth = 44);

// The edges of one element with their nodes; the node entries start at word nodeoffset of
// row, and words from rowlength on are not read. Reversed edges (so that opposite edges run
// parallel) are written backwards unless keepdirection is set. Returns the number of edges
// written; sets numerr to 1 (and stops) when an edge has more than 8 intermediate nodes.
int32_t elementedges(const int32_t* row, int32_t nodeoffset, int32_t rowlength, EdgeTable& out,
                     int32_t code, int32_t keepdirection);
// The edges of a polygon row (code 105) walking its boundary; returns their number.
int32_t polygon_edges(const int32_t* row, EdgeTable& out, int32_t rowlength = 44);
// Reverses the orientation of an element: entries are its count node entries.
void reverseelement(int32_t* entries, int32_t count, int32_t code);
// Length of every edge of a row (edge-table order); returns the number of edges.
// coords are 1-based, three floats per node.
int32_t elementedgelengths(const float* coords, const int32_t* row, int32_t rowlength,
                           float* lengths);
// Two-slot form <-> edge-node form (x5 codes) of a row of rowwidth words.
void toedgenodeform(int32_t* row, int32_t rowwidth);
void fromedgenodeform(int32_t* row, int32_t entries, int32_t nodeoffset, int32_t targetcode,
                      int32_t rowwidth);
// Repairs rows 1..rowcount of a row block after node compression (see elemtypes.cpp).
void cleancollapsed(int32_t* block, int32_t rowwidth, int32_t rowcount);
// Makes a wedge (60, 62) or hexahedron (80, 82) positively oriented.
void orientsolid(int32_t* row, const float* coords);
