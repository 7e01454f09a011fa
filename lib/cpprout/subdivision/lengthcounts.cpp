/*
 * Turns edge lengths, a given count or counts already stored into the numbers of intermediate
 * nodes kept in the subdivision records of the macro elements. An edge table numbers the edges,
 * and a vector indexed by those numbers, percount, carries one count per edge from element to
 * element, with -1 for no count yet. It starts empty or is gathered from the records, is filled by
 * length or along chains of parallel edges, and is then written back element by element. The table
 * is shared global state: the entry points build it before percount is sized and free it when
 * done, and the helpers look edges up in it. The element and node selections of macrostruct decide
 * what takes part, and node picking prepares the node selection.
 */
#include "cpprout/subdivision/lengthcounts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/model/edgetable.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/state.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/subdivision/edgecounts.h"
#include "cpprout/model/edgelength.h"
#include "cpprout/model/localedges.h"
#include "cpprout/subdivision/patternrules.h"
#include "cpprout/subdivision/preview.h"
#include "cpprout/subdivision/refpointops.h"
#include "cpprout/subdivision/state.h"

namespace {

// The divisions of element e that carry its own counts: all of them for polygons, the
// first 4 (3 for wedges) otherwise.
int32_t basedivisions(const StructureContainer& s, int32_t e, std::vector<EdgeDivision>& d) {
  const int32_t* row = s.row(e);
  int32_t n = elementedgedivisions(row, s.rowwidth, s.subdivrecords.data() +
                                                       static_cast<size_t>(e) * kSubdivRecordWords, d);
  // On this path d keeps whatever the call left in it, so callers must go by the result and not by
  // d.size().
  if (n <= 0) return 0;
  // The minimum leaves shorter lists as they are; a type 80 element keeps at most its first 4
  // divisions and a type 60 element its first 3.
  if (row[1] < 100) n = std::min(n, row[1] / 10 == 6 ? 3 : 4);
  d.resize(static_cast<size_t>(n));
  return n;
}

// An index outside the flags counts as not selected, so a selection vector that is empty or
// shorter than the structure can be asked without a size check.
bool selected(const std::vector<int32_t>& flags, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < flags.size() && flags[static_cast<size_t>(i)] > 0;
}

// Must run before nocounts, gatheredgecounts or paralleledges, because they size their arrays by
// edgetabcount and look edges up in this table. Record numbers from an earlier table mean nothing
// after a rebuild.
void buildselected(const StructureContainer& s) {
  buildedgetable(s.rowblock.data(), s.rowwidth, s.elemcount, s.nodecount, 1, s.elemselect.data(), 1);
}

// Record numbers start at 1, hence the extra slot. The value -1 differs from 0: applyedgecounts
// skips an edge at -1 but writes a 0 into the element.
std::vector<int32_t> nocounts() { return std::vector<int32_t>(static_cast<size_t>(edgetabcount) + 1, -1); }

}  // namespace

// Rounds the number of segments to about the nearest integer and subtracts one to get intermediate
// nodes. Length 10 with lmax 3 gives 3.33 + 0.49 = 3.82, so 3 segments and 2 nodes; the segments
// may therefore be somewhat longer than lmax. Length 1 with lmax 3 gives 0.82, truncated to 0, and
// the result -1, which callers that need a real count raise to 0.
int32_t lengthcount(float length, float lmax) {
  const float q = length / lmax + 0.49f;
  // The bounds come before the cast because converting a float outside the integer range is
  // undefined. The negated comparison is deliberate: q < 1e6f is false for a NaN too, whereas q >=
  // 1e6f would let it through.
  if (!(q < 1e6f)) return 1000000;  // beyond every limit; also a ratio that is not a number
  if (!(q > -1e6f)) return -1000000;
  return static_cast<int32_t>(q) - 1;
}

