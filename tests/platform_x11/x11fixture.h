// Pieces shared by the tests on the real X display: the skip rule, waiting on the event
// loop, and finding a top-level window by its title.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <string>

// Runs the event loop until the condition holds or three seconds have passed.
inline bool waitfor(const std::function<bool()>& condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < 3000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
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
