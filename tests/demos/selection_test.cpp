// Element selections made in the plot dialog end to end: a recorded session presses "All",
// "Group ID", "Save as Set" and "S1" and plots; the demo file holds one "#ewahldlg" line
// per selection, and playing it back rebuilds the same selection and the same picture.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/graphics/services.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/model/structure.h"
#include "cpprout/graphics/state.h"
#include "cpprout/selection/layer.h"
#include "cpprout/selection/selectelem.h"
#include "cpprout/selection/selectionsets.h"
#include "cpprout/selection/selectnode.h"
#include "platform/dialogs.h"
#include "platform/loops.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/meshfixtures.h"
#include "support/testpaths.h"

namespace {

using Set = std::set<int32_t>;

class SelectionDemo : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    installgraphicshooks();
    // Six unit quads in a row, two per group (groups 1, 2, 3), IDs 11..16.
    createstruct(10, 8, 20, 2);
    StructureContainer& s = festruct;
    meshfixtures::addstrip(s, 6, [&s](int32_t e) {
      int32_t* row = s.editrow(e);
      row[0] = 10 + e;
      row[2] = 1;
      row[3] = (e + 1) / 2;
      s.elemselect[e] = 1;
    });
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
  }
  static Set selected(const std::vector<int32_t>& flags) {
    Set out;
    for (int32_t i = 1; i <= festruct.elemcount && i < static_cast<int32_t>(flags.size()); ++i)
      if (flags[i] > 0) out.insert(i);
    return out;
  }
};

TEST_F(SelectionDemo, PlotDialogSelectionsReplayTheSame) {
  const std::string file = scratch + "/selection.dem";
  startrecording(file);

  runcommand(10, 0, nullptr);
  ASSERT_NE(plotstructcmd, nullptr);
  platform::Dialog* d = plotstructcmd->dialog.get();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(textof(d, 1053), "6");  // opening selects every element
  settextof(d, 1705, "2 3");
  click(d, 1320);
  EXPECT_EQ(textof(d, 1053), "4");
  EXPECT_EQ(textof(d, 1705), " ");
  settextof(d, 1008, "1");
  click(d, 2099);
  EXPECT_EQ(countmessages("4 elements saved under set1"), 1);
  click(d, 1022);
  EXPECT_EQ(textof(d, 1053), "6");
  settextof(d, 1705, "1");
  click(d, 1320);
  EXPECT_EQ(textof(d, 1053), "2");
  click(d, 1381);
  EXPECT_EQ(textof(d, 1053), "4");
  click(d, 1);
  stoprecording();

  const std::string journal = readfile(file);
  const std::string selections =
      "#demovers 60\n#changestruct _1 2 \n#ewahldlg $a \n#ewahldlg $g 2,3 \n#ewahldlg $a \n#ewahldlg $g 1 \n"
      "#ewahldlg $s 1 \n#plotstruct _1 ";
  EXPECT_EQ(journal.compare(0, selections.size(), selections), 0) << journal;
  const Set recorded = selected(festruct.elemselect);
  EXPECT_EQ(recorded, (Set{3, 4, 5, 6}));
  EXPECT_EQ(selected(plotparams.plotted), recorded);

  // Another selection and picture in between; the playback restores both.
  for (int32_t e = 1; e <= 6; ++e) festruct.elemselect[e] = e == 1 ? 1 : 0;
  markselectionchanged();
  click(d, 1);
  ASSERT_EQ(selected(plotparams.plotted), Set{1});
  play(file);
  EXPECT_EQ(journalstate, JournalState::idle);
  EXPECT_EQ(selected(festruct.elemselect), recorded);
  EXPECT_EQ(selected(plotparams.plotted), recorded);
  EXPECT_EQ(countvisible(), 4);
  EXPECT_EQ(countmessages("not available"), 0);
}

