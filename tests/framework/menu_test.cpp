/*
 * Checks the main menu from its table of popups and items up to the selection of an item. Most
 * tests are plain lookups: a hand-built MenuState or keyword set goes in, and the enabled ids,
 * item texts, command numbers or visibility come out. The helpers turn the table into sets of ids,
 * so that a whole menu state is compared at once. The last test goes through menuselect instead,
 * which works on the program's global state, so it resets that state before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "mfcrout/mainfrm.h"
#include "mfcrout/menutable.h"
#include "platform/boxes.h"
#include "support/appfixture.h"
#include "support/messagecapture.h"

using namespace mfc;

namespace {
// Ids of the items that are enabled in a state.
std::set<int32_t> enabled(const MenuState& s) {
  // Entries with id 0 are left out, and an id that stands in several popups counts once.
  std::set<int32_t> ids;
  for (const MenuPopup& p : mainmenu())
    for (const MenuItem& i : p.items)
      if (i.id != 0 && menuitemenabled(i.id, s)) ids.insert(i.id);
  return ids;
}
std::set<int32_t> allitems() {
  std::set<int32_t> ids;
  for (const MenuPopup& p : mainmenu())
    for (const MenuItem& i : p.items)
      if (i.id != 0) ids.insert(i.id);
  return ids;
}
// The first set is taken by value, so the caller's set stays as it is; ids of b that a lacks are
// ignored.
std::set<int32_t> minus(std::set<int32_t> a, const std::set<int32_t>& b) {
  for (int32_t id : b) a.erase(id);
  return a;
}
}  // namespace

TEST(Menu, PopupsInOrder) {
  const char* titles[] = {"Structure", "Definitions", "General", "Graphic", "Loads", "&Postprocessing",
                          "Interface", "Help"};
  // The size must be asserted, not just expected: the loop below indexes eight popups and would
  // run past a shorter table.
  ASSERT_EQ(mainmenu().size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_STREQ(mainmenu()[i].title, titles[i]);
  EXPECT_EQ(allitems().count(32826), 0u);  // "Control to AutoCAD" is removed
}

// NASTRAN and PATRAN read into an empty FE structure: with the FE structure current their
// items are enabled before it has an element (writing then says there is none).
TEST(Menu, ExchangeReadsIntoAnEmptyFeStructure) {
  // The fields go by position: macro elements, FE elements, current structure (1 macro, 2 FE),
  // PostScript open, results present, language (1 English, 0 German). So emptyfe and ps differ
  // only in the open PostScript output, which alone disables both items.
  const MenuState emptyfe{0, 0, 2, 0, 0, 1}, emptymacro{0, 0, 1, 0, 0, 1}, ps{0, 0, 2, 1, 0, 1};
  for (int32_t id : {32900, 32887}) {
    EXPECT_TRUE(menuitemenabled(id, emptyfe)) << id;
    EXPECT_FALSE(menuitemenabled(id, emptymacro)) << id;
    EXPECT_FALSE(menuitemenabled(id, ps)) << id;
  }
}

// The enable rules as a table: state -> the items that are disabled in it.
TEST(Menu, EnableRules) {
  const std::set<int32_t> fe_only = {32856, 32861, 32895, 32897, 32896, 32879, 32880, 32859, 32857,
                                     32858, 32862, 32860, 32893, 32902, 32867, 32869, 32900, 32887, 32905};
  const std::set<int32_t> needs_elements = {32795, 32844, 32797, 32798, 32882, 32885, 32835, 32884, 32892,
                                            32814, 32821, 32820, 32878, 32823, 32824, 32818, 32881, 32830,
                                            32822, 32817};
  struct Case {
    const char* name;
    MenuState state;
    std::set<int32_t> disabled;
  };
  std::set<int32_t> empty_disabled = needs_elements;
  empty_disabled.insert(fe_only.begin(), fe_only.end());
  // These four follow neither set: a filled macro structure enables the first three, a filled FE
  // structure only 32813 and 32899, and 32873 waits for results.
  empty_disabled.insert({32877, 32813, 32899, 32873});
  std::set<int32_t> macro_disabled = fe_only;
  macro_disabled.insert(32873);
  std::set<int32_t> fe_disabled = {32877, 32873};  // subdivision; vector field without results
  MenuState ps{5, 5, 2, 1, 1, 1};
  // Listed by what stays enabled, since that is the shorter list here. An id that no item carries
  // would pass unnoticed, because minus ignores it.
  const std::set<int32_t> ps_enabled = {32890, 32863, 32914, 32904, 32794, 32822, 32838, 32819, 32827,
                                        32855, 32874, 32853, 32869, 32873, 32905, 32898, 32917, 32918,
                                        32919, 32916, 32920, 32845, 32836};
  const Case cases[] = {
      {"empty program", MenuState{0, 0, 1, 0, 0, 1}, empty_disabled},
      {"macro current and filled", MenuState{5, 0, 1, 0, 0, 1}, macro_disabled},
      {"FE current and filled", MenuState{5, 5, 2, 0, 0, 1}, fe_disabled},
      {"FE with results", MenuState{5, 5, 2, 0, 1, 1}, {32877}},
      {"PostScript open", ps, minus(allitems(), ps_enabled)},
  };
  // The comparison is exact in both directions: an item wrongly enabled fails as well as one
  // wrongly disabled, and so does an id in the first four lists that the menu does not have.
  for (const Case& c : cases) EXPECT_EQ(minus(allitems(), enabled(c.state)), c.disabled) << c.name;
}

TEST(Menu, StructureItemNamesTheOtherStructure) {
  // The text names the structure the item switches to, not the current one: with type 1 (macro)
  // current it offers the FE structure.
  EXPECT_EQ(menuitemtext(32890, MenuState{0, 0, 1, 0, 0, 1}), "Activate FE-Str");
  EXPECT_EQ(menuitemtext(32890, MenuState{0, 0, 2, 0, 0, 1}), "Activate MacroStr");
  EXPECT_EQ(menuitemtext(32890, MenuState{0, 0, 1, 0, 0, 0}), "Aktiviere FE-Str");
  EXPECT_EQ(menuitemtext(32890, MenuState{0, 0, 2, 0, 0, 0}), "Aktiviere Mak-Str");
}

TEST(Menu, ItemsRunTheirCommands) {
  EXPECT_EQ(menucommand(32796), 5);
  // 32811 gives the same command as 32796, although no menu item carries it.
  EXPECT_EQ(menucommand(32811), 5);
  EXPECT_EQ(menucommand(32921), 779);
  EXPECT_EQ(menucommand(32876), 52);
  EXPECT_EQ(menucommand(32828), kMenuStop);
  EXPECT_EQ(menucommand(32837), kMenuUnload);
  EXPECT_EQ(menucommand(32908), kMenuNothing);
  EXPECT_EQ(menuitemprompt(32876), "Start demo file");
}

TEST(Menu, CustomerItemsNeedTheirKeyword) {
  const std::string path = (std::filesystem::temp_directory_path() / "vornika_voka_interface.ini").string();
  struct Case {
    std::string contents;
    bool yuk, kvl, brevan;
  };
  const Case cases[] = {
      {"", false, false, false},
      {"#DLL x\nyuk\n", true, false, false},
      {"Printer: lpr\nQORT-KVL and brevan-power\n", false, true, true},
      {"Yuk Qort-Kvl BREVAN-power\n", false, false, false},  // only all-upper or all-lower
      {std::string(130, 'x') + "YUK\n", true, false, false},  // found in the line's second piece
  };
  for (const Case& c : cases) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // it is read; opening it again truncates what the previous case wrote.
    std::ofstream(path) << c.contents;
    const CustomerKeywords k = readcustomerkeywords(path);
    EXPECT_EQ(k.yuk, c.yuk) << c.contents;
    EXPECT_EQ(k.kvl, c.kvl) << c.contents;
    EXPECT_EQ(k.brevan, c.brevan) << c.contents;
    EXPECT_EQ(menuitemshown(32898, k), c.yuk);
    EXPECT_EQ(menuitemshown(32916, k), c.kvl);
    EXPECT_EQ(menuitemshown(32920, k), c.brevan);
    // An ordinary item stays visible whatever keywords were found.
    EXPECT_TRUE(menuitemshown(32900, k));
  }
  std::filesystem::remove(path);
  // With the file gone, reading finds no keyword instead of failing.
  EXPECT_FALSE(readcustomerkeywords(path).yuk);
}

// Choosing items: commands run interactively, "Scalar field" first makes the FE structure
// current, and "Stop" asks its question (during playback too) before the exit runs.
TEST(Menu, ChoosingItems) {
  resetframeworkstate();
  resetmodelstate();
  {
    HandlerSpy load(5);
    HandlerSpy scalar(36);
    festruct.elemcount = 0;
    mfc::menuselect(32796);
    mfc::menuselect(32811);  // an id no item carries
    // Both selections reach command 5, the second one through the id without an item; the assert
    // also guards the access to the first line.
    ASSERT_EQ(load.lines.size(), 2u);
    EXPECT_EQ(load.lines[0], "");  // interactive: no line
    createstruct(10, 8, 10, 2);
    festruct.elemcount = 1;
    mfc::menuselect(32869);
    EXPECT_EQ(currentstructtype, 2);
    EXPECT_EQ(scalar.lines.size(), 1u);
  }
  int unloads = 0;
  // The handler holds a reference to the local counter, so it has to be removed before the test
  // returns.
  mfc::setunloadhandler([&unloads] { ++unloads; });
  struct Case {
    // The expected count is cumulative over the cases: 0, 1, 1, 2. A "no" leaves it where it was,
    // a "yes" adds one, in playback as well as when idle.
    JournalState state;
    int32_t answer, unloads;
  } cases[] = {{JournalState::idle, platform::answerno, 0}, {JournalState::idle, platform::answeryes, 1},
               {JournalState::stepping, platform::answerno, 1}, {JournalState::continuous, platform::answeryes, 2}};
  for (const Case& c : cases) {
    journalstate = c.state;
    platform::setheadlessanswer(c.answer);
    // A new capture for each case, so the question is counted once per selection and not summed
    // up.
    MessageCapture capture;
    mfc::menuselect(32828);
    EXPECT_EQ(capture.count("Do you really want to terminate the program ?"), 1) << capture.text();
    EXPECT_EQ(unloads, c.unloads) << static_cast<int>(c.state) << " " << c.answer;
  }
  mfc::menuselect(32837);  // the exit without the question
  EXPECT_EQ(unloads, 3);
  // The answer is set for the whole program, so "no" is put back for the tests that follow.
  platform::setheadlessanswer(platform::answerno);
  mfc::setunloadhandler(nullptr);
  resetframeworkstate();
  resetmodelstate();
}
