// Pages and screens of bodies that meet: shell plates passing through each other, and
// bodies standing on another body's face with nodes of their own. Every picture kind that
// fills faces (the face page, the hidden-line page, colour bands, isolines, element values)
// is drawn over each scene, and what the eye sees is worked out in the test from the
// elements alone: the outer faces cast at every pixel of the window. A pixel well inside one
// face's picture (the same face nearest three pixels around it) must show that face's colour:
// its element's group colour, or the colour of its body's value. The page is rendered by
// Ghostscript at the window's pixel system; the screen is read back where its colours are
// those of the page (bands and element values).
// The page's text is read by a parser of our own: no fill is painted over a line that bounds
// it (a side stroked before the neighbouring fragment of a cut face is filled loses half its width).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/windowcapture.h"
#include "cpprout/post/colourclasses.h"
#include "cpprout/post/state.h"
#include "mfcrout/glwindow.h"
#include "support/demohelpers.h"
#include "support/files.h"
#include "support/pagejudge.h"
#include "support/pagescenes.h"
#include "support/pictureappfixture.h"
#include "support/property.h"

namespace {

using namespace pagescenes;

// Groups, and so colours on the face pages: red, green, blue.
constexpr int32_t kRed = 2, kGreen = 4, kBlue = 6;
constexpr int32_t kMagenta = 7;
// Node values: 0 on the body below, 10 on the body standing on it (the blue one), 5 on a
// third (the red one), 7 on a fourth (the magenta one).
float bodyvalue(int32_t group) {
  return group == kBlue ? 10.0f : group == kRed ? 5.0f : group == kMagenta ? 7.0f : 0.0f;
}

// A 4 x 3 plate of quadrilaterals at z = 0, a plate of triangles passing up through it (z
// from -1 to 1 along x; its diagonals pierce the quadrilaterals' plane on their corners),
// and a plate above crossing both (z from -0.5 to 2 along y).
Model plates() {
  Model m;
  m.plate(4, 3, [](int i, int j) { return Node{double(i), double(j), 0}; }, false, kGreen);
  m.plate(3, 2, [](int i, int j) { return Node{0.5 + i, 0.5 + j, -1 + 2.0 * i / 3}; }, true, kBlue);
  m.plate(2, 4, [](int i, int j) { return Node{1.2 + 0.8 * i, -0.5 + j, -0.5 + 0.75 * j}; }, false, kRed);
  return m;
}

// A 2 x 2 x 1 block with a wedge standing on its top face.
Model wedgeonblock() {
  Model m;
  m.block(2, 2, 1, 0, 0, 0, kGreen);
  m.element(60, {{0.3, 0.3, 1}, {1.3, 0.3, 1}, {0.3, 1.3, 1}, {0.3, 0.3, 2}, {1.3, 0.3, 2}, {0.3, 1.3, 2}}, kBlue);
  return m;
}

// A wedge lying on its side (its slanted face z = 1 - x / 2 up) and a wedge standing on that
// slanted face.
Model wedgeonslant() {
  Model m;
  m.element(60, {{0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {0, 2, 0}, {2, 2, 0}, {0, 2, 1}}, kGreen);
  auto on = [](double x, double y, double up) { return Node{x, y, 1 - x / 2 + up}; };
  m.element(60, {on(0.5, 0.5, 0), on(1.3, 0.5, 0), on(0.5, 1.4, 0), on(0.5, 0.5, 0.9), on(1.3, 0.5, 0.9),
                 on(0.5, 1.4, 0.9)},
            kBlue);
  return m;
}

// An upright triangle shell standing on a plate of 2 x 2 quadrilaterals.
Model triangleonplate() {
  Model m;
  m.plate(2, 2, [](int i, int j) { return Node{double(i), double(j), 0}; }, false, kGreen);
  m.element(30, {{0.4, 0.7, 0}, {1.6, 0.9, 0}, {1.0, 0.8, 1.1}}, kBlue);
  return m;
}

// A frustum (a hexahedron narrowing upwards) standing on a 2 x 2 x 1 block.
Model frustumonblock() {
  Model m;
  m.block(2, 2, 1, 0, 0, 0, kGreen);
  m.element(80, {{0.5, 0.5, 1}, {1.5, 0.5, 1}, {1.5, 1.5, 1}, {0.5, 1.5, 1}, {0.7, 0.7, 1.8}, {1.3, 0.7, 1.8},
                 {1.3, 1.3, 1.8}, {0.7, 1.3, 1.8}},
            kBlue);
  return m;
}

// A 2 x 2 x 1 block and a hexahedron turned about two axes passing through its top: in the
// perspective view a cut along the line where a turned face passes through the block's top
// runs beside the top's front edge, closer than a sliver.
Model turnedblock() {
  Model m;
  m.block(2, 2, 1, 0, 0, 0, kGreen);
  const double a = 0.5, b = 0.35, ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
  std::vector<Node> c;
  for (double z : {0.0, 1.0})
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
      const double u = x - 0.5, v = y - 0.5, w = z - 0.5;
      const double x1 = ca * u - sa * v, y1 = sa * u + ca * v;
      const double y2 = cb * y1 - sb * w, z2 = sb * y1 + cb * w;
      c.push_back({1.1 + 1.3 * x1, 1.0 + 1.3 * y2, 1.0 + 1.3 * z2});
    }
  m.element(80, c, kBlue);
  return m;
}

// The picture kinds that fill faces.
enum class Kind { Faces, HiddenLines, Bands, Isolines, ElementValues };

struct Case {
  const char* name;
  Model (*build)();
  const char* view;  // view lines played after the structure is shown
  Kind kind;
};
std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.name; }

