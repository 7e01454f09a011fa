// Pictures that follow the commands, in the real graphics window: after a command changes
// what there is to see, the window shows it (the current structure, what was read, what was
// stored), never only the axes while there is something to show, and never the structure
// that is no longer current.
#include <gtest/gtest.h>

#include <QTimer>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "application.h"
#include "cpprout/editing/defnode.h"
#include "cpprout/editing/state.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/demosession.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/pausewindow.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/graphics/windowcapture.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/subdivision/division.h"
#include "cpprout/subdivision/state.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/state.h"
#include "mfcrout/glwindow.h"
#include "platform/dialogs.h"
#include "platform/glsurface.h"
#include "platform/loops.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "support/files.h"
#include "support/messagecapture.h"
#include "x11fixture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples";

bool background(const WindowPicture& p, int32_t x, int32_t y) {
  const size_t k = 4 * (static_cast<size_t>(y) * p.width + x);
  return p.rgba[k] == colourtable[backgroundcolour][0] && p.rgba[k + 1] == colourtable[backgroundcolour][1] &&
         p.rgba[k + 2] == colourtable[backgroundcolour][2];
}

// The pixels that are not background.
int64_t drawn(const WindowPicture& p) {
  int64_t n = 0;
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) n += background(p, x, y) ? 0 : 1;
  return n;
}

// Something beside the axis triad: a thousandth of the window at least (the triad alone is a
// fifth of that).
bool showssomething(const WindowPicture& p) { return p.width > 0 && drawn(p) > int64_t(p.width) * p.height / 1000; }

// Whether the window shows something within a few pixels of the point.
bool drawnnear(const WindowPicture& p, const float* xyz) {
  const float point[6] = {0, 0, 0, xyz[0], xyz[1], xyz[2]};
  int32_t w[6] = {};
  projectpoints(point, nullptr, w, 1, 0);
  for (int32_t dy = -3; dy <= 3; ++dy)
    for (int32_t dx = -3; dx <= 3; ++dx) {
      const int32_t x = w[3] + dx, y = w[4] + dy;
      if (x >= 0 && y >= 0 && x < p.width && y < p.height && !background(p, x, y)) return true;
    }
  return false;
}

class PicturesFollow : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    app::resetprogramstate();
    installgraphicshooks();
    installlibraryhooks();  // as the program fills them at start-up
    winslots[4] = WindowSlot{30, 40, 400, 300};
    creategraphicswindow();
    ASSERT_TRUE(waitfor([] { return glwidth == 400 && glheight == 300; }));
    // As the program starts: the plot dialog open, with its point size for the nodes.
    runcommand(10, 0, nullptr);
    dir = fs::temp_directory_path() / ("vk_pictures_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* f : {"strip.mes", "strip.mut", "plate.fes", "vdafs.vda"})
      fs::copy_file(kExamples + "/" + f, dir / f);
  }
  void TearDown() override {
    platform::killalltimers();
    destroygraphicswindow();
    app::resetprogramstate();
    fs::remove_all(dir);
  }
  // A journal line run as a demo line runs it (without playing a demo).
  void line(int32_t code, const std::string& text) { runcommand(code, 1, text.c_str()); }
  std::string path(const char* name) const { return (dir / name).string(); }
  fs::path dir;
  BoxAnswers boxes;
};

