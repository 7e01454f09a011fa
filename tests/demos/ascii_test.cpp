// The ASCII commands end to end: a session recorded through the dialogs (file, ID-range
// step, append with a new group, write) replays to the same files; replayed lines with
// ranges and old-style names; and bad lines that fail without changing the structure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/state.h"
#include "cpprout/exchange/loadascii.h"
#include "cpprout/exchange/loadascii2.h"
#include "cpprout/exchange/saveascii.h"
#include "cpprout/exchange/state.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/selectelem.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "platform/loops.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples";

class AsciiDemo : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    currentfile.clear();
    for (const char* f : {"bracket.efe", "bracket.efp", "pyramid.txt"}) fs::copy_file(kExamples + "/" + f, path(f));
  }
  void TearDown() override {
    platform::clearqueueddialoganswers();
    AppFixture::TearDown();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
  static std::vector<int32_t> groups() {
    std::vector<int32_t> g;
    for (int32_t e = 1; e <= festruct.elemcount; ++e) g.push_back(festruct.row(e)[3]);
    return g;
  }
};

// The user reads the group-7 quadrilaterals of the bracket (chosen in the ID-range step),
// appends the whole bracket again with the new group 9, writes the result as an ASCII pair
// and saves it; the journal replayed on a fresh program writes the same files.
TEST_F(AsciiDemo, RecordedSessionReplaysToTheSameFiles) {
  startrecording(path("rec.dem"));
  runcommand(53, 0, nullptr);
  ASSERT_EQ(currentstructtype, 2);
  runcommand(23, 0, nullptr);
  ASSERT_NE(loadasciicmd, nullptr);
  platform::Dialog* d = loadasciicmd->dialogwindow();
  queuepath(path("bracket.efe"));
  click(d, 1765);
  EXPECT_EQ(textof(d, 1123), "all");
  bool drove = false;
  // The ID-range step waits in its own loop: a timer acts as the user there.
  platform::starttimer(4712, 10, [&drove, d] {
    platform::killtimer(4712);
    ASSERT_NE(loadascii2cmd, nullptr);
    platform::Dialog* e = loadascii2cmd->dialogwindow();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(d->isvisible());
    e->control(1084)->setcheck(1);  // "Group IDs"
    settextof(e, 1002, "7");
    e->control(1082)->setcheck(0);  // "Element IDs" unchecked: its text does not count
    settextof(e, 1080, "1 2");
    click(e, 1);
    drove = true;
  });
  click(d, 1040);
  ASSERT_TRUE(drove);
  EXPECT_TRUE(d->isvisible());
  EXPECT_EQ(textof(d, 1123), "Selection");
  EXPECT_EQ(d->control(1022)->check(), 0);
  click(d, 1);
  EXPECT_EQ(festruct.elemcount, 6);
  runcommand(23, 0, nullptr);
  d->control(1154)->setcheck(1);  // "Append"
  d->control(1153)->setcheck(0);
  d->control(1699)->setcheck(1);  // "New" group
  d->control(1905)->setcheck(0);
  settextof(d, 1000, "9");
  click(d, 1);
  ASSERT_EQ(festruct.elemcount, 14);
  EXPECT_EQ(festruct.nodecount, 14);  // the bracket's nodes merged with those read before
  EXPECT_EQ(groups(), (std::vector<int32_t>{7, 7, 7, 7, 7, 7, 9, 9, 9, 9, 9, 9, 9, 9}));
  runcommand(25, 0, nullptr);
  ASSERT_NE(saveasciicmd, nullptr);
  platform::Dialog* w = saveasciicmd->dialogwindow();
  EXPECT_EQ(textof(w, 1053), "14");  // opening the dialog selects every element
  queuepath(path("out.efe"));
  click(w, 1763);
  click(w, 1);
  runcommand(18, 0, nullptr);
  queuepath(path("out.fes"));
  click(savestructcmd->dialogwindow(), 1105);
  click(savestructcmd->dialogwindow(), 1017);
  stoprecording();

  EXPECT_EQ(readfile(path("rec.dem")),
            "#demovers 60\n#changestruct _1 1 _2 1 \n"
            "#changestruct _1 2 \n"
            "#loadascii _1 0 0 0 0 7 7 0 0 _2 ./bracket.efp \n"
            "#loadascii _1 0 0 0 0 0 0 0 0 _2 ./bracket.efp _3 1 1 9 \n"
            "#ewahldlg $a \n"
            "#saveascii _1 ./out.efp \n"
            "#savestruct _1 2 _2 1 _3 ./out.fes \n");
  const std::string efe = readfile(path("out.efe")), efp = readfile(path("out.efp")), fes = readfile(path("out.fes"));
  ASSERT_FALSE(efe.empty());
  ASSERT_FALSE(efp.empty());
  ASSERT_FALSE(fes.empty());
  exitprogram();
  for (const char* f : {"out.efe", "out.efp", "out.fes"}) fs::remove(path(f));
  startprogram();
  play(path("rec.dem"));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(readfile(path("out.efe")), efe);
  EXPECT_EQ(readfile(path("out.efp")), efp);
  EXPECT_EQ(readfile(path("out.fes")), fes);
}

