// The division sheet end to end: a macro strip of two quadrilaterals is loaded, its
// subdivision records are edited through the pages of the sheet (driven by control id while
// a demo file is recorded) and by replayed "division" lines; the recorded session replays
// to the same records and the same subdivision file.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/services.h"
#include "cpprout/model/refpoints.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/selection/services.h"
#include "cpprout/subdivision/commands.h"
#include "cpprout/subdivision/division.h"
#include "cpprout/subdivision/patternrules.h"
#include "cpprout/subdivision/refpointops.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "platform/helpviewer.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "support/linejudge.h"
#include "support/messagecapture.h"
#include "support/pickhelpers.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {


// Sheet indices of the pages.
enum Page { kDivision, kPattern, kContinuation, kEdges, kCheck, kDelete, kFile, kRefPoints, kSubdivision };

class DivisionDemo : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    writemacro();
    if (HasFatalFailure()) return;
    load();
  }
  void TearDown() override {
    AppFixture::TearDown();
    platform::clearqueueddialoganswers();
  }
  // Two quadrilaterals side by side: [0,2] x [0,1] and [2,4] x [0,1] (element IDs 1, 2).
  void writemacro() {
    createstruct(10, 8, 20, 1);
    StructureContainer& s = macrostruct;
    for (float x : {0.0f, 2.0f, 4.0f}) demonode(s, x, 0);
    for (float x : {0.0f, 2.0f, 4.0f}) demonode(s, x, 1);
    demoelement(s, 40, 1, {1, 2, 5, 4});
    demoelement(s, 40, 2, {2, 3, 6, 5});
    ASSERT_EQ(writestructfile(1, (scratch + "/strip").c_str(), 0, true), FileResult::ok);
    freestruct(1);
  }
  void load(int32_t elements = 2) {
    replay("load.dem", "#changestruct _1 1 \n#loadstruct _1 1 _2 0 0 _3 ./strip \n");
    ASSERT_EQ(macrostruct.elemcount, elements);
  }
  void replay(const std::string& name, const std::string& lines) {
    play(writedemo(name, "#demovers 60\n" + lines));
  }
  static std::vector<int32_t> records() {
    StructureContainer& s = macrostruct;
    std::vector<int32_t> r;
    for (int32_t e = 1; e <= s.elemcount && !s.subdivrecords.empty(); ++e)
      r.insert(r.end(), s.subdivrecord(e), s.subdivrecord(e) + kSubdivRecordWords);
    return r;
  }
  static int32_t* rec(int32_t e) { return macrostruct.subdivrecord(e); }
  platform::Dialog* page(int index) { return divisioncmd->sheet->page(index); }
  void openSheet() {
    runcommand(kDivisionCode, 0, nullptr);
    ASSERT_NE(divisioncmd, nullptr);
    ASSERT_TRUE(divisioncmd->sheet);
  }
  static bool haslist(const char* name) { return findnameslot(name, 0) >= 0; }
};

// Replayed lines of every page that edits records: counts from a length, pattern and ratio,
// continuation, the check with correction, deletion, and the file saved and loaded back.
TEST_F(DivisionDemo, ReplayedPageLinesEditTheRecords) {
  replay("lmax.dem", "#ewahldlg $a \n#division 321 _1 2 1 2 0.500000 \n");
  // Edges of length 2 take 3 intermediate nodes, of length 1 one (odd counts).
  EXPECT_EQ(rec(1)[kRecN1], 3);
  EXPECT_EQ(rec(1)[kRecN2], 1);
  EXPECT_EQ(rec(2)[kRecN1], 3);
  EXPECT_EQ(countselected(macrostruct), 0);

  // Pattern of element 2 only: counts 5 and 2 (element 1 keeps its counts), ratio 2.
  replay("pattern.dem",
         "#ewahldlg $w _1 2 \n#division 322 $m _1 40 0 _2 5,2 _3 0 0.000000 _4 2 _5 0 _6 0 0 \n");
  EXPECT_EQ(rec(2)[kRecN1], 5);
  EXPECT_EQ(rec(2)[kRecN2], 2);
  EXPECT_EQ(rec(1)[kRecN1], 3);
  EXPECT_EQ(rec(2)[kRecPattern], 4000);

  // The shared edge (x = 2: edge 2 of element 1, edge 4 of element 2) disagrees: 1 against
  // 2. The correction to the smaller count stores 1 on both sides.
  replay("check.dem", "#division 325 _1 1 _2 1 \n");
  EXPECT_EQ(countmessages("Number of incompatible edges: 1"), 1);
  EXPECT_EQ(rec(2)[kRecN4], 1);
  EXPECT_EQ(rec(1)[kRecN2], 1);
  replay("check2.dem", "#division 325 _1 1 _2 0 \n");
  EXPECT_EQ(countmessages("No mismatch found"), 1);
  EXPECT_FALSE(haslist("m_munt"));

  // Save under the project title, spoil the records, load them back.
  const std::vector<int32_t> saved = records();
  replay("save.dem", "#division 327 _1 2 0 _2 _ \n");
  ASSERT_TRUE(fs::exists(scratch + "/strip.mut"));
  replay("delete.dem", "#ewahldlg $a \n#division 326 $a \n");
  EXPECT_EQ(countmessages("Subdivision data of 2 elements deleted"), 1);
  EXPECT_NE(records(), saved);
  replay("loadmut.dem", "#division 327 _1 1 1 _2 ./strip.mut \n");
  EXPECT_EQ(records(), saved);

  // Continuation: an uncounted edge of a selected element takes the count of the parallel
  // edge it faces.
  rec(1)[kRecN4] = 0;
  replay("cont.dem", "#ewahldlg $w _1 1 \n#division 323 \n");
  EXPECT_EQ(rec(1)[kRecN4], 1);
}

// Lines that must change nothing: pages 324 and 326 without an action, page numbers
// outside the sheet, bad values of every page, a preview line.
TEST_F(DivisionDemo, RefusedAndEmptyLinesChangeNothing) {
  replay("lmax.dem", "#ewahldlg $a \n#division 321 _1 2 1 2 0.500000 \n");
  const std::vector<int32_t> before = records();
  // Warnings of a replayed line are failures of the run, reported on standard error.
  const int32_t failures = runfailures();
  MessageCapture capture;
  replay("nothing.dem",
         "#division 324 \n#division 326 \n#division 330 _1 1 \n#division \n"
         "#ewahldlg $a \n#division 321 _1 2 1 2 0.000000 \n"
         "#ewahldlg $a \n#division 321 _1 2 1 2 nan \n"
         "#ewahldlg $a \n#division 321 _1 2 1 x 0.5 \n"
         "#division 323 _1 2 \n#division 325 _1 2 \n#division 327 _1 3 \n"
         "#division 322 $m _1 40 0 _2 -5 _3 0 0.0 _4 _ _5 2 _6 0 123456789 \n"
         "#division 324 $a _1 -3 0 1 \n"
         "#division 329 $d _1 1 99 1 0 1 _2 1 1 0 0 0 _3 0.5 0 0 0 _4 0 0 0 0\n"
         "#division 327 _1 1 1 _2 ./missing.mut \n");
  EXPECT_EQ(records(), before);
  EXPECT_EQ(countlines(capture.hidden(), "Specify max edge length"), 1) << capture.text();
  EXPECT_EQ(countmessages("Line refused: a value is not a finite number"), 1);
  EXPECT_EQ(countmessages("Line refused: \"x\" is no number"), 1);
  EXPECT_GE(runfailures() - failures, 3);
  EXPECT_GE(countmessages("can not be opened"), 1);
  EXPECT_EQ(refpoints.count, 0);
}

// The sheet as a user meets it: first run, page changes, Cancel, a second run.
TEST_F(DivisionDemo, SheetOpensOnDivisionAndCancelCleansUp) {
  replay("sel.dem", "#ewahldlg $a \n");
  ASSERT_EQ(countselected(macrostruct), 2);
  openSheet();
  if (HasFatalFailure()) return;
  EXPECT_EQ(divisioncmd->sheet->activepage(), kDivision);
  EXPECT_EQ(countselected(macrostruct), 0);
  EXPECT_EQ(textof(page(kDivision), 1053), "0");
  EXPECT_TRUE(divisioncmd->sheet->isvisible());

  // The Check page selects every element and draws the preview; Cancel removes it all.
  divisioncmd->sheet->activatepage(kCheck);
  EXPECT_EQ(countselected(macrostruct), 2);
  EXPECT_EQ(textof(page(kCheck), 1053), "2");
  click(page(kCheck), 1140);
  EXPECT_TRUE(haslist("m_munt"));
  click(page(kCheck), 2);
  EXPECT_FALSE(divisioncmd->sheet->isvisible());
  for (const char* name : {"m_munt", "m_temp", "m_num", "m_tfpkt"}) EXPECT_FALSE(haslist(name)) << name;
  int32_t rect[4] = {};
  divisioncmd->sheet->getrect(rect);
  EXPECT_EQ(winslots[1].x, rect[0]);
  EXPECT_EQ(winslots[1].y, rect[1]);
  EXPECT_EQ(dialogrunning, 0);

  // A second run shows the page left last.
  openSheet();
  EXPECT_EQ(divisioncmd->sheet->activepage(), kCheck);

  // The preview never shrinks below 0.3.
  divisioncmd->shrink = 0.2f;
  divisioncmd->showpreview();
  EXPECT_FLOAT_EQ(divisioncmd->shrink, 1.0f);
  // An empty shrinking factor reads 0, which the next preview takes as 1.0.
  settextof(page(kCheck), 1043, "");
  click(page(kCheck), 1140);
  EXPECT_FLOAT_EQ(divisioncmd->shrink, 1.0f);
}

// A replayed check line with the show flag creates the sheet on the Check page; without
// the flag no sheet is made.
TEST_F(DivisionDemo, ShowFlagMakesTheLinesPageActive) {
  runcommand(kDivisionCode, 1, "#division 325 _1 2 \n");
  ASSERT_NE(divisioncmd, nullptr);
  EXPECT_FALSE(divisioncmd->sheet);
  division("#division 325 _1 2 \n", 1);
  ASSERT_TRUE(divisioncmd->sheet);
  EXPECT_EQ(divisioncmd->sheet->activepage(), kCheck);
  EXPECT_EQ(divisioncmd->currentpage, 325);
}