// Breadth-first walk from edge a-b through the elements to edges of the same local direction.
// records receives the chain with the start edge first, pairs each element crossed with its
// direction. The result is the number of pairs; it can be 0 while records still holds the start
// edge, and records is empty only when a-b is not in the table.
int32_t paralleledges(const StructureContainer& s, int32_t a, int32_t b,
                      std::vector<std::pair<int32_t, int32_t>>& pairs, std::vector<int32_t>& records,
                      const std::vector<int32_t>& percount, int32_t includecounted) {
  pairs.clear();
  records.clear();
  const int32_t r0 = findedge(a, b);
  if (r0 <= 0) return 0;
  std::vector<char> listed(static_cast<size_t>(edgetabcount) + 1, 0);
  std::vector<char> paired(static_cast<size_t>(s.elemcount) + 1, 0);
  records.push_back(r0);
  listed[static_cast<size_t>(r0)] = 1;
  std::vector<EdgeSide> sides;
  std::vector<int32_t> ends(2 * 12);
  size_t from = 0;
  while (from < records.size()) {
    // The end of the wave is fixed here because records grows inside the loop; edges added now are
    // expanded in the next pass. The walk ends when a pass adds nothing.
    const size_t to = records.size();
    for (size_t i = from; i < to; ++i) {
      // This reference points into the edge table and not into the local list records, so the
      // push_back below cannot invalidate it.
      const EdgeRecord& r = edgetab.records[static_cast<size_t>(records[i])];
      findedgeelements(r.a, r.b, sides);
      for (const auto& [e, m] : sides) {
        // An element is crossed in one direction at most. Once paired it is passed over, even if
        // the chain comes back to it through an edge of another direction.
        if (e < 1 || e > s.elemcount || paired[static_cast<size_t>(e)]) continue;
        const int32_t* row = s.row(e);
        // The sign is dropped, so edges running opposite ways along one direction belong together;
        // direction 0 has no parallel partner to follow.
        const int32_t k = std::abs(localedgedirection(row[1], m));
        if (k == 0) continue;
        const int32_t n = edgesindirection(row, k, ends.data());
        bool added = false;
        for (int32_t q = 0; q < n; ++q) {
          const int32_t rr = findedge(ends[2 * q], ends[2 * q + 1]);
          if (rr <= 0 || listed[static_cast<size_t>(rr)]) continue;
          // An edge with a positive count stops the chain unless includecounted is set, and what
          // lies behind it is not reached through it. A count of 0 does not stop it.
          if (!includecounted && percount[static_cast<size_t>(rr)] >= 1) continue;
          listed[static_cast<size_t>(rr)] = 1;
          records.push_back(rr);
          added = true;
        }
        // Only an element that contributed a new edge is recorded. One that added nothing stays
        // open and can still be entered later through another edge.
        if (added) {
          paired[static_cast<size_t>(e)] = 1;
          pairs.emplace_back(e, k);
        }
      }
    }
    from = to;
  }
  return static_cast<int32_t>(pairs.size());
}

// Collects the stored counts of all elements, selected or not. Elements that disagree on a shared
// edge are settled by row order.
void gatheredgecounts(const StructureContainer& s, std::vector<int32_t>& percount) {
  percount = nocounts();
  std::vector<EdgeDivision> d;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t n = basedivisions(s, e, d);
    for (int32_t k = 0; k < n; ++k) {
      if (d[static_cast<size_t>(k)].count < 0) continue;
      const int32_t r = findedge(d[static_cast<size_t>(k)].a, d[static_cast<size_t>(k)].b);
      // The first positive count wins, while a 0 can still be replaced: stored counts 0, 3 and 5
      // for one edge in row order give 3.
      if (r > 0 && percount[static_cast<size_t>(r)] < 1) percount[static_cast<size_t>(r)] = d[static_cast<size_t>(k)].count;
    }
  }
}

// Copies the table's counts into the record of element e and returns 1 only if something changed
// and was stored. Types below 20 and above 100 are left alone, so polygons need another route.
// Without overwrite a positive count of the element stays, even where percount differs.
int32_t applyedgecounts(StructureContainer& s, int32_t e, const std::vector<int32_t>& percount,
                        int32_t layers, int32_t ratio, int32_t overwrite) {
  const int32_t* row = s.row(e);
  if (row[1] < 20 || row[1] > 100) return 0;
  std::vector<EdgeDivision> d;
  const int32_t n = basedivisions(s, e, d);
  int32_t counts[kPackedEdgeCounts] = {};
  bool changed = false;
  for (int32_t k = 0; k < n; ++k) {
    // Start from the element's own count, since all counts are stored together and an edge skipped
    // below must keep its value.
    counts[k] = d[static_cast<size_t>(k)].count;
    if (counts[k] > 0 && !overwrite) continue;
    const int32_t r = findedge(d[static_cast<size_t>(k)].a, d[static_cast<size_t>(k)].b);
    if (r <= 0 || percount[static_cast<size_t>(r)] < 0) continue;
    if (counts[k] != percount[static_cast<size_t>(r)]) changed = true;
    counts[k] = percount[static_cast<size_t>(r)];
  }
  if (!changed) return 0;
  if (storeedgecounts(row, s.coords.data(), s.subdivrecord(e), counts, layers, ratio, 0) != 0) return 0;
  return 1;
}

