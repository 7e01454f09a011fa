// The additional beam nodes through their dialog: nothing to do, one new node shared by
// the selected beams, rows widened for the eccentricities, other types left alone, node
// numbers that name no node, the plot's segments and lists, and a recorded session.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/defbeam.h"
#include "cpprout/editing/editcommon.h"
#include "cpprout/graphics/displaylists.h"
#include "editing/editfixture.h"
#include "support/demohelpers.h"

namespace {

class Defbeam : public EditFixture {
 protected:
  // Two beams (1-2 and 2-3 along x, IDs 1 and 2) and a quadrilateral (ID 3) over nodes with
  // IDs 1..6; all selected, the FE structure plotted.
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    createstruct(10, 8, 20, 2);
    StructureContainer& s = festruct;
    const int32_t a = demonode(s, 0, 0), b = demonode(s, 2, 0), c = demonode(s, 4, 0);
    const int32_t d = demonode(s, 0, 1), e = demonode(s, 2, 1), f = demonode(s, 0, 2);
    demoelement(s, 20, 1, {a, b});
    demoelement(s, 20, 1, {b, c});
    demoelement(s, 40, 2, {d, e, f, d});
    currentstructtype = kFeStruct;
    currentstruct = &s;
    plotallelements(2);
  }
  platform::Dialog* open() {
    runcommand(15, 0, nullptr);
    return defbeamcmd ? defbeamcmd->dialogwindow() : nullptr;
  }
  // Mode of node 3 + k: 0 "xyz:", 1 "Node ID", 2 "Out".
  static void mode(platform::Dialog* d, int32_t k, int32_t m) {
    const int32_t ids[3][3] = {{1002, 1290, 1228}, {1003, 1291, 1878}, {1004, 1292, 1879}};
    for (int32_t q = 0; q < 3; ++q) d->control(ids[k][q])->setcheck(q == m ? 1 : 0);
  }
  void selectall(platform::Dialog* d) { click(d, 1022); }
};

// All three on "Out": Apply changes nothing and writes no line.
TEST_F(Defbeam, AllOutDoesNothing) {
  const StructureContainer before = festruct;
  startrecording();
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  click(d, 1);
  click(d, 2);
  EXPECT_EQ(stoprecording(), "#demovers 60\n");
  EXPECT_EQ(festruct.rowblock, before.rowblock);
}

// Node 3 typed as 0 0 1: one new node above the highest ID, word 6 of both beams; node 4
// as node 1: the rows widen to 9 words first. The quadrilateral keeps its row.
TEST_F(Defbeam, SharedNewNodeAndWiderRows) {
  const std::vector<int32_t> quad(festruct.row(3), festruct.row(3) + 8);
  platform::Dialog* d = open();
  selectall(d);
  mode(d, 0, 0);
  settextof(d, 1663, "0 0 1");
  mode(d, 1, 1);
  settextof(d, 1668, "1");
  click(d, 1);
  StructureContainer& s = festruct;
  ASSERT_EQ(s.nodecount, 7);
  EXPECT_EQ(s.nodeids[7], 7);
  EXPECT_EQ((std::vector<float>{s.coord(7)[0], s.coord(7)[1], s.coord(7)[2]}), (std::vector<float>{0, 0, 1}));
  ASSERT_EQ(s.rowwidth, 9);
  for (const int32_t e : {1, 2}) {
    EXPECT_EQ(s.row(e)[6], 7) << e;
    EXPECT_EQ(s.row(e)[7], 1) << e;
    EXPECT_EQ(s.row(e)[8], 0) << e;
  }
  EXPECT_EQ(std::vector<int32_t>(s.row(3), s.row(3) + 8), quad);
  // The dialog starts anew: every node "Out" again.
  EXPECT_EQ(d->control(1228)->check(), 1);
  EXPECT_EQ(trimmed(textof(d, 1663)), "");
  click(d, 2);
}

// A node number that names no node is refused before anything is written or stored;
// 0 removes the node.
TEST_F(Defbeam, NodeNumbersOutsideTheTable) {
  festruct.editrow(1)[6] = 3;
  startrecording();
  platform::Dialog* d = open();
  selectall(d);
  mode(d, 0, 1);
  settextof(d, 1667, "99");
  click(d, 1);
  EXPECT_EQ(countmessages("Node 99 is not defined"), 1);
  EXPECT_EQ(festruct.row(1)[6], 3);
  mode(d, 0, 1);
  settextof(d, 1667, "0");
  click(d, 1);
  EXPECT_EQ(festruct.row(1)[6], 0);
  click(d, 2);
  EXPECT_EQ(stoprecording(), "#demovers 60\n#ewahldlg $a \n#defbeam $s _1 2 3 3 _2 0 0 0 _3 _4 _5 \n");
}

