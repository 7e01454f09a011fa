// The classes of the message texts: the string table's "#class" lines, and the build check
// (cmake/checkmessageclasses.py) that stops on a helper naming a class its text does not
// have.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/stringtable.h"
#include "support/files.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

void writefile(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

int countof(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// The table's "#class" lines class the text right after them, and only that one.
TEST(MessageClassTable, ClassLinesClassTheNextTextOnly) {
  loadstringtable("1\tplain one\n#class failure\n2\t*** failed: %d\n#class hint\n3\tremark\n4\tplain two\n"
                  "#class failure\n# a comment\n5\tnot classed\n");
  EXPECT_EQ(stringtableclass(1), MessageClass::plain);
  EXPECT_EQ(stringtableclass(2), MessageClass::failure);
  EXPECT_EQ(stringtableclass(3), MessageClass::hint);
  EXPECT_EQ(stringtableclass(4), MessageClass::plain);
  EXPECT_EQ(stringtableclass(5), MessageClass::plain);  // a comment between: the class is lost
  EXPECT_EQ(stringtableclass(9), MessageClass::plain);
  resetmessages();
  // The table of the program again.
  std::string contents = readfile(std::string(VORNIKA_SOURCE_DIR) + "/resources/strings/strings.txt");
  EXPECT_GT(loadstringtable(contents), 600);
}

// The build check of the classes passes on the sources and finds a helper that names a
// class its text does not have.
TEST(MessageClassTable, BuildCheckFindsAHelperOfAnotherClass) {
  const std::string tree = std::string(::testing::TempDir()) + "/classes";
  fs::remove_all(tree);
  fs::create_directories(tree + "/resources/strings");
  fs::create_directories(tree + "/lib");
  writefile(tree + "/resources/strings/strings.txt", "#class failure\n64001\t*** refused\n64002\tremark\n#class\n");
  writefile(tree + "/lib/a.cpp", "void f() { refuse(64001); hint(64002); reportfailure(64002, x); }\n");
  const std::string cmd = std::string(VORNIKA_PYTHON) + " '" + VORNIKA_SOURCE_DIR +
                          "/cmake/checkmessageclasses.py' --source '" + tree + "' > '" + tree + "/out.txt'";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  const std::string out = readfile(tree + "/out.txt");
  EXPECT_EQ(countof(out, "hint(64002): the text is classed plain, not hint"), 1) << out;
  EXPECT_EQ(countof(out, "reportfailure(64002): the text is classed plain, not failure"), 1) << out;
  EXPECT_EQ(countof(out, "refuse(64001)"), 0) << out;
  EXPECT_EQ(countof(out, "names no class"), 1) << out;
  const std::string real = std::string(VORNIKA_PYTHON) + " '" + VORNIKA_SOURCE_DIR +
                           "/cmake/checkmessageclasses.py' --source '" + VORNIKA_SOURCE_DIR + "' >/dev/null";
  EXPECT_EQ(std::system(real.c_str()), 0);
}

}  // namespace
