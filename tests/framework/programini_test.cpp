// The program ini file as text: hostile numbers, slots that do not fit the screen, font
// lines out of range, and the safe save.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "cpprout/framework/programini.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kW = 1280, kH = 994;

// Ten slot lines: slot 0 the screen that wrote the file, slot k the given rectangle, every
// other slot a usable one.
std::string slotlines(int k, const std::string& rect, const std::string& screen = " 0 0 1280 994") {
  std::string text = screen + "\n";
  for (int i = 1; i < 10; ++i) text += i == k ? rect + "\n" : " 10  20  300  200\n";
  return text;
}

ProgramIni marked() {
  ProgramIni ini;
  for (WindowSlot& s : ini.slots) s = WindowSlot{7, 7, 77, 77};
  for (IniFontSlot& f : ini.fonts) {
    std::strcpy(f.face, "Kept");
    f.height = 9;
    f.colour = 5;
  }
  return ini;
}

bool same(const WindowSlot& a, const WindowSlot& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

// Slot 3 as the file gives it, and what the reader makes of it on a 1280 x 994 screen.
TEST(ProgramIniText, SlotsThatDoNotFitOrAreDegenerateAreUnset) {
  struct Case {
    const char* rect;
    WindowSlot want;
  } cases[] = {
      {" 100  50  400  300", {100, 50, 400, 300}},
      {" -30  -20  400  300", {-30, -20, 400, 300}},  // a frame a little off the edge
      {" 0  0  400  0", {0, 0, 0, 0}},                 // degenerate
      {" 0  0  -400  300", {0, 0, 0, 0}},
      {" 0  0  19  300", {0, 0, 0, 0}},
      {" 5000  100  400  300", {0, 0, 0, 0}},          // beyond the right edge
      {" 100  -900  400  300", {0, 0, 0, 0}},          // above the screen
      {" 0  0  3000  300", {0, 0, 0, 0}},              // wider than the screen
      {" 2147483647  2147483647  2147483647  2147483647", {0, 0, 0, 0}},
      {" -2147483648  -2147483648  400  300", {0, 0, 0, 0}},
      {" 0  0  2147483647  -2147483648", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rect);
    ProgramIni ini = marked();
    parseprogramini(slotlines(3, c.rect), kW, kH, ini);
    EXPECT_TRUE(same(ini.slots[3], c.want)) << ini.slots[3].x << " " << ini.slots[3].y << " "
                                            << ini.slots[3].width << " " << ini.slots[3].height;
    EXPECT_TRUE(same(ini.slots[4], WindowSlot{10, 20, 300, 200}));
  }
}

// A number that is no 32-bit integer ends the slot groups as text does: the groups before
// it are taken, the rest keep their values, and nothing overflows.
TEST(ProgramIniText, NumbersBeyondThirtyTwoBitsEndTheGroups) {
  for (const char* bad : {"2147483648", "-2147483649", "99999999999999999999999999", "nan", "e9", "+", "-"}) {
    SCOPED_TRACE(bad);
    ProgramIni ini = marked();
    parseprogramini(slotlines(2, std::string(" 10 20 300 ") + bad), kW, kH, ini);
    EXPECT_TRUE(same(ini.slots[1], WindowSlot{10, 20, 300, 200}));
    EXPECT_TRUE(same(ini.slots[2], WindowSlot{7, 7, 77, 77}));
    EXPECT_TRUE(same(ini.slots[3], WindowSlot{7, 7, 77, 77}));
  }
  ProgramIni ini = marked();
  parseprogramini(slotlines(2, " +10 20 300 -0"), kW, kH, ini);
  EXPECT_TRUE(same(ini.slots[2], WindowSlot{0, 0, 0, 0}));  // read, but degenerate
}

// Written on a larger screen: windows reaching past the new edges are moved back first.
TEST(ProgramIniText, ASmallerScreenMovesWindowsBackBeforeTheCheck) {
  ProgramIni ini = marked();
  parseprogramini(slotlines(1, " 1700  1000  200  100", " 0 0 1920 1200"), kW, kH, ini);
  EXPECT_TRUE(same(ini.slots[1], WindowSlot{1080, 894, 200, 100}));
  // The same slot from a screen as large as this one is not moved, and does not fit.
  ini = marked();
  parseprogramini(slotlines(1, " 1700  1000  200  100"), kW, kH, ini);
  EXPECT_TRUE(same(ini.slots[1], WindowSlot{0, 0, 0, 0}));
}

TEST(ProgramIniText, FontLinesOutOfRangeAreRefused) {
  struct Case {
    const char* line;
    bool taken;
  } cases[] = {
      {"#font Liberation_Mono 14 255", true},
      {"#font Mono 0 0", true},  // height 0: the slot's default height
      {"#font Mono 128 16777215", true},
      {"#font Mono 500 0", false},  // a huge glyph canvas
      {"#font Mono 1500 0", false},
      {"#font Mono -3 0", false},
      {"#font Mono 12 -1", false},
      {"#font Mono 12 16777216", false},
      {"#font Mono 4294967308 0", false},
      {"#font Mono 12", false},
      {"#font", false},
      {" #font Mono 12 3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ProgramIni ini = marked();
    parseprogramini(slotlines(0, "") + "#font Other 10 1\n" + c.line + "\n", kW, kH, ini);
    EXPECT_STREQ(ini.fonts[0].face, "Other");
    EXPECT_EQ(ini.fonts[1].height != 9, c.taken);
    if (!c.taken) {
      EXPECT_STREQ(ini.fonts[1].face, "Kept");
    }
  }
  ProgramIni ini = marked();
  parseprogramini(slotlines(0, "") + "#font " + std::string(149, 'F') + " 12 3\n#font " +
                      std::string(150, 'G') + " 12 3\n",
                  kW, kH, ini);
  EXPECT_EQ(std::strlen(ini.fonts[0].face), 149u);
  EXPECT_STREQ(ini.fonts[1].face, "Kept");
  EXPECT_STREQ(ini.fonts[0].face + 140, "FFFFFFFFF");
}

TEST(ProgramIniText, WrittenTextReadsBackUnchanged) {
  ProgramIni ini;
  for (int i = 0; i < 10; ++i) ini.slots[i] = WindowSlot{10 * i, 5 * i, 300 + i, 200 + i};
  ini.slots[0] = WindowSlot{0, 0, kW, kH};
  ini.slots[8] = WindowSlot{};
  std::strcpy(ini.fonts[0].face, "Liberation Sans");
  ini.fonts[0].height = 14;
  ini.fonts[0].colour = 255;
  const std::string text = formatprogramini(ini);
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), " 0  0  1280  994\n");
  EXPECT_NE(text.find("\n 0  0  0  0\n"), std::string::npos);
  EXPECT_NE(text.find("\n#font Liberation_Sans 14 255\n#font - 0 0\n#font - 0 0\n"), std::string::npos) << text;
  ProgramIni back;
  parseprogramini(text, kW, kH, back);
  EXPECT_EQ(formatprogramini(back).substr(0, text.find("#font")), text.substr(0, text.find("#font")));
  EXPECT_STREQ(back.fonts[0].face, "Liberation Sans");
  EXPECT_STREQ(back.fonts[1].face, "-");
}

