// Numeric element checks: corner angles, warping, edge-length ratio, the signs of the
// volume (box) products of solid elements, and elements defined twice.
//
// Contract shared by every check:
// - The elements are an ElementArrays view: rows 1..count of a 1-based row block (row j at
//   rows + j x rowwidth; word 0 ID, 1 type code, 4.. node indices, corner nodes first, a
//   negative entry read as its absolute value), node coordinates 1-based (node i at
//   coords[3i..3i+2]) for nodecount nodes, and the selection flags (> 0: the element is
//   tested).
// - Each check writes one integer per element into found (1-based, count + 1 entries): 0 for
//   every element that is not selected or not tested.
// - A node index outside 1..nodecount never reaches the coordinates: the corner-angle check
//   counts such an element as degenerate (found), the other checks leave it untested.
// - Nothing is shown to the user; the checks allocate nothing per element.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

struct ElementArrays {
  const int32_t* rows = nullptr;
  int32_t rowwidth = 0;
  int32_t count = 0;
  const float* coords = nullptr;
  int32_t nodecount = 0;
  const int32_t* selected = nullptr;  // null: every element is selected
};

struct StructureContainer;
// The view of a structure container with its own selection flags.
ElementArrays elementarrays(const StructureContainer& s);

// Corner angles of the faces of triangles, quadrilaterals, wedges, tetrahedra and
// hexahedra, in degrees. A corner whose cosine lies within 0.0001 of 0 reads as 90; the
// sine is taken as 0 when |cos| > 0.99 and as 1 when |cos| < 0.01, so corners within
// about 8.1 degrees of 0 or 180 read as exactly 0 or 180. found 1: a corner angle
// outside [wmin, wmax], or a corner with an edge shorter than 0.00001 (degenerate; the
// element's test stops there). smallest / largest: the extreme angles measured (1e20 and
// -1e20 when none was).
void check_corner_angles(const ElementArrays& a, int32_t* found, float wmin, float wmax,
                         float& smallest, float& largest);

// Warping of quadrilaterals and of triangles with edge nodes (type codes 31..49; the plain
// triangle 30 is never tested): the angle in degrees between the plane of the nodes of
// slots 1, 2, 4 and the plane of slots 2, 3, 4 (from the sine, so 0..90). angles (1-based,
// may be null) receives it per element; found 1 when it exceeds wmax; largest: the
// largest angle measured (0 when none).
void checktorsion(const ElementArrays& a, int32_t* found, float wmax, float* angles,
                  float& largest);

// Longest / shortest edge of every selected element with edges in the element type table
// (Euclidean distance of the edge's end nodes); a shortest edge below 1e-10 counts as the
// longest / 1000. found 1 when factor < longest / shortest, and for an element collapsed
// to one point (every edge of length 0).
void check_edge_lengths(const ElementArrays& a, int32_t* found, float factor);

// Orientation of wedges (60-69), tetrahedra (70-79) and hexahedra (80-89) through the
// volume products d = (P1 - P0) . ((P2 - P0) x (P3 - P0)) of their corner sub-tetrahedra.
// state (1-based): 1 all products positive, -1 all negative, -2 mixed or degenerate (a
// product whose magnitude is within 1e-6 of the product of its three edge lengths
// counts as zero), 0 not tested. The overall result: 0 no solid tested; 1 or -1 every
// tested solid has that state; otherwise the last event decides: -2 when a solid was
// mixed, 2 when a solid's state differs from the first tested solid's.
int32_t check_box_products(const ElementArrays& a, int32_t* state);

// Work arrays of the duplicate search: hash heads per corner-index sum (0 empty, > 0 one
// element, -b bucket b) and buckets of six integers (five element slots, the next bucket).
struct DuplicateIndex {
  std::vector<int32_t> heads;
  std::vector<int32_t> buckets;  // bucket b at words 6b..6b+5; bucket 0 unused
  int32_t bucketcount = 0;
};

// The corner count a duplicate search compares for a row (type 40 with an empty fourth
// slot: 3).
int32_t duplicatecorners(const int32_t* row);
// Builds the index over the selected elements of type 30 and 40 (keys: sums of the corner
// node indices; elements with a node outside 1..nodecount are left out).
void buildduplicateindex(const ElementArrays& a, DuplicateIndex& index);
// The other indexed elements of the query's type whose corner cycle equals the query's
// (first `corners` node slots): mode 0 in the same direction, -1 in the opposite direction;
// type 22 also needs an equal third node slot. Codes above 100 have none. out is cleared
// and receives the element indices in index order; returns their number.
int32_t findduplicateelem(const DuplicateIndex& index, const ElementArrays& a,
                          const int32_t* query, int32_t queryindex, int32_t mode,
                          int32_t corners, std::vector<int32_t>& out);
// Pairs (element, partner) of selected triangles (30) and quadrilaterals (40) with the same
// corners (mode 0 same direction, -1 opposite): every element in index order that is not
// yet a partner, with each duplicate found. found 1 for both members of every pair.
// Returns the number of pairs.
int32_t find_double_elements(const ElementArrays& a, int32_t mode, int32_t* found,
                             std::vector<std::pair<int32_t, int32_t>>& pairs,
                             DuplicateIndex& index);
