/*
 * Runs the division command, opened by the user or replayed from a line, by routing it to nine
 * page objects by sheet index. run peeks at the page number, shows the sheet where wanted, then
 * activates the page and hands it the record. Page changes made in the sheet arrive through
 * pageactivated instead. The dispatch switches dereference the page pointers, so createpages has
 * to come first. The free functions at the end serve the pages' work on the element selection and
 * the subdivision records.
 */
#include "cpprout/subdivision/division.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/services.h"
#include "cpprout/selection/selectionsets.h"
#include "cpprout/subdivision/commands.h"
#include "cpprout/subdivision/patternrules.h"
#include "cpprout/subdivision/preview.h"
#include "platform/dialogs.h"

// The same command object serves later calls, so its sheet and pages persist until
// resetdivisioncommand releases them.
int32_t division(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(divisioncmd);
  return divisioncmd->run(line, show);
}

void resetdivisioncommand() { divisioncmd.reset(); }

CmdDivision::CmdDivision() { std::copy(kDivisionPages, kDivisionPages + 9, pagenumbers); }

CmdDivision::~CmdDivision() {
  // The sheet goes before the page logic its callbacks point to.
  sheet.reset();
}

// The table is searched because its numbers do not simply ascend: 329 gives index 7 and 328 gives
// index 8.
int32_t CmdDivision::pageindex(int32_t pagenumber) {
  for (int32_t i = 0; i < 9; ++i)
    if (kDivisionPages[i] == pagenumber) return i;
  return -1;
}

platform::Window* CmdDivision::sheetwindow() const { return sheet.get(); }

void CmdDivision::createpages() {
  // All nine pages are made together, so the first one stands for the whole set.
  if (divisionpage) return;
  divisionpage = std::make_unique<DivisionPageDivision>();
  patternpage = std::make_unique<DivisionPagePattern>();
  continuationpage = std::make_unique<DivisionPageContinuation>();
  edgespage = std::make_unique<DivisionPageEdges>();
  checkpage = std::make_unique<DivisionPageCheck>();
  deletepage = std::make_unique<DivisionPageDelete>();
  filepage = std::make_unique<DivisionPageFile>();
  refpointspage = std::make_unique<DivisionPageRefPoints>();
  subdivisionpage = std::make_unique<DivisionPageSubdivision>();
}

int32_t CmdDivision::run(const char* line, int32_t show) {
  // The page a line is for, peeked at: its page declares and reads the rest of the line,
  // whole before it acts, so that a line refused changes nothing. A line of no page of the
  // sheet does nothing; a page that is no number is refused.
  std::optional<JournalRecord> record;
  int32_t page = 0;
  if (line != nullptr) {
    record.emplace(line);
    // A line without a page word skips this branch: page stays 0, pageindex returns -1 and no page
    // is activated or replayed.
    if (record->has(0) && !record->peek(0, 0, page)) {
      std::vector<std::string> words[10];
      // Groups 1 to 9 are taken as plain words, which leaves the page number in group 0 as the
      // only numeric value read here. Nothing has been changed yet when this returns.
      for (int32_t g = 1; g < 10; ++g) record->group(g).words(words[g], kDemoLineSize + 1);
      record->group(0).values(page);
      (void)record->read();
      return 0;
    }
    record->group(0).values(page).required().field("page");
  }
  runmode = line == nullptr ? 0 : show ? 2 : 1;
  currentpage = 0;
  createpages();
  // The sheet works on the records of the macro elements: a replayed line makes them once its
  // page has read it whole (pagelinetaken), so that a refused line changes nothing.
  if (line == nullptr) allocsubdivrecords();
  if (line == nullptr || show) {
    if (!sheet) {
      sheet = createclasssheet(kDivisionSheet, *this);
      if (sheet) {
        placewindow(sheet.get(), 1);
        // Index 0 counts as active from the start, so the first change to another page runs the
        // leave step of page 0.
        activeindex = 0;
        divisionpage->replay(nullptr, 0);
      }
    }
    if (sheet) {
      showwnd(sheet.get());
      dialogrunning = 1;
    }
  }
  // Without a line, currentpage keeps the 0 set above unless a page has changed it since; 0 gives
  // index -1, and the sheet then stays on the page it shows.
  if (line != nullptr) currentpage = page;
  const int32_t index = pageindex(currentpage);
  if ((line == nullptr || show) && sheet && index >= 0) {
    if (sheet->activepage() != index) {
      sheet->activatepage(index);
    }
  }
  if (line != nullptr && index >= 0) {
    // A deletion or edge line replays on the selection the journal has just restored.
    const bool action = record->action() == 'a';
    // Index 5 is page 326 and index 3 is page 324. The flags are set before activatepage because
    // the activation of the deletion page would otherwise not keep the restored selection.
    if (index == 5) deletepage->keepselection = action ? 1 : 0;
    if (index == 3) edgespage->replaystate = action ? 1 : 0;
    // A replay without the sheet gets no page change from it, so the page is activated directly,
    // with no leave step for the previous one.
    activatepage(index);
    replaypage(index, &*record, show);
    // Cleared whichever page was replayed, so that a later activation of the deletion page by the
    // user takes its ordinary course.
    deletepage->keepselection = 0;
  }
  runmode = 0;
  return 0;
}

