// Replays the fuzz corpus of the VDAFS readers: every seed and once-failing input is read,
// and whatever is accepted must describe itself and evaluate and write without fault.
#include <filesystem>

#include "../fuzz/fuzzcheck.h"
#include "cpprout/vdafs/vdareader.h"
#include "cpprout/vdafs/vdfile.h"
#include "vdafixture.h"
#include "support/testpaths.h"

namespace {

using CorpusTest = VdaTest;

std::vector<std::filesystem::path> corpus(const char* reader) {
  return listfiles(std::filesystem::path(VORNIKA_SOURCE_DIR) / "fuzz/corpus" / reader);
}

TEST_F(CorpusTest, TextReader) {
  const auto files = corpus("vdatext");
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    resetvdafsstate();
    const std::vector<char> bytes = readbytes(f.string());
    const std::string text(bytes.begin(), bytes.end());
    const FileCount added = readvdatext(text);
    EXPECT_TRUE(vdafuzzexercise());
    const std::string first = vdadump();
    // Read again, a refused text is refused again and an accepted one adds nothing.
    const FileCount again = readvdatext(text);
    EXPECT_EQ(again.result, added.result);
    EXPECT_EQ(again.count, 0);
    EXPECT_EQ(vdadump(), first);
  }
}

TEST_F(CorpusTest, BinaryReader) {
  const auto files = corpus("vdfile");
  ASSERT_FALSE(files.empty());
  int32_t loaded = 0;
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    resetvdafsstate();
    if (loadvda(f.string()) != FileResult::ok) {
      EXPECT_EQ(vdastore.count, 0);
      continue;
    }
    ++loaded;
    updatevdaboxes();
    EXPECT_TRUE(vdafuzzexercise());
    if (f.filename() == "four-kinds.vd") {
      EXPECT_EQ(vdastore.count, 4);
    }
  }
  EXPECT_GE(loaded, 2);
}

}  // namespace
