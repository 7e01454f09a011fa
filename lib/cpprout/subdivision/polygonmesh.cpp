// Free meshing of one polygon macro element: local nodes, edges, slits, boundary points,
// the front (every boundary point, or every second one in coarse meshing) and the mesh
// loop over the fronts the mesher splits off.
#include "cpprout/subdivision/polygonmesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/freemesh/dnetz.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/polygonedgepoints.h"

namespace {

float* at(std::vector<float>& c, int32_t n) { return c.data() + 3 * static_cast<size_t>(n); }

float xydistance(const std::vector<float>& c, int32_t a, int32_t b) {
  const float dx = c[3 * size_t(b)] - c[3 * size_t(a)];
  const float dy = c[3 * size_t(b) + 1] - c[3 * size_t(a) + 1];
  return std::sqrt(dx * dx + dy * dy);
}

// Sine of the angle at p between the directions to q and r (0 for a degenerate pair).
float pointsine(const std::vector<float>& c, int32_t p, int32_t q, int32_t r) {
  const float ax = c[3 * size_t(q)] - c[3 * size_t(p)], ay = c[3 * size_t(q) + 1] - c[3 * size_t(p) + 1];
  const float bx = c[3 * size_t(r)] - c[3 * size_t(p)], by = c[3 * size_t(r) + 1] - c[3 * size_t(p) + 1];
  const float l = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
  if (!(l > 0)) return 0.0f;
  return (ax * by - ay * bx) / l;
}

void emptyresult(const std::vector<float>& nodes, int32_t nodecount) {
  createstruct(10, 8, nodecount + 10, 3);
  StructureContainer& s = scratchstruct;
  for (int32_t i = 1; i <= nodecount; ++i) {
    std::copy(nodes.begin() + 3 * i, nodes.begin() + 3 * i + 3, s.coords.edit().begin() + 3 * i);
    s.nodeids[i] = i;
  }
  s.nodecount = nodecount;
}

// Places the boundary points of the local row (its nodes numbering localnodes) from local
// node firstfree on (the vector grows to capacity nodes): firstpoint and count of every
// edge of the table. Result: one more than the points placed, 0 on failure.
int32_t boundarypoints(const int32_t* localrow, int32_t rowlength, std::vector<float>& localnodes,
                       const int32_t* record, int32_t firstfree, int32_t capacity,
                       std::vector<PolygonMeshEdge>& edges, int32_t geometry) {
  if (capacity < firstfree) return 0;
  if (localnodes.size() < 3 * (static_cast<size_t>(capacity) + 1))
    localnodes.resize(3 * (static_cast<size_t>(capacity) + 1), 0.0f);
  int32_t rec[kSubdivRecordWords] = {};
  std::copy(record, record + kSubdivRecordWords, rec);
  std::vector<int32_t> pairs(2 * kPolygonMaxEdges, 0);
  PolygonEdgePoints polygon{.row = localrow, .rowlength = rowlength,
                            .coords = localnodes.data(), .record = rec, .mode = geometry ? 2 : 0,
                            .lmax = 1.0f, .points = at(localnodes, firstfree),
                            .capacity = capacity - firstfree + 1, .edges = pairs.data()};
  const int32_t r = polygonedgepoints(polygon);
  if (r == 0 || polygon.edgecount != static_cast<int32_t>(edges.size())) return 0;
  for (int32_t i = 0; i < polygon.edgecount; ++i) {
    edges[i].firstpoint = firstfree + pairs[2 * i];
    edges[i].count = pairs[2 * i + 1];
  }
  return r;
}

// The point counts of the polygon's edges (counts[1..]) and their total: from the geometry
// or from the element's record.
int32_t edgepointcounts(const float* coords, const int32_t* row, int32_t rowlength, int32_t* rec, bool geometry,
                        std::vector<int32_t>& counts) {
  int32_t total = 0;
  if (geometry) {
    std::vector<int32_t> pairs(2 * kPolygonMaxEdges, 0);
    PolygonEdgePoints polygon{.row = row, .rowlength = rowlength, .coords = coords, .record = rec,
                              .mode = 2, .lmax = 1.0f, .edges = pairs.data()};
    total = polygonedgepoints(polygon);
    for (int32_t k = 0; k < polygon.edgecount; ++k) counts[k + 1] = pairs[2 * k + 1];
  } else if (row[1] == 400) {
    total = unpackedgecounts(rec, counts.data());
  } else {
    for (int32_t k = 1; k <= 10; ++k) {
      counts[k] = rec[k];
      total += rec[k];
    }
  }
  return total;
}

// The polygon's corners as local nodes 1..count: every row entry up to the closing one
// its own node, the local row lrow pointing at them; closing is the closing entry's place
// (-1: the row does not close), shortside the smaller side of the corners' box.
struct LocalCorners {
  int32_t count = 1;
  int32_t closing = -1;
  float shortside = 0;
};

LocalCorners localcorners(const float* coords, const int32_t* row, int32_t rowlength, std::vector<float>& nodes,
                          std::vector<int32_t>& lrow) {
  LocalCorners lc;
  std::copy(row, row + 4, lrow.begin());
  const int32_t first = row[4];
  int32_t& k = lc.count;
  std::copy(coords + 3 * size_t(first), coords + 3 * size_t(first) + 3, at(nodes, 1));
  lrow[4] = 1;
  float xmin = nodes[3], xmax = nodes[3], ymin = nodes[4], ymax = nodes[4];
  for (int32_t w = 5; w < rowlength; ++w) {
    const int32_t v = row[w];
    if (v == 0 || std::abs(v) == first) {
      lrow[w] = 1;
      lc.closing = w;
      break;
    }
    ++k;
    const float* p = coords + 3 * static_cast<size_t>(std::abs(v));
    std::copy(p, p + 3, at(nodes, k));
    lrow[w] = v < 0 ? -k : k;
    xmin = std::min(xmin, p[0]);
    xmax = std::max(xmax, p[0]);
    ymin = std::min(ymin, p[1]);
    ymax = std::max(ymax, p[1]);
  }
  lc.shortside = std::min(xmax - xmin, ymax - ymin);
  return lc;
}

// Slits: an edge running back along an earlier one, from node n + 1 to node n. Each such
// edge is marked with its partner and its corners are moved off the partner by d to the
// left, so that the two banks are apart; the pairs (edge, partner) counted from 0.
std::vector<std::pair<int32_t, int32_t>> openslits(std::vector<PolygonMeshEdge>& edges, std::vector<float>& nodes,
                                                   float d) {
  const int32_t edgecount = static_cast<int32_t>(edges.size());
  std::vector<std::pair<int32_t, int32_t>> slits;
  for (int32_t e = 0; e < edgecount; ++e) {
    for (int32_t q = 0; q < e; ++q) {
      if (edges[e].end == edges[q].start && edges[e].start == edges[q].end &&
          edges[e].start == edges[e].end + 1) {
        edges[e].partner = q + 1;
        break;
      }
    }
  }
  for (int32_t e = 0; e < edgecount; ++e) {
    if (edges[e].partner == 0) continue;
    const float* a = at(nodes, edges[e].localstart);
    const float* b = at(nodes, edges[e].localend);
    const float dx = b[0] - a[0], dy = b[1] - a[1];
    const float l = std::sqrt(dx * dx + dy * dy);
    // A corner the partner edge shares (the tip of a slit that turns straight back) stays:
    // moving it would shift the partner's side as well, and the closing does not move it back.
    const PolygonMeshEdge& q = edges[edges[e].partner - 1];
    if (l > 0) {
      for (int32_t p : {edges[e].localstart, edges[e].localend}) {
        if (p == q.localstart || p == q.localend) continue;
        at(nodes, p)[0] -= d * dy / l;
        at(nodes, p)[1] += d * dx / l;
      }
    }
    slits.emplace_back(e, edges[e].partner - 1);
  }
  return slits;
}

// Coarse meshing takes every second boundary point: every edge has an odd count, and no
// curved edge of a single point turns sharply (loop: the boundary loop, edge starts
// negated but the first; k: the last corner node).
bool coarsemeshable(const std::vector<PolygonMeshEdge>& edges, const std::vector<int32_t>& loop,
                    const std::vector<float>& nodes, int32_t k) {
  for (const PolygonMeshEdge& e : edges)
    if (e.count % 2 == 0) return false;
  int32_t e = 0;
  for (size_t q = 1; q < loop.size(); ++q) {
    if (loop[q] >= 0) continue;
    ++e;  // loop[q] starts edge e; edge e - 1 ends here
    if (edges[e - 1].count == 1 && q >= 2 &&
        std::fabs(pointsine(nodes, k + std::abs(loop[q - 1]), k + std::abs(loop[q]), k + std::abs(loop[q - 2]))) >
            0.8f)
      return false;
  }
  return true;
}

// The front's nodes: every boundary point, or in coarse meshing the edge ends and every
// second point, the points left out marking the front node before them by how sharply
// the boundary turns there (marks: 2 sharp, 1 slight; marked: any was marked).
struct FrontList {
  std::vector<int32_t> nodes;
  std::vector<int32_t> marks;
  bool marked = false;
};

FrontList frontlist(const std::vector<int32_t>& loop, const std::vector<float>& nodes, int32_t k, bool coarse,
                    size_t markroom) {
  FrontList fl;
  fl.marks.assign(markroom, 0);
  if (!coarse) {
    for (int32_t v : loop) fl.nodes.push_back(k + std::abs(v));
    return fl;
  }
  const size_t loopsize = loop.size();
  fl.nodes.push_back(k + std::abs(loop[0]));
  int32_t counter = 0;
  for (size_t i = 1; i < loopsize; ++i) {
    const int32_t v = loop[i];
    if (v < 0 || i == loopsize - 1) {
      fl.nodes.push_back(k + std::abs(v));
      counter = 0;
      continue;
    }
    if (++counter % 2 == 0) {
      fl.nodes.push_back(k + v);
      continue;
    }
    const float s = std::fabs(pointsine(nodes, k + v, k + std::abs(loop[i - 1]), k + std::abs(loop[i + 1])));
    int32_t& m = fl.marks[fl.nodes.size() - 1];
    if (s > 0.1f) m = 2;
    else if (s > 0.05f) m = std::max(m, 1);
    if (m > 0) fl.marked = true;
  }
  return fl;
}

// The fronts meshed one after another from ring on, the fronts the mesher splits off
// queued; the room of nodes and triangles (first room) grows by 600 while it stays within
// twice the first room or 3000. False when it ran out beyond that (the fronts left are
// deleted).
bool meshfronts(FrontNode* ring, float size, std::vector<float>& nodes, int32_t& nodecount,
                std::vector<int32_t>& tris, int32_t& tricount, int32_t room) {
  const int32_t firstroom = room;
  std::vector<FrontNode*> heads{ring};
  for (;;) {
    size_t hi = 0;
    while (hi < heads.size() && heads[hi] == nullptr) ++hi;
    if (hi == heads.size()) return true;
    FrontMeshStep step{.arrays = {.coords = &nodes, .nodecount = nodecount, .nodecap = room,
                                  .tris = &tris, .tricount = tricount, .tricap = room},
                       .front = heads[hi], .size = size};
    const int32_t res = freemesh2d(step);
    nodecount = step.arrays.nodecount;
    tricount = step.arrays.tricount;
    FrontNode *one = step.first, *two = step.second;
    if (res == kMeshCapacity) {
      heads[hi] = step.frontout;
      if (room > 3000 && room > 2 * firstroom) {
        for (FrontNode* f : heads)
          if (f) deletefront(f);
        return false;
      }
      room += 600;
    } else if (res == kMeshSplit) {
      heads[hi] = one;
      if (two) {
        auto empty = std::find(heads.begin(), heads.end(), nullptr);
        if (empty != heads.end()) *empty = two;
        else heads.push_back(two);
      }
    } else {
      heads[hi] = nullptr;
    }
  }
}

}  // namespace

