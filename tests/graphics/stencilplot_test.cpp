// Hidden-line and shaded face plots drawn on the headless GL context and read back.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/facenormals.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/surface.h"
#include "support/facemesh.h"
#include "support/graphicsfixture.h"
#include "support/hookprobe.h"

namespace {

using namespace facetest;
using Rgb = std::array<std::uint8_t, 3>;

class StencilPlotTest : public vktest::GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    ASSERT_GE(bits, 1);
    resetmodelstate();
    resetfaceplotstate();
    resetshadingsettings();
    resetsurfacehooks();
    plotparams.structtype = 2;
    plotparams.style = kStyleSurfaces;
    plotparams.linewidth = 1;
    plotparams.colormode = kColorIndex;
    plotparams.colorindex = 4;
    currentcolour = 4;
    std::snprintf(listname, sizeof listname, "m_elem");
    pixelview(nullptr);
  }
  void TearDown() override {
    resetfaceplotstate();
    resetshadingsettings();
    resetmodelstate();
    GraphicsFixture::TearDown();
  }

  // List 9901 as a pixel-exact orthographic view (larger z nearer), optionally followed by
  // a model transformation.
  static void pixelview(void (*model)()) {
    glNewList(kViewList, GL_COMPILE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, surfacewidth, 0, surfaceheight, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (model) model();
    glEndList();
  }

  // Clears everything and draws the plot's list.
  void render() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    calllist(listid("m_elem"));
    glFinish();
  }
  static Rgb colour(int32_t index) {
    return {colourtable[index][0], colourtable[index][1], colourtable[index][2]};
  }
  Rgb at(int x, int y) {
    const auto p = pixel(x, y);
    return {p[0], p[1], p[2]};
  }
  int brightness(int x, int y) {
    const auto p = pixel(x, y);
    return p[0] + p[1] + p[2];
  }

  // The surface faces of s (count of them) as the structure plot hands them over.
  static void plotsurface(StructureContainer& s, int32_t count) {
    stencilplot({.coords = s.coords.data(), .faces = s.facepointnums.data(),
                 .codes = s.faceedgecodes.data(), .count = count, .faceelem = s.faceelem.data()},
                s);
  }
  void plot(StructureContainer& s, std::vector<int32_t> faces, std::vector<int32_t> codes,
            std::vector<int32_t> elems) {
    stencilplot({.coords = s.coords.data(), .faces = faces.data(), .codes = codes.data(),
                 .count = static_cast<int32_t>(elems.size()), .faceelem = elems.data()},
                s);
    beamcodes = codes;
  }
  std::vector<int32_t> beamcodes;
};

// Two quadrilaterals in the pixel view: A at z = 0 over [20, 80]^2, B at z = 10 over
// [50, 110]^2 (counter-clockwise as seen, or turned the other way).
StructureContainer& overlappingquads(bool bturned) {
  StructureContainer& s = makestruct(2, 6, 12, 20);
  const float a0 = 20.5f, a1 = 80.5f, b0 = 50.5f, b1 = 110.5f;
  node(s, a0, a0, 0);
  node(s, a1, a0, 0);
  node(s, a1, a1, 0);
  node(s, a0, a1, 0);
  node(s, b0, b0, 10);
  node(s, b1, b0, 10);
  node(s, b1, b1, 10);
  node(s, b0, b1, 10);
  elem(s, 40, {1, 2, 3, 4});
  if (bturned) elem(s, 40, {5, 8, 7, 6});
  else elem(s, 40, {5, 6, 7, 8});
  return s;
}

std::vector<int32_t> rowfaces(const StructureContainer& s) {
  std::vector<int32_t> f;
  for (int32_t e = 1; e <= s.elemcount; ++e)
    for (int32_t k = 0; k < 4; ++k) f.push_back(s.row(e)[4 + k]);
  return f;
}

