// Free meshing of one triangle or quadrilateral face: the face laid into its plane,
// described as a closed polygon, meshed by the polygon mesher, and every mesh node turned
// back into face parameters (u, v).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/model/edgepoints.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/structure.h"
#include "cpprout/subdivision/facemesh.h"
#include "cpprout/subdivision/polygonmesh.h"

namespace {

// Point lists are 1-based triples: point n starts at float 3n, and the first three floats are not
// a point.
float* at(float* c, int32_t n) { return c + 3 * static_cast<size_t>(n); }
const float* at(const float* c, int32_t n) { return c + 3 * static_cast<size_t>(n); }

// Only x and y count, so the points compared must already lie in the face's plane.
float l1(const float* a, const float* b) { return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]); }

// Points of an edge (start, end, middle or 0) at the parameters k / (n + 1), k = 0..n + 1,
// 1-based.
std::vector<float> exactpoints(const float* points, int32_t a, int32_t b, int32_t mid, int32_t n) {
  // A negative count is taken as 0, which leaves the two ends and keeps m - 1 at 1 or more. For n
  // = 3, m is 5 and the parameters are 0, 0.25, 0.5, 0.75 and 1.
  const int32_t m = std::max(n, 0) + 2;
  std::vector<float> e(3 * (static_cast<size_t>(m) + 1), 0.0f);
  for (int32_t k = 1; k <= m; ++k) e[3 * k] = static_cast<float>(k - 1) / static_cast<float>(m - 1);
  const int32_t triple[3] = {a, b, mid};
  // The buffer passed for the points already holds the parameters in its x slots, so it has to be
  // filled before this call.
  edgepoints(points, triple, m, e.data());
  return e;
}

// Index k (from 0) of the exact point nearest to p.
int32_t nearestexact(const std::vector<float>& e, const float* p) {
  const int32_t m = static_cast<int32_t>(e.size() / 3) - 1;
  int32_t best = 0;
  float bd = 0;
  for (int32_t k = 1; k <= m; ++k) {
    const float d = l1(e.data() + 3 * k, p);
    // The strict comparison keeps the first of equally near points. The result counts from 0, so
    // callers divide it by n + 1 to get the edge parameter.
    if (k == 1 || d < bd) {
      bd = d;
      best = k - 1;
    }
  }
  return best;
}

// Quadrant of a grid point by the inside rule: 0 (+u, +v), 1 (-u, +v), 2 (-u, -v), 3 (+u, -v).
int32_t insidequadrant(const float* p, const float* g) {
  // Ties go to the earliest test that holds, so a point exactly on g falls into quadrant 0.
  if (p[0] >= g[0] && p[1] >= g[1]) return 0;
  if (p[0] <= g[0] && p[1] >= g[1]) return 1;
  if (p[0] <= g[0] && p[1] <= g[1]) return 2;
  return 3;
}

}  // namespace

// Solves p - g = du * (nu - g) + dv * (nv - g) by Cramer's rule, then turns the signs so that du
// and dv count along +u and +v. With g = (0, 0), nu = (-2, 0), nv = (0, 2), p = (-1, 0.5) and
// quadrant 1, det is -4 and the result is du = -0.5, dv = 0.25.
void cellcoords(const float* g, const float* nu, const float* nv, int32_t quadrant, const float* p,
                float& du, float& dv) {
  du = dv = 0.0f;
  const float ax = nu[0] - g[0], ay = nu[1] - g[1];
  const float bx = nv[0] - g[0], by = nv[1] - g[1];
  const float px = p[0] - g[0], py = p[1] - g[1];
  const float det = ax * by - bx * ay;
  const float limit = quadrant == 3 ? 0.00001f : 0.0001f;
  // With both results left at 0 the caller places the node on the grid point itself. The negated
  // test also catches a determinant that is not a number.
  if (!(std::fabs(det) > limit)) return;
  du = (px * by - bx * py) / det;
  dv = (ax * py - px * ay) / det;
  if (quadrant == 1 || quadrant == 2) du = -du;
  if (quadrant == 2 || quadrant == 3) dv = -dv;
}

namespace {
// Parameters this close to an edge are put onto it. Only round-off is snapped: an edge may
// carry up to 120 intermediate nodes, whose first and last lie within 0.01 of the corners.
constexpr double kSnap = 1e-5;
}  // namespace

