/*
 * Manages reference points that divide edges of macro elements, with one record per element side
 * in the shared refpoints store. addrefpoints finds the sides that share an edge, turns picked
 * nodes or given values into fractions of the edge and stores them in each side's own direction.
 * The inner nodes per segment add up to a total, which forcerefpointcounts writes into the macro
 * structure's subdivision records; a record must therefore be stored before it is forced.
 * refpointnodes and applyedgedivis later read the records, the first to produce node coordinates,
 * the second to fill refpointblock for one element.
 */
#include "cpprout/subdivision/refpointops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/framework/messages.h"
#include "cpprout/graphics/edgegeometry.h"
#include "cpprout/model/state.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/edgecounts.h"
#include "cpprout/subdivision/lengthcounts.h"
#include "cpprout/subdivision/state.h"

namespace {

bool refpointtype(int32_t t) { return t >= 30 && t <= 50; }
// The tens digit of the type is the corner count: 30 gives 3, 40 gives 4.
int32_t corners(int32_t t) { return t / 10; }

// Start and end node of 1-based local edge k of a triangle or quadrilateral row.
std::pair<int32_t, int32_t> edgeends(const int32_t* row, int32_t k) {
  const int32_t n = corners(row[1]);
  // Nodes start at word 4, so local node k is word 3 + k. The modulo closes the outline: edge 4 of
  // a quadrilateral runs from word 7 back to word 4.
  return {std::abs(row[3 + k]), std::abs(row[3 + (k % n) + 1])};
}

// Collects (element index, local edge) for the sides joining a and b in either direction. An edge
// is numbered by its start node, so when b precedes a the number is that of b: with a at node 1
// and b at node 4 of a quadrilateral it is edge 4, running from b to a. Callers compare the edge's
// start node to detect this reversal.
int32_t sides(int32_t a, int32_t b, std::vector<std::pair<int32_t, int32_t>>& out) {
  out.clear();
  const StructureContainer& s = macrostruct;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* row = s.row(e);
    if (!refpointtype(row[1])) continue;
    const int32_t k = corners(row[1]);
    for (int32_t i = 1; i <= k; ++i) {
      if (std::abs(row[3 + i]) != a) continue;
      const int32_t next = std::abs(row[3 + (i % k) + 1]);
      const int32_t prev = std::abs(row[3 + (i == 1 ? k : i - 1)]);
      if (next == b) out.emplace_back(e, i);
      else if (prev == b) out.emplace_back(e, i == 1 ? k : i - 1);
    }
  }
  return static_cast<int32_t>(out.size());
}

// Matches on elemindex rather than the element ID, so the stored index has to fit the present
// rows. Gives -1 when the side has no record.
int32_t findrecord(int32_t e, int32_t edge) {
  for (int32_t k = 0; k < refpoints.count; ++k) {
    const RefPointRecord& r = refpoints.records[static_cast<size_t>(k)];
    if (r.elemindex == e && r.edge == edge) return k;
  }
  return -1;
}

// count points bound count + 1 segments, and the total covers the points and the inner nodes: 2
// points with segments 1, 2, 3 give 2 + 6 = 8.
void settotal(RefPointRecord& r) {
  int32_t sum = 0;
  for (int32_t k = 0; k <= r.count && k < 5; ++k) sum += r.segments[k];
  r.total = r.count + sum;
}

