// The ArrayPlot page of the scalar-field sheet on the plate of four quadrilaterals: array
// data from files and result data sets, the 3D picture and the 2D chart, the journal lines
// and their replay, and the refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/windowcapture.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/state.h"
#include "mfcrout/glwindow.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "support/files.h"
#include "support/listfeedback.h"
#include "support/messagecapture.h"
#include "support/pickhelpers.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples";
constexpr int32_t kArrayTab = 8;

class ArrayPlot : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const char* f : {"plate.fes", "plate_temperature.txt"}) fs::copy_file(kExamples + "/" + f, scratch + "/" + f);
    writedemo("a.txt", "3 2\n1 2 3\n4 5 6\n");
    play(writedemo("load.dem", loadlines()));
    ASSERT_EQ(festruct.elemcount, 4);
  }
  void TearDown() override {
    platform::clearqueueddialoganswers();
    AppFixture::TearDown();
  }
  static std::string loadlines() {
    return "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
           "#postdata $l _1 0 _2 ./plate_temperature.txt \n";
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
  int32_t replay(const std::string& lines) {
    clearrunfailures();
    play(writedemo("lines.dem", "#demovers 60\n" + lines));
    return runfailures();
  }
  static ScalarPageArray* page() { return scalarfieldcmd ? scalarfieldcmd->arraypage() : nullptr; }
  platform::Dialog* dialog() const { return scalarfieldcmd->sheet->page(kArrayTab); }
  void opensheet() {
    runcommand(36, 0, nullptr);
    ASSERT_NE(scalarfieldcmd, nullptr);
    ASSERT_TRUE(scalarfieldcmd->sheet);
    scalarfieldcmd->sheet->activatepage(kArrayTab);
  }
  static std::string filegetline(const std::string& name) {
    return "#scalarfield 369 $d _1 2 0 0 0 0 0 _6 ./" + name + " \n";
  }
};

// What a plot of the page leaves: the array data, the page's values and the picture's
// structure.
struct ArrayState {
  ArrayData data;
  int32_t source = 0, kind = 0, rows = 0, columns = 0, viewshown = 0;
  std::string colours, indices, zrange, blh;
  StructureContainer scratch;
  std::vector<GraphicText> texts;
  bool operator==(const ArrayState&) const = default;
};

ArrayState arraystate() {
  ArrayState s;
  const ScalarPageArray* p = scalarfieldcmd->arraypage();
  s.data = p->data;
  s.source = p->source;
  s.kind = p->kind;
  s.rows = p->rows;
  s.columns = p->columns;
  s.viewshown = p->viewshown;
  s.colours = p->colourtext;
  s.indices = p->indicestext;
  s.zrange = p->zrangetext;
  s.blh = p->blhtext;
  s.scratch = scratchstruct;
  s.texts.assign(textlist.begin(), textlist.end());
  return s;
}

// Get Data from a file and plots through the page's controls: the journal replays to the
// same array data, texts, picture structure and range labels; a file name with blanks goes
// through the line.
TEST_F(ArrayPlot, RecordedSessionReplaysToTheSameFiles) {
  writedemo("my values.txt", "4 3\n1 2 3 4\n2 4 6 8\n3 6 9 12.5\n");
  opensheet();
  if (HasFatalFailure()) return;
  const std::string session = path("session.dem");
  startrecording(session);
  click(dialog(), 1599);
  queuepath(path("my values.txt"));
  click(dialog(), 1017);
  EXPECT_EQ(textof(dialog(), 1923), "3 x 4");
  EXPECT_EQ(textof(dialog(), 1933), "1.0 - 12.5");
  click(dialog(), 1288);  // XZ-Plot
  settextof(dialog(), 1372, "2 -3");
  settextof(dialog(), 1924, "3 1 1");
  click(dialog(), 1);
  click(dialog(), 1290);  // Surface plot
  settextof(dialog(), 1008, "1 3");
  settextof(dialog(), 1932, "-5 20");
  settextof(dialog(), 1924, "2 1 0.5");
  click(dialog(), 1);
  stoprecording();
  const ArrayState recorded = arraystate();
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#scalarfield 369 $d _1 2 0 0 0 0 0 _6 ./my&values.txt \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#scalarfield 369 $p _1 2 3 0 4 3 0 _2 2,-3 _3 _4 _5 3,1,1 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#scalarfield 369 $p _1 2 1 0 4 3 0 _2 2,-3 _3 1,3 _4 -5,20 _5 2,1,0.5 \n"), 1)
      << journal;
  EXPECT_EQ(recorded.scratch.nodecount, 22);
  EXPECT_FLOAT_EQ(recorded.scratch.coord(22)[2], 0.35f);  // 12.5 of -5 .. 20 at row 2, column 3

  exitprogram();
  startprogram();
  play(path("load.dem"));
  clearrunfailures();
  play(session);
  EXPECT_EQ(runfailures(), 0);
  const ArrayState replayed = arraystate();
  EXPECT_EQ(replayed.data, recorded.data);
  EXPECT_EQ(replayed.blh, recorded.blh);
  EXPECT_EQ(replayed.zrange, recorded.zrange);
  EXPECT_EQ(replayed.indices, recorded.indices);
  EXPECT_EQ(replayed.colours, recorded.colours);
  EXPECT_EQ(replayed.texts, recorded.texts);
  EXPECT_TRUE(replayed.scratch == recorded.scratch);
  EXPECT_TRUE(replayed == recorded);
}