// Inverts the face map point by point. The plane coordinates must have corner 1 at the origin and
// corner 2 on the x axis, because the formulas use only the x of corner 2 (h) and leave out the
// terms that are zero in that position. The z of the points is left as it is.
int32_t planetofaceparams(const float* corners, int32_t type, float* points, int32_t count) {
  const double h = corners[3 * 2];
  const double x3 = corners[3 * 3], y3 = corners[3 * 3 + 1];
  for (int32_t k = 1; k <= count; ++k) {
    float* p = points + 3 * static_cast<size_t>(k);
    const double x = p[0], y = p[1];
    double u = 0, v = 0;
    if (type == 30) {
      if (std::fabs(y3) < 1e-12 || std::fabs(h) < 1e-12) return 1;
      v = y / y3;
      if (v < kSnap) v = 0;
      // At height v the triangle is only h * (1 - v) wide, and u is the share of that width. With
      // corners (0, 0), (4, 0), (0, 2) the point (1, 1) gives v = 0.5 and u = 1 / 2 = 0.5. At the
      // apex the width vanishes, so u is set to 0.
      u = v >= 1 - kSnap ? 0 : (x - v * x3) / (h * (1 - v));
    } else {
      const double x4 = corners[3 * 4], y4 = corners[3 * 4 + 1];
      // The tolerance for parallel sides scales with the face: a thousandth of the length of side
      // 1-2.
      const double r = (h - corners[3 * 1]) / 1000.0;
      const double d = y3 - y4;
      // Side 4-3 runs parallel to side 1-2, so v follows from y alone and u from the width at that
      // height. With h = 4, corner 3 at (3, 2) and corner 4 at (1, 2), the point (2, 1) gives v =
      // 0.5 and u = 1.5 / 3 = 0.5.
      if (std::fabs(d) < std::fabs(r)) {
        v = y / y4;
        u = (x - v * x4) / (h + (x3 - h - x4) * v);
      } else if ((std::fabs(x4) < r && std::fabs(x3 - h) < r) ||
                 (std::fabs(x4) >= r && std::fabs(x3 - h) > r &&
                  std::fabs(y4 / x4 - y3 / (x3 - h)) < r)) {
        // Sides 1-4 and 2-3 are parallel here, both upright or of nearly equal slope, so u is
        // found without v, and v then uses the face height at that u.
        u = (x * y4 - y * x4) / (h * y4);
        v = y / (y4 + d * u);
      } else {
        // In the general case, eliminating v from the two bilinear equations leaves a * u * u + b
        // * u + c = 0.
        const double a = h * d, b = h * y4 + y * (x3 - h - x4) - d * x, c = y * x4 - x * y4;
        if (std::fabs(a) >= 0.00001) {
          const double disc = b * b - 4 * a * c;
          // Only a clearly negative discriminant means that no u exists. Slightly negative values
          // are round-off and go on as a double root.
          if (disc < -0.00001) return 1;
          if (std::fabs(disc) < 0.00001) {
            u = -b / (2 * a);
          } else {
            const double root = std::sqrt(std::max(disc, 0.0));
            u = (-b + root) / (2 * a);
            // The first root is kept if it lies in the face, with 0.001 of slack; otherwise the
            // other one is taken.
            if (u < -0.001 || u > 1.001) u = (-b - root) / (2 * a);
            if (std::fabs(u) < kSnap) u = 0;
            if (std::fabs(u - 1) < kSnap) u = 1;
          }
        } else {
          // With a near 0 the equation is linear, and dividing by a would blow up round-off; with
          // b near 0 as well there is no solution.
          if (std::fabs(b) < 0.00001) return 1;
          u = -c / b;
        }
        const double w = y4 + d * u;
        if (std::fabs(w) < 0.00001) return 1;
        v = y / w;
      }
    }
    // The branches for parallel sides divide without testing first, so a division by zero there
    // ends here as a failure.
    if (!std::isfinite(u) || !std::isfinite(v)) return 1;
    p[0] = static_cast<float>(u);
    p[1] = static_cast<float>(v);
  }
  return 0;
}

