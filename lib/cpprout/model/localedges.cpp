#include "cpprout/model/localedges.h"

#include <cstdlib>
#include <utility>

#include "cpprout/model/elemtypes.h"

namespace {

// Direction code per edge definition of elemedges (entry 0 unused; 71 is the polygon and
// special range, which has no direction).
constexpr int8_t kDirection[kEdgeDefCount + 1] = {
    0,
    1, 1,                                            // 1-2 lines
    1, 2, -2,                                        // 3-5 triangle
    1, 2, -1, -2,                                    // 6-9 quadrilateral
    1, 2, -1, -2,                                    // 10-13 quadrilateral, mid nodes
    1, 2, -2, 3, 3, 3,                               // 14-19 tetrahedron
    1, 2, -2, 1, 2, -2, 3, 3, 3,                     // 20-28 wedge
    1, 2, -1, -2, 1, 2, -1, -2, 3, 3, 3, 3,          // 29-40 hexahedron
    1, 2, -1, -2, 1, 2, -1, -2, 3, 3, 3, 3,          // 41-52 hexahedron, mid nodes
    1, 2, -2,                                        // 53-55 triangle, mid nodes
    1, 2, -2, 3, 3, 3,                               // 56-61 tetrahedron, mid nodes
    1, 2, -2, 1, 2, -2, 3, 3, 3,                     // 62-70 wedge, mid nodes
    0,                                               // 71 polygons, special codes
    1,                                               // 72 line, two inner nodes
    1, 2, -2,                                        // 73-75 triangle
    1, 2, -1, -2,                                    // 76-79 quadrilateral
    1, 2, -2, 1, 2, -2, 3, 3, 3,                     // 80-88 wedge
    1, 2, -2, 3, 3, 3,                               // 89-94 tetrahedron
    1, 2, -1, -2, 1, 2, -1, -2, 3, 3, 3, 3,          // 95-106 hexahedron
};

constexpr int8_t kEnds30[] = {1, 2, 2, 3, 3, 1};
constexpr int8_t kEnds40[] = {1, 2, 2, 3, 3, 4, 4, 1};
constexpr int8_t kEnds60[] = {1, 2, 2, 3, 3, 1, 1, 4, 2, 5, 3, 6, 4, 5, 5, 6, 6, 4};
constexpr int8_t kEnds70[] = {1, 2, 2, 3, 3, 1, 1, 4, 2, 4, 3, 4};
constexpr int8_t kEnds80[] = {1, 2, 2, 3, 3, 4, 4, 1, 1, 5, 2, 6,
                              3, 7, 4, 8, 5, 6, 6, 7, 7, 8, 8, 5};

constexpr int8_t kQuad32[] = {1, 2, 4, 2, 3, 5, 3, 1, 6};
constexpr int8_t kQuad42[] = {1, 2, 5, 2, 3, 6, 3, 4, 7, 4, 1, 8};
constexpr int8_t kQuad62[] = {1, 2, 7,  2, 3, 8,  3, 1, 9,  1, 4, 10, 2, 5, 11,
                              3, 6, 12, 4, 5, 13, 5, 6, 14, 6, 4, 15};
constexpr int8_t kQuad72[] = {1, 2, 5, 2, 3, 6, 3, 1, 7, 1, 4, 8, 2, 4, 9, 3, 4, 10};
constexpr int8_t kQuad82[] = {1, 2, 9,  2, 3, 10, 3, 4, 11, 4, 1, 12, 1, 5, 13, 2, 6, 14,
                              3, 7, 15, 4, 8, 16, 5, 6, 17, 6, 7, 18, 7, 8, 19, 8, 5, 20};

constexpr int8_t kCubic33[] = {1, 2, 4, 5, 2, 3, 6, 7, 3, 1, 8, 9};
constexpr int8_t kCubic43[] = {1, 2, 5, 6, 2, 3, 7, 8, 3, 4, 9, 10, 4, 1, 11, 12};
constexpr int8_t kCubic63[] = {1, 2, 7,  8,  2, 3, 9,  10, 3, 1, 11, 12, 1, 4, 13, 14,
                               2, 5, 15, 16, 3, 6, 17, 18, 4, 5, 19, 20, 5, 6, 21, 22,
                               6, 4, 23, 24};
constexpr int8_t kCubic73[] = {1, 2, 5,  6,  2, 3, 7,  8,  3, 1, 9,  10,
                               1, 4, 11, 12, 2, 4, 13, 14, 3, 4, 15, 16};
constexpr int8_t kCubic83[] = {1, 2, 9,  10, 2, 3, 11, 12, 3, 4, 13, 14, 4, 1, 15, 16,
                               1, 5, 17, 18, 2, 6, 19, 20, 3, 7, 21, 22, 4, 8, 23, 24,
                               5, 6, 25, 26, 6, 7, 27, 28, 7, 8, 29, 30, 8, 5, 31, 32};

int32_t node(const int32_t* row, int32_t position) {
  return position > 0 ? std::abs(row[3 + position]) : 0;
}

// Copies a position table of edges with `per` entries each into out (4 ints per edge).
template <size_t N>
int32_t fromtable(const int32_t* row, const int8_t (&table)[N], int32_t per, int32_t* out) {
  const int32_t edges = static_cast<int32_t>(N) / per;
  for (int32_t e = 0; e < edges; ++e)
    for (int32_t q = 0; q < 4; ++q)
      out[4 * e + q] = q < per ? node(row, table[per * e + q]) : 0;
  return edges;
}

template <size_t N>
int32_t pairsfromtable(const int32_t* row, const int8_t (&table)[N], int32_t* pairs) {
  for (size_t q = 0; q < N; ++q) pairs[q] = node(row, table[q]);
  return static_cast<int32_t>(N / 2);
}

bool ispolygon(int32_t type) { return type > 100; }

}  // namespace

