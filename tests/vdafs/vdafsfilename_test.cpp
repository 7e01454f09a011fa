// The file names the VDAFS File page derives: the ".vd" file of a chosen VDAFS file, a
// chosen ".vd" file, and the written ".vda" file.
#include <gtest/gtest.h>

#include <string>

#include "cpprout/vdafs/cmdvdafs.h"

namespace {

TEST(VdafsFileName, ShortExtensionsAreReplaced) {
  struct Case {
    const char* path;
    size_t limit;
    const char* ext;
    const char* want;
  };
  const Case cases[] = {
      {"data\\part.vda", 5, ".vd", "data\\part.vd"},
      {"part.vdafs", 5, ".vd", "part.vdafs.vd"},     // six characters stay
      {"old.vda", 4, ".vd", "old.vda.vd"},           // a chosen .vd file: below four only
      {"old.vd", 4, ".vd", "old.vd"},
      {"/a.b/part", 5, ".vd", "/a.b/part.vd"},       // a dot in a folder name is no extension
      {"part", 5, ".vda", "part.vda"},
      {"out.x", 5, ".vda", "out.vda"},
  };
  for (const Case& c : cases) EXPECT_EQ(vdafsfilename(c.path, c.limit, c.ext), c.want) << c.path;
}

}  // namespace
