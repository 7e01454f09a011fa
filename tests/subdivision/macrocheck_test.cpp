// Soundness of single macro elements before meshing: coinciding corners, no area, outlines
// that cross themselves, solids without volume or turned inside out.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cpprout/model/elemtypes.h"
#include "cpprout/model/macrocheck.h"

namespace {

struct Case {
  const char* what;
  int32_t type;
  std::vector<std::array<float, 3>> points;  // node k + 1
  std::vector<int32_t> nodes;                // row entries
  MacroFault fault;
};

MacroFault judge(const Case& c, std::vector<int32_t>* rowout = nullptr) {
  std::vector<float> coords(3, 0.0f);
  for (const auto& p : c.points) coords.insert(coords.end(), p.begin(), p.end());
  std::vector<int32_t> row(24, 0);
  row[0] = 7;
  row[1] = c.type;
  for (size_t k = 0; k < c.nodes.size(); ++k) row[4 + k] = c.nodes[k];
  const MacroFault f = macroelementfault(row.data(), 24, coords.data());
  if (rowout) {
    orientsolid(row.data(), coords.data());
    *rowout = row;
    EXPECT_EQ(macroelementfault(row.data(), 24, coords.data()), MacroFault::none) << c.what;
  }
  return f;
}

const std::vector<std::array<float, 3>> kSquare = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
const std::vector<std::array<float, 3>> kCube = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

TEST(MacroCheck, PlaneElements) {
  const Case cases[] = {
      {"square", 40, kSquare, {1, 2, 3, 4}, MacroFault::none},
      {"clockwise square", 40, kSquare, {1, 4, 3, 2}, MacroFault::none},
      {"concave dart", 40, {{0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {0, 4, 0}}, {1, 2, 3, 4}, MacroFault::none},
      {"tilted in space", 40, {{0, 0, 0}, {1, 1, 0}, {1, 1, 1}, {0, 0, 1}}, {1, 2, 3, 4}, MacroFault::none},
      {"collinear corners", 40, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {1, 2, 3, 4}, MacroFault::noarea},
      {"nearly collinear", 40, {{0, 0, 0}, {1, 1e-7f, 0}, {2, 0, 0}, {3, 0, 0}}, {1, 2, 3, 4}, MacroFault::noarea},
      {"bow-tie", 40, {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 3, 0}}, {1, 2, 3, 4}, MacroFault::selfintersecting},
      {"symmetric bow-tie", 40, kSquare, {1, 3, 2, 4}, MacroFault::selfintersecting},
      {"repeated node", 40, kSquare, {1, 2, 3, 3}, MacroFault::repeatedcorner},
      {"two nodes at one point", 40, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 2, 0}}, {1, 2, 3, 4},
       MacroFault::repeatedcorner},
      {"triangle", 30, kSquare, {1, 2, 3}, MacroFault::none},
      {"flat triangle", 30, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {1, 2, 3}, MacroFault::noarea},
      {"arc edge", 42, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 2.8f, 0}}, {1, 2, 3, 4, 0, 0, 5, 0},
       MacroFault::none},
      {"mid-side nodes crossing", 42, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 3, 0}},
       {1, 2, 3, 4, 5, 0, 0, 0}, MacroFault::selfintersecting},
  };
  for (const Case& c : cases) EXPECT_EQ(judge(c), c.fault) << c.what;
}

TEST(MacroCheck, SolidsAndTheirOrientation) {
  const Case cases[] = {
      {"cube", 80, kCube, {1, 2, 3, 4, 5, 6, 7, 8}, MacroFault::none},
      {"top and bottom swapped", 80, kCube, {5, 6, 7, 8, 1, 2, 3, 4}, MacroFault::inverted},
      {"bottom clockwise", 80, kCube, {1, 4, 3, 2, 5, 8, 7, 6}, MacroFault::inverted},
      {"flattened", 80, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, 2, 3, 4, 1, 2, 3, 4},
       MacroFault::repeatedcorner},
      {"no height", 80,
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0.000002f}, {1, 0, 0.000002f}, {1, 1, 0.000002f},
        {0, 1, 0.000002f}},
       {1, 2, 3, 4, 5, 6, 7, 8}, MacroFault::novolume},
      {"wedge", 60, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {1, 2, 3, 4, 5, 6},
       MacroFault::none},
      {"wedge upside down", 60, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
       {4, 5, 6, 1, 2, 3}, MacroFault::inverted},
      {"tetrahedron either way", 70, kCube, {1, 2, 4, 5}, MacroFault::none},
      {"flat tetrahedron", 70, kCube, {1, 2, 3, 4}, MacroFault::novolume},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(judge(c), c.fault) << c.what;
    if (c.fault == MacroFault::inverted) {
      ASSERT_TRUE(orientable(c.type));
      std::vector<int32_t> row;
      judge(c, &row);  // turned round it is sound
    }
  }
  EXPECT_FALSE(orientable(85));
  EXPECT_FALSE(orientable(70));
}

