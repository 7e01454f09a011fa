// The intersection command through its dialog and its journal lines: new nodes numbered
// above the others with their one-node elements, overwritten coordinates, Undo and commit,
// the direction texts, refused lines, and a recorded session replayed to the same file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/journal.h"
#include "cpprout/intersection/schnitt0.h"
#include "cpprout/intersection/state.h"
#include "cpprout/model/structure.h"
#include "platform/helpviewer.h"
#include "editing/editfixture.h"
#include "support/linejudge.h"
#include "support/pickhelpers.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCode = 28;
// Controls of the dialog.
constexpr int32_t kPlane = 1351, kCylinder2 = 1352, kSphere = 1226, kTorus = 1227;
constexpr int32_t kP1 = 1356, kP2 = 1357, kP3 = 1358, kR1 = 1010, kR2 = 1016;
constexpr int32_t kNormal = 1638, kTwoNodes = 1290, kDirection = 1344, kPickDirection = 1017;
constexpr int32_t kPickSelection = 1019, kCount = 1172, kNewNodes = 1064, kOverwrite = 1365;
constexpr int32_t kGroup = 1067, kApply = 1, kCancel = 2, kUndo = 1833, kPickP1 = 1287;

class IntersectionCmd : public EditFixture {
 protected:
  // The plate of 2 x 2 unit quadrilaterals: nodes 1-9 at (i, j, 0), IDs 101-109; elements
  // 1-4 in the groups 1, 2, 1, 2.
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    plate(2, 2);
    vktest::topview(-0.5f, 2.5f, -0.5f, 2.5f);
  }
  platform::Dialog* open() {
    runcommand(kCode, 0, nullptr);
    return intersectioncmd ? intersectioncmd->dialogwindow() : nullptr;
  }
  // A pass of the pick loop that clicks the nodes at these positions.
  static std::function<void()> nodes(std::vector<int32_t> list) {
    return [list] {
      for (const int32_t n : list) vktest::clickpoint({festruct.coord(n)[0], festruct.coord(n)[1], 0});
    };
  }
  // The nodes selected by "Select graphically".
  static void pickselection(platform::Dialog* d, vktest::PickScript& script, std::vector<int32_t> list) {
    script.then(nodes(std::move(list)));
    click(d, kPickSelection);
  }
  // Plays the lines (after "#demovers 60") on the plate as it is.
  void playlines(const std::string& lines) { play(writedemo("lines.dem", "#demovers 60\n" + lines)); }
  static std::vector<float> node(int32_t n) { return {festruct.coord(n)[0], festruct.coord(n)[1], festruct.coord(n)[2]}; }
  static double distance(int32_t n, std::vector<double> c) {
    const float* p = festruct.coord(n);
    return std::sqrt((p[0] - c[0]) * (p[0] - c[0]) + (p[1] - c[1]) * (p[1] - c[1]) + (p[2] - c[2]) * (p[2] - c[2]));
  }
};

