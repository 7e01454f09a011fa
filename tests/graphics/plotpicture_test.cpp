// The pictures of the structure plots, pixel for pixel: a small block of hexahedra and a
// grid of quadrilaterals plotted as wireframe, hidden-line and shaded pictures must give
// exactly the pixels of a plain reference drawing that issues every element edge (one
// colour: every side once, as its first element walks it; or every outer face with its
// stencil outline) one after the other in immediate mode. Several
// views, line widths, stipples and colour rules, since the plots choose how they build
// their lists by these.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/facenormals.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/shading.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/structplot.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/structure.h"
#include "support/graphicsfixture.h"
#include "support/meshfixtures.h"

namespace {

using vktest::GraphicsFixture;

constexpr int kW = GraphicsFixture::surfacewidth;
constexpr int kH = GraphicsFixture::surfaceheight;

std::vector<uint8_t> readpicture() {
  std::vector<uint8_t> rgb(3 * kW * kH);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

// The depth buffer, which the visible-node search reads back.
std::vector<float> readdepth() {
  std::vector<float> z(static_cast<size_t>(kW) * kH);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kW, kH, GL_DEPTH_COMPONENT, GL_FLOAT, z.data());
  return z;
}

// Clears and calls one list, as the redraw does for each shown list: colours, then depths.
std::pair<std::vector<uint8_t>, std::vector<float>> picture(uint32_t list) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  calllist(static_cast<int32_t>(list));
  glFinish();
  return {readpicture(), readdepth()};
}

int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int n = 0;
  for (size_t p = 0; p + 2 < a.size(); p += 3)
    n += (a[p] != b[p] || a[p + 1] != b[p + 1] || a[p + 2] != b[p + 2]) ? 1 : 0;
  return n;
}

// Pixels lit in one picture but not the other that have no pixel lit in both among their
// eight neighbours.
int strayed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  auto on = [](const std::vector<uint8_t>& p, int x, int y) {
    if (x < 0 || y < 0 || x >= kW || y >= kH) return false;
    const size_t at = 3 * (static_cast<size_t>(y) * kW + x);
    return (p[at] | p[at + 1] | p[at + 2]) != 0;
  };
  int n = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (on(a, x, y) == on(b, x, y)) continue;
      bool beside = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) beside = beside || (on(a, x + dx, y + dy) && on(b, x + dx, y + dy));
      n += beside ? 0 : 1;
    }
  return n;
}

int lit(const std::vector<uint8_t>& a) {
  int n = 0;
  for (size_t p = 0; p + 2 < a.size(); p += 3) n += (a[p] | a[p + 1] | a[p + 2]) != 0 ? 1 : 0;
  return n;
}

struct Case {
  const char* name;
  bool hexa;
  int style;
  int linewidth;
  int linestyle;
  bool coloured;  // element colours that change from element to element
  float phi, psi;
  int projection;  // 1 perspective, 2 parallel
  int nx = 0, ny = 0;  // grid size of the quadrilaterals when not the small one
  bool straight = false;  // the grid undisturbed: its sides form straight runs
};

class PlotPictureTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    glViewport(0, 0, kW, kH);
  }
  void TearDown() override {
    deletelists(nullptr, 1, 0);
    freestruct(2);
    currentstruct = &macrostruct;
    currentstructtype = kMacroStruct;
    GraphicsFixture::TearDown();
  }

  void build(const Case& c) {
    const int32_t nx = c.nx > 0 ? c.nx : c.hexa ? 3 : 5, ny = c.ny > 0 ? c.ny : c.hexa ? 2 : 4;
    const int32_t nz = c.hexa ? (c.ny > 0 ? c.ny : 2) : 0;
    const int32_t elements = c.hexa ? nx * ny * nz : nx * ny;
    createstruct(elements, 12, (nx + 1) * (ny + 1) * (nz + 1), 2);
    StructureContainer& s = festruct;
    const int32_t first = meshfixtures::addgridnodes(s, nx, ny, nz, 0, 0.1f, 0.2f, 0.3f);
    // A little disorder, so that the lines are not all axis-parallel.
    for (int32_t v = 1; v <= s.nodecount && !c.straight; ++v) {
      float* p = s.editcoord(v);
      p[0] += 0.13f * static_cast<float>((v * 7) % 5) / 5.0f;
      p[2] += 0.11f * static_cast<float>((v * 3) % 4) / 4.0f;
    }
    auto shown = [&s](int32_t e) { s.elemselect[e] = 1; };
    if (c.hexa)
      meshfixtures::addgridhexas(s, nx, ny, nz, first, shown);
    else
      meshfixtures::addgridquads(s, nx, ny, 0, first, shown);
    s.elemcolor.assign(static_cast<size_t>(elements) + 1, 0);
    s.elemlayer.assign(static_cast<size_t>(elements) + 1, 0);
    for (int32_t e = 1; e <= elements; ++e) s.elemcolor[e] = c.coloured ? 2 + e % 5 : 4;
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
    setplotparamdefaults(plotparams);
    plotparams.structtype = 2;
    plotparams.style = c.style;
    plotparams.colormode = kColorFromElement;
    plotparams.linewidth = c.linewidth;
    plotparams.linestyle = c.linestyle;
    mainview.phi = c.phi;
    mainview.psi = c.psi;
    mainview.projection = c.projection;
    mainview.axiscase = 1;
    mainview.rot[0] = c.projection == 2 ? 25 : 0;
    mainview.rot[1] = c.projection == 2 ? -35 : 0;
    mainview.rot[2] = c.projection == 2 ? 15 : 0;
    boxselected(s);
  }

  // Reference of the edge plot: every element's edges one after the other; when every line
  // has the one colour and no stipple, each side once, as its first element walks it.
  uint32_t referenceedges(bool coloured) {
    const StructureContainer& s = festruct;
    const uint32_t list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glCallList(kViewList);
    if (plotparams.linestyle != 0) {
      glLineStipple(1, plotparams.stipples[plotparams.linestyle]);
      glEnable(GL_LINE_STIPPLE);
    }
    glLineWidth(static_cast<float>(std::max(plotparams.linewidth, 1)));
    auto v = [&s](const int32_t* row, int q) { glVertex3fv(s.coord(row[4 + q - 1])); };
    // Sides of one colour, solid or dashed, are drawn once each.
    if (!coloured) {
      setcolor(elementplotcolour(s, 1));
      std::set<std::pair<int32_t, int32_t>> drawn;
      glBegin(GL_LINES);
      for (int32_t e = 1; e <= s.elemcount; ++e) {
        const int32_t* row = s.row(e);
        const std::vector<int> hexa = {1, 2, 2, 3, 3, 4, 4, 1, 1, 5, 5, 6, 6, 7, 7, 8, 8, 5, 2, 6, 3, 7, 4, 8};
        const std::vector<int> quad = {1, 2, 2, 3, 3, 4, 4, 1};
        const std::vector<int>& sides = row[1] == 80 ? hexa : quad;
        for (size_t k = 0; k < sides.size(); k += 2) {
          const int32_t a = row[3 + sides[k]], b = row[3 + sides[k + 1]];
          if (!drawn.insert({std::min(a, b), std::max(a, b)}).second) continue;
          v(row, sides[k]);
          v(row, sides[k + 1]);
        }
      }
      glEnd();
    }
    for (int32_t e = 1; e <= s.elemcount && coloured; ++e) {
      const int32_t* row = s.row(e);
      setcolor(elementplotcolour(s, e));
      if (row[1] == 80) {
        glBegin(GL_LINE_STRIP);
        for (int q : {1, 2, 3, 4, 1, 5, 6, 7, 8, 5}) v(row, q);
        glEnd();
        for (int q : {2, 3, 4}) {
          glBegin(GL_LINES);
          v(row, q);
          v(row, q + 4);
          glEnd();
        }
      } else {
        glBegin(GL_LINE_STRIP);
        for (int q : {1, 2, 3, 4, 1}) v(row, q);
        glEnd();
      }
    }
    glDisable(GL_LINE_STIPPLE);
    glEndList();
    return list;
  }

  // Reference of the hidden-line and shaded plots: each outer face outlined, filled a little
  // behind its plane where its outline is not, outlined again.
  uint32_t referencefaces() {
    StructureContainer& s = festruct;
    const int32_t faces = buildsurface(2);
    const bool shaded = plotparams.style == kStyleShading;
    if (shaded) face_normals(plotparams.edgeangle);
    const uint32_t list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glCallList(kViewList);
    glEnable(GL_DEPTH_TEST);
    if (plotparams.linewidth > 1) glLineWidth(static_cast<float>(plotparams.linewidth));
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 0, 1);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    if (shaded) beginshading(colorson != 0);
    glPolygonOffset(1.0f, 1.0f);
    glEnable(GL_POLYGON_OFFSET_FILL);
    for (int32_t f = 0; f < faces; ++f) {
      const int32_t* face = &s.facepointnums[4 * static_cast<size_t>(f)];
      const int32_t* codes = &s.faceedgecodes[4 * static_cast<size_t>(f)];
      const int32_t n = face[3] == 0 ? 3 : 4;
      plotfaceedges(s.coords.data(), face, codes, n, drawcolour, 1);
      if (shaded) glEnable(GL_LIGHTING);
      const int32_t colours[4] = {s.elemcolor[s.faceelem[f]], 0, 0, 0};
      if (shaded)
        fillface(2, s.coords.data(), face, colours, &s.facenormals[3 * static_cast<size_t>(f)]);
      else
        fillface(0, s.coords.data(), face, colours, nullptr);
      if (shaded) glDisable(GL_LIGHTING);
      plotfaceedges(s.coords.data(), face, codes, n, drawcolour, 0);
    }
    glLineWidth(1);
    if (shaded) {
      GlCalls now;
      endshading(now);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, 0.0f);
    glLineWidth(static_cast<float>(plotparams.linewidth));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEndList();
    return list;
  }
};

