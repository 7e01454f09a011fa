/*
 * Turns the shown elements of a structure into plane faces with edge codes, kept in the
 * structure's own face arrays, and places integration points on the same curved shells.
 * buildsurface is the main path: it returns the stored faces while they still fit the selection,
 * otherwise it takes the outer faces of linear elements or runs surface_approxtype, then adds line
 * elements. An approximated shell starts as parameter pairs in an ApproxRecord, which blending of
 * its edge curves overwrites with positions; Approximation collects these and merges coincident
 * points. Point and element numbers start at 1, face indices at 0, and point 0 in a face means
 * unused.
 */
#include "cpprout/graphics/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "cpprout/framework/largepages.h"
#include "cpprout/freemesh/services.h"
#include "cpprout/graphics/elemskin.h"
#include "cpprout/graphics/facenormals.h"
#include "cpprout/graphics/outerfaces.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/coincidentnodes.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/structure.h"

// surfacehooks is shared state: buildsurface asks it on each call for type 2 whether results at
// integration points are present, so a reset here can change which kind of faces the next build
// makes.
void resetsurfacehooks() { surfacehooks = installedhooks<SurfaceHooks>(); }

namespace {

// --- Curved element geometry ------------------------------------------------------------

// One element edge through its nodes: a straight line, the circular arc through its one
// intermediate node, or a chord-length spline through several.
struct EdgeCurve {
  // At most kEdgeCols points fit, the size of p and s; set relies on the caller for that limit.
  int32_t m = 0;                 // points
  double p[kEdgeCols][3] = {};
  double s[kEdgeCols] = {};      // chord parameters 0..1 (spline)
  int32_t kind = 0;              // 0 straight, 1 arc, 2 spline
  // Used by kind 1 only: ra points from the centre to the first node, rb is ra turned a quarter in
  // the arc's plane, and angle is the sweep in radians from first to last node.
  double centre[3] = {}, ra[3] = {}, rb[3] = {}, angle = 0;

  // Chooses the curve by point count: 2 points stay straight, 3 try the arc, 4 or more become a
  // spline. The kind remains 0 when the points give no usable curve, for instance a spline whose
  // points all coincide, which also avoids dividing by a zero length.
  void set(const int32_t* nodes, int32_t count, const float* coords) {
    m = std::max(count, 1);
    for (int32_t k = 0; k < m; ++k)
      for (int a = 0; a < 3; ++a) p[k][a] = coords[3 * static_cast<size_t>(nodes[k]) + a];
    kind = 0;
    if (m == 3) setarc();
    if (m >= 4) {
      // Parameters grow with the distance between nodes, so unevenly spaced nodes do not distort
      // the spline. Chords of 1, 1 and 2 add up to 4 and give s = 0, 0.25, 0.5, 1.
      double total = 0;
      s[0] = 0;
      for (int32_t k = 1; k < m; ++k) {
        total += std::sqrt(sq(p[k][0] - p[k - 1][0]) + sq(p[k][1] - p[k - 1][1]) +
                           sq(p[k][2] - p[k - 1][2]));
        s[k] = total;
      }
      if (total > 0) {
        for (int32_t k = 1; k < m; ++k) s[k] /= total;
        kind = 2;
      }
    }
  }

  static double sq(double v) { return v * v; }

  // Circle through three points, found from the two chords b and c that leave the start. For
  // (1,0,0), (0,1,0), (-1,0,0): w = (0,0,2), ww = 4, bb = 2, cc = 4, t = (0,4,0), q = (-8,0,0), so
  // the centre is 1 - 8/8 = 0 in x and the sweep is pi.
  void setarc() {
    double b[3], c[3], w[3];
    for (int a = 0; a < 3; ++a) {
      b[a] = p[1][a] - p[0][a];
      c[a] = p[2][a] - p[0][a];
    }
    cross(b, c, w);
    const double ww = dot(w, w), bb = dot(b, b), cc = dot(c, c);
    // ww equals bb * cc times the squared sine of the angle between the chords, so the test is
    // independent of the element's size and triggers below a sine of 1e-5. The second test catches
    // coincident points, where both sides are 0.
    if (ww <= 1e-10 * bb * cc || ww == 0) return;  // in line: straight
    double t[3], q[3];
    for (int a = 0; a < 3; ++a) t[a] = cc * b[a] - bb * c[a];
    cross(w, t, q);
    for (int a = 0; a < 3; ++a) centre[a] = p[0][a] + q[a] / (2 * ww);
    double n[3];
    const double wl = std::sqrt(ww);
    for (int a = 0; a < 3; ++a) {
      n[a] = w[a] / wl;
      ra[a] = p[0][a] - centre[a];
    }
    cross(n, ra, rb);  // ra turned a quarter about the normal
    double re[3];
    for (int a = 0; a < 3; ++a) re[a] = p[2][a] - centre[a];
    // The triangle start, middle, end turns positively about n, so the arc from the start
    // through the middle to the end runs positively as well.
    angle = std::atan2(dot(rb, re), dot(ra, re));
    // atan2 gives -pi to pi, but the sweep must be positive to pass through the middle node. An
    // arc of 270 degrees comes out as -90 and becomes 270 here.
    if (angle <= 0) angle += 2 * M_PI;
    kind = 1;
  }

  static void cross(const double* a, const double* b, double* o) {
    o[0] = a[1] * b[2] - a[2] * b[1];
    o[1] = a[2] * b[0] - a[0] * b[2];
    o[2] = a[0] * b[1] - a[1] * b[0];
  }
  static double dot(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  }

  // Point at parameter t, 0 at the first node and 1 at the last. On an arc t is a fraction of the
  // sweep, on a spline a fraction of the chord length, so a middle node that is off centre is not
  // met at t = 0.5. A straight edge uses its two end nodes only.
  void at(double t, double* out) const {
    t = std::clamp(t, 0.0, 1.0);
    if (kind == 1) {
      const double phi = t * angle, cs = std::cos(phi), sn = std::sin(phi);
      for (int a = 0; a < 3; ++a) out[a] = centre[a] + cs * ra[a] + sn * rb[a];
      return;
    }
    if (kind == 2) {
      // The search stops at m - 2 so that k + 1 is still a point, even at t = 1. A parameter
      // exactly on a node belongs to the segment that ends there.
      int32_t k = 0;
      while (k < m - 2 && t > s[k + 1]) ++k;
      const double h = s[k + 1] - s[k];
      // Two coincident nodes give a segment of length 0; x = 0 then returns the first of them
      // without a division by zero.
      const double x = h > 0 ? (t - s[k]) / h : 0;
      double t0[3], t1[3];
      tangent(k, t0);
      tangent(k + 1, t1);
      // Cubic Hermite weights. The tangents are derivatives by the chord parameter over the whole
      // edge, so they are multiplied by h to suit x, which runs from 0 to 1 within the segment.
      // Neighbouring segments share the tangent at their common node and therefore join smoothly.
      const double h00 = 2 * x * x * x - 3 * x * x + 1, h10 = x * x * x - 2 * x * x + x;
      const double h01 = -2 * x * x * x + 3 * x * x, h11 = x * x * x - x * x;
      for (int a = 0; a < 3; ++a)
        out[a] = h00 * p[k][a] + h10 * h * t0[a] + h01 * p[k + 1][a] + h11 * h * t1[a];
      return;
    }
    for (int a = 0; a < 3; ++a) out[a] = (1 - t) * p[0][a] + t * p[m - 1][a];
  }

