/*
 * Turns element rows and node coordinates into the points of element edges, shrinks them and draws
 * them with OpenGL. In a row, word 1 is the type code and the nodes start at word 4. curvededges()
 * fills a store with a point count for each edge; the shell, beam and solid functions copy from it
 * into flat point lists, which the drawing functions take. Polygons have their own walk along the
 * row, with the same arc and spline helpers. Flat lists count from 1 and leave slot 0 unused,
 * while the store and the helpers' output count from 0. A failed spline is signalled through the
 * shared numerr.
 */
#include "cpprout/graphics/edgegeometry.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/framework/shellseams.h"
#include "cpprout/graphics/farpoints.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/state.h"
#include "cpprout/model/splines.h"

namespace {

// The largest number of row words handled here; the polygon functions also stop reading a longer
// row at this point.
constexpr int32_t kRowCopy = 64;

// Node numbers index coords directly, so node 1 begins at coords[3]. Widening before the
// multiplication keeps 3 * n from overflowing 32 bits.
const float* node(const float* coords, int32_t n) { return coords + 3 * static_cast<std::ptrdiff_t>(n); }

void put(float* list, int32_t k, const float* p) {
  list[3 * k] = p[0];
  list[3 * k + 1] = p[1];
  list[3 * k + 2] = p[2];
}

// Row words that exist in the copy: never more than the copy holds.
int32_t copyrow(const int32_t* row, int32_t rowwords, int32_t* copy) {
  // A negative length counts as 0. Words beyond the row stay 0 in the copy, which the edge code
  // reads as "no node".
  const int32_t n = std::clamp(rowwords, 0, kRowCopy);
  std::fill(copy, copy + kRowCopy, 0);
  std::copy(row, row + n, copy);
  return n;
}

// Points per curved edge of the edge-node form: n inner points plus the two ends.
int32_t innerpoints(int32_t fine) { return fine ? 10 : 7; }

}  // namespace

// --- Arcs and splines ------------------------------------------------------------------------

// The arc and spline kernels are those of the subdivision (splines.h); these wrappers keep
// the 0-based point layout of the edge store.

int32_t arcpoints(const float* a, const float* m, const float* b, int32_t count, float* out) {
  // One point cannot span an arc: out then holds just a, and with a count of 0 or less it is not
  // touched.
  if (count < 2) {
    if (count == 1) put(out, 0, a);
    return 0;
  }
  // The kernel writes a 1-based list, hence room for count + 1 points here and the copy that
  // starts three floats in.
  std::vector<float> list(3 * static_cast<std::size_t>(count + 1), 0.0f);
  float centre[3] = {m[0], m[1], m[2]};
  int32_t written = 0;
  ArcGeometry arc;
  // The result tells only whether the three points define an arc; out is filled either way, and
  // the caller decides what to do with a straight edge.
  const bool curved = arcthrough(a, b, m, arc);
  ::arcpoints(a, b, centre, list.data(), written, count, 1);
  std::copy(list.begin() + 3, list.begin() + 3 + 3 * static_cast<std::size_t>(count), out);
  return curved ? 1 : 0;
}

