/*
 * Checks graded spacing along a line, the parameter grids of a face, and the maps that turn
 * parameters into points in space. Counts and ratios give parameter values, parameterlines numbers
 * the distinct values among scattered points, and the Coons and corner-based maps then replace
 * parameters by coordinates. Point arrays are flat float triples counted from 1 with triple 0
 * unused, whereas the corner arrays and six-node triangles are packed from 0. Because the maps
 * write their results over the parameters they read, a test copies the points before it feeds them
 * to a second map. Expected values come from hand-worked fractions or from separate formulas,
 * mostly in double precision.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "cpprout/model/coons.h"
#include "cpprout/model/spacing.h"
#include "support/meshfixtures.h"

namespace {

// Runs gradedspacing and collects the first component of each triple. k and a are references so
// that a test can see the values gradedspacing repairs in place.
std::vector<float> spacing(int32_t& k, float& a, int32_t flag) {
  // k inner values plus both ends and the unused triple 0 need k + 3 triples; the clamp keeps the
  // size valid for a negative k. The fill of -9 makes a second or third component left unwritten
  // fail the zero checks below.
  std::vector<float> list(3 * (std::max(k, 0) + 3), -9.0f);
  int32_t count = 0;
  gradedspacing(k, a, flag, count, list.data());
  std::vector<float> v;
  for (int32_t i = 1; i <= count; ++i) {
    EXPECT_EQ(list[3 * i + 1], 0.0f);
    EXPECT_EQ(list[3 * i + 2], 0.0f);
    v.push_back(list[3 * i]);
  }
  return v;
}

// Flag 0 grades the steps arithmetically, flag 1 geometrically, with k inner values and so k + 1
// steps. For k = 2 and a = 2 the geometric steps are 1, 2, 4 of a total 7, giving 1/7 and 3/7; the
// arithmetic steps are 1, 1.5, 2 of 4.5, giving 2/9 and 5/9. With k = 1 there are just two steps,
// so both flags agree on 0.25 for a ratio of 3.
TEST(GradedSpacing, Examples) {
  struct Case {
    int32_t k;
    float a;
    int32_t flag;
    std::vector<double> values;
  } cases[] = {
      {3, 1.0f, 0, {0, 0.25, 0.5, 0.75, 1}},
      {1, 3.0f, 0, {0, 0.25, 1}},
      {1, 3.0f, 1, {0, 0.25, 1}},
      {2, 2.0f, 1, {0, 1.0 / 7, 3.0 / 7, 1}},
      {2, 2.0f, 0, {0, 2.0 / 9, 5.0 / 9, 1}},
      {0, 5.0f, 1, {0, 1}},
      {3, 1.0f, 1, {0, 0.25, 0.5, 0.75, 1}},  // a geometric series of ratio 1 is uniform
  };
  for (auto& c : cases) {
    int32_t k = c.k;
    float a = c.a;
    const std::vector<float> v = spacing(k, a, c.flag);
    ASSERT_EQ(v.size(), c.values.size()) << c.k << " " << c.a << " " << c.flag;
    for (size_t i = 0; i < v.size(); ++i)
      EXPECT_NEAR(v[i], c.values[i], 1e-6) << c.k << " " << c.a << " " << c.flag << " " << i;
  }
}

// A negative count becomes 0 and leaves the two ends; a ratio of 0 or NaN becomes 1, which is
// uniform spacing.
TEST(GradedSpacing, RepairsAreWrittenBack) {
  int32_t k = -2;
  float a = 1.5f;
  EXPECT_EQ(spacing(k, a, 0), (std::vector<float>{0.0f, 1.0f}));
  EXPECT_EQ(k, 0);
  k = 3;
  a = 0.0f;
  const std::vector<float> v = spacing(k, a, 1);
  EXPECT_EQ(a, 1.0f);
  EXPECT_NEAR(v[1], 0.25f, 1e-6);
  a = std::nanf("");
  spacing(k, a, 0);
  EXPECT_EQ(a, 1.0f);
}

// Over long series the grading holds: the ratio of consecutive geometric steps is r, the
// last arithmetic step is r times the first, and the last value is exactly 1.
TEST(GradedSpacing, GradingInvariantsOnLongSeries) {
  // The tolerance is relative and loose because steps are differences of floats. With r = 0.9 the
  // last of the 61 steps is only about 1.8e-4, while floats just below 1 lie about 6e-8 apart.
  for (float r : {0.9f, 1.05f, 1.1f}) {
    int32_t k = 60;
    float a = r;
    const std::vector<float> g = spacing(k, a, 1);
    ASSERT_EQ(g.size(), 62u);
    EXPECT_EQ(g.back(), 1.0f);
    for (size_t i = 2; i < g.size(); ++i) {
      const double ratio = (double(g[i]) - g[i - 1]) / (double(g[i - 1]) - g[i - 2]);
      EXPECT_NEAR(ratio, r, 2e-3 * r) << "geometric r " << r << " step " << i;
    }
  }
  // Arithmetic steps grow by a constant amount, so the ratio of neighbouring steps varies and only
  // the last step against the first can be compared with r.
  for (float r : {0.5f, 1.05f, 3.0f}) {
    int32_t k = 60;
    float a = r;
    const std::vector<float> s = spacing(k, a, 0);
    EXPECT_EQ(s.back(), 1.0f);
    const double first = s[1] - s[0], last = double(s[61]) - s[60];
    EXPECT_NEAR(last / first, r, 1e-3 * r) << "arithmetic r " << r;
    for (size_t i = 1; i < s.size(); ++i) EXPECT_GT(s[i], s[i - 1]);
  }
}

TEST(ParamGrid, OrderAndValues) {
  std::vector<float> pts(3 * 5), work(3 * 6);
  FaceParamGrid unit{.points = pts.data(), .work = work.data()};
  paramgrid(unit);
  ASSERT_EQ(unit.count, 4);
  // The first parameter runs fastest: the whole row v = 0 comes before the row v = 1.
  const float want[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int32_t k = 1; k <= 4; ++k) {
    EXPECT_EQ(pts[3 * k], want[k - 1][0]);
    EXPECT_EQ(pts[3 * k + 1], want[k - 1][1]);
  }
  // Graded in u, uniform in v; the caller's values stay as they were.
  pts.assign(3 * 13, 0);
  work.assign(3 * 9, 0);
  // One inner u value and two inner v values give rows of 3 points and 4 rows, hence 12 points.
  // The ratio 0 for v acts as 1 but, unlike in gradedspacing, is not written back to the caller.
  FaceParamGrid graded{.n1 = 1, .n2 = 2, .r1 = 3.0f, .r2 = 0.0f, .points = pts.data(),
                       .work = work.data()};
  paramgrid(graded);
  EXPECT_EQ(graded.count, 12);
  EXPECT_EQ(graded.r2, 0.0f);
  EXPECT_NEAR(pts[3 * 2], 0.25f, 1e-6);       // (0.25, 0)
  EXPECT_NEAR(pts[3 * 8 + 1], 2.0f / 3, 1e-6);  // row 3 starts with point 7: (0, 2/3)
  EXPECT_EQ(pts[3 * 12], 1.0f);
  EXPECT_EQ(pts[3 * 12 + 1], 1.0f);
  // Triples 1 to 3 of work hold u and 4 to 7 hold v = 0, 1/3, 2/3, 1, so triple 5 is the second v
  // value.
  EXPECT_NEAR(work[3 * 5], 1.0f / 3, 1e-6);  // v values follow the 3 u values
}

TEST(ParameterLines, ToleranceAndOrder) {
  const std::vector<float> pts = {0, 0, 0, 0.5f, 0.1f, 0, 0.50005f, 0.3f, 0, 0.2f, 0.1f, 0};
  std::vector<int32_t> idx(12, -1), order(12);
  std::vector<float> lines(3 * 5, 0);
  int32_t counts[3] = {-1, -1, -1};
  parameterlines(pts.data(), idx.data(), 3, lines.data(), 2, order.data(), counts);
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(counts[1], 2);
  EXPECT_EQ(counts[2], 0);
  EXPECT_EQ(idx[3], 2);
  EXPECT_EQ(idx[6], 2);
  EXPECT_EQ(idx[9], 1);
  EXPECT_EQ(idx[4], 1);  // v = 0.1
  EXPECT_EQ(idx[7], 2);  // v = 0.3
  EXPECT_EQ(idx[5], 0);  // w not asked for
  EXPECT_FLOAT_EQ(lines[3], 0.2f);
  EXPECT_FLOAT_EQ(lines[6], 0.5f);
  EXPECT_FLOAT_EQ(lines[7], 0.3f);
}

// A uniform 4 x 4 grid, two inner points per side.
std::vector<float> grid4() {
  std::vector<float> pts(3 * 17, 0), work(3 * 9);
  FaceParamGrid grid{.n1 = 2, .n2 = 2, .points = pts.data(), .work = work.data()};
  paramgrid(grid);
  return pts;
}

// Picks the points of one side of the 4 x 4 grid: test is the component that is constant there,
// high selects its end at 1 instead of 0, and key is the component that runs along the side.
// Sorting drops the point order, so the result ascends whichever way the side is walked.
std::vector<float> sidevalues(const std::vector<float>& pts, int32_t test, bool high,
                              int32_t key) {
  std::vector<float> v;
  for (int32_t k = 1; k <= 16; ++k) {
    const float c = pts[3 * k + test];
    if (high ? c > 0.999f : c < 0.001f) v.push_back(pts[3 * k + key]);
  }
  std::sort(v.begin(), v.end());
  return v;
}

TEST(RespaceEdgePoints, EachSideFromItsFirstCorner) {
  // Entry 0 is unused; the two positions are fractions measured from the side's first corner.
  // Sides 3 and 4 run towards falling u and v, so 0.1 and 0.3 land at 0.9 and 0.7 and sort to 0.7,
  // 0.9.
  const float t[3] = {0, 0.1f, 0.3f};
  struct Case {
    int32_t edge, test;
    bool high;
    int32_t key;
    std::vector<float> want;
  } cases[] = {
      {1, 1, false, 0, {0, 0.1f, 0.3f, 1}},
      {2, 0, true, 1, {0, 0.1f, 0.3f, 1}},
      {3, 1, true, 0, {0, 0.7f, 0.9f, 1}},
      {4, 0, false, 1, {0, 0.7f, 0.9f, 1}},
  };
  for (const Case& c : cases) {
    std::vector<float> pts = grid4();
    respaceedgepoints(pts.data(), 16, 2, t, c.edge);
    const std::vector<float> got = sidevalues(pts, c.test, c.high, c.key);
    ASSERT_EQ(got.size(), 4u);
    for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.want[i], 1e-6) << c.edge;
    // The inner points keep their place.
    EXPECT_NEAR(pts[3 * 6], 1.0f / 3, 1e-6);
    // Point 6 is the second point of the second row, so it is an inner point at (1/3, 1/3).
    EXPECT_NEAR(pts[3 * 6 + 1], 1.0f / 3, 1e-6);
  }
  // A list whose length does not fit the side changes nothing.
  std::vector<float> pts = grid4();
  const std::vector<float> before = pts;
  // Side 1 has two inner points, so a count of 4 does not match.
  respaceedgepoints(pts.data(), 16, 4, t, 1);
  EXPECT_EQ(pts, before);
}

// --- Coons patches against a small independent bilinear / Coons evaluation -----------

using Curve = std::array<double, 3> (*)(double);
// The four sides bulge by sines and parabolas, so a map that used the corners alone would miss the
// expected points.
std::array<double, 3> bottom(double s) { return {4 * s, 0.3 * std::sin(3.14159 * s), 0}; }
std::array<double, 3> right(double s) { return {4 + 0.5 * std::sin(3.14159 * s), 3 * s, s}; }
std::array<double, 3> top(double s) { return {4 * s, 3 + 0.2 * s * (1 - s), 1}; }
std::array<double, 3> left(double s) { return {-0.4 * s * (1 - s), 3 * s, 2 * s * (1 - s)}; }

// The transfinite patch of four boundary curves (bottom and top by u, left and right by v).
std::array<double, 3> coonsoracle(Curve b, Curve r, Curve t, Curve l, double u, double v) {
  std::array<double, 3> p;
  const auto c1 = b(0), c2 = b(1), c3 = t(1), c4 = t(0);
  const auto eb = b(u), et = t(u), el = l(v), er = r(v);
  // Adds the surface ruled between bottom and top to the one ruled between left and right. Both
  // contain the bilinear patch of the corners, so it is subtracted once. At v = 0, for instance,
  // the left, right and corner terms cancel and b(u) remains.
  for (int q = 0; q < 3; ++q)
    p[q] = (1 - v) * eb[q] + v * et[q] + (1 - u) * el[q] + u * er[q] -
           ((1 - u) * (1 - v) * c1[q] + u * (1 - v) * c2[q] + u * v * c3[q] +
            (1 - u) * v * c4[q]);
  return p;
}

std::array<double, 3> line(const double* a, const double* b, double s) {
  return {a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]), a[2] + s * (b[2] - a[2])};
}

// With straight sides both ruled surfaces of a Coons patch equal the bilinear map of the corners,
// so three separate routines must agree with one formula. The uneven u and v values would expose a
// routine that assumed equal steps.
TEST(Coons, StraightSidedPatchIsTheBilinearMap) {
  const double c[4][3] = {{0, 0, 0}, {5, 1, 0}, {4, 4, 2}, {-1, 3, 1}};
  const std::vector<float> us = {0, 0.1f, 0.35f, 0.8f, 1}, vs = {0, 0.2f, 0.7f, 1};
  const int32_t nu = 5, nv = 4;
  std::vector<float> e1(3 * (nu + 1)), e3(3 * (nu + 1)), e2(3 * (nv + 1)), e4(3 * (nv + 1));
  // One array serves both directions: component 0 of triple j is the j-th u and component 1 of
  // triple i the i-th v, so the longer direction sets its size.
  std::vector<float> params(3 * (std::max(nu, nv) + 1), 0);
  for (int32_t j = 1; j <= nu; ++j) {
    // Opposite sides are listed in the same direction, e3 from corner 4 to corner 3, so that point
    // j of e1 and of e3 belong to the same u. The side order of respaceedgepoints differs, as side
    // 3 there starts at corner 3.
    const auto a = line(c[0], c[1], us[j - 1]), b = line(c[3], c[2], us[j - 1]);
    for (int q = 0; q < 3; ++q) {
      e1[3 * j + q] = float(a[q]);
      e3[3 * j + q] = float(b[q]);
    }
    params[3 * j] = us[j - 1];
  }
  for (int32_t i = 1; i <= nv; ++i) {
    const auto a = line(c[1], c[2], vs[i - 1]), b = line(c[0], c[3], vs[i - 1]);
    for (int q = 0; q < 3; ++q) {
      e2[3 * i + q] = float(a[q]);
      e4[3 * i + q] = float(b[q]);
    }
    params[3 * i + 1] = vs[i - 1];
  }
  std::vector<float> out(3 * (nu * nv + 1));
  coonsgrid({.e1 = e1.data(), .e2 = e2.data(), .e3 = e3.data(), .e4 = e4.data(), .nu = nu,
             .nv = nv, .params = params.data(), .out = out.data()});
  // The same points through parameterlines and coonsinterpolate, and through the
  // bilinear map of the element's corners.
  std::vector<float> pts(3 * (nu * nv + 1)), bil;
  for (int32_t i = 1; i <= nv; ++i)
    for (int32_t j = 1; j <= nu; ++j) {
      pts[3 * ((i - 1) * nu + j)] = us[j - 1];
      pts[3 * ((i - 1) * nu + j) + 1] = vs[i - 1];
    }
  // The copy has to be taken while pts still holds parameters, since coonsinterpolate replaces
  // them by coordinates.
  bil = pts;
  std::vector<int32_t> idx(pts.size()), order(pts.size());
  std::vector<float> lines(3 * (nu * nv + 1));
  int32_t counts[3];
  // The line numbers link a grid point to its side points: us and vs ascend and lie well apart, so
  // line j in u matches triple j of e1 and e3, and line i in v matches triple i of e2 and e4.
  parameterlines(pts.data(), idx.data(), nu * nv, lines.data(), 2, order.data(), counts);
  float corners[12];
  for (int k = 0; k < 4; ++k)
    for (int q = 0; q < 3; ++q) corners[3 * k + q] = float(c[k][q]);
  coonsinterpolate({.e1 = e1.data(), .e2 = e2.data(), .e3 = e3.data(), .e4 = e4.data(),
                    .corners = corners, .lineindex = idx.data(), .count = nu * nv,
                    .points = pts.data()});
  // bilinearpoints looks corners up by node number from 1, so its coordinates need the unused
  // leading triple that corners does not have.
  std::vector<float> local = {0, 0, 0};
  local.insert(local.end(), corners, corners + 12);
  const int32_t nodes[5] = {0, 1, 2, 3, 4};
  bilinearpoints(local.data(), nodes, nu * nv, bil.data());
  for (int32_t i = 1; i <= nv; ++i)
    for (int32_t j = 1; j <= nu; ++j) {
      const int32_t k = (i - 1) * nu + j;
      const double u = us[j - 1], v = vs[i - 1];
      for (int q = 0; q < 3; ++q) {
        const double want = (1 - u) * (1 - v) * c[0][q] + u * (1 - v) * c[1][q] +
                            u * v * c[2][q] + (1 - u) * v * c[3][q];
        EXPECT_NEAR(out[3 * k + q], want, 1e-5) << "coonsgrid " << k;
        EXPECT_NEAR(pts[3 * k + q], want, 1e-5) << "coonsinterpolate " << k;
        EXPECT_NEAR(bil[3 * k + q], want, 1e-5) << "bilinearpoints " << k;
      }
    }
}

TEST(Coons, CurvedSidesMatchTheTransfiniteOracle) {
  const int32_t nu = 7, nv = 6;
  std::vector<float> e1(3 * (nu + 1)), e3(3 * (nu + 1)), e2(3 * (nv + 1)), e4(3 * (nv + 1));
  // nu + 1 triples also hold the v values because nu is larger than nv; a larger nv would need the
  // maximum of the two, as in the straight-sided test.
  std::vector<float> params(3 * (nu + 1), 0);
  auto put = [](std::vector<float>& e, int32_t k, std::array<double, 3> p) {
    for (int q = 0; q < 3; ++q) e[3 * k + q] = float(p[q]);
  };
  for (int32_t j = 1; j <= nu; ++j) {
    const double u = std::pow((j - 1) / double(nu - 1), 1.3);
    params[3 * j] = float(u);
    // The curves are evaluated at the parameter after rounding to float, the same value later
    // given to the oracle, so rounding of the parameter does not enter the difference.
    put(e1, j, bottom(params[3 * j]));
    put(e3, j, top(params[3 * j]));
  }
  for (int32_t i = 1; i <= nv; ++i) {
    params[3 * i + 1] = float((i - 1) / double(nv - 1));
    put(e2, i, right(params[3 * i + 1]));
    put(e4, i, left(params[3 * i + 1]));
  }
  std::vector<float> out(3 * (nu * nv + 1));
  coonsgrid({.e1 = e1.data(), .e2 = e2.data(), .e3 = e3.data(), .e4 = e4.data(), .nu = nu,
             .nv = nv, .params = params.data(), .out = out.data()});
  for (int32_t i = 1; i <= nv; ++i)
    for (int32_t j = 1; j <= nu; ++j) {
      const auto want = coonsoracle(bottom, right, top, left, params[3 * j], params[3 * i + 1]);
      for (int q = 0; q < 3; ++q)
        EXPECT_NEAR(out[3 * ((i - 1) * nu + j) + q], want[q], 2e-5);
    }
}

TEST(Coons, StraightTriangleIsTheLinearMap) {
  const double c[3][3] = {{1, 1, 0}, {6, 2, 1}, {2, 5, -1}};
  // Collapsed-square points: grid lines u = 0, 1/3, 2/3, 1 and v = 0, 1/2, 1.
  std::vector<float> pts = {0, 0, 0};
  const float us[4] = {0, 1.0f / 3, 2.0f / 3, 1}, vs[3] = {0, 0.5f, 1};
  for (float v : vs)
    for (float u : us)
      if (v < 1 || u == 0) pts.insert(pts.end(), {u, v, 0});
  // The rows v = 0 and v = 1/2 have four points each and v = 1 only one, since that side collapses
  // to the apex: 9 points, with the unused triple 0 taken off. The apex is therefore the last
  // point.
  const int32_t count = static_cast<int32_t>(pts.size() / 3) - 1;
  std::vector<float> e1(3 * 5), e2(3 * 4), e3(3 * 4);
  for (int32_t i = 1; i <= 4; ++i) {
    const auto p = line(c[0], c[1], us[i - 1]);
    for (int q = 0; q < 3; ++q) e1[3 * i + q] = float(p[q]);
  }
  for (int32_t j = 1; j <= 3; ++j) {
    // Both sides run from the base up to the third corner, so triple j of e2 and of e3 share the
    // same v and their last triples coincide. Listing e3 around the triangle instead would reverse
    // it.
    const auto a = line(c[1], c[2], vs[j - 1]), b = line(c[0], c[2], vs[j - 1]);
    for (int q = 0; q < 3; ++q) {
      e2[3 * j + q] = float(a[q]);
      e3[3 * j + q] = float(b[q]);
    }
  }
  std::vector<int32_t> idx(pts.size()), order(pts.size());
  std::vector<float> lines(pts.size());
  int32_t counts[3];
  parameterlines(pts.data(), idx.data(), count, lines.data(), 2, order.data(), counts);
  float corners[6];
  for (int k = 0; k < 2; ++k)
    for (int q = 0; q < 3; ++q) corners[3 * k + q] = float(c[k][q]);
  // Two copies of the parameters, because each of the three maps overwrites its points.
  std::vector<float> lin = pts, six = pts;
  coonsinterpolatetriangle(e1.data(), e2.data(), e3.data(), pts.data(), idx.data(), count,
                           corners);
  std::vector<float> local = {0, 0, 0};
  for (const auto& p : c) local.insert(local.end(), {float(p[0]), float(p[1]), float(p[2])});
  const int32_t nodes[4] = {0, 1, 2, 3};
  triangleparampoints(local.data(), nodes, count, lin.data());
  // A six-node triangle with straight mid-sides is the same linear map.
  std::vector<float> q6(local.begin() + 3, local.end());
  // The mid-side nodes follow the corners in the order 1-2, 2-3, 3-1; the remainder closes the
  // last side from corner 3 back to corner 1.
  for (int e = 0; e < 3; ++e)
    for (int q = 0; q < 3; ++q) q6.push_back(float(0.5 * (c[e][q] + c[(e + 1) % 3][q])));
  quadratictrianglepoints(six.data(), count, q6.data());
  for (int32_t k = 1; k <= count; ++k)
    for (int q = 0; q < 3; ++q) {
      EXPECT_NEAR(pts[3 * k + q], lin[3 * k + q], 1e-5) << k;
      EXPECT_NEAR(six[3 * k + q], lin[3 * k + q], 1e-5) << k;
    }
  // The collapsed side v = 1 is the third corner.
  EXPECT_NEAR(lin[3 * count], 2.0f, 1e-6);
  EXPECT_NEAR(lin[3 * count + 1], 5.0f, 1e-6);
}

TEST(Maps, TrilinearAndQuadraticTriangle) {
  // A sheared box: the trilinear map of (u, v, w) is the affine image.
  std::vector<float> local = {0, 0, 0};
  // The origin and the three edge vectors of the box; b leans in x and c in y, so swapped axes or
  // corners change the result.
  const float o[3] = {1, 2, 3}, a[3] = {2, 0, 0}, b[3] = {0.5f, 3, 0}, c[3] = {0, 0.5f, 4};
  // Corner order: 1 (000), 2 (100), 3 (110), 4 (010), 5 (001), 6 (101), 7 (111), 8 (011).
  for (const auto& k : meshfixtures::kUnitCube)
    for (int q = 0; q < 3; ++q) local.push_back(o[q] + k[0] * a[q] + k[1] * b[q] + k[2] * c[q]);
  std::vector<float> pts = {0, 0, 0, 0.25f, 0.5f, 0.75f, 1, 0, 0.5f};
  const int32_t nodes[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  // Keeps the parameters for the expected values, as trilinearpoints replaces them in pts.
  std::vector<float> params = pts;
  trilinearpoints(local.data(), nodes, pts.data(), 2);
  for (int32_t k = 1; k <= 2; ++k)
    for (int q = 0; q < 3; ++q)
      EXPECT_NEAR(pts[3 * k + q],
                  o[q] + params[3 * k] * a[q] + params[3 * k + 1] * b[q] +
                      params[3 * k + 2] * c[q],
                  1e-5);
  // Six-node triangle with its mid-side node on edge 1-2 pushed out: points on that edge
  // follow the parabola, the corners stay.
  const float q6[18] = {0, 0, 0, 2, 0, 0, 0, 2, 0, 1, 0.5f, 0, 1, 1, 0, 0, 1, 0};
  std::vector<float> t = {0, 0, 0, 0.5f, 0, 0, 1, 0, 0, 0, 1, 0, 0.25f, 0, 0};
  quadratictrianglepoints(t.data(), 4, q6);
  EXPECT_NEAR(t[3], 1.0f, 1e-6);
  EXPECT_NEAR(t[4], 0.5f, 1e-6);
  EXPECT_NEAR(t[6], 2.0f, 1e-6);
  EXPECT_NEAR(t[10], 2.0f, 1e-6);  // apex (0, 1) is corner 3
  // The mid-side node has weight 4u(1 - u) on its edge, so its height of 0.5 gives 0.375 at u =
  // 0.25 and the full 0.5 at u = 0.5.
  EXPECT_NEAR(t[13], 4 * 0.25 * 0.75 * 0.5, 1e-6);
  // linepoints
  std::vector<float> lp = {0, 0, 0, 1, 1, 1, 3, 5, 1};
  const int32_t ln[3] = {0, 1, 2};
  // The parameter 0.5 lies halfway between nodes (1, 1, 1) and (3, 5, 1), which is (2, 3, 1).
  std::vector<float> l = {0, 0, 0, 0.5f, 0, 0};
  linepoints(lp.data(), ln, 1, l.data());
  EXPECT_FLOAT_EQ(l[3], 2);
  EXPECT_FLOAT_EQ(l[4], 3);
  EXPECT_FLOAT_EQ(l[5], 1);
}

}  // namespace
