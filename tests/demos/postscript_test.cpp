// PostScript output end to end: a structure is loaded and plotted by replayed journal
// lines while the PostScript dialog, driven by control id, writes the sheet; every file
// must render with Ghostscript, and the print button runs the configured command.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/graphics/services.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/viewcmd.h"
#include "cpprout/graphics/windowcapture.h"
#include "cpprout/graphics/windowlogic.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "mfcrout/glwindow.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "platform/glsurface.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/pictureappfixture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

// Renders the file with Ghostscript; true when it reports no error.
bool renders(const std::string& p) {
  const std::string cmd = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=nullpage '" + p + "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}


// The filled polygons of a page ("n x y m x y l ... c fill") that are more than slivers
// (a hundredth of the largest): a face seen edge-on may or may not cover a pixel of the
// window, depending on its size, and shows nothing either way.
int countfaces(const std::string& text) {
  std::vector<double> areas;
  std::size_t end = 0;
  while ((end = text.find("c fill\n", end)) != std::string::npos) {
    // The path's start: "n" at the start of a line or after a colour.
    std::size_t start = end;
    while (start > 0 && !(text.compare(start, 2, "n ") == 0 && (text[start - 1] == ' ' || text[start - 1] == '\n')))
      --start;
    std::vector<double> x, y;
    std::size_t at = start + 2;
    double a = 0, b = 0;
    int used = 0;
    while (at < end && std::sscanf(text.c_str() + at, "%lf %lf %*c%n", &a, &b, &used) == 2) {
      x.push_back(a);
      y.push_back(b);
      at = text.find_first_not_of(" \n", at + static_cast<std::size_t>(used));
    }
    double area = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
      const std::size_t j = (k + 1) % x.size();
      area += x[k] * y[j] - x[j] * y[k];
    }
    areas.push_back(std::abs(area) / 2);
    end += 7;
  }
  double largest = 0;
  for (double a : areas) largest = std::max(largest, a);
  return static_cast<int>(std::count_if(areas.begin(), areas.end(), [&](double a) { return a > largest / 100; }));
}

// How many of a page's fills are painted in a colour ("r g b rgb" or "v sg" as the page
// writes it): the colour set last before each fill.
int fillsincolour(const std::string& text, const std::string& colour) {
  static const std::regex paint(R"([0-9.]+ [0-9.]+ [0-9.]+ rgb|[0-9.]+ sg|c fill)");
  std::string current;
  int n = 0;
  for (auto m = std::sregex_iterator(text.begin(), text.end(), paint); m != std::sregex_iterator(); ++m)
    if (m->str() == "c fill")
      n += current == colour;
    else
      current = m->str();
  return n;
}

// The paths of a page's text, each a list of points: "n" starts one, "x y m" gives its
// first point and "x y l" each further one (a move outside a path places a text).
using PagePoint = std::pair<double, double>;
std::vector<std::vector<PagePoint>> pagepaths(const std::string& text) {
  std::vector<std::vector<PagePoint>> paths;
  std::vector<double> numbers;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    if (word == "n") {
      paths.emplace_back();
    } else if (word == "m" || word == "l") {
      if (numbers.size() >= 2 && !paths.empty() && (word == "l" || paths.back().empty()))
        paths.back().push_back({numbers[numbers.size() - 2], numbers.back()});
    } else {
      char* end = nullptr;
      const double v = std::strtod(word.c_str(), &end);
      if (end != word.c_str() && *end == '\0') {
        numbers.push_back(v);
        continue;
      }
    }
    numbers.clear();
  }
  return paths;
}

// What the last image of a page draws: its text after the last page set-up.
std::string lastimage(const std::string& page) {
  const std::size_t at = page.rfind(" scale \n");
  return at == std::string::npos ? std::string() : page.substr(at);
}

// Replayed plot lines: style, shrink, edge angle, line style, line width (a replayed width
// below 2 counts as 2), colour mode, "Same picture", "Adjust scale".
std::string plotline(int style, const char* shrink, int angle, int linestyle, int width, int colourmode,
                     int same, int adjust = 0) {
  char line[200];
  std::snprintf(line, sizeof line,
                "#plotstruct _1 %d 3 %s 0 0 _2 0 0 %d %d 0 %d _3 %d %d %d _4 m_elem \n", style, shrink,
                angle, linestyle, same, width, colourmode, adjust);
  return line;
}

class PostscriptDemo : public PictureAppFixture {
 protected:
  void SetUp() override {
    PictureAppFixture::SetUp();
    if (HasFatalFailure()) return;
    writestructure();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }

  static int32_t node(StructureContainer& s, float x, float y, float z = 0.0f) { return demonode(s, x, y, z); }
  // Group 2, each element in a colour of its own.
  static void element(StructureContainer& s, int32_t type, std::initializer_list<int32_t> nodes) {
    const int32_t e = demoelement(s, type, 2, nodes);
    s.elemcolor[e] = 3 + e;
  }
  // ps.fes: a quadrilateral, a triangle, a beam and a hexahedron apart from them.
  void writestructure() {
    createstruct(10, 24, 20, 2);
    StructureContainer& f = festruct;
    const int32_t a = node(f, 0, 0), b = node(f, 1, 0), c = node(f, 1, 1), d = node(f, 0, 1);
    const int32_t e = node(f, 2, 0), g = node(f, 2, 1);
    element(f, 40, {a, b, c, d});
    element(f, 30, {b, e, g});
    element(f, 20, {d, g});
    int32_t h[8];
    for (int k = 0; k < 8; ++k)
      h[k] = node(f, 3.0f + (k & 1), (k >> 1) & 1 ? 1.0f : 0.0f, k >= 4 ? 1.0f : 0.0f);
    element(f, 80, {h[0], h[1], h[3], h[2], h[4], h[5], h[7], h[6]});
    ASSERT_EQ(writestructfile(2, path("ps.fes").c_str(), 0, true), FileResult::ok);
    freestruct(2);
  }
  // Loads ps.fes, draws the edge plot on the screen and turns the parallel view so that
  // the whole structure lies inside the window (a face with a point outside the window is
  // left out of PostScript output).
  void loadandplot() {
    play(writedemo("load.dem", "#demovers 60\n#loadstruct _1 2 _2 0 0 _3 ./ps.fes \n#changestruct _1 2 \n" +
                                   plotline(0, "1.00", 0, 0, 1, 1, 0, 1) +
                                   "#drehung $s _1 10 10 10 15 _2 120 90 60 \n"));
    ASSERT_EQ(festruct.elemcount, 4);
    ASSERT_GT(glwidth, 0);
  }
  // Opens the plot dialog as the menu does (null when it did not open).
  static platform::Dialog* openplotdialog() {
    runcommand(10, 0, nullptr);
    return plotstructcmd ? plotstructcmd->dialog.get() : nullptr;
  }
  // Opens the dialog of the postscript command as the menu does.
  platform::Dialog* opendialog() {
    runcommand(73, 0, nullptr);
    if (postscriptcmd == nullptr || !postscriptcmd->dialog) return nullptr;
    return postscriptcmd->dialog.get();
  }
  void replay(const std::string& name, const std::string& lines) {
    play(writedemo(name, "#demovers 60\n" + lines));
  }
  // The program anew, its GL context made when first needed (as without a desktop) or at
  // start (as on a desktop).
  void restart(bool contextatstart) {
    exitprogram();
    resetpostscript();
    resetviewcommand();
    resetgraphictexts();
    destroygraphicswindow();
    platform::setheadlesscontextwait(!contextatstart);
    startprogram();
    platform::setheadlesscontextwait(true);
    installgraphicshooks();
  }
};

