#include "cpprout/editing/netzentz.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "cpprout/editing/commands.h"
#include "cpprout/editing/editcommon.h"
#include "cpprout/editing/refinemesh.h"
#include "cpprout/editing/state.h"
#include "cpprout/editing/undistort.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kNetzentzCode = 62;
constexpr int32_t kTemplate = 290;
constexpr int32_t kHelpId = 290;

bool plotted(int32_t type) { return plotparams.structtype == type && !plotparams.plotted.empty(); }
}  // namespace

CmdNetzentz::CmdNetzentz() = default;
CmdNetzentz::~CmdNetzentz() = default;

int32_t netzentz(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(netzentzcmd);
  return netzentzcmd->run(line, show);
}

int32_t CmdNetzentz::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  init();
  JournalRecord r(line);
  const char action = r.action();
  // Only a "$u" line right after its line finds what it takes back.
  if (line == nullptr || action != 'u') replayundo.reset();
  if (line == nullptr) return 1;
  beginreplay("Netz: Lokale Netzverfeinerung", "Net: Local net refinement", show, dialogwindow());
  int32_t values[2] = {};
  if (action != 'u') r.group(1).values(values[0], values[1]).required();
  if (!r.read()) {
    // refused as it was read
  } else if (action == 'u') {
    undoreplayed(line);
  } else if (values[0] < 0 || values[0] > 3 || (action != 'v' && action != 'e')) {
    refuseunreadable(line);
  } else {
    rule = values[0];
    angle = values[1];
    writecontrols();
    if (action == 'v') refinement();
    else smoothing();
    // What Undo would leave now, kept for a "$u" line, before close makes the result final.
    const int32_t type = currenttype();
    const StructureContainer& s = structbytype(type);
    if (s.hasrows() && (s.elemcount > committedelems || !undocoords.empty())) {
      ReplayUndo u{s, type};
      StructureContainer& k = u.structure;
      k.elemcount = std::min(k.elemcount, committedelems);
      k.nodecount = std::min(k.nodecount, committednodes);
      for (int32_t i = 1; i <= k.elemcount; ++i) k.editrow(i)[0] = std::abs(k.editrow(i)[0]);
      std::copy(undocoords.begin(), undocoords.begin() + static_cast<std::ptrdiff_t>(std::min(undocoords.size(), k.coords.size())),
                k.coords.edit().begin());
      replayundo = std::move(u);
    }
  }
  close();
  if (replayundo) {
    const StructureContainer& s = structbytype(replayundo->type);
    replayundo->elemcount = s.elemcount;
    replayundo->nodecount = s.nodecount;
  }
  runmode = 0;
  return 1;
}

void CmdNetzentz::undoreplayed(const char* line) {
  StructureContainer* s = replayundo ? &structbytype(replayundo->type) : nullptr;
  if (s == nullptr || replayundo->type != currenttype() || s->elemcount != replayundo->elemcount ||
      s->nodecount != replayundo->nodecount) {
    refusenothingtoundo(line);
    return;
  }
  *s = std::move(replayundo->structure);
  replayundo.reset();
  committedelems = s->elemcount;
  committednodes = s->nodecount;
  deletelists("elem_neu", 1, 1);
  if (plotted(currenttype())) reselectandplot(currenttype(), 0);
}

void CmdNetzentz::init() {
  const StructureContainer& s = structbytype(currenttype());
  committednodes = s.hasrows() ? s.nodecount : 0;
  committedelems = s.hasrows() ? s.elemcount : 0;
  if (angle == 0) angle = 30;
  if (factor < 0.05f) factor = 0.2f;
  clearselection();
  writecontrols();
  enablectl(undobutton, 0);
  undocoords.clear();
}

void CmdNetzentz::writecontrols() {
  setchecks(ruleradios, 4, 0);
  setctlcheck(ruleradios[std::clamp(rule, 0, 3)], 1);
  setctlint(angleedit, angle);
  setctlfloat(factoredit, factor);
  writectlint(countlabel, currentstruct != nullptr ? countselected(*currentstruct) : 0);
}

void CmdNetzentz::readcontrols() {
  if (runmode != 0) return;
  rule = std::max(getradioindex(ruleradios, 4), 0);
  angle = getctlint(angleedit);
  factor = getctlfloat(factoredit);
}

void CmdNetzentz::commit() {
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  const int32_t elems = s.hasrows() ? s.elemcount : 0;
  if (elems <= committedelems && undocoords.empty()) return;
  undocoords.clear();
  // The replaced parents go; what stays is the plotted set.
  purgeandplot(type);
  committedelems = s.hasrows() ? s.elemcount : 0;
  committednodes = s.hasrows() ? s.nodecount : 0;
  deletelists("elem_neu", 1, 0);
  if (plotted(type)) reselectandplot(type, 0);
  enablectl(undobutton, 0);
}

