// Reference points on macro edges: storing them in the elements sharing an edge, forcing
// the totals into the records, counts from l-max and the nodes they give.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cpprout/model/heldfiles.h"
#include "cpprout/subdivision/refpointops.h"
#include "macrofixture.h"

namespace {

class RefPointTest : public MacroTest {};

TEST_F(RefPointTest, SharedEdgeStoredInBothDirections) {
  quadgrid(2, 1);  // edge 2-5: local edge 2 of element 1, local edge 4 (5 -> 2) of element 2
  const float t[1] = {0.3f};
  const int32_t n[2] = {1, 2};
  const uint64_t before = structcontent(3);
  const RefPointEdge typed{.a = 2, .b = 5, .count = 1, .positions = t, .typed = 1, .counts = n};
  ASSERT_GE(addrefpoints(typed), 0);
  ASSERT_EQ(refpoints.count, 2);
  const RefPointRecord& a = refpoints.records[0];
  const RefPointRecord& b = refpoints.records[1];
  EXPECT_EQ(a.elemindex, 1);
  EXPECT_EQ(a.edge, 2);
  EXPECT_FLOAT_EQ(a.positions[0], 0.3f);
  EXPECT_EQ(a.segments[0], 1);
  EXPECT_EQ(a.total, 4);
  EXPECT_EQ(b.edge, 4);
  EXPECT_FLOAT_EQ(b.positions[0], 0.7f);
  EXPECT_EQ(b.segments[0], 2);  // counts reversed too
  // The totals are forced into both subdivision records.
  EXPECT_EQ(rec(1)[2], 4);
  EXPECT_EQ(rec(2)[4], 4);
  EXPECT_NE(structcontent(3), before);
  // Picked nodes: a node at 0.9995 of the edge is refused; a node off any such element's
  // edge finds no element.
  int32_t extra = ++macrostruct.nodecount;
  macrostruct.editcoord(extra)[0] = 1;
  macrostruct.editcoord(extra)[1] = 0.9995f;
  float pos[1];
  EXPECT_EQ(refpointpositions(macrostruct.coords.data(), 2, 5, &extra, 1, pos), 0);
  EXPECT_TRUE(shown("Reference points do no lie on the edge"));
  macrostruct.editcoord(extra)[1] = 0.25f;
  EXPECT_EQ(refpointpositions(macrostruct.coords.data(), 2, 5, &extra, 1, pos), 1);
  EXPECT_FLOAT_EQ(pos[0], 0.25f);
  RefPointEdge other = typed;
  other.a = 1;
  EXPECT_EQ(addrefpoints(other), -1);
  EXPECT_TRUE(shown("Corresponding element edge not found"));
  const int32_t zeros[6] = {};
  RefPointEdge five = typed;
  five.count = 5;
  five.counts = zeros;
  EXPECT_EQ(addrefpoints(five), -1);  // at most four points
  // Deleting the edge removes both records.
  deleterefpoints(5, 2);
  EXPECT_EQ(refpoints.count, 0);
  // Positions that cannot be had leave no record behind (a picked node off the edge once
  // left an empty one counted; given positions that are no fractions are refused).
  macrostruct.editcoord(extra)[0] = 3;
  RefPointEdge picked{.a = 2, .b = 5, .count = 1, .positions = t, .picked = &extra, .curved = 1,
                      .counts = n};
  EXPECT_EQ(addrefpoints(picked), -1);
  const float bad[2][1] = {{std::nanf("")}, {-7.0f}};
  picked.curved = 0;
  for (const auto& b : bad) {
    picked.positions = b;
    EXPECT_EQ(addrefpoints(picked), -1);
  }
  EXPECT_EQ(refpoints.count, 0);
}

TEST_F(RefPointTest, NodesBetweenReferencePoints) {
  quadgrid(1, 1, {4.0f});  // bottom edge 1 -> 2 of length 4
  const float t[1] = {0.25f};
  const int32_t n[2] = {1, 2};
  ASSERT_GE(addrefpoints({.a = 1, .b = 2, .count = 1, .positions = t, .typed = 1, .counts = n}),
            0);
  EXPECT_EQ(refpoints.records[0].total, 4);
  std::vector<float> points, positions;
  std::vector<int32_t> flags;
  ASSERT_EQ(refpointnodes(1, 1, points, positions, flags), 4);
  const float expect[4] = {0.125f, 0.25f, 0.5f, 0.75f};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(positions[static_cast<size_t>(k)], expect[k]);
    EXPECT_FLOAT_EQ(points[3 * static_cast<size_t>(k)], 4 * expect[k]);
  }
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 1, 0, 0}));
}

TEST_F(RefPointTest, CountsFromLengthAndRelink) {
  quadgrid(1, 1, {10.0f});
  const float t[1] = {0.35f};
  const int32_t n[2] = {0, 0};
  ASSERT_GE(addrefpoints({.a = 1, .b = 2, .count = 1, .positions = t, .typed = 1, .counts = n}),
            0);
  EXPECT_EQ(refpointedgecount(1, 0, 10.0f, 1.0f, 0), 8);  // 1 + 2 + 5
  EXPECT_EQ(refpoints.records[0].segments[0], 2);
  EXPECT_EQ(refpoints.records[0].segments[1], 5);
  EXPECT_EQ(refpointedgecount(1, 1, 10.0f, 1.0f, 0), 0);  // no record on that edge
  // Lengths that would need more nodes than an edge takes leave the record as it is (a
  // tiny l-max once stored 399 in a segment); so does a ratio beyond any integer.
  for (const float lmax : {0.05f, 1e-30f}) {
    SCOPED_TRACE(lmax);
    EXPECT_EQ(refpointedgecount(1, 0, 10.0f, lmax, 0), 0);
    EXPECT_EQ(refpoints.records[0].segments[0], 2);
    EXPECT_EQ(refpoints.records[0].segments[1], 5);
  }
  // A changed element ID drops the record at the next use.
  macrostruct.editrow(1)[0] = 77;
  relinkrefpoints();
  EXPECT_EQ(refpoints.count, 0);
}

}  // namespace
