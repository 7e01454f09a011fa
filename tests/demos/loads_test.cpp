// The load commands end to end on the plate of four quadrilaterals: the example demo
// stores every kind of load data, lists it and writes the load file, which reads back to
// the same records; a session recorded through the dialogs replays to the same file; bad
// replayed lines are refused with a message and change nothing; assignments to a node the
// structure lost are dropped; the resultant dialog sums forces and moments. A line whose
// group holds a value more or less than its action reads, a group the action does not read,
// or a list of numbers of another count than its field takes is refused naming the group
// (or field) and both counts, typed or replayed, and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/projectdata.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/loads/commands.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/sections.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "platform/helpviewer.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/files.h"
#include "support/linejudge.h"
#include "support/messagecapture.h"
#include "support/modelsnapshot.h"
#include "support/spoiledlines.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples/";
const std::string kPlate = "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n";

class LoadsDemo : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    resetloadstate();
    fs::copy_file(kExamples + "plate.fes", path("plate.fes"));
  }
  void TearDown() override {
    AppFixture::TearDown();
    resetloadstate();
    platform::clearqueueddialoganswers();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
  void playlines(const std::string& name, const std::string& lines) { play(writedemo(name, kPlate + lines)); }
  static std::string listing() { return textwindowedit ? textwindowedit->text() : "<none>"; }
  // Writes the load file through the save dialog ("Another filetitle ->", then the save).
  void saveloadsas(const std::string& name) {
    runcommand(20, 0, nullptr);
    queuepath(path(name));
    click(savestructcmd->dialogwindow(), 1105);
    click(savestructcmd->dialogwindow(), 1017);
  }
  // A fresh program, without the load file written before.
  void restart(const std::string& name) {
    exitprogram();
    resetloadstate();
    fs::remove(path(name));
    startprogram();
  }
};

