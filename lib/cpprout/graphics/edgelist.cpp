#include "cpprout/graphics/edgelist.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "cpprout/framework/largepages.h"
#include "cpprout/framework/parallel.h"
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

// The kept sides, each a pair of node numbers, and the chains through them: the sides whose
// lower node is v are head[v], next[head[v] - 1], ... (numbers from 1, 0 ends a chain).
struct KeptSides {
  std::unique_ptr<uint32_t[]> head, next;
  std::vector<int32_t> pairs;
  uint32_t count = 0;
};

// The run of sides a and b (their vectors, both from the node they share or b from the
// run's first node; aa the square of a's length, 0 when it has none): b has a length, they
// point the same way and the sine of the angle between them is at most 2^-22.
bool straighton(const double* a, double aa, const double* b) {
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  if (!(dot > 0) || !(aa > 0)) return false;
  const double bb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
  const double cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2], cz = a[0] * b[1] - a[1] * b[0];
  constexpr double kSine2 = 0x1p-44;
  return cx * cx + cy * cy + cz * cz <= kSine2 * aa * bb;
}

double square(const double* v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }

void vectorof(const float* coords, int32_t from, int32_t to, double* v) {
  for (int i = 0; i < 3; ++i)
    v[i] = static_cast<double>(coords[3 * static_cast<size_t>(to) + i]) -
           static_cast<double>(coords[3 * static_cast<size_t>(from) + i]);
}