namespace {

// The counts of a polygon row's edges from l-max, as polygonlengthcounts takes them, without
// the limit of an edge's count.
void polygoncounts(const int32_t* row, int32_t rowwidth, const float* coords, float lmax, int32_t odd,
                   std::vector<int32_t>& counts) {
  // Walks the loop from word 4, collecting the nodes of the current edge. A negative entry is a
  // point inside the edge, a positive one ends it, and 0 or the first node closes the loop. Nodes
  // 7, 9, -12, 15, 0 give the edges 7-9, 9-12-15 and 15-7.
  counts.clear();
  const int32_t first = row[4];
  std::vector<int32_t> nodes = {first};
  for (int32_t w = 5; w < std::min(rowwidth, 44); ++w) {
    const int32_t e = row[w] == 0 ? first : row[w];
    if (e < 0) {
      nodes.push_back(-e);
      continue;
    }
    nodes.push_back(e);
    float length = 0;
    edgelength(coords, nodes.data(), static_cast<int32_t>(nodes.size()), length);
    int32_t c = std::max(lengthcount(length, lmax), 0);
    // An edge with inner points keeps at least one intermediate node however short it is, as a
    // count of 0 would reduce it to its two ends.
    if (nodes.size() > 2) c = std::max(c, 1);
    // Even counts go up by one, so 0 becomes 1 and 2 becomes 3.
    if (odd && c % 2 == 0) ++c;
    counts.push_back(c);
    // The end node of this edge is the start node of the next.
    nodes = {e};
    if (e == first) break;
  }
}

}  // namespace

// A dry run over the selected elements that writes nothing, so the caller can still refuse. It
// uses the unlimited polygoncounts instead of polygonlengthcounts, which would issue its own
// message.
bool edgecountsfit(const StructureContainer& s, float lmax, int32_t odd) {
  std::vector<int32_t> counts;
  float lengths[kEdgeRows] = {};
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (!selected(s.elemselect, e)) continue;
    const int32_t* row = s.row(e);
    if (row[1] > 100) {
      if (s.rowwidth < 6) continue;
      polygoncounts(row, s.rowwidth, s.coords.data(), lmax, odd, counts);
    } else {
      std::fill(std::begin(lengths), std::end(lengths), 0.0f);
      const int32_t n = std::min(elementedgelengths(s.coords.data(), row, elemrowlength(row, s.rowwidth), lengths), kEdgeRows);
      counts.clear();
      // With odd set one is added whatever the parity, which gives an upper bound for the later
      // rounding to an odd count.
      for (int32_t k = 0; k < n; ++k) counts.push_back(lengthcount(lengths[k], lmax) + (odd ? 1 : 0));
    }
    for (const int32_t c : counts)
      if (c > kMaxEdgeCount) return false;
  }
  return true;
}

// All or nothing: when one edge exceeds the limit, or a type 105 polygon has more than 10 edges, a
// message is issued, counts is emptied and the result is 0. Callers must read 0 as no counts at
// all.
int32_t polygonlengthcounts(const int32_t* row, int32_t rowwidth, const float* coords,
                            float lmax, int32_t odd, std::vector<int32_t>& counts) {
  counts.clear();
  if (lmax < 1e-10f || rowwidth < 6) return 0;
  polygoncounts(row, rowwidth, coords, lmax, odd, counts);
  for (const int32_t c : counts)
    if (c > kMaxEdgeCount) {
      refusetoomanynodes(kMaxEdgeCount);
      counts.clear();
      return 0;
    }
  if (row[1] == 105 && counts.size() > 10) {
    msgidf(63664, 10);
    counts.clear();
    return 0;
  }
  return static_cast<int32_t>(counts.size());
}

