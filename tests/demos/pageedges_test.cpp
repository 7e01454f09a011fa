// The hidden-line and face pictures of solids and shells drawn twice from the same view: on
// the headless GL context (the graphics window) and as a PostScript image rendered by
// Ghostscript at the window's size. Their element-edge pixels must agree: at least 99 % of
// the edge pixels of one have an edge pixel of the other within two pixels, both ways. A
// page that keeps hidden faces shows their edges (and overpaints visible ones), a page that
// loses edges misses them; either way one of the two figures drops (faces of solids drawn
// in list order gave 66 % to 97 %). Every case prints its two figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/graphics/windowcapture.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "mfcrout/glwindow.h"
#include "support/demohelpers.h"
#include "support/files.h"
#include "support/meshfixtures.h"
#include "support/pagescenes.h"
#include "support/pictureappfixture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

using pagescenes::Mask;

// The share of the edge pixels of a that have an edge pixel of b within r pixels.
double nearshare(const Mask& a, const Mask& b, int r) {
  int64_t all = 0, near = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      if (!a.on[static_cast<size_t>(y) * a.w + x]) continue;
      ++all;
      bool found = false;
      for (int v = std::max(0, y - r); v <= std::min(b.h - 1, y + r) && !found; ++v)
        for (int u = std::max(0, x - r); u <= std::min(b.w - 1, x + r) && !found; ++u)
          found = b.on[static_cast<size_t>(v) * b.w + u] != 0;
      near += found;
    }
  return all > 0 ? static_cast<double>(near) / static_cast<double>(all) : 0.0;
}

// The drawing colour (the edges) of the window picture; the faces are lit green.
Mask windowedges(const WindowPicture& p) {
  Mask m{p.width, p.height, 1, std::vector<uint8_t>(static_cast<size_t>(p.width) * p.height, 0)};
  const uint8_t* e = colourtable[drawcolour];
  for (size_t k = 0; k < m.on.size(); ++k) {
    const uint8_t* c = p.rgba.data() + 4 * k;
    m.on[k] = std::abs(c[0] - e[0]) < 40 && std::abs(c[1] - e[1]) < 40 && std::abs(c[2] - e[2]) < 40;
  }
  return m;
}

// The page's edges at one point per window pixel (fine x fine pixels per window pixel).
Mask pageedges(const std::string& page, const std::string& scratch, int w, int h, int fine = 1) {
  return pagescenes::blackpixels(pagescenes::renderpage(page, scratch, w, h, fine), fine);
}

struct Case {
  const char* name;
  const char* file;      // structure file in the scratch folder, without extension
  const char* rotation;  // the view's three angles
  int style;             // 1 hidden lines, 3 shaded faces
  int order;             // face order of the page
  // The least share of the screen's edge pixels that lie near the page's.
  double screenonpage = 0.99;
};

std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.name; }

class PageEdges : public PictureAppFixture, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    PictureAppFixture::SetUp();
    if (HasFatalFailure()) return;
    const std::string examples = std::string(VORNIKA_SOURCE_DIR) + "/examples/";
    for (const char* f : {"block.fes", "shell.fes"}) fs::copy_file(examples + f, scratch + "/" + f);
  }
  // A block of n x n x n unit hexahedra.
  void writeblock(int32_t n) { ASSERT_TRUE(writehexablock(scratch + "/block" + std::to_string(n) + ".fes", n, n, n)); }
  // Solids and shells: a 2 x 2 x 1 block of hexahedra, a wedge on it, and a plate of 3 x 3
  // quadrilaterals and two triangles above and beside it, apart from the solids.
  void writemixed() {
    createstruct(40, 20, 80, 2);
    StructureContainer& s = festruct;
    const int32_t first = meshfixtures::addgridnodes(s, 2, 2, 1);
    meshfixtures::addgridhexas(s, 2, 2, 1, first, [&s](int32_t e) {
      s.editrow(e)[2] = 1;
      s.elemselect[e] = 1;
    });
    const int32_t w[6] = {demonode(s, 0, 0, 1), demonode(s, 1, 0, 1), demonode(s, 0, 1, 1),
                          demonode(s, 0, 0, 2), demonode(s, 1, 0, 2), demonode(s, 0, 1, 2)};
    demoelement(s, 60, 1, {w[0], w[1], w[2], w[3], w[4], w[5]});
    const int32_t plate = meshfixtures::addgridnodes(s, 3, 3, 0, 0, 1.5f, 1.5f, 2.5f);
    meshfixtures::addgridquads(s, 3, 3, 0, plate, [&s](int32_t e) {
      s.editrow(e)[2] = 1;
      s.elemselect[e] = 1;
    });
    const int32_t t[3] = {demonode(s, 3, -1, 0), demonode(s, 4, -1, 0), demonode(s, 3.5f, -1, 2)};
    demoelement(s, 30, 1, {t[0], t[1], t[2]});
    ASSERT_EQ(writestructfile(2, (scratch + "/mixed.fes").c_str(), 0, true), FileResult::ok);
    freestruct(2);
  }
};

