// The information dialog's node picks driven as a user does: buttons by control id, clicks
// on the nodes of the plotted structure while the pick waits. The list lines are compared
// with distances, angles and coordinates worked out here from the node positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/services.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/information.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "support/messagecapture.h"
#include "support/pickhelpers.h"

namespace {

using Lines = std::vector<std::string>;
using Point = std::vector<float>;
using vktest::PickScript;

constexpr double kDegrees = 57.29577951308232;

// Node positions (before scaling) of two quadrilaterals of the FE structure:
//   1 (0, 0)   2 (4, 0)   3 (0.14, 4)   4 (4, 4)   5 (-2, 3.4641016)   6 (-2, 0)
// element 1 is 1-2-4-3, element 2 is 6-1-3-5. At node 1 the direction to node 3 stands
// 88 degrees from the one to node 2, to node 5 120 degrees, to node 6 180 degrees.
const float kNodes[7][3] = {{0, 0, 0},    {0, 0, 0}, {4, 0, 0}, {0.14f, 4, 0},
                            {4, 4, 0},    {-2, 3.4641016f, 0},  {-2, 0, 0}};

class InformationPicks : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    build(1.0f);
  }

  // The structure at the given scale, current, plotted and filling the window.
  void build(float scale) {
    freestruct(2);
    createstruct(4, 8, 8, 2);
    StructureContainer& s = festruct;
    for (int32_t i = 1; i <= 6; ++i)
      demonode(s, scale * kNodes[i][0], scale * kNodes[i][1], scale * kNodes[i][2]);
    demoelement(s, 40, 1, {1, 2, 4, 3});
    demoelement(s, 40, 2, {6, 1, 3, 5});
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
    plotallelements(2);
    vktest::topview(-2.5f * scale, 4.5f * scale, -0.5f * scale, 4.5f * scale, -scale, scale);
  }
  static Point node(int32_t i) {
    const float* c = festruct.coord(i);
    return {c[0], c[1], c[2]};
  }
  // One pass that clicks the nodes in turn.
  static std::function<void()> clicking(std::vector<int32_t> nodes) {
    return [nodes] {
      for (int32_t n : nodes) vktest::clickpoint(node(n).data());
    };
  }
  platform::Dialog* open() {
    runcommand(4, 0, nullptr);
    return informationcmd != nullptr ? informationcmd->dialog.get() : nullptr;
  }
  static double distance(int32_t a, int32_t b) {
    const float* p = festruct.coord(a);
    const float* q = festruct.coord(b);
    return std::sqrt(std::pow(double(q[0]) - p[0], 2) + std::pow(double(q[1]) - p[1], 2) +
                     std::pow(double(q[2]) - p[2], 2));
  }
  // The angle at a between the directions to b and c, from the cosine.
  static double angle(int32_t a, int32_t b, int32_t c) {
    const float* p = festruct.coord(a);
    double u[3], w[3], uw = 0, uu = 0, ww = 0;
    for (int k = 0; k < 3; ++k) {
      u[k] = double(festruct.coord(b)[k]) - p[k];
      w[k] = double(festruct.coord(c)[k]) - p[k];
      uw += u[k] * w[k];
      uu += u[k] * u[k];
      ww += w[k] * w[k];
    }
    return std::acos(std::clamp(uw / std::sqrt(uu * ww), -1.0, 1.0)) * kDegrees;
  }
  static std::string format(const char* f, double a, double b = 0, double c = 0) {
    char text[80];
    std::snprintf(text, sizeof text, f, a, b, c);
    return text;
  }
  // The list control's lines.
  static Lines listed(platform::Dialog* d) {
    Lines out;
    for (int32_t k = 0; k < d->control(1138)->itemcount(); ++k) out.push_back(d->control(1138)->itemtext(k));
    return out;
  }
};

// Distances of two picked nodes, one line per pass; a pass without a click ends the pick.
// The prompt is shown once, the pick's drawing is gone afterwards and nothing is picking.
TEST_F(InformationPicks, DistanceOfTwoPickedNodesPerPass) {
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  PickScript script;
  script.then(clicking({1, 4})).then(clicking({6, 2})).then(clicking({5, 3}));
  click(d, 1456);
  const Lines want = {format("d = %f", distance(1, 4)), format("d = %f", distance(6, 2)),
                      format("d = %f", distance(5, 3))};
  EXPECT_EQ(informationcmd->lines, want);
  EXPECT_EQ(listed(d), want);
  EXPECT_EQ(want[1], "d = 6.000000");
  EXPECT_EQ(script.used, 3u);
  EXPECT_EQ(countmessages("Select 2 nodes"), 1);
  EXPECT_LT(findnameslot("m_temp", 0), 0);
  EXPECT_EQ(informationcmd->picking, 0);
  EXPECT_EQ(pickmode, 0);

  // The separator key stores no node: that pass measures nothing, the next one does. The
  // key that negates a pick still names the node.
  script.clear();
  script.then([] {
    vktest::clickpoint(node(2).data());
    pickkey('0');
    vktest::clickpoint(node(3).data());
    vktest::rightclick();
  });
  script.then([] {
    pickkey('-');
    clicking({2, 3})();
  });
  click(d, 1456);
  EXPECT_EQ(informationcmd->lines, (Lines{format("d = %f", distance(2, 3))}));

  // The 51st result starts the list again.
  script.clear();
  for (int k = 0; k < 51; ++k) script.then(clicking({k % 2 ? 1 : 6, 2}));
  click(d, 1456);
  EXPECT_EQ(listed(d), (Lines{"d = 6.000000"}));
}

