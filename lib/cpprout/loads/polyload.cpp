#include "cpprout/loads/polyload.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "cpprout/graphics/edgegeometry.h"
#include "cpprout/loads/roundoff.h"
#include "cpprout/loads/shapefunctions.h"
#include "cpprout/model/edgepoints.h"

namespace {

constexpr int32_t kMaxIntersection = 100;

int32_t pointcount(const std::vector<double>& p) { return static_cast<int32_t>(p.size() / 2); }
const double* pt(const std::vector<double>& p, int32_t i) { return p.data() + 2 * static_cast<size_t>(i); }
// q may point into p itself: both values are read before p grows.
void append(std::vector<double>& p, const double* q) {
  const double x = q[0], y = q[1];
  p.push_back(x);
  p.push_back(y);
}
double cross(const double* a, const double* b, const double* q) {
  return (b[0] - a[0]) * (q[1] - a[1]) - (b[1] - a[1]) * (q[0] - a[0]);
}

// Element corners 1, 2, 3 turning clockwise: the row is renumbered counter-clockwise.
void orientloadelements(int32_t* rows, int32_t width, int32_t elemcount, const float* coords, int32_t nodecount) {
  for (int32_t e = 0; e < elemcount; ++e) {
    int32_t* row = rows + static_cast<size_t>(e) * width;
    const int32_t type = row[1];
    if (type < 30 || type > 49) continue;
    int32_t c[3];
    bool valid = true;
    for (int32_t k = 0; k < 3; ++k) {
      c[k] = std::abs(row[4 + k]);
      valid = valid && c[k] >= 1 && c[k] <= nodecount;
    }
    if (!valid) continue;
    const float* p1 = coords + 3 * c[0];
    const float* p2 = coords + 3 * c[1];
    const float* p3 = coords + 3 * c[2];
    if ((p2[0] - p1[0]) * (p3[1] - p1[1]) - (p2[1] - p1[1]) * (p3[0] - p1[0]) >= 0) continue;
    static constexpr int32_t kTriangle[6] = {1, 3, 2, 6, 5, 4};
    static constexpr int32_t kQuad[8] = {1, 4, 3, 2, 8, 7, 6, 5};
    const bool quad = type >= 40;
    const int32_t n = std::min((quad ? 4 : 3) * (type % 10 > 0 ? 2 : 1), width - 4);
    int32_t old[8];
    std::copy(row + 4, row + 4 + n, old);
    for (int32_t k = 0; k < n; ++k) row[4 + k] = old[(quad ? kQuad : kTriangle)[k] - 1];
  }
}

// The half-plane clip of the closed outline by every edge of the closed convex polygon.
std::vector<double> halfplaneclip(const std::vector<double>& outline, const std::vector<double>& polygon) {
  std::vector<double> cur(outline.begin(), outline.end() - 2);  // open ring
  for (int32_t k = 0; k + 1 < pointcount(polygon) && !cur.empty(); ++k) {
    const double* a = pt(polygon, k);
    const double* b = pt(polygon, k + 1);
    std::vector<double> next;
    const int32_t n = pointcount(cur);
    for (int32_t i = 0; i < n; ++i) {
      const double* p = pt(cur, i);
      const double* q = pt(cur, (i + 1) % n);
      const double sp = cross(a, b, p), sq = cross(a, b, q);
      if (sp >= 0) append(next, p);
      if ((sp >= 0) != (sq >= 0)) {
        const double t = sp / (sp - sq);
        const double x[2] = {p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])};
        append(next, x);
      }
    }
    cur = std::move(next);
  }
  if (pointcount(cur) >= 3) append(cur, pt(cur, 0));
  else cur.clear();
  return cur;
}

// A polygon point on the outline or an outline point on the polygon: positions the boundary
// walk cannot classify.
bool touching(const std::vector<double>& outline, const std::vector<double>& polygon) {
  for (int32_t j = 0; j + 1 < pointcount(outline); ++j)
    for (int32_t k = 0; k + 1 < pointcount(polygon); ++k)
      if (segmentside(pt(outline, j), pt(outline, j + 1), pt(polygon, k)) <= 0 ||
          segmentside(pt(polygon, k), pt(polygon, k + 1), pt(outline, j)) <= 0)
        return true;
  return false;
}

