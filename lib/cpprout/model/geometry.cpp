/*
 * Measures and reshapes 3-float points, mostly in 1-based arrays whose slot 0 is unused. The small
 * vector helpers carry the rest: corner, line and plane measurements are built from differences,
 * dot products and cross products. flattenpoints picks three points and quadtoplane builds a
 * helper point, and both hand over to pointstoplane, which rotates the list itself or calls the
 * coordinate system kernel. Degenerate input is reported through special return values, and in two
 * places also through the shared status numerr. addpointelements is the one routine that changes a
 * structure container; edgeneighbours reads edge chains that its caller must have built
 * beforehand.
 */
#include "cpprout/model/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cpprout/model/appendstruct.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/leafroutines.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {

// The index is widened before the multiplication, so 3 * i cannot overflow 32 bits for a large
// node number. Node 2 starts at coords[6].
const float* node(const float* coords, int32_t i) {
  return coords + 3 * static_cast<std::ptrdiff_t>(i);
}
float* node(float* coords, int32_t i) { return coords + 3 * static_cast<std::ptrdiff_t>(i); }

void diff(const float* a, const float* b, float* out) {  // out = a - b
  out[0] = a[0] - b[0];
  out[1] = a[1] - b[1];
  out[2] = a[2] - b[2];
}

// A size without a square root, good enough for ranking vectors against each other in
// flattenpoints.
float cityblock(const float* v) { return std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]); }

// Signed area of the polygon of points 1..count in the xy plane (closed automatically);
// positive for counter-clockwise order.
double polygonareaxy(const float* points, int32_t count) {
  // The products are summed in double because large coordinates nearly cancel. For the unit square
  // (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1, 0, so twice is 2 and the area 1.
  double twice = 0.0;
  for (int32_t i = 1; i <= count; ++i) {
    const float* p = node(points, i);
    const float* q = node(points, i == count ? 1 : i + 1);
    twice += static_cast<double>(p[0]) * q[1] - static_cast<double>(q[0]) * p[1];
  }
  return twice / 2.0;
}

}  // namespace

// --- Vector and node geometry ------------------------------------------------------------

float vectorcross(const float* a, const float* b, float* out, int32_t normalise) {
  // All three components are computed before out is written, so out may be the same array as a or
  // b.
  const float c0 = a[1] * b[2] - a[2] * b[1];
  const float c1 = a[2] * b[0] - a[0] * b[2];
  const float c2 = a[0] * b[1] - a[1] * b[0];
  out[0] = c0;
  out[1] = c1;
  out[2] = c2;
  const float len = std::sqrt(c0 * c0 + c1 * c1 + c2 * c2);
  // With normalise set, exactly 1 comes back only for a vector that was made a unit vector; a
  // shorter one returns its own tiny length. Callers therefore test the result with != 1.0f to
  // detect parallel or zero input.
  if (normalise != 0 && len > 1e-6f) {
    out[0] = c0 / len;
    out[1] = c1 / len;
    out[2] = c2 / len;
    return 1.0f;
  }
  return len;
}

float crossvectors(const float* a, const float* b, float* out, int32_t normalise) {
  return vectorcross(a, b, out, normalise);
}

float trianglenormal(const float* coords, float* out, int32_t a, int32_t b, int32_t c,
                     int32_t normalise) {
  float ab[3], ac[3];
  diff(node(coords, b), node(coords, a), ab);
  diff(node(coords, c), node(coords, a), ac);
  return vectorcross(ab, ac, out, normalise);
}

