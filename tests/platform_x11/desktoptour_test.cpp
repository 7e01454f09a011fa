// The tour played on the desktop, step by step as a user plays it (each pause answered with
// "Show next"), writes the same PostScript page as the tour played headless: the headless
// window has the desktop's default size, so a demo's pages do not depend on where it ran.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cpprout/framework/demosession.h"
#include "cpprout/framework/pausewindow.h"
#include "cpprout/framework/state.h"
#include "platform/boxes.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/files.h"
#include "x11fixture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

class DesktopTour : public AppFixture {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_X11();
    AppFixture::SetUp();
  }
  void TearDown() override {
    if (scratch.empty()) return;
    savedforexit(scratch + "/kept");
    AppFixture::TearDown();
  }
};

TEST_F(DesktopTour, WritesTheSamePageAsHeadless) {
  // Pages match where the screen has the size a headless run assumes.
  const QSize screen = QGuiApplication::primaryScreen()->size();
  if (screen.width() != platform::kHeadlessDesktopWidth || screen.height() != platform::kHeadlessDesktopHeight)
    GTEST_SKIP() << "the screen is not " << platform::kHeadlessDesktopWidth << " x "
                 << platform::kHeadlessDesktopHeight;
  const std::string examples = std::string(VORNIKA_SOURCE_DIR) + "/examples";
  const std::string desk = scratch + "/desktop", alone = scratch + "/headless";
  fs::copy(examples, desk, fs::copy_options::recursive);
  fs::copy(examples, alone, fs::copy_options::recursive);

  const std::string cmd = "cd \"" + alone + "\" && env -u DISPLAY QT_QPA_PLATFORM=offscreen " + std::string(VORNIKA_BINARY_DIR) +
                          "/app/vornika tour.dem >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  // The user's "Show next" at every pause of the step playback.
  int answered = 0;
  QTimer next;
  QObject::connect(&next, &QTimer::timeout, [&answered] {
    if (demosession && demosession->waitstate < 0) {
      shownextimage();
      ++answered;
    }
  });
  next.start(10);
  const fs::path before = fs::current_path();
  fs::current_path(desk);
  play(desk + "/tour.dem");
  fs::current_path(before);
  next.stop();
  EXPECT_GT(answered, 5);

  const std::string page = readfile(desk + "/tour.ps");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(undatedpostscript(page), undatedpostscript(readfile(alone + "/tour.ps")));
}

}  // namespace
