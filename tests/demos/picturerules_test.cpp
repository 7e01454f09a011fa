// The rules every picture kind follows, on the screen and on the page, walked over the
// kinds: a line or face to a node moved far away is drawn to the window's border in its
// own direction on the screen, and left out on a page with the page saying how much it
// left out; an arrow's label goes with its arrow and reads the arrow's finite length; the
// mesh shows on pages and screens whatever the faces' colour; the colour bar of a page
// stands inside its image where the screen has it. Every expectation is computed here from
// the scene (the view's own matrices, the element rows, the vectors), never taken from
// another output of the program; pages are read with our own reader (support/pspage.h).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/graphics/colorbar.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/graphics/windowcapture.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/state.h"
#include "mfcrout/glwindow.h"
#include "platform/glsurface.h"
#include "support/demohelpers.h"
#include "support/files.h"
#include "support/graphicsfixture.h"
#include "support/listfeedback.h"
#include "support/messagecapture.h"
#include "support/pictureappfixture.h"
#include "support/pspage.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

// --- Geometry of the scene -------------------------------------------------------------------

// The view's matrices as list 9901 sets them, and the window.
struct Eye {
  double model[16] = {}, proj[16] = {};
  int viewport[4] = {};
  double width = 0, height = 0;
};

Eye eyeofview() {
  const vktest::ViewMatrices m = vktest::viewmatrices();
  Eye e;
  std::copy(m.model, m.model + 16, e.model);
  std::copy(m.proj, m.proj + 16, e.proj);
  std::copy(m.viewport, m.viewport + 4, e.viewport);
  e.width = glwidth;
  e.height = glheight;
  return e;
}

// A model point in window pixels (GL's lower left origin), in double; w > 0 in front of
// the eye.
struct Seen {
  double x = 0, y = 0, w = 0, z = 0;  // z: the depth in the window's range 0..1 when seen
};
Seen see(const Eye& e, const double* p) {
  double m[4], c[4];
  for (int r = 0; r < 4; ++r)
    m[r] = e.model[r] * p[0] + e.model[4 + r] * p[1] + e.model[8 + r] * p[2] + e.model[12 + r];
  for (int r = 0; r < 4; ++r) c[r] = e.proj[r] * m[0] + e.proj[4 + r] * m[1] + e.proj[8 + r] * m[2] + e.proj[12 + r] * m[3];
  Seen s;
  s.w = c[3];
  if (c[3] == 0) return s;
  s.x = e.viewport[0] + (c[0] / c[3] + 1) * e.viewport[2] / 2;
  s.y = e.viewport[1] + (c[1] / c[3] + 1) * e.viewport[3] / 2;
  s.z = (c[2] / c[3] + 1) / 2;
  return s;
}
bool inwindow(const Eye& e, const Seen& s) { return s.w > 0 && s.x > 0 && s.x < e.width && s.y > 0 && s.y < e.height; }

// The pixels a line from a (model point, inside the window) towards b covers on the screen,
// as the window should draw it: from a's pixel in the direction of the line, to b's pixel
// when b is seen inside the window, else to the window's border. Points every 3 pixels,
// from 4 pixels off a.
std::vector<std::pair<double, double>> expectedray(const Eye& e, const double* a, const double* b) {
  const Seen sa = see(e, a);
  double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // A step along the line short enough to stay in front of the eye: its direction on screen.
  const double step = 1e-3 * currentview->largest / length;
  const double near[3] = {a[0] + d[0] * step, a[1] + d[1] * step, a[2] + d[2] * step};
  const Seen sn = see(e, near);
  double ux = sn.x - sa.x, uy = sn.y - sa.y;
  const double u = std::hypot(ux, uy);
  ux /= u;
  uy /= u;
  const Seen sb = see(e, b);
  double reach = 1e9;
  if (inwindow(e, sb)) reach = std::hypot(sb.x - sa.x, sb.y - sa.y);
  std::vector<std::pair<double, double>> ray;
  for (double t = 4; t < reach - 2; t += 3) {
    const double x = sa.x + ux * t, y = sa.y + uy * t;
    if (x < 2 || y < 2 || x > e.width - 3 || y > e.height - 3) break;
    ray.emplace_back(x, y);
  }
  return ray;
}

// The share of the points at which the picture has, within 1.5 pixels, a pixel for which
// wanted holds.
template <class Wanted>
double sharenear(const WindowPicture& p, const std::vector<std::pair<double, double>>& points, Wanted wanted) {
  if (points.empty()) return 0;
  int found = 0;
  for (const auto& [x, y] : points) {
    bool hit = false;
    for (int dy = -1; dy <= 1 && !hit; ++dy)
      for (int dx = -1; dx <= 1 && !hit; ++dx) {
        const int px = static_cast<int>(std::lround(x)) + dx, py = static_cast<int>(std::lround(y)) + dy;
        if (px < 0 || py < 0 || px >= p.width || py >= p.height) continue;
        hit = wanted(p.rgba.data() + 4 * (static_cast<size_t>(py) * p.width + px));
      }
    found += hit;
  }
  return static_cast<double>(found) / static_cast<double>(points.size());
}

bool near(const uint8_t* c, const uint8_t* rgb) {
  return std::abs(c[0] - rgb[0]) < 40 && std::abs(c[1] - rgb[1]) < 40 && std::abs(c[2] - rgb[2]) < 40;
}