  // Derivative by the chord parameter at point k (central, one-sided at the ends).
  void tangent(int32_t k, double* out) const {
    const int32_t a0 = std::max(k - 1, 0), a1 = std::min(k + 1, m - 1);
    // d is 0 only where the neighbouring points coincide; a zero derivative then replaces the
    // division.
    const double d = s[a1] - s[a0];
    for (int a = 0; a < 3; ++a) out[a] = d > 0 ? (p[a1][a] - p[a0][a]) / d : 0;
  }
};

// The node sequences of the edges of a shell element, with codes 41 and 31 read like 42
// and 32. Returns false for a code without edges.
bool shelledgecurves(const int32_t* row, int32_t rowwidth, const float* coords, int32_t code,
                     EdgeCurve* curves, int32_t edges) {
  if (code == 41 || code == 31) code += 1;
  // Codes ending in 5 have no fixed length here, so their row is searched up to entry 44; for the
  // others elemrowlength gives the end. Both are held within the row's width.
  int32_t len = code % 10 == 5 ? std::min(rowwidth, 44) : elemrowlength(row, rowwidth);
  if (len < 0) return false;
  len = std::min(len, rowwidth);
  EdgeTable table;
  const int32_t n = elementedges(row, 4, len, table, code, 1);
  if (n < edges) return false;
  // Each table row starts with its number of nodes, followed by the node numbers, which is why the
  // curve reads from column 1.
  for (int32_t e = 0; e < edges; ++e) curves[e].set(&table[e][1], table[e][0], coords);
  return true;
}

// Places the parameter pairs (u, v) of rec.points on the quadrilateral: Coons blending of
// the four edge curves.
bool quadgrid(const int32_t* row, int32_t rowwidth, const float* coords, int32_t code,
              ApproxRecord& rec) {
  EdgeCurve e[4];
  if (!shelledgecurves(row, rowwidth, coords, code, e, 4)) return false;
  // The corners are the start points of the four edges. This relies on the edges running round the
  // element one after another, each beginning where the previous one ends.
  double c[4][3];
  for (int a = 0; a < 3; ++a) {
    c[0][a] = e[0].p[0][a];
    c[1][a] = e[1].p[0][a];
    c[2][a] = e[2].p[0][a];
    c[3][a] = e[3].p[0][a];
  }
  for (int32_t k = 1; k <= rec.pointcount; ++k) {
    float* pt = rec.points + 3 * k;
    // The pair is read before the loop below overwrites the same slot with the position, so a
    // record can be placed only once; a second pass would take coordinates for parameters.
    const double u = pt[0], v = pt[1];
    double e1[3], e2[3], e3[3], e4[3];
    e[0].at(u, e1);
    e[1].at(v, e2);
    // Edges 3 and 4 run against u and v because the outline goes round, hence 1 - u and 1 - v.
    e[2].at(1 - u, e3);
    e[3].at(1 - v, e4);
    for (int a = 0; a < 3; ++a) {
      // Both pairs of opposite edges contribute the corners, so the bilinear surface through the
      // corners is taken off once. At u = v = 0 the sum is c0 + c0 - c0 = c0, and along v = 0 the
      // result is exactly edge 1.
      const double bl = (1 - u) * (1 - v) * c[0][a] + u * (1 - v) * c[1][a] + u * v * c[2][a] +
                        (1 - u) * v * c[3][a];
      pt[a] = static_cast<float>((1 - v) * e1[a] + v * e3[a] + (1 - u) * e4[a] + u * e2[a] - bl);
    }
  }
  return true;
}

// The same for a triangle over the collapsed square (u across each row, v to corner 3).
bool trianglegrid(const int32_t* row, int32_t rowwidth, const float* coords, int32_t code,
                  ApproxRecord& rec) {
  EdgeCurve e[3];
  if (!shelledgecurves(row, rowwidth, coords, code, e, 3)) return false;
  double c[3][3];
  for (int a = 0; a < 3; ++a) {
    c[0][a] = e[0].p[0][a];
    c[1][a] = e[1].p[0][a];
    c[2][a] = e[2].p[0][a];
  }
  for (int32_t k = 1; k <= rec.pointcount; ++k) {
    float* pt = rec.points + 3 * k;
    const double u = pt[0], v = pt[1];
    double e1[3], e2[3], e3[3];
    e[0].at(u, e1);
    e[1].at(v, e2);
    // Edge 3 runs from corner 3 back to corner 1, so at v = 0 it has to be read at its end.
    e[2].at(1 - v, e3);
    for (int a = 0; a < 3; ++a) {
      // The fourth side of the square has shrunk to corner 3. At v = 1 the terms are c2 + (1 - u)
      // c2 + u c2 - c2, which is corner 3 for every u.
      const double bl = (1 - u) * (1 - v) * c[0][a] + u * (1 - v) * c[1][a] + v * c[2][a];
      pt[a] = static_cast<float>((1 - v) * e1[a] + v * c[2][a] + (1 - u) * e3[a] + u * e2[a] - bl);
    }
  }
  return true;
}

// Five parameters 0, 0.25, 0.5, 0.75, 1. The patterns for straight edges are written for this grid
// and do nothing for another n or for a face count other than 16.
void defaultparams(ApproxRecord& rec) {
  rec.n = 5;
  for (int32_t i = 0; i < 5; ++i) rec.params[i] = 0.25f * static_cast<float>(i);
}

// Overwrites face f (0-based) in place without changing facecount. Missing points become 0, which
// makes a triangle; codes are not filled up, so callers pass all four.
void setface(ApproxRecord& rec, int32_t f, std::initializer_list<int32_t> pts,
             std::initializer_list<int32_t> codes) {
  int32_t k = 0;
  for (int32_t p : pts) rec.faces[4 * f + k++] = p;
  for (; k < 4; ++k) rec.faces[4 * f + k] = 0;
  k = 0;
  for (int32_t c : codes) rec.codes[4 * f + k++] = c;
}

// --- Quadrilateral patterns for straight edges of 8-node quadrilaterals ------------------

struct PatternFace {
  int32_t index;    // 1-based face of the 16
  int32_t pts[4];
  // Code k belongs to the side from point k to the next one: 0 on the element's outline, -1
  // inside. In a triangle the third side closes to the first point and the fourth code has no
  // side.
  int32_t codes[4];
};

// Turns a pattern of the 5 x 5 grid a quarter: the pattern of edge k becomes that of k + 1.
int32_t turnpoint(int32_t p) {
  const int32_t r = (p - 1) / 5, i = (p - 1) % 5;
  return 5 * i + (4 - r) + 1;
}
// The same turn for the 4 x 4 faces, so that a turned pattern replaces the faces lying under its
// turned points: face 1 goes to 4, 4 to 16, 16 to 13 and 13 to 1.
int32_t turnface(int32_t f) {
  const int32_t r = (f - 1) / 4, l = (f - 1) % 4;
  return 4 * l + (3 - r) + 1;
}

// The pattern is taken by value because it is turned in place. The codes need no change, since
// they follow the order of the points. With replaceall the pattern becomes the whole face list and
// its indices are ignored; otherwise each entry overwrites the face of its index and the other
// faces stay.
void applypattern(ApproxRecord& rec, std::vector<PatternFace> pattern, int32_t turns,
                  bool replaceall) {
  for (int32_t t = 0; t < turns; ++t)
    for (PatternFace& f : pattern) {
      f.index = turnface(f.index);
      for (int32_t& p : f.pts)
        if (p) p = turnpoint(p);
    }
  if (replaceall) {
    rec.facecount = 0;
    for (const PatternFace& f : pattern) {
      std::copy(f.pts, f.pts + 4, rec.faces + 4 * rec.facecount);
      std::copy(f.codes, f.codes + 4, rec.codes + 4 * rec.facecount);
      ++rec.facecount;
    }
    return;
  }
  for (const PatternFace& f : pattern) {
    std::copy(f.pts, f.pts + 4, rec.faces + 4 * (f.index - 1));
    std::copy(f.codes, f.codes + 4, rec.codes + 4 * (f.index - 1));
  }
}

// missing: bit k set when the mid-side node of edge k + 1 is absent.
void quadpatterns(ApproxRecord& rec, int32_t missing) {
  // Edge 1 straight: the first row of faces is redrawn so that side 1-5 belongs to one face.
  // Points 2, 3 and 4 drop out, leaving 22 points and still 16 faces.
  const std::vector<PatternFace> one = {{1, {1, 7, 6, 0}, {-1, -1, 0, -1}},
                                        {2, {1, 5, 8, 7}, {0, -1, -1, -1}},
                                        {3, {5, 9, 8, 0}, {-1, -1, -1, -1}},
                                        {4, {5, 10, 9, 0}, {0, -1, -1, -1}}};
  // Edges 2 and 4 straight: four strips run from edge 1 to edge 3, and the 15 points of the rows
  // between are not used.
  const std::vector<PatternFace> opposite24 = {{1, {1, 2, 22, 21}, {0, -1, 0, 0}},
                                               {2, {2, 3, 23, 22}, {0, -1, 0, -1}},
                                               {3, {3, 4, 24, 23}, {0, -1, 0, -1}},
                                               {4, {4, 5, 25, 24}, {0, 0, 0, -1}}};
  // Edges 1 and 3 straight: the strips run from edge 4 to edge 2 and use only the first and last
  // point of each row.
  const std::vector<PatternFace> opposite13 = {{1, {6, 1, 5, 10}, {0, 0, 0, -1}},
                                               {2, {11, 6, 10, 15}, {0, -1, 0, -1}},
                                               {3, {16, 11, 15, 20}, {0, -1, 0, -1}},
                                               {4, {21, 16, 20, 25}, {0, -1, 0, 0}}};
  // Edges 1 and 2 straight. The seven entries are the faces along these edges; the nine others
  // keep their grid points, and points 2, 3, 4, 10, 15 and 20 drop out.
  const std::vector<PatternFace> adjacent = {{1, {1, 7, 6, 0}, {-1, -1, 0, -1}},
                                             {2, {1, 5, 8, 7}, {0, -1, -1, -1}},
                                             {3, {5, 9, 8, 0}, {-1, -1, -1, -1}},
                                             {4, {5, 14, 9, 0}, {-1, -1, -1, -1}},
                                             {8, {5, 25, 14, 0}, {0, -1, -1, -1}},
                                             {12, {25, 19, 14, 0}, {-1, -1, -1, -1}},
                                             {16, {25, 24, 19, 0}, {0, -1, -1, -1}}};
  // Only edge 1 still curved. The ten faces along edge 1, edge 2, edge 3 and edge 4 are replaced,
  // while the inner faces 2, 3, 6, 7, 10 and 11 stay, which leaves 16 of the 25 points.
  const std::vector<PatternFace> three = {{4, {5, 9, 4, 0}, {-1, -1, 0, -1}},
                                          {8, {5, 14, 9, 0}, {-1, -1, -1, -1}},
                                          {12, {5, 25, 14, 0}, {0, -1, -1, -1}},
                                          {16, {25, 19, 14, 0}, {-1, -1, -1, -1}},
                                          {15, {25, 21, 18, 19}, {0, -1, -1, -1}},
                                          {14, {21, 17, 18, 0}, {-1, -1, -1, -1}},
                                          {13, {21, 12, 17, 0}, {-1, -1, -1, -1}},
                                          {9, {21, 1, 12, 0}, {0, -1, -1, -1}},
                                          {5, {1, 7, 12, 0}, {-1, -1, -1, -1}},
                                          {1, {1, 2, 7, 0}, {0, -1, -1, -1}}};
  if (rec.n != 5 || rec.facecount != 16) return;
  int32_t count = 0;
  for (int32_t k = 0; k < 4; ++k) count += (missing >> k) & 1;
  // With no missing node nothing needs changing, and with all four missing the regular grid is
  // kept as it is.
  if (count == 0 || count == 4) return;
  if (count == 1) {
    for (int32_t k = 0; k < 4; ++k)
      if (missing == (1 << k)) applypattern(rec, one, k, false);
  } else if (count == 3) {
    for (int32_t k = 0; k < 4; ++k)
      if ((missing & (1 << k)) == 0) applypattern(rec, three, k, false);
  } else if (missing == 0b1010) {
    applypattern(rec, opposite24, 0, true);
  } else if (missing == 0b0101) {
    applypattern(rec, opposite13, 0, true);
  } else {
    // Adjacent pair: edges k + 1 and k + 2 missing.
    for (int32_t k = 0; k < 4; ++k)
      if (missing == ((1 << k) | (1 << ((k + 1) % 4)))) applypattern(rec, adjacent, k, false);
  }
  // Drop the faces emptied by the patterns (none here; they replace faces one for one or
  // the whole list) and the points no face uses any more.
  compactapprox(rec);
}

// missing: bit k set when the mid-side node of edge k + 1 (nodes 4, 5, 6) is absent.
void trianglepatterns(ApproxRecord& rec, int32_t missing) {
  if (rec.n != 5 || rec.facecount != 16) return;
  int32_t count = 0;
  for (int32_t k = 0; k < 3; ++k) count += (missing >> k) & 1;
  if (count == 0 || count == 3) return;
  const std::initializer_list<int32_t> c1 = {-1, -1, 0, -1}, c2 = {0, -1, -1, -1};
  if (count == 1) {
    std::vector<int32_t> removed;
    // Edge 1 straight: side 1-5 becomes one side of a four-point face, three faces take the place
    // of the seven in the first row, and faces 4 to 7 are dropped. 16 faces become 12, as in the
    // two cases below.
    if (missing == 1) {
      setface(rec, 0, {1, 7, 6}, c1);
      setface(rec, 1, {1, 5, 8, 7}, c2);
      setface(rec, 2, {5, 9, 8}, c2);
      removed = {4, 5, 6, 7};
    } else if (missing == 2) {
      setface(rec, 6, {5, 8, 4}, c1);
      setface(rec, 5, {5, 15, 11, 8}, c2);
      setface(rec, 11, {15, 13, 11}, c2);
      removed = {11, 14, 15, 16};
    } else {
      setface(rec, 7, {15, 11, 14}, c1);
      setface(rec, 1, {15, 1, 7, 11}, c2);
      setface(rec, 0, {1, 2, 7}, c2);
      removed = {9, 13, 14, 16};
    }
    // Moves the remaining faces up over the removed ones in place. The numbers in removed are
    // 1-based, and kept never passes f, so no face is overwritten before it is read.
    int32_t kept = 0;
    for (int32_t f = 0; f < rec.facecount; ++f) {
      if (std::find(removed.begin(), removed.end(), f + 1) != removed.end()) continue;
      std::copy(rec.faces + 4 * f, rec.faces + 4 * f + 4, rec.faces + 4 * kept);
      std::copy(rec.codes + 4 * f, rec.codes + 4 * f + 4, rec.codes + 4 * kept);
      ++kept;
    }
    rec.facecount = kept;
  } else {
    // The corner opposite the one curved edge is joined to that edge's five points: 15 for edge 1,
    // 1 for edge 2 and 5 for edge 3. Six points remain in use.
    int32_t fan[4][3];
    if ((missing & 1) == 0) {
      const int32_t f[4][3] = {{1, 2, 15}, {2, 3, 15}, {3, 4, 15}, {4, 5, 15}};
      std::copy(&f[0][0], &f[0][0] + 12, &fan[0][0]);
    } else if ((missing & 2) == 0) {
      const int32_t f[4][3] = {{5, 9, 1}, {9, 12, 1}, {12, 14, 1}, {14, 15, 1}};
      std::copy(&f[0][0], &f[0][0] + 12, &fan[0][0]);
    } else {
      const int32_t f[4][3] = {{15, 13, 5}, {13, 10, 5}, {10, 6, 5}, {6, 1, 5}};
      std::copy(&f[0][0], &f[0][0] + 12, &fan[0][0]);
    }
    // In each triangle the first side lies on the curved edge. The first and last triangles also
    // have a straight element edge, on their third and second side, and those get code 0 as well.
    setface(rec, 0, {fan[0][0], fan[0][1], fan[0][2]}, {0, -1, 0, -1});
    setface(rec, 1, {fan[1][0], fan[1][1], fan[1][2]}, {0, -1, -1, -1});
    setface(rec, 2, {fan[2][0], fan[2][1], fan[2][2]}, {0, -1, -1, -1});
    setface(rec, 3, {fan[3][0], fan[3][1], fan[3][2]}, {0, 0, -1, -1});
    rec.facecount = 4;
  }
  compactapprox(rec);
}

}  // namespace

