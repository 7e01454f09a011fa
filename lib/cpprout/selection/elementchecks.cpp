/*
 * Tests the shape of elements and finds elements defined twice, working on a plain array view that
 * elementarrays() takes from a structure. The checks walk elements 1..count, clear the element's
 * result, skip unselected ones and read corners through slotnode(), whose 0 stands for an unusable
 * node. Corner and volume checks take their geometry from small tables chosen by type code. The
 * duplicate search first hashes elements by the sum of their corner indices, then compares the
 * corner cycles of the candidates under the same key, so the index must be built from the same
 * view before it is searched.
 */
#include "cpprout/selection/elementchecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/model/coorsys.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/leafroutines.h"
#include "cpprout/model/structure.h"

namespace {

// Rows are 1-based, so element e starts e full widths into the block. Both factors are widened
// before the multiplication to keep a large block from overflowing 32 bits.
const int32_t* rowof(const ElementArrays& a, int32_t e) {
  return a.rows + static_cast<std::size_t>(e) * static_cast<std::size_t>(a.rowwidth);
}

bool selected(const ElementArrays& a, int32_t e) {
  return a.selected == nullptr || a.selected[e] > 0;
}

// Node of slot k (1-based) of a row; 0 when the slot lies beyond the row or the node
// outside 1..nodecount.
int32_t slotnode(const ElementArrays& a, const int32_t* row, int32_t k) {
  // Slot k sits at word 3 + k: with a row width of 8, slot 4 is word 7, the last one, and slot 5
  // already gives 0.
  if (k < 1 || 3 + k >= a.rowwidth) return 0;
  const int32_t n = std::abs(row[3 + k]);
  return n >= 1 && n <= a.nodecount ? n : 0;
}

const float* point(const ElementArrays& a, int32_t n) { return a.coords + 3 * static_cast<std::size_t>(n); }

// Faces of the corner-angle check as local corners, 0 ends a triangle.
struct FaceList {
  int32_t count;
  int32_t faces[6][4];
};
const FaceList kTriangleFaces = {1, {{1, 2, 3, 0}}};
const FaceList kQuadFaces = {1, {{1, 2, 3, 4}}};
const FaceList kWedgeFaces = {5, {{1, 2, 3, 0}, {4, 5, 6, 0}, {1, 2, 5, 4}, {2, 3, 6, 5}, {3, 1, 4, 6}}};
const FaceList kTetraFaces = {4, {{1, 2, 3, 0}, {2, 3, 4, 0}, {1, 2, 4, 0}, {1, 3, 4, 0}}};
const FaceList kHexaFaces = {6,
                             {{1, 2, 3, 4},
                              {5, 6, 7, 8},
                              {2, 3, 7, 6},
                              {4, 3, 7, 8},
                              {4, 1, 5, 8},
                              {1, 2, 6, 5}}};

// The tens of the type code select the shape. Codes without a face list give null, and the caller
// leaves those elements with found 0.
const FaceList* facesof(int32_t code) {
  if (code >= 30 && code <= 39) return &kTriangleFaces;
  if (code >= 40 && code <= 49) return &kQuadFaces;
  if (code >= 60 && code <= 69) return &kWedgeFaces;
  if (code >= 70 && code <= 79) return &kTetraFaces;
  if (code >= 80 && code <= 89) return &kHexaFaces;
  return nullptr;
}

// Sub-tetrahedra of the box-product check as local corners (P0, P1, P2, P3).
struct TetList {
  int32_t count;
  int32_t tets[8][4];
};
// Each entry is a corner followed by its three edge neighbours. The neighbours are ordered so that
// all corners of a well-shaped solid give the same sign: in a unit cube, corner 1 with 2, 4, 5 and
// corner 5 with 8, 6, 1 both give +1. Swapping two neighbours in one entry would make good solids
// read as mixed.
const TetList kWedgeTets = {6, {{1, 2, 3, 4}, {2, 3, 1, 5}, {3, 1, 2, 6}, {4, 6, 5, 1}, {5, 4, 6, 2}, {6, 5, 4, 3}}};
// The three products of one tetrahedron are the same signed volume; only the edge lengths that the
// flatness test compares them with differ.
const TetList kTetraTets = {3, {{1, 2, 3, 4}, {2, 3, 1, 4}, {3, 1, 2, 4}}};
const TetList kHexaTets = {8,
                           {{1, 2, 4, 5},
                            {2, 3, 1, 6},
                            {3, 4, 2, 7},
                            {4, 1, 3, 8},
                            {5, 8, 6, 1},
                            {6, 5, 7, 2},
                            {7, 6, 8, 3},
                            {8, 7, 5, 4}}};

const TetList* tetsof(int32_t code) {
  if (code >= 60 && code <= 69) return &kWedgeTets;
  if (code >= 70 && code <= 79) return &kTetraTets;
  if (code >= 80 && code <= 89) return &kHexaTets;
  return nullptr;
}

// Angle of one corner in degrees, quantised as the check defines it.
float cornerangle(double c, double s) {
  const double pi = 4.0 * std::atan(1.0);
  double rad = pi / 2.0;
  if (c > 0.0001)
    rad = std::atan(s / c);
  else if (c < -0.0001)
    rad = pi - std::atan(s / std::fabs(c));
  return static_cast<float>(rad * 180.0 / pi);
}

}  // namespace