TEST_F(PlotPictureTest, PicturesEqualThePlainReferenceDrawing) {
  const Case cases[] = {
      {"hexa wireframe", true, kStyleEdges, 1, 0, false, 45, 30, 1},
      {"hexa wireframe wide", true, kStyleEdges, 2, 0, false, -60, 70, 1},
      {"hexa wireframe wider", true, kStyleEdges, 3, 0, false, 120, 100, 1},
      {"hexa wireframe coloured", true, kStyleEdges, 1, 0, true, 45, 30, 1},
      {"hexa wireframe coloured wide", true, kStyleEdges, 2, 0, true, 20, 50, 1},
      {"hexa wireframe stippled", true, kStyleEdges, 1, 2, false, 45, 30, 1},
      {"hexa wireframe parallel", true, kStyleEdges, 1, 0, false, 0, 0, 2},
      {"quad wireframe", false, kStyleEdges, 1, 0, false, 30, 40, 1},
      {"quad wireframe wide", false, kStyleEdges, 2, 0, false, -20, 10, 1},
      {"quad wireframe coloured", false, kStyleEdges, 1, 0, true, 30, 40, 1},
      {"quad wireframe parallel", false, kStyleEdges, 1, 0, false, 0, 0, 2},
      {"hexa hidden-line", true, kStyleSurfaces, 1, 0, false, 45, 30, 1},
      {"hexa hidden-line wide coloured", true, kStyleSurfaces, 2, 0, true, -120, 60, 1},
      {"hexa hidden-line parallel", true, kStyleSurfaces, 1, 0, true, 0, 0, 2},
      {"quad hidden-line", false, kStyleSurfaces, 1, 0, true, 30, 40, 1},
      {"hexa shaded", true, kStyleShading, 1, 0, false, 45, 30, 1},
      {"hexa shaded coloured", true, kStyleShading, 2, 0, true, 150, 80, 1},
      {"quad shaded", false, kStyleShading, 1, 0, true, -30, 120, 1},
      // More faces than an 8-bit stencil has marks.
      {"quad hidden-line many faces", false, kStyleSurfaces, 1, 0, true, 30, 40, 1, 23, 17},
      {"quad shaded many faces", false, kStyleShading, 2, 0, true, 10, 70, 1, 23, 17},
      {"quad wireframe many faces", false, kStyleEdges, 1, 0, false, 10, 70, 1, 23, 17},
      // Straight runs of sides, each drawn as one line.
      {"hexa wireframe straight runs", true, kStyleEdges, 1, 0, false, 45, 30, 1, 12, 9, true},
      {"hexa wireframe straight runs wide", true, kStyleEdges, 2, 0, false, -60, 70, 1, 12, 9, true},
      {"hexa wireframe straight runs parallel", true, kStyleEdges, 1, 0, false, 0, 0, 2, 12, 9, true},
      {"quad wireframe straight runs", false, kStyleEdges, 1, 0, false, 10, 70, 1, 23, 17, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c);
    if (c.style == kStyleEdges)
      plotelements();
    else
      plothiddenline();
    const int32_t slot = findnameslot("m_elem", 0);
    ASSERT_GE(slot, 0);
    const auto plotted = picture(static_cast<uint32_t>(glnames[slot].id));
    savepicture((std::string("plotted ") + c.name).c_str());
    const uint32_t ref = c.style == kStyleEdges ? referenceedges(c.coloured) : referencefaces();
    const auto reference = picture(ref);
    savepicture((std::string("reference ") + c.name).c_str());
    glDeleteLists(ref, 1);
    EXPECT_GT(lit(reference.first), 200);
    if (c.style == kStyleEdges && !c.coloured && c.linestyle == 0) {
      // Sides of one colour, solid: a straight run of them is drawn as one line, which may
      // light a pixel beside the one its sides light, where a pixel centre lies within the
      // rounding of a vertex from the line: now and then, and only along the line.

      EXPECT_LE(differing(plotted.first, reference.first), lit(reference.first) / 200);
      EXPECT_EQ(strayed(plotted.first, reference.first), 0);
    } else if (c.style == kStyleEdges && !c.coloured) {
      // Dashed sides of one colour, each drawn once: the dashes of a straight run follow on
      // along it, so they stand elsewhere than those of its sides one by one, but light as
      // many pixels (a side drawn twice fills its gaps).
      EXPECT_NEAR(lit(plotted.first), lit(reference.first), lit(reference.first) / 20);
    }
    // Faces: the plot draws every fill, then every side; the reference outlines and fills
    // face by face, each fill kept off its own outline by a stencil mark. Sides one pixel
    // wide give the same pixels and depths. Where wider sides meet at a corner, a pixel or
    // two of one side's width lies over another face, and the order decides which shows.
    const int allowed = c.style != kStyleEdges && c.linewidth > 1 ? 2 : 0;
    if (c.style != kStyleEdges || c.coloured) {
      EXPECT_LE(differing(plotted.first, reference.first), allowed);
    }
    int depths = 0;
    for (size_t p = 0; p < plotted.second.size(); ++p) depths += plotted.second[p] != reference.second[p];
    EXPECT_LE(depths, allowed);
    deletelists(nullptr, 1, 0);
    freestruct(2);
  }
}

}  // namespace
