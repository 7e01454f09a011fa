#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "cpprout/post/interpolation.h"
#include "post/postfixture.h"
#include "support/facemesh.h"

namespace {

using namespace facetest;
using InterpolationTest = PostTest;

TEST_F(InterpolationTest, GaussPointsAgainstPublishedValues) {
  // Positive abscissae and weights on -1..1 (Abramowitz and Stegun 25.4).
  const std::vector<std::vector<std::pair<double, double>>> table = {
      {{0.5773502692, 1.0}},
      {{0.7745966692, 0.5555555556}, {0.0, 0.8888888889}},
      {{0.8611363116, 0.3478548451}, {0.3399810436, 0.6521451549}},
      {{0.9061798459, 0.2369268851}, {0.5384693101, 0.4786286705}, {0.0, 0.5688888889}},
      {{0.9324695142, 0.1713244924}, {0.6612093865, 0.3607615730}, {0.2386191861, 0.4679139346}}};
  for (int32_t n = 2; n <= 6; ++n) {
    ParamPoint p[36];
    double w[36];
    ASSERT_EQ(gausspoints(n, p, w), n * n);
    double sum = 0;
    for (int32_t i = 0; i < n * n; ++i) sum += w[i];
    EXPECT_NEAR(sum, 4.0, 1e-9) << n;  // 2 per direction
    for (size_t k = 0; k < table[n - 2].size(); ++k) {
      const auto [x, weight] = table[n - 2][k];
      // The k-th listed abscissa maps to u_k = 0.5 - 0.5 x (ascending), weight on u_k u_0.
      EXPECT_NEAR(p[k].u, 0.5 - 0.5 * x, 1e-9) << n;
      EXPECT_NEAR(p[n - 1 - k].u, 0.5 + 0.5 * x, 1e-9) << n;
      EXPECT_NEAR(p[n * k].v, 0.5 - 0.5 * x, 1e-9) << n;
      EXPECT_NEAR(w[k] / w[0] * table[n - 2][0].second, weight, 1e-9) << n;
    }
  }
}

TEST_F(InterpolationTest, TriangleRulesInResultOrder) {
  ParamPoint p[13];
  double w[13];
  const struct {
    int32_t rule, count;
    ParamPoint first, second, last;
  } cases[] = {{2, 3, {1.0 / 6, 1.0 / 6}, {2.0 / 3, 1.0 / 6}, {1.0 / 6, 2.0 / 3}},
               {3, 7, {0.1012865073, 0.1012865073}, {0.7974269853, 0.1012865073}, {1.0 / 3, 1.0 / 3}},
               {4, 13, {0.0651301029, 0.0651301029}, {0.8697397941, 0.0651301029}, {1.0 / 3, 1.0 / 3}}};
  for (const auto& c : cases) {
    ASSERT_EQ(trianglepoints(c.rule, p, w), c.count);
    double sum = 0;
    for (int32_t k = 0; k < c.count; ++k) sum += w[k];
    EXPECT_NEAR(sum, 1.0, 1e-9);
    EXPECT_NEAR(p[0].u, c.first.u, 1e-9);
    EXPECT_NEAR(p[0].v, c.first.v, 1e-9);
    EXPECT_NEAR(p[1].u, c.second.u, 1e-9);
    EXPECT_NEAR(p[1].v, c.second.v, 1e-9);
    EXPECT_NEAR(p[c.count - 1].u, c.last.u, 1e-9);
  }
  EXPECT_NEAR(w[12], -0.1495700444, 1e-9);
  // Rule 4 point 5 (0.6384441885, 0.312865496).
  EXPECT_NEAR(p[4].u, 0.6384441885, 1e-9);
  EXPECT_NEAR(p[4].v, 0.312865496, 1e-9);
  EXPECT_EQ(trianglepoints(5, p, w), 0);
  int32_t pairs[26];
  EXPECT_EQ(triangleexponents(2, pairs), 3);
  EXPECT_EQ(triangleexponents(3, pairs), 8);
  EXPECT_EQ(pairs[12], 2);  // term 6 of rule 3 is x^2 y
  EXPECT_EQ(pairs[13], 1);
  EXPECT_EQ(triangleexponents(4, pairs), 13);
  EXPECT_EQ(triangleexponents(1, pairs), 0);
}

TEST_F(InterpolationTest, InverseOfMatrices) {
  double out[36], check = 0, condition = 0;
  const double two = 2;
  EXPECT_EQ(invertmatrix(1, &two, out, check, condition), 0);
  EXPECT_DOUBLE_EQ(out[0], 0.5);
  const double singular[4] = {1, 2, 2, 4};
  EXPECT_EQ(invertmatrix(2, singular, out, check, condition), 3);
  EXPECT_EQ(invertmatrix(0, singular, out, check, condition), 1);
  EXPECT_EQ(invertmatrix(2, nullptr, out, check, condition), 1);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> d(-1, 1);
  for (int32_t n : {2, 3, 6}) {
    std::vector<double> a(n * n);
    for (double& x : a) x = d(rng);
    for (int32_t i = 0; i < n; ++i) a[i * n + i] += 3;  // comfortably regular
    ASSERT_EQ(invertmatrix(n, a.data(), out, check, condition), 0);
    for (int32_t r = 0; r < n; ++r)
      for (int32_t c = 0; c < n; ++c) {
        double p = 0;
        for (int32_t k = 0; k < n; ++k) p += a[r * n + k] * out[k * n + c];
        EXPECT_NEAR(p, r == c ? 1 : 0, 1e-12);
      }
    EXPECT_NEAR(check, 0, 1e-10);
    EXPECT_GT(condition, 1);
  }
}

// Values of f at the points of a fit.
std::vector<float> sample(const ParamPoint* p, int32_t n, const std::function<double(double, double)>& f) {
  std::vector<float> v(n);
  for (int32_t k = 0; k < n; ++k) v[k] = static_cast<float>(f(p[k].u, p[k].v));
  return v;
}

TEST_F(InterpolationTest, FitsReproduceThePolynomialsOfTheirRule) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> d(-1, 1);
  // n x n Gauss points: every polynomial of degree n - 1 in each direction.
  for (int32_t n = 2; n <= 6; ++n) {
    FitMatrix fit;
    ASSERT_EQ(quadfitmatrix(n, fit), 0);
    std::vector<double> a(n * n);
    for (double& x : a) x = d(rng);
    auto f = [&](double u, double v) {
      double s = 0;
      for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i) s += a[i + n * j] * std::pow(u, i) * std::pow(v, j);
      return s;
    };
    ParamPoint p[36];
    double w[36];
    gausspoints(n, p, w);
    const std::vector<float> values = sample(p, n * n, f);
    double c[36];
    fitcoefficients(fit, values.data(), c);
    for (double u : {0.0, 0.3, 1.0})
      for (double v : {0.0, 0.55, 1.0}) EXPECT_NEAR(evalpolynomial(fit, c, u, v), f(u, v), 2e-4) << n;
  }
  // Triangle rules: the terms of each rule, including the tied pair of rule 3.
  const struct {
    int32_t rule;
    std::function<double(double, double)> f;
  } cases[] = {
      {2, [](double x, double y) { return 0.5 - x + 2 * y; }},
      {3, [](double x, double y) { return 1 + x - y + x * x - 2 * x * y + 0.5 * y * y + 3 * (x * x * y + x * y * y); }},
      {3, [](double x, double y) { return x * x * y + x * y * y; }},
      {4, [](double x, double y) {
         return 1 - x + y + x * x * x - 2 * y * y * y + x * y + x * x * x * y - x * x * y * y + 0.5 * x * y * y * y;
       }}};
  for (const auto& c : cases) {
    FitMatrix fit;
    ASSERT_EQ(trianglefitmatrix(c.rule, fit), 0);
    ParamPoint p[13];
    double w[13];
    const int32_t n = trianglepoints(c.rule, p, w);
    const std::vector<float> values = sample(p, n, c.f);
    double coef[36];
    fitcoefficients(fit, values.data(), coef);
    for (double x : {0.0, 0.2, 1.0})
      for (double y : {0.0, 0.4}) EXPECT_NEAR(evalpolynomial(fit, coef, x, y), c.f(x, y), 1e-4) << c.rule;
  }
  // Rule 3 ties x^2 y and x y^2: x^2 y alone is not reproduced.
  FitMatrix fit;
  trianglefitmatrix(3, fit);
  ParamPoint p[7];
  double w[7];
  trianglepoints(3, p, w);
  const std::vector<float> values = sample(p, 7, [](double x, double y) { return x * x * y; });
  double coef[8];
  fitcoefficients(fit, values.data(), coef);
  EXPECT_GT(std::fabs(evalpolynomial(fit, coef, 1, 0.0) - 0) + std::fabs(evalpolynomial(fit, coef, 0, 1) - 0), 1e-3);
}