// Drops the points that no face uses and closes the gaps. newnum first marks the used points, then
// holds their new numbers. Numbers only get smaller, so points can move down in place: with 1, 5
// and 6 used, point 5 moves to 2 and 6 to 3. Entries of 0 stay 0.
void compactapprox(ApproxRecord& rec) {
  int32_t newnum[ApproxRecord::kMaxPoints + 1] = {};
  for (int32_t f = 0; f < rec.facecount; ++f)
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t p = rec.faces[4 * f + k];
      if (p > 0 && p <= rec.pointcount) newnum[p] = 1;
    }
  int32_t n = 0;
  for (int32_t p = 1; p <= rec.pointcount; ++p) {
    if (!newnum[p]) continue;
    newnum[p] = ++n;
    std::copy(rec.points + 3 * p, rec.points + 3 * p + 3, rec.points + 3 * n);
  }
  rec.pointcount = n;
  for (int32_t f = 0; f < rec.facecount; ++f)
    for (int32_t k = 0; k < 4; ++k) {
      int32_t& p = rec.faces[4 * f + k];
      if (p > 0) p = newnum[p];
    }
}

// Approximates a quadrilateral by (n - 1) x (n - 1) faces over rec.params, or only places the n x
// n points when pointsonly is set, leaving the faces untouched. Returns 0 on success and 1 for a
// code it does not handle or for edges that cannot be built. An n outside 2 to 6 is replaced by
// the default five parameters.
int32_t approxquad(const int32_t* row, int32_t rowwidth, const float* coords,
                   ApproxRecord& rec, int32_t pointsonly) {
  const int32_t code = row[1];
  if (code < 40 || code > 47 || code == 44) return 1;
  if (rec.n <= 1 || rec.n > 6) defaultparams(rec);
  const int32_t n = rec.n;
  rec.pointcount = n * n;
  for (int32_t r = 0; r < n; ++r)
    for (int32_t i = 0; i < n; ++i) {
      // Points are numbered row by row with u running fastest; the third value is only a
      // placeholder until quadgrid writes the position.
      float* p = rec.points + 3 * (r * n + i + 1);
      p[0] = rec.params[i];
      p[1] = rec.params[r];
      p[2] = 0;
    }
  if (!quadgrid(row, rowwidth, coords, code, rec)) return 1;
  if (pointsonly) return 0;
  rec.facecount = 0;
  for (int32_t r = 0; r <= n - 2; ++r)
    for (int32_t l = 0; l <= n - 2; ++l) {
      const int32_t f = rec.facecount++;
      int32_t* q = rec.faces + 4 * f;
      // The points go round the cell. For n = 5, r = 1 and l = 2 the face is 8, 9, 14, 13.
      q[0] = r * n + 1 + l;
      q[1] = r * n + 2 + l;
      q[2] = (r + 1) * n + 2 + l;
      q[3] = (r + 1) * n + 1 + l;
      int32_t* c = rec.codes + 4 * f;
      c[0] = r == 0 ? 0 : -1;
      c[1] = l == n - 2 ? 0 : -1;
      c[2] = r == n - 2 ? 0 : -1;
      c[3] = l == 0 ? 0 : -1;
    }
  // The mid-side nodes stand in row entries 8 to 11, so a narrower row cannot be tested. A 0 there
  // marks the edge as straight.
  if ((code == 42 || code == 41) && rowwidth >= 12) {
    int32_t missing = 0;
    for (int32_t k = 0; k < 4; ++k)
      if (row[8 + k] == 0) missing |= 1 << k;
    if (missing) quadpatterns(rec, missing);
  }
  return 0;
}

