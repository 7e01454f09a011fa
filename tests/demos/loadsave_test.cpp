// The load and save commands end to end: demo files replayed headless, a session recorded
// through the dialogs and replayed, and the exit's save questions running the save command.
#include <GL/gl.h>
#include <sys/wait.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "application.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/mirroing.h"
#include "cpprout/editing/projectdata.h"
#include "cpprout/editing/sicherung.h"
#include "cpprout/editing/state.h"
#include "cpprout/exchange/cmdgetautocad.h"
#include "cpprout/exchange/loadascii.h"
#include "cpprout/exchange/state.h"
#include "cpprout/exchange/yukcmd.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "platform/loops.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "support/hookprobe.h"
#include "support/messagecapture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

class LoadSaveDemo : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    currentfile.clear();  // the project title is program state the fixture does not reset
    resetloadsavecommands();
  }
  void TearDown() override {
    AppFixture::TearDown();
    resetloadsavecommands();
    resetloadstate();
    platform::clearqueueddialoganswers();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
  // The project m: m.mes with two quads and m.mut with their records (element 1 with a
  // count of 4 in word 14).
  void writemacroproject();
};

// Two quads on six nodes in the container of type; node IDs from idbase.
void twoquads(int32_t type, int32_t idbase = 1) {
  createstruct(10, 8, 10, type);
  StructureContainer& s = structbytype(type);
  const float xy[6][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
  for (int32_t n = 1; n <= 6; ++n) {
    s.nodeids[n] = idbase + n - 1;
    s.editcoord(n)[0] = xy[n - 1][0];
    s.editcoord(n)[1] = xy[n - 1][1];
  }
  s.nodecount = 6;
  const int32_t rows[2][4] = {{1, 2, 5, 4}, {2, 3, 6, 5}};
  for (int32_t e = 1; e <= 2; ++e) {
    int32_t* r = s.editrow(e);
    r[0] = e;
    r[1] = 40;
    r[3] = 7;
    for (int32_t k = 0; k < 4; ++k) r[4 + k] = rows[e - 1][k];
    s.elemcolor[e] = 3;
  }
  s.elemcount = 2;
}

void LoadSaveDemo::writemacroproject() {
  twoquads(1);
  macrostruct.subdivrecord(1)[0] = 1;
  macrostruct.subdivrecord(1)[14] = 4;
  macrostruct.subdivrecord(2)[0] = 2;
  ASSERT_EQ(writestructfile(1, path("m").c_str(), 0, true), FileResult::ok);
  ASSERT_EQ(writestructfile(3, path("m").c_str(), 0, true), FileResult::ok);
}

void oneforce() {
  createnodeloads(3);
  nodeloadtab.count = 1;
  nodeloadtab.records[1] = {5, 2, 0, 0, 0, 1, 0, 0, 0, 0};
  nodeloadtab.values[1] = {1.f, 0.f, -2.f, 2.f, 0.f, 0.f};
  nodeloadtab.nodelists[1] = {1, 3};
}

}  // namespace

// A .fes read and written under a new name gives the same bytes; the save needs the FE
// structure current (the dispatcher refuses it on the empty macro structure).
TEST_F(LoadSaveDemo, FesLoadedAndSavedUnderNewNameIsByteIdentical) {
  twoquads(2);
  ASSERT_EQ(writestructfile(2, path("in").c_str(), 0, true), FileResult::ok);
  freestruct(2);
  play(writedemo("refused.dem",
                 "#demovers 60\n#loadstruct _1 2 _2 0 0 _3 ./in \n#savestruct _1 2 _2 1 _3 ./out \n"));
  EXPECT_EQ(festruct.elemcount, 2);
  EXPECT_FALSE(fs::exists(path("out.fes")));
  EXPECT_EQ(countmessages("There are no elements stored"), 1);

  freestruct(2);
  play(writedemo("copy.dem",
                 "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./in \n"
                 "#savestruct _1 2 _2 1 _3 ./out \n"));
  const std::string in = readfile(path("in.fes"));
  ASSERT_GT(in.size(), 48u);
  EXPECT_EQ(readfile(path("out.fes")), in);
  EXPECT_EQ(currentfile, path("in"));
  EXPECT_FALSE(dataunsaved(2));
  // Replayed lines without the show flag create no dialog.
  ASSERT_NE(loadstructcmd, nullptr);
  ASSERT_NE(savestructcmd, nullptr);
  EXPECT_EQ(loadstructcmd->dialogwindow(), nullptr);
  EXPECT_EQ(savestructcmd->dialogwindow(), nullptr);
}

// The main title names the project file and, for a structure loaded with "Another file",
// the file it came from; saving under the project title leaves only the project named.
TEST_F(LoadSaveDemo, TitleNamesTheFileTheStructureCameFrom) {
  twoquads(2);
  ASSERT_EQ(writestructfile(2, path("project").c_str(), 0, true), FileResult::ok);
  ASSERT_EQ(writestructfile(2, path("other").c_str(), 0, true), FileResult::ok);
  freestruct(2);
  std::string title;
  standin(graphicshooks.setmaintitle) = [&title](const std::string& t) { title = t; };
  auto shown = [&] {
    setwindowtitle();
    return title;
  };
  play(writedemo("project.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./project \n"));
  EXPECT_NE(shown().find("project"), std::string::npos) << title;
  EXPECT_EQ(title.find("loaded from"), std::string::npos) << title;
  play(writedemo("other.dem", "#demovers 60\n#loadstruct _1 2 _2 1 0 _3 ./other \n"));
  ASSERT_EQ(festruct.elemcount, 2);
  EXPECT_NE(shown().find("project  (loaded from " + path("other").substr(path("other").size() - 5) + ")"),
            std::string::npos)
      << title;
  play(writedemo("save.dem", "#demovers 60\n#savestruct _1 2 _2 0 _3 ./project \n"));
  EXPECT_EQ(shown().find("loaded from"), std::string::npos) << title;
  graphicshooks.setmaintitle = nullptr;
}

// A replayed append line (old-style backslash name) joins the file to the FE structure
// without a question, the new elements in the group of the line.
TEST_F(LoadSaveDemo, ReplayedAppendJoinsTheFile) {
  twoquads(2);
  ASSERT_EQ(writestructfile(2, path("part").c_str(), 0, true), FileResult::ok);
  ensurecommand(plotstructcmd);
  plotstructcmd->preparedtype = 2;
  play(writedemo("append.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 1 _3 \\part \n"));
  EXPECT_EQ(festruct.elemcount, 4);
  EXPECT_TRUE(dataunsaved(2));  // no file holds the two joined
  EXPECT_EQ(plotstructcmd->preparedtype, -1);  // the next plot prepares its dialog again
  resetplotcommands();
}