// The chart as a PostScript page renders with Ghostscript; its curves and grid are there.
TEST_F(ArrayPlot, ChartPageRendersWithGhostscript) {
  if (std::system("gs -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  writedemo("c.txt", "15 2\n" + std::string("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n") +
                         "15 14 13 12 11 10 9 8 7 6 5 4 3 2 1\n");
  EXPECT_EQ(replay(filegetline("c.txt") + "#postscript _1 1 _2 1 0 _3 ./chart.ps \n" +
                   "#scalarfield 369 $p _1 2 3 0 15 2 0 _2 3,-2 _3  _4  _5 3,1,1 \n#postscript _1 0 \n"),
            0);
  const std::string ps = readfile(path("chart.ps"));
  ASSERT_FALSE(ps.empty());
  // Index labels 1, 3, ..., 15 under the lines; the second curve dashed with pattern 2.
  for (const char* label : {"(1)", "(3)", "(13)", "(15)"}) EXPECT_NE(ps.find(label), std::string::npos) << label;
  EXPECT_EQ(ps.find("(4)"), std::string::npos);  // an even index has no label
  EXPECT_NE(ps.find("(2)"), std::string::npos);  // the legend numbers the two curves
  EXPECT_NE(ps.find("[4 4] 0 sd"), std::string::npos);
  EXPECT_EQ(std::system(("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=nullpage '" + path("chart.ps") +
                         "' >/dev/null 2>&1")
                            .c_str()),
            0);
}

// A second Get Data (from result sets) replaces the file's data: the recorded "$l" line
// brings the same data back, and the held data freed on the way do not free the new ones.
TEST_F(ArrayPlot, SecondGetDataReplays) {
  opensheet();
  if (HasFatalFailure()) return;
  const std::string session = path("second.dem");
  startrecording(session);
  click(dialog(), 1599);
  queuepath(path("a.txt"));
  click(dialog(), 1017);
  click(dialog(), 1934);
  settextof(dialog(), 1496, "1");
  settextof(dialog(), 1065, "1 5 9");
  click(dialog(), 1017);
  stoprecording();
  const ArrayData recorded = page()->data;
  ASSERT_EQ(recorded.rows, 3);
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#scalarfield 369 $l _1 3 0 0 0 0 0 _2 1 _3 1,5,9 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "$f"), 0) << journal;
  exitprogram();
  startprogram();
  play(path("load.dem"));
  clearrunfailures();
  play(session);
  EXPECT_EQ(runfailures(), 0);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->data, recorded);
  // Freeing them is a line of its own.
  EXPECT_EQ(replay("#scalarfield 369 $f \n"), 0);
  EXPECT_TRUE(page()->data.empty());
}

