// Polylines into macro elements: the classification of outlines by corner angles and by
// segment lengths, stacked outlines, open polylines, solid templates, extrusion, and
// polygon meshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "exchange/dxffixture.h"

namespace {

using Points = std::vector<std::array<float, 3>>;

// A 1-based point list.
std::vector<float> pointlist(const Points& p) {
  std::vector<float> out(3, 0.0f);
  for (const auto& q : p) out.insert(out.end(), q.begin(), q.end());
  return out;
}

// The points of a closed outline: the given ones and the first again.
Points closed(Points p) {
  p.push_back(p.front());
  return p;
}

std::vector<int32_t> rowentries(const int32_t* row) {
  std::vector<int32_t> e;
  for (int32_t w = 4; w < kDxfRowWidth && row[w] != 0; ++w) e.push_back(row[w]);
  return e;
}
std::vector<int32_t> rowwords(const int32_t* row, int32_t n) { return std::vector<int32_t>(row + 4, row + 4 + n); }

// A triangle (0,0), (10,0), (0,10) whose first edge is bent outwards at its middle point
// so that the angle inside there is the given one.
Points bent(double degrees) {
  const float d = static_cast<float>(5 * std::tan((180 - degrees) / 2 * M_PI / 180));
  return closed({{0, 0, 0}, {5, -d, 0}, {10, 0, 0}, {0, 10, 0}});
}

struct Outline {
  const char* what;
  Points points;
  DxfPolylineSettings settings;
  int32_t type;
  std::vector<int32_t> entries;
  std::vector<std::vector<int32_t>> more = {};  // further rows: the type, then the entries
};

class DxfPolylineTest : public DxfTest {};

TEST_F(DxfPolylineTest, OutlinesIntoRows) {
  const Points nine = closed({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}});
  Points nineclockwise = {nine.front()};
  nineclockwise.insert(nineclockwise.end(), nine.rbegin() + 1, nine.rend());  // 1, then 8 down to 1
  const Points ten = closed({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {1.5f, 2, 0}, {0, 2, 0}, {0, 1, 0}});
  Points open20;
  for (int k = 0; k < 20; ++k) open20.push_back({static_cast<float>(k), static_cast<float>(k % 2), 0});
  const Outline cases[] = {
      {"rectangle", closed({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}), {}, 40, {1, 2, 3, 4}},
      {"corners 1 3 5 7", nine, {}, 42, {1, 3, 5, 7, 2, 4, 6, 8}},
      {"two points on an edge", ten, {}, 45, {1, 4, 6, 8, 2, -3, -5, -7, -9}},
      {"T400", nine, {.polygonkind = 2}, 400, {1, 2, 3, 4, 5, 6, 7, 8, 1}},
      {"T105 with four corners stays a quadrilateral", nine, {.polygonkind = 1}, 42, {1, 3, 5, 7, 2, 4, 6, 8}},
      {"170 degrees is no corner", bent(170), {}, 32, {1, 3, 4, 2, 0, 0}},
      {"150 degrees is a corner", bent(150), {}, 40, {1, 2, 3, 4}},
      {"a corner angle of 5 acts as 135", bent(150), {.cornerangle = 5}, 32, {1, 3, 4, 2, 0, 0}},
      {"triangle of four points", closed({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), {}, 30, {1, 2, 3}},
      {"open line", {{0, 0, 0}, {1, 0, 0}}, {}, 20, {1, 2}},
      {"open three points", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {}, 22, {1, 3, 2}},
      // Every point stays a node: a chain of three line elements, as even as may be.
      {"open twenty points", open20, {}, 25, {1, 7, 2, 3, 4, 5, -6},
       {{25, 7, 13, 8, 9, 10, 11, -12}, {25, 13, 20, 14, 15, 16, 17, 18, -19}}},
      // Drawn clockwise: the same elements, counter-clockwise from point 1.
      {"rectangle drawn clockwise", closed({{0, 0, 0}, {0, 3, 0}, {4, 3, 0}, {4, 0, 0}}), {}, 40, {1, 4, 3, 2}},
      {"rectangle drawn clockwise at z = 5", closed({{0, 0, 5}, {0, 3, 5}, {4, 3, 5}, {4, 0, 5}}), {}, 40, {1, 4, 3, 2}},
      {"triangle drawn clockwise", closed({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}), {}, 30, {1, 3, 2}},
      {"corners 1 3 5 7 drawn clockwise", nineclockwise, {}, 42, {1, 7, 5, 3, 8, 6, 4, 2}},
      {"T400 drawn clockwise", nineclockwise, {.polygonkind = 2}, 400, {1, 8, 7, 6, 5, 4, 3, 2, 1}},
      {"T105 drawn clockwise", nineclockwise, {.polygonkind = 1}, 42, {1, 7, 5, 3, 8, 6, 4, 2}},
  };
  for (const Outline& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> p = pointlist(c.points);
    int32_t row[kDxfRowWidth] = {};
    DxfReadStats stats;
    std::vector<DxfRowEntries> more;
    EXPECT_EQ(polylinetomacro(p.data(), static_cast<int32_t>(c.points.size()), row, c.settings, stats, nullptr,
                              nullptr, &more),
              c.type);
    EXPECT_EQ(row[1], c.type);
    EXPECT_EQ(rowwords(row, static_cast<int32_t>(c.entries.size())), c.entries);
    EXPECT_EQ(row[4 + c.entries.size()], 0);
    std::vector<std::vector<int32_t>> got;
    for (const DxfRowEntries& r : more) {
      got.push_back({r.type});
      got.back().insert(got.back().end(), r.entries.begin(), r.entries.end());
    }
    EXPECT_EQ(got, c.more);
    // A caller that takes one row only is refused a chain.
    if (!c.more.empty()) {
      EXPECT_EQ(polylinetomacro(p.data(), static_cast<int32_t>(c.points.size()), row, c.settings, stats), -1);
      EXPECT_EQ(stats.longoutlines, 1);
    }
  }
}

// The corners of an outline do not depend on its scale: the same outline a ten-thousandth or
// a hundred thousand times as large gives the same row (its angles once came out right
// angles below a size of about 0.03).
TEST_F(DxfPolylineTest, OutlinesAreClassifiedAlikeAtEveryScale) {
  Points hexagon;
  for (int k = 0; k < 6; ++k) hexagon.push_back({static_cast<float>(std::cos(k * M_PI / 3)), static_cast<float>(std::sin(k * M_PI / 3)), 0});
  const Points outlines[] = {closed({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}}),
                             bent(170), bent(150), closed(hexagon)};
  for (const Points& outline : outlines) {
    const std::vector<float> p = pointlist(outline);
    const int32_t n = static_cast<int32_t>(outline.size());
    int32_t want[kDxfRowWidth] = {};
    DxfReadStats stats;
    const int32_t type = polylinetomacro(p.data(), n, want, {}, stats);
    ASSERT_GT(type, 0);
    for (const float scale : {1e-4f, 1e-2f, 1e3f, 1e5f}) {
      SCOPED_TRACE(scale);
      std::vector<float> q = p;
      for (float& v : q) v *= scale;
      int32_t row[kDxfRowWidth] = {};
      EXPECT_EQ(polylinetomacro(q.data(), n, row, {}, stats), type);
      EXPECT_EQ(rowentries(row), rowentries(want));
    }
  }
}

