// Edge point generators of the edge plots: point counts per family and form, straight mid
// nodes, arcs and splines, polygon outlines with extrusion and shrinking.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "cpprout/graphics/edgegeometry.h"
#include "cpprout/model/state.h"

namespace {

// Node coordinates, 1-based, three floats per node.
struct Nodes {
  std::vector<float> c = std::vector<float>(3, 0.0f);
  int32_t add(float x, float y, float z = 0.0f) {
    c.push_back(x);
    c.push_back(y);
    c.push_back(z);
    return static_cast<int32_t>(c.size() / 3) - 1;
  }
  const float* data() const { return c.data(); }
};

std::vector<int32_t> makerow(int32_t type, std::initializer_list<int32_t> entries, int32_t width = 48) {
  std::vector<int32_t> row(width, 0);
  row[0] = 1;
  row[1] = type;
  int32_t w = 4;
  for (int32_t v : entries) row[w++] = v;
  return row;
}

struct Buffers {
  std::vector<float> points = std::vector<float>(3 * (kElementPointCapacity + 1));
  std::vector<float> segments = std::vector<float>(3 * (kElementPointCapacity + 1));
  float corners[3 * 9] = {};
  int32_t polylines[2 * kPolylineCapacity] = {};
};

float dist(const float* a, const float* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// A unit square 1-2-3-4 with mid nodes 5-8 on the edges' midpoints (optionally bulged).
Nodes square(float bulge = 0.0f) {
  Nodes n;
  n.add(0, 0);
  n.add(1, 0);
  n.add(1, 1);
  n.add(0, 1);
  n.add(0.5f, -bulge);
  n.add(1 + bulge, 0.5f);
  n.add(0.5f, 1 + bulge);
  n.add(-bulge, 0.5f);
  return n;
}

TEST(EdgeGeometry, LinearQuadrilateralIsClosedFivePoints) {
  Nodes n = square();
  auto row = makerow(40, {1, 2, 3, 4});
  Buffers b;
  const int32_t count = shelledges(40, b.corners, b.points.data(), row.data(), n.data(), 8, 0);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(dist(&b.points[3], &b.points[15]), 0.0f);
  EXPECT_FLOAT_EQ(b.points[3 * 3], 1.0f);  // third point is corner 3 (1, 1)
  EXPECT_FLOAT_EQ(b.points[3 * 3 + 1], 1.0f);
}

TEST(EdgeGeometry, EdgeNodeQuadrilateralPointCountsPerMode) {
  Nodes n = square(0.2f);
  // Edge-node form: one intermediate node per edge, negated as the last of its list.
  auto row = makerow(45, {1, 2, 3, 4, -5, -6, -7, -8});
  Buffers b;
  const int32_t coarse = shelledges(45, b.corners, b.points.data(), row.data(), n.data(), 24, 0);
  EXPECT_EQ(coarse, 33);
  EXPECT_EQ(dist(&b.points[3], &b.points[3 * 33]), 0.0f);
  // Every point of the bulged first edge lies on the circle through 1, 5, 2.
  const int32_t fine = shelledges(45, b.corners, b.points.data(), row.data(), n.data(), 24, 1);
  EXPECT_EQ(fine, 25);

  int32_t counts[kEdgeStoreEdges];
  EdgePointStore store;
  curvededges(row.data(), 24, counts, n.data(), store, 0);
  EXPECT_EQ(counts[0], 9);
  curvededges(row.data(), 24, counts, n.data(), store, 1);
  EXPECT_EQ(counts[0], 12);
  EXPECT_EQ(counts[4], 0);
}

TEST(EdgeGeometry, StraightMidNodesSimplifyTheQuadrilateral) {
  Nodes n = square();
  auto row = makerow(42, {1, 2, 3, 4, 5, 6, 7, 8});
  simplifystraightmids(row.data(), n.data());
  EXPECT_EQ(row[1], 40);
  for (int32_t w = 8; w < 12; ++w) EXPECT_EQ(row[w], 0);

  // One mid node off its edge by more than the 0.002 ratio keeps the element quadratic.
  Nodes bent = square();
  bent.c[3 * 6] = 1.01f;  // node 6 moved outwards
  auto row2 = makerow(42, {1, 2, 3, 4, 5, 6, 7, 8});
  simplifystraightmids(row2.data(), bent.data());
  EXPECT_EQ(row2[1], 42);
  EXPECT_EQ(midnodestraight(2, 3, 6, bent.data()), 0);
  EXPECT_EQ(midnodestraight(2, 3, 0, bent.data()), 1);
}

TEST(EdgeGeometry, BeamWithMidNodeOnItsChord) {
  Nodes n;
  n.add(0, 0);
  n.add(2, 0);
  n.add(1, 0);
  Buffers b;
  auto native = makerow(22, {1, 2, 3});
  ASSERT_EQ(beamedges(22, b.corners, b.points.data(), native.data(), n.data(), 8), 3);
  EXPECT_FLOAT_EQ(b.points[3 * 2], 1.0f);
  auto edgenode = makerow(25, {1, 2, -3});
  ASSERT_EQ(beamedges(25, b.corners, b.points.data(), edgenode.data(), n.data(), 14), 9);
  for (int32_t i = 1; i <= 9; ++i) EXPECT_NEAR(b.points[3 * i], 0.25f * (i - 1), 1e-5f);
}

TEST(EdgeGeometry, ArcThroughMidNodeKeepsRadius) {
  Nodes n;
  n.add(1, 0);
  n.add(-1, 0);
  n.add(0, 1);
  auto row = makerow(25, {1, 2, -3});
  int32_t counts[kEdgeStoreEdges];
  EdgePointStore store;
  curvededges(row.data(), 14, counts, n.data(), store, 0);
  ASSERT_EQ(counts[0], 9);
  const float origin[3] = {0, 0, 0};
  for (int32_t j = 0; j < 9; ++j) EXPECT_NEAR(dist(store[0][j], origin), 1.0f, 1e-5f);
  EXPECT_NEAR(store[0][4][1], 1.0f, 1e-5f);  // the middle point is the mid node
}

TEST(EdgeGeometry, SolidPolylines) {
  Nodes n;
  for (int z = 0; z < 2; ++z) {
    n.add(0, 0, z);
    n.add(1, 0, z);
    n.add(1, 1, z);
    n.add(0, 1, z);
  }
  Buffers b;
  auto solid = [&](int32_t type, const std::vector<int32_t>& row, int32_t words) {
    return SolidEdges{.type = type, .row = row.data(), .rowwords = words, .coords = n.data(),
                      .tableflag = 1, .corners = b.corners, .points = b.points.data(),
                      .polylines = b.polylines};
  };
  auto hexa = makerow(80, {1, 2, 3, 4, 5, 6, 7, 8});
  SolidEdges edges = solid(80, hexa, 12);
  const int32_t points = hexaedges(edges);
  ASSERT_EQ(edges.polylinecount, 4);
  EXPECT_EQ(points, 16);
  const int32_t expected[4] = {10, 2, 2, 2};
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(b.polylines[2 * k], expected[k]);

  auto tet = makerow(70, {1, 2, 3, 5});
  edges = solid(70, tet, 8);
  tetraedges(edges);
  ASSERT_EQ(edges.polylinecount, 6);
  for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(b.polylines[2 * k], 2);

  // A 20-node hexahedron in edge-node form: one polyline per edge.
  std::vector<int32_t> entries = {1, 2, 3, 4, 5, 6, 7, 8};
  for (int32_t e = 0; e < 12; ++e) entries.push_back(-(9 + e));
  for (int32_t e = 0; e < 12; ++e) n.add(0.5f, 0.5f, 0.5f + 0.01f * e);
  std::vector<int32_t> row85(48, 0);
  row85[0] = 1;
  row85[1] = 85;
  for (size_t k = 0; k < entries.size(); ++k) row85[4 + k] = entries[k];
  edges = solid(85, row85, 44);
  hexaedges(edges);
  EXPECT_EQ(edges.polylinecount, 12);
}

TEST(EdgeGeometry, ExtrudedPolygonAndShrink) {
  Nodes n;
  n.add(0, 0);
  n.add(2, 0);
  n.add(2, 2);
  n.add(0, 2);
  for (int k = 5; k <= 8; ++k) n.add(9, 9);  // unused nodes
  n.add(0, 0, 4);                            // node 9: extrusion
  auto row = makerow(105, {1, 2, 3, 4, 1, 9});
  Buffers b;
  PolygonOutline outline{.coords = n.data(), .row = row.data(), .points = b.points.data(),
                         .segments = b.segments.data()};
  polygonoutline(outline);
  ASSERT_EQ(outline.pointcount, 5);
  ASSERT_EQ(outline.segmentcount, 5);
  for (int32_t i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(b.points[3 * (5 + i) + 2], 4.0f);

  outline.shrink = 0.5f;
  polygonoutline(outline);
  ASSERT_EQ(outline.pointcount, 5);
  // Halfway toward the area centroid (1, 1) and a quarter of the extrusion inwards.
  EXPECT_NEAR(b.points[3 * 1 + 0], 0.5f, 1e-5f);
  EXPECT_NEAR(b.points[3 * 1 + 1], 0.5f, 1e-5f);
  EXPECT_NEAR(b.points[3 * 1 + 2], 1.0f, 1e-5f);
  EXPECT_NEAR(b.points[3 * 6 + 2], 3.0f, 1e-5f);
  EXPECT_NEAR(b.points[3 * 3 + 0], 1.5f, 1e-5f);
}

TEST(EdgeGeometry, PolygonOutlines) {
  Nodes n;
  n.add(0, 0);
  n.add(3, 0);
  n.add(3, 3);
  n.add(0, 3);
  n.add(1, -0.5f);  // 5, 6: intermediate nodes of the first edge
  n.add(2, -0.5f);
  Buffers b;
  auto curved = makerow(105, {1, -5, -6, 2, 3, 4, 1});
  PolygonOutline outline{.coords = n.data(), .row = curved.data(), .points = b.points.data(),
                         .segments = b.segments.data()};
  polygonoutline(outline);
  // 15 points from corner 1 to corner 2, then three straight edges.
  EXPECT_EQ(outline.pointcount, 15 + 3);
  EXPECT_NEAR(b.points[3 * 15], 3.0f, 1e-5f);
  EXPECT_EQ(outline.segmentcount, 0);

  auto simple = makerow(400, {1, 2, 3, 0});
  ASSERT_EQ(curvedpolygonoutline(n.data(), simple.data(), 44, b.points.data()), 4);
  EXPECT_EQ(dist(&b.points[3 * 4], &b.points[3]), 0.0f);
  // An arc through an intermediate node: 7 points from corner to corner.
  auto arc = makerow(400, {1, -5, 2, 3, 1});
  EXPECT_EQ(curvedpolygonoutline(n.data(), arc.data(), 44, b.points.data()), 1 + 6 + 1 + 1);
}

TEST(EdgeGeometry, ShrinkTowardCornersAndCentroids) {
  float corners[3 * 5] = {0, 0, 0, 0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
  float points[3 * 3] = {0, 0, 0, 2, 2, 0, 0, 0, 0};
  shrinkpoints(corners, 4, points, 2, 0.5f);
  EXPECT_FLOAT_EQ(points[3], 1.5f);
  EXPECT_FLOAT_EQ(points[6], 0.5f);

  // A tilted square: the centroid lies in its plane.
  float tilted[3 * 5] = {0, 0, 0, 0, 0, 0, 2, 0, 2, 2, 2, 2, 0, 2, 0};
  float c[3];
  polygonplanecentroid(tilted, 4, c);
  EXPECT_NEAR(c[0], 1.0f, 1e-5f);
  EXPECT_NEAR(c[1], 1.0f, 1e-5f);
  EXPECT_NEAR(c[2], 1.0f, 1e-5f);
  // A degenerate polygon: the mean of its vertices.
  const double line[2 * 4] = {0, 0, 0, 0, 2, 0, 4, 0};
  double cx = 0, cy = 0;
  polygoncentroid2d(line, 3, cx, cy);
  EXPECT_DOUBLE_EQ(cx, 2.0);
}

TEST(EdgeGeometry, SplineThroughCoincidentPointsFails) {
  const float same[3 * 3] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  float out[3 * 5];
  pointsonspline(same, 3, 5, out);
  EXPECT_EQ(numerr, 1);
  const float bent[3 * 4] = {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0};
  pointsonspline(bent, 4, 5, out);
  EXPECT_EQ(numerr, 0);
  EXPECT_FLOAT_EQ(out[3 * 4], 3.0f);
  EXPECT_GT(out[3 * 2 + 1], 0.9f);  // the middle of the curve near the top
  numerr = 0;
}

}  // namespace
