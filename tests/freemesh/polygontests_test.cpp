// Point-in-polygon marking, segment intersection and polygon area.
#include <gtest/gtest.h>

#include "cpprout/freemesh/polygontests.h"

namespace {
// 1-based point array from (x, y) pairs.
std::vector<float> points(std::initializer_list<std::pair<float, float>> p) {
  std::vector<float> v(3, 0.0f);
  for (auto [x, y] : p) v.insert(v.end(), {x, y, 7.0f});
  return v;
}
}  // namespace

TEST(IntersectSegments, Codes) {
  struct Case {
    const char* what;
    std::vector<float> pts;
    int32_t a1, a2, b1, b2;
    int32_t code;
    float x, y;
  } cases[] = {
      {"proper crossing", points({{0, 0}, {2, 2}, {0, 2}, {2, 0}}), 1, 2, 3, 4, 0, 1, 1},
      {"vertical A", points({{1, -1}, {1, 1}, {0, 0}, {2, 0.5f}}), 1, 2, 3, 4, 0, 1, 0.25f},
      {"vertical B", points({{0, 0}, {2, 0.5f}, {1, -1}, {1, 1}}), 1, 2, 3, 4, 0, 1, 0.25f},
      {"disjoint boxes", points({{0, 0}, {1, 1}, {2, 0}, {3, 1}}), 1, 2, 3, 4, -1, 0, 0},
      {"parallel", points({{0, 0}, {2, 1}, {0, 1}, {2, 2}}), 1, 2, 3, 4, -1, 0, 0},
      {"collinear overlap", points({{0, 0}, {2, 0}, {1, 0}, {3, 0}}), 1, 2, 3, 4, -1, 0, 0},
      {"both vertical", points({{0, 0}, {0, 2}, {0, 1}, {0, 3}}), 1, 2, 3, 4, -1, 0, 0},
      {"lines cross outside", points({{0, 0}, {1, 1}, {3, 0}, {1.5f, 1.2f}}), 1, 2, 3, 4, -1, 0, 0},
      {"shared index", points({{0, 0}, {1, 1}, {2, 0}}), 1, 2, 2, 3, 5, 0, 0},
      {"a1 on b1", points({{0, 0}, {1, 1}, {0.0002f, 0.0002f}, {1, 0}}), 1, 2, 3, 4, 6, 0, 0},
      {"a2 on b1", points({{0, 0}, {1, 1}, {1, 1}, {2, 0}}), 1, 2, 3, 4, 7, 0, 0},
      {"a1 on b2", points({{0, 0}, {1, 1}, {1, 0}, {0, 0}}), 1, 2, 3, 4, 8, 0, 0},
      {"a2 on b2", points({{0, 0}, {1, 1}, {2, 0}, {1, 1}}), 1, 2, 3, 4, 9, 0, 0},
      {"crossing at a2", points({{0, 0}, {1, 1}, {0, 2}, {2, 0}}), 1, 2, 3, 4, 2, 1, 1},
      {"crossing at b1", points({{0, 0}, {2, 0}, {1, 0}, {1, 1}}), 1, 2, 3, 4, 3, 1, 0},
  };
  for (const Case& k : cases) {
    SegmentIntersection s{.points = &k.pts, .a1 = k.a1, .a2 = k.a2, .b1 = k.b1, .b2 = k.b2,
                          .x = -99, .y = -99, .code = -7};
    intersectsegments(s);
    const float x = s.x, y = s.y;
    EXPECT_EQ(s.code, k.code) << k.what;
    if (k.code >= 0 && k.code <= 4) {
      EXPECT_NEAR(x, k.x, 1e-5) << k.what;
      EXPECT_NEAR(y, k.y, 1e-5) << k.what;
    } else {
      EXPECT_EQ(x, -99) << k.what;  // not touched
    }
  }
}

TEST(MarkPointsInPolygon, Flags) {
  // Square 0..10 with a notch: vertices (0,0) (10,0) (10,10) (5,5) (0,10).
  std::vector<float> poly = points({{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}});
  struct Case {
    const char* what;
    float x, y;
    int32_t flag, expect;
  } cases[] = {
      {"inside", 3, 2, 1, 2},
      {"inside, flag 0 stays", 3, 2, 0, 0},
      {"in the notch", 5, 8, 1, 1},          // outside: keeps its flag
      {"outside the box", 12, 3, 5, 5},
      {"on a vertex", 5.001f, 5.002f, 1, 2},
      {"horizontal ray through a vertex", 7, 5, 3, 2},   // decided by the diagonal ray
      {"on the bottom edge", 4, 0, 1, 1},               // every ray ends on the edge
  };
  for (const Case& k : cases) {
    std::vector<float> pts = points({{k.x, k.y}});
    std::vector<int32_t> flags = {0, k.flag};
    markpointsinpolygon(pts, poly, flags, 1, 5);
    EXPECT_EQ(flags[1], k.expect) << k.what;
  }
}

TEST(MarkPointsInPolygon, TwoVerticesChangeNothingAndCountsAreBounded) {
  std::vector<float> poly = points({{0, 0}, {10, 0}});
  std::vector<float> pts = points({{5, 0}, {1, 1}});
  std::vector<int32_t> flags = {0, 1, 1};
  markpointsinpolygon(pts, poly, flags, 2, 2);
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 1, 1}));
  // Counts beyond the arrays are cut to them.
  std::vector<float> tri = points({{0, 0}, {4, 0}, {0, 4}});
  markpointsinpolygon(pts, tri, flags, 1000, 1000);
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 1, 2}));
}

TEST(PolygonArea, OpenClosedAndClockwise) {
  std::vector<float> pts = points({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  EXPECT_DOUBLE_EQ(polygonarea(pts, {0, 1, 2, 3, 4}, 4), 1.0);
  EXPECT_DOUBLE_EQ(polygonarea(pts, {0, 1, 2, 3, 4, 1}, 5), 1.0);
  EXPECT_DOUBLE_EQ(polygonarea(pts, {0, 4, 3, 2, 1}, 4), -1.0);
  std::vector<float> far = points({{1000, 1000}, {1003, 1000}, {1000, 1004}});
  EXPECT_NEAR(polygonarea(far, {0, 1, 2, 3}, 3), 6.0, 1e-9);
  EXPECT_EQ(polygonarea(pts, {0, 1, 2, 9}, 3), 0.0);  // index beyond the points
}
