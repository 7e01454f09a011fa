// Geometry utilities: vector and node geometry, plane transformations, circles, point
// elements, boxes, edge neighbours and shortened file names.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cpprout/model/geometry.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {

using P = std::array<float, 3>;

// A 1-based point list (slot 0 unused).
std::vector<float> pointlist(const std::vector<P>& pts) {
  std::vector<float> c(3, 0.0f);
  for (const auto& p : pts) c.insert(c.end(), p.begin(), p.end());
  return c;
}

float dist(const std::vector<float>& c, int i, int j) {
  float d = 0;
  for (int k = 0; k < 3; ++k) d += (c[3 * i + k] - c[3 * j + k]) * (c[3 * i + k] - c[3 * j + k]);
  return std::sqrt(d);
}

TEST(Geometry, VectorFunctions) {
  const float x[3] = {2, 0, 0}, y[3] = {0, 3, 0}, z[3] = {0, 0, 4};
  float out[3];
  EXPECT_FLOAT_EQ(vectorcross(x, y, out, 0), 6.0f);
  EXPECT_FLOAT_EQ(out[2], 6.0f);
  EXPECT_FLOAT_EQ(vectorcross(x, y, out, 1), 1.0f);
  EXPECT_FLOAT_EQ(out[2], 1.0f);
  EXPECT_FLOAT_EQ(crossvectors(x, x, out, 1), 0.0f);  // too short: the length, unnormalised
  EXPECT_FLOAT_EQ(vectorlength(z), 4.0f);
  EXPECT_FLOAT_EQ(pointdistance(x, y, 1), std::sqrt(13.0f));
  EXPECT_FLOAT_EQ(pointdistance(x, y, 0), 13.0f);
  EXPECT_FLOAT_EQ(det3(x, y, z), 24.0f);
  EXPECT_FLOAT_EQ(det3(y, x, z), -24.0f);
  const float zero[3] = {0, 0, 0};
  EXPECT_FLOAT_EQ(vectorsine(zero, x), 1.0f);
  const float diag[3] = {1, 1, 0};
  EXPECT_NEAR(vectorsine(x, diag), 0.70710678f, 1e-6);
}

TEST(Geometry, NodeFunctions) {
  // Nodes: 1 origin, 2 (1,0,0), 3 (0,1,0), 4 (0,0,1), 5 (0.5,0.5,-2), 6 = node 1 again.
  auto c = pointlist({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5f, 0.5f, -2}, {0, 0, 0}});
  EXPECT_FLOAT_EQ(nodedistance(c.data(), 2, 3), std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(tetdeterminant(1, 2, 3, 4, c.data()), 1.0f);
  EXPECT_FLOAT_EQ(tetdeterminant(1, 3, 2, 4, c.data()), -1.0f);
  EXPECT_NEAR(cornersine(c.data(), 1, 2, 3), 1.0f, 1e-6);
  EXPECT_NEAR(cornercosine(c.data(), 2, 1, 3), 0.70710678f, 1e-6);
  numerr = 0;
  const float cc = cornercosine(c.data(), 1, 6, 2);  // zero-length side
  EXPECT_EQ(cc, 0.0f);
  EXPECT_EQ(numerr, 1);
  numerr = 0;
  float n[3];
  EXPECT_FLOAT_EQ(trianglenormal(c.data(), n, 1, 2, 3, 1), 1.0f);
  EXPECT_FLOAT_EQ(n[2], 1.0f);

  const float p[3] = {0, 0, 0.5f}, up[3] = {0, 0, 1}, side[3] = {1, 0, 0};
  EXPECT_FLOAT_EQ(lineplaneparam(1, 4, c.data(), p, up), 0.5f);
  EXPECT_FLOAT_EQ(lineplaneparam(2, 3, c.data(), p, up), -1.0f);  // parallel
  EXPECT_FLOAT_EQ(lineplaneparam(1, 2, c.data(), p, side), 0.0f);

  float foot[3], length = 0, param = 0;
  EXPECT_FLOAT_EQ(pointlinefoot(c.data(), 1, 2, 5, foot, length, param), std::sqrt(4.25f));
  EXPECT_FLOAT_EQ(foot[0], 0.5f);
  EXPECT_FLOAT_EQ(length, 1.0f);
  EXPECT_FLOAT_EQ(param, 0.5f);
  EXPECT_EQ(pointlinefoot(c.data(), 1, 6, 5, foot, length, param), 0.0f);  // a = b
  EXPECT_EQ(length, 1.0f);
  EXPECT_EQ(foot[0], 0.0f);

  float normal[3], d = -1;
  EXPECT_EQ(pointplanefoot(c.data(), 1, 2, 3, 4, normal, d), 1.0f);
  EXPECT_FLOAT_EQ(d, 1.0f);
  EXPECT_EQ(pointplanefoot(c.data(), 1, 2, 3, 5, normal, d), -1.0f);
  EXPECT_FLOAT_EQ(d, 2.0f);
  EXPECT_EQ(pointplanefoot(c.data(), 1, 2, 6, 5, normal, d), 0.0f);  // no plane
  EXPECT_EQ(d, 0.0f);
}

