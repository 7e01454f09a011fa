#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "application.h"
#include "support/appfixture.h"

using Startup = AppFixture;

TEST_F(Startup, CommandLineNamesTheDemoFile) {
  struct Case {
    std::vector<std::string> args;
    std::string demo;
  };
  const Case cases[] = {
      {{"vornika", "a.dem"}, "a.dem"},
      {{"vornika", "\"/tmp/my demo.DEM\""}, "/tmp/my demo.DEM"},
      {{"vornika", "x.Dem"}, ""},  // mixed-case extensions are not recognised
      {{"vornika"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    EXPECT_EQ(app::demofileargument(static_cast<int>(argv.size()), argv.data()), c.demo);
  }
}

TEST_F(Startup, DemoVersionIsChecked) {
  play(writedemo("old.dem", "#demovers 59\n#plotstruct\n"));
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "New program version\n Old demo files are obsolete \n Update demo files");
  messages.clear();
  play(scratch + "/missing.dem");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "File can not be opend");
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
  EXPECT_NE(out.find("Demo file finished"), std::string::npos) << out;
}
