#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "cpprout/framework/commandtable.h"

TEST(CommandTable, EightyRecordsThenEmptySlots) {
  std::set<int32_t> codes;
  for (int32_t i = 0; i < kCommandCount; ++i) {
    ASSERT_NE(commandtable[i].code, 0) << i;
    ASSERT_NE(commandtable[i].keyword, nullptr) << i;
    codes.insert(commandtable[i].code);
  }
  EXPECT_EQ(codes.size(), static_cast<size_t>(kCommandCount));  // every code once
  for (int32_t i = kCommandCount; i < kCommandSlots; ++i) {
    EXPECT_EQ(commandtable[i].code, 0);
    EXPECT_EQ(commandtable[i].keyword, nullptr);
  }
  // Slot order decides the prefix look-up of older files: first, last and a few between.
  EXPECT_STREQ(commandtable[0].keyword, "defelem");
  EXPECT_STREQ(commandtable[3].keyword, "loadstruct");
  EXPECT_STREQ(commandtable[39].keyword, "changestruct");
  EXPECT_STREQ(commandtable[68].keyword, "demo");
  EXPECT_STREQ(commandtable[78].keyword, "VDAFS");
  EXPECT_STREQ(commandtable[79].keyword, "meshmacro");
}

// Every row in slot order as the command list of the program documents it: code, keyword
// and the flags (dialog command, no dialog in playback, no pause in step playback, allowed
// without elements, allowed while the VDAFS sheet is open). The list is written out here
// on its own, not derived from the table, so that a row that changes is seen. (The played
// marker of the player is run-time state, not a row value.)
TEST(CommandTable, EveryRowAsDocumented) {
  struct Row {
    int32_t code;
    const char* keyword;
    int32_t dialog, noplaybackdialog, nopause, withoutelements, whilevdafs;
  };
  // clang-format off
  const Row rows[] = {
      {1, "defelem", 0, 0, 0, 1, 0},
      {4, "information", 0, 0, 0, 0, 0},
      {6, "plotnum", 0, 0, 0, 0, 0},
      {5, "loadstruct", 1, 0, 0, 1, 0},
      {16, "loaddivis", 1, 0, 0, 0, 0},
      {17, "loadloads", 1, 0, 0, 0, 0},
      {18, "savestruct", 1, 0, 0, 0, 0},
      {19, "savedivis", 1, 0, 0, 0, 0},
      {20, "saveloads", 1, 0, 0, 0, 0},
      {21, "saveall", 0, 0, 0, 1, 0},
      {7, "defnode", 0, 0, 0, 1, 0},
      {8, "defcoor", 1, 0, 0, 1, 0},
      {9, "tranlate", 1, 0, 0, 0, 0},
      {10, "plotstruct", 0, 0, 0, 1, 0},
      {11, "lightsource", 1, 0, 0, 1, 0},
      {12, "checkfe", 1, 0, 0, 0, 0},
      {13, "assignids", 1, 0, 0, 0, 0},
      {14, "layername", 1, 0, 0, 0, 0},
      {15, "defbeam", 1, 0, 0, 0, 0},
      {22, "deleteelem", 0, 0, 0, 0, 0},
      {23, "loadascii", 1, 0, 0, 1, 0},
      {24, "loadascii2", 1, 0, 0, 1, 0},
      {25, "saveascii", 1, 0, 0, 0, 0},
      {26, "macro2fe", 1, 0, 0, 0, 0},
      {27, "mirroing", 1, 0, 0, 0, 0},
      {28, "intersection", 1, 0, 0, 0, 0},
      {29, "selectelem", 0, 0, 0, 1, 0},
      {30, "selectnode", 0, 0, 0, 0, 0},
      {31, "selectlayer", 1, 0, 0, 0, 0},
      {32, "division", 1, 0, 0, 0, 0},
      {34, "comprim", 1, 0, 0, 0, 0},
      {35, "smooth", 1, 0, 0, 0, 0},
      {38, "defcolor", 0, 0, 0, 1, 1},
      {59, "postcolor", 0, 0, 0, 1, 1},
      {39, "displaytext", 0, 0, 0, 1, 1},
      {40, "layer", 0, 0, 0, 1, 1},
      {41, "getautocad", 1, 0, 0, 1, 0},
      {42, "typ2typ", 2, 0, 0, 0, 0},
      {44, "sort", 1, 0, 0, 0, 0},
      {53, "changestruct", 1, 0, 0, 1, 0},
      {54, "ewahldlg", 0, 1, 1, 1, 0},
      {55, "kwahldlg", 0, 1, 1, 1, 0},
      {56, "kamera", 0, 1, 1, 1, 1},
      {57, "drehung", 0, 1, 1, 1, 1},
      {58, "view", 0, 1, 1, 1, 1},
      {60, "loescheall", 0, 1, 1, 1, 1},
      {61, "sicherung", 1, 1, 1, 1, 0},
      {62, "netzentz", 1, 0, 0, 0, 0},
      {63, "loeschelast", 0, 1, 1, 1, 0},
      {64, "patran", 1, 1, 1, 1, 0},
      {69, "yuk", 0, 1, 1, 1, 0},
      {70, "yukin", 0, 1, 1, 1, 0},
      {71, "nastran", 1, 0, 0, 1, 0},  // reading a deck needs no elements
      {72, "checknastran", 0, 1, 1, 1, 0},
      {2, "font", 1, 0, 0, 1, 1},
      {74, "loadDLL", 1, 1, 1, 1, 0},
      {75, "loadDLLIntf", 1, 1, 1, 1, 0},
      {73, "postscript", 0, 0, 0, 0, 0},
      {36, "scalarfield", 1, 0, 0, 0, 0},
      {37, "vectorfield", 1, 0, 0, 0, 0},
      {43, "postdata", 1, 0, 0, 0, 0},
      {45, "defmaterial", 1, 0, 0, 0, 0},
      {46, "nodeloads", 1, 0, 0, 0, 0},
      {47, "elemloads", 1, 0, 0, 0, 0},
      {48, "plotloads", 0, 0, 0, 0, 0},
      {49, "restrictions", 1, 0, 0, 0, 0},
      {50, "loadinform", 0, 0, 0, 0, 0},
      {51, "properties", 1, 0, 0, 0, 0},
      {52, "demo", 1, 0, 0, 1, 0},
      {66, "flast", 1, 0, 0, 0, 0},
      {67, "ksum", 1, 0, 0, 0, 0},
      {68, "fdruck", 1, 0, 0, 0, 0},
      {771, "testKVL", 1, 0, 0, 0, 0},
      {772, "Durchdr", 1, 0, 0, 0, 0},
      {773, "KVLMat", 1, 0, 0, 0, 0},
      {774, "KVLKK", 1, 0, 0, 0, 0},
      {778, "Muster810", 1, 0, 0, 0, 0},
      {779, "leserst", 1, 0, 0, 0, 0},
      {76, "VDAFS", 0, 0, 0, 1, 0},
      {77, "meshmacro", 1, 0, 0, 1, 0},
  };
  // clang-format on
  ASSERT_EQ(std::size(rows), static_cast<size_t>(kCommandCount));
  for (int32_t i = 0; i < kCommandCount; ++i) {
    const Row& want = rows[i];
    const CommandRecord& r = commandtable[i];
    EXPECT_EQ(r.code, want.code) << i;
    EXPECT_STREQ(r.keyword, want.keyword) << i;
    EXPECT_EQ(r.has(kClosesDialog), want.dialog != 0) << want.keyword;
    EXPECT_EQ(r.has(kNoPlaybackDialog), want.noplaybackdialog != 0) << want.keyword;
    EXPECT_EQ(r.has(kNoPause), want.nopause != 0) << want.keyword;
    EXPECT_EQ(r.has(kWithoutElements), want.withoutelements != 0) << want.keyword;
    EXPECT_EQ(r.has(kWhileVdafs), want.whilevdafs != 0) << want.keyword;
    // No flag beyond the five named ones.
    EXPECT_EQ(r.flags & ~uint32_t(kClosesDialog | kNoPlaybackDialog | kNoPause | kWithoutElements | kWhileVdafs), 0u)
        << want.keyword;
  }
}

