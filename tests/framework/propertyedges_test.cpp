// The edges of the properties' generators (support/property.h): a generator that no longer
// reaches an edge its property states is named with that edge before any case runs, though
// every case it still makes passes; a property that states no edges fails.
#include <gtest/gtest-spi.h>

#include <string>
#include <vector>

#include "support/property.h"

namespace {

// Integers from 0 to 100, and the same narrowed, with the edges of the first.
property::Generator<int> percents(int low, int high) {
  return property::edged(property::between(low, high), {{"none", [](const int& v) { return v == 0; }},
                                                          {"half", [](const int& v) { return v == 50; }},
                                                          {"all", [](const int& v) { return v == 100; }}});
}

}  // namespace

TEST(PropertyEdges, ANarrowedGeneratorIsNamedByTheEdgesItLost) {
  EXPECT_EQ(property::unreached(percents(0, 100), property::kEdgeDraws, 1), std::vector<std::string>{});
  EXPECT_EQ(property::unreached(percents(10, 90), property::kEdgeDraws, 1), (std::vector<std::string>{"none", "all"}));
  EXPECT_EQ(property::unreached(percents(0, 99), property::kEdgeDraws, 2), std::vector<std::string>{"all"});
}

// The property itself fails on the narrowed generator, naming the edge, and passes on the
// whole one.
TEST(PropertyEdges, APropertyWhoseGeneratorLostAnEdgeFails) {
  EXPECT_NONFATAL_FAILURE(property::check(percents(0, 99), [](const int& v) { RC_ASSERT(v <= 100); }, 20),
                          "never reached the edges\n  all");
  property::check(percents(0, 100), [](const int& v) { RC_ASSERT(v <= 100); }, 20);
}

// rc::gen::inRange reaches the top of its range only at the largest size: a sample over
// every size (as a run draws) meets the top of 0..100 about once in 10,000 draws, the same
// range drawn evenly about once in a hundred.
TEST(PropertyEdges, TheTopOfARangeIsReachedEvenlyDrawn) {
  const auto top = std::vector<property::Edge<int>>{{"all", [](const int& v) { return v == 100; }}};
  EXPECT_EQ(property::unreached(property::edged(rc::gen::inRange(0, 101), top), property::kEdgeDraws, 3),
            std::vector<std::string>{"all"});
  EXPECT_EQ(property::unreached(property::edged(property::between(0, 100), top), property::kEdgeDraws, 3),
            std::vector<std::string>{});
}

TEST(PropertyEdges, APropertyWithoutEdgesFails) {
  EXPECT_NONFATAL_FAILURE(property::check(property::edged(rc::gen::inRange(0, 5), {}), [](const int&) {}, 5),
                          "states no edges");
}