// The kept sides with their straight runs joined (straightlinearsides); the sides are
// shared out over the cores in ranges of about `grain`, with the same lines whatever the
// sharing.
std::vector<int32_t> straightruns(const KeptSides& k, const float* coords, size_t grain) {
  const int32_t* const pairs = k.pairs.data();
  const uint32_t* const head = k.head.get();
  const uint32_t* const next = k.next.get();
  auto other = [pairs](uint32_t side, uint32_t node) {
    return static_cast<int32_t>(static_cast<uint32_t>(pairs[2 * side]) ^ static_cast<uint32_t>(pairs[2 * side + 1]) ^ node);
  };
  // link[k] & 0x7f: the place (from 1) in the chain of side k's higher node of the side
  // that continues k, 0 for none; link[k] & 0x80: k continues a side. One byte per side:
  // the run is found again through the chains.
  constexpr uint8_t kContinues = 0x80, kPlace = 0x7f;
  const std::unique_ptr<uint8_t[]> link = std::make_unique<uint8_t[]>(std::max<uint32_t>(k.count, 1));
  // The first side of the chain of a side's higher node that goes straight on from it, at
  // a place after `after`; 0 for none. With `taken`, sides that already continue another
  // are passed over.
  auto straightfrom = [&](uint32_t side, uint32_t after, bool taken) -> uint8_t {
    const int32_t a = pairs[2 * side], b = pairs[2 * side + 1];
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    double d[3], e[3];
    vectorof(coords, lo, hi, d);
    const double dd = square(d);
    if (!(dd > 0)) return 0;
    uint32_t place = 1;
    for (uint32_t c = head[hi]; c != 0 && place <= kPlace; c = next[c - 1], ++place) {
      if (place <= after || (taken && (link[c - 1] & kContinues))) continue;
      vectorof(coords, hi, other(c - 1, static_cast<uint32_t>(hi)), e);
      if (straighton(d, dd, e)) return static_cast<uint8_t>(place);
    }
    return 0;
  };
  // Each side's first straight continuation, found for all sides at once; then, in the
  // order of the sides, each takes its own unless a side before it took it (sides on top
  // of each other), and then looks on along the chain for one not taken. That is the side
  // the first free straight continuation of each side in turn would be.
  parallelranges(k.count, grain, [&](size_t from, size_t to) {
    for (size_t side = from; side < to; ++side) link[side] = straightfrom(static_cast<uint32_t>(side), 0, false);
  });
  auto placed = [&](uint32_t node, uint32_t place) {
    uint32_t c = head[node];
    for (uint32_t at = 1; at < place; ++at) c = next[c - 1];
    return c - 1;
  };
  for (uint32_t side = 0; side < k.count; ++side) {
    uint32_t place = link[side] & kPlace;
    if (place == 0) continue;
    const uint32_t hi = static_cast<uint32_t>(std::max(pairs[2 * side], pairs[2 * side + 1]));
    uint32_t c = placed(hi, place);
    if (link[c] & kContinues) {
      place = straightfrom(side, place, true);
      link[side] = static_cast<uint8_t>((link[side] & kContinues) | place);
      if (place == 0) continue;
      c = placed(hi, place);
    }
    link[c] |= kContinues;
  }
  // The lines of the runs that start at sides from..to - 1 (straightlinearsides) into lines.
  auto runsof = [&](size_t from, size_t to, std::vector<int32_t>& lines) {
    for (size_t side = from; side < to; ++side) {
      if (link[side] & kContinues) continue;
      if ((link[side] & kPlace) == 0) {
        lines.push_back(pairs[2 * side]);
        lines.push_back(pairs[2 * side + 1]);
        continue;
      }
      const bool upward = pairs[2 * side] < pairs[2 * side + 1];
      auto put = [&lines, upward](int32_t from, int32_t to) {
        lines.push_back(upward ? from : to);
        lines.push_back(upward ? to : from);
      };
      int32_t start = std::min(pairs[2 * side], pairs[2 * side + 1]);
      int32_t end = std::max(pairs[2 * side], pairs[2 * side + 1]);
      double first[3], reach[3];
      vectorof(coords, start, end, first);
      double firstsquare = square(first);
      for (uint32_t at = static_cast<uint32_t>(side); (link[at] & kPlace) != 0;) {
        at = placed(static_cast<uint32_t>(end), link[at] & kPlace);
        const int32_t further = other(at, static_cast<uint32_t>(end));
        // Each side turns by at most the bound from the one before; the run ends where it
        // would have turned by more from its first side, and a new one starts there.
        vectorof(coords, start, further, reach);
        if (!straighton(first, firstsquare, reach)) {
          put(start, end);
          start = end;
          vectorof(coords, start, further, first);
          firstsquare = square(first);
        }
        end = further;
      }
      put(start, end);
    }
  };
  // The lines of the runs that start in each range of sides, made on the cores (a range
  // that starts many long runs takes long: the ranges are small and taken in turn), then
  // put one after the other in the order of the ranges.
  const size_t ranges = k.count == 0 ? 0 : (k.count - 1) / grain + 1;
  std::vector<std::vector<int32_t>> made(ranges);
  parallelranges(k.count, grain, [&](size_t from, size_t to) { runsof(from, to, made[from / grain]); });
  size_t total = 0;
  for (const std::vector<int32_t>& m : made) total += m.size();
  std::vector<int32_t> lines;
  lines.reserve(total);
  makepages(lines.data(), total * sizeof(int32_t));
  for (std::vector<int32_t>& m : made) {
    lines.insert(lines.end(), m.begin(), m.end());
    std::vector<int32_t>().swap(m);
  }
  return lines;
}

