#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "cpprout/model/edgelength.h"
#include "cpprout/model/splines.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// 1-based point list from a few points.
std::vector<float> plist(std::initializer_list<std::array<double, 3>> pts) {
  std::vector<float> l{0, 0, 0};
  for (const auto& p : pts)
    for (double c : p) l.push_back(static_cast<float>(c));
  return l;
}


double dist(const float* p, const float* q) {
  return std::sqrt((double(p[0]) - q[0]) * (double(p[0]) - q[0]) +
                   (double(p[1]) - q[1]) * (double(p[1]) - q[1]) +
                   (double(p[2]) - q[2]) * (double(p[2]) - q[2]));
}

// Independent oracle: the natural cubic spline by its second derivatives M (M1 = Mn = 0),
// first derivatives from them.
std::vector<double> naturalderivatives(const std::vector<double>& s, const std::vector<double>& x) {
  const size_t n = s.size();
  std::vector<double> m(n, 0.0), a(n), b(n), c(n), r(n);
  for (size_t i = 1; i + 1 < n; ++i) {
    const double h0 = s[i] - s[i - 1], h1 = s[i + 1] - s[i];
    a[i] = h0;
    b[i] = 2 * (h0 + h1);
    c[i] = h1;
    r[i] = 6 * ((x[i + 1] - x[i]) / h1 - (x[i] - x[i - 1]) / h0);
  }
  // Gaussian elimination on the inner rows.
  for (size_t i = 2; i + 1 < n; ++i) {
    const double f = a[i] / b[i - 1];
    b[i] -= f * c[i - 1];
    r[i] -= f * r[i - 1];
  }
  for (size_t i = n - 2; i >= 1; --i) {
    m[i] = (r[i] - (i + 2 < n ? c[i] * m[i + 1] : 0.0)) / b[i];
    if (i == 1) break;
  }
  std::vector<double> d(n);
  for (size_t i = 0; i + 1 < n; ++i) {
    const double h = s[i + 1] - s[i];
    d[i] = (x[i + 1] - x[i]) / h - h * (2 * m[i] + m[i + 1]) / 6;
  }
  const double h = s[n - 1] - s[n - 2];
  d[n - 1] = (x[n - 1] - x[n - 2]) / h + h * (m[n - 2] + 2 * m[n - 1]) / 6;
  return d;
}

TEST(SplineSetup, OpenSplineIsTheNaturalCubicSpline) {
  const std::vector<double> s = {0.0, 0.7, 1.1, 2.6, 3.0, 4.2, 5.9};
  const std::vector<double> x = {1.0, -0.3, 0.4, 2.2, 1.9, -1.0, 0.5};
  const std::vector<double> want = naturalderivatives(s, x);
  for (int order = 0; order < 2; ++order) {
    std::vector<double> table(3 * (s.size() + 1), 0.0);
    for (size_t k = 0; k < s.size(); ++k) {
      table[3 * (k + 1) + (order ? 1 : 0)] = s[k];
      table[3 * (k + 1) + (order ? 0 : 1)] = x[k];
    }
    EXPECT_EQ(spline_setup(table.data(), 7, 4, order), 0);
    for (size_t k = 0; k < s.size(); ++k) EXPECT_NEAR(table[3 * (k + 1) + 2], want[k], 1e-9) << k;
  }
}