TEST_F(StencilPlotTest, FaceInFrontHidesTheSidesBehindItButNotItsOwn) {
  StructureContainer& s = overlappingquads(false);
  plot(s, rowfaces(s), std::vector<int32_t>(8, 0), {1, 2});
  render();
  EXPECT_EQ(at(65, 80), colour(4)) << "A's top side under B";
  EXPECT_EQ(at(30, 80), colour(drawcolour)) << "A's top side left of B";
  EXPECT_EQ(at(65, 50), colour(drawcolour)) << "B's bottom side over A";
  EXPECT_EQ(at(80, 35), colour(drawcolour)) << "A's right side below B";
  EXPECT_EQ(at(80, 65), colour(4)) << "A's right side under B";
  EXPECT_EQ(at(35, 35), colour(4)) << "A's fill";
  // The GL states switched on inside the list are off again after it.
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(StencilPlotTest, HiddenSidesStayHidden) {
  StructureContainer& s = overlappingquads(false);
  plot(s, rowfaces(s), {0, 0, -1, 0, 0, 0, 0, 0}, {1, 2});
  render();
  EXPECT_NE(at(30, 80), colour(drawcolour)) << "A's top side has code -1";
  EXPECT_EQ(at(20, 50), colour(drawcolour));
}

// A face without a visible side marks no pixel: its fill covers whatever lies behind it,
// also the outline of the face before it, and the next face with sides still keeps its
// fill off its own outline.
TEST_F(StencilPlotTest, FaceWithoutAVisibleSideFillsOverTheOutlinesBeforeIt) {
  struct Case {
    std::vector<int32_t> codes;  // A's four, then B's four (B in front)
    Rgb underb, bside, aside;    // A's top side under B, B's bottom side, A's top side left of B
                                 // (a pixel the fill leaves out)
  };
  const Rgb fill = colour(4), line = colour(drawcolour), none{0, 0, 0};
  const std::vector<int32_t> shown(4, 0), hidden(4, -1);
  const auto join = [](std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  for (const Case& c : {Case{join(shown, hidden), fill, fill, line}, Case{join(hidden, shown), fill, line, none},
                        Case{join(hidden, hidden), fill, fill, none}, Case{join(shown, shown), fill, line, line}}) {
    resetmodelstate();
    StructureContainer& s = overlappingquads(false);
    plot(s, rowfaces(s), c.codes, {1, 2});
    render();
    EXPECT_EQ(at(65, 80), c.underb) << c.codes[0] << " " << c.codes[4];
    EXPECT_EQ(at(65, 50), c.bside) << c.codes[0] << " " << c.codes[4];
    EXPECT_EQ(at(30, 80), c.aside) << c.codes[0] << " " << c.codes[4];
  }
}

TEST_F(StencilPlotTest, CullingTakesTheFillOfAFaceTurnedAway) {
  struct Case {
    int32_t enabled, solidonly;
    bool hidden;  // A's side under B
  };
  for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{1, 1, true}}) {
    resetmodelstate();
    StructureContainer& s = overlappingquads(true);
    faceculling.enabled = c.enabled;
    faceculling.solidonly = c.solidonly;
    plot(s, rowfaces(s), std::vector<int32_t>(8, 0), {1, 2});
    render();
    EXPECT_EQ(at(65, 80), c.hidden ? colour(4) : colour(drawcolour))
        << c.enabled << " " << c.solidonly;
    EXPECT_EQ(at(65, 50), colour(drawcolour)) << "B's own sides are drawn";
  }
}

TEST_F(StencilPlotTest, ValueColoursPerCornerAndTheNoValueColour) {
  StructureContainer& s = overlappingquads(false);
  plotparams.style = kStyleResults;
  // Without values the value plot is the shaded plot: lit grey, not the fill colour.
  plot(s, rowfaces(s), std::vector<int32_t>(8, 0), {1, 2});
  render();
  const Rgb shaded = at(35, 35);
  EXPECT_NE(shaded, colour(4));
  EXPECT_NE(shaded, Rgb({0, 0, 0}));
  facevalues.nodevalues.assign(9, 1.0f);
  facevalues.elemhasvalues = {0, 1, 0};
  facevalues.novaluecolour = 3;
  standin(faceplothooks.valuecolorindex) = [](float) { return 2; };
  plot(s, rowfaces(s), std::vector<int32_t>(8, 0), {1, 2});
  render();
  EXPECT_EQ(at(35, 35), colour(2)) << "A has values";
  EXPECT_EQ(at(95, 95), colour(3)) << "B has none";
}