// Spreads count points evenly by chord length along a spline through n nodes. On failure numerr is
// 1 and out is left as it was, so callers must test numerr before they use the points.
void pointsonspline(const float* nodes, int32_t n, int32_t count, float* out) {
  numerr = 0;
  // The distinct consecutive points as a 1-based chain with their chord-length parameters.
  std::vector<float> chain{0.0f, 0.0f, 0.0f};
  std::vector<double> t;
  for (int32_t i = 0; i < n; ++i) {
    const float* p = nodes + 3 * i;
    if (!t.empty()) {
      const float* q = chain.data() + chain.size() - 3;
      const double dx = double(p[0]) - q[0], dy = double(p[1]) - q[1], dz = double(p[2]) - q[2];
      const double h = std::sqrt(dx * dx + dy * dy + dz * dz);
      // A node that repeats the one before is dropped, so every interval of t is longer than zero
      // and the division for tau is defined. Nodes at x = 0, 1, 1, 3 give t = 0, 1, 3.
      if (h <= 0.0) continue;
      t.push_back(t.back() + h);
    } else {
      t.push_back(0.0);
    }
    chain.insert(chain.end(), p, p + 3);
  }
  const int32_t m = static_cast<int32_t>(t.size());
  // The negated test also catches a length that is not a number.
  if (m < 2 || count < 2 || !(t.back() > 0.0)) {
    numerr = 1;
    return;
  }
  // Crowded points make the spline fall back to chord slopes; the curve is still drawn.
  std::vector<float> tangents(chain.size(), 0.0f);
  int32_t status = 0;
  splinetangents(chain.data(), tangents.data(), m, status, 0);
  // j only moves forward, since tq grows with q. With t = 0, 1, 3 and three points, the middle one
  // has tq = 1.5, so j goes to 1 and tau is (1.5 - 1) / 2 = 0.25.
  int32_t j = 0;
  float point[6];
  for (int32_t q = 0; q < count; ++q) {
    const double tq = t.back() * q / (count - 1);
    while (j < m - 2 && tq > t[j + 1]) ++j;
    const double tau = std::clamp((tq - t[j]) / (t[j + 1] - t[j]), 0.0, 1.0);
    // The kernel counts intervals from 1, hence j + 1, and leaves slot 0 of point unused.
    hermitepoints(chain.data(), tangents.data(), j + 1, point, 0, static_cast<float>(tau));
    std::copy(point + 3, point + 6, out + 3 * q);
  }
  // The ends are set to the nodes themselves, so that rounding leaves no gap to the neighbouring
  // edges.
  for (int k = 0; k < 3; ++k) {
    out[k] = nodes[k];
    out[3 * (count - 1) + k] = nodes[3 * (n - 1) + k];
  }
}

// --- Edge points of one element ---------------------------------------------------------------

void curvededges(const int32_t* row, int32_t rowwords, int32_t* counts, const float* coords,
                 EdgePointStore& points, int32_t fine) {
  // All counts are cleared first, so each early return below leaves the remaining edges empty and
  // not undefined.
  for (int32_t e = 0; e < kEdgeStoreEdges; ++e) counts[e] = 0;
  // The work is done on a copy because toedgenodeform() rewrites the row, which is const for the
  // caller.
  int32_t copy[kRowCopy];
  const int32_t words = copyrow(row, rowwords, copy);
  if (words < 5) return;
  int32_t code = copy[1];
  if (code < 100 && (code % 10 == 3 || code % 10 == 7)) {
    toedgenodeform(copy, words);
    // Read again, since the conversion may have changed the type code that selects the branch
    // below.
    code = copy[1];
  }
  if (code % 10 == 5) {
    EdgeTable table;
    // The table may list more edges than the store can hold; the surplus is left out.
    const int32_t edges = std::min(elementedges(copy, 4, words, table, code, 1), kEdgeStoreEdges);
    if (numerr != 0) return;
    // Both ends are included: 12 points when fine, otherwise 9.
    const int32_t n = innerpoints(fine) + 2;
    for (int32_t e = 0; e < edges; ++e) {
      // Column 0 of a table row is the number of nodes on the edge, with the nodes after it. Two
      // nodes make a straight line, three an arc, more a spline.
      const int32_t m = table[e][0];
      if (m < 2) continue;
      const int32_t* nodes = &table[e][1];
      if (m == 2) {
        put(&points[e][0][0], 0, node(coords, nodes[0]));
        put(&points[e][0][0], 1, node(coords, nodes[1]));
        counts[e] = 2;
      } else if (m == 3) {
        arcpoints(node(coords, nodes[0]), node(coords, nodes[1]), node(coords, nodes[2]), n,
                  &points[e][0][0]);
        counts[e] = n;
      } else {
        float along[3 * kEdgeCols];
        for (int32_t q = 0; q < m; ++q) put(along, q, node(coords, nodes[q]));
        pointsonspline(along, m, n, &points[e][0][0]);
        if (numerr != 0) return;  // this edge and the rest stay empty
        counts[e] = n;
      }
    }
    return;
  }
  // The remaining types take their edges from the element type table; codes of 100 and above have
  // none here and keep zero counts.
  const ElementTypeRecord* rec = code < 100 ? elemtyperecord(code) : nullptr;
  if (rec == nullptr) return;
  const int32_t edges = std::min(rec->edges, kEdgeStoreEdges);
  for (int32_t e = 0; e < edges; ++e) {
    const EdgeDefinition& d = elemedges[rec->firstedge + e];
    // a, b and mid1 are node positions counted from 1, so position 1 is row word 4. An edge whose
    // end lies beyond the row is left empty.
    if (3 + d.a >= words || 3 + d.b >= words) continue;
    const int32_t a = std::abs(copy[3 + d.a]), b = std::abs(copy[3 + d.b]);
    if (a == 0 || b == 0) continue;
    // A middle node that is undefined, beyond the row or zero gives 0, and the edge becomes a
    // straight line of two points.
    const int32_t mid = d.mid1 > 0 && 3 + d.mid1 < words ? std::abs(copy[3 + d.mid1]) : 0;
    float* out = &points[e][0][0];
    if (mid == 0) {
      put(out, 0, node(coords, a));
      put(out, 1, node(coords, b));
      counts[e] = 2;
      continue;
    }
    // Here the ends are already counted in the 10 or 7 points, unlike in the edge-node branch.
    const int32_t n = fine ? 10 : 7;
    if (arcpoints(node(coords, a), node(coords, mid), node(coords, b), n, out) == 1) {
      counts[e] = n;
    } else {
      // Without an arc three points are enough. They overwrite the start of the longer attempt,
      // and the count of 3 hides the rest.
      arcpoints(node(coords, a), node(coords, mid), node(coords, b), 3, out);
      counts[e] = 3;
    }
  }
}

