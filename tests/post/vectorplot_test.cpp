// The vector-field pictures on the headless GL context, read back through GL feedback: the
// arrows run from their points to the points plus multiplier x vector, the length limits,
// marks and numbers, the list names, the crosses of principal values, the deformed
// structure, and the vibration frames with their order and amplitudes.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/framelists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/structplot.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/model/state.h"
#include "cpprout/post/animation.h"
#include "cpprout/post/postrelease.h"
#include "cpprout/post/state.h"
#include "cpprout/post/vectorfield.h"
#include "cpprout/post/vectorplot.h"
#include "support/demohelpers.h"
#include "support/facemesh.h"
#include "support/graphicsfixture.h"
#include "support/hookprobe.h"
#include "support/listfeedback.h"
#include "support/messagecapture.h"
#include "support/pscapture.h"

namespace {

using vktest::listfeedback;

class VectorPlot : public vktest::GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    glViewport(0, 0, glwidth, glheight);
    resetmodelstate();
    resetpoststate();
    resetmessages();
    setplotparamdefaults(plotparams);
    plotparams.structtype = 2;
    plotparams.colormode = kColorIndex;
    plotparams.colorindex = 1;
    plotparams.pointsize = 3.0f;
    // The structure plots the deformed structure is drawn with.
    standin(graphicshooks.plotelements) = [] { plotelements(); };
    standin(graphicshooks.plotsurfaceedges) = [] { plotsurfaceedges(); };
    standin(graphicshooks.plothiddenline) = [] { plothiddenline(); };
  }
  void TearDown() override {
    // Frame lists of this test must not be taken for those of the next one.
    deleteframelists(kMaxFrameLists);
    resetpoststate();
    resetmodelstate();
    resetmessages();
    GraphicsFixture::TearDown();
  }
  // An nx x ny plate of unit quadrilaterals in the plane z = 0 as the current FE structure,
  // nodes row by row from the origin, with the view fitted to it.
  StructureContainer& plate(int32_t nx, int32_t ny) {
    StructureContainer& s = facetest::makestruct(2, nx * ny + 1, 8, (nx + 1) * (ny + 1));  // room for one more
    for (int32_t j = 0; j <= ny; ++j)
      for (int32_t i = 0; i <= nx; ++i) facetest::node(s, float(i), float(j), 0);
    auto id = [nx](int32_t i, int32_t j) { return 1 + i + (nx + 1) * j; };
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i) facetest::elem(s, 40, {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
    s.elemcolor.assign(static_cast<size_t>(s.elemcapacity) + 1, 0);
    s.elemlayer.assign(static_cast<size_t>(s.elemcapacity) + 1, 0);
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
    poststore.capacity = 10;
    poststore.nodecount = s.nodecount;
    poststore.elemcount = s.elemcount;
    fitbox(-1, float(nx) + 1, -1, float(ny) + 1, -1, 1);
    return s;
  }
  // A data set of kind with one vector (three values) per entry, entries 1.. from values.
  static void addset(int32_t kind, int32_t loadcase, const std::vector<float>& values, bool element = false) {
    ResultSet set;
    set.kind = kind;
    set.vectorflag = 1;
    set.elementbased = element ? 1 : 0;
    set.valuecount = 3;
    set.loadcase = loadcase;
    const int32_t entries = element ? poststore.elemcount : poststore.nodecount;
    set.present.assign(static_cast<size_t>(entries) + 1, 1);
    set.present[0] = 0;
    set.values.assign(3 * (static_cast<size_t>(entries) + 1), 0.0f);
    for (size_t k = 0; k < values.size() && 3 + k < set.values.size(); ++k) set.values[3 + k] = values[k];
    set.name = "case " + std::to_string(loadcase);
    poststore.sets.push_back(set);
  }
  // Arrows (or edges) as window points: start and end of each line.
  static std::vector<std::array<double, 4>> lines(const vktest::ListFeedback& f) {
    std::vector<std::array<double, 4>> out;
    for (const auto& l : f.lines) out.push_back({l[0], l[1], l[3], l[4]});
    return out;
  }
  static std::array<double, 2> window(float x, float y, float z) {
    const float p[3] = {x, y, z};
    const vktest::Projected q = vktest::project(p);
    return {q.x, q.y};
  }
  static void expectline(const std::array<double, 4>& l, std::array<double, 2> a, std::array<double, 2> b) {
    EXPECT_NEAR(l[0], a[0], 0.6);
    EXPECT_NEAR(l[1], a[1], 0.6);
    EXPECT_NEAR(l[2], b[0], 0.6);
    EXPECT_NEAR(l[3], b[1], 0.6);
  }
  static bool haslist(const char* name) { return findnameslot(name, 0) >= 0; }
  // Node field with plot mode 1 (arrows) and multiplier m.
  static void arrows(float m) {
    ASSERT_EQ(buildvectorfield(), 1);
    vectorstate.plotmode = 1;
    vectorstate.plotwhich = 1;
    vectorstate.multiplier = m;
    vectorstate.font = 1;
  }
  MessageCapture capture;
};