// Activating the other structure shows it (the plot it would get from "Plot"), not the
// structure shown before and not an empty window; the window's title names it.
TEST_F(PicturesFollow, ActivatingAStructureShowsIt) {
  line(5, "#loadstruct _1 1 _2 0 0 _3 " + path("strip") + " ");
  changestruct("#changestruct _1 2 ", 0);
  line(5, "#loadstruct _1 2 _2 0 0 _3 " + path("plate") + " ");
  line(10, "#plotstruct _1 0 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 1 1 _4 m_elem ");
  const WindowPicture fe = capturewindow();
  ASSERT_TRUE(showssomething(fe));
  ASSERT_EQ(currentstructtype, 2);

  runcommand(53, 0, nullptr);  // "Activate MacroStr"
  ASSERT_EQ(currentstructtype, 1);
  const WindowPicture macro = capturewindow();
  EXPECT_TRUE(showssomething(macro));
  EXPECT_NE(macro.rgba, fe.rgba);
  EXPECT_EQ(plotparams.structtype, 1);
  EXPECT_NE(glwindow->surface()->title().find("Macro"), std::string::npos) << glwindow->surface()->title();
  // Each node of the macro structure is in the picture.
  for (int32_t n = 1; n <= macrostruct.nodecount; ++n) EXPECT_TRUE(drawnnear(macro, macrostruct.coord(n))) << n;

  runcommand(53, 0, nullptr);  // "Activate FE-Str"
  ASSERT_EQ(currentstructtype, 2);
  const WindowPicture back = capturewindow();
  EXPECT_TRUE(showssomething(back));
  EXPECT_EQ(plotparams.structtype, 2);
  for (int32_t n = 1; n <= festruct.nodecount; ++n) EXPECT_TRUE(drawnnear(back, festruct.coord(n))) << n;
  EXPECT_NE(glwindow->surface()->title().find("FE"), std::string::npos) << glwindow->surface()->title();
}

// Switching to a structure without elements empties the picture and says why.
TEST_F(PicturesFollow, ActivatingAnEmptyStructureSaysSo) {
  line(5, "#loadstruct _1 1 _2 0 0 _3 " + path("strip") + " ");
  line(10, "#plotstruct _1 0 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 1 1 _4 m_elem ");
  ASSERT_TRUE(showssomething(capturewindow()));
  MessageCapture capture;
  runcommand(53, 0, nullptr);
  ASSERT_EQ(currentstructtype, 2);
  EXPECT_FALSE(showssomething(capturewindow()));
  EXPECT_EQ(capture.count(loadtext(65704)), 1) << capture.text();
}

// Nodes typed into "Define nodes" on an empty program are in the picture at once, the first
// alone too (a structure of one point is framed as well), and stay there when the dialog
// closes.
TEST_F(PicturesFollow, DefinedNodesAreShown) {
  runcommand(7, 0, nullptr);
  ASSERT_NE(defnodecmd, nullptr);
  platform::Dialog* d = defnodecmd->dialogwindow();
  ASSERT_NE(d, nullptr);
  const float nodes[3][3] = {{100, 0, 0}, {300, 0, 0}, {300, 150, 0}};
  WindowPicture p;
  for (const auto& n : nodes) {
    settextof(d, 1246, std::to_string(n[0]) + " " + std::to_string(n[1]) + " " + std::to_string(n[2]));
    click(d, 1287);
    p = capturewindow();
    EXPECT_TRUE(drawnnear(p, n)) << "node " << macrostruct.nodecount << " at " << n[0] << " " << n[1];
  }
  ASSERT_EQ(macrostruct.nodecount, 3);
  for (const auto& n : nodes) EXPECT_TRUE(drawnnear(p, n)) << n[0] << " " << n[1];
  click(d, 2);  // Cancel: the new nodes join the structure's picture
  p = capturewindow();
  for (const auto& n : nodes) EXPECT_TRUE(drawnnear(p, n)) << n[0] << " " << n[1];
  EXPECT_EQ(plotparams.structtype, 1);
  EXPECT_EQ(plotparams.elemcount, 3);
}

// A structure file loaded into the current structure is shown at once: on an empty program,
// and in place of the structure shown before it (all of the new one, framed anew).
TEST_F(PicturesFollow, LoadedStructureIsShown) {
  line(5, "#loadstruct _1 1 _2 0 0 _3 " + path("strip") + " ");
  ASSERT_GT(macrostruct.elemcount, 0);
  const WindowPicture macro = capturewindow();
  ASSERT_TRUE(showssomething(macro));
  for (int32_t n = 1; n <= macrostruct.nodecount; ++n) EXPECT_TRUE(drawnnear(macro, macrostruct.coord(n))) << n;
  runcommand(53, 0, nullptr);  // "Activate FE-Str": empty, the picture too
  ASSERT_EQ(currentstructtype, 2);
  ASSERT_FALSE(showssomething(capturewindow()));
  line(5, "#loadstruct _1 2 _2 0 0 _3 " + path("plate") + " ");
  ASSERT_GT(festruct.elemcount, 0);
  const WindowPicture fe = capturewindow();
  ASSERT_TRUE(showssomething(fe));
  EXPECT_NE(fe.rgba, macro.rgba);
  EXPECT_EQ(plotparams.structtype, 2);
  for (int32_t n = 1; n <= festruct.nodecount; ++n) EXPECT_TRUE(drawnnear(fe, festruct.coord(n))) << n;
}