// The element's mapping (u, v) -> point through its quadratic form with arc edges; a
// straight-sided element maps bilinearly (a triangle linearly, collapsed at its third corner).
struct ElementMap {
  bool quad = true;
  bool curved = false;
  float nodes[27] = {};  // 1-based point list of the element's (up to) eight points
  void at(double u, double v, double* xy) const {
    if (!curved) {
      const float* p = nodes;
      if (quad) {
        const double w[4] = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
        for (int32_t c = 0; c < 2; ++c) xy[c] = w[0] * p[3 + c] + w[1] * p[6 + c] + w[2] * p[9 + c] + w[3] * p[12 + c];
      } else {
        const double r = u * (1 - v), s = v;
        for (int32_t c = 0; c < 2; ++c) xy[c] = (1 - r - s) * p[3 + c] + r * p[6 + c] + s * p[9 + c];
      }
      return;
    }
    float param[6] = {0, 0, 0, static_cast<float>(u), static_cast<float>(v), 0};
    static constexpr int32_t kList[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    if (quad)
      arcquadgrid(nodes, param, 1, kList);
    else
      arctrianglegrid(nodes, param, 1, kList);
    xy[0] = param[3];
    xy[1] = param[4];
  }
};

// The element parameters (u, v) of a point: the nearest of a 7 x 7 grid, improved by Newton
// steps with finite differences.
void pointparams(const ElementMap& map, const std::vector<double>& grid, double scale, const double* q, double* uv) {
  // A straight-sided triangle maps its area coordinates linearly: solved at once (its
  // parameters collapse at the third corner, where steps would find no direction).
  if (!map.quad && !map.curved) {
    const float* p = map.nodes;
    const double ax = p[6] - p[3], ay = p[7] - p[4], bx = p[9] - p[3], by = p[10] - p[4];
    const double det = ax * by - ay * bx;
    if (det != 0) {
      const double dx = q[0] - p[3], dy = q[1] - p[4];
      const double r = (dx * by - dy * bx) / det, s = (ax * dy - ay * dx) / det;
      uv[1] = s;
      uv[0] = s < 1 ? r / (1 - s) : 0;
      return;
    }
  }
  int32_t best = 0;
  double bestd = 1e300;
  for (int32_t g = 0; g < 49; ++g) {
    const double d = std::fabs(grid[2 * static_cast<size_t>(g)] - q[0]) + std::fabs(grid[2 * static_cast<size_t>(g) + 1] - q[1]);
    if (d < bestd) {
      bestd = d;
      best = g;
    }
  }
  const double gu = (best % 7) / 6.0, gv = (best / 7) / 6.0;
  uv[0] = gu;
  uv[1] = gv;
  if (bestd < 1e-6 * scale) return;
  double u = gu, v = gv;
  for (int32_t step = 0; step < 20; ++step) {
    const double du = u > 0.92 ? -0.1 : 0.1, dv = v > 0.92 ? -0.1 : 0.1;
    double x0[2], xu[2], xv[2];
    map.at(u, v, x0);
    map.at(u + du, v, xu);
    map.at(u, v + dv, xv);
    const double a = (xu[0] - x0[0]) / du, b = (xv[0] - x0[0]) / dv;
    const double c = (xu[1] - x0[1]) / du, d = (xv[1] - x0[1]) / dv;
    double det = a * d - b * c;
    if (std::fabs(det) < 1e-6 * scale * scale) det = 1;
    const double rx = q[0] - x0[0], ry = q[1] - x0[1];
    const double cu = (d * rx - b * ry) / det, cv = (a * ry - c * rx) / det;
    u = std::clamp(u + cu, 0.0, 1.0);
    v = std::clamp(v + cv, 0.0, 1.0);
    if (std::fabs(cu) + std::fabs(cv) <= 0.01) {
      // One more step settles the last correction's own error.
      if (std::fabs(cu) + std::fabs(cv) > 1e-7 && step < 19) continue;
      uv[0] = u;
      uv[1] = v;
      return;
    }
  }
}

// The pressure over the load polygon; null for a unit load.
using Pressure = std::function<double(const double*)>;

// Whether a straight-sided element maps its parameters to points linearly (a triangle, or a
// quadrilateral that is a parallelogram up to a millionth of its size): the functions are
// then polynomials of the point, which the seven-point rule integrates exactly.
bool affine(const ElementMap& map, double scale) {
  if (map.curved) return false;
  if (!map.quad) return true;
  const float* p = map.nodes;
  const double dx = p[3] - p[6] + p[9] - p[12], dy = p[4] - p[7] + p[10] - p[13];
  return std::fabs(dx) + std::fabs(dy) <= kLoadRoundOff * scale;
}

// Adds the integrals of the element's functions (times the pressure) over the closed polygon
// pts (fan from its first point) into values (one per function). Each fan triangle is cut
// into 4^levels equal ones, each with the seven-point rule.
void polygonnodeloads(const ElementMap& map, const std::vector<double>& pts, int32_t functions, int32_t quadratic,
                      double scale, double* values, const Pressure& pressure, int32_t levels) {
  std::vector<double> grid;
  for (int32_t j = 0; j < 7; ++j)
    for (int32_t i = 0; i < 7; ++i) {
      double xy[2];
      map.at(i / 6.0, j / 6.0, xy);
      grid.push_back(xy[0]);
      grid.push_back(xy[1]);
    }
  const TriangleRule7& rule = trianglerule7();
  // The rule over the triangle (a, b, c), a taking the rule's first weight.
  auto triangle = [&](const double* a, const double* b, const double* c) {
    const double jac = std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
    if (jac == 0) return;
    for (int32_t g = 0; g < kTrianglePoints; ++g) {
      const double r = rule.u[g], s = rule.v[g], w = 1 - r - s;
      const double q[2] = {w * a[0] + r * b[0] + s * c[0], w * a[1] + r * b[1] + s * c[1]};
      double uv[2];
      pointparams(map, grid, scale, q, uv);
      double N[8];
      if (map.quad)
        quadshapevalues(uv[0], uv[1], N, quadratic);
      else
        triangleshapevalues(N, quadratic, uv[0] * (1 - uv[1]), uv[1]);
      const double load = pressure ? pressure(q) : 1.0;
      for (int32_t m = 0; m < functions; ++m) values[m] += 0.5 * rule.w[g] * N[m] * jac * load;
    }
  };
  std::function<void(const double*, const double*, const double*, int32_t)> split =
      [&](const double* a, const double* b, const double* c, int32_t level) {
        if (level == 0) {
          triangle(a, b, c);
          return;
        }
        const double ab[2] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2}, bc[2] = {(b[0] + c[0]) / 2, (b[1] + c[1]) / 2},
                     ca[2] = {(c[0] + a[0]) / 2, (c[1] + a[1]) / 2};
        split(a, ab, ca, level - 1);
        split(ab, b, bc, level - 1);
        split(ca, bc, c, level - 1);
        split(ab, bc, ca, level - 1);
      };
  const int32_t n = pointcount(pts);
  const double* p1 = pt(pts, 0);
  for (int32_t k = 1; k + 1 <= n - 2; ++k) split(pt(pts, k), pt(pts, k + 1), p1, levels);
}

