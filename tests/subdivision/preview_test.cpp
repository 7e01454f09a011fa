// Intermediate nodes on edges and the point lists of the subdivision preview.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cpprout/subdivision/patternrules.h"
#include "cpprout/subdivision/preview.h"
#include "cpprout/subdivision/refpointops.h"
#include "macrofixture.h"

namespace {

class PreviewTest : public MacroTest {};

TEST_F(PreviewTest, GradedStraightEdge) {
  const float line[6] = {0, 0, 0, 4, 0, 0};
  float out[9];
  ASSERT_EQ(placeedgepoints(line, 2, 2, 3, 1.0f, out), 3);
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(out[3 * k], k + 1.0f);
  placeedgepoints(line, 2, 2, 3, 3.0f, out);
  EXPECT_NEAR(out[0], 0.5, 1e-5);
  EXPECT_NEAR(out[3], 4 * (0.125 + 0.208333), 1e-4);
  EXPECT_NEAR(out[6], 2.5, 1e-5);
  placeedgepoints(line, 2, 2, 3, 0.0f, out);  // no ratio: uniform
  EXPECT_FLOAT_EQ(out[3], 2.0f);
  EXPECT_EQ(placeedgepoints(line, 2, 2, 0, 1.0f, out), 0);
  // Along a curve through three points on a circle the points stay on the circle.
  const float arc[9] = {1, 0, 0, std::sqrt(0.5f), std::sqrt(0.5f), 0, 0, 1, 0};
  ASSERT_EQ(placeedgepoints(arc, 3, 25, 3, 1.0f, out), 3);
  // (a spline through the three points: close to the circle, in order along it)
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(std::hypot(out[3 * k], out[3 * k + 1]), 1.0, 0.03);
  EXPECT_GT(out[0], out[3]);
  EXPECT_GT(out[3], out[6]);
}

TEST_F(PreviewTest, PictureHoldsEveryCountedNode) {
  quadgrid(2, 1);
  rec(1)[1] = rec(1)[3] = 2;
  rec(1)[2] = rec(1)[4] = 1;
  rec(2)[2] = 3;  // disagrees with element 1 on the shared edge
  PreviewPicture pic = previewpicture(1, 4, 1);
  EXPECT_EQ(pic.points.size(), 3u * (6 + 3));
  for (size_t k = 0; k < pic.points.size(); k += 3) {  // every point on an element edge
    const float x = pic.points[k], y = pic.points[k + 1];
    const bool onedge = std::fabs(y) < 1e-5 || std::fabs(y - 1) < 1e-5 || std::fabs(x - std::round(x)) < 1e-5;
    EXPECT_TRUE(onedge) << x << " " << y;
  }
  EXPECT_EQ(pic.markers.size(), 2u * 2 * 6);
  EXPECT_NEAR(pic.markers[0], 0.05, 1e-6);  // origin K + 0.05 (L - K) + 0.05 (M - K)
  EXPECT_NEAR(pic.markers[3], 0.3 + 0.05, 1e-6);
  EXPECT_EQ(pic.numbers, (std::vector<int32_t>{40, 40}));
  EXPECT_EQ(pic.faulty.size(), 6u);  // the shared edge
  // The pages draw the preview after their operation; with GL absent this only must not
  // change the records.
  const std::vector<int32_t> before = macrostruct.subdivrecords;
  midnodes(1, 1, 1);
  EXPECT_EQ(macrostruct.subdivrecords, before);
  // Reference points replace the edge's own placement.
  const float t[1] = {0.25f};
  const int32_t n[2] = {0, 0};
  addrefpoints({.a = 1, .b = 2, .count = 1, .positions = t, .typed = 1, .counts = n});
  std::vector<float> pts;
  EXPECT_EQ(elementedgepoints(macrostruct, 1, pts), 1 + 1 + 2 + 1);
  EXPECT_FLOAT_EQ(pts[0], 0.25f);
}

TEST_F(PreviewTest, PolygonEdgesWithIntermediateNodes) {
  const int32_t row[12] = {1, 105, 0, 0, 1, 2, -7, -8, 3, 4, 0, 0};
  std::vector<std::vector<int32_t>> edges;
  ASSERT_EQ(polygonedges(row, 12, edges), 4);
  EXPECT_EQ(edges[1], (std::vector<int32_t>{2, 3, 7, 8}));
  EXPECT_EQ(edges[3], (std::vector<int32_t>{4, 1}));
}

}  // namespace