namespace {

// Selection kind 3 with overwrite: the edges between selected nodes lose their counts, and
// only the elements that have such an edge stay selected.
void clearselectededges(StructureContainer& s, std::vector<int32_t>& percount) {
  // Only percount and the selection change here; the records keep their old counts until
  // countsfromlength stores new ones. It must follow gatheredgecounts, which would otherwise bring
  // the cleared counts back.
  std::vector<EdgeDivision> d;
  auto both = [&](const EdgeDivision& x) { return selected(s.nodeselect, x.a) && selected(s.nodeselect, x.b); };
  {
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      const int32_t n = basedivisions(s, e, d);
      int32_t flag = 0;
      for (int32_t k = 0; k < n; ++k) {
        if (!both(d[static_cast<size_t>(k)])) continue;
        flag = 1;
        const int32_t r = findedge(d[static_cast<size_t>(k)].a, d[static_cast<size_t>(k)].b);
        if (r > 0 && percount[static_cast<size_t>(r)] >= 0) percount[static_cast<size_t>(r)] = -1;
      }
      // This replaces the coarser selection by touched corners: an element with a single selected
      // corner has no edge with both ends selected and drops out.
      s.elemselect[static_cast<size_t>(e)] = flag;
    }
  }
}

void countsfromlength(StructureContainer& s, float lmax, int32_t odd, int32_t overwrite,
                      int32_t kind3, std::vector<int32_t>& percount) {
  // Counts each edge by its own length. percount serves as a cache, so the first element that
  // measures a shared edge fixes its count and later neighbours take it, which keeps the meshes on
  // both sides matching.
  std::vector<EdgeDivision> d;
  auto both = [&](const EdgeDivision& x) { return selected(s.nodeselect, x.a) && selected(s.nodeselect, x.b); };
  const bool withrefpoints = refpoints.count > 0;
  if (withrefpoints) relinkrefpoints();
  std::vector<int32_t> polycounts;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (!selected(s.elemselect, e)) continue;
    const int32_t* row = s.row(e);
    const int32_t type = row[1];
    const int32_t n = basedivisions(s, e, d);
    if (n <= 0) continue;
    int32_t counts[kPackedEdgeCounts] = {};
    bool measured = false, changed = false;
    float lengths[kEdgeRows] = {};
    for (int32_t k = 0; k < n && k < kPackedEdgeCounts; ++k) {
      const EdgeDivision& x = d[static_cast<size_t>(k)];
      // The element's own count goes in first, so edges skipped by the tests below are stored back
      // unchanged.
      counts[k] = x.count;
      if (!overwrite && x.count > 0) continue;
      if (kind3 && !both(x)) continue;
      const int32_t r = findedge(x.a, x.b);
      if (r <= 0) continue;
      int32_t c = percount[static_cast<size_t>(r)];
      if (c < 1) {
        // Lengths are measured once per element, and only when an edge has no positive count yet.
        // A cached 0 is below 1 as well, so the next element measures that edge again.
        if (!measured) {
          measured = true;
          if (type > 100) {
            std::vector<int32_t> row2(row, row + s.rowwidth);
            // A refused polygon ends the edge loop; only edges settled before this point can still
            // change its record.
            if (polygonlengthcounts(row2.data(), s.rowwidth, s.coords.data(), lmax, odd, polycounts) == 0)
              break;
          } else {
            elementedgelengths(s.coords.data(), row, elemrowlength(row, s.rowwidth), lengths);
          }
        }
        if (type > 100) {
          c = k < static_cast<int32_t>(polycounts.size()) ? polycounts[static_cast<size_t>(k)] : 0;
        } else {
          // lengthcount gives -1 for an edge much shorter than lmax; it becomes 0 here and, with
          // odd set, 1.
          c = std::max(lengthcount(lengths[k], lmax), 0);
          if (odd && c % 2 == 0) ++c;
          if (withrefpoints && type < 50) {
            // Reference points may override the length count for types below 50; a result of 0 or
            // less leaves it as computed.
            const int32_t t = refpointedgecount(e, k, lengths[k], lmax, odd);
            if (t > 0) c = t;
          }
        }
        percount[static_cast<size_t>(r)] = c;
      }
      if (counts[k] != c) changed = true;
      counts[k] = c;
    }
    if (changed) storeedgecounts(row, s.coords.data(), s.subdivrecord(e), counts, -1, 1000, 1);
  }
}

