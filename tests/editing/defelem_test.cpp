// The element definition through its dialog: typed elements with their journal lines,
// overwriting after the question, Undo, refusals, and the elements picked node by node in
// the graphics window (synthetic clicks on the window's pick loop).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/defelem.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"
#include "editing/editfixture.h"
#include "support/pickhelpers.h"

namespace {

class DefElem : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    plate(2, 2);  // elements 1-4 (groups 1, 2), nodes 1-9 at (i, j, 0)
  }
  platform::Dialog* open() {
    runcommand(1, 0, nullptr);
    return defelemcmd ? defelemcmd->dialogwindow() : nullptr;
  }
  // Types the fields and presses Apply.
  static void define(platform::Dialog* d, const char* id, const char* type, const char* nodes) {
    settextof(d, 1080, id);
    settextof(d, 1003, type);
    settextof(d, 1065, nodes);
    click(d, 1017);
  }
  // A pass of clicks on the nodes (their positions in the plate) in turn.
  static std::function<void()> nodes(std::vector<int32_t> list) {
    return [list] {
      for (const int32_t n : list) vktest::clickpoint({festruct.coord(n)[0], festruct.coord(n)[1], 0});
    };
  }
};

// Typed elements, an overwrite refused and confirmed, Undo of the last new element: the
// lines written, the rows, and the same file from the replayed session.
TEST_F(DefElem, TypedSessionJournalsAndReplays) {
  save(2, "start");
  startrecording();
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->control(1003)->itemcount(), 19);
  EXPECT_EQ(textof(d, 1080), "5");  // next element ID
  EXPECT_EQ(textof(d, 1067), "3");  // next group ID
  EXPECT_EQ(textof(d, 1027), "1");  // next mech type ID
  EXPECT_EQ(textof(d, 1172), "9");  // every node selectable
  EXPECT_FALSE(d->control(1153)->isenabled());
  define(d, "5", "105", "1 -2 3 6 4 1");
  EXPECT_EQ(row(festruct, 5, 12), (std::vector<int32_t>{5, 42, 1, 3, 1, 3, 6, 4, 2, 0, 0, 0}));
  EXPECT_EQ(textof(d, 1080), "6");  // "New " ran
  EXPECT_TRUE(d->control(1153)->isenabled());
  define(d, "6", "30", "5,6 8");
  define(d, "1", "40", "1 2 6 5");  // asked, answered no: unchanged, no line
  EXPECT_EQ(row(festruct, 1, 8), (std::vector<int32_t>{1, 40, 0, 1, 1, 2, 5, 4}));
  platform::setheadlessanswer(platform::answeryes);
  define(d, "1", "40", "1 2 6 5");
  EXPECT_EQ(row(festruct, 1, 8), (std::vector<int32_t>{1, 40, 1, 3, 1, 2, 6, 5}));
  EXPECT_EQ(festruct.elemcount, 6);
  click(d, 1153);  // drops the last row (element 6), not the overwritten one
  EXPECT_EQ(festruct.elemcount, 5);
  EXPECT_EQ(festruct.row(5)[0], 5);
  click(d, 1153);
  EXPECT_EQ(festruct.elemcount, 4);
  EXPECT_FALSE(d->control(1153)->isenabled());
  click(d, 1153);  // nothing new left
  EXPECT_EQ(festruct.elemcount, 4);
  define(d, "7", "32", "3 9 7 6 8 5");
  click(d, 2);
  EXPECT_FALSE(d->isvisible());
  EXPECT_EQ(stoprecording(),
            "#demovers 60\n#kwahldlg $a \n#defelem _1 5 105 1 3 _2 1,-2,3,6,4,1 \n#defelem _1 6 30 1 3 _2 5,6,8 \n"
            "#defelem _1 1 40 1 3 _2 1,2,6,5 \n#defelem $u _1 6 \n#defelem $u _1 5 \n"
            "#defelem _1 7 32 1 3 _2 3,9,7,6,8,5 \n");
  EXPECT_EQ(festruct.elemcolor[5], 1);  // the highlight is the picture's, not the element's
  replayssame(2, "start");
}