// Array files: the size and range labels with their decimals, and the refused files.
TEST_F(ArrayPlot, ArrayFiles) {
  struct Case {
    const char* contents;
    const char* size;
    const char* range;
    const char* message;
  };
  const Case cases[] = {
      {"3 2 1 2 3 4 5 6", "2 x 3", "1.00 - 6.00", "Array data is stored for plot"},
      {"2 1\n0.005 0.009\n", "1 x 2", "0.00500 - 0.00900", "Array data is stored for plot"},
      {"2 1\n-150 20\n", "1 x 2", "-150 - 20", "Array data is stored for plot"},
      {"301 2\n1 2\n", "0 x 0", "", "array dimension is wrong"},
      {"3 2\n1 2 x 4 5 6\n", "0 x 0", "", "line 2: \"x\" is no number"},
      {"3 2\n1 2 3 4 5 6x\n", "0 x 0", "", "line 2: \"6x\" is no number"},
      {"2 1\n1 nan\n", "0 x 0", "", "line 2: nan lies beyond the range of its field"},
      {"2x 1\n1 2\n", "0 x 0", "", "line 1: \"2x\" is no number"},
      {"", "0 x 0", "", "array dimension is wrong"},
  };
  opensheet();
  if (HasFatalFailure()) return;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    writedemo("case.txt", c.contents);
    MessageCapture capture;
    const int32_t failures = replay("#scalarfield 369 $d _1 2 0 0 0 0 0 _6 ./case.txt \n");
    EXPECT_EQ(page()->rows == 0, std::string(c.range).empty());
    EXPECT_EQ(textof(dialog(), 1923), c.size);
    EXPECT_EQ(textof(dialog(), 1933), c.range);
    EXPECT_EQ(capture.count(c.message), 1) << capture.text();
    EXPECT_EQ(failures > 0, std::string(c.range).empty());
    if (std::string(c.range).empty()) {
      EXPECT_EQ(capture.count("No array data is supplied"), 1);
    }
  }
  // A folder in the place of the file is refused before anything is read.
  fs::create_directory(path("dir.txt"));
  EXPECT_GT(replay("#scalarfield 369 $d _1 2 0 0 0 0 0 _6 ./dir.txt \n"), 0);
  EXPECT_EQ(page()->rows, 0);
  // A file that is not there is named with the reason.
  MessageCapture capture;
  EXPECT_GT(replay("#scalarfield 369 $d _1 2 0 0 0 0 0 _6 ./none.txt \n"), 0);
  EXPECT_EQ(capture.count(path("none.txt") + " can not be opened: No such file or directory"), 1) << capture.text();
}

