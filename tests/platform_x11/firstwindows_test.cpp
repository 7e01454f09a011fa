// What a new user sees first on a desktop: the main frame at its default size shows every
// top-level menu, and a dialog opening in its default place stands beside the message
// window, not over its newest lines.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/model/state.h"
#include "mfcrout/mainfrm.h"
#include "platform/dialogs.h"
#include "x11fixture.h"

namespace {

class FirstWindows : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    resetframeworkstate();
    resetmodelstate();
    createstartupmainframe();
    frame = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<QMainWindow*>(w)) frame = m;
  }
  void TearDown() override {
    mfc::destroymainframe();
    resetframeworkstate();
    resetmodelstate();
  }
  QMainWindow* frame = nullptr;
};

// Checked at the default size and again with a narrow place remembered from an earlier run.
TEST_F(FirstWindows, DefaultMainWindowShowsEveryTopLevelMenu) {
  for (const WindowSlot slot : {WindowSlot{}, WindowSlot{20, 20, 300, 200}}) {
    SCOPED_TRACE(slot.width);
    if (slot.width > 0) {
      mfc::destroymainframe();
      winslots[6] = slot;
      mfc::createmainframe();
      mfc::buildmenu("/nonexistent/voka_interface.ini");
      frame = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(w)) frame = m;
    }
    ASSERT_NE(frame, nullptr);
    QMenuBar* bar = frame->menuBar();
    ASSERT_TRUE(waitfor([bar] { return bar->isVisible() && bar->width() > 0; }));
    QCoreApplication::processEvents();
    const QList<QAction*> menus = bar->actions();
    ASSERT_EQ(menus.size(), 8);
    for (QAction* a : menus) {
      const QRect g = bar->actionGeometry(a);
      EXPECT_FALSE(g.isEmpty()) << a->text().toStdString();
      EXPECT_TRUE(bar->rect().contains(g)) << a->text().toStdString() << " ends at " << g.right()
                                           << ", the bar at " << bar->rect().right();
    }
    // The "»" button of menus that do not fit stays hidden.
    for (QToolButton* b : bar->findChildren<QToolButton*>())
      EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
  }
}

TEST_F(FirstWindows, DialogsOpenBesideTheNewestMessageLines) {
  ASSERT_NE(frame, nullptr);
  // Dialogs as large as these need a screen of at least 1024 x 768 to stand beside anything.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  if (screen.width() < 1024 || screen.height() < 768) SKIP_OR_FAIL_UNDER_CI("screen smaller than 1024 x 768");
  auto* messages = frame->findChild<QPlainTextEdit*>(QStringLiteral("1406"));
  ASSERT_NE(messages, nullptr);
  ASSERT_TRUE(waitfor([messages] { return messages->isVisible(); }));
  // The newest lines are at the bottom of the message area, left-aligned: the bottom
  // quarter of its left half must stay uncovered.
  const QRect area(messages->mapToGlobal(QPoint(0, 0)), messages->size());
  const QRect newest(area.x(), area.y() + area.height() * 3 / 4, area.width() / 2, area.height() / 4);
  // The plot dialog, the layer dialog and the PostScript dialog, each in an unset slot.
  for (int32_t id : {138, 139, 302}) {
    SCOPED_TRACE(id);
    std::unique_ptr<platform::Dialog> d = platform::Dialog::create(id);
    ASSERT_NE(d, nullptr);
    d->show();
    winslots[2] = WindowSlot{};
    placewindow(d.get(), 2);
    auto* w = static_cast<QWidget*>(d->nativewidget());
    ASSERT_TRUE(waitfor([w] { return w->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->frameGeometry().intersects(newest))
        << "dialog " << w->frameGeometry().x() << "," << w->frameGeometry().y() << " "
        << w->frameGeometry().width() << "x" << w->frameGeometry().height() << ", newest lines at "
        << newest.x() << "," << newest.y() << " " << newest.width() << "x" << newest.height();
  }
}

}  // namespace
