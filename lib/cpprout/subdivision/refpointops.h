// Operations on the reference-point table (model/refpoints.h, which also re-binds records):
// finding the elements of an edge, positions of picked points along it, adding and
// deleting records, forcing the edge totals into the subdivision records, counts from
// l-max, the nodes the points give on an edge, and the mesher's block of one element.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "cpprout/model/refpoints.h"

// (element index, 1-based local edge) of every triangle and quadrilateral (types 30..50)
// having edge a-b; none: message 63699. Result: their number.
int32_t elementsofedge(int32_t a, int32_t b, std::vector<std::pair<int32_t, int32_t>>& out);
// Positions of picked nodes along the straight edge start-end of the macro structure,
// sorted; a node outside 0.001..0.999 of the edge: message 63698 and result 0.
int32_t refpointpositions(const float* coords, int32_t start, int32_t end, const int32_t* picked,
                          int32_t count, float* positions);
// The same along the curved local edge (1-based) of element e's polyline.
int32_t curvedrefpointpositions(int32_t e, int32_t edge, const int32_t* picked, int32_t count,
                                float* positions);
// Sorts positions ascending.
void sortpositions(float* positions, int32_t count);
// Arguments of addrefpoints.
struct RefPointEdge {
  int32_t a = 0;                       // the edge's end nodes
  int32_t b = 0;
  int32_t count = 0;                   // points on the edge, 1..4
  const float* positions = nullptr;    // count positions along a-b
  int32_t typed = 0;                   // the positions were typed, else picked
  const int32_t* picked = nullptr;     // count picked nodes
  int32_t curved = 0;                  // picked positions along the element's own curve
  const int32_t* counts = nullptr;     // count + 1 segment counts
};
// Stores the points with their segment counts on edge a-b of every triangle and
// quadrilateral having it. Picked positions are taken along the element's own curve for
// elements with mid-side nodes or when curved is on. Result: index of the last record
// written; -1 on failure.
int32_t addrefpoints(const RefPointEdge& edge);
// Removes the records of edge a-b in every element sharing it.
void deleterefpoints(int32_t a, int32_t b);
// Fills the mesher's reference-point block (refpointblock) for macro element index: the
// block is cleared, then every record of that element gives its edge's count, positions
// and segment counts. An index of 0 or below leaves the block cleared.
void applyedgedivis(int32_t index);
// Writes the edge totals of one record (index) or all (-1) into the subdivision records.
void forcerefpointcounts(int32_t index);
// Total intermediate nodes of element e's local edge m (0-based) from l-max: -1 without a
// table, 0 without a record; the segment counts are updated.
int32_t refpointedgecount(int32_t e, int32_t m, float length, float lmax, int32_t odd);
// Gives the segment counts of record index to the records of the same edge in every
// element sharing it.
void copyrefpointcounts(int32_t index, const int32_t* counts);
// Intermediate nodes of element e's local edge (1-based) with its reference points:
// points (3 floats each), their positions along the edge and flags marking the reference
// points. Result: the number of intermediate nodes.
int32_t refpointnodes(int32_t e, int32_t edge, std::vector<float>& points,
                      std::vector<float>& positions, std::vector<int32_t>& flags);