TEST_F(DxfPolylineTest, SegmentLengthsMarkCorners) {
  // A 10 x 10 square, four points on each side; the corners after the first drawn with a
  // short segment to a twin point just after them (two twins at the third).
  Points p = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0},
              {10, 0, 0}, {10, 0.001f, 0}, {10, 2, 0}, {10, 4, 0}, {10, 6, 0}, {10, 8, 0},
              {10, 10, 0}, {9.9995f, 10, 0}, {9.999f, 10, 0}, {8, 10, 0}, {6, 10, 0}, {4, 10, 0}, {2, 10, 0},
              {0, 10, 0}, {0, 9.999f, 0}, {0, 8, 0}, {0, 6, 0}, {0, 4, 0}, {0, 2, 0}, {0, 0, 0}};
  const std::vector<float> q = pointlist(p);
  const int32_t n = static_cast<int32_t>(p.size());
  int32_t row[kDxfRowWidth] = {};
  DxfReadStats stats;
  ASSERT_EQ(polylinetomacro(q.data(), n, row, {}, stats), 45);
  EXPECT_EQ(rowentries(row), (std::vector<int32_t>{1, 6, 12, 19, 2, 3, 4, -5, 8, 9, 10, -11, 15, 16, 17, -18, 21, 22, 23, -24}));
  ASSERT_EQ(polylinetomacro(q.data(), n, row, {.polygonkind = 1}, stats), 105);
  EXPECT_EQ(rowentries(row), (std::vector<int32_t>{1, -2, -3, -4, -5, 6, -8, -9, -10, -11, 12, -15, -16, -17, -18, 19,
                                                  -21, -22, -23, -24, 1}));
  EXPECT_EQ(stats.longoutlines, 0);
  // Too few points for the method.
  EXPECT_EQ(classifybylengths(q.data(), 5, row, {}, stats), -1);
}