// "Apply" of the Subdivision page draws the new mesh over the macro structure and says how
// to make it current.
TEST_F(PicturesFollow, SubdivisionShowsTheNewMesh) {
  line(5, "#loadstruct _1 1 _2 0 0 _3 " + path("strip") + " ");
  line(5, "#loadstruct _1 3 _2 0 0 _3 " + path("strip") + " ");
  line(10, "#plotstruct _1 0 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 1 1 _4 m_elem ");
  const WindowPicture macro = capturewindow();
  ASSERT_TRUE(showssomething(macro));
  MessageCapture capture;
  runcommand(32, 0, nullptr);
  ASSERT_NE(divisioncmd, nullptr);
  ASSERT_TRUE(divisioncmd->sheet);
  line(54, "#ewahldlg $a ");
  constexpr int32_t kSubdivisionPage = 8;  // sheet index of the page "Subdivision"
  divisioncmd->sheet->activatepage(kSubdivisionPage);
  platform::Dialog* page = divisioncmd->sheet->page(kSubdivisionPage);
  ASSERT_NE(page, nullptr);
  boxes.expect(QMessageBox::Yes);  // "Subdivision is not matching ... subdivide nevertheless ?"
  click(page, 1);  // "Apply"
  ASSERT_GT(festruct.elemcount, macrostruct.elemcount);
  const WindowPicture mesh = capturewindow();
  EXPECT_GE(findnameslot("eltemp", 0), 0);
  // The inner edges of the mesh add lines to the macro structure's outline.
  EXPECT_GT(drawn(mesh), drawn(macro) + 100);
  for (int32_t n = 1; n <= festruct.nodecount; ++n) EXPECT_TRUE(drawnnear(mesh, festruct.coord(n))) << n;
  EXPECT_EQ(capture.count(loadtext(65705)), 1) << capture.text();
  EXPECT_EQ(currentstructtype, 1);
  divisioncmd->close();
}

// A VDAFS file read on the File page is drawn at once.
TEST_F(PicturesFollow, ReadVdafsDataIsShown) {
  ASSERT_FALSE(showssomething(capturewindow()));
  line(76, "#VDAFS 760 _1 1 _2 " + path("vdafs.vda") + " ");
  EXPECT_TRUE(showssomething(capturewindow()));
  boxes.expect(QMessageBox::No);  // "Save VDAFS data to disc ?"
  vdafscmd->close();
}

// Stored constraints are drawn as the node forces are.
TEST_F(PicturesFollow, StoredConstraintsAreShown) {
  changestruct("#changestruct _1 2 ", 0);
  line(5, "#loadstruct _1 2 _2 0 0 _3 " + path("plate") + " ");
  line(10, "#plotstruct _1 0 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 1 1 _4 m_elem ");
  const WindowPicture before = capturewindow();
  line(55, "#kwahldlg $w _1 1 4 7 ");
  MessageCapture capture;
  line(49, "#restrictions $s _1 6 2 1 0 0 0 0 0 0 10.000000 _2 G _3 123 ");
  const WindowPicture after = capturewindow();
  EXPECT_GT(drawn(after), drawn(before) + 50);
  EXPECT_EQ(capture.count("Node data for index 1 stored"), 1) << capture.text();
}

