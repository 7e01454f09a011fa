// Drawing of VDAFS entities on the headless GL context: the patch boundaries of a SURF
// (border solid, inner boundaries dashed and drawn once), circle arcs, the kind routines
// with their list modes, the lists per layer, markers and names, and the node marks of a
// surface mesh. What a list draws is read back through GL feedback.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/state.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdaeval.h"
#include "cpprout/vdafs/vdaplot.h"
#include "cpprout/vdafs/vdareader.h"
#include "support/graphicsfixture.h"
#include "support/listfeedback.h"
#include "support/pickhelpers.h"
#include "vdafixture.h"

namespace {

// What one list draws: line segments, points and bitmaps (characters of texts).
struct Drawn {
  int lines = 0;
  int points = 0;
  int bitmaps = 0;
};

Drawn feedbackof(const char* name) {
  const vktest::ListFeedback f = vktest::listfeedback(name);
  return {static_cast<int>(f.lines.size()), static_cast<int>(f.points.size()), f.bitmaps};
}

bool haslist(const char* name) { return findnameslot(name, 0) >= 0; }

// A SURF of m x k patches of orders p x q over breaks 0..m and 0..k: x = u, y = v, z = 0.
VdaSurf gridsurf(int32_t m, int32_t k, int32_t p, int32_t q) {
  VdaSurf s;
  s.m = m;
  s.k = k;
  for (int32_t i = 0; i <= m; ++i) s.ubreaks.push_back(i);
  for (int32_t j = 0; j <= k; ++j) s.vbreaks.push_back(j);
  for (int32_t j = 0; j < k; ++j)
    for (int32_t i = 0; i < m; ++i) {
      VdaPatch patch;
      patch.p = p;
      patch.q = q;
      patch.coef.assign(3 * static_cast<size_t>(p) * q, 0.0);
      patch.coef[0] = i;        // x = i + s
      if (p > 1) patch.coef[1] = 1;
      patch.coef[p * q] = j;    // y = j + t
      if (q > 1) patch.coef[p * q + p] = 1;
      s.patches.push_back(patch);
    }
  return s;
}

class VdaPlot : public vktest::GraphicsFixture {
 protected:
  void SetUp() override {
    vktest::GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    resetvdafsstate();
    vktest::topview(-5, 5, -5, 5, -400, 400);  // the sample POINT stands at z = 300
  }
  void TearDown() override {
    resetvdafsstate();
    vktest::GraphicsFixture::TearDown();
  }
  static int32_t addsurf(const std::string& name, VdaSurf s, int32_t layer = 0, int32_t plotted = 1) {
    VdaEntity e = makeentity(name, kVdaSurf, std::move(s));
    e.layer = layer;
    e.plotted = plotted;
    const int32_t i = appendvdaentity(std::move(e));
    updatevdaboxes();
    return i;
  }
};

// Three patches along u and two along v, order 4 both ways: 3 x 2 x 2 + 3 + 2 = 17 lines of
// ten points; the ten on the border are solid, the seven inner ones dashed.
TEST_F(VdaPlot, PatchLinesBorderSolidInnerDashedEachOnce) {
  const std::vector<VdaPolyline> lines = surfpatchlines(gridsurf(3, 2, 4, 4));
  ASSERT_EQ(lines.size(), 17u);
  int dashed = 0;
  for (const VdaPolyline& l : lines) {
    ASSERT_EQ(l.points.size(), 30u);
    // A line is on the border exactly when it runs along x = 0, x = 3, y = 0 or y = 2.
    auto along = [&](int axis, float c) {
      for (size_t k = 0; k < 10; ++k)
        if (std::fabs(l.points[3 * k + axis] - c) > 1e-5f) return false;
      return true;
    };
    const bool border = along(0, 0) || along(0, 3) || along(1, 0) || along(1, 2);
    EXPECT_EQ(l.dashed, !border);
    dashed += l.dashed ? 1 : 0;
  }
  EXPECT_EQ(dashed, 7);
  // Each inner boundary once: the lines' middle points differ pairwise.
  for (size_t a = 0; a < lines.size(); ++a)
    for (size_t b = a + 1; b < lines.size(); ++b)
      EXPECT_FALSE(std::fabs(lines[a].points[12] - lines[b].points[12]) < 1e-5f &&
                   std::fabs(lines[a].points[13] - lines[b].points[13]) < 1e-5f)
          << a << " " << b;
  // Order 2 along u gives straight lines of 2 points along u, order 5 along v 20 points.
  const std::vector<VdaPolyline> mixed = surfpatchlines(gridsurf(1, 1, 2, 5));
  ASSERT_EQ(mixed.size(), 4u);
  EXPECT_EQ(mixed[0].points.size(), 6u);
  EXPECT_EQ(mixed[2].points.size(), 60u);

  // Drawn: the 17 polylines of 9 segments each.
  addsurf("S1", gridsurf(3, 2, 4, 4));
  EXPECT_EQ(plotvdasurfs(nullptr, 0, -1, 1), 1);
  EXPECT_EQ(feedbackof(kVdaSurfList).lines, 17 * 9);
}

TEST_F(VdaPlot, ArcPointsFollowTheSpan) {
  struct Case {
    double from, to;
    size_t points;
  };
  const Case cases[] = {{0, 360, 40}, {0, 90, 10}, {0, 91, 20}, {0, 181, 30}, {270, 0, 30}, {90, 0, 10}};
  for (const Case& c : cases) {
    VdaCircle circle;
    const double v[12] = {1, 2, 3, 2, 1, 0, 0, 0, 1, 0, c.from, c.to};
    std::copy(v, v + 12, circle.v);
    const std::vector<float> p = vdaarcpoints(circle);
    ASSERT_EQ(p.size(), 3 * c.points) << c.to;
    const double pi = 4 * std::atan(1.0);
    // The ends at the start and end angle, radius 2 around (1, 2, 3) in the xy plane.
    EXPECT_NEAR(p[0], 1 + 2 * std::cos(c.from * pi / 180), 1e-5);
    EXPECT_NEAR(p[p.size() - 2], 2 + 2 * std::sin(c.to * pi / 180), 1e-5);
    EXPECT_FLOAT_EQ(p[2], 3.0f);
  }
}

// List mode 0 makes the default list, 2 one list per entity, no match no list; only the
// plotted entities when asked.
TEST_F(VdaPlot, KindRoutinesHonourListModesAndThePlottedWords) {
  ASSERT_EQ(readvdatext(kSampleVda).result, FileResult::ok);
  for (int32_t i = 1; i <= vdastore.count; ++i) vdastore.table[i].plotted = 1;
  vdastore.table[1].plotted = 0;  // P1
  EXPECT_EQ(plotvdapoints(nullptr, 0, 0, 1), 1);
  EXPECT_EQ(feedbackof(kVdaPointList).points, 3);  // the PSET's points only
  EXPECT_EQ(plotvdapoints(nullptr, 0, 0, 0), 2);
  EXPECT_EQ(feedbackof(kVdaPointList).points, 4);

  EXPECT_EQ(plotvdacurves(nullptr, 2, -1, 1), 1);
  EXPECT_TRUE(haslist("CU1"));
  EXPECT_EQ(feedbackof("CU1").lines, 2 * 9);  // two segments of 10 samples
  EXPECT_FALSE(haslist(kVdaCurveList));
  EXPECT_EQ(plotvdacircles("circles", 0, 3, 1), 1);
  EXPECT_EQ(feedbackof("circles").lines, 39);
  // The FACE: its SURF's 4 border lines and its CONS (1 segment of 20 samples).
  EXPECT_EQ(plotvdafaces(nullptr, 0, -1, 1), 1);
  EXPECT_EQ(feedbackof(kVdaFaceList).lines, 4 + 19);
  EXPECT_EQ(plotvdacons(nullptr, 0, -1, 1), 1);
  EXPECT_EQ(feedbackof(kVdaConsList).lines, 19);

  for (int32_t i = 1; i <= vdastore.count; ++i) vdastore.table[i].plotted = 0;
  EXPECT_EQ(plotvdasurfs("nothing", 0, -1, 1), 0);
  EXPECT_FALSE(haslist("nothing"));
}

// Per layer: one list for each layer of the plotted entities, holding every entity of that
// layer, plotted or not; the plotted words stay as they were.
TEST_F(VdaPlot, LayerListsTakeEveryEntityOfTheirLayer) {
  addsurf("S3", gridsurf(1, 1, 2, 2), 3);
  addsurf("S5", gridsurf(1, 1, 2, 2), 5);
  ASSERT_EQ(readvdatext("CU1 = CURVE / 1, 0, 1, 2, 0, 1, 0, 0, 0, 0\n").result, FileResult::ok);
  vdastore.table[3].layer = 3;
  vdastore.table[3].plotted = 0;
  plotvdaplotted(1);
  EXPECT_EQ(feedbackof("vda_layer3").lines, 4 + 9);
  EXPECT_EQ(feedbackof("vda_layer5").lines, 4);
  EXPECT_FALSE(haslist(kVdaSurfList));
  EXPECT_EQ(vdastore.table[3].plotted, 0);
  EXPECT_EQ(vdastore.table[1].plotted, 1);
  plotvdaplotted(0);
  EXPECT_EQ(feedbackof(kVdaSurfList).lines, 8);
  EXPECT_FALSE(haslist(kVdaCurveList));
}

// Markers at the label points (a FACE at its SURF's, a PSET at each point, a CONS none),
// by filter and kind.
TEST_F(VdaPlot, NamesMarkTheirEntities) {
  ASSERT_EQ(readvdatext(kSampleVda).result, FileResult::ok);
  plotparams.pointsize = 4;
  EXPECT_EQ(plotvdanames(kVdaNameList, 3, 2, kVdaNamesAll, nullptr, 1, 0), 6);
  const Drawn all = feedbackof(kVdaNameList);
  EXPECT_EQ(all.points, 5 + 3);
  EXPECT_GT(all.bitmaps, 0);
  EXPECT_EQ(plotvdanames(kVdaNameList, 3, 2, kVdaNamesAll, nullptr, 0, kVdaSurf), 1);
  EXPECT_EQ(feedbackof(kVdaNameList).bitmaps, 0);
  std::vector<int32_t> flags(static_cast<size_t>(vdastore.count) + 1, 0);
  flags[2] = 1;  // the PSET
  EXPECT_EQ(plotvdanames(kVdaNameList, 3, 2, kVdaNamesFlags, flags.data(), 1, 0), 1);
  EXPECT_EQ(feedbackof(kVdaNameList).points, 3);
  vdastore.table[5].name = "GONE";  // the FACE's SURF
  EXPECT_EQ(plotvdanames(kVdaNameList, 3, 2, kVdaNamesAll, nullptr, 1, kVdaFace), 0);
  // A point size of 0 or less draws squares (four line segments each).
  plotparams.pointsize = -2;
  plotvdanames(kVdaNameList, 3, 2, kVdaNamesAll, nullptr, 0, kVdaPoint);
  EXPECT_EQ(feedbackof(kVdaNameList).lines, 4);
}

TEST_F(VdaPlot, MeshNodeMarksByElementType) {
  VdaSurf s = unitsquare();
  s.nodecount = 8;
  s.nodes.resize(9);
  s.rowwidth = 12;
  s.elemcount = 3;
  s.elemcapacity = 3;
  s.rowblock.assign(4 * 12, 0);
  const std::vector<std::vector<int32_t>> rows = {
      {1, 42, 0, 0, 1, 2, 3, 4, 5, -6, 0, 0},   // quadrilateral with mid-side nodes: 6 not
      {2, 45, 0, 0, 1, 2, 3, 4, -7, 0, 0, 0},   // macro quadrilateral: 7 intermediate
      {3, 105, 0, 0, 8, -2, 99, 0, 0, 0, 0, 0}, // polygon: 8 corner, 2 intermediate, 99 outside
  };
  for (size_t e = 0; e < rows.size(); ++e) std::copy(rows[e].begin(), rows[e].end(), s.row(static_cast<int32_t>(e) + 1));
  EXPECT_EQ(surfmeshnodemarks(s), (std::vector<int32_t>{0, 1, 2, 1, 1, 2, 0, 2, 1}));
  for (int i = 1; i <= 8; ++i) s.nodes[i].x = static_cast<float>(i) / 10;
  const int32_t index = addsurf("S1", s);
  plotparams.pointsize = 3;
  for (int32_t font : {0, 4, 2}) {
    deletelists("S1_knsym", 1, 0);
    plotsurfmeshnodes(index, font);
    EXPECT_EQ(feedbackof("S1_knsym").points, 7) << font;  // the marked nodes
  }
  vdastore.table[index].as<VdaSurf>()->elemcount = 0;
  deletelists("S1_knsym", 1, 0);
  plotsurfmeshnodes(index, 1);
  EXPECT_FALSE(haslist("S1_knsym"));
}

}  // namespace