// "As new nodes": the points become nodes numbered above the largest ID, each with a
// one-node element of the dialog's group after the largest element ID; every ID already
// there stays. Undo takes exactly these back; "Overwrite nodes" moves the selected nodes
// and Undo puts them back; a selection button makes an application final.
TEST_F(IntersectionCmd, NewNodesOverwriteUndoAndCommit) {
  festruct.nodeids[5] = 500;  // the largest ID in the middle of the table
  festruct.nodesets[0] = {2, 5, 0};
  const Contents start = contents(festruct);
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(textof(d, kGroup), "3");  // the largest group plus 1
  EXPECT_EQ(d->control(kNewNodes)->check(), 1);
  EXPECT_EQ(d->control(kNormal)->check(), 1);
  EXPECT_FALSE(d->control(kUndo)->isenabled());
  vktest::PickScript script;
  pickselection(d, script, {1, 3, 9});
  EXPECT_EQ(textof(d, kCount), "3");
  click(d, kSphere);
  settextof(d, kP1, "1 1 -2");
  settextof(d, kR1, "3");
  click(d, kApply);
  EXPECT_EQ(countmessages("Number of calculated intersection points: 3"), 1);
  ASSERT_EQ(festruct.nodecount, 12);
  ASSERT_EQ(festruct.elemcount, 7);
  EXPECT_EQ(textof(d, kCount), "0");  // the selection is cleared after Apply
  EXPECT_TRUE(d->control(kUndo)->isenabled());
  for (int32_t n = 1; n <= 9; ++n) EXPECT_EQ(festruct.nodeids[n], start.nodeids[n - 1]) << n;
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t n = 10 + k;
    EXPECT_EQ(festruct.nodeids[n], 501 + k);
    EXPECT_NEAR(distance(n, {1, 1, -2}), 3.0, 1e-5);
    EXPECT_EQ(row(festruct, 5 + k, 5), (std::vector<int32_t>{5 + k, 1, 0, 3, n}));
  }
  EXPECT_EQ(festruct.nodesets[0], start.nodesets[0]);
  // Help opens the dialog's page and leaves the application pending.
  click(d, 1274);
  EXPECT_EQ(platform::lasthelpviewerpage(), ":/help/en/Intersection.htm");
  EXPECT_EQ(countmessages("No help available"), 0);
  EXPECT_TRUE(d->control(kUndo)->isenabled());
  click(d, kUndo);
  EXPECT_EQ(contents(festruct), start);
  EXPECT_FALSE(d->control(kUndo)->isenabled());

  // Overwriting: node 5 lies on the sphere's axis of symmetry and goes straight up.
  pickselection(d, script, {2, 5});
  click(d, kOverwrite);
  click(d, kApply);
  ASSERT_EQ(festruct.nodecount, 9);
  EXPECT_NEAR(distance(2, {1, 1, -2}), 3.0, 1e-5);
  EXPECT_EQ(node(5), (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(node(4), (std::vector<float>{0, 1, 0}));  // not selected
  click(d, kUndo);
  EXPECT_EQ(contents(festruct), start);

  // Made final by the next selection: Undo has nothing left to take back.
  pickselection(d, script, {5});
  click(d, kApply);
  pickselection(d, script, {1});
  EXPECT_FALSE(d->control(kUndo)->isenabled());
  click(d, kUndo);
  EXPECT_EQ(node(5), (std::vector<float>{1, 1, 1}));
  click(d, kCancel);
}

// In normal mode a typed direction is erased on Apply; "Graphically" picks two node
// positions and checks "2 Nodes"; the picked point IDs and the direction go to the journal.
TEST_F(IntersectionCmd, DirectionTextsAndPicks) {
  startrecording();
  platform::Dialog* d = open();
  vktest::PickScript script;
  pickselection(d, script, {9});
  click(d, kPlane);
  settextof(d, kP1, "0,0,-1");
  settextof(d, kP2, "1,0,-1");
  settextof(d, kP3, "0,1,-1");
  settextof(d, kDirection, "1 0 1");
  click(d, kApply);
  EXPECT_EQ(textof(d, kDirection), "");
  EXPECT_EQ(node(10), (std::vector<float>{2, 2, -1}));  // straight down, not slanted
  // P1 picked as node 5 (ID 105); the direction from the 1st to the 5th node: (1, 1, 0).
  script.then(nodes({5}));
  click(d, kPickP1);
  EXPECT_EQ(textof(d, kP1), "105");
  script.then(nodes({1, 5}));
  click(d, kPickDirection);
  EXPECT_EQ(textof(d, kDirection), "1 5");
  EXPECT_EQ(d->control(kTwoNodes)->check(), 1);
  pickselection(d, script, {3});
  click(d, kCylinder2);
  settextof(d, kP2, "1,1,5");  // the axis through node 5 along z
  settextof(d, kR1, "0.8");
  click(d, kApply);
  // From (2, 0, 0) along (1, 1, 0): the line x - y = 2 passes the circle of radius 0.8
  // about (1, 1) at 1.41; it misses, nothing is stored.
  EXPECT_EQ(countmessages("Number of calculated intersection points: 0"), 1);
  EXPECT_EQ(festruct.nodecount, 10);
  pickselection(d, script, {2});
  click(d, kApply);  // from (1, 0, 0) along (1, 1, 0): the line x - y = 1 meets the circle
  ASSERT_EQ(festruct.nodecount, 11);
  EXPECT_NEAR(std::hypot(festruct.coord(11)[0] - 1, festruct.coord(11)[1] - 1), 0.8, 1e-5);
  EXPECT_NEAR(festruct.coord(11)[0], 1.0 + (1 - std::sqrt(0.28)) / 2, 1e-5);  // the nearer point
  EXPECT_NEAR(festruct.coord(11)[0] - festruct.coord(11)[1], 1.0, 1e-5);
  click(d, kCancel);
  const std::string journal = stoprecording();
  EXPECT_NE(journal.find("#intersection _1 1 0 3 1 _2 0 0 _3 0,0,-1 _4 1,0,-1 \n _5 0,1,-1 _6 _ \n"),
            std::string::npos)
      << journal;
  EXPECT_NE(journal.find("#intersection _1 2 1 3 1 _2 0.8 0 _3 105 _4 1,1,5 \n _5 0,1,-1 _6 1,5 \n"),
            std::string::npos)
      << journal;
}

// Replayed lines: the direction as two node positions, one number or three; a pair that
// names no two nodes, a kind 0 and an empty selection do nothing and say nothing. Texts
// missing from a line are empty: a line without "_6" does not take the last line's
// direction, and an empty text written as "_" is not the next tag.
TEST_F(IntersectionCmd, ReplayedDirectionsAndEmptyTexts) {
  struct Case {
    const char* what;
    std::string line;
    std::vector<float> at;  // the new node, none when nothing is computed
  };
  // Node 9 at (2, 2, 0) onto the plane x = 3 (points given as coordinates).
  const std::string head = "#intersection _1 1 1 3 1 _2 0 0 _3 3,0,0 _4 3,1,0 \n _5 3,0,1 ";
  const Case cases[] = {
      {"positions 1 and 2", head + "_6 1,2 \n", {3, 2, 0}},
      {"positions 1 and 5", head + "_6 1,5 \n", {3, 3, 0}},
      {"three numbers", head + "_6 1,0,1 \n", {3, 2, 1}},
      {"one number", head + "_6 2 \n", {3, 2, 0}},
      {"empty direction: the normal", head + "_6 _ \n", {3, 2, 0}},
      {"empty direction at the end of the line", head + "_6 \n", {3, 2, 0}},
      {"no direction group: the normal", head + "\n", {3, 2, 0}},
      {"sphere, unused points empty", "#intersection _1 4 0 3 1 _2 1 0 _3 2,2,-2 _4 _ \n _5 _ _6 _ \n", {2, 2, -1}},
      {"the same position twice", head + "_6 5,5 \n", {}},
      {"a position beyond the nodes", head + "_6 1,10 \n", {}},
      {"kind 0", "#intersection _1 0 1 3 1 _2 0 0 _3 3,0,0 _4 3,1,0 \n _5 3,0,1 _6 1,0,0 \n", {}},
  };
  save(2, "start");
  const Contents start = contents(festruct);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(2, "start");
    plotallelements(2);
    messages.clear();
    const int32_t failures = runfailures();
    // The line before each case leaves a slanted direction behind, which would give
    // (3, 3, 1); it stores nothing.
    playlines("#kwahldlg $w _1 9 \n#intersection _1 1 1 3 -1 _2 0 0 _3 3,0,0 _4 3,1,0 \n _5 3,0,1 _6 1,1,1 \n"
              "#kwahldlg $w _1 9 \n" + c.line);
    EXPECT_EQ(runfailures(), failures);
    ASSERT_EQ(festruct.nodecount, c.at.empty() ? 9 : 10);
    if (c.at.empty()) {
      EXPECT_EQ(contents(festruct), start);
      EXPECT_EQ(countmessages("intersection points"), 1);  // only the line before
      continue;
    }
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(festruct.coord(10)[k], c.at[k], 1e-5f) << k;
  }
  // Without a selected node nothing happens at all.
  load(2, "start");
  messages.clear();
  playlines("#intersection _1 4 0 3 1 _2 1 0 _3 0,0,0 _4 _ \n _5 _ _6 _ \n");
  EXPECT_EQ(contents(festruct), start);
  EXPECT_EQ(countmessages("intersection points"), 0);
}

