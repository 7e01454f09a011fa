#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "cpprout/editing/typeconversion.h"
#include "meshfixture.h"

namespace {

class Conversion : public EditingTest {
 protected:
  StructureContainer& current(const Mesh& m, int32_t width = 24) {
    StructureContainer& s = loadmesh(m, 2, width);
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
    return s;
  }
};

struct DiagonalCase {
  const char* name;
  std::vector<float> xy;
  int32_t diagonal;
};

TEST_F(Conversion, DiagonalChoice) {
  const DiagonalCase cases[] = {
      // Sharp acute corner at P1: cut P2-P4 so that it stays whole.
      {"acute at P1", {0, 0, 4, 1, 4, 3, 1, 4}, 0},
      // Blunt corner at P2 has the smallest sine: the cut halves it along P2-P4.
      {"obtuse at P2", {0, 0, 2, 0.2f, 3, 3, 0, 3}, 0},
      {"acute at P2", {0, 0, 4, 0, 0.5f, 1, 0, 1.5f}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> coords{0, 0, 0};
    for (size_t k = 0; k < c.xy.size(); k += 2) coords.insert(coords.end(), {c.xy[k], c.xy[k + 1], 0});
    const int32_t q[4] = {1, 2, 3, 4};
    EXPECT_EQ(choosequaddiagonal(coords.data(), q), c.diagonal);
  }
}

TEST_F(Conversion, SplittersKeepHeaderAndClearTail) {
  std::vector<float> coords(3 * 9, 0);
  int32_t row[12] = {7, 40, 3, 4, 1, 2, 3, 4, 99, 99, 0, 0}, second[12];
  splitquadelement(row, second, 12, 50, coords.data(), 1);
  EXPECT_EQ(std::vector<int32_t>(row, row + 12),
            (std::vector<int32_t>{7, 30, 3, 4, 3, 4, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::vector<int32_t>(second, second + 12),
            (std::vector<int32_t>{50, 30, 3, 4, 1, 2, 3, 0, 0, 0, 0, 0}));
  int32_t hexa[14] = {8, 80, 1, 2, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0}, wedge[14];
  splithexaelement(hexa, wedge, 14, 9, coords.data(), 0);
  EXPECT_EQ(std::vector<int32_t>(hexa + 4, hexa + 10), (std::vector<int32_t>{1, 2, 4, 5, 6, 8}));
  EXPECT_EQ(std::vector<int32_t>(wedge + 4, wedge + 10), (std::vector<int32_t>{2, 3, 4, 6, 7, 8}));
  EXPECT_EQ(wedge[0], 9);
  EXPECT_EQ(wedge[1], 60);
}

// Both halves of a split are counter-clockwise and tile the quadrilateral, along either
// diagonal (for hexahedra the bottom faces of the two wedges).
TEST_F(Conversion, SplitHalvesTileTheQuadrilateral) {
  const std::vector<float> coords{0, 0, 0, 0, 0, 0, 4, 0, 0, 5, 3, 0, 1, 2, 0};  // P1..P4
  auto area = [&](const int32_t* t) {
    const float* a = &coords[3 * t[0]];
    const float* b = &coords[3 * t[1]];
    const float* c = &coords[3 * t[2]];
    return 0.5f * ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
  };
  const int32_t quad[4] = {1, 2, 3, 4};
  float whole = area(quad) + area(std::array<int32_t, 3>{1, 3, 4}.data());
  for (int32_t diagonal : {0, 1}) {
    SCOPED_TRACE(diagonal);
    int32_t row[12] = {7, 40, 3, 4, 1, 2, 3, 4, 0, 0, 0, 0}, second[12];
    splitquadelement(row, second, 12, 50, coords.data(), diagonal);
    EXPECT_GT(area(row + 4), 0.0f);
    EXPECT_GT(area(second + 4), 0.0f);
    EXPECT_FLOAT_EQ(area(row + 4) + area(second + 4), whole);
    int32_t hexa[14] = {8, 80, 1, 2, 1, 2, 3, 4, 1, 2, 3, 4, 0, 0}, wedge[14];
    splithexaelement(hexa, wedge, 14, 9, coords.data(), diagonal);
    EXPECT_GT(area(hexa + 4), 0.0f);
    EXPECT_GT(area(wedge + 4), 0.0f);
    EXPECT_FLOAT_EQ(area(hexa + 4) + area(wedge + 4), whole);
  }
}

TEST_F(Conversion, QuadsToTriangles) {
  StructureContainer& s = current(gridmesh(2, 2, 0, false));
  s.elemselect[4] = 0;
  convertelemtype(40, 30);
  EXPECT_EQ(s.elemcount, 7);
  const double area = totalarea(s);
  EXPECT_NEAR(area, 4.0, 1e-6);
  for (int32_t e = 5; e <= 7; ++e) {
    EXPECT_EQ(s.row(e)[0], 4 + e - 4);
    EXPECT_EQ(s.elemselect[e], 1);
    EXPECT_EQ(s.elemcolor[e], 3);
  }
}

// Adjacent quads share the new midpoint; 42 -> 43 follows the arc through an old midpoint;
// 42 -> 46 adds a centre and 46 -> 42 clears it; node IDs run 1..n afterwards.
TEST_F(Conversion, AddingAndDroppingIntermediateNodes) {
  StructureContainer& s = current(gridmesh(2, 1, 0, false));
  convertelemtype(40, 42);
  EXPECT_EQ(s.nodecount, 6 + 7);
  EXPECT_EQ(s.row(1)[9], s.row(2)[11]);  // the shared edge 2-5
  for (int32_t v = 1; v <= s.nodecount; ++v) EXPECT_EQ(s.nodeids[v], v);

  // Bend the midpoint of the bottom edge of element 1 onto a circle arc.
  const int32_t mid = s.row(1)[8];
  s.editcoord(mid)[1] = -0.2f;
  convertelemtype(42, 43);
  EXPECT_EQ(s.row(1)[1], 43);
  // The arc through (0,0), (0.5,-0.2), (1,0): centre (0.5, 0.525), radius 0.725.
  for (int32_t w : {8, 9}) {
    const float* p = s.coord(std::abs(s.row(1)[w]));
    EXPECT_NEAR(std::hypot(p[0] - 0.5, p[1] - 0.525), 0.725, 1e-4);
    EXPECT_LT(p[1], 0);
  }
  EXPECT_LT(s.coord(s.row(1)[8])[0], s.coord(s.row(1)[9])[0]);  // in the edge's direction
  EXPECT_EQ(s.row(1)[10], s.row(2)[15]);  // shared edge, reversed in the neighbour
  EXPECT_EQ(s.row(1)[11], s.row(2)[14]);
  EXPECT_EQ(s.nodecount, 6 + 14);  // the old midpoints are gone

  StructureContainer& t = current(gridmesh(1, 1, 0, false));
  convertelemtype(40, 42);
  convertelemtype(42, 46);
  EXPECT_EQ(t.nodecount, 9);
  EXPECT_NEAR(t.coord(t.row(1)[12])[0], 0.5, 1e-6);
  EXPECT_NEAR(t.coord(t.row(1)[12])[1], 0.5, 1e-6);
  convertelemtype(46, 42);
  EXPECT_EQ(t.row(1)[12], 0);
  EXPECT_EQ(t.nodecount, 8);
}

TEST_F(Conversion, RefusedPairsChangeNothing) {
  StructureContainer& s = current(gridmesh(1, 1, 0, false));
  s.editrow(1)[1] = 42;
  const std::vector<int32_t> rows = s.rowblock;
  convertelemtype(42, 30);
  EXPECT_EQ(s.rowblock, rows);
  EXPECT_NE(messagewindowtext().find("Wrong type combination: 42 30"), std::string::npos);
  EXPECT_FALSE(typeconversionallowed(20, 30));
  EXPECT_TRUE(typeconversionallowed(42, 40));
  EXPECT_TRUE(typeconversionallowed(45, 42));
  EXPECT_FALSE(typeconversionallowed(45, 43));
}

}  // namespace
