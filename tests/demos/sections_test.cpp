// The section plots of the scalar field on the plate of four quadrilaterals (100 x 80 in
// the x-y plane): the bands of a linear field stand at the field's values, the axis planes
// of the Visualize page draw one list each, and a zero field draws nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/sections.h"
#include "cpprout/post/state.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/messagecapture.h"
#include "support/pickhelpers.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples";

class Sections : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const char* f : {"plate.fes", "plate_temperature.txt"}) fs::copy_file(kExamples + "/" + f, scratch + "/" + f);
    play(writedemo("load.dem",
                   "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                   "#postdata $l _1 0 _2 ./plate_temperature.txt \n"
                   "#scalarfield 362 $s 1 _1 0 1.000000 _2  \n"));
    ASSERT_EQ(festruct.elemcount, 4);
    ASSERT_GT(buildsurface(2), 0);
    ASSERT_FALSE(nodefield.empty());
  }
  // The node field x / 10 + 1.
  static void linearfield() {
    for (int32_t n = 1; n <= festruct.nodecount; ++n) nodefield[static_cast<size_t>(n)] = festruct.coord(n)[0] / 10 + 1;
  }
};

// A plane y = 25 cuts two faces: each band stands on the cut, across it, as high as the
// field at its ends (factor 0.5), so that the tops of a linear field lie on one straight line.
TEST_F(Sections, BandsOfALinearField) {
  linearfield();
  const float p[3] = {0, 25, 0}, n[3] = {0, 1, 0};
  const std::vector<SectionBand> bands = sectionplanebands(festruct, nodefield, p, n, 0.5f, 0.1f);
  ASSERT_EQ(bands.size(), 2u);
  for (const SectionBand& b : bands) {
    for (int32_t k : {0, 1}) {
      const float* base = b.p[k];
      const float* top = b.p[k == 0 ? 3 : 2];
      EXPECT_FLOAT_EQ(base[1], 25.0f);
      EXPECT_FLOAT_EQ(top[0], base[0]);
      EXPECT_FLOAT_EQ(top[1], base[1]);
      EXPECT_NEAR(std::fabs(top[2] - base[2]), 0.5f * (base[0] / 10 + 1), 1e-4f);
    }
  }
  // The same side for every band.
  EXPECT_GT((bands[0].p[2][2] - bands[0].p[1][2]) * (bands[1].p[2][2] - bands[1].p[1][2]), 0.0f);
  // The plane x + 1.25 y = 50 meets the corners (50, 0) and (0, 40) only: a crossing counts
  // on the edge that starts at the corner, not on the one that ends there, so only the face
  // with the diagonal inside has two crossings.
  const float corner[3] = {50, 0, 0}, diagonal[3] = {1, 1.25f, 0};  // exact parameters
  const std::vector<SectionBand> one = sectionplanebands(festruct, nodefield, corner, diagonal, 1.0f, 0.1f);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_NEAR(one[0].p[0][0] + one[0].p[1][0], 50.0f, 1e-3f);
  EXPECT_NEAR(one[0].p[0][0] * one[0].p[1][0], 0.0f, 1e-3f);
  // Unselected elements are left out.
  std::fill(festruct.elemselect.begin(), festruct.elemselect.end(), 0);
  EXPECT_TRUE(sectionplanebands(festruct, nodefield, p, n, 0.5f, 0.1f).empty());
}

// Cuts through node planes, where a user's cuts land most of the time: the nodes on the
// plane are on the cut, so the plane x = 50 through the plate's middle nodes draws a band
// along each of the two edges there (once, though two faces share each), and the bands
// stand on the plane at the field's values.
TEST_F(Sections, PlaneThroughANodePlane) {
  linearfield();
  const float p[3] = {50, 0, 0}, n[3] = {1, 0, 0};
  const std::vector<SectionBand> bands = sectionplanebands(festruct, nodefield, p, n, 0.5f, 0.1f);
  ASSERT_EQ(bands.size(), 2u);
  float length = 0;
  for (const SectionBand& b : bands) {
    for (int32_t k : {0, 1}) {
      EXPECT_FLOAT_EQ(b.p[k][0], 50.0f);
      EXPECT_NEAR(std::fabs(b.p[k == 0 ? 3 : 2][2] - b.p[k][2]), 0.5f * 6.0f, 1e-4f);
    }
    length += std::fabs(b.p[1][1] - b.p[0][1]);
  }
  EXPECT_FLOAT_EQ(length, 80.0f);  // the whole edge x = 50, nothing twice
  // The plate's outer edge x = 0 is a node plane as well.
  const float q[3] = {0, 0, 0};
  EXPECT_EQ(sectionplanebands(festruct, nodefield, q, n, 0.5f, 0.1f).size(), 2u);
}