float vectorlength(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

float nodedistance(const float* coords, int32_t a, int32_t b) {
  float d[3];
  diff(node(coords, b), node(coords, a), d);
  return vectorlength(d);
}

float pointdistance(const float* p, const float* q, int32_t root) {
  float d[3];
  diff(p, q, d);
  const float sq = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  return root != 0 ? std::sqrt(sq) : sq;
}

float vectordot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

float vectorsine(const float* a, const float* b) {
  const float lab = vectorlength(a) * vectorlength(b);
  if (lab < 1e-7f) return 1.0f;
  float c[3];
  // A quotient of lengths, so the sine carries no sign and cannot tell a left turn from a right
  // one.
  return vectorcross(a, b, c, 0) / lab;
}

float cornersine(const float* coords, int32_t a, int32_t b, int32_t c) {
  float ab[3], ac[3];
  diff(node(coords, b), node(coords, a), ab);
  diff(node(coords, c), node(coords, a), ac);
  return vectorsine(ab, ac);
}

float cornercosine(const float* coords, int32_t a, int32_t b, int32_t c) {
  float ab[3], ac[3];
  diff(node(coords, b), node(coords, a), ab);
  diff(node(coords, c), node(coords, a), ac);
  const float lab = vectorlength(ab) * vectorlength(ac);
  // A side of zero length has no angle: report it rather than return a NaN.
  if (!(lab > 0.0f)) {
    // The negated comparison also catches a NaN length, which would slip through a test for lab <=
    // 0.
    numerr = 1;
    return 0.0f;
  }
  return vectordot(ab, ac) / lab;
}

float det3(const float* u, const float* v, const float* w) {
  return u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
         u[2] * (v[0] * w[1] - v[1] * w[0]);
}

// Positive when d lies on the side to which the normal (b - a) x (c - a) points. With a at the
// origin and b, c, d one unit along x, y and z the result is 1, for a volume of 1/6.
float tetdeterminant(int32_t a, int32_t b, int32_t c, int32_t d, const float* coords) {
  float u[3], v[3], w[3];
  diff(node(coords, b), node(coords, a), u);
  diff(node(coords, c), node(coords, a), v);
  diff(node(coords, d), node(coords, a), w);
  return det3(u, v, w);
}

float lineplaneparam(int32_t a, int32_t b, const float* coords, const float* p, const float* n) {
  float ab[3], ap[3];
  diff(node(coords, b), node(coords, a), ab);
  diff(p, node(coords, a), ap);
  const float denom = vectordot(ab, n);
  if (std::fabs(denom) < 0.00001f) return -1.0f;
  // The length of n cancels in the quotient, so n need not be a unit vector. With a at z = 0, b at
  // z = 4 and the plane z = 1, this gives 1 / 4 = 0.25.
  return vectordot(ap, n) / denom;
}

float pointlinefoot(const float* coords, int32_t a, int32_t b, int32_t c, float* foot,
                    float& length, float& param) {
  float ab[3], ac[3];
  const float* pa = node(coords, a);
  diff(node(coords, b), pa, ab);
  diff(node(coords, c), pa, ac);
  const float sq = vectordot(ab, ab);
  // sq is a squared length, so this bound means nodes closer than 0.0001 count as coincident.
  if (sq < 1e-8f) {
    foot[0] = foot[1] = foot[2] = 0.0f;
    length = 1.0f;
    param = 0.0f;
    return 0.0f;
  }
  // The parameter is not limited to 0..1, so the foot may lie beyond either end. For a = (0,0,0),
  // b = (2,0,0), c = (3,1,0) it is 6 / 4 = 1.5, the foot is (3,0,0) and the result is 1.
  param = vectordot(ab, ac) / sq;
  for (int k = 0; k < 3; ++k) foot[k] = pa[k] + param * ab[k];
  length = std::sqrt(sq);
  return pointdistance(node(coords, c), foot, 1);
}

float pointplanefoot(const float* coords, int32_t a, int32_t b, int32_t c, int32_t d,
                     float* normal, float& distance) {
  float ab[3], ac[3], ad[3];
  const float* pa = node(coords, a);
  diff(node(coords, b), pa, ab);
  diff(node(coords, c), pa, ac);
  diff(node(coords, d), pa, ad);
  // Set before the tests, so each early return leaves a distance of 0.
  distance = 0.0f;
  if (vectorcross(ab, ac, normal, 1) != 1.0f) return 0.0f;
  const float abac = vectordot(ab, ac);
  // This difference equals the squared length of ab x ac, so triangles whose cross product is
  // shorter than about 0.003 are refused even though normal has already been filled.
  if (vectordot(ab, ab) * vectordot(ac, ac) - abac * abac < 0.00001f) return 0.0f;
  // normal has unit length here, so the dot product is the signed distance itself. A point exactly
  // in the plane yields distance 0 and the result +1, which keeps it apart from the degenerate
  // result 0.
  const float side = vectordot(ad, normal);
  distance = std::fabs(side);
  return side >= 0.0f ? 1.0f : -1.0f;
}

void polylinelengths(const float* points, int32_t n, float* lengths, int32_t root) {
  // Entries 1..n - 1 are written; lengths[n] is left alone because an open list has no closing
  // side.
  for (int32_t i = 1; i < n; ++i) {
    lengths[i] = pointdistance(node(points, i + 1), node(points, i), root);
  }
}

float polygonangles(const float* points, int32_t n, const float* edgelengths, float* out,
                    int32_t mode) {
  // Nothing is written to out in this case.
  if (n < 3) return 0.0f;
  const double pi = 4.0 * std::atan(1.0);
  float longest = 0.0f;
  for (int32_t i = 1; i < n; ++i) longest = std::max(longest, edgelengths[i]);
  float zmax = 0.0f;
  for (int32_t i = 1; i <= n; ++i) zmax = std::max(zmax, std::fabs(node(points, i)[2]));
  // The test looks at the height above z = 0, not at the spread in z. A flat list is measured in
  // its xy projection, where the z component of the cross product has a sign and shows reflex
  // corners. Otherwise only the length of the cross product is used, so the angles stay within
  // 0..180.
  const bool flat = zmax <= longest / 2.0f;

  for (int32_t r = 1; r < n; ++r) {
    // Point n repeats point 1, so the point before corner 1 is n - 1.
    const int32_t prev = r == 1 ? n - 1 : r - 1;
    float a[3], b[3], c[3];
    // a runs to the next point and b back to the previous one. In a counter-clockwise list a x b
    // then points up at a convex corner and down at a reflex one.
    diff(node(points, r + 1), node(points, r), a);
    diff(node(points, prev), node(points, r), b);
    if (flat) a[2] = b[2] = 0.0f;
    const float dot = vectordot(a, b);
    const float cl = vectorcross(a, b, c, 0);
    const float cross = flat ? c[2] : cl;
    const float lr = edgelengths[r];
    const float lp = edgelengths[prev];
    // A side too short to have a direction, and a corner nearly right or nearly straight,
    // are judged against the sides' own lengths: a drawing's angles do not depend on its
    // scale (a thousandth of the product of the sides is a thousandth of the sine or cosine).
    const float both = lr * lp, tol = both / 1000.0f;
    float sine = 0.0f;
    if (lr >= 1e-6f * longest && lp >= 1e-6f * longest && both > 0.0f) sine = std::copysign(std::fabs(cross) / both, cross);
    // Right and sharp convex corners all become 1, so a smaller value marks a corner that is blunt
    // or reflex: 120 degrees gives about 0.866 and 270 degrees gives -1.
    if (mode == 0) {
      out[r] = (dot >= 0.0f && cross >= 0.0f) ? 1.0f : sine;
      continue;
    }
    float angle;
    // The near-right case must come before the near-straight one: with a side of zero length dot,
    // cross and tol are all 0, and this branch turns that into 90.
    if (std::fabs(dot) <= tol) {
      angle = cross < -tol ? 270.0f : 90.0f;
    } else if (std::fabs(cross) <= tol) {
      angle = 180.0f;
    } else {
      // Rounding can push the quotient slightly past 1, where asin would return NaN.
      const float s = std::clamp(sine, -1.0f, 1.0f);
      // asin yields only 0..90 degrees; the signs of dot and cross choose the quadrant. With e =
      // 60, a negative dot gives 120 for positive cross and 240 for negative cross, while a
      // positive dot with negative cross gives 300.
      const float e = static_cast<float>(std::asin(std::fabs(s)) * 180.0 / pi);
      if (dot >= 0.0f)
        angle = cross >= 0.0f ? e : 360.0f - e;
      else
        angle = cross >= 0.0f ? 180.0f - e : 180.0f + e;
    }
    out[r] = angle;
  }
  out[n] = out[1];
  return out[1];
}

void selectionbbox(const float* coords, int32_t nodecount, const int32_t* rows,
                   int32_t rowwidth, const int32_t* select, int32_t elemcount, float* box) {
  // The box starts inside out so that the first point sets both limits. If no node is taken it is
  // returned that way, with each minimum above its maximum.
  for (int k = 0; k < 3; ++k) {
    box[2 * k] = 1e20f;
    box[2 * k + 1] = -1e20f;
  }
  auto take = [&](int32_t i) {
    const float* p = node(coords, i);
    for (int k = 0; k < 3; ++k) {
      box[2 * k] = std::min(box[2 * k], p[k]);
      box[2 * k + 1] = std::max(box[2 * k + 1], p[k]);
    }
  };
  // With elemcount 0 this stays true, so the box covers all nodes. The shortcut also counts nodes
  // that belong to no element, which the loop over selected rows would not reach.
  bool all = true;
  for (int32_t e = 1; e <= elemcount && all; ++e) all = select[e] > 0;
  if (all) {
    for (int32_t i = 1; i <= nodecount; ++i) take(i);
    return;
  }
  for (int32_t e = 1; e <= elemcount; ++e) {
    if (select[e] <= 0) continue;
    const int32_t* row = rows + static_cast<std::ptrdiff_t>(e) * rowwidth;
    // Four words precede the nodes in a row, so the node count of the type is cut to what the row
    // width can hold.
    const int32_t entries = std::min(elemtypenodes(row[1]), rowwidth - 4);
    for (int32_t k = 0; k < entries; ++k) {
      // An entry may carry a minus sign; its magnitude is the node index.
      const int32_t i = std::abs(row[4 + k]);
      if (i >= 1 && i <= nodecount) take(i);
    }
  }
}

// --- Plane transformations -------------------------------------------------------------

int32_t pointstoplane(float* points, int32_t count, int32_t a, int32_t b, int32_t c,
                      float* normal) {
  float pa[3], pb[3], pc[3], d[3];
  // Copies are needed because the flat branch overwrites points a and b while later points still
  // depend on a.
  std::memcpy(pa, node(points, a), sizeof pa);
  std::memcpy(pb, node(points, b), sizeof pb);
  diff(pb, pa, d);
  const float len = vectorlength(d);
  if (len < 1e-10f) return 1;

  bool flat = true;
  // The tolerance scales with the distance a-b: for a length of 50, every z must lie within 0.05
  // of zero.
  for (int32_t i = 1; i <= count && flat; ++i) flat = std::fabs(node(points, i)[2]) <= len / 1000.0f;
  if (flat) {
    // ux and uy are the cosine and sine of the direction a-b, and each point is shifted by a and
    // turned back by that angle. For a = (1,1) and b = (1,3) they are 0 and 1, so b lands on
    // (2,0). Point c plays no part in this branch.
    const float ux = d[0] / len;
    const float uy = d[1] / len;
    for (int32_t i = 1; i <= count; ++i) {
      float* p = node(points, i);
      const float x = p[0] - pa[0];
      const float y = p[1] - pa[1];
      p[0] = ux * x + uy * y;
      p[1] = -uy * x + ux * y;
      p[2] = 0.0f;
    }
    normal[0] = 0.0f;
    normal[1] = 0.0f;
    normal[2] = 1.0f;
    return 0;
  }

  // A third point nearly in line with a-b spans the plane badly: take the first later
  // point that does better, or the last one tried.
  auto sineof = [&](int32_t q) {
    float ac[3];
    diff(node(points, q), pa, ac);
    return vectorsine(d, ac);
  };
  int32_t third = c;
  // A sine of 0.2 is an angle of about 11.5 degrees, or the same distance from a straight line.
  if (std::fabs(sineof(third)) <= 0.2f) {
    for (int32_t q = 2; q <= count; ++q) {
      if (q == a || q == b || q == c) continue;
      third = q;
      if (std::fabs(sineof(q)) > 0.2f) break;
    }
  }
  std::memcpy(pc, node(points, third), sizeof pc);
  // The plane system is the temporary coordinate system -99; the callers test only the
  // result, so the error status of the kernel stays as it was.
  const float defpoints[12] = {0, 0, 0, pa[0], pa[1], pa[2], pb[0], pb[1], pb[2],
                               pc[0], pc[1], pc[2]};
  std::vector<int32_t> numbers(static_cast<size_t>(std::max(count, 0)) + 1, 0);
  const int32_t savederr = numerr;
  // Starting from 1 means the move counts as done only if the kernel clears the flag.
  int32_t fail = 1;
  maptoplanesystem(defpoints, points, count, -99, numbers.data(), fail, normal);
  numerr = savederr;
  return fail;
}

int32_t flattenpoints(float* points, int32_t count, int32_t& a, int32_t& b, int32_t& c) {
  a = b = c = 0;
  if (count < 3) return 0;
  float lo[3] = {1e20f, 1e20f, 1e20f}, hi[3] = {-1e20f, -1e20f, -1e20f};
  for (int32_t i = 1; i <= count; ++i) {
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], node(points, i)[k]);
      hi[k] = std::max(hi[k], node(points, i)[k]);
    }
  }
  // The largest extent sets the scale of the tests below: in a list 50 wide, both the spread in z
  // and the lowest z must stay under 0.05.
  const float e = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
  if (hi[2] - lo[2] < e / 1000.0f && std::fabs(lo[2]) < e / 1000.0f &&
      polygonareaxy(points, count) > 0.0) {
    return 0;
  }
  const float* p1 = node(points, 1);
  int32_t far = 0;
  float fardist = 0.0f;
  // The strict comparison keeps the first of equally distant points, and far stays 0 when every
  // point coincides with point 1.
  for (int32_t q = 2; q <= count; ++q) {
    float d[3];
    diff(node(points, q), p1, d);
    if (cityblock(d) > fardist) {
      fardist = cityblock(d);
      far = q;
    }
  }
  if (far == 0) return 1;
  float dir[3];
  diff(node(points, far), p1, dir);
  int32_t span = 0;
  float spannorm = 0.0f;
  // The length of dir x d grows with the distance of q from the line through point 1 and far, so
  // the winner spans the plane best. Point 1 gives a zero vector and cannot win; span stays 0 when
  // the points all lie on one line.
  for (int32_t q = 1; q <= count; ++q) {
    if (q == far) continue;
    float d[3], n[3];
    diff(node(points, q), p1, d);
    vectorcross(dir, d, n, 0);
    if (cityblock(n) > spannorm) {
      spannorm = cityblock(n);
      span = q;
    }
  }
  if (span == 0) return 1;
  a = 1;
  // Keeping b and c in list order makes the triangle 1, b, c run round the same way as a convex
  // list. With far = 5 and span = 3, b is 3 and c is 5.
  b = std::min(far, span);
  c = std::max(far, span);
  float normal[3];
  const int32_t status = pointstoplane(points, count, a, b, c, normal);
  return status == 0 ? -99 : status;
}

