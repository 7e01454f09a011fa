// The element, node and layer selection dialogs driven by control id on a headless
// program: criteria, combinations, node parts of elements and layers.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/criteria.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/selection/state.h"
#include "cpprout/selection/selectelem.h"
#include "cpprout/selection/selectlayer.h"
#include "cpprout/selection/selectnode.h"
#include "platform/dialogs.h"
#include "platform/loops.h"
#include "support/appfixture.h"
#include "support/dialoghelpers.h"
#include "support/files.h"

namespace {

using Set = std::set<int32_t>;

class SelectCommands : public AppFixture {
 protected:
  // n quads of the FE structure in a strip: element i has ID i, group i, mechanical type
  // 10 + i, layer 100 + i; nodes 1..2n + 2 with IDs 10 x number.
  void strip(int32_t n) {
    createstruct(n, 24, 2 * n + 2, 2);
    StructureContainer& s = festruct;
    s.nodecount = 2 * n + 2;
    for (int32_t k = 1; k <= s.nodecount; ++k) {
      s.nodeids[k] = 10 * k;
      s.editcoord(k)[0] = static_cast<float>((k - 1) / 2);
      s.editcoord(k)[1] = static_cast<float>((k - 1) % 2);
      s.editcoord(k)[2] = 0.0f;
    }
    s.elemlayer.assign(static_cast<size_t>(n) + 1, 0);
    for (int32_t i = 1; i <= n; ++i) {
      int32_t* r = s.editrow(i);
      r[0] = i;
      r[1] = 40;
      r[2] = 10 + i;
      r[3] = i;
      r[4] = 2 * i - 1;
      r[5] = 2 * i + 1;
      r[6] = 2 * i + 2;
      r[7] = 2 * i;
      s.elemlayer[i] = 100 + i;
    }
    s.elemcount = n;
    s.elemselect.assign(static_cast<size_t>(n) + 1, 0);
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
  }
  static Set flagged(const std::vector<int32_t>& flags, int32_t n) {
    Set out;
    for (int32_t i = 1; i <= n && i < static_cast<int32_t>(flags.size()); ++i)
      if (flags[i] > 0) out.insert(i);
    return out;
  }
  static Set selectedelems() { return flagged(festruct.elemselect, festruct.elemcount); }
  static Set selectednodes() { return flagged(festruct.nodeselect, festruct.nodecount); }
  platform::Dialog* openelem() {
    selectelem(nullptr, 0);
    return selectelemcmd ? selectelemcmd->dialog.get() : nullptr;
  }
  // Only the combination radio k (0..3) set.
  static void combination(platform::Dialog* d, int k) {
    for (int j = 0; j < 4; ++j) d->control(1111 + j)->setcheck(j == k ? 1 : 0);
  }
  // One criterion (radio index 0..7) with a parameter, then "Get part selection".
  Set part(platform::Dialog* d, int radio, const std::string& text) {
    for (int j = 0; j < 8; ++j) d->control(1101 + j)->setcheck(j == radio ? 1 : 0);
    d->control(1120)->settext(text);
    d->control(1138)->click();
    return flagged(selectelemcmd->part, festruct.elemcount);
  }
};

// "Plot part selection" marks the part and reports its count, not that of the selection.
TEST_F(SelectCommands, PlotPartReportsThePart) {
  strip(12);
  platform::Dialog* d = openelem();
  ASSERT_NE(d, nullptr);
  std::fill(festruct.elemselect.begin(), festruct.elemselect.end(), 1);
  ASSERT_EQ(part(d, 1, "3 9"), (Set{3, 4, 5, 6, 7, 8, 9}));
  d->control(1139)->click();
  EXPECT_EQ(textof(d, 1122), "7");
  EXPECT_EQ(selectedelems().size(), 12u);  // the selection itself is untouched
}

TEST_F(SelectCommands, ElementCriteria) {
  strip(12);
  platform::Dialog* d = openelem();
  ASSERT_NE(d, nullptr);
  struct Case {
    int radio;
    const char* text;
    Set expected;
  };
  const Case cases[] = {
      {1, "7", {7}},           {1, "3 9", {3, 4, 5, 6, 7, 8, 9}}, {1, "9 3", {3, 9}},
      {1, "1 5 9", {1, 5, 9}}, {4, "112 105", {}},                {4, "103 104", {3, 4}},
      {-1, "2 4", {2, 3, 4}},  {3, "11 12", {1, 2}},              {2, "40", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {7, "1 26", {1, 12}},    {6, "1 5", {}},                    {0, "", {}},
      {5, "-0.5 1.5 -1 2 -1 1", {1}}, {5, "-0.5 1.5 -1 2 -1 1 0", {1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(part(d, c.radio, c.text), c.expected) << c.radio << " " << c.text;
    EXPECT_EQ(textof(d, 1120), "");
    EXPECT_EQ(textof(d, 1122), std::to_string(c.expected.size()));
  }
  // A box in an undefined coordinate system ends the action: nothing marked, the
  // parameter stays.
  EXPECT_EQ(part(d, 5, "-0.5 1.5 -1 2 -1 1 7"), Set{});
  EXPECT_EQ(textof(d, 1120), "-0.5 1.5 -1 2 -1 1 7");
}

TEST_F(SelectCommands, Combinations) {
  strip(20);
  for (int32_t i = 1; i <= 20; ++i) festruct.elemselect[i] = i % 2;
  platform::Dialog* d = openelem();
  ASSERT_NE(d, nullptr);
  // Opening keeps the element selection.
  EXPECT_EQ(textof(d, 1123), "10");
  // An empty part selection leaves the selection as it is, whatever the combination.
  combination(d, 3);
  click(d, 1141);
  EXPECT_EQ(selectedelems().size(), 10u);
  // Complement of 1..10: exactly 11..20.
  part(d, 0, "1 10");
  click(d, 1141);
  EXPECT_EQ(selectedelems(), (Set{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
  EXPECT_EQ(textof(d, 1123), "10");
  EXPECT_EQ(textof(d, 1122), "0");
  // Intersection and delete.
  combination(d, 1);
  part(d, 0, "9 12");
  click(d, 1141);
  EXPECT_EQ(selectedelems(), (Set{11, 12}));
  combination(d, 2);
  part(d, 0, "12");
  click(d, 1141);
  EXPECT_EQ(selectedelems(), Set{11});
  // "All" through the service, then add and save as set 2.
  combination(d, 0);
  click(d, 1131);
  EXPECT_EQ(textof(d, 1122), "20");
  EXPECT_EQ(selectedelems(), Set{11});  // the service worked on the part selection
  click(d, 1144);
  EXPECT_EQ(selectedelems().size(), 20u);
  EXPECT_EQ(countmessages("20 elements saved under set2"), 1);
  click(d, 1140);
  EXPECT_EQ(selectedelems(), Set{});
  click(d, 1133);  // part := set 2
  EXPECT_EQ(textof(d, 1122), "20");
  click(d, 1);
  EXPECT_FALSE(d->isvisible());
}

TEST_F(SelectCommands, NodeSelection) {
  strip(4);  // nodes 1..10, IDs 10..100
  festruct.nodeselect.assign(11, 1);
  selectnode(nullptr, 0);
  ASSERT_NE(selectnodecmd, nullptr);
  platform::Dialog* d = selectnodecmd->dialog.get();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(selectednodes(), Set{});  // opening empties the node selection
  EXPECT_EQ(textof(d, 1123), "0");
  settextof(d, 1154, "100 50");
  click(d, 1156);
  EXPECT_EQ(textof(d, 1122), "0");
  settextof(d, 1154, "30");
  click(d, 1156);
  EXPECT_EQ(flagged(selectnodecmd->part, 10), Set{3});
  click(d, 1141);
  EXPECT_EQ(selectednodes(), Set{3});
  // Box: x in [0.5, 1.5] and any y: nodes 3 and 4.
  settextof(d, 1155, "0.5 1.5 -1 2 -1 1");
  click(d, 1157);
  click(d, 1141);
  EXPECT_EQ(selectednodes(), (Set{3, 4}));
  // Element nodes of element 4; complement.
  festruct.elemselect.assign(5, 0);
  festruct.elemselect[4] = 1;
  click(d, 1158);
  EXPECT_EQ(flagged(selectnodecmd->part, 10), (Set{7, 8, 9, 10}));
  combination(d, 3);
  click(d, 1141);
  EXPECT_EQ(selectednodes(), (Set{1, 2, 3, 4, 5, 6}));
  click(d, 1145);
  EXPECT_EQ(countmessages("6 nodes saved under set3"), 1);
  click(d, 1140);
  EXPECT_EQ(selectednodes(), Set{});
  click(d, 1134);
  EXPECT_EQ(textof(d, 1122), "6");
  click(d, 2);
  EXPECT_FALSE(d->isvisible());
}

// Corner and face choices of "Element nodes" on 20-node hexahedra, 15-node wedges and
// quadrilaterals.
TEST_F(SelectCommands, ElementNodeFaces) {
  createstruct(3, 24, 40, 2);
  StructureContainer& s = festruct;
  s.nodecount = 40;
  s.elemcount = 3;
  int32_t* hexa = s.editrow(1);
  hexa[1] = 82;
  for (int k = 0; k < 20; ++k) hexa[4 + k] = 1 + k;
  int32_t* wedge = s.editrow(2);
  wedge[1] = 62;
  for (int k = 0; k < 15; ++k) wedge[4 + k] = 21 + k;
  int32_t* quad = s.editrow(3);
  quad[1] = 40;
  for (int k = 0; k < 4; ++k) quad[4 + k] = 36 + k;
  std::vector<int32_t> flags;
  auto run = [&](int32_t element, int32_t corners, int32_t base, int32_t top) {
    s.elemselect.assign(4, 0);
    s.elemselect[element] = 1;
    markelementnodes(s, corners, base, top, flags);
    return flagged(flags, 40);
  };
  EXPECT_EQ(run(1, 1, 0, 0), (Set{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(run(2, 0, 1, 0), (Set{24, 25, 26, 33, 34, 35}));  // positions 4-6 and 13-15
  EXPECT_EQ(run(2, 1, 0, 1), (Set{21, 22, 23}));
  EXPECT_EQ(run(3, 0, 0, 1), (Set{36, 37, 38, 39}));
  EXPECT_EQ(run(1, 0, 1, 1), (Set{1, 2, 3, 4, 9, 10, 11, 12}));  // top wins
}

TEST_F(SelectCommands, LayerSelection) {
  strip(4);  // layers 101..104
  clearlayers();
  definelayer(102, 0, "deck", 1);
  definelayer(104, 0, "wall", 1);
  definelayer(107, 0, "unused", 1);
  festruct.elemselect[1] = 1;
  selectlayer(nullptr, 0);
  ASSERT_NE(selectlayercmd, nullptr);
  platform::Dialog* d = selectlayercmd->dialog.get();
  ASSERT_NE(d, nullptr);
  platform::Control* list = d->control(1160);
  ASSERT_EQ(list->itemcount(), 3);
  EXPECT_EQ(list->itemtext(0), " 102  deck");
  // Cancel changes nothing.
  list->setselected(0, true);
  click(d, 2);
  EXPECT_EQ(selectedelems(), Set{1});
  // Two layers: their elements; none: an empty selection.
  selectlayer(nullptr, 0);
  list->setselected(0, true);
  list->setselected(1, true);
  click(d, 1);
  EXPECT_EQ(selectedelems(), (Set{2, 4}));
  selectlayer(nullptr, 0);
  click(d, 1161);
  click(d, 1162);
  click(d, 1);
  EXPECT_EQ(selectedelems(), Set{});
}

// The pick-mode dialog waits for its answer: "Apply" takes the marked kind and the box
// size typed beside the node radios, "Cancel" gives 0.
TEST_F(SelectCommands, PickModeDialog) {
  graphicsstate.pickboxsize = 0;
  platform::starttimer(4712, 10, [] {
    platform::killtimer(4712);
    platform::Dialog* d = digicmd ? digicmd->dialog.get() : nullptr;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->control(1172)->check(), 1);  // "multiple nodes" at the first opening
    EXPECT_EQ(textof(d, 1175), "20");
    for (int k = 0; k < 4; ++k) d->control(1171 + k)->setcheck(k == 0 ? 1 : 0);
    settextof(d, 1175, "12");
    click(d, 1);
  });
  EXPECT_EQ(choosepickmode(), 14);
  EXPECT_EQ(pickdialogchoice, 0);
  EXPECT_EQ(graphicsstate.pickboxsize, 12);
  platform::starttimer(4713, 10, [] {
    platform::killtimer(4713);
    click(digicmd->dialog.get(), 2);
  });
  EXPECT_EQ(choosepickmode(), 0);
}

// "Set 1" and "File ->" of the element selection dialog opened from the menu are journalled
// (the selection before the set): the replay stores the same set and writes the same set
// file, whose name holds a blank and an ampersand; a later "$s 1" recalls the set.
TEST_F(SelectCommands, StoredSetAndSetFileReplay) {
  strip(12);
  const std::string session = scratch + "/sets.dem", setfile = scratch + "/my sets&1.ewf";
  startrecording(session);
  platform::Dialog* d = openelem();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(part(d, 1, "3 6"), (Set{3, 4, 5, 6}));
  combination(d, 0);
  click(d, 1143);
  queuepath(scratch + "/my sets&1");
  click(d, 1146);
  click(d, 1);
  stoprecording();
  const std::string journal = readfile(session);
  EXPECT_LT(journal.find("#ewahldlg $w _1 3 - 6 "), journal.find("#ewahldlg $v 1 ")) << journal;
  EXPECT_NE(journal.find("#ewahldlg $o _1 ./my&sets%261.ewf "), std::string::npos) << journal;
  const std::string file = readfile(setfile);
  ASSERT_FALSE(file.empty());
  std::filesystem::remove(setfile);

  strip(12);  // no sets, nothing selected
  play(session);
  EXPECT_EQ(readfile(setfile), file);
  play(writedemo("recall.dem", "#demovers 60\n#ewahldlg $a \n#ewahldlg $s 1 \n"));
  EXPECT_EQ(selectedelems(), (Set{3, 4, 5, 6}));

  // The set file read back on replay: set 1 of a fresh strip is that of the file.
  strip(12);
  play(writedemo("read.dem", "#demovers 60\n#ewahldlg $i _1 ./my&sets%261.ewf \n#ewahldlg $s 1 \n"));
  EXPECT_EQ(selectedelems(), (Set{3, 4, 5, 6}));
  // A missing file is said and fails the run.
  const int32_t failures = runfailures();
  play(writedemo("missing.dem", "#demovers 60\n#ewahldlg $i _1 ./none.ewf \n"));
  EXPECT_EQ(runfailures(), failures + 1);
}

}  // namespace
