// Pattern codes the element types accept, the count rules of the patterns, and writing
// patterns into the records of selected macro elements (with the subdivision file).
#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <string>

#include "cpprout/model/heldfiles.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/patternrules.h"
#include "macrofixture.h"
#include "support/filebytes.h"

namespace {

class PatternTest : public MacroTest {};

TEST_F(PatternTest, AcceptedCodesPerType) {
  struct Case {
    int32_t type, target, refused;
  };
  const Case cases[] = {
      {30, 0, 0},    {70, 0, 1},    {40, 0, 0},    {20, 0, 0},    {80, 0, 0},
      {30, 234, 0},  {30, 434, 1},  {60, 434, 0},  {40, 421, 0},  {80, 421, 0},
      {40, 521, 1},  {30, 121, 1},  {42, 40, 0},   {42, 42, 0},   {42, 80, 1},
      {60, 30, 0},   {60, 60, 0},   {80, 40, 0},   {40, 150, 0},  {30, 150, 0},
      {400, 150, 0}, {400, 40, 1},  {105, 40, 0},  {105, 150, 0}, {105, 652, 0},
      {105, 762, 1}, {105, 162, 0}, {105, 153, 1}, {40, 142, 0},  {40, 134, 1},
      {30, 136, 0},  {45, 123, 0},  {70, 70, 0},   {40, 103, 1},  {40, 126, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.target));
    resetmessages();
    EXPECT_EQ(checkpatterncode(9, c.type, c.target), c.refused);
    EXPECT_EQ(messagewindowtext().find("Wrong pattern ID") != std::string::npos, c.refused == 1);
  }
  resetmessages();
  checkpatterncode(9, 70, 0);
  EXPECT_TRUE(shown("Wrong pattern ID 0 for element type 70; element ID 9"));
  resetmessages();
  checkpatterncode(5, 105, 762);  // lowered to 752 before the message
  EXPECT_TRUE(shown("pattern ID 752 for element type 105; element ID 5"));
}

