#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "cpprout/framework/commandtable.h"

TEST(CommandTable, SeventyNineRecordsThenEmptySlots) {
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
}

TEST(CommandTable, FlagsOfSelectedCommands) {
  struct Case {
    int32_t code;
    int32_t f[6];
  };
  const Case cases[] = {
      {1, {0, 0, 0, 0, 1, 0}},  {5, {1, 0, 0, 0, 1, 0}},  {16, {1, 0, 0, 0, 0, 0}},
      {21, {0, 0, 0, 0, 1, 0}}, {38, {0, 0, 0, 0, 1, 1}}, {42, {2, 0, 0, 0, 0, 0}},
      {53, {1, 0, 0, 0, 1, 0}}, {54, {0, 1, 1, 1, 1, 0}}, {58, {0, 1, 1, 1, 1, 1}},
      {60, {0, 1, 1, 1, 1, 1}}, {61, {1, 1, 1, 1, 1, 0}}, {63, {0, 1, 1, 1, 1, 0}},
      {2, {1, 0, 0, 0, 1, 1}},  {52, {1, 0, 0, 0, 1, 0}}, {779, {1, 0, 0, 0, 0, 0}},
      {76, {0, 0, 0, 0, 1, 0}}, {73, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const int32_t slot = commandslot(c.code);
    ASSERT_GE(slot, 0) << c.code;
    const CommandRecord& r = commandtable[slot];
    const int32_t got[6] = {r.f1, r.f2, r.f3, r.f4, r.f5, r.f6};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(got[k], c.f[k]) << "code " << c.code << " f" << k + 1;
  }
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
