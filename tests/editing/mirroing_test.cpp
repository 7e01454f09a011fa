// Mirroring through the dialog and its journal lines: the pending images and their Undo
// (also after two Applies), the plane through three nodes from a line, refusals that write
// nothing, and a recorded session replayed to the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/mirroing.h"
#include "editing/editfixture.h"
#include "support/demohelpers.h"

namespace {

class Mirroing : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    plate(2, 2);  // 0 <= x, y <= 2, node IDs 101..109
  }
  platform::Dialog* open() {
    runcommand(27, 0, nullptr);
    return mirroingcmd ? mirroingcmd->dialogwindow() : nullptr;
  }
};

// Mirrored at x = 0 the plate doubles and shares its column on the plane; Undo takes the
// images back to the four elements on their nine nodes, whose IDs stay positions.
TEST_F(Mirroing, ImagesArePendingUntilUndone) {
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  click(d, 1022);
  click(d, 1222);
  settextof(d, 1413, "0");
  click(d, 1);
  EXPECT_EQ(festruct.elemcount, 8);
  EXPECT_EQ(festruct.nodecount, 15);
  EXPECT_TRUE(d->control(1833)->isenabled());
  click(d, 1833);
  EXPECT_EQ(festruct.elemcount, 4);
  EXPECT_EQ(festruct.nodecount, 9);
  EXPECT_EQ(festruct.nodeids[9], 9);
  EXPECT_FALSE(d->control(1833)->isenabled());
  click(d, 2);
}

// Two Applies in a row: the second accepts the first, so Undo takes back only the second
// images and leaves the structure as the first made it.
TEST_F(Mirroing, UndoAfterTwoAppliesKeepsTheFirst) {
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  click(d, 1022);
  click(d, 1222);
  settextof(d, 1413, "0");
  click(d, 1);
  ASSERT_EQ(festruct.elemcount, 8);
  const Contents first = contents(festruct);
  click(d, 1022);
  click(d, 1223);
  settextof(d, 1414, "0");
  click(d, 1);
  EXPECT_EQ(festruct.elemcount, 16);
  click(d, 1833);
  EXPECT_EQ(contents(festruct), first);
  click(d, 2);
  EXPECT_EQ(contents(festruct), first);
}

// A line with the plane through nodes 1, 3 and 7, the plate's own plane: every image lies
// on its source's nodes. Three nodes on one line define no plane: refused.
TEST_F(Mirroing, PlaneThroughThreeNodesFromALine) {
  const int32_t failures = runfailures();
  play(writedemo("m.dem", "#demovers 60\n#ewahldlg $a \n#mirroing _1 4 0 0 0 _2 0 0 0 _3 1,3,7 \n"));
  ASSERT_EQ(festruct.elemcount, 8);
  EXPECT_EQ(festruct.nodecount, 9);
  for (int32_t e = 5; e <= 8; ++e) {
    std::vector<int32_t> image(festruct.row(e) + 4, festruct.row(e) + 8), source(festruct.row(e - 4) + 4, festruct.row(e - 4) + 8);
    std::sort(image.begin(), image.end());
    std::sort(source.begin(), source.end());
    EXPECT_EQ(image, source) << e;
  }
  play(writedemo("n.dem", "#demovers 60\n#ewahldlg $a \n#mirroing _1 4 0 0 0 _2 0 0 0 _3 3,9,6 \n"));
  EXPECT_EQ(countmessages("Fixpoints are wrong"), 1);
  EXPECT_EQ(runfailures(), failures + 1);
  EXPECT_EQ(festruct.elemcount, 8);
}

// No selection, or plane nodes that the table does not hold: refused with a message, no
// line written, nothing changed.
TEST_F(Mirroing, RefusalsWriteNoLine) {
  startrecording();
  platform::Dialog* d = open();
  click(d, 1);
  EXPECT_EQ(countmessages("Specify element selection"), 1);
  click(d, 1022);
  click(d, 1065);
  settextof(d, 1017, "1 2 99");
  click(d, 1);
  EXPECT_EQ(countmessages("Node 99 is not defined"), 1);
  EXPECT_EQ(festruct.elemcount, 4);
  click(d, 2);
  EXPECT_EQ(countof(stoprecording(), "#mirroing"), 0);
}

// Images at y = 0 in their groups + 100, taken back, then at x = 2 with new group 7:
// replayed on the start structure the session writes the same file.
TEST_F(Mirroing, RecordedSessionReplaysToTheSameFile) {
  save(2, "start");
  startrecording();
  platform::Dialog* d = open();
  click(d, 1022);
  click(d, 1223);
  click(d, 1002);
  settextof(d, 1669, "100");
  click(d, 1);
  EXPECT_EQ(festruct.row(5)[3], 101);
  click(d, 1833);
  click(d, 1022);
  click(d, 1222);
  settextof(d, 1413, "2");
  click(d, 1288);
  settextof(d, 1347, "7");
  click(d, 1);
  EXPECT_EQ(festruct.row(8)[3], 7);
  click(d, 2);
  const std::string journal = stoprecording();
  EXPECT_NE(journal.find("#mirroing _1 2 1 100 "), std::string::npos) << journal;
  EXPECT_NE(journal.find("#mirroing $u \n"), std::string::npos) << journal;
  replayssame(2, "start");
}

}  // namespace