void countsfromlengthregular(StructureContainer& s, float lmax, std::vector<int32_t>& percount,
                             int32_t overwrite) {
  // Gives all edges of a chain one count, taken from the longest edge. Lengths are kept per
  // element because an element can lie on several chains. With chain lengths 4, 6 and 10 and lmax
  // 3, the 10 decides and every uncounted edge of the chain gets 2.
  std::vector<std::vector<float>> lengths(static_cast<size_t>(s.elemcount) + 1);
  auto measure = [&](int32_t e) -> const std::vector<float>& {
    std::vector<float>& l = lengths[static_cast<size_t>(e)];
    if (l.empty()) {
      l.assign(kEdgeRows, 0.0f);
      const int32_t* row = s.row(e);
      elementedgelengths(s.coords.data(), row, elemrowlength(row, s.rowwidth), l.data());
    }
    return l;
  };
  std::vector<std::pair<int32_t, int32_t>> pairs, edges;
  std::vector<int32_t> chain;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (!selected(s.elemselect, e)) continue;
    const int32_t type = s.row(e)[1];
    if (type < 20 || type > 100) continue;
    // Gives the number of base edges from the type: 30 gives 3 and 40 gives 4, while 60 / 20 gives
    // 3 and 80 / 20 gives 4. The cap below keeps the loop inside the edges actually listed.
    int32_t base = type < 50 ? type / 10 : type / 20;
    base = std::min(base, tableedges(s.row(e), s.rowwidth, 1, edges));
    for (int32_t m = 0; m < base; ++m) {
      const auto [a, b] = edges[static_cast<size_t>(m)];
      const int32_t r = findedge(a, b);
      // A positive count means the edge was gathered with one or was settled by an earlier chain,
      // so it starts no chain of its own.
      if (r <= 0 || percount[static_cast<size_t>(r)] >= 1) continue;
      paralleledges(s, a, b, pairs, chain, percount, overwrite);
      float chainlength = -1.0f;
      for (const auto& [f, k] : pairs) {
        // Unselected elements carry the chain onwards but have no say in its length.
        if (!selected(s.elemselect, f)) continue;
        const std::vector<float>& l = measure(f);
        const int32_t t = s.row(f)[1];
        const ElementTypeRecord* tr = elemtyperecord(t);
        for (int32_t q = 0; tr && q < tr->edges && q < kEdgeRows; ++q)
          if (std::abs(localedgedirection(t, q)) == k) chainlength = std::max(chainlength, l[static_cast<size_t>(q)]);
      }
      // If no selected element supplied a length, chainlength is still -1 and the count comes out
      // negative, which applyedgecounts later treats as no count.
      const int32_t c = lengthcount(chainlength, lmax);
      for (const int32_t rr : chain)
        if (percount[static_cast<size_t>(rr)] < 1) percount[static_cast<size_t>(rr)] = c;
    }
  }
  // Runs after all chains are settled, since an element's edges belong to different chains. It
  // overwrites even when existing counts are to be kept: these were gathered into percount
  // beforehand, so an element that disagreed with an earlier one on a shared edge takes the
  // earlier count.
  for (int32_t e = 1; e <= s.elemcount; ++e)
    if (selected(s.elemselect, e) && s.row(e)[1] > 19) applyedgecounts(s, e, percount, -1, 1000, 1);
}

}  // namespace