int32_t quadtoplane(float* points, int32_t count, int32_t a, int32_t b, int32_t c, int32_t d) {
  float p[3], q[3], n[3], w[3];
  diff(node(points, c), node(points, a), p);
  diff(node(points, d), node(points, b), q);
  // The cross product of the two diagonals gives a normal even when the four corners are not quite
  // in one plane.
  if (vectorcross(p, q, n, 1) != 1.0f) return 1;
  // w is perpendicular to both the normal and the diagonal a-c. For a diagonal along x and a
  // normal along z it points along y.
  vectorcross(n, p, w, 1);
  // The plane point a + w lies in the plane of the diagonals, square to a-c.
  std::vector<float> copy(points, points + 3 * (static_cast<std::size_t>(count) + 1));
  const float* pa = node(points, a);
  copy.insert(copy.end(), {pa[0] + w[0], pa[1] + w[1], pa[2] + w[2]});
  float normal[3];
  // The helper point sits at index count + 1 and is moved along with the others. Working on a copy
  // leaves points untouched when the move fails.
  const int32_t status = pointstoplane(copy.data(), count + 1, a, c, count + 1, normal);
  if (status != 0) return status;
  // Slot 0 and points 1..count go back; the helper point is dropped, since the caller's array has
  // no room promised for it.
  std::copy(copy.begin(), copy.begin() + 3 * (static_cast<std::ptrdiff_t>(count) + 1), points);
  return 0;
}

