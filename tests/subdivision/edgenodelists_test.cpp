// Edge-node lists of macro rows with intermediate edge nodes: reading, checking, thinning
// and turning uniform rows back into plain, quadratic or cubic types.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/model/edgenodelists.h"

namespace {

constexpr int32_t kWidth = 44;

// Block with one row (slot 0 unused) of a type-45 quadrilateral 1-2-3-4 with the runs.
std::vector<int32_t> quad45(std::initializer_list<int32_t> runs) {
  // The zero fill leaves unused words at 0, so a test may pass fewer runs than the row has room
  // for. Words 8 to 43 take at most 36 values.
  std::vector<int32_t> block(2 * kWidth, 0);
  int32_t* row = block.data() + kWidth;
  row[0] = 1;
  row[1] = 45;
  for (int32_t k = 0; k < 4; ++k) row[4 + k] = k + 1;
  int32_t w = 8;
  for (int32_t v : runs) row[w++] = v;
  return block;
}

TEST(EdgeNodeLists, ListsPerEdge) {
  // Each edge takes one run from word 8 on: a lone 0 means no intermediate nodes, a negated number
  // ends a run. So edge 1 has none, edge 2 has 5, edge 3 has 6 and 7, edge 4 has none.
  std::vector<int32_t> b = quad45({0, -5, 6, -7, 0});
  std::vector<EdgeNodeList> l;
  ASSERT_EQ(buildedgenodelists(b.data() + kWidth, kWidth, l), 4);
  // A list holds its node count first, then the nodes from corner to corner; edge 4 closes the
  // ring from 4 to 1.
  EXPECT_EQ((std::vector<int32_t>(l[0].begin(), l[0].begin() + 3)), (std::vector<int32_t>{2, 1, 2}));
  EXPECT_EQ((std::vector<int32_t>(l[1].begin(), l[1].begin() + 4)), (std::vector<int32_t>{3, 2, 5, 3}));
  EXPECT_EQ((std::vector<int32_t>(l[2].begin(), l[2].begin() + 5)), (std::vector<int32_t>{4, 3, 6, 7, 4}));
  EXPECT_EQ((std::vector<int32_t>(l[3].begin(), l[3].begin() + 3)), (std::vector<int32_t>{2, 4, 1}));
  EXPECT_EQ(checkedgenodes(b.data() + kWidth, kWidth), 0);
  const int32_t plain[8] = {1, 42, 0, 0, 1, 2, 3, 4};
  EXPECT_EQ(buildedgenodelists(plain, 8, l), 0);
  EXPECT_EQ(checkedgenodes(plain, 8), 0);
  // A run without its negated end leaves its list empty.
  std::vector<int32_t> open = quad45({0, 5, 6});
  // Width 11 cuts the row right after the 6 in word 10, so edge 2's run meets the row end before
  // any negative entry.
  buildedgenodelists(open.data() + kWidth, 11, l);
  EXPECT_EQ(l[1][0], 0);
}

TEST(EdgeNodeLists, NineNodesOnAnEdgeAreRefused) {
  resetmessages();
  std::vector<int32_t> b = quad45({10, 11, 12, 13, 14, 15, 16, 17, -18, 0, 0, 0});
  EXPECT_EQ(checkedgenodes(b.data() + kWidth, kWidth), 1);
  EXPECT_NE(messagewindowtext().find("intermediate edge nodes out of the limits"), std::string::npos);
  // Eight nodes are the most an edge may carry.
  std::vector<int32_t> eight = quad45({10, 11, 12, 13, 14, 15, 16, -17, 0, 0, 0});
  EXPECT_EQ(checkedgenodes(eight.data() + kWidth, kWidth), 0);
}

TEST(EdgeNodeLists, UniformRowsBecomePlainQuadraticOrCubic) {
  struct Case {
    std::initializer_list<int32_t> runs;
    int32_t type;
  };
  // One node on every edge gives 42, two give 43, none gives 40; counts of 2, 2, 2 and 1 are not
  // uniform and keep 45.
  const Case cases[] = {{{-5, -6, -7, -8}, 42}, {{5, -6, 7, -8, 9, -10, 11, -12}, 43},
                        {{5, -6, 7, -8, 9, -10, -11}, 45}, {{0, 0, 0, 0}, 40}};
  for (const Case& c : cases) {
    std::vector<int32_t> b = quad45(c.runs);
    // This takes the block with its unused slot 0 and a row count, whereas checkedgenodes takes
    // the row itself.
    simplifyedgetypes(b.data(), kWidth, 1);
    const int32_t* row = b.data() + kWidth;
    EXPECT_EQ(row[1], c.type);
    if (c.type != 45) {
      // No negated run end may survive in a row of a plain type.
      for (int32_t w = 4; w < kWidth; ++w) EXPECT_GE(row[w], 0) << w;
    }
  }
}

TEST(EdgeNodeLists, LongRunsAreThinned) {
  std::vector<int32_t> b = quad45({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, -21,  // 12
                                   30, 31, 32, 33, -34, 0, 0});
  thinedgenodes(b.data(), kWidth, 1);
  const int32_t* row = b.data() + kWidth;
  // Three nodes stay of each run, and the last one kept takes over the negation: 19 replaces 21 as
  // the end. The zeros of edges 3 and 4 move up behind them.
  const std::vector<int32_t> expect = {12, 16, -19, 30, 32, -33, 0, 0, 0};
  EXPECT_EQ(std::vector<int32_t>(row + 8, row + 17), expect);
  for (int32_t w = 17; w < kWidth; ++w) EXPECT_EQ(row[w], 0);
  // Runs ending at word 24 stay.
  std::vector<int32_t> short_ = quad45({10, 11, 12, 13, -14, 0, 0, 0});
  // Five nodes on an edge were thinned above but stay here, so the run's own length does not
  // decide it.
  const std::vector<int32_t> before = short_;
  thinedgenodes(short_.data(), kWidth, 1);
  EXPECT_EQ(short_, before);
}

}  // namespace