// A line on the screen in window pixels.
struct ScreenLine {
  double ax = 0, ay = 0, bx = 0, by = 0;
};
double distancetoline(const ScreenLine& l, double x, double y) {
  const double dx = l.bx - l.ax, dy = l.by - l.ay, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((x - l.ax) * dx + (y - l.ay) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(l.ax + t * dx - x, l.ay + t * dy - y);
}
// The pixels of the picture that are not the background's and lie farther than 2.5 pixels
// from every line that belongs there, outside the axis triad's corner (lower left, 70
// pixels) and the window's outermost two pixels.
int strays(const WindowPicture& p, const uint8_t* background, const std::vector<ScreenLine>& lines) {
  int n = 0;
  for (int y = 2; y < p.height - 2; ++y)
    for (int x = 2; x < p.width - 2; ++x) {
      if (x < 70 && y < 70) continue;
      if (near(p.rgba.data() + 4 * (static_cast<size_t>(y) * p.width + x), background)) continue;
      bool on = false;
      for (const ScreenLine& l : lines) {
        if (distancetoline(l, x, y) <= 2.5) {
          on = true;
          break;
        }
      }
      n += on ? 0 : 1;
    }
  return n;
}

// The picture of a frame of the vibration, as the window shows it.
WindowPicture framepicture(int32_t list) {
  WindowPicture p;
  if (glsurface == nullptr) return p;
  glsurface->makecurrent();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  callshownlists();
  calllist(list);
  glFinish();
  if (glsurface->readpixels(0, 0, glsurface->width(), glsurface->height(), p.rgba)) {
    p.width = glsurface->width();
    p.height = glsurface->height();
  }
  return p;
}

// With VKTEST_PICTURES set to a folder, writes the picture there as <name>.ppm, to look at
// what a test checks.
void keeppicture(const WindowPicture& p, const std::string& name) {
  const char* dir = std::getenv("VKTEST_PICTURES");
  if (dir == nullptr) return;
  std::FILE* f = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb");
  if (f == nullptr) return;
  std::fprintf(f, "P6 %d %d 255\n", p.width, p.height);
  for (int y = p.height - 1; y >= 0; --y)
    for (int x = 0; x < p.width; ++x) std::fwrite(p.rgba.data() + 4 * (static_cast<size_t>(y) * p.width + x), 1, 3, f);
  std::fclose(f);
}

// The sides and the outer faces of the hexahedra of a structure, from its rows: sides as
// node pairs once each, outer faces as the faces that one hexahedron alone has.
constexpr int kHexaFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
struct Mesh {
  std::set<std::pair<int32_t, int32_t>> sides;
  std::vector<std::array<int32_t, 4>> outer;
};
Mesh meshof(const StructureContainer& s) {
  Mesh m;
  std::map<std::array<int32_t, 4>, std::pair<int, std::array<int32_t, 4>>> faces;
  static constexpr int kSides[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* r = s.row(e) + 4;
    for (const auto& k : kSides) m.sides.insert({std::min(r[k[0]], r[k[1]]), std::max(r[k[0]], r[k[1]])});
    for (const auto& f : kHexaFaces) {
      std::array<int32_t, 4> nodes = {r[f[0]], r[f[1]], r[f[2]], r[f[3]]}, key = nodes;
      std::sort(key.begin(), key.end());
      auto& entry = faces[key];
      ++entry.first;
      entry.second = nodes;
    }
  }
  for (const auto& [key, entry] : faces)
    if (entry.first == 1) m.outer.push_back(entry.second);
  return m;
}

std::array<double, 3> coord(const StructureContainer& s, int32_t n) {
  return {s.coord(n)[0], s.coord(n)[1], s.coord(n)[2]};
}

// The numbers a page's left-out line says, faces, lines and labels; all -1 when it says none.
std::array<int, 3> leftout(const std::vector<std::string>& said) {
  std::array<int, 3> n = {-1, -1, -1};
  for (const std::string& line : said) {
    const size_t at = line.find("with a point outside the picture: ");
    if (at == std::string::npos) continue;
    std::sscanf(line.c_str() + at, "with a point outside the picture: %d faces, %d lines, %d labels", &n[0], &n[1], &n[2]);
  }
  return n;
}
// The faces the face plots of a page say they left out whole; -1 when they say none.
int facesleftout(const std::vector<std::string>& said) {
  int n = -1;
  for (const std::string& line : said)
    if (line.find("faces with a corner outside the picture") != std::string::npos) std::sscanf(line.c_str(), "%d", &n);
  return n;
}

// Whether a point (window pixels) lies within 1.5 pixels of a line the page strokes.
bool onastroke(const vktest::PageImage& image, const Seen& s) {
  for (const vktest::PagePath& p : image.strokes) {
    const size_t n = p.x.size();
    for (size_t k = 0; k + 1 < n + (p.closed ? 1 : 0); ++k) {
      const double ax = p.x[k], ay = p.y[k], bx = p.x[(k + 1) % n], by = p.y[(k + 1) % n];
      const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
      const double t = l2 > 0 ? std::clamp(((s.x - ax) * dx + (s.y - ay) * dy) / l2, 0.0, 1.0) : 0.0;
      if (std::hypot(ax + t * dx - s.x, ay + t * dy - s.y) <= 1.5) return true;
    }
  }
  return false;
}

// Whether every point of the page's paths and every text stands strictly inside the window.
bool allinside(const vktest::PageImage& image, double w, double h) {
  auto in = [&](double x, double y) { return x > 0 && x < w && y > 0 && y < h; };
  for (const auto* paths : {&image.fills, &image.strokes})
    for (const vktest::PagePath& p : *paths)
      for (size_t k = 0; k < p.x.size(); ++k)
        if (!in(p.x[k], p.y[k])) return false;
  for (const vktest::PageText& t : image.texts)
    if (!in(t.x, t.y)) return false;
  return true;
}

// --- The scenes ----------------------------------------------------------------------------

// The block of 4 x 2 x 2 hexahedra (nodes 1..45 on the unit grid, along x, then y, then z;
// node 45 the corner at 4, 2, 2), its view fitted and turned.
const char* kStart =
    "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./block \n"
    "#plotstruct _1 0 4 1.00 0 0 _2 0 0 0 0 0 0 _3 1 2 1 _4 m_elem \n"
    "#drehung $s _1 10 10 10 15 _2 35 25 15 \n";
constexpr int32_t kCorner = 45;
constexpr double kAway[3] = {0.8, 0.5, 0.33};  // the direction the corner moves in

// A kind of picture of the structure whose corner is moved far away.
// What the screen shows towards the far corner: its three sides in the plot's colour 4; or
// faces covering the way, at least two of the sides shown over them in the drawing colour;
// or the faces in the background's colour with the sides so drawn over them.
enum class FarScreen { sides, faces, outlines };
// What the page says it left out: the sides at the corner (at the end of the image), or the
// faces at it (the face order's word).
enum class FarPage { sides, faces };
struct FarKind {
  const char* name;
  bool deformed;         // by a node vector at the corner (else the corner's coordinates move)
  FarScreen screen;
  FarPage page;
  const char* draw;      // the picture's lines
  bool frames = false;   // the frames of a vibration: a page refuses them
  bool ids = false;      // the nodes' IDs too
};

class PictureRules : public PictureAppFixture {
 protected:
  void SetUp() override {
    PictureAppFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(writehexablock(scratch + "/block.fes", 4, 2, 2));
    installgraphicswindow();
    creategraphicswindow();
  }
  void TearDown() override {
    destroygraphicswindow();
    PictureAppFixture::TearDown();
  }
  void lines(const std::string& name, const std::string& text) { play(writedemo(name, "#demovers 60\n" + text)); }
  // A node vector file: vector v at the nodes of list, the small arrow (0.02, 0.01, 0.005)
  // at every other node of the block.
  void writevectors(const std::string& name, const std::vector<std::pair<int32_t, std::array<double, 3>>>& list,
                    bool small = true) {
    std::string text = "1 1 3\nVectors\n\n";
    for (int32_t n = 1; n <= 45; ++n) {
      std::array<double, 3> v = {small ? 0.02 : 0.0, small ? 0.01 : 0.0, small ? 0.005 : 0.0};
      for (const auto& [node, given] : list)
        if (node == n) v = given;
      char line[160];
      std::snprintf(line, sizeof line, "%d %.9g %.9g %.9g\n", n, v[0], v[1], v[2]);
      text += line;
    }
    writedemo(name, text);
  }
  // Node temperatures equal to x: 0 .. 4 along the block.
  void writetemperatures() {
    std::string text = "0 1 1\nTemperature\n\n";
    for (int32_t n = 1; n <= 45; ++n) text += std::to_string(n) + " " + std::to_string((n - 1) % 5) + "\n";
    writedemo("temperature.txt", text);
  }
  // The page of what lines draw (the page opened and closed around them), with what the run
  // said meanwhile.
  std::string page(const std::string& text, MessageCapture& said, int images = 1, int format = 0) {
    fs::remove(scratch + "/rules.ps");
    said.clear();
    lines("page.dem", "#postscript _1 1 _2 " + std::to_string(images) + " " + std::to_string(format) +
                          " 0 _3 ./rules.ps _4 0 0 0 0 0 0 0 0 \n" + text + "#postscript _1 0 \n");
    return readfile(scratch + "/rules.ps");
  }
  // Walks the kinds of picture over the corner moved 1e7, 1e9 and 1e17 off: the screen
  // and the page of each, in a fresh run.
  void farcorner(const std::vector<FarKind>& kinds) {
    writetemperatures();
    for (const double distance : {1e7, 1e9, 1e17}) {
      const double away[3] = {distance * kAway[0], distance * kAway[1], distance * kAway[2]};
      writevectors("far.txt", {{kCorner, {away[0], away[1], away[2]}}}, false);
      for (const FarKind& k : kinds) {
        SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(distance));
        exitprogram();
        startprogram();
        installgraphicswindow();
        creategraphicswindow();
        lines("start.dem", std::string(kStart).substr(13) + "#postdata $l _1 0 _2 ./temperature.txt \n" +
                               "#postdata $l _1 0 _2 ./far.txt \n");
        ASSERT_EQ(festruct.elemcount, 16);
        const Eye eye = eyeofview();
        const Mesh mesh = meshof(festruct);
        const std::array<double, 3> corner = coord(festruct, kCorner);
        const double moved[3] = {corner[0] + away[0], corner[1] + away[1], corner[2] + away[2]};
        if (!k.deformed) {
          float* c = festruct.editcoord(kCorner);
          for (int a = 0; a < 3; ++a) c[a] = static_cast<float>(moved[a]);
        }
        MessageCapture said;
        // The frames of a vibration go with the playback's end: the first one is taken as it
        // is shown.
        WindowPicture frame;
        animationframes.showframe = [&frame](int32_t list) {
          if (frame.width == 0) frame = framepicture(list);
        };
        lines("draw.dem", k.draw);
        const WindowPicture screen = frame.width > 0 ? frame : capturewindow();
        ASSERT_GT(screen.width, 0);
        keeppicture(screen, std::string(k.name) + " 1e" + std::to_string(std::lround(std::log10(distance))));
        const uint8_t* background = colourtable[backgroundcolour];
        const bool lines = k.screen == FarScreen::sides;
        const uint8_t* sidecolour = colourtable[lines ? 4 : drawcolour];
        // Each side from a neighbour of the corner, its neighbour inside the window: drawn to
        // the border in its direction; on the face pictures the faces cover the way there and
        // at least two of the three sides show over them (the third may lie behind).
        int sides = 0, shown = 0;
        // The lines that belong on the screen: every side without the corner where its ends
        // are seen, and each side to the corner along its ray.
        std::vector<ScreenLine> belong;
        for (const auto& [a, b] : mesh.sides) {
          if (a == kCorner || b == kCorner) continue;
          const std::array<double, 3> p = coord(festruct, a), q = coord(festruct, b);
          const Seen sp = see(eye, p.data()), sq = see(eye, q.data());
          belong.push_back({sp.x, sp.y, sq.x, sq.y});
        }
        for (const auto& [a, b] : mesh.sides) {
          if (a != kCorner && b != kCorner) continue;
          ++sides;
          const int32_t neighbour = a == kCorner ? b : a;
          const std::array<double, 3> from = coord(festruct, neighbour);
          const std::vector<std::pair<double, double>> ray = expectedray(eye, from.data(), moved);
          ASSERT_GT(ray.size(), 10u) << "the side leaves the window at once";
          const Seen start = see(eye, from.data());
          belong.push_back({start.x, start.y, ray.back().first + 3 * (ray.back().first - ray[ray.size() - 2].first),
                            ray.back().second + 3 * (ray.back().second - ray[ray.size() - 2].second)});
          const double line = sharenear(screen, ray, [&](const uint8_t* c) { return near(c, sidecolour); });
          if (line >= 0.95) ++shown;
          if (lines) {
            EXPECT_GE(line, 0.95) << "the side from node " << neighbour << " is not drawn to the border";
          }
          if (k.screen == FarScreen::faces) {
            EXPECT_GE(sharenear(screen, ray, [&](const uint8_t* c) { return !near(c, background); }), 0.97)
                << "the faces at the side from node " << neighbour << " are not drawn to the border";
          }
        }
        EXPECT_EQ(sides, 3);
        EXPECT_GE(shown, lines ? 3 : 2) << "the sides to the far corner are not drawn";
        // Nothing drawn where no line belongs (the line pictures, whose every pixel is a line).
        if (lines && !k.ids) {
          EXPECT_EQ(strays(screen, background, belong), 0) << "pixels off every line that belongs";
        }
        // The page: nothing outside the window; what it left out is said, as many as the sides
        // (or faces) at the corner.
        int cornerfaces = 0;
        for (const auto& f : mesh.outer) cornerfaces += std::count(f.begin(), f.end(), kCorner) > 0;
        const std::string text = page(k.draw, said);
        if (k.frames) {
          // Frames are pictures of the window: refused, the page not written.
          EXPECT_EQ(said.count("The vibration is not made"), 1) << said.text();
          EXPECT_EQ(text, "");
          continue;
        }
        const std::vector<vktest::PageImage> images = vktest::drawnimages(text);
        ASSERT_EQ(images.size(), 1u) << text.substr(0, 400);
        EXPECT_TRUE(allinside(images[0], eye.width, eye.height));
        if (k.page == FarPage::faces) {
          EXPECT_EQ(facesleftout(said.lines()), cornerfaces) << said.text();
          continue;
        }
        EXPECT_EQ(leftout(said.lines()), (std::array<int, 3>{0, sides, k.ids ? 1 : 0})) << said.text();
        if (k.ids) {
          // Each node's ID where the node is, the far corner's left out with it.
          std::set<std::string> written;
          for (const vktest::PageText& t : images[0].texts) {
            written.insert(t.text);
            const int32_t n = std::atoi(t.text.c_str());
            ASSERT_TRUE(n >= 1 && n < kCorner) << t.text;
            const std::array<double, 3> p = coord(festruct, n);
            const Seen at = see(eye, p.data());
            EXPECT_NEAR(t.x, at.x, 1.5) << t.text;
            EXPECT_NEAR(t.y, at.y, 1.5) << t.text;
          }
          EXPECT_EQ(written.size(), static_cast<size_t>(kCorner - 1));
        }
        // Every other side is on the page.
        for (const auto& [a, b] : mesh.sides) {
          if (a == kCorner || b == kCorner) continue;
          const std::array<double, 3> p = coord(festruct, a), q = coord(festruct, b);
          const double mid[3] = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
          EXPECT_TRUE(onastroke(images[0], see(eye, mid))) << "the side " << a << "-" << b << " is not on the page";
        }
      }
    }
  }
};