// Division page: "Selected edges only" without selected nodes stops with 63319; l-max 0.5
// with "Odd number" journals its line and leaves nothing selected.
TEST_F(DivisionDemo, DivisionPageWarnsAndJournals) {
  openSheet();
  if (HasFatalFailure()) return;
  platform::Dialog* d = page(kDivision);
  const std::vector<int32_t> before = records();
  click(d, 1022);
  EXPECT_EQ(textof(d, 1053), "2");
  click(d, 1118);
  settextof(d, 1054, "1.0");
  MessageCapture capture;
  click(d, 1);
  EXPECT_EQ(capture.count("Specify element selection"), 1) << capture.text();
  EXPECT_EQ(records(), before);
  // A typed l-max that is no positive number, or no number at all.
  for (const char* typed : {"abc", "-1", "0"}) {
    click(d, 1117);
    click(d, 1022);
    settextof(d, 1054, typed);
    capture.clear();
    click(d, 1);
    const bool word = std::string(typed) == "abc";
    EXPECT_EQ(capture.count(word ? "Inadmissible character in l-max: \"abc\"" : "Specify max edge length"), 1) << typed;
    EXPECT_EQ(records(), before) << typed;
  }

  const std::string session = scratch + "/odd.dem";
  startrecording(session);
  click(d, 1117);
  page(kDivision)->control(1118)->setcheck(0);
  click(d, 1022);
  settextof(d, 1054, "0.5");
  click(d, 1);
  stoprecording();
  EXPECT_EQ(countselected(macrostruct), 0);
  EXPECT_EQ(textof(d, 1053), "0");
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#division 321 _1 2 1 2 0.5 \n"), 1) << journal;
  EXPECT_EQ(rec(1)[kRecN1], 3);
}

// A session through the pages, recorded by control id, replays to the same records and a
// byte-identical subdivision file.
TEST_F(DivisionDemo, RecordedSessionReplaysToTheSameFile) {
  const std::string session = scratch + "/session.dem";
  openSheet();
  if (HasFatalFailure()) return;
  startrecording(session);
  // Division: all edges, l-max 0.5.
  platform::Dialog* d = page(kDivision);
  click(d, 1022);
  click(d, 1117);
  settextof(d, 1054, "0.5");
  click(d, 1);
  // Pattern: element 2 gets counts 5 2 and ratio 1.5.
  divisioncmd->sheet->activatepage(kPattern);
  platform::Dialog* p = page(kPattern);
  settextof(p, 1025, "2");
  click(p, 1320);
  EXPECT_EQ(textof(p, 1053), "1");
  settextof(p, 1015, "40");
  settextof(p, 1814, "5 2");
  settextof(p, 1815, "1.5");
  click(p, 1);
  // Check: larger count on both sides.
  divisioncmd->sheet->activatepage(kCheck);
  platform::Dialog* c = page(kCheck);
  click(c, 1018);
  click(c, 1);
  // File: save under the project title.
  divisioncmd->sheet->activatepage(kFile);
  click(page(kFile), 1642);
  stoprecording();
  const std::vector<int32_t> recorded = records();
  const std::string mut = readfile(scratch + "/strip.mut");
  ASSERT_FALSE(mut.empty());
  EXPECT_EQ(rec(2)[kRecN1], 5);
  EXPECT_EQ(rec(1)[kRecN2], 2);  // the larger count of the shared edge
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#division 322 $m _1 40 0 _2 5,2 _3 0 0 _4 1.5 _5 0 _6 0 0 \n"), 1)
      << journal;
  EXPECT_EQ(countof(journal, "#division 325 _1 1 _2 2 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#division 327 _1 2 0 _2 "), 1) << journal;

  // From the plain strip again: the session gives the same records and file.
  fs::remove(scratch + "/strip.mut");
  freestruct(1);
  load();
  ASSERT_NE(records(), recorded);
  play(session);
  EXPECT_EQ(records(), recorded);
  EXPECT_EQ(readfile(scratch + "/strip.mut"), mut);
}

