#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "cpprout/graphics/surface.h"
#include "cpprout/post/scalarfield.h"
#include "cpprout/post/state.h"
#include "cpprout/post/surfacevalues.h"
#include "post/postfixture.h"
#include "support/facemesh.h"

namespace {

using namespace facetest;

class SurfaceValuesTest : public PostTest {
 protected:
  void SetUp() override {
    PostTest::SetUp();
    resetsurfacehooks();
  }
  void TearDown() override {
    resetsurfacehooks();
    PostTest::TearDown();
  }
  // Element e of s gets 16 patches over a 5 x 5 (quadrilateral) or 15-point (triangle)
  // grid of points base + 1.. in grid order, laid out as the surface approximation does.
  static void patches(StructureContainer& s, int32_t e, bool triangle, int32_t base) {
    const int32_t first = s.facecount;
    s.elemfirstface.resize(std::max<size_t>(s.elemfirstface.size(), e + 1), 0);
    s.elemfacecount.resize(std::max<size_t>(s.elemfacecount.size(), e + 1), 0);
    s.elemfirstface[e] = first;
    s.elemfacecount[e] = 16;
    std::vector<int32_t> quads;
    if (!triangle) {
      for (int32_t j = 0; j < 4; ++j)
        for (int32_t k = 0; k < 4; ++k) {
          const int32_t p = base + j * 5 + k + 1;
          quads.insert(quads.end(), {p, p + 1, p + 6, p + 5});
        }
    } else {
      int32_t a = 1;
      for (int32_t j = 0; j < 4; ++j) {
        const int32_t b = a + (5 - j);
        for (int32_t f = 0; f <= 3 - j; ++f) {
          quads.insert(quads.end(), {base + a + f, base + a + f + 1, base + b + f, 0});
          if (f < 3 - j) quads.insert(quads.end(), {base + a + f + 1, base + b + f + 1, base + b + f, 0});
        }
        a = b;
      }
    }
    s.facecount += 16;
    s.facepointnums.resize(4 * s.facecount, 0);
    std::copy(quads.begin(), quads.end(), s.facepointnums.begin() + 4 * first);
  }
};

double at(const FaceGrid& g, int32_t p, bool triangle, double& u, double& v) {
  int32_t n = 0;
  for (int32_t j = 0; j < g.size; ++j)
    for (int32_t k = 0; k < (triangle ? g.size - j : g.size); ++k)
      if (++n == p) {
        u = g.params[k];
        v = g.params[j];
      }
  return 0;
}

TEST_F(SurfaceValuesTest, GridsFromPatches) {
  StructureContainer& s = makestruct(2, 4, 24, 10);
  elem(s, 42, {});
  elem(s, 32, {});
  elem(s, 40, {1, 2, 3, 4});
  patches(s, 1, false, 100);
  patches(s, 2, true, 200);
  FaceGrid g;
  ASSERT_EQ(quadpatchgrid(g, s, 1), 1);
  ASSERT_EQ(g.pointcount, 25);
  for (int32_t p = 1; p <= 25; ++p) EXPECT_EQ(g.points[p], 100 + p);
  ASSERT_EQ(trianglepatchgrid(g, s, 2), 1);
  ASSERT_EQ(g.pointcount, 15);
  for (int32_t p = 1; p <= 15; ++p) EXPECT_EQ(g.points[p], 200 + p);
  // One patch: the corners 1, 2, 4, 3 at (0,0), (1,0), (0,1), (1,1).
  s.elemfirstface.resize(4, 0);
  s.elemfacecount.resize(4, 0);
  s.elemfirstface[3] = s.facecount;
  s.elemfacecount[3] = 1;
  s.facepointnums.insert(s.facepointnums.end(), {1, 2, 3, 4});
  ++s.facecount;
  ASSERT_EQ(quadpatchgrid(g, s, 3), 1);
  EXPECT_EQ(g.size, 2);
  const int32_t corners[5] = {0, 1, 2, 4, 3};
  for (int32_t p = 1; p <= 4; ++p) EXPECT_EQ(g.points[p], corners[p]);
  s.elemfacecount[3] = 0;
  EXPECT_EQ(quadpatchgrid(g, s, 3), 0);
}

// Each grid routine reproduces the polynomials of its element on the whole grid (and so
// is a partition of unity).
TEST_F(SurfaceValuesTest, ShapeFunctionsReproduceTheirPolynomials) {
  StructureContainer& s = makestruct(2, 8, 24, 10);
  const struct {
    int32_t type;
    bool triangle;
    std::vector<std::pair<double, double>> nodes;
    std::function<double(double, double)> f;
  } cases[] = {
      {42, false, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {.5, 0}, {1, .5}, {.5, 1}, {0, .5}},
       [](double u, double v) { return 1 + u - 2 * v + u * u - v * v + 3 * u * v + u * u * v - u * v * v; }},
      {46, false, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {.5, 0}, {1, .5}, {.5, 1}, {0, .5}, {.5, .5}},
       [](double u, double v) { return 2 - u + u * u * v * v - 3 * u * v * v; }},
      {47, false, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {1. / 3, 0}, {2. / 3, 0}, {1, 1. / 3}, {1, 2. / 3},
                   {2. / 3, 1}, {1. / 3, 1}, {0, 2. / 3}, {0, 1. / 3}, {1. / 3, 1. / 3}, {2. / 3, 1. / 3},
                   {1. / 3, 2. / 3}, {2. / 3, 2. / 3}},
       [](double u, double v) { return u * u * u * v * v * v - u * v + v * v * v; }},
      {43, false, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {1. / 3, 0}, {2. / 3, 0}, {1, 1. / 3}, {1, 2. / 3},
                   {2. / 3, 1}, {1. / 3, 1}, {0, 2. / 3}, {0, 1. / 3}},
       [](double u, double v) { return 1 + u * u * u - v * v * v + u * u * v + u * u * u * v - 2 * u * v * v * v; }},
      {32, true, {{0, 0}, {1, 0}, {0, 1}, {.5, 0}, {.5, .5}, {0, .5}},
       [](double x, double y) { return 1 - x + y + x * x - 2 * x * y + y * y; }},
      {37, true, {{0, 0}, {1, 0}, {0, 1}, {1. / 3, 0}, {2. / 3, 0}, {2. / 3, 1. / 3}, {1. / 3, 2. / 3},
                  {0, 2. / 3}, {0, 1. / 3}, {1. / 3, 1. / 3}},
       [](double x, double y) { return x * x * x - x * y * y + 2 * y * y * y - x + 1; }},
  };
  int32_t e = 0;
  for (const auto& c : cases) {
    ++e;
    elem(s, c.type, {});
    patches(s, e, c.triangle, 0);
    std::vector<float> given;
    for (const auto& n : c.nodes) given.push_back(float(c.f(n.first, n.second)));
    SurfaceItem item;
    ASSERT_TRUE(surfaceelement(s, e, item));
    FaceGrid g;
    FitMatrix cubic;
    ASSERT_EQ(gridbytype(s, g, item, given.data(), cubic), 1) << c.type;
    for (int32_t p = 1; p <= g.pointcount; ++p) {
      double u = 0, v = 0;
      at(g, p, c.triangle, u, v);
      EXPECT_NEAR(g.values[p], c.f(u, v), 2e-5) << c.type << " point " << p;
    }
    // Equal node values give that value everywhere.
    std::vector<float> same(c.nodes.size(), 7.5f);
    gridbytype(s, g, item, same.data(), cubic);
    for (int32_t p = 1; p <= g.pointcount; ++p) EXPECT_NEAR(g.values[p], 7.5f, 1e-5);
  }
  // A six-node triangle with 1 at nodes 4, 5, 6: 1 at (0.5, 0.5), 0 at the corners.
  const float ones[6] = {0, 0, 0, 1, 1, 1};
  SurfaceItem item;
  surfaceelement(s, 5, item);
  FaceGrid g;
  ASSERT_EQ(gridtri6(s, g, item, ones), 1);
  EXPECT_NEAR(g.values[12], 1, 1e-6);  // row 2, position 2
  EXPECT_NEAR(g.values[1], 0, 1e-6);
  EXPECT_NEAR(g.values[5], 0, 1e-6);
  EXPECT_NEAR(g.values[15], 0, 1e-6);
}

