// The ID map: lists of node or element IDs turned into 1-based indices of an ID table
// (idarray[1..size]). When every ID of a list equals its own index the list stays as it is;
// otherwise each ID is looked up by binary search in a cache of {ID, index} pairs sorted by
// ID, built on first need and kept by the caller across the calls on the same table. An ID
// not present becomes -1, 0 stays 0; of duplicate IDs any matching index may be returned.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

using IdMapPair = std::array<int32_t, 2>;  // {ID, 1-based index}
using IdPairCache = std::vector<IdMapPair>;

// -1, 0 or 1 by the IDs of the two pairs.
int32_t compareidpairs(const IdMapPair& a, const IdMapPair& b);
void idtoindex(int32_t* ids, int32_t count, const int32_t* idarray, int32_t size,
               IdPairCache& cache);
// The same with a cache of its own for one call.
void idtoindex(int32_t* ids, int32_t count, const int32_t* idarray, int32_t size);

// The smallest ID from first on that none of ids holds: a new ID where none is left above
// the largest (0 when every one up to 2147483647 is held).
int32_t smallestfreeid(std::vector<int32_t> ids, int32_t first);