// The plot's segments: without a third node there is no orientation but the eccentricity
// is drawn; the arrow from the middle is a third of the longest beam; "Nodes 1 -> 3" runs
// from node 1. A plot and two superimposed ones leave three lists.
TEST_F(Defbeam, PlotSegmentsAndLists) {
  StructureContainer& s = festruct;
  setrowwidth(2, 9);
  s.editrow(1)[7] = 4;  // eccentricity at node 1
  BeamSegments none = beamsegments(s, false);
  EXPECT_EQ(none.orientations(), 0);
  ASSERT_EQ(none.eccentricities(), 1);
  EXPECT_EQ(std::vector<float>(none.eccentricity.begin() + 6, none.eccentricity.end()),
            (std::vector<float>{0, 0, 0, 0, 1, 0}));
  s.editrow(1)[6] = 6;  // (0, 2, 0): from the middle (1, 0, 0) towards it
  s.editrow(2)[6] = 3;  // on the beam's own end: along the beam
  const BeamSegments mid = beamsegments(s, false);
  ASSERT_EQ(mid.orientations(), 2);
  const float third = 2.0f / 3.0f;
  const float* first = mid.orientation.data() + 6;
  EXPECT_FLOAT_EQ(first[0], 1);
  EXPECT_NEAR(first[3] - first[0], third * -1 / std::sqrt(5.0f), 1e-6);
  EXPECT_NEAR(first[4] - first[1], third * 2 / std::sqrt(5.0f), 1e-6);
  const BeamSegments fromnode = beamsegments(s, true);
  EXPECT_EQ(std::vector<float>(fromnode.orientation.begin() + 6, fromnode.orientation.begin() + 12),
            (std::vector<float>{0, 0, 0, 0, 2, 0}));

  platform::Dialog* d = open();
  selectall(d);
  click(d, 1140);
  d->control(1572)->setcheck(1);
  click(d, 1140);
  click(d, 1140);
  for (const char* name : {"m_temp1_0", "m_temp1_1", "m_temp1_2", "m_temp2_2"})
    EXPECT_GE(findnameslot(name, 0), 0) << name;
  d->control(1572)->setcheck(0);
  click(d, 1140);
  EXPECT_LT(findnameslot("m_temp1_2", 0), 0);
  click(d, 2);
}

// A session of applies with new nodes, node numbers and removals, and a plot: replayed on
// the start structure it writes the same file.
TEST_F(Defbeam, RecordedSessionReplaysToTheSameFile) {
  save(2, "start");
  startrecording();
  platform::Dialog* d = open();
  selectall(d);
  mode(d, 0, 0);
  settextof(d, 1663, "1 2 3.5");
  mode(d, 2, 0);
  settextof(d, 1665, "4,0,1");
  click(d, 1);
  settextof(d, 1025, "1");
  click(d, 1321);
  mode(d, 0, 1);
  settextof(d, 1667, "5");
  mode(d, 1, 0);
  settextof(d, 1664, "");
  click(d, 1);
  click(d, 1140);
  d->control(1638)->setcheck(1);  // "Nodes 1 -> 3"
  d->control(1572)->setcheck(1);  // "Superimpose"
  click(d, 1140);
  click(d, 2);
  const std::string journal = stoprecording();
  EXPECT_NE(journal.find("#defbeam $s _1 1 3 1 _2 0 0 0 _3 1,2,3.5 _4 _5 4,0,1 \n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("#defbeam $p _1 0 0 \n#defbeam $p _1 1 1 \n"), std::string::npos) << journal;
  EXPECT_EQ(festruct.nodecount, 8);
  deletelistsprefix("m_temp", 1, 0);
  ASSERT_LT(findnameslot("m_temp1_1", 0), 0);
  replayssame(2, "start");
  // The picture too: the second plot was drawn from node 1 over the first.
  EXPECT_EQ(defbeamcmd->node13, 1);
  EXPECT_GE(findnameslot("m_temp1_1", 0), 0);
}

// A line of an older file without the checks plots from the middles, without superimposing.
TEST_F(Defbeam, OlderPlotLineHasBothChecksOff) {
  platform::Dialog* d = open();
  selectall(d);
  d->control(1638)->setcheck(1);
  d->control(1572)->setcheck(1);
  click(d, 2);
  play(writedemo("old.dem", "#demovers 60\n#ewahldlg $a \n#defbeam $p \n"));
  EXPECT_EQ(defbeamcmd->node13, 0);
  EXPECT_EQ(defbeamcmd->superimpose, 0);
}

}  // namespace
