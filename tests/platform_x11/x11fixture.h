// Pieces shared by the tests on the real X display: the skip rule, waiting on the event
// loop, and finding a top-level window by its title.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/state.h"
#include "mfcrout/mainfrm.h"

// Runs the event loop until the condition holds or three seconds have passed.
inline bool waitfor(const std::function<bool()>& condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < 3000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
}

// On the real display a message box waits for a user. While one of these lives, each box a
// step puts up takes the next expected answer at once (after an optional look at the box);
// a box beyond them fails the test with its text and is closed as by Escape, so that no test
// waits for input. The texts of all boxes are kept in order.
class BoxAnswers {
 public:
  using Look = std::function<void(QMessageBox&)>;
  BoxAnswers() {
    QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
    timer.start(20);
  }
  ~BoxAnswers() { EXPECT_TRUE(queued.empty()) << queued.size() << " expected box(es) not shown"; }
  BoxAnswers(const BoxAnswers&) = delete;
  BoxAnswers& operator=(const BoxAnswers&) = delete;
  // The next box is answered with the button (and looked at before).
  void expect(QMessageBox::StandardButton button, Look look = {}) { queued.push_back({button, std::move(look)}); }
  const std::vector<std::string>& texts() const { return seen; }

 private:
  void answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    seen.push_back(box->text().toStdString());
    QAbstractButton* button = nullptr;
    if (!queued.empty()) {
      const auto [wanted, look] = queued.front();
      queued.pop_front();
      if (look) look(*box);
      button = box->button(wanted);
      EXPECT_NE(button, nullptr) << "the box has not the expected button: " << seen.back();
    } else {
      ADD_FAILURE() << "unexpected box: " << seen.back();
    }
    if (button)
      button->click();
    else
      box->done(0);  // as Escape: No, or OK
  }
  std::deque<std::pair<QMessageBox::StandardButton, Look>> queued;
  std::vector<std::string> seen;
  QTimer timer;
};

// The main window as the start-up makes it: window slot 0 is the screen, the menu the
// built-in one (no interface file).
inline void createstartupmainframe() {
  int32_t screen[2];
  desktopsize(screen);
  winslots[0].width = screen[0];
  winslots[0].height = screen[1];
  mfc::createmainframe();
  mfc::buildmenu("/nonexistent/voka_interface.ini");
}

inline QWindow* findwindow(const std::string& title) {
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->title().toStdString() == title) return w;
  return nullptr;
}

// Under CI (VORNIKA_CI set) the X display is part of the job: a window test that would
// skip for the want of one fails instead, so that a runner without Xvfb cannot pass by
// skipping every window test.
inline bool underci() {
  const char* ci = std::getenv("VORNIKA_CI");
  return ci && *ci;
}
// Skips the test, or fails it under CI; returns from the calling function either way.
#define SKIP_OR_FAIL_UNDER_CI(why)                       \
  do {                                                   \
    if (underci()) {                                     \
      GTEST_FAIL() << why << " (VORNIKA_CI is set)";     \
    }                                                    \
    GTEST_SKIP() << why;                                 \
  } while (0)

// Base of the fixtures: without an X display, or when Qt runs on another platform, every
// test is skipped, or fails under CI (a derived SetUp returns when IsSkipped() or
// HasFatalFailure()).
// Skips (or fails under CI) without an X display or when Qt runs on another platform.
#define SKIP_WITHOUT_X11()                                                              \
  do {                                                                                  \
    const char* display = std::getenv("DISPLAY");                                       \
    if (!display || !*display) SKIP_OR_FAIL_UNDER_CI("no X display");                   \
    if (QGuiApplication::platformName() != QLatin1String("xcb"))                        \
      SKIP_OR_FAIL_UNDER_CI("window platform is not xcb");                              \
  } while (0)

class X11Test : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_WITHOUT_X11(); }
};
