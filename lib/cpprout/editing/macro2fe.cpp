#include "cpprout/editing/macro2fe.h"

#include <algorithm>
#include <cstdio>

#include "cpprout/editing/commands.h"
#include "cpprout/editing/editcommon.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kMacro2feCode = 26;
constexpr int32_t kTemplate = 265;
constexpr int32_t kHelpId = 265;

// The selected elements of source copied, with the nodes they use, into the scratch
// structure (node IDs there are positions); all of them when every element is selected.
void selectedtoscratch(const StructureContainer& src) {
  createstruct(src.elemcount + 1, src.rowwidth, src.nodecount + 1, 3);
  StructureContainer& t = scratchstruct;
  std::copy(src.rowblock.begin(), src.rowblock.begin() + static_cast<std::ptrdiff_t>(src.elemcount + 1) * src.rowwidth,
            t.rowblock.edit().begin());
  for (int32_t i = 1; i <= src.elemcount; ++i) {
    // Inverted: the elements not selected in the source are deleted.
    t.elemselect[i] = src.elemselect[i] > 0 ? 0 : 1;
    t.elemlayer[i] = src.elemlayer[i];
    t.elemcolor[i] = src.elemcolor[i];
  }
  std::copy(src.coords.begin(), src.coords.begin() + 3 * static_cast<std::ptrdiff_t>(src.nodecount + 1),
            t.coords.edit().begin());
  for (int32_t n = 1; n <= src.nodecount; ++n) t.nodeids[n] = n;
  t.elemcount = src.elemcount;
  t.nodecount = src.nodecount;
  deletemarked(3, 0);
}

// The target becomes an exact copy of the source.
void exactcopy(const StructureContainer& src, int32_t target) {
  createstruct(src.elemcount + 10, src.rowwidth, src.nodecount + 10, target);
  StructureContainer& t = structbytype(target);
  const auto rows = static_cast<std::ptrdiff_t>(src.elemcount + 1) * src.rowwidth;
  std::copy(src.rowblock.begin(), src.rowblock.begin() + rows, t.rowblock.edit().begin());
  const auto elems = static_cast<std::ptrdiff_t>(src.elemcount + 1);
  std::copy(src.elemselect.begin(), src.elemselect.begin() + elems, t.elemselect.begin());
  std::copy(src.elemcolor.begin(), src.elemcolor.begin() + elems, t.elemcolor.begin());
  std::copy(src.elemlayer.begin(), src.elemlayer.begin() + elems, t.elemlayer.begin());
  const auto nodes = static_cast<std::ptrdiff_t>(src.nodecount + 1);
  std::copy(src.nodeids.begin(), src.nodeids.begin() + nodes, t.nodeids.begin());
  std::copy(src.coords.begin(), src.coords.begin() + 3 * nodes, t.coords.edit().begin());
  t.elemcount = src.elemcount;
  t.nodecount = src.nodecount;
}
}  // namespace

int32_t copytootherstructure(int32_t source, int32_t append) {
  source = source == 2 ? 2 : 1;
  const int32_t target = 3 - source;
  StructureContainer& src = structbytype(source);
  if (!append) freestruct(target);
  if (!src.hasrows() || src.elemcount <= 0) return structbytype(target).elemcount;
  int32_t* flags = elementflags(src);
  const bool all = std::all_of(flags + 1, flags + src.elemcount + 1, [](int32_t f) { return f > 0; });
  if (!all || append) {
    // Appended from a scratch copy: the append gives the rows their new IDs in place, and
    // the source keeps its own.
    selectedtoscratch(src);
    copystruct(target, 3, 0.0f);
    freestruct(3);
  } else {
    exactcopy(src, target);
  }
  return structbytype(target).elemcount;
}

CmdMacro2fe::CmdMacro2fe() = default;
CmdMacro2fe::~CmdMacro2fe() = default;

int32_t macro2fe(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(macro2fecmd);
  return macro2fecmd->run(line, show);
}

int32_t CmdMacro2fe::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  if (line == nullptr && dialog) dialogrunning = 1;
  runmode = commandrunmode(line, show);
  init();
  if (line == nullptr) return 1;
  beginreplay("Makro - FE: Elemente uebertragen", "Macro - FE: transfer elements", show, dialogwindow());
  int32_t value = 0;
  JournalRecord r(line);
  r.group(1).values(value).field("Append").required();
  if (!r.read()) {
    // refused as it was read
  } else if (r.action() != 0) {
    refuseunreadable(line);
  } else {
    append = value != 0 ? 1 : 0;
    setctltext(groupedit, nullptr);
    if (show) setctlcheck(appendbox, append);
    apply();
  }
  runmode = 0;
  return 1;
}

void CmdMacro2fe::init() {
  setcaptiontext(dialog.get(), currentstructtype == kMacroStruct ? "Macro -> FE" : "FE -> Macro");
  append = 0;
  setctlcheck(appendbox, 0);
  if (runmode == 0) writectlint(countlabel, selectall(currentstructtype));
  else if (currentstruct != nullptr) writectlint(countlabel, countselected(*currentstruct));
}

void CmdMacro2fe::apply() {
  if (runmode == 0) append = getctlcheck(appendbox) ? 1 : 0;
  // Appended elements whose IDs the target holds already get IDs above its largest.
  const StructureContainer& target = structbytype(currentstructtype == kFeStruct ? kMacroStruct : kFeStruct);
  if (append && currentstruct != nullptr && currentstruct->hasrows() && target.hasrows() &&
      !roomfornewelements(target, countselected(*currentstruct)))
    return;
  if (journalstate == JournalState::recording) {
    writejournalline(kMacro2feCode, JournalFields("_1 ") << append);
  }
  copytootherstructure(currentstructtype, append);
  close();
}

void CmdMacro2fe::selection(int32_t id) {
  if (runmode != 0) return;
  SelectionGroup g;
  g.ask = 1040;
  g.groupedit = groupedit;
  g.countlabel = countlabel;
  g.emptied = nullptr;
  selectiongroupbutton(g, id, currentstructtype, currentstructtype, dialog.get(), this, &pickflag);
}

void CmdMacro2fe::help() { showhelp(kHelpId); }

void CmdMacro2fe::close() { closecommanddialog(dialog.get(), runmode, 1); }
