// Where the windows a new user opens first stand on a desktop, and what they show of
// themselves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/state.h"
#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/viewcmd.h"
#include "cpprout/subdivision/division.h"
#include "cpprout/subdivision/state.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "x11fixture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

class DialogPlaces : public AppFixture {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) SKIP_OR_FAIL_UNDER_CI("no X display");
    if (QGuiApplication::platformName() != QLatin1String("xcb")) SKIP_OR_FAIL_UNDER_CI("window platform is not xcb");
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    // The macro strip of the examples, with nothing to save at the end (no exit question).
    for (const char* f : {"strip.mes", "strip.mut"})
      fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/" + f, scratch + "/" + f);
    currentstructtype = kMacroStruct;
    currentstruct = &macrostruct;
    ASSERT_EQ(readstructfile(1, (scratch + "/strip.mes").c_str(), 0, 0, 0, 0), FileResult::ok);
  }
  void TearDown() override {
    if (!scratch.empty()) savedforexit(scratch + "/kept");
    AppFixture::TearDown();
  }
};

// On a test screen of 1280 x 1000 or more the view sheet and then the PostScript dialog both open
// at the right screen edge, beside the picture, one above the other instead of at the same
// height; a menu command whose dialog is open brings it to the front.
TEST_F(DialogPlaces, DialogsOpenBesideThePictureAndNotOnEachOther) {
  if (IsSkipped() || HasFatalFailure()) return;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  if (screen.width() < 1280 || screen.height() < 1000) SKIP_OR_FAIL_UNDER_CI("screen smaller than 1280 x 1000");
  runcommand(58, 0, nullptr);  // the view sheet
  runcommand(73, 0, nullptr);  // the PostScript dialog
  ASSERT_TRUE(viewcmd && viewcmd->sheet && postscriptcmd && postscriptcmd->dialog);
  auto* sheet = static_cast<QWidget*>(viewcmd->sheet->nativewidget());
  auto* output = static_cast<QWidget*>(postscriptcmd->dialog->nativewidget());
  ASSERT_TRUE(waitfor([&] { return sheet->isVisible() && output->isVisible(); }));
  const QRect a = sheet->frameGeometry(), b = output->frameGeometry();
  EXPECT_FALSE(a.intersects(b)) << a.x() << "," << a.y() << " " << a.width() << "x" << a.height() << " and "
                                << b.x() << "," << b.y() << " " << b.width() << "x" << b.height();
  EXPECT_EQ(a.right(), screen.right());
  EXPECT_EQ(b.right(), screen.right());

  // The view sheet is put under the PostScript dialog; the menu command raises it again.
  output->raise();
  waitfor([] { return false; });
  runcommand(58, 0, nullptr);
  ASSERT_TRUE(waitfor([&] {
    const QWidget* at = QApplication::widgetAt(sheet->mapToGlobal(QPoint(sheet->width() / 2, 5)));
    return at && at->window() == sheet;
  }));
}

// Every page tab of the division sheet lies inside the tab strip at the sheet's default size:
// no scroll arrows hide the page that meshes.
TEST_F(DialogPlaces, DivisionSheetShowsEveryPageTab) {
  if (IsSkipped() || HasFatalFailure()) return;
  runcommand(32, 0, nullptr);
  ASSERT_TRUE(divisioncmd && divisioncmd->sheet);
  auto* sheet = static_cast<QWidget*>(divisioncmd->sheet->nativewidget());
  ASSERT_TRUE(waitfor([&] { return sheet->isVisible(); }));
  auto* tabs = sheet->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  QTabBar* bar = tabs->tabBar();
  ASSERT_GE(bar->count(), 5);
  for (int i = 0; i < bar->count(); ++i)
    EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << bar->tabText(i).toStdString();
  bool subdivision = false;
  for (int i = 0; i < bar->count(); ++i) subdivision |= bar->tabText(i) == QStringLiteral("Subdivision");
  EXPECT_TRUE(subdivision);
}

}  // namespace

namespace {

// "Get load file" while the PostScript dialog is open: its dialog is mapped on the desktop
// like any other.
TEST_F(DialogPlaces, GetLoadFileOpensWhileThePostScriptDialogIsOpen) {
  if (IsSkipped() || HasFatalFailure()) return;
  fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes", scratch + "/plate.fes");
  currentstructtype = kFeStruct;
  currentstruct = &festruct;
  ASSERT_EQ(readstructfile(2, (scratch + "/plate.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  runcommand(73, 0, nullptr);
  ASSERT_TRUE(postscriptcmd && postscriptcmd->dialog);
  auto* output = static_cast<QWidget*>(postscriptcmd->dialog->nativewidget());
  ASSERT_TRUE(waitfor([&] { return output->isVisible(); }));
  runcommand(17, 0, nullptr);
  ASSERT_TRUE(loadstructcmd && loadstructcmd->dialogwindow());
  auto* load = static_cast<QWidget*>(loadstructcmd->dialogwindow()->nativewidget());
  EXPECT_TRUE(waitfor([&] { return load->isVisible() && load->windowHandle() && load->windowHandle()->isExposed(); }));
  loadstructcmd->close();
}

}  // namespace