TEST(SplineSetup, ClosedOnlyWhereTheCoordinateCloses) {
  // Points around a circle, the last one repeating the first: the closed spline has one
  // tangent at the seam and it is the circle's tangent there (close to it).
  const int n = 13;
  std::vector<double> s(n), x(n), y(n);
  for (int k = 0; k < n; ++k) {
    const double a = 2 * kPi * k / (n - 1);
    x[k] = std::cos(a);
    y[k] = std::sin(a);
    s[k] = k == 0 ? 0 : s[k - 1] + std::hypot(x[k] - x[k - 1], y[k] - y[k - 1]);
  }
  auto derivs = [&](const std::vector<double>& v, int kind) {
    std::vector<double> t(3 * (n + 1), 0.0);
    for (int k = 0; k < n; ++k) t[3 * (k + 1)] = s[k], t[3 * (k + 1) + 1] = v[k];
    EXPECT_EQ(spline_setup(t.data(), n, kind, 0), 0);
    std::vector<double> d(n);
    for (int k = 0; k < n; ++k) d[k] = t[3 * (k + 1) + 2];
    return d;
  };
  const std::vector<double> dy = derivs(y, 5), dx = derivs(x, 5);
  EXPECT_NEAR(dy[0], dy[n - 1], 1e-9);
  EXPECT_NEAR(dy[0], 1.0, 0.03);  // d sin / ds at angle 0 (s is the chord length)
  EXPECT_NEAR(dx[0], 0.0, 0.01);  // nearly level at the seam (two wrapped rows each side)
  // The open spline has zero curvature at the ends: it leaves the seam at an angle.
  EXPECT_LT(derivs(x, 4)[0], -0.05);
  // A coordinate whose ends differ by more than 0.00001 is open even when closed is asked.
  std::vector<double> shifted = y;
  shifted[n - 1] += 0.001;
  const std::vector<double> asked = derivs(shifted, 5), open = derivs(shifted, 4);
  for (int k = 0; k < n; ++k) EXPECT_EQ(asked[k], open[k]);
}

TEST(SplineSetup, LongSequencesGetChordSlopesWithoutFailure) {
  const int n = 201;
  std::vector<float> pts(3 * (n + 1), 0.0f), tan(3 * (n + 1), 0.0f);
  for (int k = 1; k <= n; ++k) {
    pts[3 * k] = static_cast<float>(k);
    pts[3 * k + 1] = static_cast<float>(std::sin(0.1 * k));
  }
  int32_t status = 7;
  splinetangents(pts.data(), tan.data(), n, status, 0);
  EXPECT_EQ(status, 0);
  for (int k : {1, 50, 200}) {
    const double c = dist(&pts[3 * k], &pts[3 * k + 3]);
    EXPECT_NEAR(tan[3 * k + 1], (pts[3 * k + 4] - pts[3 * k + 1]) / c, 1e-6) << k;
  }
  const double c = dist(&pts[3 * (n - 1)], &pts[3 * n]);
  EXPECT_NEAR(tan[3 * n + 1], (pts[3 * n + 1] - pts[3 * n - 2]) / c, 1e-6);
}

TEST(SplineSetup, CoincidentOrCrowdedPointsFail) {
  std::vector<float> out(3 * 4, -5.0f), before = out;
  const auto same = plist({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}});
  EXPECT_EQ(pointsonspline(same.data(), 4, out.data(), 3, 0, 1.0f, 1), -1);
  EXPECT_EQ(out, before);  // a failed spline places nothing
  // Two chord parameters a hundred-thousandth of the total apart.
  const auto crowded = plist({{0, 0, 0}, {1, 0, 0}, {1.00001, 0, 0}, {2, 1, 0}});
  std::vector<double> t(3 * 5, 0.0);
  for (int k = 1; k <= 4; ++k) {
    t[3 * k + 1] = crowded[3 * k];
    t[3 * k] = k == 1 ? 0 : t[3 * (k - 1)] + dist(&crowded[3 * k - 3], &crowded[3 * k]);
  }
  EXPECT_EQ(spline_setup(t.data(), 4, 4, 0), 1);
}

TEST(PointsOnSpline, EvenPointsOnAStraightChainAreItsQuarterPoints) {
  const auto line = plist({{0, 0, 0}, {1, 2, 0}, {2, 4, 0}});
  std::vector<float> out(3 * 4, 0.0f);
  ASSERT_EQ(pointsonspline(line.data(), 3, out.data(), 3, 0, 1.0f, 1), 0);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_NEAR(out[3 * k], 0.5 * k, 1e-6);
    EXPECT_NEAR(out[3 * k + 1], 1.0 * k, 1e-6);
  }
  // Curve parameters of 1 and more give the last point exactly; 0 the first.
  out[3] = 1.0f, out[6] = 1.5f, out[9] = 0.0f;
  ASSERT_EQ(pointsonspline(line.data(), 3, out.data(), 3, kGivenParameters, 1.0f, 1), 0);
  EXPECT_EQ(std::memcmp(&out[3], &line[9], 12), 0);
  EXPECT_EQ(std::memcmp(&out[6], &line[9], 12), 0);
  EXPECT_EQ(std::memcmp(&out[9], &line[3], 12), 0);
}

