/*
 * Turns a patch of selected element faces into a regular table of node numbers, row by row, and
 * separately orders picked nodes into a chain. collectpatchquads gathers one quadrilateral per
 * element, and patchusecounts counts how many of them share each node and checks that the counts
 * fit a rectangular grid. Those counts then drive the rest: orientpatch finds a third corner by
 * them to give the quadrilaterals one winding, and quadgridrows walks the rim between two corners
 * and adds layer after layer. Node and element numbers start at 1, so arrays indexed by them leave
 * slot 0 unused.
 */
#include "cpprout/post/arraygrid.h"

#include <cstddef>

#include "cpprout/model/geometry.h"
#include "cpprout/model/structure.h"

namespace {

constexpr int32_t kHexFaces[6][4] = {{1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5},
                                     {2, 3, 7, 6}, {4, 8, 7, 3}, {1, 5, 8, 4}};
// Only the three quadrilateral sides of a wedge are listed; its triangular ends can never be
// chosen.
constexpr int32_t kWedgeFaces[3][4] = {{1, 4, 6, 3}, {1, 2, 5, 4}, {2, 3, 6, 5}};

template <size_t N>
int32_t selectedface(const int32_t* row, GridQuad& face, const std::vector<int32_t>& nodeselect,
                     const int32_t (&faces)[N][4]) {
  // Counts the faces whose four nodes are all selected. With several matches face holds the last
  // one, so callers must look at the count before using it; without a match face stays as it was.
  int32_t found = 0;
  for (const auto& f : faces) {
    GridQuad q{};
    bool all = true;
    for (int32_t k = 0; k < 4; ++k) {
      q[k] = row[3 + f[k]];  // local node l stands in slot 3 + l
      const size_t n = static_cast<size_t>(q[k]);
      if (q[k] <= 0 || n >= nodeselect.size() || nodeselect[n] < 1) all = false;
    }
    if (all) {
      ++found;
      face = q;
    }
  }
  return found;
}

// The squared distance is enough, since callers only compare distances with each other.
float squared(const float* coords, int32_t a, int32_t b) {
  float d = 0;
  for (int32_t k = 0; k < 3; ++k) {
    const float e = coords[3 * a + k] - coords[3 * b + k];
    d += e * e;
  }
  return d;
}

bool contains(const GridQuad& q, int32_t n) { return q[0] == n || q[1] == n || q[2] == n || q[3] == n; }

// Base row from corner a towards corner b; empty on failure.
std::vector<int32_t> gridbaserow(const float* coords, const std::vector<GridQuad>& quads,
                                 const std::vector<int32_t>& usecount, std::vector<int32_t>& marks, int32_t a,
                                 int32_t b, size_t capacity) {
  // Walks along the rim: each step takes an unmarked quadrilateral at the current node and moves
  // to its rim node nearest to b, until a quadrilateral holds b itself.
  std::vector<int32_t> row{a};
  for (;;) {
    size_t q = 0;
    while (q < quads.size() && (marks[q] < 0 || !contains(quads[q], a))) ++q;
    if (q == quads.size()) return {};
    // A negative mark takes the quadrilateral out of the search, so the walk cannot turn back
    // through it.
    marks[q] = -2;
    if (contains(quads[q], b)) {
      row.push_back(b);
      return row;
    }
    int32_t next = 0;
    float best = 0;
    for (int32_t n : quads[q]) {
      // A use count of 2 means a rim node that is no corner; this keeps the walk off inner nodes,
      // which count 4.
      if (n == a || usecount[static_cast<size_t>(n)] != 2) continue;
      const float d = squared(coords, n, b);
      if (next == 0 || d < best) {
        next = n;
        best = d;
      }
    }
    if (next == 0) return {};
    row.push_back(next);
    a = next;
    // A walk longer than the rim allows has gone astray and is given up.
    if (row.size() >= capacity) return {};
  }
}

// The row one layer of quadrilaterals beyond p; empty on failure.
std::vector<int32_t> gridnextrow(const std::vector<GridQuad>& quads, std::vector<int32_t>& marks,
                                 const std::vector<int32_t>& p) {
  std::vector<int32_t> row;
  for (size_t j = 1; j < p.size(); ++j) {
    size_t q = 0;
    int32_t l = -1;
    for (; q < quads.size(); ++q) {
      if (marks[q] < 0) continue;
      for (int32_t k = 0; k < 4 && l < 0; ++k) {
        // The shared edge may run either way round in the quadrilateral, so both directions are
        // compared.
        const int32_t u = quads[q][static_cast<size_t>(k)], v = quads[q][static_cast<size_t>((k + 1) % 4)];
        if ((u == p[j - 1] && v == p[j]) || (u == p[j] && v == p[j - 1])) l = k;
      }
      if (l >= 0) break;
    }
    if (l < 0) return {};
    marks[q] = -2;
    // These are the two nodes opposite the shared edge, a facing slot l and b facing slot l + 1:
    // for l = 0 they are slots 3 and 2.
    const int32_t a = quads[q][static_cast<size_t>((l + 3) % 4)], b = quads[q][static_cast<size_t>((l + 2) % 4)];
    if (j == 1) {
      row = {a, b};
      continue;
    }
    // The first pair comes in the winding order of its quadrilateral. The second quadrilateral
    // must share the later node of that pair, so the pair is turned round if it shares the first.
    if (row.size() == 2 && (a == row[0] || b == row[0])) std::swap(row[0], row[1]);
    if (b == row.back()) row.push_back(a);
    else if (a == row.back()) row.push_back(b);
    else return {};
  }
  return row;
}

}  // namespace

