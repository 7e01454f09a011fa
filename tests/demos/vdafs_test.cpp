// The VDAFS sheet end to end: a session recorded through the sheet's pages (driven by
// control id) replays to the same store, plotted entities, lists and binary file; replayed
// page lines read, load, plot and close; the questions before data in memory is replaced;
// the structures while the sheet is open; picking and removal on the Select / Remove page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/commands/release.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdfile.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "platform/helpviewer.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "support/files.h"
#include "support/messagecapture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

enum Page { kFile, kPlot, kSelect };

// A SURF with two CONS in front of its FACE, a CONS behind it, a CURVE and a POINT.
const char* kPart =
    "CO1 = CONS / S1, CU1, 0, 1, 1, 0, 1, 2, 0, 1, 0, 1\n"
    "CO2 = CONS / S1, CU1, 0, 1, 1, 0, 1, 2, 0, 1, 0, 0\n"
    "F1 = FACE / S1, 1, 2, CO1, 0, 1, CO2, 0, 1\n"
    "S1 = SURF / 1, 1, 0, 1, 0, 1, 2, 2, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0\n"
    "CO3 = CONS / S1, CU1, 0, 1, 1, 0, 1, 2, 1, 0, 0, 1\n"
    "CU1 = CURVE / 1, 0, 1, 2, 0, 4, 0, 0, 0, 0\n"
    "P1 = POINT / 3, 3, 0\n";

class VdafsDemo : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    installgraphicshooks();
    writedemo("part.vda", kPart);
  }
  void TearDown() override {
    platform::clearqueueddialoganswers();
    platform::clearheadlessanswers();
    AppFixture::TearDown();
  }
  void replay(const std::string& name, const std::string& lines) {
    play(writedemo(name, "#demovers 60\n" + lines));
  }
  void opensheet() {
    runcommand(kVdafsCode, 0, nullptr);
    ASSERT_NE(vdafscmd, nullptr);
    ASSERT_TRUE(vdafscmd->sheet);
    ASSERT_EQ(vdafscmd->sheet->pagecount(), kVdafsBuiltPages);
  }
  platform::Dialog* page(int index) { return vdafscmd->sheet->page(index); }
  void activate(int index) { vdafscmd->sheet->activatepage(index); }
  // A macro structure of one quadrilateral.
  static void onequad() {
    createstruct(5, 8, 10, 1);
    StructureContainer& s = macrostruct;
    for (float y : {0.0f, 1.0f})
      for (float x : {0.0f, 1.0f}) demonode(s, x, y);
    demoelement(s, 40, 1, {1, 2, 4, 3});
  }
  static std::string names() {
    std::string n;
    for (int32_t i = 1; i <= vdastore.count; ++i) n += vdastore.table[i].name + " ";
    return n;
  }
  static std::string plotted() {
    std::string n;
    for (int32_t i = 1; i <= vdastore.count; ++i) n += vdastore.table[i].plotted > 0 ? "1" : "0";
    return n;
  }
  static bool haslist(const char* name) { return findnameslot(name, 0) >= 0; }
};

