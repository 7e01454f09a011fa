// The ID map: lists of node or element IDs turned into 1-based indices of an ID table
// (idarray[1..size]). When every ID of a list equals its own index the list stays as it is;
// otherwise each ID is looked up by binary search in a cache of {ID, index} pairs sorted by
// ID, built on first need and kept by the caller across the calls on the same table. An ID
// not present becomes -1, 0 stays 0; of duplicate IDs any matching index may be returned.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

using IdPair = std::array<int32_t, 2>;  // {ID, 1-based index}
using IdPairCache = std::vector<IdPair>;

// -1, 0 or 1 by the IDs of the two pairs.
int32_t compareidpairs(const IdPair& a, const IdPair& b);
void idtoindex(int32_t* ids, int32_t count, const int32_t* idarray, int32_t size,
               IdPairCache& cache);
