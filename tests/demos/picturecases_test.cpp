// Scenes whose hidden-surface pages were found wrong by hand, kept as they were given (the
// model and the demo that draws it, data/pictures): each demo writes a page of IDs, a
// hidden-line page and a face page, and both pictures of faces are judged against what the
// eye sees, worked out from the elements alone (support/pagejudge.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cpprout/graphics/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "mfcrout/glwindow.h"
#include "cpprout/graphics/windowcapture.h"
#include "support/demohelpers.h"
#include "support/pagejudge.h"
#include "support/testpaths.h"

namespace {

using namespace pagescenes;

// The FE structure as the judge takes it: node k at k, every element with its corners.
Model festructmodel() {
  Model m;
  for (int32_t k = 1; k <= festruct.nodecount; ++k) {
    const float* c = festruct.coord(k);
    m.node(c[0], c[1], c[2]);
  }
  for (int32_t e = 1; e <= festruct.elemcount; ++e) {
    const int32_t* row = festruct.row(e);
    const int32_t type = row[1];
    const int32_t corners = type == 20 ? 2 : type == 30 ? 3 : type == 40 || type == 70 ? 4 : type == 60 ? 6 : 8;
    Element el{type, {}, static_cast<int32_t>(festruct.elemcolor.size()) > e ? festruct.elemcolor[e] : 0};
    for (int32_t k = 0; k < corners; ++k) el.nodes.push_back(row[4 + k]);
    m.elements.push_back(el);
  }
  return m;
}

struct PageCase {
  const char* name;
  const char* folder;  // below data/pictures
  const char* demo;    // below the folder
  // The hidden-line page strokes every side: faces thinner than a few pixels (a dense fan)
  // leave no pixel well inside one, and the page is judged by its sides alone.
  bool linesonly = false;
};
std::ostream& operator<<(std::ostream& o, const PageCase& c) { return o << c.name; }

class PictureCases : public PageJudge, public ::testing::WithParamInterface<PageCase> {};

// The hidden-line page (faces on white paper, their sides and the beams in black) and the
// face page (faces in their elements' colours) show what the eye sees.
TEST_P(PictureCases, HiddenLineAndFacePagesShowWhatTheEyeSees) {
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  const PageCase& c = GetParam();
  namespace fs = std::filesystem;
  fs::copy(fs::path(VORNIKA_TEST_DATA) / "pictures" / c.folder, scratch, fs::copy_options::recursive);
  installgraphicswindow();
  creategraphicswindow();
  // The demo names its files relative to its own folder, as when it is run there.
  const fs::path demo = fs::path(scratch) / c.demo, before = fs::current_path();
  fs::current_path(demo.parent_path());
  play(demo.string());
  fs::current_path(before);
  ASSERT_GT(festruct.elemcount, 0);
  const Model m = festructmodel();
  const std::vector<P3> w = project(m);
  for (const P3& p : w) ASSERT_TRUE(p[0] > 5 && p[1] > 5 && p[0] < glwidth - 5 && p[1] < glheight - 5) << "a node leaves the window";
  const std::vector<OuterFace> faces = outerfaces(m);
  // The demos draw the hidden-line page with every side and the face page at the edge
  // angle of 30 degrees.
  static const uint8_t kPaper[3] = {255, 255, 255};
  const fs::path folder = demo.parent_path();
  Verdict lines, filled;
  if (c.linesonly) lines.minimuminside = 0;
  ASSERT_TRUE(judgepage(m, w, seenfaces(m, faces, w, 0), (folder / "hl.ps").string(), true,
                        [](int32_t) { return kPaper; }, lines, 0))
      << lines.unfit;
  ASSERT_TRUE(judgepage(m, w, seenfaces(m, faces, w, 30), (folder / "fc.ps").string(), false,
                        [&](int32_t f) {
                          return colourtable[m.elements[static_cast<size_t>(faces[static_cast<size_t>(f)].element)].group];
                        },
                        filled, 30))
      << filled.unfit;
  EXPECT_EQ(lines.failure(), "") << "hidden-line page";
  EXPECT_EQ(filled.failure(), "") << "face page";
  destroygraphicswindow();
}

const PageCase kCases[] = {
    {"BeamsThroughAHexahedron", "beam_hidden", "run.dem"},
    {"Block20View02", "block20", "view02/run.dem"},
    {"Block20View16", "block20", "view16/run.dem"},
    {"Fan2000", "fan2000", "run.dem", true},
    {"Fan2500", "fan2500", "run.dem", true},
};

INSTANTIATE_TEST_SUITE_P(Scenes, PictureCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PageCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// A node moved 1e17 away (a displacement read from a file) in the deformed picture of a
// block: every element side to it is a line toward the far node, clipped at the window's
// border, in its direction. The screen (the GL picture) is judged against the sides cast
// in the test: ink farther than 2 pixels from every side is stray, and every side drawn
// along nearly all of its stretch in the window.
class FarNodeScreen : public PageJudge {};

TEST_F(FarNodeScreen, LinesToTheFarNodeKeepTheirDirection) {
  namespace fs = std::filesystem;
  fs::copy(fs::path(VORNIKA_TEST_DATA) / "pictures" / "far1e17", scratch, fs::copy_options::recursive);
  installgraphicswindow();
  creategraphicswindow();
  const fs::path demo = fs::path(scratch) / "run.dem", before = fs::current_path();
  fs::current_path(scratch);
  play(demo.string());
  fs::current_path(before);
  ASSERT_GT(festruct.elemcount, 0);
  Model m = festructmodel();
  // The displacements by node ID, added as the deformed picture adds them (scale 1).
  std::ifstream in(scratch + "/disp.txt");
  std::string line;
  for (int skip = 0; skip < 3 && std::getline(in, line); ++skip) {
  }
  int32_t moved = 0;
  for (long id = 0; in >> id;) {
    double d[3];
    in >> d[0] >> d[1] >> d[2];
    for (int32_t k = 1; k <= festruct.nodecount; ++k)
      if (festruct.nodeids[static_cast<size_t>(k)] == id) {
        Node& n = m.nodes[static_cast<size_t>(k - 1)];
        n.x += d[0];
        n.y += d[1];
        n.z += d[2];
        moved += d[0] != 0 || d[1] != 0 || d[2] != 0;
      }
  }
  ASSERT_EQ(moved, 1);
  const std::vector<P3> w = project(m);
  const WindowPicture shown = capturewindow();
  ASSERT_EQ(shown.width, glwidth);
  // Every element edge (the picture draws them all), clipped to the window.
  static const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  std::vector<std::array<double, 4>> sides;
  for (const Element& e : m.elements)
    for (const auto& edge : kEdges) {
      ASSERT_EQ(e.type, 80);
      // From the nearer end: the far one's window point is some 1e18 pixels away.
      P3 a = w[static_cast<size_t>(e.nodes[static_cast<size_t>(edge[0])] - 1)],
         b = w[static_cast<size_t>(e.nodes[static_cast<size_t>(edge[1])] - 1)];
      if (std::fabs(a[0]) + std::fabs(a[1]) > std::fabs(b[0]) + std::fabs(b[1])) std::swap(a, b);
      double t0 = 0, t1 = 1;
      const double d[2] = {b[0] - a[0], b[1] - a[1]}, lo[2] = {0, 0}, hi[2] = {double(glwidth), double(glheight)};
      for (int c = 0; c < 2; ++c) {
        if (d[c] == 0) continue;
        double u = (lo[c] - a[c]) / d[c], v = (hi[c] - a[c]) / d[c];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
      }
      if (t0 < t1) sides.push_back({a[0] + t0 * d[0], a[1] + t0 * d[1], a[0] + t1 * d[0], a[1] + t1 * d[1]});
    }
  auto distance = [](const std::array<double, 4>& s, double x, double y) {
    const double dx = s[2] - s[0], dy = s[3] - s[1], l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((x - s[0]) * dx + (y - s[1]) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(s[0] + t * dx - x, s[1] + t * dy - y);
  };
  auto inked = [&](int x, int y) {
    const uint8_t* p = shown.rgba.data() + 4 * (static_cast<size_t>(y) * shown.width + x);
    return p[0] > 60 || p[1] > 60 || p[2] > 60;
  };
  // Stray ink, away from the window's corner where the axis triad stands.
  int64_t ink = 0, stray = 0;
  for (int y = 0; y < glheight; ++y)
    for (int x = 0; x < glwidth; ++x) {
      if (!inked(x, y) || (x < 60 && y < 60)) continue;
      ++ink;
      bool near = false;
      for (const auto& s : sides) near = near || distance(s, x + 0.5, y + 0.5) <= 2;
      stray += !near;
    }
  // The sides drawn: the share of their samples with ink within 2 pixels.
  double worst = 1;
  for (const auto& s : sides) {
    const int steps = static_cast<int>(std::hypot(s[2] - s[0], s[3] - s[1]));
    int drawn = 0, samples = 0;
    for (int i = 2; i + 2 < steps; ++i) {
      const double x = s[0] + (s[2] - s[0]) * i / steps, y = s[1] + (s[3] - s[1]) * i / steps;
      bool found = false;
      for (int v = std::max(0, int(y) - 2); v <= std::min(glheight - 1, int(y) + 2) && !found; ++v)
        for (int u = std::max(0, int(x) - 2); u <= std::min(glwidth - 1, int(x) + 2) && !found; ++u) found = inked(u, v);
      ++samples;
      drawn += found;
    }
    if (samples >= 10) worst = std::min(worst, double(drawn) / samples);
  }
  EXPECT_EQ(stray, 0) << "of " << ink << " pixels inked";
  EXPECT_GE(worst, 0.97);
  destroygraphicswindow();
}

}  // namespace
