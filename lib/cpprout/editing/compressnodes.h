// Node compression: merging of nodes that lie within a tolerance of each other and removal
// of nodes that no element uses (the pair search behind both: model/coincidentnodes.h).
#pragma once
#include <cstdint>

#include "cpprout/model/coincidentnodes.h"

// Modes of compressnodes.
inline constexpr int32_t kCompressTranslate = -1;  // nodes without elements removed first
inline constexpr int32_t kCompressMirror = 0;      // the same, all nodes compared, 63394
inline constexpr int32_t kCompressApply = 1;       // merges when told (63399), messages 63394, 63321
inline constexpr int32_t kCompressShow = 2;        // pairs marked and drawn, nothing changed
inline constexpr int32_t kCompressSubdivision = 3; // all nodes compared, silent

// Drops the nodes that no element row of a known type references, keeping order and IDs,
// and renumbers the rows (signs kept). With shrink a node capacity more than 200 above the
// count is cut to count + 100 (node selection then cleared).
void removeunusednodes(int32_t type, int32_t shrink);

// Merges the nodes of the structure of type (1, 2 or 3) that lie within tolerance (0 or
// less: derived from the edge lengths) and removes the elements that collapse. oldtonew
// (optional, node count + 1 entries) receives the new number of every old node (mode 2:
// 1 for the nodes of the pairs found; all 0 when no pair is found). With onlyselected only
// the nodes of the selected elements are compared. Mode kCompressApply merges only with
// merge set: without it the search stops before anything is merged and returns the number
// of nodes found with a partner (the command asks 63399 with twice that number and calls
// again with merge set). Result: that number in that case, otherwise 0.
int32_t compressnodes(int32_t type, float tolerance, int32_t mode, int32_t* oldtonew,
                      int32_t onlyselected, bool merge = false);

// After nodes were merged by hand or by compression: elements whose corners coincide get
// removed, a quadrilateral with two coincident corners becomes a triangle, and of several
// one-node elements on one node the first stays. The remaining elements keep their
// selection. Returns the number of elements removed.
int32_t removecollapsedelements(int32_t type);

// Replaces node drop by node keep in every node entry of every row (signs kept).
void mergenodepair(int32_t type, int32_t keep, int32_t drop);

// Removes the nodes that no row names; the kept nodes get the IDs 1..n (the load tables
// follow). Shows 63659 with the number dropped and returns it.
int32_t removesinglenodes(int32_t type);

// The hand-picked merging of node pairs (keep, drop per pair): every pair merged, collapsed
// elements removed, then the nodes without elements removed as removesinglenodes does.
// Returns the number of nodes dropped.
int32_t mergeindividualnodes(int32_t type, const int32_t* pairs, int32_t paircount);
