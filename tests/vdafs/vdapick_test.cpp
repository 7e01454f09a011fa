// Picking VDAFS entities on the headless drawing surface: synthetic clicks over the label
// points reach the pick loop as the mouse would deliver them. Only plotted POINT, CIRCLE,
// CURVE and SURF entities can be picked; a SURF pick marks every SURF plotted when none is;
// during playback nothing is picked and the replayed indices are checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/state.h"
#include "cpprout/selection/state.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdapick.h"
#include "cpprout/vdafs/vdareader.h"
#include "support/graphicsfixture.h"
#include "support/messagecapture.h"
#include "support/pickhelpers.h"
#include "vdafixture.h"

namespace {

class VdaPick : public vktest::GraphicsFixture {
 protected:
  void SetUp() override {
    vktest::GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    resetvdafsstate();
    resetselectionstate();
    // Two SURFs, a CURVE, a POINT and a PSET, well apart in the plane z = 0.
    ASSERT_EQ(readvdatext("S1 = SURF / 1, 1, 0, 1, 0, 1, 2, 2, -8, 2, 0, 0, -8, 0, 2, 0, 0, 0, 0, 0\n"
                          "S2 = SURF / 1, 1, 0, 1, 0, 1, 2, 2, 4, 2, 0, 0, -8, 0, 2, 0, 0, 0, 0, 0\n"
                          "CU1 = CURVE / 1, 0, 1, 2, -8, 2, 4, 0, 0, 0\n"
                          "P1 = POINT / 5, 5, 0\n"
                          "PS1 = PSET / 1, -5, 5, 0\n")
                  .result,
              FileResult::ok);
    vktest::topview(-10, 10, -10, 10);
  }
  void TearDown() override {
    resetvdafsstate();
    resetselectionstate();
    journalstate = JournalState::idle;
    vktest::GraphicsFixture::TearDown();
  }
  static const float* label(int32_t i) { return vdastore.table[i].label; }
  static void plotall() {
    for (int32_t i = 1; i <= vdastore.count; ++i) vdastore.table[i].plotted = 1;
  }
  std::vector<int32_t> flags = std::vector<int32_t>(6, 0);
};

TEST_F(VdaPick, OnlyPlottedEntitiesOfPickableKindsArePicked) {
  plotall();
  vdastore.table[2].plotted = 0;  // S2 not plotted
  vktest::PickScript script;
  script.then([] {
    for (int32_t i = 1; i <= 5; ++i) vktest::clickpoint(label(i));
  });
  EXPECT_EQ(pickvdagraphically(flags.data(), 0), 3);
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 1, 0, 1, 1, 0}));
  EXPECT_FALSE(findnameslot("vdaname", 0) >= 0);  // the markers are gone again
  // One kind: the CURVE only.
  script.clear();
  script.then([] {
    for (int32_t i = 1; i <= 5; ++i) vktest::clickpoint(label(i));
  });
  EXPECT_EQ(pickvdagraphically(flags.data(), kVdaCurve), 1);
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 0, 0, 1, 0, 0}));
  // PSET offers nothing: no pick runs.
  script.clear();
  EXPECT_EQ(pickvdagraphically(flags.data(), kVdaPset), 0);
  EXPECT_EQ(script.used, 0u);
}

TEST_F(VdaPick, SurfPickPlotsEverySurfWhenNoneIsAndActivates) {
  vktest::PickScript script;
  script.clicks({{label(2)[0], label(2)[1], label(2)[2]}});
  EXPECT_EQ(activatesurf(kVdaPickGraphically), 2);
  EXPECT_EQ(vdastore.active, 2);
  EXPECT_EQ(vdastore.table[1].plotted, 1);  // marked for the pick, and kept
  EXPECT_EQ(vdastore.table[2].plotted, 1);
  EXPECT_EQ(vdastore.table[3].plotted, 0);
  EXPECT_GE(findnameslot("S2", 0), 0);  // the highlight
  // Nothing picked: no entity active.
  script.clear();
  EXPECT_EQ(activatesurf(kVdaPickGraphically), 0);
  EXPECT_EQ(vdastore.active, 0);
}

// During playback the active entity comes from the replayed line: it stays without a pick
// when it is a SURF, and an index that names no SURF makes none active.
TEST_F(VdaPick, PlaybackTakesTheReplayedEntityWhenItIsASurf) {
  vktest::PickScript script;
  journalstate = JournalState::stepping;
  for (const int32_t given : {1, 3, 9, -1}) {
    vdastore.active = given;
    const int32_t want = given == 1 ? 1 : 0;
    EXPECT_EQ(activatesurf(kVdaPickGraphically), want) << given;
    EXPECT_EQ(vdastore.active, want);
  }
  EXPECT_EQ(script.used, 0u);
  // The neighbour list of the replay: entries outside the table are passed over.
  deletelists(nullptr, 1, 0);  // the highlight of the activation above
  vdastore.active = 1;
  vdaneighbours[0] = 2;
  vdaneighbours[1] = 99;
  vdaneighbours[2] = 1;  // the active entity itself is not highlighted again
  plotneighboursurfs(kVdaPickGraphically);
  EXPECT_GE(findnameslot("S2", 0), 0);
  EXPECT_LT(findnameslot("S1", 0), 0);
}

TEST_F(VdaPick, MeshElementsNeedAnActiveSurf) {
  MessageCapture capture;
  int32_t results[4] = {};
  EXPECT_EQ(pickmeshelements(results, 4), 0);
  EXPECT_EQ(capture.count("Activate SURF or FACE element before"), 1);
  // A mesh of two triangles on S1; the click at the second one's centre picks it.
  VdaSurf& s = *vdastore.table[1].as<VdaSurf>();
  s.nodecount = 4;
  s.nodes.resize(5);
  const float xy[4][2] = {{-8, 0}, {-6, 0}, {-6, 2}, {-8, 2}};
  for (int i = 0; i < 4; ++i) {
    s.nodes[i + 1].x = xy[i][0];
    s.nodes[i + 1].y = xy[i][1];
  }
  s.rowwidth = 8;
  s.elemcount = s.elemcapacity = 2;
  s.rowblock = {0, 0, 0, 0, 0, 0, 0, 0, 1, 30, 0, 0, 1, 2, 3, 0, 2, 30, 0, 0, 1, 3, -4, 0};
  vdastore.active = 1;
  vktest::PickScript script;
  script.clicks({{-22.0f / 3, 5.0f / 3, 0}});
  EXPECT_EQ(pickmeshelements(results, 4), 1);
  EXPECT_EQ(results[0], 2);
}

}  // namespace