int32_t hexsurfaceface(const int32_t* row, GridQuad& face, const std::vector<int32_t>& nodeselect) {
  return selectedface(row, face, nodeselect, kHexFaces);
}

int32_t wedgesurfaceface(const int32_t* row, GridQuad& face, const std::vector<int32_t>& nodeselect) {
  return selectedface(row, face, nodeselect, kWedgeFaces);
}

// Returns 0 or the id of the refusal: 63683 for an element type that gives no quadrilateral, 63696
// when more than one face of an element is selected. After a refusal quads may be partly filled.
int32_t collectpatchquads(const StructureContainer& s, std::vector<GridQuad>& quads) {
  quads.clear();
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (static_cast<size_t>(e) >= s.elemselect.size() || s.elemselect[static_cast<size_t>(e)] <= 0) continue;
    const int32_t* row = s.row(e);
    // The tens digit gives the family: type 185 gives 18 % 10 = 8.
    const int32_t type = row[1], family = (type / 10) % 10;
    GridQuad q{};
    // These elements are quadrilaterals themselves and are taken whole, whatever their node
    // selection; the solids below contribute a face only if all its nodes are selected.
    if (type <= 50) {
      if (family != 4) return 63683;
      for (int32_t k = 0; k < 4; ++k) q[static_cast<size_t>(k)] = row[4 + k];
      quads.push_back(q);
      continue;
    }
    int32_t count = 0;
    if (family == 8) count = hexsurfaceface(row, q, s.nodeselect);
    else if (family == 6) count = wedgesurfaceface(row, q, s.nodeselect);
    else return 63683;
    if (count > 1) return 63696;
    if (count == 1) quads.push_back(q);
  }
  return 0;
}

// In a rectangular grid corners are used once, other rim nodes twice and inner nodes four times. A
// grid of 4 x 3 nodes gives the histogram 4, 6, 0, 2. The test is necessary but not sufficient, so
// quadgridrows can still fail on a patch that passes.
bool patchusecounts(const std::vector<GridQuad>& quads, int32_t nodecount, std::vector<int32_t>& usecount,
                    std::array<int32_t, 4>& histogram) {
  usecount.assign(static_cast<size_t>(nodecount) + 1, 0);
  histogram = {};
  for (const GridQuad& q : quads)
    for (int32_t n : q) {
      if (n < 1 || n > nodecount) return false;
      ++usecount[static_cast<size_t>(n)];
    }
  bool above = false;
  for (int32_t n = 1; n <= nodecount; ++n) {
    const int32_t u = usecount[static_cast<size_t>(n)];
    if (u >= 1 && u <= 4) ++histogram[static_cast<size_t>(u - 1)];
    if (u > 4) above = true;
  }
  return histogram[0] == 4 && histogram[1] % 2 == 0 && histogram[2] == 0 && !above;
}

