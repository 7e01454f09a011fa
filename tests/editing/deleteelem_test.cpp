// The element deletion through its dialog: what a deletion keeps of the nodes, the Undo
// that brings back every array of the structure, the selection the dialog needs, its
// nested run from the element definition, and a recorded session replayed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/defelem.h"
#include "cpprout/editing/deleteelem.h"
#include "cpprout/framework/journal.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"
#include "editing/editfixture.h"
#include "platform/loops.h"

namespace {

class DeleteElem : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    plate(3, 2);  // elements 1-6, nodes 1-12
  }
  platform::Dialog* open() {
    runcommand(22, 0, nullptr);
    return deleteelemcmd ? deleteelemcmd->dialogwindow() : nullptr;
  }
  // Stored element set 1 holds the IDs.
  static void set1(std::vector<int32_t> ids) {
    ids.push_back(0);
    festruct.elemsets[0] = ids;
  }
  static int32_t count(int32_t type) {
    int32_t n = 0;
    for (int32_t e = 1; e <= festruct.elemcount; ++e) n += festruct.row(e)[1] == type ? 1 : 0;
    return n;
  }
};

// Opening clears the selection, so Apply asks for one; a selection made in the dialog
// deletes.
TEST_F(DeleteElem, ApplyNeedsASelectionMadeInTheDialog) {
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(textof(d, 1053), "0");
  festruct.elemselect[2] = 1;  // selected elsewhere, not in the dialog
  click(d, 1);
  EXPECT_EQ(countmessages("Specify element selection"), 1);
  EXPECT_EQ(festruct.elemcount, 6);
  click(d, 1381);  // an empty set 1: still nothing selected
  click(d, 1);
  EXPECT_EQ(countmessages("Specify element selection"), 2);
  set1({2});
  click(d, 1381);
  EXPECT_EQ(textof(d, 1053), "1");
  click(d, 1);
  EXPECT_EQ(festruct.elemcount, 5);
  EXPECT_EQ(textof(d, 1053), "0");
  click(d, 1);  // the deletion used the selection up
  EXPECT_EQ(countmessages("Specify element selection"), 3);
}

// What happens to the nodes that no element uses afterwards.
TEST_F(DeleteElem, KeptNodesGetPointElementsInTheirGroup) {
  struct Case {
    const char* name;
    std::vector<int32_t> ids;  // set 1; empty: "All"
    int32_t keep;
    const char* group;
    int32_t elements, nodes, points, pointgroup;
  };
  const Case cases[] = {
      {"all, not kept", {}, 0, "5", 0, 0, 0, 0},
      {"all, kept, group 0", {}, 1, "0", 12, 12, 12, 99999},
      {"all, kept, group 7", {}, 1, "7", 12, 12, 12, 7},
      {"corner element, kept", {1}, 1, "0", 6, 12, 1, 99999},
      {"corner element, not kept", {1}, 0, "0", 5, 11, 0, 0},
      {"middle element, not kept", {2}, 0, "0", 5, 12, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plate(3, 2);
    platform::Dialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->control(1065)->check(), 1);  // "Keep" on at every opening
    EXPECT_EQ(textof(d, 1067), "3");          // the next group ID
    if (c.ids.empty()) {
      click(d, 1022);
    } else {
      set1(c.ids);
      click(d, 1381);
    }
    d->control(1065)->setcheck(c.keep);
    settextof(d, 1067, c.group);
    click(d, 1);
    EXPECT_EQ(festruct.hasrows() ? festruct.elemcount : 0, c.elements);
    EXPECT_EQ(festruct.hasrows() ? festruct.nodecount : 0, c.nodes);
    if (!festruct.hasrows()) continue;
    EXPECT_EQ(count(1), c.points);
    for (int32_t e = 1; e <= festruct.elemcount; ++e)
      EXPECT_TRUE(festruct.row(e)[1] != 1 || festruct.row(e)[3] == c.pointgroup) << e;
    click(d, 2);
  }
}