// Approximates a triangle by rows of points that shorten towards corner 3. For n = 5 this gives 15
// points and 16 faces. Return value and default parameters work as in approxquad.
int32_t approxtriangle(const int32_t* row, int32_t rowwidth, const float* coords,
                       ApproxRecord& rec) {
  const int32_t code = row[1];
  if (code != 30 && code != 31 && code != 32 && code != 33 && code != 35 && code != 37)
    return 1;
  if (rec.n <= 1 || rec.n > 6) defaultparams(rec);
  const int32_t n = rec.n;
  rec.pointcount = 0;
  for (int32_t j = 0; j < n; ++j) {
    const float v = rec.params[j];
    for (int32_t i = 0; i <= n - 1 - j; ++i) {
      float u = rec.params[i];
      // trianglegrid expects u across the full width of each row, so the triangle's own u is
      // stretched by the row's remaining length. In row v = 0.75 the values 0 and 0.25 become 0
      // and 1. Near v = 1 only the corner is left and the division is skipped.
      if (v < 0.99f) u /= 1 - v;
      float* p = rec.points + 3 * (++rec.pointcount);
      p[0] = u;
      p[1] = v;
      p[2] = 0;
    }
  }
  if (!trianglegrid(row, rowwidth, coords, code, rec)) return 1;
  rec.facecount = 0;
  int32_t a = 1;
  for (int32_t j = 0; j <= n - 2; ++j) {
    // b is the first point of the next row, as row j holds n - j points. For n = 5 the rows start
    // at 1, 6, 10, 13 and 15.
    const int32_t b = a + (n - j);
    for (int32_t f = 0; f <= n - j - 2; ++f) {
      int32_t k = rec.facecount++;
      int32_t* q = rec.faces + 4 * k;
      q[0] = a + f;
      q[1] = a + f + 1;
      q[2] = b + f;
      q[3] = 0;
      int32_t* c = rec.codes + 4 * k;
      c[0] = j == 0 ? 0 : -1;
      c[1] = f == n - j - 2 ? 0 : -1;
      c[2] = f == 0 ? 0 : -1;
      c[3] = -1;
      // Between two upright triangles lies an inverted one, except after the last of the row. All
      // its sides are inside the element. In the first row, triangle 1, 2, 6 is followed by 2, 7,
      // 6.
      if (f < n - j - 2) {
        k = rec.facecount++;
        q = rec.faces + 4 * k;
        q[0] = a + f + 1;
        q[1] = b + f + 1;
        q[2] = b + f;
        q[3] = 0;
        c = rec.codes + 4 * k;
        c[0] = c[1] = c[2] = c[3] = -1;
      }
    }
    a = b;
  }
  if ((code == 32 || code == 31) && rowwidth >= 10) {
    int32_t missing = 0;
    for (int32_t k = 0; k < 3; ++k)
      if (row[7 + k] == 0) missing |= 1 << k;
    if (missing) trianglepatterns(rec, missing);
  }
  return 0;
}

