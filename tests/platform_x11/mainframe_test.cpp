// The main frame on the real X display: title and place, the message window, the menu
// with its enable rules, the status bar's idle text, and a close box that does nothing.
#include "mfcrout/mainfrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <cstdlib>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "x11fixture.h"

namespace {

class MainFrameTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // As at a program's start: no main frame that an earlier test of the process left.
    mfc::destroymainframe();
    resetframeworkstate();
    resetmodelstate();
    resetmessages();
  }
  void TearDown() override {
    mfc::destroymainframe();
    resetframeworkstate();
    resetmodelstate();
    resetmessages();
  }
  static QMainWindow* frame() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<QMainWindow*>(w); m && m->windowTitle() == QLatin1String("VORNIKA"))
        return m;
    return nullptr;
  }
  static QMenu* popup(QMainWindow* f, const char* title) {
    for (QAction* a : f->menuBar()->actions())
      if (a->menu() && a->text() == QLatin1String(title)) return a->menu();
    return nullptr;
  }
  static QAction* item(QMenu* m, int32_t id) {
    for (QAction* a : m->actions())
      if (a->data().toInt() == id) return a;
    return nullptr;
  }
};

TEST_F(MainFrameTest, OpensBelowTheGraphicsWindowWithMessagesMenuAndStatusBar) {
  mfc::createmainframe();
  QMainWindow* f = frame();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(mfc::mainframeopen());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(f->geometry().x(), screen.x() + 10);
  EXPECT_GE(f->geometry().width(), 400);
  EXPECT_GE(f->geometry().y(), screen.y() + screen.height() * 2 / 3);
  EXPECT_LE(f->frameGeometry().bottom(), screen.bottom());
  EXPECT_TRUE(f->menuBar()->actions().isEmpty());  // no menu before buildmenu

  // The message window shows what the message routines append.
  msgtext("first line");
  auto* edit = f->findChild<QPlainTextEdit*>(QStringLiteral("1406"));
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->toPlainText().contains(QLatin1String("first line")));

  EXPECT_EQ(f->statusBar()->currentMessage(),
            QLatin1String("VORNIKA: FE modelling in connection with AutoCAD"));

  // Only Stop ends the program: the close box is ignored.
  EXPECT_FALSE(f->close());
  EXPECT_TRUE(f->isVisible());

  mfc::buildmenu("/nonexistent/voka_interface.ini");
  ASSERT_EQ(f->menuBar()->actions().size(), 8);
  QMenu* interface = popup(f, "Interface");
  ASSERT_NE(interface, nullptr);
  EXPECT_NE(item(interface, 32900), nullptr);  // NASTRAN
  EXPECT_EQ(item(interface, 32898), nullptr);  // customer items need their keyword
  EXPECT_EQ(item(interface, 32916), nullptr);
  EXPECT_FALSE(interface->actions().back()->isSeparator());

  // Enable states and the structure item's text are set when a popup opens.
  QMenu* structure = popup(f, "Structure");
  ASSERT_NE(structure, nullptr);
  Q_EMIT structure->aboutToShow();
  EXPECT_FALSE(item(structure, 32795)->isEnabled());  // "Save to file" with no elements
  EXPECT_TRUE(item(structure, 32796)->isEnabled());   // "Load file"
  EXPECT_EQ(item(structure, 32890)->text(), QLatin1String("Activate FE-Str"));
  EXPECT_EQ(item(structure, 32796)->statusTip(), QLatin1String("Load macro structure from file"));
}

}  // namespace
