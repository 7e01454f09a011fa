// Edge-node lists of macro elements whose type ends in 5 (35, 45, 65, 75, 85): after the
// corner nodes the row holds, edge after edge, either a single 0 or the edge's
// intermediate nodes from its start corner on, the last one negated.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

// {node count, start corner, intermediate nodes..., end corner}; count 0 for a run that
// never ends.
using EdgeNodeList = std::array<int32_t, 21>;

// One list per edge of a row of rowlength words. Result: number of edges; 0 for types
// that do not end in 5 or lie above 100.
int32_t buildedgenodelists(const int32_t* row, int32_t rowlength, std::vector<EdgeNodeList>& lists);
// 0 when the row fits the form (2..10 nodes per edge, no word beyond word 43); 1 with
// message 63663 when it does not. Other types pass.
int32_t checkedgenodes(const int32_t* row, int32_t rowlength);
// Rows of types 35 and 45 whose runs end beyond their type's node slots (word 23) keep
// three nodes of every longer run (rows 1..count of a 1-based block of rowwidth-word rows).
void thinedgenodes(int32_t* rows, int32_t rowwidth, int32_t count);
// Rows whose edges all hold the same number n <= 4 of nodes become the plain (n = 2),
// quadratic (3) or cubic (4) type with positive node entries.
void simplifyedgetypes(int32_t* rows, int32_t rowwidth, int32_t count);
