#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "application.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/structure.h"
#include "support/appfixture.h"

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

TEST_F(Startup, StartMakesTheMacroStructureCurrent) {
  EXPECT_EQ(currentstructtype, 1);
  EXPECT_EQ(currentstruct, &macrostruct);
  EXPECT_EQ(languageflag, 1);
  EXPECT_GT(winslots[0].width, 0);
  EXPECT_GT(winslots[0].height, 0);
}

TEST_F(Startup, DemoVersionIsChecked) {
  testing::internal::CaptureStdout();
  play(writedemo("old.dem", "#demovers 59\n#changestruct _1 2\n"));
  const std::string out = testing::internal::GetCapturedStdout();
  // The warning box is shown even during playback; the file's lines do not run.
  EXPECT_NE(out.find("New program version\n Old demo files are obsolete \n Update demo files"), std::string::npos);
  EXPECT_EQ(currentstructtype, 1);
  EXPECT_EQ(countmessages("Demo file finished"), 1);
  messages.clear();
  play(scratch + "/missing.dem");
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[1], "File can not be opend\n" + scratch + "/missing.dem");
}

// The README's run command without a display: the program plays the demo file given on
// its command line, prints its messages and leaves with exit code 0.
TEST(Program, RunsADemoFileHeadlessAndExits) {
  const std::string cmd = "QT_QPA_PLATFORM=offscreen " VORNIKA_BINARY_DIR "/app/vornika " VORNIKA_SOURCE_DIR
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
