// The shared edge table: every edge of the elements of a structure with the elements and
// local edge numbers on its sides, found through chains keyed by the sum of the edge's two
// node indices. An operation builds it, uses it and releases it before it returns.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// One edge record. Main records hold the edge's nodes (a < b); continuation records
// (a = b = 0) hold two further sides of the same edge and are reached only through nextsame.
struct EdgeRecord {
  int32_t a = 0, b = 0;          // smaller and larger node index
  int32_t elem1 = 0, edge1 = 0;  // first side: element index, 0-based local edge
  int32_t elem2 = 0, edge2 = 0;  // second side (elem2 0 when none)
  int32_t nextsame = 0;          // continuation record with further sides, 0 none
  int32_t nextchain = 0;         // next record of the same chain, 0 none
  bool operator==(const EdgeRecord&) const = default;
};

// records[1 .. count - 1] are filled, records[count] is empty; count 0 means no table.
struct SharedEdgeTable {
  std::vector<EdgeRecord> records;
  std::vector<int32_t> heads;  // per node-index sum a + b: first record of its chain
  int32_t count = 0;
  bool operator==(const SharedEdgeTable&) const = default;
};

// (element index, 0-based local edge) of one side of an edge.
using EdgeSide = std::pair<int32_t, int32_t>;

// Releases the table and the chain heads.
void freeedgetable();
// Rebuilds the table over elements 1..count of a 1-based row block (row j at
// rows + j x rowwidth) whose node indices lie in 1..nodecount. With useflags only elements
// whose flag is above 0 take part; with baseonly volume elements give only the edges of
// their base face (the first 4, 3 for wedges). The rows are only read: a polygon row is
// normalised on a copy (a 4-node loop in an 8-word row as a quadrilateral, an open loop
// closed). Edges with a node outside 1..nodecount are left out.
void buildedgetable(const int32_t* rows, int32_t rowwidth, int32_t count, int32_t nodecount,
                    int32_t useflags, const int32_t* flags, int32_t baseonly);
// Index of the main record of edge a-b (either order); -1 when absent, 0 without a table.
int32_t findedge(int32_t a, int32_t b);
// Every side of edge a-b in record order (main record, then its continuation records).
// Result: number of sides; 0 without a table or edge.
int32_t findedgeelements(int32_t a, int32_t b, std::vector<EdgeSide>& sides);
// The local edges of one row as node pairs in local-edge order, as the table sees them
// (rows are read on a copy; baseonly as above). Result: number of edges.
int32_t tableedges(const int32_t* row, int32_t rowwidth, int32_t baseonly,
                   std::vector<std::pair<int32_t, int32_t>>& edges);