// Every node's arrow runs from the node to the node plus multiplier x its vector.
TEST_F(VectorPlot, ArrowsRunFromTheNodesToTheScaledVectors) {
  StructureContainer& s = plate(2, 1);
  addset(1, 1, {0.1f, 0, 0, 0, 0.2f, 0, 0.1f, 0.1f, 0, -0.2f, 0, 0, 0, -0.1f, 0, 0.3f, 0, 0});
  arrows(2.0f);
  plotvectorfield();
  const auto got = lines(listfeedback("m_vektoren"));
  ASSERT_EQ(got.size(), 6u);
  for (int32_t i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    const float* p = s.coord(i);
    const float* v = nodevector(i);
    expectline(got[static_cast<size_t>(i - 1)], window(p[0], p[1], p[2]),
               window(p[0] + 2 * v[0], p[1] + 2 * v[1], p[2] + 2 * v[2]));
  }
  EXPECT_FALSE(haslist("m_num"));
  EXPECT_EQ(plotparams.structtype, 2);
  EXPECT_STREQ(plotparams.listname, "m_elem");  // the plot block is put back
}

// The limits compare the drawn length with multiplier x limit; marks colour the arrows
// longer than multiplier x mark length.
TEST_F(VectorPlot, LengthLimitsAndMarks) {
  plate(2, 1);
  addset(1, 1, {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0, 6, 0, 0});
  const struct {
    int32_t which;
    float lower, upper;
    size_t drawn;
  } cases[] = {{1, 5, 0, 6}, {2, 5, 0, 2}, {3, 2, 4, 3}, {3, 6.5f, 9, 0}};
  arrows(10.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.which);
    vectorstate.plotwhich = c.which;
    vectorstate.lowerlimit = c.lower;
    vectorstate.upperlimit = c.upper;
    plotvectorfield();
    EXPECT_EQ(lines(listfeedback("m_vektoren")).size(), c.drawn);
  }
  // Marks: values 4 to 6 exceed the mark length 3, values 1 to 3 do not.
  vectorstate.plotwhich = 1;
  vectorstate.colours[0] = 2;
  vectorstate.markon = 1;
  vectorstate.marklength = 3.5f;
  vectorstate.markcolour = 5;
  plotvectorfield();
  const int32_t slot = findnameslot("m_vektoren", 0);
  ASSERT_GE(slot, 0);
  std::vector<GLfloat> buf(1 << 16);
  glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D_COLOR, buf.data());
  glRenderMode(GL_FEEDBACK);
  calllist(glnames[slot].id);  // with what the list keeps beside it
  const GLint used = glRenderMode(GL_RENDER);
  std::vector<int32_t> colours;
  for (GLint k = 0; k < used;) {
    const GLint token = static_cast<GLint>(buf[k]);
    if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      const float r = buf[k + 4], g = buf[k + 5], b = buf[k + 6];
      int32_t index = -1;
      for (int32_t c : {2, 5})
        if (std::fabs(colourtable[c][0] / 255.0f - r) < 0.01f && std::fabs(colourtable[c][1] / 255.0f - g) < 0.01f &&
            std::fabs(colourtable[c][2] / 255.0f - b) < 0.01f)
          index = c;
      colours.push_back(index);
      k += 15;
    } else if (token == GL_POINT_TOKEN) {
      k += 8;
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      k += 2;
    } else {
      break;
    }
  }
  EXPECT_EQ(colours, (std::vector<int32_t>{2, 2, 2, 5, 5, 5}));
}

