// Large pages are a hint: an array asked to come in them keeps every value it holds, and
// takes new ones as before, whatever its size and alignment.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cpprout/framework/largepages.h"

namespace {

TEST(LargePages, TheHintKeepsWhatTheMemoryHolds) {
  // 9 MiB written before the hint (pages already there) and a range at an odd offset.
  std::vector<uint32_t> filled(size_t{9} << 18);
  for (size_t i = 0; i < filled.size(); ++i) filled[i] = static_cast<uint32_t>(i * 2654435761u);
  preferlargepages(filled.data(), filled.size() * sizeof(uint32_t));
  preferlargepages(reinterpret_cast<const char*>(filled.data()) + 3, filled.size() * sizeof(uint32_t) - 7);
  for (size_t i = 0; i < filled.size(); ++i) ASSERT_EQ(filled[i], static_cast<uint32_t>(i * 2654435761u)) << i;
  // Ranges too small to hold a large page, and none at all.
  preferlargepages(filled.data(), 4096);
  preferlargepages(nullptr, size_t{64} << 20);
  EXPECT_EQ(filled[1], 2654435761u);

  // Room asked for before it is touched: the values written into it read back.
  std::vector<int64_t> grown;
  reservelarge(grown, size_t{3} << 20);
  ASSERT_GE(grown.capacity(), size_t{3} << 20);
  for (int64_t i = 0; i < (int64_t{3} << 20); ++i) grown.push_back(-i);
  EXPECT_EQ(grown[12345], -12345);
  EXPECT_EQ(grown.back(), -((int64_t{3} << 20) - 1));
}

}  // namespace