// The Division page divides the edges of the base faces only: the third direction of a
// hexahedron keeps the count it has, whatever the edge selection, and the page's help says
// so and names the Pattern page's "3.Direction of solid element", which divides it. A
// session that does what the help says replays headless to the same FE file, and its mesh
// has the layers the Pattern page gave.
TEST_F(DivisionDemo, DivisionLeavesTheThirdDirectionToThePatternPage) {
  freestruct(1);
  createstruct(4, 20, 16, 1);
  StructureContainer& s = macrostruct;
  for (float z : {0.0f, 3.0f}) {
    demonode(s, 0, 0, z), demonode(s, 2, 0, z), demonode(s, 2, 1, z), demonode(s, 0, 1, z);
  }
  demoelement(s, 80, 1, {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(writestructfile(1, (scratch + "/brick").c_str(), 0, true), FileResult::ok);
  freestruct(1);
  const std::string load = "#demovers 60\n#changestruct _1 1 _2 1 \n#loadstruct _1 1 _2 0 0 _3 ./brick \n";
  play(writedemo("brick.dem", load));
  ASSERT_EQ(macrostruct.elemcount, 1);
  openSheet();
  if (HasFatalFailure()) return;
  platform::Dialog* d = page(kDivision);
  // The page the Help button opens, in either language.
  const struct {
    int32_t language;
    const char* page;
    const char* baseonly;
    const char* pattern;
  } helps[] = {{1, "en/Division.htm", "Only the edges of the base faces are divided",
                "page <i>Pattern</i> with\n<b>3.Direction of solid element</b>"},
               {0, "de/Division.htm", "Geteilt werden nur die Kanten der Grundfl&auml;chen",
                "der Seite <i>Pattern</i> mit <b>3.Direction of solid element</b>"}};
  const int32_t language = languageflag;
  for (const auto& h : helps) {
    languageflag = h.language;
    sethelproot(helproot);  // the help of the language is looked for anew
    click(d, 1274);
    EXPECT_EQ(platform::lasthelpviewerpage(), std::string(":/help/") + h.page);
    const std::string help = readfile(std::string(VORNIKA_SOURCE_DIR) + "/resources/help/" + h.page);
    EXPECT_NE(help.find(h.baseonly), std::string::npos) << help;
    EXPECT_NE(help.find(h.pattern), std::string::npos) << help;
  }
  languageflag = language;
  sethelproot(helproot);

  const std::string session = scratch + "/layers.dem";
  startrecording(session);
  if (HasFatalFailure()) return;
  click(d, 1022);
  click(d, 1117);  // all edges
  settextof(d, 1054, "0.5");
  click(d, 1);
  EXPECT_EQ(rec(1)[kRecN1], 3);
  EXPECT_EQ(rec(1)[kRecN2], 1);
  EXPECT_EQ(rec(1)[kRecLayers], 0);
  divisioncmd->sheet->activatepage(kPattern);
  platform::Dialog* p = page(kPattern);
  click(p, 1022);
  click(p, 1638);  // 3.Direction of solid element
  settextof(p, 1006, "2");
  settextof(p, 1011, "1");
  click(p, 1);
  EXPECT_EQ(rec(1)[kRecLayers], 2);
  divisioncmd->sheet->activatepage(kDivision);
  click(d, 1022);
  click(d, 1117);
  settextof(d, 1054, "0.25");
  click(d, 1);
  EXPECT_EQ(rec(1)[kRecN1], 7);
  EXPECT_EQ(rec(1)[kRecLayers], 2);
  divisioncmd->sheet->activatepage(kSubdivision);
  click(page(kSubdivision), 1);
  // 8 x 4 elements on the base face, 3 layers.
  ASSERT_EQ(festruct.elemcount, 8 * 4 * 3);
  while (currentstructtype != kFeStruct) runcommand(53, 0, nullptr);
  runcommand(18, 0, nullptr);
  queuepath(scratch + "/mesh.fes");
  click(savestructcmd->dialogwindow(), 1105);
  click(savestructcmd->dialogwindow(), 1017);
  stoprecording();
  const std::string fes = readfile(scratch + "/mesh.fes");
  ASSERT_FALSE(fes.empty());
  fs::remove(scratch + "/mesh.fes");
  const std::string journal = readfile(session);
  writedemo("replay.dem", load + journal.substr(journal.find('\n') + 1));
  EXPECT_EQ(playheadless(scratch, "replay.dem"), 0) << readfile(scratch + "/err.txt");
  EXPECT_EQ(readfile(scratch + "/mesh.fes"), fes);
}

// The example demo: the strip's subdivision file is loaded, the remaining edges divided by
// length, the shared edge corrected to the larger count, the strip meshed and saved. The
// saved FE structure has the counts of a conforming mesh and covers the strip exactly.
TEST_F(DivisionDemo, ExampleDemoMeshesTheStrip) {
  const std::string examples = std::string(VORNIKA_SOURCE_DIR) + "/examples/";
  for (const char* f : {"division.dem", "strip.mes", "strip.mut"})
    fs::copy_file(examples + f, scratch + "/" + f, fs::copy_options::overwrite_existing);
  play(scratch + "/division.dem");
  freestruct(2);
  ASSERT_EQ(readstructfile(2, (scratch + "/strip_fe.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  // Element 1: 3 x 2 intermediate nodes, element 2: 5 x 2; the shared edge once.
  EXPECT_EQ(festruct.elemcount, 4 * 3 + 6 * 3);
  EXPECT_EQ(festruct.nodecount, 5 * 4 + 7 * 4 - 4);
  double area = 0;
  for (int32_t e = 1; e <= festruct.elemcount; ++e) {
    const int32_t* row = festruct.row(e);
    ASSERT_EQ(row[1], 40);
    for (int k = 0; k < 4; ++k) {
      const float* a = festruct.coord(row[4 + k]);
      const float* b = festruct.coord(row[4 + (k + 1) % 4]);
      area += 0.5 * (static_cast<double>(a[0]) * b[1] - static_cast<double>(b[0]) * a[1]);
    }
  }
  EXPECT_NEAR(std::fabs(area), 4.0, 1e-4);
}

// Reference-point lines: define with typed positions (sorted), redefine the counts, plot,
// delete one edge, delete all.
TEST_F(DivisionDemo, ReferencePointLinesDefineRedefineAndDelete) {
  replay("refs.dem",
         "#division 329 $d _1 1 2 2 0 1 _2 1 2 3 0 0 _3 0.500  0.250 0.000 0.000 _4 0 0 0 0\n"
         "#division 329 $d _1 5 4 1 0 1 _2 2 6 0 0 0 _3 0.300  0.000 0.000 0.000 _4 0 0 0 0\n");
  ASSERT_EQ(refpoints.count, 2);
  const RefPointRecord& r = refpoints.records[0];
  EXPECT_EQ(r.elemid, 1);
  EXPECT_EQ(r.count, 2);
  EXPECT_FLOAT_EQ(r.positions[0], 0.25f);
  EXPECT_FLOAT_EQ(r.positions[1], 0.5f);
  EXPECT_EQ(r.total, 2 + 1 + 2 + 3);
  replay("redefine.dem",
         "#division 329 $n _5 0 _2 4 0 1 0 0 _3 0.250  0.500 0.000 0.000 \n#division 329 $n \n"
         "#division 329 $p \n");
  EXPECT_EQ(refpoints.records[0].segments[0], 4);
  EXPECT_EQ(refpoints.records[0].segments[1], 0);
  EXPECT_EQ(refpoints.records[0].segments[2], 1);
  EXPECT_EQ(refpoints.records[0].total, 2 + 4 + 0 + 1);
  replay("delete.dem", "#division 329 $e _1 1 2 \n");
  EXPECT_EQ(refpoints.count, 1);
  replay("deleteall.dem", "#division 329 $x \n");
  EXPECT_EQ(refpoints.count, 0);
}

// Edges page lines (count on the edges between selected nodes, with and without
// "Superscribe"), pattern-ID changes, and a File line without "_1" (saves).
TEST_F(DivisionDemo, EdgeCountsPatternChangesAndPlainSave) {
  replay("lmax.dem", "#ewahldlg $a \n#division 321 _1 2 1 2 0.500000 \n");
  ASSERT_EQ(rec(1)[kRecN2], 1);
  // Nodes 2 and 5: the shared edge. Without "Superscribe" its count stays.
  replay("edges.dem", "#ewahldlg $a \n#kwahldlg $w _1 2 5 \n#division 324 $a _1 4 0 0 \n");
  EXPECT_EQ(rec(1)[kRecN2], 1);
  replay("edges2.dem", "#ewahldlg $a \n#kwahldlg $w _1 2 5 \n#division 324 $a _1 4 0 1 \n");
  EXPECT_EQ(rec(1)[kRecN2], 4);
  EXPECT_EQ(rec(2)[kRecN4], 4);
  EXPECT_EQ(rec(1)[kRecN4], 1);  // the free edge at x = 0 is no edge between selected nodes

  // Pattern IDs: only elements with the old ID change; a polygon-only ID skips quadrilaterals.
  rec(2)[kRecPattern] = 4100;
  replay("change.dem",
         "#ewahldlg $a \n#division 322 $m _1 0 0 _2 _3 0 0.0 _4 _5 2 _6 40 142 \n"
         "#ewahldlg $a \n#division 322 $m _1 0 0 _2 _3 0 0.0 _4 _5 2 _6 0 152 \n");
  EXPECT_EQ(rec(1)[kRecPattern], 14200);
  EXPECT_EQ(rec(2)[kRecPattern], 4100);

  replay("save.dem", "#division 327 \n");
  EXPECT_TRUE(fs::exists(scratch + "/strip.mut"));
}

// Subdivision page: Apply with "All" meshes every macro element, reports the counts,
// selects every FE element and journals the line; a replayed line with group mode "New"
// gives every FE element that group and shows no report.
TEST_F(DivisionDemo, SubdivisionPageMeshesAndJournals) {
  // Counts that disagree on the shared edge: the driver asks, the headless answer is no,
  // and the page reports no success.
  replay("mismatch.dem", "#ewahldlg $a \n#division 321 _1 2 1 2 1.000000 \n"
                         "#ewahldlg $w _1 2 \n#division 322 $m _1 40 0 _2 5,2 _3 0 0.0 _4 _5 0 _6 0 0 \n");
  openSheet();
  if (HasFatalFailure()) return;
  divisioncmd->sheet->activatepage(kSubdivision);
  click(page(kSubdivision), 1);
  EXPECT_EQ(countmessages("Finite Elements calculated"), 0);
  EXPECT_EQ(festruct.elemcount, 0);
  divisioncmd->sheet->activatepage(kDivision);

  replay("lmax.dem", "#ewahldlg $a \n#division 321 _1 2 1 2 1.000000 \n");
  const std::string session = scratch + "/mesh.dem";
  startrecording(session);
  divisioncmd->sheet->activatepage(kSubdivision);
  platform::Dialog* d = page(kSubdivision);
  EXPECT_EQ(textof(d, 1053), "2");
  EXPECT_EQ(textof(d, 1000), "30");
  click(d, 1);
  stoprecording();
  ASSERT_GT(festruct.elemcount, 0);
  EXPECT_EQ(countmessages("Finite Elements calculated"), 1);
  for (int32_t e = 1; e <= festruct.elemcount; ++e) EXPECT_EQ(festruct.elemselect[e], 1) << e;
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#division 328 $d _1 0 0 0 0 1 0 0 0 0 0 _2 0 0 30 _4 1 \n"), 1) << journal;
  const int32_t elems = festruct.elemcount;

  replay("group.dem", "#division 328 $d _1 0 0 0 0 1 2 7 0 0 0.000000 \n");
  EXPECT_EQ(countmessages("Finite Elements calculated"), 1);
  ASSERT_EQ(festruct.elemcount, elems);
  for (int32_t e = 1; e <= festruct.elemcount; ++e) EXPECT_EQ(festruct.row(e)[3], 7) << e;
  // The page's options are reset on every switch to it.
  settextof(d, 1031, "0.5");
  settextof(d, 1000, "45");
  divisioncmd->sheet->activatepage(kCheck);
  divisioncmd->sheet->activatepage(kSubdivision);
  EXPECT_EQ(textof(d, 1000), "30");
  EXPECT_FLOAT_EQ(divisioncmd->subdivisionpage->eps, 0.0f);
}

// A count beyond the limit on the Pattern page is refused: the records stay, and a played
// line that meets the refusal fails the run (headless: standard error and exit status 1).
TEST_F(DivisionDemo, RefusedPatternCountFailsThePlayedRun) {
  const int32_t failures = runfailures();
  replay("toomany.dem", "#ewahldlg $w _1 2 \n#division 322 $m _1 40 0 _2 500,2 _3 0 0.0 _4 _5 0 _6 0 0 \n");
  EXPECT_EQ(countmessages("Too many intermediate nodes on an edge (at most 120)"), 1);
  EXPECT_EQ(rec(2)[kRecN1], 0);
  EXPECT_EQ(runfailures(), failures + 1);
}

// Every refusal of a sheet page fails a played run, as the count above does.
TEST_F(DivisionDemo, RefusalsOfThePagesFailThePlayedRun) {
  struct Case {
    const char* lines;
    const char* message;
  };
  const Case cases[] = {
      {"#ewahldlg $w _1 2 \n#division 322 $m _1 40 0 _2 -5 _3 0 0.0 _4 _5 0 _6 0 0 \n", "Inadmissible character"},
      {"#ewahldlg $w _1 2 \n#division 322 $m _1 1234 0 _2 2 _3 0 0.0 _4 _5 0 _6 0 0 \n", "Wrong pattern ID 1234"},
      {"#kwahldlg $w _1  \n#division 324 $a _1 3 0 1 \n", "too few nodes selected"},
  };
  replay("lmax.dem", "#ewahldlg $a \n#division 321 _1 2 1 2 0.500000 \n");
  const LineJudge judge{.replay = [this](const std::string& lines) { replay("refused.dem", lines); },
                        .unchanged = watching(records)};
  for (const Case& c : cases) judge.refused(c.lines, {c.message});
}

// Every page's line with a value more or less in a group, or a group its action does not
// write, is refused naming the group and both counts, fails the run and changes nothing:
// subdivision records (not even made, on the first line), reference points, the FE
// structure, the subdivision files. The sound lines at the end change what the refused ones
// leave.
TEST_F(DivisionDemo, LinesWithAValueMoreOrLessOrAStrayGroupAreRefused) {
  auto state = [this] {
    std::vector<int32_t> s = records();
    for (int32_t k = 0; k < refpoints.count; ++k) {
      int32_t w[kRefPointWords];
      refpointtowords(refpoints.records[static_cast<size_t>(k)], w);
      s.insert(s.end(), w, w + kRefPointWords);
    }
    s.push_back(festruct.elemcount);
    s.push_back(fs::exists(scratch + "/x.mut") ? 1 : 0);
    return s;
  };
  const struct {
    const char* line;
    const char* said;  // null: a sound line
  } cases[] = {
      {"#division 321 _1 2 1 2 0.5 9 ", "group _1 (edges, odd, pattern, l-max) holds 5 values, but takes 4"},
      {"#division 321 _1 2 1 2 ", "group _1 (edges, odd, pattern, l-max) holds 3 values, but takes 4"},
      {"#division 321 _1 2 1 2 0.5 _2 1 ", "group _2 is no group of this line"},
      {"#division 321 5 _1 2 1 2 0.5 ", "the words before the first group (page) holds 2 values, but takes 1"},
      {"#division 32x _1 2 1 2 0.5 ", "\"32x\" is no number"},
      {"#division 322 $m _1 40 0 0 _2 5,2 _3 0 0.0 _4 2 _5 0 _6 0 0 ", "group _1 holds 3 values, but takes 2"},
      {"#division 322 $m _1 40 0 _2 5,2 _3 0 _4 2 _5 0 _6 0 0 ", "group _3 holds 1 values, but takes 2"},
      {"#division 322 $m _1 40 0 _2 5,2 _3 0 0.0 _4 2 _5 0 1 _6 0 0 ", "group _5 holds 2 values, but takes 1"},
      {"#division 322 $m _1 40 0 _2 5,2 _3 0 0.0 _4 2 _5 0 _6 0 ", "group _6 holds 1 values, but takes 2"},
      {"#division 322 $m _1 40 0 _2 5,2 _3 0 0.0 _4 2 _5 0 _6 0 0 _7 1 ", "group _7 is no group of this line"},
      {"#division 322 $p _1 40 0 ", "group _1 is no group of this line"},
      {"#division 323 _1 1 2 ", "group _1 holds 2 values, but takes 1"},
      {"#division 323 _1 1 _2 1 ", "group _2 is no group of this line"},
      {"#division 324 $a _1 3 0 ", "group _1 (count, continue, superscribe) holds 2 values, but takes 3"},
      {"#division 324 $a _1 3 0 1 1 ", "group _1 (count, continue, superscribe) holds 4 values, but takes 3"},
      {"#division 324 _1 3 0 1 ", "group _1 is no group of this line"},
      {"#division 325 _1 1 _2 1 0 ", "group _2 (correction mode) holds 2 values, but takes 1"},
      {"#division 325 _1 1 1 _2 1 ", "group _1 holds 2 values, but takes 1"},
      {"#division 325 _1 2 _2 1 ", "group _2 is no group of this line"},
      {"#division 326 $a _1 1 ", "group _1 is no group of this line"},
      {"#division 327 _1 2 1 0 _2 ./x.mut ", "group _1 (action, title choice) holds 3 values, but takes 2"},
      {"#division 327 _1 2 _2 ./x.mut ", "group _1 (action, title choice) holds 1 values, but takes 2"},
      {"#division 327 _1 2 1 _2 ./x.mut ./y.mut ", "group _2 (a file name) holds 2 values, but takes 1"},
      {"#division 327 _1 3 0 ", "group _1 holds 2 values, but takes 1"},
      {"#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.0 0 ", "group _1 (options, eps) holds 11 values, but takes 10"},
      {"#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.0 _2 0 0 ",
       "group _2 (mid-side, corner check, minimum angle) holds 2 values, but takes 3"},
      {"#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.0 _3 1 1 ", "group _3 (answer) holds 2 values, but takes 1"},
      {"#division 328 $s _1 0 0 0 0 1 0 0 0 0 0.0 _5 1 ", "group _5 is no group of this line"},
      {"#division 329 $d _1 1 2 1 0 _2 1 1 0 0 0 _3 0.5 0 0 0 _4 0 0 0 0 ",
       "group _1 (edge, count, modes) holds 4 values, but takes 5"},
      {"#division 329 $d _1 1 2 1 0 1 _2 1 1 0 0 _3 0.5 0 0 0 _4 0 0 0 0 ",
       "group _2 (counts) holds 4 values, but takes 5"},
      {"#division 329 $d _1 1 2 1 0 1 _2 1 1 0 0 0 _3 0.5 0 0 0 0 _4 0 0 0 0 ",
       "group _3 (positions) holds 5 values, but takes 4"},
      {"#division 329 $d _1 1 2 1 0 1 _2 1 1 0 0 0 _3 0.5 0 0 0 _4 0 0 0 0 _5 1 ", "group _5 is no group of this line"},
      {"#division 329 $n _5 0 1 _2 1 1 0 0 0 _3 0.5 0 0 0 ", "group _5 (record) holds 2 values, but takes 1"},
      {"#division 329 $e _1 1 ", "group _1 (edge) holds 1 values, but takes 2"},
      {"#division 329 $x _1 1 ", "group _1 is no group of this line"},
      {"#Muster810 _1 2.5 0 1 ", "group _1 holds 3 values, but takes 2"},
      {"#Muster810 _1 2.5 ", "group _1 holds 1 values, but takes 2"},
      {"#Muster810 _1 2.5 0 _2 1 ", "group _2 is no group of this line"},
      {"#Muster810 ", "group _1 is missing"},
      // Read whole, then refused by the command itself: the line was taken.
      {"#Muster810 _1 0.005 0 ", "Value of dmin is wrong"},
      {"#division 321 _1 2 1 2 0.5 ", nullptr},
      {"#division 322 $m _1 40 0 _2 5,2 _3 0 0.0 _4 2 _5 0 _6 0 0 ", nullptr},
      {"#division 329 $d _1 1 2 1 0 1 _2 1 1 0 0 0 _3 0.5 0 0 0 _4 0 0 0 0 ", nullptr},
      {"#division 327 _1 2 1 _2 ./x.mut ", nullptr},
      {"#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.0 ", nullptr},
  };
  const LineJudge judge{.replay = [this](const std::string& lines) { replay("case.dem", lines); },
                        .unchanged = watching(state),
                        // Every case on all elements, so that a line taken would change their records.
                        .prepare = [this] { replay("all.dem", "#ewahldlg $a \n"); }};
  for (const auto& c : cases) judge(c.line, c.said);
}

// A mesh made on the desktop numbers its nodes by their coordinates; the recorded line says
// so, and its replay (twice in one run too) writes the same FE file byte for byte. A line
// without the group, as older journals have it, keeps the mesher's numbers as it did.
TEST_F(DivisionDemo, RecordedMeshReplaysWithTheSameNodeNumbers) {
  replay("lmax.dem", "#ewahldlg $a \n#division 321 _1 2 1 2 0.500000 \n");
  openSheet();
  if (HasFatalFailure()) return;
  const std::string session = scratch + "/mesh.dem";
  startrecording(session);
  divisioncmd->sheet->activatepage(kSubdivision);
  click(page(kSubdivision), 1);
  stoprecording();
  divisioncmd->sheet->activatepage(kDivision);
  ASSERT_GT(festruct.elemcount, 0);
  auto fefile = [this](const std::string& name) {
    EXPECT_EQ(writestructfile(2, (scratch + "/" + name + ".fes").c_str(), 0, true), FileResult::ok);
    return readfile(scratch + "/" + name + ".fes");
  };
  const std::string desktop = fefile("desktop");
  ASSERT_FALSE(desktop.empty());
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#division 328 $d _1 0 0 0 0 1 0 0 0 0 0 _2 0 0 30 _4 1 \n"), 1) << journal;
  for (const char* run : {"first", "second"}) {
    freestruct(2);
    play(session);
    EXPECT_EQ(fefile(run), desktop) << run;
  }
  // The same line without "_4": the mesher's own numbers, other bytes.
  freestruct(2);
  replay("old.dem", "#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.000000 _2 0 0 30 \n");
  ASSERT_GT(festruct.elemcount, 0);
  EXPECT_NE(fefile("old"), desktop);
}

// Neighbours that disagree on their shared edge: the answer to the question goes into the
// line, and a replay follows it without asking; a line without it (as older journals have)
// meshes and names the disagreeing elements and their edge.
TEST_F(DivisionDemo, MismatchAnswerIsJournalledAndFollowed) {
  replay("mismatch.dem", "#ewahldlg $a \n#division 321 _1 2 1 2 1.000000 \n"
                         "#ewahldlg $w _1 2 \n#division 322 $m _1 40 0 _2 5,2 _3 0 0.0 _4 _5 0 _6 0 0 \n");
  openSheet();
  if (HasFatalFailure()) return;
  const std::string yes = scratch + "/yes.dem", no = scratch + "/no.dem";
  divisioncmd->sheet->activatepage(kSubdivision);
  startrecording(yes);
  platform::queueheadlessanswer(platform::answeryes);
  click(page(kSubdivision), 1);
  stoprecording();
  const int32_t elems = festruct.elemcount, nodes = festruct.nodecount;
  ASSERT_GT(elems, 0);
  EXPECT_EQ(countof(readfile(yes), "#division 328 $d _1 0 0 0 0 1 0 0 0 0 0 _2 0 0 30 _3 1 _4 1 \n"), 1)
      << readfile(yes);
  startrecording(no);
  platform::queueheadlessanswer(platform::answerno);
  click(page(kSubdivision), 1);
  stoprecording();
  EXPECT_EQ(festruct.elemcount, elems);  // declined: the mesh stays
  EXPECT_EQ(countof(readfile(no), "#division 328 $d _1 0 0 0 0 1 0 0 0 0 0 _2 0 0 30 _3 0 _4 1 \n"), 1)
      << readfile(no);
  divisioncmd->sheet->activatepage(kDivision);

  // The recorded lines replayed on the macro structure, without an FE structure.
  const int32_t failures = runfailures();
  const std::string line = "#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.000000 _2 0 0 30 ";
  freestruct(2);
  resetmessages();
  replay("no2.dem", "#changestruct _1 1 \n#ewahldlg $a \n" + line + "_3 0 \n");
  EXPECT_EQ(festruct.elemcount, 0);
  replay("yes2.dem", "#changestruct _1 1 \n#ewahldlg $a \n" + line + "_3 1 \n");
  EXPECT_EQ(festruct.elemcount, elems);
  EXPECT_EQ(festruct.nodecount, nodes) << messagewindowtext();
  EXPECT_EQ(countmessages("disagree"), 0);
  // The line as it was written before the answer was kept.
  freestruct(2);
  replay("old.dem", "#changestruct _1 1 \n#ewahldlg $a \n" + line + "\n");
  EXPECT_EQ(festruct.elemcount, elems);
  EXPECT_EQ(countmessages("Subdivision is not matching: macro elements 1 and 2 disagree on the edge from node 2 "
                          "to node 5"),
            1);
  EXPECT_EQ(runfailures(), failures);  // a warning, no failure
}

// File page: "Another title" with a chosen file whose name holds a blank; the journal keeps
// the whole name as one word, and the replay loads the same file.
TEST_F(DivisionDemo, FileLoadWithAnotherTitleReplays) {
  replay("lmax.dem", "#ewahldlg $a \n#division 321 _1 2 1 2 0.500000 \n#division 327 _1 2 0 _2 _ \n");
  const std::vector<int32_t> saved = records();
  const std::string other = scratch + "/my plate.mut";
  fs::copy_file(scratch + "/strip.mut", other);
  replay("spoil.dem", "#ewahldlg $a \n#division 326 $a \n");
  ASSERT_NE(records(), saved);
  openSheet();
  if (HasFatalFailure()) return;
  divisioncmd->sheet->activatepage(kFile);
  platform::Dialog* f = page(kFile);
  queuepath(other);
  click(f, 1105);
  // "Another file title ->" also names a new file to save to: a save dialog.
  EXPECT_NE(platform::lastfiledialogmode(), platform::FileDialogMode::open);
  EXPECT_NE(textof(f, 1170).find("my plate"), std::string::npos) << textof(f, 1170);
  click(f, 1002);
  const std::string session = scratch + "/file.dem";
  const std::string project = readfile(scratch + "/strip.mut");
  startrecording(session);
  {
    // The records in memory are in no file: the load offers to save them first, naming the
    // project's file; declined, that file stays as it is.
    MessageCapture capture;
    platform::queueheadlessanswer(platform::answerno);
    click(f, 1048);
    platform::clearheadlessanswers();
    EXPECT_EQ(capture.count("Before my plate.mut is loaded: these data in memory are saved in no file."), 1)
        << capture.text();
    EXPECT_EQ(capture.count("strip.mut will be replaced by the subdivision data of 2 macro elements in memory"), 1)
        << capture.text();
  }
  stoprecording();
  EXPECT_EQ(readfile(scratch + "/strip.mut"), project);
  EXPECT_EQ(records(), saved);
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#division 327 _1 1 1 _2 ./my&plate.mut \n"), 1) << journal;

  replay("spoil2.dem", "#ewahldlg $a \n#division 326 $a \n");
  ASSERT_NE(records(), saved);
  play(session);
  EXPECT_EQ(records(), saved);
}

// --- Picks on the picture ----------------------------------------------------------------
// The pages' pick paths driven as a user does: buttons by control id, clicks on the plotted
// macro structure while a pick waits. What the picks meant is checked in the records, and
// the recorded session replays to the same state and the same subdivision file.

class DivisionPicks : public DivisionDemo {
 protected:
  // Plots every macro element and looks at the box from above.
  static void picture(float x0, float x1, float y0, float y1) {
    plotallelements(1);
    vktest::topview(x0, x1, y0, y1);
  }
  // One pass that clicks macro points in turn (nodes, or element centres given as points),
  // ended with the right button when asked.
  static std::function<void()> clicking(std::vector<std::vector<float>> points, bool end = false) {
    return [points, end] {
      for (const std::vector<float>& p : points) vktest::clickpoint(p.data());
      if (end) vktest::rightclick();
    };
  }
  static std::function<void()> nodes(std::vector<int32_t> list, bool end = false) {
    std::vector<std::vector<float>> points;
    for (int32_t n : list) points.push_back({macrostruct.coord(n)[0], macrostruct.coord(n)[1], 0});
    return clicking(points, end);
  }
  // Every reference-point record as its file words.
  static std::vector<int32_t> refwords() {
    std::vector<int32_t> out;
    for (int32_t k = 0; k < refpoints.count; ++k) {
      int32_t w[kRefPointWords];
      refpointtowords(refpoints.records[static_cast<size_t>(k)], w);
      out.insert(out.end(), w, w + kRefPointWords);
    }
    return out;
  }
  // Replaces the strip: quadrilateral 1 (0,0)-(3,0)-(3,2)-(0,2), quadrilateral 2 below it
  // with the edge between nodes 1 and 2 run the other way, and triangle 3 whose corners
  // 7 (1, 0) and 8 (2, 0) lie on that edge and 9 (1.5, -1) off it.
  void tjunction() {
    freestruct(1);
    createstruct(10, 8, 20, 1);
    StructureContainer& s = macrostruct;
    const float xy[9][2] = {{0, 0}, {3, 0}, {3, 2}, {0, 2}, {0, -2}, {3, -2}, {1, 0}, {2, 0}, {1.5f, -1}};
    for (const auto& p : xy) demonode(s, p[0], p[1]);
    demoelement(s, 40, 1, {1, 2, 3, 4});
    demoelement(s, 40, 2, {5, 6, 2, 1});
    demoelement(s, 30, 3, {7, 8, 9});
    ASSERT_EQ(writestructfile(1, (scratch + "/strip").c_str(), 0, true), FileResult::ok);
    freestruct(1);
    load(3);
  }
  // The T-junction on the reference-points page of an open sheet, seen whole; null after a
  // fatal failure.
  platform::Dialog* refpointspage() {
    tjunction();
    if (HasFatalFailure()) return nullptr;
    openSheet();
    if (HasFatalFailure()) return nullptr;
    picture(-0.5f, 3.5f, -2.5f, 2.5f);
    divisioncmd->sheet->activatepage(kRefPoints);
    return page(kRefPoints);
  }
  // Replaces the strip: 8-node quadrilateral 1 on [0,2] x [0,2] and 6-node triangle 2
  // (2,0)-(4,1)-(2,2) share the edge from node 2 to node 3, a quarter circle about (1,1)
  // through mid node 6; element 2 runs it from node 3 to node 2. Beam 3 joins node 12, on
  // the arc at kArcFraction of its angle, and node 13, on the chord, so that both can be
  // picked.
  static constexpr float kArcFraction = 0.3f;
  static void arcpoint(double f, float* p) {
    const double a = (-45.0 + 90.0 * f) * std::acos(-1.0) / 180.0;
    p[0] = static_cast<float>(1.0 + std::sqrt(2.0) * std::cos(a));
    p[1] = static_cast<float>(1.0 + std::sqrt(2.0) * std::sin(a));
    p[2] = 0.0f;
  }
  void curvedpair() {
    freestruct(1);
    createstruct(10, 20, 20, 1);
    StructureContainer& s = macrostruct;
    float mid[3], onarc[3];
    arcpoint(0.5, mid);
    arcpoint(kArcFraction, onarc);
    const float xy[13][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2},       {4, 1},     {mid[0], mid[1]},       {1, 0},
                             {1, 2}, {0, 1}, {3, 0.5f}, {3, 1.5f}, {onarc[0], onarc[1]}, {2, 1}};
    for (const auto& p : xy) demonode(s, p[0], p[1]);
    demoelement(s, 42, 1, {1, 2, 3, 4, 7, 6, 8, 9});
    demoelement(s, 32, 2, {2, 5, 3, 10, 11, 6});
    demoelement(s, 20, 3, {12, 13});
    ASSERT_EQ(writestructfile(1, (scratch + "/strip").c_str(), 0, true), FileResult::ok);
    freestruct(1);
    load(3);
  }
  // Replaces the strip: hexahedron 1 on [0,1]^3, wedge 2 over (2,0)-(3,0)-(2,1) from z 0
  // to 1, and polygon 3, a pentagon 15-16-18-19-20 whose row holds node 17 negated between
  // 16 and 18 and closes with its first node; polygon 4 of type 400, twelve nodes on a
  // circle about (8.5, 0.75) closed by a 0 entry.
  void solids() {
    freestruct(1);
    createstruct(10, 20, 40, 1);
    StructureContainer& s = macrostruct;
    for (float z : {0.0f, 1.0f})
      for (const auto& p : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}})
        demonode(s, p.first, p.second, z);
    for (float z : {0.0f, 1.0f})
      for (const auto& p : {std::pair{2.0f, 0.0f}, {3.0f, 0.0f}, {2.0f, 1.0f}}) demonode(s, p.first, p.second, z);
    for (const auto& p : {std::pair{4.0f, 0.0f}, {6.0f, 0.0f}, {6.5f, 0.75f}, {6.0f, 1.5f}, {4.0f, 1.5f}, {3.6f, 0.75f}})
      demonode(s, p.first, p.second);
    demoelement(s, 80, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    demoelement(s, 60, 2, {9, 10, 11, 12, 13, 14});
    demoelement(s, 105, 3, {15, 16, -17, 18, 19, 20, 15});
    const int32_t e = demoelement(s, 400, 4, {});
    for (int32_t k = 0; k < 12; ++k) {
      const double a = k * std::acos(-1.0) / 6;
      s.editrow(e)[4 + k] = demonode(s, static_cast<float>(8.5 + 0.7 * std::cos(a)), static_cast<float>(0.75 + 0.7 * std::sin(a)));
    }
    ASSERT_EQ(writestructfile(1, (scratch + "/strip").c_str(), 0, true), FileResult::ok);
    freestruct(1);
    load(4);
  }
  // Closes the sheet, loads the three elements afresh without reference points and replays
  // the recorded session: the same reference-point table, records and subdivision file.
  void replayssame(platform::Dialog* p, const std::string& session) {
    const std::vector<int32_t> table = refwords();
    const std::vector<int32_t> recorded = records();
    const std::string mut = savedfile();
    ASSERT_FALSE(mut.empty());
    click(p, 2);
    freestruct(1);
    load(3);
    refpoints = RefPointTable{};
    ASSERT_NE(records(), recorded);
    play(session);
    EXPECT_EQ(refwords(), table);
    EXPECT_EQ(records(), recorded);
    EXPECT_EQ(savedfile(), mut);
  }
  // Saves the subdivision file under the project title and returns its bytes.
  std::string savedfile() {
    fs::remove(scratch + "/strip.mut");
    replay("save.dem", "#division 327 \n");
    return readfile(scratch + "/strip.mut");
  }
};

// Define with picked positions: the edge 1-2, then nodes 8 and 7 on it (in that order), and
// typed counts; node 9 off the edge is refused. Define with a typed position and counts from
// an edge length on the edge 2-3. Show the edge picked as 2-1 (against its first record),
// redefine its counts, delete the edge 3-2. The records hold what the picks meant, both
// elements of the shared edge agree, and the recorded session replays to the same table.
TEST_F(DivisionPicks, ReferencePointsOnPickedEdgesReplayToTheSameTable) {
  platform::Dialog* p = refpointspage();
  ASSERT_NE(p, nullptr);
  const std::string session = scratch + "/refs.dem";
  startrecording(session);
  click(p, 1287);
  click(p, 1288);
  settextof(p, 1000, "1 2 3");
  vktest::PickScript script;
  script.then(nodes({1, 2})).then(nodes({8, 7}, true)).then(nodes({2, 1})).then(nodes({9}, true));
  click(p, 1941);
  EXPECT_EQ(script.used, 4u);
  EXPECT_EQ(countmessages("Reference points do no lie on the edge"), 1);
  ASSERT_EQ(refpoints.count, 2);
  struct Want {
    int32_t elemid, edge;
    std::vector<int32_t> segments;
    std::vector<float> positions;
  };
  auto check = [](int32_t k, const Want& w) {
    SCOPED_TRACE(k);
    const RefPointRecord& r = refpoints.records[static_cast<size_t>(k)];
    EXPECT_EQ(r.elemid, w.elemid);
    EXPECT_EQ(r.edge, w.edge);
    ASSERT_EQ(r.count, static_cast<int32_t>(w.positions.size()));
    int32_t sum = r.count;
    for (int32_t q = 0; q <= r.count; ++q) {
      EXPECT_EQ(r.segments[q], w.segments[static_cast<size_t>(q)]) << q;
      sum += w.segments[static_cast<size_t>(q)];
    }
    for (int32_t q = 0; q < r.count; ++q) EXPECT_NEAR(r.positions[q], w.positions[static_cast<size_t>(q)], 1e-6f) << q;
    EXPECT_EQ(r.total, sum);
  };
  // Element 2 runs the edge from node 2 to node 1: counts reversed, positions mirrored.
  check(0, {1, 1, {1, 2, 3}, {1.0f / 3, 2.0f / 3}});
  check(1, {2, 3, {3, 2, 1}, {1.0f / 3, 2.0f / 3}});
  EXPECT_EQ(rec(1)[kRecN1], 8);
  EXPECT_EQ(rec(2)[kRecN3], 8);
  EXPECT_EQ(textof(p, 1534), "2");
  EXPECT_FALSE(haslist("m_tfpkt"));
  EXPECT_EQ(divisioncmd->refpointspage->pickflag, 0);

  // Edge 2-3 (length 2) with the typed position 0.5 and elements 0.5 long.
  click(p, 1002);
  click(p, 1289);
  settextof(p, 1948, "0.5");
  settextof(p, 1008, "0.5");
  script.clear();
  script.then(nodes({2, 3}));
  click(p, 1941);
  ASSERT_EQ(refpoints.count, 3);
  check(2, {1, 2, {1, 1}, {0.5f}});  // trunc(0.5 x 2 / 0.5 + 0.49) - 1 each
  EXPECT_EQ(rec(1)[kRecN2], 3);

  // Show the edge picked from node 2 to node 1: the counts and positions as seen from
  // node 2; "Redefine" takes new counts in that direction while the pick runs.
  script.clear();
  script.then(nodes({2, 1})).then([p] {
    EXPECT_EQ(textof(p, 1000), "3 2 1 ");
    EXPECT_EQ(textof(p, 1948), "0.333 0.667 ");
    EXPECT_TRUE(p->control(1947)->isenabled());
    settextof(p, 1000, "4 0 2");
    click(p, 1947);
  });
  click(p, 1945);
  EXPECT_FALSE(p->control(1947)->isenabled());
  check(0, {1, 1, {2, 0, 4}, {1.0f / 3, 2.0f / 3}});
  check(1, {2, 3, {4, 0, 2}, {1.0f / 3, 2.0f / 3}});

  script.clear();
  script.then(nodes({3, 2}));
  click(p, 1057);
  EXPECT_EQ(refpoints.count, 2);
  EXPECT_EQ(textof(p, 1534), "2");
  stoprecording();
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#division 329 $d _1 1 2 2 0 0 _2 1 2 3 0 0 _3 0.33333334 0.6666667 0 0 _4 8 7 0 0 "), 1)
      << journal;
  EXPECT_EQ(countof(journal, "#division 329 $d "), 2) << journal;
  EXPECT_EQ(countof(journal, "#division 329 $n _5 0 _2 2 0 4 0 0 "), 1) << journal;
  EXPECT_EQ(countof(journal, "#division 329 $e _1 3 2 "), 1) << journal;

  replayssame(p, session);
}

// Typed, the relative positions take one to four and the counts at most five (a record's)
// before any edge is picked; a redefinition takes the counts of its edge's segments, typed
// or replayed.
TEST_F(DivisionPicks, ReferencePointFieldsRefuseTheirCounts) {
  platform::Dialog* p = refpointspage();
  ASSERT_NE(p, nullptr);
  const struct {
    int32_t countradio, positionradio;
    const char* counts;
    const char* positions;
    const char* said;
  } cases[] = {
      {1287, 1289, "1 1", "0.2 0.4 0.6 0.8 0.9",
       "Relative position takes 1 to 4 numbers, but \"0.2 0.4 0.6 0.8 0.9\" holds 5"},
      {1287, 1289, "1 1", "", "Relative position takes 1 to 4 numbers, but \"\" holds 0"},
      {1287, 1288, "1 1 1 1 1 1", "",
       "Number of intermediate nodes takes at most 5 numbers, but \"1 1 1 1 1 1\" holds 6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    click(p, c.countradio);
    click(p, c.positionradio);
    settextof(p, 1000, c.counts);
    settextof(p, 1948, c.positions);
    vktest::PickScript script;
    script.then(nodes({1, 2}));
    const int32_t failures = runfailures();
    click(p, 1941);
    EXPECT_EQ(script.used, 0u);
    EXPECT_EQ(countmessages(c.said), 1);
    EXPECT_EQ(runfailures(), failures + 1);
    EXPECT_EQ(refpoints.count, 0);
  }
  // A record of two points on the edge 1-2, then its counts redefined with one too many.
  replay("define.dem", "#division 329 $d _1 1 2 2 0 1 _2 1 2 3 0 0 _3 0.25 0.5 0 0 _4 0 0 0 0 \n");
  ASSERT_GE(refpoints.count, 1);
  const std::vector<int32_t> table = refwords();
  const int32_t failures = runfailures();
  replay("redefine.dem", "#division 329 $n _5 0 _2 4 0 1 2 0 _3 0.25 0.5 0 0 \n");
  EXPECT_EQ(countmessages("Number of intermediate nodes takes at most 3 numbers, but \"4 0 1 2\" holds 4"), 1);
  EXPECT_EQ(runfailures(), failures + 1);
  EXPECT_EQ(refwords(), table);
}

// While a pick of the page waits, every action that picks, defines or deletes, the cancel
// and a switch of pages show the warning; the table stays as it was.
TEST_F(DivisionPicks, ReferencePointActionsWaitForTheRunningPick) {
  platform::Dialog* p = refpointspage();
  ASSERT_NE(p, nullptr);
  int warnings = 0;
  vktest::PickScript script;
  script.then([&] {
    MessageCapture capture;
    for (int32_t id : {1941, 1945, 1057, 1017, 2}) click(p, id);
    divisioncmd->sheet->activatepage(kPattern);
    warnings = capture.count("Finish last selection first");
    vktest::rightclick();
  });
  click(p, 1941);
  EXPECT_EQ(warnings, 6);
  EXPECT_TRUE(divisioncmd->sheet->isvisible());
  EXPECT_EQ(refpoints.count, 0);
  EXPECT_EQ(divisioncmd->refpointspage->pickflag, 0);
}

// An edge that is no side of a triangle or quadrilateral ends "Define" with its message and
// stores and journals nothing; "Show # of intermediate nodes" on an edge without records
// says so and empties the fields.
TEST_F(DivisionPicks, EdgesWithoutElementSideOrRecords) {
  platform::Dialog* p = refpointspage();
  ASSERT_NE(p, nullptr);
  const std::string session = scratch + "/diagonal.dem";
  startrecording(session);
  click(p, 1289);
  settextof(p, 1948, "0.5");
  settextof(p, 1000, "2 2");
  vktest::PickScript script;
  script.then(nodes({1, 3})).then(nodes({1, 2}));
  click(p, 1941);
  EXPECT_EQ(script.used, 1u);  // the define ended at the diagonal
  EXPECT_EQ(countmessages("Corresponding element edge not found"), 1);
  EXPECT_EQ(refpoints.count, 0);
  EXPECT_EQ(divisioncmd->refpointspage->pickflag, 0);
  script.clear();
  script.then(nodes({2, 3}));
  click(p, 1945);
  stoprecording();
  EXPECT_EQ(countmessages("There are no reference points on the edge"), 1);
  EXPECT_EQ(textof(p, 1000), "");
  EXPECT_EQ(textof(p, 1948), "");
  EXPECT_EQ(countof(readfile(session), "#division 329"), 0);
}

// "Graphically" on the Edges page: the picked end nodes go into the journal before the
// page's line, so that its replay counts on the same edge and saves the same subdivision
// file; a replayed line that finds no nodes selected says so and fails the run.
TEST_F(DivisionPicks, PickedEdgeNodesReplayToTheSameFile) {
  const std::string counts = "#ewahldlg $a \n#division 321 _1 2 1 2 0.500000 \n";
  replay("lmax.dem", counts);
  const std::vector<int32_t> before = records();
  openSheet();
  if (HasFatalFailure()) return;
  picture(-0.5f, 4.5f, -0.5f, 1.5f);
  divisioncmd->sheet->activatepage(kEdges);
  platform::Dialog* d = page(kEdges);
  const std::string session = scratch + "/edges.dem";
  startrecording(session);
  vktest::PickScript script;
  script.then(nodes({2, 5}, true));
  click(d, 1968);
  EXPECT_EQ(script.used, 1u);
  EXPECT_EQ(textof(d, 1860), "2");
  settextof(d, 1647, "4");
  click(d, 1638);  // "Superscribe"
  click(d, 1);
  stoprecording();
  // The shared edge: edge 2 of element 1, edge 4 of element 2.
  EXPECT_EQ(rec(1)[kRecN2], 4);
  EXPECT_EQ(rec(2)[kRecN4], 4);
  const std::vector<int32_t> recorded = records();
  const std::string mut = savedfile();
  ASSERT_FALSE(mut.empty());
  const std::string journal = readfile(session);
  EXPECT_LT(journal.find("#kwahldlg $w _1 2 5 "), journal.find("#division 324 $a _1 4 0 1 ")) << journal;

  freestruct(1);
  load();
  replay("lmax2.dem", counts);
  ASSERT_EQ(records(), before);
  play(session);
  EXPECT_EQ(records(), recorded);
  EXPECT_EQ(savedfile(), mut);

  freestruct(1);
  load();
  replay("lmax3.dem", counts);
  const int32_t failures = runfailures();
  replay("nonodes.dem", "#kwahldlg $w _1 \n#division 324 $a _1 4 0 1 \n");
  EXPECT_EQ(records(), before);
  EXPECT_EQ(countmessages("too few nodes selected"), 1);
  EXPECT_EQ(runfailures(), failures + 1);
}

// The key that negates a pick still names the node: an edge and a position picked with it
// define the same reference point, journalled with the plain node numbers.
TEST_F(DivisionPicks, NegatedPicksNameTheSameNodes) {
  platform::Dialog* p = refpointspage();
  ASSERT_NE(p, nullptr);
  const std::string session = scratch + "/negated.dem";
  startrecording(session);
  settextof(p, 1000, "1 1");
  vktest::PickScript script;
  auto negated = [](int32_t n) {
    return [n] {
      pickkey('-');
      nodes({n})();
    };
  };
  script.then([&] {
    negated(1)();
    negated(2)();
  });
  script.then([&] {
    negated(7)();
    vktest::rightclick();
  });
  click(p, 1941);
  stoprecording();
  ASSERT_EQ(refpoints.count, 2);
  const RefPointRecord& r = refpoints.records[0];
  EXPECT_EQ(r.elemid, 1);
  EXPECT_EQ(r.edge, 1);
  ASSERT_EQ(r.count, 1);
  EXPECT_NEAR(r.positions[0], 1.0f / 3, 1e-6f);
  EXPECT_EQ(countof(readfile(session), "#division 329 $d _1 1 2 1 0 0 _2 1 1 0 0 0 _3 0.33333334 0 0 0 _4 7 0 0 0 "), 1)
      << readfile(session);
}

// Reference points on the curved edge shared by an 8-node quadrilateral and a 6-node
// triangle that runs it the other way: the picked node's position is its share of the arc's
// angle (on the chord it would be about 0.33), the triangle's record holds the mirrored
// position and counts, the nodes placed for the two elements lie on the arc and coincide, a
// node on the chord is refused, and the recorded session replays to the same table, records
// and file.
TEST_F(DivisionPicks, ReferencePointsOnCurvedEdgesFollowTheArc) {
  curvedpair();
  if (HasFatalFailure()) return;
  openSheet();
  if (HasFatalFailure()) return;
  picture(-0.5f, 4.5f, -0.5f, 2.5f);
  divisioncmd->sheet->activatepage(kRefPoints);
  platform::Dialog* p = page(kRefPoints);
  const std::string session = scratch + "/curved.dem";
  startrecording(session);
  settextof(p, 1000, "1 2");
  vktest::PickScript script;
  script.then(nodes({2, 3})).then(nodes({12}, true)).then(nodes({3, 2})).then(nodes({13}, true));
  click(p, 1941);
  stoprecording();
  EXPECT_EQ(script.used, 4u);
  EXPECT_EQ(countmessages("Reference points do no lie on the edge"), 1);
  ASSERT_EQ(refpoints.count, 2);
  const RefPointRecord quad = refpoints.records[0];
  const RefPointRecord tri = refpoints.records[1];
  EXPECT_EQ(quad.elemid, 1);
  EXPECT_EQ(quad.edge, 2);
  EXPECT_EQ(tri.elemid, 2);
  EXPECT_EQ(tri.edge, 3);
  ASSERT_EQ(quad.count, 1);
  ASSERT_EQ(tri.count, 1);
  EXPECT_EQ(std::vector<int32_t>(quad.segments, quad.segments + 2), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(std::vector<int32_t>(tri.segments, tri.segments + 2), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(quad.total, 4);
  EXPECT_EQ(tri.total, 4);
  // A node on a polyline chord of 15 degrees projects within a thousandth of its angle.
  EXPECT_NEAR(quad.positions[0], kArcFraction, 0.002f);
  EXPECT_NEAR(quad.positions[0] + tri.positions[0], 1.0f, 1e-5f);
  EXPECT_EQ(rec(1)[kRecN2], 4);
  EXPECT_EQ(rec(2)[kRecN3], 4);

  // The nodes the edge gets: halfway to the reference point, the point itself, and two
  // splitting the rest in three, on the arc at those shares of its angle; seen from the
  // triangle, the same nodes in reverse order.
  std::vector<float> qpoints, qat, tpoints, tat;
  std::vector<int32_t> qflags, tflags;
  ASSERT_EQ(refpointnodes(1, 2, qpoints, qat, qflags), 4);
  ASSERT_EQ(refpointnodes(2, 3, tpoints, tat, tflags), 4);
  EXPECT_EQ(qflags, (std::vector<int32_t>{0, 1, 0, 0}));
  EXPECT_EQ(tflags, (std::vector<int32_t>{0, 0, 1, 0}));
  const float t1 = quad.positions[0];
  const float want[4] = {t1 / 2, t1, t1 + (1 - t1) / 3, t1 + 2 * (1 - t1) / 3};
  const double sagitta = std::sqrt(2.0) * (1 - std::cos(7.5 * std::acos(-1.0) / 180));
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(qat[static_cast<size_t>(k)], want[k], 1e-5f);
    const double x = qpoints[3 * static_cast<size_t>(k)] - 1.0, y = qpoints[3 * static_cast<size_t>(k) + 1] - 1.0;
    EXPECT_NEAR(std::hypot(x, y), std::sqrt(2.0), sagitta + 1e-5);
    EXPECT_NEAR((std::atan2(y, x) * 180 / std::acos(-1.0) + 45) / 90, want[k], 0.002);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(tpoints[3 * static_cast<size_t>(3 - k) + static_cast<size_t>(c)],
                  qpoints[3 * static_cast<size_t>(k) + static_cast<size_t>(c)], 1e-4f);
  }

  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#division 329 $d _1 2 3 1 0 0 _2 1 2 0 0 0 "), 1) << journal;
  EXPECT_EQ(countof(journal, "#division 329 $d "), 1) << journal;
  replayssame(p, session);
}

// Counts from a length on the curved edge carrying a reference point: each segment's count
// follows its share of the arc's length (the chord's would give one node fewer before the
// point), raised to odd when asked, and both elements' records and edge counts agree.
TEST_F(DivisionPicks, CountsFromLengthOnACurvedEdgeFollowTheArc) {
  const double arc = std::sqrt(2.0) * std::acos(-1.0) / 2;
  const double lmax = 0.25;
  for (int32_t odd : {0, 1}) {
    SCOPED_TRACE(odd);
    curvedpair();
    if (HasFatalFailure()) return;
    refpoints = RefPointTable{};
    replay("define.dem", "#division 329 $d _1 2 3 1 0 0 _2 0 0 0 0 0 _3 0.300  0.000 0.000 0.000 _4 12 0 0 0\n");
    ASSERT_EQ(refpoints.count, 2);
    const double t1 = refpoints.records[0].positions[0];
    replay("lmax.dem", "#ewahldlg $a \n#division 321 _1 2 " + std::to_string(odd) + " 2 0.250000 \n");
    int32_t n[2] = {static_cast<int32_t>(t1 * arc / lmax + 0.49) - 1, static_cast<int32_t>((1 - t1) * arc / lmax + 0.49) - 1};
    ASSERT_EQ(n[0], 2);  // 1 along the chord
    for (int32_t& v : n)
      if (odd && v % 2 == 0) ++v;
    ASSERT_EQ(refpoints.count, 2);
    const RefPointRecord& quad = refpoints.records[0];
    const RefPointRecord& tri = refpoints.records[1];
    EXPECT_EQ(std::vector<int32_t>(quad.segments, quad.segments + 2), (std::vector<int32_t>{n[0], n[1]}));
    EXPECT_EQ(std::vector<int32_t>(tri.segments, tri.segments + 2), (std::vector<int32_t>{n[1], n[0]}));
    EXPECT_EQ(quad.total, 1 + n[0] + n[1]);
    EXPECT_EQ(tri.total, quad.total);
    EXPECT_EQ(rec(1)[kRecN2], quad.total);
    EXPECT_EQ(rec(2)[kRecN3], quad.total);
  }
}

// "Show individual element" picks an element centre and fills the page from its record;
// "Apply" after it changes that element only, and the recorded session does the same.
TEST_F(DivisionPicks, ShowIndividualElementLoadsThePickedRecordAndReplays) {
  allocsubdivrecords();
  int32_t* r = rec(2);
  r[kRecPattern] = 4000;
  for (int32_t k = 0; k < 4; ++k) r[kRecN1 + k] = k % 2 ? 3 : 2;
  r[kRecRatio1] = 1500;
  r[kRecRatio2] = 0;
  const std::vector<int32_t> start(r, r + kSubdivRecordWords);
  openSheet();
  if (HasFatalFailure()) return;
  picture(-0.5f, 4.5f, -0.5f, 1.5f);
  const std::string session = scratch + "/show.dem";
  startrecording(session);
  divisioncmd->sheet->activatepage(kPattern);
  platform::Dialog* p = page(kPattern);
  vktest::PickScript script;
  script.then(clicking({{3.0f, 0.5f, 0.0f}}));
  click(p, 1287);
  EXPECT_EQ(textof(p, 1015), "40");
  EXPECT_EQ(textof(p, 1814), "2 3 2 3");
  EXPECT_EQ(textof(p, 1815), "1.50 1.00");
  EXPECT_EQ(textof(p, 1053), "1");
  EXPECT_EQ(macrostruct.elemselect[1], 0);
  EXPECT_EQ(macrostruct.elemselect[2], 1);
  settextof(p, 1814, "4 3 4 3");
  click(p, 1);
  stoprecording();
  EXPECT_EQ(rec(2)[kRecN1], 4);
  EXPECT_EQ(rec(1)[kRecN1], 0);
  const std::vector<int32_t> recorded = records();

  // A click beside every centre picks nothing: the page shows pattern 0 and no counts.
  script.clear();
  script.then(clicking({{1.0f, 1.4f, 0.0f}}));
  click(p, 1287);
  EXPECT_EQ(textof(p, 1015), "0");

  click(p, 2);
  freestruct(1);
  load();
  allocsubdivrecords();
  std::copy(start.begin(), start.end(), rec(2));
  for (int32_t e = 1; e <= macrostruct.elemcount; ++e) macrostruct.elemselect[e] = 1;
  play(session);
  EXPECT_EQ(records(), recorded);
}

// "Show individual element" on a hexahedron, a wedge and two polygons: the page shows each
// one's pattern ID, counts (as many as the element has edges in its base, corners for the
// polygon), ratios and third direction, and "Apply" writes the shown values back unchanged.
// Switched to the third direction, "Apply" after picking the wedge changes the wedge alone;
// the recorded session replays to the same records and the same subdivision file.
TEST_F(DivisionPicks, ShowIndividualElementOnPolygonAndSolids) {
  solids();
  if (HasFatalFailure()) return;
  allocsubdivrecords();
  // words: pattern code, counts 1..5, ratios 1, 2, third direction m and q
  struct Record {
    int32_t e, code, n[5], g1, g2, m, q;
  };
  const Record given[4] = {{1, 8000, {2, 3, 2, 3, 0}, 1500, 0, 3, 2000},
                           {2, 6000, {4, 5, 6, 0, 0}, 0, 0, -2, 0},
                           {3, 15000, {1, 2, 3, 4, 5}, 0, 0, 0, 0},
                           {4, 15000, {}, 0, 0, 0, 0}};
  for (const Record& g : given) {
    int32_t* r = rec(g.e);
    r[kRecPattern] = g.code;
    std::copy(g.n, g.n + 5, r + kRecN1);  // a polygon's counts run on over the ratio words
    if (g.g1 != 0 || g.g2 != 0) {
      r[kRecRatio1] = g.g1;
      r[kRecRatio2] = g.g2;
    }
    r[kRecLayers] = g.m;
    r[kRecLayerRatio] = g.q;
  }
  // The type-400 polygon's twelve counts 1..12, two digits each: counts 11 and 12 go to the
  // hundreds of words 1 and 2.
  for (int32_t k = 1; k <= 10; ++k) rec(4)[k] = k;
  rec(4)[1] += 1100;
  rec(4)[2] += 1200;
  const std::vector<int32_t> start = records();
  openSheet();
  if (HasFatalFailure()) return;
  picture(-0.5f, 9.5f, -0.5f, 2.0f);
  const std::string session = scratch + "/solids.dem";
  startrecording(session);
  divisioncmd->sheet->activatepage(kPattern);
  platform::Dialog* p = page(kPattern);
  vktest::PickScript script;
  struct Shown {
    int32_t e;
    std::vector<float> centre;
    std::string pattern, counts, ratios, m, q;
  };
  const Shown cases[4] = {{1, {0.5f, 0.5f, 0.5f}, "80", "2 3 2 3", "1.50 1.00", "3", "2"},
                          {2, {7.0f / 3, 1.0f / 3, 0.5f}, "60", "4 5 6", "", "0", "1"},
                          {3, {5.0f, 0.75f, 0.0f}, "150", "1 2 3 4 5 ", "", "0", "1"},
                          {4, {8.5f, 0.75f, 0.0f}, "150", "1 2 3 4 5 6 7 8 9 10 11 12 ", "", "0", "1"}};
  for (const Shown& c : cases) {
    SCOPED_TRACE(c.e);
    script.clear();
    script.then(clicking({c.centre})).then(clicking({c.centre}));
    click(p, 1287);
    EXPECT_EQ(textof(p, 1015), c.pattern);
    EXPECT_EQ(textof(p, 1814), c.counts);
    EXPECT_EQ(textof(p, 1815), c.ratios);
    EXPECT_EQ(textof(p, 1006), c.m);
    EXPECT_EQ(textof(p, 1011), c.q);
    EXPECT_EQ(textof(p, 1053), "1");
    for (int32_t e = 1; e <= 4; ++e) EXPECT_EQ(macrostruct.elemselect[e], e == c.e ? 1 : 0) << e;
    const std::vector<int32_t> before = records();
    click(p, 1);
    EXPECT_EQ(textof(p, 1053), "0");
    const std::vector<int32_t> after = records();
    for (int32_t e = 1; e <= 4; ++e) {
      if (e != c.e) {
        EXPECT_TRUE(std::equal(after.begin() + (e - 1) * kSubdivRecordWords, after.begin() + e * kSubdivRecordWords,
                               before.begin() + (e - 1) * kSubdivRecordWords))
            << e;
      }
    }
    // What "Apply" wrote shows again as it was applied, and applying it again changes nothing.
    click(p, 1287);
    EXPECT_EQ(textof(p, 1015), c.pattern);
    EXPECT_EQ(textof(p, 1815), c.ratios);
    EXPECT_EQ(textof(p, 1006), c.m);
    EXPECT_EQ(textof(p, 1011), c.q);
    click(p, 1);
    EXPECT_EQ(records(), after);
  }

  script.clear();
  script.then(clicking({cases[1].centre}));
  click(p, 1287);
  click(p, 1638);
  settextof(p, 1006, "4");
  settextof(p, 1011, "1.25");
  click(p, 1);
  stoprecording();
  EXPECT_EQ(rec(2)[kRecLayers], 4);
  EXPECT_EQ(rec(2)[kRecLayerRatio], 1250);
  EXPECT_EQ(rec(1)[kRecLayers], 3);
  EXPECT_EQ(rec(1)[kRecLayerRatio], 2000);
  const std::vector<int32_t> recorded = records();
  const std::string mut = savedfile();
  ASSERT_FALSE(mut.empty());

  click(p, 2);
  freestruct(1);
  load(4);
  allocsubdivrecords();
  for (int32_t e = 1; e <= 4; ++e) std::copy(start.begin() + (e - 1) * kSubdivRecordWords,
                                             start.begin() + e * kSubdivRecordWords, rec(e));
  for (int32_t e = 1; e <= macrostruct.elemcount; ++e) macrostruct.elemselect[e] = 1;
  play(session);
  EXPECT_EQ(records(), recorded);
  EXPECT_EQ(savedfile(), mut);
}

// The Subdivision page's "Select graphically": the picked macro element alone is meshed into
// the test picture; the selection and the line journalled with it make a replay mesh the
// same element the same way.
TEST_F(DivisionPicks, TestPictureOfPickedElementsReplays) {
  replay("lmax.dem", "#ewahldlg $a \n#division 321 _1 2 1 2 1.000000 \n");
  openSheet();
  if (HasFatalFailure()) return;
  picture(-0.5f, 4.5f, -0.5f, 1.5f);
  divisioncmd->sheet->activatepage(kSubdivision);
  platform::Dialog* d = page(kSubdivision);
  const std::string session = scratch + "/test.dem";
  startrecording(session);
  vktest::PickScript script;
  script.then(clicking({{3.0f, 0.5f, 0.0f}}, true));
  click(d, 1017);
  stoprecording();
  EXPECT_EQ(script.used, 1u);
  EXPECT_TRUE(haslist("eltemp"));
  EXPECT_EQ(textof(d, 1053), "0");
  EXPECT_EQ(macrostruct.elemselect[2], 0);
  // Element 2 alone: (n1 + 1) x (n2 + 1) quadrilaterals covering [2, 4] x [0, 1].
  ASSERT_EQ(festruct.elemcount, (rec(2)[kRecN1] + 1) * (rec(2)[kRecN2] + 1));
  double area = 0;
  for (int32_t e = 1; e <= festruct.elemcount; ++e) {
    const int32_t* row = festruct.row(e);
    for (int k = 0; k < 4; ++k) {
      const float* a = festruct.coord(row[4 + k]);
      const float* b = festruct.coord(row[4 + (k + 1) % 4]);
      EXPECT_GE(a[0], 2.0f - 1e-5f);
      area += 0.5 * (static_cast<double>(a[0]) * b[1] - static_cast<double>(b[0]) * a[1]);
    }
  }
  EXPECT_NEAR(std::fabs(area), 2.0, 1e-4);
  const std::string journal = readfile(session);
  const size_t selection = journal.find("#ewahldlg $w _1 2 ");
  ASSERT_NE(selection, std::string::npos) << journal;
  EXPECT_NE(journal.find("#division 328 $s _1 0 ", selection), std::string::npos) << journal;
  const std::vector<float> coords(festruct.coords.begin(), festruct.coords.begin() + 3 * (festruct.nodecount + 1));
  const int32_t elems = festruct.elemcount;

  click(d, 2);
  freestruct(2);
  deletelists("eltemp", 1, 1);
  for (int32_t e = 1; e <= macrostruct.elemcount; ++e) macrostruct.elemselect[e] = 1;
  play(session);
  EXPECT_TRUE(haslist("eltemp"));
  ASSERT_EQ(festruct.elemcount, elems);
  EXPECT_EQ(std::vector<float>(festruct.coords.begin(), festruct.coords.begin() + 3 * (festruct.nodecount + 1)), coords);
}

}  // namespace