// --- Straight mid nodes ------------------------------------------------------------------------

int32_t midnodestraight(int32_t a, int32_t b, int32_t m, const float* coords) {
  if (m == 0) return 1;
  const float* pa = node(coords, a);
  const float* pb = node(coords, b);
  const float* pm = node(coords, m);
  const double u[3] = {pm[0] - static_cast<double>(pa[0]), pm[1] - static_cast<double>(pa[1]),
                       pm[2] - static_cast<double>(pa[2])};
  const double v[3] = {pm[0] - static_cast<double>(pb[0]), pm[1] - static_cast<double>(pb[1]),
                       pm[2] - static_cast<double>(pb[2])};
  const double w[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                       u[0] * v[1] - u[1] * v[0]};
  const double c = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  // Also covers a middle node that coincides with an end, where the division below would be 0 / 0.
  if (c < 0.00001) return 1;
  const double su = std::fabs(u[0]) + std::fabs(u[1]) + std::fabs(u[2]);
  const double sv = std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]);
  return c / (su * sv) < 0.002 ? 1 : 0;
}

// Turns a 42 into a 40 or a 32 into a 30, but only when all its edges are straight. There is no
// length argument: the row must hold 12 words for code 42 and 10 for code 32.
void simplifystraightmids(int32_t* row, const float* coords) {
  const int32_t code = row[1];
  if (code != 42 && code != 32) return;
  const int32_t k = code == 42 ? 4 : 3;
  // All edges are tested before a word is changed, so one curved edge leaves the row whole. The
  // remainder leads the last edge back to the first corner: for k = 4 and i = 4 the second end is
  // row[4].
  for (int32_t i = 1; i <= k; ++i) {
    const int32_t a = std::abs(row[3 + i]);
    const int32_t b = std::abs(row[3 + (i % k) + 1]);
    const int32_t m = std::abs(row[3 + k + i]);
    if (!midnodestraight(a, b, m, coords)) return;
  }
  for (int32_t i = 1; i <= k; ++i) row[3 + k + i] = 0;
  row[1] = code == 42 ? 40 : 30;
}

// --- Element families ------------------------------------------------------------------------

