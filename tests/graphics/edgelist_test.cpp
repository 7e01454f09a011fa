// Shared sides of the wireframe plots: the node pairs of linear elements and their
// reduction to one line per side that keeps every starting node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "cpprout/graphics/edgelist.h"

namespace {

using Side = std::pair<int32_t, int32_t>;

Side undirected(int32_t a, int32_t b) { return {std::min(a, b), std::max(a, b)}; }

TEST(EdgeListTest, LinearElementsGiveThePolylinesOfTheEdgePlot) {
  struct Case {
    int32_t type;
    size_t pairs;
  } cases[] = {{20, 1}, {30, 3}, {40, 4}, {60, 9}, {70, 6}, {80, 12}};
  for (const Case& c : cases) {
    int32_t row[12] = {1, c.type, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18};
    std::vector<int32_t> pairs;
    ASSERT_TRUE(linearelementsides(row, pairs)) << c.type;
    EXPECT_EQ(pairs.size(), 2 * c.pairs) << c.type;
    std::set<Side> sides;
    for (size_t k = 0; k < pairs.size(); k += 2) sides.insert(undirected(pairs[k], pairs[k + 1]));
    EXPECT_EQ(sides.size(), c.pairs) << c.type << ": every side once";
  }
  // The hexahedron as the plot draws it: bottom, up, top, then the three other posts.
  int32_t hexa[12] = {1, 80, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int32_t> pairs;
  linearelementsides(hexa, pairs);
  const std::vector<int32_t> expected = {1, 2, 2, 3, 3, 4, 4, 1, 1, 5, 5, 6,
                                         6, 7, 7, 8, 8, 5, 2, 6, 3, 7, 4, 8};
  EXPECT_EQ(pairs, expected);
  for (int32_t type : {1, 22, 42, 45, 81, 105, 400}) {
    int32_t row[12] = {1, type, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int32_t> none;
    EXPECT_FALSE(linearelementsides(row, none)) << type;
    EXPECT_TRUE(none.empty());
  }
}

// Every side once (a second time only from a node that would otherwise start no line),
// each line a direction that was given, and the starting nodes unchanged.
void checkreduction(const std::vector<int32_t>& pairs, int32_t nodes) {
  const std::vector<int32_t> lines = uniquesides(pairs, nodes);
  std::set<Side> given;
  std::set<Side> givendirected;
  std::set<int32_t> givenstarts, linestarts;
  for (size_t k = 0; k < pairs.size(); k += 2) {
    given.insert(undirected(pairs[k], pairs[k + 1]));
    givendirected.insert({pairs[k], pairs[k + 1]});
    givenstarts.insert(pairs[k]);
  }
  std::map<Side, int> drawn;
  for (size_t k = 0; k < lines.size(); k += 2) {
    ++drawn[undirected(lines[k], lines[k + 1])];
    EXPECT_TRUE(givendirected.count({lines[k], lines[k + 1]})) << lines[k] << "-" << lines[k + 1];
    linestarts.insert(lines[k]);
  }
  EXPECT_EQ(drawn.size(), given.size());
  int repeated = 0;
  for (const auto& [side, times] : drawn) {
    EXPECT_TRUE(given.count(side));
    EXPECT_LE(times, 2);
    repeated += times - 1;
  }
  EXPECT_LE(repeated, nodes + 1);
  EXPECT_EQ(linestarts, givenstarts);
}

TEST(EdgeListTest, SharedSidesAreDrawnOnceAndKeepTheirStartingNodes) {
  // Two squares sharing the side 2-3, walked in opposite directions; node 3 starts only
  // that side, so it is drawn from both ends.
  checkreduction({1, 2, 2, 3, 3, 4, 4, 1, 3, 2, 2, 5, 5, 6, 6, 3}, 6);
  checkreduction({3, 2, 2, 3}, 3);
  checkreduction({4, 4, 1, 2, 2, 1, 1, 2}, 4);  // a degenerate pair and repeats
  checkreduction({}, 0);
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    const int32_t nodes = 1 + static_cast<int32_t>(random() % 40);
    std::vector<int32_t> pairs;
    const int count = static_cast<int>(random() % 200);
    for (int k = 0; k < 2 * count; ++k) pairs.push_back(static_cast<int32_t>(random() % (nodes + 1)));
    checkreduction(pairs, nodes);
  }
}

}  // namespace
