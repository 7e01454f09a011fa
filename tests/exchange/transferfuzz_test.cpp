// Replays the fuzz corpus of the transfer-record builder: seeds and once-damaged structure
// and load files, each of which must leave a record that keeps its rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../fuzz/transferreader.h"

namespace {

TEST(TransferCorpus, EveryInputKeepsTheRecordRules) {
  std::vector<std::filesystem::path> files;
  for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(VORNIKA_SOURCE_DIR) / "fuzz/corpus/transfer"))
    if (f.is_regular_file()) files.push_back(f.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 5u);
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    std::ifstream in(f, std::ios::binary);
    const std::vector<uint8_t> b(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(transferfuzz::transferinput(b.data(), b.size()));
  }
  // The seeds are read: a structure of nine nodes and the load sections of the plate.
  std::ifstream in(std::filesystem::path(VORNIKA_SOURCE_DIR) / "examples/nastranplate.lqd", std::ios::binary);
  std::vector<uint8_t> b(1, 1);
  b.insert(b.end(), std::istreambuf_iterator<char>(in), {});
  EXPECT_TRUE(transferfuzz::transferinput(b.data(), b.size()));
}

}  // namespace