TEST_P(PageEdges, PageShowsTheEdgesOfTheWindow) {
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  const Case& c = GetParam();
  const std::string file = c.file;
  if (file == "block20") writeblock(20);
  if (file == "mixed") writemixed();
  if (HasFatalFailure()) return;
  installgraphicswindow();
  creategraphicswindow();
  // Colour index 4 (green) for every element, width 1, edge angle 0: every element edge.
  char plot[160];
  std::snprintf(plot, sizeof plot, "#plotstruct _1 %d 4 1.00 0 0 _2 0 0 0 0 0 0 _3 1 2 0 _4 m_elem \n", c.style);
  play(writedemo("view.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./" + file +
                                 " \n#plotstruct _1 0 4 1.00 0 0 _2 0 0 0 0 0 0 _3 1 2 1 _4 m_elem \n"
                                 "#drehung $s _1 10 10 10 15 _2 " + c.rotation + " \n" + plot));
  ASSERT_GT(festruct.elemcount, 0);
  const WindowPicture window = capturewindow();
  ASSERT_GT(window.width, 0);
  const Mask screen = windowedges(window);
  ASSERT_GT(screen.count(), 50) << "no edges on the screen";
  play(writedemo("page.dem", "#demovers 60\n#postscript _1 1 _2 1 0 _3 " + scratch + "/page.ps _4 0 0 0 0 " +
                                 std::to_string(c.order) + " 0 0 0 \n" + plot + "#postscript _1 0 \n"));
  const Mask page = pageedges(scratch + "/page.ps", scratch, window.width, window.height);
  ASSERT_EQ(page.w, window.width) << "Ghostscript did not render the page";
  const double pageonscreen = nearshare(page, screen, 2), screenonpage = nearshare(screen, page, 2);
  std::printf("%s: %lld edge pixels on the screen, %lld on the page; %.4f of the page's near the screen's, "
              "%.4f of the screen's near the page's\n",
              c.name, static_cast<long long>(screen.count()), static_cast<long long>(page.count()), pageonscreen,
              screenonpage);
  EXPECT_GE(pageonscreen, 0.99) << "the page shows edges the screen hides";
  EXPECT_GE(screenonpage, c.screenonpage) << "the page loses edges the screen shows";
  destroygraphicswindow();
}

// Angles of the view's rotation page: a general direction, the tour's face-on view, a face
// seen straight on, a view along a side of the block (its top and bottom edge-on), from
// below, and from behind.
const Case kCases[] = {
    {"BlockGeneralHiddenLines", "block", "35 25 15", 1, 0},
    {"BlockGeneralFaces", "block", "35 25 15", 3, 0},
    {"BlockFaceOnHiddenLines", "block", "120 90 60", 1, 0},
    {"BlockFaceOnFaces", "block", "120 90 60", 3, 0},
    {"BlockStraightOnHiddenLines", "block", "0 0 0", 1, 0},
    {"BlockEdgeOnHiddenLines", "block", "90 45 0", 1, 0},
    {"BlockEdgeOnFaces", "block", "90 45 0", 3, 0},
    {"BlockFromBelowHiddenLines", "block", "200 20 40", 1, 0},
    {"BlockFromBehindFaces", "block", "330 200 10", 3, 0},
    {"BlockGeneralHiddenSurfaceOrder", "block", "35 25 15", 1, 2},
    {"BlockDepthSortedFaces", "block", "60 30 45", 3, 1},
    {"Block20HiddenLines", "block20", "35 25 15", 1, 0},
    {"Block20Faces", "block20", "120 90 60", 3, 0},
    {"ShellHiddenLines", "shell", "90 160 120", 1, 2},
    {"ShellFaces", "shell", "90 160 120", 3, 2},
    {"ShellAsListed", "shell", "90 160 120", 1, 0},
    {"MixedHiddenLines", "mixed", "35 25 15", 1, 0},
    {"MixedFaces", "mixed", "300 60 20", 3, 0},
    {"MixedHiddenSurfaceOrder", "mixed", "120 90 60", 1, 2},
};

