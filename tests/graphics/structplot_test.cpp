// Structure plots on the headless GL context: list names per layer, colours, the edges
// compiled into the lists (read back through GL feedback and pixels), unsupported types,
// point elements, shrinking, and the sharp-edge thresholds.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/structplot.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "support/facemesh.h"
#include "support/graphicsfixture.h"
#include "support/listfeedback.h"
#include "support/messagecapture.h"

namespace {

using vktest::GraphicsFixture;

// What one list draws, in window coordinates.
using Feedback = vktest::ListFeedback;
Feedback feedbackof(const char* name) { return vktest::listfeedback(name); }

// The plotting tests build a small mesh in festruct through node and element, fit the view, plot,
// and then read the resulting display list back by its name. The structure, the plot parameters
// and the current-structure pointer are globals, so SetUp brings them to a known state and
// TearDown undoes what would outlive the test.
class StructPlotTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    // A failed ASSERT leaves only the function it stands in, so a failed base set-up has to be
    // noticed here, before the first GL call.
    if (HasFatalFailure()) return;
    glViewport(0, 0, glwidth, glheight);
    createstruct(20, 48, 60, 2);
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
    setplotparamdefaults(plotparams);
    plotparams.structtype = 2;
    plotparams.colormode = kColorIndex;
    plotparams.colorindex = 1;
    plotparams.pointsize = 7.0f;
    clearlayers();
  }
  void TearDown() override {
    freestruct(2);
    // festruct has just been freed, so the pointer and its type move back to the macro structure
    // together; otherwise later code would work on a freed structure.
    currentstruct = &macrostruct;
    currentstructtype = kMacroStruct;
    GraphicsFixture::TearDown();
  }
  int32_t node(float x, float y, float z = 0.0f) { return facetest::node(festruct, x, y, z); }
  int32_t element(int32_t type, std::initializer_list<int32_t> nodes, int32_t layer = 0) {
    // The result is the number of the new element, counted from 1, and it also indexes the
    // per-element arrays.
    const int32_t i = facetest::elem(festruct, type, nodes);
    festruct.elemlayer[i] = layer;
    return i;
  }
  // A unit square of quads in the plane z = 0 fitted into the view.
  void fit() {
    // The box is fixed, not taken from the mesh. It leaves a margin in x and y around the
    // coordinates 0 to 3, so a test that adds nodes beyond it needs a larger box.
    fitbox(-1, 4, -1, 4, -1, 2);
  }
  // gtest makes a new fixture object for each test, so a count covers one test, but it adds up
  // over all the plots made in that test.
  MessageCapture capture;
};

TEST_F(StructPlotTest, ListNamesPerLayer) {
  const int32_t a = node(0, 0), b = node(1, 0), c = node(1, 1), d = node(0, 1);
  element(40, {a, b, c, d}, 5);
  element(30, {a, b, c}, 12);
  element(20, {a, c}, 20);
  definelayer(5, 3, "wall", 1);
  definelayer(20, 4, "roof", 1);
  fit();
  plotparams.elemlayer = 1;
  // With 1 the lists are named by layer number, even for layers 5 and 20, which have names of
  // their own.
  plotparams.layernaming = 1;
  plotelements();
  for (const char* name : {"m_elem_5", "m_elem_12", "m_elem_20"}) EXPECT_GE(findnameslot(name, 0), 0) << name;
  EXPECT_LT(findnameslot("m_elem", 0), 0);
  EXPECT_EQ(feedbackof("m_elem_12").lines.size(), 3u);

  // With 0 the name of the layer is used. Layer 12 was never defined, so its list still goes by
  // the number.
  plotparams.layernaming = 0;
  plotelements();
  for (const char* name : {"wall", "m_elem_12", "roof"}) EXPECT_GE(findnameslot(name, 0), 0) << name;
  EXPECT_LT(findnameslot("m_elem_5", 0), 0);  // deleted: not "Same picture"

  // Quick view overrides the split by layer: although elemlayer is still 1, everything goes into
  // the single list m_elem, and the named lists of the plot before are removed.
  quickviewon = 1;
  plotelements();
  quickviewon = 0;
  EXPECT_GE(findnameslot("m_elem", 0), 0);
  EXPECT_LT(findnameslot("wall", 0), 0);
}

