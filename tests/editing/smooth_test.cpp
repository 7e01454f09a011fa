// Shifting nodes onto surfaces through the dialog and its journal lines: the pending move
// that several applies share and one Undo takes back, the selection written into the line,
// refused parameters, and recorded sessions replayed to the same file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/smooth.h"
#include "cpprout/model/coorsys.h"
#include "editing/editfixture.h"
#include "support/demohelpers.h"

namespace {

class Smooth : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    plate(2, 2);
  }
  platform::Dialog* open() {
    runcommand(35, 0, nullptr);
    return smoothcmd ? smoothcmd->dialogwindow() : nullptr;
  }
  static std::vector<float> zs() {
    std::vector<float> z;
    for (int32_t v = 1; v <= festruct.nodecount; ++v) z.push_back(festruct.coord(v)[2]);
    return z;
  }
  static void surface(platform::Dialog* d, int32_t id, const std::string& params) {
    click(d, id);
    settextof(d, 1789, params);
  }
};

// A second Apply adds to the pending move: one Undo gives back the coordinates from before
// the first. A selection action accepts the move, after which Undo has nothing to do.
TEST_F(Smooth, OneUndoTakesBackEveryApplySinceTheAccept) {
  const std::vector<float> start = zs();
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->control(1833)->isenabled());
  click(d, 1022);
  surface(d, 1224, "5");
  click(d, 1);
  EXPECT_EQ(zs(), std::vector<float>(9, 5.0f));
  EXPECT_TRUE(d->control(1833)->isenabled());
  EXPECT_EQ(textof(d, 1053), "0");  // the selection went with the move
  click(d, 1022);                   // accepts: the first move is final
  surface(d, 1224, "2");
  click(d, 1);
  festruct.elemselect[1] = 1;  // as a pick would, without accepting
  surface(d, 1224, "3");
  click(d, 1);
  std::vector<float> z = zs();
  EXPECT_EQ(z[0], 3.0f);
  EXPECT_EQ(z[8], 2.0f);
  click(d, 1833);
  EXPECT_EQ(zs(), std::vector<float>(9, 5.0f));
  EXPECT_FALSE(d->control(1833)->isenabled());
  click(d, 2);
  EXPECT_NE(start, zs());
}

// The same from journal lines: the second line carries "_5 0" and the selections of the
// lines are their "_4" lists (elements, then nodes); "$u" gives back the start.
TEST_F(Smooth, ReplayedAppliesAddUpForTheUndo) {
  const std::string lines =
      "#demovers 60\n#smooth _1 3 0 0.000000 _2 5 _3 1 \n _4 1 4 \n#smooth _1 3 0 0.000000 _2 7 _3 0 _5 0 \n _4 2 1 2 \n";
  play(writedemo("a.dem", lines));
  EXPECT_EQ(zs(), (std::vector<float>{7, 7, 0, 0, 5, 5, 0, 5, 5}));
  play(writedemo("u.dem", "#demovers 60\n#smooth $u \n"));
  EXPECT_EQ(zs(), std::vector<float>(9, 0.0f));
  const int32_t failures = runfailures();
  play(writedemo("uu.dem", "#demovers 60\n#smooth $u \n#smooth _1 9 0 0 _2 x _3 1 \n"));
  EXPECT_EQ(runfailures(), failures + 2);
}

// Refused parameters: not a number, a cone with one node, with nodes beyond the table, or
// with both nodes at one height; a cylinder in no system. Nothing moves, no line.
TEST_F(Smooth, RefusedParameters) {
  float points[12] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
  int32_t status = 1;
  sysfrom3points(points, 2, 2, status);
  ASSERT_EQ(status, 0);
  startrecording();
  platform::Dialog* d = open();
  struct Case {
    int32_t radio;
    const char* params;
    const char* system;
    const char* message;
  } cases[] = {
      {1224, "abc", "0", "Inadmissible character in Parameters: \"abc\" is no number"},
      {1228, "3", "2", "Params are wrong"},
      {1228, "1 99", "2", "Params are wrong"},
      {1228, "1 2", "2", "Params are wrong"},  // nodes 1 and 2 both at z = 0
      {1225, "10", "0", "Specify local coordinate system"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    const int32_t before = countmessages(c.message);
    click(d, 1022);
    surface(d, c.radio, c.params);
    settextof(d, 1229, c.system);
    click(d, 1);
    EXPECT_EQ(countmessages(c.message), before + 1);
    EXPECT_EQ(zs(), std::vector<float>(9, 0.0f));
  }
  click(d, 2);
  EXPECT_EQ(countof(stoprecording(), "#smooth"), 0);
}

// A session with a cylindrical system, a cone, a capture distance, an Undo and node
// selections: replayed on the start structure it writes the same file.
TEST_F(Smooth, RecordedSessionReplaysToTheSameFile) {
  float points[12] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
  int32_t status = 1;
  sysfrom3points(points, 2, 2, status);
  ASSERT_EQ(status, 0);
  festruct.editcoord(9)[2] = 4;  // the cone runs between nodes 1 (r 0, z 0) and 9 (r 2.83, z 4)
  save(2, "start");
  startrecording();
  platform::Dialog* d = open();
  click(d, 1022);
  surface(d, 1228, "1 9");
  settextof(d, 1229, "2");
  click(d, 1);
  click(d, 1833);
  click(d, 1022);
  surface(d, 1225, "1.5");
  settextof(d, 1229, "2");
  settextof(d, 1054, "0.8");
  click(d, 1);
  festruct.nodeselect[5] = 1;
  click(d, 1107);  // "Node selection only"
  surface(d, 1222, "0.25");
  settextof(d, 1229, "0");
  click(d, 1);
  click(d, 2);
  const std::string journal = stoprecording();
  EXPECT_NE(journal.find("#smooth $u \n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("_2 1,9 _3 1 \n _4 4 1 2 3 4 \n"), std::string::npos) << journal;
  const std::vector<float> moved = zs();
  replayssame(2, "start");
  EXPECT_EQ(zs(), moved);
}

}  // namespace