class ProgramIniSave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vornika_iniSave_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "vornika.ini").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string path;
};

// Saved as structure files are: the target's permissions, never through a link where the
// temporary file goes, the old file kept when the save cannot happen.
TEST_F(ProgramIniSave, KeepsPermissionsAndFollowsNoLink) {
  ProgramIni ini;
  ini.slots[2] = WindowSlot{1, 2, 300, 400};
  std::ofstream(path) << "old\n";
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  const std::string victim = (dir / "victim").string();
  std::ofstream(victim) << "victim\n";
  fs::create_symlink(victim, path + ".part~");
  ASSERT_TRUE(saveprogramini(path, ini));
  EXPECT_EQ(readfile(path), formatprogramini(ini));
  EXPECT_EQ(readfile(victim), "victim\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(path + ".part~"));
  // A folder where the file should go: nothing is written and the save says so.
  EXPECT_FALSE(saveprogramini((dir / "none" / "vornika.ini").string(), ini));
  // Reading: a missing file is no file; a long one is read only as far as the limit.
  ProgramIni back;
  EXPECT_FALSE(loadprogramini((dir / "none.ini").string(), kW, kH, back));
  std::ofstream(path) << std::string(2 * kMaxIniFileSize, ' ') << " 1 2 300 400\n";
  ProgramIni untouched = back;
  EXPECT_TRUE(loadprogramini(path, kW, kH, back));
  EXPECT_TRUE(same(back.slots[0], untouched.slots[0]));
}
