// Number plots and orientation vectors: superimposed "m_num" lists, replayed lines, the
// element kinds written at the element centres, the plotted set's nodes.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cpprout/graphics/services.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/plotnum.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotseams.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/plottedset.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "platform/dialogs.h"
#include "support/graphicsfixture.h"
#include "support/listfeedback.h"
#include "support/meshfixtures.h"
#include "support/messagecapture.h"

namespace {

using vktest::GraphicsFixture;

class PlotnumTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    glViewport(0, 0, glwidth, glheight);
    resetplotcommands();
    installgraphicshooks();
    createstruct(20, 12, 40, 2);
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
    StructureContainer& s = festruct;
    // Nodes of a unit square, a beam and a hexahedron's top.
    for (const auto& p : meshfixtures::kUnitCube) {
      const int32_t i = ++s.nodecount;
      for (int k = 0; k < 3; ++k) s.editcoord(i)[k] = static_cast<float>(p[k]);
      s.nodeids[i] = 50 + i;
    }
    addelement(40, {1, 2, 3, 4});
    addelement(20, {1, 5});
    addelement(80, {1, 2, 3, 4, 5, 6, 7, 8});
    fitbox(-1, 2, -1, 2, -1, 2);
    plotparams.structtype = 2;
    setplotlistname(plotparams, "m_elem");
    markselectionchanged();
    applyplotstruct();
    capture.clear();
  }
  void TearDown() override {
    resetplotcommands();
    freestruct(2);
    currentstruct = &macrostruct;
    currentstructtype = kMacroStruct;
    GraphicsFixture::TearDown();
  }
  void addelement(int32_t type, std::initializer_list<int32_t> nodes) {
    StructureContainer& s = festruct;
    const int32_t e = ++s.elemcount;
    int32_t* row = s.editrow(e);
    row[0] = 10 * e;
    row[1] = type;
    row[3] = e + 3;
    int32_t w = 4;
    for (int32_t n : nodes) row[w++] = n;
    s.elemselect[e] = 1;
  }
  MessageCapture capture;
};

TEST_F(PlotnumTest, SuperimposedListsAndTheirRemoval) {
  plotnum(nullptr, 0);
  ASSERT_TRUE(plotnumcmd->dialog);
  plotnumcmd->dialog->control(1012)->setcheck(1);
  plotnumcmd->dialog->control(1194)->click();
  plotnumcmd->dialog->control(1067)->click();
  EXPECT_GE(findnameslot("m_num_1", 0), 0);
  EXPECT_GE(findnameslot("m_num_2", 0), 0);
  plotnumcmd->dialog->control(1012)->setcheck(0);
  plotnumcmd->dialog->control(1189)->click();
  EXPECT_LT(findnameslot("m_num_1", 0), 0);
  EXPECT_LT(findnameslot("m_num_2", 0), 0);
  EXPECT_GE(findnameslot("m_num", 0), 0);
  EXPECT_GE(findnameslot("m_elem", 0), 0);
}

TEST_F(PlotnumTest, FontRadioDoesNotSurviveANewRun) {
  plotnum(nullptr, 0);
  plotnumcmd->dialog->control(1287)->click();  // "1": font 0
  plotnumcmd->dialog->control(1194)->click();
  EXPECT_EQ(plotnumcmd->font, 0);
  plotnum(nullptr, 0);
  EXPECT_EQ(plotnumcmd->dialog->control(1288)->check(), 1);
}