TEST(Geometry, PolylineAndPolygonAngles) {
  // Counter-clockwise L shape, closed: the corner at (1, 1) is reflex.
  auto pts = pointlist({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}});
  const int32_t n = 7;
  std::vector<float> lengths(n + 1), deg(n + 1), sine(n + 1);
  polylinelengths(pts.data(), n, lengths.data(), 1);
  EXPECT_FLOAT_EQ(lengths[1], 2.0f);
  EXPECT_FLOAT_EQ(lengths[6], 2.0f);
  EXPECT_FLOAT_EQ(polygonangles(pts.data(), n, lengths.data(), deg.data(), 1), 90.0f);
  const float expected[] = {0, 90, 90, 90, 270, 90, 90, 90};
  for (int r = 1; r <= n; ++r) EXPECT_FLOAT_EQ(deg[r], expected[r]) << r;
  polygonangles(pts.data(), n, lengths.data(), sine.data(), 0);
  EXPECT_FLOAT_EQ(sine[1], 1.0f);
  EXPECT_FLOAT_EQ(sine[4], -1.0f);

  // A triangle: 45, 45, 90 degrees.
  auto tri = pointlist({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}});
  std::vector<float> tl(5), ta(5);
  polylinelengths(tri.data(), 4, tl.data(), 1);
  polygonangles(tri.data(), 4, tl.data(), ta.data(), 1);
  EXPECT_NEAR(ta[1], 90.0f, 1e-4);
  EXPECT_NEAR(ta[2], 45.0f, 1e-3);
  EXPECT_NEAR(ta[3], 45.0f, 1e-3);
  // Clockwise the same triangle has the outer angles.
  auto cw = pointlist({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}});
  polylinelengths(cw.data(), 4, tl.data(), 1);
  polygonangles(cw.data(), 4, tl.data(), ta.data(), 1);
  EXPECT_NEAR(ta[1], 270.0f, 1e-4);
  EXPECT_NEAR(ta[2], 315.0f, 1e-3);
}

TEST(Geometry, SelectionBox) {
  auto c = pointlist({{0, 0, 0}, {1, 2, 3}, {-1, 5, 0}, {9, 9, 9}});
  const int32_t w = 8;
  std::vector<int32_t> rows(3 * w, 0);
  const int32_t r1[] = {1, 20, 0, 0, 1, -2};   // line 1-2 (a flagged entry)
  const int32_t r2[] = {2, 1, 0, 0, 3};        // point element at node 3
  std::copy(std::begin(r1), std::end(r1), rows.begin() + w);
  std::copy(std::begin(r2), std::end(r2), rows.begin() + 2 * w);
  float box[6];
  const int32_t first[] = {0, 1, 0};
  selectionbbox(c.data(), 4, rows.data(), w, first, 2, box);
  const float b1[] = {0, 1, 0, 2, 0, 3};
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(box[k], b1[k]) << k;
  const int32_t all[] = {0, 1, 1};  // every element: all nodes, node 4 too
  selectionbbox(c.data(), 4, rows.data(), w, all, 2, box);
  EXPECT_FLOAT_EQ(box[1], 9.0f);
  EXPECT_FLOAT_EQ(box[0], -1.0f);
  const int32_t none[] = {0, 0, 0};
  selectionbbox(c.data(), 4, rows.data(), w, none, 2, box);
  EXPECT_FLOAT_EQ(box[0], 1e20f);
  EXPECT_FLOAT_EQ(box[1], -1e20f);
}

