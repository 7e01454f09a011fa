// Element selections made in the plot dialog end to end: a recorded session presses "All",
// "Group ID", "Save as Set" and "S1" and plots; the demo file holds one "#ewahldlg" line
// per selection, and playing it back rebuilds the same selection and the same picture.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cpprout/graphics/services.h"
#include "cpprout/framework/dispatcher.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/model/structure.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/meshfixtures.h"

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
      int32_t* row = s.row(e);
      row[0] = 10 + e;
      row[2] = 1;
      row[3] = (e + 1) / 2;
      s.elemselect[e] = 1;
    });
    currentstruct = &festruct;
    currentstructtype = 2;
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
      "#demovers 60\n#ewahldlg $a \n#ewahldlg $g 2,3 \n#ewahldlg $a \n#ewahldlg $g 1 \n"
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
  EXPECT_EQ(journalstate, 0);
  EXPECT_EQ(selected(festruct.elemselect), recorded);
  EXPECT_EQ(selected(plotparams.plotted), recorded);
  EXPECT_EQ(countvisible(), 4);
  EXPECT_EQ(countmessages("not available"), 0);
}

}  // namespace