TEST_F(StructPlotTest, EdgesLandOnTheProjectedNodes) {
  const int32_t a = node(0, 0), b = node(3, 0), c = node(3, 3), d = node(0, 3);
  element(40, {a, b, c, d});
  fit();
  plotelements();
  const Feedback f = feedbackof("m_elem");
  ASSERT_EQ(f.lines.size(), 4u);
  // Nodes count from 1, so the triple at index 0 stays unused and four nodes need room for five.
  std::vector<int32_t> window(3 * 5);
  projectpoints(festruct.coords.data(), nullptr, window.data(), 4, 0);
  for (int32_t k = 0; k < 4; ++k) {
    // The element lists its nodes in the order they were made, so segment k starts at node k + 1.
    const int32_t from = k + 1;
    EXPECT_NEAR(f.lines[k][0], window[3 * from], 1.0f) << k;
    EXPECT_NEAR(f.lines[k][1], window[3 * from + 1], 1.0f) << k;
  }
  // The picture itself: the middle of the first edge is drawn, the middle of the face not.
  drawshownlists();
  const int mx = (window[3] + window[6]) / 2, my = (window[4] + window[7]) / 2;
  bool drawn = false;
  // The projected coordinates are whole pixels and the line may be rasterised one row beside them,
  // so the rows above and below count too.
  for (int dy = -1; dy <= 1 && !drawn; ++dy) {
    const auto p = pixel(mx, my + dy);
    drawn = p[0] != colourtable[backgroundcolour][0] || p[1] != colourtable[backgroundcolour][1] ||
            p[2] != colourtable[backgroundcolour][2];
  }
  EXPECT_TRUE(drawn);
  // Nodes 1 and 3 are opposite corners, so the middle between them lies inside the face, away from
  // its four edges.
  const int cx = (window[3] + window[9]) / 2, cy = (window[4] + window[10]) / 2;
  const auto inside = pixel(cx, cy);
  EXPECT_EQ(inside[0], colourtable[backgroundcolour][0]);
}

TEST_F(StructPlotTest, UnsupportedTypesAreReportedOncePerPlot) {
  const int32_t a = node(0, 0), b = node(1, 0), c = node(1, 1);
  element(11, {a, b});
  element(31, {a, b, c});
  element(11, {b, c});
  // The two unsupported types alternate, 11, 31, 11, 31. Remembering only the type reported last
  // would give two messages for each, so the plot has to keep track of every type it has reported.
  element(31, {a, b, c});
  element(30, {a, b, c});
  fit();
  plotelements();
  EXPECT_EQ(capture.count("Plot of element type 11 not jet realized"), 1);
  EXPECT_EQ(capture.count("Plot of element type 31 not jet realized"), 1);
  EXPECT_EQ(feedbackof("m_elem").lines.size(), 3u);  // the triangle is drawn
  plotelements();
  EXPECT_EQ(capture.count("Plot of element type 11 not jet realized"), 2);  // once per plot
}

TEST_F(StructPlotTest, CurvedAndStraightQuadraticQuadrilaterals) {
  const int32_t n1 = node(0, 0), n2 = node(2, 0), n3 = node(2, 2), n4 = node(0, 2);
  const int32_t m1 = node(1, 0), m2 = node(2, 1), m3 = node(1, 2), m4 = node(0, 1);
  element(42, {n1, n2, n3, n4, m1, m2, m3, m4});
  fit();
  plotelements();
  EXPECT_EQ(feedbackof("m_elem").lines.size(), 4u);  // drawn as a linear quadrilateral
  festruct.editcoord(m1)[1] = -0.4f;                     // first edge bulges out
  plotelements();
  // One curved edge is enough to subdivide all four: the count is 4 * 8 = 32, not 8 + 3 = 11 with
  // the straight edges left whole.
  EXPECT_EQ(feedbackof("m_elem").lines.size(), 32u);  // 4 edges of 8 segments
}

TEST_F(StructPlotTest, PointElementsBySize) {
  const int32_t a = node(1, 1);
  element(1, {a});
  fit();
  plotparams.pointsize = 7.0f;
  plotelements();
  Feedback f = feedbackof("m_elem");
  EXPECT_EQ(f.points.size(), 1u);
  // Running the list leaves its point size behind as GL state, which is how the value compiled
  // into it can be read back.
  glCallList(static_cast<GLuint>(glnames[findnameslot("m_elem", 0)].id));
  GLfloat size = 0;
  glGetFloatv(GL_POINT_SIZE, &size);
  EXPECT_EQ(size, 7.0f);

  // The sign selects the meaning: a positive size is the GL point size, a negative one gives half
  // the side of a square in model units. For the node at (1, 1), -0.5 puts the first corner at
  // (0.5, 0.5).
  plotparams.pointsize = -0.5f;
  plotelements();
  f = feedbackof("m_elem");
  EXPECT_TRUE(f.points.empty());
  ASSERT_EQ(f.lines.size(), 4u);  // the outline of a square of side 1
  float window[6] = {};
  int32_t w[6];
  // projectpoints starts at point 1, so the first triple is only padding and the result is found
  // from w[3] on.
  const float corners[6] = {0, 0, 0, 0.5f, 0.5f, 0};
  projectpoints(corners, nullptr, w, 1, 0);
  window[0] = static_cast<float>(w[3]);
  EXPECT_NEAR(f.lines[0][0], window[0], 1.0f);
}

