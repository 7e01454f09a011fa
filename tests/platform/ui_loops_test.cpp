// Message loops, wake-up, quit and timers on the event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/loops.h"

namespace {

class UiLoops : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::killalltimers();
    platform::clearquit();
  }
};

TEST_F(UiLoops, ModalLoopEndsWhenATimerSetsTheFlag) {
  int32_t flag = 0;
  int ticks = 0;
  platform::starttimer(95, 5, [&] {
    if (++ticks == 3) flag = 4;
  });
  EXPECT_EQ(platform::modalloop(&flag), 4);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(platform::loopdepth(), 0);
}

TEST_F(UiLoops, WaitWhileNegativeEndsAtZero) {
  int32_t state = -1;
  platform::starttimer(96, 5, [&] {
    state = 0;
    platform::killtimer(96);  // one-shot, as the playback delay uses it
  });
  EXPECT_EQ(platform::waitwhilenegative(&state), 0);
  EXPECT_FALSE(platform::timerrunning(96));
}

TEST_F(UiLoops, QuitEndsNestedAndOuterLoops) {
  int32_t outer = 0, inner = 0;
  bool innerended = false;
  platform::starttimer(1, 5, [&] {
    platform::killtimer(1);
    platform::modalloop(&inner);  // a nested wait inside an event of the outer loop
    innerended = true;
  });
  platform::starttimer(2, 30, [] {
    platform::killtimer(2);
    platform::quit(1);
  });
  EXPECT_EQ(platform::modalloop(&outer), 0);
  EXPECT_TRUE(innerended);
  EXPECT_TRUE(platform::quitrequested());
  EXPECT_EQ(platform::quitcode(), 1);
  // Once quit was asked, a new loop does not wait at all.
  EXPECT_EQ(platform::modalloop(&outer), 0);
  EXPECT_EQ(platform::runmainloop(), 1);
}

TEST_F(UiLoops, WakeEndsTheWaitForAFlagSetElsewhere) {
  int32_t flag = 0;
  std::thread other([&flag] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    flag = 1;
    platform::wake();
  });
  // Ensure the loop's wake target exists before the other thread wakes it.
  platform::drainmessages();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(platform::modalloop(&flag), 1);
  other.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(UiLoops, DrainMessagesRunsWhatWaitsWithoutWaiting) {
  int calls = 0;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&calls] { ++calls; }, Qt::QueuedConnection);
  EXPECT_EQ(calls, 0);
  platform::drainmessages();
  EXPECT_EQ(calls, 1);
  platform::drainmessages();  // nothing waits: returns at once
  EXPECT_EQ(calls, 1);
}

TEST_F(UiLoops, MainLoopCallsItsHookAfterEveryBatchUntilQuit) {
  int hooks = 0;
  platform::setmainloophook([&hooks] {
    if (++hooks == 3) platform::quit(7);
  });
  platform::starttimer(3, 2, [] {});
  EXPECT_EQ(platform::runmainloop(), 7);
  EXPECT_EQ(hooks, 3);
  platform::setmainloophook(nullptr);
}

TEST_F(UiLoops, RestartingATimerReplacesItsCallback) {
  int a = 0, b = 0;
  int32_t done = 0;
  platform::starttimer(5, 1000, [&a] { ++a; });
  platform::starttimer(5, 2, [&] {
    ++b;
    done = 1;
  });
  platform::modalloop(&done);
  platform::killtimer(5);
  EXPECT_EQ(a, 0);
  EXPECT_GE(b, 1);
  EXPECT_FALSE(platform::timerrunning(5));
}

}  // namespace