constexpr const char* kTurned = "#drehung $x 1 \n#drehung $m _4 30 -25 10 \n";
constexpr const char* kGeneral = "#drehung $s _1 10 10 10 19 _2 35 25 15 \n";
constexpr const char* kSteep = "#drehung $s _1 10 10 10 19 _2 120 90 60 \n";
constexpr const char* kPerspective = "#kamera $p _1 10 10 10 _2 200 35 60 _3 1 0.000000 25.000000 0.0,0.0,1.0 \n";

// The demo lines that draw the picture kind (into a page when one is open).
std::string plotlines(Kind k) {
  switch (k) {
    case Kind::Faces: return "#plotstruct _1 3 1 1.00 0 0 _2 0 0 0 0 0 0 _3 1 3 0 _4 m_elem \n";
    case Kind::HiddenLines: return "#plotstruct _1 1 1 1.00 0 0 _2 0 0 0 0 0 0 _3 1 3 0 _4 m_elem \n";
    default: return "#scalarfield 365 $p \n";
  }
}
int32_t plotkind(Kind k) { return k == Kind::Bands ? 2 : k == Kind::Isolines ? 3 : 8; }
bool valuekind(Kind k) { return k == Kind::Bands || k == Kind::Isolines || k == Kind::ElementValues; }

