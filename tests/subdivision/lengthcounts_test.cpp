// Counts from a largest element length, given counts on edges between selected nodes, and
// the continuation of counts along parallel edges, on small quadrilateral strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "cpprout/model/heldfiles.h"
#include "cpprout/subdivision/lengthcounts.h"
#include "macrofixture.h"

namespace {

class LengthCountTest : public MacroTest {
 protected:
  // Counts of element e in its local edge order (bottom, right, top, left).
  static std::array<int32_t, 4> counts(int32_t e) {
    return {rec(e)[1], rec(e)[2], rec(e)[3], rec(e)[4]};
  }
  static void selectnodes(std::initializer_list<int32_t> nodes) {
    std::fill(macrostruct.nodeselect.begin(), macrostruct.nodeselect.end(), 0);
    for (int32_t n : nodes) macrostruct.nodeselect[static_cast<size_t>(n)] = 1;
  }
};

using C4 = std::array<int32_t, 4>;

TEST_F(LengthCountTest, EachEdgeOnItsOwn) {
  quadgrid(2, 1, {3.2f, 0.4f});  // a 3.2 x 1 and a 0.4 x 1 quadrilateral
  const uint64_t before = structcontent(3);
  divideedgesbylength(2, 0, 2, 1.0f);
  EXPECT_EQ(counts(1), (C4{2, 0, 2, 0}));  // trunc(3.69) - 1; trunc(1.49) - 1
  EXPECT_EQ(counts(2), (C4{0, 0, 0, 0}));  // 0.4 gives no node
  EXPECT_EQ(rec(1)[kRecPattern], 4000);
  EXPECT_NE(structcontent(3), before);
  selectall();
  divideedgesbylength(2, 1, 2, 1.0f);  // odd counts
  EXPECT_EQ(counts(1), (C4{3, 1, 3, 1}));
  EXPECT_EQ(counts(2), (C4{1, 1, 1, 1}));
  // Selection kind 1 leaves every node selected, clears the element selection and keeps
  // counted edges.
  selectall();
  rec(2)[1] = 0;
  divideedgesbylength(1, 0, 2, 0.5f);
  EXPECT_EQ(counts(1), (C4{3, 1, 3, 1}));
  EXPECT_EQ(rec(2)[1], 0);  // trunc(0.8 + 0.49) - 1
  for (int32_t n = 1; n <= macrostruct.nodecount; ++n) EXPECT_EQ(macrostruct.nodeselect[static_cast<size_t>(n)], 1);
  for (int32_t e = 1; e <= macrostruct.elemcount; ++e) EXPECT_EQ(macrostruct.elemselect[static_cast<size_t>(e)], 0);
  selectall();
  divideedgesbylength(2, 0, 2, 0.0f);  // no l-max: nothing
  EXPECT_EQ(counts(1), (C4{3, 1, 3, 1}));
}

// An l-max that would put more than 120 intermediate nodes on an edge of the chosen elements
// (one that only the shortest text of a real carries into a journal line, 1e-30 or 0.0081)
// refuses the division before anything changes: counts, records, selections.
TEST_F(LengthCountTest, AnEdgeBeyond120NodesRefusesTheWholeDivision) {
  for (const int32_t mode : {1, 2})
    for (const float lmax : {1e-30f, 0.0081f}) {
      SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(lmax));
      quadgrid(2, 1, {3.2f, 0.4f});  // the 3.2 edge needs 394 nodes at 0.0081, 120 at 0.0265
      selectall();
      std::fill(macrostruct.nodeselect.begin(), macrostruct.nodeselect.end(), 0);
      const uint64_t before = structcontent(3);
      const std::vector<int32_t> elems = macrostruct.elemselect, nodes = macrostruct.nodeselect;
      EXPECT_FALSE(divideedgesbylength(2, 0, mode, lmax));
      EXPECT_EQ(structcontent(3), before);
      EXPECT_EQ(macrostruct.elemselect, elems);
      EXPECT_EQ(macrostruct.nodeselect, nodes);
      EXPECT_EQ(counts(1), (C4{0, 0, 0, 0}));
    }
  quadgrid(2, 1, {3.2f, 0.4f});
  EXPECT_TRUE(divideedgesbylength(2, 0, 2, 0.0265f));  // trunc(120.75 + 0.49) - 1 = 120: taken
  EXPECT_EQ(counts(1)[0], 120);
}

TEST_F(LengthCountTest, RegularAlongParallelEdges) {
  // Three trapezoids in a row whose vertical edges are 2.0 and 3.0 long in turn.
  quadgrid(3, 1);
  for (int32_t i = 0; i <= 3; ++i) macrostruct.editcoord(5 + i)[1] = i % 2 ? 3.0f : 2.0f;
  divideedgesbylength(2, 0, 1, 1.0f);
  for (int32_t e = 1; e <= 3; ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(rec(e)[2], 2);  // trunc(3.49) - 1 on every vertical edge
    EXPECT_EQ(rec(e)[4], 2);
    EXPECT_EQ(rec(e)[1], 0);
  }
}

TEST_F(LengthCountTest, ContinuationFillsOnlyUncountedEdges) {
  quadgrid(3, 1);
  rec(1)[2] = rec(1)[4] = 5;  // vertical edges of the first element
  rec(3)[1] = 3;              // a counted bottom edge of the last one
  continueedgecounts();
  EXPECT_EQ(counts(1), (C4{0, 5, 0, 5}));
  EXPECT_EQ(counts(2), (C4{0, 5, 0, 5}));
  EXPECT_EQ(counts(3), (C4{3, 5, 3, 5}));  // the bottom count continues to the top
  // A counted parallel edge keeps its count and stops the chain there.
  resetmodelstate();
  quadgrid(3, 1);
  rec(1)[2] = rec(1)[4] = 5;
  rec(3)[2] = rec(3)[4] = 7;
  continueedgecounts();
  EXPECT_EQ(counts(3), (C4{0, 7, 0, 7}));
  EXPECT_EQ(rec(2)[2], 0);
}

TEST_F(LengthCountTest, GivenCountOnEdgesBetweenSelectedNodes) {
  quadgrid(3, 1);
  selectnodes({1, 6});  // not joined by an edge
  const std::vector<int32_t> before = macrostruct.subdivrecords;
  setedgecounts(4, 0, 0, 0);
  setedgecounts(4, 0, 0, 1);
  EXPECT_EQ(macrostruct.subdivrecords, before);
  selectnodes({2, 6});  // the vertical edge between elements 1 and 2
  setedgecounts(4, 0, 0, 0);
  EXPECT_EQ(counts(1), (C4{0, 4, 0, 0}));
  EXPECT_EQ(counts(2), (C4{0, 0, 0, 4}));
  // Continued: the whole chain of vertical edges; counted edges only with overwrite.
  setedgecounts(6, 0, 0, 1);
  EXPECT_EQ(counts(1), (C4{0, 4, 0, 6}));
  EXPECT_EQ(counts(3), (C4{0, 6, 0, 6}));
  setedgecounts(6, 0, 1, 1);
  EXPECT_EQ(counts(1), (C4{0, 6, 0, 6}));
  EXPECT_EQ(rec(1)[kRecPattern], 4000);
  EXPECT_EQ(pickedgenodes(0), 0);
}

}  // namespace
