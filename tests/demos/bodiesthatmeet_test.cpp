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
#include "support/pagescenes.h"
#include "support/pictureappfixture.h"

namespace {

using namespace pagescenes;

// Groups, and so colours on the face pages: red, green, blue.
constexpr int32_t kRed = 2, kGreen = 4, kBlue = 6;
// Node values: 0 on the body below, 10 on the body standing on it (the blue one), 5 on a
// third (the red one).
float bodyvalue(int32_t group) { return group == kBlue ? 10.0f : group == kRed ? 5.0f : 0.0f; }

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

// What a page paints, in order: filled paths and stroked ones, in window points.
struct Painted {
  bool fill = false;
  std::vector<std::array<double, 2>> points;
};

std::vector<Painted> pagepaints(const std::string& text) {
  std::vector<Painted> out;
  std::vector<std::array<double, 2>> path;
  std::vector<double> numbers;
  std::istringstream in(text.substr(std::min(text.size(), text.rfind(" scale \n"))));
  for (std::string word; in >> word;) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end != word.c_str() && *end == '\0') {
      numbers.push_back(v);
      continue;
    }
    if (word == "n") path.clear();
    if ((word == "m" || word == "l") && numbers.size() >= 2) path.push_back({numbers[numbers.size() - 2], numbers.back()});
    if ((word == "fill" || word == "o") && path.size() >= 2) out.push_back({word == "fill", path});
    numbers.clear();
  }
  return out;
}

// Strokes painted before a fill that has a side along them: the fill covers half the line.
int64_t linesunderfills(const std::vector<Painted>& paints, std::string& first) {
  int64_t under = 0;
  auto along = [](const std::array<double, 2>& a, const std::array<double, 2>& b, const std::array<double, 2>& p,
                  const std::array<double, 2>& q) {
    // q - p lies on the line of a - b within half a unit, and overlaps it by more than a unit.
    const double dx = b[0] - a[0], dy = b[1] - a[1], len = std::hypot(dx, dy);
    if (len < 1) return false;
    auto off = [&](const std::array<double, 2>& r) { return std::fabs(dx * (r[1] - a[1]) - dy * (r[0] - a[0])) / len; };
    if (off(p) > 0.5 || off(q) > 0.5) return false;
    auto at = [&](const std::array<double, 2>& r) { return (dx * (r[0] - a[0]) + dy * (r[1] - a[1])) / len; };
    const double lo = std::max(0.0, std::min(at(p), at(q))), hi = std::min(len, std::max(at(p), at(q)));
    return hi - lo > 1;
  };
  for (size_t i = 0; i < paints.size(); ++i) {
    if (paints[i].fill) continue;
    const auto& s = paints[i].points;
    for (size_t k = 0; k + 1 < s.size(); ++k) {
      bool covered = false;
      for (size_t j = i + 1; j < paints.size() && !covered; ++j) {
        if (!paints[j].fill) continue;
        const auto& f = paints[j].points;
        for (size_t e = 0; e < f.size() && !covered; ++e) covered = along(s[k], s[k + 1], f[e], f[(e + 1) % f.size()]);
      }
      if (!covered) continue;
      if (under++ == 0) {
        char text[120];
        std::snprintf(text, sizeof text, "%.0f %.0f - %.0f %.0f", s[k][0], s[k][1], s[k + 1][0], s[k + 1][1]);
        first = text;
      }
    }
  }
  return under;
}

// Pixels well inside one face's picture whose colour is not the one expected there.
struct Colours {
  int64_t inside = 0, wrong = 0;
  std::string first;
};