// A replayed line frees the current structure and reads only the elements of its ranges;
// an old-style name with a leading backslash is taken beside the demo. A Vertices/Faces
// line replaces the structure.
TEST_F(AsciiDemo, ReplayedLinesReadTheirRangesAndFiles) {
  std::ofstream(path("ids.efe")) << "50 40 0 1 1 2 3 4\n100 40 0 1 1 2 3 4\n150 30 0 2 1 2 3\n200 30 0 2 2 3 4\n250 40 0 1 1 2 3 4\n";
  std::ofstream(path("ids.efp")) << "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n";
  play(writedemo("r.dem",
                 "#demovers 60\n#changestruct _1 2 \n#loadascii _1 0 0 0 0 0 0 0 0 _2 ./bracket.efp \n"
                 "#loadascii _1 100 200 0 0 0 0 0 0 _2 \\ids.efp \n"));
  EXPECT_EQ(runfailures(), 0);
  ASSERT_EQ(festruct.elemcount, 3);
  for (int32_t e = 1; e <= 3; ++e) EXPECT_EQ(festruct.row(e)[0], 50 + 50 * e);
  EXPECT_EQ(countmessages("Number of elements selected: 3"), 1);
  play(writedemo("v.dem", "#demovers 60\n#changestruct _1 2 \n#leserst _1 0 0 0 0 0 0 0 0 _2 ./pyramid.txt \n"));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(festruct.elemcount, 6);
  EXPECT_EQ(festruct.nodecount, 5);
}

