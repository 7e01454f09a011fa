// Numeric leaf routines: circles through three points, angles, frames and sorting.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <vector>

#include "cpprout/model/leafroutines.h"
#include "cpprout/model/state.h"

namespace {

// A 1-based point list (slot 0 unused) from the given points.
std::vector<float> pointlist(std::initializer_list<std::array<float, 3>> pts) {
  std::vector<float> c(3, 0.0f);
  for (const auto& p : pts) c.insert(c.end(), p.begin(), p.end());
  return c;
}

TEST(LeafRoutines, CircleThroughThreePoints) {
  struct Case {
    std::array<float, 3> mid;
    float angle;
  } cases[] = {
      {{0.0f, 1.0f, 0.0f}, 3.141593f},         // half circle through (0, 1)
  };
  for (const auto& c : cases) {
    auto pts = pointlist({{1, 0, 0}, {-1, 0, 0}, c.mid});
    float tangents[6] = {}, circle[5] = {};
    Circle3Points arc{.coords = pts.data(), .i1 = 1, .i2 = 2, .i3 = 3, .tolerance = 0.001f,
                      .circle = circle, .tangents = tangents, .radius = -1};
    circle3points(arc);
    const float radius = arc.radius;
    EXPECT_NEAR(circle[0], 0.0f, 1e-6);
    EXPECT_NEAR(circle[1], 0.0f, 1e-6);
    EXPECT_NEAR(circle[2], 0.0f, 1e-6);
    EXPECT_NEAR(radius, 1.0f, 1e-6);
    EXPECT_NEAR(circle[4], 1.0f, 1e-6);
    EXPECT_NEAR(circle[3], c.angle, 1e-6);
    // Tangent at the first end runs along the arc towards the middle point (+y); the
    // tangent at the second end points back along the arc (-y as well, seen from there).
    EXPECT_NEAR(tangents[0], 0.0f, 1e-6);
    EXPECT_NEAR(tangents[1], 1.0f, 1e-6);
    EXPECT_NEAR(tangents[3], 0.0f, 1e-6);
    EXPECT_NEAR(tangents[4], 1.0f, 1e-6);
  }
}

TEST(LeafRoutines, QuarterArcsAndTheLongWayRound) {
  struct Case {
    std::array<float, 3> mid;
    float angle;
  } cases[] = {
      {{0.7071f, 0.7071f, 0}, 1.5708f},
      {{-0.7071f, -0.7071f, 0}, 4.7124f},
  };
  for (const auto& c : cases) {
    auto pts = pointlist({{1, 0, 0}, {0, 1, 0}, c.mid});
    float tangents[6] = {}, circle[5] = {};
    Circle3Points arc{.coords = pts.data(), .i1 = 1, .i2 = 2, .i3 = 3, .tolerance = 0.001f,
                      .circle = circle, .tangents = tangents};
    circle3points(arc);
    EXPECT_NEAR(circle[3], c.angle, 1e-3) << c.mid[0];
    EXPECT_NEAR(arc.radius, 1.0f, 1e-3);
    EXPECT_NEAR(circle[0], 0.0f, 1e-3);
    EXPECT_NEAR(circle[1], 0.0f, 1e-3);
  }
}

TEST(LeafRoutines, CircleLevelsStopEarly) {
  auto pts = pointlist({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}});
  float tangents[6] = {7, 7, 7, 7, 7, 7}, circle[5] = {9, 9, 9, 9, 9};
  Circle3Points arc{.coords = pts.data(), .i1 = 1, .i2 = 2, .i3 = 3, .tolerance = 0.001f,
                    .level = 0, .circle = circle, .tangents = tangents};
  circle3points(arc);
  EXPECT_NEAR(circle[4], 1.0f, 1e-6);
  EXPECT_EQ(circle[3], 9.0f);  // no angle below level 1
  arc.level = 1;
  circle3points(arc);
  EXPECT_NEAR(circle[3], 3.141593f, 1e-6);
  EXPECT_EQ(tangents[0], 7.0f);  // no tangents below level 2
}

