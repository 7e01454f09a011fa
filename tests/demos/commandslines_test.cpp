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
#include "support/linejudge.h"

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
    const char* spoils = "mls";
  } cases[] = {
      {"#changestruct _1 1", 1, "1", true},
      {"#changestruct _1 2 _2 1", 2, "1", true},
      // The file name stands before the first group: a second word is a value more of it.
      {"#demo ./inner.dem", 0, "1", false, "ms"},
  };
  for (const Case& c : cases) {
    const LineJudge judge{.replay =
                              [this, &c](const std::string& lines) {
                                if (c.played) play(writedemo("case.dem", "#demovers 60\n" + lines));
                                else runcommand(kDemoCode, 1, lines.substr(0, lines.size() - 1).c_str());
                              },
                          .unchanged = watchingmodel(false),
                          .prepare =
                              [this] {
                                clearrunfailures();
                                start();
                              }};
    judge.sound(c.line);
    for (const SpoiledLine& l : spoiledlines({c.line, c.group, c.takes, std::nullopt, c.spoils})) judge(l);
  }
}

}  // namespace
