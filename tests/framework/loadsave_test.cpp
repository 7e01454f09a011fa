// The load and save command objects through their dialogs: project titles, old formats,
// the save-all service, the refusals and hints of the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/projectdata.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/state.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/messagecapture.h"

namespace fs = std::filesystem;

namespace {

class LoadSave : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    currentfile.clear();  // the project title is program state the fixture does not reset
    resetloadsavecommands();
  }
  void TearDown() override {
    platform::setheadlessanswer(platform::answerno);
    AppFixture::TearDown();
    resetloadsavecommands();
    resetloadstate();
    platform::clearqueueddialoganswers();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
};

// One quad in the container of type; IDs as given.
void onequad(int32_t type, int32_t elemid = 1, int32_t firstnode = 1, int32_t code = 40) {
  createstruct(10, 8, 10, type);
  StructureContainer& s = structbytype(type);
  for (int32_t n = 1; n <= 4; ++n) {
    s.nodeids[n] = firstnode + n - 1;
    s.editcoord(n)[0] = static_cast<float>(n % 2);
    s.editcoord(n)[1] = static_cast<float>(n / 2);
  }
  s.nodecount = 4;
  int32_t* r = s.editrow(1);
  r[0] = elemid;
  r[1] = code;
  for (int32_t k = 0; k < 4; ++k) r[4 + k] = k + 1;
  s.elemcount = 1;
}

}  // namespace

// saveallfiles writes each kind that holds data; under a base name without questions, under
// the project title asking before it overwrites.
TEST_F(LoadSave, SaveAllWritesTheKindsThatHoldData) {
  onequad(2);
  createnodeloads(2);
  nodeloadtab.count = 1;
  nodeloadtab.records[1] = {5, 1, 0, 0, 0, 1, 0, 0, 0, 0};
  nodeloadtab.nodelists[1] = {1};
  EXPECT_EQ(saveallfiles(path("b").c_str()), 2);
  EXPECT_TRUE(fs::exists(path("b.fes")));
  EXPECT_TRUE(fs::exists(path("b.lqd")));
  EXPECT_FALSE(fs::exists(path("b.mes")));
  EXPECT_FALSE(fs::exists(path("b.mut")));
  EXPECT_EQ(saveallfiles(path("b").c_str()), 2);  // silent: existing files are replaced

  onequad(1);
  macrostruct.subdivrecord(1)[0] = 1;
  currentfile = path("b");
  MessageCapture capture;
  EXPECT_EQ(saveallfiles(nullptr), 2);  // .mes and .mut new; .fes and .lqd declined
  EXPECT_EQ(capture.count("Overwrite existing file ?"), 2) << capture.text();
  EXPECT_TRUE(fs::exists(path("b.mes")));
  EXPECT_TRUE(fs::exists(path("b.mut")));
}

// Choosing proj.mes makes "proj" the title; with data in memory the question 63412 comes
// first, and any answer but no saves everything under the previous title.
TEST_F(LoadSave, NewProjectTitleOffersToSaveUnderThePreviousOne) {
  onequad(1);
  currentfile = path("old");
  runcommand(5, 0, nullptr);  // the title is set: no file dialog yet
  ASSERT_NE(loadstructcmd, nullptr);
  EXPECT_TRUE(loadstructcmd->dialogwindow()->isvisible());
  platform::setheadlessanswer(platform::answeryes);
  queuepath(path("proj.mes"));
  MessageCapture capture;
  click(loadstructcmd->dialogwindow(), 1030);
  EXPECT_EQ(capture.count("Save all existent files ?"), 1) << capture.text();
  EXPECT_EQ(currentfile, path("proj"));
  EXPECT_EQ(loadstructcmd->titlecopy, path("proj"));
  EXPECT_EQ(loadstructcmd->oldformat, 0);
  EXPECT_TRUE(fs::exists(path("old.mes")));
  EXPECT_FALSE(fs::exists(path("proj.mes")));
  EXPECT_EQ(countmessages("Specify file title"), 1);

  // Cancelling the file dialog keeps the title.
  click(loadstructcmd->dialogwindow(), 1030);
  EXPECT_EQ(currentfile, path("proj"));
}