// Plot refusals and the chart of a single row; a flat array has no picture.
TEST_F(ArrayPlot, PlotNeedsFittingData) {
  writedemo("row.txt", "3 1\n1 2 3\n");
  writedemo("flat.txt", "2 2\n4 4 4 4\n");
  struct Case {
    std::string lines;
    const char* message;  // "" plotted
  };
  const Case cases[] = {
      {"#scalarfield 369 $p _1 2 0 0 0 0 0 _2  _3  _4  _5  \n", "No array data is given"},
      {filegetline("row.txt") + "#scalarfield 369 $p _1 2 0 0 3 1 0 _2  _3  _4  _5  \n", "Number of lines"},
      {filegetline("row.txt") + "#scalarfield 369 $p _1 2 3 0 3 1 0 _2  _3  _4  _5  \n", ""},
      {filegetline("flat.txt") + "#scalarfield 369 $p _1 2 1 0 2 2 0 _2  _3  _4  _5  \n", "values are equal"},
      // The z-range widens the flat array's range: a picture.
      {filegetline("flat.txt") + "#scalarfield 369 $p _1 2 1 0 2 2 0 _2  _3  _4 0,10 _5  \n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    MessageCapture capture;
    const int32_t failures = replay(c.lines);
    if (*c.message) {
      EXPECT_EQ(capture.count(c.message), 1) << capture.text();
      EXPECT_GT(failures, 0);
    } else {
      EXPECT_EQ(failures, 0) << capture.text();
      EXPECT_GE(findnameslot("m_arrayview", 0), 0);
      EXPECT_EQ(page()->viewshown, 1);
    }
    replay("#scalarfield 369 $f \n");
  }
}

// Result data sets of a load-case range as columns and listed nodes as rows.
TEST_F(ArrayPlot, LoadIdsSource) {
  opensheet();
  if (HasFatalFailure()) return;
  click(dialog(), 1934);
  struct Case {
    const char* ids;
    const char* nodes;
    std::vector<int32_t> rows;  // node indices
  };
  const Case cases[] = {
      {"1", "1 5 9", {1, 5, 9}},
      {"1 1", "1 -9 4", {1, 5, 9}},
      {"0 5", "0 -3", {1, 2, 3}},
      {"1", "4 9 99999", {4, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nodes);
    settextof(dialog(), 1496, c.ids);
    settextof(dialog(), 1065, c.nodes);
    click(dialog(), 1017);
    ASSERT_EQ(page()->rows, static_cast<int32_t>(c.rows.size()));
    ASSERT_EQ(page()->columns, 1);
    for (size_t r = 0; r < c.rows.size(); ++r)
      EXPECT_EQ(page()->data.at(static_cast<int32_t>(r), 0), poststore.sets[0].value(c.rows[r], 0));
  }
  MessageCapture capture;
  settextof(dialog(), 1496, "");
  click(dialog(), 1017);
  EXPECT_EQ(capture.count("Load case IDs must be given"), 1);
  EXPECT_EQ(page()->rows, 0);
}

// A replayed element patch: the plate's four quadrilaterals with the corners of the line
// give 3 x 3 node values along the base line; corners that are no corners of the patch, or
// the macro structure as the current one, give no data.
TEST_F(ArrayPlot, ElementPatchLine) {
  std::vector<int32_t> use(static_cast<size_t>(festruct.nodecount) + 1, 0);
  for (int32_t e = 1; e <= festruct.elemcount; ++e)
    for (int32_t k = 0; k < 4; ++k) ++use[static_cast<size_t>(festruct.row(e)[4 + k])];
  std::vector<int32_t> corners, centre;
  for (int32_t n = 1; n <= festruct.nodecount; ++n) {
    if (use[static_cast<size_t>(n)] == 1) corners.push_back(n);
    if (use[static_cast<size_t>(n)] == 4) centre.push_back(n);
  }
  ASSERT_EQ(corners.size(), 4u);
  ASSERT_EQ(centre.size(), 1u);
  // Two corners on one side: the nearest other corner along x or y.
  const int32_t a = corners[0];
  int32_t b = 0;
  for (int32_t c : corners) {
    const float* p = festruct.coord(a);
    const float* q = festruct.coord(c);
    if (c != a && b == 0 && (p[0] == q[0] || p[1] == q[1])) b = c;
  }
  ASSERT_NE(b, 0);
  const std::string line = "#scalarfield 369 $e _7 0 " + std::to_string(a) + " " + std::to_string(b) + " \n";
  EXPECT_EQ(replay(line), 0);
  ASSERT_EQ(page()->rows, 3);
  ASSERT_EQ(page()->columns, 3);
  EXPECT_EQ(page()->data.at(0, 0), nodefield[static_cast<size_t>(a)]);
  EXPECT_EQ(page()->data.at(0, 2), nodefield[static_cast<size_t>(b)]);
  EXPECT_EQ(page()->data.at(1, 1), nodefield[static_cast<size_t>(centre[0])]);
  // The outline: the patch's eight sides between its border nodes, nothing more.
  vktest::topview(-20, 120, -20, 100);
  EXPECT_EQ(vktest::listfeedback("m_arrayview").lines.size(), 8u);
  EXPECT_GT(replay("#scalarfield 369 $e _7 0 " + std::to_string(a) + " " + std::to_string(centre[0]) + " \n"), 0);
  EXPECT_EQ(page()->rows, 0);
  // With the macro structure current the FE node field has no values for its nodes.
  opensheet();
  if (HasFatalFailure()) return;
  currentstructtype = kMacroStruct;
  currentstruct = &macrostruct;
  MessageCapture capture;
  click(dialog(), 1287);
  click(dialog(), 1017);
  EXPECT_EQ(capture.count("make it the current structure"), 1) << capture.text();
  EXPECT_EQ(page()->rows, 0);
}

// Two node sequences picked in the window: the first decides the columns, the second is
// put in order by distance; "Select nodes" lists picked nodes for the load-IDs source.
TEST_F(ArrayPlot, PickedNodeSequences) {
  opensheet();
  if (HasFatalFailure()) return;
  plotallelements(2);
  vktest::topview(-20, 120, -20, 100);
  // Nodes by position: (0, 0) (50, 0) (100, 0) and (0, 40) (50, 40) (100, 40).
  auto node = [](float x, float y) {
    for (int32_t n = 1; n <= festruct.nodecount; ++n)
      if (festruct.coord(n)[0] == x && festruct.coord(n)[1] == y) return n;
    return 0;
  };
  vktest::PickScript script;
  script.clicks({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}).then([] {});
  script.clicks({{0, 40, 0}, {100, 40, 0}, {50, 40, 0}}).then([] {});
  const std::string session = path("picked.dem");
  startrecording(session);
  click(dialog(), 1002);
  settextof(dialog(), 1000, "2");
  click(dialog(), 1638);  // correct the order
  click(dialog(), 1017);
  stoprecording();
  ASSERT_EQ(page()->rows, 2);
  ASSERT_EQ(page()->columns, 3);
  // Each sequence is drawn as the line through its three nodes: two segments.
  auto sequencelines = [] {
    for (const char* list : {"m_arrayview0", "m_arrayview1"})
      EXPECT_EQ(vktest::listfeedback(list).lines.size(), 2u) << list;
  };
  sequencelines();
  const float xs[3] = {0, 50, 100};
  for (int32_t c = 0; c < 3; ++c) {
    EXPECT_EQ(page()->data.at(0, c), nodefield[static_cast<size_t>(node(xs[c], 0))]);
    EXPECT_EQ(page()->data.at(1, c), nodefield[static_cast<size_t>(node(xs[c], 40))]);
  }
  // The picked positions (the second row in its corrected order) are in the line, and a
  // replay takes the same data without a pick.
  const std::string ordered = std::to_string(node(0, 40)) + " " + std::to_string(node(50, 40)) + " " +
                              std::to_string(node(100, 40)) + " \n";
  EXPECT_EQ(countof(readfile(session), "#scalarfield 369 $n _1 1 0 2 3 2 1 _8\n " + std::to_string(node(0, 0)) + " " +
                                           std::to_string(node(50, 0)) + " " + std::to_string(node(100, 0)) + " " +
                                           ordered),
            1)
      << readfile(session);
  const std::vector<float> picked = page()->data.values;
  page()->freedata(false);
  script.clear();
  EXPECT_EQ(replay(readfile(session).substr(readfile(session).find('\n') + 1)), 0);
  EXPECT_EQ(page()->data.values, picked);
  sequencelines();
  // Positions outside the node table are refused.
  MessageCapture capture;
  EXPECT_GE(replay("#scalarfield 369 $n _1 1 0 1 2 1 0 _8 1 99999 \n"), 1);
  EXPECT_EQ(capture.count("Error with memory allocation"), 1);
  // Select nodes: the picked nodes in ascending order.
  script.clear();
  script.clicks({{100, 40, 0}, {0, 0, 0}}).then([] {});
  settextof(dialog(), 1496, "1");
  click(dialog(), 1936);
  const int32_t a = node(0, 0), b = node(100, 40);
  EXPECT_EQ(textof(dialog(), 1065), std::to_string(std::min(a, b)) + " " + std::to_string(std::max(a, b)) + " ");
}

// Cancel frees the array data and the picture and closes the sheet; leaving the page for
// another shows the structure view, coming back the array view.
TEST_F(ArrayPlot, CancelAndPageChanges) {
  runcommand(10, 0, nullptr);  // the structure plot dialog, whose Plot works on the structure view
  ASSERT_NE(plotstructcmd, nullptr);
  ASSERT_NE(plotstructcmd->plotbutton, nullptr);
  opensheet();
  if (HasFatalFailure()) return;
  EXPECT_EQ(replay(filegetline("a.txt") + "#scalarfield 369 $p _1 2 0 0 3 2 0 _2  _3  _4  _5  \n"), 0);
  ASSERT_EQ(page()->viewshown, 1);
  EXPECT_FALSE(plotstructcmd->plotbutton->isenabled());
  scalarfieldcmd->sheet->activatepage(0);
  EXPECT_EQ(page()->viewshown, 0);
  EXPECT_EQ(currentview, &mainview);
  EXPECT_TRUE(plotstructcmd->plotbutton->isenabled());
  scalarfieldcmd->sheet->activatepage(kArrayTab);
  EXPECT_EQ(page()->viewshown, 1);
  EXPECT_EQ(currentview, &arrayplotview);
  EXPECT_FALSE(plotstructcmd->plotbutton->isenabled());
  click(dialog(), 2);
  EXPECT_TRUE(page()->data.empty());
  EXPECT_FALSE(scratchstruct.hasrows());
  EXPECT_EQ(arrayviewshown, 0);
  EXPECT_EQ(page()->viewshown, 0);
  EXPECT_FALSE(scalarfieldcmd->sheet->isvisible());
  EXPECT_LT(findnameslot("m_arrayview", 0), 0);
  EXPECT_TRUE(plotstructcmd->plotbutton->isenabled());
}

// A replayed "$k" leaves the page (back to the structure view) and keeps the way the demo
// plays: continuous playback stays continuous.
TEST_F(ArrayPlot, LeavingLineKeepsThePlayback) {
  opensheet();
  if (HasFatalFailure()) return;
  EXPECT_EQ(replay(filegetline("a.txt") + "#scalarfield 369 $p _1 2 0 0 3 2 0 _2  _3  _4  _5  \n"), 0);
  ASSERT_EQ(page()->viewshown, 1);
  for (const JournalState state : {JournalState::stepping, JournalState::continuous}) {
    journalstate = state;
    JournalRecord leave("#scalarfield 369 $k \n");
    page()->replay(leave, 0, [] { return true; });
    EXPECT_EQ(journalstate, state);
    EXPECT_EQ(page()->viewshown, 0);
    EXPECT_EQ(currentview, &mainview);
    page()->switchlayer();
  }
  journalstate = JournalState::idle;
}

// Iso Lines draw with the scalar field's own kind (smooth colours, iso surfaces; annotated
// nodes as iso surfaces) and leave every setting of the scalar field as it was.
TEST_F(ArrayPlot, IsoLinesKeepTheScalarField) {
  opensheet();
  if (HasFatalFailure()) return;
  EXPECT_EQ(replay(filegetline("a.txt")), 0);
  for (const int32_t plotkind : {1, 2, 5}) {
    SCOPED_TRACE(plotkind);
    scalarstate.plotkind = plotkind;
    const ScalarFieldState sf = scalarstate;
    const std::vector<float> nodes = nodefield;
    const FieldRange range = fieldrange;
    deletelists("m_arrayview", 1, 0);
    click(dialog(), 1291);  // Iso Lines
    settextof(dialog(), 1932, "0 10");
    click(dialog(), 1);
    EXPECT_GE(findnameslot("m_arrayview", 0), 0);
    EXPECT_TRUE(scalarstate == sf);
    EXPECT_EQ(nodefield, nodes);
    EXPECT_TRUE(fieldrange == range);
  }
}

// The picture of a surface plot is on the screen; switching back shows the structure.
TEST_F(ArrayPlot, SurfacePlotIsOnTheScreen) {
  destroygraphicswindow();
  installgraphicshooks();
  installgraphicswindow();
  creategraphicswindow();
  writedemo("s.txt", "3 3\n0 1 2\n1 2 3\n2 3 5\n");
  EXPECT_EQ(replay(filegetline("s.txt") + "#scalarfield 369 $p _1 2 1 0 3 3 0 _2 3 _3  _4  _5  \n"), 0);
  const WindowPicture p = capturewindow();
  ASSERT_GT(p.width, 0);
  int64_t drawn = 0;
  for (size_t k = 0; k + 3 < p.rgba.size(); k += 4)
    drawn += p.rgba[k] != colourtable[backgroundcolour][0] || p.rgba[k + 1] != colourtable[backgroundcolour][1] ||
             p.rgba[k + 2] != colourtable[backgroundcolour][2];
  EXPECT_GT(drawn, int64_t(p.width) * p.height / 100);
  EXPECT_EQ(arrayviewshown, 1);
  destroygraphicswindow();
}

}  // namespace