double dist(const float* p, const float* q) {
  const double dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The polyline of element e's local edge (1-based): at least the two ends.
std::vector<float> edgepolyline(int32_t e, int32_t edge) {
  const StructureContainer& s = macrostruct;
  const int32_t* row = s.row(e);
  std::vector<float> line;
  // A nonzero last digit of the type marks an element whose edges may be curved.
  if (row[1] % 10 != 0) {
    int32_t counts[kEdgeStoreEdges] = {};
    EdgePointStore store{};
    curvededges(row, s.rowwidth, counts, s.coords.data(), store, 0);
    const int32_t n = edge >= 1 && edge <= kEdgeStoreEdges ? counts[edge - 1] : 0;
    for (int32_t j = 0; j < n && j < kEdgeStorePoints; ++j)
      line.insert(line.end(), store[edge - 1][j], store[edge - 1][j] + 3);
  }
  // Fewer than two points (six floats) is no usable line, so the straight chord replaces it.
  // Callers rely on this when they divide by p - 1 and index segment p - 2.
  if (line.size() < 6) {
    const auto [a, b] = edgeends(row, edge);
    line.assign(s.coord(a), s.coord(a) + 3);
    line.insert(line.end(), s.coord(b), s.coord(b) + 3);
  }
  return line;
}

}  // namespace

int32_t elementsofedge(int32_t a, int32_t b, std::vector<std::pair<int32_t, int32_t>>& out) {
  const int32_t n = sides(a, b, out);
  if (n == 0) msgid(63699);
  return n;
}

void sortpositions(float* positions, int32_t count) { std::sort(positions, positions + std::max(count, 0)); }

// The fraction is the distance from start divided by the edge length, without projection, so it is
// meant for straight edges: 0.5 from the start of an edge of length 2 gives 0.25. A result of 0
// means failure, and positions may then be partly written.
int32_t refpointpositions(const float* coords, int32_t start, int32_t end, const int32_t* picked,
                          int32_t count, float* positions) {
  const float* a = coords + 3 * static_cast<size_t>(start);
  const float* b = coords + 3 * static_cast<size_t>(end);
  const double l = dist(a, b);
  // Keeps the division below away from a nearly zero length; this exit gives no message.
  if (l * l < 0.00001) return 0;
  for (int32_t k = 0; k < count; ++k) {
    const double t = dist(a, coords + 3 * static_cast<size_t>(picked[k])) / l;
    if (t < 0.001 || t > 0.999) {
      msgid(63698);
      return 0;
    }
    positions[k] = static_cast<float>(t);
  }
  sortpositions(positions, count);
  return count;
}

