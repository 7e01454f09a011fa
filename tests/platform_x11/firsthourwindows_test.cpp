// Windows a new user meets in the first hour, on the real X display: a message box wide
// enough for its title, the help window beside the message window and inside the screen with
// a contents list of every page, and closed dialogs that stay closed when the current
// structure changes or the VDAFS sheet closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBrowser>
#include <filesystem>
#include <set>
#include <string>

#include "application.h"
#include "cpprout/editing/defelem.h"
#include "cpprout/editing/defnode.h"
#include "cpprout/editing/state.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/services.h"
#include "cpprout/model/state.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/state.h"
#include "mfcrout/glwindow.h"
#include "mfcrout/mainfrm.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/dialoghelpers.h"
#include "x11fixture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

class FirstHourWindows : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    app::resetprogramstate();
    createstartupmainframe();
    installgraphicshooks();
    installlibraryhooks();  // as the program fills them at start-up
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("helpwindow")) w->hide();
    destroygraphicswindow();
    mfc::destroymainframe();
    app::resetprogramstate();
  }
  static QMainWindow* mainframe() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<QMainWindow*>(w)) return m;
    return nullptr;
  }
  static QTextBrowser* helpwindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("helpwindow")) return qobject_cast<QTextBrowser*>(w);
    return nullptr;
  }
  BoxAnswers boxes;
};

// The box of the shortest warning ("No Load Set ID") holds the program's name in its title
// bar beside the title bar's icon and buttons: the window manager cuts a title that does not
// fit ("VO...KA").
TEST_F(FirstHourWindows, MessageBoxHoldsItsTitle) {
  int width = 0;
  QString title;
  boxes.expect(QMessageBox::Ok, [&](QMessageBox& box) {
    width = box.width();
    title = box.windowTitle();
  });
  platform::warningbox("No Load Set ID");
  ASSERT_EQ(title, QStringLiteral("VORNIKA"));
  QFont bold = QApplication::font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  // The title in a bold title font, an icon and three buttons of title-bar height each.
  const int needed = metrics.horizontalAdvance(title) + 4 * (metrics.height() + 8) + 40;
  EXPECT_GE(width, needed);
}

// Help > Help: the start page lists every page of the help folder as a link, and the window
// stands inside the screen, clear of the newest lines of the message window.
TEST_F(FirstHourWindows, HelpWindowListsEveryPageBesideTheMessages) {
  QMainWindow* frame = mainframe();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(waitfor([frame] { return frame->isVisible(); }));
  showhelp(0);
  QTextBrowser* help = helpwindow();
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(waitfor([help] { return help->isVisible(); }));
  QCoreApplication::processEvents();

  std::set<std::string> pages;
  for (const auto& f : fs::directory_iterator(std::string(VORNIKA_SOURCE_DIR) + "/resources/help/en"))
    if (f.path().extension() == ".htm" && f.path().filename() != "index.htm") pages.insert(f.path().filename().string());
  ASSERT_GT(pages.size(), 80u);
  const std::string html = help->toHtml().toStdString();
  for (const std::string& p : pages) EXPECT_NE(html.find("href=\"" + p + "\""), std::string::npos) << p;

  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect g = help->frameGeometry();
  EXPECT_TRUE(screen.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
  auto* messages = frame->findChild<QPlainTextEdit*>(QStringLiteral("1406"));
  ASSERT_NE(messages, nullptr);
  const QRect area(messages->mapToGlobal(QPoint(0, 0)), messages->size());
  const QRect newest(area.x(), area.y() + area.height() * 3 / 4, area.width() / 2, area.height() / 4);
  EXPECT_FALSE(g.intersects(newest)) << "help " << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
}

// "Define nodes" and "Define elements", closed by the user, stay closed when the other
// structure is activated and when the VDAFS sheet is opened and closed.
TEST_F(FirstHourWindows, ClosedDefinitionDialogsStayClosed) {
  creategraphicswindow();
  runcommand(7, 0, nullptr);
  ASSERT_NE(defnodecmd, nullptr);
  platform::Dialog* nodes = defnodecmd->dialogwindow();
  ASSERT_NE(nodes, nullptr);
  click(nodes, 2);
  runcommand(1, 0, nullptr);
  ASSERT_NE(defelemcmd, nullptr);
  platform::Dialog* elems = defelemcmd->dialogwindow();
  ASSERT_NE(elems, nullptr);
  click(elems, 2);
  auto hidden = [&] {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    return !nodes->isvisible() && !elems->isvisible();
  };
  ASSERT_TRUE(hidden());
  runcommand(53, 0, nullptr);  // Activate FE-Str
  EXPECT_TRUE(hidden());
  runcommand(53, 0, nullptr);  // Activate MacroStr
  EXPECT_TRUE(hidden());
  runcommand(76, 0, nullptr);  // the VDAFS sheet
  ASSERT_NE(vdafscmd, nullptr);
  boxes.expect(QMessageBox::No);  // "Save VDAFS data to disc ?"
  vdafscmd->close();
  EXPECT_TRUE(hidden());
}

}  // namespace