// The reduction of uniquesides over the pairs that walk(f) hands to f(a, b), in order, at
// most `bound` pairs; walk is called once.
template <class Walk>
KeptSides keptsides(int32_t nodecount, size_t bound, const Walk& walk) {
  const size_t nodes = static_cast<size_t>(std::max(nodecount, 0)) + 1;
  // The kept sides of each lower node form a chain through the output, newest first:
  // head[v] is the number (from 1) of the last kept side whose lower node is v, next[k] the
  // one kept before side k + 1. A node starts few sides, so a pair is looked up by walking
  // a handful of pairs that were just written. Besides the output this touches one word
  // per node and one per kept side; the parts of `next` and of the output's room that no
  // kept side reaches are never written, so they cost no memory.
  KeptSides sides;
  sides.head = std::make_unique_for_overwrite<uint32_t[]>(nodes);
  sides.next = std::make_unique_for_overwrite<uint32_t[]>(std::max<size_t>(bound, 1));
  uint32_t* const head = sides.head.get();
  uint32_t* const next = sides.next.get();
  std::vector<int32_t>& out = sides.pairs;
  out.reserve(2 * bound);
  preferlargepages(head, nodes * sizeof(uint32_t));
  preferlargepages(next, bound * sizeof(uint32_t));
  preferlargepages(out.data(), out.capacity() * sizeof(int32_t));
  parallelfill(head, nodes, 0u);
  uint32_t kept = 0;
  // The pages of the kept sides' words are made a step ahead of them, on a few cores.
  constexpr size_t kStep = size_t{1} << 20;
  size_t made = 0;
  walk([&](int32_t a, int32_t b) {
    const uint32_t lo = static_cast<uint32_t>(std::min(a, b)), hi = static_cast<uint32_t>(std::max(a, b));
    const int32_t* const pairs = out.data();
    // Every side of lo's chain has lo as one of its nodes: the xor of its two nodes and
    // lo is its other node.
    for (uint32_t k = head[lo]; k != 0; k = next[k - 1])
      if ((static_cast<uint32_t>(pairs[2 * (k - 1)]) ^ static_cast<uint32_t>(pairs[2 * (k - 1) + 1]) ^ lo) == hi) return;
    if (kept == made) {
      made = std::min(bound, made + kStep);
      makepages(next + kept, (made - kept) * sizeof(uint32_t));
      makepages(out.data() + 2 * size_t{kept}, 2 * (made - kept) * sizeof(int32_t));
    }
    next[kept] = head[lo];
    head[lo] = ++kept;
    out.push_back(a);
    out.push_back(b);
  });
  sides.count = kept;
  return sides;
}

// The kept sides of the linear elements of s.
KeptSides keptlinearsides(const StructureContainer& s, const std::vector<int32_t>& elements) {
  // A hexahedron has the most sides, 12.
  return keptsides(s.nodecount, 12 * elements.size(), [&](const auto& f) {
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

}  // namespace

std::vector<int32_t> uniquesides(const std::vector<int32_t>& pairs, int32_t nodecount) {
  return keptsides(nodecount, pairs.size() / 2, [&pairs](const auto& f) {
    for (size_t k = 0; k + 1 < pairs.size(); k += 2) f(pairs[k], pairs[k + 1]);
  }).pairs;
}

std::vector<int32_t> uniquelinearsides(const StructureContainer& s, const std::vector<int32_t>& elements) {
  return keptlinearsides(s, elements).pairs;
}

std::vector<int32_t> straightlinearsides(const StructureContainer& s, const std::vector<int32_t>& elements,
                                         size_t grain) {
  return straightruns(keptlinearsides(s, elements), s.coords.data(), std::max<size_t>(grain, 1));
}

void drawnodepairs(const float* coords, size_t count, const std::vector<int32_t>& pairs, const FarCopy& far,
                   size_t linespercall) {
  if (pairs.size() < 2) return;
  // Only positions come from arrays; the colour, normal and the rest stay current values.
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  for (GLenum other : {GL_COLOR_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_INDEX_ARRAY,
                       GL_EDGE_FLAG_ARRAY})
    glDisableClientState(other);
  glEnableClientState(GL_VERTEX_ARRAY);
  modelvertexpointer(coords, count, far);
  // Each call is drawn to the end before the next is made: the GL library bins the lines
  // of a call into tiles while its threads draw the tiles it binned before, and in one call
  // of millions of lines the binning ran several tiles' worth ahead, each in fresh memory
  // (a million hexahedra: 90 MB more, as long again as the drawing itself where fresh
  // pages are dear). Waiting bounds that to one call's lines; the pixels are the same.
  const size_t chunk = 2 * std::max<size_t>(linespercall, 1);
  const size_t n = pairs.size() & ~size_t{1};
  for (size_t first = 0; first < n; first += chunk) {
    const size_t lines = std::min(chunk, n - first);
    drawmodelelements(GL_LINES, static_cast<int32_t>(lines), GL_UNSIGNED_INT, pairs.data() + first);
    if (n > chunk) glFinish();
  }
  glPopClientAttrib();
}