int32_t shelledges(int32_t type, float* corners, float* points, const int32_t* row,
                   const float* coords, int32_t rowwords, int32_t nosmoothing) {
  const int32_t k = type / 10 == 3 ? 3 : 4;
  for (int32_t j = 1; j <= k; ++j) {
    put(corners, j, node(coords, std::abs(row[3 + j])));
    put(points, j, node(coords, std::abs(row[3 + j])));
  }
  if (type == 40 || type == 30) {
    // points already holds the corners, so only the return to the first is added: 5 points for a
    // quadrilateral, 4 for a triangle.
    put(points, k + 1, &corners[3]);
    return k + 1;
  }
  if (nosmoothing && type % 10 != 5 && (type == 32 || type == 42)) {
    // Positions of corners and middle nodes in turn around the outline. A missing middle node is
    // skipped, which joins its two corners directly; a complete 42 gives 9 points.
    static constexpr int32_t order32[] = {1, 4, 2, 5, 3, 6, 1};
    static constexpr int32_t order42[] = {1, 5, 2, 6, 3, 7, 4, 8, 1};
    const int32_t* order = type == 32 ? order32 : order42;
    const int32_t len = type == 32 ? 7 : 9;
    int32_t n = 0;
    for (int32_t q = 0; q < len; ++q) {
      if (3 + order[q] >= rowwords) continue;
      const int32_t v = std::abs(row[3 + order[q]]);
      if (v != 0) put(points, ++n, node(coords, v));
    }
    return n;
  }
  int32_t counts[kEdgeStoreEdges];
  EdgePointStore store;
  curvededges(row, rowwords, counts, coords, store, nosmoothing);
  int32_t n = 0;
  for (int32_t e = 0; e < k; ++e) {
    const int32_t c = counts[e];
    // The last point of an edge is left out because the next edge starts there; the outline is
    // closed after the loop.
    for (int32_t j = 0; j + 1 < c; ++j) {
      // Densely divided edges keep every second point: of 12 points, numbers 0, 2, 4, 6, 8 and 10
      // remain.
      if (c >= 10 && j % 2 != 0) continue;
      put(points, ++n, store[e][j]);
    }
  }
  // An outline without points must stay empty, as there is no first point to close it with.
  if (n > 0) {
    const float first[3] = {points[3], points[4], points[5]};
    put(points, ++n, first);
  }
  return n;
}

// Writes both end nodes as corners and returns the points along the beam: just the ends for type
// 20, otherwise the first edge of the store.
int32_t beamedges(int32_t type, float* corners, float* points, const int32_t* row,
                  const float* coords, int32_t rowwords) {
  put(corners, 1, node(coords, std::abs(row[4])));
  put(corners, 2, node(coords, std::abs(row[5])));
  if (type == 20) {
    put(points, 1, &corners[3]);
    put(points, 2, &corners[6]);
    return 2;
  }
  int32_t counts[kEdgeStoreEdges];
  EdgePointStore store;
  curvededges(row, rowwords, counts, coords, store, 0);
  const int32_t c = counts[0];
  int32_t n = 0;
  for (int32_t j = 0; j < c; ++j)
    if (c < 10 || j % 2 == 0 || j == c - 1) put(points, ++n, store[0][j]);
  return n;
}