TEST_F(StencilPlotTest, BeamsAreDrawnLastAndWideWithTheDepthTest) {
  StructureContainer& s = overlappingquads(false);
  const int32_t f1 = node(s, 10.5f, 30.5f, 5), f2 = node(s, 120.5f, 30.5f, 5);
  const int32_t b1 = node(s, 10.5f, 40.5f, -5), b2 = node(s, 120.5f, 40.5f, -5);
  elem(s, 20, {f1, f2});
  elem(s, 20, {b1, b2});
  std::vector<int32_t> faces = rowfaces(s);
  faces[10] = faces[11] = faces[14] = faces[15] = 0;
  // The feature marking may have hidden the beams' sides: they are drawn all the same.
  plot(s, faces, {0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, 0, 0, 0}, {1, 2, 3, 4});
  render();
  EXPECT_EQ(beamcodes[8], 0);
  EXPECT_EQ(at(40, 30), colour(drawcolour)) << "beam in front of A";
  EXPECT_EQ(at(40, 29), colour(drawcolour)) << "three pixels wide";
  EXPECT_EQ(at(40, 31), colour(drawcolour)) << "three pixels wide";
  EXPECT_EQ(at(40, 40), colour(4)) << "beam behind A";
  EXPECT_EQ(at(12, 40), colour(drawcolour)) << "beam behind nothing";
}

// A unit cube seen from above at an angle: scaled to 40 pixels about the middle.
void cubeview() {
  glTranslatef(64, 64, 0);
  glScalef(40, 40, 40);
  glRotatef(25, 1, 0, 0);
  glRotatef(-35, 0, 1, 0);
  glTranslatef(-0.5f, -0.5f, -0.5f);
}

using vktest::project;
using vktest::Projected;

// The unit cube's surface to be shaded in element colour 3, and its corner farthest from
// the eye of the cube view.
struct ShadedCube {
  StructureContainer* s;
  int32_t far;
};
ShadedCube shadedcube() {
  StructureContainer& s = makestruct(2, 2, 12, 20);
  hexablock(s, 1, 1, 1);
  EXPECT_EQ(buildsurface(2), 6);
  plotparams.style = kStyleShading;
  plotparams.colormode = kColorFromElement;
  s.elemcolor.assign(s.elemcount + 1, 3);
  int32_t far = 1;
  for (int32_t v = 2; v <= 8; ++v)
    if (project(s.coord(v)).depth > project(s.coord(far)).depth) far = v;
  return {&s, far};
}