PolygonFaultInfo meshpolygon(const float* coords, const int32_t* row, int32_t rowlength, const int32_t* record,
                             int32_t countmode) {
  const PolygonFaultInfo nocounts{PolygonFault::nocounts}, nomesh{PolygonFault::nomesh};
  freestruct(3);
  const int32_t type = row[1];
  if (countmode != kCountsFromGeometry && type != 105 && type != 400) return nomesh;
  if (rowlength < 6 || row[4] <= 0) return nocounts;
  const bool geometry = countmode == kCountsFromGeometry;

  // Total of the boundary points and the counts of the edges.
  int32_t rec[kSubdivRecordWords] = {};
  std::copy(record, record + kSubdivRecordWords, rec);
  std::vector<int32_t> counts(kPolygonMaxEdges + 1, 0);
  const int32_t total = edgepointcounts(coords, row, rowlength, rec, geometry, counts);
  if (total <= 0) return nocounts;

  const int32_t T = total + 40;
  const int32_t M = (T / 3) * (T / 3) + 200;

  // Local nodes: every row entry up to the closing one its own node.
  std::vector<float> nodes(3 * (static_cast<size_t>(M) + 1), 0.0f);
  std::vector<int32_t> lrow(static_cast<size_t>(rowlength), 0);
  const LocalCorners corners = localcorners(coords, row, rowlength, nodes, lrow);
  const int32_t k = corners.count, closing = corners.closing, first = row[4];
  if (closing < 0) return nocounts;

  // Edges.
  std::vector<PolygonMeshEdge> edges;
  int32_t prevnode = first, prevlocal = 1;
  float h = 0.0f;
  for (int32_t w = 5; w <= closing; ++w) {
    const int32_t v = row[w] == 0 ? first : row[w];
    if (v < 0) continue;
    PolygonMeshEdge e;
    e.start = prevnode;
    e.end = v;
    e.localstart = prevlocal;
    e.localend = std::abs(lrow[w]);
    const int32_t n = static_cast<int32_t>(edges.size()) + 1;
    // A type-105 record holds the counts of ten edges: a polygon with more is refused.
    if (n > (type == 105 && !geometry ? kPolygon105MaxEdges : kPolygonMaxEdges)) return {PolygonFault::edges};
    const int32_t c = std::max(counts[n], 0);
    const float segment = xydistance(nodes, e.localstart, e.localend) / static_cast<float>(c + 1);
    h = edges.empty() ? segment : std::min(h, segment);
    edges.push_back(e);
    prevnode = v;
    prevlocal = e.localend;
  }
  const int32_t edgecount = static_cast<int32_t>(edges.size());
  if (edgecount < 2) return nocounts;
  const std::vector<std::pair<int32_t, int32_t>> slits =
      openslits(edges, nodes, std::min(h / 10.0f, corners.shortside / 100.0f));

  // Boundary points after the local nodes.
  const int32_t P = boundarypoints(lrow.data(), rowlength, nodes, rec, k + 1, M, edges, geometry);
  if (P <= 0) return nocounts;

  // Boundary loop (boundary point numbers from 1, edge starts negated but the first).
  std::vector<int32_t> loop;
  loop.reserve(static_cast<size_t>(P));
  for (int32_t e = 0; e < edgecount; ++e) {
    const int32_t b = edges[e].firstpoint - k;
    loop.push_back(e == 0 ? b : -b);
    for (int32_t i = 1; i <= edges[e].count; ++i) loop.push_back(b + i);
  }
  loop.push_back(loop[0]);

  const bool coarse = !geometry && coarsemeshable(edges, loop, nodes, k);
  FrontList front = frontlist(loop, nodes, k, coarse, static_cast<size_t>(T + 20) + loop.size());
  const int32_t frontcount = static_cast<int32_t>(front.nodes.size());
  const int32_t pointcount = k + P;
  int32_t nodecount = pointcount;

  FrontNode* ring = buildfront(nodes, front.nodes.data(), frontcount);
  if (!ring) return nomesh;

  if (!geometry) {
    float shortest = ring->length, longest = ring->length;
    for (FrontNode* r = ring->next; r != ring; r = r->next) {
      shortest = std::min(shortest, r->length);
      longest = std::max(longest, r->length);
    }
    if (longest > 3.0f * shortest) {
      deletefront(ring);
      return {PolygonFault::ratio, shortest > 0 ? longest / shortest : 0.0f};
    }
  }

  // Twins across the slits.
  auto link = [&](int32_t a, int32_t b) {
    FrontNode* x = findfrontnode(ring, a);
    FrontNode* y = findfrontnode(ring, b);
    if (x && y && x != y) linktwins(x, y);
  };
  for (const auto& [e, q] : slits) {
    const int32_t nexte = (e + 1) % edgecount, nextq = (q + 1) % edgecount;
    link(edges[q].firstpoint, edges[nexte].firstpoint);
    link(edges[nextq].firstpoint, edges[e].firstpoint);
    for (int32_t m = 1; m <= edges[q].count; ++m)
      link(edges[nextq].firstpoint - m, edges[e].firstpoint + m);
  }

  // Target size: the mean front segment.
  double sum = 0;
  int32_t segments = 0;
  FrontNode* r = ring;
  do {
    sum += r->length;
    ++segments;
    r = r->next;
  } while (r != ring);
  const float size = static_cast<float>(sum / segments);

  std::vector<int32_t> tris(3 * static_cast<size_t>(M), 0);
  int32_t tricount = 0;
  if (!meshfronts(ring, size, nodes, nodecount, tris, tricount, M)) {
    emptyresult(nodes, nodecount);
    return {PolygonFault::room};
  }
  // The slits are still open here: their banks are boundaries the mending keeps.
  improveseams(nodes, nodecount, tris, tricount, pointcount);
  if (nodes[5] != 0.0f) {
    const float z = nodes[5];
    for (int32_t i = 1; i <= nodecount; ++i) nodes[3 * size_t(i) + 2] = z;
  }
  if (static_cast<int32_t>(nodes.size() / 3) - 1 - nodecount > 100)
    nodes.resize(3 * (static_cast<size_t>(nodecount) + 11));
  if (static_cast<int32_t>(tris.size() / 3) - tricount > 100)
    tris.resize(3 * (static_cast<size_t>(tricount) + 10));
  finishpolygonmesh({.nodes = &nodes, .nodecount = nodecount, .tris = &tris,
                     .tricount = tricount, .front = &front.nodes, .marks = &front.marks,
                     .frontcount = frontcount, .coarse = coarse, .marksflag = front.marked,
                     .slitflag = !slits.empty(), .edges = &edges});
  return {};
}

