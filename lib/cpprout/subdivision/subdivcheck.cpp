#include "cpprout/subdivision/subdivcheck.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/model/state.h"
#include "cpprout/subdivision/edgecounts.h"

int32_t checksubdivision(int32_t mode) {
  StructureContainer& m = macrostruct;
  if (m.subdivrecords.empty() || !m.hasrows()) return 0;
  const int32_t capacity = 4 * m.elemcount;
  freestruct(3);
  std::vector<std::pair<int32_t, int32_t>> pairs;
  std::vector<int32_t> affected;
  const int32_t n = checkedgecounts(pairs, capacity, affected, mode);
  if (n == 0) {
    msgid(63324);
    scratchstruct.elemcount = 0;
    return 0;
  }
  msgidf(63407, n);
  createstruct(n + 1, 8, 2 * n + 1, 3);
  StructureContainer& s = scratchstruct;
  for (int32_t k = 1; k <= n; ++k) {
    const auto [a, b] = pairs[static_cast<size_t>(k - 1)];
    std::copy(m.coord(a), m.coord(a) + 3, s.editcoord(2 * k - 1));
    std::copy(m.coord(b), m.coord(b) + 3, s.editcoord(2 * k));
    int32_t* row = s.editrow(k);
    row[0] = k;
    row[1] = 20;
    row[4] = 2 * k - 1;
    row[5] = 2 * k;
    s.elemselect[static_cast<size_t>(k)] = 1;
    s.nodeids[static_cast<size_t>(2 * k - 1)] = 2 * k - 1;
    s.nodeids[static_cast<size_t>(2 * k)] = 2 * k;
  }
  s.elemcount = n;
  s.nodecount = 2 * n;
  return n;
}