// The view only borrows the container's arrays, so it must not be used after they are resized or
// freed.
ElementArrays elementarrays(const StructureContainer& s) {
  ElementArrays a;
  a.rows = s.rowblock.data();
  a.rowwidth = s.rowwidth;
  a.count = s.hasrows() ? s.elemcount : 0;
  a.coords = s.coords.data();
  // Node 0 occupies a coordinate triple too: 33 floats hold nodes 1..10. With no coordinates the
  // count becomes -1 and slotnode() rejects every node.
  a.nodecount = std::min<int32_t>(s.nodecount, static_cast<int32_t>(s.coords.size() / 3) - 1);
  // Flags are used only when they reach the last element. A shorter array gives null, which
  // selected() reads as every element selected.
  a.selected = static_cast<int32_t>(s.elemselect.size()) > s.elemcount ? s.elemselect.data() : nullptr;
  return a;
}

// Walks each face corner by corner and stops the element at its first failure, so smallest and
// largest cover only the corners measured up to there, the failing angle included.
void check_corner_angles(const ElementArrays& a, int32_t* found, float wmin, float wmax,
                         float& smallest, float& largest) {
  smallest = 1e20f;
  largest = -1e20f;
  for (int32_t e = 1; e <= a.count; ++e) {
    found[e] = 0;
    if (!selected(a, e)) continue;
    const int32_t* row = rowof(a, e);
    const FaceList* faces = facesof(row[1]);
    if (faces == nullptr) continue;
    for (int32_t f = 0; f < faces->count && found[e] == 0; ++f) {
      int32_t nodes[4] = {0, 0, 0, 0};
      int32_t k = faces->faces[f][3] == 0 ? 3 : 4;
      // A quadrilateral with an empty fourth slot is a triangle.
      if (k == 4 && row[1] / 10 == 4 && (3 + 4 >= a.rowwidth || row[7] == 0)) k = 3;
      for (int32_t m = 0; m < k; ++m) nodes[m] = slotnode(a, row, faces->faces[f][m]);
      for (int32_t m = 0; m < k; ++m) {
        // The two neighbours wrap around the face: for k = 4 and m = 0 they are corners 1 and 3 of
        // the zero-based list.
        const int32_t p = nodes[m], n = nodes[(m + 1) % k], r = nodes[(m + k - 1) % k];
        if (p == 0 || n == 0 || r == 0) {
          found[e] = 1;
          break;
        }
        const float* P = point(a, p);
        const float* N = point(a, n);
        const float* R = point(a, r);
        const double av[3] = {double(N[0]) - P[0], double(N[1]) - P[1], double(N[2]) - P[2]};
        const double bv[3] = {double(R[0]) - P[0], double(R[1]) - P[1], double(R[2]) - P[2]};
        const double la = std::sqrt(av[0] * av[0] + av[1] * av[1] + av[2] * av[2]);
        const double lb = std::sqrt(bv[0] * bv[0] + bv[1] * bv[1] + bv[2] * bv[2]);
        // Must precede the cosine, which divides by both lengths.
        if (la < 0.00001 || lb < 0.00001) {
          found[e] = 1;
          break;
        }
        const double c = (av[0] * bv[0] + av[1] * bv[1] + av[2] * bv[2]) / (la * lb);
        // Rounding can lift c * c slightly above 1; the lower bound of 0 keeps the square root
        // from giving NaN.
        double s = std::sqrt(std::max(0.0, 1.0 - c * c));
        // A cosine of 0.995, truly about 5.7 degrees, gets sine 0 and reads as 0 degrees, so it
        // fails even a wmin of 5. With -0.995 the corner reads as 180.
        if (std::fabs(c) > 0.99) s = 0.0;
        if (std::fabs(c) < 0.01) s = 1.0;
        const float angle = cornerangle(c, s);
        smallest = std::min(smallest, angle);
        largest = std::max(largest, angle);
        if (angle < wmin || angle > wmax) {
          found[e] = 1;
          break;
        }
      }
    }
  }
}