void CmdDivision::pageactivated(int32_t index) {
  // Going from index 4 to 5 leaves the check page before the deletion page is activated;
  // activating the same index again runs no leave step.
  if (activeindex >= 0 && activeindex != index) leavepage(activeindex);
  activeindex = index;
  activatepage(index);
}

// The indexes follow the order of kDivisionPages, as in the other switches below; a change to that
// table has to be carried into all of them.
void CmdDivision::activatepage(int32_t index) {
  switch (index) {
    case 0: divisionpage->activate(); break;
    case 1: patternpage->activate(); break;
    case 2: continuationpage->activate(); break;
    case 3: edgespage->activate(); break;
    case 4: checkpage->activate(); break;
    case 5: deletepage->activate(); break;
    case 6: filepage->activate(); break;
    case 7: refpointspage->activate(); break;
    case 8: subdivisionpage->activate(); break;
    default: break;
  }
}

void CmdDivision::replaypage(int32_t index, JournalRecord* record, int32_t show) {
  switch (index) {
    case 0: divisionpage->replay(record, show); break;
    case 1: patternpage->replay(record, show); break;
    case 2: continuationpage->replay(record, show); break;
    case 3: edgespage->replay(record, show); break;
    case 4: checkpage->replay(record, show); break;
    case 5: deletepage->replay(record, show); break;
    case 6: filepage->replay(record, show); break;
    case 7: refpointspage->replay(record, show); break;
    case 8: subdivisionpage->replay(record, show); break;
    default: break;
  }
}

// Only these three pages have a leave step; for the others a page change goes straight to the next
// activation.
void CmdDivision::leavepage(int32_t index) {
  switch (index) {
    case 0: divisionpage->leave(); break;
    case 4: checkpage->leave(); break;
    case 7: refpointspage->leave(); break;
    default: break;
  }
}

void CmdDivision::cancelpage(int32_t index) {
  switch (index) {
    case 0: divisionpage->cancel(); break;
    case 1: patternpage->cancel(); break;
    case 2: continuationpage->cancel(); break;
    case 3: edgespage->cancel(); break;
    case 4: checkpage->cancel(); break;
    case 5: deletepage->cancel(); break;
    case 6: filepage->cancel(); break;
    case 7: refpointspage->cancel(); break;
    case 8: subdivisionpage->cancel(); break;
    default: break;
  }
}

void CmdDivision::close() {
  static const char* const kLists[4] = {"m_munt", "m_temp", "m_num", "m_tfpkt"};
  deletelistnames(kLists, 4, 1);
  if (sheet) {
    // The sheet is hidden but not destroyed, so the next run shows this one again and skips the
    // set-up of a new sheet.
    hidewnd(sheet.get());
    rememberwindow(sheet.get(), 1);
  }
  dialogrunning = 0;
  // A command that opened the sheet as a nested step goes on. Focus stays within the
  // program's own windows: nothing is sent to other applications.
  endsubcommandwait();
}

void CmdDivision::showpreview() {
  // The negated comparison also catches NaN: the initial 0 becomes 1, while 0.5 stays.
  if (!(shrink >= 0.3f)) shrink = 1.0f;
  // The old preview goes before the early return, so none remains when there are no records or
  // rows.
  deletelists("m_munt", 1, 1);
  StructureContainer& s = macrostruct;
  if (s.subdivrecords.empty() || !s.hasrows()) return;
  const std::vector<int32_t>& p = plotparams.plotted;
  // The plotted flags become the element selection only if they belong to a structure of the same
  // size. They are 1-based, so 10 elements need 11 entries. Otherwise the existing selection
  // stays.
  if (!p.empty() && plotparams.elemcount == s.elemcount &&
      p.size() >= static_cast<size_t>(s.elemcount) + 1) {
    if (s.elemselect.size() < p.size()) s.elemselect.resize(p.size(), 0);
    std::copy(p.begin(), p.begin() + s.elemcount + 1, s.elemselect.begin());
  }
  midnodes(0, 1, patternflag);
}

void CmdDivision::selectiongroup(int32_t id, platform::Control* groupedit,
                                 platform::Control* countlabel, int32_t replaystate) {
  if (replaystate != 0) return;
  SelectionGroup g;
  g.groupedit = groupedit;
  g.countlabel = countlabel;
  selectiongroupbutton(g, id, currentstructtype, 1, sheetwindow(), this);
}

void clearmacroselection(platform::Control* countlabel) {
  StructureContainer& s = macrostruct;
  if (s.elemcount <= 0 || !s.hasrows()) return;
  // elementflags grows the array to elemcount + 1 entries, which keeps the fill below within
  // bounds.
  int32_t* flags = elementflags(s);
  std::fill(flags, flags + s.elemcount + 1, 0);
  writectlint(countlabel, 0);
}

void pagelinetaken() { allocsubdivrecords(); }

int32_t requirepageselection() {
  const int32_t n = requireselection(0);
  if (n == 0) warnid(63319);
  return n;
}

void CmdDivision::help(int32_t topic) { showhelp(topic); }