// A corner moved far away: 1e7 off (a few pixels off its direction before), 1e9 and 1e17
// (left out before). On the screen each line from the corner's three neighbours runs to
// the window's border in the direction of the moved corner, and the faces at the corner
// cover it; on the page every line and face with the corner is left out and counted, and
// nothing else is. The structure moved by hand and drawn in the view of the block, its
// deformed picture, and the first frame of its vibration.
TEST_F(PictureRules, TheStructuresLinesToAFarNodeRunToTheBorderAndAreCountedOnPage) {
  farcorner({
      {"edges", false, FarScreen::sides, FarPage::sides,
       "#plotstruct _1 0 4 1.00 0 0 _2 1 0 0 0 0 0 _3 1 2 0 _4 m_elem \n"},
      {"hidden lines", false, FarScreen::faces, FarPage::faces,
       "#plotstruct _1 1 4 1.00 0 0 _2 1 0 0 0 0 0 _3 1 2 0 _4 m_elem \n"},
      {"shading", false, FarScreen::faces, FarPage::faces,
       "#plotstruct _1 3 4 1.00 0 0 _2 1 0 0 0 0 0 _3 1 2 0 _4 m_elem \n"},
      {"edges with the nodes' IDs", false, FarScreen::sides, FarPage::sides,
       "#plotstruct _1 0 4 1.00 0 0 _2 1 0 0 0 0 0 _3 1 2 0 _4 m_elem \n#plotnum _1 5 1 0.700000 \n", false, true},
  });
}