// Lines that cannot be carried out say why, count as failures of the run, and leave the
// structure as it was.
TEST_F(AsciiDemo, BadLinesFailAndChangeNothing) {
  std::ofstream(path("damaged.efe")) << "1 40 0 0 1 2 3 4\n2 99 0 0 1 2 3 4\n";
  std::ofstream(path("damaged.efp")) << "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n";
  std::ofstream(path("bad.txt")) << "Vertices\n3\n0 0 0\n1 0 0\n0 1 0\nFaces\n1\n0 0 1 2 4\n";
  play(writedemo("load.dem", "#demovers 60\n#changestruct _1 2 \n#loadascii _1 0 0 0 0 0 0 0 0 _2 ./bracket.efp \n"));
  ASSERT_EQ(festruct.elemcount, 8);
  // The structure read is shown, all of it selected: none is here, for the refused write.
  std::fill(festruct.elemselect.begin(), festruct.elemselect.end(), 0);
  const StructureContainer kept = festruct;
  struct Case {
    const char* line;
    const char* said;
  };
  const Case cases[] = {
      {"#loadascii _1 0 0 0 0 0 0 0 0 ", "without a file name refused"},
      {"#loadascii _1 0 0 0 0 0 0 0 0 _2 ./missing.efp ", "missing.efe \r\ncan not be opened"},
      {"#loadascii _1 0 0 0 0 0 0 0 0 _2 ./damaged.efp ", "Elementtyp 99 \n 2 element"},
      {"#leserst _1 0 0 0 0 0 0 0 0 _2 ./bad.txt ", "bad.txt holds no element that can be read: the model is unchanged"},
      {"#leserst _1 0 0 0 0 0 0 0 0 _2 ./missing.txt ", "missing.txt \r\ncan not be opened"},
      {"#saveascii ", "without a file name refused"},
      {"#saveascii _1 ./none.efp ", "No element selected: no ASCII file written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    clearrunfailures();
    messages.clear();
    play(writedemo("bad.dem", std::string("#demovers 60\n") + c.line + "\n"));
    EXPECT_EQ(runfailures(), 1);
    EXPECT_EQ(countmessages(c.said), 1);
    EXPECT_TRUE(festruct == kept);
  }
  EXPECT_FALSE(fs::exists(path("none.efe")));
}

// Opening the write dialog selects every element; a selection chosen afterwards in the
// element selection dialog writes only those elements and the nodes they use, and the
// journal carries that selection before the write.
TEST_F(AsciiDemo, WritesTheSelectionChosenInTheDialog) {
  play(writedemo("load.dem", "#demovers 60\n#changestruct _1 2 \n#loadascii _1 0 0 0 0 0 0 0 0 _2 ./bracket.efp \n"));
  startrecording(path("sel.dem"));
  runcommand(25, 0, nullptr);
  platform::Dialog* w = saveasciicmd->dialogwindow();
  EXPECT_EQ(textof(w, 1053), "8");
  bool drove = false;
  platform::starttimer(4713, 10, [&drove] {
    platform::killtimer(4713);
    ASSERT_NE(selectelemcmd, nullptr);
    platform::Dialog* e = selectelemcmd->dialog.get();
    ASSERT_NE(e, nullptr);
    click(e, 1140);                 // "New selection"
    e->control(1102)->setcheck(1);  // "Group range"
    settextof(e, 1120, "8");
    click(e, 1138);
    click(e, 1141);
    click(e, 1);
    drove = true;
  });
  click(w, 1040);
  ASSERT_TRUE(drove);
  EXPECT_EQ(textof(w, 1053), "2");
  queuepath(path("tri.efe"));
  click(w, 1763);
  click(w, 1);
  stoprecording();
  EXPECT_EQ(readfile(path("tri.efe")),
            "       7       30       11        8        4       13        8 \n"
            "       8       30       11        8        8       14       12 \n");
  EXPECT_EQ(readfile(path("tri.efp")),
            "        4   3.00000000   0.00000000   0.00000000\n"
            "        8   3.00000000   1.00000000   0.00000000\n"
            "       12   3.00000000   2.00000000   0.00000000\n"
            "       13   4.00000000   0.50000000   0.00000000\n"
            "       14   4.00000000   1.50000000   0.00000000\n");
  const std::string journal = readfile(path("sel.dem"));
  EXPECT_NE(journal.find("#ewahldlg $a \n#ewahldlg "), std::string::npos) << journal;
  EXPECT_NE(journal.find("\n#saveascii _1 ./tri.efp \n"), std::string::npos) << journal;
}

// The fields of the ID-range step: a checked box takes one number as a single value and
// two (comma or blank between them) as a range; an unchecked box leaves its range inactive.
TEST_F(AsciiDemo, IdRangeFields) {
  runcommand(23, 0, nullptr);
  ensurecommand(loadascii2cmd)->createloadascii2dlg();
  platform::Dialog* e = loadascii2cmd->dialogwindow();
  ASSERT_NE(e, nullptr);
  struct Case {
    int32_t check;   // "Group IDs" checked
    const char* text;
    int32_t from, to;
  };
  const Case cases[] = {{1, "7", 7, 7}, {1, "7,9", 7, 9}, {1, " 7  9", 7, 9}, {1, "", 0, 0}, {0, "7,9", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    e->control(1084)->setcheck(c.check);
    settextof(e, 1002, c.text);
    loadascii2cmd->ok();
    EXPECT_EQ(loadasciicmd->ranges[2].from, c.from);
    EXPECT_EQ(loadasciicmd->ranges[2].to, c.to);
    EXPECT_EQ(loadasciicmd->ranges[0].from, 0);
  }
}

}  // namespace
