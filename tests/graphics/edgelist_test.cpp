// Shared sides of the wireframe plots: the node pairs of linear elements and their
// reduction to one line per side, in the direction of its first walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "cpprout/graphics/edgelist.h"
#include "model/modelfixture.h"
#include "support/facemesh.h"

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
  // A negative node number (a marked corner) is drawn as its node.
  int32_t marked[12] = {1, 40, 0, 0, -7, 8, -9, 10};
  pairs.clear();
  linearelementsides(marked, pairs);
  EXPECT_EQ(pairs, (std::vector<int32_t>{7, 8, 8, 9, 9, 10, 10, 7}));
  for (int32_t type : {1, 22, 42, 45, 81, 105, 400}) {
    int32_t row[12] = {1, type, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int32_t> none;
    EXPECT_FALSE(linearelementsides(row, none)) << type;
    EXPECT_TRUE(none.empty());
  }
}

// Every side once, in the order and direction of its first place.
void checkreduction(const std::vector<int32_t>& pairs, int32_t nodes) {
  const std::vector<int32_t> lines = uniquesides(pairs, nodes);
  std::vector<int32_t> expected;
  std::set<Side> seen;
  for (size_t k = 0; k < pairs.size(); k += 2)
    if (seen.insert(undirected(pairs[k], pairs[k + 1])).second) {
      expected.push_back(pairs[k]);
      expected.push_back(pairs[k + 1]);
    }
  EXPECT_EQ(lines, expected);
}

TEST(EdgeListTest, SharedSidesAreDrawnOnce) {
  // Two squares sharing the side 2-3, walked in opposite directions: drawn once, as the
  // first square walks it.
  EXPECT_EQ(uniquesides({1, 2, 2, 3, 3, 4, 4, 1, 3, 2, 2, 5, 5, 6, 6, 3}, 6),
            (std::vector<int32_t>{1, 2, 2, 3, 3, 4, 4, 1, 2, 5, 5, 6, 6, 3}));
  // Two cubes' bottoms walked the same way on a shared side: it is drawn once.
  EXPECT_EQ(uniquesides({1, 2, 2, 3, 1, 2, 5, 1}, 5), (std::vector<int32_t>{1, 2, 2, 3, 5, 1}));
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

// The sides straight from the structure: the same lines as the reduction of the pairs their
// rows give, for a block of hexahedra with a wedge, a tetrahedron, a quadrilateral, a
// triangle and a beam on it and the elements in any order.
using EdgeListStructTest = ModelTest;
TEST_F(EdgeListStructTest, SidesFromTheRowsEqualTheReductionOfTheirPairs) {
  using namespace facetest;
  StructureContainer& s = makestruct(2, 12, 12, 40);
  hexablock(s, 2, 2, 1);
  const int32_t top = node(s, 0.5f, 0.5f, 2.0f);
  const int32_t wedge = elem(s, 60, {5, 6, top, 8, 9, top});
  const int32_t tetra = elem(s, 70, {9, 8, 6, top});
  const int32_t quad = elem(s, 40, {1, 2, 5, 4});
  const int32_t tria = elem(s, 30, {6, 9, top});
  const int32_t beam = elem(s, 20, {top, 1});
  for (const std::vector<int32_t>& elements :
       {std::vector<int32_t>{1, 2, 3, 4, wedge, tetra, quad, tria, beam},
        std::vector<int32_t>{tetra, beam, 3, quad, wedge, 1, tria}, std::vector<int32_t>{2},
        std::vector<int32_t>{}}) {
    std::vector<int32_t> pairs;
    for (int32_t e : elements) ASSERT_TRUE(linearelementsides(s.row(e), pairs));
    EXPECT_EQ(uniquelinearsides(s, elements), uniquesides(pairs, s.nodecount)) << elements.size();
  }
  // Four hexahedra side by side walk 48 sides, 33 of them different.
  const std::vector<int32_t> lines = uniquelinearsides(s, {1, 2, 3, 4});
  std::set<Side> sides;
  for (size_t k = 0; k < lines.size(); k += 2) sides.insert(undirected(lines[k], lines[k + 1]));
  EXPECT_EQ(sides.size(), 33u);
  EXPECT_EQ(lines.size(), 2 * sides.size());  // each once
}

}  // namespace