// Bad lines and bad inputs: each gives its message, counts as a failure of the run and
// changes nothing.
TEST_F(IntersectionCmd, RefusedLinesChangeNothing) {
  struct Case {
    const char* what;
    std::string line;
    const char* message;
  };
  const char* failed = "No intersection points calculated";
  std::string longlist = "1";
  for (int k = 0; k < 40; ++k) longlist += ",1";
  const Case cases[] = {
      {"P1 not a point", "#intersection _1 4 0 3 1 _2 1 0 _3 abc _4 _ \n _5 _ _6 _ \n", "\"abc\" is no number"},
      {"P1 with text behind a number", "#intersection _1 4 0 3 1 _2 1 0 _3 1,2x,3 _4 _ \n _5 _ _6 _ \n",
       "\"2x\" is no number"},
      {"P1 an unknown node ID", "#intersection _1 4 0 3 1 _2 1 0 _3 7 _4 _ \n _5 _ _6 _ \n", failed},
      {"no radius", "#intersection _1 4 0 3 0 _2 0 0 _3 105 _4 _ \n _5 _ _6 _ \n", failed},
      {"torus without a tube", "#intersection _1 6 1 3 0 _2 3 0 _3 0,0,0 _4 1,0,0 \n _5 0,1,0 _6 1,0,0 \n", failed},
      {"plane parallel to the direction", "#intersection _1 1 1 3 0 _2 0 0 _3 0,0,0 _4 1,0,0 \n _5 0,1,0 _6 1,1,0 \n",
       failed},
      {"cone with equal radii", "#intersection _1 5 0 3 1 _2 2 2 _3 0,0,0 _4 0,0,1 \n _5 _ _6 _ \n", failed},
      {"kind 7", "#intersection _1 7 0 3 1 _2 1 1 _3 0,0,0 _4 0,0,1 \n _5 _ _6 _ \n", "can not be read"},
      {"no radii", "#intersection _1 4 0 3 1 _3 0,0,0 _4 _ \n _5 _ _6 _ \n", "group _2 (R1, R2) is missing"},
      {"a text too long", "#intersection _1 4 0 3 1 _2 1 0 _3 " + longlist + " _4 _ \n _5 _ _6 _ \n",
       "longer than its field"},
      {"Undo without an application", "#intersection $u \n", "there is nothing to undo"},
  };
  const LineJudge judge{.replay = [this](const std::string& lines) { playlines("#kwahldlg $a \n" + lines); },
                        .unchanged = watching([] { return contents(festruct); })};
  for (const Case& c : cases)
    EXPECT_EQ(countlines(judge.refused(c.line, {c.message}, c.what), "Number of calculated"), 0) << c.what;
  // A sphere of radius 1 about node 105 moves the nodes onto it; the line with a value more
  // or less in "_1" or "_2", a group it does not carry, or a direction of four numbers is
  // refused naming the group (or the field) and both counts, and moves nothing.
  const std::string sphere = "#intersection _1 4 0 3 0 _2 1 0 _3 105 _4 _ _5 _ _6 _";
  std::vector<SpoiledLine> spoiled = spoiledlines({sphere, 1, "4"});
  for (SpoiledLine& l : spoiledlines({sphere, 2, "2"})) spoiled.push_back(std::move(l));
  spoiled.push_back({"a direction of four numbers",
                     "#intersection _1 1 1 3 0 _2 0 0 _3 0,0,1 _4 1,0,1 _5 0,1,1 _6 0,0,1,0 \n",
                     {"Direction vector takes at most 3 numbers", "holds 4"}});
  for (const SpoiledLine& l : spoiled) judge(l);
  judge.sound(sphere);
}

