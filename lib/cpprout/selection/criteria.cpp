#include "cpprout/selection/criteria.h"

#include <algorithm>
#include <cstdlib>

#include "cpprout/model/coorsys.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/model/structure.h"

namespace {

constexpr int32_t kCriterionValues = 30;

// The node entries of element row r (words 4..), as many as its type has (row width at most).
int32_t nodeentries(const StructureContainer& s, const int32_t* r) {
  const int32_t n = elemtypenodes(r[1]);
  const int32_t room = s.rowwidth - 4;
  return n > 0 ? std::min(n, room) : room;
}

// The node coordinates, converted into system when it is above 0; false when undefined.
bool boxcoords(const StructureContainer& s, int32_t system, std::vector<float>& xyz) {
  const int32_t n = std::max(s.nodecount, 0);
  xyz.assign(s.coords.begin(), s.coords.begin() + std::min(s.coords.size(), 3 * (static_cast<size_t>(n) + 1)));
  xyz.resize(3 * (static_cast<size_t>(n) + 1), 0.0f);
  if (system > 0) return convertcoords(system, 0, xyz.data(), n) != 0;
  return true;
}

bool inbox(const float* p, const float* b) {
  return p[0] >= b[0] && p[0] <= b[1] && p[1] >= b[2] && p[1] <= b[3] && p[2] >= b[4] && p[2] <= b[5];
}

}  // namespace

bool markbycriterion(StructureContainer& s, int32_t type, int32_t criterion, const std::string& text,
                     std::vector<int32_t>& flags) {
  const int32_t n = std::max(s.elemcount, 0);
  flags.assign(static_cast<size_t>(n) + 1, 0);
  if (n == 0 || !s.hasrows()) return true;
  if (criterion == 13) {
    float b[7] = {};
    const int32_t got = parsefloats(text.c_str(), b, 7);
    std::vector<float> xyz;
    if (!boxcoords(s, got >= 7 ? static_cast<int32_t>(b[6]) : 0, xyz)) return false;
    if (got < 6) return true;
    for (int32_t e = 1; e <= n; ++e) {
      const int32_t* r = s.row(e);
      const int32_t k = nodeentries(s, r);
      bool inside = true;
      for (int32_t w = 0; w < k && inside; ++w) {
        const int32_t node = std::abs(r[4 + w]);
        if (node == 0) continue;
        inside = node <= s.nodecount && inbox(&xyz[3 * static_cast<size_t>(node)], b);
      }
      if (inside) flags[e] = 1;
    }
    return true;
  }
  int32_t v[kCriterionValues] = {};
  const int32_t got = parseints(text.c_str(), v, kCriterionValues);
  if (got == 0) return true;
  const int32_t low = v[0], high = got == 1 ? v[0] : v[1];
  const bool range = got <= 2 && low <= high;
  auto matches = [&](int32_t value) {
    if (range) return value >= low && value <= high;
    return std::find(v, v + got, value) != v + got;
  };
  switch (criterion) {
    case 2: case 3: case 4: case 5: {
      static constexpr int32_t kWord[6] = {0, 0, 0, 3, 1, 2};
      const int32_t word = kWord[criterion];
      for (int32_t e = 1; e <= n; ++e)
        if (matches(s.row(e)[word])) flags[e] = 1;
      break;
    }
    case 10:
      // The closed range of the first two values; further values are ignored.
      for (int32_t e = 1; e <= n && e < static_cast<int32_t>(s.elemlayer.size()); ++e)
        if (s.elemlayer[e] >= low && s.elemlayer[e] <= high) flags[e] = 1;
      break;
    case 14:
      if (type != 1 || s.subdivrecords.empty()) break;
      for (int32_t e = 1; e <= n; ++e) {
        const size_t k = static_cast<size_t>(e) * kSubdivRecordWords + 14;
        if (k >= s.subdivrecords.size()) break;
        const int32_t pattern = s.subdivrecords[k] / 100;
        if (pattern >= low && pattern <= high) flags[e] = 1;
      }
      break;
    case 15:
      for (int32_t e = 1; e <= n; ++e) {
        const int32_t* r = s.row(e);
        const int32_t k = nodeentries(s, r);
        for (int32_t w = 0; w < k; ++w) {
          const int32_t node = std::abs(r[4 + w]);
          if (node != 0 && std::find(v, v + got, node) != v + got) {
            flags[e] = 1;
            break;
          }
        }
      }
      break;
    default:
      break;
  }
  return true;
}

