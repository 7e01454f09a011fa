// Number lists: decimals, parsing and formatting tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "support/messagecapture.h"

namespace {

TEST(NumList, DecimalsForValue) {
  struct Case {
    float x;
    int32_t decimals;
  } cases[] = {
      {0.0f, 1},     {12.0f, 1},    {12000.5f, 1}, {12.5f, 2},   {0.5f, 4},   {0.005f, 6},
      {0.00005f, 8}, {-12.5f, 2},   {-0.005f, 6},  {2e7f, 1},    {9999.5f, 1}, {9998.5f, 2},
      {1.0f, 1},     {0.01f, 4},    {0.0001f, 6},
  };
  for (const auto& c : cases) EXPECT_EQ(decimalsforvalue(c.x), c.decimals) << c.x;
}

TEST(NumList, DecimalsForList) {
  const float integral[] = {1.0f, -2.0f, 300.0f};
  EXPECT_EQ(decimalsforlist(integral, 3), 0);
  const float mixed[] = {1.5f, 2.0f};
  EXPECT_EQ(decimalsforlist(mixed, 2), 2);       // largest 2 -> 2.002
  const float small[] = {0.25f, -0.5f};
  EXPECT_EQ(decimalsforlist(small, 2), 4);       // largest 0.5
  const float nearone[] = {0.9995f, 0.1f};
  EXPECT_EQ(decimalsforlist(nearone, 2), 2);     // raised by a thousandth: no longer below 1
  EXPECT_EQ(decimalsforlist(nullptr, 0), 0);
}

TEST(NumList, FormatFloats) {
  struct Case {
    std::vector<float> values;
    int32_t size;
    const char* text;
  } cases[] = {
      {{1.5f, 2.0f}, 100, "1.5  2.  "},        // integral among non-integral: bare point
      {{1.0f, 2.0f, -3.0f}, 100, "1  2  -3  "},  // all integral: no decimals
      {{0.25f, 0.5f}, 100, "0.25  0.5  "},
      {{1.5f, 2.0f}, 9, "1.5  "},              // "1.5  2.  " needs 9 characters + 1 < size
      {{1.5f, 2.0f}, 11, "1.5  2.  "},
      {{1.5f}, 3, ""},
  };
  for (const auto& c : cases) {
    char out[128];
    std::memset(out, 'x', sizeof out);
    int32_t len = formatfloats(out, c.size, c.values.data(), static_cast<int32_t>(c.values.size()));
    EXPECT_STREQ(out, c.text) << "size " << c.size;
    EXPECT_EQ(len, static_cast<int32_t>(std::strlen(c.text)));
    EXPECT_LT(len, c.size);
  }
}

TEST(NumList, FormatIntsStaysInsideItsBuffer) {
  const int32_t values[] = {1, 22, -333, 4444};
  char out[64];
  EXPECT_EQ(formatints(out, 64, values, 4), 15);
  EXPECT_STREQ(out, "1 22 -333 4444 ");
  // A small buffer: stops once no more than 4 characters remain, never overruns.
  char small[12];
  std::memset(small, 'x', sizeof small);
  formatints(small, 8, values, 4);
  EXPECT_STREQ(small, "1 22 ");
  EXPECT_EQ(small[8], 'x');
  const int32_t wide[] = {-2147483647 - 1};
  formatints(small, 8, wide, 1);
  EXPECT_STREQ(small, "");  // the value does not fit whole: nothing cut in half
}

TEST(NumList, ParseIntsTable) {
  struct Case {
    const char* text;
    int32_t n;
    int32_t count;
    std::vector<int32_t> values;
  } cases[] = {
      {"1, 2,x", 5, 2, {1, 2, 0, 0, 0}},
      {"", 3, 0, {0, 0, 0}},
      {nullptr, 2, 0, {0, 0}},
      {"  7 8 9 10", 3, 3, {7, 8, 9}},          // stops after n numbers
      {",,3,,-4 ,+5", 4, 3, {3, -4, 5, 0}},
      // A word is one whole integer: text behind it, a real or a value beyond int32 is none
      // and ends the list.
      {"12abc 13", 3, 0, {0, 0, 0}},
      {"5 12abc 13", 3, 1, {5, 0, 0}},
      {"1.9 2", 2, 0, {0, 0}},
      {"7 99999999999", 2, 1, {7, 0}},
      {"- 5", 2, 0, {0, 0}},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> out(c.values.size(), 77);
    EXPECT_EQ(parseints(c.text, out.data(), c.n), c.count) << (c.text ? c.text : "null");
    EXPECT_EQ(out, c.values) << (c.text ? c.text : "null");
  }
}

TEST(NumList, ParseFloatsAndDoubles) {
  float f[3] = {9, 9, 9};
  EXPECT_EQ(parsefloats("1.5,-2e2  .25", f, 3), 3);
  EXPECT_FLOAT_EQ(f[0], 1.5f);
  EXPECT_FLOAT_EQ(f[1], -200.0f);
  EXPECT_FLOAT_EQ(f[2], 0.25f);
  double d[2] = {9, 9};
  EXPECT_EQ(parsedoubles("0.1 1e-300", d, 2), 2);
  EXPECT_DOUBLE_EQ(d[0], 0.1);
  EXPECT_DOUBLE_EQ(d[1], 1e-300);
  // Values a float cannot hold, and inf/nan, do not read: they would poison the geometry.
  journalstate = JournalState::stepping;
  EXPECT_EQ(parsefloats("1 1e50 3", f, 3), 1);
  EXPECT_EQ(parsefloats("nan", f, 3), 0);
  EXPECT_EQ(parsefloats("inf", f, 3), 0);
  EXPECT_EQ(parsedoubles("2 1e999", d, 2), 1);
  journalstate = JournalState::idle;
}

TEST(NumList, ParseFloatsReportsUnreadableTokenUnlessPlayingBack) {
  float f[4];
  {
    MessageCapture log;
    EXPECT_EQ(parsefloats("1.5 abc", f, 4), 1);
    EXPECT_EQ(log.count("Inadmissible character"), 1) << log.text();
  }
  for (const JournalState state : {JournalState::stepping, JournalState::continuous}) {
    journalstate = state;
    MessageCapture log;
    EXPECT_EQ(parsefloats("1.5 abc", f, 4), 1);
    EXPECT_TRUE(log.lines().empty()) << static_cast<int32_t>(state);
  }
  journalstate = JournalState::idle;
  MessageCapture log;
  int32_t i[2];
  parseints("x", i, 2);
  parsedoubles("x", reinterpret_cast<double*>(f), 1);
  EXPECT_TRUE(log.lines().empty());  // only the float reader reports
}

TEST(NumList, ScanInts) {
  int32_t out[4] = {5, 5, 5, 5};
  EXPECT_EQ(scanints("   1 2 3", 4, out), 3);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(out[2], 3);
  EXPECT_EQ(out[3], 5);  // not cleared
  EXPECT_EQ(scanints("1 2x 3", 4, out), 1);  // a word with text behind its digits ends the list
  EXPECT_EQ(scanints("4 y 6", 4, out), 1);
  EXPECT_EQ(scanints("7 8 9", 2, out), 2);
  EXPECT_EQ(scanints("1,2", 4, out), 0);  // commas do not separate here: "1,2" is no integer
  EXPECT_EQ(scanints("", 4, out), 0);
}

TEST(NumList, AppendIntsAndFloats) {
  char text[32] = "a ";
  const int32_t ints[] = {1, -2};
  EXPECT_EQ(appendints(text, 32, 2, ints), 7);
  EXPECT_STREQ(text, "a 1 -2 ");
  const float floats[] = {1.5f, 0.25f, 3.0f};
  appendfloats(text, 32, 3, floats, -1);
  EXPECT_STREQ(text, "a 1 -2 1.50 0.2500 3.0 ");
  char fixed[32] = "";
  appendfloats(fixed, 32, 2, floats, 0);
  EXPECT_STREQ(fixed, "2 0 ");  // "%.0f" rounds half to even
  // Bounded: a value that does not fit ends the list.
  char small[8] = "ab";
  EXPECT_EQ(appendints(small, 7, 2, ints), 4);  // "ab1 -2 " needs 8 bytes
  EXPECT_STREQ(small, "ab1 ");
  std::string s = "#x ";
  appendints(s, 2, ints);
  appendfloats(s, 1, floats, 3);
  EXPECT_EQ(s, "#x 1 -2 1.500 ");
}

TEST(NumList, TextRewrites) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"  1  2,,3 ", "  1,2,3,"},
      {"1 , 2", "1,2"},
      {"", ""},
      {"   ", "   "},
      {",,1", ",1"},
  };
  for (const auto& c : cases) {
    char buf[32];
    std::strcpy(buf, c.in);
    EXPECT_EQ(normalizelist(buf), static_cast<int32_t>(std::strlen(c.out)));
    EXPECT_STREQ(buf, c.out) << '"' << c.in << '"';
  }
  char t[] = "a b  c";
  EXPECT_EQ(blankstoamp(t), 6);
  EXPECT_STREQ(t, "a&b&&c");
  EXPECT_EQ(amptoblanks(t), 6);
  EXPECT_STREQ(t, "a b  c");
}

TEST(NumList, ParsePoint) {
  // Nodes 1 and 2 with IDs 10 and 20 (1-based arrays, slot 0 unused).
  const float coords[] = {0, 0, 0, 1, 2, 3, 4, 5, 6};
  const int32_t ids[] = {0, 10, 20};
  float p[3];
  EXPECT_EQ(parsepoint("1 2.5 3", coords, ids, 2, p), 0);
  EXPECT_FLOAT_EQ(p[1], 2.5f);
  EXPECT_EQ(parsepoint("20", coords, ids, 2, p), 0);
  EXPECT_FLOAT_EQ(p[0], 4.0f);
  EXPECT_FLOAT_EQ(p[2], 6.0f);
  EXPECT_EQ(parsepoint("20.7", coords, ids, 2, p), 0);  // integer part of the ID
  EXPECT_FLOAT_EQ(p[0], 4.0f);
  EXPECT_EQ(parsepoint("30", coords, ids, 2, p), 1);    // no such node
  EXPECT_EQ(parsepoint("1 2", coords, ids, 2, p), 1);
  EXPECT_EQ(parsepoint("", coords, ids, 2, p), 1);
}

}  // namespace