TEST_F(SurfaceValuesTest, SharedSurfacePointsGetTheMeanOfTheSelectedElements) {
  StructureContainer& s = makestruct(2, 4, 24, 40);
  for (int32_t k = 0; k < 16; ++k) node(s, float(k), 0, 0);
  elem(s, 42, {1, 2, 3, 4, 5, 6, 7, 8});
  elem(s, 42, {9, 10, 11, 12, 13, 14, 15, 16});
  elem(s, 40, {1, 2, 3, 4});
  // Both curved elements use the same 25 grid points (numbers 17..41, above the nodes).
  patches(s, 1, false, 16);
  patches(s, 2, false, 16);
  s.elemfirstface.resize(4, 0);
  s.elemfacecount.resize(4, 0);
  s.elemfacecount[3] = 1;  // one patch: adds nothing
  s.facepoints = 41;
  storefor(s);
  std::vector<float> v(16, 2.0f);
  std::fill(v.begin() + 8, v.end(), 4.0f);
  addset(0, 1, 16, v);
  ASSERT_EQ(nodescalarfield(), 1);
  ASSERT_EQ(nodefieldlength, 41);
  for (int32_t q = 17; q <= 41; ++q) EXPECT_FLOAT_EQ(nodefield[q], 3) << q;
  // An element outside the scalar-field selection leaves its points to the other one; with
  // neither, the points stay 0.
  scalarselection[2] = 0;
  surfacepointvalues();
  for (int32_t q = 17; q <= 41; ++q) EXPECT_FLOAT_EQ(nodefield[q], 2);
  scalarselection[1] = 0;
  surfacepointvalues();
  for (int32_t q = 17; q <= 41; ++q) EXPECT_FLOAT_EQ(nodefield[q], 0);
}