// Positions are measured in polyline steps, not arc length, and refpointnodes uses the same
// measure to go back to coordinates. Each picked node is matched to its nearest polyline point,
// then projected onto an adjoining segment. The result follows the direction of element e's own
// edge.
int32_t curvedrefpointpositions(int32_t e, int32_t edge, const int32_t* picked, int32_t count,
                                float* positions) {
  const StructureContainer& s = macrostruct;
  const std::vector<float> line = edgepolyline(e, edge);
  const int32_t p = static_cast<int32_t>(line.size() / 3);
  const double h = dist(line.data(), line.data() + 3 * (p - 1));
  for (int32_t k = 0; k < count; ++k) {
    const int32_t node = picked[k];
    if (node < 1 || node > s.nodecount) {
      // An invalid node number gets position 0, which addrefpoints rejects later because it
      // demands values strictly between 0 and 1.
      positions[k] = 0;
      continue;
    }
    const float* q = s.coord(node);
    int32_t j = 0;
    for (int32_t i = 1; i < p; ++i)
      if (dist(q, &line[3 * static_cast<size_t>(i)]) < dist(q, &line[3 * static_cast<size_t>(j)])) j = i;
    // Coarse distance test against the chord h: with 5 points and a chord of 8 the nearest point
    // may be at most 8 / 2 = 4 away.
    bool ok = dist(q, &line[3 * static_cast<size_t>(j)]) <= h / std::sqrt(p - 1.0);
    // The last point starts no segment, so it uses the one ending there.
    int32_t i0 = std::min(j, p - 2);
    auto along = [&](int32_t i) {
      const float* u = &line[3 * static_cast<size_t>(i)];
      const float* v = u + 3;
      double d[3], w[3];
      for (int c = 0; c < 3; ++c) {
        d[c] = v[c] - u[c];
        w[c] = q[c] - u[c];
      }
      const double ll = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
      return ll > 0 ? (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / ll : 0.0;
    };
    // A negative projection means the foot lies before point j, so the previous segment is tried.
    if (j > 0 && along(i0) < 0) i0 = j - 1;
    const double sfrac = std::max(along(i0), 0.0);
    const float* u = &line[3 * static_cast<size_t>(i0)];
    const double seg = dist(u, u + 3);
    float foot[3];
    for (int c = 0; c < 3; ++c) foot[c] = static_cast<float>(u[c] + sfrac * (u[c + 3] - u[c]));
    // Fine test: the node may lie off the segment's line by at most a seventh of the segment
    // length.
    ok = ok && dist(q, foot) <= seg / 7.0;
    // With 5 points, segment 2 and halfway along it, this is 2.5 / 4 = 0.625.
    const double t = (i0 + sfrac) / (p - 1);
    if (!ok || t < 0.001 || t > 0.999) {
      msgid(63698);
      return 0;
    }
    positions[k] = static_cast<float>(t);
  }
  sortpositions(positions, count);
  return count;
}

// Positions and counts are given from a towards b. Returns the index of the last record written,
// or -1 on failure.
int32_t addrefpoints(const RefPointEdge& edge) {
  const int32_t a = edge.a, b = edge.b, typed = edge.typed, curved = edge.curved, c = edge.count;
  const int32_t *picked = edge.picked, *counts = edge.counts;
  const float* positions = edge.positions;
  StructureContainer& s = macrostruct;
  if (c < 1 || c > 4) {
    msgidf(63665, 4);
    return -1;
  }
  std::vector<std::pair<int32_t, int32_t>> found;
  if (elementsofedge(a, b, found) == 0) return -1;
  float given[4] = {};
  for (int32_t k = 0; k < c; ++k) given[k] = positions[k];
  if (typed) {
    sortpositions(given, c);
    for (int32_t k = 0; k < c; ++k)
      if (given[k] < 0.001f || given[k] > 0.999f) {
        msgid(63698);
        return -1;
      }
  }
  const int32_t n = static_cast<int32_t>(found.size());
  if (refpoints.count + n >= refpoints.capacity) growrefpoints(n + 10);
  int32_t last = -1;
  for (const auto& [e, k] : found) {
    const int32_t* row = s.row(e);
    int32_t idx = -1;
    for (int32_t q = 0; q < refpoints.count; ++q) {
      const RefPointRecord& r = refpoints.records[static_cast<size_t>(q)];
      // An existing record of the same element ID and edge is replaced, so adding again does not
      // duplicate it.
      if (r.elemid == row[0] && r.edge == k) idx = q;
    }
    RefPointRecord r;
    r.elemid = row[0];
    r.elemindex = e;
    r.edge = k;
    r.count = c;
    float t[4] = {};
    std::copy(given, given + 4, t);
    bool recomputed = false;
    // Picked nodes on a curved edge are measured afresh for each side. Those values already run in
    // the side's own direction, so they must not be mirrored below.
    if (!typed && (row[1] % 10 != 0 || curved)) {
      if (curvedrefpointpositions(e, k, picked, c, t) == 0) return -1;
      recomputed = true;
    }
    for (int32_t q = 0; q < c; ++q)
      if (!(t[q] > 0.0f && t[q] < 1.0f)) {
        msgid(63698);
        return -1;
      }
    // The slot is taken only once the positions are known: a failure leaves no empty record.
    if (idx < 0) {
      if (refpoints.count >= refpoints.capacity) growrefpoints(10);
      idx = refpoints.count++;
    }
    // A side running from b to a gets both lists turned round: positions 0.2, 0.5 become 0.5, 0.8
    // and counts 1, 2, 3 become 3, 2, 1.
    const bool reversed = edgeends(row, k).first == b;
    for (int32_t q = 0; q <= c; ++q) r.segments[q] = counts[reversed ? c - q : q];
    for (int32_t q = 0; q < c; ++q) r.positions[q] = (reversed && !recomputed) ? 1.0f - t[c - 1 - q] : t[q];
    settotal(r);
    refpoints.records[static_cast<size_t>(idx)] = r;
    last = idx;
    if (r.total > r.count) forcerefpointcounts(idx);
  }
  return last;
}

void deleterefpoints(int32_t a, int32_t b) {
  std::vector<std::pair<int32_t, int32_t>> found;
  sides(a, b, found);
  for (const auto& [e, k] : found) {
    const int32_t id = macrostruct.row(e)[0];
    for (int32_t q = 0; q < refpoints.count; ++q) {
      const RefPointRecord& r = refpoints.records[static_cast<size_t>(q)];
      if (r.elemid != id || r.edge != k) continue;
      refpoints.records.erase(refpoints.records.begin() + q);
      // Refills the vector to its former size after the erase; records behind q have moved down by
      // one index.
      refpoints.records.emplace_back();
      --refpoints.count;
      break;
    }
  }
}

// A negative index handles all records, otherwise just the one given.
void forcerefpointcounts(int32_t index) {
  if (refpoints.count <= 0) return;
  relinkrefpoints();
  StructureContainer& s = macrostruct;
  if (s.subdivrecords.empty()) return;
  const int32_t from = index < 0 ? 0 : index, to = index < 0 ? refpoints.count - 1 : index;
  for (int32_t q = from; q <= to && q < refpoints.count; ++q) {
    const RefPointRecord& r = refpoints.records[static_cast<size_t>(q)];
    const int32_t* row = s.row(r.elemindex);
    if (!refpointtype(row[1]) || r.edge < 1 || r.edge > corners(row[1])) continue;
    int32_t* rec = s.subdivrecord(r.elemindex);
    int32_t counts[kPackedEdgeCounts] = {};
    // The other edges' counts are read back, so that only this edge changes when the full set is
    // stored.
    for (int32_t k = 0; k < corners(row[1]); ++k) counts[k] = rec[kRecN1 + k];
    if (counts[r.edge - 1] == r.total) continue;
    counts[r.edge - 1] = r.total;
    storeedgecounts(row, s.coords.data(), rec, counts, 0, 1000, 0);
  }
}

// m is 0-based, while records number edges from 1. Returns -1 when the store is empty, 0 when this
// edge has no record, lmax is not positive or the total is too large, and otherwise the new total.
int32_t refpointedgecount(int32_t e, int32_t m, float length, float lmax, int32_t odd) {
  if (refpoints.records.empty()) return -1;
  const int32_t q = findrecord(e, m + 1);
  if (q < 0 || lmax <= 0) return 0;
  RefPointRecord& r = refpoints.records[static_cast<size_t>(q)];
  const int32_t c = std::clamp(r.count, 0, 4);
  int32_t counts[5] = {};
  for (int32_t i = 0; i <= c; ++i) {
    const float lo = i == 0 ? 0.0f : r.positions[i - 1];
    const float hi = i == c ? 1.0f : r.positions[i];
    int32_t n = lengthcount((hi - lo) * length, lmax);
    // An even count is raised by one, 0 to 1 or 2 to 3, giving each segment an even number of
    // intervals.
    if (odd && n % 2 == 0) ++n;
    counts[i] = std::max(n, 0);
  }
  // Counts the edge cannot take leave the record as it is; the edge's own count is refused.
  int32_t total = c;
  for (int32_t i = 0; i <= c; ++i) total += counts[i];
  if (total > kMaxEdgeCount) return 0;
  // Curved elements pass the counts on to the other recorded sides of the edge and force them;
  // straight ones update just this record.
  if (macrostruct.row(e)[1] % 10 != 0) {
    copyrefpointcounts(q, counts);
  } else {
    std::copy(counts, counts + 5, r.segments);
    settotal(r);
  }
  return r.total;
}

// counts follow the direction of the record at index; sides running the other way receive them
// reversed, and sides without a record are skipped.
void copyrefpointcounts(int32_t index, const int32_t* counts) {
  if (index < 0 || index >= refpoints.count) return;
  const RefPointRecord src = refpoints.records[static_cast<size_t>(index)];
  const int32_t* row = macrostruct.row(src.elemindex);
  const auto [a, b] = edgeends(row, src.edge);
  std::vector<std::pair<int32_t, int32_t>> found;
  sides(a, b, found);
  for (const auto& [e, k] : found) {
    const int32_t q = findrecord(e, k);
    if (q < 0) continue;
    RefPointRecord& r = refpoints.records[static_cast<size_t>(q)];
    const bool reversed = edgeends(macrostruct.row(e), k).first != a;
    const int32_t c = std::clamp(r.count, 0, 4);
    for (int32_t i = 0; i <= c; ++i) r.segments[i] = counts[reversed ? c - i : i];
    settotal(r);
    forcerefpointcounts(q);
  }
}

// Lists the nodes between the edge's ends, with flag 1 for a reference point and 0 for a segment's
// inner node. Position 0.4 with segments 1 and 2 gives 0.2, 0.4 (flag 1), 0.6 and 0.8.
int32_t refpointnodes(int32_t e, int32_t edge, std::vector<float>& points,
                      std::vector<float>& positions, std::vector<int32_t>& flags) {
  points.clear();
  positions.clear();
  flags.clear();
  const int32_t q = findrecord(e, edge);
  if (q < 0) return 0;
  const RefPointRecord& r = refpoints.records[static_cast<size_t>(q)];
  const std::vector<float> line = edgepolyline(e, edge);
  const int32_t p = static_cast<int32_t>(line.size() / 3);
  const int32_t c = std::clamp(r.count, 0, 4);
  for (int32_t i = 0; i <= c; ++i) {
    const float t0 = i == 0 ? 0.0f : r.positions[i - 1];
    const float f = (i == c ? 1.0f : r.positions[i]) - t0;
    const int32_t n = std::max(r.segments[i], 0);
    for (int32_t j = 1; j <= n + 1; ++j) {
      const float t = t0 + static_cast<float>(j) * f / static_cast<float>(n + 1);
      if (i == c && j == n + 1) break;  // the edge's end node
      const float u = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(p - 1);
      // At t = 1, u equals p - 1; the limit keeps the last segment with weight 1 instead of
      // reading past the line.
      const int32_t seg = std::min(static_cast<int32_t>(u), p - 2);
      const float w = u - static_cast<float>(seg);
      for (int32_t k = 0; k < 3; ++k) {
        const float a = line[3 * static_cast<size_t>(seg) + static_cast<size_t>(k)];
        const float b = line[3 * static_cast<size_t>(seg + 1) + static_cast<size_t>(k)];
        points.push_back(a + w * (b - a));
      }
      positions.push_back(t);
      flags.push_back(j == n + 1 ? 1 : 0);
    }
  }
  return static_cast<int32_t>(positions.size());
}

void applyedgedivis(int32_t index) {
  // The reset comes first, so an index of 0 or an element without records leaves no values of an
  // earlier element behind.
  refpointblock = RefPointBlock();
  if (index <= 0) return;
  const int32_t n = std::min<int32_t>(refpoints.count, static_cast<int32_t>(refpoints.records.size()));
  for (int32_t k = 0; k < n; ++k) {
    const RefPointRecord& r = refpoints.records[static_cast<size_t>(k)];
    // A record of another element, or with an edge or count a file could have damaged,
    // gives nothing.
    if (r.elemindex != index || r.edge < 1 || r.edge > 4) continue;
    refpointblock.loaded = 1;
    EdgeRefPoints& e = refpointblock.edges[r.edge];
    e.count = std::clamp(r.count, 0, 4);
    for (int q = 0; q < 4; ++q) e.positions[q] = r.positions[q];
    for (int q = 0; q < 5; ++q) e.segments[q] = r.segments[q];
  }
}
