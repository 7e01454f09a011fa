// The lines of the VDAFS sheet read as their writers give them, page by page and action by
// action (the number of "_1"). A line with a number more or less in a group, or with a
// group its action does not hold, is refused as it is read - naming the group and both
// counts - and changes nothing: not the store (its entities, their plotted and selected
// words, the surface meshes, the active SURF), not the structures, not which structure is
// current (the sheet's state is not even opened). A limits text of a number too many is
// refused alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/services.h"
#include "cpprout/model/state.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/state.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/dialoghelpers.h"
#include "support/linejudge.h"
#include "support/messagecapture.h"
#include "support/modelsnapshot.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples/";

// The store as a line could change it, and which entity is active.
struct Store {
  std::vector<VdaEntity> entities{vdastore.table.begin(), vdastore.table.end()};
  int32_t active = vdastore.active;
  int32_t open = vdafsactive;
  bool operator==(const Store&) const = default;
};

class VdafsLines : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    installgraphicshooks();
    fs::copy_file(kExamples + "vdafs.vda", scratch + "/vdafs.vda", fs::copy_options::overwrite_existing);
    play(writedemo("read.dem", "#demovers 60\n#VDAFS 760 _1 1 _2 ./vdafs.vda \n#VDAFS -1 \n"));
    ASSERT_EQ(vdastore.count, 11);
    ASSERT_EQ(runfailures(), 0);
  }
  void TearDown() override {
    platform::clearqueueddialoganswers();
    platform::clearheadlessanswers();
    AppFixture::TearDown();
  }
  int32_t replay(const std::string& lines) {
    clearrunfailures();
    play(writedemo("lines.dem", "#demovers 60\n" + lines + "\n"));
    return runfailures();
  }
  // A replayed line refused changes nothing: not the model, not the store.
  const LineJudge judge{
      .replay = [this](const std::string& lines) { play(writedemo("lines.dem", "#demovers 60\n" + lines)); },
      .unchanged = watchingboth(watchingmodel(), watching([] { return Store(); }))};
  // The plotted word of every entity, as the Plot page writes it.
  static std::string flags(int32_t count) {
    std::string text;
    for (int32_t i = 0; i < count; ++i) text += i % 2 ? "1 " : "0 ";
    return text;
  }
};

TEST_F(VdafsLines, PageLinesTakeTheirCounts) {
  const std::string plot = "#VDAFS 761 _1 1 _2 6 0 0 _3 " + flags(11);
  std::string pairs = "#VDAFS 762 _1 8  _2 2 _3 2 1 1 0 _7";
  for (int k = 0; k < 30; ++k) pairs += " " + std::to_string(k % 6 + 1);
  std::string element = "#VDAFS 763 _1 6  _3 1 3 4 2";
  for (int k = 4; k < 20; ++k) element += " 0";
  std::string longelement = element;
  for (int k = 20; k < 40; ++k) longelement += " 0";
  const std::vector<LineGroup> groups = {
      {"#VDAFS 760 _1 1 _2 ./vdafs.vda ", 1, "1", "action", "ms"},
      {"#VDAFS 760 _1 1 _2 ./vdafs.vda ", 2, "1", "a file name", "ms"},
      {"#VDAFS 760 _1 2 _3 ./vdafs.vd ", 3, "1", "a file name", "ms"},
      {plot, 2, "3", "choice, combine, use layer"},
      {plot, 3, "0 to 11", "plotted flags", "ms"},
      {"#VDAFS 762 _1 1 _2 2 _3 1 0 1 0 ", 2, "1", "active SURF"},
      {"#VDAFS 762 _1 1 _2 2 _3 1 0 1 0 ", 3, "4", "mode, count, colour, neighbour"},
      {"#VDAFS 762 _1 4 _4 0 0 0 0 0 ", 4, "5", "neighbours"},
      {"#VDAFS 762 _1 6 _5 1 ", 5, "1", "neighbour"},
      {"#VDAFS 762 _1 11 _2 2 _6 7 ", 6, "1", "nodes left"},
      {"#VDAFS 762 _1 8  _2 2 _3 2 1 1 0 _6 3 3 _7 ", 6, "2", "count, origin"},
      {pairs, 7, "0 to 30", "node pairs", "ms"},
      {"#VDAFS 763 _1 5  _2 40 1 3 3 0 0 _5 2 ", 2, "6", "type and colours"},
      {"#VDAFS 763 _1 5  _2 40 1 3 3 0 0 _5 2 ", 5, "1", "active SURF"},
      {"#VDAFS 763 _1 3 _4 0 0 0 0 0 ", 4, "5", "neighbours"},
      {element, 3, "20 to 40", "nodes", "ls"},
      {longelement, 3, "20 to 40", "nodes", "ms"},
      {"#VDAFS 764 _1 4 _2 0 1 1 0 0 ", 2, "5", "options"},
      {"#VDAFS 765 _1 3 _2 1 ", 2, "1", ""},
      {"#VDAFS 765 _1 4 _2 0 5 ", 2, "2", "target, value"},
      // A part of one member: a member more or less than its count says (the count and the
      // members the group holds).
      {"#VDAFS 765 _1 1 _2 0 _3 1 2 ", 3, "2", "count, part members"},
      {"#VDAFS -1 ", 0, "1", "", "ms"},
  };
  for (const LineGroup& g : groups)
    for (const SpoiledLine& l : spoiledlines(g)) judge(l);
  // Placed parameters come in pairs; an element line of a definition holds its twenty
  // nodes at least; groups an action does not hold.
  judge.refused("#VDAFS 762 _1 2 _2 2 _3 5 0 1 1 _8 0.5 0.5 0.25 ",
                {countsaid(8, "placed parameters", 3, "0 to 2097152, a multiple of 2")});
  judge.refused("#VDAFS 762 _1 5 _2 2 ", {"group _2 is no group of this line"});
  judge.refused("#VDAFS 763 _1 1 _5 2 ", {"group _5 is no group of this line"});
  judge.refused("#VDAFS 764 _1 1 _2 0 1 1 0 0 ", {"group _2 is no group of this line"});
  judge.refused("#VDAFS 765 _1 2 _2 1 ", {"group _2 is no group of this line"});
  judge.refused("#VDAFS 760 _1 2 _2 ./vdafs.vda ", {"group _2 is no group of this line"});
  // The lines as written are read.
  for (const std::string& line : {plot, std::string("#VDAFS 762 _1 1 _2 2 _3 1 0 1 0 "),
                                  std::string("#VDAFS 765 _1 3 _2 1 "), std::string("#VDAFS 765 _1 1 _2 0 _3 1 2 "),
                                  std::string("#VDAFS 764 _1 4 _2 0 1 1 0 0 "), std::string("#VDAFS -1 ")})
    judge.sound(line, false);
}

