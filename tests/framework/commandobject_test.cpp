// The nested waits of sub-commands and picks, and the standard close of a command dialog.
#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/commandobject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "platform/dialogs.h"
#include "platform/loops.h"
#include "support/appfixture.h"
#include "support/messagecapture.h"

namespace {

class CommandWaits : public ::testing::Test {
 protected:
  void SetUp() override {
    resetframeworkstate();
    resetmodelstate();
    capture.reconnect();  // the reset emptied the message hooks
  }
  void TearDown() override {
    platform::killalltimers();
    platform::clearquit();
    resetframeworkstate();
    resetmodelstate();
  }
  MessageCapture capture;
};

}  // namespace

// While a sub-command waits, every command is refused with the warning that names the
// waiting command; the sub-command's close ends the wait.
TEST_F(CommandWaits, SubcommandWaitRefusesCommandsUntilItsCloseEndsIt) {
  HandlerSpy spy(38);  // defcolor: would run on an empty structure
  int32_t openwhilewaiting = 0;
  platform::starttimer(71, 5, [&] {
    platform::killtimer(71);
    openwhilewaiting = pickloopopen;
    runcommand(38, 0, nullptr);
    endsubcommandwait();
  });
  EXPECT_EQ(waitsubcommand("font"), 1);
  EXPECT_EQ(openwhilewaiting, 1);
  EXPECT_EQ(capture.count("You must first close the last active command:   font"), 1) << capture.text();
  EXPECT_TRUE(spy.lines.empty());
  EXPECT_EQ(pickloopopen, 0);
  // Once the wait has ended, the command runs.
  runcommand(38, 0, nullptr);
  EXPECT_EQ(spy.lines.size(), 1u);
}

TEST_F(CommandWaits, NoWaitDuringPlaybackOrInsideAnotherWait) {
  journalstate = JournalState::stepping;
  EXPECT_EQ(waitsubcommand("font"), 0);
  EXPECT_EQ(pickloopopen, 0);
  journalstate = JournalState::idle;

  // A second nested wait is refused with the warning; the caller goes on at once.
  pickloopopen = 1;
  std::snprintf(waitingname, sizeof waitingname, "%s", "selectelem");
  EXPECT_EQ(waitsubcommand("font"), 0);
  EXPECT_EQ(capture.count("close the last active command:   selectelem"), 1) << capture.text();
  EXPECT_STREQ(waitingname, "selectelem");
}

TEST_F(CommandWaits, QuitEndsASubcommandWait) {
  platform::starttimer(72, 5, [] {
    platform::killtimer(72);
    platform::quit(1);
  });
  waitsubcommand("font");
  EXPECT_TRUE(platform::quitrequested());
}

// The pick wait ends when its flag drops to 0, and leaves pickloopopen for the pick loop.
TEST_F(CommandWaits, PickWaitEndsWithItsFlag) {
  int32_t picking = 1;
  journalstate = JournalState::continuous;
  waitforpick(&picking, "Pick a node");
  EXPECT_EQ(pickloopopen, 0);  // playback: no wait at all
  journalstate = JournalState::idle;

  int ticks = 0;
  platform::starttimer(73, 5, [&] {
    if (++ticks == 3) {
      platform::killtimer(73);
      picking = 0;
    }
  });
  waitforpick(&picking, "Pick a node");
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(picking, 0);
  EXPECT_EQ(pickloopopen, 1);
  EXPECT_STREQ(waitingname, "Pick a node");
}

TEST_F(CommandWaits, StandardCloseHidesAndRemembersOnlyAtRest) {
  const char* box = R"({"id": 9004, "caption": "Cmd", "layout": "fixed", "size": [120, 80],
    "controls": [{"id": 1, "kind": "button", "label": "OK", "rect": [10, 10, 80, 24]}]})";
  std::unique_ptr<platform::Dialog> dlg = platform::Dialog::createfromjson(box);
  ASSERT_NE(dlg, nullptr);
  dlg->show();
  dlg->moveto(77, 66);
  dialogrunning = 1;
  closecommanddialog(dlg.get(), 1);  // a replay runs: nothing
  EXPECT_TRUE(dlg->isvisible());
  EXPECT_EQ(dialogrunning, 1);
  closecommanddialog(dlg.get(), 0);
  EXPECT_FALSE(dlg->isvisible());
  EXPECT_EQ(dialogrunning, 0);
  EXPECT_EQ(winslots[1].x, 77);
  EXPECT_EQ(winslots[1].y, 66);
  dialogrunning = 1;
  closecommanddialog(nullptr, 0);  // never created
  EXPECT_EQ(dialogrunning, 0);
}
