// The search for coincident nodes: pairs of points within a tolerance of each other, in
// linear time over a hash of cubic cells. Node merging (editing) and the face lists of the
// plots (approximation points shared between faces) are built on it.
#pragma once
#include <cstdint>

// Pair search over nodes 1..nodecount (coords 1-based, three floats per node). partner
// (nodecount + 1 entries) receives 0 (no partner), p > 0 (merge into the earlier node p)
// or -q (kept; q is the last later node found within the tolerance). With onlyflagged the
// nodes whose flag is above 0 are compared (all of them when every node is flagged).
// Returns the number of nodes that have a partner.
int32_t findcoincidentnodes(const float* coords, int32_t* partner, int32_t nodecount,
                            float tolerance, const int32_t* flags, int32_t onlyflagged);