TEST_F(LoadsDemo, ExampleStoresListsAndSavesEveryKind) {
  fs::copy_file(kExamples + "loads.dem", path("loads.dem"));
  clearrunfailures();
  play(path("loads.dem"));
  EXPECT_EQ(runfailures(), 0);
  ASSERT_EQ(nodeloadtab.count, 2);
  EXPECT_EQ(nodeloadtab.nodelists[1], (std::vector<int32_t>{3, 6, 9}));
  EXPECT_EQ(restrictiontab.nodelists[1], (std::vector<int32_t>{1, 4, 7}));
  EXPECT_EQ(restrictiontab.records[1][3], 123);
  EXPECT_EQ(elemloadtab.idlists[1], (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(elemloadtab.records[1][15], 12);
  EXPECT_EQ(crosssectiontab.elemlists[findsection(1)], (std::vector<int32_t>{1, 2, 3, 4}));
  ASSERT_EQ(materials().size(), 1u);
  EXPECT_FALSE(dataunsaved(4));  // the load file was written last

  // Each kind listed, line for line.
  struct Case {
    int32_t kind;
    const char* digits;
    const char* text;
  };
  const Case cases[] = {
      {0, "8.3",
       "     1       1       0        0         3    0.000    0.000  -10.000    1.000\r\n"
       "     2       2       0        0         1    0.000    5.000    0.000    1.000\r\n"},
      {1, "6.2", "  1      3        1       0.50        0       0.00        2\r\n"},
      {2, "6.2", "\r\n     1      1\r\n 210000.00   0.30   0.00\r\n"},
      {3, "6.2", "\r\n     1     1     10      1      4\r\n   2.00\r\n"},
      {4, "6.2", "    1   G        6      0      123        0          3\r\n"},
  };
  for (const Case& c : cases) {
    playlines("list.dem", "#ewahldlg $a \n#loadinform _1 " + std::to_string(c.kind) + " _2 " + c.digits + " \n");
    EXPECT_EQ(listing(), c.text) << c.kind;
  }

  // The load file read back gives the same records.
  const LoadSnapshot saved;
  resetloadstate();
  ASSERT_EQ(readloads(path("plate_loads.lqd").c_str()), FileResult::ok);
  EXPECT_TRUE(saved.equalsnow());
}

// Interactive use of every dialog while recording; the journal replayed on a fresh
// program gives the same load file, byte for byte.
TEST_F(LoadsDemo, RecordedSessionReplaysToTheSameLoadFile) {
  playlines("plate.dem", "");
  ASSERT_EQ(festruct.elemcount, 4);
  startrecording(path("rec.dem"));
  if (HasFatalFailure()) return;

  runcommand(46, 0, nullptr);
  platform::Dialog* d = nodeloadscmd->dialogwindow();
  click(d, 1022);
  EXPECT_EQ(textof(d, 1172), "9");
  settextof(d, 1265, "3");
  settextof(d, 1267, "1 0 -2");
  settextof(d, 1008, "2");
  click(d, 1);
  settextof(d, 1304, "1");
  click(d, 1140);

  runcommand(49, 0, nullptr);
  d = restrictionscmd->dialogwindow();
  click(d, 1022);
  settextof(d, 1298, "A");
  settextof(d, 1301, "135");
  click(d, 1);

  runcommand(45, 0, nullptr);
  d = defmaterialcmd->dialogwindow();
  settextof(d, 1654, "7");
  settextof(d, 1276, "2");
  settextof(d, 1277, "210000 0.3");
  settextof(d, 1000, "2");
  click(d, 1);

  runcommand(51, 0, nullptr);
  d = propertiescmd->dialogwindow();
  click(d, 1022);
  settextof(d, 1269, "1");
  settextof(d, 1271, "7");
  settextof(d, 1272, "10");
  settextof(d, 1273, "1");
  settextof(d, 1010, "2.5");
  click(d, 1);

  runcommand(47, 0, nullptr);
  d = elemloadscmd->dialogwindow();
  click(d, 1107);  // node select
  click(d, 1022);
  settextof(d, 1265, "4");
  settextof(d, 1266, "12");
  settextof(d, 1284, "1 2");
  click(d, 1);

  runcommand(50, 0, nullptr);
  d = loadinformcmd->dialogwindow();
  click(d, 1294);
  settextof(d, 1477, "8.3");
  click(d, 1);
  EXPECT_EQ(listing(), "\r\n     7      2\r\n 210000.000    0.300\r\n");

  saveloadsas("out.lqd");
  stoprecording();

  const std::string journal = readfile(path("rec.dem"));
  EXPECT_EQ(countof(journal, "#nodeloads $s _1 2 1 0 0 0 0 0 _2 3 1 _3 1,0,-2 _4 2 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#nodeloads $p _1 2 1 0 0 0 1 0 _2 3 1 _5 0 2 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#restrictions $s _1 6 2 1 0 0 0 0 0 0 1 _2 A _3 135 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#defmaterial $s _1 2 7 _2 210000,0.3 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#properties _1 1 10 7 1 _2 2.5 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#elemloads _1 4 0 11 1 1 0 12 0 1 1 0 0 \n _2 1,2 _3 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#loadinform _1 2 _2 8.3 \n"), 1) << journal;
  const std::string lqd = readfile(path("out.lqd"));
  ASSERT_FALSE(lqd.empty());
  const LoadSnapshot recorded;

  restart("out.lqd");
  const std::string replay = kPlate + journal.substr(journal.find('\n') + 1);
  play(writedemo("replay.dem", replay));
  EXPECT_TRUE(recorded.equalsnow());
  EXPECT_EQ(readfile(path("out.lqd")), lqd);
}

// Bad lines, replayed: each is refused with a message, noted as a failure of the run,
// and leaves the load data as it was.
// The node-force and surface-pressure dialogs, opened afresh, offer load set 1: an Apply
// without touching the field stores the loads instead of answering "No Load Set ID".
TEST_F(LoadsDemo, FreshForceAndPressureDialogsOfferAnAcceptedLoadSet) {
  playlines("plate.dem", "");
  ASSERT_EQ(festruct.elemcount, 4);
  const int32_t stored = nodeloadtab.count;
  MessageCapture capture;
  runcommand(46, 0, nullptr);
  platform::Dialog* d = nodeloadscmd->dialogwindow();
  EXPECT_EQ(textof(d, 1265), "1");
  click(d, 1022);
  settextof(d, 1267, "1 0 -2");
  click(d, 1);
  EXPECT_EQ(nodeloadtab.count, stored + 1);
  runcommand(68, 0, nullptr);
  d = fdruckcmd->dialogwindow();
  EXPECT_EQ(textof(d, 1265), "1");
  click(d, 1022);
  settextof(d, 1000, "0.125");
  click(d, 1);
  EXPECT_EQ(capture.count("No Load Set ID"), 0) << capture.text();
  EXPECT_EQ(capture.count("Point loads for index"), 1) << capture.text();  // the forces
  EXPECT_EQ(capture.count("Distributed load for index"), 1) << capture.text();
}

TEST_F(LoadsDemo, BadReplayedLinesChangeNothing) {
  playlines("setup.dem",
            "#kwahldlg $a \n#nodeloads $s _1 2 1 0 0 0 0 0 _2 3 1.0 _3 1 _4 1.0 \n"
            "#defmaterial $s _1 1 7 _2 1,2,3 \n#ewahldlg $a \n#properties _1 1 10 7 1 _2 2 \n");
  ASSERT_EQ(nodeloadtab.count, 1);
  struct Case {
    const char* name;
    const char* lines;
    const char* message;
  };
  const Case cases[] = {
      {"node load without load set", "#kwahldlg $a \n#nodeloads $s _1 2 2 0 0 0 0 0 _2 0 1.0 _3 1 _4 1.0 \n",
       "No Load Set ID"},
      {"node load without vector", "#kwahldlg $a \n#nodeloads $s _1 2 2 0 0 0 0 0 _2 1 1.0 _3  _4 1.0 \n",
       "No load vector"},
      {"node load with a word among its forces", "#kwahldlg $a \n#nodeloads $s _1 2 2 0 0 0 0 0 _2 1 1.0 _3 5,abc,-2 _4 1.0 \n",
       "Line refused: \"abc\" is no number"},
      {"node load without nodes", "#nodeloads $s _1 2 2 0 0 0 0 0 _2 1 1.0 _3 1 _4 1.0 \n",
       "Number of selected nodes is 0"},
      {"node load in a missing system", "#kwahldlg $a \n#nodeloads $s _1 2 2 5 0 0 0 0 _2 1 1.0 _3 1 _4 1.0 \n",
       "Files are not saved"},
      {"restriction without flags", "#kwahldlg $a \n#restrictions $s _1 6 2 1 0 0 0 0 0 0 1.0 _2 G _3 0 \n",
       "Give flag for constraints"},
      {"restriction with a double digit", "#kwahldlg $a \n#restrictions $s _1 6 2 1 0 0 0 0 0 0 1.0 _2 G _3 1223 \n",
       "Wrong or double digit"},
      {"section with a wrong count", "#ewahldlg $a \n#properties _1 2 10 7 2 _2 1 \n", "Number of given cross section"},
      {"section without material", "#ewahldlg $a \n#properties _1 1 10 0 2 _2 1 \n", "Give material ID"},
      {"section without values", "#ewahldlg $a \n#properties _1 1 10 7 2 _2 \n", "Give cross section data"},
      {"section without elements", "#ewahldlg $w _1 \n#properties _1 1 10 7 2 _2 1 \n", "Number of elements is 0"},
      {"element load without load set", "#ewahldlg $a \n#elemloads _1 0 0 1 0 1 0 1 0 0 1 0 0 \n _2 1 _3 \n",
       "No Load Set ID"},
      {"element load with wrong node values",
       "#ewahldlg $a \n#elemloads _1 2 0 1 0 1 1 12 12 0 1 0 0 \n _2 1,2 _3 1,2,3 \n", "not corresponding"},
      {"listing not realized", "#loadinform _1 5 _2 6.2 \n", "Not jet realized"},
      // Texts are decoded, then held to their fields: ten characters of digits (nine fit),
      // six of a node type (five fit).
      {"digits longer than their field", "#loadinform _1 0 _2 12%2634%265678 \n",
       "a text is longer than its field allows"},
      {"node type longer than its field", "#kwahldlg $a \n#restrictions $s _1 6 2 1 0 0 0 0 0 0 1.0 _2 GG%26GGG _3 1 \n",
       "a text is longer than its field allows"},
  };
  const LineJudge judge{.replay = [this](const std::string& lines) { playlines("bad.dem", lines); },
                        .unchanged = watchingloads()};
  for (const Case& c : cases) judge.refused(c.lines, {c.message}, c.name);
  // A digits text that is no width.precision never reaches a format: 6.2 is listed.
  clearrunfailures();
  MessageCapture capture;
  playlines("digits.dem", "#ewahldlg $a \n#loadinform _1 0 _2 %s%s%n \n");
  EXPECT_EQ(capture.count("6.2 is used"), 1) << capture.text();
  EXPECT_NE(listing().find("   1.00   0.00   0.00   1.00"), std::string::npos) << listing();
  EXPECT_EQ(runfailures(), 0);
  // An index below 1 stores at the first free record, never at slot 0.
  playlines("low.dem", "#kwahldlg $a \n#nodeloads $s _1 2 -4 0 0 0 0 0 _2 5 1.0 _3 2 _4 1.0 \n");
  EXPECT_EQ(nodeloadtab.count, 2);
  EXPECT_EQ(nodeloadtab.records[2][0], 5);
  EXPECT_EQ(nodeloadtab.records[0], NodeLoad{});
}

// Changes to cross sections and materials make the exit offer to save the load file.
TEST_F(LoadsDemo, EveryStoredChangeMarksTheLoadsModified) {
  const char* const lines[] = {
      "#defmaterial $s _1 1 7 _2 1,2,3 \n",
      "#ewahldlg $a \n#properties _1 1 10 7 1 _2 2 \n",
      "#defmaterial $l \n",
  };
  for (const char* line : lines) {
    const uint64_t before = loadscontent();
    playlines("change.dem", line);
    EXPECT_NE(loadscontent(), before) << line;  // what a load file holds changed
  }
}

// A node the structure no longer has: the next load command drops it from the records
// after the question (answered yes during playback).
TEST_F(LoadsDemo, AssignmentsToLostNodesAreDropped) {
  // The plate without its right column of elements: nodes 3, 6, 9 are gone.
  createstruct(4, 8, 10, 2);
  StructureContainer& s = festruct;
  for (int32_t id : {1, 2, 4, 5, 7, 8}) demonode(s, static_cast<float>(id), 0.0f);
  for (int32_t k = 1; k <= 6; ++k) s.nodeids[k] = std::vector<int32_t>{1, 2, 4, 5, 7, 8}[static_cast<size_t>(k - 1)];
  demoelement(s, 40, 1, {1, 2, 4, 3});
  demoelement(s, 40, 1, {3, 4, 6, 5});
  ASSERT_EQ(writestructfile(2, path("half").c_str(), 0, true), FileResult::ok);
  freestruct(2);
  playlines("full.dem",
            "#kwahldlg $a \n#nodeloads $s _1 2 1 0 0 0 0 0 _2 3 1.0 _3 1 _4 1.0 \n"
            "#restrictions $s _1 6 2 1 0 0 0 0 0 0 1.0 _2 G _3 1 \n");
  ASSERT_EQ(nodeloadtab.records[1][1], 9);
  play(writedemo("half.dem", "#demovers 60\n#loadstruct _1 2 _2 0 0 _3 ./half \n"
                              "#nodeloads $p _1 2 1 0 0 0 0 0 _2 3 1.0 _3 1 \n"));
  EXPECT_EQ(nodeloadtab.records[1][1], 6);
  EXPECT_EQ(nodeloadtab.nodelists[1], (std::vector<int32_t>{1, 2, 4, 5, 7, 8}));
  EXPECT_EQ(restrictiontab.records[1][6], 9);  // its command has not run yet
}

// Show values fills each dialog from its record and selects what the record holds; Delete
// clears records and New index offers the first free one.
TEST_F(LoadsDemo, ShowValuesAndDeleteThroughTheDialogs) {
  fs::copy_file(kExamples + "loads.dem", path("loads.dem"));
  play(path("loads.dem"));
  platform::setheadlessanswer(platform::answeryes);
  runcommand(46, 0, nullptr);
  platform::Dialog* d = nodeloadscmd->dialogwindow();
  EXPECT_EQ(textof(d, 1304), "3");  // the next record
  settextof(d, 1304, "1");
  click(d, 1803);
  EXPECT_EQ(textof(d, 1267), " 0. 0. -10.");
  EXPECT_EQ(textof(d, 1265), "1");
  EXPECT_EQ(textof(d, 1172), "3");
  click(d, 1153);
  EXPECT_EQ(nodeloadtab.count, 2);
  EXPECT_EQ(nodeloadtab.records[1][0], 0);
  EXPECT_EQ(textof(d, 1304), "1");  // New index: the cleared record

  runcommand(49, 0, nullptr);
  d = restrictionscmd->dialogwindow();
  settextof(d, 1304, "1");
  click(d, 1803);
  EXPECT_EQ(textof(d, 1301), "123");
  EXPECT_EQ(textof(d, 1298), "G");
  EXPECT_EQ(textof(d, 1172), "3");

  runcommand(51, 0, nullptr);
  d = propertiescmd->dialogwindow();
  settextof(d, 1269, "1");
  click(d, 1803);
  EXPECT_EQ(textof(d, 1010), " 2.");
  EXPECT_EQ(textof(d, 1271), "1");
  EXPECT_EQ(textof(d, 1053), "4");
  click(d, 1153);
  EXPECT_TRUE(sectionids().empty());

  runcommand(47, 0, nullptr);
  d = elemloadscmd->dialogwindow();
  settextof(d, 1304, "1");
  click(d, 1803);
  EXPECT_EQ(textof(d, 1284), " 0.5");
  EXPECT_EQ(textof(d, 1868), "12");
  EXPECT_EQ(textof(d, 1053), "2");
  click(d, 1153);  // "Delete data ?" answered yes
  EXPECT_EQ(elemloadtab.count, 0);
  platform::setheadlessanswer(platform::answerno);
}

// Delete in every load dialog and the material's Delete ID are journalled when they
// removed something, and nothing else: a recorded session of deletions replayed on the same
// loads writes the same load file; deleting what is not there writes no line.
TEST_F(LoadsDemo, RecordedDeletionsReplayToTheSameLoadFile) {
  fs::copy_file(kExamples + "loads.dem", path("loads.dem"));
  play(path("loads.dem"));
  ASSERT_EQ(materials().size(), 1u);
  startrecording(path("rec.dem"));
  if (HasFatalFailure()) return;
  platform::setheadlessanswer(platform::answeryes);
  runcommand(45, 0, nullptr);
  platform::Dialog* d = defmaterialcmd->dialogwindow();
  settextof(d, 1654, "99");
  click(d, 1153);  // no material 99: nothing
  settextof(d, 1654, "1");
  click(d, 1153);
  EXPECT_TRUE(materials().empty());
  click(d, 1017);  // Delete all of nothing: nothing
  runcommand(49, 0, nullptr);
  d = restrictionscmd->dialogwindow();
  settextof(d, 1304, "1");
  click(d, 1153);
  runcommand(46, 0, nullptr);
  d = nodeloadscmd->dialogwindow();
  settextof(d, 1304, "2");
  click(d, 1153);
  runcommand(47, 0, nullptr);
  d = elemloadscmd->dialogwindow();
  settextof(d, 1304, "1");
  click(d, 1153);
  runcommand(51, 0, nullptr);
  d = propertiescmd->dialogwindow();
  settextof(d, 1269, "7");
  click(d, 1153);  // no property 7: nothing
  click(d, 1017);
  EXPECT_TRUE(sectionids().empty());
  platform::setheadlessanswer(platform::answerno);
  saveloadsas("out.lqd");
  stoprecording();
  const std::string journal = readfile(path("rec.dem"));
  EXPECT_EQ(countof(journal, "#defmaterial $d _1 0 1 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#restrictions $d _1 "), 1) << journal;
  EXPECT_EQ(countof(journal, "#nodeloads $d _1 "), 1) << journal;
  EXPECT_EQ(countof(journal, "#elemloads $d _1 0 0 0 1 0 0 0 0 1 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#properties $l \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "#defmaterial $l"), 0) << journal;
  EXPECT_EQ(countof(journal, "#properties $d"), 0) << journal;
  const std::string lqd = readfile(path("out.lqd"));
  ASSERT_FALSE(lqd.empty());
  const LoadSnapshot recorded;

  restart("out.lqd");
  play(path("loads.dem"));
  clearrunfailures();
  play(path("rec.dem"));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_TRUE(recorded.equalsnow());
  EXPECT_EQ(readfile(path("out.lqd")), lqd);
}

// Typed bad inputs: a surface ID of two digits is refused with a message, an index below 1
// stores at the first free record, a digits text that is no width.precision lists with 6.2
// and journals 6.2; every Help button opens its page.
TEST_F(LoadsDemo, TypedInputsAndHelpPages) {
  playlines("plate.dem", "");
  startrecording(path("rec.dem"));
  if (HasFatalFailure()) return;
  MessageCapture capture;
  runcommand(47, 0, nullptr);
  platform::Dialog* d = elemloadscmd->dialogwindow();
  click(d, 1022);
  settextof(d, 1265, "1");
  settextof(d, 1282, "12");
  settextof(d, 1266, "1");
  settextof(d, 1284, "5");
  click(d, 1);
  EXPECT_EQ(capture.count("Surface ID 12 refused"), 1) << capture.text();
  EXPECT_EQ(elemloadtab.count, 0);
  settextof(d, 1282, "9");
  click(d, 1);
  EXPECT_EQ(elemloadtab.count, 1);

  runcommand(46, 0, nullptr);
  d = nodeloadscmd->dialogwindow();
  click(d, 1022);
  settextof(d, 1304, "-2");
  settextof(d, 1265, "1");
  settextof(d, 1267, "4");
  click(d, 1);
  EXPECT_EQ(nodeloadtab.count, 1);
  EXPECT_EQ(nodeloadtab.records[0], NodeLoad{});

  runcommand(50, 0, nullptr);
  d = loadinformcmd->dialogwindow();
  click(d, 1292);
  settextof(d, 1477, "%s%n");
  click(d, 1);
  EXPECT_EQ(capture.count("6.2 is used"), 1) << capture.text();
  EXPECT_EQ(textof(d, 1477), "6.2");
  EXPECT_NE(listing().find("   4.00   0.00   0.00   1.00"), std::string::npos) << listing();
  stoprecording();
  const std::string journal = readfile(path("rec.dem"));
  EXPECT_EQ(countof(journal, "#loadinform _1 0 _2 6.2 \n"), 1) << journal;
  EXPECT_EQ(countof(journal, "%"), 0) << journal;

  struct Page {
    int32_t code;
    const char* page;
    platform::Dialog* (*dialog)();
  };
  const Page pages[] = {
      {46, "Node_forces.htm", [] { return nodeloadscmd->dialogwindow(); }},
      {49, "Constraints.htm", [] { return restrictionscmd->dialogwindow(); }},
      {45, "Material.htm", [] { return defmaterialcmd->dialogwindow(); }},
      {51, "Cross_sections.htm", [] { return propertiescmd->dialogwindow(); }},
      {47, "Element_load.htm", [] { return elemloadscmd->dialogwindow(); }},
      {50, "Information9.htm", [] { return loadinformcmd->dialogwindow(); }},
      {67, "Resultant.htm", [] { return ksumcmd->dialogwindow(); }},
  };
  for (const Page& p : pages) {
    runcommand(p.code, 0, nullptr);
    platform::Dialog* dialog = p.dialog();
    capture.clear();
    click(dialog, 1274);
    EXPECT_EQ(platform::lasthelpviewerpage(), std::string(":/help/en/") + p.page) << p.code;
    EXPECT_EQ(capture.count("No help available"), 0) << p.code;
  }
}

TEST_F(LoadsDemo, ResultantDialogSumsForcesAndMoments) {
  fs::copy_file(kExamples + "loads.dem", path("loads.dem"));
  play(path("loads.dem"));
  MessageCapture capture;
  runcommand(67, 0, nullptr);
  platform::Dialog* d = ksumcmd->dialogwindow();
  EXPECT_EQ(textof(d, 1860), "9");
  settextof(d, 1265, "1 2");
  click(d, 1638);
  settextof(d, 1246, "0 0 0");
  click(d, 1);
  EXPECT_EQ(capture.count("Vector summ = 0  5  -30"), 1) << capture.text();
  EXPECT_EQ(capture.count("Summ of moments = -1200  3000  500"), 1) << capture.text();
  settextof(d, 1265, "2");
  click(d, 1638);
  click(d, 1);
  EXPECT_EQ(capture.count("Vector summ = 0  5  0"), 1) << capture.text();
  EXPECT_EQ(capture.count("Summ of moments"), 1);
}

// Each load command's lines as their writers leave them, each with one group spoiled: a
// value more, one less, a group the line does not carry (the spoils a line of its action
// keeps: the command table cuts an action's groups to what it reads, and drops the others).
// The sound line does its work (unless it only plots or lists); every spoiled one is refused
// naming the group and both counts, and the loads and the model stay as they were.
TEST_F(LoadsDemo, AGroupOfAnotherCountIsRefusedAndChangesNothing) {
  // Material 1, property 5 on every element, an element load 1, a node load 1 and a
  // restriction 1 on nodes 3, 6, 9, a pressure 2 on every element; then every element and
  // the nodes 3, 6, 9 selected.
  const std::string stored =
      "#defmaterial $s _1 1 1 _2 1,2 \n#ewahldlg $a \n#properties _1 1 10 1 5 _2 2 \n"
      "#elemloads _1 3 0 1201 0 1 0 1 0 0 1 0 0 _2 0.5 _3 \n#kwahldlg $w _1 3 6 9 \n"
      "#nodeloads $s _1 2 1 0 0 0 0 0 _2 1 20 _3 0,0,-10 _4 1 \n"
      "#restrictions $s _1 6 2 1 0 0 0 0 0 0 10 _2 G _3 123 \n#ewahldlg $a \n#fdruck $s _1 2 1 0.5 0 _2 2 1 0 0 _3 \n"
      "#ewahldlg $a \n#kwahldlg $w _1 3 6 9 \n";
  const struct Case {
    const char* line;
    int group;
    const char* takes;
    const char* spoils = "mls";  // a value more, a value less, a stray group
    bool changes = true;         // the sound line changes what a load file keeps
  } cases[] = {
      {"#defmaterial $s _1 1 7 _2 1,2,3", 1, "2"},
      {"#defmaterial $d _1 0 1", 1, "2", "ml"},
      {"#properties _1 1 10 1 6 _2 2", 1, "4"},
      {"#properties $d _1 0 0 0 5", 1, "4", "ml"},
      {"#elemloads _1 3 0 1201 0 1 0 1 0 0 1 0 0 _2 0.5 _3", 1, "12"},
      {"#elemloads $d _1 0 0 0 1 0 0 0 0 1", 1, "9", "ml"},
      {"#fdruck $s _1 3 1 0.5 0 _2 2 1 0 0 _3", 1, "4"},
      {"#fdruck $s _1 3 1 0.5 0 _2 2 1 0 0 _3", 2, "4"},
      {"#fdruck $p _1 2 _2 2 1 0 0 _4 0", 2, "4", "ml", false},
      {"#fdruck $d _1 2 _4 0", 4, "1", "ml"},
      {"#loadinform _1 0 _2 8.3", 1, "1", "mls", false},
      // The texts: a group left empty is the empty text, as their writers leave it.
      {"#loadinform _1 0 _2 8.3", 2, "1", "ms", false},
      {"#nodeloads $s _1 2 2 0 0 0 0 0 _2 1 20 _3 0,0,-10 _4 1", 1, "7"},
      {"#nodeloads $s _1 2 2 0 0 0 0 0 _2 1 20 _3 0,0,-10 _4 1", 2, "2"},
      {"#nodeloads $s _1 2 2 0 0 0 0 0 _2 1 20 _3 0,0,-10 _4 1", 4, "1"},
      {"#nodeloads $d _1 2 1 0 0 0 0", 1, "6", "l"},
      {"#nodeloads $p _1 2 1 0 0 0 1 0 _2 1 20 _5 0 0", 5, "2", "ml", false},
      {"#restrictions $s _1 6 2 2 0 0 0 0 0 0 10 _2 G _3 123", 1, "10"},
      {"#restrictions $s _1 6 2 2 0 0 0 0 0 0 10 _2 G _3 123", 2, "1", "ms"},
      {"#restrictions $s _1 6 2 2 0 0 0 0 0 0 10 _2 G _3 123", 3, "1"},
      {"#restrictions $d _1 6 2 1 0 0 0 0 0", 1, "8", "l"},
      {"#plotloads _1 0 0 2 0 1 0 0 _2 1", 1, "5 or 7", "mls", false},
  };
  const LineJudge judge{
      .replay = [this](const std::string& lines) { play(writedemo("case.dem", "#demovers 60\n" + lines)); },
      .unchanged = watchingmodel(),
      .changed = watchingloads(),
      .prepare =
          [this, &stored] {
            resetloadstate();
            clearrunfailures();
            playlines("stored.dem", stored);
            ASSERT_EQ(runfailures(), 0);
          }};
  for (const Case& c : cases) {
    judge.sound(c.line, c.changes);
    for (const SpoiledLine& l : spoiledlines({c.line, c.group, c.takes, std::nullopt, c.spoils})) judge(l);
  }
}

// Lists of numbers whose field takes a fixed count: replayed or typed with another count,
// each is refused naming the field and both counts, and stores nothing.
TEST_F(LoadsDemo, AListOfAnotherCountIsRefusedTypedOrReplayed) {
  std::string values33 = "1";
  for (int k = 0; k < 32; ++k) values33 += ",1";
  const struct Case {
    std::string line;
    const char* said;
    const char* holds;
  } replayed[] = {
      {"#kwahldlg $a \n#nodeloads $s _1 2 1 0 0 0 0 0 _2 1 20 _3 1,2,3,4 _4 1", "Force components takes at most 3 numbers",
       "holds 4"},
      {"#ewahldlg $a \n#elemloads _1 3 0 1 0 1 0 1 0 0 1 0 0 _2 " + values33 + " _3", "Central load values takes at most 32 numbers",
       "holds 33"},
      {"#ewahldlg $a \n#fdruck $s _1 1 1 0.5 0 _2 2 1 0 0 _3 0,1", "Element orientation vector takes 3 numbers or none",
       "holds 2"},
      {"#ewahldlg $a \n#fdruck $s _1 1 1 0.5 0 _2 2 1 0 0 _3 0,0,1,0", "Element orientation vector takes 3 numbers or none",
       "holds 4"},
      // The index range of a surface load's line: the index in "_1", the range's end in "_7".
      {"#flast $p _1 1 _2 2 1 0 0 0 _7 2 3", "group _7 holds 2 values", "but takes 1"},
      {"#plotloads _1 0 0 2 0 1 0 0 _2 1,2,3", "Index takes at most 2 numbers", "holds 3"},
  };
  const LineJudge judge{
      .replay = [this](const std::string& lines) { play(writedemo("case.dem", "#demovers 60\n" + lines)); },
      .unchanged = watchingmodel(false),
      .prepare =
          [this] {
            resetloadstate();
            playlines("pre.dem", "");
          }};
  for (const Case& c : replayed) judge.refused(c.line, {c.said, c.holds});
  // Typed: the dialog's action refuses the field with the same message and writes no line.
  const struct Typed {
    const char* name;
    int32_t code;
    std::function<platform::Dialog*()> dialog;
    std::vector<std::pair<int32_t, std::string>> typed;  // field, text; an empty text clicks it
    const char* said;
    const char* holds;
  } typed[] = {
      {"element load of 33 central values", 47, [] { return elemloadscmd->dialogwindow(); },
       {{1265, "1"}, {1266, "1"}, {1284, values33}, {1022, ""}, {1, ""}}, "Central load values takes at most 32", "holds 33"},
      {"orientation of two numbers", 68, [] { return fdruckcmd->dialogwindow(); },
       {{1265, "1"}, {1000, "0.5"}, {1008, "0 1"}, {1022, ""}, {1, ""}}, "Element orientation vector takes 3 numbers or none",
       "holds 2"},
      {"pressure plot of three indices", 68, [] { return fdruckcmd->dialogwindow(); }, {{1304, "1 2 3"}, {1853, ""}},
       "Index takes at most 2", "holds 3"},
      {"resultant about a point of two numbers", 68, [] { return fdruckcmd->dialogwindow(); },
       {{1304, "1"}, {1246, "1 2"}, {1863, ""}}, "Control r0 takes 3 numbers or none", "holds 2"},
      {"surface load forces of three indices", 66, [] { return flastcmd->dialogwindow(); }, {{1304, "1 2 3"}, {1853, ""}},
       "Index takes at most 2", "holds 3"},
      {"surface load deletion of three indices", 66, [] { return flastcmd->dialogwindow(); }, {{1304, "1 2 3"}, {1057, ""}},
       "Index takes at most 2", "holds 3"},
      {"plot of three indices", 48, [] { return plotloadscmd->dialogwindow(); }, {{1856, "1 2 3"}, {1, ""}},
       "Index takes at most 2", "holds 3"},
  };
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.name);
    resetloadstate();
    playlines("pre.dem", "#ewahldlg $a \n#fdruck $s _1 1 1 0.5 0 _2 2 1 0 0 _3 \n");
    const ModelSnapshot before;
    MessageCapture capture;
    clearrunfailures();
    startrecording(path("typed.dem"));
    runcommand(t.code, 0, nullptr);
    platform::Dialog* d = t.dialog();
    ASSERT_NE(d, nullptr);
    for (const auto& [id, text] : t.typed) {
      if (text.empty()) click(d, id);
      else settextof(d, id, text);
    }
    click(d, 2);
    stoprecording();
    EXPECT_EQ(runfailures(), 1) << capture.text();
    EXPECT_TRUE(saysboth(capture.lines(), t.said, t.holds)) << capture.text();
    EXPECT_EQ(before.differences(false), "");
    const std::string keyword = std::string("#") + commandtable[commandslot(t.code)].keyword + " ";
    EXPECT_EQ(countof(readfile(path("typed.dem")), keyword), 0) << readfile(path("typed.dem"));
  }
}

}  // namespace