TEST_F(StencilPlotTest, HexahedralBlockHidesItsBackEdges) {
  pixelview(cubeview);
  StructureContainer& s = makestruct(2, 2, 12, 20);
  hexablock(s, 1, 1, 1);
  ASSERT_EQ(buildsurface(2), 6);
  plotsurface(s, 6);
  render();
  // The corner farthest from the eye and the one nearest.
  int32_t far = 1, nearest = 1;
  for (int32_t v = 1; v <= 8; ++v) {
    if (project(s.coord(v)).depth > project(s.coord(far)).depth) far = v;
    if (project(s.coord(v)).depth < project(s.coord(nearest)).depth) nearest = v;
  }
  int32_t hidden = 0, shown = 0;
  for (int32_t v = 1; v <= 8; ++v) {
    const float* a = s.coord(v);
    for (int32_t w : {far, nearest}) {
      const float* b = s.coord(w);
      const float d = std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
      if (d != 1.0f) continue;  // not an edge of the cube
      const float mid[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
      const Projected m = project(mid);
      const Rgb c = at(static_cast<int>(m.x), static_cast<int>(m.y));
      if (w == far) {
        EXPECT_EQ(c, colour(4)) << "hidden edge " << v << "-" << w;
        ++hidden;
      } else {
        EXPECT_EQ(c, colour(drawcolour)) << "front edge " << v << "-" << w;
        ++shown;
      }
    }
  }
  EXPECT_EQ(hidden, 3);
  EXPECT_EQ(shown, 3);
}

TEST_F(StencilPlotTest, ShadedBlockIsBrighterOnItsLitSide) {
  pixelview(cubeview);
  StructureContainer& s = makestruct(2, 2, 12, 20);
  hexablock(s, 1, 1, 1);
  ASSERT_EQ(buildsurface(2), 6);
  plotparams.style = kStyleShading;
  mainview.largest = 2.5f;
  currentview = &mainview;
  plotsurface(s, 6);
  render();
  ASSERT_EQ(s.facenormals.size(), 18u);
  const float top[3] = {0.5f, 1.0f, 0.5f};
  const float front[3] = {0.5f, 0.5f, 1.0f};
  const float side[3] = {0.0f, 0.5f, 0.5f};
  // Unset, the light comes with the viewer and stays unset: the three faces turned to the
  // eye are lit, each by its own angle (a block does not look flat), none dark.
  EXPECT_EQ(lightposition[0], 0.0f);
  EXPECT_EQ(lightposition[2], 0.0f);
  {
    const float right[3] = {1.0f, 0.5f, 0.5f};  // the third face the eye sees
    const Projected t = project(top), f = project(front), d = project(right);
    const int bt = brightness(int(t.x), int(t.y)), bf = brightness(int(f.x), int(f.y)),
              bd = brightness(int(d.x), int(d.y));
    for (int b : {bt, bf, bd}) EXPECT_GT(b, 90) << bt << " " << bf << " " << bd;
    EXPECT_GT(std::abs(bt - bf), 8) << bt << " " << bf;
    EXPECT_GT(std::abs(bt - bd), 8) << bt << " " << bd;
    EXPECT_GT(std::abs(bf - bd), 8) << bf << " " << bd;
  }
  // Now light along +y only: the top face (y = 1) is lit, the side faces get ambient light.
  const float light[4] = {0, 1, 0, 0};
  std::copy(light, light + 4, lightposition);
  plotsurface(s, 6);
  render();
  const Projected t = project(top), f = project(front), d = project(side);
  const int lit = brightness(int(t.x), int(t.y));
  EXPECT_GT(lit, brightness(int(f.x), int(f.y)) + 60);
  EXPECT_GT(lit, brightness(int(d.x), int(d.y)) + 60);
  EXPECT_GT(brightness(int(f.x), int(f.y)), 60) << "ambient light on the far side";
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

// A shell seen from below (its normal turned away from the eye) is lit as from above with
// the light that comes with the viewer: not black, and as bright as from above.
TEST_F(StencilPlotTest, ShellSeenFromBelowIsLit) {
  int fromabove = 0;
  for (const bool below : {false, true}) {
    pixelview(below ? +[] {
      glTranslatef(64, 64, 0);
      glScalef(40, 40, 40);
      glRotatef(180, 1, 0, 0);
      glTranslatef(-0.5f, -0.5f, 0);
    } : +[] {
      glTranslatef(64, 64, 0);
      glScalef(40, 40, 40);
      glTranslatef(-0.5f, -0.5f, 0);
    });
    StructureContainer& s = makestruct(2, 1, 12, 4);
    node(s, 0, 0, 0);
    node(s, 1, 0, 0);
    node(s, 1, 1, 0);
    node(s, 0, 1, 0);
    elem(s, 40, {1, 2, 3, 4});
    ASSERT_EQ(buildsurface(2), 1);
    plotparams.style = kStyleShading;
    plotsurface(s, 1);
    render();
    const int b = brightness(64, 64);
    EXPECT_GT(b, 150) << (below ? "from below" : "from above");
    if (!below) fromabove = b;
    else EXPECT_NEAR(b, fromabove, 6);
  }
}

// Every edge of the three faces turned to the eye is drawn in the drawing colour, whatever
// the light and whether element colours are kept: outlines are not lit, and the fill of a
// neighbouring face never covers them.
TEST_F(StencilPlotTest, ShadedBlockDrawsEveryVisibleEdgeInItsColour) {
  pixelview(cubeview);
  const auto [cube, far] = shadedcube();
  StructureContainer& s = *cube;
  const float lights[2][4] = {{0, 1, 0, 0}, {-1, -0.5f, 2, 0}};
  for (int32_t keep = 0; keep <= 1; ++keep)
    for (const auto& light : lights) {
      colorson = keep;
      std::copy(light, light + 4, lightposition);
      plotsurface(s, 6);
      render();
      if (keep == 1 && light[0] < 0) savepicture("shadedblock");
      int32_t edges = 0;
      for (int32_t v = 1; v <= 8; ++v)
        for (int32_t w = v + 1; w <= 8; ++w) {
          const float* a = s.coord(v);
          const float* b = s.coord(w);
          const float d = std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
          if (d != 1.0f || v == far || w == far) continue;
          ++edges;
          for (float t : {0.25f, 0.5f, 0.75f}) {
            const float q[3] = {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]),
                                a[2] + t * (b[2] - a[2])};
            const Projected m = project(q);
            EXPECT_EQ(at(static_cast<int>(m.x), static_cast<int>(m.y)), colour(drawcolour))
                << "edge " << v << "-" << w << " at " << t << " colours " << keep;
          }
        }
      EXPECT_EQ(edges, 9);
      // The faces keep the element colour's hue when colours are kept; unlit grey otherwise.
      const float front[3] = {0.5f, 0.5f, 1.0f};
      const Projected f = project(front);
      const Rgb c = at(int(f.x), int(f.y));
      if (keep == 1) {
        ASSERT_GT(colour(3)[0], colour(3)[2]);  // yellow: red above blue
        EXPECT_GT(c[0], c[2]);
      }
      EXPECT_NE(c, colour(drawcolour));
    }
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
}

