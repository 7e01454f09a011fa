#include "cpprout/editing/comprim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/editing/compressnodes.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/selection/services.h"
#include "cpprout/selection/selectionsets.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kComprimCode = 34;
constexpr int32_t kComprimDialog = 133;
constexpr int32_t kComprimHelp = 1331;

StructureContainer* current() {
  StructureContainer* s = currentstruct;
  if (s == nullptr || !s->hasrows() || s->elemcount <= 0) return nullptr;
  if (static_cast<int32_t>(s->elemselect.size()) < s->elemcount + 1)
    s->elemselect.resize(static_cast<size_t>(s->elemcount) + 1, 0);
  return s;
}

// Both temporary lists of the command: the marked nodes and the lines between pairs.
void deletetemplists() {
  deletelists("m_temp", 1, 1);
  deletelists("m_temp2", 1, 1);
}

// The picture shows the structure that changed: plot it again, with a new plotted set
// when elements went away (their positions in the set moved).
void replot(int32_t elemsbefore) {
  if (plotparams.structtype != currentstructtype) return;
  StructureContainer* s = currentstruct;
  if (s == nullptr || s->elemcount <= 0) return;
  if (s->elemcount != elemsbefore) markselectionchanged();
  applyplotstruct();
}

}  // namespace

// --- Command ------------------------------------------------------------------------------

CmdComprim::CmdComprim() = default;
CmdComprim::~CmdComprim() = default;

void installeditinghooks() {
  editinghooks.waitcursor = [](int32_t on) { waitcursor(on); };
  editinghooks.deletelist = [](const char* name) { deletelists(name, 1, 1); };
  editinghooks.plotflaggednodes = [](const float* coords, const int32_t* flags, int32_t count,
                                     const char* list) {
    plotnodesinlist(list, 1, coords, flags, count, 2);
    plotnodesinlist(list, -1, coords, flags, count, 2);
  };
  // The drawing primitive counts node entries, two per pair.
  editinghooks.plotnodepairs = [](const float* coords, const int32_t* pairs, int32_t count,
                                  const char* list) {
    plotnodepairs({.points = coords, .nodes = pairs, .count = 2 * count, .colour = 3, .width = 2,
                   .name = list, .mode = 2});
  };
}

int32_t comprim(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(comprimcmd);
  return comprimcmd->run(line, show);
}

namespace {
constexpr float kDefaultTolerance = 0.001f;
}  // namespace

platform::Dialog* CmdComprim::dialogwindow() const { return dialog.get(); }

int32_t CmdComprim::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    showcommanddialog(dialog, kComprimDialog, *this);
  }
  runmode = commandrunmode(line, show);
  // The dialog opens with a tolerance that Apply accepts; a replayed line brings its own.
  tolerance = line == nullptr ? kDefaultTolerance : 0.0f;
  // Opening the dialog selects every element (and journals that). A replayed line keeps
  // the selection the journal has just replayed before it: selecting all again here would
  // run the compression on other elements than the recorded session did.
  if (line == nullptr) writectlint(countlabel, selectall(currentstructtype));
  writecontrols();
  if (line == nullptr) return 0;
  beginreplay("PktKomprimierung: Zusammenfallende Knoten entfernen",
              "NodeCompr: Delete nodes with identical coordinates", show, dialogwindow());
  // "$k" compresses, "$p" shows the pairs; a line without "_1" runs with no tolerance, which
  // both refuse.
  JournalRecord r(line);
  const char action = r.action();
  r.group(1).values(tolerance).field("Eps");
  if (r.read()) {
    if (action != 'k' && action != 'p') {
      refuseunreadable(line);
    } else {
      // The dialog shows the tolerance the line runs with.
      if (show) writecontrols();
      if (action == 'k') apply();
      else plot();
    }
  }
  close();
  runmode = 0;
  return 1;
}

void CmdComprim::writecontrols() {
  setctlfloat(epsedit, tolerance);
  refreshcount();
}

int32_t CmdComprim::refreshcount() {
  const int32_t n = currentstruct ? countselected(*currentstruct) : 0;
  writectlint(countlabel, n);
  return n;
}