// Finds the nearest point of a lookup grid for each mesh node, refines the position inside the
// adjoining grid cell, and finally sets nodes near an edge onto that edge's own division. The
// nodes must lie in the same plane as the local points.
void quadraticquadparams(const float* lp, float* mesh, int32_t count, const int32_t* record) {
  constexpr int32_t G = 20;
  const float* P1 = at(lp, 1);
  const float* P2 = at(lp, 2);
  const float* P3 = at(lp, 3);
  const float* P4 = at(lp, 4);
  // Opposite edges are both sampled in the direction of growing u or v (4 to 3, 1 to 4), since the
  // patch formula pairs points of equal index. Reversing one would twist the grid.
  const std::vector<float> E1 = exactpoints(lp, 1, 2, 5, G - 2), E2 = exactpoints(lp, 2, 3, 6, G - 2),
                           E3 = exactpoints(lp, 4, 3, 7, G - 2), E4 = exactpoints(lp, 1, 4, 8, G - 2);
  std::vector<float> grid(2 * G * G);
  for (int32_t j = 0; j < G; ++j)
    for (int32_t i = 0; i < G; ++i) {
      // The edge arcs are blended so that the grid's border reproduces them: at v = 0 the terms of
      // E4, E2 and the corners cancel and E1 is left.
      const float u = static_cast<float>(i) / (G - 1), v = static_cast<float>(j) / (G - 1);
      for (int32_t d = 0; d < 2; ++d)
        grid[2 * (j * G + i) + d] = E1[3 * (i + 1) + d] + E4[3 * (j + 1) + d] - P1[d] +
                                    u * (E2[3 * (j + 1) + d] - E4[3 * (j + 1) + d] + P1[d] - P2[d]) +
                                    v * (E3[3 * (i + 1) + d] - E1[3 * (i + 1) + d] + P1[d] - P4[d]) +
                                    u * v * (P2[d] - P1[d] + P4[d] - P3[d]);
    }
  const int32_t N1 = record[1], N2 = record[2], N3 = record[3], N4 = record[4];
  const std::vector<float> X1 = exactpoints(lp, 1, 2, 5, N1), X2 = exactpoints(lp, 2, 3, 6, N2),
                           X3 = exactpoints(lp, 4, 3, 7, N3), X4 = exactpoints(lp, 1, 4, 8, N4);
  auto gp = [&](int32_t i, int32_t j) { return grid.data() + 2 * (j * G + i); };
  for (int32_t n = 1; n <= count; ++n) {
    float* p = at(mesh, n);
    int32_t bi = 0, bj = 0;
    float bd = 0;
    for (int32_t j = 0; j < G; ++j)
      for (int32_t i = 0; i < G; ++i) {
        const float d = l1(gp(i, j), p);
        if ((i == 0 && j == 0) || d < bd) bd = d, bi = i, bj = j;
      }
    const float* g = gp(bi, bj);
    int32_t q;
    const int32_t last = G - 1;
    // A grid point on the border has neighbours only towards the inside, so the quadrant is forced
    // inwards there and gp is never asked for an index outside 0..19. On a side only the direction
    // along it is still chosen by p; at a corner nothing is.
    if (bi == last && bj == last) q = 2;
    else if (bi == last && bj == 0) q = 1;
    else if (bi == last) q = p[1] < g[1] ? 2 : 1;
    else if (bi == 0 && bj == last) q = 3;
    else if (bi == 0 && bj == 0) q = 0;
    else if (bi == 0) q = p[1] < g[1] ? 3 : 0;
    else if (bj == last) q = p[0] < g[0] ? 2 : 3;
    else if (bj == 0) q = p[0] < g[0] ? 1 : 0;
    else q = insidequadrant(p, g);
    const int32_t ni = q == 0 || q == 3 ? bi + 1 : bi - 1;
    const int32_t nj = q == 0 || q == 1 ? bj + 1 : bj - 1;
    float du, dv;
    cellcoords(g, gp(ni, bj), gp(bi, nj), q, p, du, dv);
    // du and dv are parts of a grid step and may be negative: bi = 5 with du = -0.5 gives u = 4.5
    // / 19, about 0.237.
    float u = (bi + du) / (G - 1), v = (bj + dv) / (G - 1);
    if (u > 0.99f) u = 1;
    if (u < 0.01f) u = 0;
    if (v > 0.99f) v = 1;
    if (v < 0.01f) v = 0;
    // Recomputed edge parameters are only approximate, so an edge node takes the parameter of the
    // nearest exact division point: for N1 = 3 the point of index 2 gives 2 / 4 = 0.5. The v edges
    // are tested first, so a corner gets its u from side 1-2 or 4-3.
    if (v == 0) u = static_cast<float>(nearestexact(X1, p)) / (N1 + 1);
    else if (v == 1) u = static_cast<float>(nearestexact(X3, p)) / (N3 + 1);
    else if (u == 0) v = static_cast<float>(nearestexact(X4, p)) / (N4 + 1);
    else if (u == 1) v = static_cast<float>(nearestexact(X2, p)) / (N2 + 1);
    p[0] = u;
    p[1] = v;
  }
}

