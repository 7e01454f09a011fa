// The element check command through its dialog on a headless program: a session recorded
// by control id and replayed headless gives the same sets, the same structure file and the
// same set file; typed and replayed bad inputs give a message and change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/checkelements.h"
#include "cpprout/selection/checkfe.h"
#include "cpprout/selection/selectionsets.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"

namespace {

using Ids = std::vector<int32_t>;

class CheckfeDialog : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    buildmesh();
  }
  void TearDown() override {
    platform::setheadlessanswer(platform::answerno);
    AppFixture::TearDown();
  }
  // The plane faults of the element checks (elementcheckfaults) with IDs 11..; the picture
  // shows the FE structure.
  static void buildmesh() {
    StructureContainer& s = elementcheckfaults();
    for (int32_t e = 1; e <= s.elemcount; ++e) s.editrow(e)[0] = 10 + e;
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
    plotparams.structtype = 2;
  }
  static Ids set(int32_t n) { return setids(festruct, n); }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
  platform::Dialog* open() {
    runcommand(12, 0, nullptr);
    return checkfecmd ? checkfecmd->dialog.get() : nullptr;
  }
  // The structure and its set file as written by the program.
  std::string files(const std::string& stem) {
    EXPECT_EQ(writestructfile(2, path(stem + ".fes").c_str(), 0, true), FileResult::ok);
    std::string name = path(stem + ".ewf");
    EXPECT_EQ(selectionsetfile(2, 1, name), FileResult::ok);
    return readfile(path(stem + ".fes")) + "|" + readfile(name);
  }
  // Chooses a check radio, the values and a set radio, and presses Apply.
  static void apply(platform::Dialog* d, int32_t radio, const std::string& values, int32_t setradio) {
    click(d, radio);
    settextof(d, 1168, values);
    click(d, setradio);
    click(d, 1);
  }
};