TEST_F(PostscriptDemo, OneImageWithEveryPrimitiveOfTheStructurePlots) {
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  loadandplot();
  if (HasFatalFailure()) return;
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  queuepath(path("one.eps"));
  d->control(1017)->click();  // "New file title": the extension becomes ".ps"
  EXPECT_EQ(postscriptcmd->filepath, path("one.ps"));
  d->control(1534)->usertype("1");
  d->control(1)->click();  // "Open file"
  ASSERT_EQ(postscriptmode, 1);
  ASSERT_NE(postscriptcmd->output, nullptr);
  EXPECT_TRUE(d->control(1891)->isenabled());
  EXPECT_FALSE(d->control(1)->isenabled());
  // The hidden-line picture, the sharp edges over it, then the element edges dashed.
  replay("faces.dem", plotline(1, "1.00", 0, 0, 2, 1, 0));
  const long faces = std::ftell(postscriptcmd->output);
  replay("sharp.dem", plotline(2, "1.00", 0, 0, 4, 2, 1));
  const long sharp = std::ftell(postscriptcmd->output);
  replay("edges.dem", plotline(0, "0.50", 0, 2, 3, 2, 1));
  d->control(1892)->click();  // "Close file"
  EXPECT_EQ(postscriptmode, 0);
  EXPECT_EQ(postscriptcmd->output, nullptr);
  EXPECT_TRUE(d->control(1)->isenabled());

  const std::string text = readfile(path("one.ps"));
  ASSERT_FALSE(text.empty());
  const std::size_t page = text.find("grestore\ngsave\n");
  ASSERT_NE(page, std::string::npos);
  const std::string hidden = text.substr(page, static_cast<std::size_t>(faces) - page);
  const std::string edges = text.substr(static_cast<std::size_t>(sharp));
  const std::string sharps = text.substr(static_cast<std::size_t>(faces), static_cast<std::size_t>(sharp - faces));
  // Hidden-line plot: the quadrilateral, the triangle and the faces of the hexahedron that
  // the window shows filled (its three faces toward the viewer, one of them may come in
  // two pieces; not the three behind them), their sides in colour index 1, the beam as a
  // thick line. The hexahedron's face toward +x is seen at a grazing angle in this view
  // (its picture is under a pixel wide, along the sides of the two others): the page may
  // leave it out as a sliver.
  const int hexafaces = fillsincolour(hidden, "1.00 0.00 1.00 rgb");
  EXPECT_GE(hexafaces, 2) << hidden;
  EXPECT_LE(hexafaces, 4) << hidden;
  EXPECT_GE(countof(hidden, "c fill\n"), hexafaces + 2) << hidden;
  EXPECT_NE(hidden.find("2.00 lw\n"), std::string::npos);
  EXPECT_NE(hidden.find("5.00 lw\n"), std::string::npos);
  EXPECT_GE(countof(hidden, " l o\n"), 4 + 3 + 1);
  // Sharp edges: lines only, the width of the plot, no fill.
  EXPECT_EQ(countof(sharps, "fill"), 0);
  EXPECT_NE(sharps.find("4.00 lw\n"), std::string::npos);
  EXPECT_GE(countof(sharps, " l o\n"), 4 + 3 + 1 + 12);
  // Element edges: open polylines (the closed outlines of quadrilateral and triangle, the
  // beam, the four polylines of the hexahedron), dashed, solid again afterwards.
  EXPECT_NE(edges.find("3.00 lw\n[4 4] 0 sd\n"), std::string::npos) << edges;
  EXPECT_EQ(countof(edges, "\no\n"), 1 + 1 + 1 + 4);
  EXPECT_EQ(countof(edges, "fill"), 0);
  EXPECT_NE(edges.find("[] 0 sd\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 17), "showpage\nrestore\n");
  // No display list was compiled while the output went to the file, the names were kept.
  EXPECT_GE(findnameslot("m_elem", 0), 0);
  EXPECT_TRUE(renders(path("one.ps")));
}

// The screen after a page keeps the picture it had, and the plot settings and the plot
// dialog are those of that picture again, not of the plot sent to the page.
TEST_F(PostscriptDemo, ScreenAndPlotDialogAgreeAfterAPage) {
  loadandplot();
  if (HasFatalFailure()) return;
  replay("faces.dem", plotline(1, "1.00", 0, 0, 1, 1, 0));
  const WindowPicture faces = capturewindow();
  ASSERT_GT(faces.width, 0);
  runcommand(10, 0, nullptr);  // the plot dialog, open beside the output
  ASSERT_TRUE(plotstructcmd != nullptr && plotstructcmd->dialog);
  platform::Dialog* plot = plotstructcmd->dialog.get();
  EXPECT_EQ(plot->control(1042)->check(), 1);
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  postscriptcmd->filepath = path("back.ps");
  d->control(1)->click();  // "Open file"
  ASSERT_EQ(postscriptmode, 1);
  plot->control(1041)->click();  // "Edges only" into the page
  plot->control(1)->click();
  EXPECT_EQ(plotparams.style, 0);
  d->control(1892)->click();  // "Close file"
  ASSERT_EQ(postscriptmode, 0);
  EXPECT_EQ(plotparams.style, 1);
  EXPECT_EQ(plot->control(1042)->check(), 1);
  EXPECT_EQ(plot->control(1041)->check(), 0);
  EXPECT_EQ(capturewindow().rgba, faces.rgba);
  EXPECT_NE(readfile(path("back.ps")).find("showpage"), std::string::npos);
}

TEST_F(PostscriptDemo, SixImagesOnOneSheet) {
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  loadandplot();
  if (HasFatalFailure()) return;
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  postscriptcmd->filepath = path("six.ps");
  d->control(1534)->usertype("6");
  d->control(1002)->click();  // A4 landscape
  d->control(1246)->click();  // the axis triad
  d->control(1)->click();
  ASSERT_EQ(postscriptmode, 1);
  const std::string plots[6] = {plotline(0, "1.00", 0, 0, 1, 1, 0), plotline(1, "1.00", 0, 0, 1, 1, 0),
                                plotline(2, "1.00", 30, 3, 2, 1, 0), plotline(3, "1.00", 45, 0, 1, 0, 0),
                                plotline(4, "0.60", 0, 7, 1, 3, 0), plotline(1, "0.50", 0, 0, 1, 2, 0)};
  for (int image = 1; image <= 6; ++image) {
    if (image > 1) {
      d->control(1586)->usertype(std::to_string(image));
      d->control(1891)->click();  // "Next image"
    }
    EXPECT_EQ(d->control(1900)->text(), std::to_string(image));
    replay("image" + std::to_string(image) + ".dem", plots[image - 1]);
  }
  // Output off and on again: nothing goes into the file meanwhile.
  d->control(1894)->click();
  EXPECT_EQ(postscriptmode, 0);
  EXPECT_FALSE(d->control(1891)->isenabled());
  d->control(1894)->click();
  EXPECT_EQ(postscriptmode, 1);
  d->control(1892)->click();
  const std::string text = readfile(path("six.ps"));
  EXPECT_EQ(countof(text, "grestore\ngsave\n"), 6);
  // The whole sheet is turned once, before the frames and images: the frames are laid out
  // across the 297 mm of its width (842 points) and only up to its 210 mm height.
  EXPECT_EQ(countof(text, "90 rotate\n"), 1);
  const size_t turn = text.find("595 0 translate 90 rotate\n");
  ASSERT_NE(turn, std::string::npos);
  EXPECT_LT(turn, text.find("c o\n"));
  int32_t xmax = 0, ymax = 0;
  std::istringstream lines(text.substr(turn, text.find(" scale \n") - turn));
  for (std::string l; std::getline(lines, l);) {
    int32_t x = 0, y = 0;
    char op = 0;
    if ((std::sscanf(l.c_str(), "n %d %d %c", &x, &y, &op) == 3 && op == 'm') ||
        (std::sscanf(l.c_str(), "%d %d %c", &x, &y, &op) == 3 && op == 'l')) {
      xmax = std::max(xmax, x);
      ymax = std::max(ymax, y);
    }
  }
  EXPECT_GT(xmax, 700);
  EXPECT_LE(ymax, 595);
  EXPECT_EQ(countof(text, " scale \n"), 6);
  EXPECT_EQ(countof(text, "c o\n"), 6);  // the six frames
  // Three face plots of the quadrilateral, the triangle and the visible hexahedron faces
  // (two of them wide, the third under a pixel: it may be left out as a sliver).
  EXPECT_GE(countof(text, "c fill\n"), 3 * 4);
  EXPECT_NE(text.find("[6 2] 0 sd\n"), std::string::npos);
  EXPECT_NE(text.find("[6 4 2 4] 0 sd\n"), std::string::npos);
  EXPECT_GE(countof(text, "n 30 30 m "), 6 * 3);  // the triad of every image
  EXPECT_EQ(countmessages("Plot is done"), 6);
  EXPECT_TRUE(renders(path("six.ps")));
}

// The window's lists are those it had before the output: plots and erasing sent to the
// file leave them alone, and the window shows its picture again afterwards.
TEST_F(PostscriptDemo, WindowKeepsItsListsThroughAPostScriptPicture) {
  loadandplot();
  if (HasFatalFailure()) return;
  // A demo starts with only the unprotected lists kept: plot and numbers in one.
  replay("numbers.dem", plotline(1, "1.00", 0, 0, 1, 1, 0) + "#plotnum _1 1 1 0.700000 \n");
  struct Entry {
    std::string name;
    int32_t id, state;
    bool operator==(const Entry&) const = default;
  };
  auto lists = [] {
    std::vector<Entry> out;
    for (const DisplayListEntry& e : glnames)
      if (e.name[0] != '\0') out.push_back({e.name, e.id, e.state});
    return out;
  };
  const std::vector<Entry> before = lists();
  ASSERT_GE(findnameslot("m_elem", 0), 0);
  ASSERT_GE(findnameslot("m_num", 0), 0);
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  postscriptcmd->filepath = path("keep.ps");
  d->control(1)->click();
  ASSERT_EQ(postscriptmode, 1);
  replay("faces.dem", plotline(1, "1.00", 0, 0, 2, 1, 0) + "#plotnum _1 1 1 0.700000 \n");
  std::string other = plotline(0, "1.00", 0, 0, 1, 1, 0);
  other.replace(other.find("m_elem"), 6, "pslist");  // a list the window does not have
  replay("other.dem", other);
  d->control(1892)->click();  // "Close file"
  ASSERT_EQ(postscriptmode, 0);
  EXPECT_EQ(lists(), before);
  glsurface->makecurrent();
  for (const Entry& e : before) EXPECT_TRUE(glIsList(static_cast<GLuint>(e.id))) << e.name;
  EXPECT_TRUE(glsurface->isvisible());
  EXPECT_FALSE(readfile(path("keep.ps")).empty());
}

// Face order 2: the visible pieces only. The quadrilateral and the triangle lie apart and
// show whole; of the hexahedron, seen almost along one of its axes, the two faces turned
// to the eye show, while the two turned away and the two seen edge-on (no more than a
// pixel wide in the rounded picture) are hidden.
TEST_F(PostscriptDemo, HiddenSurfaceOrderDrawsTheVisibleFaces) {
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  loadandplot();
  if (HasFatalFailure()) return;
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  postscriptcmd->filepath = path("hidden.ps");
  d->control(1897)->click();  // "Do hidden surface computing"
  d->control(1)->click();
  replay("faces.dem", plotline(1, "1.00", 0, 0, 1, 1, 0));
  d->control(1892)->click();
  EXPECT_EQ(countmessages("not available"), 0);
  const std::string text = readfile(path("hidden.ps"));
  EXPECT_EQ(countfaces(text), 4) << text;
  EXPECT_TRUE(renders(path("hidden.ps")));
}

// An extruded polygon macro element: both outlines and one segment per outline point.
TEST_F(PostscriptDemo, ExtrudedPolygonOutline) {
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  createstruct(10, 24, 20, 1);
  StructureContainer& m = macrostruct;
  const int32_t p[4] = {node(m, 0, 0), node(m, 2, 0), node(m, 2, 2), node(m, 0, 2)};
  const int32_t top = node(m, 0, 0, 1);
  element(m, 105, {p[0], p[1], p[2], p[3], p[0], top});
  ASSERT_EQ(writestructfile(1, path("poly.mes").c_str(), 0, true), FileResult::ok);
  freestruct(1);
  replay("load.dem", "#loadstruct _1 1 _2 0 0 _3 ./poly.mes \n#changestruct _1 1 \n" +
                         plotline(0, "1.00", 0, 0, 1, 1, 0, 1) +
                         "#drehung $s _1 10 10 10 15 _2 120 90 60 \n");
  ASSERT_EQ(macrostruct.elemcount, 1);
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  postscriptcmd->filepath = path("poly.ps");
  d->control(1)->click();
  const long start = std::ftell(postscriptcmd->output);
  replay("edges.dem", plotline(0, "1.00", 0, 0, 1, 1, 0));
  d->control(1892)->click();
  const std::string text = readfile(path("poly.ps")).substr(static_cast<std::size_t>(start));
  // The outline of four corners closes on its first point: 5 points, so 5 segments.
  EXPECT_EQ(countof(text, "\no\n"), 2 + 5) << text;
  EXPECT_TRUE(renders(path("poly.ps")));
}

// A session through the dialog is journalled (open with image count and format, next
// image, close) and its replay writes the same file byte for byte; a replayed open line
// without a file name is refused.
TEST_F(PostscriptDemo, RecordedSessionReplaysToTheSameFile) {
  loadandplot();
  if (HasFatalFailure()) return;
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  postscriptcmd->filepath = path("session.ps");
  startrecording(path("session.dem"));
  d->control(1534)->usertype("2");
  d->control(1002)->click();  // A4 landscape
  d->control(1889)->setcheck(0);  // no date: the replay would differ in it
  d->control(1)->click();
  ASSERT_EQ(postscriptmode, 1);
  // The pictures come from the plot dialog's "Plot", journalled as well.
  platform::Dialog* plot = openplotdialog();
  ASSERT_NE(plot, nullptr);
  plot->control(1701)->usertype("2");  // a replayed width below 2 would count as 2
  plot->control(1042)->click();        // "Plot of surfaces"
  plot->control(1)->click();
  d->control(1586)->usertype("2");
  d->control(1891)->click();
  plot->control(1041)->click();  // "Edges only"
  plot->control(1)->click();
  d->control(1892)->click();
  stoprecording();
  const std::string journal = readfile(path("session.dem"));
  EXPECT_NE(journal.find("#postscript _1 1 _2 2 1 1 _3 ./session.ps _4 1 1 0 0 0 0 0 0 _5 1.5&0.5&1.0&1.0 _6 _7 \n"),
            std::string::npos)
      << journal;
  EXPECT_NE(journal.find("#postscript _1 2 _2 2 \n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("#postscript _1 0 \n"), std::string::npos) << journal;
  EXPECT_EQ(countof(journal, "#plotstruct "), 2) << journal;
  // The header's creation time is the only line that may differ.
  auto undated = [this] { return undatedpostscript(readfile(path("session.ps"))); };
  const std::string recorded = undated();
  ASSERT_FALSE(recorded.empty());
  fs::remove(path("session.ps"));
  play(path("session.dem"));
  EXPECT_EQ(postscriptmode, 0);
  EXPECT_EQ(undated(), recorded);
  // Without its file name the open line would write over the run's file: refused.
  clearrunfailures();
  replay("nameless.dem", "#postscript _1 1 _2 1 0 _3 \n");
  EXPECT_EQ(postscriptmode, 0);
  EXPECT_EQ(runfailures(), 1);
  EXPECT_EQ(undated(), recorded);
}

// Every setting of the page is in the open line: a session with page size, margins, face
// order, face orientation, axes and without frame, title and date replays in a fresh
// program (the dialog's defaults) to the same file byte for byte; the old line without
// them keeps the run's settings.
TEST_F(PostscriptDemo, OpenLineCarriesEverySettingOfThePage) {
  loadandplot();
  if (HasFatalFailure()) return;
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  postscriptcmd->filepath = path("settings.ps");
  startrecording(path("settings.dem"));
  d->control(1288)->click();  // "Width / height:"
  d->control(1000)->usertype("20 25");
  d->control(1240)->usertype("2.0 1.0 1.5 1.0");
  for (int32_t id : {1890, 1193, 1889}) d->control(id)->setcheck(0);  // no frame, title, date
  d->control(1228)->click();          // sorted by z-values
  d->control(1005)->setcheck(1);      // faces turned away dropped ...
  d->control(1343)->click();          // ... keeping the negative ones
  d->control(1246)->setcheck(1);      // axes
  d->control(1)->click();
  ASSERT_EQ(postscriptmode, 1);
  platform::Dialog* plot = openplotdialog();
  ASSERT_NE(plot, nullptr);
  plot->control(1042)->click();  // "Plot of surfaces"
  plot->control(1)->click();
  d->control(1892)->click();
  stoprecording();
  const std::string journal = readfile(path("settings.dem"));
  EXPECT_NE(journal.find("#postscript _1 1 _2 1 2 1 _3 ./settings.ps _4 0 0 0 0 1 1 1 1 _5 2.0&1.0&1.5&1.0 _6 20&25 _7 \n"),
            std::string::npos)
      << journal;
  // The page's creation time may pass a second between the two runs.
  const std::string recorded = undatedpostscript(readfile(path("settings.ps")));
  ASSERT_FALSE(recorded.empty());
  fs::remove(path("settings.ps"));

  resetpostscript();  // a fresh program: the dialog's defaults
  play(path("settings.dem"));
  EXPECT_EQ(undatedpostscript(readfile(path("settings.ps"))), recorded);
}

// The open line carries the image the page starts with, and switching the output off and
// on and the text groups are journalled: a session that opens with the image-number field
// at 2, plots one picture while the output is off and draws the texts replays to the same
// page.
TEST_F(PostscriptDemo, FirstImageNumberAndOutputSwitchReplay) {
  loadandplot();
  if (HasFatalFailure()) return;
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  postscriptcmd->filepath = path("second.ps");
  startrecording(path("second.dem"));
  d->control(1534)->usertype("2");
  d->control(1586)->usertype("2");
  d->control(1889)->setcheck(0);  // no date
  d->control(1)->click();
  ASSERT_EQ(postscriptmode, 1);
  platform::Dialog* plot = openplotdialog();
  ASSERT_NE(plot, nullptr);
  plot->control(1042)->click();  // "Plot of surfaces": into the page
  plot->control(1)->click();
  d->control(1894)->click();  // output off
  plot->control(1041)->click();  // "Edges only": not into the page
  plot->control(1)->click();
  d->control(1894)->click();  // output on again
  d->control(1406)->click();  // the text groups
  d->control(1892)->click();
  stoprecording();
  const std::string journal = readfile(path("second.dem"));
  EXPECT_NE(journal.find("#postscript _1 1 _2 2 0 2 _3 ./second.ps "), std::string::npos) << journal;
  EXPECT_NE(journal.find("#postscript _1 3 _2 0 \n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("#postscript _1 3 _2 1 \n#postscript _1 4 \n"), std::string::npos) << journal;
  const std::string recorded = undatedpostscript(readfile(path("second.ps")));
  ASSERT_FALSE(recorded.empty());
  fs::remove(path("second.ps"));
  resetpostscript();
  clearrunfailures();
  play(path("second.dem"));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(undatedpostscript(readfile(path("second.ps"))), recorded);
}

// "Number of images" 0: the page set-up lays out one image, the field shows the 1 it used
// and the open line carries it, so that the session replays to the same page; an older
// line with 0 replays as the desktop did (one image), not refused.
TEST_F(PostscriptDemo, AnImageCountOfNoneIsOneImageOnTheDesktopAndInItsReplay) {
  loadandplot();
  if (HasFatalFailure()) return;
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  postscriptcmd->filepath = path("zero.ps");
  startrecording(path("zero.dem"));
  d->control(1534)->usertype("0");
  d->control(1)->click();
  ASSERT_EQ(postscriptmode, 1);
  EXPECT_EQ(d->control(1534)->text(), "1");
  platform::Dialog* plot = openplotdialog();
  ASSERT_NE(plot, nullptr);
  plot->control(1042)->click();  // "Plot of surfaces"
  plot->control(1)->click();
  d->control(1892)->click();
  stoprecording();
  const std::string journal = readfile(path("zero.dem"));
  const size_t at = journal.find("#postscript _1 1 _2 1 0 1 _3 ./zero.ps ");
  ASSERT_NE(at, std::string::npos) << journal;
  const std::string recorded = undatedpostscript(readfile(path("zero.ps")));
  ASSERT_FALSE(recorded.empty());
  std::string older = journal;
  older.replace(at, 23, "#postscript _1 1 _2 0 0");
  for (const std::string& lines : {journal, older}) {
    SCOPED_TRACE(lines);
    fs::remove(path("zero.ps"));
    resetpostscript();
    clearrunfailures();
    play(writedemo("zeroreplay.dem", lines));
    EXPECT_EQ(runfailures(), 0);
    EXPECT_EQ(undatedpostscript(readfile(path("zero.ps"))), recorded);
  }
}

// "New file title" cancelled keeps the file the dialog shows: "Open file" then opens it.
// Without any file name the refusal says which file and why.
TEST_F(PostscriptDemo, ACancelledFileTitleKeepsTheFileTheDialogShows) {
  loadandplot();
  if (HasFatalFailure()) return;
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  postscriptcmd->filepath = path("kept.ps");
  postscriptcmd->psshowsettings();
  const std::string shown = d->control(1152)->text();
  platform::DialogAnswer cancel;
  cancel.accept = false;
  platform::queuedialoganswer(cancel);
  d->control(1017)->click();  // "New file title", cancelled
  EXPECT_EQ(d->control(1152)->text(), shown);
  clearrunfailures();
  d->control(1)->click();  // "Open file"
  EXPECT_EQ(runfailures(), 0);
  ASSERT_EQ(postscriptmode, 1);
  d->control(1892)->click();
  EXPECT_TRUE(fs::exists(path("kept.ps")));

  // No name at all: refused, naming the file and the reason.
  resetpostscript();
  d = opendialog();
  ASSERT_NE(d, nullptr);
  postscriptcmd->filepath.clear();
  resetmessages();
  clearrunfailures();
  d->control(1)->click();
  EXPECT_EQ(runfailures(), 1);
  EXPECT_NE(postscriptmode, 1);
  EXPECT_NE(messagewindowtext().find("The PostScript file \"\" can not be opened: it has no name (choose one with "
                                     "\"New file title\")"),
            std::string::npos)
      << messagewindowtext();
}

// A face with a corner outside the picture is left out of the page whole (the page takes
// only what lies wholly inside the window), and the run says how many faces it left out:
// on standard error of a run without a desktop, as a hint, not a failure. The plate of four
// quadrilaterals, shifted so that two of them reach past the window's edge.
TEST_F(PostscriptDemo, FacesOutsideThePictureAreLeftOutAndSaid) {
  fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes", path("plate.fes"));
  struct Case {
    int shift;     // the view target's x position (10 centred)
    int faces;     // the faces on the page
    int leftout;   // the faces said to be left out
  };
  for (const Case c : {Case{10, 4, 0}, Case{14, 2, 2}}) {
    SCOPED_TRACE(c.shift);
    writedemo("out.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n" +
                             plotline(1, "1.00", 0, 0, 1, 1, 0, 1) + "#drehung $s _1 " + std::to_string(c.shift) +
                             " 10 10 10 _2 90 90 90 \n#postscript _1 1 _2 1 0 _3 out.ps \n" +
                             plotline(1, "1.00", 0, 0, 1, 1, 0) + "#postscript _1 0 \n");
    const std::string cmd = "cd \"" + scratch + "\" && env -u DISPLAY QT_QPA_PLATFORM=offscreen " + std::string(VORNIKA_BINARY_DIR) +
                            "/app/vornika out.dem >stdout.txt 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string page = readfile(path("out.ps")), err = readfile(path("stderr.txt"));
    EXPECT_EQ(countof(page, "c fill\n"), c.faces) << page;
    const std::string said =
        std::to_string(c.leftout) + " faces with a corner outside the picture are left out of the PostScript page";
    EXPECT_EQ(countof(err, "faces with a corner outside the picture"), c.leftout > 0 ? 1 : 0) << err;
    if (c.leftout > 0) {
      EXPECT_NE(err.find(said), std::string::npos) << err;
    }
  }
}

// The first view fitted to a block holds the whole block: its eight corners, projected here
// through the view's eye, target and field of view, lie inside the window, and the page's
// faces reach as far as those corners, none left out. The fit's distance held the box's
// extents but not its corners seen along a diagonal: the block's nearest corner left the
// picture and the page dropped every face with a corner there (78 of a 20^3 block).
TEST_F(PostscriptDemo, AFittedFirstViewHoldsTheWholeBlockOnThePage) {
  constexpr int n = 6;
  ASSERT_TRUE(writehexablock(path("cube.fes"), n, n, n));
  installgraphicswindow();
  creategraphicswindow();
  replay("cube.dem", "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./cube \n"
                     "#postscript _1 1 _2 1 0 _3 " + path("cube.ps") + " _4 0 0 0 0 0 0 0 0 \n" +
                         plotline(1, "1.00", 30, 0, 1, 1, 0) + "#postscript _1 0 \n");
  ASSERT_EQ(festruct.elemcount, n * n * n);
  EXPECT_EQ(countmessages("left out of the PostScript page"), 0);
  const ViewRecord& v = mainview;
  ASSERT_NE(v.projection, 2);
  // The perspective as the view builds it: looking from the eye at the target, the window's
  // up the view's up (the y axis when looking straight down), the field of view zoom / 4.
  const double gw = glwidth, gh = glheight;
  double f[3], up[3] = {v.up[0], v.up[1], v.up[2]};
  if (v.psi < 1.0f && up[0] == 0 && up[1] == 0 && up[2] == 1) up[1] = 1, up[2] = 0;
  for (int k = 0; k < 3; ++k) f[k] = v.target[k] - v.eye[k];
  auto cross = [](const double* a, const double* b, double* c) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
    const double l = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    for (int k = 0; k < 3; ++k) c[k] /= l;
  };
  const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  for (double& x : f) x /= fl;
  double side[3], top[3];
  cross(f, up, side);
  cross(side, f, top);
  const double t = std::tan(std::clamp(v.zoom / 4.0, 0.2, 35.0) * 3.1416 / 360.0);
  double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
  for (int corner = 0; corner < 8; ++corner) {
    double d[3];
    for (int k = 0; k < 3; ++k) d[k] = ((corner >> k) & 1 ? n : 0) - v.eye[k];
    const double depth = d[0] * f[0] + d[1] * f[1] + d[2] * f[2];
    ASSERT_GT(depth, 0.0);
    const double x = (d[0] * side[0] + d[1] * side[1] + d[2] * side[2]) / (depth * t * gw / gh);
    const double y = (d[0] * top[0] + d[1] * top[1] + d[2] * top[2]) / (depth * t);
    // The picture fills the window but for its two first pixels.
    const double wx = 2 + (x + 1) / 2 * (gw - 2), wy = 2 + (y + 1) / 2 * (gh - 2);
    EXPECT_TRUE(wx > 1 && wx < gw && wy > 1 && wy < gh) << "corner " << corner << " at " << wx << ", " << wy;
    lo[0] = std::min(lo[0], wx), lo[1] = std::min(lo[1], wy), hi[0] = std::max(hi[0], wx), hi[1] = std::max(hi[1], wy);
  }
  // The page's points, in window pixels.
  const std::string page = readfile(path("cube.ps"));
  ASSERT_NE(page.find("c fill"), std::string::npos) << "no face on the page";
  static const std::regex point(R"((?:\bn |\n)(-?[0-9]+) (-?[0-9]+) [ml](?=\n))");
  double plo[2] = {1e30, 1e30}, phi[2] = {-1e30, -1e30};
  for (auto m = std::sregex_iterator(page.begin(), page.end(), point); m != std::sregex_iterator(); ++m)
    for (int k = 0; k < 2; ++k) {
      const double c = std::stod((*m)[k + 1]);
      plo[k] = std::min(plo[k], c), phi[k] = std::max(phi[k], c);
    }
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(plo[k], lo[k], 2.0) << "axis " << k;
    EXPECT_NEAR(phi[k], hi[k], 2.0) << "axis " << k;
  }
  destroygraphicswindow();
}

// A picture refused while a page takes the plots leaves no page: the older file of that
// name stays byte for byte, the run says the refusal and which page is not written, ends
// with status 1 and leaves no temporary file. (The page lacking the picture was written
// over the older one, empty.) A structure too large for a picture, and the field plots asked
// without results, each after a good picture on the page.
TEST_F(PostscriptDemo, ARefusedPictureLeavesTheOlderPageAsItWas) {
  createstruct(4, 12, 10, 2);
  StructureContainer& f = festruct;
  const int32_t a = node(f, 0, 0), b = node(f, 1, 0), c = node(f, 1, 1), d = node(f, 0, 1);
  const int32_t e = node(f, 2e18f, 0), g = node(f, 2e18f, 1);
  element(f, 40, {a, b, c, d});
  element(f, 40, {b, e, g, c});
  ASSERT_EQ(writestructfile(2, path("far.fes").c_str(), 0, true), FileResult::ok);
  freestruct(2);
  const std::string open = "#postscript _1 1 _2 1 0 _3 refused.ps _4 0 0 0 0 0 0 0 0 \n";
  const std::string good = "#loadstruct _1 2 _2 0 0 _3 ./ps.fes \n" + plotline(0, "1.00", 0, 0, 1, 1, 0);
  struct Case {
    const char* name;
    std::string lines;  // after the demo's start and the structure made current
    const char* said;
  };
  const Case cases[] = {
      {"structure beyond a picture", "#loadstruct _1 2 _2 0 0 _3 ./far \n" + open + plotline(1, "1.00", 0, 0, 1, 1, 0),
       "more than a picture can take"},
      {"scalar field without results", good + open + plotline(0, "1.00", 0, 0, 1, 1, 0) + "#scalarfield 365 $p \n",
       "There are no scalar data existent"},
      {"deformation without results", good + open + plotline(0, "1.00", 0, 0, 1, 1, 0) +
                                          "#vectorfield 372 _1 1 0 1 0 30 1.000000 _2  _3  \n",
       "There are no vector data loaded"},
  };
  const std::string old = "%!PS-Adobe-3.0\n% an older page\n";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    { std::ofstream(path("refused.ps")) << old; }
    writedemo("refused.dem", "#demovers 60\n#changestruct _1 2 \n" + k.lines + "#postscript _1 0 \n");
    const std::string cmd = "cd \"" + scratch + "\" && env -u DISPLAY QT_QPA_PLATFORM=offscreen " +
                            std::string(VORNIKA_BINARY_DIR) + "/app/vornika refused.dem >stdout.txt 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    const std::string err = readfile(path("stderr.txt"));
    EXPECT_EQ(WEXITSTATUS(status), 1) << err;
    EXPECT_NE(err.find(k.said), std::string::npos) << err;
    EXPECT_NE(err.find("refused.ps is not written"), std::string::npos) << err;
    EXPECT_EQ(readfile(path("refused.ps")), old);
    for (const auto& entry : fs::directory_iterator(scratch))
      EXPECT_EQ(entry.path().filename().string().find(".part~"), std::string::npos) << entry.path();
  }
}

// Two colour operators in a row: the first one colours nothing. (The page start writes its
// colour before anything is drawn, and so may a plot's line settings before its first line:
// those are followed by the line width, not by another colour.)
int wastedcolours(const std::string& page) {
  static const std::regex twice(R"((rgb|sg) +[0-9.]+ ([0-9.]+ [0-9.]+ rgb|sg))");
  return static_cast<int>(std::distance(std::sregex_iterator(page.begin(), page.end(), twice), std::sregex_iterator()));
}

// The axis triad is the window's own: a plot into the page that fits the view (or a window
// resized while the page is written, as on a desktop) rebuilds the triad's list, and that
// wrote the triad's two colours into the page ("... rgb ... rgb") where nothing was drawn
// in them. The page now holds what the plot draws, whichever way the view was rebuilt.
TEST_F(PostscriptDemo, TheWindowsAxisTriadStaysOutOfThePage) {
  loadandplot();
  if (HasFatalFailure()) return;
  replay("open.dem", "#postscript _1 1 _2 1 0 _3 ./triad.ps \n");
  ASSERT_NE(postscriptcmd->output, nullptr);
  std::fflush(postscriptcmd->output);
  const long start = std::ftell(postscriptcmd->output);
  // The window resized while the page is written, as the desktop's window system may do.
  resizegraphics(glwidth - 20, glheight - 10);
  std::fflush(postscriptcmd->output);
  EXPECT_EQ(std::ftell(postscriptcmd->output), start);
  // A plot that fits the view to the structure ("Adjust scale"), in one fixed colour.
  replay("fit.dem", plotline(0, "1.00", 0, 0, 1, 2, 0, 1) + "#postscript _1 0 \n");
  const std::string page = readfile(path("triad.ps"));
  const std::string image = page.substr(page.rfind("scale \n"));
  EXPECT_EQ(wastedcolours(image), 0) << image;
  const std::string axes[2] = {"1.00 0.00 0.00 rgb", "0.00 1.00 1.00 rgb"};  // palette entries 2 and 5
  for (const std::string& a : axes) EXPECT_EQ(countof(image, a), 0) << image;
}

// What is drawn in the window while the output is switched off stays out of the page: the
// page is the same as that of the session without it. (The ArrayPlot chart wrote its first
// colour into the open file whether the output was on or not.)
TEST_F(PostscriptDemo, WindowPlotsWhileTheOutputIsOffStayOutOfThePage) {
  for (const char* f : {"plate.fes", "plate_temperature.txt", "arrayplot.txt"})
    fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/" + f, path(f));
  const std::string start = "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                            "#postdata $l _1 0 _2 ./plate_temperature.txt \n"
                            "#scalarfield 369 $d _1 2 0 0 0 0 0 _6 ./arrayplot.txt \n";
  const std::string chart = "#scalarfield 369 $p _1 2 3 0 5 4 0 _2 2,-3,4,5 _3  _4  _5 3,1,1 \n";
  const std::string off = "#postscript _1 3 _2 0 \n", on = "#postscript _1 3 _2 1 \n";
  const std::string plot = plotline(0, "1.00", 0, 0, 1, 1, 0);
  auto page = [&](const std::string& name, const std::string& whileoff) {
    resetpostscript();
    play(writedemo(name + ".dem", start + "#postscript _1 1 _2 1 0 _3 ./" + name + ".ps \n" + off + whileoff + on +
                                      plot + "#postscript _1 0 \n"));
    return undatedpostscript(readfile(path(name + ".ps")));
  };
  const std::string plain = page("plain", "");
  ASSERT_GT(countof(plain, " l\no\n"), 0) << plain;  // the edges went into the page
  for (const std::string& whileoff : {chart, plot, chart + plot}) {
    SCOPED_TRACE(whileoff);
    std::string drawn = page("drawn", whileoff);
    const std::size_t at = drawn.find("drawn.ps");
    if (at != std::string::npos) drawn.replace(at, 8, "plain.ps");
    EXPECT_EQ(drawn, plain);
  }
}

// A page file chosen with an upper-case extension keeps it.
TEST_F(PostscriptDemo, UpperCaseExtensionIsKept) {
  loadandplot();
  if (HasFatalFailure()) return;
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  queuepath(path("PAGE.PS"));
  d->control(1017)->click();
  EXPECT_EQ(postscriptcmd->filepath, path("PAGE.PS"));
}

TEST_F(PostscriptDemo, PrinterRunsTheConfiguredCommandWithTheFile) {
  loadandplot();
  if (HasFatalFailure()) return;
  {
    std::FILE* ini = std::fopen(path("voka_interface.ini").c_str(), "w");
    ASSERT_NE(ini, nullptr);
    std::fprintf(ini, "YUK\nPrinter: \"/bin/cp %% %s\"\nPrinter: \"/bin/false %%\"\n",
                 path("printed.ps").c_str());
    std::fclose(ini);
  }
  platform::Dialog* d = opendialog();
  ASSERT_NE(d, nullptr);
  postscriptcmd->filepath = path("print me.ps");
  d->control(1)->click();
  replay("edges.dem", plotline(0, "1.00", 0, 0, 1, 1, 0));
  d->control(1898)->click();  // "Printer": the open file is closed first
  EXPECT_EQ(postscriptmode, 0);
  EXPECT_EQ(postscriptcmd->output, nullptr);
  ASSERT_TRUE(fs::exists(path("printed.ps")));
  const std::string printed = readfile(path("printed.ps"));
  EXPECT_EQ(printed, readfile(path("print me.ps")));
  EXPECT_EQ(printed.substr(printed.size() - 17), "showpage\nrestore\n");
}

// The element edges of the current structure as pairs of node indices (lines, triangles,
// quadrilaterals and the twelve edges of a hexahedron).
std::vector<std::pair<int32_t, int32_t>> elementedges(const StructureContainer& s) {
  std::vector<std::pair<int32_t, int32_t>> edges;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* r = s.row(e);
    const int32_t* n = r + 4;
    switch (r[1] / 10) {
      case 2: edges.push_back({n[0], n[1]}); break;
      case 3: edges.insert(edges.end(), {{n[0], n[1]}, {n[1], n[2]}, {n[2], n[0]}}); break;
      case 4: edges.insert(edges.end(), {{n[0], n[1]}, {n[1], n[2]}, {n[2], n[3]}, {n[3], n[0]}}); break;
      case 8:
        for (int k = 0; k < 4; ++k)
          edges.insert(edges.end(), {{n[k], n[(k + 1) % 4]}, {n[4 + k], n[4 + (k + 1) % 4]}, {n[k], n[k + 4]}});
        break;
      default: ADD_FAILURE() << "element type " << r[1];
    }
  }
  return edges;
}

// A view set before the first plot reaches the page of a run without a desktop as it does
// on a desktop. The view plane "(xy)" or "-(xy)" is a parallel view along z, from above or
// from below: every edge on the page is the edge of an element seen so (x to the right,
// y upwards or downwards), and every edge that does not stand along z is on it. (Without a
// desktop the structure had not been framed before the first plot, the plane was set on a
// view of no size and lost: the page showed the default view.)
TEST_F(PostscriptDemo, AViewPlaneSetBeforeTheFirstPlotReachesThePage) {
  for (const auto& [plane, ysign] : {std::pair{1, 1.0}, std::pair{4, -1.0}}) {
    SCOPED_TRACE(plane);
    restart(false);
    replay("plane.dem", "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./ps.fes \n#drehung $x " +
                            std::to_string(plane) + " \n#postscript _1 1 _2 1 0 _3 ./plane.ps \n" +
                            plotline(0, "1.00", 0, 0, 1, 1, 0) + "#postscript _1 0 \n");
    const StructureContainer& f = festruct;
    ASSERT_EQ(f.elemcount, 4);
    // The model's points seen along z: (x, y) or (x, -y).
    auto seen = [&](int32_t node) { return PagePoint{f.coord(node)[0], ysign * f.coord(node)[1]}; };
    double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
    for (int32_t j = 1; j <= f.nodecount; ++j)
      for (int k = 0; k < 2; ++k) {
        const double v = k == 0 ? seen(j).first : seen(j).second;
        lo[k] = std::min(lo[k], v);
        hi[k] = std::max(hi[k], v);
      }
    std::vector<std::pair<PagePoint, PagePoint>> drawn;
    double plo[2] = {1e30, 1e30}, phi[2] = {-1e30, -1e30};
    for (const std::vector<PagePoint>& path : pagepaths(lastimage(readfile(path("plane.ps"))))) {
      for (std::size_t k = 0; k < path.size(); ++k) {
        plo[0] = std::min(plo[0], path[k].first), phi[0] = std::max(phi[0], path[k].first);
        plo[1] = std::min(plo[1], path[k].second), phi[1] = std::max(phi[1], path[k].second);
        if (k > 0) drawn.push_back({path[k - 1], path[k]});
      }
    }
    ASSERT_FALSE(drawn.empty());
    // One scale for both directions: the page's box is the model's seen along z.
    const double scale = (phi[0] - plo[0]) / (hi[0] - lo[0]);
    EXPECT_NEAR(phi[1] - plo[1], scale * (hi[1] - lo[1]), 2.0);
    auto onpage = [&](int32_t node) {
      const PagePoint p = seen(node);
      return PagePoint{plo[0] + scale * (p.first - lo[0]), plo[1] + scale * (p.second - lo[1])};
    };
    auto near = [](const PagePoint& a, const PagePoint& b) {
      return std::abs(a.first - b.first) <= 2.0 && std::abs(a.second - b.second) <= 2.0;
    };
    auto same = [&](const std::pair<PagePoint, PagePoint>& d, const PagePoint& a, const PagePoint& b) {
      return (near(d.first, a) && near(d.second, b)) || (near(d.first, b) && near(d.second, a));
    };
    const std::vector<std::pair<int32_t, int32_t>> edges = elementedges(f);
    for (const auto& d : drawn)
      EXPECT_TRUE(std::any_of(edges.begin(), edges.end(), [&](const auto& e) { return same(d, onpage(e.first), onpage(e.second)); }))
          << d.first.first << " " << d.first.second << " - " << d.second.first << " " << d.second.second;
    for (const auto& [a, b] : edges) {
      if (near(onpage(a), onpage(b))) continue;  // along z: a point
      EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const auto& d) { return same(d, onpage(a), onpage(b)); }))
          << a << " " << b;
    }
  }
}

