#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "application.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/structure.h"
#include "support/appfixture.h"
#include "support/messagecapture.h"
#include "support/testpaths.h"

using Startup = AppFixture;

TEST_F(Startup, CommandLineNamesTheFiles) {
  struct Case {
    std::string text;
    std::string demo;
    std::string structure;
    int32_t type;
  };
  const Case cases[] = {
      {"a.dem", "a.dem", "", 0},
      {"\"/tmp/my demo.DEM\"", "/tmp/my demo.DEM", "", 0},
      {"x.Dem", "", "", 0},  // mixed-case extensions are not recognised
      {"", "", "", 0},
      {"\"/p/q.MES\"", "", "/p/q.MES", 1},
      {"/p/q.Mes", "", "", 0},
      {"/p/q.fes", "", "/p/q.fes", 2},
      {"a.dem b.fes", "", "a.dem b.fes", 2},  // a structure file wins over a demo file
  };
  for (const Case& c : cases) {
    const app::CommandLine l = app::parsecommandline(c.text);
    EXPECT_EQ(l.demo, c.demo) << c.text;
    EXPECT_EQ(l.structure, c.structure) << c.text;
    EXPECT_EQ(l.structtype, c.type) << c.text;
  }
}

// Whether the GL driver is started ahead: a demo draws unless every command line is one of
// loading, saving, meshing or file exchange; comment lines and unknown files do not count.
TEST_F(Startup, CommandLineTellsWhetherTheRunDraws) {
  struct Case {
    const char* lines;
    bool draws;
  };
  const Case cases[] = {
      {"", false},
      {"#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./b \n#nastran _1 0 0 1 _2 ./b.dat \n", false},
      {"// #plotstruct in a comment\n#division 327 _1 1 0 _2 _ \n#savestruct _1 2 _2 1 _3 ./f \n", false},
      {"#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./b \n#plotstruct _1 0 1 1.00 0 0 \n", true},
      {"#defnode $e _1 1 0 0 _2 0,0,0 \n", true},
      {"#VDAFS 760 _1 1 _2 ./v.vda \n", true},
      {"#postdata $b _2 ./p.pos \r\n#scalarfield 360\r\n", true},
  };
  for (const Case& c : cases) {
    app::CommandLine l;
    l.demo = writedemo("draws.dem", std::string("#demovers 60\n") + c.lines);
    EXPECT_EQ(app::commandlinedraws(l), c.draws) << c.lines;
  }
  app::CommandLine missing;
  missing.demo = scratch + "/missing.dem";
  EXPECT_FALSE(app::commandlinedraws(missing));
  EXPECT_FALSE(app::commandlinedraws(app::CommandLine{}));
  // A structure file on the command line is plotted once loaded.
  EXPECT_TRUE(app::commandlinedraws(app::parsecommandline("/p/q.fes")));
}

TEST_F(Startup, StartMakesTheMacroStructureCurrent) {
  EXPECT_EQ(currentstructtype, 1);
  EXPECT_EQ(currentstruct, &macrostruct);
  EXPECT_EQ(languageflag, 1);
  EXPECT_GT(winslots[0].width, 0);
  EXPECT_GT(winslots[0].height, 0);
}

TEST_F(Startup, DemoVersionIsChecked) {
  MessageCapture capture;
  play(writedemo("old.dem", "#demovers 59\n#changestruct _1 2\n"));
  // The warning box is shown even during playback; the file's lines do not run.
  EXPECT_EQ(capture.count("New program version\n Old demo files are obsolete \n Update demo files"), 1);
  EXPECT_EQ(currentstructtype, 1);
  EXPECT_EQ(countmessages("Demo file finished"), 1);
  messages.clear();
  play(scratch + "/missing.dem");
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[1], "File can not be opened\n" + scratch + "/missing.dem");
}

