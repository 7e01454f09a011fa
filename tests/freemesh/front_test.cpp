// Front records, angles and classification.
#include <gtest/gtest.h>

#include <cmath>

#include "fronthelp.h"

// The first two columns are sine and cosine, and the result runs from 0 up to a full turn. A sine
// of -0.1 has the arcsine -0.1001674, so the expected angle falls that much short of 2 pi.
TEST(FullAngle, Table) {
  struct Case { float s, c, expect; } cases[] = {
      {0.0f, -1.0f, kPi},                       // straight
      {-1.0f, 0.0f, 1.5f * kPi},                // reflex
      {1.0f, 0.0f, 0.5f * kPi},                 // right angle
      {0.0f, 1.0f, 0.0f},                       // closed
      {-0.1f, 0.995f, kTwoPi - 0.1001674f},     // just below a full turn
      {0.5f, -0.8660254f, 5.0f * kPi / 6.0f},   // obtuse, near the arcsine branch
  };
  for (const Case& k : cases) EXPECT_NEAR(fullangle(k.s, k.c), k.expect, 1e-5) << k.s << " " << k.c;
}

// Nodes count from 1, so the first coordinate triple is filler and the four nodes span a 2 by 1
// rectangle. The list that names node 1 again at its end has to give the same ring of four.
TEST(BuildFront, RepeatedFirstNodeIsDropped) {
  std::vector<float> c = {0, 0, 0, 0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0};
  int32_t open[] = {1, 2, 3, 4}, closed[] = {1, 2, 3, 4, 1};
  FrontNode* a = buildfront(c, open, 4);
  FrontNode* b = buildfront(c, closed, 5);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(frontcount(a), 4);
  EXPECT_EQ(frontcount(b), 4);
  FrontNode *p = a, *q = b;
  for (int32_t i = 0; i < 4; ++i, p = p->next, q = q->next) {
    EXPECT_EQ(p->node, q->node);
    EXPECT_FLOAT_EQ(p->length, q->length);
    EXPECT_NEAR(p->angle, kPi / 2, 1e-6);
    EXPECT_EQ(p->boundary, 1);
    EXPECT_EQ(p->next->prev, p);
  }
  // A record's length is that of the edge to its next node, here from (0, 0) to (2, 0).
  EXPECT_FLOAT_EQ(a->length, 2.0f);
  deletefront(a);
  deletefront(b);
}

// Nodes 2 and 3 share the point (1, 0), which leaves an edge without a direction, and two nodes
// enclose no area. Both inputs give null.
TEST(BuildFront, CoincidentNeighboursGiveNone) {
  std::vector<float> c = {0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0};
  int32_t nodes[] = {1, 2, 3, 4};
  EXPECT_EQ(buildfront(c, nodes, 4), nullptr);
  int32_t two[] = {1, 2};
  EXPECT_EQ(buildfront(c, two, 2), nullptr);
}

TEST(Classify, SquareIsAllClass16AndTiesGoToTheStart) {
  TestFront f({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  FrontNode* chosen = nullptr;
  EXPECT_EQ(classifyfront(f.front, chosen), 4);
  EXPECT_EQ(chosen, f.front);
  for (FrontNode* p : {f.at(1), f.at(2), f.at(3), f.at(4)}) EXPECT_EQ(p->nodeclass, 16);
  classifyfront(f.at(3), chosen);
  EXPECT_EQ(chosen->node, 3);
}

TEST(Classify, SharpCornerBeatsSlitBeatsBoundary) {
  // A long thin triangle: its tip is below 30 degrees (class 58) and wins over the two
  // boundary corners of its base.
  TestFront f({{0, 0}, {1, 0}, {0.5, 5}});
  FrontNode* chosen = nullptr;
  classifyfront(f.front, chosen);
  EXPECT_EQ(chosen->node, 3);
  EXPECT_EQ(chosen->nodeclass, 58);
  // Corners between 30 and 65 degrees are class 57; of the two equal ones of this
  // parallelogram the first from the start wins.
  TestFront g({{0, 0}, {2, 0}, {1, 1.5}, {-1, 1.5}});
  classifyfront(g.front, chosen);
  EXPECT_EQ(chosen->nodeclass, 57);
  EXPECT_EQ(chosen->node, 2);
  // Nodes 2 and 4 both measure about 56.3 degrees, so the start decides: from node 3, node 4 comes
  // first.
  classifyfront(g.at(3), chosen);
  EXPECT_EQ(chosen->node, 4);
  // Twins outrank plain boundary nodes.
  TestFront h({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}});
  linktwins(h.at(2), h.at(5));
  classifyfront(h.front, chosen);
  EXPECT_EQ(chosen->node, 2);
  EXPECT_EQ(chosen->nodeclass / 10, 3);
}

TEST(Classify, RemovedTwinIsForgotten) {
  TestFront h({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}});
  FrontNode* a = h.at(2);
  FrontNode* b = h.at(5);
  linktwins(a, b);
  removefrontnode(h.coords, b);
  // Removal has to clear the partner's link as well, or node 2 would still be ranked by a twin
  // that has left the ring.
  EXPECT_EQ(a->twin, nullptr);
  FrontNode* chosen = nullptr;
  EXPECT_EQ(classifyfront(h.front, chosen), 5);
  EXPECT_LT(a->nodeclass, 30);
}

TEST(FrontAngles, RemoveAndRecompute) {
  TestFront f({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}});
  EXPECT_NEAR(f.at(2)->angle, kPi, 1e-6);
  // Node 2 lies straight between nodes 1 and 3, so dropping it lengthens the edge of node 1 from 1
  // to 2 and leaves right angles at both neighbours.
  removefrontnode(f.coords, f.at(2));
  EXPECT_EQ(frontcount(f.front), 4);
  EXPECT_FLOAT_EQ(f.at(1)->length, 2.0f);
  EXPECT_NEAR(f.at(1)->angle, kPi / 2, 1e-6);
  EXPECT_NEAR(f.at(3)->angle, kPi / 2, 1e-6);
  EXPECT_EQ(TestFront::ring(f.front), (std::vector<int32_t>{1, 3, 4, 5}));
  EXPECT_EQ(findfrontnode(f.front, 2), nullptr);
}
