/*
 * These tests check how counter-clockwise triangles are joined into quadrilaterals. Node numbers
 * are 1-based, so a coordinate array starts with an unused triple. Every output record has four
 * slots, and a zero in the fourth marks a triangle that stayed single. Small hand-made cases fix
 * which pairs join and which stay, the shape measure is compared with its formula, and perturbed
 * grids then check area, convexity, conformity and repeatability together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "cpprout/editing/trianglestoquads.h"
#include "meshfixture.h"

namespace {

struct PairCase {
  const char* name;
  std::vector<float> xy;                // nodes 1.. (x, y)
  std::vector<int32_t> tris;
  int32_t quads;                        // expected quadrilaterals in the output
  // Total records written: the quadrilaterals plus the triangles left over, so 0 quads with 2
  // records means that neither triangle was joined.
  int32_t records;
};

// Two numbers per node become three with z = 0, behind the unused triple of node 0. Four nodes
// give 15 floats, and callers get the node count back as 15 / 3 - 1 = 4.
std::vector<float> coordsof(const std::vector<float>& xy) {
  std::vector<float> c{0, 0, 0};
  for (size_t k = 0; k < xy.size(); k += 2) c.insert(c.end(), {xy[k], xy[k + 1], 0});
  return c;
}

// Unit sides with the angle deg at node 1, corners counter-clockwise. Cut along 1-3, it gives the
// triangles 1 2 3 and 1 3 4 of the table.
std::vector<float> rhombus(double deg) {
  const double a = deg * M_PI / 180;
  return {0, 0, 1, 0, float(1 + std::cos(a)), float(std::sin(a)), float(std::cos(a)),
          float(std::sin(a))};
}

TEST(TrianglesToQuads, CaseTable) {
  const PairCase cases[] = {
      {"single triangle", {0, 0, 1, 0, 0, 1}, {1, 2, 3}, 0, 1},
      {"square", {0, 0, 1, 0, 1, 1, 0, 1}, {1, 2, 3, 1, 3, 4}, 1, 1},
      {"rhombus 50/130 pairs", rhombus(50), {1, 2, 3, 1, 3, 4}, 1, 1},
      {"rhombus 40/140 stays", rhombus(40), {1, 2, 3, 1, 3, 4}, 0, 2},
      {"opposite orientation", {0, 0, 1, 0, 1, 1, 0, 1}, {1, 2, 3, 1, 4, 3}, 0, 2},
      {"both clockwise", {0, 0, 1, 0, 1, 1, 0, 1}, {1, 3, 2, 1, 4, 3}, 0, 2},
      {"not convex", {0, 0, 2, 0, 0.5f, 0.5f, 0, 2}, {1, 2, 3, 1, 3, 4}, 0, 2},
      {"both diagonals: ring", {0, 0, 2, 0, 2, 2, 0, 2, 1, 1},
       {1, 2, 5, 2, 3, 5, 3, 4, 5, 4, 1, 5}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto coords = coordsof(c.xy);
    std::vector<int32_t> tris = c.tris;
    const int32_t n = static_cast<int32_t>(tris.size() / 3);
    // Filled with -1 so that a fourth slot the call fails to clear for a triangle counts as a
    // quadrilateral below and breaks the expected number.
    std::vector<int32_t> out(4 * static_cast<size_t>(n), -1);
    const int32_t written =
        trianglestoquads(coords.data(), static_cast<int32_t>(coords.size() / 3) - 1,
                         tris.data(), n, out.data());
    EXPECT_EQ(written, c.records);
    int32_t quads = 0;
    for (int32_t k = 0; k < written; ++k) quads += out[4 * k + 3] != 0;
    EXPECT_EQ(quads, c.quads);
  }
}

TEST(TrianglesToQuads, RhombusQualities) {
  const auto c50 = coordsof(rhombus(50)), c40 = coordsof(rhombus(40));
  const int32_t q[4] = {1, 2, 3, 4};
  // For a unit rhombus the measure is 4 cos² of its angle: 0 for a square and 2.0 at 45 degrees,
  // so 50 and 40 degrees lie on either side of the pairing limit.
  EXPECT_NEAR(quadquality(c50.data(), q), 4 * std::pow(std::cos(50 * M_PI / 180), 2), 1e-5);
  EXPECT_NEAR(quadquality(c50.data(), q), 1.65, 0.01);
  // Acceptable shape, but the quality 2.35 is above the pairing limit of 2.0.
  EXPECT_NEAR(quadquality(c40.data(), q), 2.35, 0.01);
}

// The ring node is gone from the output of the both-diagonal square.
TEST(TrianglesToQuads, RingDropsCentreNode) {
  const auto coords = coordsof({0, 0, 2, 0, 2, 2, 0, 2, 1, 1});
  std::vector<int32_t> tris{1, 2, 5, 2, 3, 5, 3, 4, 5, 4, 1, 5};
  std::vector<int32_t> out(16, 0);
  ASSERT_EQ(trianglestoquads(coords.data(), 5, tris.data(), 4, out.data()), 1);
  const std::set<int32_t> nodes(out.begin(), out.begin() + 4);
  EXPECT_EQ(nodes, (std::set<int32_t>{1, 2, 3, 4}));
  // The node set says nothing about order; the full area of +4 does, since a crossed order such as
  // 1, 2, 4, 3 would give 0 and a clockwise one -4.
  EXPECT_NEAR(signedarea(coords.data(), out.data(), 4), 4.0, 1e-6);
}

// Perturbed triangulated grids: the area stays, the mesh stays conforming, every
// quadrilateral is convex and counter-clockwise, and two runs give the same result.
TEST(TrianglesToQuads, InvariantsOnPerturbedGrids) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    const Mesh m = gridmesh(12, 9, 0.3, true, seed);
    std::vector<int32_t> tris;
    for (const auto& e : m.elems) tris.insert(tris.end(), e.begin(), e.end());
    const int32_t n = static_cast<int32_t>(m.elems.size());
    // Copied before the first run because the triangle array is passed as writable; both runs must
    // start from the same input.
    std::vector<int32_t> again = tris;
    std::vector<int32_t> out(4 * static_cast<size_t>(n)), out2(out.size());
    const int32_t w = trianglestoquads(m.coords.data(), m.nodecount(), tris.data(), n, out.data());
    const int32_t w2 =
        trianglestoquads(m.coords.data(), m.nodecount(), again.data(), n, out2.data());
    ASSERT_EQ(w, w2);
    EXPECT_EQ(out, out2);
    Mesh result;
    result.coords = m.coords;
    double area = 0;
    int32_t quads = 0;
    for (int32_t k = 0; k < w; ++k) {
      const int32_t* q = out.data() + 4 * k;
      const int32_t cn = q[3] ? 4 : 3;
      const double a = signedarea(m.coords.data(), q, cn);
      EXPECT_GT(a, 0);
      area += a;
      if (cn == 4) {
        ++quads;
        for (int32_t i = 0; i < 4; ++i) {
          // The corner with its two neighbours, for i = 0 the nodes q[3], q[0], q[1]; a reflex
          // corner would make this area negative even though the whole area is positive.
          const int32_t tri3[3] = {q[(i + 3) % 4], q[i], q[(i + 1) % 4]};
          EXPECT_GT(signedarea(m.coords.data(), tri3, 3), 0) << "convex corner";
        }
      }
      result.elems.emplace_back(q, q + cn);
    }
    EXPECT_NEAR(area, 12.0 * 9.0, 1e-3);
    // Each quadrilateral uses up at least two triangles, so more than a quarter of n means that
    // about half of them or more were joined.
    EXPECT_GT(quads, n / 4);
    StructureContainer& s = loadmesh(result, 3);
    // Only the outer boundary is unmatched: 2 * (12 + 9) edges.
    EXPECT_EQ(unmatchededges(s), 42);
  }
}

}  // namespace
