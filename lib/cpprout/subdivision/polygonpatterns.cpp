// Five- and six-corner polygons split into two or three quadrilateral macro elements
// (type 45, counts edge by edge) that are meshed by the quadrilateral face patterns on
// their curved-edge geometry and merged along the new inner edges.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/model/edgepoints.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/facepattern.h"
#include "cpprout/subdivision/freeform.h"
#include "cpprout/subdivision/preview.h"

namespace {

// Polygon corners and points on one edge become the corners of two or three of these
// quadrilaterals, which meshquads then meshes in turn and joins where they touch. Corners and
// inner nodes are indices into PatternGeometry, and edge k runs from corner k to corner (k + 1) %
// 4. inner gives an edge's shape while count gives the number of mesh points on it, so the two may
// differ. A cut edge has no inner nodes, and both its quadrilaterals must carry the same count, or
// their nodes do not coincide.
struct SubQuad {
  int32_t corner[4] = {};
  std::vector<int32_t> inner[4];  // inner nodes of edge k in the edge's direction
  int32_t count[4] = {};
};

// A growing copy of the polygon's points. Entry 0 is an unused triple, so add returns the new
// point's 1-based number. Growing may move the storage, which makes pointers from at() stale after
// an add.
struct PatternGeometry {
  std::vector<float> points;  // local points, 1-based
  int32_t add(const float* p) {
    points.insert(points.end(), p, p + 3);
    return static_cast<int32_t>(points.size() / 3) - 1;
  }
  const float* at(int32_t k) const { return points.data() + 3 * static_cast<size_t>(k); }
};

// Straight distance in x and y only: z and the curvature of an edge do not enter.
float planedistance(const PatternGeometry& g, int32_t a, int32_t b) {
  return std::hypot(g.at(b)[0] - g.at(a)[0], g.at(b)[1] - g.at(a)[1]);
}

// count points evenly along the polygon edge (start, inner nodes, end): out[1..count].
std::vector<float> edgeinnerpoints(const PatternGeometry& g, const std::vector<int32_t>& edge,
                                   int32_t count) {
  int32_t line[24] = {};
  // An edge holds its start, its end and then the inner nodes, so it needs at least two entries or
  // this subtraction wraps.
  const size_t inner = edge.size() - 2;
  line[1] = inner == 0 ? 20 : inner == 1 ? 22 : 25;
  line[4] = edge[0];
  line[5] = edge[1];
  // The row has 24 words, and words 6 to 23 leave space for 18 inner nodes; later ones are not
  // passed on.
  for (size_t i = 0; i < inner && i < 18; ++i) line[6 + i] = edge[2 + i];
  std::vector<float> out(3 * (static_cast<size_t>(count) + 3), 0.0f);
  EdgePointList even{.points = g.points.data(), .nodes = line, .nodecount = 24,
                     .countgiven = 1, .count = count, .out = out.data()};
  distributeedgepoints(even);
  std::vector<float> pts(3 * (static_cast<size_t>(count) + 1), 0.0f);
  // The intermediate points are taken from triple 2 of out onwards and moved to 1..count, the
  // numbering that the callers use to cut the edge into parts.
  std::copy(out.begin() + 6, out.begin() + 6 + 3 * count, pts.begin() + 3);
  return pts;
}

// Geometry nodes of one part of m points (pts[from..from + m - 1]): all when m is at most
// keep, else the points at s, 2s, ... (keep of them).
std::vector<int32_t> partnodes(PatternGeometry& g, const std::vector<float>& pts, int32_t from,
                               int32_t m, int32_t keep) {
  std::vector<int32_t> nodes;
  if (m <= keep) {
    for (int32_t j = 0; j < m; ++j) nodes.push_back(g.add(pts.data() + 3 * static_cast<size_t>(from + j)));
    return nodes;
  }
  // Integer division keeps the last pick inside the part. With m = 11 and keep = 3, s is 8 / 4 + 1
  // = 3, so the 3rd, 6th and 9th points are taken.
  const int32_t s = (m - 3) / (keep + 1) + 1;
  for (int32_t j = 1; j <= keep; ++j)
    nodes.push_back(g.add(pts.data() + 3 * static_cast<size_t>(from + j * s - 1)));
  return nodes;
}

// Drops the start and end, which a SubQuad already holds as corners.
std::vector<int32_t> innerof(const std::vector<int32_t>& edge) {
  return std::vector<int32_t>(edge.begin() + 2, edge.end());
}

// Count of a new inner edge from the mean segment length, made even-sum over its quadrilateral.
int32_t newedgecount(float length, float h, int32_t othersum) {
  // Segments of about length h, less one, give the inner points: length 10 and h 3 give int(3.78)
  // - 1 = 2.
  int32_t r = h > 0 ? static_cast<int32_t>(length / h + 0.45f) - 1 : 0;
  r = std::max(r, 0);
  // The boundary has the four counts plus 4 segments, and a mesh of quadrilaterals alone needs
  // that number to be even. Small counts go up so that they cannot turn negative, larger ones go
  // down: 2 becomes 3, 5 becomes 4.
  if ((othersum + r) % 2 != 0) r = r < 3 ? r + 1 : r - 1;
  return r;
}

// Meshes the quadrilaterals and merges their coinciding nodes.
void meshquads(const PatternGeometry& g, const std::vector<SubQuad>& quads,
               std::vector<int32_t>& rows, int32_t rowwidth, std::vector<float>& coords,
               int32_t& nodes, int32_t& elems) {
  nodes = elems = 0;
  // Node 0 and row 0 are placeholders, since nodes and elements are numbered from 1.
  coords.assign(3, 0.0f);
  rows.assign(static_cast<size_t>(rowwidth), 0);
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (size_t k = 1; k < g.points.size() / 3; ++k)
    for (int32_t d = 0; d < 2; ++d) {
      lo[d] = std::min(lo[d], g.at(static_cast<int32_t>(k))[d]);
      hi[d] = std::max(hi[d], g.at(static_cast<int32_t>(k))[d]);
    }
  // The merge tolerance scales with the larger side of the bounding box, so it does not depend on
  // the model's units.
  const float tol = 1e-5f * std::max(hi[0] - lo[0], hi[1] - lo[1]);
  std::vector<int32_t> boundary;  // merged nodes on some quadrilateral's boundary
  for (const SubQuad& q : quads) {
    FacePattern fp;
    int32_t code = 42;
    // The counts go in as edges 0, 3, 1, 2, not in order round the quadrilateral.
    facepattern(40, q.count[0], q.count[3], q.count[1], q.count[2], fp, code);
    const int32_t np = fp.nodecount();
    std::vector<float> params(3 * (static_cast<size_t>(np) + 1), 0.0f);
    for (int32_t k = 1; k <= np; ++k) {
      params[3 * static_cast<size_t>(k)] = fp.u(k);
      params[3 * static_cast<size_t>(k) + 1] = fp.v(k);
    }
    // Word 0 is unused, then come the four corners and one group per edge. A group is a single 0
    // for an edge without inner nodes, otherwise its nodes with the last one negated to end it.
    // Inner nodes {7, 8, 9} thus become 7, 8, -9.
    std::vector<int32_t> slots{0, q.corner[0], q.corner[1], q.corner[2], q.corner[3]};
    for (int32_t k = 0; k < 4; ++k) {
      if (q.inner[k].empty()) {
        slots.push_back(0);
        continue;
      }
      for (size_t j = 0; j < q.inner[k].size(); ++j)
        slots.push_back(j + 1 == q.inner[k].size() ? -q.inner[k][j] : q.inner[k][j]);
    }
    // Replaces the pattern's u and v in params by plane coordinates. The edge test below therefore
    // has to read u and v from fp.
    curvedfacegrid(g.points.data(), params.data(), np, slots.data(),
                   static_cast<int32_t>(slots.size()) - 1, 45);
    // Maps the pattern's node numbers to the merged ones; entry 0 stays 0, the mark for no node.
    std::vector<int32_t> map(static_cast<size_t>(np) + 1, 0);
    for (int32_t k = 1; k <= np; ++k) {
      const float* p = params.data() + 3 * static_cast<size_t>(k);
      const bool onedge = fp.u(k) <= 1e-6f || fp.u(k) >= 1 - 1e-6f || fp.v(k) <= 1e-6f ||
                          fp.v(k) >= 1 - 1e-6f;
      int32_t found = 0;
      // Only nodes on a quadrilateral's boundary are compared and offered for merging, so interior
      // nodes always get a number of their own.
      if (onedge) {
        for (int32_t b : boundary) {
          const float* c = coords.data() + 3 * static_cast<size_t>(b);
          if (std::fabs(c[0] - p[0]) <= tol && std::fabs(c[1] - p[1]) <= tol) {
            found = b;
            break;
          }
        }
      }
      if (found == 0) {
        coords.insert(coords.end(), {p[0], p[1], 0.0f});
        found = ++nodes;
        if (onedge) boundary.push_back(found);
      }
      map[k] = found;
    }
    for (int32_t e = 1; e <= fp.elemcount(); ++e) {
      const auto& x = fp.elems[e];
      rows.resize(rows.size() + static_cast<size_t>(rowwidth), 0);
      // Taken after the resize, which may move the rows. Words up to 7 are written, so rowwidth
      // must be at least 8.
      int32_t* r = rows.data() + static_cast<size_t>(++elems) * rowwidth;
      r[1] = x[3] != 0 ? 40 : 30;
      for (int32_t c = 0; c < 4; ++c) r[4 + c] = x[c] != 0 ? map[x[c]] : 0;
    }
  }
}

}  // namespace