// Works like the quadrilateral lookup but in triangle coordinates (r, q), which are converted to
// face parameters at the end. Local points 7 to 12 must already hold the quarter points that
// polygonrow computes, because the exact edge points run through them.
void quadratictriangleparams(const float* lp, float* mesh, int32_t count, const int32_t* record) {
  const int32_t G = count > 200 ? 31 : 21;
  const float s = 1.0f / static_cast<float>(G - 3);
  // Row j holds points i = 0 .. G - j.
  std::vector<int32_t> start(static_cast<size_t>(G) + 1, 0);
  for (int32_t j = 0; j < G; ++j) start[j + 1] = start[j] + (G - j + 1);
  std::vector<float> grid(2 * static_cast<size_t>(start[G]));
  for (int32_t j = 0; j < G; ++j)
    for (int32_t i = 0; i <= G - j; ++i) {
      // Index 1 stands for parameter 0 and index G - 2 for 1, so the grid has a ring of points one
      // step outside the triangle. A nearest point on the boundary thereby has neighbours on all
      // sides, and no quadrant needs forcing.
      const float r = (i - 1) * s, q = (j - 1) * s;
      // Weights of the six-node triangle: corners 1 to 3, then the middles of sides 1-2, 2-3 and
      // 3-1. They add up to 1.
      const float w[6] = {(1 - r - q) * (1 - 2 * r - 2 * q), 2 * r * r - r, 2 * q * q - q,
                          4 * (r - r * r - r * q), 4 * r * q, 4 * (q - r * q - q * q)};
      for (int32_t d = 0; d < 2; ++d) {
        float v = 0;
        for (int32_t k = 0; k < 6; ++k) v += w[k] * at(lp, k + 1)[d];
        grid[2 * (start[j] + i) + d] = v;
      }
    }
  auto gp = [&](int32_t i, int32_t j) { return grid.data() + 2 * (start[j] + i); };
  // Exact boundary points through corner, quarter point, middle, quarter point, corner.
  auto exact = [&](const int32_t* five, int32_t n) {
    const int32_t m = std::max(n, 0) + 2;
    std::vector<float> e(3 * (static_cast<size_t>(m) + 1), 0.0f);
    for (int32_t k = 1; k <= m; ++k) e[3 * k] = static_cast<float>(k - 1) / static_cast<float>(m - 1);
    curveedgepoints({.points = lp, .nodes = five, .nodecount = 5, .given = 1, .count = m,
                     .out = e.data()});
    return e;
  };
  // The third edge is listed from corner 1 to corner 3, against the order of the polygon, so that
  // its parameter grows with the second coordinate.
  const int32_t f1[5] = {1, 7, 4, 8, 2}, f2[5] = {2, 9, 5, 10, 3}, f3[5] = {1, 12, 6, 11, 3};
  const int32_t N1 = record[1], N2 = record[2], N3 = record[3];
  const std::vector<float> X1 = exact(f1, N1), X2 = exact(f2, N2), X3 = exact(f3, N3);
  for (int32_t n = 1; n <= count; ++n) {
    float* p = at(mesh, n);
    int32_t bi = 1, bj = 1;
    float bd = -1;
    // The search leaves out the outer ring, which keeps the index steps of +1 and -1 below within
    // the stored rows.
    for (int32_t j = 1; j <= G - 2; ++j)
      for (int32_t i = 1; i <= G - j - 1; ++i) {
        const float d = l1(gp(i, j), p);
        if (bd < 0 || d < bd) bd = d, bi = i, bj = j;
      }
    const float* g = gp(bi, bj);
    const int32_t q = insidequadrant(p, g);
    const int32_t ni = q == 0 || q == 3 ? bi + 1 : bi - 1;
    const int32_t nj = q == 0 || q == 1 ? bj + 1 : bj - 1;
    float du, dv;
    cellcoords(g, gp(ni, bj), gp(bi, nj), q, p, du, dv);
    float r = (bi - 1 + du) * s, qq = (bj - 1 + dv) * s;
    if (r < 0.01f) r = 0;
    if (qq < 0.01f) qq = 0;
    // One edge is chosen per node, in this order. Side 2-3 is parametrised from corner 2, where
    // the second coordinate is 0, so that coordinate is the edge parameter itself and r is the
    // rest to 1.
    if (qq == 0) {
      r = static_cast<float>(nearestexact(X1, p)) / (N1 + 1);
    } else if (r == 0) {
      qq = static_cast<float>(nearestexact(X3, p)) / (N3 + 1);
    } else if (r + qq > 0.99f) {
      qq = static_cast<float>(nearestexact(X2, p)) / (N2 + 1);
      r = 1 - qq;
    }
    // Stretches r over the width left at this height, as planetofaceparams does for straight
    // triangles: r = 0.25 with qq = 0.5 gives u = 0.5. Near the apex u is set to 0 to avoid
    // dividing by almost nothing.
    p[0] = qq > 0.99f ? 0.0f : r / (1 - qq);
    p[1] = qq;
  }
}

