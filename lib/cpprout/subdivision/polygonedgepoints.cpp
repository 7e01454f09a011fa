#include "cpprout/subdivision/polygonedgepoints.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/framework/messages.h"
#include "cpprout/model/edgepoints.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/model/edgelength.h"
#include "cpprout/subdivision/lengthcounts.h"
#include "cpprout/subdivision/edgecounts.h"

int32_t polygonedgelist(const int32_t* row, int32_t rowlength, std::vector<PolygonEdge>& edges) {
  edges.clear();
  if (rowlength < 6) return 0;
  const int32_t first = row[4];
  if (first <= 0) return 0;
  const bool many = row[1] == 400;
  PolygonEdge edge;
  edge.start = first;
  for (int32_t w = 5; w < rowlength; ++w) {
    const int32_t v = row[w] == 0 ? first : row[w];
    if (v < 0) {
      if (many) edge.inner.assign(1, -v);
      else edge.inner.push_back(-v);
      if (static_cast<int32_t>(edge.inner.size()) + 2 > kPolygonEdgeMaxNodes) return -1;
      continue;
    }
    edge.end = v;
    edges.push_back(edge);
    if (static_cast<int32_t>(edges.size()) > kPolygonMaxEdges) return -1;
    if (v == first) return static_cast<int32_t>(edges.size());
    edge = PolygonEdge{};
    edge.start = v;
  }
  edges.clear();
  return 0;
}

namespace {

const float* at(const float* c, int32_t n) { return c + 3 * static_cast<size_t>(n); }

float straightlength(const float* coords, int32_t a, int32_t b) {
  const float* p = at(coords, a);
  const float* q = at(coords, b);
  return std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                   (q[2] - p[2]) * (q[2] - p[2]));
}

}  // namespace

int32_t polygonedgepoints(PolygonEdgePoints& polygon) {
  const int32_t* row = polygon.row;
  const float* coords = polygon.coords;
  int32_t* record = polygon.record;
  int32_t* edges = polygon.edges;
  float* points = polygon.points;
  const int32_t rowlength = polygon.rowlength, mode = polygon.mode, odd = polygon.odd;
  const int32_t capacity = polygon.capacity;
  const float lmax = polygon.lmax;
  int32_t& edgecount = polygon.edgecount;
  edgecount = 0;
  std::vector<PolygonEdge> list;
  const int32_t n = polygonedgelist(row, rowlength, list);
  if (n <= 0) return 0;
  // A type-105 record holds the counts of ten edges.
  if (row[1] != 400 && mode != 2 && n > kPolygon105MaxEdges) return 0;
  std::vector<int32_t> counts(static_cast<size_t>(n), 0);
  if (mode == 2) {
    float shortest = 0, longest = 0;
    for (int32_t k = 0; k < n; ++k) {
      const float l = straightlength(coords, list[k].start, list[k].end);
      shortest = k == 0 ? l : std::min(shortest, l);
      longest = std::max(longest, l);
    }
    const float s = std::max(shortest, longest / 10.0f);
    for (int32_t k = 0; k < n; ++k) {
      const float l = straightlength(coords, list[k].start, list[k].end);
      if (!list[k].inner.empty()) counts[k] = 3;
      else if (l > 3 * s) counts[k] = static_cast<int32_t>(l / (3 * s));
    }
  } else if (mode == 3) {
    if (lmax < 1e-10f) return 0;
    for (int32_t k = 0; k < n; ++k) {
      std::vector<int32_t> nodes{list[k].start};
      nodes.insert(nodes.end(), list[k].inner.begin(), list[k].inner.end());
      nodes.push_back(list[k].end);
      if (nodes.size() == 3) std::swap(nodes[1], nodes[2]);  // arc form {start, end, middle}
      float length = 0;
      edgelength(coords, nodes.data(), static_cast<int32_t>(nodes.size()), length);
      int32_t c = std::max(lengthcount(length, lmax), 0);
      if (!list[k].inner.empty()) c = std::max(c, 1);
      if (odd && c % 2 == 0) ++c;
      counts[k] = c;
    }
  } else {
    if (row[1] == 400) {
      int32_t c[kPackedEdgeCounts + 1] = {};
      unpackedgecounts(record, c);
      for (int32_t k = 0; k < n; ++k) counts[k] = c[k + 1];
    } else {
      for (int32_t k = 0; k < n; ++k) counts[k] = record[1 + k];
    }
  }
  int32_t total = 1;
  for (int32_t k = 0; k < n; ++k) {
    if (counts[k] > kMaxEdgeCount || (mode == 3 && row[1] == 400 && counts[k] > kPackedCountLimit)) {
      refusetoomanynodes(row[1] == 400 && mode == 3 ? kPackedCountLimit : kMaxEdgeCount);
      if (mode == 3) std::fill(record, record + 12, 0);
      return 0;
    }
    counts[k] = std::max(counts[k], 0);
    total += counts[k] + 1;
  }
  edgecount = n;
  if (mode == 3) {
    if (row[1] == 400) {
      int32_t c[kPackedEdgeCounts + 1] = {};
      for (int32_t k = 0; k < n; ++k) c[k + 1] = counts[k];
      packedgecounts(record, c);
    } else {
      for (int32_t k = 0; k < n; ++k) record[1 + k] = counts[k];
    }
    return total;
  }
  if (!points) {
    if (edges)
      for (int32_t k = 0; k < n; ++k) edges[2 * k + 1] = counts[k];
    return total;
  }
  if (capacity < total + 2) {
    edgecount = 0;
    return 0;
  }
  int32_t pos = 0;
  std::vector<float> out;
  for (int32_t k = 0; k < n; ++k) {
    const PolygonEdge& e = list[k];
    if (edges) {
      edges[2 * k] = pos;
      edges[2 * k + 1] = counts[k];
    }
    std::copy(at(coords, e.start), at(coords, e.start) + 3, points + 3 * static_cast<size_t>(pos));
    ++pos;
    if (counts[k] <= 0) continue;
    // A line row through the edge's nodes: straight, one middle node, or a chain.
    int32_t line[24] = {};
    line[1] = e.inner.empty() ? 20 : e.inner.size() == 1 ? 22 : 25;
    line[4] = e.start;
    line[5] = e.end;
    for (size_t i = 0; i < e.inner.size(); ++i) line[6 + i] = e.inner[i];
    out.assign(3 * static_cast<size_t>(counts[k] + 3), 0.0f);
    EdgePointList edge{.points = coords, .nodes = line, .nodecount = 24, .countgiven = 1,
                       .count = counts[k], .out = out.data()};
    distributeedgepoints(edge);
    for (int32_t i = 0; i < counts[k]; ++i, ++pos)
      std::copy(out.begin() + 3 * (i + 2), out.begin() + 3 * (i + 3),
                points + 3 * static_cast<size_t>(pos));
  }
  return total;
}
