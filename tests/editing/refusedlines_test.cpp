// A command writes its journal line only for what it did: every refusal of the commands
// that used to write their line before their work leaves the recording and the structure
// as they were, and a recorded session with a refused OK replays headless with exit 0,
// nothing on standard error and the same file. A replayed line whose group holds a value
// more or less than its command reads, or a group the command does not read, is refused
// naming the group and both counts and changes nothing; so is a list of numbers of another
// count than its field takes, typed or replayed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cpprout/editing/defbeam.h"
#include "cpprout/editing/defcoor.h"
#include "cpprout/editing/mirroing.h"
#include "cpprout/editing/smooth.h"
#include "cpprout/editing/tranlate.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/loadsave.h"
#include "editing/editfixture.h"
#include "support/demohelpers.h"
#include "support/linejudge.h"
#include "support/messagecapture.h"
#include "support/modelsnapshot.h"
#include "support/spoiledlines.h"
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

// Each command's line as its writer leaves it, with one group spoiled: a value more, one
// less, or a group the line does not carry. The sound line does its work (unless it only
// plots); every spoiled one is refused naming the group and both counts, and the model, the
// selections and the files stay as they were.
TEST_F(RefusedLines, AGroupOfAnotherCountIsRefusedAndChangesNothing) {
  const struct Case {
    const char* line;
    int group;
    const char* takes;
    // A value more (m), one less (l; a file name may be left out), a stray group (s).
    const char* spoils = "mls";
    bool changes = true;   // the sound line changes the model
    bool selects = false;  // the command's start selects every node, whatever the line holds
  } cases[] = {
      {"#comprim $k _1 0.01", 1, "1", "mls", false},
      {"#defbeam $s _1 1 3 3 _2 0 0 0 _3 0,0,1 _4 _5", 1, "3"},
      {"#defbeam $s _1 1 3 3 _2 0 0 0 _3 0,0,1 _4 _5", 2, "3"},
      {"#defbeam $p _1 1 0", 1, "2", "mls", false},
      {"#defcoor _1 6 1 0 0 _2 0,0,0 _3 1,0,0 _4 0,1,0 _5 _6 6", 1, "4"},
      {"#defcoor $d _6 5", 0, "", "s"},
      {"#defcoor \xa7p _6 5", 0, "", "s", false},
      {"#defelem _1 10 40 1 1 _2 1,2,5,4", 1, "4", "mls", true, true},
      {"#defelem $u _1 4", 1, "1", "mls", true, true},
      {"#deleteelem _1 0 0", 1, "2"},
      {"#macro2fe _1 0", 1, "1"},
      {"#mirroing _1 1 0 0 0 _2 0 0 0 _3", 1, "4"},
      {"#mirroing _1 1 0 0 0 _2 0 0 0 _3", 2, "3"},
      {"#netzentz $v _1 0 30", 1, "2"},
      {"#smooth _1 3 0 0 _2 5 _3 1 _4 1 1", 1, "3"},
      {"#smooth _1 3 0 0 _2 5 _3 1 _4 1 1", 3, "1"},
      {"#smooth _1 3 0 0 _2 5 _3 1 _4 1 1", 4, "2"},
      {"#sort _1 2 1 0 100 _2 yx _3 0", 1, "4"},
      // The key: a group left empty is the empty key, as "_" is.
      {"#sort _1 2 1 0 100 _2 yx _3 0", 2, "1", "ms"},
      {"#typ2typ _1 42 40", 1, "2"},
      {"#savestruct _1 2 _2 1 _3 ./out", 2, "1", "mls", false},
      {"#savestruct _1 2 _2 1 _3 ./out", 3, "1", "ms", false},
      {"#loadstruct _1 2 _2 0 1 _3 ./start", 2, "2"},
      {"#loadstruct _1 2 _2 0 1 _3 ./start _4 1 7", 4, "2"},
      {"#saveall _1 ./out _2 2", 1, "1", "ms", false},
  };
  for (const Case& c : cases) {
    const LineJudge judge{
        .replay = [this](const std::string& lines) { play(writedemo("case.dem", "#demovers 60\n" + lines)); },
        .unchanged = watchingboth(watchingmodel(!c.selects),
                                  watching([this] { return std::filesystem::exists(path("out.fes")); })),
        .changed = watchingmodel(),
        // The plate with its start file, a defined system 5 and a defined element 4 as the
        // last one: what each line works on.
        .prepare =
            [this] {
              plate(2, 2);
              save(2, "start");
              std::filesystem::remove(path("out.fes"));
              play(writedemo("prelude.dem",
                             "#demovers 60\n#defcoor _1 5 1 0 0 _2 0,0,0 _3 1,0,0 _4 0,1,0 _5 _6 5 \n"));
            }};
    judge.sound(c.line, c.changes);
    for (const SpoiledLine& l : spoiledlines({c.line, c.group, c.takes, std::nullopt, c.spoils})) judge(l);
  }
}