namespace {

// The face in its local plane: corners 1..k, middle points k + 1..2k (when mids), quarter
// points after them; face is 30, 40 (straight sides), 32 or 42 (curved sides).
struct LocalFace {
  // The curved triangle needs the most room: three corners, three middles and six quarter points
  // fill slots 1 to 12.
  std::vector<float> lp = std::vector<float>(3 * 14, 0.0f);
  int32_t k = 0;
  int32_t face = 0;
  bool mids = false;
  float* P() { return lp.data(); }
};

// The middle point of side d as the mean of its corners.
void meanmiddle(LocalFace& f, int32_t d) {
  // Side d counts from 0 and joins corner d + 1 to the next one; the last side closes on corner 1.
  const int32_t a = d + 1, b = d + 1 < f.k ? d + 2 : 1;
  for (int32_t c = 0; c < 3; ++c) at(f.P(), f.k + 1 + d)[c] = 0.5f * (at(f.P(), a)[c] + at(f.P(), b)[c]);
}

// The corners and middle points of the element face; false for a type that is no face.
bool gatherface(const FaceFreeMesh& args, LocalFace& f) {
  const float* coords = args.coords;
  const int32_t* nodelist = args.nodelist;
  const int32_t type = args.type;
  int32_t npts = 0;
  // Zero entries are skipped and the others close up. For a triangle a fourth node may land in
  // slot 4, which is later overwritten by the first middle point or not read.
  for (int32_t k = 0; k < 4; ++k)
    if (nodelist[k] != 0) std::copy(at(coords, nodelist[k]), at(coords, nodelist[k]) + 3, at(f.P(), ++npts));
  if (type % 10 == 0) {
    f.k = type == 30 || type == 60 ? 3 : 4;
    f.face = 10 * f.k;
  } else if (type == 42 || type == 82) {
    f.k = 4;
    f.mids = true;
    for (int32_t d = 0; d < 4; ++d) {
      // Type 42 lists its middle nodes after four corners, type 82 after eight; an absent one is
      // replaced by the mean, which makes that side straight.
      const int32_t v = nodelist[(type == 42 ? 4 : 8) + d];
      if (v != 0) std::copy(at(coords, v), at(coords, v) + 3, at(f.P(), f.k + 1 + d));
      else meanmiddle(f, d);
    }
    f.face = 42;
  } else if (type % 10 == 5 || type == 32 || type == 62) {
    f.k = type / 10;
    // A leading digit above 4 counts the corners of two opposite faces, so it is halved: 62 gives
    // 6 and then 3.
    if (f.k > 4) f.k /= 2;
    int32_t row[64] = {};
    row[1] = type;
    const ElementTypeRecord* tr = elemtyperecord(type);
    // At most 56 nodes are copied, which from word 4 on stays within the 64 words of the scratch
    // row.
    const int32_t slots = tr ? std::min(tr->nodeslots, 56) : 0;
    for (int32_t i = 0; i < slots; ++i) row[4 + i] = nodelist[i];
    EdgeTable table{};
    const int32_t edges = elementedges(row, 4, 4 + slots, table, type, 1);
    if (edges < f.k) return false;
    f.mids = true;
    for (int32_t d = 0; d < f.k; ++d) {
      const int32_t c = table[d][0];
      if (c < 3) {
        meanmiddle(f, d);
      } else {
        // The first word of an edge is its node count and the nodes follow, so 1 + c / 2 picks the
        // middle one: entry 2 of three, entry 3 of five. The sign is dropped before the node
        // number is used.
        const int32_t v = std::abs(table[d][1 + c / 2]);
        std::copy(at(coords, v), at(coords, v) + 3, at(f.P(), f.k + 1 + d));
      }
    }
    f.face = 10 * f.k + 2;
  } else {
    return false;
  }
  return npts >= f.k;
}

// The face's points turned into their plane (z = 0); a face whose middle points lie on its
// straight sides is meshed as a straight one. False when the face has no plane.
bool flattenface(LocalFace& f) {
  const int32_t k = f.k;
  const int32_t count = f.mids ? 2 * k : k;
  float* P = f.P();
  if (count == 4) {
    float n1[3], n2[3];
    if (trianglenormal(P, n1, 1, 2, 4, 0) <= 1e-6f || trianglenormal(P, n2, 2, 3, 4, 0) <= 1e-6f) return false;
    // A straight quadrilateral whose two normals differ by more than 30 degrees (sine above 0.5),
    // or point in opposite directions, is first brought into a plane of its own.
    if (vectorsine(n1, n2) > 0.5f || vectordot(n1, n2) < 0) {
      if (quadtoplane(P, 4, 1, 2, 3, 4) != 0) return false;
      for (int32_t i = 1; i <= 4; ++i) at(P, i)[2] = 0;
    }
  }
  float normal[3];
  if (pointstoplane(P, count, 1, 2, k, normal) != 0) return false;
  for (int32_t i = 1; i <= count; ++i) at(P, i)[2] = 0;
  if (f.mids) {
    bool curved = false;
    for (int32_t d = 0; d < k; ++d) {
      const float* a = at(P, d + 1);
      const float* b = at(P, d + 1 < k ? d + 2 : 1);
      const float* m = at(P, k + 1 + d);
      const float cx = b[0] - a[0], cy = b[1] - a[1], l2 = cx * cx + cy * cy;
      // The quotient is the middle point's distance from the chord divided by the chord length. On
      // a side of length 10 an offset of 0.5 gives 0.05 and counts as straight, while 2 gives 0.2
      // and makes the face curved.
      if (l2 > 0.0001f && std::fabs((cx * (m[1] - a[1]) - cy * (m[0] - a[0])) / l2) > 0.1f) curved = true;
    }
    if (!curved) {
      f.mids = false;
      f.face = 10 * k;
    }
  }
  return true;
}

// Whether the divisions of the record give segments of lengths within a factor of five
// along the sides, and a straight quadrilateral has room across.
bool spacingok(LocalFace& f, const int32_t* record) {
  const int32_t k = f.k;
  float* P = f.P();
  float lo = 0, hi = 0;
  for (int32_t d = 0; d < k; ++d) {
    const float* a = at(P, d + 1);
    const float* b = at(P, d + 1 < k ? d + 2 : 1);
    float len = std::hypot(b[0] - a[0], b[1] - a[1]);
    if (f.mids) {
      const float* m = at(P, k + 1 + d);
      len = std::hypot(m[0] - a[0], m[1] - a[1]) + std::hypot(b[0] - m[0], b[1] - m[1]);
    }
    // n intermediate nodes divide a side into n + 1 segments.
    const float seg = len / static_cast<float>(std::max(record[1 + d], 0) + 1);
    lo = d == 0 ? seg : std::min(lo, seg);
    hi = std::max(hi, seg);
  }
  if (!(lo >= 1e-8f) || hi > 5 * lo) return false;
  if (f.face == 40) {
    // Corners 3 and 4 must rise at least a thousandth of side 1-2 above it; planetofaceparams
    // divides by the height of corner 4.
    const float t = (at(P, 2)[0] - at(P, 1)[0]) / 1000.0f;
    if (std::fabs(at(P, 3)[1]) < t || std::fabs(at(P, 4)[1]) < t) return false;
  }
  return true;
}

// The polygon row of the face (a curved triangle's sides get their quarter points); empty
// when a side has no length.
std::vector<int32_t> polygonrow(LocalFace& f) {
  std::vector<int32_t> prow(44, 0);
  prow[0] = 1;
  prow[1] = 105;
  int32_t w = 4;
  float* P = f.P();
  if (f.face == 32) {
    for (int32_t d = 0; d < 3; ++d) {
      const float* e = at(P, d + 1);
      const float* g = at(P, d + 1 < 3 ? d + 2 : 1);
      float* m = at(P, 4 + d);
      const float cx = g[0] - e[0], cy = g[1] - e[1], l2 = cx * cx + cy * cy;
      if (l2 < 1e-8f) return {};
      // Splits the middle point into a part along the chord and an offset across it. The offset is
      // kept and the point moved over the chord's centre: for a side from (0, 0) to (4, 0), a
      // middle at (1, 1) becomes (2, 1). The change stays in f, so the later lookup uses the same
      // curve as the mesher.
      const float t = ((m[0] - e[0]) * cx + (m[1] - e[1]) * cy) / l2;
      const float ox = m[0] - (e[0] + t * cx), oy = m[1] - (e[1] + t * cy);
      m[0] = e[0] + cx / 2 + ox;
      m[1] = e[1] + cy / 2 + oy;
      float* q1 = at(P, 7 + 2 * d);
      float* q2 = at(P, 8 + 2 * d);
      for (int32_t c = 0; c < 2; ++c) {
        // Values of the parabola through both ends and the middle at a quarter and three quarters
        // of its parameter; for that side they are (1, 0.75) and (3, 0.75).
        q1[c] = 0.375f * e[c] - 0.125f * g[c] + 0.75f * m[c];
        q2[c] = -0.125f * e[c] + 0.375f * g[c] + 0.75f * m[c];
      }
      q1[2] = q2[2] = 0;
      // Corners are written as positive numbers and the points between them as negative ones, in
      // order around the face; corner 1 is repeated at the end to close the polygon.
      prow[w++] = d + 1;
      prow[w++] = -(7 + 2 * d);
      prow[w++] = -(4 + d);
      prow[w++] = -(8 + 2 * d);
    }
  } else {
    for (int32_t d = 0; d < f.k; ++d) {
      prow[w++] = d + 1;
      if (f.mids) prow[w++] = -(f.k + 1 + d);
    }
  }
  prow[w] = 1;
  return prow;
}

}  // namespace

