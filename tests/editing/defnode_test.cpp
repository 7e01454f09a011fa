// The node definition through its dialog: typed nodes with their history and Undo,
// divided pairs, clicks onto a line, a circle and a plane (synthetic clicks on the
// window's pick loop), Assign, the journal lines and their replay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/defnode.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/structure.h"
#include "editing/editfixture.h"
#include "support/pickhelpers.h"

namespace {

class DefNode : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    plate(3, 1);  // nodes 1-4 at y 0 (x 0..3), 5-8 at y 1; elements 1-3
    vktest::topview(-0.5f, 3.5f, -1.5f, 2.5f);
  }
  platform::Dialog* open() {
    runcommand(7, 0, nullptr);
    return defnodecmd ? defnodecmd->dialogwindow() : nullptr;
  }
  static std::vector<float> node(int32_t n) {
    return {festruct.coord(n)[0], festruct.coord(n)[1], festruct.coord(n)[2]};
  }
  static std::function<void()> nodes(std::vector<int32_t> list) {
    return [list] {
      for (const int32_t n : list) vktest::clickpoint({festruct.coord(n)[0], festruct.coord(n)[1], 0});
    };
  }
  // The last node is within tol of the point.
  static void lastnear(std::vector<float> p, float tol) {
    const std::vector<float> q = node(festruct.nodecount);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], p[k], tol) << k;
  }
};

// Typed nodes with their point elements, the history of typed texts, Undo of the last
// action only, a local system, and the session replayed to the same file.
TEST_F(DefNode, TypedNodesHistoryUndoAndReplay) {
  clearcoorsystab();
  const float axes[12] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
  int32_t status = -1;
  sysfrom3points(axes, 12, 2, status);  // cylindrical about z
  ASSERT_EQ(status, 0);
  save(2, "start");
  startrecording();
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(textof(d, 1067), "3");  // next group ID
  EXPECT_FALSE(d->control(1153)->isenabled());
  click(d, 1287);  // empty: nothing
  EXPECT_EQ(festruct.nodecount, 8);
  settextof(d, 1246, "1,2,0,4");  // a fourth number: refused, naming the field
  click(d, 1287);
  EXPECT_EQ(festruct.nodecount, 8);
  EXPECT_EQ(countmessages("Individual node x y z takes 1 to 3 numbers, but \"1,2,0,4\" holds 4"), 1);
  settextof(d, 1246, "1,2");  // a missing z is 0
  click(d, 1287);
  ASSERT_EQ(festruct.nodecount, 9);
  EXPECT_EQ(node(9), (std::vector<float>{1, 2, 0}));
  EXPECT_EQ(row(festruct, 4, 5), (std::vector<int32_t>{4, 1, 0, 3, 9}));
  EXPECT_TRUE(d->control(1153)->isenabled());
  settextof(d, 1246, "4 5 6");
  click(d, 1287);
  ASSERT_EQ(festruct.nodecount, 10);
  EXPECT_EQ(d->control(1246)->itemcount(), 2);
  EXPECT_EQ(d->control(1246)->itemtext(0), "4 5 6");
  click(d, 1153);  // only the second node goes
  EXPECT_EQ(festruct.nodecount, 9);
  EXPECT_EQ(festruct.elemcount, 4);
  settextof(d, 1229, "12");
  settextof(d, 1246, "2 90 1");
  click(d, 1287);
  lastnear({0, 2, 1}, 1e-5f);
  click(d, 2);
  EXPECT_EQ(stoprecording(),
            "#demovers 60\n#defnode $e _1 3 8 0 _2 1,2 \n#defnode $e _1 3 9 0 _2 4,5,6 \n#defnode $u _1 9 4 \n"
            "#defnode $e _1 3 9 12 _2 2,90,1 \n");
  replayssame(2, "start");
  clearcoorsystab();
}

// Pairs picked one after the other are divided evenly; the pairs are journalled, at most
// 20 of them, the line going on in a second one after 10.
TEST_F(DefNode, DividedPairsAndTheirLine) {
  save(2, "start");
  startrecording();
  platform::Dialog* d = open();
  settextof(d, 1662, "2");
  vktest::PickScript script;
  script.then(nodes({1, 4})).then(nodes({5, 8}));
  click(d, 1002);
  ASSERT_EQ(festruct.nodecount, 12);
  EXPECT_EQ(node(9), (std::vector<float>{1, 0, 0}));
  EXPECT_EQ(node(10), (std::vector<float>{2, 0, 0}));
  EXPECT_EQ(node(12), (std::vector<float>{2, 1, 0}));
  EXPECT_EQ(festruct.elemcount, 7);
  click(d, 2);
  EXPECT_EQ(stoprecording(), "#demovers 60\n#defnode $g _1 2 2 0 3 10 _2 1 4 5 8 \n");
  replayssame(2, "start");

  // 25 pairs: every pair is divided, the first 20 are recorded (group 4: the point
  // elements of the first division took group 3).
  plotallelements(2);
  startrecording();
  d = open();
  settextof(d, 1662, "1");
  script.clear();
  for (int k = 0; k < 25; ++k) script.then(nodes({2, 6}));
  click(d, 1002);
  EXPECT_EQ(festruct.nodecount, 12 + 25);
  const std::string journal = stoprecording();
  std::string pairs;
  for (int k = 0; k < 20; ++k) pairs += "2 6 ";
  EXPECT_EQ(journal, "#demovers 60\n#defnode $g _1 20 1 0 4 36 _2 \n " + pairs + "\n") << journal;
}