// The surface approximation of curved 8-node quadrilaterals: the values at its extra points
// follow a linear field of the positions, up to the difference of the arcs the points lie
// on and the parabolas of the shape functions (about 0.03 here; neighbouring grid points
// differ by 0.5 or more).
TEST_F(SurfaceValuesTest, ExtraPointsOfTheSurfaceApproximation) {
  StructureContainer& s = makestruct(2, 4, 12, 80);
  auto quad = [&](float x0, int32_t c1, int32_t c4, int32_t m41) {
    if (!c1) c1 = node(s, x0, 0, 0);
    const int32_t c2 = node(s, x0 + 2, 0, 0), c3 = node(s, x0 + 2, 2, 0);
    if (!c4) c4 = node(s, x0, 2, 0);
    const int32_t m12 = node(s, x0 + 1, 0, 0.2f), m23 = node(s, x0 + 2, 1, 0.2f);
    const int32_t m34 = node(s, x0 + 1, 2, 0.2f);
    if (!m41) m41 = node(s, x0, 1, 0.2f);
    return elem(s, 42, {c1, c2, c3, c4, m12, m23, m34, m41});
  };
  quad(0, 0, 0, 0);
  quad(2, 2, 3, 6);
  ASSERT_EQ(buildsurface(2), 32);
  ASSERT_GT(s.facepoints, s.nodecount);
  storefor(s);
  auto f = [](const float* p) { return p[0] + 2 * p[1] + 0.5f * p[2]; };
  std::vector<float> values;
  for (int32_t j = 1; j <= s.nodecount; ++j) values.push_back(f(s.coord(j)));
  addset(0, 1, s.nodecount, values);
  ASSERT_EQ(nodescalarfield(), 1);
  ASSERT_EQ(nodefieldlength, s.facepoints);
  for (int32_t q = s.nodecount + 1; q <= s.facepoints; ++q)
    EXPECT_NEAR(nodefield[q], f(s.coord(q)), 0.05) << q;
}

