// The coordinate-system definition through its dialog and its journal lines: numbers and
// fix points that are refused, empty texts in a line, deletion of a range, the capped
// rotation range, the full table, the question before a system is replaced, and a
// recorded session replayed to the same structure file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/defcoor.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/selection/services.h"
#include "editing/editfixture.h"
#include "support/demohelpers.h"

namespace {

class Defcoor : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    plate(3, 2);  // nodes (i, j, 0) with the IDs 100 + position
  }
  platform::Dialog* open() {
    runcommand(8, 0, nullptr);
    return defcoorcmd ? defcoorcmd->dialogwindow() : nullptr;
  }
  static void kind(platform::Dialog* d, int32_t id) {
    for (const int32_t r : {1203, 1204, 1205, 1207, 1219, 1240, 1222, 1223, 1224}) d->control(r)->setcheck(0);
    d->control(id)->setcheck(1);
  }
  static void fixpoints(platform::Dialog* d, const std::string& p1, const std::string& p2, const std::string& p3) {
    settextof(d, 1209, p1);
    settextof(d, 1211, p2);
    settextof(d, 1213, p3);
  }
  static std::vector<int32_t> numbers() {
    std::vector<int32_t> out;
    for (const CoordSystem& cs : coorsystab.sys)
      if (cs.number > 0) out.push_back(cs.number);
    return out;
  }
  static const CoordSystem* find(int32_t number) {
    const int32_t slot = coorsysslot(number);
    return slot < 0 ? nullptr : &coorsystab.sys[slot];
  }
  // count Cartesian systems numbered from 1, straight into the table.
  static void manysystems(int32_t count) {
    for (int32_t n = 1; n <= count; ++n) {
      float p[12] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
      int32_t status = 1;
      sysfrom3points(p, n, 1, status);
      ASSERT_EQ(status, 0);
    }
  }
};

// Numbers outside 1..99998 and fix points that are no point and no node ID are refused
// with their message and define nothing; two numbers are a point in z = 0, of up to ten
// numbers the first three are the point, more are refused naming the field; one number is
// the node with that ID.
TEST_F(Defcoor, NumbersAndFixPoints) {
  struct Case {
    const char* number;
    const char* p1;
    const char* message;  // "" for a defined system
    std::vector<float> origin;
  } cases[] = {
      {"0", "0 0 0", "Wrong number", {}},
      {"99999", "0 0 0", "Wrong number", {}},
      {"99998", "0 0 0", "", {0, 0, 0}},
      {"5", "777", "Fixpoints are wrong", {}},
      {"6", "0.5 0", "", {0.5f, 0, 0}},  // a missing z is 0
      {"7", "105", "", {0, 1, 0}},  // node 5 at (0, 1, 0)
      {"8", "1 2 3 4 5 6 7 8 9 10", "", {1, 2, 3}},
      {"9", "1 2 3 4 5 6 7 8 9 10 11", "P1 takes at most 10 numbers, but \"1 2 3 4 5 6 7 8 9 10 11\" holds 11", {}},
  };
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const int32_t before = c.message[0] ? countmessages(c.message) : 0;
    settextof(d, 1216, c.number);
    fixpoints(d, c.p1, "3 0 0", "0 2 0");
    click(d, 1);
    const int32_t number = std::atoi(c.number);
    const CoordSystem* cs = number > 0 ? find(number) : nullptr;
    if (c.message[0]) {
      EXPECT_EQ(countmessages(c.message), before + 1);
      EXPECT_EQ(cs, nullptr);
    } else {
      ASSERT_NE(cs, nullptr);
      EXPECT_EQ(std::vector<float>(cs->p1, cs->p1 + 3), c.origin);
    }
  }
  EXPECT_EQ(textof(d, 1534), "4");  // the systems 99998, 6, 7 and 8
  click(d, 2);
}

// A line whose P2 is empty ("_3" right after "_2") reads P2 as empty and P3 from its own
// group: the definition fails on P2 and the replay notes the failure.
TEST_F(Defcoor, EmptyTextInALine) {
  const int32_t failures = runfailures();
  play(writedemo("e.dem", "#demovers 60\n#defcoor _1 3 1 0 0 _2 0,0,0 _3 _4 0,1,0 _5 _6 3 \n"));
  ASSERT_NE(defcoorcmd, nullptr);
  EXPECT_EQ(defcoorcmd->points[0], "0,0,0");
  EXPECT_EQ(defcoorcmd->points[1], "");
  EXPECT_EQ(defcoorcmd->points[2], "0,1,0");
  EXPECT_EQ(find(3), nullptr);
  EXPECT_EQ(runfailures(), failures + 1);
}

// "Delete" with "3 7" frees the systems 3 to 7 and packs the table; an empty text deletes
// nothing.
TEST_F(Defcoor, DeleteARange) {
  manysystems(9);
  platform::Dialog* d = open();
  settextof(d, 1216, "3 7");
  click(d, 1186);
  EXPECT_EQ(numbers(), (std::vector<int32_t>{1, 2, 8, 9}));
  EXPECT_EQ(coorsystab.sys[3].number, 9);
  settextof(d, 1216, "");
  click(d, 1186);
  EXPECT_EQ(numbers(), (std::vector<int32_t>{1, 2, 8, 9}));
  click(d, 2);
}