// The player's markers: cleared all at once, set one by one, out-of-range slots ignored.
TEST(CommandTable, PlayedMarkers) {
  clearplayedmarks();
  markplayed(3);
  markplayed(-1);
  markplayed(kCommandSlots);
  for (int32_t i = 0; i < kCommandSlots; ++i) EXPECT_EQ(commandplayed(i), i == 3) << i;
  EXPECT_FALSE(commandplayed(-1));
  EXPECT_FALSE(commandplayed(kCommandSlots));
  clearplayedmarks();
  EXPECT_FALSE(commandplayed(3));
}

TEST(CommandTable, FindCommandMatchesWholeKeywords) {
  struct Case {
    const char* line;
    const char* keyword;  // null: no command
  };
  const Case cases[] = {
      {"#loadstruct _1 2 _2 0 0 _3 ./a.fes ", "loadstruct"},
      {"#yukin _1 a", "yukin"},
      {"#yuk", "yuk"},
      {"#loadascii2 _1 1", "loadascii2"},
      {"#loadascii _1 1", "loadascii"},
      {"#loadDLLIntf $a", "loadDLLIntf"},
      {"#loadDLL $a", "loadDLL"},
      {"#kamera 261 $p _1 1", "kamera"},
      {"#view$a", "view"},
      {"#view261 _1 1", "view"},  // a page number right behind the keyword
      {"  #demo x.dem", "demo"},
      {"#demovers 60", nullptr},  // player lines never reach the table
      {"#demofile a.dem", nullptr},
      {"#demonstrate", nullptr},
      {"#nosuchcommand", nullptr},
      {"#", nullptr},
      {"no hash", nullptr},
  };
  for (const Case& c : cases) {
    const int32_t slot = findcommand(c.line);
    if (!c.keyword) {
      EXPECT_EQ(slot, -1) << c.line;
    } else {
      ASSERT_GE(slot, 0) << c.line;
      EXPECT_STREQ(commandtable[slot].keyword, c.keyword) << c.line;
    }
  }
  EXPECT_EQ(findcommand(nullptr), -1);
}

TEST(CommandTable, CommandName) {
  EXPECT_STREQ(commandname(5), "loadstruct");
  EXPECT_STREQ(commandname(779), "leserst");
  EXPECT_EQ(commandname(0), nullptr);
  EXPECT_EQ(commandname(33), nullptr);
}
