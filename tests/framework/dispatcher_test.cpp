#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "support/appfixture.h"
#include "support/messagecapture.h"

namespace {

class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  // A fresh framework and model; the framework's reset empties the message hooks too, so
  // the capture is connected again.
  void fresh() {
    resetframeworkstate();
    resetmodelstate();
    capture.reconnect();
  }
  void TearDown() override {
    resetframeworkstate();
    resetmodelstate();
    shellhooks.quickviewoff = nullptr;
  }
  MessageCapture capture;
};

struct Closing : CommandObject {
  int closes = 0;
  void close() override { ++closes; }
};

}  // namespace

// Each refusal of the dispatcher in its order: the state that causes it, the text it
// shows (message window or warning box), and that the handler does not run.
TEST_F(Dispatcher, RefusalsInTheirOrder) {
  struct Case {
    const char* name;
    void (*setup)();
    int32_t code;
    int32_t runtype;
    const char* line;
    int32_t textid;   // expected text
    bool box;         // a warning box (standard output) rather than the message window
  };
  const Case cases[] = {
      // Playing with no line wins over every later refusal.
      {"playing", [] { journalstate = JournalState::stepping; pickmode = 1; pickloopopen = 1; }, 1, 0, nullptr, 63566, false},
      {"nested wait", [] { pickloopopen = 1; pickmode = 1; }, 1, 0, nullptr, 63780, true},
      {"pick", [] { pickmode = 1; }, 999, 0, nullptr, 63561, true},
      {"unknown code", [] { vdafsactive = 1; }, 999, 0, nullptr, 63563, false},
      {"code 0", [] {}, 0, 0, nullptr, 63563, false},
      // plotnum needs elements too: the VDAFS refusal comes first.
      {"vdafs sheet", [] { vdafsactive = 1; }, 6, 0, nullptr, 63716, true},
      {"no elements", [] {}, 6, 0, nullptr, 63305, false},
      {"no elements, replayed", [] {}, 6, 1, "#plotnum", 63305, false},
  };
  for (const Case& c : cases) {
    fresh();
    capture.clear();
    HandlerSpy spy1(1);
    HandlerSpy spy6(6);
    c.setup();
    runcommand(c.code, c.runtype, c.line);
    const std::string text = loadtext(c.textid);
    if (c.box) {
      ASSERT_EQ(capture.boxes().size(), 1u) << c.name << ": " << capture.text();
      EXPECT_NE(capture.boxes()[0].find(text), std::string::npos) << c.name << ": " << capture.boxes()[0];
      EXPECT_TRUE(capture.messages().empty()) << c.name;
    } else {
      ASSERT_EQ(capture.messages().size(), 1u) << c.name << ": " << capture.text();
      EXPECT_NE(text.find(capture.messages()[0]), std::string::npos) << c.name << ": " << capture.messages()[0];
      EXPECT_TRUE(capture.boxes().empty()) << c.name;
    }
    EXPECT_TRUE(spy1.lines.empty() && spy6.lines.empty()) << c.name;
  }
}

TEST_F(Dispatcher, NestedWaitWarningNamesTheWaitingCommand) {
  pickloopopen = 1;
  std::snprintf(waitingname, sizeof waitingname, "%s", "selectelem");
  EXPECT_EQ(checkopencommand(), 1);
  EXPECT_EQ(capture.count("You must first close the last active command:   selectelem"), 1) << capture.text();
  pickloopopen = 0;
  EXPECT_EQ(checkopencommand(), 0);
}

TEST_F(Dispatcher, RunsWhatMayRun) {
  HandlerSpy spy1(1);
  HandlerSpy spy38(38);
  // Replays pass the line, the dialog flag for run type 2; interactive starts no line.
  runcommand(1, 0, "#ignored");
  runcommand(1, 1, "#defelem _1 1");
  runcommand(1, 2, "#defelem _1 2");
  ASSERT_EQ(spy1.lines.size(), 3u);
  EXPECT_EQ(spy1.lines[0], "");
  EXPECT_EQ(spy1.lines[1], "#defelem _1 1");
  EXPECT_EQ(spy1.shows[1], 0);
  EXPECT_EQ(spy1.shows[2], 1);
  // A playing demo's own lines run.
  journalstate = JournalState::stepping;
  runcommand(1, 1, "#defelem");
  EXPECT_EQ(spy1.lines.size(), 4u);
  // With the VDAFS sheet open, f6 commands run, and during playback everything does.
  vdafsactive = 1;
  runcommand(1, 1, "#defelem");
  EXPECT_EQ(spy1.lines.size(), 5u);
  journalstate = JournalState::idle;
  runcommand(38, 0, nullptr);
  EXPECT_EQ(spy38.lines.size(), 1u);
}

TEST_F(Dispatcher, PreparesTheStateCommandsNeed) {
  HandlerSpy spy(5);  // loadstruct: dialog command allowed without elements
  int offs = 0;
  shellhooks.quickviewoff = [&offs] { ++offs; };
  quickviewon = 1;
  runcommand(58, 0, nullptr);  // view keeps quick view on
  EXPECT_EQ(offs, 0);
  Closing open;
  currentdialogcommand = &open;
  currentstruct = nullptr;
  runcommand(5, 0, nullptr);
  EXPECT_EQ(offs, 1);
  EXPECT_EQ(open.closes, 1);
  EXPECT_EQ(currentdialogcommand, nullptr);
  EXPECT_NE(currentstruct, nullptr);  // changestruct made one current
  EXPECT_EQ(dialogrunning, 1);
  EXPECT_EQ(spy.lines.size(), 1u);
  // A command without f1 leaves the dialog command open.
  currentdialogcommand = &open;
  runcommand(1, 0, nullptr);
  EXPECT_EQ(open.closes, 1);
}

// Every command of the table runs its own work: none answers "not available yet" (the
// dispatcher's answer for a row without a handler).
TEST_F(Dispatcher, EveryCommandHasItsHandler) {
  int32_t rows = 0;
  for (const CommandRecord& r : commandtable) {
    if (r.code == 0) continue;
    ++rows;
    EXPECT_NE(r.handler, nullptr) << r.keyword;
  }
  EXPECT_GT(rows, 0);
}
