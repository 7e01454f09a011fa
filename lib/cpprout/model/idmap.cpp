#include "cpprout/model/idmap.h"

#include <algorithm>
#include <limits>

int32_t compareidpairs(const IdMapPair& a, const IdMapPair& b) {
  return a[0] < b[0] ? -1 : (a[0] > b[0] ? 1 : 0);
}

void idtoindex(int32_t* ids, int32_t count, const int32_t* idarray, int32_t size,
               IdPairCache& cache) {
  if (!ids || count <= 0) return;
  bool identity = true;
  for (int32_t k = 0; k < count && identity; ++k)
    identity = ids[k] >= 1 && ids[k] <= size && idarray[ids[k]] == ids[k];
  if (identity) return;
  if (cache.empty() && size > 0) {
    cache.reserve(static_cast<size_t>(size));
    for (int32_t i = 1; i <= size; ++i) cache.push_back({idarray[i], i});
    std::stable_sort(cache.begin(), cache.end(),
                     [](const IdMapPair& a, const IdMapPair& b) { return compareidpairs(a, b) < 0; });
  }
  for (int32_t k = 0; k < count; ++k) {
    if (ids[k] == 0) continue;
    const IdMapPair key{ids[k], 0};
    auto it = std::lower_bound(cache.begin(), cache.end(), key, [](const IdMapPair& a, const IdMapPair& b) {
      return compareidpairs(a, b) < 0;
    });
    ids[k] = (it != cache.end() && (*it)[0] == ids[k]) ? (*it)[1] : -1;
  }
}

void idtoindex(int32_t* ids, int32_t count, const int32_t* idarray, int32_t size) {
  IdPairCache cache;
  idtoindex(ids, count, idarray, size, cache);
}

int32_t smallestfreeid(std::vector<int32_t> ids, int32_t first) {
  std::sort(ids.begin(), ids.end());
  int64_t id = first;
  for (int32_t v : ids) {
    if (v > id) break;
    if (v == id) ++id;
  }
  return id > std::numeric_limits<int32_t>::max() ? 0 : static_cast<int32_t>(id);
}