// The numbers are the unscaled lengths: 0.5 drawn with multiplier 100 reads "0.50" (four
// characters per number), never "50.00".
TEST_F(VectorPlot, NumbersAreTheUnscaledLengths) {
  plate(1, 1);
  addset(1, 1, {0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f, 0.3f, 0.4f, 0});
  arrows(100.0f);
  fitbox(-60, 60, -60, 60, -60, 60);  // the numbers stand at the arrows' ends, in view
  vectorstate.annotate = 1;
  vectorstate.digits = 2;
  plotvectorfield();
  EXPECT_EQ(listfeedback("m_num").bitmaps, 4 * 4);
}

// Without superimposing one list "m_vektoren" stays; superimposed plots 1 and 2 keep
// "m_vektor_2" and "m_vektor_4" side by side.
TEST_F(VectorPlot, SuperimposedListNames) {
  plate(1, 1);
  addset(1, 1, {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0});
  arrows(1.0f);
  plotvectorfield();
  plotvectorfield();
  EXPECT_TRUE(haslist("m_vektoren"));
  vectorstate.superimpose = 1;
  plotvectorfield();
  vectorstate.superimpose = 2;
  plotvectorfield();
  EXPECT_TRUE(haslist("m_vektor_2"));
  EXPECT_TRUE(haslist("m_vektor_4"));
  vectorstate.superimpose = 0;
  plotvectorfield();
  EXPECT_TRUE(haslist("m_vektor_2"));
  EXPECT_TRUE(haslist("m_vektoren"));
}

// A kind-7 field: each vector as a line through the element centre in both directions, the
// second vectors in a list of their own.
TEST_F(VectorPlot, PrincipalValuesAsCrossesAtTheCentres) {
  plate(2, 1);
  ResultSet set;
  addset(7, 1, {2, 1, 0, 1, 0.5f, 90}, true);
  poststore.sets.back().kind = 7;
  arrows(0.5f);
  plotvectorfield();
  const auto firsts = lines(listfeedback("m_vektoren"));
  const auto seconds = lines(listfeedback("m_vektoren1"));
  ASSERT_EQ(firsts.size(), 4u);
  ASSERT_EQ(seconds.size(), 4u);
  // Element 1 (centre 0.5, 0.5): first vector (2, 0, 0), second (0, -1, 0), both halved.
  expectline(firsts[0], window(0.5f, 0.5f, 0), window(1.5f, 0.5f, 0));
  expectline(firsts[2], window(0.5f, 0.5f, 0), window(-0.5f, 0.5f, 0));
  expectline(seconds[0], window(0.5f, 0.5f, 0), window(0.5f, 0.0f, 0));
  expectline(seconds[2], window(0.5f, 0.5f, 0), window(0.5f, 1.0f, 0));
  // Element 2 at 90 degrees: first vector (0, 1, 0), second (0.5, 0, 0), both halved.
  expectline(firsts[1], window(1.5f, 0.5f, 0), window(1.5f, 1.0f, 0));
  expectline(seconds[1], window(1.5f, 0.5f, 0), window(1.75f, 0.5f, 0));
}

// Element-layer mode: one list per layer of the field's elements; the flags stay.
TEST_F(VectorPlot, OneListPerElementLayer) {
  StructureContainer& s = plate(3, 1);
  s.elemlayer[1] = 3;
  s.elemlayer[2] = 7;
  s.elemlayer[3] = 9;
  addset(5, 1, {1, 0, 0, 0, 1, 0, 1, 1, 0}, true);
  poststore.sets.back().kind = 5;
  arrows(1.0f);
  vectorstate.elemlayers = 1;
  vectorstate.elemflags = {0, 1, 1, 0};
  vectorstate.elemflagcount = 3;
  plotvectorfield();
  EXPECT_EQ(lines(listfeedback("m_vektor_3")).size(), 1u);
  EXPECT_EQ(lines(listfeedback("m_vektor_7")).size(), 1u);
  EXPECT_FALSE(haslist("m_vektor_9"));  // no element of layer 9 carries the field
  EXPECT_EQ(vectorstate.elemflags, (std::vector<int32_t>{0, 1, 1, 0}));
  EXPECT_EQ(vectorstate.elemflagcount, 3);
}