int32_t freemeshface(FaceFreeMesh& args, std::vector<int32_t>& rows,
                     std::vector<float>& outcoords) {
  const int32_t* record = args.record;
  const int32_t type = args.type, stride = args.stride;
  int32_t &elemcount = args.elemcount, &nodecount = args.nodecount;
  // Cleared before any test, so each refusal leaves both counts at 0, while rows and outcoords
  // keep their former content.
  elemcount = nodecount = 0;
  if (type < 30 || (type >= 70 && type <= 79) || stride < 5) return 0;
  LocalFace f;
  // The order matters: the plane coordinates are needed to measure the spacing, and flattening may
  // drop the middle points that decide how a side's length is taken.
  if (!gatherface(args, f) || !flattenface(f) || !spacingok(f, record)) return 0;
  const std::vector<int32_t> prow = polygonrow(f);
  if (prow.empty()) return 0;
  float* P = f.P();
  const int32_t face = f.face;
  meshpolygon(P, prow.data(), 44, record, kCountsFromRecord);
  // The mesher's result is read from the shared scratch structure. Each way out from here on has
  // to release it, and whatever is needed later must be copied first.
  StructureContainer& s = scratchstruct;
  if (!s.hasrows() || s.elemcount < 1 || s.nodecount < 1) {
    freestruct(3);
    return 0;
  }
  std::vector<float> mesh(s.coords.begin(), s.coords.begin() + 3 * (s.nodecount + 1));
  int32_t status = 0;
  if (face == 30 || face == 40) status = planetofaceparams(P, face, mesh.data(), s.nodecount);
  else if (face == 42) quadraticquadparams(P, mesh.data(), s.nodecount, record);
  else if (face == 32) quadratictriangleparams(P, mesh.data(), s.nodecount, record);
  if (status != 0) {
    freestruct(3);
    return 0;
  }
  rows.assign(static_cast<size_t>(s.elemcount + 1) * stride, 0);
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    int32_t* r = rows.data() + static_cast<size_t>(e) * stride;
    // The source row has its type in word 1 and its nodes from word 4; the written row is packed
    // to type and nodes, with words beyond the fifth left at 0.
    r[0] = s.row(e)[1];
    for (int32_t c = 0; c < 4; ++c) r[1 + c] = s.row(e)[4 + c];
  }
  outcoords = mesh;
  elemcount = s.elemcount;
  nodecount = s.nodecount;
  freestruct(3);
  return elemcount;
}