TEST(PointsOnSpline, InterpolatesItsPointsAndSpacesByArcLength) {
  // Points on a circle of radius 3: the spline passes through them, has one tangent per
  // point (continuous), stays close to the circle, and even parameters give even arcs.
  const int n = 9;
  std::vector<float> pts{0, 0, 0};
  for (int k = 0; k < n; ++k) {
    const double a = 0.5 * kPi * k / (n - 1);
    pts.push_back(static_cast<float>(3 * std::cos(a)));
    pts.push_back(static_cast<float>(3 * std::sin(a)));
    pts.push_back(0.0f);
  }
  std::vector<float> tan(3 * (n + 1)), seg(6);
  int32_t status = 0;
  splinetangents(pts.data(), tan.data(), n, status, 0);
  ASSERT_EQ(status, 0);
  for (int k = 1; k < n; ++k) {
    hermitepoints(pts.data(), tan.data(), k, seg.data(), 0, 0.0f);
    EXPECT_EQ(std::memcmp(&seg[3], &pts[3 * k], 12), 0);
    hermitepoints(pts.data(), tan.data(), k, seg.data(), 0, 1.0f);
    for (int q = 0; q < 3; ++q) EXPECT_NEAR(seg[3 + q], pts[3 * k + 3 + q], 1e-6);
  }
  const int m = 11;
  std::vector<float> out(3 * (m + 1));
  ASSERT_EQ(pointsonspline(pts.data(), n, out.data(), m, 0, 1.0f, 1), 0);
  const double step = 0.5 * kPi / (m + 1);
  for (int k = 1; k <= m; ++k) {
    EXPECT_NEAR(std::hypot(out[3 * k], out[3 * k + 1]), 3.0, 5e-3);
    EXPECT_NEAR(std::atan2(out[3 * k + 1], out[3 * k]), k * step, 5e-3);
  }
}