// The other view lines before the first plot: the page of a run without a desktop is the
// page of a run that made its GL context at start, as a desktop does.
TEST_F(PostscriptDemo, ViewLinesBeforeTheFirstPlotActAsOnADesktop) {
  const char* const lines[] = {
      "#drehung $s _1 12 9 10 18 _2 120 90 60 \n",
      "#drehung $x 6 \n#drehung $m _4 20 -30 10 \n",
      "#kamera $s _1 10 12 10 _2 270 45 80 \n",
      "#kamera $p _1 10 10 10 _2 180 30 60 _3 1 0.000000 25.000000 0.0,1.0,0.0 \n",
      "#kamera $m _4 30.0 60.0 \n",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    std::string pages[2];
    for (const bool atstart : {false, true}) {
      restart(atstart);
      replay("view.dem", std::string("#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./ps.fes \n") + line +
                             "#postscript _1 1 _2 1 0 _3 ./view.ps \n" + plotline(0, "1.00", 0, 0, 1, 1, 0) +
                             "#postscript _1 0 \n");
      pages[atstart] = undatedpostscript(readfile(path("view.ps")));
    }
    ASSERT_GT(countof(pages[1], " l"), 10);
    EXPECT_EQ(pages[0], pages[1]);
  }
}

// A structure shown by the command that loads it or makes it current, while a page is
// open, is the window's picture: the page holds what is plotted into it, here one face
// plot in the view turned after the command. (The load drew the structure into the page
// too, in the view before the turn: 72 faces for the 36 of the shell.) The window shows
// the structure when the page is closed.
TEST_F(PostscriptDemo, StructuresShownByTheirCommandsStayOutOfThePage) {
  for (const char* f : {"block.fes", "shell.fes", "strip.mes"})
    fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/" + f, path(f));
  const std::string block = "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./block \n";
  struct Case {
    std::string before, during;
  };
  const Case cases[] = {
      {block, "#loadstruct _1 2 _2 0 0 _3 ./shell \n"},
      {block + "#loadstruct _1 1 _2 0 0 _3 ./strip \n", "#changestruct _1 1 \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.during);
    restart(false);
    replay("shown.dem", c.before + plotline(1, "1.00", 0, 0, 1, 1, 0) + "#postscript _1 1 _2 1 0 _3 ./shown.ps \n" +
                            c.during + "#kamera $m _4 30.0 60.0 \n" + plotline(1, "1.00", 0, 0, 1, 1, 0) +
                            "#postscript _1 0 \n");
    // Plane elements only: one face each.
    const StructureContainer& s = *currentstruct;
    ASSERT_GT(s.elemcount, 1);
    for (int32_t e = 1; e <= s.elemcount; ++e) ASSERT_TRUE(s.row(e)[1] / 10 == 3 || s.row(e)[1] / 10 == 4) << e;
    const std::string image = lastimage(readfile(path("shown.ps")));
    EXPECT_EQ(countof(image, "c fill\n"), s.elemcount) << image;
    // The window: the picture of the structure, as the same plot draws it again.
    const WindowPicture shown = capturewindow();
    ASSERT_GT(shown.width, 0);
    replay("again.dem", plotline(1, "1.00", 0, 0, 1, 1, 0));
    EXPECT_TRUE(capturewindow().rgba == shown.rgba);
  }
}

}  // namespace