TEST_F(DxfPolylineTest, OutlinesTooLongForARowAreRefused) {
  // A circle of 60 points: too long for the angle method; with T105 by segment lengths its
  // polygon would need more than 40 nodes.
  Points circle;
  for (int k = 0; k < 60; ++k) circle.push_back({static_cast<float>(std::cos(k * M_PI / 30)), static_cast<float>(std::sin(k * M_PI / 30)), 0});
  const std::vector<float> p = pointlist(closed(circle));
  int32_t row[kDxfRowWidth] = {};
  DxfReadStats stats;
  EXPECT_EQ(polylinetomacro(p.data(), 61, row, {}, stats), -1);
  EXPECT_EQ(stats.longoutlines, 1);
  Points marked = circle;
  for (int k = 50; k >= 10; k -= 10) {
    const auto corner = marked[static_cast<size_t>(k)];
    marked.insert(marked.begin() + k + 1, {corner[0] + 1e-4f, corner[1], 0});
  }
  const std::vector<float> m = pointlist(closed(marked));
  EXPECT_EQ(polylinetomacro(m.data(), static_cast<int32_t>(marked.size()) + 1, row, {.polygonkind = 1}, stats), -1);
  EXPECT_EQ(stats.longoutlines, 2);
  for (int32_t w = 0; w < kDxfRowWidth; ++w) EXPECT_EQ(row[w], 0) << w;  // nothing was written
}