TEST(PointsOnSpline, GradedSeriesAndBothDirectionsAgree) {
  const auto chain = plist({{0, 0, 0}, {1, 0.4, 0.1}, {2.5, 0.2, 0}, {3, -1, 0.5}, {4, -0.5, 1}});
  // Geometric series, ratio 2: consecutive curve parameter steps double.
  double t[5] = {};
  gradedcurveparameters(4, kGeometricSeries, 2.0f, t);
  EXPECT_NEAR(t[1], 1.0 / 31, 1e-12);
  for (int k = 2; k <= 4; ++k) EXPECT_NEAR((t[k] - t[k - 1]) / (k == 2 ? t[1] : t[k - 1] - t[k - 2]), 2.0, 1e-9);
  gradedcurveparameters(4, kArithmeticSeries, 3.0f, t);
  EXPECT_NEAR((1 - t[4]) / t[1], 3.0, 1e-9);  // last step = 3 x first
  // The reversed chain at mirrored parameters gives the same points bit for bit.
  std::vector<float> rev{0, 0, 0};
  for (int k = 5; k >= 1; --k) rev.insert(rev.end(), &chain[3 * k], &chain[3 * k] + 3);
  const float params[] = {0.125f, 0.25f, 0.5f, 0.625f, 0.875f};
  std::vector<float> a(3 * 6, 0.0f), b(3 * 6, 0.0f);
  for (int k = 1; k <= 5; ++k) {
    a[3 * k] = params[k - 1];
    b[3 * k] = 1.0f - params[k - 1];
  }
  ASSERT_EQ(pointsonspline(chain.data(), 5, a.data(), 5, kGivenParameters, 1.0f, 1), 0);
  ASSERT_EQ(pointsonspline(rev.data(), 5, b.data(), 5, kGivenParameters, 1.0f, 1), 0);
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST(ArcPoints, CountsOnAHalfCircle) {
  const float a[3] = {1, 0, 0}, b[3] = {-1, 0, 0};
  struct Case {
    int32_t wanted, mode, count;
  } cases[] = {{100, 0, 100}, {300, 0, 184}, {3, 0, 5}, {3, 3, 3}, {7, 1, 7}};
  for (const Case& c : cases) {
    float mid[3] = {0, 1, 0};
    std::vector<float> out(3 * 301, 0.0f);
    int32_t count = 0;
    arcpoints(a, b, mid, out.data(), count, c.wanted, c.mode);
    ASSERT_EQ(count, c.count) << c.wanted << " " << c.mode;
    EXPECT_NEAR(mid[0], 0, 1e-6);  // the third point became the centre
    EXPECT_NEAR(mid[1], 0, 1e-6);
    EXPECT_EQ(std::memcmp(&out[3], a, 12), 0);
    EXPECT_EQ(std::memcmp(&out[3 * count], b, 12), 0);
    for (int k = 1; k <= count; ++k) {
      EXPECT_NEAR(std::hypot(out[3 * k], out[3 * k + 1]), 1.0, 2e-6);
      EXPECT_NEAR(std::atan2(out[3 * k + 1], out[3 * k]), kPi * (k - 1) / (count - 1), 2e-6);
    }
  }
}

TEST(ArcPoints, CollinearPointsGiveTheStraightLine) {
  const float a[3] = {0, 0, 0}, b[3] = {4, 2, 0};
  struct Case {
    int32_t mode, wanted, count;
  } cases[] = {{0, 50, 3}, {2, 50, 2}, {1, 5, 5}};
  for (const Case& c : cases) {
    float mid[3] = {2, 1, 0};
    std::vector<float> out(3 * 8, 0.0f);
    int32_t count = 0;
    arcpoints(a, b, mid, out.data(), count, c.wanted, c.mode);
    ASSERT_EQ(count, c.count);
    EXPECT_EQ(mid[0], 2.0f);  // left alone
    for (int k = 1; k <= count; ++k) {
      EXPECT_NEAR(out[3 * k], 4.0 * (k - 1) / (count - 1), 1e-6);
      EXPECT_NEAR(out[3 * k + 1], 2.0 * (k - 1) / (count - 1), 1e-6);
    }
  }
}

TEST(EdgeLength, StraightArcAndPolyline) {
  const double r2 = 2 / std::sqrt(2.0);
  const auto p = plist({{2, 0, 0}, {0, 2, 0}, {r2, r2, 0}, {1, 0, 0}, {0, 0, 0}});
  struct Case {
    std::vector<int32_t> nodes;
    double length;
  } cases[] = {
      {{1, 2, 3}, kPi},                  // quarter circle of radius 2
      {{1, 2, 0}, std::sqrt(8.0)},       // third node 0: straight
      {{1, 4, 5}, 1.0},                  // collinear third node: straight distance
      {{1, 2}, std::sqrt(8.0)},
      {{1, 3, 2, 5}, 2 * std::hypot(2 - r2, r2) + 2.0},  // polyline in order
  };
  for (const Case& c : cases) {
    float len = -1;
    edgelength(p.data(), c.nodes.data(), static_cast<int32_t>(c.nodes.size()), len);
    EXPECT_NEAR(len, c.length, 1e-5 * c.length) << c.nodes.size();
  }
}

TEST(MidsideOnCurve, StraightAndCurved) {
  const auto line = plist({{0, 0, 0}, {6, 0, 0}});
  std::vector<float> out(3 * 4, 0.0f);
  ASSERT_EQ(midside_on_curve(line.data(), 2, out.data(), 2, 1.02f), 0);  // near 1: even
  EXPECT_NEAR(out[3], 2.0, 1e-6);
  EXPECT_NEAR(out[6], 4.0, 1e-6);
  ASSERT_EQ(midside_on_curve(line.data(), 2, out.data(), 2, 2.0f), 0);  // last step 2 x first
  const double first = out[3], last = 6.0 - out[6];
  EXPECT_NEAR(last / first, 2.0, 1e-5);
  // Three points: on the spline, graded the same way.
  const auto bent = plist({{0, 0, 0}, {3, 1, 0}, {6, 0, 0}});
  ASSERT_EQ(midside_on_curve(bent.data(), 3, out.data(), 3, 1.0f), 0);
  EXPECT_NEAR(out[6], 3.0, 1e-5);  // the middle of a symmetric curve
  EXPECT_NEAR(out[7], 1.0, 1e-5);
}

}  // namespace
