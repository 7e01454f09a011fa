#include "cpprout/exchange/services.h"

#include <algorithm>
#include <utility>
#include <vector>

void idtoindex(int32_t* ids, int32_t count, const int32_t* idarray, int32_t size) {
  bool identity = true;
  for (int32_t i = 1; i <= size && identity; ++i) identity = idarray[i] == i;
  if (identity) {
    for (int32_t k = 0; k < count; ++k)
      if (ids[k] != 0) ids[k] = (ids[k] >= 1 && ids[k] <= size) ? ids[k] : -1;
    return;
  }
  std::vector<std::pair<int32_t, int32_t>> pairs;
  pairs.reserve(static_cast<size_t>(std::max(size, 0)));
  for (int32_t i = 1; i <= size; ++i) pairs.emplace_back(idarray[i], i);
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int32_t k = 0; k < count; ++k) {
    if (ids[k] == 0) continue;
    auto it = std::lower_bound(pairs.begin(), pairs.end(), ids[k],
                               [](const auto& p, int32_t id) { return p.first < id; });
    ids[k] = (it != pairs.end() && it->first == ids[k]) ? it->second : -1;
  }
}