// Element IDs in the hidden-line style stand on the faces the window shows of their own
// elements: on the block of twelve hexahedra, every number the IDs add to the picture lies
// on a face of the block that faces the viewer, and no such face holds two numbers (the
// number of an element behind, drawn at its centre, would stand inside the face of the
// element in front of it, beside that element's own number).
TEST_F(PicturesFollow, ElementIdsStandOnTheFacesSeen) {
  fs::copy_file(kExamples + "/block.fes", dir / "block.fes");
  changestruct("#changestruct _1 2 ", 0);
  line(5, "#loadstruct _1 2 _2 0 0 _3 " + path("block") + " ");
  line(10, "#plotstruct _1 1 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 1 0 _4 m_elem ");
  const WindowPicture bare = capturewindow();
  line(6, "#plotnum _1 1 1 0.700000 ");
  const WindowPicture numbered = capturewindow();
  ASSERT_EQ(bare.width, numbered.width);
  ASSERT_EQ(festruct.elemcount, 12);
  // The block's hexahedra are boxes on the axes: each one's extent from its eight corners.
  const StructureContainer& s = festruct;
  std::vector<std::array<float, 6>> box(13);
  std::array<float, 6> block = {1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
  for (int32_t e = 1; e <= 12; ++e) {
    box[e] = {1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
    for (int32_t k = 0; k < 8; ++k)
      for (int32_t a = 0; a < 3; ++a) {
        const float v = s.coord(s.row(e)[4 + k])[a];
        box[e][2 * a] = std::min(box[e][2 * a], v);
        box[e][2 * a + 1] = std::max(box[e][2 * a + 1], v);
        block[2 * a] = std::min(block[2 * a], v);
        block[2 * a + 1] = std::max(block[2 * a + 1], v);
      }
  }
  // The window polygons of the sides of the block (the block is convex) that face the
  // viewer: a side faces the viewer when its centre is nearer than its element's centre.
  std::vector<std::array<int32_t, 8>> front;
  for (int32_t e = 1; e <= 12; ++e)
    for (int32_t a = 0; a < 3; ++a)
      for (int32_t side = 0; side < 2; ++side) {
        if (box[e][2 * a + side] != block[2 * a + side]) continue;  // inside the block
        const int32_t u = (a + 1) % 3, v = (a + 2) % 3;
        float points[3 * 7] = {};  // 1-based: four corners, the side's centre, the element's centre
        const int32_t cu[4] = {0, 1, 1, 0}, cv[4] = {0, 0, 1, 1};
        for (int32_t k = 0; k < 4; ++k) {
          points[3 * (k + 1) + a] = box[e][2 * a + side];
          points[3 * (k + 1) + u] = box[e][2 * u + cu[k]];
          points[3 * (k + 1) + v] = box[e][2 * v + cv[k]];
        }
        for (int32_t c = 0; c < 3; ++c) {
          points[15 + c] = (box[e][2 * c] + box[e][2 * c + 1]) / 2;
          points[18 + c] = points[15 + c];
        }
        points[15 + a] = box[e][2 * a + side];
        int32_t w[3 * 7] = {};
        projectpoints(points, nullptr, w, 6, 0);
        if (w[17] >= w[20]) continue;  // turned away
        front.push_back({w[3], w[4], w[6], w[7], w[9], w[10], w[12], w[13]});
      }
  ASSERT_GE(front.size(), 4u);
  const auto inside = [](const std::array<int32_t, 8>& q, double x, double y) {
    int32_t sides = 0;
    for (int32_t k = 0; k < 4; ++k) {
      const double ax = q[2 * k], ay = q[2 * k + 1], bx = q[2 * ((k + 1) % 4)], by = q[2 * ((k + 1) % 4) + 1];
      const double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
      sides += cross > 0 ? 1 : cross < 0 ? -1 : 0;
    }
    return sides == 4 || sides == -4;
  };
  // The numbers: the pixels the IDs changed, gathered into groups of pixels at most six
  // apart across and three up or down (the digits of one number stand side by side).
  const int32_t width = numbered.width, height = numbered.height;
  std::vector<int32_t> group(static_cast<size_t>(width) * height, 0);
  const auto changed = [&](int32_t x, int32_t y) {
    const size_t k = 4 * (static_cast<size_t>(y) * width + x);
    return !std::equal(&bare.rgba[k], &bare.rgba[k] + 3, &numbered.rgba[k]);
  };
  std::vector<std::array<double, 2>> centres;  // the middle of each group's extent
  for (int32_t y0 = 0; y0 < height; ++y0)
    for (int32_t x0 = 0; x0 < width; ++x0) {
      if (!changed(x0, y0) || group[static_cast<size_t>(y0) * width + x0] != 0) continue;
      const int32_t g = static_cast<int32_t>(centres.size()) + 1;
      int32_t lo[2] = {x0, y0}, hi[2] = {x0, y0};
      std::vector<std::array<int32_t, 2>> todo = {{x0, y0}};
      group[static_cast<size_t>(y0) * width + x0] = g;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        lo[0] = std::min(lo[0], x), lo[1] = std::min(lo[1], y), hi[0] = std::max(hi[0], x), hi[1] = std::max(hi[1], y);
        for (int32_t dy = -3; dy <= 3; ++dy)
          for (int32_t dx = -6; dx <= 6; ++dx) {
            const int32_t nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height || !changed(nx, ny)) continue;
            int32_t& mark = group[static_cast<size_t>(ny) * width + nx];
            if (mark != 0) continue;
            mark = g;
            todo.push_back({nx, ny});
          }
      }
      centres.push_back({(lo[0] + hi[0]) / 2.0, (lo[1] + hi[1]) / 2.0});
    }
  ASSERT_GE(centres.size(), 4u);
  std::vector<int32_t> held(front.size(), 0);
  for (const auto& c : centres) {
    bool onafront = false;
    for (size_t f = 0; f < front.size(); ++f)
      if (inside(front[f], c[0], c[1])) {
        onafront = true;
        ++held[f];
      }
    EXPECT_TRUE(onafront) << "a number at " << c[0] << " " << c[1] << " stands on no side facing the viewer";
  }
  for (size_t f = 0; f < front.size(); ++f)
    EXPECT_LE(held[f], 1) << "the side at " << front[f][0] << " " << front[f][1] << " holds " << held[f] << " numbers";
}