// The element lines a replayed definition reads for itself hold twenty nodes at least: a
// shorter one ends the definition, refused, and defines nothing; the elements before it
// stay.
TEST_F(VdafsLines, ElementLinesOfADefinitionTakeTheirCounts) {
  ASSERT_EQ(replay("#VDAFS 762 _1 1 _2 2 _3 1 0 1 0 \n#VDAFS 762 _1 2 _2 2 _3 1 0 1 0 \n#VDAFS -1 "), 0);
  std::string element = "#VDAFS 763 _1 6  _3 1 3 4 2", shortelement = "#VDAFS 763 _1 6  _3 3 5 6 4";
  for (int k = 4; k < 20; ++k) element += " 0";
  for (int k = 4; k < 19; ++k) shortelement += " 0";
  MessageCapture capture;
  EXPECT_EQ(replay("#VDAFS 763 _1 5  _2 40 1 3 3 0 0 _5 2\n#VDAFS 763 _1 0\n" + element + "\n" + shortelement +
                   "\n#VDAFS 763 _1 7\n#VDAFS -1 "),
            1)
      << capture.text();
  EXPECT_EQ(capture.count(countsaid(3, "nodes", 19, "20 to 40")), 1) << capture.text();
  const VdaSurf* roof = vdastore.table[2].as<VdaSurf>();
  ASSERT_NE(roof, nullptr);
  EXPECT_EQ(roof->elemcount, 1);
}

// "XYZ limits" takes six numbers: fewer are said as such (the part selection stays), one
// more is refused naming the field and both counts.
TEST_F(VdafsLines, LimitsTakeSixNumbers) {
  runcommand(kVdafsCode, 0, nullptr);
  ASSERT_NE(vdafscmd, nullptr);
  ASSERT_TRUE(vdafscmd->sheet);
  vdafscmd->sheet->activatepage(2);
  platform::Dialog* select = vdafscmd->sheet->page(2);
  for (const auto& [limits, said] : std::vector<std::pair<std::string, std::string>>{
           {"0 10 0 10 0 10 5", "XYZ limits takes at most 6 numbers, but \"0 10 0 10 0 10 5\" holds 7"},
           {"0 10 0 10", "Too few numbers are given"}}) {
    SCOPED_TRACE(limits);
    settextof(select, 1246, limits);
    const Store store;
    MessageCapture capture;
    click(select, 2018);
    EXPECT_EQ(capture.count(said), 1) << capture.text();
    EXPECT_TRUE(store == Store());
    EXPECT_EQ(vdafscmd->selectpage->partcount, 0);
  }
  settextof(select, 1246, "-10 10 -10 10 -10 10");
  click(select, 2018);
  EXPECT_GT(vdafscmd->selectpage->partcount, 0);
  platform::queueheadlessanswer(platform::answerno);
  vdafscmd->close();
}

}  // namespace
