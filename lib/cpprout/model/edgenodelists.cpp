#include "cpprout/model/edgenodelists.h"

#include <algorithm>
#include <cstdlib>

#include "cpprout/framework/messages.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/localedges.h"

namespace {

// Word of the first run: after the corners.
int32_t firstrunword(int32_t type) {
  switch (type) {
    case 35: return 7;
    case 45:
    case 75: return 8;
    case 65: return 10;
    case 85: return 12;
    default: return 0;
  }
}

}  // namespace

int32_t buildedgenodelists(const int32_t* row, int32_t rowlength, std::vector<EdgeNodeList>& lists) {
  lists.clear();
  const int32_t type = row[1];
  const int32_t p0 = firstrunword(type);
  if (p0 == 0) return 0;
  int32_t pairs[2 * 12] = {};
  const int32_t n = std::min(elementedgeends(row, pairs, 12), 12);
  int32_t p = p0;
  for (int32_t e = 0; e < n; ++e) {
    EdgeNodeList l{};
    int32_t c = 1;
    l[1] = pairs[2 * e];
    if (p < rowlength && row[p] == 0) {
      l[0] = 2;
      l[2] = pairs[2 * e + 1];
      ++p;
      lists.push_back(l);
      continue;
    }
    int32_t inner = 0;
    bool ended = false;
    for (; p < rowlength; ++p) {
      const int32_t w = row[p];
      if (w < 0) {
        l[static_cast<size_t>(++c)] = -w;
        l[static_cast<size_t>(++c)] = pairs[2 * e + 1];
        l[0] = c;
        ended = true;
        ++p;
        break;
      }
      if (inner < 16) {
        l[static_cast<size_t>(++c)] = w;
        ++inner;
      }
    }
    if (!ended) l[0] = 0;
    lists.push_back(l);
  }
  return n;
}

int32_t checkedgenodes(const int32_t* row, int32_t rowlength) {
  if (firstrunword(row[1]) == 0) return 0;
  std::vector<EdgeNodeList> lists;
  buildedgenodelists(row, rowlength, lists);
  bool ok = true;
  for (const EdgeNodeList& l : lists) ok = ok && l[0] >= 2 && l[0] <= 10;
  for (int32_t w = rowlength - 1; w > 43; --w) ok = ok && row[w] == 0;
  if (ok) return 0;
  msgid(63663);
  return 1;
}

void thinedgenodes(int32_t* rows, int32_t rowwidth, int32_t count) {
  for (int32_t i = 1; i <= count; ++i) {
    int32_t* row = rows + static_cast<size_t>(i) * rowwidth;
    const int32_t type = row[1];
    if (type != 35 && type != 45) continue;
    const int32_t p0 = type == 35 ? 7 : 8, edges = type == 35 ? 3 : 4;
    std::vector<std::vector<int32_t>> runs;
    int32_t p = p0;
    for (int32_t e = 0; e < edges && p < rowwidth; ++e) {
      std::vector<int32_t> run;
      if (row[p] == 0) {
        run.push_back(0);
        ++p;
      } else {
        while (p < rowwidth) {
          run.push_back(row[p]);
          if (row[p++] < 0) break;
        }
      }
      runs.push_back(run);
    }
    // The runs fit when they end within the type's node slots (words 4 to 23): a word
    // beyond them is no node entry for anything that reads the row by its type.
    if (p <= 4 + elemtypenodes(type)) continue;
    std::vector<int32_t> out;
    for (std::vector<int32_t>& run : runs) {
      const int32_t l = static_cast<int32_t>(run.size());
      if (l > 3) {
        const int32_t h = l / 2 + 1, q = h / 2;
        run = {std::abs(run[static_cast<size_t>(q - 1)]), std::abs(run[static_cast<size_t>(h - 1)]),
               -std::abs(run[static_cast<size_t>(h + q - 1)])};
      }
      out.insert(out.end(), run.begin(), run.end());
    }
    for (int32_t w = p0; w < rowwidth; ++w) {
      const size_t k = static_cast<size_t>(w - p0);
      row[w] = k < out.size() ? out[k] : 0;
    }
  }
}

void simplifyedgetypes(int32_t* rows, int32_t rowwidth, int32_t count) {
  std::vector<EdgeNodeList> lists;
  for (int32_t i = 1; i <= count; ++i) {
    int32_t* row = rows + static_cast<size_t>(i) * rowwidth;
    const int32_t t = row[1];
    if (t < 30 || t > 100 || t % 10 != 5) continue;
    const int32_t n = buildedgenodelists(row, rowwidth, lists);
    const int32_t compared = std::min(n, t / 10);
    if (compared <= 0) continue;
    const int32_t nodes = lists[0][0];
    bool same = nodes >= 2 && nodes <= 4;
    for (int32_t e = 1; e < compared; ++e) same = same && lists[static_cast<size_t>(e)][0] == nodes;
    if (!same) continue;
    row[1] = t / 10 * 10 + (nodes == 2 ? 0 : nodes == 3 ? 2 : 3);
    for (int32_t w = 4; w < rowwidth && row[w] != 0; ++w) row[w] = std::abs(row[w]);
    if (nodes == 2)
      for (int32_t w = firstrunword(t); w < rowwidth; ++w) row[w] = 0;
  }
}
