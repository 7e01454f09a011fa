// The pick loop on the headless drawing surface: synthetic clicks and keys reach the
// graphics window's pick handlers while a pass waits, as the mouse would deliver them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/windowlogic.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/subdivision/lengthcounts.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/selection/state.h"
#include "support/graphicsfixture.h"
#include "support/hookprobe.h"
#include "support/messagecapture.h"
#include "support/noboxes.h"
#include "support/pickhelpers.h"

namespace {

using vktest::GraphicsFixture;

class PickLoop : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    resetselectionstate();
    vktest::topview(-10, 10, -10, 10);
    // A 3 x 3 grid of points 4 apart in the plane z = 0: point 3 * row + column + 1.
    points.assign(3 * 10, 0.0f);
    for (int32_t i = 1; i <= 9; ++i) {
      points[3 * i] = static_cast<float>(4 * ((i - 1) % 3) - 4);
      points[3 * i + 1] = static_cast<float>(4 * ((i - 1) / 3) - 4);
    }
    flags.assign(10, 1);
    flags[0] = 0;
    project();
    standin(selectionhooks.pickwait) = [this] {
      if (pass < passes.size()) passes[pass++]();
      else graphicsrightup(0, 0);
    };
    pickboxsize = 10;
  }
  void TearDown() override {
    resetselectionstate();
    pickmode = 0;
    GraphicsFixture::TearDown();
  }
  // Window positions of the points as the picture shows them now.
  void project() {
    window.assign(3 * 10, 0);
    projectpoints(points.data(), flags.data(), window.data(), 9, 0);
  }
  // Mouse positions count downwards from the top.
  void click(int32_t i) {
    project();
    graphicsleftup(window[3 * i], glheight - window[3 * i + 1]);
  }
  void clickat(int32_t x, int32_t y) { graphicsleftup(x, glheight - y); }
  int32_t pick(int32_t mode, int32_t capacity = 9) {
    results.assign(10, -7);
    return pickpoints({.points = points.data(), .flags = flags.data(), .count = 9,
                       .results = results.data(), .capacity = capacity, .mode = mode, .erase = 1});
  }
  std::vector<int32_t> picked(int32_t n) const { return {results.begin(), results.begin() + n}; }

  std::vector<float> points;
  std::vector<int32_t> flags, window, results;
  std::vector<std::function<void()>> passes;
  size_t pass = 0;
  MessageCapture capture;
};

TEST_F(PickLoop, GridProjectsInsideTheWindow) {
  for (int32_t i = 1; i <= 9; ++i) {
    EXPECT_GT(window[3 * i], 0);
    EXPECT_GT(window[3 * i + 1], 0);
  }
  // Looking down z: x runs to the right and y upwards in the window.
  EXPECT_LT(window[3 * 1], window[3 * 2]);
  EXPECT_LT(window[3 * 1 + 1], window[3 * 4 + 1]);
}

TEST_F(PickLoop, RightClickFirstPicksNothing) {
  EXPECT_EQ(pick(13), 0);
  EXPECT_EQ(pick(12), 0);
  EXPECT_EQ(pickmode, 0);
  EXPECT_EQ(pickloopopen, 0);
}

TEST_F(PickLoop, RectangleIsInclusiveAndStartsAnotherRectangle) {
  // Corners exactly on points 1 and 5: the points 1, 2, 4, 5 lie inside, bounds included.
  passes.push_back([this] { click(1); click(5); });
  passes.push_back([this] { EXPECT_EQ(pickmode, 12); graphicsrightup(0, 0); });
  const int32_t n = pick(12);
  EXPECT_EQ(picked(n), (std::vector<int32_t>{1, 2, 4, 5}));
  EXPECT_EQ(pass, 2u);
}

TEST_F(PickLoop, PointsNoDuplicatesUndoAndCapacity) {
  passes.push_back([this] {
    click(3);
    click(3);  // the same node again: nothing new
    click(7);
    click(3);  // after another node: still nothing new
    click(9);
    pickkey('d');  // undoes 9
    click(2);
    graphicsrightup(0, 0);
  });
  const int32_t n = pick(13);
  EXPECT_EQ(picked(n), (std::vector<int32_t>{3, 7, 2}));
  // A capacity of 1 ends after one stored pick.
  passes = {[this] { click(4); click(6); }};
  pass = 0;
  const int32_t m = pick(13, 1);
  EXPECT_EQ(picked(m), std::vector<int32_t>{4});
}

