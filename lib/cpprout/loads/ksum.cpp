/*
 * Runs a dialog that sums node forces and, on request, their moments about a point. A run resets
 * the source to node forces and selects all nodes of the current structure, so later picks in the
 * dialog change what is summed. Apply copies the controls into the fields, and resultant() works
 * from those fields. While runmode is not 0, reading the controls and closing do nothing.
 */
#include "cpprout/loads/ksum.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/loads/loadrecords.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/nodeloads.h"
#include "cpprout/loads/resultant.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kTemplate = 298;
constexpr int32_t kTextSize = 31;
}  // namespace

CmdKsum::CmdKsum() = default;
CmdKsum::~CmdKsum() = default;

int32_t ksum(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(ksumcmd);
  return ksumcmd->run(line, show);
}

platform::Dialog* CmdKsum::dialogwindow() const { return dialog.get(); }

int32_t CmdKsum::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  source = 0;
  setchecks(sourceradios, 2, 0);
  setctlcheck(sourceradios[0], 1);
  // Reads source, so the field and the radio buttons are reset before it.
  fillindices();
  // Every node of the current structure: the sum starts over all of them.
  if (currentstruct != nullptr) {
    std::fill(currentstruct->nodeselect.begin(), currentstruct->nodeselect.end(), 0);
    // Node numbers start at 1, so entry 0 stays 0; the second bound guards against a selection
    // array shorter than the node count.
    for (int32_t i = 1; i <= currentstruct->nodecount && i < static_cast<int32_t>(currentstruct->nodeselect.size()); ++i)
      currentstruct->nodeselect[i] = 1;
  }
  writectlint(nodecount, selectednodecount());
  const std::vector<int32_t> sets = loadsetids();
  fillcombonumbers(loadsetcombo, sets.data(), static_cast<int32_t>(sets.size()));
  if (line != nullptr) {
    beginreplay("KSumme: Resultierende der Knotenkraefte", "KSum: Resultant of node forces", show, dialogwindow());
    // Returns at once while runmode is not 0, so a dialog shown by the replay stays up; the reset
    // to 0 afterwards makes its buttons work.
    close();
    runmode = 0;
  }
  return 0;
}

void CmdKsum::fillindices() {
  std::vector<int32_t> indices;
  if (source == 1) {
    // Any kind but 0 passes, so constant pressures (kind 2) are listed beside surface loads;
    // records without node forces are left out.
    const ElementLoadTable& t = elemloadtab;
    for (int32_t r = 1; r <= std::min(t.count, t.capacity); ++r)
      if (t.records[r][0] != 0 && t.records[r][11] != 0 && t.records[r][12] > 0) indices.push_back(r);
  } else {
    indices = usednodeloads();
  }
  fillcombonumbers(indexcombo, indices.data(), static_cast<int32_t>(indices.size()));
}

void CmdKsum::readcontrols() {
  if (runmode != 0) return;
  loadsets = controlnumbers(loadsetcombo, kTextSize);
  indices = controlnumbers(indexcombo, kTextSize);
  reference = controlnumbers(pointedit, kTextSize);
  // Anything but the second button, even no choice at all, counts as node forces.
  source = getradioindex(sourceradios, 2) == 1 ? 1 : 0;
  moments = getctlcheck(referencecheck);
}

void CmdKsum::apply() {
  readcontrols();
  // A refused reference text ends the action before anything is summed or shown.
  if (!finitefields({}, {reference})) return;
  const Resultant r = resultant(resultantoptions(source, loadsets.c_str(), indices.c_str(), reference.c_str(), moments));
  showvectorsum(63599, r.force);
  if (moments) showvectorsum(63600, r.moment);
}

void CmdKsum::command(int32_t id) {
  switch (id) {
    case 1: apply(); return;
    case 2: close(); return;
    case 1274: showhelp(kTemplate); return;
    default: break;
  }
  // Apply, close and help are dispatched above in any mode; the source and node selection buttons
  // act only interactively.
  if (runmode != 0) return;
  if (id == 1287 || id == 1002) {
    // Taken from the button at once, since readcontrols runs only on Apply and the index list must
    // already follow the new source.
    source = id == 1002 ? 1 : 0;
    fillindices();
    return;
  }
  NodeSelectionButtons b;
  b.ask = 1182;
  b.show = 0;
  b.countlabel = nodecount;
  nodeselectionbutton(b, id, dialog.get(), this);
}

void CmdKsum::close() {
  if (runmode != 0) return;
  if (dialog) dialog->hide();
  dialogrunning = 0;
}