// Points on arcs give way to drawn ones: a square whose bottom side is an arc of 23 points,
// two of them vertices of the drawing, keeps both vertices among the eight nodes the side
// holds, the arc points spread between them; where a side's drawn vertices alone are more
// than it holds, or a T400 polygon's more than its 39, the outline is refused as too long
// (no vertex is dropped to make it fit).
TEST_F(DxfPolylineTest, ArcPointsGiveWayToDrawnPoints) {
  Points p;
  for (int k = 0; k <= 24; ++k) {
    const double x = 10.0 * k / 24;
    p.push_back({static_cast<float>(x), static_cast<float>(-0.04 * x * (10 - x)), 0});
  }
  for (const auto& q : Points{{10, 10, 0}, {0, 10, 0}, {0, 0, 0}}) p.push_back(q);
  const int32_t n = static_cast<int32_t>(p.size());  // 28: points 1..25 the arc, 26, 27, 28 = 1
  std::vector<char> drawn(static_cast<size_t>(n) + 1, 1);
  for (int32_t k = 2; k <= 24; ++k) drawn[static_cast<size_t>(k)] = k == 7 || k == 20;
  const std::vector<float> q = pointlist(p);
  int32_t row[kDxfRowWidth] = {};
  DxfReadStats stats;
  ASSERT_EQ(polylinetomacro(q.data(), n, row, {}, stats, nullptr, drawn.data()), 45);
  const std::vector<int32_t> e = rowentries(row);
  ASSERT_EQ(std::vector<int32_t>(e.begin(), e.begin() + 4), (std::vector<int32_t>{1, 25, 26, 27}));
  const std::vector<int32_t> bottom(e.begin() + 4, e.begin() + 12);
  EXPECT_LT(bottom.back(), 0);
  EXPECT_NE(std::find(bottom.begin(), bottom.end(), 7), bottom.end());
  EXPECT_NE(std::find(bottom.begin(), bottom.end(), 20), bottom.end());
  for (size_t k = 1; k < bottom.size(); ++k) EXPECT_LT(bottom[k - 1], std::abs(bottom[k]));
  EXPECT_EQ(stats.longoutlines, 0);
  // Every point drawn: nine drawn points on one side are more than it holds.
  ASSERT_EQ(polylinetomacro(q.data(), n, row, {}, stats), -1);
  EXPECT_EQ(stats.longoutlines, 1);
  // A T400 polygon of 41 drawn points is refused, one of 41 points of which two are drawn
  // keeps those two.
  Points circle;
  for (int k = 0; k < 41; ++k) circle.push_back({static_cast<float>(std::cos(k * M_PI / 20.5)), static_cast<float>(std::sin(k * M_PI / 20.5)), 0});
  const std::vector<float> c = pointlist(closed(circle));
  EXPECT_EQ(polylinetomacro(c.data(), 42, row, {.polygonkind = 2}, stats), -1);
  EXPECT_EQ(stats.longoutlines, 2);
  std::vector<char> two(43, 0);
  two[1] = two[40] = two[41] = two[42] = 1;
  ASSERT_EQ(polylinetomacro(c.data(), 42, row, {.polygonkind = 2}, stats, nullptr, two.data()), 400);
  const std::vector<int32_t> polygon = rowentries(row);
  EXPECT_EQ(polygon.size(), 40u);
  EXPECT_NE(std::find(polygon.begin(), polygon.end(), 40), polygon.end());
  EXPECT_NE(std::find(polygon.begin(), polygon.end(), 41), polygon.end());
}

