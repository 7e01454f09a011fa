#include "cpprout/framework/parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <stdexcept>

namespace {

// Chunks of unequal work (some slow), so that later chunks are often made before earlier
// ones: each is still used once, in order, with its own content.
TEST(Parallel, OrderedChunksAreUsedInOrderWithTheirOwnContent) {
  for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{300}}) {
    SCOPED_TRACE(count);
    std::vector<size_t> seen;
    orderedchunks<std::vector<size_t>>(
        count,
        [](size_t i, std::vector<size_t>& out) {
          out.assign(i % 5 + 1, i);
          volatile size_t spin = 0;
          for (size_t k = 0; k < (i % 7 == 0 ? 200000u : 10u); ++k) spin = spin + k;
        },
        [&](size_t i, const std::vector<size_t>& out) {
          ASSERT_EQ(out.size(), i % 5 + 1);
          for (size_t v : out) ASSERT_EQ(v, i);
          seen.push_back(i);
        });
    std::vector<size_t> expected(count);
    std::iota(expected.begin(), expected.end(), size_t{0});
    EXPECT_EQ(seen, expected);
  }
}

TEST(Parallel, AFailingChunkStopsTheUseAndReachesTheCaller) {
  std::atomic<size_t> lastused{0};
  EXPECT_THROW(orderedchunks<int>(
                   1000,
                   [](size_t i, int& out) {
                     if (i == 40) throw std::runtime_error("chunk 40");
                     out = static_cast<int>(i);
                   },
                   [&](size_t i, const int&) { lastused = i; }),
               std::runtime_error);
  EXPECT_LT(lastused.load(), 40u);
  EXPECT_THROW(orderedchunks<int>(
                   50, [](size_t, int&) {}, [](size_t i, const int&) {
                     if (i == 3) throw std::logic_error("use 3");
                   }),
               std::logic_error);
}

// A run started from inside a run finds the workers busy and works on its own thread: it
// still gives every chunk in order and never waits for the workers it is running on.
TEST(Parallel, RunsInsideRunsFinishInOrder) {
  std::vector<std::vector<size_t>> seen(64);
  parallelranges(seen.size(), 1, [&](size_t from, size_t to) {
    for (size_t r = from; r < to; ++r)
      orderedchunks<size_t>(
          50, [](size_t i, size_t& out) { out = i * i; },
          [&](size_t i, const size_t& out) {
            if (out == i * i) seen[r].push_back(i);
          });
  });
  for (const std::vector<size_t>& s : seen) {
    ASSERT_EQ(s.size(), 50u);
    for (size_t i = 0; i < s.size(); ++i) ASSERT_EQ(s[i], i);
  }
}

TEST(Parallel, RangesCoverEveryItemOnce) {
  for (size_t count : {size_t{0}, size_t{1}, size_t{999}, size_t{100000}}) {
    SCOPED_TRACE(count);
    std::vector<std::atomic<int>> hits(count);
    parallelranges(count, 97, [&](size_t from, size_t to) {
      ASSERT_LE(to - from, 97u);
      for (size_t i = from; i < to; ++i) ++hits[i];
    });
    for (size_t i = 0; i < count; ++i) ASSERT_EQ(hits[i].load(), 1) << i;
  }
  // A grain beyond any count is one range, whatever its size.
  for (size_t grain : {size_t{1000}, SIZE_MAX / 2, SIZE_MAX}) {
    std::vector<std::pair<size_t, size_t>> ranges;
    parallelranges(1000, grain, [&](size_t from, size_t to) { ranges.emplace_back(from, to); });
    EXPECT_EQ(ranges, (std::vector<std::pair<size_t, size_t>>{{0, 1000}})) << grain;
  }
  EXPECT_THROW(parallelranges(1000, 10, [](size_t from, size_t) {
                 if (from == 500) throw std::runtime_error("range 500");
               }),
               std::runtime_error);
}

TEST(Parallel, AssignFillsEveryPlaceOfAFreshOrUsedArray) {
  // Several 2 MiB ranges and a part of one; then the same array shorter and longer again.
  UninitVector<int32_t> v;
  for (size_t count : {size_t{3} << 20, size_t{1000}, size_t{5} << 19}) {
    parallelassign(v, count, int32_t{7});
    ASSERT_EQ(v.size(), count);
    EXPECT_EQ(std::count(v.begin(), v.end(), 7), static_cast<std::ptrdiff_t>(count)) << count;
    std::fill(v.begin(), v.end(), -1);
  }
}

}  // namespace
