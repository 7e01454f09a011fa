// The read-ahead of the buffered readers follows the size of the file they read: a short
// file is not handed a buffer of the largest size (the text, NASTRAN and DXF readers once
// allocated and cleared up to a quarter megabyte on every open, whatever they read).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cpprout/framework/readahead.h"

namespace {

std::FILE* filewith(size_t bytes) {
  std::FILE* f = std::tmpfile();
  const std::string text(bytes, 'x');
  if (f && bytes > 0) std::fwrite(text.data(), 1, bytes, f);
  if (f) std::rewind(f);
  return f;
}

}  // namespace

TEST(ReadAhead, IsSizedByTheFileWithinItsBounds) {
  const struct {
    size_t bytes, most, expected;
  } cases[] = {
      {0, 65536, 4096},          // empty: the least
      {10, 65536, 4096},         // short: the least
      {5000, 65536, 5001},       // the file and one byte more (the end is seen in one read)
      {65535, 65536, 65536},     // just fits
      {200000, 65536, 65536},    // long: the most
      {10, 1024, 1024},          // a most below the least wins
      {300000, 262144, 262144},  // the NASTRAN reader's most
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::FILE* f = filewith(c.bytes);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readaheadsize(f, c.most), c.expected);
    std::fclose(f);
  }
}