TEST_F(DxfPolylineTest, StackedOutlinesBecomeSolids) {
  const Points square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
  const auto at = [](Points p, float z) {
    for (auto& q : p) q[2] = z;
    return p;
  };
  Points two = at(square, 0), top = at(square, 1), middle = at(square, 0.5f);
  two.insert(two.end(), top.begin(), top.end());
  int32_t row[kDxfRowWidth] = {};
  DxfReadStats stats;
  std::vector<float> p = pointlist(two);
  ASSERT_EQ(polylinetomacro(p.data(), 10, row, {}, stats), 80);
  EXPECT_EQ(rowentries(row), (std::vector<int32_t>{1, 2, 3, 4, 6, 7, 8, 9}));
  // A third outline in between: its corners are the vertical edges' intermediate nodes.
  Points three = at(square, 0);
  three.insert(three.end(), middle.begin(), middle.end());
  three.insert(three.end(), top.begin(), top.end());
  p = pointlist(three);
  ASSERT_EQ(polylinetomacro(p.data(), 15, row, {}, stats), 85);
  // Edge lists as a solid's row stores them: bottom, vertical, top.
  EXPECT_EQ(rowwords(row, 24), (std::vector<int32_t>{1, 2, 3, 4, 11, 12, 13, 14, 0, 0, 0, 0, -6, -7, -8, -9, 0, 0, 0, 0,
                                                     0, 0, 0, 0}));
  // The same box drawn clockwise: counter-clockwise outlines, a hexahedron of positive
  // volume (the top above the counter-clockwise bottom).
  Points reversed = {square[0], square[3], square[2], square[1], square[0]};
  Points cw = at(reversed, 0), cwtop = at(reversed, 1);
  cw.insert(cw.end(), cwtop.begin(), cwtop.end());
  p = pointlist(cw);
  ASSERT_EQ(polylinetomacro(p.data(), 10, row, {}, stats), 80);
  EXPECT_EQ(rowentries(row), (std::vector<int32_t>{1, 4, 3, 2, 6, 9, 8, 7}));
  // A triangle on a square: the families differ.
  Points mixed = at(closed({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), 0);
  mixed.insert(mixed.end(), top.begin(), top.end());
  p = pointlist(mixed);
  EXPECT_EQ(polylinetomacro(p.data(), 9, row, {}, stats), -1);
}

TEST_F(DxfPolylineTest, ExtrudedOutlines) {
  struct Case {
    const char* what;
    Points points;
    int32_t type;
    std::vector<int32_t> words;
  };
  const Case cases[] = {
      {"line", {{0, 0, 0}, {1, 0, 0}}, 40, {1, 2, 3, 4}},
      {"triangle", closed({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), 60, {1, 2, 3, 5, 6, 7}},
      {"arc of three points", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 42, {1, 3, 4, 5, 2, 0, 6, 0}},
      {"open outline of five", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}, 45,
       {1, 5, 6, 7, 2, 3, -4, 0, 10, 9, -8, 0}},
      {"quadrilateral with mid nodes", closed({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}}),
       82, {1, 3, 5, 7, 10, 11, 12, 13, 2, 4, 6, 8, 0, 0, 0, 0, 14, 15, 16, 17}},
      {"quadrilateral with edge lists",
       closed({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {1.5f, 2, 0}, {0, 2, 0}, {0, 1, 0}}), 85,
       {1, 4, 6, 8, 11, 12, 13, 14, 2, -3, -5, -7, -9, 0, 0, 0, 0, 15, -16, -17, -18, -19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DxfEntity ent;
    for (const auto& q : c.points) ent.addpoint(q.data());
    int32_t* row = ent.row(ent.addrow());
    DxfReadStats stats;
    ASSERT_GT(polylinetomacro(ent.points.data(), ent.npoints, row, {}, stats), 0);
    const double n[3] = {0, 0, 0};
    EXPECT_EQ(extrudeoutline(ent, row, n, 5, stats), c.type);
    EXPECT_EQ(rowwords(row, static_cast<int32_t>(c.words.size())), c.words);
    // Every new point lies 5 above a point of the outline.
    const int32_t old = static_cast<int32_t>(c.points.size());
    EXPECT_GT(ent.npoints, old);
    for (int32_t i = old + 1; i <= ent.npoints; ++i) {
      EXPECT_EQ(ent.point(i)[2], 5.0f) << i;
      bool above = false;
      for (int32_t j = 1; j <= old; ++j)
        above = above || (ent.point(j)[0] == ent.point(i)[0] && ent.point(j)[1] == ent.point(i)[1]);
      EXPECT_TRUE(above) << i;
    }
  }
}

TEST_F(DxfPolylineTest, SolidTemplateTakesTheVerticalEdgesDrawnBeforeIt) {
  // Three vertical lines, then the outline: bottom loop 1..5, up the edge, top loop 6..10.
  const std::string body =
      pairs({{0, "LINE"}, {8, "0"}, {10, "1"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "1"}}) +
      pairs({{0, "LINE"}, {8, "0"}, {10, "1"}, {20, "1"}, {30, "0"}, {11, "1"}, {21, "1"}, {31, "1"}}) +
      pairs({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "1"}, {30, "0"}, {11, "0"}, {21, "1"}, {31, "1"}}) +
      pairs({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "8"}}) + [] {
        std::string v;
        const float pts[10][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0},
                                  {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}};
        for (const auto& p : pts)
          v += pairs({{0, "VERTEX"}, {8, "0"}, {70, "32"}, {10, std::to_string(p[0])}, {20, std::to_string(p[1])},
                      {30, std::to_string(p[2])}});
        return v + pairs({{0, "SEQEND"}});
      }();
  ASSERT_EQ(readall(write("hex.dxf", drawing(body))), 1);
  EXPECT_EQ(row(1)[1], 80);
  expectpoint(node(1, 3), 1, 1, 0);
  expectpoint(node(1, 7), 1, 1, 1);
  EXPECT_EQ(scratchstruct.nodecount, 8);
}