TEST_F(PatternTest, CountRules) {
  struct Case {
    int32_t target;
    int32_t in[4];
    int32_t out[4];
    int32_t refused;
  };
  const Case cases[] = {
      {40, {2, 3, 9, 9}, {2, 3, 2, 3}, 0},     {30, {4, 9, 9, 9}, {4, 4, 4, 9}, 0},
      {101, {2, 3, 0, 0}, {2, 3, 6, 3}, 0},    {104, {1, 2, 4, 0}, {1, 2, 4, 2}, 0},
      {104, {1, 2, 5, 0}, {1, 2, 5, 2}, 1},    {121, {0, 0, 9, 9}, {0, 0, 2, 0}, 0},
      {121, {1, 1, 0, 0}, {1, 1, 17, 1}, 0},   {122, {3, 5, 5, 5}, {3, 0, 0, 3}, 0},
      {123, {1, 1, 3, 0}, {1, 1, 3, 1}, 0},    {123, {1, 1, 7, 0}, {1, 1, 7, 1}, 0},
      {123, {1, 1, 5, 0}, {1, 1, 5, 1}, 1},    {124, {2, 3, 0, 0}, {2, 3, 2, 3}, 0},
      {125, {2, 3, 0, 0}, {2, 3, 5, 7}, 0},    {134, {3, 0, 0, 0}, {3, 3, 3, 0}, 0},
      {134, {2, 0, 0, 0}, {2, 2, 2, 0}, 1},    {135, {1, 3, 0, 0}, {1, 3, 3, 0}, 0},
      {135, {1, 2, 0, 0}, {1, 2, 2, 0}, 1},    {136, {5, 0, 0, 0}, {5, 2, 2, 0}, 0},
      {136, {4, 0, 0, 0}, {4, 1, 1, 0}, 1},    {142, {1, 2, 3, 4}, {1, 2, 3, 4}, 0},
      {150, {1, 2, 3, 4}, {1, 2, 3, 4}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    resetmessages();
    int32_t n[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    float g[4] = {1, 1, 0, 0};
    EXPECT_EQ(patterncounts(c.target, n, g), c.refused);
    EXPECT_EQ(shown("Number of divisions is incompatible with the choosen pattern"), c.refused == 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(n[k], c.out[k]) << k;
  }
  // Ratios: plain codes on 1/3 and 2/4; sub-patterns on 2 and 4; a ratio near 1 is none.
  int32_t n[4] = {1, 1, 1, 1};
  float g[4] = {2.0f, 1.0005f, 7, 7};
  patterncounts(40, n, g);
  EXPECT_FLOAT_EQ(g[0], 2.0f);
  EXPECT_FLOAT_EQ(g[2], 0.5f);
  EXPECT_EQ(g[1], 0.0f);
  EXPECT_EQ(g[3], 0.0f);
  float h[4] = {4.0f, 3.0f, 0, 0};
  patterncounts(101, n, h);
  EXPECT_EQ(h[0], 0.0f);
  EXPECT_FLOAT_EQ(h[1], 4.0f);
  EXPECT_FLOAT_EQ(h[3], 0.25f);
}

// Counts as large as a journal line may give (int32's limits): a derived count that would
// pass them stays at the limit instead of turning over to a small or negative one, so that
// the limit of intermediate nodes refuses it.
TEST_F(PatternTest, DerivedCountsStayWithinInt32) {
  constexpr int32_t big = INT32_MAX, low = INT32_MIN;
  const struct {
    int32_t target;
    int32_t in[4];
    int32_t out[4];
  } cases[] = {
      {125, {big, big, 0, 0}, {big, big, big, big}},
      {126, {low, 7, 0, 0}, {low, 7, low, 15}},
      {101, {big, 1, 0, 0}, {big, 1, big, 1}},
      {136, {low, 0, 0, 0}, {low, low / 2, low / 2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    int32_t n[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    float g[4] = {1, 1, 0, 0};
    patterncounts(c.target, n, g);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(n[k], c.out[k]) << k;
  }
  // A large n1 and n3 against the band rule: refused, not wrapped into acceptance.
  int32_t n[4] = {low, big, big, 0};
  float g[4] = {1, 1, 0, 0};
  EXPECT_EQ(patterncounts(104, n, g), 1);
  const int32_t hexagon[16] = {1, 105, 0, 0, 1, 2, 3, 4, 5, 6, 1};
  const int32_t in[10] = {big, big, 3, 4, 5, big};
  int32_t out[10];
  ASSERT_EQ(polygonpatterncounts(hexagon, 16, 152, in, out), 0);
  EXPECT_EQ(out[3], big);
}

TEST_F(PatternTest, PolygonCountsPerStartEdge) {
  const int32_t hexagon[16] = {1, 105, 0, 0, 1, 2, 3, 4, 5, 6, 1};
  const int32_t in[10] = {1, 2, 3, 4, 5, 6};
  int32_t out[10];
  ASSERT_EQ(polygonpatterncounts(hexagon, 16, 152, in, out), 0);
  EXPECT_EQ(out[4], 3);               // c4 := c2
  EXPECT_EQ(out[3], 1 + 2 + 6 + 2);   // c3 := c0 + c1 + c5 + 2
  ASSERT_EQ(polygonpatterncounts(hexagon, 16, 652, in, out), 0);
  EXPECT_EQ(out[3], 2);
  EXPECT_EQ(out[2], 1 + 5 + 6 + 2);
  EXPECT_EQ(polygonpatterncounts(hexagon, 16, 752, in, out), 1);
  const int32_t pentagon[16] = {1, 105, 0, 0, 1, -7, 2, 3, 4, 5, 0};  // open loop, mid node
  ASSERT_EQ(polygonpatterncounts(pentagon, 16, 452, in, out), 0);
  EXPECT_EQ(out[4], 2);
  EXPECT_EQ(out[0], 3 + 4 + 1);
  EXPECT_EQ(pentagon[10], 0);  // the row is only read
  EXPECT_EQ(polygonpatterncounts(pentagon, 16, 652, in, out), 1);
  const int32_t square[16] = {1, 105, 0, 0, 1, 2, 3, 4, 1};
  EXPECT_EQ(polygonpatterncounts(square, 16, 152, in, out), 1);
}

class WritePatternTest : public MacroTest, protected ScratchFolder {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    makefolder("writepattern");
  }
  void TearDown() override {
    removefolder();
    MacroTest::TearDown();
  }
  int32_t counts[40] = {};
  float ratios[5] = {1, 1, 1, 1, 1};
};

TEST_F(WritePatternTest, PlainPatternWithRatioKeepsThirdDirection) {
  quadgrid(2, 1);
  const uint64_t before = structcontent(3);
  rec(1)[kRecLayers] = 4;
  rec(1)[kRecLayerRatio] = 1500;
  rec(1)[11] = 9;
  macrostruct.elemselect[2] = 0;
  counts[0] = 2;
  counts[1] = 3;
  ratios[0] = 2.0f;
  ratios[1] = 1.0005f;
  EXPECT_EQ(writepatternrecords(macrostruct, counts, ratios, 40), 1);
  const int32_t* r = rec(1);
  EXPECT_EQ(r[kRecId], 1);
  EXPECT_EQ(r[kRecN3], 2);
  EXPECT_EQ(r[kRecN4], 3);
  EXPECT_EQ(r[kRecRatio1], 2000);
  EXPECT_EQ(r[kRecRatio3], 500);
  EXPECT_EQ(r[kRecRatio2], 0);
  EXPECT_EQ(r[kRecPattern], 4000);
  EXPECT_EQ(r[kRecLayers], 4);
  EXPECT_EQ(r[kRecLayerRatio], 1500);
  EXPECT_EQ(r[11], 9);  // words 11..13 keep their values
  EXPECT_EQ(rec(2)[kRecN1], 0);  // not selected
  EXPECT_NE(structcontent(3), before);  // what a file of them holds changed
}

TEST_F(WritePatternTest, RefusalsSkipOrRefuseTheWhole) {
  quadgrid(3, 1);
  counts[0] = 2;
  // 121 with n1 = 40 asks for 122 nodes on edge 3: the operation stops, nothing written.
  counts[1] = 0;
  counts[0] = 40;
  const uint64_t before = structcontent(3);
  EXPECT_EQ(writepatternrecords(macrostruct, counts, ratios, 121), -1);  // (40+1)*3-1 = 122
  EXPECT_TRUE(shown("Too many intermediate nodes"));
  EXPECT_EQ(rec(1)[kRecPattern], 4000);
  EXPECT_EQ(structcontent(3), before);
  counts[0] = 120;
  counts[1] = 0;
  EXPECT_EQ(writepatternrecords(macrostruct, counts, ratios, 124), 3);
  counts[1] = 121;
  EXPECT_EQ(writepatternrecords(macrostruct, counts, ratios, 40), -1);
  EXPECT_EQ(rec(1)[kRecN1], 120);
  // 123 with a count that fits no doubling refuses the whole operation.
  resetmessages();
  counts[0] = 1;
  counts[1] = 1;
  counts[2] = 5;
  EXPECT_EQ(writepatternrecords(macrostruct, counts, ratios, 123), -1);
  EXPECT_TRUE(shown("incompatible with the choosen pattern"));
  // A refused code skips the element without a stop.
  resetmessages();
  macrostruct.editrow(2)[1] = 30;
  macrostruct.editrow(2)[7] = 0;
  EXPECT_EQ(writepatternrecords(macrostruct, counts, ratios, 121), 2);
  EXPECT_TRUE(shown("Wrong pattern ID 121 for element type 30; element ID 2"));
}

TEST_F(WritePatternTest, PolygonPatternsAndFileRoundTrip) {
  createstruct(6, 16, 20, 1);
  StructureContainer& s = macrostruct;
  for (int32_t k = 1; k <= 12; ++k) addnode(s, k, k, k % 3, 0);
  addrow(s, 11, 105, {1, 2, 3, 4, 5, 6, 1});
  addrow(s, 12, 105, {7, 8, 9, 10, 7});
  addrow(s, 13, 40, {1, 2, 8, 7});
  selectall();
  allocsubdivrecords();
  for (int32_t k = 0; k < 6; ++k) counts[k] = k + 1;
  std::vector<int32_t> square(rec(2), rec(2) + 15);
  EXPECT_EQ(writepatternrecords(s, counts, ratios, 162), 1);
  EXPECT_EQ(rec(1)[kRecPattern], 15200);
  EXPECT_EQ(rec(1)[kRecN4], 1 + 2 + 6 + 2);
  EXPECT_EQ(rec(1)[5], 3);  // edge 5 := edge 3
  EXPECT_TRUE(std::equal(square.begin(), square.end(), rec(2)));
  EXPECT_TRUE(shown("Wrong pattern ID 152 for element type 105; element ID 12"));
  EXPECT_TRUE(shown("Wrong pattern ID 152 for element type 40; element ID 13"));

  // Round trip: the records follow their element IDs when the rows come back reordered.
  std::vector<int32_t> first(rec(1), rec(1) + 15);
  ASSERT_EQ(writestructfile(3, path("p").c_str(), 0, true), FileResult::ok);
  std::swap_ranges(s.editrow(1), s.editrow(1) + s.rowwidth, s.editrow(3));
  std::fill(s.subdivrecords.begin(), s.subdivrecords.end(), 0);
  ASSERT_EQ(readstructfile(3, path("p.mut").c_str(), 0, 0, 0, 0), FileResult::ok);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), rec(3)));
  EXPECT_EQ(rec(1)[kRecId], 13);
  // relink with records in another order than the elements, searching on from the last
  // match; an unknown ID is dropped.
  int32_t loaded[5 * 15] = {};
  const int32_t ids[4] = {13, 12, 99, 11};
  for (int32_t k = 0; k < 4; ++k) {
    loaded[15 * (k + 1)] = ids[k];
    loaded[15 * (k + 1) + 1] = 50 + k;
  }
  relinksubdivrecords(loaded, 4);
  EXPECT_EQ(rec(1)[1], 50);
  EXPECT_EQ(rec(2)[1], 51);
  EXPECT_EQ(rec(3)[1], 53);
}

TEST_F(WritePatternTest, AllocCreatesTableAndDefaultsFillEmptyRecords) {
  quadgrid(2, 1);
  macrostruct.subdivrecords.clear();
  allocsubdivrecords();
  ASSERT_FALSE(macrostruct.subdivrecords.empty());
  EXPECT_EQ(rec(2)[kRecId], 2);
  EXPECT_EQ(rec(2)[kRecPattern], 4000);
  rec(1)[kRecId] = 0;
  fillsubdivdefaults();
  EXPECT_EQ(rec(1)[kRecId], 1);
  // Records that hold their values keep them.
  const uint64_t filled = structcontent(3);
  fillsubdivdefaults();
  EXPECT_EQ(structcontent(3), filled);
}

}  // namespace
