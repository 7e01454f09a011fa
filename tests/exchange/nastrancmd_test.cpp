// The nastran command end to end: a session recorded through dialog 300 by control id,
// its journal replayed headless to the same deck, replayed reads and the bad inputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/projectdata.h"
#include "cpprout/editing/state.h"
#include "cpprout/exchange/cmdnastran.h"
#include "cpprout/exchange/state.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/messagecapture.h"

namespace fs = std::filesystem;

namespace {

class NastranCommand : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    currentfile.clear();
    resetloadsavecommands();
    nastranclock = [] { return std::time_t{1781420701}; };
  }
  void TearDown() override {
    // The exit path asks to save the changed structure: no.
    platform::setheadlessanswer(platform::answerno);
    platform::clearheadlessanswers();
    AppFixture::TearDown();
    resetloadsavecommands();
    resetloadstate();
    platform::clearqueueddialoganswers();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }

  // The FE structure: a plate of two quadrilaterals on six nodes.
  static StructureContainer& twoquadrilaterals() {
    createstruct(10, 8, 10, 2);
    StructureContainer& s = festruct;
    for (int32_t j = 0; j < 2; ++j)
      for (int32_t i = 0; i < 3; ++i) demonode(s, static_cast<float>(i), static_cast<float>(j));
    demoelement(s, 40, 1, {1, 2, 5, 4});
    demoelement(s, 40, 1, {2, 3, 6, 5});
    return s;
  }

  // A plate of two quadrilaterals and a beam with a PSHELL, a restriction and a force,
  // saved as model.fes / model.lqd; memory is emptied afterwards. With forcesystem the force
  // is given in that coordinate system, whose x axis is the global y axis.
  void saveproject(int32_t forcesystem = 0) {
    StructureContainer& s = twoquadrilaterals();
    if (forcesystem != 0) {
      ASSERT_EQ(coorsys3points(forcesystem, 1, "0 0 0", "0 1 0", "-1 0 0", false), 0);
    }
    for (int32_t e = 1; e <= 2; ++e) s.editrow(e)[2] = 21;
    createrestrictions(2);
    restrictiontab.count = 1;
    restrictiontab.records[1] = {6, 'G', 0, 123, 0, 0, 2, 0, 0, 0};
    restrictiontab.nodelists[1] = {1, 4};
    createnodeloads(2);
    nodeloadtab.count = 1;
    nodeloadtab.records[1] = {1, 1, forcesystem, 0, 0, 0, 0, 0, 0, 0};
    nodeloadtab.values[1] = {0.f, -5.f, 0.f, 1.f, 0.f, 0.f};
    nodeloadtab.nodelists[1] = {6};
    createsectionvalues(2);
    crosssectiontab.count = 1;
    crosssectiontab.records[1] = {5, 1, 1021, 1, 0, 0, 2, 0, 0, 0};
    crosssectiontab.valuelists[1] = {2.0f};
    crosssectiontab.elemlists[1] = {1, 2};
    materialtab[0] = std::make_unique<MaterialRecord>();
    materialtab[0]->fill(0.0);
    (*materialtab[0])[0] = 1;
    (*materialtab[0])[1] = 1;
    (*materialtab[0])[2] = 3;
    (*materialtab[0])[10] = 2.1e5;
    (*materialtab[0])[12] = 0.3;
    ASSERT_EQ(writestructfile(2, path("model").c_str(), 0, true), FileResult::ok);
    ASSERT_EQ(writeloadfile(path("model").c_str(), true), FileResult::ok);
    freestruct(2);
    resetloadstate();
  }
  platform::Dialog* dialog() const { return nastrancmd ? nastrancmd->dialogwindow() : nullptr; }
};

}  // namespace