TEST_F(InterpolationTest, ValuesAtTheNodesOfElements) {
  StructureContainer& s = makestruct(2, 4, 24, 40);
  for (int32_t i = 0; i < 4; ++i) node(s, float(i % 2), float(i / 2), 0);
  elem(s, 40, {1, 2, 4, 3});
  // 2 x 2 Gauss points with the values 1, 2, 3, 4 (u first).
  FitMatrix fit;
  ASSERT_EQ(quadfitmatrix(2, fit), 0);
  const float values[4] = {1, 2, 3, 4};
  FaceGrid g;
  evalquadnodes(g, s, 1, values, fit);
  ASSERT_EQ(g.pointcount, 4);
  const int32_t nodes[4] = {1, 2, 3, 4};  // grid (0,0), (1,0), (0,1), (1,1) -> nodes 1, 2, 4, 3
  const float expected[4] = {-0.0981f, 1.634f, 3.366f, 5.0981f};
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(g.points[k + 1], nodes[k]);
    EXPECT_NEAR(g.values[k + 1], expected[k], 1e-3);
  }
  // A 16-node quadrilateral fitted from 4 x 4 points of a bicubic field: exact at every node.
  std::vector<int32_t> slots(16);
  for (int32_t k = 0; k < 16; ++k) slots[k] = node(s, 0, 0, 0);
  elem(s, 47, {slots[0], slots[1], slots[2], slots[3], slots[4], slots[5], slots[6], slots[7], slots[8],
               slots[9], slots[10], slots[11], slots[12], slots[13], slots[14], slots[15]});
  auto f = [](double u, double v) { return 1 + u * u * u * v - 2 * u * v * v + v * v * v * u * u; };
  ParamPoint p[16];
  double w[16];
  gausspoints(4, p, w);
  std::vector<float> v16 = sample(p, 16, f);
  ASSERT_EQ(quadfitmatrix(4, fit), 0);
  evalquadnodes(g, s, 2, v16.data(), fit);
  ASSERT_EQ(g.pointcount, 16);
  for (int32_t j = 0; j < 4; ++j)
    for (int32_t k = 0; k < 4; ++k) EXPECT_NEAR(g.values[4 * j + k + 1], f(k / 3.0, j / 3.0), 1e-4);
  EXPECT_EQ(g.points[1], slots[0]);
  EXPECT_EQ(g.points[6], slots[12]);  // grid (1, 1) is node 13
  // A cubic triangle (type 37) from rule 4: exact at its ten nodes.
  elem(s, 37, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  auto t = [](double x, double y) { return x * x * x - y * y * x + 2 * y - 1; };
  ParamPoint q[13];
  trianglepoints(4, q, w);
  std::vector<float> v13 = sample(q, 13, t);
  ASSERT_EQ(trianglefitmatrix(4, fit), 0);
  evaltrianglenodes(g, s, 3, v13.data(), fit);
  ASSERT_EQ(g.pointcount, 10);
  const double at[10][2] = {{0, 0}, {1, 0}, {0, 1}, {1.0 / 3, 0}, {2.0 / 3, 0}, {2.0 / 3, 1.0 / 3},
                            {1.0 / 3, 2.0 / 3}, {0, 2.0 / 3}, {0, 1.0 / 3}, {1.0 / 3, 1.0 / 3}};
  for (int32_t k = 0; k < 10; ++k) EXPECT_NEAR(g.values[k + 1], t(at[k][0], at[k][1]), 1e-4) << k;
  // A constant is reproduced by every rule; another type gives no points.
  for (int32_t rule = 2; rule <= 4; ++rule) {
    ASSERT_EQ(trianglefitmatrix(rule, fit), 0);
    const std::vector<float> c(13, 2.5f);
    s.editrow(3)[1] = rule == 2 ? 30 : (rule == 3 ? 32 : 33);
    evaltrianglenodes(g, s, 3, c.data(), fit);
    for (int32_t k = 1; k <= g.pointcount; ++k) EXPECT_NEAR(g.values[k], 2.5f, 1e-5);
  }
  s.editrow(3)[1] = 34;
  evaltrianglenodes(g, s, 3, v13.data(), fit);
  EXPECT_EQ(g.pointcount, 0);
}

}  // namespace