TEST_F(StructPlotTest, ShrinkMovesHexahedronEdgesHalfwayToTheCentroid) {
  int32_t n[9];
  for (int z = 0; z < 2; ++z) {
    // The bottom corners become n[1] to n[4] and the top ones n[5] to n[8], matching the order in
    // which the element takes them; n[0] is unused.
    n[1 + 4 * z] = node(0, 0, 2.0f * z);
    n[2 + 4 * z] = node(2, 0, 2.0f * z);
    n[3 + 4 * z] = node(2, 2, 2.0f * z);
    n[4 + 4 * z] = node(0, 2, 2.0f * z);
  }
  element(80, {n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8]});
  fit();
  plotparams.shrink = 0.5f;
  plotelements();
  const Feedback f = feedbackof("m_elem");
  // The sum is the twelve edges of a hexahedron, each drawn once; drawing its six faces separately
  // would give 24 segments.
  ASSERT_EQ(f.lines.size(), 9u + 3u);
  // The first segment runs from corner 1 to corner 2, each moved halfway to (1, 1, 1).
  const float expected[6] = {0, 0, 0, 0.5f, 0.5f, 0.5f};
  int32_t w[6];
  projectpoints(expected, nullptr, w, 1, 0);
  EXPECT_NEAR(f.lines[0][0], w[3], 1.0f);
  EXPECT_NEAR(f.lines[0][1], w[4], 1.0f);
}

TEST_F(StructPlotTest, SharpEdgeThresholds) {
  const int32_t a = node(0, 0), b = node(3, 0), c = node(3, 3), d = node(0, 3);
  element(40, {a, b, c, d});
  StructureContainer& s = festruct;
  s.facecount = 1;
  s.facepoints = s.nodecount;
  s.faceelem = {1};
  s.facepointnums = {a, b, c, d};
  // Code k belongs to the side from point k to the next one: a-b is 0, b-c 400, c-d 500 and d-a
  // 999.
  s.faceedgecodes = {0, 400, 500, 999};
  // The faces made by hand stand for the structure as it is.
  s.facekeycount = s.elemcount;
  // Element count, selection and revision are what the stored faces are checked against. With all
  // three matching, the plot uses the face above instead of building its own and losing the chosen
  // codes. The extra entry is the unused index 0.
  s.facekeyselect.assign(s.elemselect.begin(), s.elemselect.begin() + s.elemcount + 1);
  s.facerevision = s.revision();
  fit();
  struct Case {
    int32_t angle;
    size_t sides;
  } cases[] = {{0, 4}, {30, 2}, {90, 1}};
  // At 0 every side is drawn, even the one with code 0. At 30 the codes 500 and 999 remain while
  // 400 drops out, and at 90 only 999 is left.
  for (const Case& k : cases) {
    plotparams.edgeangle = k.angle;
    plotsurfaceedges();
    EXPECT_EQ(feedbackof("m_elem").lines.size(), k.sides) << k.angle;
  }
  plotparams.edgeangle = 45;
  // The result is a separate array in which sides below the threshold become -1, the mark of a
  // hidden side, and the others keep their code.
  const std::vector<int32_t> marked = markfeatureedges(45);
  EXPECT_EQ(marked, (std::vector<int32_t>{-1, -1, -1, 999}));
  EXPECT_EQ(s.faceedgecodes[2], 500);  // the structure's own codes stay

  // Feature nodes: only the nodes on sides above the threshold.
  std::vector<int32_t> flags(s.nodecount + 1, 0);
  // Only side d-a passes the threshold, so its two end nodes are flagged and counted. The flags
  // are indexed by node number, hence nodecount + 1 entries.
  EXPECT_EQ(markfeaturenodes(s.elemselect.data(), s.elemcount, flags.data(), s.nodecount), 2);
  EXPECT_EQ(flags[d], 1);
  EXPECT_EQ(flags[a], 1);
  EXPECT_EQ(flags[b], 0);
}

TEST_F(StructPlotTest, ColoursFallBackToTheDrawingColour) {
  const int32_t a = node(0, 0), b = node(1, 0);
  element(20, {a, b}, 5);
  element(20, {a, b}, 6);
  element(20, {a, b}, 77);
  // A layer in the background colour would make its elements invisible, so the drawing colour
  // replaces it.
  definelayer(5, backgroundcolour, "bg", 1);
  definelayer(6, 9, "nine", 1);
  plotparams.colormode = kColorFromLayer;
  EXPECT_EQ(elementplotcolour(festruct, 1), drawcolour);
  EXPECT_EQ(elementplotcolour(festruct, 2), 9);
  EXPECT_EQ(elementplotcolour(festruct, 3), drawcolour);  // layer not in the table
  plotparams.colormode = kColorGroupIds;
  EXPECT_EQ(elementplotcolour(festruct, 1), 7);
  // A colour of 0 stored on the element also gives way to the drawing colour.
  festruct.elemcolor[2] = 0;
  plotparams.colormode = kColorFromElement;
  EXPECT_EQ(elementplotcolour(festruct, 2), drawcolour);
}

}  // namespace