// Splits the element along the diagonal between slots 2 and 4 and compares the normals of the two
// halves. A flat element gives parallel normals and thus no warping.
void checktorsion(const ElementArrays& a, int32_t* found, float wmax, float* angles,
                  float& largest) {
  largest = 0.0f;
  for (int32_t e = 1; e <= a.count; ++e) {
    found[e] = 0;
    if (angles != nullptr) angles[e] = 0.0f;
    if (!selected(a, e)) continue;
    const int32_t* row = rowof(a, e);
    if (row[1] < 31 || row[1] > 49) continue;
    const int32_t n1 = slotnode(a, row, 1), n2 = slotnode(a, row, 2);
    const int32_t n3 = slotnode(a, row, 3), n4 = slotnode(a, row, 4);
    // An element without four usable nodes, such as one with an empty fourth slot, keeps found 0
    // and angle 0 and does not touch largest.
    if (n1 == 0 || n2 == 0 || n3 == 0 || n4 == 0) continue;
    float na[3], nb[3];
    int32_t unit = 1;
    planenormal3(a.coords, n1, n2, n4, 0, na, unit);
    // Set again so that the second call starts from the same value, whatever the first left in the
    // variable.
    unit = 1;
    planenormal3(a.coords, n2, n3, n4, 0, nb, unit);
    float angle = 0.0f;
    vectorangle(na, nb, angle, 1, 2);
    angle = std::fabs(angle);
    if (angles != nullptr) angles[e] = angle;
    largest = std::max(largest, angle);
    if (angle > wmax) found[e] = 1;
  }
}

// Reads the element type's edges as a consecutive run in elemedges, whose entries name node slots,
// not nodes. One missing node or an edge beyond the table leaves the whole element untested, since
// a ratio over part of the edges would mislead.
void check_edge_lengths(const ElementArrays& a, int32_t* found, float factor) {
  for (int32_t e = 1; e <= a.count; ++e) {
    found[e] = 0;
    if (!selected(a, e)) continue;
    const int32_t* row = rowof(a, e);
    const ElementTypeRecord* t = elemtyperecord(row[1]);
    if (t == nullptr || t->edges <= 0 || t->firstedge < 1) continue;
    double shortest = 1e20, longest = 0.0;
    bool usable = true;
    for (int32_t k = 0; k < t->edges && usable; ++k) {
      const int32_t d = t->firstedge + k;
      if (d > kEdgeDefCount) {
        usable = false;
        break;
      }
      const int32_t p = slotnode(a, row, elemedges[d].a), q = slotnode(a, row, elemedges[d].b);
      if (p == 0 || q == 0) {
        usable = false;
        break;
      }
      const float* P = point(a, p);
      const float* Q = point(a, q);
      const double dx = double(Q[0]) - P[0], dy = double(Q[1]) - P[1], dz = double(Q[2]) - P[2];
      const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
      shortest = std::min(shortest, l);
      longest = std::max(longest, l);
    }
    if (!usable) continue;
    if (longest <= 0.0) {  // every edge has length 0: the element is a point
      found[e] = 1;
      continue;
    }
    // Avoids a division by zero and fixes the ratio at 1000: with a longest edge of 5 the shortest
    // becomes 0.005, so the element is found for factors clearly below 1000.
    if (shortest < 1e-10) shortest = longest / 1000.0;
    // A ratio equal to the factor still passes.
    if (double(factor) < longest / shortest) found[e] = 1;
  }
}