// The FE structure loaded through the load dialog, the deck written through dialog 300:
// the journal holds both lines, and replaying it on a fresh program writes the same bytes.
TEST_F(NastranCommand, RecordedWriteReplaysToTheSameDeck) {
  saveproject();
  startrecording(path("rec.dem"));
  while (currentstructtype != kFeStruct) runcommand(53, 0, nullptr);
  queuepath(path("model.fes"));
  runcommand(5, 0, nullptr);
  click(loadstructcmd->dialogwindow(), 1);
  ASSERT_EQ(festruct.elemcount, 2);

  runcommand(71, 0, nullptr);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(nastranmode, 1);
  EXPECT_EQ(textof(dialog(), 1000), ".dat");
  EXPECT_EQ(nastrancmd->outname, path("model.dat"));
  dialog()->control(1880)->setcheck(1);  // SPC1 records
  dialog()->control(1312)->setcheck(1);  // the check passes: no question
  platform::setheadlessanswer(platform::answeryes);  // "all data saved?"
  click(dialog(), 1);
  EXPECT_EQ(nastranmode, 0);
  EXPECT_EQ(dialogrunning, 0);
  stoprecording();
  EXPECT_EQ(countmessages("NASTRAN file has been created"), 1);
  EXPECT_EQ(countmessages("No error"), 1);
  const std::string deck = readfile(path("model.dat"));
  ASSERT_FALSE(deck.empty());
  EXPECT_NE(deck.find("SPC1, 100, 123,1,4\n"), std::string::npos);
  EXPECT_NE(deck.find("CQUAD4, 1, 5, 1, 2, 5, 4\n"), std::string::npos);
  EXPECT_NE(deck.find("FORCE, 1, 6, 0,1.000000, ,-5.00000\n"), std::string::npos);
  EXPECT_EQ(readfile(path("rec.dem")),
            "#demovers 60\n#changestruct _1 1 _2 1 \n"
            "#changestruct _1 2 \n"
            "#loadstruct $t _1 2 _3 ./model \n"
            "#loadstruct _1 2 _2 0 0 _3 ./model \n"
            "#nastran _1 0 0 1 0 1 _2 ./model.dat \n");

  exitprogram();
  fs::remove(path("model.dat"));
  startprogram();
  nastranclock = [] { return std::time_t{1781420701}; };
  play(path("rec.dem"));
  EXPECT_EQ(readfile(path("model.dat")), deck);
}

// Every option of the dialog travels in the line: a deck written with "Transfer forces into
// global system" replays with it, whatever the dialog held before the replay.
TEST_F(NastranCommand, ForcesIntoTheGlobalSystemReplayToTheSameDeck) {
  saveproject(10);
  startrecording(path("rec.dem"));
  while (currentstructtype != kFeStruct) runcommand(53, 0, nullptr);
  queuepath(path("model.fes"));
  runcommand(5, 0, nullptr);
  click(loadstructcmd->dialogwindow(), 1);
  runcommand(71, 0, nullptr);
  ASSERT_NE(dialog(), nullptr);
  dialog()->control(1870)->setcheck(1);  // forces into the global system
  platform::setheadlessanswer(platform::answeryes);
  click(dialog(), 1);
  stoprecording();
  const std::string deck = readfile(path("model.dat"));
  // The force of -5 along the local y of system 10 is 5 along the global x.
  EXPECT_NE(deck.find("FORCE, 1, 6, 0,1.000000,5.000000\n"), std::string::npos) << deck;
  const std::string journal = readfile(path("rec.dem"));
  EXPECT_NE(journal.find("#nastran _1 0 0 0 1 0 _2 ./model.dat \n"), std::string::npos) << journal;

  exitprogram();
  fs::remove(path("model.dat"));
  startprogram();
  nastranclock = [] { return std::time_t{1781420701}; };
  clearrunfailures();
  play(path("rec.dem"));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(readfile(path("model.dat")), deck);

  // A line of an older file, without the last two options, keeps them as they were: here
  // the global system of the replay before.
  fs::remove(path("model.dat"));
  play(writedemo("old.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./model \n"
                            "#nastran _1 0 0 0 _2 ./model.dat \n"));
  EXPECT_EQ(readfile(path("model.dat")), deck);
  nastrancmd->global = 0;
  fs::remove(path("model.dat"));
  play(path("old.dem"));
  EXPECT_NE(readfile(path("model.dat")).find("FORCE, 1, 6, 10,"), std::string::npos);
}