// Typed refusals change nothing; a type that is no number is refused, a blank one taken as 40.
TEST_F(DefElem, TypedRefusals) {
  platform::Dialog* d = open();
  struct Case {
    const char* id;
    const char* type;
    const char* nodes;
    const char* message;
  };
  const Case cases[] = {
      {"5", "30", "0 2 3", "Node 0 is not defined"},
      {"5", "30", "1 2 10", "Node 10 is not defined"},
      {"5", "90", "1 2 3", "macro type 90 not implemented"},
      {"5", "abc", "1 2 3", "Inadmissible character in Element type: \"abc\" is no number"},
      {"5", "30", "1 2 3x", "Inadmissible character in Nodes: \"3x\" is no number"},
      {"5", "105", "1 2 5 4", "polygon must be closed"},
      {"0", "30", "1 2 3", "Element ID 0 is not allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    messages.clear();
    define(d, c.id, c.type, c.nodes);
    EXPECT_EQ(countmessages(c.message), 1);
    EXPECT_EQ(festruct.elemcount, 4);
  }
  define(d, "5", "", "1 2 5 4");
  ASSERT_EQ(festruct.elemcount, 5);
  EXPECT_EQ(festruct.row(5)[1], 40);
}

// Replayed lines that do not read, or whose node list is longer than the field, are
// refused; a refused definition is a failure of the run.
TEST_F(DefElem, RefusedLines) {
  const std::string longlist = "1" + std::string(100, ',') + "2,3,1";
  const int32_t failures = runfailures();
  play(writedemo("bad.dem", "#demovers 60\n#defelem _1 5 30 1 1 \n#defelem _1 5 30 _2 1,2,3 \n"
                            "#defelem _1 5 30 1 1 _2 " + longlist + longlist + " \n"
                            "#defelem _1 5 30 1 1 _2 1,2,12 \n#defelem $u _1 3 \n"));
  EXPECT_EQ(runfailures(), failures + 5);
  EXPECT_EQ(countmessages("group _2 (Nodes) is missing"), 1);
  EXPECT_EQ(countmessages("group _1 holds 2 values, but takes 4"), 1);
  EXPECT_EQ(countmessages("there is nothing to undo"), 1);  // the last element is not 3
  EXPECT_EQ(countmessages("longer than its field"), 1);
  EXPECT_EQ(countmessages("Node 12 is not defined"), 1);
  EXPECT_EQ(festruct.elemcount, 4);
}

// "Select nodes": each pass picks one element's nodes and defines it at once; a polygon
// ends when its first node is picked again; the right button ends. The picked elements
// are journalled as typed ones.
TEST_F(DefElem, PickedNodesDefineElements) {
  vktest::topview(-0.5f, 2.5f, -0.5f, 2.5f);
  startrecording();
  platform::Dialog* d = open();
  vktest::PickScript script;
  script.then(nodes({1, 2, 5, 4})).then(nodes({5, 6, 9, 8}));
  click(d, 1);
  EXPECT_EQ(script.used, 2u);  // two elements, then a pass without clicks ends
  ASSERT_EQ(festruct.elemcount, 6);
  EXPECT_EQ(row(festruct, 5, 8), (std::vector<int32_t>{5, 40, 1, 3, 1, 2, 5, 4}));
  EXPECT_EQ(row(festruct, 6, 8), (std::vector<int32_t>{6, 40, 1, 3, 5, 6, 9, 8}));
  EXPECT_EQ(defelemcmd->picking, 0);
  EXPECT_EQ(textof(d, 1065), "");
  // A polygon: corners 1, 3, 9, 7 with node 2 picked as a corner too, closed on node 1.
  settextof(d, 1003, "105");
  script.clear();
  script.then(nodes({1, 2, 3, 9, 7, 1}));
  click(d, 1);
  ASSERT_EQ(festruct.elemcount, 7);
  EXPECT_EQ(row(festruct, 7, 10), (std::vector<int32_t>{7, 105, 1, 3, 1, 2, 3, 9, 7, 1}));
  click(d, 2);
  const std::string journal = stoprecording();
  EXPECT_NE(journal.find("#defelem _1 5 40 1 3 _2 1,2,5,4 \n#defelem _1 6 40 1 3 _2 5,6,9,8 \n"), std::string::npos)
      << journal;
  EXPECT_NE(journal.find("#defelem _1 7 105 1 3 _2 1,2,3,9,7,1 \n"), std::string::npos) << journal;
}

// "Show existing element" fills the fields from a picked element; picking is refused
// while the picture shows the other structure.
TEST_F(DefElem, ShowExistingElementAndUnplottedStructure) {
  vktest::topview(-0.5f, 2.5f, -0.5f, 2.5f);
  festruct.editrow(4)[2] = 8;
  platform::Dialog* d = open();
  vktest::PickScript script;
  script.clicks({{1.5f, 1.5f, 0}});
  click(d, 1670);
  EXPECT_EQ(textof(d, 1080), "4");
  EXPECT_EQ(textof(d, 1003), "40");
  EXPECT_EQ(textof(d, 1027), "8");
  EXPECT_EQ(textof(d, 1067), "2");
  EXPECT_EQ(textof(d, 1065), "5 6 9 8 ");
  plotparams.structtype = 1;
  click(d, 1);
  EXPECT_EQ(countmessages("Plot selected structure first"), 1);
  EXPECT_EQ(festruct.elemcount, 4);
}

}  // namespace