// Gauss-Legendre abscissae on -1 to 1 in ascending order, with weights that add up to 2. n is held
// within 1 to 8, and both arrays need room for that many values. For n = 2 the result is about
// -0.5774 and 0.5774 with weights 1.
void gausspoints(int32_t n, double* abscissae, double* weights) {
  n = std::clamp(n, 1, 8);
  // Newton iteration on the Legendre polynomial from the usual cosine start values.
  for (int32_t i = 0; i < n; ++i) {
    double x = std::cos(M_PI * (i + 0.75) / (n + 0.5));
    double dp = 1;
    for (int32_t it = 0; it < 100; ++it) {
      double p0 = 1, p1 = x;
      for (int32_t k = 2; k <= n; ++k) {
        // Three-term recurrence: after the loop p1 is the polynomial of degree n at x and p0 that
        // of degree n - 1, both needed for the derivative below.
        const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      if (n == 1) {
        p1 = x;
        p0 = 1;
      }
      dp = n * (x * p1 - p0) / (x * x - 1);
      const double dx = p1 / dp;
      x -= dx;
      if (std::fabs(dx) < 1e-15) break;
    }
    // The cosine start values fall from near 1 to near -1 as i grows, so storing from the back
    // gives ascending order.
    abscissae[n - 1 - i] = x;
    weights[n - 1 - i] = 2 / ((1 - x * x) * dp * dp);
  }
}

// Integration points of rule 2, 3 or 4 as pairs x, y in the unit triangle: 3, 7 or 13 of them, so
// 26 coordinates and 13 weights must fit. The weights add up to 1 and so have to be multiplied by
// the triangle's area. Any other rule returns 0 and writes nothing.
int32_t trianglepoints(int32_t rule, double* coordinates, double* weights) {
  // Points in the order in which results at integration points list their values.
  struct RulePoint {
    double x, y, w;
  };
  constexpr double a3 = 0.1012865073234563, b3 = 0.7974269853530873, w3a = 0.1259391805448271;
  constexpr double c3 = 0.4701420641051151, d3 = 0.0597158717897698, w3b = 0.1323941527885062;
  constexpr double a4 = 0.065130102902216, b4 = 1 - 2 * a4, w4a = 0.053347235608838;
  constexpr double c4 = 0.312865496004874, d4 = 0.048690315425316, e4 = 1 - c4 - d4;
  constexpr double w4b = 0.077113760890257;
  constexpr double f4 = 0.260345966079040, g4 = 1 - 2 * f4, w4c = 0.175615257433208;
  constexpr double third = 1.0 / 3;
  static constexpr RulePoint rule2[] = {
      {1.0 / 6, 1.0 / 6, third}, {2.0 / 3, 1.0 / 6, third}, {1.0 / 6, 2.0 / 3, third}};
  static constexpr RulePoint rule3[] = {{a3, a3, w3a}, {b3, a3, w3a}, {a3, b3, w3a},
                                        {c3, d3, w3b}, {c3, c3, w3b}, {d3, c3, w3b},
                                        {third, third, 0.225}};
  // The weight of the centre point is negative; it balances the twelve others, which together
  // exceed 1.
  static constexpr RulePoint rule4[] = {
      {a4, a4, w4a}, {b4, a4, w4a}, {a4, b4, w4a}, {c4, d4, w4b}, {e4, c4, w4b},
      {d4, e4, w4b}, {e4, d4, w4b}, {c4, e4, w4b}, {d4, c4, w4b}, {f4, f4, w4c},
      {g4, f4, w4c}, {f4, g4, w4c}, {third, third, -0.149570044467682}};
  const RulePoint* pts = nullptr;
  int32_t n = 0;
  switch (rule) {
    case 2: pts = rule2; n = 3; break;
    case 3: pts = rule3; n = 7; break;
    case 4: pts = rule4; n = 13; break;
    default: return 0;
  }
  for (int32_t k = 0; k < n; ++k) {
    coordinates[2 * k] = pts[k].x;
    coordinates[2 * k + 1] = pts[k].y;
    weights[k] = pts[k].w;
  }
  return n;
}

// Places Gauss points on a quadrilateral by using their abscissae as the grid parameters of
// approxquad in points-only mode. The record is reset first, and its points come row by row.
// Returns their number, or 0 when the element cannot be approximated.
int32_t quadgausspoints(int32_t n, ApproxRecord& rec, const int32_t* row, int32_t rowwidth,
                        const float* coords) {
  rec = ApproxRecord();
  n = std::clamp(n, 1, 6);
  double x[8], w[8];
  gausspoints(n, x, w);
  rec.n = n;
  // Moves the abscissae from -1..1 to the 0..1 range of the edge curves. For n = 3 the parameters
  // are about 0.1127, 0.5 and 0.8873.
  for (int32_t i = 0; i < n; ++i) rec.params[i] = static_cast<float>((x[i] + 1) / 2);
  if (approxquad(row, rowwidth, coords, rec, 1) != 0) return 0;
  return rec.pointcount;
}

// Places the points of a triangle rule on the curved element. Returns 3, 7 or 13, and 1 on
// failure, a value no rule gives as its number of points. Codes 31 and 35, which approxtriangle
// takes, are refused here.
int32_t trigausspoints(int32_t rule, ApproxRecord& rec, const int32_t* row, int32_t rowwidth,
                       const float* coords) {
  const int32_t code = row[1];
  if (code != 30 && code != 32 && code != 33 && code != 37) return 1;
  rec = ApproxRecord();
  double ac[26], w[13];
  const int32_t n = trianglepoints(rule, ac, w);
  if (n == 0) return 1;
  rec.pointcount = n;
  for (int32_t k = 0; k < n; ++k) {
    const double u = ac[2 * k], v = ac[2 * k + 1];
    float* p = rec.points + 3 * (k + 1);
    // Same stretching of u as in approxtriangle: the rule point (1/6, 2/3) becomes u = (1/6) /
    // (1/3) = 0.5, the middle of its row.
    p[0] = static_cast<float>(v < 0.99 ? u / (1 - v) : u);
    p[1] = static_cast<float>(v);
    p[2] = 0;
  }
  if (!trianglegrid(row, rowwidth, coords, code, rec)) return 1;
  return n;
}

namespace {

// --- Polygon elements ---------------------------------------------------------------------

// The mesh of one polygon element as faces of local points (1-based, 3D), with edge codes
// -1 inside and 0 on the outline.
struct PolygonMesh {
  // Slot 0 is an unused point, which lets point numbers start at 1; count leaves it out.
  std::vector<float> points{0, 0, 0};
  std::vector<int32_t> faces;
  std::vector<int32_t> codes;
  int32_t count() const { return static_cast<int32_t>(points.size() / 3) - 1; }
};

// Outline nodes of a polygon row (closing entry excluded) and the extrusion node (0 none).
void polygonoutline(const int32_t* row, int32_t rowwidth, std::vector<int32_t>& nodes,
                    int32_t& extrusion) {
  // Reads nodes from entry 4 until a 0, the end of the row or the return of the first node. Signs
  // are dropped and a node repeated directly is taken once. Entries 5, 6, -7, 5, 12 give the
  // outline 5, 6, 7, and for code 105 the extrusion node 12.
  nodes.clear();
  extrusion = 0;
  const int32_t end = std::min(rowwidth, 44);
  if (end <= 4 || row[4] == 0) return;
  const int32_t first = std::abs(row[4]);
  int32_t w = 4;
  bool closed = false;
  for (; w < end; ++w) {
    const int32_t v = std::abs(row[w]);
    if (v == 0) break;
    if (w > 4 && v == first) {
      closed = true;
      break;
    }
    if (nodes.empty() || nodes.back() != v) nodes.push_back(v);
  }
  if (closed && row[1] == 105 && w + 1 < std::min(end, 4 + 42) && row[w + 1] != 0)
    extrusion = std::abs(row[w + 1]);
}

// Meshes the polygon in its plane; the outline fan when the mesher gives no mesh.
bool meshpolygonfaces(const int32_t* row, int32_t rowwidth, const float* coords,
                      int32_t nodecount, PolygonMesh& mesh, float& measure) {
  std::vector<int32_t> outline;
  int32_t extrusion = 0;
  polygonoutline(row, rowwidth, outline, extrusion);
  // Outline numbers are checked before any coordinate is read. A bad outline node rejects the
  // polygon, whereas a bad extrusion node below only leaves it flat.
  for (int32_t v : outline)
    if (v > nodecount) return false;
  if (extrusion > nodecount) extrusion = 0;
  const int32_t n = static_cast<int32_t>(outline.size());
  if (n < 3) return false;
  auto P = [&](int32_t v, int a) { return static_cast<double>(coords[3 * static_cast<size_t>(v) + a]); };
  // Size of the polygon as the sum of the coordinate differences between its first and third node;
  // the caller derives the tolerance for merging points from it.
  measure = std::fabs(coords[3 * outline[2]] - coords[3 * outline[0]]) +
            std::fabs(coords[3 * outline[2] + 1] - coords[3 * outline[0] + 1]) +
            std::fabs(coords[3 * outline[2] + 2] - coords[3 * outline[0] + 2]);
  // Plane by Newell's normal, x axis along the first side.
  double nrm[3] = {0, 0, 0};
  for (int32_t k = 0; k < n; ++k) {
    const int32_t a = outline[k], b = outline[(k + 1) % n];
    nrm[0] += (P(a, 1) - P(b, 1)) * (P(a, 2) + P(b, 2));
    nrm[1] += (P(a, 2) - P(b, 2)) * (P(a, 0) + P(b, 0));
    nrm[2] += (P(a, 0) - P(b, 0)) * (P(a, 1) + P(b, 1));
  }
  const double nl = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
  // The length of Newell's normal is twice the enclosed area, so this rejects outlines that
  // collapse to a line or a point and have no plane.
  if (nl < 1e-20) return false;
  for (double& v : nrm) v /= nl;
  const double o[3] = {P(outline[0], 0), P(outline[0], 1), P(outline[0], 2)};
  double ex[3] = {P(outline[1], 0) - o[0], P(outline[1], 1) - o[1], P(outline[1], 2) - o[2]};
  // The first side need not lie exactly in the mean plane of a warped outline. Removing its part
  // along the normal makes ex perpendicular to nrm, and their cross product ey completes a
  // right-handed frame.
  const double d = ex[0] * nrm[0] + ex[1] * nrm[1] + ex[2] * nrm[2];
  for (int a = 0; a < 3; ++a) ex[a] -= d * nrm[a];
  const double el = std::sqrt(ex[0] * ex[0] + ex[1] * ex[1] + ex[2] * ex[2]);
  if (el < 1e-20) return false;
  for (double& v : ex) v /= el;
  const double ey[3] = {nrm[1] * ex[2] - nrm[2] * ex[1], nrm[2] * ex[0] - nrm[0] * ex[2],
                        nrm[0] * ex[1] - nrm[1] * ex[0]};
  std::vector<double> loop;
  double perimeter = 0;
  for (int32_t k = 0; k < n; ++k) {
    const double q[3] = {P(outline[k], 0) - o[0], P(outline[k], 1) - o[1], P(outline[k], 2) - o[2]};
    loop.push_back(q[0] * ex[0] + q[1] * ex[1] + q[2] * ex[2]);
    loop.push_back(q[0] * ey[0] + q[1] * ey[1] + q[2] * ey[2]);
  }
  for (int32_t k = 0; k < n; ++k) {
    const int32_t m = (k + 1) % n;
    perimeter += std::hypot(loop[2 * m] - loop[2 * k], loop[2 * m + 1] - loop[2 * k + 1]);
  }
  std::vector<float> mc;
  std::vector<int32_t> tris;
  int32_t mnodes = 0, mtris = 0;
  const int32_t status =
      meshloop(loop, static_cast<float>(perimeter / n), mc, mnodes, tris, mtris);
  std::vector<double> plane;  // x, y per mesh point (0-based)
  std::vector<int32_t> tri;   // 1-based mesh points
  if (status == 0 && mtris > 0) {
    for (int32_t k = 1; k <= mnodes; ++k) plane.insert(plane.end(), {mc[3 * k], mc[3 * k + 1]});
    for (int32_t t = 0; t < mtris; ++t)
      tri.insert(tri.end(), {tris[3 * t], tris[3 * t + 1], tris[3 * t + 2]});
  } else {
    // No mesh from the mesher: the outline fan from its first point.
    plane = loop;
    // Triangles 1, k + 1, k + 2 on the outline points: five points give 1-2-3, 1-3-4 and 1-4-5.
    for (int32_t k = 1; k + 1 < n; ++k) tri.insert(tri.end(), {1, k + 1, k + 2});
  }
  const int32_t npts = static_cast<int32_t>(plane.size() / 2);
  mesh = PolygonMesh();
  for (int32_t k = 0; k < npts; ++k)
    for (int a = 0; a < 3; ++a)
      mesh.points.push_back(static_cast<float>(o[a] + plane[2 * k] * ex[a] + plane[2 * k + 1] * ey[a]));
  const int32_t ntri = static_cast<int32_t>(tri.size() / 3);
  // Edge codes: an edge only one triangle has is on the outline.
  std::map<std::pair<int32_t, int32_t>, int32_t> uses;
  for (int32_t t = 0; t < ntri; ++t)
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t a = tri[3 * t + k], b = tri[3 * t + (k + 1) % 3];
      ++uses[{std::min(a, b), std::max(a, b)}];
    }
  for (int32_t t = 0; t < ntri; ++t) {
    // The mesher turns counter-clockwise in the plane; keep the outline's own direction.
    mesh.faces.insert(mesh.faces.end(), {tri[3 * t], tri[3 * t + 1], tri[3 * t + 2], 0});
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t a = tri[3 * t + k], b = tri[3 * t + (k + 1) % 3];
      mesh.codes.push_back(uses[{std::min(a, b), std::max(a, b)}] == 1 ? 0 : -1);
    }
    mesh.codes.push_back(-1);
  }
  if (extrusion) {
    // Only the height of the extrusion node above the plane counts; an offset sideways is ignored,
    // and the body is always a right prism. The height is negative when the node lies against the
    // normal.
    double h = 0;
    for (int a = 0; a < 3; ++a) h += (P(extrusion, a) - o[a]) * nrm[a];
    for (int32_t k = 1; k <= npts; ++k)
      for (int a = 0; a < 3; ++a)
        mesh.points.push_back(static_cast<float>(mesh.points[3 * k + a] + h * nrm[a]));
    // The second layer repeats the triangles npts points further on, in the same direction and
    // with the same codes. New entries go to the end, so the indices 4 * t + k keep referring to
    // the first layer.
    for (int32_t t = 0; t < ntri; ++t) {
      for (int32_t k = 0; k < 3; ++k) mesh.faces.push_back(mesh.faces[4 * t + k] + npts);
      mesh.faces.push_back(0);
      for (int32_t k = 0; k < 4; ++k) mesh.codes.push_back(mesh.codes[4 * t + k]);
    }
    for (int32_t t = 0; t < ntri; ++t)
      for (int32_t k = 0; k < 3; ++k) {
        if (mesh.codes[4 * t + k] != 0) continue;
        const int32_t e = mesh.faces[4 * t + k], dd = mesh.faces[4 * t + (k + 1) % 3];
        // Each outline side of the first layer gets a four-point wall up to the second layer, with
        // all its sides on the outline. A square fanned into 2 triangles ends with 2 + 2 + 4 = 8
        // faces.
        mesh.faces.insert(mesh.faces.end(), {e, dd, dd + npts, e + npts});
        mesh.codes.insert(mesh.codes.end(), {0, 0, 0, 0});
      }
  }
  return !mesh.faces.empty();
}