// The program as it starts (the plot dialog's settings, the macro structure current, no
// plot yet), playing demos step by step as the desktop does: at every pause the user sees
// the window.
class FirstPictures : public AppFixture {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_X11();
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const char* f : {"block.fes", "plate.fes", "bracket.dxf", "bracket.efe", "bracket.efp",
                          "tour.dem", "shell.fes"})
      fs::copy_file(kExamples + "/" + f, fs::path(scratch) / f);
    start = fs::current_path();
    fs::current_path(scratch);
  }
  void TearDown() override {
    if (scratch.empty()) return;
    fs::current_path(start);
    nosaving();
    AppFixture::TearDown();
  }
  // What the demos made needs no saving at the exit.
  void nosaving() const { savedforexit(scratch + "/kept"); }
  // A fresh program.
  void restart() {
    nosaving();
    exitprogram();
    startprogram();
  }
  // Plays the demo file step by step; at every pause look() sees the window, and the playback
  // goes on while it returns true. The number of pauses.
  int32_t playstepwise(const std::string& file, const std::function<bool()>& look) {
    int32_t pauses = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (!demosession || demosession->waitstate >= 0) return;
      ++pauses;
      if (look())
        shownextimage();
      else
        demosession->waitstate = 0;  // "Stop"
    });
    user.start(10);
    play(file);
    return pauses;
  }
  static std::string title() { return glwindow->surface()->title(); }
  // The title the window has for the current structure's element count.
  static std::string titlenow() {
    return std::string(currentstructtype == kFeStruct ? "FE-Structure: " : "Macro-Structure: ") +
           std::to_string(currentstruct->elemcount) + " Elements";
  }
  // Whether every node of the current structure is drawn where it projects.
  static bool shownodes(const WindowPicture& p, std::string& missing) {
    for (int32_t n = 1; n <= currentstruct->nodecount; ++n)
      if (!drawnnear(p, currentstruct->coord(n))) missing += " " + std::to_string(n);
    return missing.empty();
  }
  fs::path start;
};

