// The lines of the selection commands with a value more or less in a group, or a group their
// action does not write: each is refused naming the group (or the field) and both counts,
// fails the run and changes nothing the command keeps (element rows, selections, stored sets,
// layer names, the layer command's mode, listings). Typed, the group IDs and the check values
// refuse the counts their lines refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/journal.h"
#include "cpprout/graphics/services.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/assignids.h"
#include "cpprout/selection/checkfe.h"
#include "cpprout/selection/information.h"
#include "cpprout/selection/layer.h"
#include "cpprout/selection/state.h"
#include "mfcrout/glwindow.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "support/linejudge.h"
#include "support/messagecapture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

// Replays journal lines on a plate of four elements and checks how the selection commands answer
// miscounted groups. The fixture loads, plots and partly selects the plate, then offers a judge
// built from two callbacks: one plays a line, the other takes a text snapshot of what the commands
// keep. The table test hands the judge a line with the message it expects. The typed test drives
// two dialogs by control number and compares the same snapshots itself.
class SelectionLines : public AppFixture {
 protected:
  void SetUp() override {
    // The window goes before the base fixture starts, and again after it has ended in TearDown, so
    // a test here does not begin on a window that an earlier one left open.
    destroygraphicswindow();
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    installgraphicshooks();
    fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes", scratch + "/plate.fes");
    // The demo leaves elements 1 and 2 selected, which the typed test relies on when it puts the
    // selection back at its end. It also plots and assigns IDs, so the snapshot starts with more
    // than freshly loaded values.
    replay("load.dem",
           "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
           "#plotstruct _1 0 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 1 1 _4 m_elem \n"
           "#ewahldlg $w _1 1 2 \n#assignids _1 1 5 0 0 0 0 0 0 1 0 \n#ewahldlg $v 1 \n");
    ASSERT_EQ(festruct.elemcount, 4);
  }
  // The base fixture ends first, while the window still exists. Queued dialog answers are dropped
  // last, so one that was not used cannot answer a dialog of the next test.
  void TearDown() override {
    AppFixture::TearDown();
    destroygraphicswindow();
    platform::clearqueueddialoganswers();
  }
  void replay(const std::string& name, const std::string& lines) { play(writedemo(name, "#demovers 60\n" + lines)); }
  // Both callbacks capture this, so the judge is tied to its fixture object. The snapshot callback
  // calls state() anew at each use; a stored text would hide changes. Each case overwrites the
  // same case.dem.
  const LineJudge judge{.replay = [this](const std::string& lines) { replay("case.dem", lines); },
                        .unchanged = watching([this] { return state(); })};

  // What the selection commands keep, as one text to compare.
  std::string state() const {
    const StructureContainer& s = festruct;
    std::ostringstream o;
    o << "rows";
    // Elements count from 1, and the whole row is written, so a change in any of its words shows.
    for (int32_t e = 1; e <= s.elemcount; ++e)
      for (int32_t w = 0; w < s.rowwidth; ++w) o << ' ' << s.row(e)[w];
    o << "\nselected";
    // The second bound keeps the loop inside a flag vector that is shorter than the element count
    // plus one.
    for (int32_t e = 1; e <= s.elemcount && e < static_cast<int32_t>(s.elemselect.size()); ++e)
      o << ' ' << s.elemselect[e];
    o << "\nnodes";
    for (int32_t n = 1; n <= s.nodecount && n < static_cast<int32_t>(s.nodeselect.size()); ++n)
      o << ' ' << s.nodeselect[n];
    for (int32_t k = 0; k < 3; ++k) {
      o << "\nset " << k + 1;
      for (const int32_t id : s.elemsets[k]) o << ' ' << id;
      // The slash parts element IDs from node IDs. Without it, elements 1 2 with no nodes would
      // read the same as element 1 with node 2.
      o << " /";
      for (const int32_t n : s.nodesets[k]) o << ' ' << n;
    }
    o << "\nlayers";
    for (const LayerEntry& l : layertab)
      if (l.id > 0) o << ' ' << l.id << ':' << l.colour << ':' << l.name;
    // A command that does not exist yet reads as mode 0, so a refused line that merely creates it
    // with mode 0 does not count as a change.
    o << "\nlayer mode " << (layercmd ? layercmd->mode : 0);
    // Only the number of lines is compared, not their text.
    o << "\nlisting " << (informationcmd ? informationcmd->lines.size() : 0u);
    return o.str();
  }
};

