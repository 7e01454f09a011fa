// The selection services of the command dialogs on a headless program: what each service
// selects, the count it shows, the journal line it records, and that replaying the
// recorded lines through the commands ewahldlg and kwahldlg rebuilds the same selection.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/services.h"
#include "cpprout/selection/selectionsets.h"
#include "cpprout/selection/state.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/dialoghelpers.h"
#include "support/hookprobe.h"
#include "support/hookwatch.h"
#include "support/messagecapture.h"
#include "support/noboxes.h"

namespace {

using Set = std::set<int32_t>;

class SelectionServices : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    counts = platform::Dialog::createfromjson(
        R"({"id": 9101, "caption": "Count", "rows": [[{"id": 1053, "kind": "static", "label": "x"}]]})");
    ASSERT_TRUE(counts);
    count = counts->control(1053);
  }
  void TearDown() override {
    if (journalstate == JournalState::recording) stoprecording();
    counts.reset();
    AppFixture::TearDown();
  }

  // An FE structure of n elements (current): element i has ID 100 + i, group i and the
  // type of types[i - 1] (40 when not given); nodes 1..2n + 2 on a strip.
  void festrip(int32_t n, std::initializer_list<int32_t> types = {}) {
    createstruct(n, 8, 2 * n + 2, 2);
    StructureContainer& s = festruct;
    for (int32_t k = 1; k <= 2 * n + 2; ++k) {
      s.nodeids[k] = k;
      s.editcoord(k)[0] = static_cast<float>((k - 1) / 2);
      s.editcoord(k)[1] = static_cast<float>((k - 1) % 2);
      s.editcoord(k)[2] = 0.0f;
    }
    s.nodecount = 2 * n + 2;
    const std::vector<int32_t> t(types);
    for (int32_t i = 1; i <= n; ++i) {
      int32_t* r = s.editrow(i);
      r[0] = 100 + i;
      r[1] = i <= static_cast<int32_t>(t.size()) ? t[i - 1] : 40;
      r[3] = i;
      r[4] = 2 * i - 1;
      r[5] = 2 * i + 1;
      r[6] = 2 * i + 2;
      r[7] = 2 * i;
    }
    s.elemcount = n;
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
  }
  static void select(const Set& elems) {
    for (int32_t i = 0; i <= festruct.elemcount; ++i) festruct.elemselect[i] = elems.count(i) ? 1 : 0;
  }
  static Set selected(const std::vector<int32_t>& flags, int32_t n) {
    Set out;
    for (int32_t i = 1; i <= n && i < static_cast<int32_t>(flags.size()); ++i)
      if (flags[i] > 0) out.insert(i);
    return out;
  }
  static Set selectedelems() { return selected(festruct.elemselect, festruct.elemcount); }
  static Set selectednodes() { return selected(festruct.nodeselect, festruct.nodecount); }

  void startrecording() { ::startrecording(scratch + "/rec.dem"); }
  // The lines recorded since startrecording, without the version line.
  std::string stoprecording() {
    ::stoprecording();
    std::string text = withoutstructline(readfile(scratch + "/rec.dem"));
    const std::string head = "#demovers 60\n";
    if (text.compare(0, head.size(), head) == 0) text.erase(0, head.size());
    return text;
  }
  // Runs each recorded line through the command table, as the player does.
  static void replay(const std::string& journal) {
    std::istringstream in(journal);
    std::string line;
    journalstate = JournalState::stepping;
    while (std::getline(in, line)) {
      const int32_t slot = findcommand(line.c_str());
      ASSERT_GE(slot, 0) << line;
      commandtable[slot].handler(line.c_str(), 0);
    }
    journalstate = JournalState::idle;
  }
  // The count a service returns, shown as the calling dialog shows it.
  void show(int32_t n) { count->settext(std::to_string(n)); }
  std::string shown() const { return count->text(); }

  std::unique_ptr<platform::Dialog> counts;
  platform::Control* count = nullptr;
};

// Rows 54 and 55 of the command table run the replay handlers.
TEST_F(SelectionServices, ReplayCommandsAreConnected) {
  ASSERT_GE(commandslot(54), 0);
  ASSERT_GE(commandslot(55), 0);
  EXPECT_EQ(commandtable[commandslot(54)].handler, &ewahldlg);
  EXPECT_EQ(commandtable[commandslot(55)].handler, &kwahldlg);
  EXPECT_EQ(findcommand("#ewahldlg $a "), commandslot(54));
  EXPECT_EQ(findcommand("#kwahldlg $w _1 1 "), commandslot(55));
}