// Gives each solid a state from the signs of its corner products, then compares it with the first
// tested solid. Solids with an unusable corner keep state 0 and do not influence the overall
// result.
int32_t check_box_products(const ElementArrays& a, int32_t* state) {
  int32_t r = 0;
  int32_t reference = 0;
  for (int32_t e = 1; e <= a.count; ++e) {
    state[e] = 0;
    if (!selected(a, e)) continue;
    const int32_t* row = rowof(a, e);
    const TetList* tets = tetsof(row[1]);
    if (tets == nullptr) continue;
    int32_t nodes[9] = {};
    bool usable = true;
    const int32_t corners = familycorners(row[1]);
    for (int32_t k = 1; k <= corners; ++k) usable = usable && (nodes[k] = slotnode(a, row, k)) != 0;
    if (!usable) continue;
    int32_t st = 0;
    for (int32_t t = 0; t < tets->count; ++t) {
      const float* P0 = point(a, nodes[tets->tets[t][0]]);
      double v[3][3];
      double lengths = 1.0;
      for (int32_t j = 0; j < 3; ++j) {
        const float* P = point(a, nodes[tets->tets[t][j + 1]]);
        for (int32_t c = 0; c < 3; ++c) v[j][c] = double(P[c]) - P0[c];
        lengths *= std::sqrt(v[j][0] * v[j][0] + v[j][1] * v[j][1] + v[j][2] * v[j][2]);
      }
      // Determinant of the three edge vectors, which is six times the signed volume of the
      // sub-tetrahedron. Dividing it by the edge lengths would give a size-free number; comparing
      // with 1e-6 * lengths does the same without a division by zero.
      const double d = v[0][0] * (v[1][1] * v[2][2] - v[1][2] * v[2][1]) -
                       v[0][1] * (v[1][0] * v[2][2] - v[1][2] * v[2][0]) +
                       v[0][2] * (v[1][0] * v[2][1] - v[1][1] * v[2][0]);
      // A flat corner is degenerate in its own right (never the state of another element).
      const int32_t sign = std::fabs(d) <= 1e-6 * lengths ? 0 : (d > 0.0 ? 1 : -1);
      // The first product sets the state and each later one must repeat its sign. Signs +, +, -
      // end in -2 at the third product, and the rest are not computed.
      if (t == 0) {
        st = sign == 0 ? -2 : sign;
      } else if (!((st == 1 && sign > 0) || (st < 0 && st != -2 && sign < 0))) {
        st = -2;
      }
      if (st == -2) {
        r = -2;
        break;
      }
    }
    if (reference == 0) reference = st;
    // Runs after the mixed mark, so it can replace it: states 1, -2 end in 2, while -2, -2 stay at
    // -2.
    if (st != reference) r = 2;
    state[e] = st;
  }
  if (r == 0) r = reference;
  return r;
}

// --- Elements defined twice ---------------------------------------------------------------

int32_t duplicatecorners(const int32_t* row) {
  // An empty slot counted as a corner would make duplicatekey() return 0 and keep the row out of
  // the search.
  if (row[1] == 40 && row[7] == 0) return 3;
  return familycorners(row[1]);
}

namespace {

// Key of a row: the sum of its corner node indices; 0 when a corner lies outside
// 1..nodecount (such rows are never compared).
int32_t duplicatekey(const ElementArrays& a, const int32_t* row, int32_t corners) {
  if (corners < 1 || 3 + corners >= a.rowwidth) return 0;
  // The sum ignores order, so both directions of a cycle share a key. Different corners can share
  // one as well, as 1+5+6 and 2+4+6 both give 12, which is why cyclicmatch() must confirm each
  // candidate.
  int64_t sum = 0;
  for (int32_t k = 1; k <= corners; ++k) {
    const int32_t n = slotnode(a, row, k);
    if (n == 0) return 0;
    sum += n;
  }
  // Keys must fit the heads array of 4 * nodecount + 1 entries: 10 nodes allow keys up to 40.
  // Larger sums give 0 and are not compared.
  return sum < static_cast<int64_t>(a.nodecount) * 4 + 1 ? static_cast<int32_t>(sum) : 0;
}

// Numbers start at 1, which lets 0 mean both an empty head and the end of a chain. Growing the
// array may move it, so hold no reference into buckets across this call.
int32_t newbucket(DuplicateIndex& x) {
  const int32_t b = ++x.bucketcount;
  x.buckets.resize(static_cast<std::size_t>(b + 1) * 6, 0);
  return b;
}

// A lone element is stored in the head itself and a bucket is made only for the second one.
// Elements 3 and 8 under key 12 first give head 3, then bucket 1 with 3 and 8 and head -1. A sixth
// element opens a second bucket linked from word 5 of the first.
void insertelement(DuplicateIndex& x, int32_t key, int32_t e) {
  int32_t& head = x.heads[static_cast<std::size_t>(key)];
  if (head == 0) {
    head = e;
    return;
  }
  if (head > 0) {
    const int32_t b = newbucket(x);
    x.buckets[6 * b] = head;
    x.buckets[6 * b + 1] = e;
    x.heads[static_cast<std::size_t>(key)] = -b;
    return;
  }
  // New elements go to the end of the chain. As the builder inserts in rising order, a search
  // meets them in that order too.
  int32_t b = -head;
  while (x.buckets[6 * b + 5] != 0) b = x.buckets[6 * b + 5];
  for (int32_t k = 0; k < 5; ++k)
    if (x.buckets[6 * b + k] == 0) {
      x.buckets[6 * b + k] = e;
      return;
    }
  const int32_t nb = newbucket(x);
  x.buckets[6 * b + 5] = nb;
  x.buckets[6 * nb] = e;
}

// Finds the query's first node in the candidate and steps around both cycles from there. For query
// 5 6 7, candidate 7 5 6 matches in mode 0 with j = 1, and candidate 5 7 6 matches in the opposite
// direction with j = 0.
bool cyclicmatch(const ElementArrays& a, const int32_t* q, const int32_t* c, int32_t k,
                 int32_t mode) {
  int32_t j = -1;
  for (int32_t m = 0; m < k; ++m)
    if (std::abs(c[4 + m]) == std::abs(q[4])) j = m;
  if (j < 0) return false;
  for (int32_t m = 1; m < k; ++m) {
    // The remainder of a negative number is negative or zero in C++, so k is added before the
    // second remainder to land in 0..k-1.
    const int32_t pos = mode == 0 ? (j + m) % k : ((j - m) % k + k) % k;
    if (std::abs(c[4 + pos]) != std::abs(q[4 + m])) return false;
  }
  if (q[1] == 22 && (a.rowwidth <= 6 || std::abs(q[6]) != std::abs(c[6]))) return false;
  return true;
}

}  // namespace