// The point elements of the kept nodes take IDs above the largest of the elements that
// stay: where none is left, the deletion is refused and changes nothing.
TEST_F(DeleteElem, KeptNodesNeedElementIdsAboveTheLargest) {
  for (const int32_t top : {kMaxElementId - 1, kMaxElementId}) {
    SCOPED_TRACE(top);
    plate(3, 2);
    festruct.editrow(6)[0] = top;
    platform::Dialog* d = open();
    set1({1});  // the corner element: one node is left without an element
    click(d, 1381);
    const int32_t failures = runfailures();
    click(d, 1);
    if (top == kMaxElementId) {
      EXPECT_EQ(countmessages("No element ID is left for 1 new elements"), 1);
      EXPECT_EQ(runfailures(), failures + 1);
      EXPECT_EQ(festruct.elemcount, 6);
      EXPECT_EQ(count(1), 0);
    } else {
      ASSERT_EQ(festruct.elemcount, 6);
      ASSERT_EQ(count(1), 1);
      for (int32_t e = 1; e <= 6; ++e) {
        if (festruct.row(e)[1] == 1) {
          EXPECT_EQ(festruct.row(e)[0], kMaxElementId);
        }
      }
    }
    click(d, 2);
  }
}

// A node that no element used before the deletion gets its point element too; "Node
// elements (type 1)" then removes every point element with its node.
TEST_F(DeleteElem, NodeElementsButtonRemovesPointElementsAndTheirNodes) {
  festruct.editcoord(++festruct.nodecount)[0] = 9;  // node 13, used by nothing
  festruct.nodeids[13] = 113;
  platform::Dialog* d = open();
  set1({6});
  click(d, 1381);
  click(d, 1);
  EXPECT_EQ(count(1), 2);  // node 12 of element 6 and the free node 13
  EXPECT_EQ(festruct.nodecount, 13);
  click(d, 1017);
  EXPECT_EQ(textof(d, 1053), "2");
  EXPECT_EQ(d->control(1065)->check(), 0);
  click(d, 1);
  EXPECT_EQ(count(1), 0);
  EXPECT_EQ(festruct.elemcount, 5);
  EXPECT_EQ(festruct.nodecount, 11);
  EXPECT_EQ(festruct.nodeids[11], 111);  // the nodes keep their IDs
}

// Undo gives the macro structure back exactly: rows, coordinates, node IDs, colours,
// layers, stored sets and subdivision records. A selection action first makes it
// impossible.
TEST_F(DeleteElem, UndoRestoresEveryArrayOfTheStructure) {
  plate(3, 2, 1);
  StructureContainer& s = macrostruct;
  for (int32_t e = 1; e <= 6; ++e) {
    s.subdivrecord(e)[0] = e;
    s.subdivrecord(e)[14] = 10 * e;
  }
  s.elemsets[1] = {3, 5, 0};
  s.nodesets[2] = {4, 9, 12, 0};
  const Contents before = contents(s);
  for (const int32_t keep : {0, 1}) {
    SCOPED_TRACE(keep);
    platform::Dialog* d = open();
    click(d, 1022);  // every element: without Keep the structure is freed
    d->control(1065)->setcheck(keep);
    click(d, 1);
    ASSERT_NE(contents(s), before);
    ASSERT_TRUE(d->control(1833)->isenabled());
    click(d, 1833);
    EXPECT_EQ(contents(s), before);
    EXPECT_FALSE(d->control(1833)->isenabled());
    EXPECT_EQ(plotparams.elemcount, 6);
    click(d, 2);
  }
  // Delete two elements, then a selection: Undo has nothing left to give back.
  platform::Dialog* d = open();
  s.elemsets[0] = {2, 4, 0};
  click(d, 1381);
  EXPECT_EQ(textof(d, 1053), "2");
  click(d, 1);
  const Contents deleted = contents(s);
  EXPECT_EQ(deleted.elemcount, 5);  // four quadrilaterals and the kept node 9
  click(d, 1022);
  EXPECT_FALSE(d->control(1833)->isenabled());
  click(d, 1833);
  EXPECT_EQ(contents(s), deleted);
  click(d, 2);
}