// Node arrows in the surface style only at the nodes of the plotted picture, and with
// "sharp edges" only at the nodes on feature edges (the outline of a flat plate).
TEST_F(VectorPlot, NodeArrowsOnlyWhereThePictureShowsNodes) {
  plate(2, 2);
  std::vector<float> values;
  for (int32_t i = 0; i < 9; ++i) values.insert(values.end(), {0.1f, 0, 0});
  addset(1, 1, values);
  arrows(1.0f);
  plotparams.style = 1;
  plotparams.elemcount = 4;
  plotparams.plotted = {0, 1, 0, 0, 0};
  plotvectorfield();
  EXPECT_EQ(lines(listfeedback("m_vektoren")).size(), 4u);
  plotparams.style = 0;
  plotparams.plotted = {0, 1, 1, 1, 1};
  plotparams.edgeangle = 30;
  vectorstate.sharpedges = 1;
  plotvectorfield();
  EXPECT_EQ(lines(listfeedback("m_vektoren")).size(), 8u);  // all but the centre node
}

// Arrows at the integration points: one per point of each quadrilateral (points x points)
// and triangle (rule 2, 3, 4: 3, 7, 13 points) of the field; kind 22 adds the second vector
// of each point. A points-per-direction the rules lack, or fewer values than points, never
// reads past the element's values. Counted as the lines of the PostScript output: the
// quadrilateral opens the list, the triangle draws into it.
TEST_F(VectorPlot, IntegrationPointArrows) {
  StructureContainer& s = plate(1, 1);
  facetest::elem(s, 30, {2, 4, 3});  // a triangle beside the quadrilateral
  poststore.elemcount = s.elemcount;
  const struct {
    int32_t kind, points, vectors, arrows;
  } cases[] = {{21, 2, 4, 4 + 3}, {22, 2, 4, 2 * (4 + 3)}, {21, 3, 9, 9 + 7}, {21, 9, 81, 0}, {21, 3, 4, 4 + 4}};
  vktest::PostscriptCapture ps;
  ps.open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.points * 10 + c.vectors);
    poststore.sets.clear();
    vectorstate = VectorFieldState();
    ResultSet set;
    set.kind = c.kind;
    set.vectorflag = 1;
    set.elementbased = 1;
    set.valuecount = 3 * c.vectors;
    set.points = c.points;
    set.present = {0, 1, 1};
    set.values.assign(3 * static_cast<size_t>(set.valuecount), 0.0f);
    // First vectors (kind 22: first principal values) of 0.1 along x, second ones 0.05.
    for (int32_t e = 1; e <= 2; ++e)
      for (int32_t k = 0; k < c.vectors; ++k) {
        set.values[static_cast<size_t>(e * set.valuecount + 3 * k)] = 0.1f;
        set.values[static_cast<size_t>(e * set.valuecount + 3 * k + 1)] = 0.05f;
      }
    poststore.sets.push_back(set);
    ASSERT_EQ(buildvectorfield(), 1);
    vectorstate.plotmode = 1;
    vectorstate.multiplier = 1.0f;
    vectorstate.plotwhich = 1;
    plotvectorfield();
    EXPECT_EQ(countof(ps.taken(), " l o\n"), c.arrows);
  }
  ps.close();
}