TEST_F(SurfaceValuesTest, ElementPointValuesOfOneElement) {
  StructureContainer& s = makestruct(2, 4, 24, 40);
  for (int32_t j = 0; j < 2; ++j)
    for (int32_t i = 0; i < 2; ++i) node(s, float(i), float(j), 0);
  elem(s, 40, {1, 2, 4, 3});
  patches(s, 1, false, 4);  // grid points 5..29 (corners too, as extra points here)
  s.facepoints = 29;
  storefor(s);
  // Kind 3: corner values directly.
  addset(3, 4, 1, {1, 2, 3, 4});
  std::vector<float> out;
  ElementPointValues values{.element = 1, .kind = 3, .n = 4, .factors = {2}};
  EXPECT_EQ(elementpointvalues(values, out), 0);
  ASSERT_EQ(out.size(), 30u);
  EXPECT_FLOAT_EQ(out[1], 2);
  EXPECT_FLOAT_EQ(out[3], 8);  // slot 4 holds node 3
  EXPECT_FLOAT_EQ(out[4], 6);
  EXPECT_FLOAT_EQ(out[10], 0);
  // Kind 20 with 2 x 2 points of a bilinear field: nodes and grid get the field.
  poststore.sets.clear();
  auto field = [](double u, double v) { return 1 + u + 2 * v - u * v; };
  ParamPoint p[4];
  double w[4];
  gausspoints(2, p, w);
  std::vector<float> ip;
  for (const auto& pt : p) ip.push_back(float(field(pt.u, pt.v)));
  addset(20, 4, 1, ip, 2);
  values.kind = 20;
  values.p = 2;
  values.factors = {1};
  EXPECT_EQ(elementpointvalues(values, out), 0);
  EXPECT_TRUE(values.quadfit.ready());
  EXPECT_NEAR(out[1], field(0, 0), 1e-5);
  EXPECT_NEAR(out[2], field(1, 0), 1e-5);
  EXPECT_NEAR(out[3], field(0, 1), 1e-5);
  EXPECT_NEAR(out[4], field(1, 1), 1e-5);
  EXPECT_NEAR(out[4 + 13], field(0.5, 0.5), 1e-5);  // grid point (2, 2)
  // Too few values for the rule: the caller is sent to the node field.
  values.n = 3;
  EXPECT_EQ(elementpointvalues(values, out), 1);
}

}  // namespace

namespace {

// A 20-node hexahedron is drawn through its faces: their extra points get the values of a
// linear field exactly (straight edges, so the shape functions are exact).
TEST_F(SurfaceValuesTest, FacesOfSolidsCarryTheirExtraPoints) {
  StructureContainer& s = makestruct(2, 2, 24, 80);
  quadratichexa(s);
  ASSERT_GT(buildsurface(2), 0);
  ASSERT_TRUE(solidfacemode(s));
  ASSERT_GT(s.facepoints, s.nodecount);
  storefor(s);
  auto f = [](const float* p) { return 1 + p[0] - 2 * p[1] + 3 * p[2]; };
  std::vector<float> values;
  for (int32_t j = 1; j <= s.nodecount; ++j) values.push_back(f(s.coord(j)));
  addset(0, 1, s.nodecount, values);
  ASSERT_EQ(nodescalarfield(), 1);
  for (int32_t q = s.nodecount + 1; q <= s.facepoints; ++q)
    EXPECT_NEAR(nodefield[q], f(s.coord(q)), 1e-4) << q;
}

}  // namespace