// The same for the pictures of moved points: the deformed structure, the bands, isolines
// and element values on it, and the first frame of its vibration (whose frames a page
// refuses).
TEST_F(PictureRules, MovedPicturesLinesToAFarNodeRunToTheBorderAndAreCountedOnPage) {
  const std::string field =
      "#vectorfield 377 \n#scalarfield 362 $n \n#scalarfield 362 $s 1 _1 0 1.000000 _2  \n"
      "#scalarfield 365 $s _1 20 20 10 40 _2 0,4,8 _3  _4  _5 1 -1 \n";
  // The scalar-field picture of a kind on the structure deformed by the field's vectors.
  auto onthedeformed = [&field](int kind) {
    return field + "#scalarfield 364 _1 " + std::to_string(kind) +
           " 0 2 2 1 1 1 _2 30 1.000000 _3  _4  _5  _6  _7 0 0 2 \n";
  };
  const std::string bands = onthedeformed(2), isolines = onthedeformed(3), elements = onthedeformed(8);
  farcorner({
      {"deformed edges", true, FarScreen::sides, FarPage::sides, "#vectorfield 372 _1 0 2 4 0 30 1 _2 1,4 _3 0,0 \n"},
      {"deformed faces", true, FarScreen::faces, FarPage::faces, "#vectorfield 372 _1 1 2 4 0 30 1 _2 1,4 _3 0,0 \n"},
      {"bands on the deformed structure", true, FarScreen::faces, FarPage::faces, bands.c_str()},
      {"isolines on the deformed structure", true, FarScreen::outlines, FarPage::faces, isolines.c_str()},
      {"element values on the deformed structure", true, FarScreen::faces, FarPage::faces, elements.c_str()},
      {"vibration's first frame", true, FarScreen::sides, FarPage::sides,
       "#vectorfield 373 $p $s _1 1 0 3 1 0 1 30 _2 0,0 \n", true},
  });
}

