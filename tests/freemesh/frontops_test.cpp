// Element-forming operations.
#include <gtest/gtest.h>

#include <cmath>

#include "fronthelp.h"

namespace {
double signedarea(const TestFront& f, int32_t k) {
  auto v = f.tri(k);
  const auto& c = f.coords;
  return (c[3 * v[1]] - c[3 * v[0]]) * (c[3 * v[2] + 1] - c[3 * v[0] + 1]) -
         (c[3 * v[1] + 1] - c[3 * v[0] + 1]) * (c[3 * v[2]] - c[3 * v[0]]);
}
void expectccw(const TestFront& f) {
  for (int32_t k = 0; k < f.m.tricount; ++k) EXPECT_GT(signedarea(f, k), 0) << "triangle " << k;
}
}  // namespace

TEST(CutCorner, SharpCornerIsCutByOneTriangle) {
  // A corner of 20 degrees at node 1 between edges of length 1.
  double a = 20 * M_PI / 180;
  TestFront f({{0, 0}, {1, 0}, {1.5, 0.5}, {1.0, 1.5}, {std::cos(a), std::sin(a)}});
  FrontNode* start = cutcorner(f.m, f.at(1), 1.0f);
  f.front = start;
  ASSERT_EQ(f.m.tricount, 1);
  EXPECT_EQ(f.tri(0), (std::vector<int32_t>{1, 2, 5}));
  EXPECT_EQ(findfrontnode(f.front, 1), nullptr);
  EXPECT_EQ(start->node, 5);
  expectccw(f);
}

TEST(CutCorner, LongChordGetsAMidpoint) {
  // Chord from node 1 to node 3 of length 2 > sqrt(2.5) X: a midpoint at 180 degrees.
  TestFront f({{0, 0}, {1, -1}, {2, 0}, {2, 2}, {0, 2}});
  FrontNode* start = cutcorner(f.m, f.at(2), 1.0f);
  f.front = start;
  EXPECT_EQ(start->node, 1);
  EXPECT_EQ(f.m.nodecount, 6);
  EXPECT_EQ(f.m.tricount, 2);
  FrontNode* mid = findfrontnode(f.front, 6);
  ASSERT_NE(mid, nullptr);
  EXPECT_FLOAT_EQ(mid->angle, kPi);
  EXPECT_FLOAT_EQ(f.coords[18], 1.0f);
  EXPECT_FLOAT_EQ(f.coords[19], 0.0f);
  EXPECT_FLOAT_EQ(mid->length, start->length);
  expectccw(f);
}

// At a straight front node the chord midpoint would land on the node itself: a second
// node on one point and two triangles without area. The cut declines instead and leaves
// front and arrays as they were.
TEST(CutCorner, StraightNodeIsNotCut) {
  TestFront f({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}});
  const std::vector<int32_t> before = TestFront::ring(f.front);
  EXPECT_EQ(cutcorner(f.m, f.at(2), 1.0f), nullptr);
  EXPECT_EQ(f.m.tricount, 0);
  EXPECT_EQ(f.m.nodecount, 5);
  EXPECT_EQ(TestFront::ring(f.front), before);
}

// A bridge to a front part running the same way would fold the quadrilateral (a
// bow-tie): declined, nothing changed.
TEST(BridgeQuad, SameWayFrontIsDeclined) {
  // Two teeth of one comb: the edge 3 -> 4 and the edge 7 -> 8 both run in +x.
  TestFront f({{0, 0}, {6, 0}, {6, 1}, {7, 1}, {7, 3}, {0, 3}, {0, 1.4}, {1, 1.4}});
  FrontNode *a = nullptr, *b = nullptr;
  EXPECT_EQ(bridgequad(f.m, f.at(7), f.at(4), 1.0f, a, b), 1);
  EXPECT_EQ(f.m.tricount, 0);
  EXPECT_EQ(f.m.nodecount, 8);
  EXPECT_EQ(TestFront::ring(f.front).size(), 8u);
}

TEST(CloseQuadGap, EqualDiagonalsSplitFromVToN2) {
  // The unit square 1, 2, 3, 4 closed from v = node 2 (P1 = 1, N1 = 3, N2 = 4).
  TestFront f({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}});
  FrontNode* v = f.at(2);
  FrontNode* start = closequadgap(f.m, v, 1.0f);
  f.front = start;
  EXPECT_EQ(start->node, 1);
  ASSERT_EQ(f.m.tricount, 2);
  EXPECT_EQ(f.tri(0), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(f.tri(1), (std::vector<int32_t>{2, 4, 1}));
  EXPECT_EQ(TestFront::ring(start), (std::vector<int32_t>{1, 4, 5, 6}));
}