// Read, plot SURFs, add CURVEs with "Combine", select on the third page, close: the journal
// replays to the same store, plotted words, lists and binary file.
TEST_F(VdafsDemo, RecordedSessionReplaysToTheSameFiles) {
  const std::string session = scratch + "/session.dem";
  opensheet();
  if (HasFatalFailure()) return;
  startrecording(session);
  queuepath(scratch + "/part.vda");
  click(page(kFile), 1763);  // File title: the counts of the file
  EXPECT_EQ(textof(page(kFile), 1972), "1");
  EXPECT_EQ(textof(page(kFile), 1974), "1");
  EXPECT_EQ(vdafscmd->filepage->vdpath, scratch + "/part.vd");
  click(page(kFile), 1022);  // Read all types
  EXPECT_EQ(vdastore.count, 7);
  activate(kPlot);
  click(page(kPlot), 1638);  // SURF elements
  click(page(kPlot), 1);
  click(page(kPlot), 1005);  // CURVE elements, combined
  click(page(kPlot), 1012);
  click(page(kPlot), 1);
  EXPECT_EQ(plotted(), "0001010");
  activate(kSelect);
  click(page(kSelect), 1022);  // All
  EXPECT_EQ(textof(page(kSelect), 1534), "7");
  click(page(kSelect), 2);  // Cancel: the sheet closes, 63727 answered no
  EXPECT_EQ(vdafsactive, 0);
  stoprecording();
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#VDAFS 760 _1 1 _2 ./part.vda \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 761 _1 1 _2 0 0 0 _3 0 0 0 1 0 0 0 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 761 _1 1 _2 1 1 0 _3 0 0 0 1 0 1 0 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS -1\n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS"), 4) << journal;
  ASSERT_EQ(savevda(scratch + "/recorded.vd"), FileResult::ok);
  const std::string recorded = readfile(scratch + "/recorded.vd");

  freeall(0);
  ASSERT_EQ(vdastore.count, 0);
  ASSERT_FALSE(haslist("vda_surf"));
  play(session);
  EXPECT_EQ(vdafsactive, 0);
  EXPECT_EQ(plotted(), "0001010");
  EXPECT_TRUE(haslist("vda_surf"));
  EXPECT_TRUE(haslist("vda_curve"));
  ASSERT_EQ(savevda(scratch + "/replayed.vd"), FileResult::ok);
  EXPECT_EQ(readfile(scratch + "/replayed.vd"), recorded);
  EXPECT_EQ(runfailures(), 0);
}

// Replayed lines: a read from the demo folder (the old leading-backslash form), the plotted
// words, the Select / Remove page, a page the sheet does not hold, the close.
TEST_F(VdafsDemo, ReplayedLinesReadPlotAndClose) {
  replay("read.dem",
         "#VDAFS 760 _1 1 _2 \\part.vda \n"
         "#VDAFS 761 _1 1 _2 6 0 0 _3 0 1 0 \n"
         "#VDAFS 765 \n");
  EXPECT_EQ(names(), "CO1 CO2 F1 S1 CO3 CU1 P1 ");
  EXPECT_EQ(countmessages("1 SURF 1 CURVE  1 FACE 1 POINT 0 PSET 0 CIRCLE"), 1);
  EXPECT_EQ(plotted(), "0100000");  // the values that stand; the rest unchanged
  EXPECT_TRUE(haslist("vda_cons"));
  EXPECT_FALSE(haslist("vda_surf"));
  const int32_t* c = vdafscmd->filepage->counts;
  EXPECT_EQ(c[0] + c[1] + c[2] + c[3] + c[4], 4);  // SURF, CURVE, FACE, POINT
  EXPECT_EQ(runfailures(), 0);
  // The end of the playback closes the sheet the demo left open, without asking.
  EXPECT_EQ(vdafsactive, 0);
  EXPECT_FALSE(vdafscmd->isopen());

  // An active entity that is no SURF of the store refuses the line.
  replay("close.dem", "#VDAFS 762 _1 1 _2 99 \n#VDAFS -1 \n#VDAFS 765 \n");
  EXPECT_EQ(countmessages("VDAFS journal line not understood"), 1);
  EXPECT_EQ(runfailures(), 1);
  EXPECT_EQ(vdafsactive, 0);
  EXPECT_EQ(countmessages("There is no VDAFS data"), 0);  // 765 activates no page without a sheet
  EXPECT_EQ(vdastore.count, 7);  // closing keeps the data
  EXPECT_FALSE(fs::exists(scratch + "/part.vd"));  // and saves nothing during playback
}

