// Near-node search and the joins that split a front.
#include <gtest/gtest.h>

#include "fronthelp.h"

namespace {
// A channel of length 10 and height h with front edges of length 1.
std::vector<std::pair<double, double>> channel(double h) {
  std::vector<std::pair<double, double>> p;
  for (int32_t i = 0; i <= 10; ++i) p.push_back({(double)i, 0.0});
  for (int32_t i = 10; i >= 0; --i) p.push_back({(double)i, h});
  return p;
}
struct ChannelFront : TestFront {
  explicit ChannelFront(double h) : TestFront({}) {
    std::vector<int32_t> nodes;
    for (auto [x, y] : channel(h)) {
      coords.insert(coords.end(), {(float)x, (float)y, 0.0f});
      nodes.push_back((int32_t)nodes.size() + 1);
    }
    m.nodecount = (int32_t)nodes.size();
    front = buildfront(coords, nodes.data(), m.nodecount);
    preparefront(coords, front, 1.0f);
  }
};
}  // namespace

TEST(NearFrontNode, ReportsTheFacingNodeOrDistances) {
  struct Case {
    double h;
    float R;
    int32_t node;     // expected near node, 0 none
    float distance;
  } cases[] = {
      {1.4, 2.0f, 17, 1.4f},   // facing node (5, 1.4)
      {3.0, 2.0f, 0, 0.0f},    // nearest candidate between R and 2.5 R
      {6.0, 2.0f, 0, 5.0f},    // no candidate at all: 2.5 R
  };
  for (const Case& k : cases) {
    ChannelFront f(k.h);
    float d = -1;
    FrontNode* q = nearfrontnode(f.m, f.at(6), k.R, d);
    EXPECT_EQ(q ? q->node : 0, k.node) << k.h;
    EXPECT_NEAR(d, k.distance, 1e-5) << k.h;
  }
}

TEST(NearFrontNode, OwnWindowIsNeverAcandidate) {
  // Along a straight bottom row the turning never reaches 90 degrees before the corner:
  // the bottom nodes next to K are left out, however close they are.
  ChannelFront f(10.0);
  float d = 0;
  EXPECT_EQ(nearfrontnode(f.m, f.at(6), 2.0f, d), nullptr);
  EXPECT_FLOAT_EQ(d, 5.0f);
}

TEST(JoinNearFront, ChannelIsBridgedAndSplit) {
  ChannelFront f(1.4);
  FrontNode *first = nullptr, *second = nullptr;
  float d = 0;
  int32_t total = frontcount(f.front);
  ASSERT_EQ(joinnearfront(f.m, f.at(6), 1.0f, first, second, d), 3);
  f.front = nullptr;
  ASSERT_TRUE(first && second);
  EXPECT_EQ(f.m.tricount, 2);
  EXPECT_EQ(f.m.nodecount, 22);
  // The quadrilateral 6, 7, 16, 17 is meshed; 6-17 and 16-7 are the new front edges.
  EXPECT_EQ(first->node, 6);
  EXPECT_EQ(first->next->node, 17);
  EXPECT_EQ(second->node, 16);
  EXPECT_EQ(second->next->node, 7);
  EXPECT_EQ(frontcount(first) + frontcount(second), total);
  deletefront(first);
  deletefront(second);
}

TEST(JoinNearFront, FarNodeIsOutOfReach) {
  ChannelFront f(2.4);
  FrontNode *first = nullptr, *second = nullptr;
  float d = 0;
  EXPECT_EQ(joinnearfront(f.m, f.at(6), 1.0f, first, second, d), 0);
  EXPECT_EQ(f.m.tricount, 0);
  EXPECT_EQ(frontcount(f.front), 22);
}
