#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "application.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "support/files.h"

namespace {

class ProgramIni : public ::testing::Test {
 protected:
  void SetUp() override {
    resetframeworkstate();
    // One file per test: ctest runs the tests of this program in parallel processes.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    path = (std::filesystem::temp_directory_path() / ("vornika_ini_" + name + ".ini")).string();
  }
  void TearDown() override {
    resetframeworkstate();
    std::filesystem::remove(path);
  }
  std::string path;
};

}  // namespace

TEST_F(ProgramIni, WrittenAndReadBack) {
  for (int i = 0; i < 10; ++i) winslots[i] = WindowSlot{i, 2 * i, 100 + i, 50 + i};
  winslots[0] = WindowSlot{0, 0, 1920, 1050};
  std::snprintf(inifontslots[0].face, sizeof inifontslots[0].face, "%s", "Liberation Sans");
  inifontslots[0].height = 14;
  inifontslots[0].colour = 255;
  ASSERT_TRUE(app::writeprogramini(path));
  const std::string written = readfile(path);
  EXPECT_EQ(written.substr(0, written.find('\n', 0) + 1), " 0  0  1920  1050\n");
  EXPECT_NE(written.find("#font Liberation_Sans 14 255\n"), std::string::npos);

  resetframeworkstate();
  ASSERT_TRUE(app::readprogramini(path, 1920, 1050));
  EXPECT_EQ(winslots[3].x, 3);
  EXPECT_EQ(winslots[3].height, 53);
  EXPECT_STREQ(inifontslots[0].face, "Liberation Sans");
  EXPECT_EQ(inifontslots[0].height, 14);
  EXPECT_EQ(inifontslots[0].colour, 255);
  // Written again unchanged.
  ASSERT_TRUE(app::writeprogramini(path));
  EXPECT_EQ(readfile(path), written);
}

TEST_F(ProgramIni, ASmallerScreenPullsWindowsBack) {
  std::ofstream(path) << " 0  0  1920  1200\n 1700  1000  200  100\n 100  100  200  100\n"
                      << std::string(7 * 4, ' ') << "\n";
  // Only the first three slots are in the short file; the rest stay as they were.
  winslots[5] = WindowSlot{7, 7, 7, 7};
  ASSERT_TRUE(app::readprogramini(path, 1280, 994));
  EXPECT_EQ(winslots[1].x, 1080);  // right edge meets the screen edge
  EXPECT_EQ(winslots[1].y, 894);
  EXPECT_EQ(winslots[2].x, 100);   // already inside
  EXPECT_EQ(winslots[2].y, 100);
  EXPECT_EQ(winslots[5].x, 7);
}

TEST_F(ProgramIni, MissingFileAndOverLongFontNames) {
  EXPECT_FALSE(app::readprogramini(path + ".none", 1000, 800));
  EXPECT_EQ(winslots[1].x, 0);
  std::ofstream out(path);
  for (int i = 0; i < 10; ++i) out << " 1  2  3  4\n";
  out << "#font " << std::string(400, 'F') << " 12 7\n";
  out << "not a font line\n";
  out << "#font Mono 9 3\n";
  out.close();
  ASSERT_TRUE(app::readprogramini(path, 1000, 800));
  EXPECT_LT(std::strlen(inifontslots[0].face), sizeof inifontslots[0].face);
  EXPECT_EQ(inifontslots[1].face[0], '\0');
  EXPECT_STREQ(inifontslots[2].face, "Mono");
  EXPECT_EQ(inifontslots[2].height, 9);
}