void orientpatch(const float* coords, std::vector<GridQuad>& quads, const std::vector<int32_t>& usecount,
                 int32_t corner1, int32_t corner2) {
  int32_t third = 0;
  // Takes the lowest-numbered corner besides the two given; without one the quadrilaterals are
  // left as they are.
  for (size_t n = 1; n < usecount.size() && third == 0; ++n)
    if (usecount[n] == 1 && static_cast<int32_t>(n) != corner1 && static_cast<int32_t>(n) != corner2)
      third = static_cast<int32_t>(n);
  if (third == 0) return;
  float ref[3];
  trianglenormal(coords, ref, corner1, corner2, third, 1);
  for (GridQuad& q : quads) {
    float n[3];
    trianglenormal(coords, n, q[0], q[1], q[2], 0);
    // Swapping the second and fourth node reverses the winding and keeps the first in place: 1, 2,
    // 3, 4 becomes 1, 4, 3, 2.
    if (vectordot(n, ref) < 0) std::swap(q[1], q[3]);
  }
}

std::vector<int32_t> quadgridrows(const float* coords, const std::vector<GridQuad>& quads,
                                  const std::array<int32_t, 4>& histogram, const std::vector<int32_t>& usecount,
                                  int32_t corner1, int32_t corner2, int32_t& columns, int32_t& rows) {
  columns = rows = 0;
  const int32_t h2 = histogram[1];
  std::vector<int32_t> marks(quads.size(), 0);
  const std::vector<int32_t> base =
      gridbaserow(coords, quads, usecount, marks, corner1, corner2, static_cast<size_t>(h2 / 2 + 4));
  const int32_t d = static_cast<int32_t>(base.size());
  if (d <= 1) return {};
  // The base walk marked quadrilaterals of the first layer, which the next row needs again. From
  // here on the marks are kept between rows, so that each layer continues away from the last.
  marks.assign(quads.size(), 0);
  // The rim has h2 = 2(d - 2) + 2(m - 2) nodes besides the corners, solved here for m. With h2 = 6
  // and d = 4 this gives 3 rows.
  const int32_t m = h2 / 2 - d + 4;
  if (m < 1) return {};
  std::vector<int32_t> table(base);
  std::vector<int32_t> prev = base;
  for (int32_t i = 1; i < m; ++i) {
    prev = gridnextrow(quads, marks, prev);
    if (static_cast<int32_t>(prev.size()) != d) return {};
    table.insert(table.end(), prev.begin(), prev.end());
  }
  columns = d;
  rows = m;
  return table;
}

std::vector<int32_t> nearestchain(const float* coords, const std::vector<int32_t>& picked) {
  std::vector<int32_t> chain;
  if (picked.empty()) return chain;
  std::vector<bool> used(picked.size(), false);
  chain.push_back(picked[0]);
  used[0] = true;
  bool front = false;
  for (;;) {
    const int32_t active = front ? chain.front() : chain.back();
    size_t best = picked.size();
    float dbest = 0;
    for (size_t i = 0; i < picked.size(); ++i) {
      if (used[i]) continue;
      const float d = squared(coords, picked[i], active);
      if (best == picked.size() || d < dbest) {
        best = i;
        dbest = d;
      }
    }
    if (best == picked.size()) break;
    const int32_t node = picked[best];
    if (chain.size() == 1) {
      chain.push_back(node);
    } else {
      const float dother = squared(coords, node, front ? chain.back() : chain.front());
      if (!front && dother < dbest) {
        chain.insert(chain.begin(), node);
        // From here on the search starts at the front for good; a node closer to the back is still
        // appended there, but does not make the back active again.
        front = true;
      } else if (front && !(dother > dbest)) {
        chain.push_back(node);
      } else if (front) {
        chain.insert(chain.begin(), node);
      } else {
        chain.push_back(node);
      }
    }
    used[best] = true;
  }
  return chain;
}
