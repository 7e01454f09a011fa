#include "cpprout/graphics/edgelist.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "cpprout/model/structure.h"

namespace {

// The sides of the element-edge plot as pairs of corner numbers, in drawing order and
// direction: the polylines of each type cut into their lines.
struct SideTable {
  const uint8_t (*corners)[2] = nullptr;
  size_t count = 0;
};

SideTable sidetable(int32_t type) {
  static constexpr uint8_t kBeam[][2] = {{1, 2}};
  static constexpr uint8_t kTriangle[][2] = {{1, 2}, {2, 3}, {3, 1}};
  static constexpr uint8_t kQuadrilateral[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}};
  // The bottom, a post up, the top, then the three other posts.
  static constexpr uint8_t kHexahedron[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}, {5, 6},
                                               {6, 7}, {7, 8}, {8, 5}, {2, 6}, {3, 7}, {4, 8}};
  static constexpr uint8_t kPrism[][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 5},
                                          {5, 6}, {6, 4}, {2, 5}, {3, 6}};
  static constexpr uint8_t kTetrahedron[][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}};
  switch (type) {
    case 20: return {kBeam, std::size(kBeam)};
    case 30: return {kTriangle, std::size(kTriangle)};
    case 40: return {kQuadrilateral, std::size(kQuadrilateral)};
    case 60: return {kPrism, std::size(kPrism)};
    case 70: return {kTetrahedron, std::size(kTetrahedron)};
    case 80: return {kHexahedron, std::size(kHexahedron)};
    default: return {};
  }
}

// Hands the sides of the element in `row` (its corners from row[4] on) to f(a, b);
// false for a type without a table.
template <class F>
bool walksides(const int32_t* row, const F& f) {
  const SideTable t = sidetable(row[1]);
  for (size_t k = 0; k < t.count; ++k) f(std::abs(row[3 + t.corners[k][0]]), std::abs(row[3 + t.corners[k][1]]));
  return t.count > 0;
}

}  // namespace

bool linearelementsides(const int32_t* row, std::vector<int32_t>& pairs) {
  return walksides(row, [&pairs](int32_t a, int32_t b) {
    pairs.push_back(a);
    pairs.push_back(b);
  });
}

namespace {

// The reduction of uniquesides over the pairs that walk(f) hands to f(a, b), in order; walk
// is called twice.
template <class Walk>
std::vector<int32_t> uniquepairs(int32_t nodecount, const Walk& walk) {
  const size_t nodes = static_cast<size_t>(std::max(nodecount, 0)) + 1;
  // Each pair goes to the bucket of its lower node as its higher node; a bucket holds each
  // key once, so a side is new exactly when its bucket does not hold its key yet. Buckets
  // have room for every pair of their node and hold a handful, so the search is a short
  // scan of one cache line or two.
  std::vector<uint32_t> end(nodes + 1, 0);
  size_t m = 0;
  walk([&](int32_t a, int32_t b) {
    ++end[static_cast<size_t>(std::min(a, b)) + 1];
    ++m;
  });
  for (size_t v = 0; v < nodes; ++v) end[v + 1] += end[v];
  // end[v] is the first place of bucket v until a key is stored there; first keeps it.
  std::vector<uint32_t> first(end.begin(), end.end() - 1);
  const std::unique_ptr<uint32_t[]> keys = std::make_unique_for_overwrite<uint32_t[]>(std::max<size_t>(m, 1));
  std::vector<int32_t> out;
  out.reserve(2 * m);
  walk([&](int32_t a, int32_t b) {
    const uint32_t lo = static_cast<uint32_t>(std::min(a, b)), hi = static_cast<uint32_t>(std::max(a, b));
    const uint32_t key = hi;
    uint32_t* const begin = keys.get() + first[lo];
    uint32_t* const stop = keys.get() + end[lo];
    if (std::find(begin, stop, key) != stop) return;
    *stop = key;
    ++end[lo];
    out.push_back(a);
    out.push_back(b);
  });
  return out;
}

}  // namespace

std::vector<int32_t> uniquesides(const std::vector<int32_t>& pairs, int32_t nodecount) {
  return uniquepairs(nodecount, [&pairs](const auto& f) {
    for (size_t k = 0; k + 1 < pairs.size(); k += 2) f(pairs[k], pairs[k + 1]);
  });
}

std::vector<int32_t> uniquelinearsides(const StructureContainer& s, const std::vector<int32_t>& elements) {
  // The sides are made again for each of the two walks: for a million solids that is
  // cheaper than writing their 24 million node numbers out and reading them twice.
  return uniquepairs(s.nodecount, [&](const auto& f) {
    // A row narrower than a hexahedron's reads its missing corners as 0.
    const int32_t words = std::min(s.rowwidth, 12);
    int32_t padded[12] = {};
    for (const int32_t e : elements) {
      const int32_t* row = s.row(e);
      if (words < 12) {
        std::copy(row, row + words, padded);
        row = padded;
      }
      walksides(row, f);
    }
  });
}

void drawnodepairs(const float* coords, const std::vector<int32_t>& pairs) {
  if (pairs.size() < 2) return;
  // Only positions come from arrays; the colour, normal and the rest stay current values.
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  for (GLenum other : {GL_COLOR_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_INDEX_ARRAY,
                       GL_EDGE_FLAG_ARRAY})
    glDisableClientState(other);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, coords);
  constexpr size_t kChunk = size_t{1} << 22;  // indices per call, an even number
  const size_t n = pairs.size() & ~size_t{1};
  for (size_t first = 0; first < n; first += kChunk) {
    const size_t count = std::min(kChunk, n - first);
    glDrawElements(GL_LINES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, pairs.data() + first);
  }
  glPopClientAttrib();
}