// A solid: every node plane x = c of the block of hexahedra meets its outer faces in a ring
// of element edges, each drawn once and all on the plane; a plane between node planes
// crosses the faces; a plane beside the block meets nothing, and the axis planes of the
// Visualize page say so.
TEST_F(Sections, NodePlanesOfABlock) {
  exitprogram();
  startprogram();
  fs::copy_file(kExamples + "/block.fes", scratch + "/block.fes");
  play(writedemo("block.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./block \n"));
  ASSERT_GT(festruct.elemcount, 0);
  ASSERT_GT(buildsurface(2), 0);
  StructureContainer& fe = festruct;
  std::fill(fe.elemselect.begin(), fe.elemselect.end(), 1);
  std::vector<float> field(static_cast<size_t>(fe.nodecount) + 1, 0.0f);
  std::vector<float> xs;
  for (int32_t i = 1; i <= fe.nodecount; ++i) {
    field[static_cast<size_t>(i)] = 1.0f + fe.coord(i)[1];
    xs.push_back(fe.coord(i)[0]);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  ASSERT_GE(xs.size(), 3u);
  const float n[3] = {1, 0, 0};
  for (size_t k = 1; k + 1 < xs.size(); ++k) {
    SCOPED_TRACE(xs[k]);
    // The surface edges lying in the plane, counted once each.
    std::set<std::pair<int32_t, int32_t>> edges;
    for (int32_t f = 0; f < fe.facecount; ++f) {
      const int32_t* face = &fe.facepointnums[4 * static_cast<size_t>(f)];
      const int32_t corners = face[3] == 0 ? 3 : 4;
      int32_t on = 0;
      for (int32_t c = 0; c < corners; ++c) on += fe.coord(face[c])[0] == xs[k] ? 1 : 0;
      if (on == corners) continue;
      for (int32_t c = 0; c < corners; ++c) {
        const int32_t a = face[c], b = face[(c + 1) % corners];
        if (fe.coord(a)[0] == xs[k] && fe.coord(b)[0] == xs[k]) edges.insert({std::min(a, b), std::max(a, b)});
      }
    }
    const float p[3] = {xs[k], 0, 0};
    const std::vector<SectionBand> bands = sectionplanebands(fe, field, p, n, 0.1f, 0.0f);
    EXPECT_EQ(bands.size(), edges.size());
    EXPECT_FALSE(bands.empty());
    for (const SectionBand& b : bands) {
      EXPECT_FLOAT_EQ(b.p[0][0], xs[k]);
      EXPECT_FLOAT_EQ(b.p[1][0], xs[k]);
    }
    const float mid[3] = {(xs[k] + xs[k + 1]) / 2, 0, 0};
    EXPECT_FALSE(sectionplanebands(fe, field, mid, n, 0.1f, 0.0f).empty());
  }
  const float beside[3] = {xs.back() + 10, 0, 0};
  EXPECT_TRUE(sectionplanebands(fe, field, beside, n, 0.1f, 0.0f).empty());
  // The Visualize page's planes x = middle node plane and beside the block.
  nodefield = field;
  nodefieldlength = fe.nodecount;
  scalarstate.plotkind = 10;
  scalarstate.planecount = 2;
  scalarstate.planevalues[0] = xs[1];
  scalarstate.planevalues[1] = xs.back() + 10;
  MessageCapture capture;
  sectionaxisplanes();
  EXPECT_GE(findnameslot("m_sfschnitt0", 0), 0);
  char beyond[64];
  std::snprintf(beyond, sizeof beyond, "The cut x = %g meets no selected element", static_cast<double>(xs.back() + 10));
  EXPECT_EQ(capture.count(beyond), 1) << capture.text();
  EXPECT_EQ(capture.count("meets no selected element"), 1) << capture.text();
}

// The window-line crossing of an edge, in whole pixels.
TEST_F(Sections, ScreenCrossings) {
  const int32_t w[9] = {0, 0, 0, 0, 0, 0, 10, 0, 0};  // points 1 (0, 0) and 2 (10, 0)
  const int32_t a[2] = {5, -5}, b[2] = {5, 5};
  EXPECT_FLOAT_EQ(screensegmentcross(1, 2, w, a, b), 0.5f);
  const int32_t c[2] = {5, 1}, d[2] = {5, 5};
  EXPECT_EQ(screensegmentcross(1, 2, w, c, d), -1.0f);  // the picked segment ends short
  const int32_t e[2] = {0, 3}, f[2] = {10, 3};
  EXPECT_EQ(screensegmentcross(1, 2, w, e, f), -1.0f);  // parallel
}

// The Visualize page's axis planes y = 25, 50, 75: three lists; a height of 0 becomes 2 and
// stays; a field that is zero everywhere draws nothing.
TEST_F(Sections, AxisPlanesOfTheVisualizePage) {
  const std::string line = "#scalarfield 364 _1 11 0 2 2 0 1 0 _2 30 0.000000 _3 0,3 _4  _5 25,50,75 _6  _7 0 0 1 \n";
  clearrunfailures();
  play(writedemo("y.dem", "#demovers 60\n" + line));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(scalarstate.planecount, 3);
  for (const char* name : {"m_sfschnitt0", "m_sfschnitt1", "m_sfschnitt2"}) EXPECT_GE(findnameslot(name, 0), 0) << name;
  EXPECT_LT(findnameslot("m_sfschnitt3", 0), 0);
  EXPECT_EQ(scalarstate.sectionheight, 2.0f);
  deletelistsprefix("m_sfschnitt", 1, 0);
  std::fill(nodefield.begin(), nodefield.end(), 0.0f);
  sectionaxisplanes();
  EXPECT_LT(findnameslot("m_sfschnitt0", 0), 0);
}

// The line cut drawn in the window: a vertical line at x = 25 crosses the two left faces
// and, with the direction (0, 0, 1), their bands stand upright; a line past the plate keeps
// its list empty, and the next line draws into the next list; a pass without a line ends.
TEST_F(Sections, LineCutInTheWindow) {
  linearfield();
  scalarstate.sectionheight = 1;
  scalarstate.sectiondir[2] = 1;
  vktest::topview(-10, 110, -10, 90);
  vktest::PickScript script;
  script.clicks({{25, -5, 0}, {25, 85, 0}}).clicks({{200, -5, 0}, {200, 85, 0}}).clicks({{75, -5, 0}, {75, 85, 0}});
  sectionline();
  EXPECT_EQ(script.used, 3u);
  for (const char* name : {"m_sfschnitt0", "m_sfschnitt1", "m_sfschnitt2"}) EXPECT_GE(findnameslot(name, 0), 0) << name;
  EXPECT_LT(findnameslot("m_sfschnitt3", 0), 0);
  // The bands of the first line, computed as the cut drew them.
  std::vector<int32_t> window(3 * (static_cast<size_t>(festruct.nodecount) + 1), 0);
  projectpoints(festruct.coords.data(), nullptr, window.data(), festruct.nodecount, 0);
  const float at[6] = {0, 0, 0, 25, -5, 0}, to[6] = {0, 0, 0, 25, 85, 0};
  int32_t a[6] = {}, b[6] = {};
  projectpoints(at, nullptr, a, 1, 0);
  projectpoints(to, nullptr, b, 1, 0);
  const float up[3] = {0, 0, 1};
  const float factor = 1.0f / sectionfieldmax(nodefield, nodefieldlength);
  const std::vector<SectionBand> bands = sectionlinebands(festruct, nodefield, window.data(), a + 3, b + 3, factor, up);
  ASSERT_EQ(bands.size(), 2u);
  for (const SectionBand& band : bands) {
    EXPECT_NEAR(band.p[0][0], 25.0f, 1.0f);
    EXPECT_NEAR(band.p[3][2] - band.p[0][2], factor * (band.p[0][0] / 10 + 1), 1e-4f);
  }
}

}  // namespace