// Edge style with superimpose: the undeformed plate in "m_deform0", the deformed one in
// "m_deform1" at node + multiplier x vector; the coordinates are as before afterwards.
TEST_F(VectorPlot, DeformedEdgesOverTheUndeformedOnes) {
  StructureContainer& s = plate(1, 1);
  addset(1, 1, {0, 0, 0, 0.5f, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0});  // nodes (0,0) (1,0) (0,1) (1,1)
  ASSERT_EQ(buildvectorfield(), 1);
  fitbox(-1, 3, -1, 3, -1, 1);  // the deformed plate in view, unclipped
  const std::vector<float> before = s.coords;
  vectorstate.plotmode = 2;
  vectorstate.multiplier = 2.0f;
  vectorstate.deformsuperimpose = 1;
  vectorstate.undeformedcolour = 1;
  vectorstate.deformedcolour = 2;
  plotparams.style = 0;
  plotvectorfield();
  EXPECT_EQ(s.coords, before);
  const auto undeformed = lines(listfeedback("m_deform0"));
  const auto deformed = lines(listfeedback("m_deform1"));
  ASSERT_FALSE(undeformed.empty());
  ASSERT_FALSE(deformed.empty());
  // Every end of a deformed edge is a corner of the square (0,0)..(2,2).
  const std::array<std::array<double, 2>, 4> corners = {window(0, 0, 0), window(2, 0, 0), window(2, 2, 0),
                                                        window(0, 2, 0)};
  auto atcorner = [&](double x, double y) {
    for (const auto& c : corners)
      if (std::fabs(c[0] - x) < 0.6 && std::fabs(c[1] - y) < 0.6) return true;
    return false;
  };
  for (const auto& l : deformed) EXPECT_TRUE(atcorner(l[0], l[1]) && atcorner(l[2], l[3]));
  bool moved = false;
  for (const auto& l : undeformed) moved = moved || !(atcorner(l[0], l[1]) && atcorner(l[2], l[3]));
  EXPECT_TRUE(moved);  // the undeformed plate is the unit square
}

// Segments (x0, y0, x1, y1) that lie on one line and overlap by more than a pixel: a side
// drawn twice.
int32_t overlaps(const std::vector<std::array<double, 4>>& segments) {
  int32_t found = 0;
  for (size_t i = 0; i < segments.size(); ++i)
    for (size_t j = i + 1; j < segments.size(); ++j) {
      const auto& a = segments[i];
      const auto& b = segments[j];
      const double dx = a[2] - a[0], dy = a[3] - a[1], l = std::hypot(dx, dy);
      if (l < 1) continue;
      // Distances of b's ends from a's line, and their places along it.
      const double d0 = ((b[0] - a[0]) * dy - (b[1] - a[1]) * dx) / l;
      const double d1 = ((b[2] - a[0]) * dy - (b[3] - a[1]) * dx) / l;
      if (std::fabs(d0) > 0.5 || std::fabs(d1) > 0.5) continue;
      const double t0 = ((b[0] - a[0]) * dx + (b[1] - a[1]) * dy) / l;
      const double t1 = ((b[2] - a[0]) * dx + (b[3] - a[1]) * dy) / l;
      if (std::min(std::max(t0, t1), l) - std::max(std::min(t0, t1), 0.0) > 1) ++found;
    }
  return found;
}

// The segments of the paths a page draws ("n x y m x y l ... o").
std::vector<std::array<double, 4>> pagesegments(const std::string& page) {
  std::vector<std::array<double, 4>> out;
  static const std::regex step(R"((-?\d+) (-?\d+) ([ml])\b)");
  double x = 0, y = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), step); it != std::sregex_iterator(); ++it) {
    const double nx = std::stod((*it)[1]), ny = std::stod((*it)[2]);
    if ((*it)[3] == "l") out.push_back({x, y, nx, ny});
    x = nx;
    y = ny;
  }
  return out;
}

// A dashed deformed mesh, and the dashed undeformed one under it, draw every side once, on
// the screen and on the page: a side drawn twice, from either end, has the dashes of one
// fill the gaps of the other. A 3 x 3 plate sheared (x += y / 4) keeps its lines straight:
// four runs across and four along, each drawn as one line.
TEST_F(VectorPlot, DashedMeshesDrawEachSideOnce) {
  StructureContainer& s = plate(3, 3);
  std::vector<float> shear;
  for (int32_t n = 1; n <= s.nodecount; ++n) shear.insert(shear.end(), {s.coord(n)[1] / 4, 0, 0});
  addset(1, 1, shear);
  ASSERT_EQ(buildvectorfield(), 1);
  fitbox(-1, 5, -1, 4, -1, 1);
  vectorstate.plotmode = 2;
  vectorstate.multiplier = 1.0f;
  vectorstate.deformsuperimpose = 1;
  vectorstate.undeformedline = 2;
  vectorstate.deformedline = 3;
  plotparams.style = 0;
  plotvectorfield();
  for (const char* list : {"m_deform0", "m_deform1"}) {
    const auto drawn = lines(listfeedback(list));
    EXPECT_EQ(overlaps(drawn), 0) << list;
    EXPECT_EQ(drawn.size(), 8u) << list;
  }
  vktest::PostscriptCapture page;
  page.open();
  plotvectorfield();
  const std::string text = page.taken();
  page.close();
  // Each mesh dashed, then solid again: the undeformed and the deformed one.
  const size_t first = text.find("[4 4] 0 sd\n"), second = text.find("[6 2] 0 sd\n");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  for (const std::string& mesh : {text.substr(first, second - first), text.substr(second)}) {
    const auto drawn = pagesegments(mesh);
    EXPECT_EQ(overlaps(drawn), 0) << mesh;
    EXPECT_EQ(drawn.size(), 8u) << mesh;
  }
}