// Nodes and beams typed into a new structure, before any "Plot": each is in the picture as
// it comes, and the window's title counts the elements at every step.
TEST_F(FirstPictures, NewNodesAndBeamsAreShownAndCounted) {
  const float nodes[3][3] = {{100, 0, 0}, {300, 0, 0}, {300, 150, 0}};
  int32_t defined = 0;
  const int32_t pauses = playstepwise(
      writedemo("new.dem", "#demovers 60\n#defnode $e _1 1 0 0 _2 100,0,0 \n#defnode $e _1 1 1 0 _2 300,0,0 \n"
                           "#defnode $e _1 1 2 0 _2 300,150,0 \n#defelem _1 11 20 1 1 _2 1,2 \n"
                           "#defelem _1 12 20 1 1 _2 2,3 \n"),
      [&] {
        const WindowPicture p = capturewindow();
        EXPECT_EQ(title(), titlenow());
        defined = std::min(macrostruct.nodecount, 3);
        for (int32_t n = 0; n < defined; ++n) EXPECT_TRUE(drawnnear(p, nodes[n])) << "node " << n + 1;
        if (macrostruct.elemcount > 3) {
          // The beams: their middles.
          for (int32_t b = 0; b < macrostruct.elemcount - 3; ++b) {
            const float middle[3] = {(nodes[b][0] + nodes[b + 1][0]) / 2, (nodes[b][1] + nodes[b + 1][1]) / 2, 0};
            EXPECT_TRUE(drawnnear(p, middle)) << "beam " << b + 1;
          }
        }
        return true;
      });
  EXPECT_EQ(pauses, 5);
  EXPECT_EQ(macrostruct.elemcount, 5);
}

// A structure read from a file by any reader is in the window at once, all of it (framed
// anew in place of the one it replaced), and the title counts it.
TEST_F(FirstPictures, StructuresReadAreShownAtOnce) {
  // A strip of two quadrilaterals far from the plate it replaces.
  writedemo("deck.dat",
            "BEGIN BULK\nGRID,1,,100.,100.,0.\nGRID,2,,200.,100.,0.\nGRID,3,,300.,100.,0.\nGRID,4,,100.,150.,0.\n"
            "GRID,5,,200.,150.,0.\nGRID,6,,300.,150.,0.\nCQUAD4,1,1,1,2,5,4\nCQUAD4,2,1,2,3,6,5\nENDDATA\n");
  writedemo("square.txt", "A square of two triangles.\nVertices\n4\n10, 10, 0\n30, 10, 0\n30, 30, 0\n10, 30, 0\n"
                          "Faces\n2\n1, 1, 1, 2, 3\n1, 1, 1, 3, 4\n");
  struct Read {
    const char* name;
    const char* lines;
    int32_t elements;
  };
  const Read reads[] = {
      {"a drawing, into the macro structure",
       "#getautocad $f _4 ./bracket.dxf \n"
       "#getautocad $l _1 1 1 1 _2 50 160 0 1 _3 0 0 40 0.000000 _4 ./bracket.dxf _5 2 0 \n",
       5},
      {"an ASCII pair", "#changestruct _1 2 \n#loadascii _1 0 0 0 0 0 0 0 0 _2 ./bracket.efp \n", 8},
      {"vertices and faces in place of the plate",
       "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n#leserst _1 0 0 0 0 0 0 0 0 _2 ./square.txt \n", 2},
      {"a NASTRAN deck in place of the plate shown",
       "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
       "#plotstruct _1 0 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 1 1 _4 m_elem \n#nastran $r _2 ./deck.dat \n",
       2},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.name);
    restart();
    WindowPicture last;
    playstepwise(writedemo("read.dem", std::string("#demovers 60\n") + r.lines), [&] {
      last = capturewindow();
      return true;
    });
    ASSERT_EQ(currentstruct->elemcount, r.elements);
    EXPECT_EQ(title(), titlenow());
    std::string missing;
    EXPECT_TRUE(shownodes(last, missing)) << "nodes not drawn:" << missing;
  }
}

// The tour's first picture is the block its first caption speaks of: the switch to the
// empty FE structure before it leaves nothing to look at and makes no pause.
TEST_F(FirstPictures, TheTourOpensOnTheBlock) {
  int32_t pauses = 0;
  WindowPicture first;
  playstepwise(scratch + "/tour.dem", [&] {
    if (++pauses == 1) first = capturewindow();
    return false;
  });
  ASSERT_EQ(pauses, 1);
  ASSERT_EQ(festruct.elemcount, 12);
  std::string missing;
  EXPECT_TRUE(shownodes(first, missing)) << "nodes not drawn:" << missing;
}

}  // namespace