TEST_F(PlotnumTest, ReplayedOrientationVectors) {
  journalstate = JournalState::stepping;
  plotnum("#plotnum _1 7 1 0.000000", 0);
  journalstate = JournalState::idle;
  EXPECT_EQ(currentfont, 1);
  EXPECT_FLOAT_EQ(plotnumcmd->length, 0.7f);
  // Only the quadrilateral gets a vector; the beam and the hexahedron are reported.
  EXPECT_EQ(capture.count("Only vectors for element types 30-40"), 1) << capture.text();
  const int32_t slot = findnameslot("m_num", 0);
  ASSERT_GE(slot, 0);
  fitbox(-3, 3, -3, 3, -3, 3);  // the list calls the view list: the whole vector in view
  // The vector's tip, 2.1 above the quadrilateral's centre, is drawn: read back by feedback.
  std::vector<GLfloat> buf(4096);
  glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D, buf.data());
  glRenderMode(GL_FEEDBACK);
  glPushMatrix();
  calllist(glnames[slot].id);  // the list and the arrays kept beside it, as a redraw calls them
  glPopMatrix();
  const GLint used = glRenderMode(GL_RENDER);
  int32_t lines = 0;
  for (GLint k = 0; k < used;) {
    const GLint t = static_cast<GLint>(buf[k]);
    if (t == GL_LINE_TOKEN || t == GL_LINE_RESET_TOKEN) {
      ++lines;
      k += 7;
    } else if (t == GL_POINT_TOKEN) {
      k += 4;
    } else {
      break;
    }
  }
  EXPECT_EQ(lines, 1);
  int32_t w[6];
  const float tip[6] = {0, 0, 0, 0.5f, 0.5f, 2.1f};
  projectpoints(tip, nullptr, w, 1, 0);
  EXPECT_NEAR(buf[4], w[3], 1.0f);  // second vertex of the first line token
}

// "Coord. systems": every defined system gets its three axes (x and y in one colour, z in
// another) from its origin, 2.2 x the length long, and its number at the origin.
TEST_F(PlotnumTest, CoordinateSystemsAreDrawnAsThreeLabelledAxes) {
  coorsystab = CoordSystemTable();
  plotnum(nullptr, 0);
  plotnumcmd->dialog->control(1239)->click();
  EXPECT_LT(findnameslot("m_temp", 0), 0) << "no system: nothing drawn";
  const float origins[2][3] = {{0.5f, 0.5f, 0}, {-1, 0, 1}};
  const int32_t numbers[2] = {3, 12};
  for (int k = 0; k < 2; ++k) {
    CoordSystem& c = coorsystab.sys[k];
    c.number = numbers[k];
    c.kind = 1;
    for (int i = 0; i < 3; ++i) c.p1[i] = origins[k][i];
    c.e1[0] = 1;
    c.e2[1] = 1;
    c.e3[2] = 1;
  }
  coorsystab.sys[5].number = -99;  // a work system is not shown
  plotnumcmd->length = 0.5f;
  plotnumcmd->dialog->control(1239)->click();
  const int32_t slot = findnameslot("m_temp", 0);
  ASSERT_GE(slot, 0);
  fitbox(-4, 4, -4, 4, -4, 4);  // the list calls the view list: every axis in view
  std::vector<GLfloat> buf(8192);
  glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D_COLOR, buf.data());
  glRenderMode(GL_FEEDBACK);
  glPushMatrix();
  glCallList(static_cast<GLuint>(glnames[slot].id));
  glPopMatrix();
  const GLint used = glRenderMode(GL_RENDER);
  struct Line {
    float x0, y0, x1, y1, r, g, b;
  };
  std::vector<Line> lines;
  int32_t bitmaps = 0;
  for (GLint k = 0; k < used;) {
    const GLint t = static_cast<GLint>(buf[k]);
    if (t == GL_LINE_TOKEN || t == GL_LINE_RESET_TOKEN) {
      lines.push_back({buf[k + 1], buf[k + 2], buf[k + 8], buf[k + 9], buf[k + 4], buf[k + 5], buf[k + 6]});
      k += 15;
    } else if (t == GL_BITMAP_TOKEN || t == GL_DRAW_PIXEL_TOKEN || t == GL_COPY_PIXEL_TOKEN) {
      ++bitmaps;
      k += 8;
    } else if (t == GL_POINT_TOKEN) {
      k += 8;
    } else {
      break;
    }
  }
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(bitmaps, 3) << "the digits of 3 and 12";
  ASSERT_GT(plotnumcmd->length, 0.0f);  // as the dialog's field gave it
  const float length = 2.2f * plotnumcmd->length;
  for (int k = 0; k < 2; ++k) {
    float origin[6] = {};
    for (int i = 0; i < 3; ++i) origin[3 + i] = origins[k][i];
    for (int a = 0; a < 3; ++a) {
      float q[6] = {};
      for (int i = 0; i < 3; ++i) q[3 + i] = origins[k][i] + (i == a ? length : 0.0f);
      int32_t w[6], o[6];
      projectpoints(q, nullptr, w, 1, 0);
      projectpoints(origin, nullptr, o, 1, 0);
      const Line& l = lines[3 * k + a];
      EXPECT_NEAR(l.x0, o[3], 1.0f) << k << a;
      EXPECT_NEAR(l.y0, o[4], 1.0f) << k << a;
      EXPECT_NEAR(l.x1, w[3], 1.0f) << k << a;
      EXPECT_NEAR(l.y1, w[4], 1.0f) << k << a;
      const int32_t c = a == 2 ? axiscolourz : axiscolourxy;
      EXPECT_NEAR(l.r * 255, colourtable[c][0], 1) << k << a;
      EXPECT_NEAR(l.g * 255, colourtable[c][1], 1) << k << a;
      EXPECT_NEAR(l.b * 255, colourtable[c][2], 1) << k << a;
    }
  }
  EXPECT_EQ(capture.count("not available"), 0) << capture.text();
  coorsystab = CoordSystemTable();
}