// Surface styles need one vector per node: an element field is refused (the command that
// asked says it).
TEST_F(VectorPlot, DeformedSurfacesNeedNodeVectors) {
  plate(1, 1);
  addset(5, 1, {1, 0, 0}, true);
  poststore.sets.back().kind = 5;
  ASSERT_EQ(buildvectorfield(), 1);
  vectorstate.plotmode = 2;
  plotparams.style = 1;
  EXPECT_EQ(plotvectorfield(), 63489);
  EXPECT_FALSE(haslist("m_deform"));
}

// --- Vibration -----------------------------------------------------------------------------

class Vibration : public VectorPlot {
 protected:
  void SetUp() override {
    VectorPlot::SetUp();
    if (HasFatalFailure()) return;
    plate(1, 1);
    standin(animationframes.showframe) = [this](int32_t list) { shown.push_back(list - kFrameListBase); };
    vectorstate.multiplier = 2.0f;
    vectorstate.delay = 0;
    vectorstate.cycles = 1;
    plotparams.style = 0;
  }
  // Frame f draws the plate with its right edge moved to x = 1 + dx: every end of its edges
  // is one of the four corners and every corner is drawn.
  void expectframe(int32_t f, float dx) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const vktest::ListFeedback fb = vktest::listfeedbackid(static_cast<GLuint>(framelistid(f)));
    ASSERT_FALSE(fb.lines.empty());
    const std::array<std::array<double, 2>, 4> corners = {window(0, 0, 0), window(1 + dx, 0, 0), window(0, 1, 0),
                                                          window(1 + dx, 1, 0)};
    std::array<bool, 4> seen{};
    for (const auto& l : fb.lines)
      for (int32_t end = 0; end < 2; ++end) {
        bool found = false;
        for (size_t c = 0; c < 4; ++c)
          if (std::fabs(corners[c][0] - l[3 * end]) < 0.6 && std::fabs(corners[c][1] - l[3 * end + 1]) < 0.6)
            found = seen[c] = true;
        EXPECT_TRUE(found) << l[3 * end] << " " << l[3 * end + 1];
      }
    EXPECT_EQ(seen, (std::array<bool, 4>{true, true, true, true}));
  }
  std::vector<int32_t> shown;
};

// 12 images and 2 cycles: 0..11, 10..1, 0..11, 10..1; the coordinates stay as they were.
TEST_F(Vibration, HarmonicFramesPlayBackAndForth) {
  addset(1, 1, {0, 0, 0, 0.25f, 0, 0, 0, 0, 0, 0.25f, 0, 0});
  ASSERT_EQ(buildvectorfield(), 1);
  vectorstate.animationmode = 1;
  vectorstate.images = 2;  // raised to 12
  vectorstate.cycles = 2;
  const std::vector<float> before = festruct.coords;
  makeanimation();
  EXPECT_EQ(vectorstate.images, 12);
  ASSERT_EQ(animationframes.framecount, 12);
  EXPECT_EQ(festruct.coords, before);
  EXPECT_FALSE(haslist("m_deform0"));  // the frames are no registered lists
  showanimation();
  std::vector<int32_t> expected;
  for (int32_t c = 0; c < 2; ++c) {
    for (int32_t f = 0; f <= 11; ++f) expected.push_back(f);
    for (int32_t f = 10; f >= 1; --f) expected.push_back(f);
  }
  EXPECT_EQ(shown, expected);
  // Frame 0 at +multiplier, frame 11 at -multiplier: the right edge moves by +-0.5.
  expectframe(0, 0.5f);
  expectframe(11, -0.5f);
  freeanimation();
  EXPECT_EQ(animationframes.framecount, 0);
  EXPECT_FALSE(glIsList(static_cast<GLuint>(framelistid(0))));
}