// --- Circle and point elements ------------------------------------------------------------

int32_t circle3nodes(Circle3Nodes& args) {
  const float* coords = args.coords;
  const int32_t a = args.a, b = args.b, c = args.c, count = args.count;
  float* points = args.points;
  float* frame = args.frame;
  float& radius = args.radius;
  float tangents[6] = {}, circle[5] = {};
  Circle3Points arc{.coords = coords, .i1 = a, .i2 = b, .i3 = c, .tolerance = 0.0001f,
                    .level = 0, .circle = circle, .tangents = tangents};
  circle3points(arc);
  radius = arc.radius;
  // radius is already set for the caller at this point, while points and frame are still
  // unwritten.
  if (radius < 0.01f) return 0;
  const float centre[3] = {circle[0], circle[1], circle[2]};
  float u[3], tc[3], n[3], w[3];
  diff(node(coords, a), centre, u);
  const float lu = vectorlength(u);
  for (float& x : u) x /= lu;
  diff(node(coords, c), centre, tc);
  // u and the direction to c are parallel when c lies across the circle from a, and then they
  // define no plane.
  if (vectorcross(u, tc, n, 1) != 1.0f) {
    // c opposite to a: the plane comes from b instead.
    diff(node(coords, b), centre, tc);
    if (vectorcross(u, tc, n, 1) != 1.0f) {
      numerr = 1;
      return 0;
    }
  }
  // n comes from u and the direction to c, so w points to the side of c and growing angles turn
  // towards it. When b had to stand in, the turn goes towards b.
  vectorcross(n, u, w, 1);
  const double twopi = 8.0 * std::atan(1.0);
  for (int32_t k = 0; k < count; ++k) {
    // Each angle is computed afresh from k, so rounding does not build up. A count of 4 gives 0,
    // 90, 180 and 270 degrees; the start point is not repeated at the end.
    const double phi = twopi * k / count;
    const float cs = static_cast<float>(std::cos(phi));
    const float sn = static_cast<float>(std::sin(phi));
    for (int j = 0; j < 3; ++j) points[3 * k + j] = centre[j] + radius * (cs * u[j] + sn * w[j]);
  }
  for (int j = 0; j < 3; ++j) {
    frame[j] = centre[j];
    frame[3 + j] = u[j];
    frame[6 + j] = w[j];
  }
  return count;
}