TEST(LeafRoutines, StraightEdgesGiveRadiusZeroAndChordTangents) {
  struct Case {
    int32_t i3;
    const char* what;
  } cases[] = {{3, "collinear middle point"}, {0, "no middle point"}};
  for (const auto& c : cases) {
    auto pts = pointlist({{0, 0, 0}, {2, 0, 0}, {1, 0, 0}});
    float tangents[6] = {}, circle[5] = {1, 1, 1, 1, 1};
    Circle3Points arc{.coords = pts.data(), .i1 = 1, .i2 = 2, .i3 = c.i3, .tolerance = 0.001f,
                      .circle = circle, .tangents = tangents, .radius = 5};
    circle3points(arc);
    EXPECT_EQ(arc.radius, 0.0f) << c.what;
    for (float v : circle) EXPECT_EQ(v, 0.0f) << c.what;
    EXPECT_FLOAT_EQ(tangents[0], 1.0f) << c.what;
    EXPECT_FLOAT_EQ(tangents[3], -1.0f) << c.what;
  }
  // Coincident ends: the default direction; a middle point on an end: radius 0, tangents kept.
  auto same = pointlist({{1, 1, 1}, {1, 1, 1}});
  float tangents[6] = {}, circle[5];
  Circle3Points arc{.coords = same.data(), .i1 = 1, .i2 = 2, .circle = circle,
                    .tangents = tangents, .radius = 5};
  circle3points(arc);
  EXPECT_EQ(tangents[0], 1.0f);
  EXPECT_EQ(tangents[3], -1.0f);
  auto onend = pointlist({{0, 0, 0}, {2, 0, 0}, {0, 0, 0}});
  float kept[6] = {3, 3, 3, 3, 3, 3};
  arc = {.coords = onend.data(), .i1 = 1, .i2 = 2, .i3 = 3, .tolerance = 0.001f,
         .circle = circle, .tangents = kept, .radius = 5};
  circle3points(arc);
  EXPECT_EQ(arc.radius, 0.0f);
  EXPECT_EQ(kept[0], 3.0f);
}

TEST(LeafRoutines, CrossProductAndAngles) {
  const float x[3] = {2, 0, 0}, y[3] = {0, 3, 0};
  float out[3];
  int32_t flag = 1;
  crossproduct(x, y, out, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_FLOAT_EQ(out[2], 1.0f);
  flag = 0;
  crossproduct(x, y, out, flag);
  EXPECT_FLOAT_EQ(out[2], 6.0f);
  flag = 1;
  crossproduct(x, x, out, flag);
  EXPECT_EQ(flag, 1);  // too short to normalise
  EXPECT_EQ(out[0], 0.0f);

  struct Case {
    std::array<float, 3> a, b;
    int32_t valuemode, anglemode;
    float expected;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, 1, 2, 90.0f},
      {{1, 0, 0}, {2, 0, 0}, 1, 2, 0.0f},
      {{1, 0, 0}, {1, 1, 0}, 1, 2, 45.0f},
      {{1, 0, 0}, {1, 1, 0}, 1, 0, 0.70710678f},
      {{2, 0, 0}, {0, 3, 0}, 0, 0, 6.0f},
      {{1, 0, 0}, {1, 1, 0}, 1, 1, 0.78539816f},
  };
  for (const auto& c : cases) {
    float v = -1;
    vectorangle(c.a.data(), c.b.data(), v, c.valuemode, c.anglemode);
    EXPECT_NEAR(v, c.expected, 1e-3) << c.valuemode << " " << c.anglemode;
  }
}