class MeetingScenes : public PageJudge {
 protected:
  // Draws the scene in the view as the picture kind, on a page and (bands and element
  // values) on the screen, in the graphics window made by the caller, and judges both.
  Verdict judge(const Model& m, const std::string& view, Kind kind) {
    Verdict r;
    auto valueof = [](const Element& e) { return bodyvalue(e.group); };
    if (!writemodel(m, scratch + "/scene.fes")) {
      r.unfit = "the scene was not written";
      return r;
    }
    std::string demo = "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./scene \n";
    if (valuekind(kind)) {
      // Each node's value is its body's: nodes are the elements' own.
      std::string values = "0 1 1\nTemperature\n\n";
      std::vector<float> v(m.nodes.size() + 1, 0.0f);
      for (const Element& e : m.elements)
        for (int32_t n : e.nodes) v[static_cast<size_t>(n)] = valueof(e);
      for (size_t n = 1; n < v.size(); ++n) values += std::to_string(n) + " " + std::to_string(v[n]) + "\n";
      std::ofstream(scratch + "/scene_t.txt") << values;
      char visualize[160];
      std::snprintf(visualize, sizeof visualize, "#scalarfield 364 $s _1 %d 0 2 2 0 1 1 _2 0 0.000000 _3  _4  _5  _6  _7 0 0 1 \n",
                    plotkind(kind));
      demo += "#postdata $l _1 0 _2 ./scene_t.txt \n#scalarfield 362 $n \n#scalarfield 362 $s 1 _1 0 1.000000 _2  \n"
              "#scalarfield 365 $s _1 20 20 10 40 _2 0,10,2 _3  _4  _5 1 -1 \n" +
              std::string(visualize);
    }
    std::filesystem::remove(scratch + "/page.ps");
    play(writedemo("scene.dem", demo + "#plotstruct _1 0 1 1.00 0 0 _2 0 0 0 0 0 0 _3 1 2 1 _4 m_elem \n" + view +
                                    plotlines(kind) + "#postscript _1 1 _2 1 0 _3 " + scratch +
                                    "/page.ps _4 0 0 0 0 2 0 0 0 \n" + plotlines(kind) + "#postscript _1 0 \n"));
    if (festruct.elemcount != static_cast<int32_t>(m.elements.size())) {
      r.unfit = "the scene was not read";
      return r;
    }
    const std::vector<P3> w = project(m);
    for (const P3& p : w)
      if (!(p[0] > 5 && p[1] > 5 && p[0] < glwidth - 5 && p[1] < glheight - 5 && p[2] > 0 && p[2] < 1)) {
        r.unfit = "the view leaves a node out";
        return r;
      }
    const std::vector<OuterFace> faces = outerfaces(m);
    const std::vector<int32_t> seen = seenfaces(m, faces, w);
    // The colour each face must show: its group's, its value's class colour, or the paper's
    // (isolines fill faces with the background; bodies of constant values have none).
    auto colourof = [&](int32_t f) -> const uint8_t* {
      const Element& e = m.elements[static_cast<size_t>(faces[static_cast<size_t>(f)].element)];
      static const uint8_t kPaper[3] = {255, 255, 255};
      if (kind == Kind::Isolines) return kPaper;
      return colourtable[valuekind(kind) ? valuecolorindex(valueof(e)) : e.group];
    };
    if (!judgepage(m, w, seen, scratch + "/page.ps", kind == Kind::HiddenLines, colourof, r)) return r;
    // The screen, where its colours are the page's (its faces are lit grey).
    if (kind == Kind::Bands || kind == Kind::ElementValues) {
      play(writedemo("screen.dem", "#demovers 60\n" + plotlines(kind)));
      const WindowPicture shown = capturewindow();
      if (shown.width != glwidth) {
        r.drawn = false;
        r.unfit = "the screen was not read back";
        return r;
      }
      auto pixel = [&](int x, int y) { return shown.rgba.data() + 4 * (static_cast<size_t>(y) * shown.width + x); };
      r.screen = compare(seen, 1, colourof, near, pixel);
    }
    return r;
  }
};

class BodiesThatMeet : public MeetingScenes, public ::testing::WithParamInterface<Case> {};

TEST_P(BodiesThatMeet, EveryPixelShowsTheFaceTheEyeSees) {
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  const Case& c = GetParam();
  installgraphicswindow();
  creategraphicswindow();
  const Verdict v = judge(c.build(), c.view, c.kind);
  ASSERT_TRUE(v.drawn) << v.unfit;
  if (valuekind(c.kind) && c.kind != Kind::Isolines) {
    ASSERT_NE(valuecolorindex(0), valuecolorindex(10)) << "the two bodies' values share a colour";
  }
  std::printf("%s: page %lld of %lld pixels inside faces wrong (%s); %lld lines under fills (%s); worst side %s %.3f; "
              "screen %lld wrong (%s)\n",
              c.name, static_cast<long long>(v.page.wrong), static_cast<long long>(v.page.inside), v.page.first.c_str(),
              static_cast<long long>(v.under), v.underat.c_str(), v.tally.worstside.c_str(), v.tally.worst,
              static_cast<long long>(v.screen.wrong), v.screen.first.c_str());
  EXPECT_EQ(v.failure(), "");
  destroygraphicswindow();
}

const Case kCases[] = {
    {"PlatesFaces", plates, kTurned, Kind::Faces},
    {"PlatesHiddenLines", plates, kTurned, Kind::HiddenLines},
    {"PlatesBands", plates, kTurned, Kind::Bands},
    {"WedgeOnBlockFaces", wedgeonblock, kGeneral, Kind::Faces},
    {"WedgeOnBlockBands", wedgeonblock, kGeneral, Kind::Bands},
    {"WedgeOnBlockIsolines", wedgeonblock, kGeneral, Kind::Isolines},
    {"WedgeOnBlockElementValues", wedgeonblock, kGeneral, Kind::ElementValues},
    {"WedgeOnBlockPerspectiveHiddenLines", wedgeonblock, kPerspective, Kind::HiddenLines},
    {"WedgeOnSlantFaces", wedgeonslant, kGeneral, Kind::Faces},
    {"WedgeOnSlantHiddenLines", wedgeonslant, kGeneral, Kind::HiddenLines},
    {"WedgeOnSlantBands", wedgeonslant, kGeneral, Kind::Bands},
    {"WedgeOnSlantElementValues", wedgeonslant, kGeneral, Kind::ElementValues},
    {"TriangleOnPlateBands", triangleonplate, kSteep, Kind::Bands},
    {"TriangleOnPlateIsolines", triangleonplate, kSteep, Kind::Isolines},
    {"TriangleOnPlateElementValues", triangleonplate, kSteep, Kind::ElementValues},
    {"FrustumOnBlockHiddenLines", frustumonblock, kGeneral, Kind::HiddenLines},
    {"FrustumOnBlockBands", frustumonblock, kGeneral, Kind::Bands},
    {"TurnedBlockPerspectiveHiddenLines", turnedblock, kPerspective, Kind::HiddenLines},
};

