// The division sheet end to end: a macro strip of two quadrilaterals is loaded, its
// subdivision records are edited through the pages of the sheet (driven by control id while
// a demo file is recorded) and by replayed "division" lines; the recorded session replays
// to the same records and the same subdivision file.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/divisionline.h"
#include "cpprout/framework/dispatcher.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/selectionservices.h"
#include "cpprout/subdivision/commands.h"
#include "cpprout/subdivision/division.h"
#include "cpprout/subdivision/refpoints.h"
#include "cpprout/subdivision/subdivrecord.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"

namespace fs = std::filesystem;

namespace {

int countof(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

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
    ASSERT_EQ(writestructfile(1, (scratch + "/strip").c_str(), 0, 1), 1);
    freestruct(1);
  }
  void load() {
    replay("load.dem", "#changestruct _1 1 \n#loadstruct _1 1 _2 0 0 _3 ./strip \n");
    ASSERT_EQ(macrostruct.elemcount, 2);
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
  testing::internal::CaptureStderr();
  replay("nothing.dem",
         "#division 324 \n#division 326 \n#division 330 _1 1 \n#division \n"
         "#ewahldlg $a \n#division 321 _1 2 1 2 0.000000 \n"
         "#ewahldlg $a \n#division 321 _1 2 1 2 nan \n"
         "#ewahldlg $a \n#division 321 _1 2 1 x \n"
         "#division 323 _1 2 \n#division 325 _1 2 \n#division 327 _1 3 \n"
         "#division 322 $m _1 40 0 _2 -5 _3 0 0.0 _4 _ _5 2 _6 0 123456789 \n"
         "#division 324 $a _1 -3 0 1 \n"
         "#division 329 $d _1 1 99 1 0 1 _2 1 1 0 0 0 _3 0.5 0 0 0 _4 0 0 0 0\n"
         "#division 327 _1 1 1 _2 ./missing.mut \n");
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(records(), before);
  EXPECT_EQ(countof(out, "Specify max edge length"), 3) << out;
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
  testing::internal::CaptureStdout();
  click(d, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Specify element selection"), std::string::npos) << out;
  EXPECT_EQ(records(), before);
  // A typed l-max that is no positive number.
  for (const char* typed : {"abc", "-1", "0"}) {
    click(d, 1117);
    click(d, 1022);
    settextof(d, 1054, typed);
    testing::internal::CaptureStdout();
    click(d, 1);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Specify max edge length"), std::string::npos) << typed;
    EXPECT_EQ(records(), before) << typed;
  }

  const std::string session = scratch + "/odd.dem";
  startrecording(session);
  click(d, 1117);
  page(kDivision)->control(1118)->setcheck(0);
  click(d, 1022);
  settextof(d, 1054, "0.5");
  testing::internal::CaptureStdout();
  click(d, 1);
  testing::internal::GetCapturedStdout();
  stoprecording();
  EXPECT_EQ(countselected(macrostruct), 0);
  EXPECT_EQ(textof(d, 1053), "0");
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#division 321 _1 2 1 2 0.500000 \n"), 1) << journal;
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
  EXPECT_EQ(countof(journal, "#division 322 $m _1 40 0 _2 5,2 _3 0 0.000000 _4 1.5 _5 0 _6 0 0 \n"), 1)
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

// The example demo: the strip's subdivision file is loaded, the remaining edges divided by
// length, the shared edge corrected to the larger count, the strip meshed and saved. The
// saved FE structure has the counts of a conforming mesh and covers the strip exactly.
TEST_F(DivisionDemo, ExampleDemoMeshesTheStrip) {
  const std::string examples = std::string(VORNIKA_SOURCE_DIR) + "/examples/";
  for (const char* f : {"division.dem", "strip.mes", "strip.mut"})
    fs::copy_file(examples + f, scratch + "/" + f, fs::copy_options::overwrite_existing);
  play(scratch + "/division.dem");
  freestruct(2);
  ASSERT_EQ(readstructfile(2, (scratch + "/strip_fe.fes").c_str(), 0, 0, 0, 0), 1);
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
  testing::internal::CaptureStdout();
  click(page(kSubdivision), 1);
  testing::internal::GetCapturedStdout();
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
  EXPECT_EQ(countof(journal, "#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.000000 _2 0 0 30 \n"), 1) << journal;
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
  EXPECT_NE(textof(f, 1170).find("my plate"), std::string::npos) << textof(f, 1170);
  click(f, 1002);
  const std::string session = scratch + "/file.dem";
  startrecording(session);
  click(f, 1048);
  stoprecording();
  EXPECT_EQ(records(), saved);
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#division 327 _1 1 1 _2 ./my&plate.mut \n"), 1) << journal;

  replay("spoil2.dem", "#ewahldlg $a \n#division 326 $a \n");
  ASSERT_NE(records(), saved);
  play(session);
  EXPECT_EQ(records(), saved);
}

// The corpus of the division-line fuzz target: seeds and once-failing inputs replay and
// leave records and reference points within their rules.
TEST_F(DivisionDemo, FuzzCorpusKeepsTheRecordsSound) {
  std::vector<fs::path> files;
  for (const auto& f : fs::directory_iterator(fs::path(VORNIKA_SOURCE_DIR) / "fuzz/corpus/divisionline"))
    if (f.is_regular_file()) files.push_back(f.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    std::ifstream in(f, std::ios::binary);
    const std::vector<uint8_t> b(std::istreambuf_iterator<char>(in), {});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool ok = filefuzz::divisionlines(b.data(), b.size());
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ok);
  }
}

}  // namespace