TEST_F(CheckfeDialog, RecordedSessionReplaysTheSame) {
  startrecording(path("rec.dem"));
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isvisible());
  EXPECT_EQ(d->text(), "Check elements");
  EXPECT_EQ(textof(d, 1053), "6");  // opening selects all elements
  apply(d, 1156, "50 130", 1042);
  EXPECT_EQ(textof(d, 1257), "wmin wmax :");
  EXPECT_EQ(set(2), (Ids{14, 15, 16}));
  EXPECT_EQ(festruct.elemcount, 6);  // the split was declined
  apply(d, 1159, "", 1041);          // Plus
  EXPECT_EQ(set(1), Ids{15});
  EXPECT_EQ(set(2), Ids{16});
  platform::setheadlessanswer(platform::answeryes);
  apply(d, 1256, "0 0 1", 1043);
  EXPECT_EQ(textof(d, 1257), "vx vy vz ks:");
  EXPECT_EQ(set(3), Ids{13});
  EXPECT_EQ(countmessages("Orientation of 1 elements is changed"), 1);
  // Edge lengths > dmax with an empty text: the limit 0 finds every element.
  apply(d, 1054, "", 1043);
  EXPECT_EQ(textof(d, 1257), "dmax:");
  EXPECT_EQ(set(3), (Ids{11, 12, 13, 14, 15, 16}));
  click(d, 1274);  // the help page is there
  EXPECT_EQ(countmessages("No help available"), 0);
  click(d, 2);
  EXPECT_FALSE(d->isvisible());
  stoprecording();
  EXPECT_EQ(readfile(path("rec.dem")),
            "#demovers 60\n#changestruct _1 2 \n#ewahldlg $a \n#checkfe _1 1 2 0 0 _2 50,130 \n#checkfe _1 4 1 0 0 _2 \n"
            "#checkfe _1 6 3 0 0 _2 0,0,1 \n#checkfe _1 9 3 0 0 _2 \n");
  const std::string recorded = files("recorded");

  buildmesh();
  for (auto& set : festruct.elemsets) set.clear();
  platform::setheadlessanswer(platform::answerno);
  const int32_t failures = runfailures();
  play(path("rec.dem"));
  EXPECT_EQ(runfailures(), failures);
  EXPECT_EQ(set(1), Ids{15});
  EXPECT_EQ(set(2), Ids{16});
  EXPECT_EQ(set(3), (Ids{11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(files("replayed"), recorded);
}

TEST_F(CheckfeDialog, AnswersAndThePickedStartElementAreJournalled) {
  startrecording(path("answers.dem"));
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  // The split of the found quadrilaterals accepted: the line carries it.
  platform::setheadlessanswer(platform::answeryes);
  apply(d, 1156, "50,130", 1041);
  EXPECT_EQ(festruct.elemcount, 7);
  // The start element picked by the stand-in: element 1; the clockwise quad is reversed.
  checkfecmd->pickstart = [](StructureContainer&) { return 1; };
  apply(d, 1002, "", 1042);
  EXPECT_EQ(set(2), Ids{13});
  // Declined: found, not reversed.
  platform::setheadlessanswer(platform::answerno);
  std::swap(festruct.editrow(2)[5], festruct.editrow(2)[7]);
  const Ids before(festruct.row(2) + 4, festruct.row(2) + 8);
  apply(d, 1002, "", 1042);
  EXPECT_EQ(set(2), Ids{12});
  EXPECT_EQ(Ids(festruct.row(2) + 4, festruct.row(2) + 8), before);
  click(d, 2);
  stoprecording();
  EXPECT_EQ(readfile(path("answers.dem")),
            "#demovers 60\n#changestruct _1 2 \n#ewahldlg $a \n#checkfe _1 1 1 0 0 4 _2 50,130 \n#checkfe _1 10 2 0 0 _2 11 \n"
            "#checkfe _1 10 2 0 0 2 _2 11 \n");
  const std::string recorded = files("recorded");

  // Replayed on the same start: every answer as in the session, no question asked.
  buildmesh();
  for (auto& set : festruct.elemsets) set.clear();
  // The flip of element 2 came from the test, between the lines: the replay needs it too.
  std::string demo = readfile(path("answers.dem"));
  const size_t last = demo.rfind("#checkfe");
  const std::string first = demo.substr(0, last), tail = demo.substr(last);
  std::ofstream(path("part1.dem")) << first;
  std::ofstream(path("part2.dem")) << "#demovers 60\n" << tail;
  play(path("part1.dem"));
  std::swap(festruct.editrow(2)[5], festruct.editrow(2)[7]);
  play(path("part2.dem"));
  EXPECT_EQ(festruct.elemcount, 7);
  EXPECT_EQ(set(2), Ids{12});
  EXPECT_EQ(files("replayed"), recorded);
}

// The elements found are selected through the set buttons of any dialog; the recall is
// journalled and replays to the same selection.
TEST_F(CheckfeDialog, FoundElementsAreSelectedThroughTheirSet) {
  startrecording(path("select.dem"));
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  apply(d, 1158, "1.2", 1043);  // the triangles' hypotenuse
  EXPECT_EQ(set(3), (Ids{15, 16}));
  click(d, 1383);
  EXPECT_EQ(textof(d, 1053), "2");
  click(d, 1022);
  EXPECT_EQ(textof(d, 1053), "6");
  settextof(d, 1025, "2 3");
  click(d, 1320);
  EXPECT_EQ(textof(d, 1053), "3");
  click(d, 1383);
  click(d, 2);
  stoprecording();
  const std::vector<int32_t> selected = festruct.elemselect;
  EXPECT_EQ(selected[5] + selected[6], 2);
  EXPECT_EQ(selected[1] + selected[2] + selected[3] + selected[4], 0);
  buildmesh();
  for (auto& set : festruct.elemsets) set.clear();
  play(path("select.dem"));
  EXPECT_EQ(set(3), (Ids{15, 16}));
  EXPECT_EQ(festruct.elemselect, selected);
}

TEST_F(CheckfeDialog, BadInputsChangeNothing) {
  for (auto& set : festruct.elemsets) set = {7, 8, 9, 0};
  const std::vector<int32_t> rows = festruct.rowblock;
  startrecording(path("bad.dem"));
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  apply(d, 1156, "45", 1041);      // one value for two
  apply(d, 1156, "45 1x3", 1041);  // not a number
  apply(d, 1157, "", 1041);        // no value
  apply(d, 1256, "0 1", 1041);     // two values for three
  click(d, 2);
  stoprecording();
  EXPECT_EQ(readfile(path("bad.dem")), "#demovers 60\n#changestruct _1 2 \n#ewahldlg $a \n");
  EXPECT_EQ(countmessages("Inadmissible character"), 1);
  for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(set(n), (Ids{7, 8, 9}));
  EXPECT_EQ(festruct.rowblock, rows);

  const int32_t failures = runfailures();
  std::ofstream(path("badlines.dem")) << "#demovers 60\n"
                                         "#checkfe _1 1 1 0 0 _2 45 \n"
                                         "#checkfe _1 12 1 0 0 _2 1 \n"
                                         "#checkfe _1 1 1 0 _2 45,135 \n"
                                         "#checkfe _1 2 1 0 0 _2 4x5 \n"
                                         "#checkfe _1 10 1 0 0 _2 999 \n"
                                         "#checkfe _1 6 1 0 0 _2 0,0,0 \n";
  play(path("badlines.dem"));
  EXPECT_EQ(runfailures() - failures, 6);
  EXPECT_EQ(countmessages("No params"), 1);
  EXPECT_EQ(countmessages("checkfe _1 12 1 0 0 _2 1"), 1);
  EXPECT_EQ(countmessages("checkfe _1 1 1 0 _2 45,135"), 1);
  EXPECT_EQ(countmessages("Inadmissible character"), 1);  // the field's, typed above
  EXPECT_EQ(countmessages("Line refused: \"4x5\" is no number"), 1);
  EXPECT_EQ(countmessages("Start element 999 is not among the selected elements"), 1);
  EXPECT_EQ(countmessages("Direction vector is wrong"), 1);
  // The zero direction reaches the check, which finds nothing: its target set 1 is
  // emptied so that the old set cannot be taken for its result; the others stay.
  EXPECT_EQ(set(1), Ids{});
  for (int32_t n = 2; n <= 3; ++n) EXPECT_EQ(set(n), (Ids{7, 8, 9}));
  EXPECT_EQ(festruct.rowblock, rows);
}

TEST_F(CheckfeDialog, OtherStructurePlottedKeepsTheTargetSet) {
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  apply(d, 1158, "1.5", 1043);
  EXPECT_EQ(checkfecmd->target, 3);
  click(d, 2);
  for (int32_t e = 1; e <= festruct.elemcount; ++e) festruct.elemselect[e] = e == 1 ? 1 : 0;
  plotparams.structtype = 1;
  open();
  EXPECT_EQ(checkfecmd->target, 3);
  EXPECT_EQ(festruct.elemselect[2], 0);  // no selectall without the defaults
  plotparams.structtype = 2;
  open();
  EXPECT_EQ(checkfecmd->target, 1);
  EXPECT_EQ(d->control(1041)->check(), 1);
  EXPECT_EQ(festruct.elemselect[2], 1);
}

}  // namespace