// Arrows whose ends leave the window, and labels of lengths near 1e19 (whose squares pass
// the float range), with multipliers 1 and 20. On the page an arrow and its label go
// together: both there when both ends lie inside the picture, both left out and counted
// when not, never a label piled at the window's corner; each label reads the arrow's length
// as given, a finite number. On the screen an arrow is drawn to the window's border in its
// direction, and its label stands where its end is seen.
TEST_F(PictureRules, AnArrowAndItsLabelGoTogether) {
  // The corner moved 1000 off and its arrow pointing back to where it was: its end inside
  // the picture, its start not.
  const double back[3] = {-1000 * kAway[0], -1000 * kAway[1], -1000 * kAway[2]};
  const std::vector<std::pair<int32_t, std::array<double, 3>>> big = {
      {23, {4, 0, 0}}, {5, {1e3, 0, 0}}, {41, {0, 0, 1e17}}, {44, {1e19, 1e19, 0}}, {11, {0, 1e19, 1e19}},
      {kCorner, {back[0], back[1], back[2]}}};
  writevectors("arrows.txt", big);
  for (const double multiplier : {1.0, 20.0}) {
    SCOPED_TRACE(multiplier);
    exitprogram();
    startprogram();
    installgraphicswindow();
    creategraphicswindow();
    lines("start.dem", std::string(kStart).substr(13) + "#postdata $l _1 0 _2 ./arrows.txt \n");
    ASSERT_EQ(festruct.nodecount, 45);
    const Eye eye = eyeofview();
    float* corner = festruct.editcoord(kCorner);
    for (int c = 0; c < 3; ++c) corner[c] -= static_cast<float>(back[c]);
    char draw[200];
    std::snprintf(draw, sizeof draw, "#vectorfield 371 _1 1 0 2 1 2 0 0 1 0 _2 0 %g 0 _3 2,3 _4  \n", multiplier);
    // Each arrow as it should go: its ends in the window, its label.
    struct Arrow {
      Seen from, to;
      std::string label;
      bool onpage, seenend;
      std::array<double, 3> start, end;
    };
    std::vector<Arrow> arrows;
    int out = 0, seenglyphs = 0;
    for (int32_t n = 1; n <= 45; ++n) {
      std::array<double, 3> v = {0.02, 0.01, 0.005};
      for (const auto& [node, given] : big)
        if (node == n) v = given;
      Arrow a;
      a.start = coord(festruct, n);
      for (int c = 0; c < 3; ++c) a.end[c] = a.start[c] + multiplier * v[c];
      a.from = see(eye, a.start.data());
      a.to = see(eye, a.end.data());
      // The length of the vector as read (the file's numbers are read as floats).
      char text[64];
      std::snprintf(text, sizeof text, "%.2f",
                    std::hypot(double{static_cast<float>(v[0])}, double{static_cast<float>(v[1])},
                               double{static_cast<float>(v[2])}));
      a.label = text;
      ASSERT_EQ(inwindow(eye, a.from), n != kCorner) << "the scene's arrows start inside the window, but one";
      // No end within 3 pixels of the border, where rounding could decide.
      const double margin = std::min({std::fabs(a.to.x), std::fabs(a.to.y), std::fabs(a.to.x - eye.width),
                                      std::fabs(a.to.y - eye.height)});
      ASSERT_TRUE(a.to.w <= 0 || margin > 3) << "node " << n;
      a.onpage = inwindow(eye, a.from) && inwindow(eye, a.to);
      a.seenend = inwindow(eye, a.to) && a.to.z > 0 && a.to.z < 1;
      out += a.onpage ? 0 : 1;
      if (a.seenend) seenglyphs += static_cast<int>(a.label.size());
      arrows.push_back(a);
    }
    EXPECT_GT(out, 0);
    // The screen: the labels where the ends are seen; the arrows that leave the window run
    // to its border in their direction (colour 2).
    MessageCapture said;
    lines("draw.dem", draw);
    EXPECT_EQ(vktest::listfeedback("m_num").bitmaps, seenglyphs);
    // The labels the screen holds for its arrows: every arrow's length, a finite number.
    std::multiset<std::string> all, held;
    for (const Arrow& a : arrows) all.insert(a.label);
    for (const KeptDrawing& k : keptdrawings) {
      if (k.list != listid("m_num")) continue;
      uint32_t from = 0;
      for (const uint32_t to : k.labels.ends) {
        held.insert(std::string(k.labels.bytes.data() + from, k.labels.bytes.data() + to));
        from = to;
      }
    }
    EXPECT_EQ(held, all);
    const WindowPicture screen = capturewindow();
    for (const Arrow& a : arrows) {
      if (a.onpage || !inwindow(eye, a.from)) continue;
      const std::vector<std::pair<double, double>> ray = expectedray(eye, a.start.data(), a.end.data());
      if (ray.size() < 5) continue;  // it leaves the window at once
      EXPECT_GE(sharenear(screen, ray, [](const uint8_t* c) { return near(c, colourtable[2]); }), 0.95)
          << "an arrow from " << a.from.x << ", " << a.from.y << " is not drawn to the border";
    }
    // The page.
    const std::string text = page(draw, said);
    const std::vector<vktest::PageImage> images = vktest::drawnimages(text);
    ASSERT_EQ(images.size(), 1u);
    const vktest::PageImage& image = images[0];
    EXPECT_TRUE(allinside(image, eye.width, eye.height));
    EXPECT_EQ(leftout(said.lines()), (std::array<int, 3>{0, out, out})) << said.text();
    std::multiset<std::string> expected, written;
    for (const Arrow& a : arrows)
      if (a.onpage) expected.insert(a.label);
    for (const vktest::PageText& t : image.texts) {
      written.insert(t.text);
      // Centred on the end of an arrow that is on the page.
      const bool atanend = std::any_of(arrows.begin(), arrows.end(), [&](const Arrow& a) {
        return a.onpage && a.label == t.text && std::fabs(a.to.x - t.x) < 1.5 && std::fabs(a.to.y - t.y) < 1.5;
      });
      EXPECT_TRUE(atanend) << "the label " << t.text << " at " << t.x << ", " << t.y << " stands at no arrow's end";
    }
    EXPECT_EQ(written, expected);
    int strokes = 0;
    for (const vktest::PagePath& p : image.strokes) strokes += p.width == 3 ? 1 : 0;
    EXPECT_EQ(strokes, static_cast<int>(expected.size()));
  }
}