namespace {

int32_t solidedges(int32_t family, SolidEdges& edges) {
  const int32_t type = edges.type, fine = edges.fine, tableflag = edges.tableflag;
  const int32_t rowwords = edges.rowwords;
  const int32_t* row = edges.row;
  const float* coords = edges.coords;
  float* corners = edges.corners;
  float* points = edges.points;
  int32_t* polylines = edges.polylines;
  int32_t& polylinecount = edges.polylinecount;
  // Family 7, passed by tetraedges(), takes the last case with its four corners.
  const int32_t k = family == 8 ? 8 : family == 6 ? 6 : 4;
  for (int32_t j = 1; j <= k; ++j) put(corners, j, node(coords, std::abs(row[3 + j])));
  polylinecount = 0;
  int32_t n = 0;
  // Appends one line through the given corners. The table entry, a point count and the 1-based
  // index of its first point, must be made before the points, while n + 1 is still that index.
  auto addline = [&](std::initializer_list<int32_t> cs) {
    if (tableflag) {
      polylines[2 * polylinecount] = static_cast<int32_t>(cs.size());
      polylines[2 * polylinecount + 1] = n + 1;
      ++polylinecount;
    }
    for (int32_t c : cs) put(points, ++n, &corners[3 * c]);
  };
  if (type % 10 == 0) {
    if (family == 8) {
      // The first line goes round corners 1 to 4, along 1-5 and round 5 to 8; the three short ones
      // add the other connecting edges. The table becomes (10, 1), (2, 11), (2, 13), (2, 15), with
      // 16 points in all.
      addline({1, 2, 3, 4, 1, 5, 6, 7, 8, 5});
      addline({2, 6});
      addline({3, 7});
      addline({4, 8});
    } else if (family == 6) {
      addline({1, 2, 3, 1, 4, 5, 6, 4});
      addline({2, 5});
      addline({3, 6});
    } else {
      // A tetrahedron gets six separate lines, one for each edge.
      addline({1, 2});
      addline({2, 3});
      addline({3, 1});
      addline({1, 4});
      addline({2, 4});
      addline({3, 4});
    }
    return n;
  }
  int32_t counts[kEdgeStoreEdges];
  EdgePointStore store;
  curvededges(row, rowwords, counts, coords, store, fine);
  for (int32_t e = 0; e < kEdgeStoreEdges; ++e) {
    // Empty edges get no table entry, so the entries do not line up with the edge numbers of the
    // store.
    if (counts[e] <= 0) continue;
    if (tableflag) {
      polylines[2 * polylinecount] = counts[e];
      polylines[2 * polylinecount + 1] = n + 1;
      ++polylinecount;
    }
    for (int32_t j = 0; j < counts[e]; ++j) put(points, ++n, store[e][j]);
  }
  return n;
}

}  // namespace

int32_t hexaedges(SolidEdges& edges) { return solidedges(8, edges); }

int32_t prismedges(SolidEdges& edges) { return solidedges(6, edges); }

int32_t tetraedges(SolidEdges& edges) { return solidedges(7, edges); }

// --- Polygons ----------------------------------------------------------------------------------

int32_t curvedpolygonoutline(const float* coords, const int32_t* row, int32_t rowwords,
                             float* points) {
  const int32_t words = std::min(rowwords, kRowCopy);
  if (words < 5 || row[4] == 0) return 0;
  const int32_t first = std::abs(row[4]);
  int32_t n = 0;
  put(points, ++n, node(coords, first));
  int32_t previous = first;
  int32_t mid = 0;
  for (int32_t w = 5; w < words; ++w) {
    const int32_t v = row[w];
    if (v < 0) {
      mid = -v;  // the last intermediate node before the next corner counts
      continue;
    }
    const int32_t corner = v == 0 ? first : v;
    if (mid != 0) {
      // The curved side is passed on as a small beam row of type 22 with two ends and a middle
      // node, so it is divided just like a beam edge.
      const int32_t beam[8] = {0, 22, 0, 0, previous, corner, mid, 0};
      int32_t counts[kEdgeStoreEdges];
      EdgePointStore store;
      curvededges(beam, 8, counts, coords, store, 0);
      // Point 0 is the previous corner, which is already in the list.
      for (int32_t j = 1; j < counts[0]; ++j) put(points, ++n, store[0][j]);
      mid = 0;
    } else {
      put(points, ++n, node(coords, corner));
    }
    previous = corner;
    // The outline ends where it returns to its first node, curved or straight.
    if (corner == first) break;
  }
  return n;
}

// Centroid by the cross products of successive vertices, with xy counted from 1. a2 is twice the
// signed area, and dividing by it cancels the sense of rotation. The square (0,0), (2,0), (2,2),
// (0,2) has a2 = 8 and sx = 24, so cx = 24 / 24 = 1.
void polygoncentroid2d(const double* xy, int32_t n, double& cx, double& cy) {
  double a2 = 0.0, sx = 0.0, sy = 0.0, mx = 0.0, my = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t j = i == n ? 1 : i + 1;
    const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    const double c = xi * yj - xj * yi;
    a2 += c;
    sx += (xi + xj) * c;
    sy += (yi + yj) * c;
    mx += xi;
    my += yi;
  }
  if (n <= 0) {
    cx = cy = 0.0;
    return;
  }
  // With almost no area the division would be unstable, so the mean of the vertices is taken.
  if (std::fabs(a2) < 0.001) {
    cx = mx / n;
    cy = my / n;
    return;
  }
  cx = sx / (3.0 * a2);
  cy = sy / (3.0 * a2);
}