// Adds the integrals of a whole straight-sided quadrilateral's functions (times the
// pressure) into values: 3 x 3 Gauss points of its parameters, exact for its bilinear map
// and a pressure up to the eight-node functions of the load.
void wholequadloads(const ElementMap& map, int32_t functions, int32_t quadratic, double* values,
                    const Pressure& pressure) {
  double g[3];
  gaussabscissae(0, 1, g);
  const float* p = map.nodes;
  for (int32_t j = 0; j < kGaussPoints; ++j) {
    const double u = g[j % 3], v = g[j / 3];
    double d[8];
    quadshapederivs(d, u, v, 0);
    double tu[2] = {0, 0}, tv[2] = {0, 0};
    for (int32_t k = 0; k < 4; ++k)
      for (int32_t c = 0; c < 2; ++c) {
        tu[c] += p[3 * (k + 1) + c] * d[2 * k];
        tv[c] += p[3 * (k + 1) + c] * d[2 * k + 1];
      }
    const double jac = std::fabs(tu[0] * tv[1] - tu[1] * tv[0]);
    double q[2];
    map.at(u, v, q);
    double N[8];
    quadshapevalues(u, v, N, quadratic);
    const double load = pressure ? pressure(q) : 1.0;
    for (int32_t m = 0; m < functions; ++m) values[m] += kGaussWeights324[j] / 324.0 * N[m] * jac * load;
  }
}

}  // namespace