// Three squares stacked in one 3D polyline: a hexahedron whose vertical edges carry the
// middle square's corners; a square with one mid node per edge on a plain one stays 85 too,
// and a rectangle of four points a plain quadrilateral.
TEST_F(DxfPolylineTest, StackedOutlinesKeepTheirIntermediateNodes) {
  const auto square = [](float z, bool mids) {
    std::vector<std::array<float, 3>> p = {{0, 0, z}, {2, 0, z}, {2, 2, z}, {0, 2, z}, {0, 0, z}};
    if (mids) p = {{0, 0, z}, {1, 0, z}, {2, 0, z}, {2, 1, z}, {2, 2, z}, {1, 2, z}, {0, 2, z}, {0, 1, z}, {0, 0, z}};
    return p;
  };
  const auto polyline3d = [](const std::vector<std::array<float, 3>>& points) {
    std::string v = pairs({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "8"}});
    for (const auto& p : points)
      v += pairs({{0, "VERTEX"}, {8, "0"}, {70, "32"}, {10, std::to_string(p[0])}, {20, std::to_string(p[1])},
                  {30, std::to_string(p[2])}});
    return v + pairs({{0, "SEQEND"}});
  };
  std::vector<std::array<float, 3>> three = square(0, false), two = square(0, true);
  for (float z : {1.0f, 2.0f}) {
    const auto s = square(z, false);
    three.insert(three.end(), s.begin(), s.end());
  }
  const auto top = square(1, false);
  two.insert(two.end(), top.begin(), top.end());
  ASSERT_EQ(readall(write("s.dxf", drawing(polyline3d(three) + polyline3d(two)))), 2);
  EXPECT_EQ(row(1)[1], 85);
  expectpoint(node(1, 7), 2, 2, 2);
  expectpoint(scratchstruct.coord(std::abs(row(1)[4 + 8 + 4 + 2])), 2, 2, 1);  // third vertical edge
  EXPECT_EQ(row(2)[1], 85);
  EXPECT_EQ(scratchstruct.nodecount, 12 + 4);  // the second shares all but its four mid nodes
}

TEST_F(DxfPolylineTest, SolidTemplateMidNodes) {
  // A 15-point wedge outline with mid nodes; the two lines before it give the remaining
  // vertical mid nodes.
  createstruct(10, 8, 10, 3);
  StructureContainer& target = scratchstruct;
  for (int k = 0; k < 3; ++k) {
    target.editcoord(++target.nodecount)[0] = 100.0f + static_cast<float>(k);
    target.nodeids[static_cast<size_t>(target.nodecount)] = target.nodecount;
  }
  for (int32_t mid : {2, 3}) {
    int32_t* l = target.editrow(++target.elemcount);
    l[1] = 22;
    l[4] = 1;
    l[5] = 1;
    l[6] = mid;
  }
  DxfEntity ent;
  for (int k = 0; k < 15; ++k) ent.addpoint(k < 7 ? 0.0 : 1.0, k, 0);
  ent.point(7)[1] = 0;   // the bottom loop closes at point 7
  ent.point(15)[1] = 8;  // the top loop at point 15
  int32_t* row = ent.row(ent.addrow());
  ASSERT_EQ(solidtemplate(ent.points.data(), 15, row), 62);
  takeverticalmids(target, 62, row, ent);
  EXPECT_EQ(target.elemcount, 0);
  EXPECT_EQ(rowwords(row, 15), (std::vector<int32_t>{1, 3, 5, 9, 11, 13, 2, 4, 6, 8, 16, 17, 10, 12, 14}));
  expectpoint(ent.point(16), 102, 0, 0);  // the mid node of the last line
  expectpoint(ent.point(17), 101, 0, 0);
  // A pattern that does not close where it should is no template.
  ent.point(7)[1] = 1;
  EXPECT_EQ(solidtemplate(ent.points.data(), 15, row), 0);
}