// Clicks on the guide line make nodes on the line through the two picked nodes, also
// beyond them; on the circle through three nodes, on it; in the plane of picked nodes, in
// it. None of them is journalled.
TEST_F(DefNode, ClicksOnLineCircleAndPlane) {
  startrecording();
  platform::Dialog* d = open();
  vktest::PickScript script;
  script.then(nodes({1, 2})).clicks({{2.5f, 0.3f, 0}}).clicks({{0.5f, -0.4f, 0}});
  click(d, 1288);
  ASSERT_EQ(festruct.nodecount, 10);
  EXPECT_NEAR(festruct.coord(9)[0], 2.5f, 0.02f);
  EXPECT_FLOAT_EQ(festruct.coord(9)[1], 0.0f);
  EXPECT_NEAR(festruct.coord(10)[0], 0.5f, 0.02f);
  EXPECT_EQ(defnodecmd->picking, 0);

  // The circle through nodes 1 (0,0), 3 (2,0) and 7 (2,1): centre (1, 0.5). A click
  // outside it makes a node on it; a click on a corner of the guide makes that corner.
  float points[3 * 16] = {}, frame[9] = {};
  Circle3Nodes c;
  c.coords = festruct.coords.data();
  c.a = 1;
  c.b = 3;
  c.c = 7;
  c.count = 16;
  c.points = points;
  c.frame = frame;
  ASSERT_EQ(circle3nodes(c), 16);
  script.clear();
  script.then(nodes({1, 3, 7})).clicks({{1.0f, 1.8f, 0}}).clicks({{points[12], points[13], 0}});
  click(d, 1289);
  ASSERT_EQ(festruct.nodecount, 12);
  for (const int32_t n : {11, 12})
    EXPECT_NEAR(std::hypot(festruct.coord(n)[0] - frame[0], festruct.coord(n)[1] - frame[1]), c.radius, 1e-5f) << n;
  EXPECT_NEAR(festruct.coord(11)[0], 1.0f, 0.05f);
  EXPECT_GT(festruct.coord(11)[1], 1.5f);
  EXPECT_NEAR(festruct.coord(12)[0], points[12], 1e-5f);
  EXPECT_NEAR(festruct.coord(12)[1], points[13], 1e-5f);

  // The plane of nodes 1, 2 and 5 (the last picked): a click lands in it.
  script.clear();
  script.then(nodes({1, 2, 5})).clicks({{1.5f, 2.0f, 0}});
  click(d, 1351);
  ASSERT_EQ(festruct.nodecount, 13);
  lastnear({1.5f, 2.0f, 0.0f}, 0.02f);
  click(d, 2);
  EXPECT_EQ(stoprecording(), "#demovers 60\n");
}

// "Graphically" shows a picked node; "Assign" needs exactly three numbers and an existing
// node ID, moves the node and journals nothing.
TEST_F(DefNode, AssignMovesAnExistingNode) {
  platform::Dialog* d = open();
  vktest::PickScript script;
  script.then(nodes({6}));
  click(d, 1019);
  EXPECT_EQ(textof(d, 1000), "106");
  EXPECT_EQ(textof(d, 1239), "1. 1. 0.");  // the coordinates as fieldtext gives them back
  settextof(d, 1239, "7 8");
  click(d, 1882);
  EXPECT_EQ(node(6), (std::vector<float>{1, 1, 0}));
  settextof(d, 1000, "999");
  settextof(d, 1239, "7 8 9");
  click(d, 1882);
  EXPECT_EQ(node(6), (std::vector<float>{1, 1, 0}));
  settextof(d, 1000, "106");
  click(d, 1882);
  EXPECT_EQ(node(6), (std::vector<float>{7, 8, 9}));
  EXPECT_EQ(textof(d, 1000), "");
  EXPECT_EQ(festruct.nodecount, 8);
}

// Replayed lines that do not read or ask for what cannot be done are refused.
TEST_F(DefNode, RefusedLines) {
  const int32_t failures = runfailures();
  play(writedemo("bad.dem",
                 "#demovers 60\n#defnode $e _1 1 0 0 \n#defnode $e _1 1 0 0 _2 x \n"
                 "#defnode $e _1 1 0 0 _2 " + std::string(70, '1') + " \n#defnode $e _1 1 0 44 _2 1,2,3 \n"
                 "#defnode $g _1 21 1 0 1 0 _2 1 2 \n#defnode $g _1 1 1 0 1 0 \n#defnode $g _1 1 0 0 1 0 _2 1 2 \n"
                 "#defnode $u _1 99 99 \n#defnode _1 1 \n"));
  EXPECT_EQ(runfailures(), failures + 9);
  EXPECT_EQ(countmessages("Coordinate system 44 is not defined"), 1);
  EXPECT_EQ(countmessages("longer than its field"), 1);
  EXPECT_EQ(festruct.nodecount, 8);
  EXPECT_EQ(festruct.elemcount, 3);
}

}  // namespace