int32_t segmentside(const double* a, const double* b, const double* q) {
  const double d[2] = {b[0] - a[0], b[1] - a[1]}, e[2] = {q[0] - a[0], q[1] - a[1]};
  const double ld = std::hypot(d[0], d[1]), le = std::hypot(e[0], e[1]);
  if (ld < 1e-8 || le < 1e-8) return -1;
  const double s = (e[1] * d[0] - e[0] * d[1]) / (le * ld);
  if (s >= 1e-5) return 1;
  if (s <= -1e-5) return 2;
  return e[0] * d[0] + e[1] * d[1] >= 0 && le <= ld ? 0 : 2;
}

int32_t insidepolygon(const std::vector<double>& polygon, const double* q) {
  for (int32_t k = 0; k + 1 < pointcount(polygon); ++k)
    if (segmentside(pt(polygon, k), pt(polygon, k + 1), q) == 2) return -1;
  return 1;
}

std::vector<double> elementoutline(const double* nodes, int32_t corners, bool midnodes) {
  std::vector<double> out;
  append(out, nodes);
  for (int32_t i = 0; i < corners; ++i) {
    const double* a = nodes + 2 * i;
    const double* b = nodes + 2 * ((i + 1) % corners);
    const double* m = nodes + 2 * (corners + i);
    if (midnodes && segmentside(a, b, m) == 2) {
      const float fa[3] = {static_cast<float>(a[0]), static_cast<float>(a[1]), 0};
      const float fm[3] = {static_cast<float>(m[0]), static_cast<float>(m[1]), 0};
      const float fb[3] = {static_cast<float>(b[0]), static_cast<float>(b[1]), 0};
      float arc[15];
      arcpoints(fa, fm, fb, 5, arc);
      for (int32_t k = 1; k < 5; ++k) {
        const double q[2] = {arc[3 * k], arc[3 * k + 1]};
        append(out, k == 4 ? b : q);
      }
    } else {
      append(out, b);
    }
  }
  return out;
}