TEST_F(SelectionLines, ALineWithAValueMoreOrLessOrAStrayGroupIsRefusedAndChangesNothing) {
  // Some counts are fixed, others come from the line itself. In "#layer _1 3 2 _2 0" the second
  // value of _1 announces two slots, so the single value in _2 is one short; "_1 3 1 _2 0 1" is
  // one over.
  const struct {
    const char* line;
    const char* said;  // null: a sound line, which changes what the refused ones leave
  } cases[] = {
      {"#assignids _1 1 7 0 0 0 0 0 0 1 0 0 ", "group _1 holds 11 values, but takes 10"},
      {"#assignids _1 1 7 0 0 0 0 0 0 1 ", "group _1 holds 9 values, but takes 10"},
      {"#assignids _1 1 7 0 0 0 0 0 0 1 0 _2 1 ", "group _2 is no group of this line"},
      {"#assignids ", "group _1 is missing"},
      {"#checkfe _1 1 2 0 0 4 9 _2 50,130 ", "group _1 holds 6 values, but takes 4 or 5"},
      {"#checkfe _1 1 2 0 _2 50,130 ", "group _1 holds 3 values, but takes 4 or 5"},
      {"#checkfe _1 1 2 0 0 _2 50,130,7 ", "wmin wmax takes 2 numbers, but \"50,130,7\" holds 3"},
      {"#checkfe _1 9 2 0 0 _2 0.5,2 ", "dmax takes at most 1 numbers, but \"0.5,2\" holds 2"},
      {"#checkfe _1 6 2 0 0 _2 0,0,1,0,7 ", "vx vy vz ks takes 3 to 4 numbers, but \"0,0,1,0,7\" holds 5"},
      {"#checkfe _1 1 2 0 0 _2 50,130 _3 1 ", "group _3 is no group of this line"},
      {"#information $g _1 1 2 ", "group _1 holds 2 values, but takes 1"},
      {"#information $e _2 0 ", "group _2 holds 1 values, but takes 2"},
      {"#information $e _1 1 _2 0 0 ", "group _1 is no group of this line"},
      {"#layer _1 3 2 _2 0 ", "group _2 (slots) holds 1 values, but takes 2"},
      {"#layer _1 3 1 _2 0 1 ", "group _2 (slots) holds 2 values, but takes 1"},
      {"#layer _1 3 _2 0 ", "group _1 (mode, count) holds 1 values, but takes 2"},
      {"#layer _1 3 1 _2 0 _3 1 ", "group _3 is no group of this line"},
      {"#layername $c _1 103 6 1 ", "group _1 holds 3 values, but takes 2"},
      {"#layername $n _1 103 104 _2 deck ", "group _1 holds 2 values, but takes 1"},
      {"#layername $n _1 103 _2 deck plate ", "group _2 (name) holds 2 values, but takes 1"},
      {"#layername $f _1 3 ", "group _1 is no group of this line"},
      {"#ewahldlg $s 1 2 ", "the words before the first group (set number) holds 2 values, but takes 1"},
      {"#ewahldlg $s ", "the words before the first group (set number) is missing"},
      {"#ewahldlg $g 1,2,3,4,5,6,7,8,9,10,11 ",
       "Group IDs takes at most 10 numbers, but \"1,2,3,4,5,6,7,8,9,10,11\" holds 11"},
      {"#ewahldlg $t 40,30 _1 2 ", "group _1 is no group of this line"},
      {"#ewahldlg $a 3 ", "the words before the first group is no group of this line"},
      {"#ewahldlg $w _1 3 _2 4 ", "group _2 is no group of this line"},
      {"#ewahldlg $o _1 ./a.set ./b.set ", "group _1 (a file name) holds 2 values, but takes 1"},
      {"#kwahldlg $v 1 2 ", "the words before the first group (set number) holds 2 values, but takes 1"},
      {"#kwahldlg $g 1 ", "the words before the first group is no group of this line"},
      {"#assignids _1 1 7 0 0 0 0 0 0 1 0 ", nullptr},
      {"#checkfe _1 1 2 0 0 _2 50,130 ", nullptr},
      {"#layer _1 3 1 _2 0 ", nullptr},
      {"#layername $c _1 103 6 ", nullptr},
      {"#ewahldlg $g 1,2,3,4,5,6,7,8,9,10 ", nullptr},
      {"#kwahldlg $w _1 1 - 3 ", nullptr},
      {"#information $g _1 1 ", nullptr},
  };
  // The order matters: the sound lines stand last because they change the state, so the refused
  // ones all run on what SetUp left.
  for (const auto& c : cases) judge(c.line, c.said);
}

// Typed, the group IDs take at most ten, and the check values what their check takes; too
// few of the latter keep their own message.
TEST_F(SelectionLines, TypedFieldsOfAFixedCountRefuseTheirCounts) {
  const std::string before = state();
  MessageCapture capture;
  runcommand(13, 0, nullptr);
  platform::Dialog* ids = assignidscmd->dialog.get();
  settextof(ids, 1025, "1 2 3 4 5 6 7 8 9 10 11");
  click(ids, 1867);
  EXPECT_EQ(capture.count("Group IDs takes at most 10 numbers, but \"1 2 3 4 5 6 7 8 9 10 11\" holds 11"), 1)
      << capture.text();
  click(ids, 2);

  runcommand(12, 0, nullptr);
  platform::Dialog* check = checkfecmd->dialog.get();
  const struct {
    int32_t radio;
    const char* values;
    const char* said;
  } cases[] = {{1156, "45 135 7", "wmin wmax takes 2 numbers, but \"45 135 7\" holds 3"},
               {1156, "45", "No params"},
               {1157, "10 20", "wmax takes 1 numbers, but \"10 20\" holds 2"},
               {1256, "0 0 1 0 9", "vx vy vz ks takes 3 to 4 numbers, but \"0 0 1 0 9\" holds 5"},
               {1287, "0.5 1", "dmin takes at most 1 numbers, but \"0.5 1\" holds 2"}};
  // Opening the check dialog has already selected every element, so the refusals are measured
  // against this second snapshot; the first would differ from the start.
  const std::string selected = state();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values);
    // The radio button picks the check, and with it the count: two numbers pass for 1156 but are
    // one too many for 1157.
    click(check, c.radio);
    settextof(check, 1168, c.values);
    click(check, 1041);
    click(check, 1);
    // One capture spans the whole test, so a count of 1 works only while the expected texts differ
    // from row to row.
    EXPECT_EQ(capture.count(c.said), 1) << capture.text();
    EXPECT_EQ(state(), selected);
  }
  click(check, 2);
  // The check dialog selects every element when it opens; nothing else changed.
  for (int32_t e = 1; e <= festruct.elemcount; ++e) festruct.elemselect[e] = e <= 2 ? 1 : 0;
  // This also covers the group ID dialog, whose refusal was checked above by its message alone.
  EXPECT_EQ(state(), before);
}

}  // namespace