// Projects the polygon onto a plane of its own, finds the centroid there and carries it back into
// space.
void polygonplanecentroid(const float* points, int32_t n, float* centroid) {
  centroid[0] = centroid[1] = centroid[2] = 0.0f;
  if (n <= 0) return;
  auto P = [&](int32_t i) { return points + 3 * static_cast<std::ptrdiff_t>(i); };
  const float* p1 = P(1);
  std::vector<double> xy(2 * static_cast<size_t>(n) + 2, 0.0);
  double edge = 0.0, zdev = 0.0;
  if (n >= 2)
    edge = std::fabs(P(2)[0] - p1[0]) + std::fabs(P(2)[1] - p1[1]) + std::fabs(P(2)[2] - p1[2]);
  for (int32_t i = 1; i <= n; ++i) zdev = std::max(zdev, std::fabs(static_cast<double>(P(i)[2]) - p1[2]));
  // When the points keep nearly one z, within a hundredth of the first side's length, the x and y
  // axes serve directly as plane axes.
  const bool flat = !(zdev > 1e-10 && zdev > edge / 100.0);
  double e1[3] = {1, 0, 0}, e2[3] = {0, 1, 0}, e3[3] = {0, 0, 1};
  auto sub = [](const float* a, const float* b, double* out) {
    for (int k = 0; k < 3; ++k) out[k] = static_cast<double>(a[k]) - b[k];
  };
  auto cross = [](const double* a, const double* b, double* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
  };
  auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  if (!flat && n >= 3) {
    double xaxis[3], other[3], normal[3];
    sub(P(2), p1, xaxis);
    sub(P(n), p1, other);
    cross(xaxis, other, normal);
    if (dot(normal, normal) <= edge * edge / 400.0) {
      // First, second and last point nearly in line: the widest triangle instead.
      int32_t far = 1;
      double best = -1.0;
      for (int32_t i = 2; i <= n; ++i) {
        double d[3];
        sub(P(i), p1, d);
        if (dot(d, d) > best) best = dot(d, d), far = i;
      }
      sub(P(far), p1, xaxis);
      int32_t far2 = 1;
      best = -1.0;
      for (int32_t i = 2; i <= n; ++i) {
        double d[3], c[3];
        sub(P(i), p1, d);
        cross(xaxis, d, c);
        if (dot(c, c) > best) best = dot(c, c), far2 = i;
      }
      sub(P(far2), p1, other);
      cross(xaxis, other, normal);
    }
    const double nl = std::sqrt(dot(normal, normal));
    const double xl = std::sqrt(dot(xaxis, xaxis));
    // If the points still span no plane, the global axes set above stay in use and nothing is
    // divided by zero.
    if (nl > 0.0 && xl > 0.0) {
      for (int k = 0; k < 3; ++k) {
        e3[k] = normal[k] / nl;
        e1[k] = xaxis[k] / xl;
      }
      cross(e3, e1, e2);
    }
  }
  for (int32_t i = 1; i <= n; ++i) {
    double d[3];
    // Coordinates are taken relative to the first point, which is added back at the end; this
    // keeps the numbers small for a polygon far from the origin.
    sub(P(i), p1, d);
    xy[2 * i] = dot(d, e1);
    xy[2 * i + 1] = dot(d, e2);
  }
  double cx = 0.0, cy = 0.0;
  polygoncentroid2d(xy.data(), n, cx, cy);
  for (int k = 0; k < 3; ++k) centroid[k] = static_cast<float>(p1[k] + cx * e1[k] + cy * e2[k]);
}