// The README's run command without a display: the program plays the demo file given on
// its command line, prints its messages and leaves with exit code 0.
TEST(Program, RunsADemoFileHeadlessAndExits) {
  const std::string cmd = "QT_QPA_PLATFORM=offscreen " + std::string(VORNIKA_BINARY_DIR) + "/app/vornika " + std::string(VORNIKA_SOURCE_DIR) +
                          "/examples/start.dem 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  std::array<char, 256> buf{};
  while (fgets(buf.data(), buf.size(), p)) out += buf.data();
  const int status = pclose(p);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Demo-File: start.dem"), std::string::npos) << out;
  EXPECT_NE(out.find("Demo file finished"), std::string::npos) << out;
}

namespace {

struct HeadlessRun {
  int status = -1;
  std::string out, err;
};

// Runs the program headless on a demo file; standard output and standard error apart.
HeadlessRun runheadless(const std::string& demofile, const std::string& folder) {
  const std::string errfile = folder + "/stderr.txt";
  // A runtime folder of its own keeps Qt's note about a missing one off standard error.
  const std::string runtime = folder + "/xdg";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  const std::string cmd = "XDG_RUNTIME_DIR=\"" + runtime + "\" QT_QPA_PLATFORM=offscreen " + std::string(VORNIKA_BINARY_DIR) + "/app/vornika \"" + demofile +
                          "\" 2>\"" + errfile + "\"";
  HeadlessRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 256> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errfile);
  r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return r;
}

}  // namespace

// Headless runs tell a script whether they worked: a demo whose command fails or is refused
// prints the failure on standard error and leaves with status 1; a clean demo leaves with 0
// and prints no error.
TEST_F(Startup, HeadlessRunsReportFailureInTheirExitStatus) {
  namespace fs = std::filesystem;
  fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes", scratch + "/plate.fes");
  // A load file for nodes the plate does not have.
  play(writedemo("load.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"));
  ASSERT_GT(festruct.elemcount, 0);
  createnodeloads(3);
  nodeloadtab.count = 1;
  nodeloadtab.records[1] = {5, 2, 0, 0, 0, 1, 0, 0, 0, 0};
  nodeloadtab.values[1] = {1.f, 0.f, -2.f, 2.f, 0.f, 0.f};
  nodeloadtab.nodelists[1] = {900, 901};
  ASSERT_EQ(writeloadfile((scratch + "/unknown").c_str(), true), FileResult::ok);
  resetloadstate();
  writedemo("damaged.fes", std::string(60, '\x07'));
  const std::string head = "#demovers 60\n#changestruct _1 2 \n";
  const std::string plate = head + "#loadstruct _1 2 _2 0 0 _3 ./plate \n";
  struct Case {
    const char* name;
    std::string demo;
    int status;
    const char* error;  // a text standard error must hold; null: nothing on it
  };
  const Case cases[] = {
      {"clean", plate + "#savestruct _1 2 _2 1 _3 ./copy.fes \n", 0, nullptr},
      {"save into a missing folder", plate + "#savestruct _1 2 _2 1 _3 ./nofolder/copy.fes \n", 1,
       "Can not write the element file"},
      {"damaged file", head + "#loadstruct _1 2 _2 1 0 _3 ./damaged.fes \n", 1, "Can not read the element file"},
      {"unknown IDs in a load file", plate + "#loadstruct _1 4 _2 1 0 _3 ./unknown.lqd \n", 1,
       "ids of nodes or elements that do not exist"},
      {"missing file", head + "#loadstruct _1 2 _2 0 0 _3 ./nothere \n", 1, "can not be opened"},
      {"line without a file name", head + "#loadstruct _1 2 _2 0 0 \n", 1, "without a file name"},
      {"missing nested demo", head + "#demofile nothere.dem\n", 1, "File can not be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HeadlessRun r = runheadless(writedemo("run.dem", c.demo), scratch);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE(r.out.find("Demo file finished"), std::string::npos) << r.out;
    if (c.error)
      EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    else
      EXPECT_EQ(r.err, "") << r.out;
  }
  EXPECT_TRUE(fs::exists(scratch + "/copy.fes"));
}