// A replayed read or load of a file that cannot be read changes nothing in memory; a line
// without its file refuses. The binary file loads back what was saved.
TEST_F(VdafsDemo, RefusedFilesKeepTheDataInMemory) {
  onequad();
  replay("read.dem", "#VDAFS 760 _1 1 _2 ./part.vda \n");
  ASSERT_EQ(vdastore.count, 7);
  EXPECT_EQ(macrostruct.elemcount, 0);  // cleared before reading
  onequad();
  ASSERT_EQ(savevda(scratch + "/part.vd"), FileResult::ok);
  writedemo("damaged.vda", "S9 = SURF / 1, 1, 0, 1, 0, 1, 2, 2, 0, 1\n");
  clearrunfailures();
  replay("bad.dem",
         "#VDAFS 760 _1 1 _2 ./missing.vda \n"
         "#VDAFS 760 _1 1 _2 ./damaged.vda \n"
         "#VDAFS 760 _1 2 _3 ./missing.vd \n"
         "#VDAFS 760 _1 1 \n"
         "#VDAFS 760 _1 7 _2 ./part.vda \n");
  EXPECT_EQ(runfailures(), 5);
  EXPECT_EQ(vdastore.count, 7);
  EXPECT_EQ(macrostruct.elemcount, 1);
  EXPECT_EQ(countmessages("is damaged"), 1);

  replay("load.dem", "#VDAFS 760 _1 2 _3 ./part.vd \n");
  EXPECT_EQ(macrostruct.elemcount, 0);
  EXPECT_EQ(names(), "CO1 CO2 F1 S1 CO3 CU1 ");  // the POINT is not kept in the binary file
  EXPECT_EQ(vdafscmd->filepage->vdpath, scratch + "/part.vd");
}