// A contour page of solids takes the visible pieces as the structure's page does: with face
// order 0 ("No overlapping") it is the page of face order 2, not every outer face of the
// block filled in list order (which painted back faces over front ones: twice the fills).
class ScalarPage : public PictureAppFixture {};

TEST_F(ScalarPage, ContourPageOfSolidsShowsTheVisiblePieces) {
  const std::string examples = std::string(VORNIKA_SOURCE_DIR) + "/examples/";
  fs::copy_file(examples + "block.fes", scratch + "/block.fes");
  std::string values = "0 1 1\nTemperature\n\n";
  for (int node = 1; node <= 36; ++node) values += std::to_string(node) + " " + std::to_string(node) + ".0\n";
  std::ofstream(scratch + "/block_t.txt") << values;
  auto page = [&](int order) {
    const std::string file = scratch + "/page" + std::to_string(order) + ".ps";
    play(writedemo("contour.dem",
                   "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./block \n"
                   "#postdata $l _1 0 _2 ./block_t.txt \n"
                   "#plotstruct _1 0 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 1 _4 m_elem \n"
                   "#drehung $s _1 10 10 10 15 _2 35 25 15 \n#scalarfield 362 $n \n"
                   "#scalarfield 362 $s 1 _1 0 1.000000 _2  \n"
                   "#scalarfield 365 $s _1 20 20 10 40 _2 0,36,6 _3  _4  _5 1 -1 \n"
                   "#postscript _1 1 _2 1 0 _3 " + file + " _4 0 0 0 0 " + std::to_string(order) +
                   " 0 0 0 \n#scalarfield 365 $p \n#postscript _1 0 \n"));
    // The page without its title and date lines.
    std::string text = std::regex_replace(readfile(file), std::regex("%%(Title|CreationDate):[^\n]*\n"), "");
    return text;
  };
  const std::string listed = page(0), hidden = page(2), sorted = page(1);
  ASSERT_GT(hidden.size(), 1000u) << "no contour page written";
  EXPECT_EQ(listed, hidden) << "face order 0 drew faces of the block that are hidden";
  EXPECT_NE(sorted, hidden) << "the face orders gave one page: the comparison shows nothing";
}

// Faces standing on another element's face, with nodes of their own: the foot of the
// standing face lies in the face below it, at the same depth. Which element edges the eye
// sees is worked out here from the elements alone: every outer face's sides sampled each
// pixel, projected through the view's matrices and cast against the outer faces. A side the
// eye clearly sees (no face nearer within 2 pixels of the point) is drawn on the page within
// 2 pixels; one it clearly cannot see (behind a face, more than 2 pixels inside it) has no
// line within a pixel, unless a seen side passes within 3 pixels.
namespace standing {

using pagescenes::Model;
using pagescenes::Node;
// Pixels per window pixel of the rendered page: a line that a later fill half covers stays a
// visible sliver.
constexpr int kFine = 4;

// A 2 x 2 x 1 block of hexahedra with one element of the given type standing on it.
Model onblock(int32_t type, const std::vector<Node>& corners) {
  Model m;
  m.block(2, 2, 1);
  m.element(type, corners);
  return m;
}
const std::vector<Node> kStandingHexa = {{0.5, 0.5, 1}, {1.5, 0.5, 1}, {1.5, 1.5, 1}, {0.5, 1.5, 1},
                                         {0.5, 0.5, 2}, {1.5, 0.5, 2}, {1.5, 1.5, 2}, {0.5, 1.5, 2}};
Model wedgeonblock() { return onblock(60, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0, 0, 2}, {1, 0, 2}, {0, 1, 2}}); }
Model shellonblock() { return onblock(40, {{0.3, 0.6, 1}, {1.4, 0.35, 1}, {1.3, 1.25, 1.8}, {0.2, 1.5, 1.8}}); }
Model centreshell() { return onblock(40, {{0.5, 0.5, 1}, {1.5, 0.5, 1}, {1.3, 1.3, 1.8}, {0.3, 1.3, 1.8}}); }
Model hexaonblock() { return onblock(80, kStandingHexa); }
// Two blocks of 1 x 2 x 1 side by side, each on nodes of its own, and a hexahedron
// standing across the joint.
Model hexaacrossblocks() {
  Model m;
  m.block(1, 2, 1);
  m.block(1, 2, 1, 1, 0, 0);
  m.element(80, kStandingHexa);
  return m;
}

