#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "cpprout/post/isolines.h"

namespace {

// One triangle: points 1..3 (coords 1-based) with values.
struct Tri {
  float coords[12] = {};
  float values[4] = {};
  int32_t nodes[3] = {1, 2, 3};
  Tri(std::initializer_list<float> xy, std::initializer_list<float> v) {
    int32_t k = 0;
    for (float c : xy) {
      coords[3 + 3 * (k / 2) + k % 2] = c;
      ++k;
    }
    k = 1;
    for (float x : v) values[k++] = x;
  }
  const float* p(int32_t k) const { return coords + 3 * k; }
  IsoTriangle iso() const { return {.coords = coords, .values = values, .nodes = nodes}; }
};

double area(const float* polygon, int32_t count) {
  // Closed polygon: the last point repeats the first.
  double a = 0;
  for (int32_t k = 0; k + 1 < count; ++k)
    a += polygon[3 * k] * polygon[3 * k + 4] - polygon[3 * k + 3] * polygon[3 * k + 1];
  return a / 2;
}

TEST(Isolines, LevelCrossesEdgesAtTheLinearPosition) {
  Tri t({0, 0, 5, 0, 0, 5}, {0, 10, 10});
  float seg[6];
  int32_t cross[3];
  IsoTriangle line = t.iso();
  line.tolerance = 0.0001f;
  line.level = 2;
  line.segment = seg;
  line.crossing = cross;
  isoline(line);
  ASSERT_EQ(line.found, 1);
  EXPECT_EQ(cross[0], 1);
  EXPECT_EQ(cross[1], 0);
  EXPECT_EQ(cross[2], 1);
  EXPECT_NEAR(seg[0], 1, 1e-5);  // a fifth of edge 1 from corner 1
  EXPECT_NEAR(seg[1], 0, 1e-5);
  EXPECT_NEAR(seg[3], 0, 1e-5);  // a fifth of edge 3 from corner 1
  EXPECT_NEAR(seg[4], 1, 1e-5);
  line.tolerance = 0;
  line.level = 20;
  isoline(line);
  EXPECT_EQ(line.found, 0);
  EXPECT_FLOAT_EQ(line.tolerance, 0.00001f);
  // A corner on the level counts as level + t: edge 1 (0 -> 10 at level 0) is not crossed
  // from that corner, edge 3 (10 -> 0) crosses a small distance from it.
  line.tolerance = 0.01f;
  line.level = 0;
  isoline(line);
  EXPECT_EQ(cross[0], 0);
  EXPECT_EQ(cross[1], 0);
  // With the other end below the level the edge is crossed, a small distance from the
  // corner.
  Tri down({0, 0, 5, 0, 0, 5}, {0, -10, 10});
  IsoTriangle below = down.iso();
  below.tolerance = 0.01f;
  below.segment = seg;
  below.crossing = cross;
  isoline(below);
  ASSERT_EQ(below.found, 1);
  EXPECT_EQ(cross[0], 1);
  EXPECT_GT(seg[0], 0);
  EXPECT_LT(seg[0], 0.01f);
}

TEST(Isolines, BandCasesOfTheTable) {
  float poly[18];
  auto band = [&poly](const Tri& t, float lo, float hi) {
    IsoTriangle b = t.iso();
    b.tolerance = 0.0001f;
    b.lower = lo;
    b.upper = hi;
    b.polygon = poly;
    b.count = -1;
    isoband(b);
    return b;
  };
  Tri t({0, 0, 5, 0, 0, 5}, {0, 10, 10});
  const IsoTriangle between = band(t, 4, 2);
  EXPECT_EQ(between.lower, 2);  // exchanged
  EXPECT_EQ(between.upper, 4);
  ASSERT_EQ(between.count, 5);  // a quadrilateral between the two lines, closed
  EXPECT_EQ(poly[0], poly[12]);
  EXPECT_EQ(poly[1], poly[13]);
  EXPECT_NEAR(area(poly, between.count), 0.5 * (2 * 2 - 1 * 1), 1e-4);
  Tri flat({0, 0, 5, 0, 0, 5}, {3, 3, 3});
  const int32_t whole = band(flat, 2, 4).count;
  EXPECT_EQ(whole, 4);
  EXPECT_NEAR(area(poly, whole), 12.5, 1e-5);
  Tri low({0, 0, 5, 0, 0, 5}, {0, 1, 2});
  EXPECT_EQ(band(low, 5, 6).count, 0);
}

// Linear field a x + b y + c on random triangles: every crossing lies on its edge where
// the field equals the level, and bands of classes spanning the range tile the triangle.
TEST(Isolines, RandomLinearFieldsTileTheTriangle) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> d(-5, 5);
  for (int32_t trial = 0; trial < 300; ++trial) {
    Tri t({d(rng), d(rng), d(rng), d(rng), d(rng), d(rng)}, {});
    const float a = d(rng), b = d(rng), c = d(rng);
    double tri = area(std::vector<float>{t.coords[3], t.coords[4], 0, t.coords[6], t.coords[7], 0,
                                         t.coords[9], t.coords[10], 0, t.coords[3], t.coords[4], 0}
                          .data(),
                      4);
    if (std::fabs(tri) < 0.5) continue;
    if (tri < 0) std::swap(t.nodes[1], t.nodes[2]);
    tri = std::fabs(tri);
    for (int32_t k = 1; k <= 3; ++k) t.values[k] = a * t.p(k)[0] + b * t.p(k)[1] + c;
    const float vmin = std::min({t.values[1], t.values[2], t.values[3]});
    const float vmax = std::max({t.values[1], t.values[2], t.values[3]});
    const float tol = (vmax - vmin) / 10000 + 1e-6f;
    // Class limits spanning the range with random inner limits.
    std::vector<float> limits = {vmin - 1, vmax + 1};
    for (int32_t k = 0; k < 4; ++k) limits.push_back(vmin + (vmax - vmin) * std::uniform_real_distribution<float>(0.05f, 0.95f)(rng));
    std::sort(limits.begin(), limits.end());
    double sum = 0;
    for (size_t k = 0; k + 1 < limits.size(); ++k) {
      const float lo = limits[k];
      float poly[18];
      IsoTriangle strip = t.iso();
      strip.tolerance = tol;
      strip.lower = lo;
      strip.upper = limits[k + 1];
      strip.polygon = poly;
      isoband(strip);
      const int32_t count = strip.count;
      if (count == 0) continue;
      ASSERT_LE(count, 6);
      const double band = area(poly, count);
      EXPECT_GE(band, -1e-3 * tri) << trial;
      sum += band;
      if (k == 0) continue;
      float seg[6];
      int32_t cross[3];
      IsoTriangle line = t.iso();
      line.tolerance = tol;
      line.level = lo;
      line.segment = seg;
      line.crossing = cross;
      isoline(line);
      ASSERT_EQ(line.found, 1) << trial;
      for (int32_t q = 0; q < 2; ++q)
        EXPECT_NEAR(a * seg[3 * q] + b * seg[3 * q + 1] + c, lo, 1e-3 * (1 + std::fabs(lo)));
    }
    // A line passing within the coincidence distance of a corner is taken through the
    // corner: the tiling may be off by about that distance along the triangle's sides.
    const float* p1 = t.p(t.nodes[0]);
    const float* p3 = t.p(t.nodes[2]);
    const double snap = (std::fabs(p1[0] - p3[0]) + std::fabs(p1[1] - p3[1])) / 100;
    double perimeter = 0;
    for (int32_t k = 0; k < 3; ++k) {
      const float* u = t.p(t.nodes[k]);
      const float* v = t.p(t.nodes[(k + 1) % 3]);
      perimeter += std::hypot(u[0] - v[0], u[1] - v[1]);
    }
    EXPECT_NEAR(sum, tri, 2e-3 * tri + snap * perimeter) << trial;
  }
}

