// The copy between macro and FE structure through its dialog: an exact copy of a whole
// structure, a part with only its nodes, appended copies with new IDs and merged nodes,
// and a recorded session replayed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/macro2fe.h"
#include "cpprout/model/structure.h"
#include "editing/editfixture.h"

namespace {

class Macro2fe : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    plate(3, 2);  // FE: elements 1-6, nodes 1-12 with IDs 101-112
  }
  platform::Dialog* open() {
    runcommand(26, 0, nullptr);
    return macro2fecmd ? macro2fecmd->dialogwindow() : nullptr;
  }
};

// Every element selected, no append: the macro structure becomes the FE structure's exact
// copy (rows, IDs, node IDs, coordinates, colours, layers); the FE structure stays current
// and unchanged, and the dialog closes.
TEST_F(Macro2fe, WholeStructureIsCopiedExactly) {
  plate(1, 1, 1);  // something to replace
  plate(3, 2);
  const Contents fe = contents(festruct);
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->text(), "FE -> Macro");
  EXPECT_EQ(textof(d, 1053), "6");  // opening selects all
  click(d, 1);
  EXPECT_FALSE(d->isvisible());
  EXPECT_EQ(currentstructtype, 2);
  EXPECT_EQ(contents(festruct), fe);
  Contents macro = contents(macrostruct);
  macro.subdiv.clear();  // the macro structure has records, the FE structure none
  EXPECT_EQ(macro, fe);
}

// One element selected: the target holds it with its nodes only, renumbered from 1; the
// macro structure copied into the FE structure the other way round.
TEST_F(Macro2fe, PartKeepsOnlyItsNodes) {
  plate(3, 2, 1);
  platform::Dialog* d = open();
  EXPECT_EQ(d->text(), "Macro -> FE");
  macrostruct.elemsets[0] = {5, 0};
  click(d, 1381);
  EXPECT_EQ(textof(d, 1053), "1");
  click(d, 1);
  ASSERT_EQ(festruct.elemcount, 1);
  ASSERT_EQ(festruct.nodecount, 4);
  EXPECT_EQ(row(festruct, 1, 8), (std::vector<int32_t>{5, 40, 0, 1, 1, 2, 4, 3}));
  EXPECT_EQ(festruct.nodeids[4], 4);
  EXPECT_FLOAT_EQ(festruct.coord(1)[0], 1.0f);  // element 5 spans x 1..2, y 1..2
  EXPECT_FLOAT_EQ(festruct.coord(4)[1], 2.0f);
  EXPECT_EQ(festruct.elemcolor[1], 6);
  EXPECT_EQ(festruct.elemlayer[1], 5);
  EXPECT_EQ(macrostruct.elemcount, 6);
}

// Appended: clashing IDs become largest + position in order, and coincident nodes merge,
// so a structure appended onto its own copy keeps its node count.
TEST_F(Macro2fe, AppendRenumbersAndMerges) {
  platform::Dialog* d = open();
  click(d, 1);  // exact copy into the macro structure
  ASSERT_EQ(macrostruct.elemcount, 6);
  d = open();
  d->control(1087)->setcheck(1);
  click(d, 1);
  ASSERT_EQ(macrostruct.elemcount, 12);
  EXPECT_EQ(macrostruct.nodecount, 12);
  for (int32_t e = 7; e <= 12; ++e) {
    EXPECT_EQ(macrostruct.row(e)[0], e) << e;
    for (int32_t k = 4; k < 8; ++k) EXPECT_EQ(macrostruct.row(e)[k], macrostruct.row(e - 6)[k]) << e;
  }
  // The node IDs of the target are their positions afterwards.
  EXPECT_EQ(macrostruct.nodeids[12], 12);
  EXPECT_EQ(festruct.elemcount, 6);
  EXPECT_EQ(festruct.row(1)[0], 1);  // the source keeps its IDs
}

// Journalled after the selection; played again from the same two structures the session
// gives the same macro file. A line that does not read is refused.
TEST_F(Macro2fe, RecordedSessionReplaysToTheSameFile) {
  plate(2, 1, 1);
  plate(3, 2);
  save(1, "macrostart");
  save(2, "festart");
  startrecording();
  platform::Dialog* d = open();
  settextof(d, 1025, "2");
  click(d, 1320);
  d->control(1087)->setcheck(1);
  click(d, 1);
  d = open();
  click(d, 1);
  EXPECT_EQ(stoprecording(), "#demovers 60\n#ewahldlg $a \n#ewahldlg $g 2 \n#macro2fe _1 1 \n#ewahldlg $a \n#macro2fe _1 0 \n");
  const std::string recorded = save(1, "session");
  load(1, "macrostart");
  load(2, "festart");
  play(path("rec.dem"));
  EXPECT_EQ(save(1, "replayed"), recorded);

  const int32_t failures = runfailures();
  play(writedemo("bad.dem", "#demovers 60\n#macro2fe _1 \n"));
  EXPECT_EQ(runfailures(), failures + 1);
  EXPECT_EQ(save(1, "unchanged"), recorded);
}

}  // namespace
