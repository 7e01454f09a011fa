// Test main: the QApplication is built in the environment's SetUp, never before
// GoogleTest has parsed its flags, so listing the tests needs no display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cpprout/commands/dispatcher.h"
#include "mfcrout/dialogclasses.h"
#include "platform/application.h"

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
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new QtEnvironment);
  // The command table and every hook table, as the program fills them at start-up.
  installlibraryhooks();
  return RUN_ALL_TESTS();
}
