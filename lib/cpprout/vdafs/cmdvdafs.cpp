/*
 * Runs the VDAFS command either interactively or from a journal line, and keeps its property
 * sheet, page objects and current-structure record in step. A null line just opens and shows the
 * sheet. For a journal line the page id is peeked first and the record goes to that page, which
 * calls back into begin once it has read the line, so the state opens between reading and acting.
 * Opening records the current structure type and raises two flags; closing depends on them, leaves
 * the active page, then puts the recorded structure back.
 */
#include "cpprout/vdafs/cmdvdafs.h"

#include <string>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/subdivision/state.h"
#include "cpprout/vdafs/state.h"
#include "platform/dialogs.h"

namespace {

// The plotstruct dialog, which the sheet hides while it is open.
platform::Window* plotstructdialog() { return plotstructcmd ? plotstructcmd->dialog.get() : nullptr; }

}  // namespace

int32_t VDAFS(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(vdafscmd);
  return vdafscmd->run(line, show);
}

void vdafsrefuse(int32_t id) {
  msgid(id);
  if (playing()) noterunfailure(loadtext(id));
}

void vdafswarn(int32_t id) {
  warnid(id);
  if (playing()) noterunfailure(loadtext(id));
}

CmdVDAFS::CmdVDAFS() = default;

// Members are destroyed in reverse order of declaration, which would take the pages before the
// sheet, declared ahead of them; the explicit resets turn that round.
CmdVDAFS::~CmdVDAFS() {
  // The windows go before the page logic their callbacks point to.
  sheet.reset();
  namepick.reset();
}

// The result is a position in the sheet, not an id: 765 gives 2 and 762 gives 3, the numbers
// activatepage and leavepage switch on.
int32_t CmdVDAFS::pageindex(int32_t id) {
  for (int32_t i = 0; i < 6; ++i)
    if (kVdafsPages[i] == id) return i;
  return -1;
}

platform::Window* CmdVDAFS::sheetwindow() const { return sheet.get(); }

// Both flags are needed: close clears vdafsactive early and macrocopy only on restoring, so the
// sheet already counts as closed while the save question is asked.
bool CmdVDAFS::isopen() const { return vdafsactive != 0 && macrocopy != 0; }

int32_t CmdVDAFS::run(const char* line, int32_t show) {
  if (line == nullptr) {
    begin(nullptr, show, 0);
    runmode = 0;
    return 0;
  }
  // The line goes to the page of its id, which reads it whole before the sheet's state is
  // opened: a line it refuses changes nothing.
  makepages();
  JournalRecord r(line);
  const int32_t id = vdafslinepage(r);
  // Captures by reference, so a page may call it only while this run is still active.
  const VdafsBegin start = [&] { begin(line, show, id); };
  switch (id) {
    case kVdafsPageFile: filepage->replay(r, show, start); break;
    case kVdafsPagePlot: plotpage->replay(r, show, start); break;
    case kVdafsPageNodes: nodespage->run(r, show, start); break;
    case kVdafsPageElements: elementspage->replay(r, show, start); break;
    case kVdafsPageStructure: structurepage->run(r, show, start); break;
    case kVdafsPageSelect: selectpage->replay(r, show, start); break;
    default: {
      // The closing line holds its page id alone.
      int32_t page = 0;
      r.group(0).values(page);
      if (id < 0 && !r.read()) break;
      // Opening comes first even for a closing line, because close returns at once unless
      // macrocopy is set.
      begin(line, show, id);
      if (id < 0) close();
      else reportfailure(64943, line);
      break;
    }
  }
  runmode = 0;
  return 0;
}

void CmdVDAFS::begin(const char* line, int32_t show, int32_t id) {
  runmode = commandrunmode(line, show);
  pageid = 0;
  open();
  if (line == nullptr || show) {
    if (!sheet) {
      sheet = createclasssheet(kVdafsSheet, *this);
      if (sheet) {
        placewindow(sheet.get(), 1);
        activeindex = sheet->activepage();
      }
    }
    if (sheet) {
      showwnd(sheet.get());
      if (line == nullptr) dialogrunning = 1;
    }
  }
  // A null line arrives with id 0, which matches no page, so nothing is activated below. In a
  // replay without show, an existing sheet keeps its visible page and only the page logic is
  // activated.
  pageid = id;
  if (pageid < 0) return;
  const int32_t index = pageindex(pageid);
  const bool insheet = index >= 0 && index < kVdafsBuiltPages;
  if (sheet && insheet) {
    if (line == nullptr || show) sheet->activatepage(index);
    else activatepage(index);
  }
}

