// The lines the program's own commands read: the structure switch, the start mark of a
// recording begun on an empty program, and the demo command's file. A group with a value
// more or less, or a group none of them reads, is refused naming the group and both counts:
// the switch does not switch, the start mark does not clear the program, no demo plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/commandids.h"
#include "cpprout/framework/journal.h"
#include "support/appfixture.h"
#include "support/messagecapture.h"
#include "support/modelsnapshot.h"
#include "support/spoiledlines.h"

namespace {

class CommandsLines : public AppFixture {
 protected:
  // The FE structure current, with nodes that the start mark would clear.
  void start() {
    play(writedemo("start.dem", "#demovers 60\n#changestruct _1 2 \n#defnode $e _1 1 0 0 _2 0,0,0 \n"
                                "#defnode $e _1 1 0 0 _2 1,0,0 \n"));
    ASSERT_EQ(runfailures(), 0);
  }
};

TEST_F(CommandsLines, AGroupOfAnotherCountIsRefusedAndChangesNothing) {
  // The inner demo switches to the macro structure: played, it changes the model.
  writedemo("inner.dem", "#demovers 60\n#changestruct _1 1 \n");
  const struct Case {
    const char* line;
    int group;
    const char* takes;
    bool played;  // run as a line of a playing demo (else as the command line's demo)
  } cases[] = {
      {"#changestruct _1 1", 1, "1", true},
      {"#changestruct _1 2 _2 1", 2, "1", true},
      {"#demo ./inner.dem", 0, "1", false},
  };
  for (const Case& c : cases) {
    std::vector<SpoiledLine> lines = spoiledlines(c.line, c.group, c.takes);
    if (c.group == 0) {
      // The file name stands before the first group: a second word is a value more of it.
      lines.push_back({"a value more before the groups", std::string(c.line) + " ./other.dem \n",
                       "the words before the first group", "holds 2 values, but takes 1"});
    }
    lines.insert(lines.begin(), {"the sound line", std::string(c.line) + " \n", "", ""});
    for (const SpoiledLine& l : lines) {
      SCOPED_TRACE(l.what + ": " + l.line);
      start();
      const ModelSnapshot before;
      MessageCapture capture;
      if (c.played) {
        play(writedemo("case.dem", "#demovers 60\n" + l.line));
      } else {
        std::string line = l.line;
        line.pop_back();
        runcommand(kDemoCode, 1, line.c_str());
      }
      if (l.said.empty()) {
        EXPECT_EQ(runfailures(), 0) << capture.text();
        EXPECT_NE(before.differences(false), "");
      } else {
        EXPECT_EQ(runfailures(), 1) << capture.text();
        EXPECT_TRUE(saysboth(capture.lines(), l.group, l.said)) << capture.text();
        EXPECT_EQ(before.differences(false), "");
      }
      clearrunfailures();
    }
  }
}

}  // namespace
