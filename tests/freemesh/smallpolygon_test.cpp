// Triangulation of small fronts.
#include <gtest/gtest.h>

#include <cmath>

#include "fronthelp.h"

namespace {
using Tris = std::vector<std::vector<int32_t>>;
Tris alltris(const TestFront& f) {
  Tris t;
  for (int32_t k = 0; k < f.m.tricount; ++k) t.push_back(f.tri(k));
  return t;
}
std::pair<double, double> onpolygon(int32_t i, int32_t n) {
  return {std::cos(2 * M_PI * i / n), std::sin(2 * M_PI * i / n)};
}
}  // namespace

TEST(SmallPolygon, ClosingTable) {
  struct Case {
    const char* what;
    TestFront* f;
    Tris expect;
  };
  // Square: no angle of 150 degrees, equal diagonals: along w0-w2.
  TestFront square({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // One corner of about 160 degrees (node 2): split along the diagonal from it.
  TestFront bent({{0, 0}, {1, 0.1763}, {2, 0}, {1, 1}});
  Case cases[] = {
      {"square", &square, {{1, 2, 3}, {1, 3, 4}}},
      {"bent", &bent, {{2, 3, 4}, {2, 4, 1}}},
  };
  for (Case& k : cases) {
    int32_t n = frontcount(k.f->front);
    EXPECT_EQ(meshsmallpolygon(k.f->m, k.f->front, n, 1.0f, kCloseMode), 0);
    k.f->front = nullptr;  // freed by the closing
    EXPECT_EQ(alltris(*k.f), k.expect) << k.what;
  }
}

TEST(SmallPolygon, RegularPentagonCutsTheFirstCorner) {
  TestFront f({onpolygon(0, 5), onpolygon(1, 5), onpolygon(2, 5), onpolygon(3, 5), onpolygon(4, 5)});
  int32_t w[5] = {1, 2, 3, 4, 5};
  float a[5] = {1.884956f, 1.884956f, 1.884956f, 1.884956f, 1.884956f};
  meshpentagon(f.m, w, a);
  ASSERT_EQ(f.m.tricount, 3);
  EXPECT_EQ(f.tri(0), (std::vector<int32_t>{1, 2, 5}));
}

TEST(SmallPolygon, HexagonCutsAtTheSharperNeighbourOfTheWidestCorner) {
  std::vector<float> c(3, 0.0f);
  for (int32_t i = 0; i < 6; ++i) {
    auto [x, y] = onpolygon(i, 6);
    c.insert(c.end(), {(float)x, (float)y, 0.0f});
  }
  std::vector<int32_t> t;
  MeshArrays m;
  m.coords = &c;
  m.tris = &t;
  int32_t w[6] = {1, 2, 3, 4, 5, 6};
  const float d = kPi / 180;
  float a[6] = {120 * d, 120 * d, 100 * d, 170 * d, 120 * d, 90 * d};
  meshhexagon(m, w, a);
  ASSERT_EQ(m.tricount, 4);
  EXPECT_EQ((std::vector<int32_t>{t[0], t[1], t[2]}), (std::vector<int32_t>{3, 4, 2}));
}

TEST(SmallPolygon, QuadrilateralSplitsAvoidFolding) {
  // Arrow-head quadrilateral: only the diagonal from the reflex corner is usable, even
  // though the other one is shorter.
  TestFront f({{0, 0}, {2, 1}, {0, 2}, {0.5, 1}});
  splitquadshort(f.m, 1, 2, 3, 4);
  for (int32_t k = 0; k < 2; ++k) {
    auto v = f.tri(k);
    double ar = (f.coords[3 * v[1]] - f.coords[3 * v[0]]) * (f.coords[3 * v[2] + 1] - f.coords[3 * v[0] + 1]) -
                (f.coords[3 * v[1] + 1] - f.coords[3 * v[0] + 1]) * (f.coords[3 * v[2]] - f.coords[3 * v[0]]);
    EXPECT_GT(ar, 0);
  }
}

TEST(SmallPolygon, CuttingRefusesASharpRemainder) {
  // Cutting the five nodes from node 8 (P1) to node 3 would leave a corner of about 20
  // degrees at P1: refused, front unchanged.
  TestFront f({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1.2}, {1.6, 0.72}, {-0.3, 0.1}});
  FrontNode* v = f.at(1);
  std::vector<int32_t> before = TestFront::ring(f.front);
  EXPECT_EQ(meshsmallpolygon(f.m, v, 5, 1.0f, kCutMode), 1);
  EXPECT_EQ(TestFront::ring(f.front), before);
  EXPECT_EQ(f.m.tricount, 0);
}

TEST(SmallPolygon, CuttingMeshesFiveNodesOffTheFront) {
  TestFront f({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}});
  FrontNode* v = f.at(2);
  EXPECT_EQ(meshsmallpolygon(f.m, v, 5, 1.0f, kCutMode), 0);
  f.front = f.at(1);
  EXPECT_EQ(TestFront::ring(f.front), (std::vector<int32_t>{1, 5, 6, 7, 8}));
  EXPECT_EQ(f.m.tricount, 3);
  EXPECT_NEAR(f.at(1)->angle, kPi / 4, 1e-6);
}

TEST(SmallPolygon, TwoRecordsWriteNothing) {
  TestFront f({{0, 0}, {1, 0}, {0, 1}});
  removefrontnode(f.coords, f.at(2));
  EXPECT_EQ(meshsmallpolygon(f.m, f.front, 2, 1.0f, kCloseMode), 0);
  f.front = nullptr;
  EXPECT_EQ(f.m.tricount, 0);
}