class BodiesThatMeet : public PictureAppFixture, public ::testing::WithParamInterface<Case> {
 protected:
  // The face the eye sees at each pixel centre of the window, -1 for none.
  std::vector<int32_t> seenfaces(const std::vector<OuterFace>& faces, const std::vector<P3>& w) const {
    std::vector<int32_t> seen(static_cast<size_t>(glwidth) * glheight, -1);
    std::vector<double> depth(seen.size(), 1e300);
    for (size_t i = 0; i < faces.size(); ++i) {
      double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
      for (int32_t n : faces[i].nodes)
        for (int a = 0; a < 2; ++a) {
          lo[a] = std::min(lo[a], w[static_cast<size_t>(n - 1)][a]);
          hi[a] = std::max(hi[a], w[static_cast<size_t>(n - 1)][a]);
        }
      for (int y = std::max(0, int(lo[1])); y <= std::min(glheight - 1, int(hi[1])); ++y)
        for (int x = std::max(0, int(lo[0])); x <= std::min(glwidth - 1, int(hi[0])); ++x) {
          const Cover c = cover(w, faces[i].nodes, x + 0.5, y + 0.5);
          const size_t at = static_cast<size_t>(y) * glwidth + x;
          if (c.inside < 0 || c.depth >= depth[at]) continue;
          depth[at] = c.depth;
          seen[at] = static_cast<int32_t>(i);
        }
    }
    return seen;
  }
  // Compares a picture with the faces seen: expected(face) gives the colour a face's pixels
  // must have, matches(pixel, colour) whether a pixel shows it.
  template <class Expected, class Matches>
  Colours compare(const std::vector<int32_t>& seen, int fine, Expected expected, Matches matches,
                  const std::function<const uint8_t*(int, int)>& pixel) const {
    Colours c;
    constexpr int kMargin = 3;
    for (int y = kMargin; y < glheight - kMargin; ++y)
      for (int x = kMargin; x < glwidth - kMargin; ++x) {
        const int32_t f = seen[static_cast<size_t>(y) * glwidth + x];
        if (f < 0) continue;
        bool alone = true;
        for (int v = -kMargin; v <= kMargin && alone; ++v)
          for (int u = -kMargin; u <= kMargin && alone; ++u) alone = seen[static_cast<size_t>(y + v) * glwidth + x + u] == f;
        if (!alone) continue;
        ++c.inside;
        const uint8_t* p = pixel(x * fine + fine / 2, y * fine + fine / 2);
        if (matches(p, expected(f))) continue;
        if (c.wrong++ == 0) {
          char text[120];
          std::snprintf(text, sizeof text, "pixel %d %d: %d %d %d", x, y, p[0], p[1], p[2]);
          c.first = text;
        }
      }
    return c;
  }
};

