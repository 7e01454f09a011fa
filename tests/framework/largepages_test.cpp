// The large-page hint: it reaches exactly the whole 2 MiB pages inside the block, changes no
// byte of it, and an array asked to come in large pages takes its values as before. Pages
// made ahead of their first write: the block's bytes stay, its writes then find their pages.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/framework/largepages.h"

namespace {

constexpr uintptr_t kLarge = uintptr_t{2} << 20;

// Whether the mapping that holds address a is marked for large pages ("hg" in its flags).
bool advised(uintptr_t a) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    uintptr_t lo = 0, hi = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> lo >> dash >> hi && dash == '-') {
      inside = a >= lo && a < hi;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return line.find(" hg") != std::string::npos;
  }
  return false;
}

TEST(LargePages, HintCoversTheWholeLargePagesInsideTheBlockAndKeepsItsBytes) {
  const size_t mapped = 16 * kLarge;
  void* m = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(m, MAP_FAILED);
  const uintptr_t base = (reinterpret_cast<uintptr_t>(m) + kLarge - 1) & ~(kLarge - 1);
  // A kernel without large pages refuses the advice: there is nothing to see then.
  if (madvise(reinterpret_cast<void*>(base + 14 * kLarge), kLarge, MADV_HUGEPAGE) != 0) {
    munmap(m, mapped);
    GTEST_SKIP() << "no large pages";
  }
  // A block starting 100 bytes past a large page and ending 100 bytes short of one: only
  // the pages wholly inside it are asked for.
  auto* block = reinterpret_cast<unsigned char*>(base + 100);
  const size_t bytes = 10 * kLarge - 200;
  for (size_t i = 0; i < bytes; i += 4096) block[i] = static_cast<unsigned char>(i / 4096 + 1);
  preferlargepages(block, bytes);
  EXPECT_FALSE(advised(base)) << "the part before the first whole page";
  EXPECT_TRUE(advised(base + kLarge));
  EXPECT_TRUE(advised(base + 9 * kLarge - 1));
  EXPECT_FALSE(advised(base + 9 * kLarge)) << "the part after the last whole page";
  bool same = true;
  for (size_t i = 0; i < bytes; i += 4096) same = same && block[i] == static_cast<unsigned char>(i / 4096 + 1);
  EXPECT_TRUE(same);
  // A small block and no block are left alone.
  preferlargepages(reinterpret_cast<void*>(base + 12 * kLarge), 2 * kLarge);
  EXPECT_FALSE(advised(base + 12 * kLarge));
  preferlargepages(nullptr, 64 * kLarge);
  munmap(m, mapped);
}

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

long minorfaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

TEST(LargePages, PagesMadeAheadKeepTheirBytesAndTakeTheWritesWithoutFaults) {
  const size_t mapped = 16 * kLarge;
  void* m = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(m, MAP_FAILED);
  const uintptr_t base = (reinterpret_cast<uintptr_t>(m) + kLarge - 1) & ~(kLarge - 1);
  // A block 100 bytes into a page to 100 bytes short of one; some of its pages hold bytes
  // already, most are fresh.
  auto* block = reinterpret_cast<unsigned char*>(base + 100);
  const size_t bytes = 10 * kLarge - 200;
  for (size_t i = 0; i < bytes; i += 3 * 4096 + 7) block[i] = static_cast<unsigned char>(i % 251 + 1);
  block[bytes - 1] = 0xab;
  makepages(block, bytes);
  bool same = block[bytes - 1] == 0xab;
  for (size_t i = 0; i < bytes; i += 3 * 4096 + 7) same = same && block[i] == static_cast<unsigned char>(i % 251 + 1);
  EXPECT_TRUE(same);
  // Every page of the block is there: writing all of them costs (next to) no fault. The
  // same writes to fresh pages cost one fault a page (or one a large page).
  const long before = minorfaults();
  for (size_t i = 0; i < bytes; i += 4096) block[i] ^= 0x5a;
  const long faults = minorfaults() - before;
  EXPECT_LT(faults, 10) << "of " << bytes / 4096 << " pages";
  auto* fresh = reinterpret_cast<unsigned char*>(base + 11 * kLarge);
  const long freshbefore = minorfaults();
  for (size_t i = 0; i < 4 * kLarge; i += 4096) fresh[i] = 1;
  EXPECT_GE(minorfaults() - freshbefore, 4) << "fresh pages fault as written";
  // A range below one large page, and none at all, are left alone.
  makepages(fresh + 4 * kLarge, kLarge - 4096);
  makepages(nullptr, 64 * kLarge);
  munmap(m, mapped);
}

TEST(LargePages, ArraysAssignedLargeHoldWhatAssignGives) {
  struct Step {
    size_t count;
    int32_t value;
  };
  // From nothing, larger (new room), smaller (room kept), larger within the room, larger again.
  const Step steps[] = {{size_t{3} << 20, 7}, {size_t{5} << 20, -1}, {1000, 3}, {size_t{4} << 20, 0}, {size_t{9} << 20, 2}};
  std::vector<int32_t> large, plain;
  for (const Step& step : steps) {
    assignlarge(large, step.count, step.value);
    plain.assign(step.count, step.value);
    ASSERT_EQ(large, plain) << step.count;
  }
  std::vector<float> filled;
  reservetofill(filled, size_t{3} << 20);
  ASSERT_GE(filled.capacity(), size_t{3} << 20);
  EXPECT_TRUE(filled.empty());
}

}  // namespace