int32_t vdafslinepage(const JournalRecord& r) {
  int32_t id = 0;
  r.peek(0, 0, id);
  return id;
}

int32_t vdafslineaction(const JournalRecord& r) {
  int32_t action = 0;
  r.peek(1, 0, action);
  return action;
}

// The lambda captures nothing and looks the command up at each call, so it can be installed before
// the command or its pages exist.
void installvdafshooks() {
  // The sheet's Structure page records which FE elements each macro element became.
  subdivisionhooks.meshranges = [](const int32_t* macroof, int32_t fecount) {
    if (vdafscmd && vdafscmd->structurepage) vdafscmd->structurepage->noteferanges(macroof, fecount);
  };
}

void CmdVDAFS::makepages() {
  // The file page stands for all six, since they are made together.
  if (filepage) return;
  filepage = std::make_unique<VdafsPageFile>();
  plotpage = std::make_unique<VdafsPagePlot>();
  selectpage = std::make_unique<VdafsPageSelect>();
  nodespage = std::make_unique<VdafsPageNodes>();
  elementspage = std::make_unique<VdafsPageElements>();
  structurepage = std::make_unique<VdafsPageStructure>();
}

void CmdVDAFS::open() {
  makepages();
  vdafsactive = 1;
  // Must precede savemacro and savefe, which record whatever type is current at that moment.
  if (currentstructtype == kFeStruct) changestruct(nullptr, 0);
  savemacro();
  savefe();
  hidewnd(plotstructdialog());
  plotparams.style = 0;
}

void closevdafssheet() {
  if (vdafscmd) vdafscmd->close();
}

void CmdVDAFS::close() {
  // Makes a second close harmless; past this point open has run, so the page objects exist.
  if (macrocopy == 0) return;
  if (activeindex >= 0) leavepage(activeindex);
  if (sheet) {
    hidewnd(sheet.get());
    rememberwindow(sheet.get(), 1);
  }
  dialogrunning = 0;
  vdafsactive = 0;
  if (namepick) namepick->cancel();
  if (!playing() && confirmed(63727)) filepage->savebinary();
  structurepage->table.clear();
  structurepage->macrocount = 0;
  restoremacro();
  restorefe();
  showwnd(plotstructdialog());
  if (journalstate == JournalState::recording) writejournalline(kVdafsCode, "-1");
}

void CmdVDAFS::savemacro() {
  recordedtype = currentstructtype;
  macrocopy = 1;
}

void CmdVDAFS::savefe() {
  recordedtype = currentstructtype;
  fecopy = 1;
}

namespace {
// The recorded structure becomes the current one again.
void makecurrent(int32_t type) {
  // Type and pointer change together so they cannot disagree; any type other than FE selects the
  // macro structure.
  currentstructtype = type == kFeStruct ? kFeStruct : kMacroStruct;
  currentstruct = type == kFeStruct ? &festruct : &macrostruct;
}
}  // namespace

void CmdVDAFS::restoremacro() {
  if (macrocopy == 0) return;
  makecurrent(recordedtype);
  macrocopy = 0;
}

// Shares recordedtype with restoremacro, so running both in close gives the same structure twice.
void CmdVDAFS::restorefe() {
  if (fecopy == 0) return;
  makecurrent(recordedtype);
  fecopy = 0;
}

void CmdVDAFS::pageactivated(int32_t index) {
  // The old page is left before the new one activates; activating the same page again does not
  // leave it first.
  if (activeindex >= 0 && activeindex != index) leavepage(activeindex);
  activeindex = index;
  activatepage(index);
}

void CmdVDAFS::activatepage(int32_t index) {
  switch (index) {
    case 1: plotpage->activate(); break;
    case 2: selectpage->activate(); break;
    case 3: nodespage->activate(); break;
    case 4: elementspage->activate(); break;
    case 5: structurepage->activate(); break;
    default: break;  // the File page does nothing on activation
  }
}

void CmdVDAFS::leavepage(int32_t index) {
  switch (index) {
    case 0: filepage->deactivate(); break;
    case 2: selectpage->deactivate(); break;
    case 3: nodespage->deactivate(); break;
    case 4: elementspage->deactivate(); break;
    case 5: structurepage->deactivate(); break;
    default: break;
  }
}

bool CmdVDAFS::picking() const {
  return (nodespage && nodespage->pickpending != 0) || (elementspage && elementspage->picking != 0);
}
