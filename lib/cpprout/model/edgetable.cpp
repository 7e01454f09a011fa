/*
 * Builds and queries the global edgetab, which tells which elements meet along a given pair of
 * nodes. buildedgetable resets it, lets tableedges turn each participating row into node pairs and
 * hands the pairs with both nodes in range to appendside, which opens a record or adds the element
 * to an existing one. findedge walks one chain to the main record, and findedgeelements collects
 * the sides from there. Links are record indices, not pointers, because the record vector can move
 * while it grows.
 */
#include "cpprout/model/edgetable.h"

#include <algorithm>
#include <vector>

#include "cpprout/model/elemtypes.h"
#include "cpprout/model/localedges.h"
#include "cpprout/model/state.h"

void freeedgetable() { edgetab = SharedEdgeTable(); }

namespace {

// Edges of a polygon row (already normalised): from word 5 on, every positive entry ends
// an edge from the previous node; the walk stops back at the first node.
void polygonrowedges(const std::vector<int32_t>& row, std::vector<std::pair<int32_t, int32_t>>& edges) {
  const int32_t width = static_cast<int32_t>(row.size());
  const int32_t first = row[4];
  const int32_t steps = std::min(40, width - 3);
  int32_t prev = first;
  for (int32_t k = 0; k < steps; ++k) {
    const int32_t w = 5 + k;
    if (w >= width) break;
    const int32_t e = row[static_cast<size_t>(w)];
    if (e <= 0) continue;
    edges.emplace_back(prev, e);
    prev = e;
    if (e == first) break;
  }
}

// Needs a <= b and both nodes in range, since a + b indexes heads unchecked. Edges 4-7 and 5-6
// both have key 11, so they share a chain and are told apart by a and b.
void appendside(int32_t a, int32_t b, int32_t elem, int32_t m) {
  SharedEdgeTable& t = edgetab;
  const int32_t key = a + b;
  auto newrecord = [&](int32_t ra, int32_t rb) {
    EdgeRecord r;
    r.a = ra;
    r.b = rb;
    r.elem1 = elem;
    r.edge1 = m;
    t.records.push_back(r);
    return static_cast<int32_t>(t.records.size()) - 1;
  };
  int32_t i = t.heads[static_cast<size_t>(key)];
  if (i == 0) {
    t.heads[static_cast<size_t>(key)] = newrecord(a, b);
    return;
  }
  for (;;) {
    EdgeRecord& r = t.records[static_cast<size_t>(i)];
    if (r.a == a && r.b == b) {
      int32_t last = i;
      while (t.records[static_cast<size_t>(last)].nextsame != 0)
        last = t.records[static_cast<size_t>(last)].nextsame;
      // With elements 3, 5 and 8 on one edge, 3 and 5 fill the main record and 8 becomes the first
      // side of a continuation record. Elements count from 1, so 0 can mark a free side.
      if (t.records[static_cast<size_t>(last)].elem2 == 0) {
        t.records[static_cast<size_t>(last)].elem2 = elem;
        t.records[static_cast<size_t>(last)].edge2 = m;
      } else {
        const int32_t c = newrecord(0, 0);
        t.records[static_cast<size_t>(last)].nextsame = c;
      }
      return;
    }
    if (r.nextchain == 0) {
      const int32_t c = newrecord(a, b);
      // The link goes through the index, not through r: the append in newrecord may have moved the
      // vector and left r dangling.
      t.records[static_cast<size_t>(i)].nextchain = c;
      return;
    }
    i = r.nextchain;
  }
}

}  // namespace

