#include "cpprout/graphics/edgelist.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "cpprout/model/structure.h"

bool linearelementsides(const int32_t* row, std::vector<int32_t>& pairs) {
  // The polylines of the element-edge plot, as corner numbers; 0 ends a polyline.
  static constexpr int32_t kBeam[] = {1, 2, 0};
  static constexpr int32_t kTriangle[] = {1, 2, 3, 1, 0};
  static constexpr int32_t kQuadrilateral[] = {1, 2, 3, 4, 1, 0};
  static constexpr int32_t kHexahedron[] = {1, 2, 3, 4, 1, 5, 6, 7, 8, 5, 0, 2, 6, 0, 3, 7, 0, 4, 8, 0};
  static constexpr int32_t kPrism[] = {1, 2, 3, 1, 4, 5, 6, 4, 0, 2, 5, 0, 3, 6, 0};
  static constexpr int32_t kTetrahedron[] = {1, 2, 0, 2, 3, 0, 3, 1, 0, 1, 4, 0, 2, 4, 0, 3, 4, 0};
  const int32_t* table = nullptr;
  size_t size = 0;
  switch (row[1]) {
    case 20: table = kBeam, size = std::size(kBeam); break;
    case 30: table = kTriangle, size = std::size(kTriangle); break;
    case 40: table = kQuadrilateral, size = std::size(kQuadrilateral); break;
    case 60: table = kPrism, size = std::size(kPrism); break;
    case 70: table = kTetrahedron, size = std::size(kTetrahedron); break;
    case 80: table = kHexahedron, size = std::size(kHexahedron); break;
    default: return false;
  }
  for (size_t k = 0; k + 1 < size; ++k) {
    if (table[k] == 0 || table[k + 1] == 0) continue;
    pairs.push_back(std::abs(row[3 + table[k]]));
    pairs.push_back(std::abs(row[3 + table[k + 1]]));
  }
  return true;
}

namespace {

// The reduction of uniquesides over the pairs that walk(f) hands to f(a, b), in order; walk
// is called twice.
template <class Walk>
std::vector<int32_t> uniquepairs(int32_t nodecount, const Walk& walk) {
  const size_t nodes = static_cast<size_t>(std::max(nodecount, 0)) + 1;
  // Each pair goes to the bucket of its lower node as (higher node << 1) | (1 when it runs
  // from the higher node to the lower one); a bucket holds each key once, so a pair is new
  // exactly when its bucket does not hold its key yet. Buckets have room for every pair of
  // their node and hold a handful, so the search is a short scan of one cache line or two.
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
    const uint32_t key = (hi << 1) | (a > b ? 1u : 0u);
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

std::vector<int32_t> uniquesolidsides(const StructureContainer& s, const std::vector<int32_t>& elements) {
  // The sides are made again for each of the two walks: for a million solids that is
  // cheaper than writing their 24 million node numbers out and reading them twice.
  return uniquepairs(s.nodecount, [&](const auto& f) {
    std::vector<int32_t> sides;
    sides.reserve(24);
    const int32_t words = std::min(s.rowwidth, 12);
    for (const int32_t e : elements) {
      int32_t row[12] = {};
      std::copy(s.row(e), s.row(e) + words, row);
      sides.clear();
      linearelementsides(row, sides);
      for (size_t k = 0; k + 1 < sides.size(); k += 2) f(sides[k], sides[k + 1]);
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