// The face list being built by the approximation.
struct FaceList {
  // The structure's nodes come first under their own numbers, followed by the approximation
  // points, so a number above the node count marks a new point.
  std::vector<float> points;  // work points, 1-based
  // faces and codes hold four entries per face and elems one, so all three must grow together.
  std::vector<int32_t> faces, codes, elems;
  int32_t pointcount() const { return static_cast<int32_t>(points.size() / 3) - 1; }
  int32_t count() const { return static_cast<int32_t>(elems.size()); }
};

// The approximation of the shown elements of a structure (through its element skin, when it
// has one) by plane faces, built into the structure's face arrays.
class Approximation {
 public:
  // Clears the per-element face ranges and copies the nodes to the front of the work points. The
  // element skin must already be built in auxmode, as its element count sets the sizes here.
  // Elements that yield no faces keep a count of 0.
  Approximation(StructureContainer& s, bool auxmode, int32_t intpoints)
      : s_(s), src_(auxmode ? auxstruct : s), auxmode_(auxmode), intpoints_(intpoints), nodes_(s.nodecount),
        coords_(s.coords.data()) {
    const int32_t processed = src_.elemcount;
    assignlarge(s.elemfirstface, static_cast<size_t>(s.elemcount) + 2, 0);
    assignlarge(s.elemfacecount, static_cast<size_t>(s.elemcount) + 2, 0);
    if (auxmode) {
      auxstruct.approxfirst.assign(static_cast<size_t>(processed) + 1, 0);
      auxstruct.approxcount.assign(static_cast<size_t>(processed) + 1, 0);
    }
    fl_.points.assign(s.coords.begin(), s.coords.begin() + 3 * (static_cast<size_t>(nodes_) + 1));
    fl_.faces.reserve(static_cast<size_t>(processed) * 16 * 4);
  }