// A replayed line with "_1 0 1 0" writes three files whatever the dialog shows, and a
// replayed read builds the structure of the deck into an empty program.
TEST_F(NastranCommand, ReplayedSeparateFilesAndRead) {
  saveproject();
  play(writedemo("sep.dem",
                 "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./model \n"
                 "#nastran _1 0 1 0 _2 ./out.dat \n"));
  for (const char* f : {"out.dat", "out.nprop", "out.nload"}) {
    EXPECT_TRUE(fs::exists(path(f))) << f;
    EXPECT_EQ(readfile(path(f)).find("ENDDATA"), std::string::npos) << f;
  }
  EXPECT_NE(readfile(path("out.nprop")).find("PSHELL, 5, 1,"), std::string::npos);
  EXPECT_NE(readfile(path("out.nload")).find("FORCE, 1, 6,"), std::string::npos);

  exitprogram();
  startprogram();
  play(writedemo("read.dem", "#demovers 60\n#changestruct _1 2 \n#nastran $r _2 ./out.dat \n"));
  EXPECT_EQ(festruct.elemcount, 2);
  EXPECT_EQ(festruct.nodecount, 6);
  EXPECT_EQ(runfailures(), 0);
}

// The property and load files written beside a deck replace older files of their names only
// when the user agrees: No keeps them and writes nothing, not even the deck; Yes writes all three.
TEST_F(NastranCommand, SeparateFilesAskBeforeTheyReplaceOlderOnes) {
  saveproject();
  while (currentstructtype != kFeStruct) runcommand(53, 0, nullptr);
  play(writedemo("l.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./model \n"));
  ASSERT_EQ(festruct.elemcount, 2);
  for (const int32_t answer : {platform::answerno, platform::answeryes}) {
    SCOPED_TRACE(answer);
    fs::remove(path("model.dat"));
    writedemo("model.nload", "older\n");
    runcommand(71, 0, nullptr);
    ASSERT_NE(dialog(), nullptr);
    ASSERT_EQ(nastrancmd->outname, path("model.dat"));
    dialog()->control(1005)->setcheck(1);  // different files
    dialog()->control(1312)->setcheck(1);
    MessageCapture capture;
    platform::queueheadlessanswer(platform::answeryes);  // "all data saved?"
    platform::queueheadlessanswer(answer);
    click(dialog(), 1);
    EXPECT_EQ(capture.count(path("model.nload") + " already exists.\r\nDo you want to replace it?"), 1) << capture.text();
    const bool yes = answer == platform::answeryes;
    EXPECT_EQ(readfile(path("model.nload")) == "older\n", !yes);
    EXPECT_EQ(fs::exists(path("model.dat")), yes);
    EXPECT_EQ(fs::exists(path("model.nprop")), yes);
    EXPECT_EQ(capture.count(path("model.nload") + " already exists and is kept: nothing is written"), yes ? 0 : 1);
    if (nastranmode != 0) click(dialog(), 2);
  }
}

// Data saved for the deck of a program without a project title: the question named no file,
// so an older file of the title chosen then is replaced only after a Yes to the question that
// names it; No keeps it and writes no deck.
TEST_F(NastranCommand, ATitleChosenForTheExportAsksBeforeItReplacesAFile) {
  saveproject();
  play(writedemo("load.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./model \n"));
  for (const int32_t answer : {platform::answerno, platform::answeryes}) {
    SCOPED_TRACE(answer);
    writedemo("other.fes", "older\n");
    currentfile.clear();  // the structure in memory is saved in no file of a title
    runcommand(71, 0, nullptr);
    ASSERT_NE(dialog(), nullptr);
    nastrancmd->outname.clear();
    dialog()->control(1312)->setcheck(0);  // no assignment check: the title has no material file
    queuepath(path("other"));  // the project title chosen for the save
    MessageCapture capture;
    platform::queueheadlessanswer(platform::answeryes);  // "... Save them now?"
    platform::queueheadlessanswer(answer);
    click(dialog(), 1);
    const bool yes = answer == platform::answeryes;
    EXPECT_EQ(capture.count("other.fes will be replaced by the 2 elements"), 1) << capture.text();
    EXPECT_EQ(readfile(path("other.fes")) == "older\n", !yes);
    EXPECT_EQ(capture.count(path("other.fes") + " already exists and is kept: nothing is written"), yes ? 0 : 1);
    EXPECT_EQ(fs::exists(path("other.dat")), yes);
    if (nastranmode != 0) click(dialog(), 2);
  }
}