struct Case {
  const char* name;
  Model (*build)();
  const char* rotation;
  int style;  // 1 hidden lines, 3 shaded faces
};
std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.name; }

}  // namespace standing

class StandingFaces : public PictureAppFixture, public ::testing::WithParamInterface<standing::Case> {};

TEST_P(StandingFaces, PageDrawsTheEdgesTheEyeSees) {
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  const standing::Case& c = GetParam();
  const pagescenes::Model m = c.build();
  ASSERT_TRUE(pagescenes::writemodel(m, scratch + "/standing.fes"));
  installgraphicswindow();
  creategraphicswindow();
  char plot[160];
  std::snprintf(plot, sizeof plot, "#plotstruct _1 %d 4 1.00 0 0 _2 0 0 0 0 0 0 _3 1 2 0 _4 m_elem \n", c.style);
  play(writedemo("page.dem", std::string("#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./standing \n"
                                         "#plotstruct _1 0 4 1.00 0 0 _2 0 0 0 0 0 0 _3 1 2 1 _4 m_elem \n"
                                         "#drehung $s _1 10 10 10 19 _2 ") + c.rotation + " \n" +
                                 "#postscript _1 1 _2 1 0 _3 " + scratch + "/page.ps _4 0 0 0 0 2 0 0 0 \n" + plot +
                                 "#postscript _1 0 \n"));
  ASSERT_EQ(festruct.elemcount, static_cast<int32_t>(m.elements.size()));
  const auto w = pagescenes::project(m);
  for (const auto& p : w) ASSERT_TRUE(p[0] > 0 && p[1] > 0 && p[0] < glwidth && p[1] < glheight) << "the view leaves a node out";
  const Mask page = pageedges(scratch + "/page.ps", scratch, glwidth, glheight, standing::kFine);
  ASSERT_EQ(page.w, glwidth * standing::kFine) << "Ghostscript did not render the page";
  ASSERT_GT(page.count(), 500) << "no edges on the page";
  const pagescenes::Tally t = pagescenes::tally(m, w, page);
  std::printf("%s: %lld seen samples, %lld drawn (worst side %s: %.3f); %lld hidden, %lld drawn\n", c.name,
              static_cast<long long>(t.seen), static_cast<long long>(t.seendrawn), t.worstside.c_str(), t.worst,
              static_cast<long long>(t.hidden), static_cast<long long>(t.hiddendrawn));
  ASSERT_GT(t.seen, 500);
  EXPECT_GE(t.worst, 0.97) << "side " << t.worstside << " is seen but not drawn";
  EXPECT_EQ(t.hiddendrawn, 0) << "hidden sides drawn";
  destroygraphicswindow();
}

const standing::Case kStanding[] = {
    {"WedgeOnBlock", standing::wedgeonblock, "35 25 15", 1},
    {"WedgeOnBlockFaces", standing::wedgeonblock, "120 90 60", 3},
    {"ShellOnBlock", standing::shellonblock, "35 25 15", 1},
    {"HexaAcrossBlocks", standing::hexaacrossblocks, "35 25 15", 1},
    {"HexaOnBlock", standing::hexaonblock, "35 25 15", 1},
    // Seen steeply: the block's top face changes depth by many units per pixel, and the
    // shell's foot, rounded to the group's grid, lies that far off its plane.
    {"ShellOnBlockSteep", standing::shellonblock, "6 110 208", 1},
    {"CentreShellSteep", standing::centreshell, "6 110 208", 1},
};

INSTANTIATE_TEST_SUITE_P(Feet, StandingFaces, ::testing::ValuesIn(kStanding),
                         [](const ::testing::TestParamInfo<standing::Case>& i) { return std::string(i.param.name); });