// Turning the range 1 500 about z turns the first 200 systems only.
TEST_F(Defcoor, RotationRangeIsCapped) {
  manysystems(201);
  play(writedemo("r.dem", "#demovers 60\n#defcoor _1 1 13 0 90 _2 _3 _4 _5 _6 1,500 \n"));
  EXPECT_NEAR(find(1)->e1[1], 1.0f, 1e-6);
  EXPECT_NEAR(find(200)->e1[1], 1.0f, 1e-6);
  EXPECT_NEAR(find(201)->e1[0], 1.0f, 1e-6);
}

// Boundary systems for 10 selected nodes do not fit beside 495 systems: refused with the
// table's size, nothing defined.
TEST_F(Defcoor, BoundarySystemsBeyondTheTable) {
  manysystems(495);
  platform::Dialog* d = open();
  for (int32_t v = 1; v <= 10; ++v) festruct.nodeselect[v] = 1;
  kind(d, 1240);
  settextof(d, 1241, "0 0 1");
  settextof(d, 1237, "1000");
  click(d, 1);
  EXPECT_EQ(countmessages("Too many coordinate systems: max number is " + std::to_string(kCoorUserSlots)), 1);
  EXPECT_EQ(numbers().size(), 495u);
  click(d, 2);
}

// The number the dialog offers is the one above the largest; past the largest a system may
// have (99998, or any number a file brought), the smallest free one.
TEST_F(Defcoor, TheOfferedNumberIsOneThatCanBeDefined) {
  for (const int32_t top : {7, 99998, 2147483647}) {
    SCOPED_TRACE(top);
    for (const int32_t n : {1, top}) {
      float p[12] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
      int32_t status = 1;
      sysfrom3points(p, n, 1, status);
      ASSERT_EQ(status, 0);
    }
    platform::Dialog* d = open();
    EXPECT_EQ(textof(d, 1216), top == 7 ? "8" : "2");
    click(d, 2);
    for (CoordSystem& cs : coorsystab.sys)
      if (cs.number == top) cs.number = 0;
  }
}

// Answering "no" to the question before an existing system is replaced keeps it and writes
// no line, so that a replay (which answers yes) does the same; "yes" replaces it.
TEST_F(Defcoor, ReplacingAsksFirst) {
  platform::Dialog* d = open();
  settextof(d, 1216, "4");
  fixpoints(d, "0 0 0", "1 0 0", "0 1 0");
  click(d, 1);
  startrecording();
  fixpoints(d, "5 0 0", "6 0 0", "5 1 0");
  platform::setheadlessanswer(platform::answerno);
  click(d, 1);
  EXPECT_EQ(find(4)->p1[0], 0.0f);
  platform::setheadlessanswer(platform::answeryes);
  click(d, 1);
  EXPECT_EQ(find(4)->p1[0], 5.0f);
  click(d, 2);
  EXPECT_EQ(countof(stoprecording(), "#defcoor _1"), 1);
}

// A session of definitions, a boundary curve, a rotation by an angle that "%4.2f" would
// cut, a plot and a deletion: the journal holds the plot marker byte and the angle's
// digits, and replayed on the start structure it writes the same file.
TEST_F(Defcoor, RecordedSessionReplaysToTheSameFile) {
  save(2, "start");
  startrecording();
  platform::Dialog* d = open();
  kind(d, 1204);
  settextof(d, 1216, "10");
  fixpoints(d, "0 0 0", "1 0 0", "0 1 0");
  click(d, 1);
  kind(d, 1224);
  settextof(d, 1216, "10");
  settextof(d, 1342, "33.3333");
  click(d, 1);
  kind(d, 1203);
  click(d, 1823);  // new ID: 11
  fixpoints(d, "101", "102", "105");
  click(d, 1);
  for (const int32_t v : {1, 2, 3, 4}) festruct.nodeselect[v] = 1;
  journalselection(1);  // as the node selection dialog writes it
  kind(d, 1240);
  settextof(d, 1241, "0 0 1");
  settextof(d, 1237, "1000");
  click(d, 1);
  settextof(d, 1216, "0 20");
  click(d, 1140);
  settextof(d, 1216, "11");
  click(d, 1186);
  click(d, 2);
  const std::string journal = stoprecording();
  EXPECT_NE(journal.find("#defcoor \xa7p _6 0,20 \n"), std::string::npos) << journal;
  EXPECT_NE(journal.find(" 33.3333 "), std::string::npos) << journal;
  EXPECT_NE(journal.find("#defcoor $d _6 11 \n"), std::string::npos) << journal;
  const std::vector<int32_t> defined = numbers();
  EXPECT_EQ(defined, (std::vector<int32_t>{10, 1101, 1102, 1103, 1104}));
  const CoordSystem turned = *find(10);

  const std::string recorded = save(2, "session");
  clearcoorsystab();
  load(2, "start");
  const int32_t failures = runfailures();
  play(path("rec.dem"));
  EXPECT_EQ(runfailures(), failures);
  EXPECT_EQ(numbers(), defined);
  EXPECT_EQ(*find(10), turned);
  EXPECT_EQ(save(2, "replayed"), recorded);
}

}  // namespace