// Journalled: the selection lines, then the deletion's line with group and Keep; Undo and
// refused Applies write nothing. Played again on the saved start the session gives the
// same file.
TEST_F(DeleteElem, RecordedSessionReplaysToTheSameFile) {
  save(2, "start");
  startrecording();
  platform::Dialog* d = open();
  click(d, 1);  // refused
  settextof(d, 1025, "2");
  click(d, 1320);  // group 2: elements 2, 4, 6
  settextof(d, 1067, "11");
  click(d, 1);
  click(d, 1022);
  click(d, 1);
  EXPECT_EQ(festruct.elemcount, 12);  // a point element on every node
  click(d, 1833);  // the second deletion taken back
  click(d, 1833);  // nothing left to take back: no line
  settextof(d, 1025, "1");
  click(d, 1320);
  d->control(1065)->setcheck(0);
  click(d, 1);
  click(d, 2);
  EXPECT_EQ(stoprecording(),
            "#demovers 60\n#ewahldlg $g 2 \n#deleteelem _1 11 1 \n#ewahldlg $a \n#deleteelem _1 11 1 \n"
            "#deleteelem $u \n#ewahldlg $g 1 \n#deleteelem _1 11 0 \n");
  ASSERT_TRUE(festruct.hasrows());
  EXPECT_EQ(festruct.elemcount, 2);  // the point elements of the first deletion
  replayssame(2, "start");
}

// Lines that do not read, and a replayed deletion without any selection, are refused.
TEST_F(DeleteElem, RefusedLinesChangeNothing) {
  for (int32_t e = 1; e <= 6; ++e) festruct.elemselect[e] = 0;
  const int32_t failures = runfailures();
  play(writedemo("bad.dem", "#demovers 60\n#deleteelem _1 \n#deleteelem _1 0 1 \n#deleteelem $u \n"));
  EXPECT_EQ(runfailures(), failures + 3);
  EXPECT_EQ(countmessages("group _1 holds 0 values, but takes 2"), 1);
  EXPECT_EQ(countmessages("there is nothing to undo"), 1);
  EXPECT_EQ(countmessages("Specify element selection"), 1);
  EXPECT_EQ(festruct.elemcount, 6);
}

// "Delete Elem" of the element definition runs the deletion dialog in its place; closing it
// shows the definition dialog again, which starts afresh on the changed structure.
TEST_F(DeleteElem, NestedRunFromTheElementDefinition) {
  runcommand(1, 0, nullptr);
  ASSERT_NE(defelemcmd, nullptr);
  platform::Dialog* caller = defelemcmd->dialogwindow();
  ASSERT_NE(caller, nullptr);
  bool drove = false;
  platform::starttimer(4712, 10, [&] {
    platform::killtimer(4712);
    ASSERT_NE(deleteelemcmd, nullptr);
    platform::Dialog* d = deleteelemcmd->dialogwindow();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isvisible());
    EXPECT_FALSE(caller->isvisible());
    runcommand(22, 0, nullptr);  // the dispatcher refuses while the caller waits
    set1({6});
    click(d, 1381);
    d->control(1065)->setcheck(0);
    click(d, 1);
    click(d, 2);
    drove = true;
  });
  click(caller, 1904);
  EXPECT_TRUE(drove);
  EXPECT_TRUE(caller->isvisible());
  EXPECT_FALSE(deleteelemcmd->dialogwindow()->isvisible());
  EXPECT_EQ(deleteelemcmd->caller, nullptr);
  EXPECT_EQ(festruct.elemcount, 5);
  EXPECT_EQ(textof(caller, 1080), "6");  // the next element ID of the changed structure
}

}  // namespace