// Angles at the first of three picked nodes, at the structure's size and a thousand times
// smaller: an angle is a property of the shape, not of its size.
TEST_F(InformationPicks, AngleAtTheFirstOfThreePickedNodes) {
  struct Case {
    int32_t a, b, c;
    double degrees;  // what the positions above give, as a check of the oracle
  };
  const Case cases[] = {{1, 2, 4, 45}, {1, 2, 3, 88}, {1, 2, 5, 120}, {1, 2, 6, 180},
                        {2, 1, 6, 0},  {4, 2, 3, 90},
                        {3, 1, 4, 90.0 + std::atan(0.14 / 4.0) * kDegrees}};
  for (float scale : {1.0f, 0.001f}) {
    SCOPED_TRACE(scale);
    build(scale);
    platform::Dialog* d = open();
    ASSERT_NE(d, nullptr);
    PickScript script;
    Lines want;
    for (const Case& c : cases) {
      EXPECT_NEAR(angle(c.a, c.b, c.c), c.degrees, 0.01) << c.a << c.b << c.c;
      script.then(clicking({c.a, c.b, c.c}));
      want.push_back(format("w =%7.2f", angle(c.a, c.b, c.c)));
    }
    click(d, 1457);
    EXPECT_EQ(informationcmd->lines, want);
    EXPECT_EQ(listed(d), want);
    click(d, 1);
  }
}

// Coordinates of picked nodes, globally and in local systems: a Cartesian system turned by
// 90 degrees about (1, 1, 0), and a cylindrical one about the z axis (angles in degrees).
// An undefined system is refused before any pick.
TEST_F(InformationPicks, CoordinatesInGlobalAndLocalSystems) {
  ASSERT_EQ(coorsys3points(3, 1, "1 1 0", "1 2 0", "0 1 0", false), 0);
  ASSERT_EQ(coorsys3points(4, 2, "0 0 0", "1 0 0", "0 1 0", false), 0);
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  auto local = [](int32_t system, int32_t n) {
    const float* p = festruct.coord(n);
    const double x = p[0], y = p[1], z = p[2];
    if (system == 3) return format("%10.2f %10.2f %10.2f", y - 1, 1 - x, z);
    if (system == 4) return format("%10.2f %10.2f %10.2f", std::hypot(x, y), std::atan2(y, x) * kDegrees, z);
    return format("%10.2f %10.2f %10.2f", x, y, z);
  };
  for (int32_t system : {0, 3, 4}) {
    SCOPED_TRACE(system);
    settextof(d, 1229, std::to_string(system));
    PickScript script;
    script.then(clicking({4})).then(clicking({5})).then(clicking({3}));
    click(d, 1287);
    EXPECT_EQ(informationcmd->lines, (Lines{local(system, 4), local(system, 5), local(system, 3)}));
    EXPECT_EQ(script.used, 3u);
  }
  EXPECT_EQ(informationcmd->lines[1], "      4.00     120.00       0.00");  // node 5 in system 4
  EXPECT_EQ(countmessages("Select nodes (finish with right mouse button)"), 3);

  settextof(d, 1229, "9");
  PickScript script;
  script.then(clicking({4}));
  click(d, 1287);
  EXPECT_EQ(countmessages("Coordinate system 9 is not defined"), 1);
  EXPECT_EQ(script.used, 0u);
  EXPECT_TRUE(informationcmd->lines.empty());
}

// "Given selection": only the nodes of the selected elements can be picked, and they become
// the node selection. A click on another node picks nothing and ends the pick.
TEST_F(InformationPicks, GivenSelectionLimitsThePickableNodes) {
  festruct.elemselect[1] = 0;
  festruct.elemselect[2] = 1;
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  click(d, 1123);
  EXPECT_EQ(textof(d, 1053), "1");
  PickScript script;
  script.then(clicking({5})).then(clicking({4})).then(clicking({6}));
  click(d, 1287);
  EXPECT_EQ(informationcmd->lines, (Lines{format("%10.2f %10.2f %10.2f", -2, 3.4641016, 0)}));
  EXPECT_EQ(script.used, 2u);
  for (int32_t n = 1; n <= festruct.nodecount; ++n)
    EXPECT_EQ(festruct.nodeselect[n], n == 2 || n == 4 ? 0 : 1) << n;
}

// While the pick waits, another action and the close are refused with the warning and
// change nothing; the pick then goes on, and the close works once it has ended.
TEST_F(InformationPicks, ActionsAndCloseWaitForTheRunningPick) {
  platform::Dialog* d = open();
  ASSERT_NE(d, nullptr);
  PickScript script;
  int warnings = 0;
  script.then([&] {
    MessageCapture capture;
    click(d, 1128);
    click(d, 1);
    click(d, 1457);
    warnings = capture.count("Finish last selection first");
    EXPECT_TRUE(d->isvisible());
    EXPECT_EQ(informationcmd->picking, 1);
    clicking({1, 6})();
  });
  click(d, 1456);
  EXPECT_EQ(warnings, 3);
  EXPECT_EQ(informationcmd->lines, (Lines{"d = 2.000000"}));
  click(d, 1);
  EXPECT_FALSE(d->isvisible());
}

}  // namespace
