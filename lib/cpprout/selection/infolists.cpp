/*
 * Builds the text lines of lists about a structure: attribute counts, ID ranges, coordinate limits
 * and coordinate systems. The attribute and node lists share consideredelements(), which decides
 * whether all elements or only the selected ones count. The node flags from considerednodes() have
 * the 1-based form that xyzlimitlines() takes as its filter. Long count and range lists are cut
 * and closed with "etc".
 */
#include "cpprout/selection/infolists.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cpprout/framework/messages.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/structure.h"

namespace {

constexpr int32_t kMaxValues = 50;
constexpr int32_t kMaxRanges = 48;
constexpr int32_t kSystemsListed = 50;

std::string format(const char* fmt, int32_t a, int32_t b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}

int32_t attribute(const StructureContainer& s, int32_t e, int32_t kind) {
  switch (kind) {
    case 1: return s.row(e)[3];
    case 2: return s.row(e)[2];
    case 3: return s.row(e)[1];
    case 4: return e < static_cast<int32_t>(s.elemlayer.size()) ? s.elemlayer[e] : 0;
    case 5: return e < static_cast<int32_t>(s.elemcolor.size()) ? s.elemcolor[e] : 0;
    default: return 0;
  }
}

}  // namespace

// With selectedonly set, an element beyond the end of the flag array counts as not selected.
std::vector<int32_t> consideredelements(const StructureContainer& s, int32_t selectedonly) {
  std::vector<int32_t> out;
  if (!s.hasrows()) return out;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (selectedonly && (e >= static_cast<int32_t>(s.elemselect.size()) || s.elemselect[e] <= 0)) continue;
    out.push_back(e);
  }
  return out;
}

// Returns one flag per node, with entry 0 unused, so a node shared by several elements is marked
// once.
std::vector<int32_t> considerednodes(const StructureContainer& s, int32_t selectedonly) {
  std::vector<int32_t> flags(static_cast<size_t>(std::max(s.nodecount, 0)) + 1, 0);
  for (int32_t e : consideredelements(s, selectedonly)) {
    const int32_t* row = s.row(e);
    int32_t length = elemrowlength(row, s.rowwidth);
    // A length that cannot be right for this row falls back to the full width; empty words are
    // then dropped by the range test below.
    if (length < 4 || length > s.rowwidth) length = s.rowwidth;
    for (int32_t k = 4; k < length; ++k) {
      const int32_t n = std::abs(row[k]);
      if (n >= 1 && n <= s.nodecount) flags[n] = 1;
    }
  }
  return flags;
}

// Values are listed in the order in which they first occur, not sorted, with each count held at
// the same position as its value.
std::vector<std::string> attributecountlines(const StructureContainer& s, int32_t selectedonly,
                                             int32_t kind) {
  std::vector<int32_t> values, counts;
  for (int32_t e : consideredelements(s, selectedonly)) {
    const int32_t v = attribute(s, e, kind);
    const auto it = std::find(values.begin(), values.end(), v);
    if (it != values.end()) {
      ++counts[it - values.begin()];
    } else {
      values.push_back(v);
      counts.push_back(1);
    }
  }
  std::vector<std::string> lines = {loadtext(63382), " --------------"};
  const size_t shown = std::min<size_t>(values.size(), kMaxValues);
  for (size_t k = 0; k < shown; ++k) lines.push_back(format("%7d%8d", values[k], counts[k]));
  if (values.size() >= static_cast<size_t>(kMaxValues)) lines.push_back("etc");
  return lines;
}

// Works on its own copy, which it sorts to find runs. IDs 4, 1, 2, 3, 9 give the ranges 1 to 4 and
// 9 to 9. A repeated ID ends the run and starts a new range.
std::vector<std::string> idrangelines(std::vector<int32_t> ids) {
  std::sort(ids.begin(), ids.end());
  std::vector<std::string> lines = {"Nr-min - Nr-max", "------------------"};
  int32_t ranges = 0;
  for (size_t k = 0; k < ids.size();) {
    size_t last = k;
    while (last + 1 < ids.size() && ids[last + 1] == ids[last] + 1) ++last;
    // Tested before a range is added, so "etc" appears only when a 49th range exists.
    if (ranges == kMaxRanges) {
      lines.push_back("etc");
      break;
    }
    lines.push_back(format("%7d%8d", ids[k], ids[last]));
    ++ranges;
    k = last + 1;
  }
  return lines;
}