TEST(Geometry, PointsToPlane) {
  // b equal to a: failure, points unchanged.
  auto same = pointlist({{1, 2, 3}, {1, 2, 3}, {4, 5, 6}});
  auto before = same;
  float normal[3];
  EXPECT_EQ(pointstoplane(same.data(), 3, 1, 2, 3, normal), 1);
  EXPECT_EQ(same, before);

  // A flat list: rotated so that a-b is the x axis, a at the origin.
  auto flat = pointlist({{1, 1, 0}, {1, 3, 0}, {0, 2, 0}});
  EXPECT_EQ(pointstoplane(flat.data(), 3, 1, 2, 3, normal), 0);
  const float f[] = {0, 0, 0, 2, 0, 0, 1, 1, 0};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(flat[3 + k], f[k], 1e-6) << k;
  EXPECT_EQ(normal[2], 1.0f);

  // A tilted plane (z = x + y) with a third point almost in line with a-b: the list ends
  // in the xy plane with its distances kept, and the normal is the plane's.
  auto tilted = pointlist({{0, 0, 0}, {1, 0, 1}, {2, 0.01f, 2.01f}, {0, 1, 1}, {1, 1, 2}});
  auto orig = tilted;
  EXPECT_EQ(pointstoplane(tilted.data(), 5, 1, 2, 3, normal), 0);
  for (int i = 1; i <= 5; ++i) EXPECT_NEAR(tilted[3 * i + 2], 0.0f, 1e-5) << i;
  for (int i = 1; i <= 5; ++i)
    for (int j = i + 1; j <= 5; ++j) EXPECT_NEAR(dist(tilted, i, j), dist(orig, i, j), 1e-5);
  EXPECT_NEAR(tilted[3 * 2], std::sqrt(2.0f), 1e-6);  // b on the x axis
  EXPECT_NEAR(std::fabs(normal[0] + normal[1] - normal[2]) / std::sqrt(3.0f), 1.0f, 1e-5);
}

