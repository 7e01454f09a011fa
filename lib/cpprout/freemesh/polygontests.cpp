// Point-in-polygon marking by crossing parity along up to three rays, the segment
// intersection it relies on, and the signed polygon area.
#include "cpprout/freemesh/polygontests.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kTol = 0.001f;
inline float X(const std::vector<float>& p, int32_t i) { return p[3 * (size_t)i]; }
inline float Y(const std::vector<float>& p, int32_t i) { return p[3 * (size_t)i + 1]; }
inline bool validpoint(const std::vector<float>& p, int32_t i) {
  return i >= 1 && 3 * (size_t)i + 1 < p.size();
}
}  // namespace

void intersectsegments(SegmentIntersection& segments) {
  const std::vector<float>& p = *segments.points;
  const int32_t a1 = segments.a1, a2 = segments.a2, b1 = segments.b1, b2 = segments.b2;
  float &x = segments.x, &y = segments.y;
  int32_t& code = segments.code;
  code = 0;
  if (a2 == b2 || a2 == b1 || b1 == a1 || b2 == a1) {
    code = 5;
    return;
  }
  if (!validpoint(p, a1) || !validpoint(p, a2) || !validpoint(p, b1) || !validpoint(p, b2)) {
    code = -1;
    return;
  }
  auto near = [&](int32_t i, int32_t j) {
    return std::fabs(X(p, i) - X(p, j)) + std::fabs(Y(p, i) - Y(p, j)) < kTol;
  };
  if (near(a1, b1)) { code = 6; return; }
  if (near(a2, b1)) { code = 7; return; }
  if (near(a1, b2)) { code = 8; return; }
  if (near(a2, b2)) { code = 9; return; }
  float axmin = std::min(X(p, a1), X(p, a2)), axmax = std::max(X(p, a1), X(p, a2));
  float aymin = std::min(Y(p, a1), Y(p, a2)), aymax = std::max(Y(p, a1), Y(p, a2));
  float bxmin = std::min(X(p, b1), X(p, b2)), bxmax = std::max(X(p, b1), X(p, b2));
  float bymin = std::min(Y(p, b1), Y(p, b2)), bymax = std::max(Y(p, b1), Y(p, b2));
  if (bxmin - axmax > kTol || bxmax + kTol < axmin || bymin - aymax > kTol || bymax + kTol < aymin) {
    code = -1;
    return;
  }
  float adx = X(p, a2) - X(p, a1), bdx = X(p, b2) - X(p, b1);
  bool avert = std::fabs(adx) <= kTol, bvert = std::fabs(bdx) <= kTol;
  if (avert && bvert) {
    code = -1;
    return;
  }
  float ma = avert ? 0.0f : (Y(p, a2) - Y(p, a1)) / adx;
  float mb = bvert ? 0.0f : (Y(p, b2) - Y(p, b1)) / bdx;
  float xs;
  if (avert) {
    xs = X(p, a1);
  } else if (bvert) {
    xs = X(p, b1);
  } else {
    if (std::fabs(ma - mb) < kTol) {
      code = -1;
      return;
    }
    if (std::fabs(mb) > std::fabs(ma))
      xs = X(p, b1) + (Y(p, b1) - (Y(p, a1) + ma * (X(p, b1) - X(p, a1)))) / (ma - mb);
    else
      xs = X(p, a1) + (Y(p, b1) + mb * (X(p, a1) - X(p, b1)) - Y(p, a1)) / (ma - mb);
  }
  float ys = 0.0f;
  auto onsegment = [&](int32_t s1, float m, float xmin, float xmax, float ymin, float ymax) {
    ys = Y(p, s1) + m * (xs - X(p, s1));
    return xs >= xmin - kTol && xs <= xmax + kTol && ys >= ymin - kTol && ys <= ymax + kTol;
  };
  if (!avert && !onsegment(a1, ma, axmin, axmax, aymin, aymax)) { code = -1; return; }
  if (!bvert && !onsegment(b1, mb, bxmin, bxmax, bymin, bymax)) { code = -1; return; }
  if (avert && (ys < aymin - kTol || ys > aymax + kTol)) { code = -1; return; }
  if (bvert && (ys < bymin - kTol || ys > bymax + kTol)) { code = -1; return; }
  x = xs;
  y = ys;
  const int32_t ends[4] = {a1, a2, b1, b2};
  for (int32_t k = 0; k < 4; ++k)
    if (std::fabs(X(p, ends[k]) - xs) < kTol && std::fabs(Y(p, ends[k]) - ys) < kTol) {
      code = k + 1;
      return;
    }
}

