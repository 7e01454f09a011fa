#include "cpprout/editing/deleteelem.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/editing/commands.h"
#include "cpprout/editing/editcommon.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/idassignment.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kDeleteelemCode = 22;
constexpr int32_t kTemplate = 246;
constexpr int32_t kHelpId = 246;
// Group of the one-node elements of kept nodes when the dialog names none.
constexpr int32_t kKeptNodesGroup = 99999;

// The plotted set of the structure of type with at least one flag per element: the one the
// picture shows, or every element when the picture shows something else or fewer elements.
void ensureplottedset(int32_t type, const StructureContainer& s) {
  if (plotparams.structtype != type || plotparams.plotted.empty() ||
      plotparams.elemcount < s.elemcount ||
      static_cast<int32_t>(plotparams.plotted.size()) < s.elemcount + 1)
    plotallelements(type);
}

// The edges style takes the place of the picture's style, as after every change of the
// element rows by this command (the plotted set's kept data sees the rows' new revision).
void releaseplotdata() {
  plotparams.style = kStyleEdges;
}
}  // namespace

CmdDeleteelem::CmdDeleteelem() = default;
CmdDeleteelem::~CmdDeleteelem() = default;

int32_t deleteelem(const char* line, int32_t show) {
  CmdDeleteelem* c = ensurecommand(deleteelemcmd);
  // A nested run from another dialog owns the command until it closes.
  if (c->caller != nullptr) return 0;
  return c->run(line, show);
}

void deleteelemnested(platform::Window* caller) {
  if (checkopencommand()) return;
  if (caller != nullptr) caller->hide();
  CmdDeleteelem* c = ensurecommand(deleteelemcmd);
  c->caller = caller;
  c->run(nullptr, 0);
  if (!waitsubcommand(languageflag == 1 ? "Delete elements" : "Loesche Elemente")) {
    // No wait (playback or another wait): the step ends at once.
    c->close();
  }
}

int32_t CmdDeleteelem::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  if (line == nullptr && dialog) dialogrunning = 1;
  runmode = commandrunmode(line, show);
  // An Undo line keeps the state the deletion before it left (without a line: no action).
  JournalRecord r(line);
  const char action = r.action();
  if (action != 'u') init();
  if (line == nullptr) return 1;
  beginreplay("Loesche: Elemente loeschen", "Delete: Delete elements", show, dialogwindow());
  if (action == 'u') {
    // The Undo copy of the deletion replayed before (the run kept it).
    if (!r.read()) {
      // refused as it was read
    } else if (!undocopy || undocopy->type != currenttype()) {
      refusenothingtoundo(line);
    } else {
      undo();
    }
    runmode = 0;
    return 1;
  }
  int32_t values[2] = {0, 0};
  r.group(1).values(values[0], values[1]).required();
  if (!r.read()) {
    // refused as it was read
  } else if (action != 0) {
    refuseunreadable(line);
  } else {
    group = values[0];
    keep = values[1] != 0 ? 1 : 0;
    if (show) writecontrols();
    selectionmade = 1;
    apply();
  }
  close();
  runmode = 0;
  return 1;
}

void CmdDeleteelem::init() {
  StructureContainer* s = currentstruct;
  group = s != nullptr && s->hasrows() ? nextattributeid(*s, 1) : 1;
  keep = 1;
  if (runmode == 0 && s != nullptr && s->hasrows()) {
    int32_t* flags = elementflags(*s);
    std::fill(flags, flags + s->elemcount + 1, 0);
  }
  freeundo();
  selectionmade = 0;
  writecontrols();
}

void CmdDeleteelem::writecontrols() {
  setctlint(keepgroupedit, group);
  setctlcheck(keepbox, keep);
  writectlint(countlabel, currentstruct != nullptr ? countselected(*currentstruct) : 0);
}

void CmdDeleteelem::readcontrols() {
  if (runmode != 0) return;
  group = getctlint(keepgroupedit);
  keep = getctlcheck(keepbox) ? 1 : 0;
}

void CmdDeleteelem::freeundo() {
  undocopy.reset();
  enablectl(undobutton, 0);
}