// A file without a statement to read (empty, random bytes) fails, as every reading that
// gives nothing: the data in memory stay (nothing replaces them). Read kind by kind, a file
// whose statements are all in memory already says so too.
TEST_F(VdafsDemo, FilesWithoutEntitiesFailAndChangeNothing) {
  replay("read.dem", "#VDAFS 760 _1 1 _2 ./part.vda \n");
  ASSERT_EQ(vdastore.count, 7);
  onequad();
  writedemo("empty.vda", "");
  std::string noise(4000, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
  writedemo("random.vda", noise);
  for (const char* file : {"empty.vda", "random.vda"}) {
    SCOPED_TRACE(file);
    clearrunfailures();
    messages.clear();
    replay("again.dem", std::string("#VDAFS 760 _1 1 _2 ./") + file + " \n");
    EXPECT_EQ(runfailures(), 1);
    EXPECT_EQ(countmessages("No VDAFS entity found in file " + scratch + "/" + file), 1)
        << ::testing::PrintToString(messages);
    EXPECT_EQ(vdastore.count, 7);
    EXPECT_EQ(macrostruct.elemcount, 1);
  }
  // Kind by kind ("Read VDAFS type") likewise.
  opensheet();
  if (HasFatalFailure()) return;
  MessageCapture capture;
  click(page(kFile), 2034);
  for (const char* file : {"empty.vda", "part.vda"}) {
    vdafscmd->filepage->vdapath = scratch + "/" + file;
    click(page(kFile), 1);
  }
  EXPECT_EQ(capture.count("No VDAFS entity found in file"), 2) << capture.text();
  EXPECT_EQ(vdastore.count, 7);
}

// "Read all types" with a structure in memory that no file holds offers to save it first,
// then asks 63718, then 63576: yes twice clears everything before reading; no to the first
// stops with 63721 and reads nothing.
TEST_F(VdafsDemo, ReadingAsksBeforeDataInMemoryGoes) {
  onequad();
  opensheet();
  if (HasFatalFailure()) return;
  vdafscmd->filepage->vdapath = scratch + "/part.vda";
  struct Case {
    std::vector<int32_t> answers;
    const char* second;  // the text after "All data in memory will be removed"
    int32_t entities, elements;
  };
  const Case cases[] = {
      {{platform::answerno, platform::answerno}, "Save data before continuing", 0, 1},
      {{platform::answerno, platform::answeryes, platform::answeryes}, "Do you really want to delete all", 7, 0},
  };
  for (const Case& c : cases) {
    MessageCapture capture;
    for (int32_t a : c.answers) platform::queueheadlessanswer(a);
    click(page(kFile), 1022);
    EXPECT_EQ(capture.count("these data in memory are saved in no file"), 1) << capture.text();
    EXPECT_EQ(capture.count("All data in memory will be removed"), 1) << capture.text();
    EXPECT_EQ(capture.count(c.second), 1) << capture.text();
    EXPECT_EQ(vdastore.count, c.entities);
    EXPECT_EQ(macrostruct.elemcount, c.elements);
  }

  // "Read VDAFS type" adds the ticked kinds only; CIRCLE brings SURF along; twice adds nothing.
  platform::queueheadlessanswer(platform::answeryes);
  click(page(kFile), 1057);  // Remove all
  ASSERT_EQ(vdastore.count, 0);
  click(page(kFile), 2034);
  click(page(kFile), 1);
  EXPECT_EQ(names(), "S1 ");
  EXPECT_EQ(page(kFile)->control(1638)->check(), 1);
  click(page(kFile), 1);
  EXPECT_EQ(names(), "S1 ");
}

// The sheet protects the structures: opening with the FE structure current makes the macro
// structure current for good; the plot dialog hides while the sheet is open; commands not
// allowed beside the sheet are refused; data released by "loescheall" stays released.
TEST_F(VdafsDemo, StructuresWhileTheSheetIsOpen) {
  onequad();
  runcommand(10, 0, nullptr);  // the plot dialog
  ASSERT_TRUE(plotstructcmd && plotstructcmd->dialog);
  changestruct(nullptr, 0);
  ASSERT_EQ(currentstructtype, 2);
  opensheet();
  if (HasFatalFailure()) return;
  EXPECT_EQ(currentstructtype, 1);
  EXPECT_FALSE(plotstructcmd->dialog->isvisible());
  MessageCapture capture;
  runcommand(kVdafsCode, 0, nullptr);  // the menu item again
  runcommand(5, 0, nullptr);           // loadstruct
  EXPECT_EQ(capture.count("Command is not allowed while VDAFS dialog is active"), 2) << capture.text();

  platform::queueheadlessanswer(platform::answeryes);
  runcommand(60, 0, nullptr);  // loescheall is allowed beside the sheet
  EXPECT_EQ(macrostruct.elemcount, 0);
  EXPECT_TRUE(vdafscmd->isopen());
  click(page(kFile), 2);  // close
  EXPECT_EQ(macrostruct.elemcount, 0);
  EXPECT_EQ(macrostruct.nodecount, 0);
  EXPECT_EQ(currentstructtype, 1);
  EXPECT_EQ(currentstruct, &macrostruct);
  EXPECT_TRUE(plotstructcmd->dialog->isvisible());
  EXPECT_EQ(vdafsactive, 0);
  click(page(kFile), 2);  // a second close does nothing
  EXPECT_EQ(vdafsactive, 0);
}

// Closing interactively asks 63727: yes saves the binary file, during a recording the
// closing line is written; the replayed line with page 765 and the show flag opens the
// sheet on its third tab.
TEST_F(VdafsDemo, ClosingSavesOnRequestAndShowFlagPicksTheTab) {
  replay("read.dem", "#VDAFS 760 _1 1 _2 ./part.vda \n");
  // The sheet is open: the dispatcher lets lines through only during playback.
  VDAFS("#VDAFS 765 ", 1);
  ASSERT_TRUE(vdafscmd->sheet);
  EXPECT_TRUE(vdafscmd->sheet->isvisible());
  EXPECT_EQ(vdafscmd->sheet->activepage(), kSelect);
  EXPECT_EQ(textof(page(kSelect), 1053), "0");
  platform::queueheadlessanswer(platform::answeryes);
  queuepath(scratch + "/part.vd");  // no binary file chosen yet: the save asks for one
  vdafscmd->close();
  EXPECT_FALSE(vdafscmd->sheet->isvisible());
  EXPECT_TRUE(fs::exists(scratch + "/part.vd"));
  EXPECT_EQ(countmessages("VDAFS data has been saved on disc"), 1);
}

// Writing and saving happen only when agreed: an existing binary file stays as it was
// after "no" to 63539; the VDAFS file is written after the question with the selection's
// count, nothing after "no"; a cancelled file dialog shows nothing.
TEST_F(VdafsDemo, FilePageWritesAndSavesOnlyWhenAgreed) {
  replay("read.dem", "#VDAFS 760 _1 1 _2 ./part.vda \n");
  opensheet();
  if (HasFatalFailure()) return;
  platform::Dialog* d = page(kFile);
  writedemo("old.vd", "old");
  vdafscmd->filepage->vdpath = scratch + "/old.vd";
  MessageCapture capture;
  platform::queueheadlessanswer(platform::answerno);
  click(d, 1536);
  EXPECT_EQ(readfile(scratch + "/old.vd"), "old");
  EXPECT_EQ(capture.count("VDAFS data has been saved"), 0);
  platform::queueheadlessanswer(platform::answeryes);
  click(d, 1536);
  EXPECT_EQ(capture.count("VDAFS data has been saved"), 1);
  EXPECT_NE(readfile(scratch + "/old.vd"), "old");

  click(d, 2036);  // the file dialog cancelled
  EXPECT_EQ(capture.count("VDAFS ASCII file has been created"), 0);
  vdastore.table[4].selected = 1;
  queuepath(scratch + "/out.vdafs");  // an extension of more than four characters stays
  platform::queueheadlessanswer(platform::answerno);
  click(d, 2036);
  EXPECT_EQ(capture.count("The actual selection contains 1 elements of 7 elements"), 1) << capture.text();
  EXPECT_FALSE(fs::exists(scratch + "/out.vdafs.vda"));
  queuepath(scratch + "/out.vda");
  platform::queueheadlessanswer(platform::answeryes);
  click(d, 2036);
  EXPECT_EQ(capture.count("VDAFS ASCII file has been created"), 1);
  EXPECT_EQ(readfile(scratch + "/out.vda").substr(0, 13), "S1 = SURF / 1");
}

// A name typed without the extension is written with it: a file of that name, which the
// save dialog did not ask about, is replaced only after a Yes to the question that names it.
TEST_F(VdafsDemo, WritingAsksBeforeItReplacesTheFileOfTheNameWithItsExtension) {
  replay("read.dem", "#VDAFS 760 _1 1 _2 ./part.vda \n");
  opensheet();
  if (HasFatalFailure()) return;
  for (const int32_t answer : {platform::answerno, platform::answeryes}) {
    SCOPED_TRACE(answer);
    writedemo("out.vda", "old");
    queuepath(scratch + "/out");
    MessageCapture capture;
    platform::queueheadlessanswer(platform::answeryes);  // the selection's count
    platform::queueheadlessanswer(answer);
    click(page(kFile), 2036);
    EXPECT_EQ(capture.count(scratch + "/out.vda already exists.\r\nDo you want to replace it?"), 1) << capture.text();
    const bool yes = answer == platform::answeryes;
    EXPECT_EQ(readfile(scratch + "/out.vda") == "old", !yes);
    EXPECT_EQ(capture.count("VDAFS ASCII file has been created"), yes ? 1 : 0);
    EXPECT_EQ(capture.count(scratch + "/out.vda already exists and is kept: nothing is written"), yes ? 0 : 1);
  }
}

// Select / Remove: the part selection by kind merged into the total selection, the
// question before removing a SURF with its dependents, the XYZ limits.
TEST_F(VdafsDemo, SelectPageRemovesWithDependents) {
  replay("read.dem", "#VDAFS 760 _1 1 _2 ./part.vda \n#VDAFS -1 \n");
  opensheet();
  if (HasFatalFailure()) return;
  activate(kSelect);
  platform::Dialog* d = page(kSelect);
  click(d, 1638);  // SURF kind
  click(d, 2017);
  EXPECT_EQ(textof(d, 1534), "1");
  click(d, 1031);  // Add
  click(d, 1142);
  EXPECT_EQ(textof(d, 1053), "1");
  EXPECT_EQ(textof(d, 1534), "0");
  MessageCapture capture;
  platform::queueheadlessanswer(platform::answerno);
  click(d, 1057);
  EXPECT_EQ(capture.count("Number: 1 SURF 2 CONS 1 FACE "), 1) << capture.text();
  EXPECT_EQ(vdastore.count, 7);
  EXPECT_EQ(textof(d, 1053), "4");  // the dependents stay selected
  platform::queueheadlessanswer(platform::answeryes);
  click(d, 1057);
  EXPECT_EQ(names(), "CO3 CU1 P1 ");
  EXPECT_EQ(textof(d, 1053), "0");
  // Limits: four numbers are too few and keep the part selection.
  click(d, 1022);
  settextof(d, 1246, "0 10 0 10");
  click(d, 2018);
  EXPECT_EQ(capture.count("Too few numbers are given"), 1);
  EXPECT_EQ(textof(d, 1534), "3");
  settextof(d, 1246, "-1 4, -1 1 -1 1");
  click(d, 2018);
  EXPECT_EQ(textof(d, 1534), "2");  // the CONS (no box) and the CURVE; not the POINT at y = 3
  // Leaving the page discards the part selection.
  activate(kPlot);
  EXPECT_TRUE(vdafscmd->selectpage->part.empty());
}

// The Select / Remove page's work, Write VDAFS file and the answer to "Save VDAFS data to
// disc ?" are journalled: a session that removes a SURF with its dependents, selects the
// CURVE, gives it a group ID, writes it as a VDAFS file and saves on closing replays to
// the same ".vda" and ".vd" files.
TEST_F(VdafsDemo, SelectionWriteAndSaveReplayToTheSameFiles) {
  const std::string session = scratch + "/select.dem";
  opensheet();
  if (HasFatalFailure()) return;
  startrecording(session);
  queuepath(scratch + "/part.vda");
  click(page(kFile), 1763);
  click(page(kFile), 1022);  // Read all types
  ASSERT_EQ(vdastore.count, 7);
  activate(kSelect);
  platform::Dialog* d = page(kSelect);
  click(d, 1638);  // SURF kind
  click(d, 2017);
  click(d, 1031);  // Add
  click(d, 1142);
  platform::queueheadlessanswer(platform::answeryes);
  click(d, 1057);
  ASSERT_EQ(names(), "CO3 CU1 P1 ");
  click(d, 1005);  // CURVE kind
  click(d, 2017);
  click(d, 1142);
  click(d, 1084);  // group ID
  settextof(d, 1000, "5");
  click(d, 2054);
  click(d, 1041);  // stored as set 1
  activate(kFile);
  queuepath(scratch + "/out.vda");
  platform::queueheadlessanswer(platform::answeryes);
  click(page(kFile), 2036);
  platform::queueheadlessanswer(platform::answeryes);
  click(page(kFile), 2);  // closing: the data saved to part.vd
  EXPECT_EQ(vdafsactive, 0);
  stoprecording();
  const std::string journal = readfile(session);
  EXPECT_EQ(countof(journal, "#VDAFS 765 _1 1 _2 0 _3 1 \n 4 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 765 _1 5 _2 1 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 765 _1 4 _2 0 5 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 765 _1 3 _2 1 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 760 _1 4 _2 ./out.vda \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#VDAFS 760 _1 3 _3 ./part.vd \n#VDAFS -1\n"), 1) << journal;
  const std::string vda = readfile(scratch + "/out.vda"), vd = readfile(scratch + "/part.vd");
  ASSERT_NE(vda.find("CU1"), std::string::npos);
  EXPECT_EQ(vda.find("P1"), std::string::npos);
  ASSERT_FALSE(vd.empty());

  fs::remove(scratch + "/out.vda");
  fs::remove(scratch + "/part.vd");
  freeall(0);
  clearrunfailures();
  play(session);
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(vdafsactive, 0);
  EXPECT_EQ(readfile(scratch + "/out.vda"), vda);
  EXPECT_EQ(readfile(scratch + "/part.vd"), vd);
}

// A replayed line of the page that names no entity of the store, or an unknown action, is
// refused and changes nothing.
TEST_F(VdafsDemo, BadSelectLinesAreRefused) {
  replay("read.dem", "#VDAFS 760 _1 1 _2 ./part.vda \n");
  clearrunfailures();
  for (const char* line : {"#VDAFS 765 _1 1 _2 0 _3 1 9 \n", "#VDAFS 765 _1 1 _2 7 _3 0 \n",
                           "#VDAFS 765 _1 4 _2 0 \n", "#VDAFS 765 _1 9 \n"}) {
    SCOPED_TRACE(line);
    const int32_t failures = runfailures();
    replay("bad.dem", line);
    EXPECT_EQ(runfailures(), failures + 1);
    EXPECT_EQ(names(), "CO1 CO2 F1 S1 CO3 CU1 P1 ");
    for (int32_t i = 1; i <= vdastore.count; ++i) EXPECT_EQ(vdastore.table[i].selected, 0) << i;
  }
  replay("close.dem", "#VDAFS -1 \n");
}

// A store of 450 entities: the plotted words go on in continuation lines, none of them
// longer than a demo file's line may be, and replay to the same words.
TEST_F(VdafsDemo, LongPlotLinesReplayFromContinuationLines) {
  std::string points;
  for (int i = 1; i <= 450; ++i) points += "P" + std::to_string(i) + " = POINT / " + std::to_string(i) + ", 0, 0\n";
  writedemo("many.vda", points);
  replay("read.dem", "#VDAFS 760 _1 1 _2 ./many.vda \n");
  ASSERT_EQ(vdastore.count, 450);
  opensheet();
  if (HasFatalFailure()) return;
  const std::string session = scratch + "/session.dem";
  startrecording(session);
  activate(kPlot);
  click(page(kPlot), 1084);  // Group ID 0: every other point gets group 1 first
  for (int32_t i = 1; i <= 450; i += 2) vdastore.table[i].group = 1;
  settextof(page(kPlot), 1000, "1");
  click(page(kPlot), 1);
  click(page(kPlot), 2);
  stoprecording();
  const std::string want = plotted();
  ASSERT_EQ(std::count(want.begin(), want.end(), '1'), 225);
  const std::string journal = readfile(session);
  size_t longest = 0;
  for (size_t a = 0, b; a < journal.size(); a = b + 1) {
    b = journal.find('\n', a);
    if (b == std::string::npos) b = journal.size();
    longest = std::max(longest, b - a);
  }
  EXPECT_LT(longest, 499u);
  EXPECT_EQ(countof(journal, "\n 1 0 1 0"), 2) << journal;  // two continuation lines
  for (int32_t i = 1; i <= 450; ++i) vdastore.table[i].plotted = 0;
  play(session);
  EXPECT_EQ(plotted(), want);
  EXPECT_EQ(runfailures(), 0);
}

// Each page's Help opens its own page of the help.
TEST_F(VdafsDemo, HelpButtonsOpenThePagesHelp) {
  opensheet();
  if (HasFatalFailure()) return;
  const char* pages[6] = {"VDAFile.htm", "VDAPlot.htm", "VDASelect.htm", "VDANodes.htm", "VDAElem.htm", "VDAMacro.htm"};
  for (int index = 0; index < 6; ++index) {
    resetmessages();
    click(page(index), 1274);
    EXPECT_EQ(platform::lasthelpviewerpage(), std::string(":/help/en/") + pages[index]);
    EXPECT_EQ(messagewindowtext().find("No help"), std::string::npos);
  }
}

// The example demo reads the roof and plate of vdafs.vda, plots them by kind and by layer,
// and closes the sheet.
TEST_F(VdafsDemo, ExampleDemoReadsAndPlotsTheRoof) {
  const std::string examples = std::string(VORNIKA_SOURCE_DIR) + "/examples/";
  for (const char* f : {"vdafs.dem", "vdafs.vda"})
    fs::copy_file(examples + f, scratch + "/" + f, fs::copy_options::overwrite_existing);
  play(scratch + "/vdafs.dem");
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(vdastore.counts[0], 2);  // PLATE and ROOF
  EXPECT_EQ(vdafsactive, 0);
  EXPECT_TRUE(haslist("vda_layer0"));
  EXPECT_EQ(countmessages("2 SURF 1 CURVE  1 FACE 1 POINT 1 PSET 1 CIRCLE"), 1);
}

}  // namespace