TEST_F(DxfPolylineTest, PolygonMeshes) {
  struct Case {
    const char* what;
    int32_t m, n, flags;
    DxfPolylineSettings settings;
    int32_t elements;
    int32_t type;
  };
  const Case cases[] = {
      {"5 x 5, counts 0 0", 5, 5, 16, {}, 16, 40},
      {"5 x 5, counts 2 2", 5, 5, 16, {.meshm = 2, .meshn = 2}, 4, 40},
      {"5 x 5 quadratic", 5, 5, 16, {.meshtype = 42}, 4, 42},
      {"5 x 5 with edge lists", 5, 5, 16, {.meshtype = 45}, 1, 45},
      {"closed in n", 3, 4, 16 | 32, {}, 8, 40},
      {"counts beyond the segments", 3, 3, 16, {.meshm = 9, .meshn = 9}, 4, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DxfEntity ent;
    for (int32_t i = 0; i < c.m; ++i)
      for (int32_t j = 0; j < c.n; ++j) ent.addpoint(j, i, 0);
    EXPECT_EQ(meshtoelements(ent, c.m, c.n, c.flags, c.settings), c.elements);
    EXPECT_EQ(ent.row(1)[1], c.type);
  }
  // 5 x 5 with edge lists: one element, every edge with its three inner grid points.
  DxfEntity ent;
  for (int32_t i = 0; i < 5; ++i)
    for (int32_t j = 0; j < 5; ++j) ent.addpoint(j, i, 0);
  meshtoelements(ent, 5, 5, 0, {.meshtype = 45});
  EXPECT_EQ(rowentries(ent.row(1)), (std::vector<int32_t>{1, 5, 25, 21, 2, 3, -4, 10, 15, -20, 24, 23, -22, 16, 11, -6}));
  // A cone: the first grid row is one point; the border elements there become triangles.
  DxfEntity cone;
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 4; ++j) cone.addpoint(i == 0 ? 0 : i * std::cos(j * M_PI / 2), i == 0 ? 0 : i * std::sin(j * M_PI / 2), i);
  EXPECT_EQ(meshtoelements(cone, 3, 4, 32, {}), 8);
  for (int32_t e = 1; e <= 4; ++e) {
    EXPECT_EQ(cone.row(e)[1], 30) << e;
    EXPECT_EQ(cone.row(e)[7], 0) << e;
  }
  for (int32_t e = 5; e <= 8; ++e) EXPECT_EQ(cone.row(e)[1], 40) << e;
  // Too few points, or a direction of one point: nothing.
  DxfEntity few;
  for (int k = 0; k < 5; ++k) few.addpoint(k, 0, 0);
  EXPECT_EQ(meshtoelements(few, 2, 3, 0, {}), 0);
  EXPECT_EQ(meshtoelements(few, 1, 5, 0, {}), 0);
}

TEST_F(DxfPolylineTest, KindsOfPolylines) {
  const struct {
    const char* name;
    int flags;
    int kind;
  } cases[] = {{"POLYLINE", 0, 3}, {"POLYLINE", 1, 3}, {"POLYLINE", 129, 3}, {"POLYLINE", 64, 5}, {"POLYLINE", 8, 4},
               {"POLYLINE", 9, 4}, {"POLYLINE", 16 | 4, 2}, {"POLYLINE", 16, 1}, {"POLYLINE", 2, 1}, {"LWPOLYLINE", 1, 3},
               {"LINE", 0, 0}};
  for (const auto& c : cases) {
    initresbufpool(10);
    appendentity(dxfkindofname(c.name), "0");
    appendshort(70, static_cast<int16_t>(c.flags));
    appendshort(71, 3);
    appendshort(73, 7);
    EXPECT_EQ(polylinekind(resbufchain()).kind, c.kind) << c.name << " " << c.flags;
    if (c.kind == 2) {
      EXPECT_EQ(polylinekind(resbufchain()).m, 7);
    }
    if (c.kind == 1) {
      EXPECT_EQ(polylinekind(resbufchain()).m, 3);
    }
  }
}

}  // namespace