namespace {

// Whether the element's outline lies wholly inside the polygon: shrunk towards its centre
// by the round-off of a load (so that an element that only touches the polygon's edges from
// inside counts as inside despite rounding, and one that reaches out of it by more is cut),
// it lies left of every polygon edge.
bool wholeinside(const std::vector<double>& outline, const std::vector<double>& polygon) {
  const int32_t nout = pointcount(outline), npoly = pointcount(polygon);
  double c[2] = {0, 0};
  for (int32_t i = 0; i < nout - 1; ++i) {
    c[0] += pt(outline, i)[0] / (nout - 1);
    c[1] += pt(outline, i)[1] / (nout - 1);
  }
  for (int32_t i = 0; i < nout - 1; ++i) {
    const double keep = 1 - kLoadRoundOff;
    const double q[2] = {c[0] + keep * (pt(outline, i)[0] - c[0]), c[1] + keep * (pt(outline, i)[1] - c[1])};
    for (int32_t k = 0; k + 1 < npoly; ++k)
      if (cross(pt(polygon, k), pt(polygon, k + 1), q) < 0) return false;
  }
  return true;
}

// Crossing of outline edge j by polygon edge k: 1 entering, 2 leaving, 0 none.
int32_t crossingkind(const std::vector<double>& outline, const std::vector<double>& polygon, int32_t j, int32_t k) {
  const int32_t s1 = segmentside(pt(polygon, k), pt(polygon, k + 1), pt(outline, j));
  const int32_t s2 = segmentside(pt(polygon, k), pt(polygon, k + 1), pt(outline, j + 1));
  const int32_t t1 = segmentside(pt(outline, j), pt(outline, j + 1), pt(polygon, k));
  const int32_t t2 = segmentside(pt(outline, j), pt(outline, j + 1), pt(polygon, k + 1));
  const bool apart = (s1 == 1 && s2 == 2) || (s1 == 2 && s2 == 1);
  const bool across = (t1 == 1 && t2 == 2) || (t1 == 2 && t2 == 1);
  if (!apart || !across) return 0;
  return t1 == 2 ? 1 : 2;
}

// The point x where outline edge j and polygon edge k cross (false: nearly parallel, or
// they do not meet within both).
bool crossingpoint(const std::vector<double>& outline, const std::vector<double>& polygon, int32_t j, int32_t k,
                   double* x) {
  const double* a = pt(outline, j);
  const double* b = pt(outline, j + 1);
  const double* p = pt(polygon, k);
  const double* q = pt(polygon, k + 1);
  const double d1[2] = {b[0] - a[0], b[1] - a[1]}, d2[2] = {q[0] - p[0], q[1] - p[1]};
  const double det = d1[0] * -d2[1] - d1[1] * -d2[0];
  if (std::fabs(det) < 1e-5 * std::hypot(d1[0], d1[1]) * std::hypot(d2[0], d2[1])) return false;
  const double r[2] = {p[0] - a[0], p[1] - a[1]};
  const double s = (r[0] * -d2[1] - r[1] * -d2[0]) / det;
  const double t = (d1[0] * r[1] - d1[1] * r[0]) / det;
  if (s < 0 || s > 1 || t < 0 || t > 1) return false;
  x[0] = a[0] + s * d1[0];
  x[1] = a[1] + s * d1[1];
  return true;
}

}  // namespace

std::vector<double> clipelementpolygon(const std::vector<double>& outline, const std::vector<double>& polygon,
                                       int32_t& status) {
  status = 0;
  std::vector<double> out;
  const int32_t nout = pointcount(outline), npoly = pointcount(polygon);
  if (nout < 4 || npoly < 4) return out;
  if (wholeinside(outline, polygon)) return outline;
  if (touching(outline, polygon)) return halfplaneclip(outline, polygon);
  double extent = 0;
  for (int32_t i = 1; i < nout; ++i)
    extent = std::max({extent, std::fabs(pt(outline, i)[0] - pt(outline, 0)[0]), std::fabs(pt(outline, i)[1] - pt(outline, 0)[1])});

  auto inelement = [&](int32_t k) { return insidepolygon(outline, pt(polygon, k)) == 1; };
  auto inpolygon = [&](int32_t j) { return insidepolygon(polygon, pt(outline, j)) == 1; };
  bool overflow = false;
  auto add = [&](const double* q) {
    if (pointcount(out) >= kMaxIntersection) {
      overflow = true;
      return;
    }
    append(out, q);
  };
  // The next crossing of the wanted kind from polygon edge k on.
  auto nextcrossing = [&](int32_t kind, int32_t& k, int32_t& j, double* x) {
    for (; k + 1 < npoly; ++k)
      for (int32_t jj = 0; jj + 1 < nout; ++jj) {
        if (crossingkind(outline, polygon, jj, k) != kind) continue;
        if (crossingpoint(outline, polygon, jj, k, x)) {
          j = jj;
          return true;
        }
        break;
      }
    return false;
  };
  auto takeoutlinepoints = [&](int32_t start) {
    int32_t j = start;
    do {
      if (!inpolygon(j)) break;
      add(pt(outline, j));
      j = j + 1 >= nout - 1 ? 0 : j + 1;
    } while (j != start && !overflow);
  };
  enum class Step { collect, leave, enter, finish };
  Step step = inelement(0) ? Step::collect : Step::enter;
  int32_t k = 0, m = 0;
  for (int32_t guard = 0; step != Step::finish && !overflow && status == 0; ++guard) {
    if (guard > 4 * (npoly + nout) + 8) {
      status = -1;
      break;
    }
    switch (step) {
      case Step::collect: {
        if (m > npoly - 1) {
          step = Step::finish;
          break;
        }
        k = m;
        while (k <= npoly - 1 && inelement(k)) add(pt(polygon, k++));
        if (k > npoly - 1) {
          step = Step::finish;
          break;
        }
        k -= 1;
        step = Step::leave;
        break;
      }
      case Step::leave: {
        double x[2];
        int32_t j = 0;
        if (!nextcrossing(2, k, j, x)) {
          status = -1;
          break;
        }
        add(x);
        takeoutlinepoints(j + 1 >= nout - 1 ? 0 : j + 1);
        k += 1;
        step = Step::enter;
        break;
      }
      case Step::enter: {
        double x[2];
        int32_t j = 0;
        if (!nextcrossing(1, k, j, x)) {
          if (out.empty()) takeoutlinepoints(0);
          step = Step::finish;
          break;
        }
        add(x);
        if (inelement(k + 1)) {
          m = k + 1;
          step = Step::collect;
        } else {
          step = Step::leave;
        }
        break;
      }
      case Step::finish: break;
    }
  }
  if (overflow) status = -1;
  if (status != 0) {
    out.clear();
    return out;
  }
  const int32_t n = pointcount(out);
  if (n > 0 && std::fabs(pt(out, n - 1)[0] - pt(out, 0)[0]) + std::fabs(pt(out, n - 1)[1] - pt(out, 0)[1]) >
                   1e-5 * extent)
    append(out, pt(out, 0));
  return out;
}

