// A command writes its journal line only for what it did: every refusal of the commands
// that used to write their line before their work leaves the recording and the structure
// as they were, and a recorded session with a refused OK replays headless with exit 0,
// nothing on standard error and the same file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cpprout/editing/defcoor.h"
#include "cpprout/editing/smooth.h"
#include "cpprout/editing/tranlate.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/loadsave.h"
#include "editing/editfixture.h"
#include "support/demohelpers.h"
#include "support/testpaths.h"

namespace {

class RefusedLines : public EditFixture {
 protected:
  static platform::Dialog* tranlatedialog() {
    runcommand(9, 0, nullptr);
    return tranlatecmd ? tranlatecmd->dialogwindow() : nullptr;
  }
  // Distances and direction vector of the 3D extension, then OK.
  static void extend(platform::Dialog* d, const char* distances) {
    click(d, 1288);  // direction by vector
    settextof(d, 1657, distances);
    settextof(d, 1659, "0 0 1");
    click(d, 1);
  }
};

// Each case is refused with its message: no line of the command, the structure unchanged.
TEST_F(RefusedLines, RefusalsLeaveTheRecordingUnchanged) {
  struct Case {
    const char* name;
    const char* keyword;  // the command's journal word
    const char* message;
    std::function<void()> act;
  } cases[] = {
      {"translation without a selection", "#tranlate", "Specify element selection",
       [] {
         platform::Dialog* d = tranlatedialog();
         ASSERT_NE(d, nullptr);
         std::fill(festruct.elemselect.begin(), festruct.elemselect.end(), 0);
         extend(d, "1");
         click(d, 2);
       }},
      {"CS1 -> CS2 in an undefined system", "#tranlate", "Coordinate system 7 is not defined",
       [] {
         platform::Dialog* d = tranlatedialog();
         ASSERT_NE(d, nullptr);
         click(d, 1290);  // translation
         click(d, 1022);  // all elements
         click(d, 1239);  // CS1 -> CS2
         settextof(d, 1949, "7");
         settextof(d, 1657, "1");
         click(d, 1);
         click(d, 2);
       }},
      {"extension without a thickness", "#tranlate", "give thickness",
       [] {
         platform::Dialog* d = tranlatedialog();
         ASSERT_NE(d, nullptr);
         click(d, 1022);
         extend(d, "0");
         click(d, 2);
       }},
      {"coordinate system on a line of fix points", "#defcoor", "Fixpoints are wrong",
       [] {
         runcommand(8, 0, nullptr);
         ASSERT_NE(defcoorcmd, nullptr);
         platform::Dialog* d = defcoorcmd->dialogwindow();
         settextof(d, 1216, "5");
         settextof(d, 1209, "0 0 0");
         settextof(d, 1211, "1 0 0");
         settextof(d, 1213, "2 0 0");
         click(d, 1);
         click(d, 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plate(2, 1);
    const Contents before = contents(festruct);
    const int32_t messages = countmessages(c.message);
    startrecording();
    c.act();
    const std::string journal = stoprecording();
    EXPECT_EQ(countmessages(c.message), messages + 1);
    EXPECT_EQ(countof(journal, c.keyword), 0) << journal;
    EXPECT_EQ(contents(festruct), before);
  }
}

// Shift nodes: Apply clears the selection, so a second Apply in a row finds no node. It
// says so, moves nothing and writes no line; the session replays to the same file.
TEST_F(RefusedLines, SecondShiftInARowMovesNothing) {
  plate(2, 2);
  save(2, "start");
  startrecording();
  runcommand(35, 0, nullptr);
  ASSERT_NE(smoothcmd, nullptr);
  platform::Dialog* d = smoothcmd->dialogwindow();
  click(d, 1022);
  click(d, 1224);  // z = const
  settextof(d, 1789, "5");
  click(d, 1);
  settextof(d, 1789, "7");
  click(d, 1);
  EXPECT_EQ(countmessages("Number of selected nodes is 0"), 1);
  for (int32_t n = 1; n <= festruct.nodecount; ++n) EXPECT_EQ(festruct.coord(n)[2], 5.0f) << n;
  click(d, 2);
  const std::string journal = stoprecording();
  EXPECT_EQ(countof(journal, "#smooth _1"), 1) << journal;
  replayssame(2, "start");
}

// A session with a refused OK, then one that works, saved through the dialog: the program
// replays it headless with exit 0, nothing on standard error and the same file.
TEST_F(RefusedLines, SessionWithARefusedOkReplaysHeadless) {
  plate(2, 1);
  save(2, "start");
  startrecording();
  platform::Dialog* d = tranlatedialog();
  ASSERT_NE(d, nullptr);
  std::fill(festruct.elemselect.begin(), festruct.elemselect.end(), 0);
  extend(d, "1");
  EXPECT_EQ(countmessages("Specify element selection"), 1);
  click(d, 1022);
  extend(d, "1 2");
  click(d, 2);
  ASSERT_EQ(festruct.elemcount, 6);  // two layers on each quadrilateral
  runcommand(18, 0, nullptr);
  ASSERT_NE(savestructcmd, nullptr);
  queuepath(path("out.fes"));
  click(savestructcmd->dialogwindow(), 1105);
  click(savestructcmd->dialogwindow(), 1017);
  const std::string journal = stoprecording();
  EXPECT_EQ(countof(journal, "#tranlate"), 1) << journal;
  const std::string recorded = readfile(path("out.fes"));
  ASSERT_FALSE(recorded.empty());
  std::filesystem::remove(path("out.fes"));

  writedemo("replay.dem", "#demovers 60\n#loadstruct _1 2 _2 0 0 _3 ./start \n#changestruct _1 2 \n" +
                              journal.substr(journal.find('\n') + 1));
  const std::string cmd = "cd \"" + scratch + "\" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen " +
                          std::string(VORNIKA_BINARY_DIR) + "/app/vornika replay.dem >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << readfile(path("err.txt"));
  EXPECT_EQ(readfile(path("err.txt")), "");
  EXPECT_EQ(readfile(path("out.fes")), recorded);
}

}  // namespace