TEST_F(PlotnumTest, PlottedSetQueries) {
  std::vector<int32_t> flags(festruct.elemcount + 1, 0);
  EXPECT_EQ(getplottedelems(flags.data(), festruct.elemcount, 2), 3);
  EXPECT_EQ(getplottedelems(flags.data(), festruct.elemcount, 1), 0);
  EXPECT_EQ(capture.lines().size(), 1u) << capture.text();
  std::vector<int32_t> nodes(festruct.nodecount + 1, 0);
  plotparams.style = 0;
  EXPECT_EQ(markplottednodes(nodes.data(), festruct.nodecount, 2), 8);
  plotparams.plotted[3] = 0;  // without the hexahedron
  EXPECT_EQ(markplottednodes(nodes.data(), festruct.nodecount, 2), 5);
  const float* c = elementcenters(festruct, 2);
  EXPECT_FLOAT_EQ(c[3 * 1], 0.5f);
  EXPECT_FLOAT_EQ(c[3 * 3 + 2], 0.5f);
}

// A small quad under a large one, seen from above: in the hidden-line style its corners
// are covered and only the large quad's corners count as shown.
TEST_F(PlotnumTest, NodesBehindAFaceAreDroppedInTheHiddenLineStyleOnly) {
  freestruct(2);
  createstruct(4, 8, 40, 2);
  StructureContainer& s = festruct;
  const float xyz[][3] = {{-1, -1, 1},   {2, -1, 1},   {2, 2, 1},   {-1, 2, 1},
                          {0.4f, 0.4f, 0}, {0.6f, 0.4f, 0}, {0.6f, 0.6f, 0}, {0.4f, 0.6f, 0}};
  for (const auto& p : xyz) {
    const int32_t i = ++s.nodecount;
    for (int k = 0; k < 3; ++k) s.editcoord(i)[k] = p[k];
    s.nodeids[i] = i;
  }
  addelement(40, {1, 2, 3, 4});
  addelement(40, {5, 6, 7, 8});
  fitbox(-1, 2, -1, 2, 0, 1);
  currentview->phi = 45;
  currentview->psi = 0;  // straight down the z axis
  perspective(0);
  plotparams.structtype = 2;
  plotparams.edgeangle = 0;
  plotparams.pointsize = 3;
  plotparams.plotted.clear();
  markselectionchanged();
  std::vector<int32_t> nodes(s.nodecount + 1, 0);
  struct Case {
    int32_t style, shown;
  } cases[] = {{1, 4}, {5, 8}, {0, 8}};
  for (const Case& c : cases) {
    plotparams.style = c.style;
    applyplotstruct();
    ASSERT_EQ(plotparams.elemcount, 2) << c.style;
    EXPECT_EQ(markplottednodes(nodes.data(), s.nodecount, 2), c.shown) << c.style;
    for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(nodes[i], 1) << c.style << " node " << i;
    if (c.style == 1) {
      for (int32_t i = 5; i <= 8; ++i) EXPECT_EQ(nodes[i], 0) << "node " << i;
    }
  }
}