TEST(ReplaceFrontNode, NearBothNeighboursWritesTwoTrianglesOnly) {
  TestFront f({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}});
  int32_t w = f.m.nodecount + 1;
  f.coords.insert(f.coords.end(), {1.0f, 1.0f, 0.0f});
  f.m.nodecount = w;
  replacefrontnode(f.m, f.at(2), w, 1.0f);
  EXPECT_EQ(f.m.tricount, 2);
  EXPECT_EQ(f.m.nodecount, w);
  EXPECT_EQ(TestFront::ring(f.front), (std::vector<int32_t>{1, w, 3, 4, 5}));
  expectccw(f);
}

// A channel: bottom row y = 0 and top row y = 1 over x = 0 .. 10, front node f at (5, 0).
struct Channel : TestFront {
  Channel()
      : TestFront({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0},
                   {9, 0}, {10, 0}, {10, 1}, {9, 1}, {8, 1}, {7, 1}, {6, 1}, {5, 1}, {4, 1},
                   {3, 1}, {2, 1}, {1, 1}, {0, 1}}) {}
  int32_t place(double x, double y) {
    coords.insert(coords.end(), {(float)x, (float)y, 0.0f});
    return ++m.nodecount;
  }
};

TEST(AdjustNewNode, Table) {
  struct Case {
    double x, y;        // new node
    int32_t verdict;    // 0 accept, 1 refuse
    double ex, ey;      // where it ends
  } cases[] = {
      {5.0, 0.8, 1, 5.0, 0.8},    // 0.2 below the top node (5, 1): refused
      {5.0, 0.5, 0, 5.0, 0.3},    // 0.5 away: pushed down by 0.4 (1 - 0.5)
      {5.0, -0.2, 0, 5.0, -0.2},  // farther than the size from the top row: unchanged
      {5.4, 1.2, 1, 5.4, 1.2},    // beyond the top edge, within its span: refused
  };
  for (const Case& k : cases) {
    Channel f;
    int32_t w = f.place(k.x, k.y);
    EXPECT_EQ(adjustnewnode(f.m, w, f.at(6), 1.0f, frontcount(f.front)), k.verdict) << k.x << " " << k.y;
    EXPECT_NEAR(f.coords[3 * w], k.ex, 1e-6);
    EXPECT_NEAR(f.coords[3 * w + 1], k.ey, 1e-6);
  }
}

TEST(AdvanceFlatPair, CloseNewNodesKeepOnlyTheFirst) {
  // Two obtuse nodes on a short edge (0.3): their new nodes come closer than sqrt(0.2) X.
  TestFront f({{0, 0}, {1, -0.1}, {1.3, -0.1}, {2.3, 0}, {2.3, 2}, {0, 2}});
  int32_t before = f.m.nodecount;
  advanceflatpair(f.m, f.at(2), frontcount(f.front), 1.0f);
  EXPECT_EQ(f.m.nodecount, before + 1);
  EXPECT_EQ(f.m.tricount, 1);
  EXPECT_EQ(TestFront::ring(f.at(2)), (std::vector<int32_t>{2, before + 1, 3, 4, 5, 6, 1}));
  expectccw(f);
}

TEST(AdvanceReflexPair, TwoTrianglesAndTwoFrontNodes) {
  // Nodes 2 and 3 are reflex (a flat bump into the region).
  TestFront f({{0, 0}, {2, 0.2}, {3, 0.2}, {5, 0}, {5, 4}, {0, 4}});
  int32_t before = f.m.nodecount;
  FrontNode* r = advancereflexpair(f.m, f.at(2), 1.0f, frontcount(f.front));
  EXPECT_EQ(r->node, 3);
  EXPECT_EQ(f.m.nodecount, before + 2);
  EXPECT_EQ(f.m.tricount, 2);
  EXPECT_EQ(TestFront::ring(f.at(2)), (std::vector<int32_t>{2, before + 1, before + 2, 3, 4, 5, 6, 1}));
  expectccw(f);
}