void markpointsinpolygon(const std::vector<float>& points, const std::vector<float>& polygon,
                         std::vector<int32_t>& flags, int32_t pointcount, int32_t vertexcount) {
  vertexcount = std::min<int64_t>(vertexcount, polygon.size() >= 3 ? (int64_t)(polygon.size() / 3) - 1 : 0);
  pointcount = (int32_t)std::min<int64_t>(
      {(int64_t)pointcount, points.size() >= 3 ? (int64_t)(points.size() / 3) - 1 : 0,
       (int64_t)flags.size() - 1});
  if (vertexcount < 3) return;
  float xmin = X(polygon, 1), xmax = xmin, ymin = Y(polygon, 1), ymax = ymin;
  for (int32_t k = 2; k <= vertexcount; ++k) {
    xmin = std::min(xmin, X(polygon, k));
    xmax = std::max(xmax, X(polygon, k));
    ymin = std::min(ymin, Y(polygon, k));
    ymax = std::max(ymax, Y(polygon, k));
  }
  float tol = std::max(xmax - xmin, ymax - ymin) / 1000.0f;
  std::vector<float> s(15, 0.0f);  // points 1 .. 4 of the ray tests
  SegmentIntersection crossing{.points = &s, .a1 = 1, .a2 = 2, .b1 = 3, .b2 = 4};
  for (int32_t i = 1; i <= pointcount; ++i) {
    if (flags[i] == 0) continue;
    float x = X(points, i), y = Y(points, i);
    if (x < xmin || x > xmax || y < ymin || y > ymax) continue;
    bool atvertex = false;
    for (int32_t k = 1; k <= vertexcount && !atvertex; ++k)
      atvertex = std::fabs(X(polygon, k) - x) < tol && std::fabs(Y(polygon, k) - y) < tol;
    if (atvertex) {
      flags[i] = 2;
      continue;
    }
    const float starts[3][2] = {{xmin - 1.0f, y}, {xmin - 1.0f, ymin - 1.0f}, {x, ymin - 1.0f}};
    bool decided = false;
    for (int32_t r = 0; r < 3 && !decided; ++r) {
      s[3] = starts[r][0];
      s[4] = starts[r][1];
      s[6] = x;
      s[7] = y;
      bool odd = false, givenup = false;
      for (int32_t k = 1; k <= vertexcount && !givenup; ++k) {
        int32_t l = k == vertexcount ? 1 : k + 1;
        s[9] = X(polygon, k);
        s[10] = Y(polygon, k);
        s[12] = X(polygon, l);
        s[13] = Y(polygon, l);
        intersectsegments(crossing);
        if (crossing.code == 0) odd = !odd;
        else if (crossing.code > 0) givenup = true;
      }
      if (!givenup) {
        decided = true;
        if (odd) flags[i] = 2;
      }
    }
    if (!decided) flags[i] = 1;
  }
}

double polygonarea(const std::vector<float>& points, const std::vector<int32_t>& indices,
                   int32_t count) {
  count = (int32_t)std::min<int64_t>(count, (int64_t)indices.size() - 1);
  if (count < 1) return 0.0;
  for (int32_t k = 1; k <= count; ++k)
    if (!validpoint(points, indices[k])) return 0.0;
  float cx = 0.0f, cy = 0.0f;
  for (int32_t k = 1; k <= count; ++k) {
    cx += X(points, indices[k]);
    cy += Y(points, indices[k]);
  }
  cx /= (float)count;
  cy /= (float)count;
  double sum = 0.0;
  auto term = [&](int32_t i, int32_t j) {
    return ((double)X(points, i) - cx) * ((double)Y(points, j) - cy) -
           ((double)X(points, j) - cx) * ((double)Y(points, i) - cy);
  };
  for (int32_t k = 1; k < count; ++k) sum += term(indices[k], indices[k + 1]);
  if (indices[count] != indices[1]) sum += term(indices[count], indices[1]);
  return 0.5 * sum;
}