// Element IDs follow what the picture shows as node numbers do: in the hidden-line and face
// styles the small quad under the large one, and the hexahedra of a 3 x 3 x 3 block that
// have no face toward the viewer (the 2 x 2 x 2 at the back, the inner one among them),
// get no number; the edge style and the value style number every element.
TEST_F(PlotnumTest, HiddenElementsGetNoIdsInTheHiddenLineStyles) {
  // The numbers drawn into "m_num", each of `digits` characters.
  auto numbers = [](int32_t digits) {
    plotids(1);
    return vktest::listfeedback("m_num").bitmaps / digits;
  };
  freestruct(2);
  createstruct(4, 8, 40, 2);
  StructureContainer& s = festruct;
  const float xyz[][3] = {{-1, -1, 1},   {2, -1, 1},   {2, 2, 1},   {-1, 2, 1},
                          {0.4f, 0.4f, 0}, {0.6f, 0.4f, 0}, {0.6f, 0.6f, 0}, {0.4f, 0.6f, 0}};
  for (const auto& p : xyz) {
    const int32_t i = ++s.nodecount;
    for (int k = 0; k < 3; ++k) s.editcoord(i)[k] = p[k];
    s.nodeids[i] = i;
  }
  addelement(40, {1, 2, 3, 4});
  addelement(40, {5, 6, 7, 8});
  fitbox(-1, 2, -1, 2, 0, 1);
  currentview->phi = 45;
  currentview->psi = 0;  // straight down the z axis
  perspective(0);
  plotparams.structtype = 2;
  plotparams.edgeangle = 0;
  plotparams.plotted.clear();
  markselectionchanged();
  struct Case {
    int32_t style, shown;
  };
  for (const Case& c : {Case{1, 1}, Case{3, 1}, Case{5, 2}, Case{0, 2}}) {
    plotparams.style = c.style;
    applyplotstruct();
    ASSERT_EQ(plotparams.elemcount, 2) << c.style;
    EXPECT_EQ(numbers(2), c.shown) << "quads, style " << c.style;
  }

  freestruct(2);
  createstruct(28, 12, 65, 2);
  const int32_t first = meshfixtures::addgridnodes(festruct, 3, 3, 3);
  meshfixtures::addgridhexas(festruct, 3, 3, 3, first, [](int32_t e) {
    festruct.editrow(e)[0] = 100 + e;
    festruct.elemselect[e] = 1;
  });
  ASSERT_EQ(festruct.elemcount, 27);
  setviewstartvalues(mainview);  // seen from a corner of the block, x, y and z toward the viewer
  fitbox(0, 3, 0, 3, 0, 3);
  plotparams.plotted.clear();
  markselectionchanged();
  for (const Case& c : {Case{1, 27 - 8}, Case{3, 27 - 8}, Case{0, 27}}) {
    plotparams.style = c.style;
    applyplotstruct();
    ASSERT_EQ(plotparams.elemcount, 27) << c.style;
    // The eye a little farther back, so that the small window holds every corner.
    currentview->distance *= 1.5f;
    perspective(0);
    EXPECT_EQ(numbers(3), c.shown) << "block, style " << c.style;
    if (c.style == 0) continue;
    // Which ones: those with a side on x = 3, y = 3 or z = 3.
    std::vector<int32_t> flags(28, 1);
    flags[0] = 0;
    visibleelements(2, flags.data(), 27);
    for (int32_t e = 1; e <= 27; ++e) {
      const float* centre = elementcenters(festruct, 2) + 3 * e;
      EXPECT_EQ(flags[static_cast<size_t>(e)], centre[0] > 2 || centre[1] > 2 || centre[2] > 2 ? 1 : 0)
          << "element " << e << ", style " << c.style;
    }
    // Where: each number stands on a side of its own element that faces the viewer, not at
    // the element's centre, which lies behind that side and, seen at a slant, inside the
    // picture of a neighbour in front.
    const std::vector<std::array<float, 3>> at = vktest::listfeedback("m_num").bitmapat;
    ASSERT_EQ(at.size(), 3u * (27 - 8)) << c.style;
    size_t label = 0;
    for (int32_t e = 1; e <= 27; ++e) {
      if (flags[static_cast<size_t>(e)] == 0) continue;
      const float* first = at[3 * label++].data();  // the first digit stands at the point
      const float* centre = elementcenters(festruct, 2) + 3 * e;
      bool onaside = false;
      for (int32_t axis = 0; axis < 3; ++axis) {
        if (centre[axis] < 2) continue;  // this side of the element is inside the block
        // The side's corners: the axis at 3, the other two coordinates at centre +- 0.5.
        const int32_t u = (axis + 1) % 3, v = (axis + 2) % 3;
        float corners[15] = {};
        const float du[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, dv[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
        for (int32_t k = 0; k < 4; ++k) {
          corners[3 * (k + 1) + axis] = 3;
          corners[3 * (k + 1) + u] = centre[u] + du[k];
          corners[3 * (k + 1) + v] = centre[v] + dv[k];
        }
        int32_t w[15] = {};
        projectpoints(corners, nullptr, w, 4, 0);
        // Inside the convex window quadrilateral: on the same side of all four edges.
        int32_t sides = 0;
        for (int32_t k = 0; k < 4; ++k) {
          const int32_t* a = w + 3 * (k + 1);
          const int32_t* b = w + 3 * ((k + 1) % 4 + 1);
          const double cross = (b[0] - a[0]) * (first[1] - a[1]) - (b[1] - a[1]) * (first[0] - a[0]);
          sides += cross > 0 ? 1 : cross < 0 ? -1 : 0;
        }
        onaside = onaside || sides == 4 || sides == -4;
      }
      EXPECT_TRUE(onaside) << "the number of element " << e << " at " << first[0] << " " << first[1] << ", style "
                           << c.style;
    }
  }
}

TEST_F(PlotnumTest, NewElementsJoinThePlottedSet) {
  // Ten... here three plotted elements and two new ones.
  addelement(20, {2, 6});
  addelement(20, {3, 7});
  festruct.elemselect[1] = 0;
  const float before = plotparams.shrink;
  const std::string name = plotlistname(plotparams);
  plotnewelems(2, 0, nullptr);
  ASSERT_EQ(plotparams.elemcount, 5);
  EXPECT_EQ(plotparams.plotted[4], 1);
  EXPECT_EQ(plotparams.plotted[5], 1);
  EXPECT_EQ(plotparams.plotted[1], 1);
  EXPECT_EQ(plotparams.shrink, before);
  EXPECT_EQ(std::string(plotlistname(plotparams)), name);
  EXPECT_GE(findnameslot("elem_neu", 0), 0);
  EXPECT_EQ(festruct.elemselect[1], 0);  // the user's selection is kept

  // A structure that grew: reselecting selects the new elements.
  addelement(20, {4, 8});
  reselectandplot(2, 0);
  EXPECT_EQ(festruct.elemselect[6], 1);
  EXPECT_EQ(plotparams.elemcount, 6);
}

}  // namespace