// A session recorded through the dialogs writes the expected journal, loaddivis and
// loadloads as loadstruct lines; replaying the journal writes the same files again.
TEST_F(LoadSaveDemo, RecordedSessionReplaysToTheSameFiles) {
  writemacroproject();
  if (HasFatalFailure()) return;
  twoquads(2);
  oneforce();
  ASSERT_EQ(writestructfile(2, path("f").c_str(), 0, true), FileResult::ok);
  ASSERT_EQ(writeloadfile(path("f").c_str(), true), FileResult::ok);
  freestruct(1);
  freestruct(2);
  resetloadstate();

  demo(nullptr, 0);
  queuepath(path("rec.dem"));
  democmd->record();
  ASSERT_EQ(journalstate, JournalState::recording);

  queuepath(path("m.mes"));  // the load dialog asks for a project title at once
  runcommand(5, 0, nullptr);
  ASSERT_NE(loadstructcmd, nullptr);
  EXPECT_EQ(currentfile, path("m"));
  click(loadstructcmd->dialogwindow(), 1);
  EXPECT_EQ(macrostruct.elemcount, 2);
  EXPECT_EQ(dialogrunning, 0);
  runcommand(16, 0, nullptr);
  click(loadstructcmd->dialogwindow(), 1);
  EXPECT_EQ(macrostruct.subdivrecord(1)[14], 4);
  runcommand(53, 0, nullptr);
  ASSERT_EQ(currentstructtype, 2);
  runcommand(5, 0, nullptr);
  queuepath(path("f.fes"));
  click(loadstructcmd->dialogwindow(), 1105);
  click(loadstructcmd->dialogwindow(), 1017);
  EXPECT_EQ(festruct.elemcount, 2);
  runcommand(17, 0, nullptr);
  click(loadstructcmd->dialogwindow(), 1017);
  EXPECT_EQ(nodeloadtab.count, 1);
  runcommand(18, 0, nullptr);
  ASSERT_NE(savestructcmd, nullptr);
  queuepath(path("out.fes"));
  click(savestructcmd->dialogwindow(), 1105);
  click(savestructcmd->dialogwindow(), 1017);
  runcommand(20, 0, nullptr);
  click(savestructcmd->dialogwindow(), 1017);
  democmd->record();
  ASSERT_EQ(journalstate, JournalState::idle);

  EXPECT_EQ(readfile(path("rec.dem")),
            "#demovers 60\n#changestruct _1 1 _2 1 \n"
            "#loadstruct $t _1 1 _3 ./m \n"
            "#loadstruct _1 1 _2 0 0 _3 ./m \n"
            "#loadstruct _1 3 _2 0 0 _3 ./m \n"
            "#changestruct _1 2 \n"
            "#loadstruct _1 2 _2 1 0 _3 ./f.fes \n"
            "#loadstruct _1 4 _2 1 0 _3 ./f.fes \n"
            "#savestruct _1 2 _2 1 _3 ./out.fes \n"
            "#savestruct _1 4 _2 1 _3 ./out.fes \n");
  const std::string fes = readfile(path("out.fes"));
  const std::string lqd = readfile(path("out.lqd"));
  EXPECT_EQ(fes, readfile(path("f.fes")));
  EXPECT_EQ(lqd, readfile(path("f.lqd")));

  // The same session from the journal, on a fresh program.
  exitprogram();
  resetloadstate();
  fs::remove(path("out.fes"));
  fs::remove(path("out.lqd"));
  startprogram();
  play(path("rec.dem"));
  EXPECT_EQ(macrostruct.elemcount, 2);
  EXPECT_EQ(macrostruct.subdivrecord(1)[14], 4);
  EXPECT_EQ(readfile(path("out.fes")), fes);
  EXPECT_EQ(readfile(path("out.lqd")), lqd);
}

// A project title chosen in the save dialog and "Save all" are journalled: the session,
// played on a fresh program, writes the same files under the same new title.
TEST_F(LoadSaveDemo, TitleChangeAndSaveAllReplay) {
  writemacroproject();
  if (HasFatalFailure()) return;
  freestruct(1);
  resetloadstate();
  startrecording(path("rec.dem"));
  queuepath(path("m.mes"));
  runcommand(5, 0, nullptr);
  click(loadstructcmd->dialogwindow(), 1);
  runcommand(16, 0, nullptr);
  click(loadstructcmd->dialogwindow(), 1);
  ASSERT_EQ(macrostruct.subdivrecord(1)[14], 4);
  runcommand(18, 0, nullptr);
  queuepath(path("new title.mes"));
  click(savestructcmd->dialogwindow(), 1030);  // "Change project title ->"
  click(savestructcmd->dialogwindow(), 2);
  EXPECT_EQ(currentfile, path("new title.mes"));
  runcommand(21, 0, nullptr);  // "Save all"
  stoprecording();
  const std::string journal = readfile(path("rec.dem"));
  EXPECT_NE(journal.find("#savestruct $t _1 1 _3 ./new&title.mes \n#saveall _1 ./new&title.mes _2 1 3 \n"),
            std::string::npos)
      << journal;
  const std::string mes = readfile(path("new title.mes")), mut = readfile(path("new title.mut"));
  ASSERT_FALSE(mes.empty());
  ASSERT_FALSE(mut.empty());

  exitprogram();
  resetloadstate();
  fs::remove(path("new title.mes"));
  fs::remove(path("new title.mut"));
  startprogram();
  play(path("rec.dem"));
  EXPECT_EQ(readfile(path("new title.mes")), mes);
  EXPECT_EQ(readfile(path("new title.mut")), mut);
}

// Headless, a plain load and save of a structure whose node IDs do not run from 1 to n
// succeeds: exit status 0, the hint on standard error and nothing else there (no noise of
// the platform, also without a runtime folder in the environment).
TEST_F(LoadSaveDemo, HeadlessHintLeavesTheStatusZero) {
  twoquads(2, 40);
  ASSERT_EQ(writestructfile(2, path("g").c_str(), 0, true), FileResult::ok);
  freestruct(2);
  writedemo("hint.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./g \n"
                        "#savestruct _1 2 _2 1 _3 ./h \n");
  const std::string cmd = "cd \"" + scratch + "\" && env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY "
                          "QT_QPA_PLATFORM=offscreen " + std::string(VORNIKA_BINARY_DIR) + "/app/vornika hint.dem >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << readfile(path("err.txt"));
  EXPECT_EQ(readfile(path("err.txt")), "Hint: the nodes should get external ids continuously from 1 to n\n");
  EXPECT_EQ(readfile(path("h.fes")), readfile(path("g.fes")));
}