TEST(Isolines, NeighbouringTrianglesAgreeOnTheirEdge) {
  // Two triangles on the common edge 2-3 of a square, given in opposite directions.
  const float coords[15] = {0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 4, 0, 4, 4, 0};
  const float values[5] = {0, 1, 7, 3, 9};
  const int32_t first[3] = {1, 2, 3}, second[3] = {3, 2, 4};
  float s1[6], s2[6];
  int32_t c1[3], c2[3];
  IsoTriangle one{.coords = coords, .values = values, .nodes = first, .tolerance = 0.001f,
                  .level = 5, .segment = s1, .crossing = c1};
  IsoTriangle two{.coords = coords, .values = values, .nodes = second, .tolerance = 0.001f,
                  .level = 5, .segment = s2, .crossing = c2};
  isoline(one);
  isoline(two);
  ASSERT_EQ(one.found, 1);
  ASSERT_EQ(two.found, 1);
  // Edge 2 of the first (2 -> 3) and edge 1 of the second (3 -> 2).
  const float* p = c1[0] ? s1 + 3 : s1;
  EXPECT_EQ(c1[1], 1);
  EXPECT_EQ(c2[0], 1);
  EXPECT_NEAR(p[0], s2[0], 1e-5);
  EXPECT_NEAR(p[1], s2[1], 1e-5);
}

}  // namespace
