// Test main: the QApplication is built in the environment's SetUp, never before
// GoogleTest has parsed its flags, so listing the tests needs no display.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/hook.h"
#include "cpprout/framework/state.h"
#include "mfcrout/dialogclasses.h"
#include "platform/application.h"
#include "support/hookwatch.h"

namespace {
int gargc = 1;
char gname[] = "vornika_test";
char* gargv[] = {gname, nullptr};

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Desktop tests run on the shared X display; every other test program offscreen.
    const char* desktop = std::getenv("VORNIKA_DESKTOP_TESTS");
    const char* display = std::getenv("DISPLAY");
    if (desktop && *desktop && display && *display)
      setenv("QT_QPA_PLATFORM", "xcb", 1);
    else if (!std::getenv("QT_QPA_PLATFORM"))
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::initapplication(gargc, gargv);
    mfc::installdialogclasses();
  }
  void TearDown() override { platform::exitapplication(); }
};

// A required hook called while empty, or a hook filled twice, is a fault of the program (or of
// a fixture that did not install what the code needs, or put a stand-in in without
// support/hookprobe.h): the test during which it happens fails, and faults outside any test
// fail the program.
class HookWatch : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    hookwatch::expected = 0;
    atstart = hookfaults();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    const long calls = hookfaults() - atstart;
    EXPECT_EQ(calls, hookwatch::expected)
        << "hook faults: required hooks called before they were installed, hooks filled twice (their names are on "
           "standard error)";
    withintests += calls;
  }
  long outsidetests() const { return hookfaults() - withintests; }

 private:
  long atstart = 0;
  long withintests = 0;
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new QtEnvironment);
  // The command table and every hook table, as the program fills them at start-up.
  installlibraryhooks();
  auto* watch = new HookWatch;  // the listener list owns it
  ::testing::UnitTest::GetInstance()->listeners().Append(watch);
  const int status = RUN_ALL_TESTS();
  if (watch->outsidetests() > 0) {
    std::fprintf(stderr, "vornika_test: %ld hook faults (empty required hooks called, hooks filled twice) outside any test\n",
                 watch->outsidetests());
    return 1;
  }
  return status;
}
