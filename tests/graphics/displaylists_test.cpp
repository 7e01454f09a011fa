// Display-list registry and layer table.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/fonts.h"
#include "cpprout/model/structure.h"
#include "support/graphicsfixture.h"

namespace {

using vktest::GraphicsFixture;

int32_t reg(const char* name) {
  char buf[kListNameSize] = {};
  std::strncpy(buf, name, kListNameSize - 1);
  return registerlist(buf, 1);
}

std::string names() {
  std::string s;
  for (const DisplayListEntry& e : glnames)
    if (e.name[0]) s += std::string(e.name) + " ";
  return s;
}

class RegistryTest : public GraphicsFixture {
 protected:
  void TearDown() override {
    journalstate = JournalState::idle;
    GraphicsFixture::TearDown();
  }
};

TEST_F(RegistryTest, RegisteringTwiceReturnsTheSameIdAndShowsIt) {
  const int32_t a = reg("m_temp");
  glnames[0].state = 1;
  EXPECT_EQ(reg("m_temp"), a);
  EXPECT_EQ(glnames[0].state, 0);
  EXPECT_EQ(reg("other"), a + 1);
  char empty[kListNameSize] = {};
  reg("x");
  EXPECT_EQ(registerlist(empty, 1), a + 3);
  EXPECT_STREQ(empty, "m_elem");
  EXPECT_EQ(listid("other"), a + 1);
  glnames[1].state = 1;
  EXPECT_EQ(listid("other"), a + 1);
  EXPECT_EQ(glnames[1].state, 1);  // listid leaves the state alone
}

TEST_F(RegistryTest, FullRegistryReusesTheLastSlotWithTheNextId) {
  for (int i = 0; i < kListSlots; ++i) reg(("l" + std::to_string(i)).c_str());
  const int32_t largest = glnames[kListSlots - 1].id;
  const int32_t id = reg("newcomer");
  EXPECT_EQ(id, largest + 1);
  EXPECT_STREQ(glnames[kListSlots - 1].name, "newcomer");
  EXPECT_EQ(findnameslot("l199", 0), -1);
  EXPECT_EQ(findnameslot("l198", 0), kListSlots - 2);
}

TEST_F(RegistryTest, NewIdsStepOverTheFixedLists) {
  reg("a");
  glnames[0].id = 999;
  EXPECT_EQ(reg("b"), fontlistbase(kFontSlots - 1) + 128);
  glnames[1].id = 9900;
  EXPECT_EQ(reg("c"), 9902);
  glnames[2].id = 9905;
  EXPECT_EQ(reg("d"), 9907);
  for (int32_t id : {1000, 1200, 1927, 9901, 9906}) EXPECT_TRUE(reservedlistid(id)) << id;
  for (int32_t id : {999, 1928, 9902}) EXPECT_FALSE(reservedlistid(id)) << id;
}

TEST_F(RegistryTest, GlobalDeleteSparesProtectedNames) {
  const char* all[] = {"m_elem", "quickview", "textgr_1", "textgr_22", "demo_text",
                       "dlgbox_text", "m_palette", "m_temp"};
  for (const char* n : all) reg(n);
  journalstate = JournalState::stepping;
  EXPECT_EQ(deletelists(nullptr, 1, 0), 3);  // m_elem, m_palette, m_temp
  EXPECT_EQ(names(), "quickview textgr_1 textgr_22 demo_text dlgbox_text ");
  journalstate = JournalState::recording;
  keepcolourbar = 1;
  reg("m_palette");
  EXPECT_EQ(deletelists(nullptr, 1, 0), 2);  // recording: the demo texts go
  EXPECT_EQ(names(), "quickview textgr_1 textgr_22 m_palette ");
  EXPECT_EQ(deletelists(nullptr, 0, 0), 0);  // mode 0 deletes nothing
  EXPECT_EQ(deletelists("nothere", 1, 0), 0);
  EXPECT_EQ(deletelists("textgr_1", 1, 0), 1);  // by name even a protected one
  EXPECT_EQ(glnames[3].id, 0);                  // compacted: freed slots hold no id
}

TEST_F(RegistryTest, DeletesByPrefixAndKeepsOnlyOne) {
  for (const char* n : {"m_vektor", "m_elem", "m_vektoren", "m_vektorx", "m_num", "quickview"}) reg(n);
  EXPECT_EQ(deletelistsprefix("m_vektor", 1, 0), 3);
  EXPECT_EQ(names(), "m_elem m_num quickview ");
  EXPECT_EQ(deletelistsprefix("", 1, 0), 0);
  keeponlylist("m_num");
  EXPECT_EQ(names(), "m_num quickview ");
  EXPECT_EQ(findnameslot("m_num", 0), 1);  // keeponlylist does not compact
}

TEST_F(RegistryTest, PurgeShowAndPostLists) {
  for (const char* n : {"a", "m_num3", "b", "isoplot", "m_bar1", "c"}) reg(n);
  glnames[0].state = -1;
  purgelists(0);
  EXPECT_EQ(names(), "m_num3 b isoplot m_bar1 c ");
  const int32_t slots[] = {1, 4};
  showlists(2, 3, slots);
  EXPECT_EQ(glnames[1].state, 1);
  EXPECT_EQ(glnames[4].state, 1);
  showlists(1, 2, slots);
  EXPECT_EQ(glnames[1].state, 0);
  deletepostlists();
  EXPECT_EQ(names(), "b c ");
}

TEST_F(RegistryTest, ModelServicesDeleteThroughTheRegistry) {
  reg("m_elem");
  reg("quickview");
  reg("m_temp");
  deletelistname("m_temp", 0);
  EXPECT_EQ(names(), "m_elem quickview ");
  deletelists(0);
  EXPECT_EQ(names(), "quickview ");
}

class LayerTest : public GraphicsFixture {
 protected:
  void TearDown() override {
    currentstructtype = kMacroStruct;
    GraphicsFixture::TearDown();
  }
};

TEST_F(LayerTest, DefineFindAndFeTwins) {
  EXPECT_EQ(definelayer(5, 3, "base", 0), 0);
  EXPECT_EQ(definelayer(7, 4, "roof", 0), 1);
  currentstructtype = kFeStruct;
  const int32_t s = definelayer(0, 0, "new", 0);
  EXPECT_EQ(layertab[s].id, 8 + 100);  // largest 7
  EXPECT_EQ(layertab[s].colour, 1);
  currentstructtype = kMacroStruct;
  EXPECT_EQ(definelayer(7, 9, "roof2", 1), 1);  // by id: renamed, colour kept
  EXPECT_STREQ(layertab[1].name, "roof2");
  EXPECT_EQ(layertab[1].colour, 4);
  EXPECT_EQ(findlayername("base"), 0);
  EXPECT_EQ(findlayername(""), -1);
  EXPECT_EQ(findlayername("none"), -1);
  EXPECT_EQ(findlayerid(7), 1);
  EXPECT_EQ(findlayerid(42), -1);
  EXPECT_EQ(registerlist(const_cast<char*>("base"), 0), 0);
  char none[] = "none";
  EXPECT_EQ(registerlist(none, 0), 200);
  makefelayers();
  const int32_t twin = findlayerid(107);
  ASSERT_GE(twin, 0);
  EXPECT_STREQ(layertab[twin].name, "roof2_fe");
  EXPECT_EQ(layertab[twin].colour, 4);
  int32_t ids[200];
  const int32_t before = listlayerids(ids, 0);
  makefelayers();
  EXPECT_EQ(listlayerids(ids, 0), before);
  EXPECT_EQ(listlayerids(ids, 1), 2);
  EXPECT_EQ(ids[0], 5);
  EXPECT_EQ(listlayerids(ids, 2), 3);  // base_fe, roof2_fe and the new FE layer
  EXPECT_EQ(ids[0], 105);
  EXPECT_EQ(ids[2], 108);
}

TEST_F(LayerTest, CollectAndCompactKeepColoursWithIds) {
  StructureContainer s;
  s.elemcount = 5;
  s.elemlayer = {0, 3, 1, 3, 9, 1};
  s.elemselect = {0, 1, 0, 1, 0, 1};
  int32_t out[200];
  EXPECT_EQ(collectlayers(s, out, 1), 3);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[2], 9);
  EXPECT_EQ(collectlayers(s, out, 0), 2);
  definelayer(2, 7, "unused", 0);
  definelayer(3, 8, "three", 0);
  definelayer(9, 6, "nine", 0);
  compactlayers(s);
  EXPECT_EQ(layertab[0].id, 3);
  EXPECT_EQ(layertab[0].colour, 8);
  EXPECT_STREQ(layertab[1].name, "nine");
  EXPECT_EQ(layertab[1].colour, 6);
  EXPECT_EQ(layertab[2].id, 0);
  clearlayers();
  EXPECT_EQ(layertab[0].id, 0);
}

TEST_F(LayerTest, InformationTextListsTheLayersOfTheStructure) {
  currentstructtype = kMacroStruct;
  StructureContainer* keep = currentstruct;
  StructureContainer s;
  s.elemcount = 3;
  s.elemlayer = {0, 4, 4, 2};
  currentstruct = &s;
  definelayer(4, 3, "wall", 0);
  definelayer(2, 5, "", 0);
  definelayer(104, 5, "wall_fe", 0);
  const std::string text = layerinfotext(nullptr);
  currentstruct = keep;
  SCOPED_TRACE(text);
  EXPECT_NE(text.find("Macro-Str:"), std::string::npos);
  EXPECT_NE(text.find("LayerID  4: wall \r\n"), std::string::npos);
  EXPECT_NE(text.find("LayerID 2: no name \r\n"), std::string::npos);
  EXPECT_NE(text.find("Number of elements: 2"), std::string::npos);
  EXPECT_EQ(text.find("wall_fe"), std::string::npos);
}

}  // namespace
