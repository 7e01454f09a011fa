// The local refinement and smoothing through their dialog: the pending result, its Undo
// and its commit, the smoothing parameters, and recorded sessions replayed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/netzentz.h"
#include "cpprout/editing/undistort.h"
#include "cpprout/model/structure.h"
#include "editing/editfixture.h"

namespace {

class Netzentz : public EditFixture {
 protected:
  // A 2 x 2 plate (groups 1, 2, 1, 2) whose inner node 5 lies off its place.
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    plate(2, 2);
    festruct.editcoord(5)[0] = 1.4f;
    festruct.editcoord(5)[1] = 1.3f;
  }
  platform::Dialog* open() {
    runcommand(62, 0, nullptr);
    return netzentzcmd ? netzentzcmd->dialogwindow() : nullptr;
  }
  // Selects the elements of the group through the dialog's "Group ID".
  static void group(platform::Dialog* d, const char* g) {
    settextof(d, 1025, g);
    click(d, 1321);
  }
  static std::vector<int32_t> ids() {
    std::vector<int32_t> out;
    for (int32_t e = 1; e <= festruct.elemcount; ++e) out.push_back(festruct.row(e)[0]);
    return out;
  }
};

// Refinement leaves the parents marked beside their children until Undo gives the old
// counts and IDs back; a selection action instead makes the refinement final.
TEST_F(Netzentz, RefinementIsPendingUntilUndoOrCommit) {
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(textof(d, 1053), "0");  // opening clears the selection
  EXPECT_EQ(textof(d, 1457), "30");
  EXPECT_EQ(textof(d, 1000), "0.2");
  EXPECT_EQ(d->control(1287)->check(), 1);
  EXPECT_FALSE(d->control(1833)->isenabled());
  d->control(1287)->setcheck(0);
  d->control(1288)->setcheck(1);  // every boundary edge split
  group(d, "2");                   // elements 2 and 4
  click(d, 1);
  ASSERT_GT(festruct.elemcount, 4);
  EXPECT_LT(festruct.row(2)[0], 0);
  EXPECT_LT(festruct.row(4)[0], 0);
  EXPECT_TRUE(d->control(1833)->isenabled());
  EXPECT_EQ(textof(d, 1053), "0");
  click(d, 1833);
  EXPECT_EQ(festruct.elemcount, 4);
  EXPECT_EQ(festruct.nodecount, 9);
  EXPECT_EQ(ids(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_FALSE(d->control(1833)->isenabled());

  group(d, "2");
  click(d, 1);
  const int32_t refined = festruct.elemcount;
  click(d, 1022);  // "All" makes it final: the parents go
  EXPECT_EQ(festruct.elemcount, refined - 2);
  for (const int32_t id : ids()) EXPECT_GT(id, 0);
  EXPECT_FALSE(d->control(1833)->isenabled());
  click(d, 1833);
  EXPECT_EQ(festruct.elemcount, refined - 2);
  click(d, 2);
}

// Only triangles and quadrilaterals are refined: other selected elements are asked about
// (63542) and left out; with none left nothing is refined or journalled.
TEST_F(Netzentz, OtherTypesAreLeftOut) {
  festruct.editrow(1)[1] = 20;
  festruct.editrow(1)[6] = festruct.editrow(1)[7] = 0;
  startrecording();
  platform::Dialog* d = open();
  group(d, "1");  // the line 1 and the quadrilateral 3
  platform::setheadlessanswer(platform::answerno);
  click(d, 1);
  EXPECT_EQ(festruct.elemcount, 4);
  platform::setheadlessanswer(platform::answeryes);
  group(d, "1");
  click(d, 1);
  EXPECT_GT(festruct.elemcount, 4);
  EXPECT_LT(festruct.row(3)[0], 0);
  EXPECT_GT(festruct.row(1)[0], 0);
  click(d, 1833);
  settextof(d, 1025, "1");
  click(d, 1321);
  festruct.elemselect[3] = 0;  // only the line left selected
  click(d, 1);
  EXPECT_EQ(festruct.elemcount, 4);
  click(d, 2);
  EXPECT_EQ(stoprecording(), "#demovers 60\n#ewahldlg $g 1 \n#ewahldlg $g 1 \n#netzentz $v _1 0 30 \n#netzentz $u \n"
                             "#ewahldlg $g 1 \n");
}

// An angle below 5 smooths with 30 and is shown so; the factor is the command's and stays
// for later replays, which take rule and angle from their line. The factor 0.9 keeps node
// 5 where it is (its edges would get shorter than 0.9 of the longest), 0.2 would not.
TEST_F(Netzentz, SmoothingParametersAndTheHeldFactor) {
  const std::vector<float> start = festruct.coords;
  const auto smoothed = [&start](float factor) {
    festruct.coords = start;
    std::vector<int32_t> flags(5, 1), marks(10, 0);
    flags[0] = 0;
    Undistort u;
    u.rows = festruct.rowblock.edit().data();
    u.rowwidth = festruct.rowwidth;
    u.elemflags = flags.data();
    u.useflags = 1;
    u.elemcount = 4;
    u.coords = festruct.coords.edit().data();
    u.nodecount = 9;
    u.anglelimit = 45;
    u.lengthfactor = factor;
    u.nodemarks = marks.data();
    EXPECT_TRUE(undistort(u));
    std::vector<float> out = festruct.coords;
    festruct.coords = start;
    return out;
  };
  ASSERT_NE(smoothed(0.2f), smoothed(0.9f));
  platform::Dialog* d = open();
  click(d, 1022);
  settextof(d, 1457, "3");
  settextof(d, 1000, "0.9");
  click(d, 1017);
  EXPECT_EQ(netzentzcmd->angle, 30);
  click(d, 2);
  d = open();
  EXPECT_EQ(textof(d, 1457), "30");
  EXPECT_EQ(textof(d, 1000), "0.9");
  click(d, 2);

  festruct.coords = start;
  play(writedemo("e.dem", "#demovers 60\n#ewahldlg $a \n#netzentz $e _1 2 45 \n"));
  EXPECT_EQ(festruct.coords, smoothed(0.9f));
  EXPECT_EQ(netzentzcmd->rule, 2);
  EXPECT_EQ(netzentzcmd->angle, 45);
}

// Smoothing right after a refinement makes the refinement final first: its Undo gives the
// coordinates back and never the replaced parents beside their children.
TEST_F(Netzentz, SmoothingAfterRefinementKeepsTheParentsDeleted) {
  platform::Dialog* d = open();
  group(d, "2");
  click(d, 1);
  const int32_t refined = festruct.elemcount - 2;
  click(d, 1017);
  click(d, 1833);
  EXPECT_EQ(festruct.elemcount, refined);
  std::set<int32_t> seen;
  for (const int32_t id : ids()) {
    EXPECT_GT(id, 0);
    EXPECT_TRUE(seen.insert(id).second) << id;
  }
  click(d, 2);
}

// A session of refinements, smoothings and Undos: played again on the start structure it
// gives the same file; a line that does not read is refused.
TEST_F(Netzentz, RecordedSessionReplaysToTheSameFile) {
  save(2, "start");
  startrecording();
  platform::Dialog* d = open();
  group(d, "2");
  click(d, 1);
  click(d, 1833);  // refinement taken back
  group(d, "1");
  click(d, 1);
  click(d, 1022);  // final
  settextof(d, 1457, "25");
  click(d, 1017);
  click(d, 1833);  // smoothing taken back
  click(d, 1022);
  click(d, 1017);
  click(d, 2);
  EXPECT_EQ(stoprecording(),
            "#demovers 60\n#ewahldlg $g 2 \n#netzentz $v _1 0 30 \n#netzentz $u \n#ewahldlg $g 1 \n"
            "#netzentz $v _1 0 30 \n#ewahldlg $a \n#netzentz $e _1 0 25 \n#netzentz $u \n#ewahldlg $a \n"
            "#netzentz $e _1 0 25 \n");
  replayssame(2, "start");

  const int32_t failures = runfailures();
  play(writedemo("bad.dem", "#demovers 60\n#netzentz $v _1 7 30 \n#netzentz $x _1 0 30 \n#netzentz $u \n"));
  EXPECT_EQ(runfailures(), failures + 3);
}

}  // namespace
