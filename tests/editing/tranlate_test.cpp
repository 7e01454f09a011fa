// The 3D extension and translation through the dialog and its journal lines: a move that
// replaces its sources and merges on accept, Undo after two runs, the axis directions,
// moving only nodes with its Undo, lines without the system group, the extension refused
// for CS1->CS2, OK while a pick runs, and a recorded session replayed to the same file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/tranlate.h"
#include "cpprout/model/coorsys.h"
#include "editing/editfixture.h"
#include "support/solids.h"
#include "support/demohelpers.h"

namespace {

class Tranlate : public EditFixture {
 protected:
  platform::Dialog* open() {
    runcommand(9, 0, nullptr);
    return tranlatecmd ? tranlatecmd->dialogwindow() : nullptr;
  }
  // Selects the elements of the group through the dialog's "Group ID".
  static void group(platform::Dialog* d, const char* g) {
    settextof(d, 1025, g);
    click(d, 1320);
  }
  static float x(int32_t n) { return festruct.coord(n)[0]; }
};

// One copy without keeping the source: on accept the source goes with its free nodes and
// the copy's nodes on its neighbour's merge with them.
TEST_F(Tranlate, MoveReplacesTheSourceAndMerges) {
  plate(3, 1);  // groups 1, 2, 1
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  click(d, 1290);  // translation
  settextof(d, 1025, "");
  festruct.elemselect[1] = 1;  // element 1 only, as a pick would select it
  click(d, 1288);
  settextof(d, 1659, "1 0 0");
  settextof(d, 1757, "3");
  d->control(1676)->setcheck(0);
  click(d, 1);
  ASSERT_EQ(festruct.elemcount, 4);
  EXPECT_LT(festruct.row(1)[0], 0);  // marked until the accept
  EXPECT_TRUE(d->control(1833)->isenabled());
  click(d, 2);
  ASSERT_EQ(festruct.elemcount, 3);
  EXPECT_EQ(festruct.nodecount, 8);
  const int32_t* copy = festruct.row(3);
  EXPECT_FLOAT_EQ(x(copy[4]), 3.0f);
  EXPECT_EQ(copy[4], festruct.row(2)[5]);  // shared with the old third element
  EXPECT_EQ(copy[7], festruct.row(2)[6]);
}

// "X-axis" is written as direction 4 with an empty vector; the run copies along x and the
// vector text is empty again afterwards.
TEST_F(Tranlate, AxisDirectionKeepsItsNumber) {
  plate(1, 1);
  startrecording();
  platform::Dialog* d = open();
  click(d, 1290);
  click(d, 1022);
  click(d, 1287);
  settextof(d, 1757, "2");
  click(d, 1);
  EXPECT_EQ(tranlatecmd->direction, 4);
  EXPECT_EQ(tranlatecmd->vector, "");
  EXPECT_FLOAT_EQ(x(festruct.row(2)[4]), 2.0f);
  click(d, 2);
  EXPECT_NE(stoprecording().find("#tranlate _1 2 0 1 2 0 2 4 1 1 _2 _3 _4 0 0 \n"), std::string::npos);
}

// "Translate only nodes" moves the selected nodes in place by the first distance (the list
// is ignored); Undo gives the coordinates back.
TEST_F(Tranlate, OnlyNodesAndTheirUndo) {
  plate(2, 1);
  const std::vector<float> start = festruct.coords;
  platform::Dialog* d = open();
  click(d, 1290);
  click(d, 1755);
  EXPECT_FALSE(d->control(1676)->isenabled());
  EXPECT_FALSE(d->control(1022)->isenabled());
  click(d, 1017);  // all nodes
  settextof(d, 1659, "0 0 1");
  settextof(d, 1757, "2");
  settextof(d, 1657, "5,6");
  click(d, 1);
  EXPECT_EQ(festruct.elemcount, 2);
  for (int32_t n = 1; n <= festruct.nodecount; ++n) EXPECT_FLOAT_EQ(festruct.coord(n)[2], 2.0f) << n;
  click(d, 1833);
  EXPECT_EQ(festruct.coords, start);
  click(d, 2);
}

// Two OKs in a row: the second accepts the first, so Undo takes back only the second and
// leaves the structure as the first made it.
TEST_F(Tranlate, UndoAfterTwoRunsKeepsTheFirst) {
  plate(2, 1);
  platform::Dialog* d = open();
  click(d, 1022);
  settextof(d, 1657, "1");
  settextof(d, 1659, "0 0 1");
  click(d, 1);
  ASSERT_EQ(festruct.elemcount, 4);
  const Contents first = contents(festruct);
  group(d, "1");
  settextof(d, 1657, "1");
  settextof(d, 1659, "0 0 -1");
  click(d, 1);
  EXPECT_GT(festruct.elemcount, 4);
  click(d, 1833);
  EXPECT_EQ(contents(festruct), first);
  click(d, 2);
  EXPECT_EQ(contents(festruct), first);
}

// A line without "_4" whose direction is 3 runs with direction 2; the extension with
// direction 3 empties the thickness list and ends with 63537.
TEST_F(Tranlate, LinesWithDirection3) {
  plate(1, 1);
  play(writedemo("a.dem", "#demovers 60\n#ewahldlg $a \n#tranlate _1 2 0 1 5 0 1.000000 3 1 1 _2 _3 0,1,0 \n"));
  ASSERT_EQ(festruct.elemcount, 2);
  EXPECT_FLOAT_EQ(festruct.coord(festruct.row(2)[4])[1], 1.0f);
  const int32_t failures = runfailures();
  play(writedemo("b.dem", "#demovers 60\n#ewahldlg $a \n#tranlate _1 1 0 1 5 0 0.000000 3 1 1 _2 1 _3 _4 0 0 \n"));
  EXPECT_EQ(countmessages("give thickness"), 1);
  EXPECT_EQ(runfailures(), failures + 1);
  EXPECT_EQ(festruct.elemcount, 2);
}

// OK while a pick of the dialog still runs is refused: nothing is written or changed.
TEST_F(Tranlate, OkWhileAPickRuns) {
  plate(1, 1);
  startrecording();
  platform::Dialog* d = open();
  click(d, 1022);
  settextof(d, 1657, "1");
  settextof(d, 1659, "0 0 1");
  tranlatecmd->pickflag = 1;
  click(d, 1);
  EXPECT_EQ(festruct.elemcount, 1);
  tranlatecmd->pickflag = 0;
  click(d, 1);
  EXPECT_EQ(festruct.elemcount, 2);
  click(d, 2);
  EXPECT_EQ(countof(stoprecording(), "#tranlate"), 1);
}

// Extension, Undo, extension again accepted by a group radio, then copies: replayed on the
// start structure the session writes the same file; the hexahedra are positive.
TEST_F(Tranlate, RecordedSessionReplaysToTheSameFile) {
  plate(2, 2);
  save(2, "start");
  startrecording();
  platform::Dialog* d = open();
  click(d, 1022);
  settextof(d, 1657, "1,2");
  settextof(d, 1659, "0 0 1");
  click(d, 1);
  EXPECT_EQ(festruct.elemcount, 12);
  click(d, 1833);
  EXPECT_EQ(festruct.elemcount, 4);
  EXPECT_EQ(festruct.nodecount, 9);
  click(d, 1022);  // Undo cleared the selection
  click(d, 1);
  click(d, 1079);  // group radio: accepts
  for (int32_t e = 5; e <= 12; ++e) EXPECT_GT(solidvolume(festruct, festruct.row(e)), 0) << e;
  click(d, 1290);
  group(d, "2");
  settextof(d, 1657, "2 3");
  settextof(d, 1659, "0 1 0");
  settextof(d, 1669, "10");
  click(d, 1);
  EXPECT_EQ(festruct.elemcount, 12 + 3 * 6);  // quads 2, 4 and their hexahedra, three times
  click(d, 2);
  const std::string journal = stoprecording();
  EXPECT_NE(journal.find("#tranlate $u \n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("_2 2,3 _3 0,1,0"), std::string::npos) << journal;
  replayssame(2, "start");
}

// CS1 -> CS2 with a scale factor: the factor is in the line, and the replay scales the
// copies as the dialog did.
TEST_F(Tranlate, ScaleFactorOfSystemToSystemReplays) {
  for (const int32_t n : {1, 2}) {
    float p[12] = {0, 0, 0, 10.0f * (n - 1), 0, 0, 10.0f * (n - 1) + 1, 0, 0, 10.0f * (n - 1), 1, 0};
    int32_t status = 1;
    sysfrom3points(p, n, 1, status);
    ASSERT_EQ(status, 0);
  }
  plate(1, 1);
  save(2, "start");
  startrecording();
  platform::Dialog* d = open();
  click(d, 1290);  // translation
  click(d, 1022);
  click(d, 1239);  // CS1 -> CS2
  settextof(d, 1949, "1");
  settextof(d, 1950, "2");
  settextof(d, 1549, "2");
  click(d, 1);
  ASSERT_EQ(festruct.elemcount, 2);
  EXPECT_FLOAT_EQ(x(festruct.row(2)[6]), 12.0f);  // (1, 1) of CS1 at 2 x (1, 1) in CS2
  click(d, 2);
  const std::string journal = stoprecording();
  EXPECT_NE(journal.find(" _4 1 2 _5 2 \n"), std::string::npos) << journal;
  replayssame(2, "start");
}

}  // namespace