bool near(const uint8_t* p, const uint8_t* e) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(int(p[k]) - int(e[k])) > 40) return false;
  return true;
}
TEST_P(BodiesThatMeet, EveryPixelShowsTheFaceTheEyeSees) {
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  const Case& c = GetParam();
  const Model m = c.build();
  ASSERT_TRUE(writemodel(m, scratch + "/scene.fes"));
  std::string demo = "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./scene \n";
  if (valuekind(c.kind)) {
    // Each node's value is its body's: nodes are the elements' own.
    std::string values = "0 1 1\nTemperature\n\n";
    std::vector<float> v(m.nodes.size() + 1, 0.0f);
    for (const Element& e : m.elements)
      for (int32_t n : e.nodes) v[static_cast<size_t>(n)] = bodyvalue(e.group);
    for (size_t n = 1; n < v.size(); ++n) values += std::to_string(n) + " " + std::to_string(v[n]) + "\n";
    std::ofstream(scratch + "/scene_t.txt") << values;
    char visualize[160];
    std::snprintf(visualize, sizeof visualize, "#scalarfield 364 $s _1 %d 0 2 2 0 1 1 _2 0 0.000000 _3  _4  _5  _6  _7 0 0 1 \n",
                  plotkind(c.kind));
    demo += "#postdata $l _1 0 _2 ./scene_t.txt \n#scalarfield 362 $n \n#scalarfield 362 $s 1 _1 0 1.000000 _2  \n"
            "#scalarfield 365 $s _1 20 20 10 40 _2 0,10,2 _3  _4  _5 1 -1 \n" +
            std::string(visualize);
  }
  installgraphicswindow();
  creategraphicswindow();
  play(writedemo("scene.dem", demo + "#plotstruct _1 0 1 1.00 0 0 _2 0 0 0 0 0 0 _3 1 2 1 _4 m_elem \n" + c.view +
                                  plotlines(c.kind) + "#postscript _1 1 _2 1 0 _3 " + scratch +
                                  "/page.ps _4 0 0 0 0 2 0 0 0 \n" + plotlines(c.kind) + "#postscript _1 0 \n"));
  ASSERT_EQ(festruct.elemcount, static_cast<int32_t>(m.elements.size()));
  const std::vector<P3> w = project(m);
  for (const P3& p : w) ASSERT_TRUE(p[0] > 5 && p[1] > 5 && p[0] < glwidth - 5 && p[1] < glheight - 5) << "the view leaves a node out";
  const std::vector<OuterFace> faces = outerfaces(m);
  const std::vector<int32_t> seen = seenfaces(faces, w);

  // The colour each face must show: its group's, its value's class colour, or the paper's
  // (isolines fill faces with the background; two bodies of constant values have none).
  auto colourof = [&](int32_t f) -> const uint8_t* {
    const Element& e = m.elements[static_cast<size_t>(faces[static_cast<size_t>(f)].element)];
    static const uint8_t kPaper[3] = {255, 255, 255};
    if (c.kind == Kind::Isolines) return kPaper;
    return colourtable[valuekind(c.kind) ? valuecolorindex(bodyvalue(e.group)) : e.group];
  };
  if (valuekind(c.kind) && c.kind != Kind::Isolines) {
    ASSERT_NE(valuecolorindex(0), valuecolorindex(10)) << "the two bodies' values share a colour";
  }

  constexpr int kFine = 2;
  const Image page = renderpage(scratch + "/page.ps", scratch, glwidth, glheight, kFine);
  ASSERT_EQ(page.w, glwidth * kFine) << "Ghostscript did not render the page";
  const Colours onpage = compare(seen, kFine, colourof, near, [&](int x, int y) { return page.at(x, y); });
  std::string where;
  const std::string text = readfile(scratch + "/page.ps");
  const int64_t under = linesunderfills(pagepaints(text), where);
  std::printf("%s: page %lld of %lld pixels inside faces wrong (%s); %lld lines under fills (%s)\n", c.name,
              static_cast<long long>(onpage.wrong), static_cast<long long>(onpage.inside), onpage.first.c_str(),
              static_cast<long long>(under), where.c_str());
  ASSERT_GT(onpage.inside, 2000) << "the scene fills too little of the window";
  EXPECT_EQ(onpage.wrong, 0) << "the page shows another face's colour: " << onpage.first;
  EXPECT_EQ(under, 0) << "a fill painted over a line it bounds: " << where;
  if (c.kind == Kind::HiddenLines) {
    const Tally t = tally(m, w, blackpixels(renderpage(scratch + "/page.ps", scratch, glwidth, glheight, 4), 4));
    EXPECT_GE(t.worst, 0.97) << "side " << t.worstside << " is seen but not drawn";
    EXPECT_EQ(t.hiddendrawn, 0) << "hidden sides drawn";
  }
  // The screen, where its colours are the page's (its faces are lit grey).
  if (c.kind == Kind::Bands || c.kind == Kind::ElementValues) {
    play(writedemo("screen.dem", plotlines(c.kind)));
    const WindowPicture shown = capturewindow();
    ASSERT_EQ(shown.width, glwidth);
    auto pixel = [&](int x, int y) { return shown.rgba.data() + 4 * (static_cast<size_t>(y) * shown.width + x); };
    const Colours onscreen = compare(seen, 1, colourof, near, pixel);
    std::printf("%s: screen %lld of %lld pixels inside faces wrong (%s)\n", c.name, static_cast<long long>(onscreen.wrong),
                static_cast<long long>(onscreen.inside), onscreen.first.c_str());
    EXPECT_EQ(onscreen.wrong, 0) << "the screen shows another face's colour: " << onscreen.first;
  }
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

}  // namespace