namespace {

void polygonbox(const std::vector<double>& poly, double* box) {
  box[0] = box[2] = 1e300;
  box[1] = box[3] = -1e300;
  for (int32_t k = 0; k < pointcount(poly); ++k) {
    box[0] = std::min(box[0], pt(poly, k)[0]);
    box[1] = std::max(box[1], pt(poly, k)[0]);
    box[2] = std::min(box[2], pt(poly, k)[1]);
    box[3] = std::max(box[3], pt(poly, k)[1]);
  }
}

// The shares of one element (nodes: corners, then mid points as x, y pairs) inside the
// polygon: values per function; false when the element is left alone (outside the
// polygon's box, or no common part).
bool elementloads(const double* xy, int32_t corners, bool midslots, const std::vector<double>& poly,
                  const double* box, int32_t functions, int32_t quadratic, const Pressure& pressure, double* values) {
  const std::vector<double> outline = elementoutline(xy, corners, midslots);
  double obox[4] = {1e300, -1e300, 1e300, -1e300};
  for (int32_t k = 0; k < pointcount(outline); ++k) {
    obox[0] = std::min(obox[0], pt(outline, k)[0]);
    obox[1] = std::max(obox[1], pt(outline, k)[0]);
    obox[2] = std::min(obox[2], pt(outline, k)[1]);
    obox[3] = std::max(obox[3], pt(outline, k)[1]);
  }
  if (!(obox[0] < box[1] && obox[1] > box[0] && obox[2] < box[3] && obox[3] > box[2])) return false;
  ElementMap map;
  map.quad = corners == 4;
  map.curved = pointcount(outline) > corners + 1;
  for (int32_t k = 0; k < 2 * corners; ++k) {
    map.nodes[3 * (k + 1)] = static_cast<float>(xy[2 * k]);
    map.nodes[3 * (k + 1) + 1] = static_cast<float>(xy[2 * k + 1]);
  }
  const double scale = std::max(obox[1] - obox[0], obox[3] - obox[2]);
  const bool linear = affine(map, scale);
  // A whole quadrilateral that is no parallelogram: its own Gauss points.
  if (!linear && !map.curved && wholeinside(outline, poly)) {
    wholequadloads(map, functions, quadratic, values, pressure);
    return true;
  }
  int32_t status = 0;
  std::vector<double> common = clipelementpolygon(outline, poly, status);
  if (status < 0) common = halfplaneclip(outline, poly);
  if (pointcount(common) < 4) return false;
  // The part of an element that is no parallelogram: finer triangles, for its functions are
  // no polynomials of the point.
  polygonnodeloads(map, common, functions, quadratic, scale, values, pressure, linear || map.curved ? 0 : 2);
  return true;
}

}  // namespace