// The numbers a page of element or node IDs writes in a hidden-line or face style are those
// of what the page's own picture shows: on a block seen in the first view, the elements and
// nodes on the sides that face the eye, computed here from the block and the eye. The page
// keeps no display list of its picture, so its numbers came from the screen's last picture:
// with none, every element and node was numbered (the block's inner ones too), and after an
// edge plot on the screen, whose lines hide nothing, likewise.
class PageNumbers : public PictureAppFixture {
 protected:
  static constexpr int kNx = 3, kNy = 3, kNz = 2;
  void SetUp() override {
    PictureAppFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(writehexablock(scratch + "/ids.fes", kNx, kNy, kNz));
  }
  // Whether the point lies on a side of the block that faces the eye.
  static bool onfrontside(const float* p, const double* eye) {
    const float hi[3] = {kNx, kNy, kNz};
    for (int a = 0; a < 3; ++a) {
      if (p[a] == 0.0f && eye[a] < 0.0) return true;
      if (p[a] == hi[a] && eye[a] > hi[a]) return true;
    }
    return false;
  }
  // The numbers the page writes as texts.
  static std::set<int32_t> pagenumbers(const std::string& page) {
    std::set<int32_t> out;
    static const std::regex text(R"(\n\((-?[0-9]+)\)\n)");
    for (auto m = std::sregex_iterator(page.begin(), page.end(), text); m != std::sregex_iterator(); ++m)
      out.insert(std::stoi((*m)[1]));
    return out;
  }
};

TEST_F(PageNumbers, IdsOfAPageAreThoseItsPictureShows) {
  struct Case {
    const char* name;
    int style;         // 1 hidden lines, 3 faces
    int kind;          // 1 element IDs, 5 node IDs
    bool screenedges;  // an edge plot on the screen before the page
  };
  const Case cases[] = {
      {"element IDs, hidden lines, first picture", 1, 1, false},
      {"node IDs, faces, first picture", 3, 5, false},
      {"element IDs, faces, after screen edges", 3, 1, true},
      {"node IDs, hidden lines, after screen edges", 1, 5, true},
  };
  installgraphicswindow();
  creategraphicswindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string page = scratch + "/ids.ps";
    fs::remove(page);
    char plot[160], ids[80];
    std::snprintf(plot, sizeof plot, "#plotstruct _1 %d 4 1.00 0 0 _2 0 0 0 0 0 0 _3 1 2 0 _4 m_elem \n", c.style);
    std::snprintf(ids, sizeof ids, "#plotnum _1 %d 1 0.700000 \n", c.kind);
    play(writedemo("ids.dem", std::string("#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./ids \n") +
                                  (c.screenedges ? "#plotstruct _1 0 4 1.00 0 0 _2 0 0 0 0 0 0 _3 1 2 1 _4 m_elem \n" : "") +
                                  "#postscript _1 1 _2 1 0 _3 " + page + " _4 0 0 0 0 0 0 0 0 \n" + plot + ids +
                                  "#postscript _1 0 \n"));
    const StructureContainer& s = festruct;
    ASSERT_EQ(s.elemcount, kNx * kNy * kNz);
    ASSERT_NE(mainview.projection, 2) << "the first view is a perspective";
    std::set<int32_t> seen;
    if (c.kind == 5) {
      for (int32_t n = 1; n <= s.nodecount; ++n)
        if (onfrontside(s.coord(n), mainview.eye)) seen.insert(s.nodeids[n]);
    } else {
      // An element is seen when its four nodes of one side lie on a side that faces the eye.
      for (int32_t e = 1; e <= s.elemcount; ++e) {
        int32_t front = 0;
        for (int32_t w = 4; w < 12; ++w) front += onfrontside(s.coord(s.row(e)[w]), mainview.eye) ? 1 : 0;
        if (front >= 4) seen.insert(s.row(e)[0]);
      }
    }
    const int32_t all = c.kind == 5 ? s.nodecount : s.elemcount;
    ASSERT_GT(static_cast<int32_t>(seen.size()), 0);
    ASSERT_LT(static_cast<int32_t>(seen.size()), all) << "the block hides nothing from this eye";
    EXPECT_EQ(pagenumbers(readfile(page)), seen);
  }
  destroygraphicswindow();
}

INSTANTIATE_TEST_SUITE_P(Views, PageEdges, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
