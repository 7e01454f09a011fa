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

// Base of the fixtures: without an X display, or when Qt runs on another platform, every
// test is skipped (a derived SetUp returns when IsSkipped()).
class X11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      GTEST_SKIP() << "window platform is not xcb";
  }
};