void marknodeidrange(const StructureContainer& s, const std::string& text, std::vector<int32_t>& flags) {
  const int32_t n = std::max(s.nodecount, 0);
  flags.assign(static_cast<size_t>(n) + 1, 0);
  int32_t v[2] = {};
  const int32_t got = parseints(text.c_str(), v, 2);
  if (got == 0) return;
  const int32_t low = v[0], high = got == 1 ? v[0] : v[1];
  for (int32_t i = 1; i <= n && i < static_cast<int32_t>(s.nodeids.size()); ++i)
    if (s.nodeids[i] >= low && s.nodeids[i] <= high) flags[i] = 1;
}

bool marknodebox(const StructureContainer& s, const std::string& text, std::vector<int32_t>& flags) {
  const int32_t n = std::max(s.nodecount, 0);
  flags.assign(static_cast<size_t>(n) + 1, 0);
  float b[7] = {};
  const int32_t got = parsefloats(text.c_str(), b, 7);
  std::vector<float> xyz;
  if (!boxcoords(s, got >= 7 ? static_cast<int32_t>(b[6]) : 0, xyz)) return false;
  if (got < 6) return true;
  for (int32_t i = 1; i <= n; ++i)
    if (inbox(&xyz[3 * static_cast<size_t>(i)], b)) flags[i] = 1;
  return true;
}

void markelementnodes(StructureContainer& s, int32_t corners, int32_t base, int32_t top,
                      std::vector<int32_t>& flags) {
  const int32_t nodes = std::max(s.nodecount, 0);
  flags.assign(static_cast<size_t>(nodes) + 1, 0);
  if (s.elemcount <= 0 || !s.hasrows() || s.elemselect.empty()) return;
  for (int32_t e = 1; e <= s.elemcount && e < static_cast<int32_t>(s.elemselect.size()); ++e) {
    if (s.elemselect[e] <= 0) continue;
    const int32_t* r = s.row(e);
    int32_t c = r[1] / 10;
    if (c == 7) c = 4;
    if (c == 0) c = 1;
    const int32_t width = s.rowwidth - 4;
    std::vector<int32_t> positions;  // 1-based positions in the node list
    const bool solid = c == 6 || c == 8;
    if (solid && (top || base)) {
      const int32_t half = c / 2;
      const int32_t first = top ? 1 : half + 1;
      for (int32_t p = first; p < first + half; ++p) positions.push_back(p);
      if (r[1] % 10 == 2 && !corners) {
        const int32_t mid = top ? c + 1 : 2 * c + 1;
        for (int32_t p = mid; p < mid + half; ++p) positions.push_back(p);
      }
    } else {
      const int32_t last = corners ? std::min(c, width) : width;
      for (int32_t p = 1; p <= last; ++p) positions.push_back(p);
    }
    for (int32_t p : positions) {
      if (p < 1 || p > width) continue;
      const int32_t node = std::abs(r[3 + p]);
      if (node >= 1 && node <= nodes) flags[node] = 1;
    }
  }
}

bool combineselection(std::vector<int32_t>& selection, const std::vector<int32_t>& part,
                      int32_t count, int32_t kind) {
  const int32_t n = std::min(count, static_cast<int32_t>(part.size()) - 1);
  if (n < 1 || std::none_of(part.begin() + 1, part.begin() + n + 1, [](int32_t f) { return f > 0; }))
    return false;
  if (static_cast<int32_t>(selection.size()) < count + 1) selection.resize(static_cast<size_t>(count) + 1, 0);
  for (int32_t i = 1; i <= n; ++i) {
    switch (kind) {
      case 2: selection[i] = part[i] > 0 && selection[i] > 0 ? 1 : 0; break;
      case 3: if (part[i] != 0) selection[i] = 0; break;
      case 4: selection[i] = part[i] < 1 ? 1 : 0; break;
      default: if (part[i] != 0) selection[i] = 1; break;
    }
  }
  return true;
}