// Range lines of element selections: runs of three or more become "a - b" except a run
// that starts at n - 2; a selection of exactly one whole type becomes a "$t" line; an
// empty selection writes nothing. Replaying the line rebuilds the selection.
TEST_F(SelectionServices, RangeLinesAreWrittenAndReplayed) {
  // Elements 6 and 12 have type 30, all others type 40.
  festrip(12, {40, 40, 40, 40, 40, 30, 40, 40, 40, 40, 40, 30});
  const struct {
    Set elems;
    const char* line;
  } cases[] = {
      {{1, 2, 3, 5, 7, 8, 9, 10}, "#ewahldlg $w _1 1 - 3 5 7 - 10  \n"},
      {{10, 11, 12}, "#ewahldlg $w _1 10 11 12  \n"},
      {{9, 10, 11, 12}, "#ewahldlg $w _1 9 - 12  \n"},
      {{1, 2, 4, 5}, "#ewahldlg $w _1 1 2 4 5  \n"},
      {{6, 12}, "#ewahldlg $t 30 \n"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    select(c.elems);
    startrecording();
    journalselection(0);
    const std::string journal = stoprecording();
    EXPECT_EQ(journal, c.line);
    if (journal.empty()) continue;
    select({1, 4, 11});
    replay(journal);
    EXPECT_EQ(selectedelems(), c.elems) << c.line;
  }
  // Nothing is written unless a demo file is recorded.
  select({1, 2, 3});
  journalselection(0);
  EXPECT_EQ(journalstate, JournalState::idle);
}

// Node selections go to "#kwahldlg" range lines (no type shortcut) and replay the same.
TEST_F(SelectionServices, NodeRangeLines) {
  festrip(4);  // 10 nodes
  for (int32_t k = 0; k <= 10; ++k) festruct.nodeselect[k] = 0;
  for (int32_t k : {1, 2, 3, 5, 9, 10}) festruct.nodeselect[k] = 1;
  startrecording();
  journalselection(1);
  const std::string journal = stoprecording();
  EXPECT_EQ(journal, "#kwahldlg $w _1 1 - 3 5 9 10  \n");
  for (int32_t k = 0; k <= 10; ++k) festruct.nodeselect[k] = 1;
  replay(journal);
  EXPECT_EQ(selectednodes(), (Set{1, 2, 3, 5, 9, 10}));
}

// A long selection continues on "$f" lines, each ending after the number that took it past
// 75 characters; replaying the "$w" line and its "$f" lines gives the same selection.
TEST_F(SelectionServices, LongSelectionsContinueOnAddingLines) {
  festrip(400);
  Set every;
  for (int32_t i = 1; i <= 400; i += 2) every.insert(i);
  every.insert({200, 201, 202, 203});
  select(every);
  startrecording();
  journalselection(0);
  const std::string journal = stoprecording();
  std::istringstream in(journal);
  std::string line;
  int32_t lines = 0;
  while (std::getline(in, line)) {
    SCOPED_TRACE(line);
    EXPECT_EQ(line.compare(0, 16, lines == 0 ? "#ewahldlg $w _1 " : "#ewahldlg $f _1 "), 0);
    // At most one number or range beyond the limit, then the ending blank.
    EXPECT_LE(line.size(), 75u + 12u);
    EXPECT_EQ(line.back(), ' ');
    ++lines;
  }
  EXPECT_GT(lines, 5);
  EXPECT_NE(journal.find(" 197 199 - 203 205 "), std::string::npos);
  select({});
  replay(journal);
  EXPECT_EQ(selectedelems(), every);
}

// Parsing range lines: numbers above the count are ignored and range ends clamped, a
// malformed number ends the list, "$f" adds, a line without "_1" changes nothing.
TEST_F(SelectionServices, ParsingRangeLines) {
  festrip(20);
  const struct {
    const char* line;
    Set before;
    Set after;
  } cases[] = {
      {"#ewahldlg $w _1 4 - 99 ", {1}, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {"#ewahldlg $w _1 25 2 30 - 40 ", {1}, {2}},
      // A word that is no element number refuses the line: the selection stays.
      {"#ewahldlg $w _1 3 x 5 ", {1}, {1}},
      {"#ewahldlg $w _1 3 4x 5 ", {1}, {1}},
      {"#ewahldlg $w _1 3 0 5 ", {1}, {1}},
      {"#ewahldlg $w _1 3 -2 5 ", {1}, {1}},
      {"#ewahldlg $w _1 3-5 ", {1}, {3, 4, 5}},
      {"#ewahldlg $w _1 7 - 5 9 ", {1}, {9}},
      {"#ewahldlg $f _1 2 - 3 ", {1}, {1, 2, 3}},
      {"#ewahldlg $w 2 3 ", {1}, {1}},
      {"#ewahldlg $w _1  ", {1, 2}, {}},
      // A hand-written line whose last number has no blank after it.
      {"#ewahldlg $w _1 1 2", {5}, {1, 2}},
      {"#ewahldlg $w _1 99999999999 - 3 ", {1}, {1}},
  };
  for (const auto& c : cases) {
    select(c.before);
    ewahldlg(c.line, 0);
    EXPECT_EQ(selectedelems(), c.after) << c.line;
  }
  // An empty structure: nothing to parse into.
  festruct.elemcount = 0;
  festruct.elemselect[1] = 1;
  ewahldlg("#ewahldlg $w _1 2 ", 0);
  EXPECT_EQ(festruct.elemselect[1], 1);
  EXPECT_EQ(festruct.elemselect[2], 0);
}

// Group and type lists: exactly two ascending group IDs are a range, other lists pick the
// listed IDs; two type codes are a range in either order. The line holds the values read
// as one word, and its replay selects the same.
TEST_F(SelectionServices, GroupAndTypeLists) {
  festrip(6, {20, 30, 30, 40, 40, 50});  // group of element i is i
  const struct {
    bool groups;
    const char* text;
    Set after;
    const char* line;
  } cases[] = {
      {true, "5 3", {3, 5}, "#ewahldlg $g 5,3 \n"},
      {true, "3 5", {3, 4, 5}, "#ewahldlg $g 3,5 \n"},
      {true, " 3,,  5 ", {3, 4, 5}, "#ewahldlg $g 3,5 \n"},
      {true, "2 4 6", {2, 4, 6}, "#ewahldlg $g 2,4,6 \n"},
      {true, "4 4", {4}, "#ewahldlg $g 4,4 \n"},
      {true, "7", {}, "#ewahldlg $g 7 \n"},
      // Typed text after the numbers never reaches the line as another action.
      {true, "2 $a", {2}, "#ewahldlg $g 2 \n"},
      {false, "40 30", {2, 3, 4, 5}, "#ewahldlg $t 40,30 \n"},
      {false, "30", {2, 3}, "#ewahldlg $t 30 \n"},
      {false, "20 40 50", {1, 4, 5, 6}, "#ewahldlg $t 20,40,50 \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    select({1, 2, 3, 4, 5, 6});
    startrecording();
    if (c.groups)
      show(selectgroups(2, c.text));
    else
      show(selecttypes(2, c.text));
    const std::string journal = stoprecording();
    EXPECT_EQ(selectedelems(), c.after);
    EXPECT_EQ(shown(), std::to_string(c.after.size()));
    EXPECT_EQ(journal, c.line);
    select({1, 2, 3, 4, 5, 6});
    replay(journal);
    EXPECT_EQ(selectedelems(), c.after);
  }
}

// A list without numbers leaves no element selected; the count says so and the recorded
// line clears the selection on replay too.
TEST_F(SelectionServices, EmptyListClearsTheSelection) {
  festrip(6);
  select({1, 2, 3});
  count->settext("3");
  startrecording();
  show(selectgroups(2, "  "));
  const std::string journal = stoprecording();
  EXPECT_EQ(selectedelems(), Set{});
  EXPECT_EQ(shown(), "0");
  EXPECT_EQ(journal, "#ewahldlg $g _ \n");
  select({1, 2, 3});
  replay(journal);
  EXPECT_EQ(selectedelems(), Set{});
}

// "All" for elements and nodes: the count, the line, and the replay.
TEST_F(SelectionServices, SelectAll) {
  festrip(5);  // 12 nodes
  select({2});
  startrecording();
  show(selectall(2));
  EXPECT_EQ(shown(), "5");
  EXPECT_EQ(selectedelems(), (Set{1, 2, 3, 4, 5}));
  show(selectallnodes(2));
  EXPECT_EQ(shown(), "12");
  EXPECT_EQ(selectednodes().size(), 12u);
  const std::string journal = stoprecording();
  EXPECT_EQ(journal, "#ewahldlg $a \n#kwahldlg $a \n");
  select({});
  for (int32_t& f : festruct.nodeselect) f = 0;
  replay(journal);
  EXPECT_EQ(selectedelems().size(), 5u);
  EXPECT_EQ(selectednodes().size(), 12u);
  // The macro structure is not touched by FE selections.
  EXPECT_TRUE(macrostruct.elemselect.empty() || selected(macrostruct.elemselect, macrostruct.elemcount).empty());
}

// Every service on a structure without elements answers 0 and changes and writes nothing;
// the counts count the flags.
TEST_F(SelectionServices, EmptyStructureShowsZero) {
  festrip(3);
  festruct.elemcount = 0;
  festruct.elemselect[1] = 1;
  festruct.nodeselect[1] = 1;
  const struct {
    const char* name;
    int32_t (*run)();
  } services[] = {
      {"selectall", [] { return selectall(2); }},
      {"recallselection", [] { return recallselection(2, 1); }},
      {"selectgroups", [] { return selectgroups(2, "1 2"); }},
      {"selecttypes", [] { return selecttypes(2, "40"); }},
      {"pickselection", [] { return pickselection(2); }},
      {"selectallnodes", [] { return selectallnodes(2); }},
      {"recallnodeselection", [] { return recallnodeselection(2, 1); }},
  };
  startrecording();
  for (const auto& s : services) EXPECT_EQ(s.run(), 0) << s.name;
  EXPECT_EQ(stoprecording(), "");
  EXPECT_EQ(festruct.elemselect[1], 1);
  EXPECT_EQ(festruct.nodeselect[1], 1);
  EXPECT_EQ(countmessages("not available"), 0);

  festrip(3);
  select({1, 2, 3});
  EXPECT_EQ(countselected(festruct), 3);
  for (int32_t& f : festruct.nodeselect) f = 0;
  festruct.nodeselect[2] = 1;
  EXPECT_EQ(countselectednodes(festruct), 1);
}

// Sets hold element IDs: a set recalls the same elements after the rows were reordered.
// A set never saved recalls an empty selection; a set number outside 1..3 keeps the
// selection but is still shown and recorded.
TEST_F(SelectionServices, SetsRecallByIds) {
  festrip(6);
  select({2, 5});
  saveselectionset(festruct, 0, 2);
  EXPECT_EQ(countmessages("2 elements saved under set2"), 1);
  // Rows 2 and 6 change places: the IDs 102 and 105 now stand in rows 6 and 5.
  std::swap_ranges(festruct.editrow(2), festruct.editrow(2) + festruct.rowwidth, festruct.editrow(6));
  select({1});
  startrecording();
  show(recallselection(2, 2));
  EXPECT_EQ(selectedelems(), (Set{5, 6}));
  EXPECT_EQ(shown(), "2");
  show(recallselection(2, 3));
  EXPECT_EQ(selectedelems(), Set{});
  EXPECT_EQ(shown(), "0");
  select({4});
  show(recallselection(2, 4));
  EXPECT_EQ(selectedelems(), Set{4});
  EXPECT_EQ(shown(), "1");
  const std::string journal = stoprecording();
  EXPECT_EQ(journal, "#ewahldlg $s 2 \n#ewahldlg $s 3 \n#ewahldlg $s 4 \n");
  select({1});
  replay("#ewahldlg $s 2 \n");
  EXPECT_EQ(selectedelems(), (Set{5, 6}));
  // An ID that names no element any more is dropped at recall.
  festruct.editrow(6)[0] = 999;
  recallselection(2, 2);
  EXPECT_EQ(selectedelems(), Set{5});
  // Saving with a set number outside 1..3 does nothing.
  saveselectionset(festruct, 0, 0);
  EXPECT_EQ(countmessages("saved under set0"), 0);
}

// Node sets hold node numbers; their recall journals "#kwahldlg $s".
TEST_F(SelectionServices, NodeSets) {
  festrip(3);  // 8 nodes
  for (int32_t& f : festruct.nodeselect) f = 0;
  festruct.nodeselect[2] = festruct.nodeselect[7] = 1;
  saveselectionset(festruct, 1, 1);
  EXPECT_EQ(countmessages("2 nodes saved under set1"), 1);
  for (int32_t& f : festruct.nodeselect) f = 1;
  startrecording();
  show(recallnodeselection(2, 1));
  EXPECT_EQ(selectednodes(), (Set{2, 7}));
  EXPECT_EQ(shown(), "2");
  EXPECT_EQ(stoprecording(), "#kwahldlg $s 1 \n");
  for (int32_t& f : festruct.nodeselect) f = 1;
  replay("#kwahldlg $s 1 \n");
  EXPECT_EQ(selectednodes(), (Set{2, 7}));
}

// Without pickers the pick services are a fault of the program, named on standard error
// and counted as a failure of the run; with a picker the picked elements or nodes become
// the selection and are journalled as range lines.
TEST_F(SelectionServices, PickServices) {
  festrip(6, {40, 40, 40, 40, 40, 30});
  select({1, 2});
  selectionhooks = SelectionHooks{};
  hookwatch::expected = 2;  // the two calls below without pickers are the point
  clearrunfailures();
  ::testing::internal::CaptureStderr();
  pickselection(2);
  picknodeselection(2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("internal error: hook selectionhooks.pickelements called before it was installed"),
            std::string::npos) << err;
  EXPECT_NE(err.find("internal error: hook selectionhooks.picknodes called before it was installed"),
            std::string::npos) << err;
  EXPECT_EQ(runfailures(), 2);
  clearrunfailures();

  standin(selectionhooks.pickelements) = [](StructureContainer& s, int32_t* flags) {
    for (int32_t i = 0; i <= s.elemcount; ++i) flags[i] = (i == 2 || i == 3 || i == 4) ? 1 : 0;
    return 3;
  };
  standin(selectionhooks.picknodes) = [](int32_t, int32_t* results, int32_t) {
    results[0] = 3;
    results[1] = 4;
    return 2;
  };
  startrecording();
  show(pickselection(2));
  EXPECT_EQ(shown(), "3");
  show(picknodeselection(2));
  EXPECT_EQ(shown(), "2");
  EXPECT_EQ(stoprecording(), "#ewahldlg $w _1 2 - 4  \n#kwahldlg $w _1 3 4  \n");
  EXPECT_EQ(selectednodes(), (Set{3, 4}));
  // Nothing picked: the element selection is cleared.
  standin(selectionhooks.pickelements) = [](StructureContainer&, int32_t*) { return 0; };
  show(pickselection(2));
  EXPECT_EQ(selectedelems(), Set{});
  // The reset connects the pick loop again.
  resetselectionstate();
  EXPECT_TRUE(installed(selectionhooks.pickelements));
  EXPECT_TRUE(installed(selectionhooks.picknodes));
}

// The highlight refuses when the picture shows the other structure, without a box (the
// commands' buttons warn), and otherwise marks the selection in "m_temp".
TEST_F(SelectionServices, ShowSelectionNeedsThePlottedStructure) {
  festrip(3);
  plotparams.structtype = 1;
  EXPECT_EQ(printedby([] {
              EXPECT_FALSE(showselection(2));
              EXPECT_FALSE(shownodeselection(2));
            }),
            "");
  EXPECT_LT(findnameslot("m_temp", 0), 0);
  const std::string out = printedby([] {
    highlightselection(2);
    highlightnodeselection(2);
  });
  size_t warnings = 0;
  for (size_t at = out.find("Plot selected structure first"); at != std::string::npos;
       at = out.find("Plot selected structure first", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 2u);
  EXPECT_LT(findnameslot("m_temp", 0), 0);
  // With the FE structure in the picture the marks go to the temporary list.
  plotparams.structtype = 2;
  EXPECT_TRUE(showselection(2));
  EXPECT_GE(findnameslot("m_temp", 0), 0);
}

}  // namespace