int32_t addpointelements(int32_t type, const float* points, int32_t n, int32_t group,
                         int32_t firstnode) {
  if (n < 1 || points == nullptr) return 0;
  StructureContainer& s = structbytype(type);
  // Room for n + 1 more nodes and elements is required before anything is written, because the
  // loop below stores coordinates and IDs directly.
  if (!s.hasrows() || s.nodecapacity - s.nodecount < n + 1 ||
      s.elemcapacity - s.elemcount < n + 1) {
    reservestruct(type, n + 10, n + 10, 0);
  }
  int32_t smallest = 0, largest = 0;
  // The highest element number is read before rows are added; new elements continue from it, so 40
  // followed by three points gives 41, 42 and 43.
  getelemidrange(s, smallest, largest);
  constexpr int32_t kWidth = 8;
  std::vector<int32_t> rows(static_cast<std::size_t>(n + 1) * kWidth, 0);
  std::vector<int32_t> layers(static_cast<std::size_t>(n) + 1, 0);
  std::vector<int32_t> colours(static_cast<std::size_t>(n) + 1, 1);
  for (int32_t k = 1; k <= n; ++k) {
    // Nodes enter the container here, ahead of their elements, so the index placed in row[4]
    // already exists when the rows are appended.
    const int32_t index = ++s.nodecount;
    std::memcpy(s.editcoord(index), node(points, k), 3 * sizeof(float));
    s.nodeids[index] = index;
    int32_t* row = rows.data() + static_cast<std::ptrdiff_t>(k) * kWidth;
    row[0] = largest + k;
    row[1] = 1;
    row[2] = 0;
    row[3] = group;
    row[4] = index;
  }
  std::vector<const int32_t*> rowptrs(static_cast<std::size_t>(n) + 1, nullptr);
  for (int32_t k = 1; k <= n; ++k) rowptrs[k] = rows.data() + static_cast<std::ptrdiff_t>(k) * kWidth;
  appendelementrows(type, rowptrs.data(), kWidth, n, layers.data(), colours.data());
  // This covers every node from firstnode on, including nodes that were there before this call.
  // The lower limit of 1 keeps slot 0 out.
  for (int32_t i = std::max(firstnode, 1); i <= s.nodecount; ++i) s.nodeids[i] = i;
  return n;
}