// Whether an outer face (its corners turning round its outward normal) faces the eye.
bool facing(const Eye& e, const StructureContainer& s, const std::array<int32_t, 4>& f) {
  std::array<double, 3> p[4];
  for (int k = 0; k < 4; ++k) p[k] = coord(s, f[k]);
  const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
  const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
  const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  double c[3] = {};
  for (const auto& q : p)
    for (int k = 0; k < 3; ++k) c[k] += q[k] / 4;
  // Into the eye's frame: the normal turned, the centre turned and moved.
  double ne[3], ce[3];
  for (int r = 0; r < 3; ++r) {
    ne[r] = e.model[r] * n[0] + e.model[4 + r] * n[1] + e.model[8 + r] * n[2];
    ce[r] = e.model[r] * c[0] + e.model[4 + r] * c[1] + e.model[8 + r] * c[2] + e.model[12 + r];
  }
  const bool parallel = e.proj[15] != 0;
  return parallel ? ne[2] > 0 : ne[0] * -ce[0] + ne[1] * -ce[1] + ne[2] * -ce[2] > 0;
}

// The mesh shows, whatever colour the faces take: the plot dialog's defaults (colour index
// 1, white, the drawing colour too) and a layer without a colour of its own. On the screen the sides between the faces seen stand out from the
// white faces; on the page every face is filled in the paper's white (or the light grey
// the black screen's faces turn into) and every side is black ink on it.
TEST_F(PictureRules, PagesAndScreensShowTheMesh) {
  struct Colours {
    const char* name;
    const char* plot;  // the hidden-line picture (a shaded one on the page too)
  };
  const Colours cases[] = {
      {"plot dialog's defaults", "#plotstruct _1 %d 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 2 0 _4 m_elem \n"},
      {"layers without a colour", "#plotstruct _1 %d 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 0 0 _4 m_elem \n"},
  };
  lines("start.dem", std::string(kStart).substr(13));
  const Eye eye = eyeofview();
  const Mesh mesh = meshof(festruct);
  // The sides between two faces seen: the picture's inner mesh.
  std::vector<std::array<double, 3>> inner;
  for (const auto& [a, b] : mesh.sides) {
    int seen = 0, all = 0;
    for (const auto& f : mesh.outer) {
      const bool has = std::count(f.begin(), f.end(), a) && std::count(f.begin(), f.end(), b);
      if (!has) continue;
      ++all;
      seen += facing(eye, festruct, f);
    }
    if (all == 2 && seen == 2) {
      const std::array<double, 3> p = coord(festruct, a), q = coord(festruct, b);
      inner.push_back({(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2});
    }
  }
  ASSERT_GT(inner.size(), 10u);
  for (const Colours& c : cases) {
    SCOPED_TRACE(c.name);
    char plot[200];
    std::snprintf(plot, sizeof plot, c.plot, 1);
    lines("plot.dem", plot);
    const WindowPicture screen = capturewindow();
    ASSERT_GT(screen.width, 0);
    std::vector<std::pair<double, double>> midpoints;
    for (const auto& m : inner) {
      const Seen s = see(eye, m.data());
      midpoints.emplace_back(s.x, s.y);
    }
    const uint8_t white[3] = {255, 255, 255};
    EXPECT_GE(sharenear(screen, midpoints, [&](const uint8_t* px) { return !near(px, white); }), 0.95)
        << "the sides between the white faces do not stand out";
    MessageCapture said;
    for (const int style : {1, 3}) {
      SCOPED_TRACE(style);
      std::snprintf(plot, sizeof plot, c.plot, style);
      const std::vector<vktest::PageImage> images = vktest::drawnimages(page(plot, said));
      ASSERT_EQ(images.size(), 1u);
      const vktest::PageImage& image = images[0];
      ASSERT_FALSE(image.fills.empty());
      for (const vktest::PagePath& f : image.fills) EXPECT_TRUE(f.paint.grey > 0.75) << "a face is filled dark";
      for (const vktest::PagePath& l : image.strokes) EXPECT_TRUE(l.paint.black()) << "a side is not black";
      for (const auto& m : inner) EXPECT_TRUE(onastroke(image, see(eye, m.data()))) << "an inner side is not on the page";
    }
  }
}

// The boxes of a colour bar on a page: the filled rectangles with sides along the axes that
// are as wide as the window's bar (30 pixels), lowest first.
std::vector<std::array<double, 4>> barboxes(const vktest::PageImage& image) {
  std::vector<std::array<double, 4>> boxes;
  for (const vktest::PagePath& f : image.fills) {
    if (f.x.size() != 4) continue;
    const double x0 = *std::min_element(f.x.begin(), f.x.end()), x1 = *std::max_element(f.x.begin(), f.x.end());
    const double y0 = *std::min_element(f.y.begin(), f.y.end()), y1 = *std::max_element(f.y.begin(), f.y.end());
    bool axes = true;
    for (size_t k = 0; k < 4; ++k) axes = axes && (f.x[k] == x0 || f.x[k] == x1) && (f.y[k] == y0 || f.y[k] == y1);
    if (axes && std::fabs(x1 - x0 - 30) < 1.5) boxes.push_back({x0, y0, x1, y1});
  }
  std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
  return boxes;
}

// The colour bar of the bands at 2 %, 10 % of the window, half its height high: on a page of
// every format and number of images it stands where the screen has it, in the window's
// pixels of its image (so inside the image, beside the model as on the screen), its boxes
// as wide and high as there, its labels in the column left of them. It kept the size of a
// one-image page on a sheet of six and ran into the image above; on a one-image upright
// page it stood twice as wide as on the screen, over the model's left column.
TEST_F(PictureRules, TheColourBarStandsInItsImageAsOnTheScreen) {
  writetemperatures();
  const std::string bands =
      "#postdata $l _1 0 _2 ./temperature.txt \n#scalarfield 362 $n \n#scalarfield 362 $s 1 _1 0 1.000000 _2  \n"
      "#scalarfield 365 $s _1 20 20 10 40 _2 0,4,8 _3  _4  _5 1 -1 \n"
      "#scalarfield 364 _1 2 0 2 2 0 1 1 _2 30 0.000000 _3  _4  _5  _6  _7 0 0 2 \n";
  lines("start.dem", std::string(kStart).substr(13) + bands);
  const int32_t n = scalarstate.classtablesize;
  ASSERT_GE(n, 3);
  const double w = glwidth, h = glheight;
  const double left = std::floor(2 * w / 100), low = std::floor(10 * h / 100);
  const double step = std::floor(std::floor(50 * h / 100) / n);
  // The model's picture: the box of its corners seen. The bar stands beside it (at most
  // 40 + 30 pixels wide from its left place and up the window's middle half).
  const Eye eye = eyeofview();
  double model[4] = {1e30, 1e30, -1e30, -1e30};
  for (int32_t v = 1; v <= festruct.nodecount; ++v) {
    const std::array<double, 3> p = coord(festruct, v);
    const Seen at = see(eye, p.data());
    model[0] = std::min(model[0], at.x), model[1] = std::min(model[1], at.y);
    model[2] = std::max(model[2], at.x), model[3] = std::max(model[3], at.y);
  }
  const bool beside = left + 70 < model[0] || low + (n - 1) * step < model[1] || low > model[3];
  ASSERT_TRUE(beside) << "the scene's bar would stand over the model";
  for (const int values : {0, 5}) {
    SCOPED_TRACE(values);
    const std::string bar = "#scalarfield 363 $b _1 0 2 " + std::to_string(values) + " 0 2 1 _2 2,10,50 _3 20,5 \n";
    lines("bar.dem", bar);
    // The screen: box k in class colour k, from the bar's place up (the boxes right of the
    // labels' column, at least 40 pixels, when there are labels).
    const WindowPicture screen = capturewindow();
    const double boxleft = left + (values > 0 ? 40 : 0);
    for (int32_t k = 0; k + 1 < n; ++k) {
      const std::vector<std::pair<double, double>> at = {{boxleft + 26, low + k * step + step / 2}};
      const uint8_t* colour = colourtable[scalarstate.classcolours[static_cast<size_t>(k)]];
      EXPECT_EQ(sharenear(screen, at, [&](const uint8_t* c) { return near(c, colour); }), 1.0) << "box " << k;
    }
    for (const int format : {0, 1}) {
      for (int count = 1; count <= 6; ++count) {
        SCOPED_TRACE(std::to_string(count) + " images, format " + std::to_string(format));
        MessageCapture said;
        const std::vector<vktest::PageImage> images =
            vktest::drawnimages(page("#scalarfield 365 $p \n" + bar, said, count, format));
        ASSERT_EQ(images.size(), 1u);
        const vktest::PageImage& image = images[0];
        const std::vector<std::array<double, 4>> boxes = barboxes(image);
        ASSERT_EQ(boxes.size(), static_cast<size_t>(n - 1));
        for (int32_t k = 0; k + 1 < n; ++k) {
          const auto& b = boxes[static_cast<size_t>(k)];
          EXPECT_NEAR(b[1], low + k * step, 0.5) << "box " << k;
          EXPECT_NEAR(b[3] - b[1], step, 0.5) << "box " << k;
          if (values == 0) {
            EXPECT_NEAR(b[0], left, 0.5);
          } else {
            EXPECT_GE(b[0], left + 40);
          }
          EXPECT_LT(b[2], w);
        }
        // The labels: inside the bar's column, left of the boxes, inside the window.
        EXPECT_EQ(image.texts.size(), static_cast<size_t>(values > 0 ? values : 0));
        for (const vktest::PageText& t : image.texts) {
          double em = 0;
          for (const char c : t.text) em += c == '-' ? 0.333 : c == '.' ? 0.25 : 0.5;
          EXPECT_GE(t.x, left - 0.5) << t.text;
          EXPECT_LE(t.x + em * t.size, boxes[0][0]) << t.text;
          EXPECT_GT(t.y, 0);
          EXPECT_LT(t.y + t.size, h);
        }
      }
    }
  }
}

// The refusals of a picture, on the screen and with a page open: the window keeps the
// picture it had (a vibration asked for 5,000 images cleared it to black), and a run without
// a desktop says the refusal and, in the same line, that the page is not written, once on
// each of its output streams (it said the page's line a second time after the refusal),
// ends with status 1, and leaves the older page of the name as it was. A vibration inside
// an open page made no frames, said nothing, ended with 0 and closed an empty page over
// the older one.
TEST_F(PictureRules, ARefusedPictureKeepsTheWindowsPictureAndTheOlderPage) {
  writevectors("vectors.txt", {});
  writetemperatures();
  const std::string results =
      "#postdata $l _1 0 _2 ./temperature.txt \n#postdata $l _1 0 _2 ./vectors.txt \n#vectorfield 377 \n";
  struct Refusal {
    const char* name;
    const char* lines;
    const char* said;
  };
  const Refusal refusals[] = {
      {"deformation beyond a picture", "#vectorfield 372 _1 0 2 4 0 30 1e30 _2 1,4 _3 0,0 \n", "is not drawn: node"},
      {"vibration beyond a picture", "#vectorfield 373 $p _1 1 0 3 1 0 1e30 30 _2 0,0 \n", "is not drawn: node"},
      {"vibration of 5,000 images", "#vectorfield 373 $p _1 1 0 5000 1 0 1 30 _2 0,0 \n", "At most 1000 images"},
      {"bands on a deformation beyond a picture",
       "#scalarfield 362 $n \n#scalarfield 362 $s 1 _1 0 1.000000 _2  \n"
       "#scalarfield 364 _1 2 0 2 2 1 1 1 _2 30 1e30 _3  _4  _5  _6  _7 0 0 2 \n",
       "is not drawn: node"},
  };
  // The window: a deformed picture shown, then each refusal (in the same replay: a replay
  // starts with an empty window).
  const std::string shown = std::string(kStart).substr(13) + results + "#vectorfield 372 _1 0 2 4 0 30 1 _2 1,4 _3 0,0 \n";
  lines("start.dem", shown);
  const WindowPicture before = capturewindow();
  ASSERT_GT(before.width, 0);
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    MessageCapture said;
    lines("refused.dem", shown + r.lines);
    EXPECT_GE(said.count(r.said), 1) << said.text();
    EXPECT_TRUE(capturewindow().rgba == before.rgba) << "the window's picture changed";
  }
  // Without a desktop, a page open after a good picture.
  const std::string old = "%!PS-Adobe-3.0\n% an older page\n";
  const Refusal inpage[] = {refusals[0], refusals[3],
                            {"vibration into a page", "#vectorfield 373 $p _1 1 0 3 1 0 1 30 _2 0,0 \n",
                             "The vibration is not made"}};
  for (const Refusal& r : inpage) {
    SCOPED_TRACE(r.name);
    { std::ofstream(scratch + "/older.ps") << old; }
    writedemo("run.dem", std::string(kStart) + results + "#postscript _1 1 _2 1 0 _3 older.ps _4 0 0 0 0 0 0 0 0 \n" +
                             "#plotstruct _1 0 4 1.00 0 0 _2 1 0 0 0 0 0 _3 1 2 0 _4 m_elem \n" + r.lines +
                             "#postscript _1 0 \n");
    const std::string cmd = "cd \"" + scratch + "\" && env -u DISPLAY QT_QPA_PLATFORM=offscreen " +
                            std::string(VORNIKA_BINARY_DIR) + "/app/vornika run.dem >stdout.txt 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    for (const char* stream : {"stdout.txt", "stderr.txt"}) {
      const std::string text = readfile(scratch + "/" + stream);
      EXPECT_EQ(countof(text, "older.ps is not written"), 1) << stream << ":\n" << text;
      const size_t at = text.find(r.said);
      ASSERT_NE(at, std::string::npos) << stream << ":\n" << text;
      EXPECT_LT(text.find("older.ps is not written", at), text.find('\n', at)) << "not said with the refusal";
    }
    EXPECT_EQ(readfile(scratch + "/older.ps"), old);
  }
}

}  // namespace