// An old-format name (proj.me) is recognised: the structure is not loaded, and loaddivis
// then looks for proj.mt.
TEST_F(LoadSave, OldFormatTitleLoadsNothing) {
  std::FILE* f = std::fopen(path("proj.me").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  queuepath(path("proj.me"));
  runcommand(5, 0, nullptr);
  ASSERT_NE(loadstructcmd, nullptr);
  EXPECT_EQ(loadstructcmd->oldformat, 1);
  EXPECT_EQ(currentfile, path("proj"));
  click(loadstructcmd->dialogwindow(), 1);
  EXPECT_EQ(macrostruct.elemcount, 0);
  EXPECT_EQ(countmessages(path("proj.mp")), 1);  // the partner file is missing
  onequad(1);
  runcommand(16, 0, nullptr);
  click(loadstructcmd->dialogwindow(), 1);
  EXPECT_EQ(countmessages(path("proj.mt")), 1);
}

// "Project file" loads the project title the program has, however it was set (command
// line, a save); without any title it says so instead of doing nothing (kinds without a
// title choice of their own), or asks for one.
TEST_F(LoadSave, ProjectFileLoadsTheProgramsTitleOrSaysThereIsNone) {
  onequad(1);
  ASSERT_EQ(writestructfile(1, path("p").c_str(), 0, true), FileResult::ok);
  freestruct(1);
  currentfile = path("p");
  runcommand(5, 0, nullptr);
  click(loadstructcmd->dialogwindow(), 1);
  EXPECT_EQ(macrostruct.elemcount, 1);
  EXPECT_EQ(macrostruct.loaded, 1);

  // A new title set by a save is the one loaded next.
  ASSERT_EQ(writestructfile(1, path("q").c_str(), 0, true), FileResult::ok);
  currentfile = path("q");
  freestruct(1);
  runcommand(5, 0, nullptr);
  EXPECT_EQ(loadstructcmd->titlecopy, path("q"));
  click(loadstructcmd->dialogwindow(), 1);
  EXPECT_EQ(macrostruct.elemcount, 1);

  // No title at all: the load file has no title choice here, and says why nothing loads.
  currentfile.clear();
  loadstructcmd->titlecopy.clear();
  const int32_t failures = runfailures();
  runcommand(17, 0, nullptr);
  click(loadstructcmd->dialogwindow(), 1);
  EXPECT_EQ(countmessages("No project file is set"), 1);
  EXPECT_EQ(runfailures(), failures + 1);
}

// The save refuses an empty structure with 63343 and stays open; the hints name single
// point elements and IDs that do not run from 1.
TEST_F(LoadSave, SaveRefusesEmptyStructureAndGivesHints) {
  onequad(1);
  currentfile = path("h");
  freestruct(1);
  createstruct(10, 8, 10, 1);  // no elements: only the dialog's own check can refuse
  savestruct(nullptr, 0);
  ASSERT_NE(savestructcmd, nullptr);
  click(savestructcmd->dialogwindow(), 1);
  EXPECT_EQ(countmessages("Number of elements is 0"), 1);
  EXPECT_TRUE(savestructcmd->dialogwindow()->isvisible());
  EXPECT_FALSE(fs::exists(path("h.mes")));
  click(savestructcmd->dialogwindow(), 1030);  // a cancelled title choice keeps the title
  EXPECT_EQ(currentfile, path("h"));

  onequad(1, 5, 3, 1);
  MessageCapture capture;
  click(savestructcmd->dialogwindow(), 1);
  EXPECT_FALSE(savestructcmd->dialogwindow()->isvisible());
  EXPECT_TRUE(fs::exists(path("h.mes")));
  EXPECT_EQ(countmessages("single point elements"), 1);
  EXPECT_EQ(capture.count("the nodes should get external ids"), 1) << capture.text();
  EXPECT_EQ(countmessages("the elements should get IDs"), 1);
  EXPECT_FALSE(dataunsaved(1));
}

// saveloads does not need elements of its own; saveall with no title asks for one first.
TEST_F(LoadSave, SaveLoadsAndSaveAllWithoutTitle) {
  createnodeloads(2);
  nodeloadtab.count = 1;
  nodeloadtab.records[1] = {5, 1, 0, 0, 0, 1, 0, 0, 0, 0};
  nodeloadtab.nodelists[1] = {1};
  saveloads(nullptr, 0);
  queuepath(path("l.lqd"));
  click(savestructcmd->dialogwindow(), 1105);
  click(savestructcmd->dialogwindow(), 1017);
  EXPECT_TRUE(fs::exists(path("l.lqd")));
  EXPECT_FALSE(dataunsaved(4));

  onequad(1);
  currentfile.clear();
  queuepath(path("all"));
  runcommand(21, 0, nullptr);
  EXPECT_EQ(currentfile, path("all"));
  EXPECT_TRUE(fs::exists(path("all.mes")));
  EXPECT_TRUE(fs::exists(path("all.lqd")));
  EXPECT_EQ(countmessages("Specify file title"), 1);
}

// After a replayed save line the run mode is back to 0, so the next interactive "Save all"
// works; a line with a kind outside 1..4 does nothing.
TEST_F(LoadSave, ReplayedSaveLeavesTheCommandReady) {
  onequad(1);
  savestruct(("#savestruct _1 1 _2 1 _3 " + path("r") + " ").c_str(), 0);
  EXPECT_TRUE(fs::exists(path("r.mes")));
  EXPECT_EQ(savestructcmd->runmode, 0);
  EXPECT_EQ(savestructcmd->dialogwindow(), nullptr);  // a replay without show opens nothing
  currentfile = path("s");
  saveall(nullptr, 0);
  EXPECT_TRUE(fs::exists(path("s.mes")));
  savestruct(("#savestruct _1 9 _2 1 _3 " + path("x") + " ").c_str(), 0);
  EXPECT_EQ(savestructcmd->runmode, 0);
  EXPECT_FALSE(fs::exists(path("x.mes")));
}

// A file name with blanks travels through the journal with "&" for each blank and back.
TEST_F(LoadSave, NameWithBlanksRoundTripsThroughTheJournal) {
  onequad(1);
  demo(nullptr, 0);
  queuepath(path("rec.dem"));
  democmd->record();
  savestruct(nullptr, 0);
  queuepath(path("my plate.mes"));
  click(savestructcmd->dialogwindow(), 1105);
  click(savestructcmd->dialogwindow(), 1017);
  democmd->record();
  EXPECT_EQ(readfile(path("rec.dem")), "#demovers 60\n#changestruct _1 1 \n#savestruct _1 1 _2 1 _3 ./my&plate.mes \n");
  const std::string saved = readfile(path("my plate.mes"));
  ASSERT_FALSE(saved.empty());
  fs::remove(path("my plate.mes"));
  play(path("rec.dem"));
  EXPECT_EQ(readfile(path("my plate.mes")), saved);
}

// The warning of a project file its block routine refused: its text, and whether the box
// shows also while a demo plays; other results and kinds have none.
TEST(ProjectFiles, RefusedFileWarnings) {
  const std::string element = "***File does not containe element data";
  const struct {
    int32_t kind;
    FileResult result;
    std::string text;
    bool always;
  } cases[] = {
      {1, FileResult::wrongversion, "Version-Number is not correct: File can not be read", true},
      {2, FileResult::wrongversion, "Version-Number is not correct: File can not be read", true},
      {1, FileResult::wrongkind, element, true},
      {2, FileResult::wrongkind, element, true},
      {3, FileResult::wrongversion, "Old Version of File can not be read", false},
      {3, FileResult::wrongkind, "File does not containe division data", false},
      {4, FileResult::wrongversion, "Old Version of File can not be read", true},
      {4, FileResult::wrongkind, "File does not containe load data", true},
      {2, FileResult::damaged, "", false},
      {4, FileResult::ok, "", false},
      {5, FileResult::wrongkind, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << static_cast<int>(c.result));
    const FileWarning w = refusedfilewarning(c.kind, c.result);
    EXPECT_EQ(w.text, c.text);
    EXPECT_EQ(w.always, c.always);
  }
}