// "New selection ->" of the plot dialog opens the element selection dialog in its place;
// what the user builds there is journalled as one range line when it closes, and the
// playback rebuilds it without the dialog.
TEST_F(SelectionDemo, NestedElementSelectionReplaysTheSame) {
  const std::string file = scratch + "/nested.dem";
  startrecording(file);
  runcommand(10, 0, nullptr);
  platform::Dialog* d = plotstructcmd->dialog.get();
  ASSERT_NE(d, nullptr);
  bool drove = false;
  // The nested dialog waits in its own loop: a timer acts as the user there.
  platform::starttimer(4711, 10, [&drove, d] {
    platform::killtimer(4711);
    ASSERT_NE(selectelemcmd, nullptr);
    platform::Dialog* e = selectelemcmd->dialog.get();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(d->isvisible());  // the caller is hidden meanwhile
    click(e, 1140);                // "New selection"
    e->control(1102)->setcheck(1);  // "Group range"
    settextof(e, 1120, "2 3");
    click(e, 1138);
    click(e, 1141);
    e->control(1101)->setcheck(1);  // "ID range"
    settextof(e, 1120, "11");
    click(e, 1138);
    click(e, 1141);
    click(e, 1);
    drove = true;
  });
  click(d, 1040);
  EXPECT_TRUE(drove);
  EXPECT_TRUE(d->isvisible());
  EXPECT_EQ(textof(d, 1053), "5");
  click(d, 1);
  stoprecording();
  const std::string journal = readfile(file);
  EXPECT_NE(journal.find("#ewahldlg $w _1 1 3 - 6  \n#plotstruct"), std::string::npos) << journal;
  const Set recorded = selected(festruct.elemselect);
  EXPECT_EQ(recorded, (Set{1, 3, 4, 5, 6}));

  for (int32_t e = 1; e <= 6; ++e) festruct.elemselect[e] = 0;
  play(file);
  EXPECT_EQ(selected(festruct.elemselect), recorded);
  EXPECT_EQ(selected(plotparams.plotted), recorded);
  EXPECT_EQ(countmessages("not available"), 0);
}

// The layer command turns two display lists of the plot off; the line it journals turns
// the same lists off again on replay. Erasing removes the marked list.
TEST_F(SelectionDemo, LayerCommandHidesAndReplays) {
  runcommand(10, 0, nullptr);
  click(plotstructcmd->dialog.get(), 1);
  showselection(2);  // a second list: the highlight "m_temp"
  layer(nullptr, 0);
  ASSERT_NE(layercmd, nullptr);
  platform::Dialog* d = layercmd->dialog.get();
  ASSERT_NE(d, nullptr);
  platform::Control* list = d->control(1180);
  const int32_t lines = list->itemcount();
  ASSERT_GE(lines, 2);
  EXPECT_EQ(list->itemtext(0).substr(0, 1), "0");
  const std::string file = scratch + "/layer.dem";
  startrecording(file);
  list->setselected(0, true);
  list->setselected(1, true);
  click(d, 1184);
  EXPECT_EQ(glnames[0].state, 1);
  EXPECT_EQ(glnames[1].state, 1);
  EXPECT_EQ(list->itemtext(0).substr(0, 1), "1");  // the list follows the redraw
  click(d, 2);
  stoprecording();
  const std::string journal = readfile(file);
  EXPECT_NE(journal.find("#layer _1 3 2 _2 0 1 \n"), std::string::npos) << journal;
  // The recorded line run as the player runs it.
  glnames[0].state = glnames[1].state = 0;
  const size_t at = journal.find("#layer");
  ASSERT_NE(at, std::string::npos);
  const std::string line = journal.substr(at, journal.find('\n', at) - at + 1);
  journalstate = JournalState::stepping;
  layer(line.c_str(), 0);
  journalstate = JournalState::idle;
  EXPECT_EQ(glnames[0].state, 1);
  EXPECT_EQ(glnames[1].state, 1);
  // Erase the first list.
  const std::string first = glnames[0].name;
  layer(nullptr, 0);
  list->setselected(0, true);
  click(d, 1);
  EXPECT_NE(std::string(glnames[0].name), first);
  EXPECT_EQ(list->itemcount(), lines - 1);
  click(d, 2);
}

// The selection demo of the examples folder on the plate: the replayed lines leave
// elements 1 and 2 and nodes 1 to 3 selected, and the plot shows the two elements.
TEST_F(SelectionDemo, ExampleDemoReplays) {
  for (const char* name : {"plate.fes", "selection.dem"}) {
    std::ifstream in(std::string(VORNIKA_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    std::ofstream out(scratch + "/" + name, std::ios::binary);
    out << in.rdbuf();
  }
  play(scratch + "/selection.dem");
  EXPECT_EQ(countmessages("not available"), 0);
  ASSERT_EQ(festruct.elemcount, 4);
  EXPECT_EQ(selected(festruct.elemselect), (Set{1, 2}));
  EXPECT_EQ(selected(plotparams.plotted), (Set{1, 2}));
  Set nodes;
  for (int32_t n = 1; n <= festruct.nodecount; ++n)
    if (festruct.nodeselect[n] > 0) nodes.insert(n);
  EXPECT_EQ(nodes, (Set{1, 2, 3}));
}

}  // namespace