// --- Numeric kernel routines ---------------------------------------------------------------

void pointbbox(const float* points, int32_t n, float* box, float& tolerance) {
  if (n < 1) {
    for (int k = 0; k < 6; ++k) box[k] = 0.0f;
    tolerance = 0.0f;
    return;
  }
  for (int k = 0; k < 3; ++k) {
    box[2 * k] = 1e20f;
    box[2 * k + 1] = -1e20f;
  }
  for (int32_t i = 1; i <= n; ++i) {
    const float* p = node(points, i);
    for (int k = 0; k < 3; ++k) {
      box[2 * k] = std::min(box[2 * k], p[k]);
      box[2 * k + 1] = std::max(box[2 * k + 1], p[k]);
    }
  }
  float largest = 0.0f;
  for (int k = 0; k < 3; ++k) largest = std::max(largest, box[2 * k + 1] - box[2 * k]);
  // The tolerance uses the extents before widening. With a largest extent of 20, 50 points give 20
  // / 1000 = 0.02 and 200 points give 20 / 2000 = 0.01.
  tolerance = largest / static_cast<float>(std::max(10 * n, 1000));
  for (int k = 0; k < 3; ++k) {
    float extent = box[2 * k + 1] - box[2 * k];
    // A direction without extent is widened by 0.01 / 10000 = 0.000001 on each side.
    if (extent < 0.00001f) extent = 0.01f;
    box[2 * k] -= extent / 10000.0f;
    box[2 * k + 1] += extent / 10000.0f;
  }
}