void CmdNetzentz::refinement() {
  commit();
  readcontrols();
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  if (!s.hasrows() || s.elemcount <= 0) return;
  int32_t* flags = elementflags(s);
  int32_t plain = 0, other = 0;
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    if (flags[i] <= 0) continue;
    const int32_t t = s.row(i)[1];
    if (t == 30 || t == 40) {
      ++plain;
    } else {
      flags[i] = 0;
      ++other;
    }
  }
  if (other > 0 && !confirmed(63542)) return;
  if (plain == 0) {
    if (runmode != 0) refuse(63319);
    return;
  }
  // Each refined element gives at most four children.
  if (!roomfornewelements(s, 4 * int64_t{plain})) return;
  journal('v');
  std::vector<int32_t> parents(4 * static_cast<size_t>(s.elemcount) + 4, 0);
  refinemesh(type, rule, parents.data());
  plotnewelems(type, 0, nullptr);
  clearselection();
  enablectl(undobutton, s.elemcount > committedelems ? 1 : 0);
}

void CmdNetzentz::journal(char action) {
  if (journalstate != JournalState::recording) return;
  writejournalline(kNetzentzCode, JournalFields().action(action) << "_1 " << rule << angle);
}

void CmdNetzentz::clearselection() {
  StructureContainer* s = currentstruct;
  if (runmode != 0 || s == nullptr || !s->hasrows()) return;
  int32_t* flags = elementflags(*s);
  std::fill(flags, flags + s->elemcount + 1, 0);
  writectlint(countlabel, 0);
}

void CmdNetzentz::smoothing() {
  // A pending refinement is made final first: an Undo of this smoothing would otherwise
  // give the replaced parents back beside their children.
  commit();
  readcontrols();
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  if (!s.hasrows() || s.elemcount <= 0) return;
  if (countselected(s) == 0) {
    if (runmode != 0) refuse(63319);
    return;
  }
  if (!finitefields({factor})) return;
  journal('e');
  committednodes = s.nodecount;
  committedelems = s.elemcount;
  undocoords.assign(s.coords.begin(), s.coords.begin() + 3 * (static_cast<std::ptrdiff_t>(s.nodecount) + 1));
  waitcursor(1);
  if (angle < 5) angle = 30;
  std::vector<int32_t> marks(static_cast<size_t>(s.nodecount) + 1, 0);
  Undistort u;
  u.rowwidth = s.rowwidth;
  u.elemflags = elementflags(s);
  u.useflags = 1;
  u.elemcount = s.elemcount;
  u.nodecount = s.nodecount;
  u.anglelimit = static_cast<float>(angle);
  u.lengthfactor = factor;
  u.nodemarks = marks.data();
  // The rows and coordinates are taken for each run right before it: the question between
  // the runs may redraw, and what the redraw builds from the structure must see the second.
  auto smooth = [&] {
    u.rows = s.rowblock.edit().data();
    u.coords = s.coords.edit().data();
    return undistort(u);
  };
  if (!smooth() && confirmed(63702)) {
    u.evenifnotplane = true;
    smooth();
  }
  waitcursor(0);
  plotnewelems(type, 1, elementflags(s));
  clearselection();
  enablectl(undobutton, 1);
}

void CmdNetzentz::undo() {
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  if (journalstate == JournalState::recording && s.hasrows() && (s.elemcount > committedelems || !undocoords.empty()))
    writejournalline(kNetzentzCode, "$u ");
  if (s.hasrows()) {
    s.elemcount = std::min(s.elemcount, committedelems);
    s.nodecount = std::min(s.nodecount, committednodes);
    for (int32_t i = 1; i <= s.elemcount; ++i)
      if (s.editrow(i)[0] < 0) s.editrow(i)[0] = -s.editrow(i)[0];
  }
  enablectl(undobutton, 0);
  deletelists("elem_neu", 1, 1);
  if (!undocoords.empty()) {
    const size_t n = std::min(undocoords.size(), s.coords.size());
    std::copy(undocoords.begin(), undocoords.begin() + static_cast<std::ptrdiff_t>(n), s.coords.edit().begin());
    undocoords.clear();
    if (plotted(type)) reselectandplot(type, 0);
  }
}

void CmdNetzentz::selection(int32_t id) {
  if (runmode != 0) return;
  SelectionGroup g;
  g.ask = 1040;
  g.groups = 1321;
  g.groupedit = groupedit;
  g.countlabel = countlabel;
  g.emptied = nullptr;
  if (!isselectionbutton(g, id)) return;
  if (id != g.show) commit();
  selectiongroupbutton(g, id, currenttype(), currenttype(), dialog.get(), this, &pickflag);
}

void CmdNetzentz::help() { showhelp(kHelpId); }

void CmdNetzentz::close() {
  commit();
  undocoords.clear();
  closecommanddialog(dialog.get(), runmode, 1);
}
