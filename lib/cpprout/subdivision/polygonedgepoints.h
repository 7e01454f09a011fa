// Boundary points of polygon macro elements (types 105 and 400): the edges of a polygon
// row, their intermediate-point counts (from the record, from the geometry or from a
// target length) and the points themselves, edge by edge.
//
// Polygon rows list the node loop from word 4: a positive entry is a corner, a negative
// entry an intermediate node of the edge that runs to the next corner, a 0 entry or the
// first node again closes the loop.
#pragma once
#include <cstdint>
#include <vector>

// One polygon edge: its end corners and its intermediate nodes in order.
struct PolygonEdge {
  int32_t start = 0;
  int32_t end = 0;
  std::vector<int32_t> inner;
};

// Most edges of a polygon; most edges of a type-105 polygon (its record holds ten counts);
// most nodes of one edge, corners included.
inline constexpr int32_t kPolygonMaxEdges = 40;
inline constexpr int32_t kPolygon105MaxEdges = 10;
inline constexpr int32_t kPolygonEdgeMaxNodes = 10;

// The edges of a polygon row of rowlength words. Type 400 keeps only the intermediate node
// just before each corner. Result: the number of edges, 0 when the loop does not close
// within the row, -1 when it does not fit the edge lists (more than 40 edges, an edge of
// more than ten nodes).
int32_t polygonedgelist(const int32_t* row, int32_t rowlength, std::vector<PolygonEdge>& edges);

// Arguments of polygonedgepoints.
struct PolygonEdgePoints {
  const int32_t* row = nullptr;      // the polygon row, rowlength words
  int32_t rowlength = 0;
  const float* coords = nullptr;
  int32_t* record = nullptr;         // in/out: the subdivision record (mode 3 writes it)
  int32_t mode = 0;
  float lmax = 0;                    // target length of mode 3
  int32_t odd = 0;                   // mode 3 makes every count odd
  float* points = nullptr;           // out, may be null: capacity points, 0-based
  int32_t capacity = 0;
  int32_t* edges = nullptr;          // out, may be null: 2 words per edge
  int32_t edgecount = 0;             // out
};
// Counts and points of the polygon's edges. mode 0: counts from the record (type 400
// unpacked, else word k for edge k); 2: from the edge geometry; 3: from the target length,
// written into the record, no points. With points and modes 0 and 2 every edge writes its
// start corner and then its intermediate points; edges receives each edge's first point
// position (from 0) and count; edgecount the number of edges. Result: the sum over the
// edges of count + 1, plus 1; 0 on failure (a row the edge lists cannot hold, a type-105
// row of more than ten edges outside mode 2, too little capacity: fewer than result + 2
// points, or a count above 120, message 63658).
int32_t polygonedgepoints(PolygonEdgePoints& polygon);