// A direction of four numbers typed for "2 Nodes" is refused naming the field and both
// counts: nothing moves, no line is written.
TEST_F(IntersectionCmd, ATypedDirectionOfFourNumbersIsRefused) {
  const Contents start = contents(festruct);
  const int32_t failures = runfailures();
  startrecording();
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  click(d, kPlane);
  settextof(d, kP1, "0 0 1");
  settextof(d, kP2, "1 0 1");
  settextof(d, kP3, "0 1 1");
  click(d, kTwoNodes);
  settextof(d, kDirection, "0 0 1 0");
  click(d, kApply);
  click(d, kCancel);
  const std::string journal = stoprecording();
  EXPECT_EQ(runfailures(), failures + 1);
  EXPECT_TRUE(saysboth(messages, "Direction vector takes at most 3 numbers", "holds 4"));
  EXPECT_EQ(countof(journal, "#intersection"), 0) << journal;
  EXPECT_EQ(contents(festruct), start);
}

// A session through the dialog (selections picked, new nodes on a sphere, overwriting onto
// a cylinder taken back by Undo and done again, a torus along two picked node positions)
// replays on the start structure to the same file.
TEST_F(IntersectionCmd, RecordedSessionReplaysToTheSameFile) {
  save(2, "start");
  startrecording();
  platform::Dialog* d = open();
  vktest::PickScript script;
  pickselection(d, script, {1, 2, 3, 5});
  click(d, kSphere);
  settextof(d, kP1, "1 1 -1");
  settextof(d, kR1, "2.5");
  settextof(d, kGroup, "8");
  click(d, kApply);
  ASSERT_EQ(festruct.nodecount, 13);
  pickselection(d, script, {4, 6, 7});
  click(d, kCylinder2);
  settextof(d, kP1, "0 0 3");
  settextof(d, kP2, "2 0 3");
  settextof(d, kR1, "1.5");
  click(d, kOverwrite);
  click(d, kApply);
  click(d, kUndo);
  pickselection(d, script, {4, 6, 7});
  click(d, kApply);
  EXPECT_NEAR(std::hypot(festruct.coord(7)[1], festruct.coord(7)[2] - 3), 1.5, 1e-5);
  pickselection(d, script, {8, 9});
  click(d, kTorus);
  settextof(d, kP1, "1 1 0");
  settextof(d, kP2, "2 1 0");
  settextof(d, kP3, "1 2 0");
  settextof(d, kR1, "3");
  settextof(d, kR2, "0.5");
  script.then(nodes({1, 3}));
  click(d, kPickDirection);
  click(d, kNewNodes);
  click(d, kApply);
  EXPECT_EQ(festruct.nodecount, 15);
  click(d, kCancel);
  const std::string journal = stoprecording();
  EXPECT_NE(journal.find("#intersection $u \n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("#intersection _1 6 1 8 1 _2 3 0.5 _3 1,1,0 _4 2,1,0 \n _5 1,2,0 _6 1,3 \n"),
            std::string::npos)
      << journal;
  replayssame(2, "start");
  EXPECT_EQ(festruct.nodecount, 15);
}

// The example demo: the plate's nodes as new nodes on a cylinder, and the plate drawn onto
// a sphere; both files written the same on a second playback.
TEST_F(IntersectionCmd, ExampleDemoPutsNodesOnTheSurfaces) {
  for (const char* f : {"plate.fes", "intersection.dem"})
    fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/" + f, path(f), fs::copy_options::overwrite_existing);
  std::string first[2];
  const char* saved[2] = {"plate_cylinder", "plate_dome"};
  for (int round = 0; round < 2; ++round) {
    const int32_t failures = runfailures();
    play(path("intersection.dem"));
    EXPECT_EQ(runfailures(), failures);
    for (int k = 0; k < 2; ++k) {
      const std::string bytes = readfile(file(2, saved[k]));
      ASSERT_FALSE(bytes.empty()) << saved[k];
      if (round == 0) first[k] = bytes;
      else EXPECT_EQ(bytes, first[k]) << saved[k];
      fs::remove(file(2, saved[k]));
    }
  }
  fs::remove(path("plate_cylinder.fes"));
  play(path("intersection.dem"));
  // The cylinder about the axis x = 50, z = -60 along y with radius 80: nine new nodes
  // numbered 10 to 18, the plate's nodes 1 to 9 where they were.
  load(2, "plate_cylinder");
  ASSERT_EQ(festruct.nodecount, 18);
  ASSERT_EQ(festruct.elemcount, 13);
  for (int32_t n = 1; n <= 18; ++n) EXPECT_EQ(festruct.nodeids[n], n);
  for (int32_t n = 1; n <= 9; ++n) EXPECT_EQ(festruct.coord(n)[2], 0.0f) << n;
  for (int32_t n = 10; n <= 18; ++n) {
    EXPECT_NEAR(std::hypot(festruct.coord(n)[0] - 50, festruct.coord(n)[2] + 60), 80.0, 1e-4) << n;
    EXPECT_NEAR(festruct.coord(n)[1], festruct.coord(n - 9)[1], 1e-4f) << n;
    EXPECT_EQ(row(festruct, n - 5, 5), (std::vector<int32_t>{n - 5, 1, 0, 2, n}));
  }
  // The dome: every node moved along z onto the sphere about (50, 40, -100) of radius 120.
  load(2, "plate_dome");
  ASSERT_EQ(festruct.nodecount, 9);
  for (int32_t n = 1; n <= 9; ++n) {
    EXPECT_NEAR(distance(n, {50, 40, -100}), 120.0, 1e-3) << n;
    EXPECT_GT(festruct.coord(n)[2], 0.0f) << n;
  }
}

}  // namespace
