// Pictures that follow the commands, in the real graphics window: after a command changes
// what there is to see, the window shows it (the current structure, what was read, what was
// stored), never only the axes while there is something to show, and never the structure
// that is no longer current.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "application.h"
#include "cpprout/editing/defnode.h"
#include "cpprout/editing/state.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/messages.h"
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

}  // namespace