// A read through the dialog is journalled with "$r" and replays to the same structure;
// declining the question keeps the structure.
// A deck named with an upper-case extension is written under that name, and its line
// replays to it.
TEST_F(NastranCommand, UpperCaseExtensionIsKept) {
  saveproject();
  while (currentstructtype != kFeStruct) runcommand(53, 0, nullptr);
  play(writedemo("l.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./model \n"));
  ASSERT_EQ(festruct.elemcount, 2);
  startrecording(path("rec.dem"));
  runcommand(71, 0, nullptr);
  ASSERT_NE(dialog(), nullptr);
  queuepath(path("DECK.DAT"));
  click(dialog(), 1763);
  // "New file title" takes a name that is not there yet: a save dialog, not an open one.
  EXPECT_NE(platform::lastfiledialogmode(), platform::FileDialogMode::open);
  EXPECT_EQ(nastrancmd->outname, path("DECK.DAT"));
  dialog()->control(1312)->setcheck(1);
  platform::setheadlessanswer(platform::answeryes);
  click(dialog(), 1);
  stoprecording();
  const std::string deck = readfile(path("DECK.DAT"));
  ASSERT_FALSE(deck.empty());
  EXPECT_FALSE(fs::exists(path("DECK.dat")));
  fs::remove(path("DECK.DAT"));
  play(path("rec.dem"));
  EXPECT_EQ(readfile(path("DECK.DAT")), deck);
}