// Builds the outline of a polygon, shrunk towards its centroid if asked, and its extruded copy if
// the row names an extrusion node. Here a 0 ends the walk without closing it, and several
// intermediate nodes on one side are joined by a spline.
int32_t polygonoutline(PolygonOutline& outline) {
  const float* coords = outline.coords;
  const int32_t* row = outline.row;
  const int32_t rowwords = outline.rowwords;
  const float shrink = outline.shrink;
  float* points = outline.points;
  float* segments = outline.segments;
  int32_t &pointcount = outline.pointcount, &segmentcount = outline.segmentcount;
  pointcount = 0;
  segmentcount = 0;
  const int32_t words = std::min(rowwords, kRowCopy);
  if (words < 5 || row[4] == 0) return 0;
  const int32_t first = std::abs(row[4]);
  int32_t n = 0;
  put(points, ++n, node(coords, first));
  int32_t previous = first;
  int32_t inner[kRowCopy];
  int32_t innercount = 0;
  bool failed = false, closed = false;
  int32_t w = 5, edges = 0;
  numerr = 0;
  for (; w < words && edges < 50; ++w) {
    const int32_t v = row[w];
    if (v == 0) break;
    if (v < 0) {
      // Intermediate nodes are collected until the next corner shows how many there are: none
      // gives a line, one an arc of 7 points, more a spline of 15.
      inner[innercount++] = -v;
      continue;
    }
    if (innercount == 0) {
      put(points, ++n, node(coords, v));
    } else if (innercount == 1) {
      float arc[3 * 7];
      arcpoints(node(coords, previous), node(coords, inner[0]), node(coords, v), 7, arc);
      for (int32_t j = 1; j < 7; ++j) put(points, ++n, &arc[3 * j]);
    } else if (!failed) {
      float along[3 * (kRowCopy + 2)];
      int32_t m = 0;
      put(along, m++, node(coords, previous));
      for (int32_t q = 0; q < innercount; ++q) put(along, m++, node(coords, inner[q]));
      put(along, m++, node(coords, v));
      float curve[3 * 15];
      pointsonspline(along, m, 15, curve);
      // After the first failure no further spline is tried, since the whole outline is rebuilt
      // below.
      if (numerr != 0) failed = true;
      for (int32_t j = 1; j < 15 && !failed; ++j) put(points, ++n, &curve[3 * j]);
    }
    innercount = 0;
    previous = v;
    ++edges;
    if (v == first) {
      closed = true;
      // Steps past the return to the first node, so that w points at the word that may hold the
      // extrusion node.
      ++w;
      break;
    }
  }
  const int32_t closing = w;  // the entry after the last one walked
  if (failed) {
    // A curve that cannot be made: the outline straight through every node entry.
    n = 0;
    put(points, ++n, node(coords, first));
    for (int32_t q = 5; q < closing; ++q) put(points, ++n, node(coords, std::abs(row[q])));
  }
  if (shrink < 0.99f) {
    // The centroid of the polygon through all its node entries, up to the return.
    std::vector<float> nodes(3);
    int32_t m = 0;
    auto addnode = [&](int32_t nd) {
      nodes.resize(nodes.size() + 3);
      put(nodes.data(), ++m, node(coords, nd));
    };
    addnode(first);
    for (int32_t q = 5; q < closing; ++q) {
      const int32_t v = std::abs(row[q]);
      // Stops at the return, so that the first node is not counted twice in the centroid.
      if (v == first && row[q] > 0) break;
      addnode(v);
    }
    float c[3];
    polygonplanecentroid(nodes.data(), m, c);
    for (int32_t i = 1; i <= n; ++i)
      for (int k = 0; k < 3; ++k) points[3 * i + k] = c[k] + shrink * (points[3 * i + k] - c[k]);
  }
  pointcount = n;
  // Only a closed outline can be extruded. The positive word after the return is a node, and its
  // offset from the first node shifts the whole outline.
  if (closed && closing < words && row[closing] > 0) {
    const int32_t extrusion = row[closing];
    float t[3];
    for (int k = 0; k < 3; ++k) t[k] = node(coords, extrusion)[k] - node(coords, first)[k];
    // The extrusion is shortened from both ends by half the shrinkage. With shrink 0.8, move is
    // 0.1, so the two outlines lie at 0.1 and 0.9 of the offset.
    const float move = shrink < 0.99f ? (1.0f - shrink) * 0.5f : 0.0f;
    for (int32_t i = 1; i <= n; ++i) {
      for (int k = 0; k < 3; ++k) {
        const float p = points[3 * i + k];
        // The copy goes behind the first n points, so points needs room for 2n, although
        // pointcount stays n.
        points[3 * (n + i) + k] = p + t[k] - move * t[k];
        points[3 * i + k] = p + move * t[k];
      }
    }
    // Done after both outlines have their final place; segment i joins point i to its copy and
    // takes slots 2i - 1 and 2i.
    for (int32_t i = 1; i <= n; ++i) {
      put(segments, 2 * i - 1, &points[3 * i]);
      put(segments, 2 * i, &points[3 * (n + i)]);
    }
    segmentcount = n;
  }
  return n;
}