int32_t freemeshpolygon(LocalPolygonMesh& polygon, std::vector<int32_t>& rows,
                        std::vector<float>& destcoords) {
  const float* coords = polygon.points;
  const int32_t *row = polygon.row, *record = polygon.record;
  const int32_t rowlength = polygon.rowlength, rowwidth = polygon.rowwidth;
  const int32_t elemcap = polygon.elemroom, nodecap = polygon.noderoom;
  int32_t& nodecount = polygon.nodecount;
  nodecount = 0;
  polygon.fault = {};
  if (row[1] != 105 && row[1] != 400) {
    polygon.fault.fault = PolygonFault::nomesh;
    return 0;
  }
  polygon.fault = meshpolygon(coords, row, rowlength, record, kCountsFromRecord);
  StructureContainer& s = scratchstruct;
  int32_t result = 0;
  if (polygon.fault.fault == PolygonFault::none && !(s.hasrows() && s.elemcount > 0))
    polygon.fault.fault = PolygonFault::nomesh;
  else if (polygon.fault.fault == PolygonFault::none && (s.elemcount > elemcap || s.nodecount > nodecap))
    polygon.fault.fault = PolygonFault::capacity;
  if (s.hasrows() && s.elemcount > 0 && s.elemcount <= elemcap && s.nodecount <= nodecap) {
    if (rows.size() < static_cast<size_t>(s.elemcount + 1) * rowwidth)
      rows.resize(static_cast<size_t>(s.elemcount + 1) * rowwidth, 0);
    if (destcoords.size() < 3 * static_cast<size_t>(s.nodecount + 1))
      destcoords.resize(3 * static_cast<size_t>(s.nodecount + 1), 0.0f);
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      int32_t* d = rows.data() + static_cast<size_t>(e) * rowwidth;
      std::fill(d, d + rowwidth, 0);
      std::copy(s.row(e), s.row(e) + std::min(8, rowwidth), d);
    }
    std::copy(s.coords.begin() + 3, s.coords.begin() + 3 * (s.nodecount + 1), destcoords.begin() + 3);
    nodecount = s.nodecount;
    result = s.elemcount;
  }
  freestruct(3);
  return result;
}