void CmdDeleteelem::apply() {
  readcontrols();
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  if (!s.hasrows() || s.elemcount <= 0) return;
  if (countselected(s) == 0) selectionmade = 0;
  if (!selectionmade) {
    refuse(63319);
    return;
  }
  // The nodes kept as point elements need IDs above those of the elements that stay.
  int32_t kept = 0;
  if (keep != 0 && !roomforkeptnodes(s, kept)) {
    refuse(65223, kept);
    return;
  }
  freeundo();
  ensureplottedset(type, s);
  undocopy = DeletionUndo{type, s, plotparams.plotted, plotparams.elemcount};
  if (journalstate == JournalState::recording) {
    writejournalline(kDeleteelemCode, JournalFields("_1 ") << group << keep);
  }
  deleteselected(keep == 0 ? 0 : group == 0 ? kKeptNodesGroup : group);
  enablectl(undobutton, 1);
  selectionmade = 0;
}

void CmdDeleteelem::deleteselected(int32_t keepgroup) {
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  // The elements the picture shows and that stay: they are shown again afterwards.
  std::vector<int32_t> stay;
  for (int32_t i = 1; i <= s.elemcount; ++i)
    if (plotparams.plotted[i] > 0 && s.elemselect[i] <= 0) stay.push_back(s.row(i)[0]);
  if (deletemarked(type, keepgroup)) reselectandplot(type, 1);
  const int32_t n = s.hasrows() ? s.elemcount : 0;
  if (n > 0) std::fill(s.elemselect.begin(), s.elemselect.begin() + n + 1, 0);
  std::vector<int32_t> plotted(static_cast<size_t>(n) + 1, 0);
  if (!stay.empty() && n > 0) {
    elemidstoindices(type, stay.data(), static_cast<int32_t>(stay.size()));
    for (const int32_t i : stay)
      if (i >= 1 && i <= n) plotted[i] = 1;
  }
  plotparams.plotted = std::move(plotted);
  plotparams.elemcount = n;
  plotparams.structtype = type;
  releaseplotdata();
  deletelists(nullptr, 1, 1);
  if (n > 0) {
    plotstructure();
    std::fill(s.elemselect.begin(), s.elemselect.begin() + n + 1, 0);
  }
  writectlint(countlabel, 0);
}

void CmdDeleteelem::undo() {
  enablectl(undobutton, 0);
  if (!undocopy) return;
  if (undocopy->type != currenttype()) return;
  const int32_t type = undocopy->type;
  structbytype(type) = std::move(undocopy->structure);
  plotparams.plotted = std::move(undocopy->plotted);
  plotparams.elemcount = undocopy->plottedcount;
  plotparams.structtype = type;
  undocopy.reset();
  releaseplotdata();
  deletelists(nullptr, 1, 1);
  plotstructure();
  selectionmade = 0;
  if (journalstate == JournalState::recording) writejournalline(kDeleteelemCode, "$u ");
  writectlint(countlabel, countselected(structbytype(type)));
}

void CmdDeleteelem::selection(int32_t id) {
  if (runmode != 0) return;
  const int32_t type = currenttype();
  freeundo();
  if (id == 1758) {
    highlightselection(type);
    return;
  }
  if (id == 1017) {
    // The point elements go with their nodes.
    writectlint(countlabel, selecttypes(type, "1"));
    keep = 0;
    setctlcheck(keepbox, 0);
  } else {
    SelectionGroup g;
    g.ask = 1040;
    g.groupedit = groupedit;
    g.countlabel = countlabel;
    g.emptied = nullptr;
    if (!selectiongroupbutton(g, id, type, type, dialog.get(), currentdialogcommand, &pickflag)) return;
  }
  selectionmade = 1;
}

void CmdDeleteelem::help() { showhelp(kHelpId); }

void CmdDeleteelem::close() {
  selectionmade = 0;
  // A replayed deletion keeps its copy for a "$u" line after it.
  if (runmode != 0) return;
  freeundo();
  if (dialog) dialog->hide();
  dialogrunning = 0;
  rememberwindow(dialog.get(), 1);
  if (caller != nullptr) endnestedcommand(caller);
}