  // The faces of every element; polygons after the others.
  void approximate() {
    // The skin is taken whole, while without it the elements not selected are left out here.
    // Deferring the polygons places their faces behind those of the other elements.
    std::vector<int32_t> polygons;
    for (int32_t f = 1; f <= src_.elemcount; ++f) {
      if (!auxmode_ && s_.elemselect[f] <= 0) continue;
      const int32_t c = src_.row(f)[1];
      if (c == 105 || c == 400) polygons.push_back(f);
      else addelement(f);
    }
    for (int32_t f : polygons) addpolygon(f);
  }

  // Gives the work points their numbers in the structure and stores the faces: the count.
  int32_t store() {
    const int32_t total = fl_.pointcount();
    int32_t pointcount = nodes_;
    // pointcount goes in as the node count and comes back as the highest number given out, which
    // then decides whether the node arrays must grow.
    const std::vector<int32_t> newnum = numberpoints(pointcount);
    for (int32_t& p : fl_.faces)
      if (p > 0) p = newnum[p];
    if (pointcount > nodes_) {
      if (s_.nodecapacity < pointcount + 1) {
        const size_t slots = static_cast<size_t>(pointcount) + 2;
        s_.coords.resize(3 * slots, 0.0f);
        s_.nodeids.resize(slots, 0);
        s_.nodeselect.resize(slots, 0);
        s_.nodecapacity = pointcount + 1;
      }
      for (int32_t p = nodes_ + 1; p <= total; ++p) {
        const int32_t q = newnum[p];
        // Points merged with a node are not written back, so the structure's nodes keep their
        // exact coordinates.
        if (q > nodes_)
          std::copy(fl_.points.begin() + 3 * p, fl_.points.begin() + 3 * p + 3, s_.coords.edit().begin() + 3 * q);
      }
    }
    const int32_t facecount = fl_.count();
    const size_t cap = static_cast<size_t>(facecount) + 2;
    assignlarge(s_.facepointnums, 4 * cap, 0);
    assignlarge(s_.faceedgecodes, 4 * cap, 0);
    assignlarge(s_.faceelem, cap, 0);
    std::copy(fl_.faces.begin(), fl_.faces.end(), s_.facepointnums.begin());
    std::copy(fl_.codes.begin(), fl_.codes.end(), s_.faceedgecodes.begin());
    std::copy(fl_.elems.begin(), fl_.elems.end(), s_.faceelem.begin());
    s_.facecapacity = static_cast<int32_t>(cap);
    s_.facecount = facecount;
    s_.facepoints = pointcount;
    return facecount;
  }

 private:
  // Faces are recorded under the element of the structure, also when they come from a skin element
  // made from it.
  int32_t element(int32_t f) const { return auxmode_ ? auxstruct.skinsource[f] : f; }
  void measureof(const int32_t* row) {
    // Entries 4 and 6 are the first and third node: a diagonal of a quadrilateral, a side of a
    // triangle. The smallest such size over all elements sets the merge tolerance, and sizes of 0
    // are left out because they would turn merging off.
    const int32_t a = std::abs(row[4]), b = std::abs(row[6]);
    if (a < 1 || b < 1 || a > nodes_ || b > nodes_) return;
    const float m = std::fabs(coords_[3 * b] - coords_[3 * a]) + std::fabs(coords_[3 * b + 1] - coords_[3 * a + 1]) +
                    std::fabs(coords_[3 * b + 2] - coords_[3 * a + 2]);
    if (m > 0) smallest_ = std::min(smallest_, m);
  }
  // Stores where the faces of an element start and how many there are. If several skin elements
  // come from one element e, its entry holds the last of them, while approxfirst and approxcount
  // keep one range for each skin element f.
  void noteelement(int32_t f, int32_t e, int32_t first, int32_t count) {
    s_.elemfirstface[e] = first;
    s_.elemfacecount[e] = count;
    if (auxmode_) {
      auxstruct.approxfirst[f] = first;
      auxstruct.approxcount[f] = count;
    }
  }
  // Every node an element names must exist before its coordinates are read.
  bool nodesvalid(const int32_t* row, int32_t width) const {
    for (int32_t w = 4; w < width; ++w)
      if (std::abs(row[w]) > nodes_) return false;
    return true;
  }

  void addelement(int32_t f) {
    const int32_t e = element(f);
    const int32_t* row = src_.row(f);
    const int32_t c = row[1];
    // Codes up to 29 give no faces here; buildsurface adds the line elements 20 to 29 itself
    // afterwards.
    if (c <= 29) {
      noteelement(f, e, 1, 0);
      return;
    }
    // At least entries 4 to 7 are checked, because the simple branch below reads four nodes
    // whatever length the row reports.
    if (!nodesvalid(row, std::min(src_.rowwidth, std::max(elemrowlength(row, src_.rowwidth), 8)))) return;
    // Codes 30 and 40 are already plane faces on their own nodes and are divided only when values
    // at integration points are to be shown on them.
    if (intpoints_ || (c != 30 && c != 40)) {
      ApproxRecord rec;
      int32_t result = 1;
      if (c / 10 == 4) result = approxquad(row, src_.rowwidth, coords_, rec, 0);
      else if (c / 10 == 3) result = approxtriangle(row, src_.rowwidth, coords_, rec);
      if (result != 0) return;
      measureof(row);
      // The record numbers its points from 1, so adding the present point count gives their place
      // in the work list. Even points lying on nodes are new at this stage; numberpoints joins
      // them later.
      const int32_t shift = fl_.pointcount();
      for (int32_t k = 1; k <= rec.pointcount; ++k)
        fl_.points.insert(fl_.points.end(), rec.points + 3 * k, rec.points + 3 * k + 3);
      const int32_t first = fl_.count();
      for (int32_t q = 0; q < rec.facecount; ++q) {
        for (int32_t k = 0; k < 4; ++k) {
          const int32_t p = rec.faces[4 * q + k];
          fl_.faces.push_back(p > 0 ? p + shift : 0);
          fl_.codes.push_back(rec.codes[4 * q + k]);
        }
        fl_.elems.push_back(e);
      }
      noteelement(f, e, first, rec.facecount);
    } else {
      measureof(row);
      const int32_t first = fl_.count();
      for (int32_t k = 0; k < 4; ++k) {
        fl_.faces.push_back(std::abs(row[4 + k]));
        fl_.codes.push_back(0);
      }
      fl_.elems.push_back(e);
      noteelement(f, e, first, 1);
    }
  }

  void addpolygon(int32_t f) {
    const int32_t e = element(f);
    PolygonMesh mesh;
    float measure = 0;
    if (!meshpolygonfaces(src_.row(f), src_.rowwidth, coords_, nodes_, mesh, measure)) return;
    if (measure > 0) smallest_ = std::min(smallest_, measure);
    // Only the mesh points that faces use are kept.
    std::vector<int32_t> local(static_cast<size_t>(mesh.count()) + 1, 0);
    for (int32_t p : mesh.faces)
      if (p > 0) local[p] = 1;
    for (int32_t p = 1; p <= mesh.count(); ++p) {
      if (!local[p]) continue;
      fl_.points.insert(fl_.points.end(), mesh.points.begin() + 3 * p, mesh.points.begin() + 3 * p + 3);
      // local changes meaning here: until now 1 marked a used point, from here on it holds the
      // point's number in the work list.
      local[p] = fl_.pointcount();
    }
    const int32_t first = fl_.count();
    for (size_t q = 0; q < mesh.faces.size(); ++q) {
      const int32_t p = mesh.faces[q];
      fl_.faces.push_back(p > 0 ? local[p] : 0);
      fl_.codes.push_back(mesh.codes[q]);
    }
    const int32_t added = static_cast<int32_t>(mesh.faces.size() / 4);
    for (int32_t q = 0; q < added; ++q) fl_.elems.push_back(e);
    noteelement(f, e, first, added);
  }