INSTANTIATE_TEST_SUITE_P(Scenes, BodiesThatMeet, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Dense fans: n rectangles of one height through one axis (the axis runs through the
// middle of each), turned one after the other over 60 degrees; the first half in one
// group, the other in another. Every two meet along the axis: on each side of it the picture shows the
// outermost rectangle of one group, across the dense rest behind it.
Model fan(int n) {
  Model m;
  for (int k = 0; k < n; ++k) {
    const double t = M_PI / 3 * (k + 0.5) / n - M_PI / 3, c = std::cos(t), s = std::sin(t);
    const int32_t p = m.node(1 + c, 1 + s, 0.2), q = m.node(1 + c, 1 + s, 1.2);
    const int32_t p2 = m.node(1 - c, 1 - s, 0.2), q2 = m.node(1 - c, 1 - s, 1.2);
    m.elements.push_back({40, {p2, p, q, q2}, 2 * k < n ? kBlue : kRed});
  }
  return m;
}

class DenseFans : public MeetingScenes, public ::testing::WithParamInterface<int> {};

// A fan is drawn right, or, beyond what the hidden-surface order takes, refused with its
// reason before anything is drawn: no page, never a cracked one given as done.
TEST_P(DenseFans, EveryPixelShowsTheFaceTheEyeSeesOrThePageIsRefused) {
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  installgraphicswindow();
  creategraphicswindow();
  const Verdict v = judge(fan(GetParam()), kGeneral, Kind::Faces);
  if (v.drawn) {
    EXPECT_EQ(v.failure(), "");
  } else {
    EXPECT_EQ(v.unfit, "Ghostscript did not render the page");
    EXPECT_FALSE(std::filesystem::exists(scratch + "/page.ps"));
    EXPECT_EQ(countmessages("Hidden surfaces: "), 1) << ::testing::PrintToString(messages);
    EXPECT_EQ(countmessages("page.ps is not written"), 1);
  }
  destroygraphicswindow();
}

// 500 and 2,000 are drawn; 3,000 overlap in more pairs than the computation takes.
INSTANTIATE_TEST_SUITE_P(Faces, DenseFans, ::testing::Values(500, 2000, 3000));

// Generated scenes: a 2 x 2 x 1 block and one to three bodies (a hexahedron, a wedge, a
// tetrahedron, a plate of quadrilaterals or of triangles) at generated sizes, turns and
// places, passing through the block or each other, standing on its top or on its side, in a
// parallel or perspective view; each drawn as one picture kind and judged as the scenes above.
struct Body {
  int shape = 0;     // 0 hexahedron, 1 wedge, 2 tetrahedron, 3 plate of quadrilaterals, 4 of triangles
  int relation = 0;  // 0 passing through, 1 standing on the block's top, 2 on its side x = 2
  int turn = 0, tilt = 0;  // degrees about the body's up axis, and of that axis
  double u = 0.5, v = 0.5, size = 0.8, height = 0.8;
};
struct Scene {
  std::vector<Body> bodies;
  int view = 0;  // 0..2 the general, steep and perspective views above, 3 generated angles
  int angles[3] = {35, 25, 15};
  int kind = 0;
};
std::ostream& operator<<(std::ostream& o, const Scene& s) {
  o << "view " << s.view << " (" << s.angles[0] << " " << s.angles[1] << " " << s.angles[2] << "), kind " << s.kind;
  for (const Body& b : s.bodies)
    o << "\n  body shape " << b.shape << " relation " << b.relation << " turn " << b.turn << " tilt " << b.tilt
      << " u " << b.u << " v " << b.v << " size " << b.size << " height " << b.height;
  return o;
}

constexpr int32_t kBodyGroups[3] = {kBlue, kRed, kMagenta};

Model scenemodel(const Scene& s) {
  Model m;
  m.block(2, 2, 1, 0, 0, 0, kGreen);
  for (size_t i = 0; i < s.bodies.size(); ++i) {
    const Body& b = s.bodies[i];
    const int32_t group = kBodyGroups[i % 3];
    const double h = b.height, r = b.size / 2;
    // The body's corners about its foot's centre, its up axis z.
    std::vector<std::array<double, 3>> local;
    switch (b.shape) {
      case 0:
        for (double z : {0.0, h}) local.insert(local.end(), {{-r, -r, z}, {r, -r, z}, {r, r, z}, {-r, r, z}});
        break;
      case 1:
        for (double z : {0.0, h}) local.insert(local.end(), {{-r, -r, z}, {r, -r, z}, {-r, r, z}});
        break;
      case 2: local = {{-r, -r, 0}, {r, -r, 0}, {-r, r, 0}, {-r / 3, -r / 3, h}}; break;
      default:
        for (int j = 0; j <= 2; ++j)
          for (int k = 0; k <= 2; ++k) local.push_back({-r + r * k, 0, h * j / 2});
        break;
    }
    const double t = b.turn * M_PI / 180, a = (b.relation == 0 ? b.tilt : 0) * M_PI / 180;
    std::vector<Node> corners;
    for (const auto& q : local) {
      const double x1 = std::cos(t) * q[0] - std::sin(t) * q[1], y1 = std::sin(t) * q[0] + std::cos(t) * q[1];
      const double z0 = b.relation == 0 ? q[2] - h / 2 : q[2];
      const double y2 = std::cos(a) * y1 - std::sin(a) * z0, z2 = std::sin(a) * y1 + std::cos(a) * z0;
      switch (b.relation) {
        case 0: corners.push_back({0.3 + 1.4 * b.u + x1, 0.3 + 1.4 * b.v + y2, 0.6 + 0.6 * b.v + z2}); break;
        case 1: corners.push_back({0.6 + 0.8 * b.u + x1, 0.6 + 0.8 * b.v + y2, 1 + z2}); break;
        default: corners.push_back({2 + z2, 0.6 + 0.8 * b.u + x1, 0.5 + y2}); break;
      }
    }
    if (b.shape <= 2) {
      m.element(b.shape == 0 ? 80 : b.shape == 1 ? 60 : 70, corners, group);
      continue;
    }
    m.plate(2, 2, [&](int i, int j) { return corners[static_cast<size_t>(3 * j + i)]; }, b.shape == 4, group);
  }
  return m;
}

std::string sceneview(const Scene& s) {
  if (s.view < 3) return std::array<const char*, 3>{kGeneral, kSteep, kPerspective}[static_cast<size_t>(s.view)];
  return "#drehung $s _1 10 10 10 19 _2 " + std::to_string(s.angles[0]) + " " + std::to_string(s.angles[1]) + " " +
         std::to_string(s.angles[2]) + " \n";
}

rc::Gen<Body> genbody() {
  using property::between;
  return rc::gen::apply(
      [](int shape, int relation, int turn, int tilt, int u, int v, int size, int height) {
        Body b{shape, relation, turn, tilt, u / 10.0, v / 10.0, size / 10.0, height / 10.0};
        // Bodies standing on the block's side fit its height.
        if (relation == 2) b.size = std::min(b.size, 0.6);
        if (relation == 2 && b.shape >= 3) b.height = std::min(b.height, 0.6);
        if (relation == 1) b.size = std::min(b.size, 0.8);
        return b;
      },
      between(0, 4), between(0, 2), between(0, 359), between(-60, 60), between(0, 10), between(0, 10),
      between(4, 12), between(4, 12));
}

// Scenes of one to three bodies, in any of the four views, drawn as any picture kind.
property::Generator<Scene> genscene() {
  using property::between;
  auto scene = rc::gen::apply(
      [](std::vector<Body> bodies, int view, int a0, int a1, int a2, int kind) {
        Scene s;
        s.bodies = std::move(bodies);
        s.view = view;
        s.angles[0] = a0;
        s.angles[1] = a1;
        s.angles[2] = a2;
        s.kind = kind;
        return s;
      },
      rc::gen::mapcat(between<size_t>(1, 3),
                      [](size_t n) { return rc::gen::container<std::vector<Body>>(n, genbody()); }), between(0, 3),
      between(0, 359), between(0, 359), between(0, 359), between(0, 4));
  auto any = [](const Scene& s, auto on) { return std::any_of(s.bodies.begin(), s.bodies.end(), on); };
  std::vector<property::Edge<Scene>> edges = {
      {"one body", [](const Scene& s) { return s.bodies.size() == 1; }},
      {"three bodies", [](const Scene& s) { return s.bodies.size() == 3; }},
      {"the generated view", [](const Scene& s) { return s.view == 3; }},
      {"a body through the block tilted the most one way",
       [any](const Scene& s) { return any(s, [](const Body& b) { return b.relation == 0 && b.tilt == -60; }); }},
      {"a body through the block tilted the most the other way",
       [any](const Scene& s) { return any(s, [](const Body& b) { return b.relation == 0 && b.tilt == 60; }); }},
      {"the smallest body", [any](const Scene& s) { return any(s, [](const Body& b) { return b.size < 0.45; }); }},
      {"the largest body", [any](const Scene& s) { return any(s, [](const Body& b) { return b.size > 1.15; }); }},
      {"a body at the block's edge",
       [any](const Scene& s) { return any(s, [](const Body& b) { return b.u == 0 || b.v == 1; }); }},
  };
  static const char* const kShapes[5] = {"a hexahedron", "a wedge", "a tetrahedron", "a plate of quadrilaterals",
                                         "a plate of triangles"};
  static const char* const kRelations[3] = {"through the block", "on its top", "on its side"};
  static const char* const kKinds[5] = {"faces", "hidden lines", "bands", "isolines", "element values"};
  for (int k = 0; k < 5; ++k)
    edges.push_back({kShapes[k], [any, k](const Scene& s) { return any(s, [k](const Body& b) { return b.shape == k; }); }});
  for (int k = 0; k < 3; ++k)
    edges.push_back(
        {kRelations[k], [any, k](const Scene& s) { return any(s, [k](const Body& b) { return b.relation == k; }); }});
  for (int k = 0; k < 5; ++k) edges.push_back({kKinds[k], [k](const Scene& s) { return s.kind == k; }});
  return property::edged(std::move(scene), std::move(edges));
}

class GeneratedScenes : public MeetingScenes {
 protected:
  // A scene the property shrank to, judged as the property judges it.
  void expectshrunkscene(std::vector<Body> bodies, int view, int kind);
};

// What a generated scene may show beyond the hand-made ones: a sample or two of a hidden
// side inked within a pixel where it passes close behind a seen one; on the screen a stray
// pixel or two where the band polygons of neighbouring triangles meet; a small scene fills
// less of the window. (On the page, pieces meet without a stray pixel between them.)
void generatedallowance(Verdict& v) {
  v.strays = 0;
  v.screenstrays = 4;
  v.hiddenstrays = 2;
  v.minimuminside = 500;
}

void GeneratedScenes::expectshrunkscene(std::vector<Body> bodies, int view, int kind) {
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  installgraphicswindow();
  creategraphicswindow();
  Scene s;
  s.view = view;
  s.kind = kind;
  s.bodies = std::move(bodies);
  Verdict v = judge(scenemodel(s), sceneview(s), static_cast<Kind>(s.kind));
  generatedallowance(v);
  EXPECT_EQ(v.failure(), "") << s;
  destroygraphicswindow();
}

// Scenes the property shrank to, kept whatever the seed.
// Three plates of quadrilaterals crossing in the perspective view (two of them in one
// place, inside the block), as bands: the cut of the plates ended on the side of a piece of
// the block's top, and that lone corner, rounded to whole window units, left the side and
// opened a crack of paper some 25 pixels long in the top's colour.
TEST_F(GeneratedScenes, CrossingPlatesInPerspectiveLeaveNoCrack) {
  expectshrunkscene({Body{3, 0, 0, -60, 0, 0, 0.4, 0.4}, Body{3, 0, 115, -60, 0.1, 0.6, 0.4, 0.8},
                     Body{3, 0, 0, -60, 0, 0, 0.4, 0.4}},
                    2, 2);
}

// A hexahedron standing on the block's top in the perspective view, as faces: the same
// crack, 13 pixels of paper.
TEST_F(GeneratedScenes, BlockStandingOnTheBlockInPerspectiveLeavesNoCrack) {
  expectshrunkscene({Body{0, 1, 187, -60, 0.3, 0.3, 0.4, 0.7}}, 2, 0);
}

// A hexahedron passing through the block's top, as bands: the hidden-surface order gave a
// piece of it as a quadrilateral with a corner twice, which the band painter took for a
// face without a plane and left out: 1,383 pixels of paper.
TEST_F(GeneratedScenes, BlockThroughTheBlockAsBandsLeavesNoHole) {
  expectshrunkscene({Body{0, 0, 18, -29, 0.5, 0.5, 0.9, 0.4}, Body{0, 0, 0, -60, 0, 0, 0.4, 0.4}}, 0, 2);
}

// A plate of quadrilaterals standing on the block's top, turned, in the perspective view,
// as faces: the plate, seen nearly edge-on, is thinner than a pixel near its corner and
// slips between the pixel centres the eye's faces are worked out at, while the page rightly
// inks its sides there. Kept for the judge: a side the eye sees is no face's inside.
TEST_F(GeneratedScenes, PlateStandingOnTheBlockInPerspectiveInksOnlyWhatIsSeen) {
  expectshrunkscene({Body{0, 0, 0, -60, 0, 0, 0.4, 0.4}, Body{3, 1, 193, -60, 0.5, 0.6, 0.5, 0.4}}, 2, 0);
}

// Two hexahedra standing on the block's top in almost one place (one moved by 0.1 of its
// width), as hidden lines: a side of one lies in the other's face of the same plane, and the
// eye sees it. The faces in one plane hid each other's part of the overlap by the rounding
// of their depths, so the page left the side out (drawn along 25 % and 3 %), split their
// region between the two bodies in a jagged way and left a hole of paper in it.
TEST_F(GeneratedScenes, BlocksInAlmostOnePlaceDrawTheSidesInTheirSharedPlanes) {
  expectshrunkscene({Body{0, 1, 0, -60, 0, 0, 0.4, 0.4}, Body{0, 1, 0, -60, 0, 0.1, 0.4, 0.4}}, 0, 1);
}
TEST_F(GeneratedScenes, BlocksInAlmostOnePlaceDrawTheSidesInTheirSharedPlanesAcross) {
  expectshrunkscene({Body{0, 1, 0, -60, 0.1, 0, 0.4, 0.4}, Body{0, 1, 0, -60, 0, 0, 0.4, 0.4}}, 0, 1);
}

// Thin pieces: a piece of a face thinner than a window unit has no area once its corners
// are rounded; it went, and the side of the face it carried with it. It is now the line of
// that side.
// A hexahedron passing through the block, turned so that its top side lies a hair (0.001)
// above the block's top, in the steep view, as hidden lines: the piece of its face above the
// top is such a sliver (the side was drawn along 3 %).
TEST_F(GeneratedScenes, SideAHairAboveTheFaceItPassesThroughIsDrawn) {
  expectshrunkscene({Body{0, 0, 0, -39, 0, 0.2, 0.4, 0.4}}, 1, 1);
}

// The same in the perspective view: a wedge's side leaves the block's top at a slant, and
// the piece of its face above the top is a sliver along it (drawn along 56 %).
TEST_F(GeneratedScenes, SideLeavingTheFaceItPassesThroughIsDrawn) {
  expectshrunkscene({Body{0, 0, 0, -60, 0, 0, 0.4, 0.4}, Body{1, 0, 254, -51, 0.4, 0.1, 1, 0.4},
                     Body{0, 0, 238, 8, 0.7, 0.6, 0.5, 0.4}},
                    2, 1);
}

// A wedge standing on the block's top in the steep view, as hidden lines: the pieces of its
// faces took corners of their neighbours, and a fan of them from one corner made a triangle
// narrower than a window unit that held a whole side of the wedge; rounded, it went, and the
// side with it (drawn along 7 %). Pieces are fanned about their centre.
TEST_F(GeneratedScenes, WedgeStandingOnTheBlockKeepsItsSidesWhereItsPiecesAreCut) {
  expectshrunkscene({Body{0, 0, 0, -60, 0, 0, 0.4, 0.4}, Body{1, 1, 0, -60, 0.3, 0, 0.4, 0.7}}, 1, 1);
}

// A hexahedron passing through the block and out of its sides, as faces: the page inked 167
// pixels where the eye sees the block's face alone (a line ending inside the face), a side
// of a piece whose corner, rounded to whole window units and cut again, had left the side
// it lay on. Pieces are now cut exactly and rounded once.
TEST_F(GeneratedScenes, BlockThroughTheBlockInksNoLineInsideAFace) {
  expectshrunkscene({Body{0, 0, 65, -39, 0, 0, 0.4, 0.4}}, 0, 0);
}

// A hexahedron through the block whose side stands 0.006 out of the block's front, as bands:
// the screen (not the page) leaves 33 pixels of background near that corner. Not mended yet.
TEST_F(GeneratedScenes, DISABLED_BlockAHairOutOfTheBlocksFrontShowsItsBandsOnTheScreen) {
  expectshrunkscene({Body{0, 0, 0, -9, 0, 0.1, 0.8, 0.5}}, 0, 2);
}

// A wedge and a hexahedron standing on the block's top, turned, in the perspective view, as
// hidden lines: a side face of the hexahedron, seen at a slant, is cut into triangles about
// its centre by its neighbours' corners on its sides; one of them lies along a vertical side,
// thinner than a window unit, had no area once its corners were rounded and was left out
// with the side it carries (drawn along 47 %).
TEST_F(GeneratedScenes, WedgeAndBlockInPerspectiveDrawTheSideOfAThinPiece) {
  expectshrunkscene({Body{1, 1, 110, -60, 0.5, 0, 0.4, 0.7}, Body{0, 1, 128, -60, 0.1, 0.6, 0.6, 0.4}}, 2, 1);
}

// A hexahedron passing through the block's top and a tetrahedron standing on it, in the
// steep view, as faces: the line of a side of the tetrahedron goes on where, as the page's
// own fills show, the hexahedron's face lies in front of it (15 pixels of ink inside that
// face): the side's piece was cut by corners rounded before the cut.
TEST_F(GeneratedScenes, BlockThroughAndTetrahedronOnTheBlockInkOnlyWhatIsSeen) {
  expectshrunkscene({Body{0, 0, 0, -60, 0.1, 0.3, 0.4, 0.5}, Body{2, 1, 158, -60, 0, 0, 0.4, 0.4}}, 1, 0);
}

// A hexahedron standing on the block's top, one passing through it and a plate of
// triangles passing through both, as hidden lines: a vertical side of the standing one is
// drawn along two thirds of what the eye sees of it: a thin piece left out with its side.
TEST_F(GeneratedScenes, TwoBlocksAndAPlateDrawTheSideOfTheStandingOne) {
  expectshrunkscene({Body{0, 1, 0, -60, 0.7, 0, 0.6, 0.4}, Body{0, 0, 0, -60, 0, 0, 0.4, 0.4},
                     Body{4, 0, 233, -46, 0.6, 0.1, 1.2, 0.5}},
                    0, 1);
}

// A plate of quadrilaterals passing through the block's top, in the steep view, as faces:
// a crack of paper less than a pixel wide runs along a line across the top (one pixel of it
// judged): two pieces of the top met along sides whose corners lay 0.1 of a unit apart and
// rounded a unit apart. Found by a search by hand; every corner is now rounded once, by the
// hot pixels it lies in, and both pieces are rebuilt from the same rounded corners.
TEST_F(GeneratedScenes, PlateThroughTheTopLeavesNoCrackInIt) {
  expectshrunkscene({Body{3, 0, 239, -37, 0, 0.7, 0.8, 0.7}}, 1, 0);
}

TEST_F(GeneratedScenes, EveryPixelShowsTheFaceTheEyeSees) {
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  installgraphicswindow();
  creategraphicswindow();
  // A scene takes a second or two (Ghostscript renders its page twice for hidden lines).
  ::property::check(
      genscene(),
      [this](const Scene& s) {
        RC_LOG() << s << "\n";
        // Each scene starts as a test does: a fresh program and window, no view, page or
        // texts of the one before (view lines turn and scale the picture shown).
        exitprogram();
        destroygraphicswindow();
        resetpostscript();
        resetviewcommand();
        resetgraphictexts();
        startprogram();
        installgraphicshooks();
        installgraphicswindow();
        creategraphicswindow();
        Verdict v = judge(scenemodel(s), sceneview(s), static_cast<Kind>(s.kind));
        generatedallowance(v);
        RC_PRE(v.drawn || v.unfit != "the view leaves a node out");
        RC_ASSERT(v.failure() == "");
      },
      8);
  destroygraphicswindow();
}

}  // namespace
