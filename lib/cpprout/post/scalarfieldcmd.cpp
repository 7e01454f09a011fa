#include "cpprout/post/scalarfieldcmd.h"

#include "cpprout/framework/demosession.h"
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/post/colourclasses.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/state.h"
#include "platform/dialogs.h"

CmdScalarfield::CmdScalarfield() = default;

CmdScalarfield::~CmdScalarfield() {
  // The sheet goes before the page logic its callbacks point to.
  sheet.reset();
}

ScalarPage* CmdScalarfield::page(int32_t pageid) const {
  const int32_t k = pageid - kFirstScalarPage;
  return k >= 0 && k < kScalarPages ? pages[k].get() : nullptr;
}

void CmdScalarfield::makepages() {
  if (pagesmade) return;
  for (int32_t k = 0; k < kScalarPages; ++k) pages[k] = scalarfieldhooks.makescalarpage(kFirstScalarPage + k);
  pagesmade = true;
}

int32_t CmdScalarfield::prepare() {
  const int32_t keep = currentpageid;
  makepages();
  for (const std::unique_ptr<ScalarPage>& p : pages)
    if (p) p->refresh();
  currentpageid = keep;
  if (buildsurface(2) <= 0) return 63437;
  const ScalarPage* array = page(369);
  if (poststore.setcount() == 0 && !(array && array->arrayvaluesheld())) return 63438;
  ensurenodefield();
  if (!nodefield.empty()) {
    // The sheet's Load case page serves the scalar field again.
    activepostsheet = 1;
    postmode = 1;
  }
  return 0;
}

void CmdScalarfield::pageactivated(int32_t index) {
  if (index < 0 || index >= kScalarPages) return;
  // Leaving a page applies what it shows; a replayed line never reads the controls.
  if (runmode == 0 && index != currentpageindex && currentpageindex >= 0 && currentpageindex < kScalarPages)
    if (ScalarPage* left = page(kScalarPageTabs[currentpageindex])) left->deactivate();
  currentpageindex = index;
  if (ScalarPage* p = page(kScalarPageTabs[index])) p->activate();
}

int32_t CmdScalarfield::run(const char* line, int32_t show) {
  bool begun = false;
  if (line == nullptr) {
    begun = begin(nullptr, show, 0);
  } else {
    // The line goes to the page whose number stands after the keyword; the page reads it
    // whole, through this one record, before the sheet is prepared, so that a line it
    // refuses changes nothing.
    makepages();
    JournalRecord r(line);
    int32_t id = 0;
    r.peek(0, 0, id);
    if (ScalarPage* p = page(id)) {
      p->replay(r, show, [&] { return begun = begin(line, show, id); });
    } else if ((begun = begin(line, show, id))) {
      // A line of a page that does not exist (here) is refused, not passed over.
      refusepageline(line);
    }
  }
  runmode = 0;
  return begun ? 1 : 0;
}

bool CmdScalarfield::begin(const char* line, int32_t show, int32_t pageid) {
  currentpageid = 0;
  runmode = commandrunmode(line, show);
  const int32_t refused = prepare();
  if (refused != 0 || nodefield.empty()) {
    // Nothing is shown and a replayed line is not run: its picture is refused.
    if (line != nullptr)
      refusepicture(loadtext(refused != 0 ? refused : 63483));
    else if (refused != 0)
      msgid(refused);
    return false;
  }
  currentpageid = pageid;
  int32_t tab = -1;
  for (int32_t k = 0; k < kScalarPages; ++k)
    if (kScalarPageTabs[k] == currentpageid) tab = k;
  if (line == nullptr || show) {
    if (!sheet) {
      sheet = createclasssheet(kScalarFieldSheet, *this);
      if (sheet) {
        placewindow(sheet.get(), 1);
        sheet->activatepage(currentpageindex);
      }
    }
    showwnd(sheet.get());
    if (line == nullptr) dialogrunning = 1;
    if (tab >= 0) {
      currentpageindex = tab;
      if (sheet) sheet->activatepage(tab);
    }
  } else if (ScalarPage* p = page(currentpageid)) {
    p->activate();
  }
  if (line != nullptr && show && demosession) demosession->playbackdialog = sheet.get();
  return true;
}

platform::Window* CmdScalarfield::sheetwindow() const { return sheet.get(); }

void CmdScalarfield::cancelarrayviewifopen() {
  ScalarPage* array = page(369);
  if (array && array->arrayvaluesheld()) array->cancelarrayview();
}

void CmdScalarfield::close() {
  if (ScalarPage* array = page(369)) {
    if (array->arrayvaluesheld()) array->cancelarrayview();
    array->closestep();
  }
  deletelistsprefix("m_palette", 1, 1);
  if (sheet) {
    hidewnd(sheet.get());
    rememberwindow(sheet.get(), 1);
  }
  dialogrunning = 0;
}

int32_t scalarfield(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(scalarfieldcmd);
  return scalarfieldcmd->run(line, show);
}