TEST_F(NastranCommand, RecordedReadReplays) {
  saveproject();
  play(writedemo("w.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./model \n"
                          "#nastran _1 0 0 0 _2 ./deck.dat \n"));
  ASSERT_TRUE(fs::exists(path("deck.dat")));
  festruct.editrow(1)[0] = 77;  // tells the structure in memory from the deck's
  startrecording(path("rec.dem"));
  runcommand(71, 0, nullptr);
  queuepath(path("deck.dat"));
  click(dialog(), 1763);
  EXPECT_EQ(nastrancmd->outname, path("deck.dat"));
  platform::setheadlessanswer(platform::answerno);  // "Delete stored FE structure ?"
  click(dialog(), 1017);
  EXPECT_EQ(festruct.row(1)[0], 77);
  runcommand(71, 0, nullptr);
  queuepath(path("deck.dat"));
  click(dialog(), 1763);
  platform::setheadlessanswer(platform::answeryes);
  click(dialog(), 1017);
  EXPECT_EQ(festruct.row(1)[0], 1);
  stoprecording();
  const std::string journal = readfile(path("rec.dem"));
  EXPECT_NE(journal.find("#nastran $r _2 ./deck.dat \n"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("#nastran _1"), std::string::npos);
}

// Bad inputs change nothing and write nothing; replayed ones reach the run's failures.
TEST_F(NastranCommand, BadInputsWriteNothing) {
  // A line without a file name.
  play(writedemo("noname.dem", "#demovers 60\n#nastran _1 0 0 0 _2 \n"));
  EXPECT_GE(runfailures(), 1);
  EXPECT_EQ(countmessages("Wrong file title"), 1);
  // No elements: nothing to write.
  clearrunfailures();
  play(writedemo("empty.dem", "#demovers 60\n#nastran _1 0 0 0 _2 ./x.dat \n"));
  EXPECT_GE(runfailures(), 1);
  EXPECT_FALSE(fs::exists(path("x.dat")));

  // Interactive: "all data saved?" answered no.
  saveproject();
  play(writedemo("load.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./model \n"));
  runcommand(71, 0, nullptr);
  platform::setheadlessanswer(platform::answerno);
  click(dialog(), 1);
  EXPECT_FALSE(fs::exists(path("model.dat")));
  EXPECT_EQ(countmessages("No interface file is created"), 0);  // a warning box, not a message
  EXPECT_EQ(countmessages("Save the FE structure first"), 1);    // and what to do
  // The project file is gone: the structure in memory is not saved, which the command
  // says and offers to mend; declined, nothing is written.
  fs::rename(path("model.fes"), path("moved.fes"));
  messages.clear();
  {
    MessageCapture capture;
    runcommand(71, 0, nullptr);
    platform::queueheadlessanswer(platform::answerno);  // "... Save them now?"
    click(dialog(), 1);
    EXPECT_EQ(capture.count("these data in memory are not saved in them: model.fes will be written with the 2 "
                            "elements of the FE structure in memory."),
              1)
        << capture.text();
    EXPECT_EQ(capture.count("No interface file is created"), 1) << capture.text();
    EXPECT_EQ(capture.count("NASTRAN file has been created"), 0);
  }
  EXPECT_FALSE(fs::exists(path("model.dat")));
  EXPECT_FALSE(fs::exists(path("model.fes")));
  fs::rename(path("moved.fes"), path("model.fes"));
  // The assignment check fails (mechanical type 0 on element 2): nothing is asked and
  // nothing written, an older deck stays as it was, and the failure says what was found.
  festruct.editrow(2)[2] = 0;
  ASSERT_EQ(writestructfile(2, path("model").c_str(), 0, true), FileResult::ok);
  writedemo("model.dat", "older deck\n");
  clearrunfailures();
  runcommand(71, 0, nullptr);
  dialog()->control(1312)->setcheck(1);
  platform::queueheadlessanswer(platform::answeryes);  // "all data saved?"
  platform::queueheadlessanswer(platform::answeryes);  // replace model.dat
  click(dialog(), 1);
  EXPECT_EQ(readfile(path("model.dat")), "older deck\n");
  EXPECT_EQ(countmessages("1 elements have wrong mechanical type id"), 1);
  EXPECT_EQ(countmessages("\"Check assignments\" found wrong assignments"), 1);
  EXPECT_EQ(countmessages("1 elements of type 40 with mechanical type ID 0"), 1);
  EXPECT_EQ(runfailures(), 1);
  ASSERT_FALSE(festruct.elemsets[0].empty());
  EXPECT_EQ(festruct.elemsets[0][0], 2);
  // Without the check the quadrilateral of mechanical type 0 gets no card: refused alike.
  runcommand(71, 0, nullptr);
  dialog()->control(1312)->setcheck(0);
  platform::queueheadlessanswer(platform::answeryes);
  platform::queueheadlessanswer(platform::answeryes);
  click(dialog(), 1);
  EXPECT_EQ(readfile(path("model.dat")), "older deck\n");
  EXPECT_EQ(countmessages("1 of its 2 elements would be left out"), 1);
  EXPECT_EQ(countmessages("NASTRAN file has been created"), 0);
  EXPECT_EQ(runfailures(), 2);
}

// Loads, a material and a cross section defined in memory after the structure was saved:
// the deck would lack them, so the command says so before writing. Declined, nothing is
// written; accepted, the load file is saved and the deck holds them. Once all is saved, the
// question of the saved project files is put as before.
TEST_F(NastranCommand, UnsavedLoadsAreSavedBeforeTheDeck) {
  saveproject();
  fs::remove(path("model.lqd"));
  play(writedemo("load.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./model \n"
                             "#defmaterial $s _1 1 3 _2 205000,0,0.29 \n"
                             "#ewahldlg $a \n#properties _1 1 1021 3 7 _2 1.5 \n"
                             "#kwahldlg $w _1 3 \n#nodeloads $s _1 2 1 0 0 0 0 0 _2 4 1.000000 _3 0,0,-20 _4 1.000000 \n"));
  ASSERT_EQ(festruct.elemcount, 2);
  ASSERT_FALSE(dataunsaved(2));
  ASSERT_TRUE(dataunsaved(4));
  struct Case {
    int32_t answer;
    bool written;
  };
  for (const Case c : {Case{platform::answerno, false}, Case{platform::answeryes, true}}) {
    MessageCapture capture;
    runcommand(71, 0, nullptr);
    platform::queueheadlessanswer(c.answer);
    click(dialog(), 1);
    platform::clearheadlessanswers();
    EXPECT_EQ(capture.count("not saved in them: model.lqd will be written with the 3 loads, restrictions, materials "
                            "and cross sections in memory."),
              1)
        << capture.text();
    EXPECT_EQ(capture.count("Is all data in memory saved to file"), 0) << capture.text();
    EXPECT_EQ(capture.count("NASTRAN file has been created"), c.written ? 1 : 0) << capture.text();
    EXPECT_EQ(fs::exists(path("model.lqd")), c.written);
    EXPECT_EQ(fs::exists(path("model.dat")), c.written);
  }
  EXPECT_FALSE(dataunsaved(4));
  const std::string deck = readfile(path("model.dat"));
  EXPECT_NE(deck.find("\nPSHELL, 7, 3,1.500000"), std::string::npos) << deck;
  EXPECT_NE(deck.find("\nMAT1, 3,205000.0, ,0.290000\n"), std::string::npos) << deck;
  EXPECT_NE(deck.find("\nFORCE, 4, 3, 0,1.000000, , ,-20.0000\n"), std::string::npos) << deck;
  EXPECT_NE(deck.find("\nCQUAD4, 1, 7, 1, 2, 5, 4\n"), std::string::npos) << deck;
  // All saved now: the one question of the saved project files.
  MessageCapture capture;
  runcommand(71, 0, nullptr);
  platform::queueheadlessanswer(platform::answeryes);
  platform::queueheadlessanswer(platform::answeryes);  // the deck is replaced
  click(dialog(), 1);
  EXPECT_EQ(capture.count("Is all data in memory saved to file"), 1) << capture.text();
  EXPECT_EQ(capture.count("not saved in them"), 0) << capture.text();
}

// A structure made in memory without a project title: the "Yes" of the question leads
// through one save dialog (the project title) to a deck named after it, never to a second
// unlabelled dialog or to "can not be opened"; the recorded session replays to the same
// deck.
TEST_F(NastranCommand, NewProjectIsSavedAndWrittenAfterOneDialog) {
  twoquadrilaterals();
  while (currentstructtype != kFeStruct) runcommand(53, 0, nullptr);
  ASSERT_TRUE(currentfile.empty());
  startrecording(path("rec.dem"));
  runcommand(71, 0, nullptr);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_TRUE(nastrancmd->outname.empty());
  queuepath(path("beam"));
  platform::queueheadlessanswer(platform::answeryes);  // "... Save them now?"
  MessageCapture capture;
  click(dialog(), 1);
  platform::clearheadlessanswers();
  stoprecording();
  EXPECT_EQ(capture.count("these data in memory are not saved in them: the 2 elements of the FE structure in memory."),
            1)
      << capture.text();
  EXPECT_EQ(capture.count("Specify file title"), 1) << capture.text();
  EXPECT_EQ(capture.count("can not be opened"), 0) << capture.text();
  EXPECT_EQ(capture.count("NASTRAN file has been created"), 1) << capture.text();
  EXPECT_EQ(currentfile, path("beam"));
  EXPECT_TRUE(fs::exists(path("beam.fes")));
  const std::string deck = readfile(path("beam.dat"));
  ASSERT_FALSE(deck.empty());
  EXPECT_EQ(countof(deck, "\nGRID, "), 6);
  const std::string journal = readfile(path("rec.dem"));
  EXPECT_NE(journal.find("#savestruct $t _1 2 _3 ./beam \n#savestruct _1 2 _2 0 _3 ./beam \n"
                         "#nastran _1 0 0 0 0 0 _2 ./beam.dat \n"),
            std::string::npos)
      << journal;

  // The journal replays on a fresh program (the structure from its file) to the same deck.
  exitprogram();
  fs::remove(path("beam.dat"));
  startprogram();
  nastranclock = [] { return std::time_t{1781420701}; };
  play(writedemo("again.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./beam \n"
                              "#nastran _1 0 0 0 _2 ./beam.dat \n"));
  EXPECT_EQ(readfile(path("beam.dat")), deck);
}

// The same dialog in PATRAN mode: its caption, extension, journal keyword and replay; a
// replayed PATRAN read builds the structure again.
TEST_F(NastranCommand, PatranModeWritesAndReplays) {
  saveproject();
  play(writedemo("load.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./model \n"));
  startrecording(path("rec.dem"));
  runcommand(64, 0, nullptr);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(nastranmode, 0);
  EXPECT_EQ(textof(dialog(), 1000), ".pat");
  EXPECT_EQ(nastrancmd->outname, path("model.pat"));
  platform::setheadlessanswer(platform::answeryes);
  click(dialog(), 1);
  stoprecording();
  const std::string neutral = readfile(path("model.pat"));
  ASSERT_FALSE(neutral.empty());
  EXPECT_NE(readfile(path("rec.dem")).find("#patran _1 0 0 0 0 0 _2 ./model.pat \n"), std::string::npos);
  fs::remove(path("model.pat"));
  play(path("rec.dem"));
  EXPECT_EQ(readfile(path("model.pat")), neutral);
  play(writedemo("readpat.dem", "#demovers 60\n#patran $r _2 ./model.pat \n"));
  EXPECT_EQ(festruct.elemcount, 2);
  EXPECT_EQ(runfailures(), 0);
}

// A PATRAN file always becomes the FE structure: with the macro structure current, the
// questions name both structures that go, and the macro structure is erased only after a
// yes to "Erase macro structure ?".
TEST_F(NastranCommand, PatranReadWithTheMacroStructureCurrent) {
  saveproject();
  play(writedemo("w.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./model \n"
                          "#patran _1 0 0 0 _2 ./model.pat \n"));
  ASSERT_TRUE(fs::exists(path("model.pat")));
  festruct.editrow(1)[0] = 77;  // tells the structure in memory from the file's
  play(writedemo("m.dem", "#demovers 60\n#changestruct _1 1 \n"));
  ASSERT_EQ(currentstructtype, 1);
  createstruct(5, 8, 5, 1);
  demoelement(macrostruct, 40, 1, {demonode(macrostruct, 0, 0), demonode(macrostruct, 1, 0),
                                   demonode(macrostruct, 1, 1), demonode(macrostruct, 0, 1)});
  // Both saved under names of their own: the questions are those of the removal alone.
  ASSERT_EQ(writestructfile(1, path("keptmacro").c_str(), 0, true), FileResult::ok);
  ASSERT_EQ(writestructfile(2, path("keptfe").c_str(), 0, true), FileResult::ok);
  struct Case {
    int32_t fe, macro;  // the answers to 63339 and 63332
    bool read;
  };
  for (const Case c : {Case{platform::answeryes, platform::answerno, false},
                       Case{platform::answerno, platform::answeryes, false},
                       Case{platform::answeryes, platform::answeryes, true}}) {
    runcommand(64, 0, nullptr);
    queuepath(path("model.pat"));
    click(dialog(), 1763);
    MessageCapture capture;
    platform::queueheadlessanswer(c.fe);
    platform::queueheadlessanswer(c.macro);
    click(dialog(), 1017);
    platform::clearheadlessanswers();
    EXPECT_EQ(capture.count("Delete stored FE structure ?"), 1) << capture.text();
    EXPECT_EQ(capture.count("Erase macro structure ?"), c.fe == platform::answeryes ? 1 : 0) << capture.text();
    EXPECT_EQ(macrostruct.elemcount, c.read ? 0 : 1);
    EXPECT_EQ(festruct.row(1)[0], c.read ? 1 : 77);
  }
  // Nothing left to erase: no question, the file is read again.
  festruct.editrow(1)[0] = 77;
  freestruct(2);
  MessageCapture capture;
  play(writedemo("r.dem", "#demovers 60\n#patran $r _2 ./model.pat \n"));
  EXPECT_TRUE(capture.boxes().empty()) << capture.text();
  EXPECT_EQ(festruct.elemcount, 2);
}

// A demo that reads the deck and saves the FE structure gives the same structure file as
// the read through the dialog.
TEST_F(NastranCommand, ReplayedReadSavesTheSameStructureAsTheDialog) {
  saveproject();
  play(writedemo("w.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./model \n"
                          "#nastran _1 0 0 0 _2 ./deck.dat \n"));
  runcommand(71, 0, nullptr);
  queuepath(path("deck.dat"));
  click(dialog(), 1763);
  platform::setheadlessanswer(platform::answeryes);
  click(dialog(), 1017);
  platform::setheadlessanswer(platform::answerno);
  ASSERT_EQ(writestructfile(2, path("dialog").c_str(), 0, true), FileResult::ok);

  exitprogram();
  startprogram();
  play(writedemo("r.dem", "#demovers 60\n#changestruct _1 2 \n#nastran $r _2 ./deck.dat \n"
                          "#savestruct _1 2 _2 1 _3 ./replayed \n"));
  const std::string fes = readfile(path("dialog.fes"));
  ASSERT_FALSE(fes.empty());
  EXPECT_EQ(readfile(path("replayed.fes")), fes);
}

// A node ID wider than the PATRAN format's columns: the command says so and writes nothing.
TEST_F(NastranCommand, PatranRefusesWideIds) {
  saveproject();
  play(writedemo("load.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./model \n"));
  festruct.nodeids[1] = 123456789;
  ASSERT_EQ(writestructfile(2, path("model").c_str(), 0, true), FileResult::ok);
  clearrunfailures();
  play(writedemo("wide.dem", "#demovers 60\n#patran _1 0 0 0 _2 ./wide.pat \n"));
  EXPECT_FALSE(fs::exists(path("wide.pat")));
  EXPECT_EQ(countmessages("does not fit the 8 columns"), 1);
  EXPECT_GE(runfailures(), 1);
}