void CmdComprim::apply() {
  if (runmode == 0) tolerance = getctlfloat(epsedit);
  if (!finitefields({tolerance})) return;
  if (!(tolerance > 0.0f)) {
    msgid(63325);
    return;
  }
  StructureContainer* s = current();
  if (s == nullptr) return;
  int32_t onlyselected = 0;
  for (int32_t e = 1; e <= s->elemcount && !onlyselected; ++e)
    onlyselected = s->elemselect[e] > 0 ? 0 : 1;
  const int32_t nodesbefore = s->nodecount;
  const int32_t elemsbefore = s->elemcount;
  const int32_t found = compressnodes(currentstructtype, tolerance, kCompressApply, nullptr, onlyselected);
  if (found > 0) {
    char text[300];
    std::snprintf(text, sizeof text, loadtext(63399).c_str(), 2 * found);
    if (confirmedtext(text))
      compressnodes(currentstructtype, tolerance, kCompressApply, nullptr, onlyselected, true);
  }
  deletetemplists();
  // Only a compression that took place is journalled: a declined question (or nothing
  // found) must not turn into a merge when the journal is replayed, where every question
  // answers yes.
  if (s->nodecount != nodesbefore || s->elemcount != elemsbefore) {
    if (journalstate == JournalState::recording) {
      writejournalline(kComprimCode, JournalFields("$k _1 ") << tolerance);
    }
    replot(elemsbefore);
  }
  refreshcount();
}

void CmdComprim::plot() {
  if (runmode == 0) tolerance = getctlfloat(epsedit);
  if (!finitefields({tolerance})) return;
  if (!(tolerance > 0.0f)) {
    msgid(63326);
    return;
  }
  StructureContainer* s = current();
  if (s == nullptr) return;
  // Only for its message: the pairs are searched among all nodes of the selected elements,
  // but the user should know when the picture shows another structure.
  std::vector<int32_t> map(static_cast<size_t>(s->nodecount) + 1, 0);
  markplottednodes(map.data(), s->nodecount, currentstructtype);
  deletelists("m_temp2", 1, 0);
  compressnodes(currentstructtype, tolerance, kCompressShow, map.data(), 1);
  if (journalstate == JournalState::recording) {
    writejournalline(kComprimCode, JournalFields("$p _1 ") << tolerance);
  }
}

void CmdComprim::individualnodes() {
  refreshcount();
  StructureContainer* s = current();
  if (s == nullptr) return;
  // The pick offers the nodes of the plotted elements.
  std::vector<int32_t> flags(static_cast<size_t>(std::max(s->nodecapacity, s->nodecount)) + 1, 0);
  markplottednodes(flags.data(), s->nodecount, currentstructtype);
  s->nodeselect = std::move(flags);
  // After an Apply or Plot of this run the pairs are shown first; their search leaves the
  // nodes of the pairs found as the flagged nodes, so that the pick offers just those.
  if (tolerance > 0.0f) plot();
  // Without a stand-in the pick loop picks two nodes among the flagged ones.
  auto pickpair = picknodepair;
  if (!pickpair)
    pickpair = [](StructureContainer& c, int32_t picked[2]) {
      return pickedcount(picknodes(&c == &festruct ? 2 : 1, picked, 2, c.nodeselect.data()));
    };
  std::vector<int32_t> pairs;
  for (;;) {
    msgid(63525);
    int32_t picked[2] = {0, 0};
    if (pickpair(*s, picked) < 2) break;
    if (picked[0] < 1 || picked[1] < 1 || picked[0] > s->nodecount || picked[1] > s->nodecount)
      continue;
    pairs.push_back(picked[0]);
    pairs.push_back(picked[1]);
  }
  mergepairs(pairs.data(), static_cast<int32_t>(pairs.size() / 2));
}

int32_t CmdComprim::mergepairs(const int32_t* pairs, int32_t paircount) {
  StructureContainer* s = currentstruct;
  if (s == nullptr) return 0;
  const int32_t elemsbefore = s->elemcount;
  const int32_t nodesbefore = s->nodecount;
  const int32_t removed = mergeindividualnodes(currentstructtype, pairs, paircount);
  deletetemplists();
  if (s->nodecount != nodesbefore || s->elemcount != elemsbefore) replot(elemsbefore);
  refreshcount();
  return removed;
}

void CmdComprim::singlenodes() {
  StructureContainer* s = currentstruct;
  if (s == nullptr) return;
  const int32_t elemsbefore = s->elemcount;
  if (removesinglenodes(currentstructtype) > 0) replot(elemsbefore);
}

void CmdComprim::selection(int32_t id) {
  refreshcount();
  SelectionGroup g;
  g.groupedit = groupedit;
  g.countlabel = countlabel;
  g.emptied = nullptr;
  selectiongroupbutton(g, id, currentstructtype, currentstructtype, dialog.get(), this, &pickflag);
}

void CmdComprim::help() { showhelp(kComprimHelp); }

void CmdComprim::close() {
  if (runmode != 0) return;
  refreshcount();
  deletetemplists();
  closecommanddialog(dialogwindow(), 0, 1);
}