// Keeps the number of shown digits about even: 1234 is divided twice and gets 2 decimals, 0.005 is
// multiplied twice and gets 6. Zero keeps the 4 it starts with, and the result stays within 0..8.
int32_t limitdecimals(float m) {
  int32_t d = 4;
  while (m >= 100 && d > 0) {
    --d;
    m /= 10;
  }
  while (m > 0 && m < 0.1f && d < 8) {
    ++d;
    m *= 10;
  }
  return d;
}

std::vector<std::string> xyzlimitlines(const float* points, const int32_t* flags, int32_t count) {
  // The start values lie outside the expected coordinates so that the first counted point replaces
  // them. If no point counts, they remain and are printed without decimals.
  float lo[3] = {1e10f, 1e10f, 1e10f}, hi[3] = {-1e10f, -1e10f, -1e10f};
  for (int32_t i = 1; i <= count; ++i) {
    if (flags != nullptr && flags[i] <= 0) continue;
    for (int32_t a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], points[3 * i + a]);
      hi[a] = std::max(hi[a], points[3 * i + a]);
    }
  }
  // One magnitude for all three axes gives every line the same number of decimals.
  float m = 0;
  for (int32_t a = 0; a < 3; ++a) m = std::max({m, std::fabs(lo[a]), std::fabs(hi[a])});
  const int32_t d = limitdecimals(m);
  char fmt[32];
  // Builds the format in a first step, as %% leaves a single percent sign: d = 2 yields "%10.2f
  // %12.2f".
  std::snprintf(fmt, sizeof fmt, "%%10.%1df %%12.%1df", d, d);
  std::vector<std::string> lines = {loadtext(63380), " ------------------"};
  for (int32_t a = 0; a < 3; ++a) {
    char buf[80];
    std::snprintf(buf, sizeof buf, fmt, static_cast<double>(lo[a]), static_cast<double>(hi[a]));
    lines.push_back(buf);
  }
  return lines;
}

std::vector<std::string> coordsystemlines(int32_t language) {
  static const char* const english[5] = {"cartesian", "cylindrical", "spherical", "toroidal", "cylindrical"};
  static const char* const german[5] = {"kartesisch", "zylindrisch", "sphaerisch", "Torus", "zylindrisch"};
  std::vector<std::string> lines = {loadtext(63381), " ------------------"};
  for (int32_t k = 0; k < kSystemsListed && k < kCoorSysSlots; ++k) {
    const CoordSystem& cs = coorsystab.sys[k];
    if (cs.number <= 0) continue;
    // An unknown kind is listed as cartesian, which also keeps the name lookup inside its five
    // entries.
    const int32_t kind = cs.kind >= 1 && cs.kind <= 5 ? cs.kind : 1;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%6d %s", cs.number, (language == 1 ? english : german)[kind - 1]);
    lines.push_back(buf);
  }
  return lines;
}

// Measures the angle at a between the sides to b and c. The cross and dot products both carry the
// factor of the two side lengths, and atan2 depends only on their ratio, so no division by the
// lengths is needed.
float cornerangle(const float* a, const float* b, const float* c) {
  // From the sine and the cosine together, in double precision: exact near 0, 90 and
  // 180 degrees alike and independent of the structure's size.
  double u[3], w[3];
  for (int k = 0; k < 3; ++k) {
    u[k] = static_cast<double>(b[k]) - a[k];
    w[k] = static_cast<double>(c[k]) - a[k];
  }
  const double x = u[1] * w[2] - u[2] * w[1];
  const double y = u[2] * w[0] - u[0] * w[2];
  const double z = u[0] * w[1] - u[1] * w[0];
  const double sine = std::sqrt(x * x + y * y + z * z);
  const double cosine = u[0] * w[0] + u[1] * w[1] + u[2] * w[2];
  // Parallel sides also have sine 0 but keep a nonzero cosine, so they still read as 0 or 180.
  // Without this line atan2(0, 0) would report 0 degrees.
  if (sine == 0.0 && cosine == 0.0) return 90.0f;  // a side of no length
  constexpr double kDegrees = 57.29577951308232;
  return static_cast<float>(std::atan2(sine, cosine) * kDegrees);
}