// Returns false only when the length needs too many nodes on an edge; the element selection is
// then as it was on entry. After a completed division the element selection is empty.
bool divideedgesbylength(int32_t kind, int32_t odd, int32_t mode, float lmax) {
  StructureContainer& s = macrostruct;
  if (!s.hasrows() || s.elemcount <= 0) return true;
  // The selection is narrowed several times below and steers the helpers, so the entry state is
  // kept for the refusal and for the final count.
  const std::vector<int32_t> keep = s.elemselect;
  if (kind == 3) {
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      const int32_t* row = s.row(e);
      const int32_t t = row[1];
      const int32_t corners = t > 100 ? std::min(40, s.rowwidth - 4)
                              : t / 10 == 2 ? 2 : (t / 10 == 3 || t / 10 == 6) ? 3 : 4;
      int32_t flag = 0;
      // One selected corner is enough here; node words can be negative, hence the absolute value.
      for (int32_t k = 0; k < corners && 4 + k < s.rowwidth; ++k)
        if (selected(s.nodeselect, std::abs(row[4 + k]))) flag = 1;
      s.elemselect[static_cast<size_t>(e)] = flag;
    }
  }
  // An edge that would need more intermediate nodes than an edge takes refuses the whole
  // division before anything changes.
  if (lmax > 0 && !edgecountsfit(s, lmax, odd)) {
    s.elemselect = keep;
    refusetoomanynodes(kMaxEdgeCount);
    return false;
  }
  allocsubdivrecords();
  deletelists("m_munt", 1, 0);
  if (kind != 3)
    for (int32_t n = 1; n <= s.nodecount; ++n) s.nodeselect[static_cast<size_t>(n)] = 1;
  const int32_t overwrite = kind == 2 || kind == 3;
  if (lmax > 0) {
    buildselected(s);
    std::vector<int32_t> percount;
    // Mode 2 counts each edge by its own length; any other mode runs the chains first and then
    // handles the polygons.
    if (mode == 2) {
      // Kind 3 must gather even though it overwrites, because edges outside the node selection
      // keep their counts.
      if (overwrite && kind != 3) percount = nocounts();
      else gatheredgecounts(s, percount);
      if (overwrite && kind == 3) clearselectededges(s, percount);
      countsfromlength(s, lmax, odd, overwrite, kind == 3, percount);
    } else {
      if (overwrite) percount = nocounts();
      else gatheredgecounts(s, percount);
      countsfromlengthregular(s, lmax, percount, overwrite);
      // A polygon has no chains of parallel edges: each of its edges is counted by its own
      // length, or takes the count a chain gave the edge it shares.
      const std::vector<int32_t> chosen = s.elemselect;
      // With the other types switched off, the second pass cannot replace chain counts by single
      // edge lengths. percount is passed on, so a polygon edge shared with a chain matches it.
      for (int32_t e = 1; e <= s.elemcount; ++e)
        if (s.row(e)[1] <= 100) s.elemselect[static_cast<size_t>(e)] = 0;
      countsfromlength(s, lmax, odd, overwrite, kind == 3, percount);
      s.elemselect = chosen;
    }
  }
  freeedgetable();
  s.elemselect = keep;
  int32_t count = 0;
  for (int32_t e = 1; e <= s.elemcount; ++e)
    if (selected(s.elemselect, e)) ++count;
  if (count < 30) midnodes(0, 1, 1);
  std::fill(s.elemselect.begin(), s.elemselect.end(), 0);
  return true;
}