// Lists of numbers whose field takes a fixed count: replayed with another count, each is
// refused naming the field, the count it takes and the list's count, and changes nothing.
TEST_F(RefusedLines, AListOfAnotherCountIsRefusedAndChangesNothing) {
  const struct Case {
    const char* line;
    const char* said;
  } cases[] = {
      {"#defbeam $s _1 1 3 3 _2 0 0 0 _3 0,0,1,5 _4 _5", "3. Node xyz takes at most 3 numbers, but \"0,0,1,5\" holds 4"},
      {"#defbeam $s _1 3 3 1 _2 0 0 0 _3 _4 _5 1,2,3,4", "5. Node xyz takes at most 3 numbers, but \"1,2,3,4\" holds 4"},
      {"#defcoor _1 5 7 100 0 _2 _3 _4 _5 0,1 _6 5", "Z direction takes 3 numbers, but \"0,1\" holds 2"},
      {"#defcoor _1 5 7 100 0 _2 _3 _4 _5 0,0,1,0 _6 5", "Z direction takes 3 numbers, but \"0,0,1,0\" holds 4"},
      {"#defcoor _1 5 11 0 90 _2 _3 _4 _5 _6 5,6,7", "Number takes at most 2 numbers, but \"5,6,7\" holds 3"},
      {"#defcoor $d _6 5,6,7", "Number takes at most 2 numbers, but \"5,6,7\" holds 3"},
      {"#defcoor \xa7p _6 1,5,7", "Number takes at most 2 numbers, but \"1,5,7\" holds 3"},
      {"#mirroing _1 4 0 0 0 _2 0 0 0 _3 1,3", "3 Nodes takes 3 numbers, but \"1,3\" holds 2"},
      {"#mirroing _1 4 0 0 0 _2 0 0 0 _3 1,3,7,9", "3 Nodes takes 3 numbers, but \"1,3,7,9\" holds 4"},
      {"#smooth _1 3 0 0 _2 5,6 _3 1 _4 1 1", "Parameters takes at most 1 numbers, but \"5,6\" holds 2"},
      {"#smooth _1 7 0 0 _2 1,5,9 _3 1 _4 1 1", "Parameters takes at most 2 numbers, but \"1,5,9\" holds 3"},
      // The sort key, decoded, longer than its field.
      {"#sort _1 2 1 0 100 _2 xyz%26xyz%26xyz%26 _3 0", "a text is longer than its field allows"},
      // The count before the listed indices: one no list of a line can have.
      {"#smooth _1 3 0 0 _2 5 _3 1 _4 -1", "-1 is none of the values its field takes"},
      {"#smooth _1 3 0 0 _2 5 _3 1 _4 50 1", "50 is none of the values its field takes"},
  };
  const LineJudge judge{
      .replay = [this](const std::string& lines) { play(writedemo("case.dem", "#demovers 60\n" + lines)); },
      .unchanged = watchingmodel(false),
      .prepare =
          [this] {
            plate(2, 2);
            play(writedemo("prelude.dem", "#demovers 60\n#defcoor _1 5 1 0 0 _2 0,0,0 _3 1,0,0 _4 0,1,0 _5 _6 5 \n"));
          }};
  for (const Case& c : cases) judge.refused("#ewahldlg $a \n" + std::string(c.line), {c.said});
}

// The same counts typed into the dialogs: refused with the same message, no line written,
// nothing changed.
TEST_F(RefusedLines, ATypedListOfAnotherCountIsRefused) {
  const struct Case {
    const char* name;
    int32_t code;
    std::function<platform::Dialog*()> dialog;
    std::vector<std::pair<int32_t, const char*>> typed;  // field, text; a null text clicks it
    const char* said;
    const char* holds;
  } cases[] = {
      {"beam node of four numbers", 15, [] { return defbeamcmd->dialogwindow(); },
       {{1002, nullptr}, {1663, "0 0 1 5"}}, "3. Node xyz takes at most 3 numbers", "holds 4"},
      {"plane of two nodes", 27, [] { return mirroingcmd->dialogwindow(); },
       {{1022, nullptr}, {1065, nullptr}, {1017, "1 3"}}, "3 Nodes takes 3 numbers", "holds 2"},
      {"z direction of two numbers", 8, [] { return defcoorcmd->dialogwindow(); },
       {{1240, nullptr}, {1241, "0 1"}}, "Z direction takes 3 numbers", "holds 2"},
      {"plot of three systems", 8, [] { return defcoorcmd->dialogwindow(); },
       {{1216, "1 5 7"}, {1140, nullptr}}, "Number takes at most 2 numbers", "holds 3"},
      {"two surface values", 35, [] { return smoothcmd->dialogwindow(); },
       {{1022, nullptr}, {1224, nullptr}, {1789, "5 6"}}, "Parameters takes at most 1 numbers", "holds 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plate(2, 2);
    messages.clear();
    const ModelSnapshot before;
    const int32_t failures = runfailures();
    startrecording();
    runcommand(c.code, 0, nullptr);
    platform::Dialog* d = c.dialog();
    ASSERT_NE(d, nullptr);
    for (const auto& [id, text] : c.typed) {
      if (text == nullptr) click(d, id);
      else settextof(d, id, text);
    }
    // Apply, unless the last step was the action itself.
    if (c.typed.back().second != nullptr) click(d, 1);
    click(d, 2);
    const std::string journal = stoprecording();
    EXPECT_EQ(runfailures(), failures + 1);
    EXPECT_EQ(countmessages(c.said), 1);
    EXPECT_TRUE(saysboth(messages, c.said, c.holds));
    EXPECT_EQ(before.differences(false), "");
    const std::string keyword = std::string("#") + commandtable[commandslot(c.code)].keyword + " ";
    EXPECT_EQ(countof(journal, keyword), 0) << journal;
  }
}

}  // namespace