PolyLoadResult polyload_to_nodes(int32_t* rows, int32_t width, int32_t elemcount, const float* coords,
                                 int32_t nodecount, std::vector<float>& polygon, int32_t mode) {
  PolyLoadResult r;
  r.shares.assign(static_cast<size_t>(std::max(nodecount, 0)) + 1, 0.0);
  orientloadelements(rows, width, elemcount, coords, nodecount);
  std::vector<double> poly(polygon.begin(), polygon.end());
  if (pointcount(poly) < 4) {
    r.status = -1;
    return r;
  }
  double box[4];
  polygonbox(poly, box);
  for (int32_t e = 0; e < elemcount; ++e) {
    const int32_t* row = rows + static_cast<size_t>(e) * width;
    const int32_t type = row[1];
    if (type < 30 || type > 49) continue;
    const int32_t corners = type < 40 ? 3 : 4;
    const bool midslots = type % 10 > 0 && width >= 4 + 2 * corners;
    int32_t nodes[8] = {};
    bool valid = true;
    for (int32_t k = 0; k < corners; ++k) {
      nodes[k] = std::abs(row[4 + k]);
      valid = valid && nodes[k] >= 1 && nodes[k] <= nodecount;
    }
    if (!valid) continue;
    double xy[16];
    for (int32_t k = 0; k < corners; ++k) {
      xy[2 * k] = coords[3 * nodes[k]];
      xy[2 * k + 1] = coords[3 * nodes[k] + 1];
    }
    for (int32_t i = 0; i < corners; ++i) {
      const int32_t m = midslots ? std::abs(row[4 + corners + i]) : 0;
      nodes[corners + i] = m >= 1 && m <= nodecount ? m : 0;
      const int32_t nxt = (i + 1) % corners;
      xy[2 * (corners + i)] = nodes[corners + i] ? coords[3 * m] : 0.5 * (xy[2 * i] + xy[2 * nxt]);
      xy[2 * (corners + i) + 1] = nodes[corners + i] ? coords[3 * m + 1] : 0.5 * (xy[2 * i + 1] + xy[2 * nxt + 1]);
    }
    const int32_t quadratic = mode == 0 && type % 10 > 0 ? 1 : 0;
    const int32_t functions = quadratic ? 2 * corners : corners;
    double values[8] = {};
    if (!elementloads(xy, corners, midslots, poly, box, functions, quadratic, nullptr, values)) continue;
    for (int32_t m = 0; m < functions; ++m) {
      if (nodes[m] != 0) {
        r.shares[static_cast<size_t>(nodes[m])] += values[m];
      } else {
        // An empty mid slot: its edge's corners share the value.
        const int32_t i = m - corners;
        r.shares[static_cast<size_t>(nodes[i])] += values[m] / 2;
        r.shares[static_cast<size_t>(nodes[(i + 1) % corners])] += values[m] / 2;
      }
    }
  }
  return r;
}

void elementpolygonloads(const double* corners, int32_t count, const std::vector<double>& polygon,
                         const std::function<double(const double*)>& pressure, double* values) {
  std::fill(values, values + count, 0.0);
  double xy[16] = {};
  // Counter-clockwise, as the walk and the functions take it.
  double area = 0;
  for (int32_t k = 0; k < count; ++k) {
    const double* a = corners + 2 * k;
    const double* b = corners + 2 * ((k + 1) % count);
    area += a[0] * b[1] - b[0] * a[1];
  }
  int32_t order[4] = {0, 1, 2, 3};
  if (area < 0) std::reverse(order + 1, order + count);
  for (int32_t k = 0; k < count; ++k) {
    xy[2 * k] = corners[2 * order[k]];
    xy[2 * k + 1] = corners[2 * order[k] + 1];
  }
  double box[4];
  polygonbox(polygon, box);
  double out[8] = {};
  if (!elementloads(xy, count, false, polygon, box, count, 0, pressure, out)) return;
  for (int32_t k = 0; k < count; ++k) values[order[k]] = out[k];
}