// Shaded faces without a visible side are lit as those with one, and the outlines of the
// faces after them are drawn unlit in their own colour.
TEST_F(StencilPlotTest, ShadedFacesWithoutVisibleSidesAreLitAsTheOthers) {
  pixelview(cubeview);
  const auto [cube, far] = shadedcube();
  StructureContainer& s = *cube;
  colorson = 1;
  const float centres[3][3] = {{0.5f, 1.0f, 0.5f}, {0.5f, 0.5f, 1.0f}, {1.0f, 0.5f, 0.5f}};
  const auto centrecolours = [&] {
    std::vector<Rgb> c;
    for (const auto& q : centres) {
      const Projected m = project(q);
      c.push_back(at(static_cast<int>(m.x), static_cast<int>(m.y)));
    }
    return c;
  };
  plotsurface(s, 6);
  render();
  const std::vector<Rgb> outlined = centrecolours();
  const std::vector<int32_t> all(s.faceedgecodes.begin(), s.faceedgecodes.begin() + 24);
  for (const uint32_t plainfaces : {0x3Fu, 0x07u, 0x15u, 0x2Au}) {  // bit f: face f shows no side
    for (int32_t f = 0; f < 6; ++f)
      for (int32_t k = 0; k < 4; ++k) s.faceedgecodes[4 * f + k] = (plainfaces >> f & 1) ? -1 : 0;
    plotsurface(s, 6);
    render();
    EXPECT_EQ(centrecolours(), outlined) << plainfaces;
    // A front edge shows, in the drawing colour, when a face with sides holds it.
    int32_t drawn = 0;
    for (int32_t v = 1; v <= 8; ++v)
      for (int32_t w = v + 1; w <= 8; ++w) {
        const float *a = s.coord(v), *b = s.coord(w);
        const float d = std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
        if (d != 1.0f || v == far || w == far) continue;
        bool held = false;
        for (int32_t f = 0; f < 6; ++f) {
          const int32_t* n = &s.facepointnums[4 * f];
          const bool hasv = std::count(n, n + 4, v) > 0, hasw = std::count(n, n + 4, w) > 0;
          held = held || (hasv && hasw && !(plainfaces >> f & 1));
        }
        const float mid[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
        const Projected m = project(mid);
        const Rgb c = at(static_cast<int>(m.x), static_cast<int>(m.y));
        if (held) {
          EXPECT_EQ(c, colour(drawcolour)) << plainfaces << " edge " << v << "-" << w;
          ++drawn;
        } else {
          EXPECT_NE(c, colour(drawcolour)) << plainfaces << " edge " << v << "-" << w;
        }
      }
    if (plainfaces != 0x3Fu) {
      EXPECT_GT(drawn, 0) << plainfaces;
    }
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  }
  std::copy(all.begin(), all.end(), s.faceedgecodes.begin());
}

TEST_F(StencilPlotTest, ShrunkSolidsLeaveGapsBetweenNeighbours) {
  pixelview([] { glScalef(40, 40, 40); });
  StructureContainer& s = makestruct(2, 2, 12, 20);
  hexablock(s, 2, 1, 1);  // x from 0 to 2, viewed along z
  currentstructtype = kFeStruct;
  plotparams.shrink = 0.5f;
  plotsolidsurface();
  render();
  // Each unit cube shrinks halfway to its centre: x from 0.25 to 0.75 and 1.25 to 1.75.
  EXPECT_EQ(at(20, 20), colour(4)) << "inside the first shrunk cube";
  EXPECT_EQ(at(60, 20), colour(4)) << "inside the second";
  EXPECT_EQ(at(40, 20), Rgb({0, 0, 0})) << "gap around x = 1";
  EXPECT_EQ(at(5, 20), Rgb({0, 0, 0})) << "gap at x = 0";
}

TEST_F(StencilPlotTest, BeamDiagramFacesRestoreTheLineWidth) {
  StructureContainer& s = overlappingquads(false);
  const std::vector<int32_t> faces = rowfaces(s);
  std::vector<int32_t> codes(8, 0);
  plotfaces({.coords = s.coords.data(), .faces = faces.data(), .codes = codes.data(), .count = 2,
             .colour = 4, .name = "m_elem", .openlist = 1, .closelist = 1, .width = 3,
             .depthtest = 1});
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 1.0f);
  render();
  EXPECT_EQ(at(65, 80), colour(4));
  EXPECT_EQ(at(30, 79), colour(drawcolour)) << "sides three pixels wide";
}

}  // namespace