TEST(LeafRoutines, FrameFromThreePoints) {
  const float good[9] = {1, 1, 1, 3, 1, 1, 1, 5, 1};
  int32_t status = 7;
  numerr = 1;
  framefrom3points(good, status);
  EXPECT_EQ(numerr, 0);
  EXPECT_EQ(status, 0);
  const float expected[12] = {1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(workframe[k], expected[k], 1e-6) << k;

  struct Bad {
    float p[9];
    const char* what;
  } bad[] = {
      {{0, 0, 0, 0, 0, 0, 0, 1, 0}, "x axis of zero length"},
      {{0, 0, 0, 1, 0, 0, 0, 0, 0}, "third point at the origin"},
      {{0, 0, 0, 1, 0, 0, 1, 0.0005f, 0}, "third point almost on the x axis"},
  };
  for (const auto& b : bad) {
    status = 7;
    framefrom3points(b.p, status);
    EXPECT_EQ(numerr, 1) << b.what;
    EXPECT_EQ(status, 7) << b.what;
    EXPECT_NEAR(workframe[4], 0.0f, 1e-6) << b.what;  // frame of the last success kept
  }
  numerr = 0;
}

// Runs quicksortindex on 1-based copies of the given arrays.
void sortpair(std::vector<int32_t>& a, std::vector<int32_t>& b, int32_t mode) {
  const int32_t n = static_cast<int32_t>(a.size());
  std::vector<int32_t> fa(1, 0), fb(1, 0), work(2 * n + 1, 0);
  fa.insert(fa.end(), a.begin(), a.end());
  fb.insert(fb.end(), b.begin(), b.end());
  quicksortindex(fa.data(), fb.data(), work.data(), n, mode);
  a.assign(fa.begin() + 1, fa.end());
  b.assign(fb.begin() + 1, fb.end());
}

TEST(LeafRoutines, QuicksortIndexModes) {
  // Input: first {10, 20, 30}, second {3, 1, 2}; the other array travels with the key.
  struct Case {
    int32_t mode;
    std::vector<int32_t> first, second;
  } cases[] = {
      {1, {20, 30, 10}, {1, 2, 3}},  {2, {10, 20, 30}, {3, 1, 2}},
      {3, {10, 30, 20}, {3, 2, 1}},  {4, {30, 20, 10}, {2, 1, 3}},
      {-1, {10, 30, 20}, {3, 2, 1}},  // -1 means 3
      {-2, {30, 20, 10}, {2, 1, 3}},  // -2 means 4
      {0, {20, 30, 10}, {1, 2, 3}},   // other modes act as 1
      {9, {20, 30, 10}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> first = {10, 20, 30}, second = {3, 1, 2};
    sortpair(first, second, c.mode);
    EXPECT_EQ(first, c.first) << c.mode;
    EXPECT_EQ(second, c.second) << c.mode;
  }
  std::vector<int32_t> one = {5}, onekey = {9};
  sortpair(one, onekey, 1);
  EXPECT_EQ(one[0], 5);
  EXPECT_EQ(onekey[0], 9);
}

TEST(LeafRoutines, QuicksortIndexLargeInputsWithinItsStack) {
  // Random keys with many repeats, sorted and already sorted input, reversed input: the
  // result is ordered, a permutation of the input, and the stack stays within 2n words.
  const int32_t n = 5000;
  for (int variant = 0; variant < 3; ++variant) {
    std::vector<int32_t> first(n), keys(n);
    uint32_t seed = 12345;
    for (int32_t k = 0; k < n; ++k) {
      seed = seed * 1103515245u + 12345u;
      first[k] = k;
      keys[k] = variant == 0 ? static_cast<int32_t>((seed >> 16) % 50) : variant == 1 ? k : n - k;
    }
    std::vector<int32_t> original = keys;
    sortpair(first, keys, 1);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << variant;
    for (int32_t k = 0; k < n; ++k) ASSERT_EQ(original[first[k]], keys[k]);
    std::sort(first.begin(), first.end());
    for (int32_t k = 0; k < n; ++k) ASSERT_EQ(first[k], k);
  }
}

TEST(LeafRoutines, SortNodesByAxis) {
  // Four points in a 2 x 2 grid cell layout in x and y, one point outside the box.
  auto pts = pointlist({{0.9f, 0.9f, 0}, {0.1f, 0.1f, 0}, {5, 5, 5}, {0.9f, 0.1f, 0}, {0.1f, 0.9f, 0}});
  const float box[6] = {0, 1, 0, 1, 0, 0};
  std::vector<int32_t> order(6), keys(3 * 5 + 1);
  NodeAxisSort sort{.coords = pts.data(), .n = 5, .box = box, .cellsx = 2, .cellsy = 2,
                    .cellsz = 0, .axisorder = 1, .order = order.data(), .keys = keys.data(),
                    .insidecount = -1};
  sortnodesbyaxis(sort);
  EXPECT_EQ(sort.cellsz, 1);  // raised and written back
  EXPECT_EQ(sort.insidecount, 4);
  // x varies fastest: cells (1,1), (2,1), (1,2), (2,2); the outside point last.
  EXPECT_EQ(order[1], 2);
  EXPECT_EQ(order[2], 4);
  EXPECT_EQ(order[3], 5);
  EXPECT_EQ(order[4], 1);
  EXPECT_EQ(order[5], 3);
  EXPECT_EQ(keys[5], 0);
  EXPECT_EQ(keys[4], 2 + 1024 * 2 + 1048576);

  // y fastest (axis order 3): (1,1), (1,2) in y before x.
  sort.axisorder = 3;
  sortnodesbyaxis(sort);
  EXPECT_EQ(order[1], 2);
  EXPECT_EQ(order[2], 5);
  EXPECT_EQ(order[3], 4);
  EXPECT_EQ(order[4], 1);

  // A point on the upper face of the box is inside, in the last cell.
  auto edge = pointlist({{1, 1, 0}});
  NodeAxisSort onface = sort;
  onface.coords = edge.data();
  onface.n = 1;
  onface.axisorder = 1;
  sortnodesbyaxis(onface);
  EXPECT_EQ(onface.insidecount, 1);
  EXPECT_EQ(keys[1], 2 + 1024 * 2 + 1048576);

  // One cell on every axis: every inside point gets the same key.
  NodeAxisSort single = sort;
  single.cellsx = single.cellsy = single.cellsz = 1;
  single.axisorder = 2;
  sortnodesbyaxis(single);
  EXPECT_EQ(single.insidecount, 4);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(keys[k], 1 + 1024 + 1048576);

  // An unknown axis order leaves the output alone.
  sort.insidecount = -5;
  sort.axisorder = 7;
  sortnodesbyaxis(sort);
  EXPECT_EQ(sort.insidecount, -5);
}

}  // namespace
