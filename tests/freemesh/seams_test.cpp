// Mending the seams where fronts met: diagonals turned and the mesher's nodes moved only
// where the worst angle gains, boundary nodes and single edges kept, meshes left valid.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../../bench/freemeshregions.h"
#include "cpprout/editing/undistort.h"
#include "cpprout/freemesh/dnetz.h"
#include "meshcheck.h"

namespace {

std::vector<float> points(std::initializer_list<std::pair<float, float>> p) {
  std::vector<float> c(3, 0.0f);
  for (auto [x, y] : p) c.insert(c.end(), {x, y, 0.0f});
  return c;
}

std::set<std::pair<int32_t, int32_t>> edges(const std::vector<int32_t>& t) {
  std::set<std::pair<int32_t, int32_t>> e;
  for (size_t k = 0; k < t.size(); k += 3)
    for (size_t j = 0; j < 3; ++j) {
      const int32_t a = t[k + j], b = t[k + (j + 1) % 3];
      e.insert({std::min(a, b), std::max(a, b)});
    }
  return e;
}

}  // namespace

// A thin pair of triangles across the long diagonal of a flat rhombus turns to the short
// one; the nodes, all of the boundary, do not move; a lone triangle is left as it is.
TEST(ImproveSeams, LongDiagonalTurnsAndBoundaryStays) {
  const std::vector<float> rhombus = points({{0, 0}, {1, -0.3f}, {2, 0}, {1, 0.3f}});
  std::vector<float> c = rhombus;
  std::vector<int32_t> t = {1, 3, 4, 3, 1, 2};
  improveseams(c, 4, t, 2, 4);
  EXPECT_EQ(c, rhombus);
  EXPECT_EQ(edges(t).count({2, 4}), 1u);
  EXPECT_EQ(edges(t).count({1, 3}), 0u);
  double smallest = 0;
  EXPECT_EQ(checkmesh({0, 0, 1, -0.3, 2, 0, 1, 0.3}, c, 4, t, 2, &smallest), "");
  EXPECT_GT(smallest, 30);

  std::vector<int32_t> one = {1, 3, 4};
  improveseams(c, 4, one, 1, 4);
  EXPECT_EQ(one, (std::vector<int32_t>{1, 3, 4}));
}

// A hexagon fanned around an off-centre node: the node moves toward the middle when it is
// the mesher's own, and stays when it counts as fixed.
TEST(ImproveSeams, OwnNodeMovesFixedNodeStays) {
  const std::vector<float> fan = points(
      {{1, 0}, {0.5f, 0.866f}, {-0.5f, 0.866f}, {-1, 0}, {-0.5f, -0.866f}, {0.5f, -0.866f}, {0.8f, 0.1f}});
  std::vector<int32_t> t;
  for (int32_t i = 1; i <= 6; ++i) t.insert(t.end(), {i, i % 6 + 1, 7});
  const std::vector<double> loop = {1, 0, 0.5, 0.866, -0.5, 0.866, -1, 0, -0.5, -0.866, 0.5, -0.866};
  double before = 0, after = 0;
  ASSERT_EQ(checkmesh(loop, fan, 7, t, 6, &before), "");
  for (const int32_t fixed : {6, 7}) {
    std::vector<float> c = fan;
    std::vector<int32_t> tt = t;
    improveseams(c, 7, tt, 6, fixed);
    EXPECT_EQ(checkmesh(loop, c, 7, tt, 6, &after), "") << fixed;
    if (fixed == 7) {
      EXPECT_EQ(c, fan);
    } else {
      EXPECT_LT(std::hypot(c[21], c[22]), 0.4) << "moved toward the middle";
      EXPECT_GT(after, before + 10);
    }
  }
}

// The 16-hole disk (slits to the rim, fronts meeting around every hole) keeps its smallest
// angle at 20 degrees or more, mended and after the smoothing the polygon mesher runs.
TEST(ImproveSeams, SixteenHoleDiskKeepsTwentyDegrees) {
  using namespace freemeshregions;
  const Region g = holes16(0.03);
  Result r = meshregion(g);
  ASSERT_GT(r.ntri, 3000);
  const double mended = angles(r.coords, r.tris, r.ntri).min;
  EXPECT_GE(mended, 20.0);
  std::vector<int32_t> rows(8 * (static_cast<size_t>(r.ntri) + 1), 0);
  for (int32_t k = 0; k < r.ntri; ++k) {
    int32_t* w = rows.data() + 8 * static_cast<size_t>(k + 1);
    w[0] = k + 1;
    w[1] = 30;
    std::copy(&r.tris[3 * static_cast<size_t>(k)], &r.tris[3 * static_cast<size_t>(k)] + 3, w + 4);
  }
  std::vector<int32_t> marks(static_cast<size_t>(r.nodes) + 1);
  undistort({.rows = rows.data(), .rowwidth = 8, .elemcount = r.ntri, .coords = r.coords.data(),
             .nodecount = r.nodes, .anglelimit = 30, .lengthfactor = 0.2f, .nodemarks = marks.data()});
  EXPECT_GE(angles(r.coords, r.tris, r.ntri).min, 20.0);
}

// What is not a sound mesh around an edge or a node stays: a pair with a clockwise
// triangle is not turned, and a node of the mesher whose fan is open is not moved.
TEST(ImproveSeams, FoldedPairsAndOpenFansStay) {
  const std::vector<float> folded = points({{0, 0}, {1, -0.3f}, {2, 0}, {1, 0.3f}, {1, 0.1f}});
  std::vector<float> c = folded;
  std::vector<int32_t> t = {1, 3, 4, 3, 1, 5};
  improveseams(c, 5, t, 2, 4);
  EXPECT_EQ(t, (std::vector<int32_t>{1, 3, 4, 3, 1, 5}));
  EXPECT_EQ(c, folded);

  const std::vector<float> open = points({{1, 0}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {-1, 0}, {0.9f, 0.02f}});
  c = open;
  t = {1, 2, 5, 2, 3, 5, 3, 4, 5};
  improveseams(c, 5, t, 3, 4);
  EXPECT_EQ(c, open);
}