// A sequence of load cases 3..5: one frame each, at +1, 0 and -1 times the multiplier; a
// missing load case leaves its frame empty, which the show passes over.
TEST_F(Vibration, SequenceOfLoadCases) {
  addset(1, 3, {0, 0, 0, 0.25f, 0, 0, 0, 0, 0, 0.25f, 0, 0});
  addset(1, 4, {0, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0.5f, 0, 0});
  addset(1, 5, {0, 0, 0, -0.25f, 0, 0, 0, 0, 0, -0.25f, 0, 0});
  ASSERT_EQ(buildvectorfield(), 1);
  vectorstate.animationmode = 2;
  vectorstate.firstcase = 3;
  vectorstate.lastcase = 5;
  makeanimation();
  ASSERT_EQ(animationframes.framecount, 3);
  expectframe(0, 0.5f);   // case 3 at +2
  expectframe(1, 0.0f);   // case 4 at 0
  expectframe(2, 0.5f);   // case 5 (-0.25) at -2
  EXPECT_EQ(vectorstate.vectorfactors, (std::vector<float>{0, 0, 1}));  // as the last frame set them

  poststore.sets.erase(poststore.sets.begin() + 1);
  makeanimation();
  EXPECT_EQ(animationframes.frames, (std::vector<int32_t>{framelistid(0), 0, framelistid(2)}));
  vectorstate.cycles = 2;
  showanimation();
  EXPECT_EQ(shown, (std::vector<int32_t>{0, 2, 0, 2}));
}

// One load case is one frame at the full amplitude; more frames than the lists hold, no
// frames; nothing without a field worth showing.
TEST_F(Vibration, FrameCountsAtTheLimits) {
  addset(1, 4, {0, 0, 0, 0.25f, 0, 0, 0, 0, 0, 0.25f, 0, 0});
  ASSERT_EQ(buildvectorfield(), 1);
  vectorstate.animationmode = 2;
  vectorstate.firstcase = 4;
  vectorstate.lastcase = 4;
  makeanimation();
  ASSERT_EQ(animationframes.framecount, 1);
  expectframe(0, 0.5f);
  // Refused, the frames made before stay.
  vectorstate.lastcase = 4 + kMaxAnimationFrames;
  EXPECT_EQ(makeanimation(), 64870);
  EXPECT_EQ(animationframes.framecount, 1);
  // A sequence over the whole int32 range is as many frames too many, not a count that
  // wraps round.
  vectorstate.firstcase = -2147483647 - 1;
  vectorstate.lastcase = 2147483647;
  EXPECT_EQ(makeanimation(), 64870);
  EXPECT_EQ(animationframes.framecount, 1);
  vectorstate.firstcase = 4;
  vectorstate.lastcase = 3;
  makeanimation();
  EXPECT_EQ(animationframes.framecount, 0);
  std::fill(vectorstate.nodevectors.begin(), vectorstate.nodevectors.end(), 0.0f);
  vectorrange(1);
  vectorstate.animationmode = 1;
  makeanimation();
  EXPECT_EQ(animationframes.framecount, 0);
}

// A delay above 1 ms waits on the frame timer between the pictures.
TEST_F(Vibration, DelayWaitsOnTheTimer) {
  addset(1, 1, {0, 0, 0, 0.25f, 0, 0, 0, 0, 0, 0.25f, 0, 0});
  ASSERT_EQ(buildvectorfield(), 1);
  vectorstate.animationmode = 1;
  vectorstate.images = 3;
  makeanimation();
  vectorstate.delay = 20;
  const auto start = std::chrono::steady_clock::now();
  showanimation();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 1}));
  EXPECT_GE(ms.count(), 4 * 20 - 5);
}

}  // namespace