// Picks the starting edge from the record's pattern, cuts the polygon from the ends of that edge
// or its first corner to the edge opposite, and passes the parts to meshquads. A return of 0
// before that call leaves rows and coords untouched.
int32_t polygonpatternmesh(LocalPolygonMesh& polygon, std::vector<int32_t>& rows,
                           std::vector<float>& coords) {
  const int32_t kind = polygon.kind, pointcount = polygon.pointcount;
  const int32_t rowwidth = polygon.rowlength, outwidth = polygon.rowwidth;
  const float* localpoints = polygon.points;
  const int32_t *localrow = polygon.row, *record = polygon.record;
  // A reference, so meshquads stores the node count straight into polygon.nodecount; zeroing it
  // first covers the early returns.
  int32_t& nodes = polygon.nodecount;
  nodes = 0;
  const int32_t target = patterntarget(record[kRecPattern]);
  // The hundreds give the edge to start from, and a last digit of 2 asks for equal counts on
  // opposite sides.
  const int32_t H = target / 100, sub = target % 100;
  const bool equal = sub % 10 == 2;
  const int32_t n = kind == 5 ? 5 : 6;
  int32_t corners = 0;
  for (int32_t w = 4; w < rowwidth; ++w) {
    // A 0 stands for the first node again and so closes the polygon. Negative words are passed
    // over, as only positive ones count as corners.
    const int32_t v = localrow[w] == 0 ? localrow[4] : localrow[w];
    if (w > 4 && v == localrow[4]) break;
    if (v > 0) ++corners;
  }
  // A pattern that does not fit the corners yields nothing: the caller names it.
  if (corners != n || H < 1 || H > n) return 0;
  std::vector<std::vector<int32_t>> edges;
  if (polygonedges(localrow, rowwidth, edges) != n) return 0;
  PatternGeometry g;
  g.points.assign(localpoints, localpoints + 3 * (static_cast<size_t>(pointcount) + 1));
  // Edge H becomes edge 1: c[k] its corners, e[k] its counts, list[k] its nodes (k from 1).
  int32_t c[7] = {}, e[7] = {};
  std::vector<int32_t> list[7];
  for (int32_t k = 1; k <= n; ++k) {
    // Rotates the numbering: with H = 3 and n = 5, edges 1 to 5 are the record's edges 3, 4, 5, 1,
    // 2.
    const int32_t src = (H - 1 + k - 1) % n;
    list[k] = edges[static_cast<size_t>(src)];
    c[k] = list[k][0];
    e[k] = std::max(record[1 + src], 0);
  }
  std::vector<SubQuad> quads;
  if (n == 5) {
    // The cut from c[1] ends at a point S of edge 3, so that edge needs at least one intermediate
    // point.
    if (e[3] == 0) e[3] = 1;
    // Shares the other e[3] - 1 points in the ratio of edges 5 and 1, which lie opposite the two
    // parts. With e[1] = 4, e[5] = 2 and e[3] = 7, k1 is int(6 / 3 + 0.5) = 2 and k2 is 4, so S is
    // the 5th point. The test on e[5] avoids a division by zero.
    int32_t k1 = e[5] < 1 ? 0
                          : static_cast<int32_t>(static_cast<float>(e[3] - 1) /
                                                     (static_cast<float>(e[1]) / static_cast<float>(e[5]) + 1.0f) +
                                                 0.5f);
    int32_t k2 = e[3] - 1 - k1;
    if (equal) {
      // Overrides the record's counts of edges 3 and 4, so that opposite sides match in both
      // quadrilaterals.
      e[3] = e[1] + e[5] + 1;
      e[4] = e[2];
      k2 = e[1];
      k1 = e[5];
    }
    const std::vector<float> pts = edgeinnerpoints(g, list[3], e[3]);
    const int32_t S = g.add(pts.data() + 3 * static_cast<size_t>(k2 + 1));
    const std::vector<int32_t> part1 = partnodes(g, pts, 1, k2, 3);
    const std::vector<int32_t> part2 = partnodes(g, pts, k2 + 2, k1, 3);
    int32_t R;
    if (equal) {
      R = e[2];
    } else {
      const float h = 0.5f * (planedistance(g, c[2], c[3]) / static_cast<float>(e[2] + 1) +
                              planedistance(g, c[4], c[5]) / static_cast<float>(e[4] + 1));
      // Parity is settled for the first quadrilateral only. The second then has an even sum just
      // when the five edge counts add up to an odd number.
      R = newedgecount(planedistance(g, c[1], S), h, e[1] + e[2] + k2);
    }
    SubQuad a, b;
    a.corner[0] = c[1], a.corner[1] = c[2], a.corner[2] = c[3], a.corner[3] = S;
    a.inner[0] = innerof(list[1]);
    a.inner[1] = innerof(list[2]);
    a.inner[2] = part1;
    a.count[0] = e[1], a.count[1] = e[2], a.count[2] = k2, a.count[3] = R;
    b.corner[0] = c[1], b.corner[1] = S, b.corner[2] = c[4], b.corner[3] = c[5];
    b.inner[1] = part2;
    b.inner[2] = innerof(list[4]);
    b.inner[3] = innerof(list[5]);
    b.count[0] = R, b.count[1] = k1, b.count[2] = e[4], b.count[3] = e[5];
    quads = {a, b};
  } else {
    // Two cuts end on edge 4, at S1 and S2, so it needs two intermediate points.
    e[4] = std::max(e[4], 2);
    int32_t h, l, m;
    if (e[1] > 0) {
      // The remaining e[4] - 2 points are split into h, l and m, opposite edges 2, 1 and 6. With
      // e[1] = 3, e[2] = 2, e[6] = 4 and e[4] = 11, l is 3, m is 4 and h is 2, which makes S1 the
      // 3rd point and S2 the 7th.
      l = static_cast<int32_t>(static_cast<float>(e[4] - 2) /
                                   (static_cast<float>(e[2] + e[6]) / static_cast<float>(e[1]) + 1.0f) +
                               0.5f);
      m = static_cast<int32_t>(static_cast<float>(l) * static_cast<float>(e[6]) / static_cast<float>(e[1]) + 0.5f);
      h = e[4] - 2 - l - m;
    } else {
      l = 0;
      h = e[2] < 1 ? 0
                   : static_cast<int32_t>(static_cast<float>(e[4] - 2) /
                                              (static_cast<float>(e[6]) / static_cast<float>(e[2]) + 1.0f) +
                                          0.5f);
      m = e[4] - 2 - h;
    }
    if (equal) {
      e[4] = e[1] + e[2] + e[6] + 2;
      e[5] = e[3];
      h = e[2];
      l = e[1];
      m = e[6];
    }
    // Rounding must not leave a part with a negative count.
    h = std::max(h, 0);
    // For example e[1] = 1, e[2] = 0, e[6] = 1 and e[4] = 3 give l = 1, m = 1 and h = -1. Raising
    // h to 0 makes the sum 2 instead of 1, and the next step brings m down to 0.
    m = std::max(m, 0);
    if (h + l + m != e[4] - 2) m = std::max(e[4] - 2 - h - l, 0);
    if (h + l + m != e[4] - 2) h = std::max(e[4] - 2 - l - m, 0);
    if (h + l + m != e[4] - 2) return 0;
    const std::vector<float> pts = edgeinnerpoints(g, list[4], e[4]);
    const int32_t S1 = g.add(pts.data() + 3 * static_cast<size_t>(h + 1));
    const int32_t S2 = g.add(pts.data() + 3 * static_cast<size_t>(h + l + 2));
    const std::vector<int32_t> p1 = partnodes(g, pts, 1, h, 2);
    const std::vector<int32_t> p2 = partnodes(g, pts, h + 2, l, 2);
    const std::vector<int32_t> p3 = partnodes(g, pts, h + l + 3, m, 2);
    int32_t R1, R2;
    if (equal) {
      R1 = R2 = e[3];
    } else {
      // R1 and R2 even out the two outer quadrilaterals. The middle one takes both as they are, so
      // its sum is even just when the six edge counts add up to an even number.
      R1 = newedgecount(planedistance(g, c[2], S1),
                        planedistance(g, c[3], c[4]) / static_cast<float>(e[3] + 1), e[2] + e[3] + h);
      R2 = newedgecount(planedistance(g, c[1], S2),
                        planedistance(g, c[5], c[6]) / static_cast<float>(e[5] + 1), e[5] + e[6] + m);
    }
    SubQuad q1, q2, q3;
    q1.corner[0] = c[2], q1.corner[1] = c[3], q1.corner[2] = c[4], q1.corner[3] = S1;
    q1.inner[0] = innerof(list[2]);
    q1.inner[1] = innerof(list[3]);
    q1.inner[2] = p1;
    q1.count[0] = e[2], q1.count[1] = e[3], q1.count[2] = h, q1.count[3] = R1;
    // The middle quadrilateral shares the cut c[2] to S1 with q1 and the cut c[1] to S2 with q3.
    // Both cuts stay without inner nodes on either side.
    q2.corner[0] = c[1], q2.corner[1] = c[2], q2.corner[2] = S1, q2.corner[3] = S2;
    q2.inner[0] = innerof(list[1]);
    q2.inner[2] = p2;
    q2.count[0] = e[1], q2.count[1] = R1, q2.count[2] = l, q2.count[3] = R2;
    q3.corner[0] = c[1], q3.corner[1] = S2, q3.corner[2] = c[5], q3.corner[3] = c[6];
    q3.inner[1] = p3;
    q3.inner[2] = innerof(list[5]);
    q3.inner[3] = innerof(list[6]);
    q3.count[0] = R2, q3.count[1] = m, q3.count[2] = e[5], q3.count[3] = e[6];
    quads = {q1, q2, q3};
  }
  int32_t elems = 0;
  meshquads(g, quads, rows, outwidth, coords, nodes, elems);
  return elems;
}