// A load the user declines, or of a file that is not there, keeps the structure and writes
// no journal line: replaying the journal cannot turn it into a load.
TEST_F(LoadSaveDemo, DeclinedOrFailedLoadKeepsStructureAndJournalsNothing) {
  twoquads(1);
  ASSERT_EQ(writestructfile(1, path("other").c_str(), 0, true), FileResult::ok);
  macrostruct.editrow(1)[0] = 99;  // tells the structure in memory from the file's
  demo(nullptr, 0);
  queuepath(path("rec.dem"));
  democmd->record();
  queuepath(path("other.mes"));
  runcommand(5, 0, nullptr);
  click(loadstructcmd->dialogwindow(), 1);  // "Erase macro structure ?" answered no
  EXPECT_EQ(countmessages("Save data before continuing !"), 1);
  EXPECT_EQ(macrostruct.row(1)[0], 99);
  fs::remove(path("other.mes"));
  platform::setheadlessanswer(platform::answeryes);
  click(loadstructcmd->dialogwindow(), 1);  // the file is gone
  EXPECT_EQ(countmessages("can not be opened"), 1);
  EXPECT_EQ(macrostruct.row(1)[0], 99);
  EXPECT_EQ(macrostruct.elemcount, 2);
  // A damaged file: the reader refuses it after the question, the structure stays.
  {
    std::string bytes(60, '\0');
    bytes[40] = 1;  // kind 1
    bytes[44] = 2;  // version 2
    bytes[0] = 100;  // 100 nodes announced, none there
    FILE* f = std::fopen(path("other.mes").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  click(loadstructcmd->dialogwindow(), 1);
  EXPECT_EQ(macrostruct.row(1)[0], 99);
  EXPECT_EQ(macrostruct.elemcount, 2);
  democmd->record();
  platform::setheadlessanswer(platform::answerno);
  // The title chosen in the dialog is the one line: the loads that did not happen wrote none.
  EXPECT_EQ(readfile(path("rec.dem")), "#demovers 60\n#changestruct _1 1 \n#loadstruct $t _1 1 _3 ./other \n");
}

// Exit with unsaved data: each yes runs the save command and waits until its dialog is done;
// data saved before (or only loaded) are not asked about.
TEST_F(LoadSaveDemo, ExitSavesOnlyUnsavedDataThroughTheSaveCommand) {
  twoquads(1);
  ASSERT_EQ(writestructfile(1, path("kept").c_str(), 0, true), FileResult::ok);  // saved, under another name
  twoquads(2);
  oneforce();
  currentfile = path("proj");
  platform::setheadlessanswer(platform::answeryes);
  // The user presses "Project title" in whichever save dialog the exit opens.
  platform::starttimer(77, 5, [] {
    if (savestructcmd && savestructcmd->dialogwindow() && savestructcmd->dialogwindow()->isvisible())
      savestructcmd->dialogwindow()->control(1)->click();
  });
  MessageCapture capture;
  exitprogram();
  platform::killtimer(77);
  EXPECT_EQ(capture.count("Save macro structure to disc file?"), 0) << capture.text();
  EXPECT_EQ(capture.count("Save FE structure ?"), 1) << capture.text();
  EXPECT_EQ(capture.count("Save load file?"), 1) << capture.text();
  EXPECT_TRUE(fs::exists(path("proj.fes")));
  EXPECT_TRUE(fs::exists(path("proj.lqd")));
  EXPECT_FALSE(fs::exists(path("proj.mes")));
}

// The command line names a structure file: it is loaded into its kind at once and its name
// without the extension becomes the project title.
TEST_F(LoadSaveDemo, CommandLineStructureIsLoaded) {
  twoquads(2);
  ASSERT_EQ(writestructfile(2, path("cmd").c_str(), 0, true), FileResult::ok);
  freestruct(2);
  changestruct("#changestruct _1 1 ", 0);  // as after start-up: the macro structure is current
  std::string arg = path("cmd.fes");
  char name[] = "vornika";
  char* argv[] = {name, arg.data(), nullptr};
  app::run(2, argv);
  EXPECT_EQ(currentstructtype, 2);
  EXPECT_EQ(festruct.elemcount, 2);
  EXPECT_FALSE(dataunsaved(2));
  EXPECT_EQ(currentfile, path("cmd"));
  // It is plotted, and the picture survives the bookkeeping the main loop runs after the
  // first event (the switch of the current type was noted before the plot).
  const int32_t id = listid("m_elem");
  ASSERT_GT(id, 0);
  EXPECT_TRUE(glIsList(static_cast<GLuint>(id)));
  notestructchange();
  EXPECT_TRUE(glIsList(static_cast<GLuint>(id)));
}

// A load line of one kind replaces that kind's container only, whichever is current.
TEST_F(LoadSaveDemo, LoadReplacesTheRequestedKindNotTheCurrentOne) {
  twoquads(2);
  ASSERT_EQ(writestructfile(2, path("fe").c_str(), 0, true), FileResult::ok);
  freestruct(2);
  twoquads(1);
  macrostruct.editrow(1)[0] = 77;
  ASSERT_EQ(currentstructtype, 1);
  play(writedemo("kind.dem", "#demovers 60\n#loadstruct _1 2 _2 0 0 _3 ./fe \n"));
  EXPECT_EQ(festruct.elemcount, 2);
  EXPECT_EQ(macrostruct.elemcount, 2);
  EXPECT_EQ(macrostruct.row(1)[0], 77);
}

// --- Journal fidelity: what a session did through the dialogs, its journal does again -------

namespace {

// What a session leaves behind: both structures (IDs, types, groups, nodes), the node
// loads, the project title and the bytes of the files it wrote.
struct Outcome {
  std::vector<int32_t> words;
  std::string title;
  std::vector<std::string> files;
  bool operator==(const Outcome&) const = default;
};

Outcome outcome(const std::vector<std::string>& written) {
  Outcome o;
  for (int32_t type : {1, 2}) {
    const StructureContainer& s = structbytype(type);
    o.words.push_back(s.elemcount);
    o.words.push_back(s.nodecount);
    for (int32_t e = 1; e <= s.elemcount; ++e)
      for (int32_t w = 0; w < 8; ++w) o.words.push_back(s.row(e)[w]);
    for (int32_t n = 1; n <= s.nodecount; ++n) o.words.push_back(s.nodeids[n]);
  }
  o.words.push_back(nodeloadtab.count);
  o.title = currentfile;
  for (const std::string& f : written) {
    std::ifstream in(f, std::ios::binary);
    o.files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return o;
}

struct Session {
  const char* name;
  std::function<void(const std::function<std::string(const std::string&)>&)> run;
  std::vector<std::string> written;  // files the session writes, below the scratch folder
  std::string journalpart;           // a line the journal must hold
};

}  // namespace

// Each session runs through the dialogs (controls driven by id) while the journal is
// recorded; the journal then replays on a fresh program and must give the same structures,
// loads, project title and byte-identical files.
TEST_F(LoadSaveDemo, RecordedSessionsReplayToTheSameResult) {
  twoquads(2);
  oneforce();
  ASSERT_EQ(writestructfile(2, path("f").c_str(), 0, true), FileResult::ok);
  ASSERT_EQ(writeloadfile(path("f").c_str(), true), FileResult::ok);
  ASSERT_EQ(writestructfile(2, path("my file&x").c_str(), 0, true), FileResult::ok);
  fs::rename(path("f.fes"), path("UP.FES"));
  ASSERT_EQ(writestructfile(2, path("f").c_str(), 0, true), FileResult::ok);
  freestruct(2);
  twoquads(2, 40);
  ASSERT_EQ(writestructfile(2, path("g").c_str(), 0, true), FileResult::ok);
  freestruct(2);
  resetloadstate();

  using Path = std::function<std::string(const std::string&)>;
  // The FE structure current and f.fes loaded as the project file.
  auto loadf = [](const Path& p) {
    runcommand(53, 0, nullptr);
    queuepath(p("f.fes"));
    runcommand(5, 0, nullptr);
    click(loadstructcmd->dialogwindow(), 1);
  };
  auto saveother = [](const Path& p, const std::string& name) {
    runcommand(18, 0, nullptr);
    queuepath(p(name));
    click(savestructcmd->dialogwindow(), 1105);
    click(savestructcmd->dialogwindow(), 1017);
  };
  const Session sessions[] = {
      {"append with a new group",
       [&](const Path& p) {
         loadf(p);
         runcommand(5, 0, nullptr);
         platform::Dialog* d = loadstructcmd->dialogwindow();
         queuepath(p("g.fes"));
         click(d, 1105);
         click(d, 1154);  // "Append"
         click(d, 1699);  // "New:"
         settextof(d, 1000, "55");
         click(d, 1017);
         ASSERT_EQ(festruct.elemcount, 4);
         EXPECT_EQ(festruct.row(4)[3], 55);
         saveother(p, "out.fes");
       },
       {"out.fes"},
       "#loadstruct _1 2 _2 1 1 _3 ./g.fes _4 1 55 \n"},
      {"names with blanks, ampersands and percents",
       [&](const Path& p) {
         runcommand(53, 0, nullptr);
         queuepath(p("my file&x.fes"));
         runcommand(5, 0, nullptr);
         click(loadstructcmd->dialogwindow(), 1);
         ASSERT_EQ(festruct.elemcount, 2);
         saveother(p, "out &%26 1.fes");
       },
       {"out &%26 1.fes"},
       "_3 ./my&file%26x "},
      {"upper-case extensions",
       [&](const Path& p) {
         runcommand(53, 0, nullptr);
         queuepath(p("UP.FES"));
         runcommand(5, 0, nullptr);
         click(loadstructcmd->dialogwindow(), 1);
         ASSERT_EQ(festruct.elemcount, 2);
         saveother(p, "OUT.FES");
         EXPECT_FALSE(fs::exists(p("OUT.fes")));
       },
       {"OUT.FES"},
       "_3 ./OUT.FES "},
      {"delete all loads",
       [&](const Path& p) {
         loadf(p);
         runcommand(17, 0, nullptr);
         click(loadstructcmd->dialogwindow(), 1);
         ASSERT_EQ(nodeloadtab.count, 1);
         platform::setheadlessanswer(platform::answeryes);
         runcommand(63, 0, nullptr);
         platform::setheadlessanswer(platform::answerno);
         EXPECT_EQ(nodeloadtab.count, 0);
         saveother(p, "out.fes");
       },
       {"out.fes"},
       "#loeschelast \n"},
  };
  for (const Session& s : sessions) {
    SCOPED_TRACE(s.name);
    auto p = [this](const std::string& n) { return path(n); };
    for (const std::string& w : s.written) fs::remove(path(w));
    demo(nullptr, 0);
    queuepath(path("rec.dem"));
    democmd->record();
    ASSERT_EQ(journalstate, JournalState::recording);
    s.run(p);
    democmd->record();
    ASSERT_EQ(journalstate, JournalState::idle);
    std::vector<std::string> written;
    for (const std::string& w : s.written) written.push_back(path(w));
    const Outcome interactive = outcome(written);
    for (const std::string& f : interactive.files) EXPECT_FALSE(f.empty());
    const std::string journal = readfile(path("rec.dem"));
    EXPECT_NE(journal.find(s.journalpart), std::string::npos) << journal;

    exitprogram();
    resetloadstate();
    resetloadsavecommands();
    currentfile.clear();
    for (const std::string& w : written) fs::remove(w);
    startprogram();
    play(path("rec.dem"));
    EXPECT_EQ(outcome(written), interactive) << journal;
    EXPECT_EQ(runfailures(), 0);
    exitprogram();
    resetloadstate();
    resetloadsavecommands();
    currentfile.clear();
    startprogram();
  }
}

// Journal lines whose file name is missing or empty are refused with a message: the project
// title and the structures stay as they are.
TEST_F(LoadSaveDemo, LinesWithoutAFileNameAreRefused) {
  twoquads(2);
  ASSERT_EQ(writestructfile(2, path("f").c_str(), 0, true), FileResult::ok);
  const char* lines[] = {
      "#loadstruct _1 2 _2 0 0 \n",     "#loadstruct _1 2 _2 0 0 _3 _ \n",
      "#loadstruct _1 2 _2 0 1 _3 \n",  "#savestruct _1 2 _2 0 \n",
      "#savestruct _1 2 _2 0 _3 _ \n",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    clearrunfailures();
    currentfile = path("keep");
    messages.clear();
    play(writedemo("bad.dem", std::string("#demovers 60\n#changestruct _1 2 \n") + line));
    EXPECT_EQ(currentfile, path("keep"));
    EXPECT_EQ(festruct.elemcount, 2);
    EXPECT_EQ(countmessages("Journal line without a file name refused"), 1);
    EXPECT_GT(runfailures(), 0);
    EXPECT_FALSE(fs::exists(path("keep.fes")));
  }
}

// A nested demo in another folder: its names resolve against its own folder, and once it
// has returned the outer demo's names resolve against the outer folder again.
TEST_F(LoadSaveDemo, NamesResolveAgainstTheirOwnDemoAfterNesting) {
  twoquads(2);
  ASSERT_EQ(writestructfile(2, path("f").c_str(), 0, true), FileResult::ok);
  freestruct(2);
  fs::create_directories(path("sub"));
  demo(nullptr, 0);
  queuepath(path("rec.dem"));
  democmd->record();
  runcommand(53, 0, nullptr);
  queuepath(path("f.fes"));
  runcommand(5, 0, nullptr);
  click(loadstructcmd->dialogwindow(), 1);
  for (const char* name : {"before.fes", "after.fes"}) {
    runcommand(18, 0, nullptr);
    queuepath(path(name));
    click(savestructcmd->dialogwindow(), 1105);
    click(savestructcmd->dialogwindow(), 1017);
  }
  democmd->record();
  const std::string fes = readfile(path("after.fes"));
  ASSERT_FALSE(fes.empty());
  std::string journal = readfile(path("rec.dem"));
  const size_t after = journal.find("#savestruct _1 2 _2 1 _3 ./after.fes");
  ASSERT_NE(after, std::string::npos) << journal;
  journal.insert(after, "#demofile sub/inner.dem\n");
  writedemo("rec.dem", journal);
  writedemo("sub/inner.dem", "#demovers 60\n#savestruct _1 2 _2 1 _3 ./in.fes \n");
  fs::remove(path("before.fes"));
  fs::remove(path("after.fes"));

  exitprogram();
  currentfile.clear();
  resetloadsavecommands();
  startprogram();
  play(path("rec.dem"));
  EXPECT_EQ(readfile(path("before.fes")), fes);
  EXPECT_EQ(readfile(path("sub/in.fes")), fes);
  EXPECT_EQ(readfile(path("after.fes")), fes);
  EXPECT_FALSE(fs::exists(path("sub/after.fes")));
  EXPECT_EQ(runfailures(), 0);
}

namespace {

// A PATRAN file of one quadrilateral on four nodes, as the writer lays it out.
std::string onequadpatran() {
  std::string s = "25       0       0       1\nquad\n26       0       0       1       4       1       0       0       0\n"
                  "Mon Jan 05 10:00:00 2026\n";
  const char* xy[4] = {"       0.0000000       0.0000000", "       1.0000000       0.0000000",
                       "       1.0000000       1.0000000", "       0.0000000       1.0000000"};
  for (int n = 1; n <= 4; ++n)
    s += " 1       " + std::to_string(n) + "       0       2\n" + xy[n - 1] + "       0.0000000\n0G       6       0       0  000000\n";
  return s + " 2       1       4       2       0       0\n       4       0       0       0\n       1       2       3       4\n";
}

}  // namespace

// Every import that replaces the model in memory leaves the project title naming no file
// of another model: the model is named after the file read, or untitled when a project file
// of that name exists. The worst that follows, a NASTRAN deck (which first saves the
// project) and "Save all", then writes beside the file read, never over the project that
// was loaded before.
TEST_F(LoadSaveDemo, ImportsLeaveNoTitleOfAnotherModel) {
  const fs::path examples = fs::path(VORNIKA_SOURCE_DIR) / "examples";
  for (const char* f : {"bracket.dxf", "bracket.efe", "bracket.efp", "pyramid.txt", "vdafs.vda"})
    fs::copy_file(examples / f, path(f), fs::copy_options::overwrite_existing);
  fs::copy_file(examples / "strip.mes", path("proj.mes"), fs::copy_options::overwrite_existing);
  fs::copy_file(examples / "plate.fes", path("proj.fes"), fs::copy_options::overwrite_existing);
  const std::string deck = "BEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nCTRIA3,1,1,1,2,3\nENDDATA\n";
  std::ofstream(path("deck.dat")) << deck;
  std::ofstream(path("proj.dat")) << deck;  // a deck named as the project
  std::ofstream(path("quad.pat")) << onequadpatran();
  std::ofstream(path("tri.yuk")) << "NODE 7 0 0 0 0\nNODE 8 0 1 0 0\nNODE 9 0 0 1 0\nTRI 5 1 2 1 2 3\n";
  const std::string mes = readfile(path("proj.mes")), fes = readfile(path("proj.fes"));
  // The lines of examples/vdamesh.dem up to its own save: read, meshed, an FE structure.
  std::string vdamesh = readfile((examples / "vdamesh.dem").string());
  vdamesh = vdamesh.substr(vdamesh.find("#VDAFS 760"));
  vdamesh = vdamesh.substr(0, vdamesh.find("#savestruct"));
  const struct {
    const char* name;
    std::string lines;  // the import (none: yukin is called, with its file dialog answered)
    const char* title;  // the project title afterwards, in the scratch folder ("": untitled)
  } cases[] = {
      {"NASTRAN", "#nastran $r _2 ./deck.dat \n", "deck"},
      {"PATRAN", "#patran $r _2 ./quad.pat \n", "quad"},
      // The drawing's elements have no mechanical type: 21 gives them cards in the deck.
      {"DXF", "#changestruct _1 1 \n#getautocad $f _4 ./bracket.dxf \n"
              "#getautocad $l _1 1 1 1 _2 50 160 0 1 _3 0 0 40 0.000000 _4 ./bracket.dxf _5 2 1 _6 0 _7 0 \n"
              "#changestruct _1 2 \n#ewahldlg $a \n#assignids _1 0 0 1 21 0 0 0 0 1 0 \n", "bracket"},
      {"ASCII pair", "#loadascii _1 0 0 0 0 0 0 0 0 _2 ./bracket.efp \n", "bracket"},
      {"Vertices/Faces", "#leserst _1 0 0 0 0 0 0 0 0 _2 ./pyramid.txt \n", "pyramid"},
      {"VDAFS", vdamesh, "vdafs"},
      {"YUK", "", "tri"},
      {"NASTRAN deck named as the project", "#nastran $r _2 ./proj.dat \n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* stem : {"deck", "quad", "bracket", "pyramid", "vdafs", "tri"})
      for (const char* ext : {".mes", ".fes", ".mut", ".lqd"}) fs::remove(path(std::string(stem) + ext));
    fs::remove(path("out.dat"));
    clearrunfailures();
    play(writedemo("load.dem", "#demovers 60\n#loescheall \n#changestruct _1 1 \n#loadstruct _1 1 _2 0 0 _3 ./proj \n"
                               "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./proj \n"));
    ASSERT_EQ(currentfile, path("proj"));
    if (c.lines.empty()) {
      queuepath(path("tri.yuk"));
      platform::queueheadlessanswer(platform::answeryes);  // "Delete stored FE structure ?"
      yukin(nullptr, 0);
    } else {
      play(writedemo("import.dem", "#demovers 60\n" + c.lines));
    }
    EXPECT_EQ(currentfile, *c.title ? path(c.title) : std::string());
    play(writedemo("write.dem", "#demovers 60\n#changestruct _1 2 \n#nastran _1 0 0 0 _2 ./out.dat \n#saveall \n"));
    EXPECT_EQ(readfile(path("proj.mes")), mes);
    EXPECT_EQ(readfile(path("proj.fes")), fes);
    if (*c.title) {
      // The deck is written from the files saved under the new title.
      EXPECT_EQ(runfailures(), 0);
      EXPECT_TRUE(fs::exists(path(std::string(c.title) + ".fes")));
      EXPECT_NE(readfile(path("out.dat")).find("$ Project file: " + path(c.title) + "\n"), std::string::npos);
    } else {
      // Untitled: the deck asks for a title first, which a headless run cannot give.
      EXPECT_GE(runfailures(), 1);
      EXPECT_FALSE(fs::exists(path("out.dat")));
    }
  }
}

// --- One rule for every write: what is written is what memory holds ---------------------------

namespace {

// The little-endian words of a file.
std::vector<int32_t> filewords(const std::string& file) {
  const std::string bytes = readfile(file);
  std::vector<int32_t> w(bytes.size() / 4);
  for (size_t k = 0; k < w.size(); ++k)
    w[k] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(bytes[4 * k])) |
                                static_cast<uint32_t>(static_cast<unsigned char>(bytes[4 * k + 1])) << 8 |
                                static_cast<uint32_t>(static_cast<unsigned char>(bytes[4 * k + 2])) << 16 |
                                static_cast<uint32_t>(static_cast<unsigned char>(bytes[4 * k + 3])) << 24);
  return w;
}

// Each element as its ID, type and the IDs of its first four nodes, sorted: what a structure
// holds, told apart from another structure. Read from the FE structure in memory, or from a
// structure file by its own layout (header of 12 words, node IDs and coordinates with slot 0,
// then the rows of W words with row 0).
using ElementList = std::vector<std::vector<int32_t>>;
ElementList elementsinmemory() {
  const StructureContainer& s = festruct;
  ElementList out;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    std::vector<int32_t> v = {s.row(e)[0], s.row(e)[1]};
    for (int32_t k = 4; k < 8; ++k) v.push_back(s.row(e)[k] > 0 ? s.nodeids[static_cast<size_t>(s.row(e)[k])] : 0);
    out.push_back(v);
  }
  std::sort(out.begin(), out.end());
  return out;
}
ElementList elementsinfile(const std::string& file) {
  const std::vector<int32_t> w = filewords(file);
  if (w.size() < 12) return {{-1}};
  const size_t N = static_cast<size_t>(w[0]), E = static_cast<size_t>(w[1]), W = static_cast<size_t>(w[2]);
  const size_t ids = 12, rows = ids + (N + 1) + 3 * (N + 1);
  if (W < 8 || w.size() < rows + (E + 1) * W) return {{-2}};
  ElementList out;
  for (size_t e = 1; e <= E; ++e) {
    const int32_t* r = w.data() + rows + e * W;
    std::vector<int32_t> v = {r[0], r[1]};
    for (size_t k = 4; k < 8; ++k) v.push_back(r[k] > 0 && static_cast<size_t>(r[k]) <= N ? w[ids + static_cast<size_t>(r[k])] : 0);
    out.push_back(v);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The counts of a load file's header: node loads, element loads, restrictions, materials,
// cross sections; and those of the load tables in memory.
std::vector<int32_t> loadcounts(const std::string& file) {
  const std::vector<int32_t> w = filewords(file);
  if (w.size() < 30) return {-1};
  return {w[0], w[4], w[8], w[13], w[14]};
}
std::vector<int32_t> loadcountsinmemory() {
  int32_t materials = 0;
  for (const auto& m : materialtab) materials += m ? 1 : 0;
  return {nodeloadtab.count, elemloadtab.count, restrictiontab.count, materials, crosssectiontab.count};
}

// Lines of text that start with one of the heads.
int linesstarting(const std::string& text, std::initializer_list<const char*> heads) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    for (const char* h : heads) n += line.rfind(h, 0) == 0 ? 1 : 0;
  return n;
}

// PATRAN packets of a type: header lines of 8-column integers behind the type (three for a
// node, five for an element).
int patranpackets(const std::string& text, int type) {
  int n = 0;
  std::istringstream in(text);
  const std::string head = " " + std::to_string(type);
  const size_t width = 2 + 8 * (type == 1 ? 3 : 5);
  for (std::string line; std::getline(in, line);)
    n += line.size() == width && line.rfind(head, 0) == 0 &&
         line.find_first_not_of(" -0123456789") == std::string::npos;
  return n;
}

// The nodes the FE structure's elements use.
int usednodes() {
  const StructureContainer& s = festruct;
  std::set<int32_t> used;
  for (int32_t e = 1; e <= s.elemcount; ++e)
    for (int32_t k = 4; k < s.rowwidth; ++k)
      if (s.row(e)[k] > 0) used.insert(s.row(e)[k]);
  return static_cast<int>(used.size());
}

}  // namespace

enum class Write { save, saveas, saveall, nastran, patran, ascii };

// Every command that writes the project's data out, after every way of changing them: the
// file written holds what memory holds (read back here by a parser of the test's own), and
// the project files that the interface files are made from hold it too once they are
// written. The scene of the stale deck is among them: a plate mirrored and saved under
// another name gave a NASTRAN deck of the plate before the mirroring.
class WriteWalk : public LoadSaveDemo {
 protected:
  void walk(std::initializer_list<Write> writes);
};

TEST_F(WriteWalk, SavesAfterEveryChange) { walk({Write::save, Write::saveas, Write::saveall}); }
TEST_F(WriteWalk, InterfaceFilesAfterEveryChange) { walk({Write::nastran, Write::patran, Write::ascii}); }

void WriteWalk::walk(std::initializer_list<Write> writes) {
  const fs::path examples = fs::path(VORNIKA_SOURCE_DIR) / "examples";
  std::ofstream(path("deck.dat")) << "BEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\n"
                                     "CTRIA3,1,1,1,2,3\nENDDATA\n";
  fs::copy_file(examples / "block.fes", path("block.fes"));
  const std::string mirror = "#ewahldlg $a \n#mirroing _1 1 0 0 0 _2 0.000000 0.000000 0.000000 _3  \n";
  const struct {
    const char* name;
    std::string lines;
  } changes[] = {
      {"nothing changed", ""},
      {"mirrored", mirror},
      {"mirrored and saved under another name", mirror + "#savestruct _1 2 _2 1 _3 ./other \n"},
      {"another file loaded", "#loadstruct _1 2 _2 1 0 _3 ./block \n"},
      {"a node load added", "#kwahldlg $w _1 3 6 9 \n#nodeloads $s _1 2 1 0 0 0 0 0 _2 1 20.000000 _3 0,0,-10 _4 1.000000 \n"},
      {"the loads deleted", "#loeschelast \n"},
      {"the loads deleted and a NASTRAN deck read", "#loeschelast \n#nastran $r _2 ./deck.dat \n"},
      {"the project title changed", "#loadstruct $t _1 2 _3 ./renamed \n"},
  };
  static const char* const names[] = {"save", "save as", "save all", "NASTRAN", "PATRAN", "ASCII"};
  for (const auto& c : changes) {
    for (const Write write : writes) {
      SCOPED_TRACE(std::string(c.name) + ", then " + names[static_cast<int>(write)]);
      for (const char* ext : {".fes", ".lqd"}) {
        fs::copy_file(examples / (std::string("nastranplate") + ext), path(std::string("proj") + ext),
                      fs::copy_options::overwrite_existing);
        for (const char* stem : {"other", "copy", "deck", "renamed"}) fs::remove(path(std::string(stem) + ext));
      }
      for (const char* out : {"out.dat", "out.pat", "out.efe", "out.efp"}) fs::remove(path(out));
      clearrunfailures();
      play(writedemo("change.dem", "#demovers 60\n#loescheall \n#changestruct _1 2 \n"
                                   "#loadstruct _1 2 _2 0 0 _3 ./proj \n#loadstruct _1 4 _2 0 0 _3 ./proj \n" + c.lines));
      const std::string title = currentfile;
      ASSERT_GE(title.size(), 2u);
      const std::string project = readfile(title + ".fes");
      switch (write) {
        case Write::save: play(writedemo("w.dem", "#demovers 60\n#savestruct _1 2 _2 0 _3 " + title + " \n")); break;
        case Write::saveas: play(writedemo("w.dem", "#demovers 60\n#savestruct _1 2 _2 1 _3 ./copy \n")); break;
        case Write::saveall:
          platform::setheadlessanswer(platform::answeryes);
          runcommand(21, 0, nullptr);
          platform::setheadlessanswer(platform::answerno);
          break;
        case Write::nastran: play(writedemo("w.dem", "#demovers 60\n#nastran _1 0 0 0 _2 ./out.dat \n")); break;
        case Write::patran: play(writedemo("w.dem", "#demovers 60\n#patran _1 0 0 0 _2 ./out.pat \n")); break;
        case Write::ascii: play(writedemo("w.dem", "#demovers 60\n#ewahldlg $a \n#saveascii _1 ./out.efp \n")); break;
      }
      EXPECT_EQ(runfailures(), 0);
      const ElementList memory = elementsinmemory();
      ASSERT_FALSE(memory.empty());
      if (write == Write::saveas) {
        EXPECT_EQ(elementsinfile(path("copy.fes")), memory);
        EXPECT_EQ(readfile(title + ".fes"), project);  // the project file is not touched
      } else if (write != Write::ascii) {
        // Saved under the project title, or saved there first for the interface file, with
        // the loads (but by the save of the FE structure alone).
        EXPECT_EQ(elementsinfile(title + ".fes"), memory);
        if (write != Write::save && (datatosave(4) || fs::exists(title + ".lqd"))) {
          EXPECT_EQ(loadcounts(title + ".lqd"), loadcountsinmemory());
        }
      }
      const int elements = static_cast<int>(memory.size());
      if (write == Write::nastran) {
        const std::string deck = readfile(path("out.dat"));
        EXPECT_EQ(linesstarting(deck, {"CQUAD4,", "CTRIA3,", "CHEXA,"}), elements) << deck;
        EXPECT_EQ(linesstarting(deck, {"GRID,"}), festruct.nodecount);
        EXPECT_EQ(linesstarting(deck, {"FORCE,"}) > 0, nodeloadtab.count > 0) << deck;
      }
      if (write == Write::patran) {
        const std::string neutral = readfile(path("out.pat"));
        EXPECT_EQ(patranpackets(neutral, 2), elements);
        EXPECT_EQ(patranpackets(neutral, 1), festruct.nodecount);
      }
      if (write == Write::ascii) {
        EXPECT_EQ(countof(readfile(path("out.efp")), "\n"), usednodes());
      }
    }
  }
}

// --- The user's files stay the user's: sessions through the dialogs, recorded and replayed -----

namespace {

// The files of a folder (not the demo files) and their bytes.
using Files = std::map<std::string, std::string>;
Files folderfiles(const std::string& dir) {
  Files f;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() != ".dem" && e.path().extension() != ".ini")
      f[e.path().filename().string()] = readfile(e.path().string());
  return f;
}

// The names whose bytes differ between two states of a folder (new and removed files too).
std::set<std::string> changedfiles(const Files& before, const Files& after) {
  std::set<std::string> changed;
  for (const auto& [name, bytes] : after)
    if (!before.contains(name) || before.at(name) != bytes) changed.insert(name);
  for (const auto& [name, bytes] : before)
    if (!after.contains(name)) changed.insert(name);
  return changed;
}

// A session at the desktop: the answers the user gives to the questions in turn, what the
// questions must say, and which files of the folder it may change.
struct DeskSession {
  const char* name;
  std::function<void()> run;
  std::vector<int32_t> answers;
  std::vector<std::string> asked;     // texts the questions hold
  std::vector<std::string> notasked;  // texts no question holds
  std::set<std::string> changed;      // the files that change, all others keep their bytes
  std::function<void()> then = nullptr;  // checks of what the session left, before the replay
};

}  // namespace

class DeskSessions : public LoadSaveDemo {
 protected:
  // Plays setup, runs the session through the dialogs while the journal records, checks what
  // it asked and which files it changed, then plays setup and the journal on a fresh program
  // started with the folder as it was before the session: the files end byte for byte as
  // the desktop left them.
  void check(const std::string& setup, const DeskSession& s) {
    SCOPED_TRACE(s.name);
    // The interface files carry the date of their writing: one date for both runs.
    nastranclock = [] { return std::time_t{1781420701}; };
    play(writedemo("setup.dem", "#demovers 60\n" + setup));
    const Files before = folderfiles(scratch);
    MessageCapture capture;
    startrecording(path("rec.dem"));
    for (int32_t a : s.answers) platform::queueheadlessanswer(a);
    s.run();
    platform::clearheadlessanswers();
    stoprecording();
    std::string boxes;
    for (const std::string& b : capture.boxes()) boxes += b + "\n";
    std::erase(boxes, '\r');
    for (const std::string& t : s.asked) EXPECT_NE(boxes.find(t), std::string::npos) << t << "\n" << boxes;
    for (const std::string& t : s.notasked) EXPECT_EQ(boxes.find(t), std::string::npos) << t << "\n" << boxes;
    const Files after = folderfiles(scratch);
    EXPECT_EQ(changedfiles(before, after), s.changed) << readfile(path("rec.dem"));
    if (s.then) s.then();

    restart(after, before);
    nastranclock = [] { return std::time_t{1781420701}; };
    clearrunfailures();
    play(path("setup.dem"));
    play(path("rec.dem"));
    EXPECT_EQ(runfailures(), 0);
    const Files replayed = folderfiles(scratch);
    EXPECT_EQ(changedfiles(after, replayed), std::set<std::string>()) << readfile(path("rec.dem"));
    restart(replayed, before);
  }
  // A fresh program on the folder as it was: the files of now go, those of then come back.
  void restart(const Files& now, const Files& then) {
    platform::setheadlessanswer(platform::answerno);
    exitprogram();
    for (const auto& [name, bytes] : now) fs::remove(path(name));
    for (const auto& [name, bytes] : then) std::ofstream(path(name), std::ios::binary) << bytes;
    resetloadsavecommands();
    resetloadstate();
    currentfile.clear();
    startprogram();
  }
  // The load dialog (the FE structure current): a file of its own, "Another file" (1017).
  void loadother(const std::string& file) {
    runcommand(5, 0, nullptr);
    queuepath(path(file));
    click(loadstructcmd->dialogwindow(), 1105);
    click(loadstructcmd->dialogwindow(), 1017);
  }
  // The load dialog: "Change project title ->" (1030) to file, then "Project file" (OK).
  void loadnewtitle(const std::string& file) {
    runcommand(5, 0, nullptr);
    queuepath(path(file));
    click(loadstructcmd->dialogwindow(), 1030);
    click(loadstructcmd->dialogwindow(), 1);
  }
  // Every FE element mirrored at the plane x = 0 through the mirroring dialog.
  static void mirroratx0() {
    runcommand(27, 0, nullptr);
    platform::Dialog* d = mirroingcmd->dialogwindow();
    click(d, 1022);
    click(d, 1222);
    settextof(d, 1413, "0");
    click(d, 1);
    click(d, 2);
  }
  void copyexample(const char* name, const std::string& as) {
    fs::copy_file(fs::path(VORNIKA_SOURCE_DIR) / "examples" / name, path(as), fs::copy_options::overwrite_existing);
  }
};

// A project title changed after another file was loaded: what a file holds is not written
// again (the block loaded from block.fes, the macro structure from lbracket.mes); what no file
// holds is offered, naming the file it replaces and what replaces it, and written with its
// journal line only when the user agrees.
TEST_F(DeskSessions, TitleChangeSavesOnlyWhatNoFileHolds) {
  copyexample("strip.mes", "lbracket.mes");
  copyexample("plate.fes", "lbracket.fes");
  copyexample("block.fes", "block.fes");
  copyexample("shell.fes", "shell.fes");
  const std::string project = "#changestruct _1 1 \n#loadstruct _1 1 _2 0 0 _3 ./lbracket \n#changestruct _1 2 \n"
                              "#loadstruct _1 2 _2 0 0 _3 ./lbracket \n";
  const std::string replaced = "lbracket.fes will be replaced by the 24 elements of the FE structure in memory "
                               "(changed since loaded from block.fes)";
  const DeskSession sessions[] = {
      {"the block as loaded",
       [&] {
         loadother("block.fes");
         loadnewtitle("shell.fes");
       },
       {platform::answeryes, platform::answeryes},
       {"Existing FE structure will be removed"},
       {"Save all existent files ?", "will be replaced", "saved in no file"},
       {}},
      {"the block changed, saved under the old title",
       [&] {
         loadother("block.fes");
         mirroratx0();
         loadnewtitle("shell.fes");
       },
       {platform::answeryes, platform::answeryes, platform::answeryes},
       {"Save all existent files ?\n" + replaced},
       {"lbracket.mes"},
       {"lbracket.fes"},
       [this] { EXPECT_EQ(elementsinfile(path("lbracket.fes")).size(), 24u); }},
      {"the block changed, not saved",
       [&] {
         loadother("block.fes");
         mirroratx0();
         loadnewtitle("shell.fes");
       },
       {platform::answeryes, platform::answerno, platform::answeryes},
       {replaced},
       {"saved in no file"},  // shell.fes itself loaded again is no file to save into
       {}},
  };
  for (const DeskSession& s : sessions) check(project, s);
}

// Saved under another name, the structure in memory is not in the project file that the
// NASTRAN deck and the PATRAN file are made from: both say so, naming the file and what
// replaces it, and either save it and write the mirrored plate or write nothing.
TEST_F(DeskSessions, InterfaceFilesAfterASaveUnderAnotherName) {
  copyexample("plate.fes", "plate.fes");
  // The plate's elements get mechanical type 21 (CQUAD4), saved: a deck has a card for each.
  const std::string project = "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n#ewahldlg $a \n"
                              "#assignids _1 0 0 1 21 0 0 0 0 1 0 \n#savestruct _1 2 _2 1 _3 ./plate \n";
  const auto session = [this](int32_t code) {
    return [this, code] {
      mirroratx0();
      runcommand(18, 0, nullptr);
      queuepath(path("plate_mirrored.fes"));
      click(savestructcmd->dialogwindow(), 1105);
      click(savestructcmd->dialogwindow(), 1017);
      runcommand(code, 0, nullptr);
      click(nastrancmd->dialogwindow(), 1);
    };
  };
  const std::string replaced = "plate.fes will be replaced by the 8 elements of the FE structure saved in plate_mirrored.fes";
  // Written, the files hold the mirrored plate: the project file, and the interface file its
  // 15 nodes and 8 elements.
  const auto mirrored = [this](const char* file) {
    return [this, file] {
      EXPECT_EQ(elementsinfile(path("plate.fes")).size(), 8u);
      const std::string text = readfile(path(file));
      if (fs::path(file).extension() == ".dat") {
        EXPECT_EQ(countof(text, "\nGRID, "), 15) << text;
        EXPECT_EQ(countof(text, "\nCQUAD4, "), 8) << text;
      } else {
        EXPECT_EQ(patranpackets(text, 2), 8) << text;
      }
    };
  };
  const DeskSession sessions[] = {
      {"NASTRAN, saved first", session(71), {platform::answeryes}, {replaced}, {},
       {"plate_mirrored.fes", "plate.fes", "plate.dat"}, mirrored("plate.dat")},
      {"NASTRAN, declined", session(71), {platform::answerno}, {replaced}, {}, {"plate_mirrored.fes"}},
      {"PATRAN, saved first", session(64), {platform::answeryes}, {replaced}, {},
       {"plate_mirrored.fes", "plate.fes", "plate.pat"}, mirrored("plate.pat")},
      {"PATRAN, declined", session(64), {platform::answerno}, {replaced}, {}, {"plate_mirrored.fes"}},
  };
  for (const DeskSession& s : sessions) check(project, s);
}

// Another structure loaded over data that no file holds: the load offers to save them,
// naming the file and what replaces it, and says that the results in memory go too; a
// yes saves them with their journal line, a no leaves the project file as it was.
TEST_F(DeskSessions, LoadOverUnsavedDataOffersToSave) {
  copyexample("plate.fes", "plate.fes");
  copyexample("plate_temperature.txt", "plate_temperature.txt");
  copyexample("block.fes", "block.fes");
  const std::string project = "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                              "#postdata $l _1 0 _2 ./plate_temperature.txt \n";
  const auto session = [this] {
    mirroratx0();
    loadother("block.fes");
  };
  const std::string offered = "Before block.fes is loaded: these data in memory are saved in no file.\nSave them now?\n"
                              "plate.fes will be replaced by the 8 elements of the FE structure in memory (changed "
                              "since loaded from plate.fes)";
  const std::string removed = "Existing FE structure will be removed\n Is this OK ?\nThe results in memory are dropped as well.";
  const DeskSession sessions[] = {
      {"saved first", session, {platform::answeryes, platform::answeryes}, {offered, removed}, {}, {"plate.fes"},
       [this] { EXPECT_EQ(elementsinfile(path("plate.fes")).size(), 8u); }},
      {"not saved", session, {platform::answerno, platform::answeryes}, {offered, removed}, {}, {}},
      {"nothing loaded", session, {platform::answerno, platform::answerno}, {offered, removed}, {}, {}},
  };
  for (const DeskSession& s : sessions) check(project, s);
}

// Every import that replaces the structure in memory passes the same gate as a load: data
// that no file holds are offered to be saved first, the question naming the file and what
// replaces it; the save and the import replay to the same files.
TEST_F(DeskSessions, ImportsOverUnsavedDataOfferToSave) {
  copyexample("plate.fes", "plate.fes");
  for (const char* f : {"bracket.dxf", "bracket.efe", "bracket.efp"}) copyexample(f, f);
  std::ofstream(path("deck.dat")) << "BEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\n"
                                     "CTRIA3,1,1,1,2,3\nENDDATA\n";
  std::ofstream(path("quad.pat")) << onequadpatran();
  std::ofstream(path("tri.yuk")) << "NODE 7 0 0 0 0\nNODE 8 0 1 0 0\nNODE 9 0 0 1 0\nTRI 5 1 2 1 2 3\n";
  // The plate mirrored: 8 elements that no file holds.
  const std::string project = "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n#ewahldlg $a \n"
                              "#mirroing _1 1 0 0 0 _2 0.000000 0.000000 0.000000 _3  \n";
  const std::string unsaved = "plate.fes will be replaced by the 8 elements of the FE structure in memory (changed "
                              "since loaded from plate.fes)";
  const auto interfaceread = [this](int32_t code, const char* file) {
    return [this, code, file] {
      runcommand(code, 0, nullptr);
      queuepath(path(file));
      click(nastrancmd->dialogwindow(), 1763);
      click(nastrancmd->dialogwindow(), 1017);
    };
  };
  const int32_t yes = platform::answeryes;
  const DeskSession sessions[] = {
      {"NASTRAN deck", interfaceread(71, "deck.dat"), {yes, yes}, {"Before deck.dat is loaded", unsaved}, {}, {"plate.fes"}},
      {"PATRAN file", interfaceread(64, "quad.pat"), {yes, yes}, {"Before quad.pat is loaded", unsaved}, {}, {"plate.fes"}},
      {"YUK file",
       [this] {
         queuepath(path("tri.yuk"));
         yukin(nullptr, 0);
       },
       {yes, yes},
       {"Before another structure is read", unsaved},
       {},
       {"plate.fes"}},
      {"ASCII pair",
       [this] {
         runcommand(23, 0, nullptr);
         queuepath(path("bracket.efe"));
         click(loadasciicmd->dialogwindow(), 1765);
         click(loadasciicmd->dialogwindow(), 1);
       },
       {yes},
       {"Before bracket.efe is loaded", unsaved},
       {},
       {"plate.fes"}},
      {"DXF drawing",
       [this] {
         runcommand(41, 0, nullptr);
         queuepath(path("bracket.dxf"));
         click(getautocadcmd->dialogwindow(), 1640);
         click(getautocadcmd->dialogwindow(), 1017);
         click(getautocadcmd->dialogwindow(), 1186);
         click(getautocadcmd->dialogwindow(), 1);
         click(getautocadcmd->dialogwindow(), 2);
       },
       {yes},
       {"Before bracket.dxf is loaded", unsaved},
       {},
       {"plate.fes"}},
  };
  for (DeskSession s : sessions) {
    s.then = [this] { EXPECT_EQ(elementsinfile(path("plate.fes")).size(), 8u); };
    check(project, s);
  }
}