namespace {

// Spreads existing counts along their chains. Each new count enters percount at once, so a chain
// reached first by table order keeps its count and stops later chains that run into it.
void continuecounts(StructureContainer& s, int32_t layers, int32_t ratio) {
  std::vector<int32_t> percount;
  gatheredgecounts(s, percount);
  std::vector<char> marked(static_cast<size_t>(s.elemcount) + 1, 0);
  std::vector<std::pair<int32_t, int32_t>> pairs;
  std::vector<int32_t> chain;
  for (int32_t r = 1; r < edgetabcount; ++r) {
    const int32_t c = percount[static_cast<size_t>(r)];
    const EdgeRecord& rec = edgetab.records[static_cast<size_t>(r)];
    if (c <= 0 || rec.a == 0) continue;
    paralleledges(s, rec.a, rec.b, pairs, chain, percount, 0);
    if (chain.size() <= 1) continue;
    for (const auto& p : pairs) marked[static_cast<size_t>(p.first)] = 1;
    for (const int32_t rr : chain) percount[static_cast<size_t>(rr)] = c;
  }
  // Without overwrite, so an element's own positive counts stay and only its open edges are
  // filled.
  for (int32_t e = 1; e <= s.elemcount; ++e)
    if (marked[static_cast<size_t>(e)]) applyedgecounts(s, e, percount, layers, ratio, 0);
}

void setedgecountcontinued(StructureContainer& s, int32_t a, int32_t b, int32_t n, int32_t layers,
                           int32_t ratio, int32_t overwrite) {
  std::vector<int32_t> percount;
  // With overwrite the table holds nothing but the new count, so the other edges of the elements
  // are at -1 and stay untouched.
  if (overwrite) percount = nocounts();
  else gatheredgecounts(s, percount);
  const int32_t r0 = findedge(a, b);
  if (r0 <= 0) return;
  percount[static_cast<size_t>(r0)] = n;
  std::vector<std::pair<int32_t, int32_t>> pairs;
  std::vector<int32_t> chain;
  paralleledges(s, a, b, pairs, chain, percount, overwrite);
  for (const int32_t r : chain) percount[static_cast<size_t>(r)] = n;
  for (const auto& p : pairs) applyedgecounts(s, p.first, percount, layers, ratio, overwrite);
  // An element on the start edge that adds no parallel edge still takes the count.
  std::vector<EdgeSide> sides;
  findedgeelements(a, b, sides);
  // Elements already served through pairs may come up again; they find their counts equal and are
  // not stored a second time.
  for (const auto& side : sides) applyedgecounts(s, side.first, percount, layers, ratio, overwrite);
}

}  // namespace

void continueedgecounts() {
  StructureContainer& s = macrostruct;
  if (!s.hasrows() || s.elemcount <= 0 || s.subdivrecords.empty()) return;
  allocsubdivrecords();
  buildselected(s);
  continuecounts(s, -1, 1000);
  freeedgetable();
}

// Gives n to the edges whose two end nodes are both selected. With cont set the count also runs
// along the chains, whatever the element selection; otherwise only selected elements change.
void setedgecounts(int32_t n, int32_t layers, int32_t overwrite, int32_t cont) {
  StructureContainer& s = macrostruct;
  if (!s.hasrows()) return;
  int32_t nodes = 0;
  for (int32_t k = 1; k <= s.nodecount; ++k)
    if (selected(s.nodeselect, k)) ++nodes;
  if (nodes < 2) return;
  allocsubdivrecords();
  buildselected(s);
  if (cont) {
    // The edges between selected nodes in the order of their node pairs.
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (int32_t r = 1; r < edgetabcount; ++r) {
      const EdgeRecord& x = edgetab.records[static_cast<size_t>(r)];
      if (x.a != 0 && selected(s.nodeselect, x.a) && selected(s.nodeselect, x.b)) edges.emplace_back(x.a, x.b);
    }
    std::sort(edges.begin(), edges.end());
    std::vector<EdgeSide> sides;
    int32_t skipfirst = 0;
    for (const auto& [a, b] : edges) {
      // The sorted order puts edges with the same lower-listed first node together. If 3-4 lies on
      // a type 105 polygon, a following 3-8 is skipped without another message, and 5-6 is handled
      // again.
      if (a == skipfirst) continue;
      findedgeelements(a, b, sides);
      bool polygon = false;
      for (const auto& side : sides) polygon = polygon || s.row(side.first)[1] == 105;
      if (polygon) {
        msgid(63436);
        skipfirst = a;
        continue;
      }
      setedgecountcontinued(s, a, b, n, layers, 1000, overwrite);
    }
  } else {
    std::vector<EdgeDivision> d;
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      if (!selected(s.elemselect, e)) continue;
      const int32_t m = basedivisions(s, e, d);
      int32_t counts[kPackedEdgeCounts] = {};
      bool changed = false;
      for (int32_t k = 0; k < m && k < kPackedEdgeCounts; ++k) {
        const EdgeDivision& x = d[static_cast<size_t>(k)];
        counts[k] = x.count;
        // The count is copied before this test, so edges outside the node selection go back into
        // the record as they were.
        if (!selected(s.nodeselect, x.a) || !selected(s.nodeselect, x.b) || findedge(x.a, x.b) <= 0) continue;
        if (x.count > 0 && !overwrite) continue;
        if (counts[k] != n) changed = true;
        counts[k] = n;
      }
      if (changed) storeedgecounts(s.row(e), s.coords.data(), s.subdivrecord(e), counts, layers, 1000, 1);
    }
  }
  freeedgetable();
}