// Discards any earlier content and sizes heads for the largest key. Only selected elements enter,
// so an unselected twin is not reported later.
void buildduplicateindex(const ElementArrays& a, DuplicateIndex& index) {
  index.heads.assign(static_cast<std::size_t>(std::max(a.nodecount, 0)) * 4 + 1, 0);
  index.buckets.assign(6, 0);
  index.bucketcount = 0;
  for (int32_t e = 1; e <= a.count; ++e) {
    if (!selected(a, e)) continue;
    const int32_t* row = rowof(a, e);
    if (row[1] != 30 && row[1] != 40) continue;
    const int32_t key = duplicatekey(a, row, duplicatecorners(row));
    if (key > 0) insertelement(index, key, e);
  }
}

int32_t findduplicateelem(const DuplicateIndex& index, const ElementArrays& a,
                          const int32_t* query, int32_t queryindex, int32_t mode,
                          int32_t corners, std::vector<int32_t>& out) {
  out.clear();
  if (query[1] > 100) return 0;
  const int32_t key = duplicatekey(a, query, corners);
  // Protects the head lookup when the query has no valid key or the index was built with fewer
  // nodes.
  if (key < 1 || key >= static_cast<int32_t>(index.heads.size())) return 0;
  // Sharing a key makes an element only a candidate: it must differ from the query itself, have
  // the same type and pass the cycle comparison.
  auto consider = [&](int32_t c) {
    if (c == queryindex || c < 1 || c > a.count) return;
    const int32_t* row = rowof(a, c);
    if (row[1] != query[1]) return;
    if (cyclicmatch(a, query, row, corners, mode)) out.push_back(c);
  };
  const int32_t head = index.heads[static_cast<std::size_t>(key)];
  if (head > 0) {
    consider(head);
  } else if (head < 0) {
    for (int32_t b = -head; b > 0 && b <= index.bucketcount; b = index.buckets[6 * b + 5])
      for (int32_t k = 0; k < 5; ++k)
        if (index.buckets[6 * b + k] != 0) consider(index.buckets[6 * b + k]);
  }
  return static_cast<int32_t>(out.size());
}

int32_t find_double_elements(const ElementArrays& a, int32_t mode, int32_t* found,
                             std::vector<std::pair<int32_t, int32_t>>& pairs,
                             DuplicateIndex& index) {
  pairs.clear();
  // Cleared before the early return, so the caller gets valid flags even for a single element.
  for (int32_t e = 1; e <= a.count; ++e) found[e] = 0;
  if (a.count < 2) return 0;
  buildduplicateindex(a, index);
  std::vector<char> partner(static_cast<std::size_t>(a.count) + 1, 0);
  std::vector<int32_t> dups;
  for (int32_t e = 1; e <= a.count; ++e) {
    // Elements already reported as partners start no search of their own. Three equal triangles 3,
    // 8 and 9 in mode 0 give the pairs (3,8) and (3,9) instead of all six ordered pairs.
    if (!selected(a, e) || partner[e]) continue;
    const int32_t* row = rowof(a, e);
    if (row[1] != 30 && row[1] != 40) continue;
    findduplicateelem(index, a, row, e, mode, duplicatecorners(row), dups);
    for (int32_t p : dups) {
      pairs.emplace_back(e, p);
      found[e] = 1;
      found[p] = 1;
      partner[p] = 1;
    }
  }
  return static_cast<int32_t>(pairs.size());
}