// --- Shrinking and drawing ----------------------------------------------------------------------

void shrinkpoints(const float* corners, int32_t cornercount, float* points, int32_t pointcount,
                  float factor) {
  if (cornercount <= 0) return;
  double c[3] = {};
  for (int32_t j = 1; j <= cornercount; ++j)
    for (int k = 0; k < 3; ++k) c[k] += corners[3 * j + k];
  for (int k = 0; k < 3; ++k) c[k] /= cornercount;
  for (int32_t i = 1; i <= pointcount; ++i)
    for (int k = 0; k < 3; ++k)
      points[3 * i + k] = static_cast<float>(c[k] + (points[3 * i + k] - c[k]) * factor);
}

namespace {
void polyline(const float* points, int32_t first, int32_t count) {
  if (count < 2) return;
  const FarReach far = farreach();
  glBegin(count == 2 ? GL_LINES : GL_LINE_STRIP);
  for (int32_t i = first; i < first + count; ++i) modelvertex(far, points + 3 * static_cast<std::ptrdiff_t>(i));
  glEnd();
}
}  // namespace

// Shrinks the caller's points in place, so passing the same list again would shrink it twice.
void drawelementpolyline(float* points, int32_t count, const float* corners,
                         int32_t cornercount, float shrink) {
  if (shrink < 0.98f && cornercount > 1) shrinkpoints(corners, cornercount, points, count, shrink);
  // PostScript output of the edge plots comes with the PostScript primitives.
  if (postscriptmode) return;
  polyline(points, 1, count);
}

void drawsolidpolylines(float* points, int32_t count, const int32_t* polylines,
                        int32_t polylinecount, const float* corners, int32_t cornercount,
                        float shrink) {
  // All lines of the solid shrink about one centre, so their common corners stay together.
  if (shrink < 0.98f && cornercount > 1) shrinkpoints(corners, cornercount, points, count, shrink);
  if (postscriptmode) return;
  for (int32_t p = 0; p < polylinecount; ++p) polyline(points, polylines[2 * p + 1], polylines[2 * p]);
}

// Takes the points as polygonoutline() leaves them, already shrunk. A positive segmentcount also
// promises a second outline directly behind the first pointcount points.
void drawpolygonoutline(const float* points, int32_t pointcount, const float* segments,
                        int32_t segmentcount) {
  if (postscriptmode || pointcount < 2) return;
  const FarReach far = farreach();
  glBegin(GL_LINE_STRIP);
  for (int32_t i = 1; i <= pointcount; ++i) modelvertex(far, points + 3 * i);
  glEnd();
  if (segmentcount <= 0) return;
  glBegin(GL_LINE_STRIP);
  for (int32_t i = 1; i <= pointcount; ++i) modelvertex(far, points + 3 * (pointcount + i));
  glEnd();
  glBegin(GL_LINES);
  for (int32_t k = 1; k <= segmentcount; ++k) {
    modelvertex(far, segments + 3 * (2 * k - 1));
    modelvertex(far, segments + 3 * (2 * k));
  }
  glEnd();
}