// Lines, points, polygons and rows with empty corner entries are not judged here.
TEST(MacroCheck, OtherRowsPass) {
  const Case cases[] = {
      {"line", 20, {{0, 0, 0}, {0, 0, 0}}, {1, 2}, MacroFault::none},
      {"polygon", 105, kSquare, {1, 2, 3, 1, 1}, MacroFault::none},
      {"empty corner", 40, kSquare, {1, 2, 0, 0}, MacroFault::none},
      {"unknown type", 99, kSquare, {1, 1, 1, 1}, MacroFault::none},
  };
  for (const Case& c : cases) EXPECT_EQ(judge(c), c.fault) << c.what;
}

}  // namespace

namespace {

// Whether the element of type on the points (in row order) is flat.
bool flat(int32_t type, const std::vector<std::array<float, 3>>& points) {
  std::vector<const float*> corners;
  for (const auto& p : points) corners.push_back(p.data());
  return flatelement(type, corners.data());
}

}  // namespace

// Flat: the corners exactly on one point or one line (plane elements), in one plane
// (solids), wherever the corners lie and however they are ordered; an element however thin
// is not flat (the mesher's own check above says what a mesh needs), nor is a warped
// quadrilateral or a bow tie. Lines and points are never judged.
TEST(MacroCheck, FlatElements) {
  // The cube with its top lowered to height h, at a place far from the origin.
  const auto cube = [](float h, float at) {
    std::vector<std::array<float, 3>> p = kCube;
    for (auto& q : p) {
      q[2] *= h;
      for (float& v : q) v += at;
    }
    return p;
  };
  // The wedge and the tetrahedron below the cube's corners 0, 1, 3 and 4 (5, 7).
  const auto pick = [](const std::vector<std::array<float, 3>>& from, std::vector<int> which) {
    std::vector<std::array<float, 3>> p;
    for (int k : which) p.push_back(from[static_cast<size_t>(k)]);
    return p;
  };
  const struct {
    const char* what;
    int32_t type;
    std::vector<std::array<float, 3>> points;
    bool flat;
  } cases[] = {
      {"cube", 80, cube(1, 0), false},
      {"cube far away", 80, cube(1, 1000), false},
      {"top on the bottom", 80, cube(0, 0), true},
      {"top 1e-8 above the bottom", 80, cube(1e-8f, 0), false},
      {"top 1e-4 above the bottom", 80, cube(1e-4f, 0), false},
      {"top on the bottom, corners shuffled", 80, pick(cube(0, 5), {6, 0, 5, 3, 1, 7, 4, 2}), true},
      {"wedge", 60, pick(cube(1, 0), {0, 1, 3, 4, 5, 7}), false},
      {"flat wedge", 60, pick(cube(0, 0), {0, 1, 3, 4, 5, 7}), true},
      {"tetrahedron", 70, pick(cube(1, 0), {0, 1, 3, 4}), false},
      {"tetrahedron on three points", 70, pick(cube(1, 0), {0, 1, 3, 3}), true},
      {"tetrahedron in a plane", 70, pick(cube(1, 0), {0, 1, 2, 3}), true},
      {"square", 40, kSquare, false},
      {"warped quadrilateral", 40, pick(cube(1, 0), {0, 1, 2, 7}), false},
      {"bow tie", 40, {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}, false},
      {"quadrilateral on one point", 40, {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}, {3, 3, 3}}, true},
      {"quadrilateral on a line", 40, {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {2, 2, 2}}, true},
      {"triangle on a line, nearly", 30, {{0, 0, 0}, {10, 0, 0}, {5, 1e-6f, 0}}, false},
      {"triangle on a slanted line far out", 30, {{1e6f, 1e6f, 7}, {1e6f + 3, 1e6f + 1.5f, 7}, {1e6f + 6, 1e6f + 3, 7}},
       true},
      {"tetrahedron in a slanted plane far out", 70, {{1e6f, 0, 0}, {1e6f + 1, 1, 0}, {1e6f, 1, 1}, {1e6f + 2, 3, 1}}, true},
      {"thin triangle", 30, {{0, 0, 0}, {10, 0, 0}, {5, 1e-3f, 0}}, false},
      {"triangle with two corners at one place", 30, {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}}, true},
      {"line of length 0", 20, {{1, 1, 1}, {1, 1, 1}}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(flat(c.type, c.points), c.flat) << c.what;
}