namespace {

// Corner nodes of a surface row taking part in the edge search; 0 when it does not.
int32_t surfacecorners(const int32_t* rows, int32_t rowwidth, int32_t element, int32_t* corners) {
  const int32_t* row = rows + static_cast<std::ptrdiff_t>(element) * rowwidth;
  int32_t count = 0;
  const int32_t* entries = row;
  // The row width alone decides the layout: wide rows hold a type code in word 1 and nodes from
  // word 4, narrow ones start directly with the nodes. In a narrow row a missing or zero fourth
  // node means a triangle.
  if (rowwidth > 5) {
    if (row[1] < 30 || row[1] > 59) return 0;
    count = row[1] < 40 ? 3 : 4;
    entries = row + 4;
  } else {
    if (rowwidth < 3 || row[2] <= 0) return 0;
    count = (rowwidth < 4 || row[3] <= 0) ? 3 : 4;
  }
  for (int32_t k = 0; k < count; ++k) corners[k] = std::abs(entries[k]);
  return count;
}

}  // namespace

void edgeneighbours(EdgeNeighbours& neighbours) {
  const int32_t* rows = neighbours.rows;
  const int32_t *heads = neighbours.heads, *records = neighbours.records;
  const int32_t rowwidth = neighbours.rowwidth, element = neighbours.element;
  const int32_t edge = neighbours.edge, capacity = neighbours.capacity;
  int32_t* list = neighbours.list;
  int32_t& count = neighbours.count;
  // Cleared first, so every early return reports an empty list.
  count = 0;
  int32_t own[4];
  const int32_t corners = surfacecorners(rows, rowwidth, element, own);
  if (corners == 0 || edge < 1 || edge > corners) return;
  const int32_t s = own[edge - 1];
  // The remainder closes the ring: edge 3 of a triangle runs from own[2] to own[0].
  const int32_t e = own[edge % corners];
  // Different edges can share a sum, as 3-8 and 5-6 both give 11, so the chain holds only
  // candidates and both corners are compared below.
  const int32_t head = heads[s + e];
  if (head >= 0) return;
  // Element 12 with edge 3 is coded as 50; dividing by 4 gives the element back and the remainder
  // 2 plus 1 the edge.
  const int32_t self = element * 4 + (edge - 1);
  int32_t record = -head;
  // Chains are built by the callers; a bound on the walk keeps a damaged chain from
  // looping for ever.
  for (int32_t steps = 0; record >= 1 && steps < 10000000; ++steps) {
    const int32_t* r = records + 6 * static_cast<std::ptrdiff_t>(record) - 5;
    for (int32_t k = 0; k < 5; ++k) {
      const int32_t entry = r[k];
      // Entries fill a record from the front, so the first empty one ends the whole search, not
      // just this record.
      if (entry <= 0) return;
      if (entry == self) continue;
      int32_t other[4];
      const int32_t oc = surfacecorners(rows, rowwidth, entry / 4, other);
      const int32_t oe = entry % 4 + 1;
      if (oc == 0 || oe > oc) continue;
      const int32_t t = other[oe - 1];
      const int32_t u = other[oe % oc];
      int32_t listed = 0;
      if (s == u && e == t) {
        listed = entry;
      } else if (s == t && e == u) {
        listed = -entry;
      } else {
        continue;
      }
      // A full list ends the search, so a count equal to capacity may mean that further neighbours
      // exist.
      if (count >= capacity) return;
      list[++count] = listed;
    }
    record = r[5];
  }
}

int32_t coorsysnumbers(int32_t* list, int32_t size) {
  for (int32_t k = 1; k <= size; ++k) list[k] = 0;
  int32_t next = 1;
  for (const CoordSystem& cs : coorsystab.sys) {
    if (next > size) break;
    if (cs.number > 0) list[next++] = cs.number;
  }
  // When the list is full this is size + 1, so next - 1 is the number of systems stored either
  // way.
  return next;
}
