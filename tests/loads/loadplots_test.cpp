// Loads drawn as arrows: node-load sets (scaled alone or by a common factor, in local
// systems), restrictions one list per constrained axis, nodes the picture lacks skipped,
// superimposed list names, element-load forces scaled to the longest, the resultant.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/services.h"
#include "cpprout/loads/elast.h"
#include "cpprout/loads/loadplots.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "support/graphicsfixture.h"
#include "support/messagecapture.h"

namespace {

using vktest::GraphicsFixture;

class LoadPlots : public GraphicsFixture {
 protected:
  // Two unit quadrilaterals side by side, nodes 1..6 with IDs 10, 20, .. 60, plus node 7
  // (ID 70) that no element uses; the FE structure is the plotted one.
  void SetUp() override {
    GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    resetloadstate();
    resetmodelstate();
    createstruct(10, 8, 20, 2);
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
    StructureContainer& s = festruct;
    const float xy[7][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {5, 5}};
    for (const auto& p : xy) {
      const int32_t i = ++s.nodecount;
      s.nodeids[i] = 10 * i;
      s.editcoord(i)[0] = p[0];
      s.editcoord(i)[1] = p[1];
      s.editcoord(i)[2] = 0.0f;
    }
    for (const auto& q : {std::vector<int32_t>{1, 2, 5, 4}, std::vector<int32_t>{2, 3, 6, 5}}) {
      const int32_t e = ++s.elemcount;
      s.editrow(e)[0] = e;
      s.editrow(e)[1] = 40;
      for (int k = 0; k < 4; ++k) s.editrow(e)[4 + k] = q[static_cast<size_t>(k)];
      s.elemselect[e] = 1;
    }
    plotallelements(2);
    createnodeloads(10);
    createrestrictions(10);
    createelemloads(10);
  }
  void TearDown() override {
    resetloadstate();
    resetmodelstate();
    GraphicsFixture::TearDown();
  }
  static void nodeload(int32_t r, std::vector<int32_t> ids, std::initializer_list<float> v,
                       float scale, int32_t system = 0, int32_t increment = 0) {
    NodeLoadTable& t = nodeloadtab;
    t.count = std::max(t.count, r);
    t.records[r] = {1, static_cast<int32_t>(ids.size()), system, increment, 0, 0, 0, 0, 0, 0};
    t.values[r] = {};
    std::copy(v.begin(), v.end(), t.values[r].begin());
    t.values[r][3] = scale;
    t.nodelists[r] = std::move(ids);
  }
  static void restriction(int32_t r, std::vector<int32_t> ids, int32_t flags) {
    RestrictionTable& t = restrictiontab;
    t.count = std::max(t.count, r);
    t.records[r] = {6, restrictiontypeword('G'), 0, flags, 0, 0, static_cast<int32_t>(ids.size()), 0, 0, 0};
    t.nodelists[r] = std::move(ids);
  }
  // Start and length of every arrow of a pass.
  static std::vector<float> lengths(const std::vector<float>& segs) {
    std::vector<float> l;
    for (size_t k = 0; k + 6 <= segs.size(); k += 6)
      l.push_back(std::hypot(segs[k + 3] - segs[k], segs[k + 4] - segs[k + 1], segs[k + 5] - segs[k + 2]));
    return l;
  }
  static bool haslist(const char* name) { return findnameslot(name, 0) >= 0; }
};

TEST_F(LoadPlots, NodeLoadArrowsTakeTheVectorLengthOrTheCommonFactor) {
  nodeload(1, {10, 20, 30}, {3, 4, 0}, 2.0f);
  nodeload(2, {10}, {0, 0, 0}, 1.0f);
  NodeLoadSetPlot p;
  p.record = 1;
  p.vectorlength = 2.5f;
  LoadArrows a = nodeloadarrows(p, nullptr);
  ASSERT_EQ(a.passes.size(), 1u);
  EXPECT_EQ(a.passes[0].axis, -1);
  EXPECT_FLOAT_EQ(a.label, 10.0f);  // |(3, 4, 0)| x 2
  ASSERT_EQ(a.passes[0].segments.size(), 18u);
  for (float l : lengths(a.passes[0].segments)) EXPECT_NEAR(l, 2.5f, 1e-5f);
  // Tip of the arrow at node 2 (1, 0, 0) along (0.6, 0.8).
  EXPECT_NEAR(a.passes[0].segments[9], 1.0f + 1.5f, 1e-5f);
  EXPECT_NEAR(a.passes[0].segments[10], 2.0f, 1e-5f);
  p.commonfactor = 0.2f;
  a = nodeloadarrows(p, nullptr);
  for (float l : lengths(a.passes[0].segments)) EXPECT_NEAR(l, 2.0f, 1e-5f);  // 10 x 0.2
  // A zero load without a common factor draws nothing.
  p.record = 2;
  p.commonfactor = 0.0f;
  a = nodeloadarrows(p, nullptr);
  EXPECT_TRUE(a.passes.empty());
}

// Missing IDs, nodes the picture does not show, unselected nodes with the selected-only
// flag and undefined node systems all get no arrow.
TEST_F(LoadPlots, SkippedNodes) {
  nodeload(1, {10, 99, 70, 20, 30}, {1, 0, 0}, 1.0f);
  NodeLoadSetPlot p;
  p.record = 1;
  std::vector<int32_t> shown(8, 0);
  ASSERT_EQ(markplottednodes(shown.data(), festruct.nodecount, 2), 6);
  EXPECT_EQ(lengths(nodeloadarrows(p, shown.data()).passes[0].segments).size(), 3u);  // 10, 20, 30
  festruct.nodeselect.assign(festruct.nodeselect.size(), 0);
  festruct.nodeselect[2] = 1;
  p.selectedonly = 1;
  const LoadArrows a = nodeloadarrows(p, shown.data());
  ASSERT_EQ(a.passes[0].segments.size(), 6u);
  EXPECT_FLOAT_EQ(a.passes[0].segments[0], 1.0f);  // node 2
  // With increment 1000 the node of ID 20 needs system 1020, which is missing.
  nodeload(3, {20}, {1, 0, 0}, 1.0f, 0, 1000);
  p.record = 3;
  EXPECT_TRUE(nodeloadarrows(p, shown.data()).passes[0].segments.empty());
}

// A node increment names one system per node: each arrow is turned in its own system.
TEST_F(LoadPlots, NodeSystemsTurnTheArrows) {
  CoordSystem& cs = coorsystab.sys[0];
  cs.number = 1020;
  cs.kind = 1;
  const float e1[3] = {0, 1, 0}, e2[3] = {-1, 0, 0}, e3[3] = {0, 0, 1};
  std::copy(e1, e1 + 3, cs.e1);
  std::copy(e2, e2 + 3, cs.e2);
  std::copy(e3, e3 + 3, cs.e3);
  coorsystab.sys[1] = cs;
  coorsystab.sys[1].number = 1030;
  nodeload(1, {20, 30}, {2, 0, 0}, 1.0f, 0, 1000);
  NodeLoadSetPlot p;
  p.record = 1;
  const std::vector<float> s = nodeloadarrows(p, nullptr).passes[0].segments;
  ASSERT_EQ(s.size(), 12u);
  EXPECT_NEAR(s[3], 1.0f, 1e-6f);  // from (1, 0, 0) along global y
  EXPECT_NEAR(s[4], 1.0f, 1e-6f);
}

TEST_F(LoadPlots, RestrictionsDrawOnePassPerConstrainedAxis) {
  restriction(1, {10, 20}, 135);
  restriction(2, {10}, 456);
  NodeLoadSetPlot p;
  p.table = 2;
  p.record = 1;
  p.vectorlength = 3.0f;
  LoadArrows a = nodeloadarrows(p, nullptr);
  ASSERT_EQ(a.passes.size(), 2u);
  EXPECT_EQ(a.passes[0].axis, 0);
  EXPECT_EQ(a.passes[1].axis, 2);
  EXPECT_FLOAT_EQ(a.passes[1].segments[5], 3.0f);  // along z, the vector length
  p.components46 = 1;
  a = nodeloadarrows(p, nullptr);
  ASSERT_EQ(a.passes.size(), 1u);
  EXPECT_EQ(a.passes[0].axis, 1);  // digit 5
  p.record = 2;
  EXPECT_EQ(nodeloadarrows(p, nullptr).passes.size(), 3u);

  p.record = 1;
  p.components46 = 0;
  plotnodeloadset(p);
  EXPECT_TRUE(haslist("m_nodedata0"));
  EXPECT_FALSE(haslist("m_nodedata1"));
  EXPECT_TRUE(haslist("m_nodedata2"));
  // A plot without superimpose replaces them: components 4-6 of flags 135 is axis y alone.
  p.components46 = 1;
  plotnodeloadset(p);
  EXPECT_FALSE(haslist("m_nodedata0"));
  EXPECT_TRUE(haslist("m_nodedata1"));
  EXPECT_FALSE(haslist("m_nodedata2"));
}

TEST_F(LoadPlots, SuperimposedSetsKeepTheirOwnLists) {
  nodeload(2, {10}, {1, 0, 0}, 1.0f);
  nodeload(3, {20}, {0, 1, 0}, 1.0f);
  NodeLoadSetPlot p;
  p.record = 2;
  p.digits = 2;
  plotnodeloadset(p);
  EXPECT_TRUE(haslist("m_loads"));
  EXPECT_TRUE(haslist("m_num"));
  p.superimpose = 1;
  plotnodeloadset(p);
  p.record = 3;
  plotnodeloadset(p);
  EXPECT_TRUE(haslist("m_loads20"));
  EXPECT_TRUE(haslist("m_loads30"));
  EXPECT_TRUE(haslist("m_num3"));
  EXPECT_TRUE(haslist("m_loads"));
  // Without superimpose every node-load list and label list goes first.
  p.superimpose = 0;
  plotnodeloadset(p);
  EXPECT_FALSE(haslist("m_loads20"));
  EXPECT_FALSE(haslist("m_num3"));
  EXPECT_TRUE(haslist("m_loads"));
  // The picture shows the macro structure: nothing is drawn, and the user is told.
  deletelistsprefix("m_loads", 1, 0);
  plotparams.structtype = 1;
  MessageCapture capture;
  plotnodeloadset(p);
  EXPECT_FALSE(haslist("m_loads"));
  EXPECT_EQ(capture.count("Plot selected structure first"), 1) << capture.text();
}

TEST_F(LoadPlots, ElementLoadForcesScaleToTheLongest) {
  ElementLoadTable& t = elemloadtab;
  t.count = 2;
  t.records[1][12] = 1;
  t.forcelists[1] = {NodeForce{20.0f, {0, 2, 0}}};
  t.records[2][12] = 2;
  t.forcelists[2] = {NodeForce{30.0f, {8, 0, 0}}, NodeForce{99.0f, {0, 0, 1}}};  // node 99 missing
  ForceArrows a = loadforcearrows(1, 2, 4.0f);
  EXPECT_EQ(lengths(a.segments), (std::vector<float>{1.0f, 4.0f}));
  EXPECT_EQ(a.lengths, (std::vector<float>{2.0f, 8.0f}));
  a = loadforcearrows(2, 0, 4.0f);  // last below first: the first record alone
  EXPECT_EQ(lengths(a.segments), (std::vector<float>{4.0f}));
  plotloadforces(1, 2, 4.0f, 5, 0, 1);
  EXPECT_TRUE(haslist("m_fload2_1"));
  EXPECT_TRUE(haslist("m_num"));
  t.forcelists[1][0].force[1] = 1e-12f;
  t.forcelists[2].clear();
  t.records[2][12] = 0;
  EXPECT_TRUE(loadforcearrows(1, 2, 4.0f).segments.empty());
}

TEST_F(LoadPlots, ResultantArrowNeedsALength) {
  const float point[3] = {1, 1, 0};
  const float tiny[3] = {5e-9f, 0, 0};
  const float force[3] = {0, 3, 4};
  EXPECT_EQ(plotresultantarrow(point, tiny, 2.0f), 0);
  EXPECT_FALSE(haslist("m_fload2_r"));
  EXPECT_EQ(plotresultantarrow(point, force, 2.0f), 1);
  EXPECT_TRUE(haslist("m_fload2_r"));
}

// The plots of the load-plot command: record numbers at the element centres and the faces
// of pressure loads, with the note on elements loaded twice.
TEST_F(LoadPlots, RecordNumbersAndPressureFacesGoIntoTheirLists) {
  ElementLoadTable& t = elemloadtab;
  t.count = 2;
  for (int32_t r = 1; r <= 2; ++r) {
    t.records[r][0] = 1;
    t.records[r][10] = 1;
    t.records[r][15] = 12;
    t.idlists[r] = {1};
  }
  MessageCapture capture;
  plotpressureloads(4, 0, "");
  EXPECT_TRUE(haslist("m_ellast"));
  EXPECT_EQ(capture.count("1 elements are multible loaded"), 1) << capture.text();
  plotrecordids(2, 2, 0, "");
  EXPECT_TRUE(haslist("m_num"));
  EXPECT_EQ(currentfont, 1);
}

// The hatch lights one pixel in four of the filled square (two bits of each byte of the
// stipple); the outline closes it.
TEST_F(LoadPlots, StippledPolygonIsHatched) {
  pixelprojection();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const float square[12] = {10.5f, 10.5f, 0, 74.5f, 10.5f, 0, 74.5f, 74.5f, 0, 10.5f, 74.5f, 0};
  stipplepolygon(square, 4, 1, 1);
  glFinish();
  const int inside = countdiffering(20, 20, 48, 48, {0, 0, 0});
  EXPECT_GT(inside, 48 * 48 / 5);
  EXPECT_LT(inside, 48 * 48 / 3);
  EXPECT_GT(countdiffering(10, 40, 1, 8, {0, 0, 0}), 6);  // the left outline
}

}  // namespace
