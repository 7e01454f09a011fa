// The Cancel window and the protocol of a long operation.
#include "cpprout/framework/cancelwindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/windowslots.h"
#include "platform/dialogs.h"
#include "platform/loops.h"

namespace {

// Both ends of each test reset the framework state, since the tests share abortflag, winslots and
// cancelwindow; the quiet case, for one, needs to start with no dialog created.
class CancelWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetframeworkstate();
    setmessagetext("");
    winslots[0] = WindowSlot{0, 0, 1200, 900};
  }
  void TearDown() override {
    // A timer whose callback has not run yet would otherwise fire in a later test's dispatch.
    platform::killalltimers();
    resetframeworkstate();
  }
};

// Null until a showcancel has created the dialog. hidecancel only hides it, so the pointer can
// still be queried after an operation ends.
platform::Dialog* canceldialog() {
  return cancelwindow ? cancelwindow->dialog.get() : nullptr;
}

// A long operation as the system's operations run it; returns the steps done.
int longoperation(int steps, int clickat) {
  // showcancel also clears abortflag, so a press left from an earlier operation cannot stop this
  // one.
  showcancel(0, 0);
  int done = 0;
  for (int i = 0; i < steps; ++i) {
    // With clickat 10, passes 0 to 9 are counted; in pass 10 the timer's click sets abortflag
    // during the drain, and the break comes before the count, so 10 is returned. A clickat of -1
    // matches no pass.
    if (i == clickat) {
      // The user clicks the button; the click is delivered by the next dispatch.
      platform::starttimer(1, 0, [] {
        // Killed first so that the click comes once, not at each later dispatch.
        platform::killtimer(1);
        if (platform::Dialog* d = canceldialog()) d->control(1)->click();
      });
    }
    // The flag can only change while messages are dispatched, so the drain has to come before the
    // test of abortflag.
    drainmessages();
    if (abortflag) {
      msgid(63300);
      break;
    }
    ++done;
  }
  // Reached after a break as well, so the dialog is hidden on both ways out.
  hidecancel();
  return done;
}

TEST_F(CancelWindowTest, TemplateTextsAndPlaceAtSlot7) {
  winslots[7] = WindowSlot{40, 60, 0, 0};
  showcancel(0, 0);
  platform::Dialog* d = canceldialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isvisible());
  EXPECT_EQ(d->text(), "Cancel");
  ASSERT_NE(d->control(1), nullptr);
  EXPECT_EQ(d->control(1)->text(), "Cancel");
  std::vector<std::string> statics;
  for (platform::Control* c : d->controls())
    if (c->kind() == platform::ControlKind::statictext) statics.push_back(c->text());
  EXPECT_EQ(statics, (std::vector<std::string>{"You may interrupt calculation resp.",
                                               "data transfer with followig button"}));
  int32_t r[4];
  d->getrect(r);
  EXPECT_EQ(r[0], 40);
  EXPECT_EQ(r[1], 60);
  EXPECT_EQ(winslots[7].x, 40);
  auto* w = static_cast<QWidget*>(d->nativewidget());
  EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
  hidecancel();
  EXPECT_FALSE(d->isvisible());
}

TEST_F(CancelWindowTest, ClickStopsTheOperationAndTheNextStartsClear) {
  EXPECT_EQ(longoperation(50, 10), 10);
  // hidecancel leaves the flag set, so the caller can still see that the operation was
  // interrupted.
  EXPECT_EQ(abortflag, 1);
  EXPECT_NE(messagewindowtext().find("Interrupted with  Ctrl+C"), std::string::npos);
  ASSERT_NE(canceldialog(), nullptr);
  EXPECT_FALSE(canceldialog()->isvisible());

  // Emptied so that the last check cannot find the first operation's message.
  setmessagetext("");
  showcancel(0, 0);
  EXPECT_EQ(abortflag, 0);
  EXPECT_TRUE(canceldialog()->isvisible());
  hidecancel();
  EXPECT_EQ(longoperation(20, -1), 20);
  EXPECT_EQ(messagewindowtext().find("Interrupted"), std::string::npos);
}

TEST_F(CancelWindowTest, EnterPressesCancelEscapeAndCloseDoNothing) {
  showcancel(0, 0);
  auto* w = static_cast<QWidget*>(canceldialog()->nativewidget());
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers before it returns, so the flag can be checked without a drain.
  QCoreApplication::sendEvent(w, &esc);
  canceldialog()->requestclose();
  EXPECT_EQ(abortflag, 0);
  EXPECT_TRUE(canceldialog()->isvisible());
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &enter);
  EXPECT_EQ(abortflag, 1);
  EXPECT_FALSE(canceldialog()->isvisible());
}

TEST_F(CancelWindowTest, QuietOperationsOnlyClearTheFlag) {
  abortflag = 1;
  hidecancel();  // never created: nothing
  showcancel(1, 0);
  EXPECT_EQ(abortflag, 0);
  EXPECT_EQ(canceldialog(), nullptr);
  // Set again so that the forced call is seen to clear it too.
  abortflag = 1;
  showcancel(1, 1);  // forced
  EXPECT_EQ(abortflag, 0);
  ASSERT_NE(canceldialog(), nullptr);
  EXPECT_TRUE(canceldialog()->isvisible());
  // A press when no operation runs: hidden, flag set until the next start clears it.
  interruptRequest();
  EXPECT_EQ(abortflag, 1);
  EXPECT_FALSE(canceldialog()->isvisible());
}

}  // namespace