// Two beams in a row (nodes 1, 2, 3 along x), the end node moved 1e7, 1e9 and 1e17 off: on
// the screen the beam to it runs from node 2 to the window's border in its direction, the
// other beam stays where it is, and nothing else is drawn (a line off its direction leaves
// pixels where no line belongs).
TEST_F(PictureRules, ABeamToAFarNodeRunsToTheBorderAndNothingElseIsDrawn) {
  for (const double distance : {1e7, 1e9, 1e17}) {
    SCOPED_TRACE(distance);
    exitprogram();
    startprogram();
    installgraphicswindow();
    creategraphicswindow();
    lines("beams.dem",
          "#changestruct _1 2 \n#defnode $e _1 1 0 0 _2 0,0,0 \n#defnode $e _1 1 1 0 _2 4,0,0 \n"
          "#defnode $e _1 1 2 0 _2 8,0,2 \n#defelem _1 1 20 1 1 _2 1,2 \n#defelem _1 2 20 1 1 _2 2,3 \n"
          "#plotstruct _1 0 4 1.00 0 0 _2 0 0 0 0 0 0 _3 1 2 1 _4 m_elem \n#drehung $s _1 10 10 10 15 _2 35 25 15 \n");
    ASSERT_GE(festruct.elemcount, 2);
    ASSERT_GE(festruct.nodecount, 3);
    const Eye eye = eyeofview();
    const std::array<double, 3> first = coord(festruct, 1), middle = coord(festruct, 2), end = coord(festruct, 3);
    const double moved[3] = {end[0] + distance * kAway[0], end[1] + distance * kAway[1], end[2] + distance * kAway[2]};
    float* c = festruct.editcoord(3);
    for (int a = 0; a < 3; ++a) c[a] = static_cast<float>(moved[a]);
    lines("draw.dem", "#plotstruct _1 0 4 1.00 0 0 _2 1 0 0 0 0 0 _3 1 2 0 _4 m_elem \n");
    const WindowPicture screen = capturewindow();
    ASSERT_GT(screen.width, 0);
    keeppicture(screen, "beams 1e" + std::to_string(std::lround(std::log10(distance))));
    const std::vector<std::pair<double, double>> ray = expectedray(eye, middle.data(), moved);
    ASSERT_GT(ray.size(), 10u) << "the beam leaves the window at once";
    EXPECT_GE(sharenear(screen, ray, [](const uint8_t* p) { return near(p, colourtable[4]); }), 0.95)
        << "the beam to the far node is not drawn to the border";
    const Seen a = see(eye, first.data()), b = see(eye, middle.data());
    const auto& last = ray.back();
    const auto& before = ray[ray.size() - 2];
    const std::vector<ScreenLine> belong = {
        {a.x, a.y, b.x, b.y}, {b.x, b.y, last.first + 3 * (last.first - before.first), last.second + 3 * (last.second - before.second)}};
    EXPECT_EQ(strays(screen, colourtable[backgroundcolour], belong), 0) << "pixels off every line that belongs";
  }
}