  // Approximation points that coincide with nodes or with each other share one number; the
  // structure's own nodes keep theirs. pointcount: in the structure's count, out the new one.
  std::vector<int32_t> numberpoints(int32_t& pointcount) const {
    const int32_t total = fl_.pointcount();
    std::vector<int32_t> newnum(static_cast<size_t>(total) + 1, 0);
    for (int32_t p = 1; p <= nodes_; ++p) newnum[p] = p;
    if (total > nodes_) {
      std::vector<int32_t> partner(static_cast<size_t>(total) + 1, 0);
      std::vector<int32_t> flags(static_cast<size_t>(total) + 1, 1);
      // A small fraction of the smallest element size, so that points of one element are not
      // merged by mistake. A smallest size of 2, as for a unit square, gives 0.004. If no size was
      // measured the tolerance is 0.
      const float tolerance = smallest_ < 1e9f ? smallest_ / 500 : 0;
      findcoincidentnodes(fl_.points.data(), partner.data(), total, tolerance, flags.data(), 0);
      for (int32_t p = nodes_ + 1; p <= total; ++p) {
        const int32_t q = partner[p];
        // Partners have smaller numbers and are already settled when p is reached. With 100 nodes,
        // point 101 on node 7 gets 7, a free point 102 gets 101, and point 103 on 102 gets 101
        // too.
        newnum[p] = (q > 0 && q < p) ? newnum[q] : ++pointcount;
      }
    }
    return newnum;
  }

  StructureContainer& s_;
  const StructureContainer& src_;
  const bool auxmode_;
  const int32_t intpoints_;
  const int32_t nodes_;
  const float* coords_;
  FaceList fl_;
  // The start value doubles as the sign that nothing was measured; numberpoints tests it against
  // 1e9.
  float smallest_ = 1e10f;
};

}  // namespace

// Builds the faces of a structure by approximation and returns their number, 0 when it has no
// elements. Types other than 1 and 3 are read as 2. It neither checks for stored faces nor sets
// the selection key; buildsurface does both.
int32_t surface_approxtype(int32_t type, int32_t intpoints) {
  const int32_t stype = type == 1 ? 1 : (type == 3 ? 3 : 2);
  StructureContainer& s = structbytype(stype);
  if (s.elemcount <= 0 || !s.hasrows()) return 0;
  if (static_cast<int32_t>(s.elemselect.size()) < s.elemcount + 1)
    s.elemselect.resize(s.elemcount + 1, 0);
  bool auxmode = false;
  if (stype != 3) {
    // The skin has to exist before Approximation is constructed, since its constructor reads
    // auxstruct. The scratch structure, type 3, is approximated directly from its elements.
    elementskin(stype);
    auxmode = s.skinvalid == 1 && auxstruct.elemcount > 0;
  }
  Approximation approx(s, auxmode, intpoints);
  approx.approximate();
  return approx.store();
}

// Returns the number of faces, line elements included, and rebuilds them only when needed. The
// selection for which they were built is kept in facekeyselect, so changing which elements are
// shown makes the next call rebuild.
int32_t buildsurface(int32_t type) {
  const int32_t stype = type == 1 ? 1 : (type == 3 ? 3 : 2);
  StructureContainer& s = structbytype(stype);
  const int32_t n = s.elemcount;
  if (n <= 0 || !s.hasrows()) return 0;
  if (static_cast<int32_t>(s.elemselect.size()) < n + 1) s.elemselect.resize(n + 1, 0);
  const int32_t intpoints = stype == 2 && surfacehooks.integrationpointresults();

  if (facesvalid(s) && static_cast<int32_t>(s.facekeyselect.size()) == n + 1 &&
      std::equal(s.facekeyselect.begin() + 1, s.facekeyselect.end(), s.elemselect.begin() + 1)) {
    // Faces built without integration point results hold one face per linear shell. If such
    // results have come in since, a single face on a code 30 or 40 element shows that the stored
    // list is too coarse and must be built again.
    bool rebuild = false;
    if (intpoints && static_cast<int32_t>(s.elemfacecount.size()) > n)
      for (int32_t i = 1; i <= n && !rebuild; ++i) {
        const int32_t c = s.row(i)[1];
        rebuild = (c == 30 || c == 40) && s.elemfacecount[i] == 1;
      }
    if (!rebuild) return s.facecount;
  }

  freesurfacedata();
  freestruct(6);
  // The scratch structure is not among the containers the release above covers.
  s.facecount = 0;
  // The key and all normals derived from the old faces go together with them. A normal array left
  // behind would be indexed by the new face numbers.
  s.facekeycount = 0;
  s.facekeyselect.clear();
  s.facenormals.clear();
  s.nodenormals.clear();
  s.facecornerentry.clear();
  s.cornernormals.clear();
  s.normalangle = 0;

  // With values at integration points even linear shells are approximated (their points
  // carry the values), so only without them may the outer faces serve.
  bool linear = !intpoints;
  for (int32_t i = 1; i <= n && linear; ++i) {
    const int32_t c = s.row(i)[1];
    // One shown element whose code does not end in 0, or of code 400, sends the whole structure
    // through the approximation. Elements not shown have no influence.
    if (s.elemselect[i] > 0) linear = c % 10 == 0 && c != 400;
  }
  int32_t faces = 0;
  if (linear) {
    outerfaces(stype);
    faces = s.facecount;
    // Outer faces use the structure's nodes directly, so there are no points beyond the node
    // count.
    s.facepoints = s.nodecount;
  } else {
    faces = surface_approxtype(stype, intpoints);
    if (faces < 1) {
      s.facecount = 0;
      return 0;
    }
  }

  if (faces > 0) {
    // Runs before the line elements are appended and gets the face count without them, so the code
    // 1 written for a line below is not touched.
    faceedgeangles(s.coords.data(), s.facepointnums.data(), s.faceedgecodes.data(), faces,
                   s.facepoints);
    s.facekeycount = n;
    s.facekeyselect.assign(s.elemselect.begin(), s.elemselect.begin() + n + 1);
  } else {
    // An empty key can never have the n + 1 entries the reuse test asks for, so a structure that
    // gave no faces is built again on the next call.
    s.facekeycount = 0;
    s.facekeyselect.clear();
  }

  // The lines are counted first so that the arrays grow once, before any line is written behind
  // the faces.
  int32_t lines = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t c = s.row(i)[1];
    lines += s.elemselect[i] > 0 && c >= 20 && c <= 29;
  }
  if (lines > 0) {
    const size_t need = static_cast<size_t>(faces + lines) + 2;
    if (s.faceelem.size() < need) s.faceelem.resize(need, 0);
    if (s.facepointnums.size() < 4 * need) s.facepointnums.resize(4 * need, 0);
    if (s.faceedgecodes.size() < 4 * need) s.faceedgecodes.resize(4 * need, 0);
    s.facecapacity = std::max(s.facecapacity, static_cast<int32_t>(need));
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t* row = s.row(i);
      if (s.elemselect[i] <= 0 || row[1] < 20 || row[1] > 29) continue;
      const size_t f = static_cast<size_t>(faces);
      // A line element is stored as a face with two points and zeros in the other two places,
      // which is how it can be told from a triangle. Its only side carries code 1.
      s.facepointnums[4 * f] = std::abs(row[4]);
      s.facepointnums[4 * f + 1] = std::abs(row[5]);
      s.facepointnums[4 * f + 2] = s.facepointnums[4 * f + 3] = 0;
      s.faceedgecodes[4 * f] = 1;
      s.faceedgecodes[4 * f + 1] = s.faceedgecodes[4 * f + 2] = s.faceedgecodes[4 * f + 3] = 0;
      s.faceelem[f] = i;
      ++faces;
    }
    s.facecount = faces;
  }
  // The faces belong to the container as it is now, the approximation points written
  // behind its nodes included.
  s.facerevision = s.revision();
  return faces;
}