TEST_F(PickLoop, ExtraPointClosesThePolygonWithTheFirstNode) {
  pickextrapoint = 1;
  passes.push_back([this] { click(1); click(2); click(5); graphicsrightup(0, 0); });
  const int32_t n = pick(13);
  EXPECT_EQ(picked(n), (std::vector<int32_t>{1, 2, 5, 1}));
}

TEST_F(PickLoop, NegateKeyAndSeparator) {
  passes.push_back([this] { click(1); pickkey('-'); click(2); pickkey('0'); click(3); graphicsrightup(0, 0); });
  const int32_t n = pick(13);
  EXPECT_EQ(picked(n), (std::vector<int32_t>{1, -2, 0, 3}));
}

TEST_F(PickLoop, PolygonPicksThePointsInside) {
  // A triangle around points 1, 2 and 4 (its corners just outside them).
  passes.push_back([this] {
    project();
    clickat(window[3] - 3, window[4] - 3);
    clickat(window[6] + 12, window[4] - 3);
    clickat(window[3] - 3, window[13] + 12);
    graphicsrightup(0, 0);
  });
  const int32_t n = pick(11);
  EXPECT_EQ(picked(n), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(flags[1], 2);
  EXPECT_EQ(flags[9], 1);
}

TEST_F(PickLoop, ShadedStyleTakesSinglePointsAndTheFrontNode) {
  plotparams.style = 3;
  passes.push_back([this] { EXPECT_EQ(pickmode, 13); click(5); graphicsrightup(0, 0); });
  const int32_t n = pick(11);
  EXPECT_EQ(capture.count("Only single nodes can be selected by hiddensurface plot"), 1);
  EXPECT_EQ(picked(n), std::vector<int32_t>{5});
}

TEST_F(PickLoop, SmallBoxSizeAndPassLimit) {
  pickboxsize = 3;
  passes.push_back([this] { EXPECT_EQ(picklimit, 9); graphicsrightup(0, 0); });
  pick(13);
  EXPECT_EQ(pickboxsize, 25);
  pass = 0;
  passes = {[] { EXPECT_EQ(picklimit, 50); graphicsrightup(0, 0); }};
  pick(13, 100);
  EXPECT_EQ(pass, 1u);
}

TEST_F(PickLoop, PlaybackPicksNothing) {
  selectionhooks.pickwait = nullptr;
  journalstate = JournalState::stepping;
  EXPECT_EQ(pick(13), 0);
  journalstate = JournalState::idle;
  EXPECT_EQ(pickmode, 0);
}

// While a pick runs, a picker picks nothing, touches nothing and shows no box; the command
// that started it warns once (pickedcount).
TEST_F(PickLoop, PickersRefuseWhileAPickRuns) {
  createstruct(2, 8, 4, 2);
  festruct.elemcount = 2;
  pickmode = 13;
  std::vector<int32_t> f(3, 7);
  const std::string boxes = printedby([&] {
    EXPECT_EQ(pickelements(festruct, f.data(), 2), kPickBusy);
    EXPECT_EQ(picknode(2), kPickBusy);
    EXPECT_EQ(picknodes(2, f.data(), 2, nullptr), kPickBusy);
    EXPECT_EQ(pickedgenodes(0), kPickBusy);
  });
  EXPECT_EQ(boxes, "");
  EXPECT_EQ(f, (std::vector<int32_t>{7, 7, 7}));
  const std::string out = printedby([] {
    EXPECT_EQ(pickedcount(kPickBusy), 0);
    EXPECT_EQ(pickedcount(2), 2);
  });
  size_t warnings = 0;
  for (size_t at = out.find("Finish last selection first"); at != std::string::npos;
       at = out.find("Finish last selection first", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 1u);
  pickmode = 0;
  // Kind 4 without a flagged element: nothing to pick.
  std::fill(f.begin(), f.end(), 0);
  EXPECT_EQ(pickelements(festruct, f.data(), 4), 0);
  EXPECT_EQ(capture.count("Plot selected structure first"), 1);
}

TEST_F(PickLoop, PlanePointsFollowTheClicksIntoATiltedPlane) {
  // The plane rises from z = 0 at y = -4 to z = 1 at y = 4; seen from above, a click over
  // grid point 5 (0, 0) lies half-way up, one over point 9 (4, 4) at the top.
  const std::vector<float> plane = {0, 0, 0, -4, -4, 0, 4, -4, 0, -4, 4, 1};
  passes.push_back([this] { click(5); });
  passes.push_back([this] { click(9); });
  std::vector<float> out(3 * 4, -99.0f);
  EXPECT_EQ(pickplanepoints(plane.data(), out.data(), 3), 2);
  const float expected[2][3] = {{0, 0, 0.5f}, {4, 4, 1}};
  for (int k = 0; k < 2; ++k)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[3 * (k + 1) + c], expected[k][c], 0.15f) << k << c;
  EXPECT_EQ(out[9], -99.0f);
  EXPECT_EQ(pickmode, 0);
  // The count ends the pick without another pass.
  passes = {[this] { click(1); }, [this] { click(2); }};
  pass = 0;
  EXPECT_EQ(pickplanepoints(plane.data(), out.data(), 1), 1);
  EXPECT_EQ(pass, 1u);
  EXPECT_NEAR(out[3], -4.0f, 0.15f);
}

TEST_F(PickLoop, PlaneSeenEdgeOnOrBusyPickStoresNothing) {
  // A vertical plane is a line on the screen: no click maps into it.
  const std::vector<float> edgeon = {0, 0, 0, -4, 0, -1, 4, 0, -1, -4, 0, 1};
  passes.push_back([this] { click(5); });
  std::vector<float> out(3 * 3, 0.0f);
  EXPECT_EQ(pickplanepoints(edgeon.data(), out.data(), 2), 0);
  EXPECT_EQ(pass, 1u);
  pickmode = 13;
  const std::vector<float> flat = {0, 0, 0, -4, -4, 0, 4, -4, 0, -4, 4, 0};
  EXPECT_EQ(printedby([&] { EXPECT_EQ(pickplanepoints(flat.data(), out.data(), 2), kPickBusy); }), "");
  EXPECT_EQ(out, std::vector<float>(3 * 3, 0.0f));
  pickmode = 0;
}

// Edge end nodes: only base corners of plotted macro elements can be picked, and the
// picked ones become the macro structure's node selection.
TEST_F(PickLoop, EdgeEndNodesArePickedAmongTheCornersOfThePlottedElements) {
  createstruct(4, 8, 9, 1);
  macrostruct.nodecount = 9;
  for (int32_t i = 1; i <= 9; ++i) {
    for (int k = 0; k < 3; ++k) macrostruct.coords.edit()[3 * i + k] = points[3 * i + k];
    macrostruct.nodeids[i] = i;
  }
  // Two quadrilaterals on the lower row of the grid; nodes 7, 8, 9 belong to none.
  const int32_t quads[2][4] = {{1, 2, 5, 4}, {2, 3, 6, 5}};
  macrostruct.elemcount = 2;
  for (int32_t e = 1; e <= 2; ++e) {
    int32_t* r = macrostruct.editrow(e);
    r[0] = e;
    r[1] = 40;
    for (int c = 0; c < 4; ++c) r[4 + c] = quads[e - 1][c];
  }
  macrostruct.elemselect.assign(3, 0);
  plotparams.structtype = 1;
  plotallelements(1);
  passes.push_back([this] { click(5); click(9); graphicsrightup(0, 0); });
  EXPECT_EQ(pickedgenodes(0), 1);
  EXPECT_EQ(macrostruct.nodeselect[5], 1);
  EXPECT_EQ(macrostruct.nodeselect[9], 0);
  // No element was selected: both are now, for the apply that follows.
  EXPECT_EQ(macrostruct.elemselect[1], 1);
  EXPECT_EQ(macrostruct.elemselect[2], 1);
  EXPECT_EQ(capture.count("Select endpoints of edges"), 1);
  EXPECT_EQ(pickmode, 0);
  freestruct(1);
}

}  // namespace