int32_t edgedirectioncode(int32_t d) {
  return d >= 1 && d <= kEdgeDefCount ? kDirection[d] : 0;
}

int32_t elementedgeends(const int32_t* row, int32_t* pairs, int32_t maxcount) {
  const int32_t type = row[1];
  switch (type) {
    case 30: return pairsfromtable(row, kEnds30, pairs);
    case 40: return pairsfromtable(row, kEnds40, pairs);
    case 60: return pairsfromtable(row, kEnds60, pairs);
    case 70: return pairsfromtable(row, kEnds70, pairs);
    case 80: return pairsfromtable(row, kEnds80, pairs);
    default: break;
  }
  if (ispolygon(type)) {
    const int32_t first = row[4];
    int32_t previous = first, n = 0;
    for (int32_t w = 5; w <= 43 && n < maxcount; ++w) {
      int32_t entry = row[w];
      if (entry < 0) continue;
      if (entry == 0) entry = first;
      pairs[2 * n] = previous;
      pairs[2 * n + 1] = entry;
      ++n;
      if (entry == first) break;
      previous = entry;
    }
    return n;
  }
  const ElementTypeRecord* r = elemtyperecord(type);
  if (!r) return 0;
  for (int32_t e = 0; e < r->edges; ++e) {
    const EdgeDefinition& d = elemedges[r->firstedge + e];
    pairs[2 * e] = node(row, d.a);
    pairs[2 * e + 1] = node(row, d.b);
  }
  return r->edges;
}

int32_t quadraticedges(const int32_t* row, int32_t* out) {
  switch (row[1]) {
    case 32: return fromtable(row, kQuad32, 3, out);
    case 42:
    case 46: return fromtable(row, kQuad42, 3, out);
    case 62: return fromtable(row, kQuad62, 3, out);
    case 72: return fromtable(row, kQuad72, 3, out);
    case 82: return fromtable(row, kQuad82, 3, out);
    default: return 0;
  }
}

int32_t cubicedges(const int32_t* row, int32_t* out) {
  switch (row[1]) {
    case 33:
    case 37: return fromtable(row, kCubic33, 4, out);
    case 43:
    case 47: return fromtable(row, kCubic43, 4, out);
    case 63: return fromtable(row, kCubic63, 4, out);
    case 73: return fromtable(row, kCubic73, 4, out);
    case 83: return fromtable(row, kCubic83, 4, out);
    default: return 0;
  }
}

int32_t elementedgenodes(const int32_t* row, int32_t* out, int32_t maxcount) {
  const int32_t type = row[1];
  const int32_t units = type % 10;
  if (units == 0) {
    // Polygon walks can be long: the pairs go to the start of out and are spread from
    // the back so that no pair is overwritten before it is moved.
    const int32_t n = elementedgeends(row, out, maxcount);
    for (int32_t e = n - 1; e >= 0; --e) {
      const int32_t a = out[2 * e], b = out[2 * e + 1];
      out[4 * e] = a;
      out[4 * e + 1] = b;
      out[4 * e + 2] = out[4 * e + 3] = 0;
    }
    return n;
  }
  if (units == 2 || type == 46) return quadraticedges(row, out);
  if (units == 3 || units == 7) return cubicedges(row, out);
  return 0;
}

void localedgenodes(const int32_t* row, int32_t m, int32_t* out) {
  const int32_t type = row[1];
  if (ispolygon(type)) return;
  const ElementTypeRecord* r = elemtyperecord(type);
  if (!r || m < 0 || m >= r->edges) return;
  const EdgeDefinition& d = elemedges[r->firstedge + m];
  out[0] = node(row, d.a);
  out[1] = node(row, d.b);
  out[2] = node(row, d.mid1);
}

int32_t localedgedirection(int32_t type, int32_t m) {
  if (ispolygon(type)) return 0;
  const ElementTypeRecord* r = elemtyperecord(type);
  if (!r || m < 0 || m >= r->edges) return 0;
  return edgedirectioncode(r->firstedge + m);
}

int32_t edgesindirection(const int32_t* row, int32_t k, int32_t* pairs) {
  const int32_t type = row[1];
  if (ispolygon(type) || k == 0) return 0;
  const ElementTypeRecord* r = elemtyperecord(type);
  if (!r) return 0;
  int32_t n = 0;
  for (int32_t m = 0; m < r->edges; ++m) {
    const int32_t code = edgedirectioncode(r->firstedge + m);
    if (std::abs(code) != std::abs(k)) continue;
    const EdgeDefinition& d = elemedges[r->firstedge + m];
    int32_t a = node(row, d.a), b = node(row, d.b);
    if ((code > 0) != (k > 0)) std::swap(a, b);
    pairs[2 * n] = a;
    pairs[2 * n + 1] = b;
    ++n;
  }
  return n;
}