int32_t tableedges(const int32_t* src, int32_t rowwidth, int32_t baseonly,
                   std::vector<std::pair<int32_t, int32_t>>& edges) {
  edges.clear();
  if (rowwidth < 5) return 0;
  // The row is read on a copy; the buffer is kept between calls of one thread.
  thread_local std::vector<int32_t> row;
  row.assign(src, src + rowwidth);
  int32_t type = row[1];
  if (type > 100) {
    if (rowwidth == 8 && row[7] != row[4]) {
      row[1] = type = 40;
    } else {
      bool again = false;
      for (int32_t w = 5; w < rowwidth; ++w)
        if (row[static_cast<size_t>(w)] == row[4]) again = true;
      // Entries 7 8 9 0 0 become 7 8 9 0 7; the walk skips the 0 and gives 7-8, 8-9 and 9-7.
      if (!again) row[static_cast<size_t>(rowwidth - 1)] = row[4];
    }
  }
  const ElementTypeRecord* rec = elemtyperecord(type);
  if (!rec) return 0;
  if (type > 100) {
    polygonrowedges(row, edges);
    return static_cast<int32_t>(edges.size());
  }
  if (rec->nodeslots + 4 > rowwidth) return 0;
  int32_t n = rec->edges;
  // A hexahedron drops from 12 edges to 4 and a wedge from 9 to 3; lines, triangles and
  // quadrilaterals have at most 4 and keep theirs.
  if (baseonly && n > 4) n = (type / 10 == 6) ? 3 : 4;
  for (int32_t m = 0; m < n; ++m) {
    int32_t ends[3] = {0, 0, 0};
    localedgenodes(row.data(), m, ends);
    edges.emplace_back(ends[0], ends[1]);
  }
  return n;
}

void buildedgetable(const int32_t* rows, int32_t rowwidth, int32_t count, int32_t nodecount,
                    int32_t useflags, const int32_t* flags, int32_t baseonly) {
  freeedgetable();
  SharedEdgeTable& t = edgetab;
  // The largest key is 2 x nodecount, from an edge with the last node at both ends, so each
  // accepted pair has a head; 10 nodes give 24 heads.
  t.heads.assign(2 * static_cast<size_t>(std::max(nodecount, 0)) + 4, 0);
  t.records.reserve(4 * static_cast<size_t>(std::max(count, 0)) + 4);
  t.records.emplace_back();  // record 0 is never used
  std::vector<std::pair<int32_t, int32_t>> edges;
  for (int32_t j = 1; j <= count; ++j) {
    if (useflags && (!flags || flags[j] <= 0)) continue;
    const int32_t* row = rows + static_cast<size_t>(j) * rowwidth;
    const int32_t n = tableedges(row, rowwidth, baseonly, edges);
    for (int32_t m = 0; m < n; ++m) {
      const int32_t p = edges[static_cast<size_t>(m)].first;
      const int32_t q = edges[static_cast<size_t>(m)].second;
      if (p < 1 || q < 1 || p > nodecount || q > nodecount) continue;
      appendside(std::min(p, q), std::max(p, q), j, m);
    }
  }
  t.records.emplace_back();  // the empty record that ends the table
  t.records.shrink_to_fit();
  // A table without edges still has count 1, which lets findedge tell "edge absent" from "no
  // table".
  t.count = static_cast<int32_t>(t.records.size()) - 1;
}

int32_t findedge(int32_t a, int32_t b) {
  const SharedEdgeTable& t = edgetab;
  if (t.count == 0) return 0;
  if (a > b) std::swap(a, b);
  // The sum is taken in 64 bits so that large arguments cannot overflow before the range test.
  // After the swap a is the smaller node, so testing a < 1 covers both.
  const int64_t key = static_cast<int64_t>(a) + b;
  if (a < 1 || key >= static_cast<int64_t>(t.heads.size())) return -1;
  for (int32_t i = t.heads[static_cast<size_t>(key)]; i != 0;
       i = t.records[static_cast<size_t>(i)].nextchain) {
    const EdgeRecord& r = t.records[static_cast<size_t>(i)];
    if (r.a == a && r.b == b) return i;
  }
  return -1;
}

int32_t findedgeelements(int32_t a, int32_t b, std::vector<EdgeSide>& sides) {
  sides.clear();
  // Both failure results of findedge, 0 and -1, end the loop at once and leave sides empty.
  for (int32_t i = findedge(a, b); i > 0; i = edgetab.records[static_cast<size_t>(i)].nextsame) {
    const EdgeRecord& r = edgetab.records[static_cast<size_t>(i)];
    if (r.elem1 > 0) sides.emplace_back(r.elem1, r.edge1);
    if (r.elem2 > 0) sides.emplace_back(r.elem2, r.edge2);
  }
  return static_cast<int32_t>(sides.size());
}