TEST(Geometry, FlattenPoints) {
  int32_t a = -1, b = -1, c = -1;
  auto ccw = pointlist({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  auto kept = ccw;
  EXPECT_EQ(flattenpoints(ccw.data(), 4, a, b, c), 0);  // already flat and anticlockwise
  EXPECT_EQ(ccw, kept);

  struct Case {
    std::vector<P> pts;
    int32_t result;
  } cases[] = {
      {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, -99},  // clockwise
      {{{0, 0, 5}, {1, 0, 5}, {1, 1, 6}, {0, 1, 6}}, -99},  // tilted, above the xy plane
      {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, 1},               // in line
      {{{3, 3, 3}, {3, 3, 3}, {3, 3, 3}}, 1},               // coincident
      {{{0, 0, 0}, {1, 1, 1}}, 0},                          // fewer than 3
  };
  for (const auto& cs : cases) {
    auto pts = pointlist(cs.pts);
    auto orig = pts;
    const int32_t count = static_cast<int32_t>(cs.pts.size());
    EXPECT_EQ(flattenpoints(pts.data(), count, a, b, c), cs.result) << cs.pts[0][2];
    if (cs.result == -99) {
      EXPECT_EQ(a, 1);
      EXPECT_LT(b, c);
      for (int i = 1; i <= count; ++i) EXPECT_NEAR(pts[3 * i + 2], 0.0f, 1e-5);
      for (int i = 1; i <= count; ++i)
        for (int j = i + 1; j <= count; ++j) EXPECT_NEAR(dist(pts, i, j), dist(orig, i, j), 1e-5);
    }
  }
}

TEST(Geometry, QuadToPlane) {
  // A quadrilateral in the plane z = y, with one point above it.
  auto q = pointlist({{0, 0, 0}, {2, 0, 0}, {2, 2, 2}, {0, 2, 2}, {1, 1, 3}});
  auto orig = q;
  EXPECT_EQ(quadtoplane(q.data(), 5, 1, 2, 3, 4), 0);
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(q[3 * i + 2], 0.0f, 1e-5) << i;
  EXPECT_NEAR(std::fabs(q[3 * 5 + 2]), std::sqrt(2.0f), 1e-5);  // its distance to the plane
  EXPECT_NEAR(q[3 * 3 + 1], 0.0f, 1e-5);                        // c on the x axis
  for (int j = 2; j <= 5; ++j) EXPECT_NEAR(dist(q, 1, j), dist(orig, 1, j), 1e-5);
  auto parallel = pointlist({{0, 0, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}});
  EXPECT_EQ(quadtoplane(parallel.data(), 4, 1, 2, 3, 4), 1);
}

TEST(Geometry, CircleThroughThreeNodes) {
  struct Case {
    std::vector<P> nodes;
    int32_t result;
    P second;  // point 1 of 4: a quarter turn from node a towards c
  } cases[] = {
      {{{1, 0, 0}, {-1, 0, 0}, {0, -1, 0}}, 4, {0, -1, 0}},
      {{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, 4, {0, 1, 0}},  // c opposite a: plane from b
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0, {}},          // in line
      {{{0, 0, 0}, {0.001f, 0, 0}, {0, 0.001f, 0}}, 0, {}},  // radius below 0.01
  };
  for (const auto& cs : cases) {
    auto c = pointlist(cs.nodes);
    float pts[12] = {}, frame[9] = {};
    Circle3Nodes circle{.coords = c.data(), .a = 1, .b = 2, .c = 3, .count = 4, .points = pts,
                        .frame = frame};
    EXPECT_EQ(circle3nodes(circle), cs.result);
    if (cs.result == 0) continue;
    EXPECT_NEAR(circle.radius, 1.0f, 1e-5);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(pts[k], cs.nodes[0][k], 1e-5);  // first point is node a
      EXPECT_NEAR(pts[3 + k], cs.second[k], 1e-5);
      EXPECT_NEAR(pts[6 + k], -cs.nodes[0][k], 1e-5);
      EXPECT_NEAR(frame[k], 0.0f, 1e-5);
      EXPECT_NEAR(frame[3 + k], cs.nodes[0][k], 1e-5);
      EXPECT_NEAR(frame[6 + k], cs.second[k], 1e-5);
    }
  }
}

TEST(Geometry, PointBoxAndTolerance) {
  struct Case {
    int32_t n;
    float divisor;
  } cases[] = {{5, 1000.0f}, {200, 2000.0f}};
  for (const auto& cs : cases) {
    std::vector<P> pts;
    for (int i = 0; i < cs.n; ++i) pts.push_back({static_cast<float>(i % 5), 0.5f, 0});
    pts[1] = {4, 2, 0};
    auto c = pointlist(pts);
    float box[6], tol = 0;
    pointbbox(c.data(), cs.n, box, tol);
    EXPECT_FLOAT_EQ(tol, 4.0f / cs.divisor) << cs.n;
    EXPECT_FLOAT_EQ(box[0], -0.0004f);
    EXPECT_FLOAT_EQ(box[1], 4.0004f);
    EXPECT_FLOAT_EQ(box[2], 0.5f - 0.00015f);
    EXPECT_FLOAT_EQ(box[3], 2.0f + 0.00015f);
    EXPECT_FLOAT_EQ(box[4], -0.000001f);  // no extent: counted as 0.01
    EXPECT_FLOAT_EQ(box[5], 0.000001f);
  }
  float box[6] = {1, 1, 1, 1, 1, 1}, tol = 1;
  pointbbox(nullptr, 0, box, tol);
  EXPECT_EQ(tol, 0.0f);
  EXPECT_EQ(box[1], 0.0f);
}

TEST(Geometry, EdgeNeighbours) {
  // Three triangles on the edge of nodes 1 and 2: element 2 runs it the other way, element 3
  // the same way as element 1. The chain of heads[1 + 2] spans two records; the first also
  // holds entries of edges that do not match (5: nodes 2-3, 6: nodes 3-1).
  for (int32_t width : {8, 4}) {
    std::vector<int32_t> rows(4 * width, 0);
    const int32_t tris[3][3] = {{1, 2, 3}, {2, 1, 4}, {1, 2, 5}};
    for (int e = 1; e <= 3; ++e) {
      int32_t* row = rows.data() + e * width;
      int32_t* nodes = row;
      if (width > 5) {
        row[0] = e;
        row[1] = 30;
        nodes = row + 4;
      }
      std::copy(tris[e - 1], tris[e - 1] + 3, nodes);
    }
    std::vector<int32_t> heads(20, 0);
    heads[3] = -1;
    const std::vector<int32_t> records = {0, 4, 5, 6, 5, 6, 2, 8, 12, 0, 0, 0, 0};
    int32_t list[4] = {};
    const EdgeNeighbours chain{.rows = rows.data(), .rowwidth = width, .heads = heads.data(),
                               .records = records.data(), .list = list, .count = -1};
    auto neighbours = [&](int32_t element, int32_t edge, int32_t capacity) {
      EdgeNeighbours n = chain;
      n.element = element;
      n.edge = edge;
      n.capacity = capacity;
      edgeneighbours(n);
      return n.count;
    };
    ASSERT_EQ(neighbours(1, 1, 3), 2) << width;
    EXPECT_EQ(list[1], 8);
    EXPECT_EQ(list[2], -12);
    EXPECT_EQ(neighbours(1, 1, 1), 1);  // the list capacity ends the listing
    ASSERT_EQ(neighbours(2, 1, 3), 2);
    EXPECT_EQ(list[1], 4);
    EXPECT_EQ(list[2], 12);
    EXPECT_EQ(neighbours(1, 2, 3), 0);  // edge 2-3 has no chain
  }
}

TEST(Geometry, CoordinateSystemNumbersWithoutTable) {
  int32_t list[6] = {9, 9, 9, 9, 9, 9};
  EXPECT_EQ(coorsysnumbers(list, 5), 1);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(list[k], 0);
}

class PointElements : public ::testing::Test {
 protected:
  void SetUp() override { resetmodelstate(); }
  void TearDown() override { resetmodelstate(); }
};

TEST_F(PointElements, AppendsNodesWithOnePointElementEach) {
  auto pts = pointlist({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  addpointelements(2, pts.data(), 3, 7, 1);
  StructureContainer& s = festruct;
  ASSERT_EQ(s.nodecount, 3);
  ASSERT_EQ(s.elemcount, 3);
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(s.nodeids[i], i);
    EXPECT_FLOAT_EQ(s.coord(i)[0], static_cast<float>(i));
    const int32_t* row = s.row(i);
    EXPECT_EQ(row[0], i);
    EXPECT_EQ(row[1], 1);
    EXPECT_EQ(row[2], 0);
    EXPECT_EQ(row[3], 7);
    EXPECT_EQ(row[4], i);
    EXPECT_EQ(s.elemcolor[i], 1);
    EXPECT_EQ(s.elemlayer[i], 0);
  }
  // A second call goes on from the largest element ID and the node count.
  auto more = pointlist({{4, 4, 4}});
  addpointelements(2, more.data(), 1, 8, 4);
  ASSERT_EQ(s.elemcount, 4);
  EXPECT_EQ(s.row(4)[0], 4);
  EXPECT_EQ(s.row(4)[4], 4);
  EXPECT_FLOAT_EQ(s.coord(4)[2], 4.0f);
  EXPECT_EQ(macrostruct.elemcount, 0);
}

}  // namespace