namespace {
// Base corners of a macro element, whose picks name its edges: 2 for lines, 3 for
// triangles, wedges and tetrahedra, 4 for quadrilaterals and hexahedra.
int32_t basecorners(int32_t type) {
  switch (type / 10) {
    case 2: return 2;
    case 3: case 6: case 7: return 3;
    case 4: case 8: return 4;
    default: return 0;
  }
}
}  // namespace

// Offers the plotted nodes of the chosen elements for picking and returns how many distinct nodes
// were picked, or kPickBusy while another pick is running. When nothing can be picked it returns 0
// before the node selection is touched.
int32_t pickedgenodes(int32_t excludepolygons) {
  StructureContainer& s = macrostruct;
  if (pickmode != 0) return kPickBusy;
  const int32_t n = s.nodecount;
  if (s.elemcount < 1 || !s.hasrows() || n < 1) return 0;
  if (s.elemselect.size() < static_cast<std::size_t>(s.elemcount) + 1)
    s.elemselect.resize(static_cast<std::size_t>(s.elemcount) + 1, 0);
  // The elements selected on entry offer their nodes; with none selected, every element
  // becomes selected for the following apply and offers its nodes.
  std::vector<int32_t> entry(s.elemselect.begin(), s.elemselect.begin() + s.elemcount + 1);
  if (std::none_of(entry.begin() + 1, entry.end(), [](int32_t f) { return f > 0; }))
    for (int32_t e = 1; e <= s.elemcount; ++e) entry[e] = s.elemselect[e] = 1;
  // entry was copied before this step, so polygons lose their selection for the following apply
  // while their nodes are still offered.
  if (excludepolygons)
    for (int32_t e = 1; e <= s.elemcount; ++e)
      if (s.row(e)[1] > 100) s.elemselect[e] = 0;
  std::vector<int32_t> flags(static_cast<std::size_t>(n) + 1, 0);
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (entry[e] <= 0) continue;
    const int32_t* row = s.row(e);
    if (row[1] > 100) {
      // Every corner of the polygon's loop, up to its closing entry.
      for (int32_t w = 4; w < s.rowwidth; ++w) {
        const int32_t v = row[w];
        // The loop ends at a 0 or where the first node comes again. Negative entries, points
        // inside an edge, are passed over because they end no edge.
        if (v == 0 || (w > 4 && std::abs(v) == std::abs(row[4]))) break;
        if (v > 0 && v <= n) flags[v] = 1;
      }
    } else {
      const int32_t corners = std::min(basecorners(row[1]), s.rowwidth - 4);
      for (int32_t c = 0; c < corners; ++c) {
        const int32_t v = std::abs(row[4 + c]);
        if (v >= 1 && v <= n) flags[v] = 1;
      }
    }
  }
  std::vector<int32_t> plotted(static_cast<std::size_t>(n) + 1, 0);
  markplottednodes(plotted.data(), n, 1);
  int32_t pickable = 0;
  // The flag is narrowed to nodes both offered and plotted, and the stored 0 or 1 is summed in the
  // same step.
  for (int32_t i = 1; i <= n; ++i) pickable += (flags[i] = flags[i] > 0 && plotted[i] > 0 ? 1 : 0);
  if (pickable == 0) return 0;
  msgid(63384);
  std::vector<int32_t> picked(static_cast<std::size_t>(n) + 1, 0);
  const int32_t got = pickpoints({.points = s.coords.data(), .flags = flags.data(), .count = n,
                                  .results = picked.data(), .capacity = n, .mode = 13, .show = 1,
                                  .erase = 1});
  pickmode = 0;
  // The old node selection is replaced even if the pick returns nothing; got is then 0 or less and
  // the loop does not run.
  s.nodeselect.assign(static_cast<std::size_t>(n) + 1, 0);
  int32_t count = 0;
  for (int32_t k = 0; k < got; ++k) {
    const int32_t v = std::abs(picked[k]);
    // A node picked twice counts once, so the result equals the number of flags set.
    if (v >= 1 && v <= n && s.nodeselect[v] == 0) {
      s.nodeselect[v] = 1;
      ++count;
    }
  }
  return count;
}
